/*
 * Writes integers as wide text by collecting digits lowest first and reversing the string once at
 * the end.
 */
#include "platform/number_text.h"

#include <algorithm>

namespace platform {

std::wstring DecimalText(long long value) {
    // Unsigned arithmetic: the most negative value has no positive counterpart.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::wstring text;
    do {
        text += static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // Appended last so the reverse puts it first: -42 collects "24-", then reads "-42".
    if (value < 0)
        text += L'-';
    std::reverse(text.begin(), text.end());
    return text;
}

std::wstring HexText(uint32_t value, int digits) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    do {
        text += kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    // Zeros go on before the reverse: 0x1F with 4 digits gives "F1" + "00", then "001F".
    if (static_cast<int>(text.size()) < digits)
        text.append(static_cast<size_t>(digits) - text.size(), L'0');
    std::reverse(text.begin(), text.end());
    return text;
}

}  // namespace platform
