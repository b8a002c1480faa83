#include "terminal.h"

#include <unistd.h>

namespace qel::imaging {

bool isTerminal(std::FILE* stream) {
    return stream && isatty(fileno(stream)) == 1;
}

} // namespace qel::imaging
