#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace envedit {

// How a command line (the arguments after the program name) is taken.
enum class CommandKind {
    Pairs, // NAME VALUE pairs, at least one
    Help,  // a help option alone: the usage is shown and nothing else done
    Usage, // no pair, or an argument left without its partner: nothing is done
};
CommandKind commandKind(const std::vector<std::u16string>& args);

// The one usage line, and the help that starts with it; each line ends in '\n'.
extern const char* const kUsageLine;
extern const char* const kHelpText;

// Why `name` may not become a machine-wide variable's name, or empty when it may: Windows
// cannot hold it as an environment variable's name, or it is an option misplaced, or it
// holds what a split command line leaves behind.
std::string nameProblem(std::u16string_view name);

// Why `value` cannot be toggled as one entry, or empty when it can.
std::string valueProblem(std::u16string_view value);

} // namespace envedit
