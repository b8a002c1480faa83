// Whether a stream goes to a terminal (the platform's own call lives in terminal_posix.cpp).
#pragma once

#include <cstdio>

namespace qel::imaging {

bool isTerminal(std::FILE* stream);

} // namespace qel::imaging
