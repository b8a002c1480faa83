// Test program for the Wine tests: runs a command with its standard error on a console of its
// own and prints what that console then shows, one line per row, trailing blanks cut, in
// UTF-8; exits with the command's exit status. The console's output code page is set to 437,
// which holds no Cyrillic or CJK character, so that text shows as it is only if it was
// written as UTF-16.
//   console_capture PROGRAM [ARGUMENT...]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCannotRun = 120;
constexpr SHORT kColumns = 400;
constexpr SHORT kRows = 50;

int cannot(const char* what) {
    std::fprintf(stderr, "console_capture: %s failed: error %lu\n", what, GetLastError());
    return kCannotRun;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// The command line of the arguments, each quoted (none of the tests' holds a quote).
std::wstring commandLine(int argc, wchar_t* argv[]) {
    std::wstring line;
    for (int i = 1; i < argc; ++i)
        line += L"\"" + std::wstring(argv[i]) + L"\" ";
    return line;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: console_capture PROGRAM [ARGUMENT...]\n");
        return kCannotRun;
    }
    FreeConsole();
    if (!AllocConsole()) return cannot("AllocConsole");
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return cannot("opening CONOUT$");
    // Wide enough that no report line wraps.
    if (!SetConsoleScreenBufferSize(console, COORD{kColumns, kRows}))
        return cannot("SetConsoleScreenBufferSize");
    if (!SetConsoleOutputCP(437)) return cannot("SetConsoleOutputCP");

    std::wstring command = commandLine(argc, argv);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = console;
    startup.hStdError = console;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        return cannot("CreateProcessW");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = kCannotRun;
    GetExitCodeProcess(process.hProcess, &status);

    CONSOLE_SCREEN_BUFFER_INFO info = {};
    if (!GetConsoleScreenBufferInfo(console, &info)) return cannot("GetConsoleScreenBufferInfo");
    // The rows written to: up to the cursor's, and its own only when it holds text.
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(kColumns), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, line.data(), kColumns, COORD{0, row}, &read);
        line.resize(read);
        line.erase(line.find_last_not_of(L' ') + 1);
        if (row == info.dwCursorPosition.Y && line.empty()) break;
        std::printf("%s\n", utf8(line).c_str());
    }
    return static_cast<int>(status);
}
