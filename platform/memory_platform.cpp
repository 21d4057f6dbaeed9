/*
 * Simulates a Windows machine in memory: files and folders sit in one map keyed by upper-case
 * normalised path, next to a registry, launch records, shell operations and the setup lock, all in
 * one State that MemoryPlatform owns. File paths go through State::Normalize, which resolves
 * relative parts, short names and junctions; the upper-cased result is the lookup key. Open files,
 * folder holds and another process's handles add entries to State::opens and remove them when
 * destroyed, so sharing checks see them only while they live. Setup methods such as AddFile,
 * DenyWrites and MakeLink shape the machine, the Platform overrides act on it, and accessors such
 * as Launches and Recycled expose what happened.
 */
#include "platform/memory_platform.h"

#include "platform/folder_levels.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Folds only a to z; every other character, non-ASCII letters included, is kept, so keys compare
// case-insensitively only for ASCII.
wchar_t UpperAscii(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

std::wstring UpperAscii(const std::wstring& text) {
    std::wstring out = text;
    for (wchar_t& c : out)
        c = UpperAscii(c);
    return out;
}

// Any path whose second character is ':' counts as having a drive; the letter itself is not
// checked.
bool HasDrive(const std::wstring& path) {
    return path.size() >= 2 && path[1] == L':';
}

// Splits a path into its components (empty ones dropped).
std::vector<std::wstring> Components(const std::wstring& path) {
    // Example: "\a//b\" gives {"a", "b"}; both separators count alike, and runs of them yield no
    // empty parts.
    std::vector<std::wstring> parts;
    std::wstring current;
    for (wchar_t c : path) {
        if (IsSeparator(c)) {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

// '*' and '?' wildcards, ASCII case folded; "*.*" matches every name.
bool WildcardMatch(const std::wstring& pattern, const std::wstring& name) {
    // Shortcut for the two catch-all patterns; without it "*.*" would demand a dot in the name.
    if (pattern == L"*.*" || pattern == L"*")
        return true;
    // Greedy match with one backtrack point: `star` is the last '*' seen in the pattern and `mark`
    // the name position it currently stands for; on a mismatch the star absorbs one more character
    // and matching resumes just after it.
    size_t p = 0, n = 0, star = std::wstring::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == L'?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            mark = n;
        } else if (star != std::wstring::npos) {
            // Example: "a*c" against "abbc": 'a' matches, '*' sets star=1 and mark=1, 'c' fails
            // against each 'b' and mark moves on each time, then 'c' matches at n=3 and the
            // pattern is used up, so it matches.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

// Windows-1252's characters for the bytes 0x80..0x9F (0 where the code page has none).
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// The whole simulated machine. MemoryPlatform holds it by unique_ptr and the helper classes below
// keep a raw pointer to it, so they must not outlive the platform.
struct MemoryPlatform::State {
    // One file or folder. Drive roots are never stored as nodes; IsRoot and FolderExists treat
    // them as always present.
    struct Node {
        std::wstring path;  // as first written, normalised
        bool folder = false;
        std::string bytes;
        // Folders get kAttrDirectory from NewNode; this default applies to files only.
        uint32_t attributes = kAttrNormal;
        FileTimes times;
        // A junction: the normalised folder that what lies below it lies in.
        std::wstring link_target;
        // The item's security descriptor, as far as the programs look at it: users may change
        // the item; users may change what is made inside (inheritable entries); the DACL is
        // protected, so that nothing above it changes it.
        bool users_may_change = false;
        bool users_inherit = false;
        // Set by SetSecurity on the item itself; marks where a later SetSecurity higher up stops
        // handing its setting down.
        bool own_dacl = false;
    };
    // An open handle: its access and share bits (read 1, write 2, delete 4, as FILE_SHARE_*).
    struct OpenHandle {
        // kShareRead for read-only opens, kShareWrite for write and append opens; holds and
        // another process's opens use kShareRead.
        uint32_t access = 0;
        uint32_t share = 0;
    };
    using Opens = std::multimap<std::wstring, OpenHandle>;
    struct RegistryKeyData {
        // Values keep insertion order; names compare case-insensitively but keep the spelling they
        // were first set with.
        std::vector<std::pair<std::wstring, std::pair<uint32_t, std::vector<uint8_t>>>> values;
    };

    // Ordered, so the items directly in a folder follow its key and share the prefix key plus '\';
    // FindFiles relies on lower_bound over that prefix.
    std::map<std::wstring, Node> nodes;  // key: upper-case normalised path
    // Upper-case keys; WriteDenied refuses a path equal to one of them or below it.
    std::vector<std::wstring> denied_writes;
    // Normalize checks these in order and replaces only the first short prefix that matches.
    std::vector<std::pair<std::wstring, std::wstring>> short_names;  // upper-case short, long
    std::set<std::wstring> private_folders;                          // keys
    // A multiset, so overlapping holds on one folder count separately and each MemoryFolderHold
    // removes only its own entry.
    std::multiset<std::wstring> held_folders;                        // keys
    Opens opens;                                                     // by key
    int private_folder_count = 0;
    int junction_count = 0;  // while none was made, no path needs to be followed
    // Numbers the fresh targets that MakeLink creates.
    int elsewhere_count = 0;
    // Numbers the $R names in the recycle bin folder; numbers are never reused.
    int recycled_count = 0;
    std::vector<std::wstring> recycled;
    // Relative paths resolve against this, and paths starting with a separator take its first two
    // characters as their drive.
    std::wstring current_directory = L"C:\\Setup";
    std::wstring temp_path = L"C:\\Users\\Tester\\AppData\\Local\\Temp\\";
    std::wstring module_file_name = L"C:\\Setup\\Tavrix.exe";
    std::map<SpecialFolder, std::wstring> special_folders = {
        {SpecialFolder::kProgramFiles, L"C:\\Program Files"},
        {SpecialFolder::kPrograms,
         L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
        {SpecialFolder::kCommonPrograms,
         L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
        {SpecialFolder::kSystem, L"C:\\Windows\\system32"},
        {SpecialFolder::kWindows, L"C:\\Windows"},
    };
    bool kernel32_readable = true;
    // Major in the high 16 bits, minor in the low ones: (6 << 16) | 1 is 0x00060001, read as 6.1.
    uint32_t kernel32_version = (6u << 16) | 1u;
    Wow64Probe wow64 = Wow64Probe::kNotWow64;
    // Switches AnsiToWide and WideToAnsi to the 0x100-offset mapping for bytes from 0x80 up.
    bool wide_ansi = false;
    bool shell_links_work = true;
    std::map<std::pair<std::wstring, int>, std::string> resources;

    std::map<std::wstring, RegistryKeyData> registry;  // key: upper-case subkey
    std::set<std::wstring> denied_registry_keys;
    std::set<std::wstring> failing_values;

    std::set<std::wstring> unstartable;
    std::vector<LaunchRecord> launches;
    std::vector<RecordedShellOperation> shell_operations;
    std::vector<std::wstring> deletions_at_restart;
    std::vector<std::wstring> debug_lines;
    std::vector<uint32_t> sleeps;
    bool setup_lock_held_elsewhere = false;
    // Counts live HoldSetupLockElsewhere tokens; AcquireSetupLock fails while it is above zero.
    int setup_lock_holds_elsewhere = 0;
    LocalTime now = {2026, 3, 1, 12, 0, 0, 0};
    bool exited = false;
    unsigned exit_code = 0;
    int notify_count = 0;

    // Absolute, with '\' separators, "." and ".." resolved, no trailing separator but for drive
    // roots; "\\server\share\..." stays a network path. Junctions on the way are followed
    // (unless `follow` is off), and the last name too when `follow_last` is set.
    std::wstring Normalize(const std::wstring& path, bool follow_last = false,
                           bool follow = true) const {
        // Worked example with current folder C:\Setup: "..\x\.\y" has no drive and becomes
        // "C:\Setup\..\x\.\y", whose names after "C:" resolve to {"x", "y"}, giving "C:\x\y".
        std::wstring full = path;
        // A "\\?\" prefix is removed: "\\?\UNC\server\share" becomes "\\server\share", and any
        // other form keeps what follows the prefix. The size test leaves a bare prefix as it is.
        if (full.size() > 4 && full.compare(0, 4, L"\\\\?\\") == 0) {
            full = UpperAscii(full.substr(4, 4)) == L"UNC\\" ? L"\\\\" + full.substr(8)
                                                             : full.substr(4);
        }
        // Two leading separators mark a network path, which is never made relative to the current
        // folder.
        const bool network = full.size() > 1 && IsSeparator(full[0]) && IsSeparator(full[1]);
        if (!network && !HasDrive(full)) {
            // For an empty path the test character is 'x', not a separator, so the result is the
            // current folder plus "\", which resolves to the current folder itself.
            full = IsSeparator(full.empty() ? L'x' : full[0])
                       ? current_directory.substr(0, 2) + full
                       : current_directory + L"\\" + full;
        }
        const std::wstring upper = UpperAscii(full);
        // Short names match whole components only: "C:\PROGRA~1" matches "C:\PROGRA~1\x" but not
        // "C:\PROGRA~10". The matched prefix is replaced by the long path with its own casing.
        for (const auto& name : short_names) {
            if (upper.compare(0, name.first.size(), name.first) == 0 &&
                (upper.size() == name.first.size() || IsSeparator(upper[name.first.size()]))) {
                full = name.second + full.substr(name.first.size());
                break;
            }
        }
        std::wstring root;
        // For a drive path the two characters "C:" form the root and everything after them is
        // split into names.
        std::vector<std::wstring> parts = Components(network ? full : full.substr(2));
        if (network) {
            // The server and share names join the root, so ".." never climbs above the share.
            root = L"\\";
            for (size_t i = 0; i < 2 && !parts.empty(); ++i) {
                root += L"\\" + parts.front();
                parts.erase(parts.begin());
            }
        } else {
            root = full.substr(0, 2);
        }
        std::vector<std::wstring> resolved = Resolve(parts);
        // Each pass replaces one junction and starts over from the new root; the cap of 32 passes
        // stops junctions that lead into each other from looping forever.
        if (follow && junction_count > 0) {
            for (int followed = 0; followed < 32 && FollowJunction(&root, &resolved, follow_last);
                 ++followed) {
            }
        }
        std::wstring out = root;
        for (const std::wstring& part : resolved)
            out += L"\\" + part;
        // A drive root keeps its separator ("C:\"), matching the three-character keys that IsRoot
        // expects.
        if (resolved.empty() && !network)
            out += L"\\";
        return out;
    }
    // ".." at the top is dropped, so "C:\..\a" resolves to "C:\a".
    static std::vector<std::wstring> Resolve(const std::vector<std::wstring>& parts) {
        std::vector<std::wstring> resolved;
        for (const std::wstring& part : parts) {
            if (part == L".")
                continue;
            if (part == L"..") {
                if (!resolved.empty())
                    resolved.pop_back();
                continue;
            }
            resolved.push_back(part);
        }
        return resolved;
    }
    // Replaces the first junction among the names (the last one only when `follow_last`) by its
    // target; false when there is none.
    bool FollowJunction(std::wstring* root, std::vector<std::wstring>* parts,
                        bool follow_last) const {
        // Builds the path one name at a time and checks each prefix for a node that has a link
        // target.
        std::wstring prefix = *root;
        // When `parts` is empty and `follow_last` is off, size() - 1 wraps to the largest size_t,
        // but the loop's second bound keeps i in range.
        const size_t last = follow_last ? parts->size() : parts->size() - 1;
        for (size_t i = 0; i < last && i < parts->size(); ++i) {
            prefix += L"\\" + (*parts)[i];
            auto it = nodes.find(UpperAscii(prefix));
            if (it == nodes.end() || it->second.link_target.empty())
                continue;
            const std::wstring& target = it->second.link_target;
            // Names after the junction are appended to the target's own names: junction C:\J
            // leading to C:\T turns C:\J\a\b into root "C:" with names {T, a, b}.
            std::vector<std::wstring> rest(parts->begin() + i + 1, parts->end());
            *root = target.substr(0, 2);
            *parts = Components(target.substr(2));
            parts->insert(parts->end(), rest.begin(), rest.end());
            return true;
        }
        return false;
    }
    // Lookup key for a path: its normalised form, upper-cased. By default the last name is not
    // followed, so a junction at the path is found as itself.
    std::wstring Key(const std::wstring& path, bool follow_last = false) const {
        return UpperAscii(Normalize(path, follow_last));
    }
    // Examples: "C:\A\B" gives "C:\A", "C:\A" gives "C:\", and "C:\" gives an empty key, which
    // FolderExists reports as missing.
    static std::wstring ParentKey(const std::wstring& key) {
        size_t slash = key.rfind(L'\\');
        if (slash == std::wstring::npos || key.size() <= 3)
            return {};
        return slash == 2 ? key.substr(0, 3) : key.substr(0, slash);
    }
    static bool IsRoot(const std::wstring& key) { return key.size() == 3 && key[1] == L':'; }

    const Node* Find(const std::wstring& path) const {
        auto it = nodes.find(Key(path));
        return it == nodes.end() ? nullptr : &it->second;
    }
    Node* Find(const std::wstring& path) {
        auto it = nodes.find(Key(path));
        return it == nodes.end() ? nullptr : &it->second;
    }
    // Drive roots always exist; any other key needs a stored node marked as a folder, so a file at
    // the path does not count.
    bool FolderExists(const std::wstring& key) const {
        if (IsRoot(key))
            return true;
        auto it = nodes.find(key);
        return it != nodes.end() && it->second.folder;
    }
    // Example: with "C:\A" denied, "C:\A" and "C:\A\b" are refused but "C:\AB" is not, because the
    // character after the prefix must be a separator.
    bool WriteDenied(const std::wstring& path) const {
        std::wstring key = Key(path);
        for (const std::wstring& prefix : denied_writes) {
            if (key == prefix ||
                (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
                 key[prefix.size()] == L'\\')) {
                return true;
            }
        }
        return false;
    }
    bool Held(const std::wstring& key) const { return held_folders.count(key) != 0; }
    // Whether an open with this access and share mode gets past every handle open on the item.
    bool SharingAllows(const std::wstring& key, uint32_t access, uint32_t share) const {
        // Each handle is checked both ways: the access asked for must lie in that handle's share
        // mode, and that handle's access must lie in the share mode asked for. A handle with read
        // access sharing read refuses a write open (2 & ~1) and a read open whose share lacks
        // read.
        auto range = opens.equal_range(key);
        for (auto it = range.first; it != range.second; ++it) {
            if ((access & ~it->second.share) || (it->second.access & ~share))
                return false;
        }
        return true;
    }
    // Asks for delete access while sharing everything, so only a handle whose share mode lacks
    // delete blocks it; deleting, renaming and removing are refused this way while such a handle
    // is open.
    bool CanDelete(const std::wstring& key) const {
        return SharingAllows(key, kShareDelete, kShareRead | kShareWrite | kShareDelete);
    }
    // Launch uses this to note whether the program file was open without delete sharing at launch
    // time.
    bool OpenWithoutDeleteSharing(const std::wstring& key) const {
        auto range = opens.equal_range(key);
        for (auto it = range.first; it != range.second; ++it) {
            if (!(it->second.share & kShareDelete))
                return true;
        }
        return false;
    }
    // What a new item gets from the folder it is made in: drive roots let users make things.
    void Inherit(Node* node, const std::wstring& parent_key) const {
        // A top-level item's parent key is a drive root, which has no node, so such an item gets
        // users' rights.
        auto parent = nodes.find(parent_key);
        const bool users = parent == nodes.end() ? true : parent->second.users_inherit;
        node->users_may_change = users;
        node->users_inherit = users;
        node->own_dacl = false;
    }
    // Sets path, kind and default attributes and takes rights from the parent folder; callers
    // store the result under UpperAscii(normal).
    Node NewNode(const std::wstring& normal, bool folder) const {
        Node node;
        node.path = normal;
        node.folder = folder;
        node.attributes = folder ? kAttrDirectory : kAttrNormal;
        Inherit(&node, ParentKey(UpperAscii(normal)));
        return node;
    }
    // A DACL set on the item: handed down to what inherits below it, up to a protected one.
    void SetSecurity(const std::wstring& key, bool users) {
        // A missing key does nothing, so setting rights on an absent path has no effect.
        auto top = nodes.find(key);
        if (top == nodes.end())
            return;
        top->second.users_may_change = users;
        top->second.users_inherit = users;
        top->second.own_dacl = true;
        // Walks the keys after `top` in map order while they lie below it. A descendant with its
        // own DACL keeps its settings, and `stop` makes the walk skip its whole subtree.
        std::wstring stop;  // a protected folder below, whose subtree keeps its own
        for (auto it = std::next(top); it != nodes.end() && IsBelow(it->first, key); ++it) {
            if (!stop.empty() && IsBelow(it->first, stop))
                continue;
            if (it->second.own_dacl) {
                stop = it->first;
                continue;
            }
            it->second.users_may_change = users;
            it->second.users_inherit = users;
        }
    }
    // Strictly below: the key is longer and the character right after the folder prefix is a
    // separator, so "C:\AB" is not below "C:\A".
    static bool IsBelow(const std::wstring& key, const std::wstring& folder) {
        return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 &&
               key[folder.size()] == L'\\';
    }
    // Creates every missing folder from the root down, parents first through recursion. Fails when
    // a level is a file or lies under a denied prefix; levels that already exist as folders stay
    // as they are.
    bool MakeFolders(const std::wstring& path) {
        std::wstring normal = Normalize(path);
        std::wstring key = UpperAscii(normal);
        if (IsRoot(key))
            return true;
        // UpperAscii never changes a string's length, so the parent key's length cuts the parent
        // out of the original spelling.
        if (!MakeFolders(normal.substr(0, ParentKey(key).size())))
            return false;
        auto it = nodes.find(key);
        if (it != nodes.end())
            return it->second.folder;
        if (WriteDenied(normal))
            return false;
        nodes[key] = NewNode(normal, true);
        return true;
    }
};

namespace {

class MemoryFile : public File {
public:
    // Registers the open in State::opens. Member order matters here: key_ is copied from `key`
    // before open_ is initialised from std::move(key).
    MemoryFile(MemoryPlatform::State* state, std::wstring key, FileAccess access, uint32_t share)
        : state_(state),
          key_(key),
          access_(access),
          open_(state->opens.insert(
              {std::move(key), {access == FileAccess::kRead ? kShareRead : kShareWrite, share}})) {}
    // Erasing through the stored iterator removes exactly this handle; multimap iterators stay
    // valid while other entries are added and removed.
    ~MemoryFile() override { state_->opens.erase(open_); }

    bool Read(void* buffer, uint32_t size, uint32_t* read) override {
        *read = 0;
        // The node is looked up again on every call, so once the file is deleted or moved away
        // every operation on this handle fails.
        auto* node = Node();
        if (!node || access_ != FileAccess::kRead)
            return false;
        // Reading at or past the end succeeds with zero bytes read.
        if (position_ < node->bytes.size()) {
            size_t n = std::min<size_t>(size, node->bytes.size() - position_);
            std::memcpy(buffer, node->bytes.data() + position_, n);
            position_ += n;
            *read = static_cast<uint32_t>(n);
        }
        return true;
    }
    bool Write(const void* data, uint32_t size, uint32_t* written) override {
        *written = 0;
        auto* node = Node();
        if (!node || access_ == FileAccess::kRead)
            return false;
        // Append writes always go to the current end, whatever Seek set.
        if (access_ == FileAccess::kAppend)
            position_ = node->bytes.size();
        // Writing past the end grows the file and resize fills the gap with zero bytes: writing 2
        // bytes at position 10 of a 4-byte file leaves 12 bytes, with bytes 4 to 9 zero.
        if (node->bytes.size() < position_ + size)
            node->bytes.resize(position_ + size);
        if (size)
            std::memcpy(&node->bytes[position_], data, size);
        position_ += size;
        *written = size;
        return true;
    }
    // Any offset is accepted, even one past the end; Read and Write handle it.
    bool Seek(uint64_t offset) override {
        position_ = offset;
        return true;
    }
    uint64_t Position() override { return position_; }
    bool Size(uint64_t* size) override {
        auto* node = Node();
        if (!node)
            return false;
        *size = node->bytes.size();
        return true;
    }
    bool SetTimes(const FileTimes& times) override {
        auto* node = Node();
        // Only plain write handles may set times; read and append handles are refused.
        if (!node || access_ != FileAccess::kWrite)
            return false;
        node->times = times;
        return true;
    }
    bool IsDisk() override { return true; }

private:
    MemoryPlatform::State::Node* Node() {
        auto it = state_->nodes.find(key_);
        return it == state_->nodes.end() ? nullptr : &it->second;
    }
    MemoryPlatform::State* state_;
    std::wstring key_;
    FileAccess access_;
    MemoryPlatform::State::Opens::iterator open_;
    uint64_t position_ = 0;
};

class MemoryFolderHold : public FolderHold {
public:
    // Each held folder also gets a read handle that shares read and write but not delete, so while
    // the hold lives CanDelete fails on those folders and they cannot be removed or renamed.
    MemoryFolderHold(MemoryPlatform::State* state, std::vector<std::wstring> keys)
        : state_(state), keys_(std::move(keys)) {
        for (const std::wstring& key : keys_) {
            state_->held_folders.insert(key);
            opens_.push_back(state_->opens.insert({key, {kShareRead, kShareRead | kShareWrite}}));
        }
    }
    ~MemoryFolderHold() override {
        for (const std::wstring& key : keys_)
            state_->held_folders.erase(state_->held_folders.find(key));
        for (auto open : opens_)
            state_->opens.erase(open);
    }

private:
    MemoryPlatform::State* state_;
    std::vector<std::wstring> keys_;
    std::vector<MemoryPlatform::State::Opens::iterator> opens_;
};

// Another process's handle, or its hold of the setup lock.
class ElsewhereToken {
public:
    // The release callback runs when the last shared owner drops the token.
    explicit ElsewhereToken(std::function<void()> release) : release_(std::move(release)) {}
    ~ElsewhereToken() { release_(); }
    ElsewhereToken(const ElsewhereToken&) = delete;
    ElsewhereToken& operator=(const ElsewhereToken&) = delete;

private:
    std::function<void()> release_;
};

class MemoryRegistryKey : public RegistryKey {
public:
    // key_ is the upper-case subkey, as OpenMachineKey passes it.
    MemoryRegistryKey(MemoryPlatform::State* state, std::wstring key, RegistryAccess access)
        : state_(state), key_(std::move(key)), access_(access) {}

    long SetValue(const std::wstring& name, uint32_t type,
                  const std::vector<uint8_t>& data) override {
        // A name listed by FailRegistryValue fails under every key, not just one.
        if (!CanWrite() || state_->failing_values.count(UpperAscii(name)))
            return kErrorAccessDenied;
        // operator[] creates the key's entry if it is missing.
        auto& values = state_->registry[key_].values;
        for (auto& value : values) {
            if (UpperAscii(value.first) == UpperAscii(name)) {
                value.second = {type, data};
                return kErrorSuccess;
            }
        }
        values.push_back({name, {type, data}});
        return kErrorSuccess;
    }
    long QueryValue(const std::wstring& name, uint32_t capacity, std::vector<uint8_t>* data,
                    uint32_t* type) override {
        data->clear();
        // Read and read/write opens may query; write-only opens get access denied.
        if (access_ == RegistryAccess::kWrite)
            return kErrorAccessDenied;
        auto it = state_->registry.find(key_);
        if (it == state_->registry.end())
            return kErrorFileNotFound;
        for (auto& value : it->second.values) {
            if (UpperAscii(value.first) != UpperAscii(name))
                continue;
            // The type is reported even when the data does not fit, so a caller learns it
            // alongside kErrorMoreData.
            if (type)
                *type = value.second.first;
            // Example: a 6-byte value read with capacity 4 returns kErrorMoreData and leaves
            // `data` empty.
            if (value.second.second.size() > capacity)
                return kErrorMoreData;
            *data = value.second.second;
            return kErrorSuccess;
        }
        return kErrorFileNotFound;
    }
    long DeleteValue(const std::wstring& name) override {
        if (!CanWrite() || state_->failing_values.count(UpperAscii(name)))
            return kErrorAccessDenied;
        auto& values = state_->registry[key_].values;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (UpperAscii(it->first) == UpperAscii(name)) {
                values.erase(it);
                return kErrorSuccess;
            }
        }
        return kErrorFileNotFound;
    }

private:
    // Every access other than read-only may change values.
    bool CanWrite() const { return access_ != RegistryAccess::kRead; }

    MemoryPlatform::State* state_;
    std::wstring key_;
    RegistryAccess access_;
};

class MemoryProcess : public Process {
public:
    // Keeps the vector and an index rather than a reference to the record, since later launches
    // may reallocate the vector.
    MemoryProcess(MemoryPlatform* machine, std::vector<MemoryPlatform::LaunchRecord>* records,
                  size_t index)
        : machine_(machine), records_(records), index_(index) {}
    bool Wait(uint32_t milliseconds) override {
        auto& record = (*records_)[index_];
        record.wait_called = true;
        record.waited_ms = milliseconds;
        // The on_wait hook decides whether the process ended within the wait; without a hook every
        // wait ends it.
        ended_ = machine_->on_wait ? machine_->on_wait(record.request, milliseconds) : true;
        return ended_;
    }
    bool ExitCode(uint32_t* code) override {
        auto& record = (*records_)[index_];
        record.exit_code_read = true;
        // No exit code until a Wait has reported the end, though the attempt to read it is still
        // recorded.
        if (!ended_)
            return false;
        *code = machine_->on_exit_code ? machine_->on_exit_code(record.request) : 0;
        return true;
    }

private:
    MemoryPlatform* machine_;
    std::vector<MemoryPlatform::LaunchRecord>* records_;
    size_t index_;
    bool ended_ = false;
};

}  // namespace

// Creates the special folders, the temp folders and the current folder first, then sets their
// rights; AddFolder ignores denied writes, so this works whatever is denied afterwards.
MemoryPlatform::MemoryPlatform() : state_(std::make_unique<State>()) {
    for (const auto& folder : state_->special_folders)
        AddFolder(folder.second);
    AddFolder(state_->temp_path);
    AddFolder(L"C:\\Windows\\Temp");
    AddFolder(state_->current_directory);
    // As a fresh Windows has them: drive roots, the Windows temp folder and ProgramData let
    // users add things; the system's folders and the profiles' parent do not; a profile is its
    // user's.
    for (const wchar_t* machine :
         {L"C:\\Program Files", L"C:\\Windows", L"C:\\ProgramData\\Microsoft", L"C:\\Users"}) {
        MakeAdminOnly(machine);
    }
    // These two get their own DACL that lets users change them and what is made inside, while
    // their parents stay admin-only.
    MakeOpenToUsers(L"C:\\Windows\\Temp");
    MakeOpenToUsers(L"C:\\Users\\Tester");
}

MemoryPlatform::~MemoryPlatform() = default;

// Creates any missing parent folders regardless of denied writes and replaces any item already at
// the path, keeping none of its content or times.
void MemoryPlatform::AddFile(const std::wstring& path, const std::string& bytes,
                             uint32_t attributes) {
    std::wstring normal = state_->Normalize(path);
    std::wstring key = UpperAscii(normal);
    std::wstring parent = State::ParentKey(key);
    AddFolder(normal.substr(0, parent.size()));
    State::Node node = state_->NewNode(normal, false);
    node.bytes = bytes;
    // The attributes are stored as given; no directory bit is added.
    node.attributes = attributes;
    state_->nodes[key] = node;
}

void MemoryPlatform::AddFolder(const std::wstring& path) {
    // The denied prefixes are moved out for the call and put back afterwards, so setup can make
    // folders beneath them.
    std::vector<std::wstring> saved;
    saved.swap(state_->denied_writes);
    state_->MakeFolders(path);
    saved.swap(state_->denied_writes);
}

bool MemoryPlatform::Exists(const std::wstring& path) const {
    // Drive roots exist without a node.
    return State::IsRoot(state_->Key(path)) || state_->Find(path) != nullptr;
}

bool MemoryPlatform::IsFolder(const std::wstring& path) const {
    return state_->FolderExists(state_->Key(path));
}

std::string MemoryPlatform::FileBytes(const std::wstring& path) const {
    const State::Node* node = state_->Find(path);
    // Folders and missing paths both give an empty string, just as an empty file does.
    return node && !node->folder ? node->bytes : std::string();
}

FileTimes MemoryPlatform::Times(const std::wstring& path) const {
    const State::Node* node = state_->Find(path);
    return node ? node->times : FileTimes();
}

std::vector<std::wstring> MemoryPlatform::ListTree(const std::wstring& folder) const {
    // Every stored item below the folder at any depth, in key order and in stored spelling; the
    // folder itself is excluded. A drive-root key already ends in a separator, so none is added.
    std::wstring prefix = state_->Key(folder);
    if (prefix.back() != L'\\')
        prefix += L'\\';
    std::vector<std::wstring> paths;
    for (const auto& entry : state_->nodes) {
        if (entry.first.compare(0, prefix.size(), prefix) == 0)
            paths.push_back(entry.second.path);
    }
    return paths;
}

void MemoryPlatform::DenyWrites(const std::wstring& path_prefix) {
    // The prefix is normalised now; items made under it afterwards are refused by WriteDenied.
    std::wstring key = state_->Key(path_prefix);
    state_->denied_writes.push_back(key);
}

void MemoryPlatform::AllowAllWrites() {
    state_->denied_writes.clear();
}

// Turns an existing folder into a junction: everything below it moves under a fresh folder
// C:\$Elsewhere\N and the folder becomes a link there, so paths through it still reach the same
// items. Refused while something open on the folder lacks delete sharing.
bool MemoryPlatform::MakeLink(const std::wstring& path) {
    const std::wstring key = state_->Key(path);
    const State::Node* node = state_->Find(path);
    if (!node || !node->folder || !state_->CanDelete(key))
        return false;
    // What the folder held now lies where the junction leads.
    const std::wstring target = L"C:\\$Elsewhere\\" + std::to_wstring(++state_->elsewhere_count);
    AddFolder(target);
    const std::wstring target_key = UpperAscii(target);
    std::vector<std::pair<std::wstring, State::Node>> moved;
    // Moved entries are collected and reinserted after the walk, so the loop never meets entries
    // it has just added.
    for (auto it = state_->nodes.begin(); it != state_->nodes.end();) {
        if (State::IsBelow(it->first, key)) {
            State::Node below = it->second;
            // Example: key C:\A with target C:\$Elsewhere\1 turns C:\A\x\f into
            // C:\$Elsewhere\1\x\f, in both the stored path and the key.
            below.path = target + below.path.substr(key.size());
            moved.emplace_back(target_key + it->first.substr(key.size()), std::move(below));
            it = state_->nodes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& entry : moved)
        state_->nodes[entry.first] = std::move(entry.second);
    // The folder node keeps its folder flag and other fields; only the reparse bit, the target and
    // users' right to change it are added.
    State::Node& link = state_->nodes[key];
    link.attributes |= kAttrReparsePoint;
    link.link_target = target;
    link.users_may_change = true;
    // Normalize follows junctions only once this count is above zero.
    ++state_->junction_count;
    return true;
}

bool MemoryPlatform::MakeJunction(const std::wstring& link, const std::wstring& target) {
    const std::wstring normal = state_->Normalize(link);
    const std::wstring key = UpperAscii(normal);
    // The link must not exist yet, its parent must be a folder, and the target, following a final
    // junction, must be a folder.
    if (state_->nodes.count(key) || !state_->FolderExists(State::ParentKey(key)) ||
        !state_->FolderExists(state_->Key(target, true))) {
        return false;
    }
    State::Node node = state_->NewNode(normal, true);
    node.attributes |= kAttrReparsePoint;
    // The target is stored fully resolved, so following the link never has to pass through a
    // junction at its end.
    node.link_target = state_->Normalize(target, true);
    node.users_may_change = true;
    state_->nodes[key] = node;
    ++state_->junction_count;
    return true;
}

void MemoryPlatform::MakeOpenToUsers(const std::wstring& path) {
    state_->SetSecurity(state_->Key(path), true);
}

void MemoryPlatform::MakeAdminOnly(const std::wstring& path) {
    state_->SetSecurity(state_->Key(path), false);
}

// Changes only this item's inheritable flag; items already below it keep their rights.
void MemoryPlatform::HandDownToUsers(const std::wstring& path) {
    State::Node* node = state_->Find(path);
    if (node)
        node->users_inherit = true;
}

bool MemoryPlatform::IsProtectedFolder(const std::wstring& path) const {
    const State::Node* node = state_->Find(path);
    // Protected here means a folder with its own DACL that does not let users change it, as
    // CreateProtectedFolder and MakeAdminOnly leave it.
    return node && node->folder && node->own_dacl && !node->users_may_change;
}

std::shared_ptr<void> MemoryPlatform::OpenInAnotherProcess(const std::wstring& path,
                                                           uint32_t share) {
    // Simulates a read handle opened by another process with the given share mode. Fails if the
    // item is missing or an open handle conflicts with it; the returned token keeps the handle in
    // State::opens until its last owner drops it.
    const std::wstring key = state_->Key(path);
    if (!Exists(path) || !state_->SharingAllows(key, kShareRead, share))
        return nullptr;
    State* state = state_.get();
    auto open = state->opens.insert({key, {kShareRead, share}});
    // A shared_ptr<void> still runs ~ElsewhereToken, because the deleter from make_shared keeps
    // the real type.
    return std::make_shared<ElsewhereToken>([state, open] { state->opens.erase(open); });
}

std::shared_ptr<void> MemoryPlatform::HoldSetupLockElsewhere() {
    State* state = state_.get();
    // Each call adds one hold; AcquireSetupLock succeeds again only after every returned token is
    // gone.
    ++state->setup_lock_holds_elsewhere;
    return std::make_shared<ElsewhereToken>([state] { --state->setup_lock_holds_elsewhere; });
}

const std::vector<std::wstring>& MemoryPlatform::Recycled() const {
    return state_->recycled;
}

bool MemoryPlatform::IsHeld(const std::wstring& path) const {
    return state_->Held(state_->Key(path));
}

void MemoryPlatform::SetShortName(const std::wstring& short_path, const std::wstring& long_path) {
    // The short prefix is stored upper-case for matching; the long path keeps its spelling and is
    // spliced in as given.
    state_->short_names.emplace_back(UpperAscii(short_path), long_path);
}

bool MemoryPlatform::IsPrivateFolder(const std::wstring& path) const {
    const std::wstring key = state_->Key(path);
    // Only folders made by CreatePrivateFolder that still have their protected DACL count.
    return state_->private_folders.count(key) != 0 && IsProtectedFolder(path);
}

void MemoryPlatform::SetKernel32Version(uint16_t major, uint16_t minor) {
    state_->kernel32_readable = true;
    state_->kernel32_version = (static_cast<uint32_t>(major) << 16) | minor;
}

void MemoryPlatform::SetKernel32Unreadable() {
    state_->kernel32_readable = false;
}

void MemoryPlatform::SetWow64(Wow64Probe probe) {
    state_->wow64 = probe;
}

void MemoryPlatform::SetSpecialFolder(SpecialFolder folder, const std::wstring& path) {
    // An empty path makes GetSpecialFolder fail for that folder. Every folder except kPrograms is
    // made admin-only unless it already has its own DACL.
    state_->special_folders[folder] = path;
    if (path.empty())
        return;
    AddFolder(path);
    if (folder != SpecialFolder::kPrograms && !state_->Find(path)->own_dacl)
        MakeAdminOnly(path);
}

void MemoryPlatform::SetTempPath(const std::wstring& path) {
    // Stored as given, trailing separator included, so TempPath returns it unchanged.
    state_->temp_path = path;
    AddFolder(path);
}

void MemoryPlatform::SetModuleFileName(const std::wstring& path) {
    state_->module_file_name = path;
}

void MemoryPlatform::SetResource(const std::wstring& type, int id, std::string bytes) {
    // Types compare case-insensitively; a later call with the same type and id replaces the bytes.
    state_->resources[{UpperAscii(type), id}] = std::move(bytes);
}

void MemoryPlatform::SetWideAnsi(bool wide) {
    state_->wide_ansi = wide;
}

void MemoryPlatform::SetRegistryValue(const std::wstring& subkey, const std::wstring& name,
                                      uint32_t type, const std::vector<uint8_t>& data) {
    // Writes directly, past denied keys and failing values; an existing name in any casing keeps
    // its first spelling.
    auto& values = state_->registry[UpperAscii(subkey)].values;
    for (auto& value : values) {
        if (UpperAscii(value.first) == UpperAscii(name)) {
            value.second = {type, data};
            return;
        }
    }
    values.push_back({name, {type, data}});
}

bool MemoryPlatform::HasRegistryKey(const std::wstring& subkey) const {
    return state_->registry.count(UpperAscii(subkey)) != 0;
}

std::vector<std::wstring> MemoryPlatform::RegistryValueNames(const std::wstring& subkey) const {
    std::vector<std::wstring> names;
    auto it = state_->registry.find(UpperAscii(subkey));
    if (it == state_->registry.end())
        return names;
    for (const auto& value : it->second.values)
        names.push_back(value.first);
    return names;
}

bool MemoryPlatform::RegistryValue(const std::wstring& subkey, const std::wstring& name,
                                   uint32_t* type, std::vector<uint8_t>* data) const {
    auto it = state_->registry.find(UpperAscii(subkey));
    if (it == state_->registry.end())
        return false;
    for (const auto& value : it->second.values) {
        if (UpperAscii(value.first) == UpperAscii(name)) {
            if (type)
                *type = value.second.first;
            if (data)
                *data = value.second.second;
            return true;
        }
    }
    return false;
}

void MemoryPlatform::DenyRegistryWrites(const std::wstring& subkey) {
    state_->denied_registry_keys.insert(UpperAscii(subkey));
}

void MemoryPlatform::FailRegistryValue(const std::wstring& value_name) {
    // Matched by value name under every key, for SetValue and DeleteValue.
    state_->failing_values.insert(UpperAscii(value_name));
}

void MemoryPlatform::MarkUnstartable(const std::wstring& path) {
    // Keyed by normalised path, so any spelling of the program fails to launch.
    state_->unstartable.insert(state_->Key(path));
}

void MemoryPlatform::SetShellLinksWork(bool work) {
    state_->shell_links_work = work;
}

const std::vector<MemoryPlatform::LaunchRecord>& MemoryPlatform::Launches() const {
    return state_->launches;
}

const std::vector<MemoryPlatform::RecordedShellOperation>& MemoryPlatform::ShellOperations() const {
    return state_->shell_operations;
}

const std::vector<std::wstring>& MemoryPlatform::DeletionsAtRestart() const {
    return state_->deletions_at_restart;
}

const std::vector<std::wstring>& MemoryPlatform::DebugLines() const {
    return state_->debug_lines;
}

const std::vector<uint32_t>& MemoryPlatform::Sleeps() const {
    return state_->sleeps;
}

bool MemoryPlatform::exited() const {
    return state_->exited;
}

unsigned MemoryPlatform::exit_code() const {
    return state_->exit_code;
}

int MemoryPlatform::notify_count() const {
    return state_->notify_count;
}

// --- Platform ---------------------------------------------------------------------------------

std::unique_ptr<File> MemoryPlatform::OpenFile(const std::wstring& path, FileAccess access,
                                               uint32_t share, FileDisposition disposition,
                                               uint32_t attributes) {
    if (path.empty())
        return nullptr;
    // CREATE_NEW opens nothing that is there, a junction included; the others follow one.
    const bool create_new = disposition == FileDisposition::kCreateNew;
    // Only CREATE_NEW leaves a final junction unfollowed, so for it a junction at the path counts
    // as existing.
    std::wstring normal = state_->Normalize(path, !create_new);
    std::wstring key = UpperAscii(normal);
    State::Node* node = state_->Find(normal);
    const uint32_t wanted = access == FileAccess::kRead ? kShareRead : kShareWrite;
    const bool writes = access != FileAccess::kRead;
    // Sharing is checked only against an existing item; a new file has no handles yet.
    if (node && !state_->SharingAllows(key, wanted, share))
        return nullptr;
    // OPEN_EXISTING, and OPEN_ALWAYS on an existing item, open the file as it is; OPEN_ALWAYS with
    // nothing there falls through to creation below.
    if (disposition == FileDisposition::kOpenExisting ||
        (disposition == FileDisposition::kOpenAlways && node)) {
        if (!node || node->folder)
            return nullptr;
        // Read-only attributes and denied prefixes refuse write and append opens but still allow
        // reads.
        if (writes && ((node->attributes & kAttrReadOnly) || state_->WriteDenied(normal))) {
            return nullptr;
        }
        return std::make_unique<MemoryFile>(state_.get(), key, access, share);
    }
    // CREATE_ALWAYS, or CREATE_NEW, which takes nothing that is there
    if (state_->WriteDenied(normal) || (create_new && node))
        return nullptr;
    // Replacing an existing file empties it and resets its attributes; its times and rights stay.
    if (node) {
        if (node->folder || (node->attributes & kAttrReadOnly))
            return nullptr;
        node->bytes.clear();
        // Zero attributes mean normal, as for a new file.
        node->attributes = attributes ? attributes : kAttrNormal;
    } else {
        // The parent folder must already exist; nothing is created on the way.
        if (!state_->FolderExists(State::ParentKey(key)))
            return nullptr;
        State::Node created = state_->NewNode(normal, false);
        created.attributes = attributes ? attributes : kAttrNormal;
        state_->nodes[key] = created;
        // The hook receives the normalised path and runs before the handle exists.
        if (on_file_created)
            on_file_created(normal);
    }
    return std::make_unique<MemoryFile>(state_.get(), key, access, share);
}

uint32_t MemoryPlatform::GetFileAttributes(const std::wstring& path) {
    // Drive roots report a plain directory without a node.
    if (State::IsRoot(state_->Key(path)))
        return kAttrDirectory;
    const State::Node* node = state_->Find(path);
    return node ? node->attributes : kInvalidAttributes;
}

bool MemoryPlatform::SetFileAttributes(const std::wstring& path, uint32_t attributes) {
    State::Node* node = state_->Find(path);
    if (!node || state_->WriteDenied(path))
        return false;
    // The reparse bit can be neither set nor cleared here, and folders keep their directory bit:
    // setting read-only on a folder stores read-only plus directory.
    const uint32_t kept = node->attributes & kAttrReparsePoint;
    node->attributes = (node->folder ? (attributes | kAttrDirectory) : attributes) | kept;
    return true;
}

bool MemoryPlatform::CreateDirectory(const std::wstring& path) {
    std::wstring normal = state_->Normalize(path);
    std::wstring key = UpperAscii(normal);
    // Fails on a drive root or on any existing item, file or folder.
    if (State::IsRoot(key) || state_->nodes.count(key))
        return false;
    if (!state_->FolderExists(State::ParentKey(key)) || state_->WriteDenied(normal))
        return false;
    state_->nodes[key] = state_->NewNode(normal, true);
    return true;
}

long MemoryPlatform::CreateDirectoryTree(const std::wstring& path) {
    // The existence check follows a final junction, so a junction leading to a folder already
    // exists. A drive root falls through to MakeFolders, which succeeds at once; a file in the way
    // makes MakeFolders fail, reported as access denied.
    std::wstring key = state_->Key(path, true);
    if (state_->FolderExists(key) && !State::IsRoot(key))
        return 183;  // ERROR_ALREADY_EXISTS
    return state_->MakeFolders(path) ? kErrorSuccess : kErrorAccessDenied;
}

bool MemoryPlatform::DeleteFile(const std::wstring& path) {
    State::Node* node = state_->Find(path);
    // Folders, read-only files, denied prefixes and files open without delete sharing are all
    // refused.
    if (!node || node->folder || (node->attributes & kAttrReadOnly) || state_->WriteDenied(path) ||
        !state_->CanDelete(state_->Key(path))) {
        return false;
    }
    state_->nodes.erase(state_->Key(path));
    return true;
}

bool MemoryPlatform::DeleteAtRestart(const std::wstring& path) {
    if (!state_->Find(path))
        return false;
    // Only records the normalised path for DeletionsAtRestart; nothing is removed.
    state_->deletions_at_restart.push_back(state_->Normalize(path));
    return true;
}

bool MemoryPlatform::MoveFile(const std::wstring& from, const std::wstring& to) {
    State::Node* source = state_->Find(from);
    const std::wstring to_key = state_->Key(to);
    // Moves files only. Both ends must be writable, the target's folder must exist, and the source
    // must not be open without delete sharing.
    if (!source || source->folder || state_->WriteDenied(from) || state_->WriteDenied(to) ||
        !state_->FolderExists(State::ParentKey(to_key)) || !state_->CanDelete(state_->Key(from))) {
        return false;
    }
    auto existing = state_->nodes.find(to_key);
    // An existing target is replaced only when it is a writable file that nothing holds open
    // without delete sharing.
    if (existing != state_->nodes.end() &&
        (existing->second.folder || (existing->second.attributes & kAttrReadOnly) ||
         !state_->CanDelete(to_key))) {
        return false;
    }
    // A rename keeps the item's security descriptor as it was.
    State::Node moved = *source;
    moved.path = state_->Normalize(to);
    state_->nodes.erase(state_->Key(from));
    state_->nodes[to_key] = std::move(moved);
    return true;
}

bool MemoryPlatform::RemoveDirectory(const std::wstring& path) {
    const std::wstring key = state_->Key(path);
    State::Node* node = state_->Find(path);
    // Drive roots, denied prefixes and folders open without delete sharing, held ones among them,
    // cannot be removed.
    if (!node || !node->folder || State::IsRoot(key) || state_->WriteDenied(path) ||
        !state_->CanDelete(key)) {
        return false;
    }
    // A junction goes alone (nothing lies below it here); a real folder only when it is empty.
    auto next = state_->nodes.upper_bound(key);
    // The first key after the folder's own key shows whether anything lies below it.
    if (next != state_->nodes.end() && State::IsBelow(next->first, key))
        return false;
    state_->nodes.erase(key);
    return true;
}

bool MemoryPlatform::CreatePrivateFolder(const std::wstring& parent, std::wstring* folder) {
    if (!state_->FolderExists(state_->Key(parent, true)))
        return false;
    // The parent is joined with no separator added, so it is expected to end in one: "C:\T\" gives
    // "C:\T\Private1". The count rises even when creation fails, so numbers are not reused.
    std::wstring path = parent + L"Private" + std::to_wstring(++state_->private_folder_count);
    if (!CreateDirectory(path))
        return false;
    // The new folder gets a protected DACL closed to users and is remembered for IsPrivateFolder.
    state_->SetSecurity(state_->Key(path), false);
    state_->private_folders.insert(state_->Key(path));
    *folder = path + L"\\";
    return true;
}

std::unique_ptr<FolderHold> MemoryPlatform::HoldFolders(const std::wstring& folder,
                                                        std::wstring* refused) {
    // On refusal `refused` names the level that failed, or the whole folder when FolderLevels
    // returns none.
    refused->clear();
    const std::vector<std::wstring> levels = FolderLevels(folder);
    if (levels.empty()) {
        *refused = folder;
        return nullptr;
    }
    std::vector<std::wstring> keys;
    for (const std::wstring& level : levels) {
        const std::wstring key = state_->Key(level);
        const State::Node* node = state_->Find(level);
        // Every level must be a real folder, not a junction, unless it is a drive root, and every
        // handle already open on it must share reading.
        if ((!State::IsRoot(key) &&
             (!node || !node->folder || (node->attributes & kAttrReparsePoint))) ||
            !state_->SharingAllows(key, kShareRead, kShareRead | kShareWrite)) {
            *refused = level;
            return nullptr;
        }
        keys.push_back(key);
    }
    // Nothing is held until every level has passed, so a refusal leaves no partial hold behind.
    return std::make_unique<MemoryFolderHold>(state_.get(), std::move(keys));
}

bool MemoryPlatform::CreateProtectedFolder(const std::wstring& path) {
    // Works as CreateDirectory, then sets a protected DACL closed to users; the folder is not
    // added to the private-folder set.
    if (!CreateDirectory(path))
        return false;
    state_->SetSecurity(state_->Key(path), false);
    return true;
}

bool MemoryPlatform::IsAdminOnly(const std::wstring& path) {
    const std::wstring key = state_->Key(path);
    const State::Node* node = state_->Find(path);
    // Users may make folders in a drive's root.
    if (State::IsRoot(key) || !node || (node->attributes & kAttrReparsePoint))
        return false;
    // Admin-only when users may neither change the item nor what is made inside it; a folder
    // allowing just one of the two is not.
    return !node->users_may_change && !node->users_inherit;
}

std::wstring MemoryPlatform::LongPathName(const std::wstring& path) {
    const State::Node* node = state_->Find(path);
    // Missing paths come back unchanged.
    if (!node)
        return path;
    const bool folder_marker = !path.empty() && IsSeparator(path.back());
    // Long names, never where a junction on the way leads.
    const std::wstring spelled = state_->Normalize(path, false, false);
    // When the spelled path is the stored item's own, the stored casing is used; when a junction
    // lay on the way, the node's path is the target's, so the spelled form is returned instead.
    const std::wstring& long_path =
        UpperAscii(spelled) == UpperAscii(node->path) ? node->path : spelled;
    // A trailing separator on the input is kept: "c:\setup\" gives "C:\Setup\".
    return long_path + (folder_marker ? L"\\" : L"");
}

bool MemoryPlatform::FindFiles(const std::wstring& pattern, std::vector<FindEntry>* entries) {
    // Lists the items directly inside the pattern's folder whose names match the wildcard; returns
    // false when the folder is missing or nothing matched.
    entries->clear();
    size_t slash = pattern.find_last_of(L"\\/");
    // Without a separator the current folder is searched; otherwise the folder part keeps its
    // trailing separator, which Normalize drops.
    std::wstring folder = slash == std::wstring::npos ? L"." : pattern.substr(0, slash + 1);
    std::wstring name_pattern = slash == std::wstring::npos ? pattern : pattern.substr(slash + 1);
    std::wstring key = state_->Key(folder, true);
    if (!state_->FolderExists(key))
        return false;
    // Folders other than drive roots list "." and ".." first when the name pattern matches ".";
    // "*" and "*.*" do, "*.txt" does not.
    if (!State::IsRoot(key) && WildcardMatch(name_pattern, L".")) {
        entries->push_back({L".", kAttrDirectory});
        entries->push_back({L"..", kAttrDirectory});
    }
    std::wstring prefix = State::IsRoot(key) ? key : key + L"\\";
    for (auto it = state_->nodes.lower_bound(prefix); it != state_->nodes.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0)
            break;
        // Skips deeper items, whose keys contain another separator after the prefix.
        if (it->first.find(L'\\', prefix.size()) != std::wstring::npos)
            continue;
        // Names are cut from the stored path, so they keep the spelling first given.
        std::wstring name = it->second.path.substr(it->second.path.rfind(L'\\') + 1);
        if (WildcardMatch(name_pattern, name))
            entries->push_back({name, it->second.attributes});
    }
    return !entries->empty();
}

int MemoryPlatform::ShellFileOperation(ShellOperation operation, const std::wstring& from,
                                       const std::wstring& to, uint32_t flags) {
    // Every call is recorded first, failing ones included. Deletion goes to ShellDelete; any other
    // operation copies a single file.
    state_->shell_operations.push_back({operation, from, to, flags});
    State::Node* source = state_->Find(from);
    if (!source)
        return kErrorFileNotFound;
    if (operation == ShellOperation::kDelete)
        return ShellDelete(state_->Key(from), (flags & kFofAllowUndo) != 0);
    std::wstring destination = to;
    // When `to` is an existing folder, reached through a final junction too, the copy goes inside
    // it under the source's name; otherwise `to` is the new file's own path.
    if (state_->FolderExists(state_->Key(to, true))) {
        destination = state_->Normalize(to, true) + L"\\" +
                      source->path.substr(source->path.rfind(L'\\') + 1);
    }
    std::wstring dest_key = state_->Key(destination);
    // Folders are not copied. The source must be readable while sharing only reading, so a handle
    // open for writing on it refuses the copy.
    if (source->folder || state_->WriteDenied(destination) ||
        !state_->FolderExists(State::ParentKey(dest_key)) ||
        !state_->SharingAllows(state_->Key(from), kShareRead, kShareRead)) {
        return kErrorAccessDenied;
    }
    // The copy is a new file: it has what its new folder hands down.
    State::Node copy = state_->NewNode(state_->Normalize(destination), false);
    // Bytes, attributes and times are copied, and an existing file at the destination is replaced.
    copy.bytes = source->bytes;
    copy.attributes = source->attributes;
    copy.times = source->times;
    state_->nodes[dest_key] = copy;
    return 0;
}

// Deepest first, each item as DeleteFileW and RemoveDirectoryW would: what cannot go stays, with
// the folders that hold it, and the operation fails. A junction goes alone. With the Recycle Bin
// each item that goes is moved into the bin's folder, which its user owns.
int MemoryPlatform::ShellDelete(const std::wstring& key, bool to_recycle_bin) {
    // A drive root or a denied path is refused before anything is removed.
    if (State::IsRoot(key) || state_->WriteDenied(key))
        return kErrorAccessDenied;
    std::vector<std::wstring> items;
    // Collects the item and the keys after it in map order while they lie below it.
    for (auto it = state_->nodes.find(key);
         it != state_->nodes.end() && (it->first == key || State::IsBelow(it->first, key)); ++it) {
        items.push_back(it->first);
    }
    // Windows keeps a process's current folder open, and so every folder above it.
    const std::wstring current = state_->Key(state_->current_directory);
    int result = 0;
    // Reverse key order puts the items below a folder before the folder itself, so children are
    // tried first; a folder that still holds something when its turn comes stays.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        auto node = state_->nodes.find(*item);
        auto next = state_->nodes.upper_bound(*item);
        const bool still_holds = next != state_->nodes.end() && State::IsBelow(next->first, *item);
        // A refused item sets the result to access denied but the walk goes on, so whatever can go
        // still goes.
        if (still_holds || *item == current || State::IsBelow(current, *item) ||
            !state_->CanDelete(*item)) {
            result = kErrorAccessDenied;
            continue;
        }
        if (to_recycle_bin) {
            // Each recycled item gets a fresh $R number in the bin's folder: the third one ends in
            // $R3.
            const std::wstring bin =
                L"C:\\$Recycle.Bin\\S-1-5-21-1001\\$R" + std::to_wstring(++state_->recycled_count);
            AddFolder(bin.substr(0, bin.rfind(L'\\')));
            // The bin copy loses any junction target and becomes changeable by users; the original
            // path goes into `recycled` for Recycled().
            State::Node kept = node->second;
            kept.path = bin;
            kept.link_target.clear();
            kept.users_may_change = kept.users_inherit = true;
            state_->recycled.push_back(node->second.path);
            state_->nodes[UpperAscii(bin)] = kept;
        }
        state_->nodes.erase(*item);
    }
    return result;
}

bool MemoryPlatform::GetSpecialFolder(SpecialFolder folder, std::wstring* path) {
    auto it = state_->special_folders.find(folder);
    // A folder set to an empty path counts as absent.
    if (it == state_->special_folders.end() || it->second.empty())
        return false;
    *path = it->second;
    return true;
}

std::wstring MemoryPlatform::TempPath() {
    return state_->temp_path;
}

std::wstring MemoryPlatform::ModuleFileName() {
    return state_->module_file_name;
}

std::wstring MemoryPlatform::CurrentDirectory() {
    return state_->current_directory;
}

bool MemoryPlatform::SetCurrentDirectory(const std::wstring& path) {
    // Follows a final junction, so the current folder becomes the junction's target, not the
    // junction.
    std::wstring key = state_->Key(path, true);
    if (!state_->FolderExists(key))
        return false;
    std::wstring normal = state_->Normalize(path, true);
    // The separator stays only on a drive root such as "C:\".
    if (normal.size() > 3 && normal.back() == L'\\')
        normal.pop_back();
    state_->current_directory = normal;
    return true;
}

long MemoryPlatform::OpenMachineKey(const std::wstring& subkey, RegistryAccess access,
                                    std::unique_ptr<RegistryKey>* key) {
    key->reset();
    std::wstring upper = UpperAscii(subkey);
    // The key must already exist; read access is always granted, and any other access is refused
    // on keys listed by DenyRegistryWrites.
    if (!state_->registry.count(upper))
        return kErrorFileNotFound;
    if (access != RegistryAccess::kRead && state_->denied_registry_keys.count(upper)) {
        return kErrorAccessDenied;
    }
    *key = std::make_unique<MemoryRegistryKey>(state_.get(), upper, access);
    return kErrorSuccess;
}

long MemoryPlatform::CreateMachineKey(const std::wstring& subkey) {
    std::wstring upper = UpperAscii(subkey);
    if (state_->denied_registry_keys.count(upper))
        return kErrorAccessDenied;
    // operator[] makes an empty key, or leaves an existing one as it is.
    state_->registry[upper];
    return kErrorSuccess;
}

long MemoryPlatform::DeleteMachineKey(const std::wstring& subkey) {
    std::wstring upper = UpperAscii(subkey);
    if (!state_->registry.count(upper))
        return kErrorFileNotFound;
    if (state_->denied_registry_keys.count(upper))
        return kErrorAccessDenied;
    state_->registry.erase(upper);
    return kErrorSuccess;
}

bool MemoryPlatform::FileVersionMS(const std::wstring& path, uint32_t* version) {
    std::wstring key = state_->Key(path);
    std::wstring system = state_->Key(state_->special_folders[SpecialFolder::kSystem]);
    // Only KERNEL32.DLL in the current system folder has a version, compared by normalised key;
    // SetKernel32Version(10, 0) makes it 0x000A0000.
    if (!state_->kernel32_readable || key != system + L"\\KERNEL32.DLL")
        return false;
    *version = state_->kernel32_version;
    return true;
}

Wow64Probe MemoryPlatform::ProbeWow64() {
    return state_->wow64;
}

std::unique_ptr<Process> MemoryPlatform::Launch(const LaunchRequest& request) {
    // The record is filled first but stored only when the launch succeeds, so failed launches
    // leave none.
    LaunchRecord record;
    record.request = request;
    record.current_directory = state_->current_directory;
    std::wstring key = state_->Key(request.file);
    const State::Node* node = state_->Find(request.file);
    // CreateProcessW fails with ERROR_DIRECTORY when the working folder it is given is not one.
    // The program is opened to be read and run, sharing reading and deleting.
    if (request.file.empty() || !node || node->folder || state_->unstartable.count(key) ||
        !state_->SharingAllows(key, kShareRead, kShareRead | kShareDelete) ||
        (!request.directory.empty() &&
         !state_->FolderExists(state_->Key(request.directory, true)))) {
        return nullptr;
    }
    // Notes, at the moment of launch, whether the program file is open without delete sharing and
    // whether its folder is held.
    record.program_open = state_->OpenWithoutDeleteSharing(key);
    record.folder_held = state_->Held(State::ParentKey(key));
    state_->launches.push_back(record);
    // The process finds its record by this index; records are never removed, so the index stays
    // valid.
    size_t index = state_->launches.size() - 1;
    // The hook runs after the record is stored, so it may already inspect Launches().
    if (on_launch)
        on_launch(request);
    return std::make_unique<MemoryProcess>(this, &state_->launches, index);
}

bool MemoryPlatform::AcquireSetupLock() {
    // Fails while the flag is set or any token from HoldSetupLockElsewhere lives; success takes
    // nothing, so repeated calls all succeed.
    return !state_->setup_lock_held_elsewhere && state_->setup_lock_holds_elsewhere == 0;
}

void MemoryPlatform::SetSetupLockHeldElsewhere(bool held) {
    state_->setup_lock_held_elsewhere = held;
}

void MemoryPlatform::ExitProcess(unsigned code) {
    state_->exited = true;
    state_->exit_code = code;
    // Throwing keeps the [[noreturn]] promise and lets the caller unwind to wherever Exit is
    // caught; the state is recorded first.
    throw Exit{code};
}

int MemoryPlatform::CreateShellLink(const std::wstring& target, const std::wstring& link) {
    // With links switched off it reports failure and writes nothing.
    if (!state_->shell_links_work)
        return 0;
    std::wstring normal = state_->Normalize(link);
    std::wstring key = UpperAscii(normal);
    // The link is written as a file whose bytes name the target in UTF-8, only when its folder
    // exists and is writable.
    if (state_->FolderExists(State::ParentKey(key)) && !state_->WriteDenied(normal)) {
        State::Node node = state_->NewNode(normal, false);
        node.bytes = "shell-link:" + ToUtf8(target);
        node.attributes = kAttrArchive;
        state_->nodes[key] = node;
    }
    return 1;
}

void MemoryPlatform::NotifyItemCreated() {
    ++state_->notify_count;
}

bool MemoryPlatform::FindResourceBytes(const std::wstring& type, int id, const uint8_t** data,
                                       uint32_t* size) {
    auto it = state_->resources.find({UpperAscii(type), id});
    if (it == state_->resources.end())
        return false;
    *data = reinterpret_cast<const uint8_t*>(it->second.data());
    *size = static_cast<uint32_t>(it->second.size());
    return true;
}

std::wstring MemoryPlatform::AnsiToWide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    // One character per byte: ASCII is kept; in wide mode each byte from 0x80 up becomes 0x100
    // plus the byte (0xE9 gives 0x1E9); otherwise 0x80 to 0x9F go through kCp1252High, keeping the
    // byte where the table has 0, and 0xA0 to 0xFF keep their value.
    for (char ch : text) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += static_cast<wchar_t>(b);
        } else if (state_->wide_ansi) {
            out += static_cast<wchar_t>(0x100 + b);
        } else if (b < 0xA0) {
            out += static_cast<wchar_t>(kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : b);
        } else {
            out += static_cast<wchar_t>(b);
        }
    }
    return out;
}

std::string MemoryPlatform::WideToAnsi(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    // Inverse of AnsiToWide: in wide mode only 0x180 to 0x1FF map back (0x1E9 gives 0xE9);
    // otherwise 0xA0 to 0xFF map to themselves and other characters are looked up in kCp1252High;
    // anything without a byte becomes '?'.
    for (wchar_t ch : text) {
        uint32_t c = static_cast<uint32_t>(ch);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (state_->wide_ansi) {
            out += (c >= 0x180 && c < 0x200) ? static_cast<char>(c - 0x100) : '?';
        } else if (c >= 0xA0 && c < 0x100) {
            out += static_cast<char>(c);
        } else {
            char mapped = '?';
            // Scans all 32 entries; the zero entries never match, since characters below 0x80 were
            // handled above.
            for (int i = 0; i < 32; ++i) {
                if (kCp1252High[i] == c)
                    mapped = static_cast<char>(0x80 + i);
            }
            out += mapped;
        }
    }
    return out;
}

void MemoryPlatform::DebugOutput(const std::wstring& text) {
    // Kept in call order for DebugLines().
    state_->debug_lines.push_back(text);
}

uint32_t MemoryPlatform::ProcessId() {
    // Fixed ids, so output that includes them stays the same from run to run.
    return 1234;
}

uint32_t MemoryPlatform::ThreadId() {
    return 5678;
}

LocalTime MemoryPlatform::Now() {
    return state_->now;
}

void MemoryPlatform::SetNow(const LocalTime& now) {
    state_->now = now;
}

void MemoryPlatform::Sleep(uint32_t milliseconds) {
    // Records the duration without waiting.
    state_->sleeps.push_back(milliseconds);
}

}  // namespace platform
