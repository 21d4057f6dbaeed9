// zippack OUTPUT.zip SOURCE_DIR [--prefix P] [--add NAME=FILE]...
//
// Packs a folder tree into a ZIP archive that is the same byte for byte on every run: folder
// entries before their contents, siblings in byte order, FAT attributes and one fixed time stamp.
// --add puts a further file into the archive under the given member name, in its sorted place.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/zippack/zip_writer.h"

namespace {

int Usage() {
    std::cerr << "usage: zippack OUTPUT.zip SOURCE_DIR [--prefix P] [--add NAME=FILE]...\n";
    return 2;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes beside the target and renames, so that a failed run leaves no half archive behind.
void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    std::string output = argv[1];
    std::string source = argv[2];
    std::string prefix;
    std::vector<std::pair<std::string, std::string>> additions;
    for (int i = 3; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        std::string value = argv[++i];
        if (option == "--prefix") {
            prefix = value;
        } else if (option == "--add") {
            size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0 || value[equals - 1] == '/') {
                return Usage();
            }
            additions.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else {
            return Usage();
        }
    }

    try {
        std::vector<zippack::Entry> entries = zippack::EntriesFromFolder(source, prefix);
        for (const auto& [name, file] : additions) {
            zippack::AddFileEntry(&entries, name, ReadFile(file));
        }
        WriteFileAtomically(output, zippack::WriteZip(entries));
    } catch (const std::exception& error) {
        std::cerr << "zippack: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
