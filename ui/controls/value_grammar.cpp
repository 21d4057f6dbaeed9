/*
 * Parses the text of layout attribute values into colours, integers, sizes, rectangles, booleans,
 * name/value lists and image draw settings. The number readers follow C's strtol and strtoul by
 * hand. They advance an index that is checked against the string size at every step, so a value
 * cut short gives zeros instead of a read past the end. ParseImageDescriptor reads key='value'
 * items: it keeps image names itself and hands every other key to ApplyImageItem, which reuses the
 * public value parsers. DescribeImage runs the descriptor and then the modifier over the same
 * settings, so the modifier's items win.
 */
#include "ui/controls/value_grammar.h"

#include <climits>

namespace ui {
namespace {

bool IsCSpace(wchar_t c) {
    // The C isspace set: space plus tab, newline, vertical tab, form feed and carriage return,
    // which are L'\t' through L'\r'.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

bool IsBlankOrControl(wchar_t c) {
    // NUL is excluded because the descriptor loops treat it as the end of the text; every other
    // character up to and including space counts.
    return c > 0 && c <= L' ';
}

// Gives 0-15 for a hexadecimal digit of either case and -1 for anything else, so callers can use
// it both to test and to convert.
int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// An optional '+' or '-' at text[*i], consumed; true for '-'.
bool ReadSign(const std::wstring& text, size_t* i) {
    if (*i >= text.size() || (text[*i] != L'+' && text[*i] != L'-'))
        return false;
    return text[(*i)++] == L'-';
}

// strtol semantics at `*pos` (base 10), clamped to int. Without digits nothing is consumed.
int ReadDecimal(const std::wstring& text, size_t* pos) {
    // Works on a copy so that whitespace or a sign with no digit after it leaves *pos where it
    // was, as strtol does.
    size_t i = *pos;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    const bool negative = ReadSign(text, &i);
    if (i >= text.size() || text[i] < L'0' || text[i] > L'9')
        return 0;
    long long value = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        // Past INT_MAX the digits are still consumed but no longer added, so the long long cannot
        // overflow. For example, "99999999999" stops growing at 9999999999 and clamps to INT_MAX,
        // and its negative clamps to INT_MIN.
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - L'0');
        ++i;
    }
    *pos = i;
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Up to `count` numbers, each followed by one separator character; missing ones stay 0.
void ReadNumbers(const std::wstring& text, int* numbers, int count) {
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        // A missing number leaves pos in place, and the ++pos below skips exactly one character of
        // any kind. So "1,,2" gives 1, 0, 2, and "10,20" for a Rect returns early at the end of
        // the text with the last two values still 0.
        numbers[i] = ReadDecimal(text, &pos);
        if (i + 1 < count) {
            if (pos >= text.size())
                return;
            ++pos;
        }
    }
}

void ApplyImageItem(const std::wstring& key, const std::wstring& value,
                    ImageDrawSettings* settings) {
    // Keys other than these nine are ignored; "file" and "res" never get here because the caller
    // handles them.
    if (key == L"restype") {
        settings->restype = value;
    } else if (key == L"dest") {
        settings->dest = ParseRect(value);
        // Only dest records that it was given: a source or corner of all zeros cannot be told
        // apart from one that is absent.
        settings->has_dest = true;
    } else if (key == L"source") {
        settings->source = ParseRect(value);
    } else if (key == L"corner") {
        settings->corner = ParseRect(value);
    } else if (key == L"mask") {
        settings->mask = ParseColour(value);
    } else if (key == L"fade") {
        int fade = ParseInteger(value);
        // Clamped to a byte: 300 gives 255 and -5 gives 0.
        settings->fade = fade < 0 ? 0 : (fade > 255 ? 255 : fade);
    } else if (key == L"hole") {
        settings->hole = ParseBool(value);
    } else if (key == L"xtiled") {
        settings->xtiled = ParseBool(value);
    } else if (key == L"ytiled") {
        settings->ytiled = ParseBool(value);
    }
}

}  // namespace

uint32_t ParseColour(const std::wstring& text) {
    size_t i = 0;
    // Blanks are skipped before the '#' and C whitespace again after it, so " # 1A" still parses.
    while (i < text.size() && IsBlankOrControl(text[i]))
        ++i;
    if (i < text.size() && text[i] == L'#')
        ++i;
    // What follows is read as strtoul(..., 16) reads it.
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    const bool negative = ReadSign(text, &i);
    // The prefix is taken only when a hex digit follows it, so "0x" alone reads as 0 with the 'x'
    // left unread, as in strtoul.
    if (i + 2 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X') &&
        HexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        value = value * 16 + static_cast<uint64_t>(HexDigit(text[i]));
        // Saturation sticks: once past 32 bits the result is 0xFFFFFFFF, even when a '-' sign was
        // read.
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;
        }
    }
    if (overflow)
        return 0xFFFFFFFFu;
    uint32_t result = static_cast<uint32_t>(value);
    // A '-' wraps modulo 2^32 as in strtoul, so "-1" gives 0xFFFFFFFF.
    return negative ? 0u - result : result;
}

int ParseInteger(const std::wstring& text) {
    size_t pos = 0;
    return ReadDecimal(text, &pos);
}

Size ParseSize(const std::wstring& text) {
    int n[2] = {};
    ReadNumbers(text, n, 2);
    return Size{n[0], n[1]};
}

Rect ParseRect(const std::wstring& text) {
    int n[4] = {};
    ReadNumbers(text, n, 4);
    return Rect{n[0], n[1], n[2], n[3]};
}

bool ParseBool(const std::wstring& text) {
    return text == L"true";
}

namespace {

// The text between `quote` at text[*pos] and the next `quote`; false, with *pos unchanged, when
// text[*pos] is not the quote or the value is not closed before the end or a NUL. On success
// *pos is past the closing quote.
bool ReadQuoted(const std::wstring& text, wchar_t quote, size_t* pos, std::wstring* value) {
    size_t i = *pos;
    if (i >= text.size() || text[i] != quote)
        return false;
    const size_t start = ++i;
    // There is no escape, so the first matching quote always ends the value and a value cannot
    // contain its own quote character.
    while (i < text.size() && text[i] != L'\0' && text[i] != quote)
        ++i;
    if (i >= text.size() || text[i] != quote)
        return false;
    *value = text.substr(start, i - start);
    *pos = i + 1;
    return true;
}

}  // namespace

AttributeList ParseAttributeList(const std::wstring& text) {
    AttributeList list;
    size_t i = 0;
    const size_t end = text.size();
    while (i < end && text[i] != L'\0') {
        std::wstring name;
        // Characters at or below space are dropped rather than ending the name, so "a b=" gives
        // the name "ab"; a bare "=" gives an empty name, which is still kept.
        for (; i < end && text[i] != L'\0' && text[i] != L'='; ++i) {
            if (text[i] > L' ')
                name += text[i];
        }
        if (i >= end || text[i] != L'=')
            break;
        ++i;
        std::wstring value;
        if (!ReadQuoted(text, '"', &i, &value))
            break;
        list.emplace_back(std::move(name), std::move(value));
        // Only a character other than a space ends the list here; extra spaces before the next
        // name are dropped by the name loop above.
        if (i >= end || text[i] != L' ')
            break;
        ++i;
    }
    return list;
}

void ParseImageDescriptor(const std::wstring& text, ImageDrawSettings* settings,
                          std::vector<ImageDrawSettings>* drawn_first) {
    int files_named = 0;
    size_t i = 0;
    const size_t end = text.size();
    while (i < end && text[i] != L'\0') {
        while (i < end && IsBlankOrControl(text[i]))
            ++i;
        size_t key_start = i;
        // The key ends at '=', a NUL or any blank; the skip below then steps over the blanks
        // before '='.
        while (i < end && text[i] != L'\0' && text[i] != L'=' && text[i] > L' ')
            ++i;
        std::wstring key = text.substr(key_start, i - key_start);
        while (i < end && IsBlankOrControl(text[i]))
            ++i;
        if (i >= end || text[i] != L'=')
            return;
        ++i;
        while (i < end && IsBlankOrControl(text[i]))
            ++i;
        std::wstring value;
        if (!ReadQuoted(text, '\'', &i, &value))
            return;
        // An empty value changes nothing, so file='' does not clear a name that was set earlier.
        if (!value.empty()) {
            if (key == L"file" || key == L"res") {
                // Only a "file" counts, so a second "file", or a "res" after a "file", queues the
                // settings gathered so far. The settings are not reset, so in "file='a'
                // dest='0,0,9,9' file='b'" image b inherits a's dest.
                if (files_named > 0 && drawn_first)
                    drawn_first->push_back(*settings);
                settings->name = value;
                if (key == L"file")
                    ++files_named;
            } else {
                ApplyImageItem(key, value, settings);
            }
        }
        if (i >= end || text[i] != L' ')
            return;
        ++i;
    }
}

ImageDrawSettings DescribeImage(const std::wstring& descriptor, const std::wstring& modifier,
                                std::vector<ImageDrawSettings>* drawn_first) {
    ImageDrawSettings settings;
    // A descriptor with no "file" or "res" item keeps its whole text as the image name.
    settings.name = descriptor;
    ParseImageDescriptor(descriptor, &settings, drawn_first);
    // The file count restarts for the modifier, so the modifier's first "file" replaces the name
    // without queuing the descriptor's image.
    ParseImageDescriptor(modifier, &settings, drawn_first);
    return settings;
}

}  // namespace ui
