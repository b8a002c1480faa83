// The batch host's program: arguments, the run of each item, exit status (see
// batch_program.h).
#include "batch_program.h"

#include "batch_session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: qelhost [-c \"COMMANDS\"]... [SCRIPT.mel]...\n"
    "Runs MEL commands (-c) and script files against the stand-in host, in the order given.\n"
    "  -c COMMANDS   run the text as given directly\n"
    "  -h, --help    show this help\n"
    "  --            what follows are script files, even if they start with '-'\n"
    "Environment: MAYA_PLUG_IN_PATH (loadPlugin by name), MAYA_SCRIPT_PATH (source).\n"
    "Exit status: 0 all succeeded, 1 some had an error, 2 bad usage.\n";

struct Item {
    bool isCommand;
    std::string text; // the commands, or the script's path
};

} // namespace

namespace qel::batch {

int runBatchHost(int argc, char** argv, const std::function<void(Session&)>& addCommands) {
    std::vector<Item> items;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && (arg == "-h" || arg == "--help")) {
            std::cout << kUsage;
            return 0;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "-c") {
            if (i + 1 >= argc) {
                std::cerr << "qelhost: -c needs the commands to run\n" << kUsage;
                return 2;
            }
            items.push_back({true, argv[++i]});
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::cerr << "qelhost: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            items.push_back({false, arg});
        }
    }
    if (items.empty()) {
        std::cerr << "qelhost: nothing to run\n" << kUsage;
        return 2;
    }

    bool allSucceeded = true;
    {
        Session session(std::cout, std::cerr);
        if (addCommands) addCommands(session);
        for (const Item& item : items) {
            const bool ok =
                item.isCommand ? session.runCommands(item.text) : session.runScriptFile(item.text);
            allSucceeded = allSucceeded && ok;
        }
    }
    // Output that could not be written (a full disk, say) is a failure like an error is.
    errno = 0;
    std::cout.flush();
    int flushError = !std::cout ? errno : 0;
    if (std::fflush(stdout) != 0) flushError = errno;
    if (!std::cout || flushError != 0 || std::ferror(stdout)) {
        std::cerr << "qelhost: cannot write the output: "
                  << (flushError != 0 ? std::strerror(flushError) : "write error") << "\n";
        return 1;
    }
    return allSucceeded ? 0 : 1;
}

} // namespace qel::batch
