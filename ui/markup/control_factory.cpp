/*
 * Creates controls by tag name. A fixed table maps each built-in tag to a constructor, and a
 * process-wide list of plug-in functions is asked in turn for the tags the table lacks.
 */
#include "ui/markup/control_factory.h"

#include <algorithm>
#include <vector>

#include "ui/controls/button.h"
#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"

namespace ui {
namespace {

std::vector<ControlPlugin>& Plugins() {
    // Function-local static, so the list is constructed on first use, whatever the order of static
    // initialisation.
    static std::vector<ControlPlugin> plugins;
    return plugins;
}

template <typename Control>
std::unique_ptr<CControlUI> Make() {
    return std::make_unique<Control>();
}

}  // namespace

std::unique_ptr<CControlUI> CreateBuiltinControl(const std::wstring& tag) {
    // The tags of the framework whose classes this build has; the others ("Text", "Edit",
    // "List", ...) are treated as unknown.
    static const struct {
        const wchar_t* tag;
        std::unique_ptr<CControlUI> (*make)();
    } kTags[] = {
        {L"Control", Make<CControlUI>},
        {L"Container", Make<CContainerUI>},
        {L"VerticalLayout", Make<CVerticalLayoutUI>},
        {L"HorizontalLayout", Make<CHorizontalLayoutUI>},
        {L"TabLayout", Make<CTabLayoutUI>},
        {L"Label", Make<CLabelUI>},
        {L"Button", Make<CButtonUI>},
        {L"Option", Make<COptionUI>},
        {L"CheckBox", Make<CCheckBoxUI>},
        {L"Progress", Make<CProgressUI>},
    };
    // Linear scan with exact, case-sensitive comparison; the first matching row wins.
    for (const auto& entry : kTags) {
        if (tag == entry.tag)
            return entry.make();
    }
    return nullptr;
}

void AddControlPlugin(ControlPlugin plugin) {
    // Null plug-ins are dropped. Adding the same one twice makes it asked twice, and
    // RemoveControlPlugin then erases both entries.
    if (plugin)
        Plugins().push_back(plugin);
}

void RemoveControlPlugin(ControlPlugin plugin) {
    auto& plugins = Plugins();
    plugins.erase(std::remove(plugins.begin(), plugins.end(), plugin), plugins.end());
}

std::unique_ptr<CControlUI> CreatePluginControl(const std::wstring& tag) {
    // Stops at the first plug-in that returns a control, so plug-ins added earlier take
    // precedence.
    for (ControlPlugin plugin : Plugins()) {
        if (auto control = plugin(tag))
            return control;
    }
    return nullptr;
}

}  // namespace ui
