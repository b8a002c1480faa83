#include "env_flow.h"
#include "system_win32_calls.h"
#include "win32_console.h"
#include "win32_env_store.h"

#include <ostream>
#include <string>
#include <vector>

// wmain: the C runtime splits the UTF-16 command line, so no character of a name or value is
// lost to the ANSI code page.
int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) {
        std::u16string& arg = args.emplace_back();
        for (const wchar_t* unit = argv[i]; *unit != L'\0'; ++unit)
            arg.push_back(static_cast<char16_t>(*unit));
    }
    envedit::SystemWin32Calls calls;
    envedit::Win32EnvStore store(calls);
    envedit::StdLineBuffer stdoutLines(envedit::StdLineBuffer::Stream::Output);
    envedit::StdLineBuffer stderrLines(envedit::StdLineBuffer::Stream::Error);
    std::ostream out(&stdoutLines);
    std::ostream errors(&stderrLines);
    return envedit::runEnvedit(store, args, out, errors);
}
