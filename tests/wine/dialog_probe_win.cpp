// dialog_probe thread-call: drives RunOnWindowThread from a worker: the action runs on the
//   window's thread while that thread pumps messages, and a request to a window that is gone
//   returns at once without running. One line per case; exit code 0 when all hold.
// dialog_probe minimize TITLE: minimises the top-level window TITLE.
// dialog_probe iconic TITLE: prints "iconic" or "shown" for the window TITLE.
// dialog_probe size TITLE: prints "WIDTHxHEIGHT" of the window TITLE as Windows has it (the X
//   window is cut to the screen).
// These end with exit code 2 when there is no such window.

#include <cstdio>
#include <cwchar>

#include "platform/win32_api.h"
#include "ui/window/window_thread_call_win.h"

namespace {

LRESULT CALLBACK ProbeWindow(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == ui::kWmRunOnWindowThread)
        return ui::RunWindowThreadRequest(lparam);
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

struct Request {
    HWND window;
    DWORD ran_on = 0;
    bool delivered = false;
};

DWORD WINAPI Worker(LPVOID parameter) {
    auto* request = static_cast<Request*>(parameter);
    request->delivered = ui::RunOnWindowThread(
        request->window, [request] { request->ran_on = ::GetCurrentThreadId(); });
    return 0;
}

// Runs one worker request, pumping this thread's messages until the worker has ended.
bool RunWorker(Request* request, DWORD timeout_ms) {
    HANDLE worker = ::CreateThread(nullptr, 0, Worker, request, 0, nullptr);
    const DWORD start = ::GetTickCount();
    bool ended = false;
    while (!ended && ::GetTickCount() - start < timeout_ms) {
        const DWORD wait =
            ::MsgWaitForMultipleObjects(1, &worker, FALSE, 100, QS_ALLINPUT | QS_SENDMESSAGE);
        ended = wait == WAIT_OBJECT_0;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    ::CloseHandle(worker);
    return ended;
}

}  // namespace

int ThreadCall() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ProbeWindow;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ThreadCallProbe";
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowW(L"ThreadCallProbe", L"probe", WS_OVERLAPPED, 0, 0, 10, 10,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    bool all = true;

    Request live{window};
    const bool live_ended = RunWorker(&live, 10000);
    const bool on_window_thread = live.ran_on == ::GetCurrentThreadId();
    std::printf("live window: ended=%d delivered=%d on_window_thread=%d\n", live_ended,
                live.delivered, on_window_thread);
    all = all && live_ended && live.delivered && on_window_thread;

    Request direct{window};
    direct.delivered =
        ui::RunOnWindowThread(window, [&direct] { direct.ran_on = ::GetCurrentThreadId(); });
    std::printf("same thread: delivered=%d\n", direct.delivered);
    all = all && direct.delivered && direct.ran_on == ::GetCurrentThreadId();

    // The message number from elsewhere, with an address no caller waits on, runs nothing.
    const LRESULT forged = ::SendMessageW(window, ui::kWmRunOnWindowThread, 0, 0x1234);
    std::printf("forged request: answered=%d\n", static_cast<int>(forged));
    all = all && forged == 0;

    ::DestroyWindow(window);
    Request gone{window};
    const bool gone_ended = RunWorker(&gone, 10000);
    std::printf("window gone: ended=%d delivered=%d ran=%d\n", gone_ended, gone.delivered,
                gone.ran_on != 0);
    all = all && gone_ended && !gone.delivered && gone.ran_on == 0;
    return all ? 0 : 1;
}

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"thread-call") == 0)
        return ThreadCall();
    if (argc != 3)
        return 3;
    HWND window = ::FindWindowW(nullptr, argv[2]);
    if (window == nullptr)
        return 2;
    if (std::wcscmp(argv[1], L"minimize") == 0) {
        ::ShowWindow(window, SW_MINIMIZE);
        return 0;
    }
    if (std::wcscmp(argv[1], L"size") == 0) {
        RECT rect;
        if (!::GetWindowRect(window, &rect))
            return 1;
        std::printf("%ldx%ld\n", rect.right - rect.left, rect.bottom - rect.top);
        return 0;
    }
    std::printf("%s\n", ::IsIconic(window) ? "iconic" : "shown");
    return 0;
}
