#pragma once

// Splitting of a Windows command line the way the C run time finds the program name, without
// touching the text that follows it.

#include <cstddef>
#include <string>

namespace cmdline {

// Index just past the program name at the start of `line`: a name that begins with a quote runs
// to the next quote (no escapes), any other name to the first blank or tab.
size_t ProgramNameEnd(const std::wstring& line);

// Everything after the program name, exactly as given (leading blanks kept).
std::wstring CommandLineTail(const std::wstring& line);

// The first argument of `tail` (leading blanks skipped; quotes group blanks and are removed) and
// the raw text after it. False when the tail holds no argument.
bool SplitFirstArgument(const std::wstring& tail, std::wstring* first, std::wstring* rest);

// `program` in quotes, as the start of a command line.
std::wstring QuoteProgramName(const std::wstring& program);

}  // namespace cmdline
