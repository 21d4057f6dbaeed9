/*
 * Validates UTF-8 by walking lead bytes. ASCII steps by one; each multi-byte lead fixes how many
 * continuation bytes follow and the allowed range of the first one. Any miss ends the walk with
 * false.
 */
#include "archive/utf8_text.h"

namespace archive {

bool IsValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t trail = 0;
        // The smallest and largest second byte for the lead, which rules out overlong forms,
        // surrogates and values past U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        // Leads 0xC0 and 0xC1 and those above 0xF4 fall to the final else.
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The lead and all its trail bytes must fit. At i = 1 in a 3-byte string, lead 0xE2 needs
        // two more bytes but only one remains, so the check fails.
        if (text.size() - i <= trail)
            return false;
        for (size_t k = 1; k <= trail; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += trail + 1;
    }
    return true;
}

}  // namespace archive
