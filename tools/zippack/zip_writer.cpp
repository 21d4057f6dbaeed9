/*
 * Builds whole ZIP archives in memory. WriteZip puts each Entry's local header, name, extra field,
 * data (deflated with zlib or stored) and optional data descriptor into one string, and collects
 * its central directory record in a second; it then appends that directory and the end record.
 * EntriesFromFolder reads a host folder tree into entries in PackedBefore order, each folder
 * before its contents, and AddFileEntry keeps that order, which InsertSorted depends on. A size,
 * count or offset that does not fit its 16- or 32-bit field throws std::runtime_error, as no ZIP64
 * records are written.
 */
#include "tools/zippack/zip_writer.h"

#include <dirent.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "archive/utf8_text.h"

namespace zippack {
namespace {

constexpr uint16_t kVersion = 20;  // 2.0: deflate and folders
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8Name = 0x0800;

// Little-endian, as every ZIP field is: Put32(0x12345678) appends 78 56 34 12.
void Put16(std::string* out, uint32_t value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string* out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A value too large for its field throws instead of being truncated; a 70000-byte name is refused
// here.
uint16_t Checked16(size_t value, const char* what) {
    if (value > 0xFFFF)
        throw std::runtime_error(std::string(what) + " too long for a ZIP archive");
    return static_cast<uint16_t>(value);
}

uint32_t Checked32(size_t value, const char* what) {
    if (value > 0xFFFFFFFFu)
        throw std::runtime_error(std::string(what) + " too large for ZIP");
    return static_cast<uint32_t>(value);
}

bool IsFolderName(const std::string& name) {
    return !name.empty() && name.back() == '/';
}

// Raw deflate at the best compression; the same input gives the same bytes.
std::string Deflate(const std::string& data) {
    z_stream stream{};
    // Negative window bits give raw deflate, without the zlib header and checksum, which is the
    // form ZIP method 8 stores.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflate cannot start");
    }
    // deflateBound sizes the buffer for the whole output, so the single deflate call with Z_FINISH
    // must reach Z_STREAM_END; any other result throws.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("cannot read " + path);
    return bytes.str();
}

bool IsAscii(const std::string& text) {
    // Each char is tested as unsigned char: where char is signed, a UTF-8 byte would be negative
    // and pass the < 0x80 test.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names come from the host's files in UTF-8; every reader takes them for UTF-8 only when the
// entry says so, and an ASCII name stays as every earlier archive had it.
Entry MakeEntry(const std::string& name, std::string data) {
    if (!archive::IsValidUtf8(name))
        throw std::runtime_error("name is not UTF-8: " + name);
    Entry entry;
    entry.name = name;
    entry.data = std::move(data);
    // Folders and empty files are stored with method 0 rather than as a deflate stream of a few
    // bytes.
    entry.deflate = !IsFolderName(name) && !entry.data.empty();
    if (!IsAscii(name))
        entry.flags |= kFlagUtf8Name;
    return entry;
}

void AddFolderTree(const std::string& folder, const std::string& prefix,
                   std::vector<Entry>* entries) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        throw std::runtime_error("cannot list " + folder);
    std::vector<std::string> names;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    // readdir gives names in no set order, so they are sorted; sibling names hold no '/', so byte
    // order here agrees with PackedBefore.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = folder + "/" + name;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0)
            throw std::runtime_error("cannot stat " + path);
        // The folder's own entry goes in before its recursion so that it precedes its contents.
        // stat follows symbolic links, and anything that is neither a folder nor a regular file is
        // skipped.
        if (S_ISDIR(info.st_mode)) {
            entries->push_back(MakeEntry(prefix + name + "/", {}));
            AddFolderTree(path, prefix + name + "/", entries);
        } else if (S_ISREG(info.st_mode)) {
            entries->push_back(MakeEntry(prefix + name, ReadWholeFile(path)));
        }
    }
}

// Folder entries for every level of `path` that ends in '/' ("a/b/c" gives "a/" and "a/b/").
std::vector<std::string> FolderLevels(const std::string& path) {
    std::vector<std::string> levels;
    // Each '/' ends one level, a trailing one too: "a/b/" gives "a/" and "a/b/", and a name
    // without '/' gives none.
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        levels.push_back(path.substr(0, slash + 1));
    }
    return levels;
}

void InsertSorted(std::vector<Entry>* entries, Entry entry) {
    // Needs `entries` already in PackedBefore order and stops at the first entry not before the
    // new name: inserting "a/c" into ["a/", "a/b", "b"] stops at "b" and goes in before it.
    auto place = std::find_if(entries->begin(), entries->end(),
                              [&](const Entry& e) { return !PackedBefore(e.name, entry.name); });
    if (place != entries->end() && place->name == entry.name) {
        *place = std::move(entry);
    } else {
        entries->insert(place, std::move(entry));
    }
}

}  // namespace

std::string WriteZip(const std::vector<Entry>& entries, const std::string& comment) {
    std::string archive;
    std::string directory;
    for (const Entry& entry : entries) {
        bool folder = IsFolderName(entry.name);
        bool deflate = entry.deflate && !folder;
        bool descriptor = (entry.flags & kFlagDataDescriptor) != 0;
        std::string stored = deflate ? Deflate(entry.data) : entry.data;
        uint32_t crc =
            static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(entry.data.data()),
                                        static_cast<uInt>(entry.data.size())));
        uint32_t compressed = Checked32(stored.size(), "member");
        uint32_t uncompressed = Checked32(entry.data.size(), "member");
        uint16_t name_length = Checked16(entry.name.size(), "member name");
        uint16_t method = deflate ? 8 : 0;
        // 0xFFFFFFFF means no attributes were given, and the DOS directory or archive bit is
        // chosen from the trailing '/'.
        uint32_t external = entry.external_attributes != 0xFFFFFFFF
                                ? entry.external_attributes
                                : (folder ? kDosDirectory : kDosArchive);
        uint32_t local_offset = Checked32(archive.size(), "archive");

        Put32(&archive, 0x04034b50);
        Put16(&archive, kVersion);
        Put16(&archive, entry.flags);
        Put16(&archive, method);
        Put16(&archive, entry.dos_time);
        Put16(&archive, entry.dos_date);
        // With bit 3 set, the local header carries zeros for the CRC and sizes, and the real
        // values follow the data in a descriptor record.
        Put32(&archive, descriptor ? 0 : crc);
        Put32(&archive, descriptor ? 0 : compressed);
        Put32(&archive, descriptor ? 0 : uncompressed);
        Put16(&archive, name_length);
        Put16(&archive, Checked16(entry.local_extra.size(), "local extra field"));
        archive += entry.name;
        archive += entry.local_extra;
        archive += stored;
        if (descriptor) {
            Put32(&archive, 0x08074b50);
            Put32(&archive, crc);
            Put32(&archive, compressed);
            Put32(&archive, uncompressed);
        }

        Put32(&directory, 0x02014b50);
        // The system goes in the high byte and version 2.0 in the low byte, so 3 for Unix gives
        // 0x0314.
        Put16(&directory, (uint32_t{entry.made_by_system} << 8) | kVersion);
        Put16(&directory, kVersion);
        Put16(&directory, entry.flags);
        Put16(&directory, method);
        Put16(&directory, entry.dos_time);
        Put16(&directory, entry.dos_date);
        Put32(&directory, crc);
        Put32(&directory, compressed);
        Put32(&directory, uncompressed);
        Put16(&directory, name_length);
        Put16(&directory, Checked16(entry.central_extra.size(), "central extra field"));
        Put16(&directory, 0);  // comment
        Put16(&directory, 0);  // disk
        Put16(&directory, 0);  // internal attributes
        Put32(&directory, external);
        Put32(&directory, local_offset);
        directory += entry.name;
        directory += entry.central_extra;
    }

    // The end record holds counts in 16 bits, so more than 65535 entries throw. The same count is
    // written for this disk and for the whole archive, and both disk numbers are 0.
    uint16_t count = Checked16(entries.size(), "member count");
    uint32_t directory_offset = Checked32(archive.size(), "archive");
    archive += directory;
    Put32(&archive, 0x06054b50);
    Put16(&archive, 0);
    Put16(&archive, 0);
    Put16(&archive, count);
    Put16(&archive, count);
    Put32(&archive, Checked32(directory.size(), "directory"));
    Put32(&archive, directory_offset);
    Put16(&archive, Checked16(comment.size(), "comment"));
    archive += comment;
    return archive;
}

std::vector<Entry> EntriesFromFolder(const std::string& root, const std::string& prefix) {
    std::vector<Entry> entries;
    for (const std::string& level : FolderLevels(prefix))
        entries.push_back(MakeEntry(level, {}));
    AddFolderTree(root, prefix, &entries);
    return entries;
}

void AddFileEntry(std::vector<Entry>* entries, const std::string& name, const std::string& data) {
    // Missing parent folders are inserted first, each in its sorted place, so the file then lands
    // after them; presence is a linear search for the exact name.
    for (const std::string& level : FolderLevels(name)) {
        bool present = std::any_of(entries->begin(), entries->end(),
                                   [&](const Entry& e) { return e.name == level; });
        if (!present)
            InsertSorted(entries, MakeEntry(level, {}));
    }
    InsertSorted(entries, MakeEntry(name, data));
}

bool PackedBefore(const std::string& a, const std::string& b) {
    size_t i = 0;
    for (;;) {
        size_t a_end = std::min(a.find('/', i), a.size());
        size_t b_end = std::min(b.find('/', i), b.size());
        int order = a.compare(i, a_end - i, b, i, b_end - i);
        if (order != 0)
            return order < 0;
        // Same level name: the one that ends here (the folder itself) comes first.
        bool a_done = a_end + 1 >= a.size();
        bool b_done = b_end + 1 >= b.size();
        if (a_done || b_done)
            return a_done && !b_done;
        i = a_end + 1;
    }
}

}  // namespace zippack
