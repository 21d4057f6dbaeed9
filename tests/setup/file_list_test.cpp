// The file list as the installer writes it and the uninstaller reads it, and the one rule both
// use to call a folder empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "setup/file_list.h"
#include "setup/path_rules.h"
#include "tests/platform/fault_platform.h"

namespace {

std::vector<uint8_t> Written(const std::vector<std::wstring>& paths, bool ended) {
    std::vector<uint8_t> bytes;
    for (const std::wstring& path : paths) {
        const std::vector<uint8_t> entry = setup::FileListEntry(path);
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    if (ended) {
        const std::vector<uint8_t> end = setup::FileListEnd();
        bytes.insert(bytes.end(), end.begin(), end.end());
    }
    return bytes;
}

TEST(FileListTest, WhatTheInstallerWritesTheUninstallerReadsBack) {
    const std::vector<std::wstring> paths = {
        L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\General/",
        L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\General/amd64/Kv_ADB.inf",
        L"D:\\\u9a71\u52a8\\\U0001F600.inf",  // beyond the basic plane: a surrogate pair
    };
    EXPECT_EQ(setup::ParseFileList(Written(paths, true)), paths);
    EXPECT_EQ(Written({}, true), (std::vector<uint8_t>{0, 0}));
    EXPECT_TRUE(setup::ParseFileList(Written({}, true)).empty());

    // A list cut off by a full disk keeps its whole entries.
    std::vector<uint8_t> cut = Written(paths, false);
    EXPECT_EQ(setup::ParseFileList(cut), paths);
    cut.resize(cut.size() - 3);  // half of the last terminator and an odd byte
    EXPECT_EQ(setup::ParseFileList(cut), (std::vector<std::wstring>{paths[0], paths[1]}));
}

TEST(FolderEmptyTest, OnlyAListedFolderWithNothingInItOrNoFolderIsEmpty) {
    platform::MemoryPlatform machine;
    machine.AddFolder(L"D:\\Empty");
    machine.AddFile(L"D:\\Dots\\.hidden");
    machine.AddFile(L"D:\\Busy\\a.txt");
    EXPECT_TRUE(setup::IsFolderEmpty(machine, L"D:\\Empty\\"));
    EXPECT_FALSE(setup::IsFolderEmpty(machine, L"D:\\Dots\\"));  // ".hidden" is content
    EXPECT_TRUE(setup::IsFolderEmpty(machine, L"D:\\Missing\\"));
    EXPECT_FALSE(setup::IsFolderEmpty(machine, L"D:\\Busy\\"));

    // There, but the listing fails: not known to be empty.
    platform::FaultPlatform faulty(machine);
    faulty.FailCall(1);
    EXPECT_FALSE(setup::IsFolderEmpty(faulty, L"D:\\Busy\\"));
}

}  // namespace
