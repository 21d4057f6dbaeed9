/*
 * Decides whether the token's user counts as an administrator, from the token's elevation type and
 * whether the process runs under Wine.
 */
#include "platform/token_user_trust.h"

namespace platform {

bool TokenUserCountsAsAdministrator(TokenElevation elevation, bool under_wine) {
    return under_wine || elevation == TokenElevation::kNotReported ||
           elevation == TokenElevation::kDefault;
}

}  // namespace platform
