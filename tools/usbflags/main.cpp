// Writes the stand-in package's KV_USBFlag.reg: usbflags_reg OUTPUT_FILE

#include <cstdio>

#include "tools/usbflags/usbflags_reg.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: usbflags_reg OUTPUT_FILE\n");
        return 2;
    }
    // Binary mode keeps the UTF-16LE bytes, CR LF pairs included, exactly as built.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::string bytes = usbflags::RegFileBytes();
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose is checked even after a short write, since buffered bytes may fail only on close;
    // either failure gives exit code 1.
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
