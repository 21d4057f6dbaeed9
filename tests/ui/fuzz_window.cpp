// Fuzzes a whole window: any bytes, parsed as a layout, built, attached to a manager over a
// scripted window, laid out, painted and clicked at a few places, then resized and tabbed through.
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
    for (int y = 5; y < window.size.cy; y += 60) {
        for (int x = 5; x < window.size.cx; x += 90)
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
