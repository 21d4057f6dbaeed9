#pragma once

// A skinned window in memory: one of the skins/ layouts with its images on an in-memory machine,
// built by the layout builder, attached to a manager bound to a scripted window.

#include <memory>
#include <string>

#include "tests/ui/support/scripted_window.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/controls/control.h"
#include "ui/window/window_manager.h"

namespace ui_test {

class SkinWindowTest : public SkinTest {
protected:
    // Builds skins/<folder>/<layout> for a window at `dpi` and attaches it; the window takes the
    // layout's size.
    void Open(const std::string& folder, const std::string& layout, int dpi = 96);
    // The named control, failing the test when it is missing.
    ui::CControlUI* Named(const std::wstring& name);
    template <typename Control>
    Control* NamedAs(const std::wstring& name) {
        return Named(name)->As<Control>();
    }

    ScriptedWindow window_;
    ui::CWindowManagerUI manager_;
    NotificationLog log_;
    MessageDriver driver_{manager_, window_};
};

}  // namespace ui_test
