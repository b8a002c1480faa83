#pragma once

#include <streambuf>
#include <string>

namespace envedit {

// The standard error stream for report lines in UTF-8: on a console each line is written as
// UTF-16 (WriteConsoleW), so that every character shows whatever the console's code page;
// to a file or pipe the UTF-8 bytes go as they are, with Windows line ends.
class StderrLineBuffer final : public std::streambuf {
public:
    ~StderrLineBuffer() override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void writeLine();

    std::string line_;
};

} // namespace envedit
