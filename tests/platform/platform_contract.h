#pragma once

// The platform contract: the behaviours of Windows that the programs' rules rely on, written once
// and run against every implementation of platform::Platform: natively against the in-memory
// machine, under Wine against the Win32 one. A model that is friendlier than Windows proves
// nothing about Windows.

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace contract {

// What other processes do beside the platform under test.
class Elsewhere {
public:
    virtual ~Elsewhere() = default;
    // Another process opens the file or folder for reading and shares nothing; it stays open
    // while the result lives. Null when that open fails.
    virtual std::shared_ptr<void> OpenWithoutSharing(const std::wstring& path) = 0;
    // Another process takes the machine-wide setup lock and keeps it while the result lives; then
    // it ends without letting it go.
    virtual std::shared_ptr<void> HoldSetupLock() = 0;
    // A user makes `link` (not there yet) a junction that leads to the folder `target`.
    virtual bool MakeJunction(const std::wstring& link, const std::wstring& target) = 0;
};

// What a case works in: the platform, a folder of its own (there, empty, ending in a backslash)
// that only administrators may change, one that users may change (the same), a registry key of
// its own below HKLM (not there yet), and a program that ends with the number its parameters
// name ("7").
struct Scratch {
    platform::Platform& platform;
    Elsewhere& elsewhere;
    std::wstring folder;
    std::wstring users_folder;
    std::wstring key;
    std::wstring program;
};

// The expectations a case broke, each as "line N: condition".
class Report {
public:
    void Expect(bool ok, const char* condition, int line);
    const std::vector<std::string>& failures() const { return failures_; }

private:
    std::vector<std::string> failures_;
};

struct Case {
    const char* name;
    // Where Wine does not behave as Windows documents: why. The case then runs against the model
    // only, and under Wine counts as skipped.
    const char* wine_differs;
    void (*run)(Scratch& scratch, Report& report);
};

const std::vector<Case>& Cases();

}  // namespace contract

#define CONTRACT_EXPECT(report, condition) (report).Expect((condition), #condition, __LINE__)
