// Test program for the Wine tests: a hidden top-level window that prints the first
// WM_SETTINGCHANGE it receives, then exits. It prints "ready" once the window exists, so the
// test knows when a broadcast can reach it, and gives up after a time-out.
#include <windows.h>

#include <cstdio>

namespace {

constexpr UINT_PTR kTimeoutTimer = 1;
constexpr UINT kTimeoutMs = 300000; // a loaded machine may take long to start a run
constexpr int kReceived = 0;
constexpr int kNothingReceived = 2;
constexpr int kNoWindow = 3;

int exitCode = kNothingReceived;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTINGCHANGE) {
        const char* section = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "(null)";
        std::printf("WM_SETTINGCHANGE wParam=%llu lParam=%s\n",
                    static_cast<unsigned long long>(wParam), section);
        exitCode = kReceived;
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_TIMER && wParam == kTimeoutTimer) {
        std::printf("no WM_SETTINGCHANGE within %u ms\n", kTimeoutMs);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int main() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "SettingChangeRecorder";
    if (RegisterClassA(&windowClass) == 0) {
        std::printf("RegisterClassA failed: error %lu\n", GetLastError());
        return kNoWindow;
    }
    // A top-level window, never shown: broadcasts reach it, message-only windows they skip.
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 1, 1,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) {
        std::printf("CreateWindowExA failed: error %lu\n", GetLastError());
        return kNoWindow;
    }
    SetTimer(window, kTimeoutTimer, kTimeoutMs, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    std::fflush(stdout);
    DestroyWindow(window);
    return exitCode;
}
