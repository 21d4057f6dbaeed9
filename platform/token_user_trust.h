#pragma once

// Whether the files of the user an elevated process runs as count as an administrator's.

namespace platform {

// What a process token says of its elevation (TokenElevationType).
enum class TokenElevation {
    kNotReported,  // before Vista: no split tokens exist
    kDefault,      // User Account Control off, the built-in Administrator, SYSTEM
    kFull,         // the elevated half of a split token
    kLimited,      // the unelevated half of a split token
};

// True when no process of the token's user can run with fewer rights than this one, so that
// what the user owns counts as an administrator's: without a split token, or under Wine, where
// no ACL protects anything from any process of the Unix user and every file reads back owned by
// the token user. With a split token on Windows the user's unelevated self could have made or
// changed the file: false.
bool TokenUserCountsAsAdministrator(TokenElevation elevation, bool under_wine);

}  // namespace platform
