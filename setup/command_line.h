#pragma once

// The programs' command lines, as deployment tools write them: the tail split into arguments as
// Windows splits them, switches with "/" or "-" compared without regard to case. Quiet: "/q",
// "/quiet", "/qn", "/s", "/silent", "/verysilent"; "/norestart" is accepted (neither program
// restarts Windows); "/log FILE" or "/log=FILE"; "/?" and "/help" ask for the usage text. Each
// program names the switches of its own modes ("/a", "/u").

#include <initializer_list>
#include <string>
#include <vector>

namespace setup {

// The arguments of a command-line tail (the text after the program name), split by the rules of
// CommandLineToArgvW: blanks and tabs separate, quotes group, 2n backslashes before a quote stand
// for n and the quote groups, 2n+1 for n and a literal quote, other backslashes are literal; ""
// inside quotes stands for a quote and ends the quotes.
std::vector<std::wstring> SplitArguments(const std::wstring& tail);

struct CommandLine {
    bool quiet = false;
    bool help = false;
    // An argument that is no switch of the table or of the program's own, or "/log" without a
    // file (a switch in its place, a name with a quote or a character no path holds): a quiet
    // run refuses to start (1639).
    bool invalid = false;
    std::wstring log_file;  // empty: no log
    // The program's own switches that were given, lower case, without their prefix.
    std::vector<std::wstring> modes;

    bool HasMode(const std::wstring& name) const;
};

// `program_modes`: the program's own switch names, lower case, without prefix ("a").
CommandLine ParseCommandLine(const std::wstring& tail,
                             std::initializer_list<const wchar_t*> program_modes);

// True when the program ends at once, before any window or single-instance test, with
// *exit_code: a quiet start with an invalid argument or one that asks for the usage text (1639,
// nothing changed), or a request for the usage text (0), which *show_usage then says to show.
bool EndsAtOnce(const CommandLine& line, unsigned* exit_code, bool* show_usage);

}  // namespace setup
