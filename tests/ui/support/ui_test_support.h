#pragma once

// Shared helpers of the UI tests: an in-memory machine with a clean skin source, control lookup
// by name, and small PNG files made on the spot.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "ui/controls/control.h"
#include "ui/markup/skin_files.h"

namespace ui_test {

// A test that runs on an in-memory Windows with no skin source set; skins are read from it.
class SkinTest : public ::testing::Test {
protected:
    SkinTest() {
        ui::ResetSkinState();
        ui::SetSkinPlatform(machine_);
    }
    ~SkinTest() override { ui::ResetSkinState(); }

    platform::ScopedMemoryPlatform scoped_;
    platform::MemoryPlatform& machine_ = scoped_.machine;
};

// The control named `name` in the tree under `root` (depth first, the last match wins as in the
// window's name index), or null.
ui::CControlUI* FindByName(ui::CControlUI* root, const std::wstring& name);

// Every control under `root`, depth first, parents before children.
std::vector<ui::CControlUI*> Flatten(ui::CControlUI* root);

// A PNG of `width` x `height` 8-bit RGBA pixels (row-major, 4 bytes each).
std::string MakePng(int width, int height, const std::vector<uint8_t>& rgba);

// The bytes of a file of the source tree.
std::string ReadSourceFile(const std::string& relative_path);

}  // namespace ui_test
