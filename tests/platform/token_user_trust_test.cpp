#include <gtest/gtest.h>

#include "platform/token_user_trust.h"

namespace platform {
namespace {

TEST(TokenUserTrustTest, OnlyASplitTokenOnWindowsKeepsTheUserOut) {
    struct Case {
        TokenElevation elevation;
        bool under_wine;
        bool trusted;
    };
    const Case cases[] = {
        {TokenElevation::kNotReported, false, true},  // Windows XP
        {TokenElevation::kDefault, false, true},      // UAC off, built-in Administrator, SYSTEM
        {TokenElevation::kFull, false, false},        // elevated beside an unelevated self
        {TokenElevation::kLimited, false, false},
        {TokenElevation::kFull, true, true},  // Wine reports a split token and enforces no ACL
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TokenUserCountsAsAdministrator(c.elevation, c.under_wine), c.trusted)
            << static_cast<int>(c.elevation) << " wine=" << c.under_wine;
    }
}

}  // namespace
}  // namespace platform
