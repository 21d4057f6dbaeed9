// Fuzzes a whole window: any bytes, parsed as a layout, built, attached to a manager over a
// scripted window, laid out, painted and clicked at a few places, then resized and tabbed through.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/memory_platform.h"
#include "scripted_window.h"
#include "ui/layout_builder.h"
#include "ui/window_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::MemoryPlatform machine;
    static bool installed = (platform::SetCurrent(&machine), true);
    (void)installed;

    ui_test::ScriptedWindow window;
    ui::CWindowManagerUI manager;
    manager.BindWindow(&window);
    ui::CLayoutBuilder builder;
    if (!builder.Markup().ParseBytes(data, size, ui::CLayoutMarkup::kUtf8))
        return 0;
    ui::CControlUI* root = builder.Build(nullptr, &manager);
    if (!root)
        return 0;
    manager.AttachRoot(root);
    ui_test::MessageDriver driver(manager, window);
    driver.Paint();
    // The size comes from the markup; clicks stay on a grid no larger than a screen.
    const int width = std::min(window.size.cx, 2000);
    const int height = std::min(window.size.cy, 2000);
    for (int y = 5; y < height; y += 60) {
        for (int x = 5; x < width; x += 90)
            driver.Click(x, y);
    }
    driver.Key(ui::kVkTab);
    driver.Key(ui::kVkSpace);
    window.size = ui::Size{window.size.cy % 1000, window.size.cx % 1000};
    driver.Send(ui::kWmSize);
    driver.Paint();
    driver.DrainPosted();
    return 0;
}
