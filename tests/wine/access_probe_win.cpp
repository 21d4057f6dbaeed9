// access_probe: a screen reader's view of a window, through MSAA as readers use it.
//
//   access_probe list TITLE         one line per child of the client object of the top-level
//                                   window TITLE: ROLE|NAME|VALUE|STATES|ACTION|X,Y,WxH (screen)
//   access_probe press TITLE NAME   the default action of the child named NAME
//   access_probe events TITLE SECONDS
//                                   the WinEvents of the window's client object, one line each
//                                   ("focus 3", "reorder 0", "value 4", "name 5", "state 2"),
//                                   after a line "ready", until the window is gone or the time is
//                                   up
//   access_probe lifetime           a skinned window of this process: its client object answers,
//                                   clicks, and once the window and its controls are gone, still
//                                   answers (not connected) and is released without harm
//
// Exit code 0 when it worked, 1 when a check failed, 2 when there is no such window or child.

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

#include "platform/win32_platform.h"
#include "ui/dialog/xml_wnd_win.h"
#include "ui/markup/skin_files.h"
// After the project's headers, which take the API's name macros away.
#include <ole2.h>
#include <oleacc.h>
#include "platform/dll_search_win.h"

namespace {

// Two WideCharToMultiByte calls: the first, with no buffer, returns the byte count, and the second
// fills a string of exactly that size. Because the length is passed explicitly, no terminating
// zero is converted, and fwrite sends the bytes out unchanged.
void PrintUtf8(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size,
                          nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// Child id 0 addresses the object itself and 1 up to the child count address its children, which
// is how List, Press and Lifetime number them.
VARIANT Child(LONG id) {
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// The text a getter of `object` answers for child `id`, e.g. Text(&IAccessible::get_accName, ...).
template <typename Getter>
std::wstring Text(Getter get, IAccessible* object, LONG id) {
    // Starting at null means a getter that writes nothing leaves nothing to free, since
    // SysFreeString accepts null.
    BSTR text = nullptr;
    std::wstring result;
    // Any answer other than S_OK, including S_FALSE for "no value", leaves the result empty, so an
    // absent text and an empty one print alike.
    if ((object->*get)(Child(id), &text) == S_OK && text)
        result.assign(text, ::SysStringLen(text));
    ::SysFreeString(text);
    return result;
}

// Roles outside the table print their number; Describe passes -1 when the role is not a VT_I4,
// which prints "role -1".
std::wstring RoleName(LONG role) {
    switch (role) {
        case ROLE_SYSTEM_PUSHBUTTON:
            return L"push button";
        case ROLE_SYSTEM_STATICTEXT:
            return L"text";
        case ROLE_SYSTEM_PROGRESSBAR:
            return L"progress bar";
        case ROLE_SYSTEM_CHECKBUTTON:
            return L"check button";
        case ROLE_SYSTEM_RADIOBUTTON:
            return L"radio button";
        case ROLE_SYSTEM_PANE:
            return L"pane";
        default:
            return L"role " + std::to_wstring(role);
    }
}

// Set bits are joined with "+" in table order, e.g. focused and focusable together give
// "focused+focusable". Bits not in the table are dropped, and a state of 0 gives an empty field.
std::wstring StateNames(LONG states) {
    static const struct {
        LONG bit;
        const wchar_t* name;
    } kNames[] = {
        {STATE_SYSTEM_FOCUSED, L"focused"},         {STATE_SYSTEM_FOCUSABLE, L"focusable"},
        {STATE_SYSTEM_UNAVAILABLE, L"unavailable"}, {STATE_SYSTEM_PRESSED, L"pressed"},
        {STATE_SYSTEM_CHECKED, L"checked"},         {STATE_SYSTEM_INVISIBLE, L"invisible"},
        {STATE_SYSTEM_OFFSCREEN, L"offscreen"}};
    std::wstring names;
    for (const auto& entry : kNames) {
        if (states & entry.bit)
            names += (names.empty() ? L"" : L"+") + std::wstring(entry.name);
    }
    return names;
}

// -1 on failure makes the callers' loops from 1 run zero times and lets List turn the failure into
// exit code 1.
LONG ChildCount(IAccessible* object) {
    LONG count = 0;
    return object->get_accChildCount(&count) == S_OK ? count : -1;
}

// role and state start as VT_EMPTY, so a getter that fails yields "role -1" and no states; the
// location stays 0,0,0x0 if accLocation fails. Fields come out in the order the list command
// documents.
std::wstring Describe(IAccessible* object, LONG id) {
    VARIANT role = {};
    VARIANT state = {};
    object->get_accRole(Child(id), &role);
    object->get_accState(Child(id), &state);
    LONG x = 0, y = 0, width = 0, height = 0;
    object->accLocation(&x, &y, &width, &height, Child(id));
    return RoleName(role.vt == VT_I4 ? role.lVal : -1) + L"|" +
           Text(&IAccessible::get_accName, object, id) + L"|" +
           Text(&IAccessible::get_accValue, object, id) + L"|" +
           StateNames(state.vt == VT_I4 ? state.lVal : 0) + L"|" +
           Text(&IAccessible::get_accDefaultAction, object, id) + L"|" + std::to_wstring(x) + L"," +
           std::to_wstring(y) + L"," + std::to_wstring(width) + L"x" + std::to_wstring(height);
}

// The caller owns the returned reference and must Release it. It returns null when the function
// cannot be found in oleacc.dll or the call fails. The lookup happens once, on the first call.
IAccessible* ClientObject(HWND window) {
    // Taken at run time, as the programs take oleacc: linking its import library beside libuuid
    // defines IID_IAccessible twice for the 64-bit linker.
    static const auto accessible_object_from_window =
        platform::SystemDllFunction<decltype(&::AccessibleObjectFromWindow)>(
            L"oleacc.dll", "AccessibleObjectFromWindow");
    IAccessible* object = nullptr;
    if (!accessible_object_from_window ||
        FAILED(accessible_object_from_window(window, static_cast<DWORD>(OBJID_CLIENT),
                                             IID_IAccessible, reinterpret_cast<void**>(&object)))) {
        return nullptr;
    }
    return object;
}

int List(HWND window) {
    IAccessible* object = ClientObject(window);
    if (!object)
        return 1;
    // Child ids run from 1 to count inclusive, so a count of 2 prints two lines, for ids 1 and 2.
    const LONG count = ChildCount(object);
    for (LONG id = 1; id <= count; ++id) {
        PrintUtf8(Describe(object, id));
        std::printf("\n");
    }
    object->Release();
    // The result is 1 when the count could not be read; no lines are printed in that case.
    return count >= 0 ? 0 : 1;
}

int Press(HWND window, const wchar_t* name) {
    IAccessible* object = ClientObject(window);
    if (!object)
        return 1;
    // 2 means "no child of that name yet". The loop stops at the first match, so with duplicate
    // names only the lowest id is pressed. A match gives 0 for S_OK and 1 for any other answer.
    int status = 2;
    const LONG count = ChildCount(object);
    for (LONG id = 1; id <= count && status == 2; ++id) {
        if (Text(&IAccessible::get_accName, object, id) == name)
            status = object->accDoDefaultAction(Child(id)) == S_OK ? 0 : 1;
    }
    object->Release();
    return status;
}

// The callback has no context parameter, so the window it reports on is kept here; Events sets it
// before installing the hook.
HWND g_watched = nullptr;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                         DWORD) {
    // The hook covers the whole process, so events from other windows and from objects other than
    // the client are dropped here.
    if (window != g_watched || object != OBJID_CLIENT)
        return;
    const char* name = nullptr;
    switch (event) {
        case EVENT_OBJECT_FOCUS:
            name = "focus";
            break;
        case EVENT_OBJECT_REORDER:
            name = "reorder";
            break;
        case EVENT_OBJECT_VALUECHANGE:
            name = "value";
            break;
        case EVENT_OBJECT_NAMECHANGE:
            name = "name";
            break;
        case EVENT_OBJECT_STATECHANGE:
            name = "state";
            break;
        // The hooked range from REORDER to VALUECHANGE also includes FOCUS, STATECHANGE and
        // NAMECHANGE; every other event in that range is ignored.
        default:
            return;
    }
    std::printf("%s %ld\n", name, static_cast<long>(child));
    // Each line is flushed so that a script reading the pipe sees the event at once.
    std::fflush(stdout);
}

int Events(HWND window, DWORD seconds) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    g_watched = window;
    // With WINEVENT_OUTOFCONTEXT, the callback runs on this thread only while it pumps messages,
    // which is why the loop below pumps. The process id limits events to the window's process, and
    // thread 0 takes all of its threads.
    HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE, nullptr,
                                           OnWinEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook)
        return 1;
    // "ready" is printed only after the hook exists, so a script can wait for it before it causes
    // events.
    std::printf("ready\n");
    std::fflush(stdout);
    const DWORD start = ::GetTickCount();
    // Unsigned subtraction of tick counts stays correct when GetTickCount wraps around.
    while (::IsWindow(window) && ::GetTickCount() - start < seconds * 1000) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    ::UnhookWinEvent(hook);
    return 0;
}

// A window of this process with one button, built from markup text.
class ProbeWindow : public ui::CXMLWnd {
public:
    // The markup gives the client object two children: the button as child 1 and the label as
    // child 2, as Lifetime expects.
    ProbeWindow()
        : CXMLWnd(
              L"<Window size=\"200,100\"><VerticalLayout bkcolor=\"FFFFFFFF\">"
              L"<Button name=\"go\" text=\"Go\" height=\"40\" bkcolor=\"FF804020\" />"
              L"<Label text=\"Ready\" /></VerticalLayout></Window>") {}
    // Clicks are counted before the base class sees the notification, so its own handling still
    // runs.
    void Deliver(ui::TNotificationUI& notification) override {
        if (notification.type == L"click")
            ++clicks;
        CXMLWnd::Deliver(notification);
    }
    int clicks = 0;
};

// Every queued message is translated and dispatched every 10 ms, for ms milliseconds, so that
// posted work gets done.
void PumpFor(DWORD ms) {
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < ms) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
}

// Prints "what: ok" or "what: FAILED" and returns the result, so that results can be and-ed
// together.
bool Check(bool holds, const char* what) {
    std::printf("%s: %s\n", what, holds ? "ok" : "FAILED");
    return holds;
}

int Lifetime() {
    // The platform is static so that it outlives the window. It is made current and given to the
    // skin before any window is built.
    static platform::Win32Platform win32;
    platform::SetCurrent(&win32);
    ui::SetSkinPlatform(win32);
    auto window = std::make_unique<ProbeWindow>();
    HWND hwnd = window->OpenWindow(nullptr, L"access probe", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0);
    if (!hwnd)
        return 2;
    // Messages are pumped for 300 ms before the client object is asked for.
    PumpFor(300);
    IAccessible* object = ClientObject(hwnd);
    if (!object)
        return Check(false, "client object") ? 0 : 1;
    bool all = true;
    all &= Check(ChildCount(object) == 2, "two children");
    all &= Check(Text(&IAccessible::get_accName, object, 1) == L"Go", "the button's name");
    // Child 2 is the label.
    all &= Check(object->accDoDefaultAction(Child(2)) == DISP_E_MEMBERNOTFOUND,
                 "a text has no default action");
    // The default action is queued rather than run inside the call, so clicks is still 0 right
    // after S_OK. The pumping that follows delivers it.
    all &= Check(object->accDoDefaultAction(Child(1)) == S_OK && window->clicks == 0,
                 "the default action waits for the window's turn");
    PumpFor(200);
    all &= Check(window->clicks == 1, "then it clicks once");
    BSTR name = nullptr;
    // Child 3 lies beyond the two children, and name must stay null.
    all &= Check(object->get_accName(Child(3), &name) == E_INVALIDARG && !name,
                 "a child id out of range");

    // The window and every control go; the reader still holds the object.
    ::DestroyWindow(hwnd);
    // The C++ window object is destroyed after its HWND, while this process still holds the
    // accessible object.
    window.reset();
    // Starting at 7 proves that the call writes 0 rather than leaving the value untouched.
    LONG count = 7;
    all &= Check(object->get_accChildCount(&count) == CO_E_OBJNOTCONNECTED && count == 0,
                 "after the window: not connected");
    all &= Check(object->get_accName(Child(1), &name) == CO_E_OBJNOTCONNECTED && !name,
                 "after the window: no name");
    all &= Check(object->accDoDefaultAction(Child(1)) == CO_E_OBJNOTCONNECTED,
                 "after the window: no action");
    // The AddRef/Release pair checks that reference counting still works on the disconnected
    // object. The last Release drops the reference ClientObject returned.
    object->AddRef();
    object->Release();
    object->Release();
    return all ? 0 : 1;
}

}  // namespace

// COM is initialised for the whole run because the oleacc calls need it. An unknown command, or a
// wrong argument count with a found window, keeps status 3. A title with no top-level window gives
// 2.
int wmain(int argc, wchar_t** argv) {
    ::CoInitialize(nullptr);
    int status = 3;
    if (argc == 2 && std::wcscmp(argv[1], L"lifetime") == 0) {
        status = Lifetime();
    } else if (argc >= 3) {
        HWND window = ::FindWindowW(nullptr, argv[2]);
        if (!window)
            status = 2;
        else if (std::wcscmp(argv[1], L"list") == 0)
            status = List(window);
        else if (std::wcscmp(argv[1], L"press") == 0 && argc == 4)
            status = Press(window, argv[3]);
        else if (std::wcscmp(argv[1], L"events") == 0 && argc == 4)
            status = Events(window, static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    }
    // Output is flushed before COM is shut down and the process exits.
    std::fflush(stdout);
    ::CoUninitialize();
    return status;
}
