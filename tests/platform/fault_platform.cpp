/*
 * Makes one chosen platform call fail. Each counted Platform method first calls Fails with its own
 * name and main argument; Fails advances a shared counter and decides whether this call fails. A
 * failing call returns a failure value (nullptr, false, kErrorAccessDenied, 0, an empty string or
 * the input path) without reaching the inner platform, so nothing changes there; any other call
 * forwards unchanged. Files, registry keys and processes from the inner platform are wrapped in
 * FaultFile, FaultKey and FaultProcess, which hold a reference back to the same FaultPlatform, so
 * their calls share its numbering. ProcessId, ThreadId, Now, ExitProcess, NotifyItemCreated, the
 * text conversions, DebugOutput and Sleep forward without being counted.
 */
#include "tests/platform/fault_platform.h"

namespace platform {
namespace {

// Counts Read, Write, Seek, Size and SetTimes under the path the file was opened with. A failed
// call never reaches the inner file, so its position and contents stay as they were.
class FaultFile : public File {
public:
    FaultFile(FaultPlatform& faults, std::unique_ptr<File> inner, const std::wstring& path)
        : faults_(faults), inner_(std::move(inner)), path_(path) {}
    bool Read(void* buffer, uint32_t size, uint32_t* read) override {
        if (faults_.Fails("File::Read", path_)) {
            *read = 0;
            return false;
        }
        return inner_->Read(buffer, size, read);
    }
    bool Write(const void* data, uint32_t size, uint32_t* written) override {
        if (faults_.Fails("File::Write", path_)) {
            *written = 0;
            return false;
        }
        return inner_->Write(data, size, written);
    }
    bool Seek(uint64_t offset) override {
        // && stops at a failure, so the inner Seek is never made and the position is unchanged.
        return !faults_.Fails("File::Seek", path_) && inner_->Seek(offset);
    }
    // Position and IsDisk forward uncounted.
    uint64_t Position() override { return inner_->Position(); }
    bool Size(uint64_t* size) override {
        return !faults_.Fails("File::Size", path_) && inner_->Size(size);
    }
    bool SetTimes(const FileTimes& times) override {
        return !faults_.Fails("File::SetTimes", path_) && inner_->SetTimes(times);
    }
    bool IsDisk() override { return inner_->IsDisk(); }

private:
    FaultPlatform& faults_;
    std::unique_ptr<File> inner_;
    std::wstring path_;
};

// Counts value calls with the subject "subkey\name", so a failed SetValue of Path under
// SOFTWARE\Tavrix is recorded as "RegistryKey::SetValue SOFTWARE\Tavrix\Path".
class FaultKey : public RegistryKey {
public:
    FaultKey(FaultPlatform& faults, std::unique_ptr<RegistryKey> inner, const std::wstring& subkey)
        : faults_(faults), inner_(std::move(inner)), subkey_(subkey) {}
    long SetValue(const std::wstring& name, uint32_t type,
                  const std::vector<uint8_t>& data) override {
        if (faults_.Fails("RegistryKey::SetValue", subkey_ + L"\\" + name))
            return kErrorAccessDenied;
        return inner_->SetValue(name, type, data);
    }
    long QueryValue(const std::wstring& name, uint32_t capacity, std::vector<uint8_t>* data,
                    uint32_t* type) override {
        if (faults_.Fails("RegistryKey::QueryValue", subkey_ + L"\\" + name)) {
            // Clears the output so that data left from an earlier call cannot be taken as the
            // value.
            data->clear();
            return kErrorAccessDenied;
        }
        return inner_->QueryValue(name, capacity, data, type);
    }
    long DeleteValue(const std::wstring& name) override {
        if (faults_.Fails("RegistryKey::DeleteValue", subkey_ + L"\\" + name))
            return kErrorAccessDenied;
        return inner_->DeleteValue(name);
    }

private:
    FaultPlatform& faults_;
    std::unique_ptr<RegistryKey> inner_;
    std::wstring subkey_;
};

// Counts Wait and ExitCode under the launched file's name; a failed Wait never reaches the inner
// process, so that process is not marked as waited on.
class FaultProcess : public Process {
public:
    FaultProcess(FaultPlatform& faults, std::unique_ptr<Process> inner, const std::wstring& file)
        : faults_(faults), inner_(std::move(inner)), file_(file) {}
    bool Wait(uint32_t milliseconds) override {
        return !faults_.Fails("Process::Wait", file_) && inner_->Wait(milliseconds);
    }
    bool ExitCode(uint32_t* code) override {
        return !faults_.Fails("Process::ExitCode", file_) && inner_->ExitCode(code);
    }

private:
    FaultPlatform& faults_;
    std::unique_ptr<Process> inner_;
    std::wstring file_;
};

// Gives GetSpecialFolder a readable subject for failed_call.
const wchar_t* FolderName(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::kProgramFiles:
            return L"ProgramFiles";
        case SpecialFolder::kPrograms:
            return L"Programs";
        case SpecialFolder::kCommonPrograms:
            return L"CommonPrograms";
        case SpecialFolder::kSystem:
            return L"System";
        case SpecialFolder::kWindows:
            return L"Windows";
    }
    // Reached only by a value outside the listed enumerators, since the switch has no default.
    return L"?";
}

}  // namespace

FaultPlatform::FaultPlatform(Platform& inner) : inner_(inner) {}

void FaultPlatform::FailCall(uint64_t number) {
    // Only the target is stored; the counter is left alone, so the number is still counted from
    // construction or the last Reset.
    fail_at_ = number;
}

void FaultPlatform::Reset() {
    // fail_at_ and cut_after_ are kept, so after Reset the same numbered call fails again.
    calls_ = 0;
    failed_ = false;
    failed_call_.clear();
}

void FaultPlatform::CutAfter(uint64_t number) {
    cut_after_ = number;
}

bool FaultPlatform::Fails(const char* name, const std::wstring& subject) {
    // The count rises on every call, including those after the cut or the failure.
    ++calls_;
    // The cut is checked first: with CutAfter(3), calls 1 to 3 run (unless one of them is the
    // chosen call) and call 4 and every call after it fail.
    if (cut_after_ != 0 && calls_ > cut_after_) {
        if (!failed_)
            failed_call_ = std::string("cut before ") + name + " " + ToUtf8(subject);
        failed_ = true;
        return true;
    }
    // fail_at_ of 0 never matches, because calls_ is at least 1 after the increment.
    if (calls_ != fail_at_)
        return false;
    failed_ = true;
    failed_call_ = name;
    // Calls with no argument are recorded by name alone, e.g. "TempPath".
    if (!subject.empty())
        failed_call_ += " " + ToUtf8(subject);
    return true;
}

std::unique_ptr<File> FaultPlatform::OpenFile(const std::wstring& path, FileAccess access,
                                              uint32_t share, FileDisposition disposition,
                                              uint32_t attributes) {
    // On failure the inner OpenFile is never made, so no file is created or truncated.
    if (Fails("OpenFile", path))
        return nullptr;
    auto file = inner_.OpenFile(path, access, share, disposition, attributes);
    if (!file)
        return nullptr;
    return std::make_unique<FaultFile>(*this, std::move(file), path);
}

uint32_t FaultPlatform::GetFileAttributes(const std::wstring& path) {
    return Fails("GetFileAttributes", path) ? kInvalidAttributes : inner_.GetFileAttributes(path);
}

bool FaultPlatform::SetFileAttributes(const std::wstring& path, uint32_t attributes) {
    return !Fails("SetFileAttributes", path) && inner_.SetFileAttributes(path, attributes);
}

bool FaultPlatform::CreateDirectory(const std::wstring& path) {
    return !Fails("CreateDirectory", path) && inner_.CreateDirectory(path);
}

long FaultPlatform::CreateDirectoryTree(const std::wstring& path) {
    return Fails("CreateDirectoryTree", path) ? kErrorAccessDenied
                                              : inner_.CreateDirectoryTree(path);
}

bool FaultPlatform::DeleteFile(const std::wstring& path) {
    return !Fails("DeleteFile", path) && inner_.DeleteFile(path);
}

bool FaultPlatform::MoveFile(const std::wstring& from, const std::wstring& to) {
    // The subject is the source path only.
    return !Fails("MoveFile", from) && inner_.MoveFile(from, to);
}

bool FaultPlatform::RemoveDirectory(const std::wstring& path) {
    return !Fails("RemoveDirectory", path) && inner_.RemoveDirectory(path);
}

bool FaultPlatform::DeleteAtRestart(const std::wstring& path) {
    return !Fails("DeleteAtRestart", path) && inner_.DeleteAtRestart(path);
}

bool FaultPlatform::CreatePrivateFolder(const std::wstring& parent, std::wstring* folder) {
    return !Fails("CreatePrivateFolder", parent) && inner_.CreatePrivateFolder(parent, folder);
}

std::wstring FaultPlatform::LongPathName(const std::wstring& path) {
    // On failure the input path comes back unchanged instead of an empty string.
    return Fails("LongPathName", path) ? path : inner_.LongPathName(path);
}

bool FaultPlatform::FindFiles(const std::wstring& pattern, std::vector<FindEntry>* entries) {
    if (Fails("FindFiles", pattern)) {
        entries->clear();
        return false;
    }
    return inner_.FindFiles(pattern, entries);
}

int FaultPlatform::ShellFileOperation(ShellOperation operation, const std::wstring& from,
                                      const std::wstring& to, uint32_t flags) {
    if (Fails("ShellFileOperation", from))
        return static_cast<int>(kErrorAccessDenied);
    return inner_.ShellFileOperation(operation, from, to, flags);
}

bool FaultPlatform::GetSpecialFolder(SpecialFolder folder, std::wstring* path) {
    return !Fails("GetSpecialFolder", FolderName(folder)) && inner_.GetSpecialFolder(folder, path);
}

std::wstring FaultPlatform::TempPath() {
    return Fails("TempPath", L"") ? std::wstring() : inner_.TempPath();
}

std::wstring FaultPlatform::ModuleFileName() {
    return Fails("ModuleFileName", L"") ? std::wstring() : inner_.ModuleFileName();
}

std::wstring FaultPlatform::CurrentDirectory() {
    return Fails("CurrentDirectory", L"") ? std::wstring() : inner_.CurrentDirectory();
}

bool FaultPlatform::SetCurrentDirectory(const std::wstring& path) {
    return !Fails("SetCurrentDirectory", path) && inner_.SetCurrentDirectory(path);
}

long FaultPlatform::OpenMachineKey(const std::wstring& subkey, RegistryAccess access,
                                   std::unique_ptr<RegistryKey>* key) {
    // Cleared first so that a caller sees no key after any failure, here or in the inner call.
    key->reset();
    if (Fails("OpenMachineKey", subkey))
        return kErrorAccessDenied;
    std::unique_ptr<RegistryKey> inner_key;
    long result = inner_.OpenMachineKey(subkey, access, &inner_key);
    // Wraps any key the inner call gave back and returns its result unchanged; whether to wrap
    // depends on the key, not on the result.
    if (inner_key)
        *key = std::make_unique<FaultKey>(*this, std::move(inner_key), subkey);
    return result;
}

long FaultPlatform::CreateMachineKey(const std::wstring& subkey) {
    return Fails("CreateMachineKey", subkey) ? kErrorAccessDenied : inner_.CreateMachineKey(subkey);
}

long FaultPlatform::DeleteMachineKey(const std::wstring& subkey) {
    return Fails("DeleteMachineKey", subkey) ? kErrorAccessDenied : inner_.DeleteMachineKey(subkey);
}

bool FaultPlatform::FileVersionMS(const std::wstring& path, uint32_t* version) {
    return !Fails("FileVersionMS", path) && inner_.FileVersionMS(path, version);
}

Wow64Probe FaultPlatform::ProbeWow64() {
    return Fails("ProbeWow64", L"") ? Wow64Probe::kCallFailed : inner_.ProbeWow64();
}

std::unique_ptr<Process> FaultPlatform::Launch(const LaunchRequest& request) {
    if (Fails("Launch", request.file))
        return nullptr;
    auto process = inner_.Launch(request);
    if (!process)
        return nullptr;
    return std::make_unique<FaultProcess>(*this, std::move(process), request.file);
}

std::unique_ptr<FolderHold> FaultPlatform::HoldFolders(const std::wstring& folder,
                                                       std::wstring* refused) {
    if (Fails("HoldFolders", folder)) {
        *refused = folder;
        return nullptr;
    }
    return inner_.HoldFolders(folder, refused);
}

bool FaultPlatform::CreateProtectedFolder(const std::wstring& path) {
    return !Fails("CreateProtectedFolder", path) && inner_.CreateProtectedFolder(path);
}

bool FaultPlatform::IsAdminOnly(const std::wstring& path) {
    return !Fails("IsAdminOnly", path) && inner_.IsAdminOnly(path);
}

uint32_t FaultPlatform::ProcessId() {
    // Process and thread IDs, and the time below, are forwarded uncounted.
    return inner_.ProcessId();
}

uint32_t FaultPlatform::ThreadId() {
    return inner_.ThreadId();
}

LocalTime FaultPlatform::Now() {
    return inner_.Now();
}

bool FaultPlatform::AcquireSetupLock() {
    return !Fails("AcquireSetupLock", L"") && inner_.AcquireSetupLock();
}

void FaultPlatform::ExitProcess(unsigned code) {
    // Forwarded uncounted; a test cannot make it fail.
    inner_.ExitProcess(code);
}

int FaultPlatform::CreateShellLink(const std::wstring& target, const std::wstring& link) {
    // 0 is the failure value the link call returns here.
    return Fails("CreateShellLink", link) ? 0 : inner_.CreateShellLink(target, link);
}

void FaultPlatform::NotifyItemCreated() {
    inner_.NotifyItemCreated();
}

bool FaultPlatform::FindResourceBytes(const std::wstring& type, int id, const uint8_t** data,
                                      uint32_t* size) {
    // The subject joins type and id, e.g. "ZIP_RES 111".
    return !Fails("FindResourceBytes", type + L" " + std::to_wstring(id)) &&
           inner_.FindResourceBytes(type, id, data, size);
}

std::wstring FaultPlatform::AnsiToWide(const std::string& text) {
    return inner_.AnsiToWide(text);
}

std::string FaultPlatform::WideToAnsi(const std::wstring& text) {
    return inner_.WideToAnsi(text);
}

void FaultPlatform::DebugOutput(const std::wstring& text) {
    inner_.DebugOutput(text);
}

void FaultPlatform::Sleep(uint32_t milliseconds) {
    inner_.Sleep(milliseconds);
}

}  // namespace platform
