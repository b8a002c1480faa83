// file: -new, -rename, -save (-type "mayaAscii"), -open, and -query -sceneName (-shortName).
#include "batch_commands.h"
#include "batch_session.h"
#include "file_output.h"
#include "mel_script_files.h"
#include "scene_file_writer.h"
#include "scene_open.h"

#include <qelhost/scene.h>

#include <filesystem>
#include <memory>
#include <new>

namespace qel::batch {

using mel::MelError;

namespace {

const char* const kAsciiType = "mayaAscii";

CommandResult fileCommand(Session& session, const CommandArgs& args) {
    int actions = 0;
    for (const char* flag : {"new", "rename", "save", "open", "query"})
        if (args.has(flag)) ++actions;
    if (actions != 1)
        throw MelError(
            "file takes one of -new, -rename NAME, -save, -open FILE or -query -sceneName.");
    if (args.has("type") && args.value("type").text() != kAsciiType)
        throw MelError("Unsupported file type \"" + args.value("type").text() +
                       "\": this host reads and writes \"mayaAscii\" only.");
    if (!args.has("open") && args.size() > 0) {
        const std::string extra = args.at(0).text();
        if (args.has("rename")) {
            const std::string name = args.value("rename").text();
            throw MelError("file -rename takes one name, and \"" + extra + "\" follows \"" + name +
                           "\": a name with spaces needs quotes (file -rename \"" + name + " " +
                           extra + "\").");
        }
        throw MelError("file: \"" + extra +
                       "\" is left over: only -open takes a file name at the end (name the "
                       "scene with -rename NAME).");
    }

    if (std::string why; (args.has("new") || args.has("open")) &&
                         qelhost::refusedInsidePluginCall(qelhost::HeldChange::ReplaceScene, &why))
        throw MelError(why);
    if (args.has("query")) {
        if (!args.has("sceneName")) throw MelError("file -query needs -sceneName.");
        if (args.has("shortName"))
            return CommandResult::ok(Value::ofString(
                std::filesystem::path(session.sceneName).filename().generic_string()));
        return CommandResult::ok(Value::ofString(session.sceneName));
    }
    if (args.has("new")) {
        session.newScene();
        return CommandResult::ok();
    }
    if (args.has("rename")) {
        const std::string name = args.value("rename").text();
        if (name.empty()) throw MelError("file -rename needs a file name.");
        session.sceneName = name;
        return CommandResult::ok(Value::ofString(name));
    }
    if (args.has("save")) {
        if (session.sceneName.empty())
            throw MelError("The scene has no file name yet: use file -rename first.");
        const std::string what = "Cannot save the scene to \"" + session.sceneName + "\"";
        std::string error;
        try {
            if (!files::replaceFileContents(session.sceneName,
                                            writeScene(session.document, session.sceneName), what,
                                            &error))
                throw MelError(error);
        } catch (const std::bad_alloc&) {
            // The scene's text is built in memory first; the file is then untouched.
            throw MelError(what + ": not enough memory");
        }
        if (args.has("shortName"))
            return CommandResult::ok(Value::ofString(
                std::filesystem::path(session.sceneName).filename().generic_string()));
        return CommandResult::ok(Value::ofString(session.sceneName));
    }
    // -open
    if (args.size() != 1) throw MelError("file -open needs a file name.");
    const std::string path = args.at(0).text();
    std::string reason;
    const auto text = mel::readScriptFile(path, &reason);
    if (!text) throw MelError("Cannot read the scene file \"" + path + "\": " + reason + ".");
    std::string error;
    if (!openScene(session, std::make_shared<const std::string>(std::move(*text)), path, &error))
        throw MelError(error);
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
                     {"sceneName", "sn", 0},
                     {"shortName", "shn", 0}},
                    0,
                    1},
        [&session](const CommandArgs& args, Interpreter&) { return fileCommand(session, args); });
}

} // namespace qel::batch
