/*
 * Holds the process-wide current Platform and converts between wide strings, UTF-8 and UTF-16LE
 * bytes. The conversions share a code-point walk that joins surrogate pairs when wchar_t is 16
 * bits wide, and an appender that splits code points above 0xFFFF back into pairs there, so each
 * conversion works whether wchar_t has two or four bytes. The trace formatter widens the unit name
 * byte by byte, and the tracer sends the result through the given platform's DebugOutput.
 */
#include "platform/platform.h"

#include "platform/number_text.h"

namespace platform {
namespace {
// Current requires SetCurrent to have stored a non-null platform first.
Platform* g_current = nullptr;
}

Platform& Current() {
    return *g_current;
}

Platform* SetCurrent(Platform* platform) {
    Platform* previous = g_current;
    g_current = platform;
    return previous;
}

std::wstring FormatTrace(const char* unit, int line, const std::wstring& message) {
    std::wstring text = L"DebugInfo in ";
    // Each byte is widened on its own through unsigned char, so bytes above 0x7F become 0x80 to
    // 0xFF rather than negative values; multibyte names are not decoded.
    for (const char* c = unit; *c; ++c)
        text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    text += L",on line ";
    text += DecimalText(line);
    text += L": ";
    text += message;
    return text;
}

void TraceDebugInfo(Platform& platform, const char* unit, int line, const std::wstring& message) {
    platform.DebugOutput(FormatTrace(unit, line, message));
}

namespace {

// Code points of a wide string, joining surrogate pairs where wchar_t is UTF-16.
template <typename Visit>
void ForEachCodePoint(const std::wstring& text, Visit visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        // A high surrogate joins only a directly following low one; a lone surrogate passes
        // through as its own value.
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            uint32_t low = static_cast<uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        visit(c);
    }
}

void AppendCodePoint(std::wstring* text, uint32_t c) {
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
        c -= 0x10000;
        text->push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
        text->push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
    } else {
        text->push_back(static_cast<wchar_t>(c));
    }
}

}  // namespace

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    ForEachCodePoint(text, [&](uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes carry up to 11 bits: 0xE9 gives C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    });
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = -1;
        uint32_t c = 0;
        if (b < 0x80) {
            extra = 0;
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        }
        // The lead byte fixes how many continuation bytes follow; an unknown lead byte, a sequence
        // cut off by the end, or a non-continuation byte gives U+FFFD, and the scan resumes at the
        // very next byte.
        bool valid = extra >= 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            valid = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (!valid) {
            AppendCodePoint(&out, 0xFFFD);
            ++i;
            continue;
        }
        AppendCodePoint(&out, c);
        i += extra + 1;
    }
    return out;
}

std::vector<uint8_t> ToUtf16Le(const std::wstring& text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 2);
    auto unit = [&](uint32_t u) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    };
    // With 16-bit wchar_t the units are copied as they are, unpaired surrogates included.
    if (sizeof(wchar_t) == 2) {
        for (wchar_t c : text)
            unit(static_cast<uint16_t>(c));
        return out;
    }
    ForEachCodePoint(text, [&](uint32_t c) {
        if (c >= 0x10000) {
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    });
    return out;
}

std::vector<uint8_t> ToUtf16LeWithTerminator(const std::wstring& text) {
    std::vector<uint8_t> bytes = ToUtf16Le(text);
    // Two zero bytes make the one UTF-16 NUL unit.
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::wstring FromUtf16Le(const uint8_t* data, size_t units) {
    std::wstring out;
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        // Reads 2 * units bytes from data, low byte first.
        uint32_t c = data[2 * i] | (data[2 * i + 1] << 8);
        // Only a 32-bit wchar_t needs pairs joined; with 16-bit wchar_t each unit is stored as it
        // stands.
        if (sizeof(wchar_t) == 4 && c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            uint32_t low = data[2 * i + 2] | (data[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

}  // namespace platform
