// file: -new, -rename, -save (-type "mayaAscii"), -open, and -query -sceneName.
#include "batch_commands.h"
#include "batch_session.h"
#include "file_output.h"
#include "mel_script_files.h"
#include "scene_file_writer.h"
#include "scene_open.h"

#include <memory>
#include <new>

namespace qel::batch {

namespace {

const char* const kAsciiType = "mayaAscii";

CommandResult fileCommand(Session& session, const CommandArgs& args) {
    int actions = 0;
    for (const char* flag : {"new", "rename", "save", "open", "query"})
        if (args.has(flag)) ++actions;
    if (actions != 1)
        return CommandResult::error(
            "file takes one of -new, -rename NAME, -save, -open FILE or -query -sceneName.");
    if (args.has("type") && args.value("type").text() != kAsciiType)
        return CommandResult::error("Unsupported file type \"" + args.value("type").text() +
                                    "\": this host reads and writes \"mayaAscii\" only.");
    if (!args.has("open") && args.size() > 0)
        return CommandResult::error("file: a file name goes with -open (or -rename NAME).");

    if ((args.has("new") || args.has("open")) && session.insidePluginCall())
        return CommandResult::error("The scene cannot be replaced from a command that a plug-in "
                                    "runs.");
    if (args.has("query")) {
        if (!args.has("sceneName")) return CommandResult::error("file -query needs -sceneName.");
        return CommandResult::ok(Value::ofString(session.sceneName));
    }
    if (args.has("new")) {
        session.newScene();
        return CommandResult::ok();
    }
    if (args.has("rename")) {
        const std::string name = args.value("rename").text();
        if (name.empty()) return CommandResult::error("file -rename needs a file name.");
        session.sceneName = name;
        return CommandResult::ok(Value::ofString(name));
    }
    if (args.has("save")) {
        if (session.sceneName.empty())
            return CommandResult::error("The scene has no file name yet: use file -rename first.");
        const std::string what = "Cannot save the scene to \"" + session.sceneName + "\"";
        std::string error;
        try {
            if (!files::replaceFileContents(session.sceneName,
                                            writeScene(session.document, session.sceneName), what,
                                            &error))
                return CommandResult::error(error);
        } catch (const std::bad_alloc&) {
            // The scene's text is built in memory first; the file is then untouched.
            return CommandResult::error(what + ": not enough memory");
        }
        return CommandResult::ok(Value::ofString(session.sceneName));
    }
    // -open
    if (args.size() != 1) return CommandResult::error("file -open needs a file name.");
    const std::string path = args.at(0).text();
    std::string reason;
    const auto text = mel::readScriptFile(path, &reason);
    if (!text)
        return CommandResult::error("Cannot read the scene file \"" + path + "\": " + reason + ".");
    std::string error;
    if (!openScene(session, std::make_shared<const std::string>(std::move(*text)), path, &error))
        return CommandResult::error(error);
    return CommandResult::ok(Value::ofString(path));
}

} // namespace

void registerFileCommands(Session& session) {
    session.interpreter().registerCommand(
        "file",
        CommandSpec{{{"force", "f", 0},
                     {"new", "new", 0},
                     {"rename", "rn", 1},
                     {"save", "s", 0},
                     {"type", "typ", 1},
                     {"open", "o", 0},
                     {"query", "q", 0},
                     {"sceneName", "sn", 0}},
                    0,
                    1},
        [&session](const CommandArgs& args, Interpreter&) { return fileCommand(session, args); });
}

} // namespace qel::batch
