#pragma once

// Notifications from controls to their window: the listener and filter interfaces, and the
// notification tables (CNotifyPump) by which a window binds a notification type and a
// control name to a handler.

#include <cstdint>
#include <map>
#include <string>

#include "ui/controls/control_event.h"

namespace ui {

// Receives every notification of a window.
class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Deliver(TNotificationUI& notification) = 0;
};

// Sees window messages before the manager: sets `*handled` to consume one.
class IMessageFilterUI {
public:
    virtual ~IMessageFilterUI() = default;
    virtual intptr_t FilterMessage(uint32_t message, uintptr_t wparam, intptr_t lparam,
                                   bool* handled) = 0;
};

class CNotifyPump;

// How a table row's handler is called.
enum NotifySignature : int {
    kNotifyEnd = 0,     // end of a table
    kNotifyParams = 1,  // handler(wparam, lparam)
    kNotifyRecord = 2,  // handler(record)
};

using NotifyParamsHandler = void (CNotifyPump::*)(uintptr_t, intptr_t);
using NotifyRecordHandler = void (CNotifyPump::*)(TNotificationUI&);

// One row of a notification table. The member pointer carries the adjustment from the pump to the
// object the handler belongs to.
struct NotifyMapEntry {
    const wchar_t* type;
    const wchar_t* control_name;  // empty: any control
    NotifySignature signature;
    NotifyParamsHandler params_handler;
    NotifyRecordHandler record_handler;
};

// A class's table and the table of its base class (null for the root table).
struct NotifyMap {
    const NotifyMap* base;
    const NotifyMapEntry* entries;  // ends with a kNotifyEnd row
};

// A row whose handler takes the whole record.
template <class Pump>
NotifyMapEntry NotifyRow(const wchar_t* type, const wchar_t* control_name,
                         void (Pump::*handler)(TNotificationUI&)) {
    return {type, control_name, kNotifyRecord, nullptr, static_cast<NotifyRecordHandler>(handler)};
}

// A row whose handler takes the two parameters.
template <class Pump>
NotifyMapEntry NotifyRow(const wchar_t* type, const wchar_t* control_name,
                         void (Pump::*handler)(uintptr_t, intptr_t)) {
    return {type, control_name, kNotifyParams, static_cast<NotifyParamsHandler>(handler), nullptr};
}

// The row that ends a table.
inline NotifyMapEntry NotifyEnd() {
    return {L"", L"", kNotifyEnd, nullptr, nullptr};
}

// Routes notifications to the handler rows of the object's tables. A class with its own rows
// gives a static ClassMessageMap whose base is its base class's, and returns it from MessageMap:
//
//     const NotifyMap* CMyDlg::ClassMessageMap() {
//         static const NotifyMapEntry kRows[] = {
//             NotifyRow(L"click", L"StartBtn", &CMyDlg::OnStart), NotifyEnd()};
//         static const NotifyMap kMap = {WindowImplBase::ClassMessageMap(), kRows};
//         return &kMap;
//     }
//     const NotifyMap* CMyDlg::MessageMap() const { return ClassMessageMap(); }
class CNotifyPump {
public:
    virtual ~CNotifyPump() = default;

    // Pumps that take the notifications of the virtual window `name` (case-insensitive).
    bool AddVirtualWnd(const std::wstring& name, CNotifyPump* pump);
    bool RemoveVirtualWnd(const std::wstring& name);

    // Runs the handler for `notification`: virtual-window pumps first, then the tables from the
    // most derived to the base. In one table a row for the sender's name wins over a row for
    // any control (of those the last one). Returns whether a handler ran.
    bool NotifyPump(TNotificationUI& notification);

    // The table of the object's class (most derived).
    virtual const NotifyMap* MessageMap() const { return ClassMessageMap(); }
    // The table of this class: no rows, no base.
    static const NotifyMap* ClassMessageMap();

private:
    bool RunTables(TNotificationUI& notification);

    std::map<std::wstring, CNotifyPump*> virtual_windows_;
};

}  // namespace ui
