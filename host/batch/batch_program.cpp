// The batch host's program: arguments, the run of each item, exit status (see
// batch_program.h).
#include "batch_program.h"

#include "batch_session.h"
#include "plugin_search.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string usage() {
    const std::string buildFolder = qel::batch::buildPluginFolder();
    return "usage: qelhost [-c \"COMMANDS\"]... [SCRIPT.mel | -]...\n"
           "Runs MEL commands (-c), script files and standard input (-) against the stand-in "
           "host,\nin the order given.\n"
           "  -c COMMANDS   run the text as given directly\n"
           "  -             read commands from standard input and run them as -c does\n"
           "  -h, --help    show this help and the commands\n"
           "  --            what follows are script files, even if they start with '-'\n"
           "Environment:\n"
           "  MAYA_PLUG_IN_PATH  folders where loadPlugin NAME and scene files' requires find "
           "plug-ins;\n"
           "                     when unset or empty, only the build's plug-in folder:\n"
           "                     " +
           (buildFolder.empty() ? std::string("(none)") : buildFolder) +
           "\n"
           "  MAYA_SCRIPT_PATH   folders for source and for a procedure NAME found as NAME.mel\n"
           "Exit status: 0 all succeeded, 1 some had an error (one shown for a plug-in's command\n"
           "counts), 2 bad usage.\n";
}

// The command table, wrapped to the width of a terminal.
std::string commandList(const std::vector<std::string>& names) {
    std::string out = "Commands:", line;
    for (const std::string& name : names) {
        if (!line.empty() && line.size() + 1 + name.size() > 76) {
            out += "\n " + line;
            line.clear();
        }
        line += " " + name;
    }
    if (!line.empty()) out += "\n " + line;
    return out + "\n";
}

// Output that could not be written (a full disk, say) is a failure like an error is: false
// with the message on stderr.
bool outputWritten() {
    errno = 0;
    std::cout.flush();
    int flushError = !std::cout ? errno : 0;
    if (std::fflush(stdout) != 0) flushError = errno;
    if (std::cout && flushError == 0 && !std::ferror(stdout)) return true;
    std::cerr << "qelhost: cannot write the output: "
              << (flushError != 0 ? std::strerror(flushError) : "write error") << "\n";
    return false;
}

enum class Kind { Commands, Script, StandardInput };

struct Item {
    Kind kind;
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
            Session session(std::cout, std::cerr);
            if (addCommands) addCommands(session);
            std::cout << usage() << commandList(session.interpreter().commandNames());
            return outputWritten() ? 0 : 1;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "-") {
            items.push_back({Kind::StandardInput, {}});
        } else if (!optionsEnded && arg == "-c") {
            if (i + 1 >= argc) {
                std::cerr << "qelhost: -c needs the commands to run\n" << usage();
                return 2;
            }
            items.push_back({Kind::Commands, argv[++i]});
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::cerr << "qelhost: unknown option " << arg << "\n" << usage();
            return 2;
        } else {
            items.push_back({Kind::Script, arg});
        }
    }
    if (items.empty()) {
        std::cerr << "qelhost: nothing to run\n" << usage();
        return 2;
    }

    bool allSucceeded = true;
    {
        Session session(std::cout, std::cerr);
        if (addCommands) addCommands(session);
        for (const Item& item : items) {
            bool ok = false;
            switch (item.kind) {
            case Kind::Commands:
                ok = session.runCommands(item.text);
                break;
            case Kind::Script:
                ok = session.runScriptFile(item.text);
                break;
            case Kind::StandardInput: {
                const std::string text{std::istreambuf_iterator<char>(std::cin),
                                       std::istreambuf_iterator<char>()};
                if (std::cin.bad()) {
                    std::cerr << "qelhost: cannot read the standard input\n";
                } else {
                    ok = session.runCommands(text);
                }
                break;
            }
            }
            allSucceeded = allSucceeded && ok;
        }
    }
    if (!outputWritten()) return 1;
    return allSucceeded ? 0 : 1;
}

} // namespace qel::batch
