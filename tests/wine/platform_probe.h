#pragma once

// Shared pieces of the platform probe's commands.

#include "platform/win32_platform.h"

#include <string>
#include <vector>

using ProbeArgs = std::vector<std::wstring>;

// Counts and prints ("FAIL: what") a broken expectation.
void Check(bool ok, const std::wstring& what);
// Number of broken expectations so far.
int ProbeFailures();

int FileChecks(platform::Win32Platform& win32, const ProbeArgs& args);
int ResourceChecks(platform::Win32Platform& win32, const ProbeArgs& args);
int ProgramResources(platform::Win32Platform& win32, const ProbeArgs& args);
int WindowCheck(platform::Win32Platform& win32, const ProbeArgs& args);
int AttributeCheck(platform::Win32Platform& win32, const ProbeArgs& args);
int ResolveLink(platform::Win32Platform& win32, const ProbeArgs& args);
