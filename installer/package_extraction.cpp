// Release of the driver package from the program's resources, and its extraction into the
// target folder with the file list that the uninstaller works through. The package is read
// where the resource lies, in the program's own memory: a file in the temp folder could be
// changed by another process of the user between its writing and its reading.

#include <algorithm>
#include <memory>

#include "archive/zip_archive.h"
#include "installer/install_names.h"
#include "installer/install_steps.h"
#include "platform/number_text.h"
#include "setup/file_list.h"
#include "setup/path_rules.h"

namespace installer {

namespace {

// CreateFileW with CREATE_ALWAYS refuses to replace a read-only file, and a hidden or system
// one unless the new attributes repeat those bits. Files of an earlier installation carry the
// archive's read-only bit, so they are cleared before the member is written over them.
void ClearAttributesThatBlockReplacing(platform::Platform& platform, const std::wstring& path) {
    constexpr uint32_t kBlocking =
        platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem;
    uint32_t attributes = platform.GetFileAttributes(path);
    if (attributes == platform::kInvalidAttributes || (attributes & platform::kAttrDirectory) ||
        !(attributes & kBlocking)) {
        return;
    }
    uint32_t rest = attributes & ~kBlocking;
    platform.SetFileAttributes(path, rest ? rest : platform::kAttrNormal);
}

bool WriteBytes(platform::File& file, const std::vector<uint8_t>& bytes) {
    uint32_t written = 0;
    return file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) &&
           written == bytes.size();
}

// Suffix of the name a program is written under before it takes its own.
constexpr wchar_t kPartialSuffix[] = L".partial";

}  // namespace

int InstallSteps::ReleasePackage() {
    package_data_ = nullptr;
    package_size_ = 0;
    installed_bytes_ = 0;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!platform_.FindResourceBytes(kPackageResourceType, kPackageResourceId, &data, &size) ||
        size == 0) {
        return 0;
    }
    package_data_ = data;
    package_size_ = size;
    // What the installation will take on the disk, for the list of installed programs.
    archive::UniqueZipArchive package(
        archive::OpenZipArchive(platform_, data, size, archive::kZipMemory));
    archive::ZipMemberInfo info;
    if (package && archive::GetZipMember(package.get(), -1, &info) == archive::kZipOk) {
        const int count = info.index;
        for (int index = 0; index < count; ++index) {
            if (archive::GetZipMember(package.get(), index, &info) == archive::kZipOk)
                installed_bytes_ += info.uncompressed_size;
        }
    }
    return 1;
}

int InstallSteps::ExtractPackage() {
    // The target folder and every folder above it stay as they are until the package is written:
    // none can be renamed or turned into a link meanwhile. Not even the list is written through
    // a link at its own name, or into a file that another name shares (a hard link): it is a new
    // file.
    std::wstring link;
    const std::unique_ptr<platform::FolderHold> target_hold =
        setup::HoldFoldersOn(platform_, target_folder_, &link);
    if (!target_hold) {
        Trace(__LINE__, L"解压路径经过链接: " + (link.empty() ? target_folder_ : link));
        return 0;
    }
    const std::wstring list_path = target_folder_ + kFileListName;
    if (!RemoveBeforeWriting(list_path))
        return 0;
    std::unique_ptr<platform::File> list =
        platform_.OpenFile(list_path, platform::FileAccess::kWrite, platform::kShareRead,
                           platform::FileDisposition::kCreateNew, 0);
    if (!list)
        return 0;

    archive::UniqueZipArchive package(
        package_data_
            ? archive::OpenZipArchive(platform_, package_data_, package_size_, archive::kZipMemory)
            : nullptr);
    archive::ZipArchive* archive = package.get();
    archive::ZipMemberInfo info;
    bool complete =
        archive != nullptr && archive::GetZipMember(archive, -1, &info) == archive::kZipOk;
    const int count = complete ? info.index : 0;

    // What an uninstall needs goes first, each file whole or not at all: from here on, a run that
    // stops leaves a record whose uninstaller can start and remove the rest.
    for (const bool needed_for_removal : {true, false}) {
        for (int index = 0; complete && index < count; ++index) {
            const archive::ZipResult described = archive::GetZipMember(archive, index, &info);
            if (described != archive::kZipOk) {
                TraceRefusedMember(described, index, info);
                complete = false;
                break;
            }
            std::wstring name(info.name,
                              std::find(info.name, info.name + archive::kZipMaxName, L'\0'));
            // Neither written nor listed: the list tells the uninstaller what to delete.
            if (!setup::IsContainedMemberName(name) ||
                setup::IsNeededForRemoval(name) != needed_for_removal)
                continue;
            complete = ExtractMember(archive, index, name, info.attributes, *list);
        }
    }

    // The list ends with an empty entry also after a failure, so that an uninstall removes
    // what was written.
    if (!WriteBytes(*list, setup::FileListEnd()))
        complete = false;
    return complete ? 1 : 0;
}

void InstallSteps::TraceRefusedMember(uint32_t result, int index,
                                      const archive::ZipMemberInfo& info) {
    // Only a member that is described despite its refusal has its name in the record.
    const std::wstring member =
        result == archive::kZipUnsupportedMethod || result == archive::kZipEncrypted
            ? std::wstring(info.name)
            : L"#" + platform::DecimalText(static_cast<uint32_t>(index));
    if (result == archive::kZipUnsupportedMethod) {
        Trace(__LINE__, L"不支持的压缩方法: " + member);
        outcome_.Fail(setup::FailedStep::kPackageMethod);
    } else if (result == archive::kZipEncrypted) {
        Trace(__LINE__, L"文件已加密: " + member);
    } else if (result == archive::kZipTooLarge) {
        Trace(__LINE__, L"文件过大: " + member);
    } else {
        Trace(__LINE__, L"驱动包已损坏: " + member);
    }
}

bool InstallSteps::RemoveBeforeWriting(const std::wstring& path) {
    const uint32_t attributes = platform_.GetFileAttributes(path);
    if (attributes == platform::kInvalidAttributes)
        return true;
    // Neither a folder nor a link is taken for a file of ours.
    if (attributes & (platform::kAttrDirectory | platform::kAttrReparsePoint))
        return false;
    ClearAttributesThatBlockReplacing(platform_, path);
    return platform_.DeleteFile(path) ||
           platform_.GetFileAttributes(path) == platform::kInvalidAttributes;
}

bool InstallSteps::ExtractMember(archive::ZipArchive* archive, int index, const std::wstring& name,
                                 uint32_t attributes, platform::File& list) {
    // Listed before it is written: every file that reaches the disk is named in the list,
    // whatever happens later.
    const std::wstring path = target_folder_ + name;
    const bool folder_member = name.back() == L'/' || (attributes & platform::kAttrDirectory);
    // The folder the member goes into (a folder member's own), held while it is written: a link
    // there, or one swapped in meanwhile, would carry the elevated write elsewhere.
    const std::wstring folder = folder_member ? (name.back() == L'/' ? path : path + L"\\")
                                              : path.substr(0, path.find_last_of(L"/\\") + 1);
    std::wstring link;
    std::unique_ptr<platform::FolderHold> hold = setup::HoldFoldersOn(platform_, folder, &link);
    if (!hold && !link.empty()) {
        Trace(__LINE__, L"解压路径经过链接: " + link);
        return false;
    }
    if (!WriteBytes(list, setup::FileListEntry(path))) {
        Trace(__LINE__, L"写入文件列表失败: " + path);
        return false;
    }
    if (!hold) {
        // The reader would create a folder member below the current folder, and a member stored
        // before its folder member has no folder yet: made here, below the target folder.
        platform_.CreateDirectoryTree(folder);
        hold = setup::HoldFoldersOn(platform_, folder, &link);
    }
    if (!hold) {
        Trace(__LINE__, link.empty() ? L"创建文件夹失败: " + folder : L"解压路径经过链接: " + link);
        return false;
    }
    if (folder_member)
        return true;

    // Written as a new file, never into an existing one, which may share its data with a file
    // elsewhere (a hard link planted in a folder that was there before).
    if (!RemoveBeforeWriting(path)) {
        Trace(__LINE__, L"解压文件失败: " + path);
        return false;
    }
    // A program that an uninstall starts is written under another name (listed too) and then
    // renamed: a run that stops while it is written never leaves half a program to start.
    const bool whole_or_nothing = setup::IsNeededForRemoval(name);
    std::wstring destination = whole_or_nothing ? path + kPartialSuffix : path;
    if (whole_or_nothing) {
        if (!WriteBytes(list, setup::FileListEntry(destination))) {
            Trace(__LINE__, L"写入文件列表失败: " + destination);
            return false;
        }
        if (!RemoveBeforeWriting(destination))  // left by a run that stopped
            return false;
    }
    const std::wstring written = destination;
    archive::ZipResult result =
        archive::ReadZipMember(archive, index, destination.data(), 0, archive::kZipFile);
    if (result == archive::kZipOk && whole_or_nothing && !platform_.MoveFile(written, path))
        result = archive::kZipDataError;  // what was written is deleted below
    if (result == archive::kZipOk) {
        // A file written over an existing one does not take the new attributes everywhere (Wine
        // keeps the old ones); the member's read-only bit must hold all the same.
        if (attributes != 0)
            platform_.SetFileAttributes(path, attributes);
        return true;
    }
    // Data that failed its check or could not be written completely (a full disk) is never
    // left behind; a file that could not be opened at all was not touched.
    if (result == archive::kZipDataError) {
        platform_.SetFileAttributes(written, platform::kAttrNormal);
        platform_.DeleteFile(written);
    }
    Trace(__LINE__, L"解压文件失败: " + path);
    return false;
}

}  // namespace installer
