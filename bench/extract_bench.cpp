// extract_bench WORK_FOLDER
//
// Extracts a package-like archive of about 22 MB into files, once with our reader (through the
// host platform, member by member as the installer does) and once with Debian's `unzip -o -q`,
// alternately over several rounds, and reports the median throughput of each and the peak
// growth of resident memory during our extractions.

#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "archive/zip_archive.h"
#include "bench_archive.h"
#include "platform/host_platform.h"

namespace {

constexpr int kRounds = 7;

// A field of /proc/self/status in KiB (VmRSS, VmHWM).
long StatusKib(const char* field) {
    // Each line has the form "Name:   value kB"; atol skips the spaces after the colon and stops
    // at the unit.
    std::ifstream status("/proc/self/status");
    std::string line;
    size_t length = std::char_traits<char>::length(field);
    while (std::getline(status, line)) {
        // The colon check keeps a field from matching a longer name that merely starts with it.
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return std::atol(line.c_str() + length + 1);
        }
    }
    return -1;
}

// Resets the peak resident size to the current one; false where the kernel does not allow it.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    // On Linux, writing 5 to clear_refs resets VmHWM to the current resident size.
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

int Run(const std::string& command) {
    int status = std::system(command.c_str());
    // A command killed by a signal, or a shell that could not run, reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& text) {
    // Single quotes make a path with spaces reach the shell as one word.
    return "'" + text + "'";
}

// The installer's extraction loop: folders with all levels, files through the reader.
bool ExtractWithOurs(const std::string& archive_path, const std::string& target) {
    platform::Platform& host = platform::Current();
    std::wstring wide_archive = platform::FromUtf8(archive_path);
    // The trailing '/' lets each member name be appended directly.
    std::wstring wide_target = platform::FromUtf8(target) + L"/";
    archive::ZipArchive* archive =
        archive::OpenZipArchive(platform::Current(), wide_archive.c_str(), 0, archive::kZipFile);
    if (!archive)
        return false;
    bool ok = true;
    archive::ZipMemberInfo count;
    archive::GetZipMember(archive, -1, &count);
    for (int i = 0; i < count.index; ++i) {
        archive::ZipMemberInfo info;
        if (archive::GetZipMember(archive, i, &info) != archive::kZipOk) {
            ok = false;
            continue;
        }
        std::wstring path = wide_target + info.name;
        // Folder members end in '/' and are created with all their levels instead of being read. A
        // failing member does not stop the loop; it only makes the result false.
        if (path.back() == L'/') {
            host.CreateDirectoryTree(path);
        } else if (archive::ReadZipMember(archive, i, &path[0], 0, archive::kZipFile) !=
                   archive::kZipOk) {
            ok = false;
        }
    }
    archive::CloseZipArchive(archive);
    return ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle value; with 7 rounds it is the fourth.
    return values[values.size() / 2];
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: extract_bench WORK_FOLDER\n");
        return 2;
    }
    std::string work = argv[1];
    mkdir(work.c_str(), 0755);
    std::string archive_path = work + "/package.zip";
    std::string ours_dir = work + "/ours";
    std::string peer_dir = work + "/peer";

    uint64_t uncompressed = 0;
    {
        bench::GeneratedArchive generated = bench::MakePackageLikeArchive();
        uncompressed = generated.uncompressed;
        std::ofstream(archive_path, std::ios::binary)
            .write(generated.bytes.data(), static_cast<std::streamsize>(generated.bytes.size()));
        std::printf("archive: %d members, %.1f MB packed, %.1f MB extracted\n", generated.members,
                    generated.bytes.size() / 1e6, uncompressed / 1e6);
    }
    // This returns the freed heap of the generated archive to the system, so the resident baseline
    // does not carry it.
    malloc_trim(0);

    platform::HostPlatform host;
    platform::SetCurrent(&host);
    // `command -v` exits with 0 only when unzip is found.
    bool have_unzip = Run("command -v unzip >/dev/null 2>&1") == 0;
    bool can_reset_peak = ResetPeak();

    std::vector<double> ours, peer;
    long peak_growth = 0;
    for (int round = 0; round < kRounds; ++round) {
        Run("rm -rf " + Quote(ours_dir) + " " + Quote(peer_dir));
        mkdir(ours_dir.c_str(), 0755);
        // Flushing the previous round's deletions and writes keeps them from slowing the timed
        // extraction.
        sync();

        ResetPeak();
        // Taken right after the reset, so VmHWM minus this value is the growth during the
        // extraction alone.
        long before = StatusKib("VmRSS");
        auto start = std::chrono::steady_clock::now();
        if (!ExtractWithOurs(archive_path, ours_dir)) {
            std::fprintf(stderr, "extraction with our reader failed\n");
            return 1;
        }
        // Throughput is in megabytes of extracted data per second.
        ours.push_back(uncompressed / 1e6 / Seconds(start));
        if (can_reset_peak)
            peak_growth = std::max(peak_growth, StatusKib("VmHWM") - before);

        if (have_unzip) {
            start = std::chrono::steady_clock::now();
            if (Run("unzip -o -q " + Quote(archive_path) + " -d " + Quote(peer_dir)) != 0) {
                std::fprintf(stderr, "unzip failed\n");
                return 1;
            }
            peer.push_back(uncompressed / 1e6 / Seconds(start));
        }
    }
    // Only the trees of the last round are compared.
    if (have_unzip && Run("diff -r " + Quote(ours_dir) + " " + Quote(peer_dir)) != 0) {
        std::fprintf(stderr, "our extraction differs from unzip's\n");
        return 1;
    }
    Run("rm -rf " + Quote(ours_dir) + " " + Quote(peer_dir));

    double ours_rate = Median(ours);
    double peer_rate = have_unzip ? Median(peer) : 0;
    std::printf("rounds: %d, median of each; peak growth %s\n", kRounds,
                can_reset_peak ? "measured per round" : "not measurable here");
    std::printf("extract ours=%.1f peer=%.1f ratio=%.2f peak_kib=%ld\n", ours_rate, peer_rate,
                peer_rate > 0 ? ours_rate / peer_rate : 0.0, can_reset_peak ? peak_growth : -1L);
    return 0;
}
