// window_probe.exe painter|shadow|opacity: runs one group of checks; exit code = number of
// failures.
#include <cstring>

#include "window_probe.h"

int main(int argc, char** argv) {
    if (argc < 2)
        return 100;
    if (std::strcmp(argv[1], "painter") == 0)
        return window_probe::CheckPainter();
    if (std::strcmp(argv[1], "shadow") == 0)
        return window_probe::CheckShadow();
    if (std::strcmp(argv[1], "opacity") == 0)
        return window_probe::CheckOpacity();
    return 100;
}
