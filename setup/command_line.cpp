/*
 * Turns a command-line tail into a CommandLine in three steps: SplitArguments breaks the text into
 * arguments, ParseCommandLine walks them once and sets quiet, help, invalid, the log file and the
 * program's own modes, and EndsAtOnce decides from the result whether the program stops before
 * doing anything. While ParseCommandLine walks the argument vector, TakeLogFile may insert
 * arguments into it. The loop rereads the size on each pass, so those inserted arguments are
 * parsed like the others. An unknown argument never stops the parse; it only marks the line
 * invalid.
 */
#include "setup/command_line.h"

#include <algorithm>

#include "setup/run_outcome.h"

namespace setup {

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// Only ASCII A–Z are folded, so a switch spelled with other letters must match the tables exactly.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return text;
}

// A log path that holds a quote lost its closing quote to a backslash before it ("C:\logs\"):
// the arguments swallowed after it are put back to be read as arguments.
bool TakeLogFile(const std::wstring& path, CommandLine* line, std::vector<std::wstring>* arguments,
                 size_t next) {
    // Example: the tail `/log "C:\logs\" /q` makes `\"` a literal quote, so the quotes never close
    // and the path argument becomes `C:\logs" /q`. The text after the quote, ` /q`, is split again
    // and inserted right after the path, so "/q" is still parsed, while the log switch counts as
    // invalid.
    const size_t quote = path.find(L'"');
    if (quote != std::wstring::npos) {
        const std::vector<std::wstring> swallowed = SplitArguments(path.substr(quote + 1));
        arguments->insert(arguments->begin() + static_cast<std::ptrdiff_t>(next), swallowed.begin(),
                          swallowed.end());
        return false;
    }
    // A path with one of these characters leaves log_file at whatever an earlier log switch set.
    if (path.find_first_of(L"<>|*?") != std::wstring::npos)
        return false;
    line->log_file = path;
    return true;
}

}  // namespace

std::vector<std::wstring> SplitArguments(const std::wstring& tail) {
    std::vector<std::wstring> arguments;
    size_t i = 0;
    while (true) {
        while (i < tail.size() && IsBlank(tail[i]))
            ++i;
        if (i >= tail.size())
            break;
        std::wstring argument;
        bool quoted = false;
        // Inside quotes a blank belongs to the argument; outside, it ends the argument.
        while (i < tail.size() && (quoted || !IsBlank(tail[i]))) {
            // Backslashes are counted first because their meaning depends on whether a quote
            // follows them.
            size_t backslashes = 0;
            while (i < tail.size() && tail[i] == L'\\') {
                ++backslashes;
                ++i;
            }
            if (i < tail.size() && tail[i] == L'"') {
                // Example: three backslashes and a quote give one backslash and a literal quote;
                // two backslashes and a quote give one backslash and switch quoting.
                argument.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    argument += L'"';
                } else if (quoted && i + 1 < tail.size() && tail[i + 1] == L'"') {
                    argument += L'"';  // "" inside quotes: a quote, and the quotes end
                    quoted = false;
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(backslashes, L'\\');
                // The loop's condition is tested again because the run of backslashes may have
                // stopped at a blank or at the end of the tail; that blank is left for the outer
                // loop.
                if (i < tail.size() && (quoted || !IsBlank(tail[i])))
                    argument += tail[i++];
            }
        }
        // A lone `""` yields an empty argument, which is kept and later rejected as too short.
        arguments.push_back(argument);
    }
    return arguments;
}

bool CommandLine::HasMode(const std::wstring& name) const {
    return std::find(modes.begin(), modes.end(), name) != modes.end();
}

CommandLine ParseCommandLine(const std::wstring& tail,
                             std::initializer_list<const wchar_t*> program_modes) {
    static const wchar_t* const kQuietSwitches[] = {L"q", L"quiet",  L"qn",
                                                    L"s", L"silent", L"verysilent"};
    CommandLine line;
    std::vector<std::wstring> arguments = SplitArguments(tail);
    for (size_t i = 0; i < arguments.size(); ++i) {
        // The argument is copied rather than referenced, because TakeLogFile may insert into
        // `arguments` and so move its elements.
        const std::wstring argument = arguments[i];
        // A bare "/" or "-", an empty argument and anything without a prefix are all rejected.
        if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-')) {
            line.invalid = true;
            continue;
        }
        const std::wstring name = Lower(argument.substr(1));
        if (std::find(std::begin(kQuietSwitches), std::end(kQuietSwitches), name) !=
            std::end(kQuietSwitches)) {
            line.quiet = true;
        } else if (name == L"norestart") {
        } else if (name == L"?" || name == L"help") {
            line.help = true;
        } else if (name == L"log") {
            // The file must follow; a switch there means it was left out.
            const bool named = i + 1 < arguments.size() && !arguments[i + 1].empty() &&
                               arguments[i + 1][0] != L'/' && arguments[i + 1][0] != L'-';
            if (!named) {
                line.invalid = true;
            } else {
                ++i;
                const std::wstring path = arguments[i];
                if (!TakeLogFile(path, &line, &arguments, i + 1))
                    line.invalid = true;
            }
        } else if (name.compare(0, 4, L"log=") == 0 && name.size() > 4) {
            if (!TakeLogFile(argument.substr(5), &line, &arguments, i + 1))
                line.invalid = true;
        } else if (std::find_if(program_modes.begin(), program_modes.end(),
                                [&](const wchar_t* mode) { return name == mode; }) !=
                   program_modes.end()) {
            // A repeated mode switch is stored each time; HasMode only asks whether it is there.
            line.modes.push_back(name);
        } else {
            line.invalid = true;
        }
    }
    return line;
}

bool EndsAtOnce(const CommandLine& line, unsigned* exit_code, bool* show_usage) {
    *show_usage = false;
    // An invalid argument ends the run here only when the run is quiet; otherwise this function
    // leaves it to the caller.
    if (line.quiet && line.invalid) {
        *exit_code = kExitInvalidCommandLine;
        return true;
    }
    // A quiet start that asks only for the usage text does nothing, which is no success.
    if (line.help) {
        *exit_code = line.quiet ? kExitInvalidCommandLine : kExitSuccess;
        *show_usage = !line.quiet;
        return true;
    }
    return false;
}

}  // namespace setup
