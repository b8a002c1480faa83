#include "batch_session.h"

#include "batch_commands.h"

#include <qelhost/commands.h>
#include <qelhost/plugins.h>
#include <qelhost/scene.h>

namespace qel::batch {

Session::Session(std::ostream& out, std::ostream& err)
    : interpreter_(out, err), bridge_(interpreter_) {
    registerPluginCommands(*this);
    registerNodeCommands(*this);
    registerAttributeCommands(*this);
    registerQueryCommands(*this);
    registerFileCommands(*this);
    registerToneCurveCommand(*this);
    qelhost::setCommandInterpreter(&bridge_);
}

Session::~Session() {
    newScene();
    const auto loaded = qelhost::plugins();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        (void)qelhost::unloadPlugin(it->name, nullptr);
    qelhost::setCommandInterpreter(nullptr);
}

void Session::newScene() {
    toneCurves.releaseAll();
    qelhost::clearScene();
    sceneName.clear();
}

} // namespace qel::batch
