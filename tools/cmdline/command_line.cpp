/*
 * Separates a command line into the program name and the untouched tail, and the tail into its
 * first argument and the raw rest.
 */
#include "tools/cmdline/command_line.h"

namespace cmdline {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

}  // namespace

size_t ProgramNameEnd(const std::wstring& line) {
    if (!line.empty() && line[0] == L'"') {
        // Without a closing quote the whole line is the program name, and the tail is empty.
        size_t close = line.find(L'"', 1);
        return close == std::wstring::npos ? line.size() : close + 1;
    }
    size_t end = 0;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    return end;
}

std::wstring CommandLineTail(const std::wstring& line) {
    return line.substr(ProgramNameEnd(line));
}

bool SplitFirstArgument(const std::wstring& tail, std::wstring* first, std::wstring* rest) {
    size_t i = 0;
    while (i < tail.size() && IsBlank(tail[i]))
        ++i;
    // Only blanks or nothing: first and rest are left as they were.
    if (i == tail.size())
        return false;
    first->clear();
    bool quoted = false;
    for (; i < tail.size(); ++i) {
        wchar_t c = tail[i];
        // Quotes toggle grouping anywhere and are dropped, so a"b c"d yields ab cd; backslashes
        // are ordinary characters.
        if (c == L'"') {
            quoted = !quoted;
        } else if (IsBlank(c) && !quoted) {
            break;
        } else {
            first->push_back(c);
        }
    }
    *rest = tail.substr(i);
    return true;
}

// Quotes inside program are not escaped.
std::wstring QuoteProgramName(const std::wstring& program) {
    return L"\"" + program + L"\"";
}

}  // namespace cmdline
