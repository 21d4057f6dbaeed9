/*
 * Tests SplitArguments, which breaks a command-line tail into arguments by the Windows quoting and
 * backslash rules. It also tests ParseCommandLine, which turns a tail into the quiet, help,
 * invalid, log_file and modes fields. Each case table pairs an input tail with its expected
 * result. The tail is attached to every assertion so that a failing row can be identified.
 */
#include "setup/command_line.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

using Strings = std::vector<std::wstring>;

// Whitespace separates arguments only outside quotes. An unclosed quote runs to the end of the
// tail, so "open yields open.
TEST(CommandLineTest, TailsSplitAsWindowsSplitsThem) {
    const struct {
        const wchar_t* tail;
        Strings arguments;
    } cases[] = {
        {L"", {}},
        {L"  \t ", {}},
        {L"/q", {L"/q"}},
        {L" /q  /norestart\t-log x ", {L"/q", L"/norestart", L"-log", L"x"}},
        {L"/log \"C:\\logs\\tavrix install.log\"", {L"/log", L"C:\\logs\\tavrix install.log"}},
        {L"/log=\"C:\\a b\\x.log\"", {L"/log=C:\\a b\\x.log"}},
        {L"a\\\\\"b c\" d", {L"a\\b c", L"d"}},  // 2n backslashes: n, and the quote groups
        {L"a\\\"b c", {L"a\"b", L"c"}},          // 2n+1: n and a literal quote
        {L"C:\\dir\\ x", {L"C:\\dir\\", L"x"}},  // other backslashes are literal
        {L"\"\" x", {L"", L"x"}},                // an empty quoted argument
        {L"\"a\"\"b c\"", {L"a\"b", L"c"}},      // "" inside quotes: a quote, and they end
        {L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
        {L"\"open", {L"open"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitArguments(c.tail), c.arguments) << c.tail;
}

// ParseCommandLine is given {a} as its only known mode, so /A is accepted and lowered to a, while
// /u is invalid. /log takes the next argument or an =value, and the value keeps its case. A
// missing or empty value, or one containing |, marks the line invalid and leaves log_file empty.
// Several spellings set quiet, but /qu does not, and help and quiet can both be set at once.
TEST(CommandLineTest, SwitchesAnyCaseEitherPrefixAndUnknownArguments) {
    const struct {
        const wchar_t* tail;
        bool quiet, help, invalid;
        const wchar_t* log;
        Strings modes;
    } cases[] = {
        {L"", false, false, false, L"", {}},
        {L"/q", true, false, false, L"", {}},
        {L"/Q ", true, false, false, L"", {}},
        {L"-quiet", true, false, false, L"", {}},
        {L"/qn /norestart", true, false, false, L"", {}},
        {L"/S", true, false, false, L"", {}},
        {L"/SILENT", true, false, false, L"", {}},
        {L"/VerySilent -NoRestart", true, false, false, L"", {}},
        {L"/q /norestart /log \"C:\\logs\\t.log\"", true, false, false, L"C:\\logs\\t.log", {}},
        {L"/LOG=C:\\Logs\\T.log /s", true, false, false, L"C:\\Logs\\T.log", {}},
        {L"/?", false, true, false, L"", {}},
        {L"-HELP /q", true, true, false, L"", {}},
        {L"/log /q", true, false, true, L"", {}},
        {L"/log \"C:\\logs\\\" /q", true, false, true, L"", {}},
        {L"/log=C:\\a|b.log /q", true, false, true, L"", {}},
        {L"/A", false, false, false, L"", {L"a"}},
        {L"/q /bogus", true, false, true, L"", {}},
        {L"/q x", true, false, true, L"", {}},
        {L"/q /log", true, false, true, L"", {}},
        {L"/q /log=", true, false, true, L"", {}},
        {L"/qu", false, false, true, L"", {}},
        {L"/", false, false, true, L"", {}},
        {L"/u", false, false, true, L"", {}},  // not a switch of this program
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        const CommandLine line = ParseCommandLine(c.tail, {L"a"});
        EXPECT_EQ(line.quiet, c.quiet);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.invalid, c.invalid);
        EXPECT_EQ(line.log_file, c.log);
        EXPECT_EQ(line.modes, c.modes);
    }
}

}  // namespace
}  // namespace setup
