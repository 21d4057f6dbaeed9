/*
 * Copies each regular file under skins/<folder> in the source tree into the in-memory machine
 * below C:\App, points the resource folder there, then builds the layout and attaches its root to
 * a manager bound to the scripted window. Open has to run before Named, which only searches the
 * attached tree.
 */
#include "tests/ui/window/skin_window.h"

#include <filesystem>

#include "platform/platform.h"
#include "ui/markup/layout_builder.h"
#include "ui/markup/skin_files.h"

namespace ui_test {

void SkinWindowTest::Open(const std::string& folder, const std::string& layout, int dpi) {
    namespace fs = std::filesystem;
    const fs::path skins = fs::path(TAVRIX_SOURCE_DIR) / "skins";
    for (const auto& entry : fs::recursive_directory_iterator(skins / folder)) {
        if (!entry.is_regular_file())
            continue;
        std::string relative = fs::relative(entry.path(), skins).generic_string();
        std::string windows_path = relative;
        // generic_string gives forward slashes; they become backslashes, so "Orbel/Btn/X.png" is
        // stored as C:\App\Orbel\Btn\X.png.
        for (char& c : windows_path)
            c = c == '/' ? '\\' : c;
        machine_.AddFile(platform::FromUtf8("C:\\App\\" + windows_path),
                         ReadSourceFile("skins/" + relative));
    }
    ui::SetResourceFolder(L"C:\\App");
    manager_.BindWindow(&window_);
    manager_.SetDpi(dpi);
    ui::CLayoutBuilder builder;
    std::unique_ptr<ui::CControlUI> root =
        builder.Build(platform::FromUtf8(folder + "\\" + layout), nullptr, &manager_);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(manager_.AttachRoot(std::move(root)));
    manager_.AddListener(&log_);
}

ui::CControlUI* SkinWindowTest::Named(const std::wstring& name) {
    ui::CControlUI* control = manager_.FindControlByName(name);
    EXPECT_NE(control, nullptr) << "no control named " << std::string(name.begin(), name.end());
    return control;
}

}  // namespace ui_test
