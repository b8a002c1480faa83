#include "win32_console.h"

#include "utf.h"

#include <windows.h>

namespace envedit {

StdLineBuffer::~StdLineBuffer() {
    sync();
}

StdLineBuffer::int_type StdLineBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    if (ch == '\n') {
        writeLine();
    } else {
        line_.push_back(ch);
    }
    return c;
}

int StdLineBuffer::sync() {
    if (!line_.empty()) writeLine();
    return 0;
}

void StdLineBuffer::writeLine() {
    const HANDLE handle =
        GetStdHandle(stream_ == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    const std::string line = line_ + "\r\n";
    line_.clear();
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::u16string wide = utf16FromUtf8(line);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

} // namespace envedit
