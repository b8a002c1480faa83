#include "command_line.h"

#include "message_text.h"
#include "toggle_rule.h"

#include <algorithm>
#include <array>

namespace envedit {

const char* const kUsageLine = "usage: envedit NAME VALUE [NAME VALUE ...]\n";
const char* const kHelpText =
    "usage: envedit NAME VALUE [NAME VALUE ...]\n"
    "Toggles each VALUE as an entry of the machine-wide environment variable NAME: takes it\n"
    "out where it is an entry already, appends it after a ';' otherwise, then tells running\n"
    "programs. Run it as administrator. Exit status 0: every pair done; 1: a pair not done\n"
    "(one line each on stderr); 2: the arguments are not NAME VALUE pairs.\n";

namespace {

bool isHelpOption(std::u16string_view arg) {
    static constexpr std::array<std::u16string_view, 4> kHelp = {u"/?", u"-?", u"-h", u"--help"};
    return std::find(kHelp.begin(), kHelp.end(), arg) != kHelp.end();
}

// The C runtime splits the command line at blanks outside quotes, and \" stands for a quote.
// A quoted path that ends in a backslash ("C:\Tools\") thus escapes its closing quote, and
// the arguments after it, blanks and all, end up in this one argument after a '"'. Neither a
// variable name nor a path entry holds a quote before a blank.
bool holdsSwallowedArguments(std::u16string_view arg) {
    for (std::size_t quote = arg.find(u'"'); quote != std::u16string_view::npos;
         quote = arg.find(u'"', quote + 1)) {
        if (quote + 1 < arg.size() && (arg[quote + 1] == u' ' || arg[quote + 1] == u'\t'))
            return true;
    }
    return false;
}

const char* const kSwallowed =
    "it holds '\"' before a blank, as when a quoted path ending in \\\" took the arguments "
    "after it into one (write the path without its last backslash)";

} // namespace

CommandKind commandKind(const std::vector<std::u16string>& args) {
    if (args.size() == 1 && isHelpOption(args.front())) return CommandKind::Help;
    if (args.empty() || args.size() % 2 != 0) return CommandKind::Usage;
    return CommandKind::Pairs;
}

std::string nameProblem(std::u16string_view name) {
    if (name.empty()) return "a variable needs a name";
    if (name.find(u'=') != std::u16string_view::npos) return "a variable name cannot hold '='";
    if (std::any_of(name.begin(), name.end(), isUnsafeToShow))
        return "a variable name cannot hold control characters or line separators";
    if (name.front() == u'-' || name.front() == u'/')
        return "a name that starts with '-' or '/' is taken for an option, and envedit has "
               "none but /? alone";
    if (holdsSwallowedArguments(name)) return kSwallowed;
    return {};
}

std::string valueProblem(std::u16string_view value) {
    switch (entryProblem(value)) {
    case EntryProblem::Empty:
        return "the value is empty, no entry to add or take out";
    case EntryProblem::HoldsSeparator:
        return "the value holds ';': give each entry as a pair of its own";
    case EntryProblem::None:
        break;
    }
    if (holdsSwallowedArguments(value)) return kSwallowed;
    return {};
}

} // namespace envedit
