/*
 * Dispatches a control's notification to a handler. The pump first offers it to the pump
 * registered for the notification's virtual window. It then walks the class tables, starting at
 * the most derived table and following each table's base link. Names are lowercased both when they
 * are stored and when they are looked up.
 */
#include "ui/window/notify.h"

#include <cwctype>

#include "ui/controls/control.h"

namespace ui {
namespace {

// Lowercases each character, so that "Main" and "MAIN" give the same key in virtual_windows_.
std::wstring Lower(const std::wstring& text) {
    std::wstring lower = text;
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

// Calls the handler that matches the row's signature. A row whose handler is null runs nothing,
// yet RunTables still counts it as handled.
void Run(CNotifyPump* pump, const NotifyMapEntry& entry, TNotificationUI& notification) {
    if (entry.signature == kNotifyParams && entry.params_handler) {
        (pump->*entry.params_handler)(notification.wparam, notification.lparam);
    } else if (entry.signature == kNotifyRecord && entry.record_handler) {
        (pump->*entry.record_handler)(notification);
    }
}

}  // namespace

const NotifyMap* CNotifyPump::ClassMessageMap() {
    static const NotifyMapEntry kRows[] = {NotifyEnd()};
    static const NotifyMap kMap = {nullptr, kRows};
    return &kMap;
}

// Refuses a null pump and the pump itself, since a pump mapped to itself would recurse without end
// in NotifyPump. emplace keeps the existing entry, so a name that is already taken returns false.
bool CNotifyPump::AddVirtualWnd(const std::wstring& name, CNotifyPump* pump) {
    if (!pump || pump == this)
        return false;
    return virtual_windows_.emplace(Lower(name), pump).second;
}

bool CNotifyPump::RemoveVirtualWnd(const std::wstring& name) {
    return virtual_windows_.erase(Lower(name)) > 0;
}

bool CNotifyPump::NotifyPump(TNotificationUI& notification) {
    if (!notification.virtual_window.empty()) {
        auto found = virtual_windows_.find(Lower(notification.virtual_window));
        // When the virtual window's pump has no handler for the notification, it falls through to
        // this pump's own tables.
        if (found != virtual_windows_.end() && found->second->NotifyPump(notification))
            return true;
    }
    return RunTables(notification);
}

bool CNotifyPump::RunTables(TNotificationUI& notification) {
    // A notification with no sender uses an empty name, which never equals a non-empty
    // control_name, so only any-control rows match it.
    static const std::wstring kNoName;
    const std::wstring& sender = notification.sender ? notification.sender->ControlName() : kNoName;
    for (const NotifyMap* map = MessageMap(); map; map = map->base) {
        const NotifyMapEntry* any_control = nullptr;
        const NotifyMapEntry* exact = nullptr;
        for (const NotifyMapEntry* entry = map->entries; entry && entry->signature != kNotifyEnd;
             ++entry) {
            if (notification.type != entry->type)
                continue;
            // A later any-control row overwrites an earlier one, so the last of them wins. An
            // exact name match ends the scan at once.
            if (!entry->control_name || !*entry->control_name) {
                any_control = entry;
            } else if (sender == entry->control_name) {
                exact = entry;
                break;
            }
        }
        const NotifyMapEntry* chosen = exact ? exact : any_control;
        // The first table with any matching row decides the result, and its base tables are not
        // searched.
        if (chosen) {
            Run(this, *chosen, notification);
            return true;
        }
    }
    return false;
}

}  // namespace ui
