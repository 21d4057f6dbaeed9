// Fuzzes a whole window: any bytes, parsed as a layout, built, attached to a manager over a
// scripted window at one of a few DPIs, laid out, painted and clicked at a few places, moved to
// another DPI, then resized and tabbed through.
// The machine serves the skins' images, so that layouts naming them draw them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/memory_platform.h"
#include "tests/ui/support/scripted_window.h"
#include "ui/controls/control.h"
#include "ui/markup/layout_builder.h"
#include "ui/markup/skin_files.h"
#include "ui/window/window_manager.h"

namespace {

// Every PNG below the source tree's skins folder, as "C:\Skins\<path below skins>".
void AddSkinImages(platform::MemoryPlatform& machine) {
    const std::filesystem::path skins = std::filesystem::path(TAVRIX_SOURCE_DIR) / "skins";
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(skins, error)) {
        if (entry.path().extension() != ".png")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::wstring name =
            L"C:\\Skins\\" +
            platform::FromUtf8(std::filesystem::relative(entry.path(), skins).generic_string());
        machine.AddFile(name, bytes);
    }
    ui::SetResourceFolder(L"C:\\Skins\\");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::MemoryPlatform machine;
    static bool installed = (platform::SetCurrent(&machine), ui::SetSkinPlatform(machine),
                             AddSkinImages(machine), true);
    (void)installed;

    ui_test::ScriptedWindow window;
    ui::CWindowManagerUI manager;
    manager.BindWindow(&window);
    constexpr int kDpis[] = {96, 120, 144, 192, 480};
    manager.SetDpi(kDpis[size % 5]);
    ui::CLayoutBuilder builder;
    if (!builder.Markup().ParseBytes(data, size, ui::CLayoutMarkup::kUtf8))
        return 0;
    std::unique_ptr<ui::CControlUI> root = builder.Build(nullptr, &manager);
    if (!root)
        return 0;
    manager.AttachRoot(std::move(root));
    ui_test::MessageDriver driver(manager, window);
    driver.Paint();
    // The size comes from the markup; clicks stay on a grid no larger than a screen.
    const int width = std::min(window.size.cx, 2000);
    const int height = std::min(window.size.cy, 2000);
    for (int y = 5; y < height; y += 60) {
        for (int x = 5; x < width; x += 90)
            driver.Click(x, y);
    }
    manager.SetDpi(kDpis[size / 5 % 5]);
    driver.Paint();
    driver.Key(ui::kVkTab);
    driver.Key(ui::kVkSpace);
    window.size = ui::Size{window.size.cy % 1000, window.size.cx % 1000};
    driver.Send(ui::kWmSize);
    driver.Paint();
    driver.DrainPosted();
    return 0;
}
