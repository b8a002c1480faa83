#pragma once

#include <streambuf>
#include <string>

namespace envedit {

// A standard stream (output or error) for lines in UTF-8: on a console each line is written
// as UTF-16 (WriteConsoleW), so that every character shows whatever the console's code page;
// to a file or pipe the UTF-8 bytes go as they are, with Windows line ends.
class StdLineBuffer final : public std::streambuf {
public:
    enum class Stream { Output, Error };
    explicit StdLineBuffer(Stream stream) : stream_(stream) {}
    ~StdLineBuffer() override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void writeLine();

    Stream stream_;
    std::string line_;
};

} // namespace envedit
