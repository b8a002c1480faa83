// Test program for the Wine tests: top-level windows that keep a broadcast waiting.
//   stalling_window hung COUNT  COUNT windows whose thread stops taking messages; prints
//                               "hung" once the system takes every one of them for hung.
//   stalling_window slow        one window that prints "ready", then, when WM_SETTINGCHANGE
//                               comes, prints "received" and answers only when told to.
// Either way the program is told to end, and to answer, by the end of its standard input;
// it gives up by itself after a time-out, so that a test that fails leaves nothing behind.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kGiveUpMs = 120000;
constexpr DWORD kHungPollMs = 50;
constexpr int kDone = 0;
constexpr int kUsage = 2;
constexpr int kNoWindow = 3;
constexpr int kNeverHung = 4;

HANDLE inputEnded = nullptr;

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Reads standard input to its end, then sets `inputEnded`.
DWORD WINAPI readInputToEnd(void*) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read != 0) {
    }
    SetEvent(inputEnded);
    return 0;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTINGCHANGE && GetWindowLongPtrA(window, GWLP_USERDATA) != 0) {
        say("received");
        // Answers only once the test says so: the sender waits as long as it is willing to.
        WaitForSingleObject(inputEnded, kGiveUpMs);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeWindow() {
    // A top-level window, never shown: broadcasts reach it, message-only windows they skip.
    return CreateWindowExA(0, "StallingWindow", "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

struct HungWatch {
    std::vector<HWND> windows;
    bool allHung = false;
};

// Waits until the system takes every window for hung, says so, then waits for the input to
// end: the windows' own thread meanwhile takes no message.
DWORD WINAPI watchUntilHung(void* parameter) {
    auto* watch = static_cast<HungWatch*>(parameter);
    for (DWORD waited = 0; waited < kGiveUpMs; waited += kHungPollMs) {
        bool all = true;
        for (const HWND window : watch->windows)
            all = all && IsHungAppWindow(window);
        if (all) {
            watch->allHung = true;
            say("hung");
            return readInputToEnd(nullptr);
        }
        Sleep(kHungPollMs);
    }
    say("not hung");
    SetEvent(inputEnded);
    return 0;
}

int runHung(int count) {
    HungWatch watch;
    for (int i = 0; i < count; ++i) {
        const HWND window = makeWindow();
        if (window == nullptr) return kNoWindow;
        watch.windows.push_back(window);
    }
    // Once: the windows have been created and seen, and the thread never asks again.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    const HANDLE watcher = CreateThread(nullptr, 0, watchUntilHung, &watch, 0, nullptr);
    if (watcher == nullptr) return kNoWindow;
    WaitForSingleObject(inputEnded, kGiveUpMs);
    WaitForSingleObject(watcher, kGiveUpMs);
    return watch.allHung ? kDone : kNeverHung;
}

int runSlow() {
    const HWND window = makeWindow();
    if (window == nullptr) return kNoWindow;
    SetWindowLongPtrA(window, GWLP_USERDATA, 1);
    if (CreateThread(nullptr, 0, readInputToEnd, nullptr, 0, nullptr) == nullptr) return kNoWindow;
    SetTimer(window, 1, kGiveUpMs, nullptr);
    say("ready");
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) break;
        DispatchMessageA(&message);
    }
    return kDone;
}

} // namespace

int main(int argc, char* argv[]) {
    inputEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "StallingWindow";
    if (inputEnded == nullptr || RegisterClassA(&windowClass) == 0) return kNoWindow;
    if (argc == 3 && std::strcmp(argv[1], "hung") == 0) return runHung(std::atoi(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "slow") == 0) return runSlow();
    std::fprintf(stderr, "usage: stalling_window hung COUNT | slow\n");
    return kUsage;
}
