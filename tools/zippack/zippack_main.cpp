// zippack OUTPUT.zip SOURCE_DIR [--prefix P] [--add NAME=FILE]...
//
// Packs a folder tree into a ZIP archive that is the same byte for byte on every run: folder
// entries before their contents, siblings in byte order, FAT attributes and one fixed time stamp.
// --prefix puts every member under the folder P; --add puts a further file into the archive under
// the given member name (folder levels separated by '/' or '\'), in its sorted place.

#include <algorithm>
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

// A member path as stored: '/' between levels, none at either end.
std::string MemberPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    size_t first = path.find_first_not_of('/');
    if (first == std::string::npos)
        return {};
    size_t last = path.find_last_not_of('/');
    return path.substr(first, last - first + 1);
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
            prefix = MemberPath(value);
            if (!prefix.empty())
                prefix += '/';
        } else if (option == "--add") {
            size_t equals = value.find('=');
            std::string name = MemberPath(value.substr(0, equals));
            if (equals == std::string::npos || name.empty())
                return Usage();
            additions.emplace_back(name, value.substr(equals + 1));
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
