// about, getenv, putenv, exists, whatIs and workspace: what scripts ask of the program, its
// process and the script language before they do their work.
#include "batch_commands.h"
#include "batch_session.h"

#include <maya/MTypes.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace qel::batch {

using mel::MelError;

namespace {

// The platform the program was built for, as the host's about names it.
#if defined(_WIN32)
constexpr const char* kOperatingSystem = "win64";
constexpr bool kLinux = false, kWindows = true, kMac = false;
#elif defined(__APPLE__)
constexpr const char* kOperatingSystem = "mac";
constexpr bool kLinux = false, kWindows = false, kMac = true;
#else
constexpr const char* kOperatingSystem = "linux64";
constexpr bool kLinux = true, kWindows = false, kMac = false;
#endif

// The release whose API this stand-in is: API 500 is release "5.0".
std::string versionText() {
    return std::to_string(MAYA_API_VERSION / 100) + "." +
           std::to_string(MAYA_API_VERSION % 100 / 10);
}

std::string localTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32] = {};
    return std::strftime(text, sizeof text, format, &local) != 0 ? text : "";
}

struct AboutFlag {
    const char* longName;
    const char* shortName;
    Value (*answer)();
};

const AboutFlag kAboutFlags[] = {
    {"apiVersion", "api", [] { return Value::ofInt(MAYA_API_VERSION); }},
    {"batch", "b", [] { return Value::ofInt(1); }},
    {"version", "v", [] { return Value::ofString(versionText()); }},
    {"operatingSystem", "os", [] { return Value::ofString(kOperatingSystem); }},
    {"linux", "li", [] { return Value::ofInt(kLinux ? 1 : 0); }},
    {"linux64", "l64", [] { return Value::ofInt(kLinux ? 1 : 0); }},
    {"windows", "win", [] { return Value::ofInt(kWindows ? 1 : 0); }},
    {"win64", "w64", [] { return Value::ofInt(kWindows ? 1 : 0); }},
    {"ntOS", "nt", [] { return Value::ofInt(kWindows ? 1 : 0); }},
    {"macOS", "mac", [] { return Value::ofInt(kMac ? 1 : 0); }},
    {"macOSx86", "x86", [] { return Value::ofInt(kMac ? 1 : 0); }},
    {"macOSppc", "ppc", [] { return Value::ofInt(0); }},
    {"irix", "ir", [] { return Value::ofInt(0); }},
    {"is64", "x64", [] { return Value::ofInt(1); }},
    {"currentDate", "cd", [] { return Value::ofString(localTimeText("%Y/%m/%d")); }},
    {"currentTime", "ct", [] { return Value::ofString(localTimeText("%H:%M:%S")); }},
};

// One flag, one answer; without a flag, the version.
CommandResult aboutCommand(const CommandArgs& args, Interpreter&) {
    const AboutFlag* asked = nullptr;
    for (const AboutFlag& flag : kAboutFlags) {
        if (!args.has(flag.longName)) continue;
        if (asked) throw MelError("about takes one flag at a time.");
        asked = &flag;
    }
    return CommandResult::ok(asked ? asked->answer() : Value::ofString(versionText()));
}

// The variables of this process only: what putenv sets, getenv, source and loadPlugin then
// see (MAYA_SCRIPT_PATH, MAYA_PLUG_IN_PATH), and nothing outside it.
CommandResult getenvCommand(const CommandArgs& args, Interpreter&) {
    const char* value = std::getenv(args.at(0).text().c_str());
    return CommandResult::ok(Value::ofString(value ? value : ""));
}

CommandResult putenvCommand(const CommandArgs& args, Interpreter&) {
    const std::string& name = args.at(0).text();
    if (name.empty() || name.find('=') != std::string::npos)
        throw MelError("putenv: \"" + name +
                       "\" is no environment variable name (it is empty or has \"=\").");
#if defined(_WIN32)
    const bool set = _putenv_s(name.c_str(), args.at(1).text().c_str()) == 0;
#else
    const bool set = setenv(name.c_str(), args.at(1).text().c_str(), 1) == 0;
#endif
    if (!set) throw MelError("putenv: cannot set \"" + name + "\".");
    return CommandResult::ok();
}

CommandResult existsCommand(const CommandArgs& args, Interpreter& in) {
    using Kind = Interpreter::NameDescription::Kind;
    const Kind kind = in.describe(args.at(0).text()).kind;
    return CommandResult::ok(
        Value::ofInt(kind == Kind::Command || kind == Kind::Procedure || kind == Kind::Script));
}

// The host's answers, word for word.
CommandResult whatIsCommand(const CommandArgs& args, Interpreter& in) {
    using Kind = Interpreter::NameDescription::Kind;
    const Interpreter::NameDescription name = in.describe(args.at(0).text());
    switch (name.kind) {
    case Kind::Command:
        return CommandResult::ok(Value::ofString("Command"));
    case Kind::Procedure:
        return CommandResult::ok(Value::ofString(name.detail.empty()
                                                     ? "Mel procedure entered interactively."
                                                     : "Mel procedure found in: " + name.detail));
    case Kind::Script:
        return CommandResult::ok(Value::ofString("Script found in: " + name.detail));
    case Kind::Variable:
        return CommandResult::ok(Value::ofString(name.detail + " variable"));
    case Kind::Unknown:
        break;
    }
    return CommandResult::ok(Value::ofString("Unknown"));
}

// The project is the current folder: this host keeps no workspace file nor file rules.
std::string workspaceRoot() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) throw MelError("workspace: cannot find the current folder: " + ec.message() + ".");
    return here.generic_string();
}

CommandResult workspaceCommand(const CommandArgs& args, Interpreter&) {
    const std::string root = workspaceRoot();
    const bool atTop = !root.empty() && root.back() == '/';
    if (args.has("expandName") && !args.has("query")) {
        const std::filesystem::path name(args.value("expandName").text());
        if (name.is_absolute()) return CommandResult::ok(Value::ofString(name.generic_string()));
        return CommandResult::ok(Value::ofString(
            name.empty() ? root : root + (atTop ? "" : "/") + name.generic_string()));
    }
    const int asked = (args.has("rootDirectory") ? 1 : 0) + (args.has("fullName") ? 1 : 0) +
                      (args.has("shortName") ? 1 : 0);
    if (!args.has("query") || asked != 1)
        throw MelError("workspace takes -query with one of -rootDirectory, -fullName or "
                       "-shortName, or -expandName NAME (the project is the current folder).");
    if (args.has("rootDirectory"))
        return CommandResult::ok(Value::ofString(atTop ? root : root + "/"));
    if (args.has("fullName")) return CommandResult::ok(Value::ofString(root));
    return CommandResult::ok(
        Value::ofString(std::filesystem::path(root).filename().generic_string()));
}

} // namespace

void registerSystemCommands(Session& session) {
    Interpreter& in = session.interpreter();
    std::vector<mel::FlagSpec> aboutFlags;
    for (const AboutFlag& flag : kAboutFlags)
        aboutFlags.push_back({flag.longName, flag.shortName, 0});
    in.registerCommand("about", CommandSpec{std::move(aboutFlags), 0, 0}, aboutCommand);
    in.registerCommand("getenv", CommandSpec{{}, 1, 1}, getenvCommand);
    in.registerCommand("putenv", CommandSpec{{}, 2, 2}, putenvCommand);
    in.registerCommand("exists", CommandSpec{{}, 1, 1}, existsCommand);
    in.registerCommand("whatIs", CommandSpec{{}, 1, 1}, whatIsCommand);
    in.registerCommand("workspace",
                       CommandSpec{{{"query", "q", 0},
                                    {"rootDirectory", "rd", 0},
                                    {"fullName", "fn", 0},
                                    {"shortName", "sn", 0},
                                    {"expandName", "en", 1}},
                                   0,
                                   0,
                                   /*queryable=*/true},
                       workspaceCommand);
}

} // namespace qel::batch
