// Fuzzes the layout parser and the builder: any bytes, parsed as a UTF-8 layout and built with a
// manager (without a window) into a container.
#include <cstddef>
#include <cstdint>

#include "platform/memory_platform.h"
#include "ui/controls/layouts.h"
#include "ui/markup/layout_builder.h"
#include "ui/markup/skin_files.h"
#include "ui/window/window_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::MemoryPlatform machine;
    static bool installed = (platform::SetCurrent(&machine), ui::SetSkinPlatform(machine), true);
    (void)installed;

    ui::CLayoutBuilder builder;
    if (!builder.Markup().ParseBytes(data, size, ui::CLayoutMarkup::kUtf8))
        return 0;
    ui::CWindowManagerUI manager;
    ui::CVerticalLayoutUI parent;
    builder.BuildInto(nullptr, &manager, &parent);
    return 0;
}
