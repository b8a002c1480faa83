#include "env_flow.h"
#include "win32_env_store.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // The C runtime has split the command line; the arguments are bytes of the ANSI code page.
    std::vector<std::string> args;
    if (argc > 1) args.assign(argv + 1, argv + argc);
    envedit::Win32EnvStore store;
    return envedit::runEnvedit(store, args, std::cerr);
}
