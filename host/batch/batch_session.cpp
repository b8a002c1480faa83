#include "batch_session.h"

#include "batch_commands.h"
#include "open_files.h"

#include <qelhost/commands.h>
#include <qelhost/plugins.h>
#include <qelhost/scene.h>

#include <set>
#include <string_view>

namespace qel::batch {

// The host's commands that change the scene, its file or what is loaded (file -query
// included: the command is refused as a whole), and those tools added.
bool Session::changesTheScene(std::string_view command) const {
    static const std::set<std::string_view> changing = {
        "createNode", "delete",     "setAttr",      "connectAttr", "disconnectAttr",
        "file",       "loadPlugin", "unloadPlugin", "rename",      "lockNode"};
    return changing.count(command) != 0 || sceneChanging_.count(command) != 0;
}

Session::Session(std::ostream& out, std::ostream& err)
    : openFiles_(std::make_unique<OpenFiles>()), interpreter_(out, err), bridge_(interpreter_) {
    registerPluginCommands(*this);
    registerNodeCommands(*this);
    registerAttributeCommands(*this);
    registerQueryCommands(*this);
    registerSceneQueryCommands(*this);
    registerFileCommands(*this);
    registerSystemCommands(*this);
    registerTimeCommands(*this);
    registerInterfaceCommands(*this);
    registerFileIoCommands(*this);
    registerUndoCommands(*this);
    interpreter_.setCommandGuard([this](std::string_view command) {
        return opening_ > 0 && insidePluginCall() && changesTheScene(command)
                   ? std::string("The scene cannot be changed from a command that a plug-in "
                                 "runs while a scene file opens.")
                   : std::string();
    });
    before_ = qelhost::commandInterpreter();
    qelhost::setCommandInterpreter(&bridge_);
}

Session::~Session() {
    newScene();
    const auto loaded = qelhost::plugins();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        (void)qelhost::unloadPlugin(it->name, nullptr);
    qelhost::setCommandInterpreter(before_);
}

bool Session::runCommands(std::string_view text) {
    const std::size_t before = bridge_.errorsShown();
    const bool ok = interpreter_.runScript(text);
    return ok && bridge_.errorsShown() == before;
}

bool Session::runScriptFile(const std::string& path) {
    const std::size_t before = bridge_.errorsShown();
    const bool ok = interpreter_.runFile(path);
    return ok && bridge_.errorsShown() == before;
}

std::string Session::computeFailureHint(const MPlug& failed) const {
    std::string out;
    for (const ComputeFailureHint& hint : hints_) {
        const std::string sentence = hint(failed);
        if (!sentence.empty()) out += (out.empty() ? "" : " ") + sentence;
    }
    return out;
}

void Session::releaseAllHolds() {
    for (const auto& holds : holds_)
        holds->releaseAll();
}

void Session::releaseHoldsFor(const std::string& plugin) {
    for (const auto& holds : holds_)
        holds->releaseFor(plugin);
}

void Session::newScene() {
    releaseAllHolds();
    qelhost::clearScene();
    document = SceneDocument();
    sceneTime = SceneTime();
    sceneName.clear();
}

} // namespace qel::batch
