#pragma once

// Checks of the window layer that need real GDI and USER: each prints what failed and returns
// the number of failures.

#include <cstdio>

namespace window_probe {

// Counts and reports failed expectations of one check.
class Checks {
public:
    explicit Checks(const char* name) : name_(name) {}
    void Expect(bool ok, const char* what) {
        if (!ok) {
            std::printf("%s: %s\n", name_, what);
            ++failures_;
        }
    }
    int Failures() const { return failures_; }

private:
    const char* name_;
    int failures_ = 0;
};

int CheckPainter();
int CheckShadow();
int CheckOpacity();

}  // namespace window_probe
