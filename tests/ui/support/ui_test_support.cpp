/*
 * Provides the shared test helpers: a depth-first walk of the control tree that name lookup builds
 * on, a small PNG encoder on top of zlib, and a reader for files of the source tree. A PNG is
 * assembled as the signature, an IHDR chunk, one IDAT chunk holding all rows compressed together,
 * and IEND. Each chunk is prefixed with its length and followed by a CRC.
 */
#include "tests/ui/support/ui_test_support.h"

#include <zlib.h>

#include <fstream>
#include <sstream>

#include "ui/controls/container.h"

namespace ui_test {
namespace {

// Preorder recursion: a control is added before its children, and children are added in index
// order.
void CollectTree(ui::CControlUI* control, std::vector<ui::CControlUI*>* out) {
    out->push_back(control);
    if (ui::IContainerUI* container = ui::AsContainer(control)) {
        for (int i = 0; i < container->Count(); ++i)
            CollectTree(container->ItemAt(i), out);
    }
}

// Writes the most significant byte first, as PNG requires, so 0x0102 becomes 00 00 01 02.
void PutBigEndian(std::string* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<char>(value >> shift));
}

// The CRC covers the four type bytes plus the data, but not the length.
void PutChunk(std::string* png, const char* type, const std::string& data) {
    PutBigEndian(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png->append(body);
    PutBigEndian(
        png, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

}  // namespace

std::vector<ui::CControlUI*> Flatten(ui::CControlUI* root) {
    std::vector<ui::CControlUI*> out;
    if (root)
        CollectTree(root, &out);
    return out;
}

// Keeps scanning after a match, so the last match in depth-first order wins.
ui::CControlUI* FindByName(ui::CControlUI* root, const std::wstring& name) {
    ui::CControlUI* found = nullptr;
    for (ui::CControlUI* control : Flatten(root)) {
        if (control->ControlName() == name)
            found = control;
    }
    return found;
}

// rgba must hold at least width*height*4 bytes, because each row reads width*4 bytes from it.
std::string MakePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each scanline starts with a filter-type byte; type 0 stores the row bytes unchanged.
        raw.push_back('\0');  // filter: none
        raw.append(reinterpret_cast<const char*>(rgba.data()) + y * width * 4, width * 4);
    }
    // compressBound sizes a buffer large enough for any input; compress then sets packed_size to
    // the bytes it actually wrote, and resize trims the string to that count.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packed_size,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(packed_size);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(&header, static_cast<uint32_t>(width));
    PutBigEndian(&header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    PutChunk(&png, "IHDR", header);
    PutChunk(&png, "IDAT", packed);
    PutChunk(&png, "IEND", "");
    return png;
}

std::string ReadSourceFile(const std::string& relative_path) {
    // The path is joined onto TAVRIX_SOURCE_DIR, which is fixed at compile time, and the file is
    // read in binary mode so bytes are returned unaltered.
    std::ifstream file(std::string(TAVRIX_SOURCE_DIR) + "/" + relative_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace ui_test
