/*
 * Picks a wide-text name for a directory entry by trying its sources in a fixed order and
 * returning at the first one that applies. Only a UTF-8-flagged name that fails validation returns
 * false; the final code-page conversion is taken without any check.
 */
#include "archive/member_name.h"

#include "archive/utf8_text.h"

namespace archive {

bool DecodeMemberName(platform::Platform& system, const zipformat::CentralHeader& central,
                      const std::string& stored, const uint8_t* central_extra, size_t extra_length,
                      std::wstring* name) {
    if (central.flags & zipformat::kFlagUtf8Name) {
        if (!IsValidUtf8(stored))
            return false;
        *name = platform::FromUtf8(stored);
        return true;
    }
    std::string unicode_path;
    if (zipformat::UnicodePathName(central_extra, extra_length, stored, &unicode_path) &&
        IsValidUtf8(unicode_path)) {
        *name = platform::FromUtf8(unicode_path);
        return true;
    }
    // The high byte of version_made_by holds the host system code compared below.
    const uint8_t made_on = static_cast<uint8_t>(central.version_made_by >> 8);
    if ((made_on == zipformat::kMadeOnUnix || made_on == zipformat::kMadeOnMac) &&
        IsValidUtf8(stored)) {
        *name = platform::FromUtf8(stored);
        return true;
    }
    *name = system.AnsiToWide(stored);
    return true;
}

}  // namespace archive
