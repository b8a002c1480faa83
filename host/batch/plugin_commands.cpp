// loadPlugin and unloadPlugin.
#include "batch_commands.h"
#include "batch_session.h"
#include "plugin_loading.h"
#include "plugin_search.h"

#include <qelhost/plugins.h>
#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MString.h>

#include <algorithm>

namespace qel::batch {

void registerPluginCommands(Session& session) {
    Interpreter& in = session.interpreter();

    in.registerCommand("loadPlugin", CommandSpec{{{"quiet", "qt", 0}}, 1, 1},
                       [](const CommandArgs& args, Interpreter& interp) {
                           const LoadOutcome o = loadPluginByName(args.at(0).text());
                           if (!o.ok) return CommandResult::error(o.error);
                           if (o.alreadyLoaded && !args.has("quiet"))
                               interp.warning("Plug-in \"" + o.name + "\" is already loaded.");
                           return CommandResult::ok(Value::ofStrings({o.name}));
                       });

    in.registerCommand(
        "unloadPlugin", CommandSpec{{}, 1, 1}, [&session](const CommandArgs& args, Interpreter&) {
            const std::string name = qelhost::pluginNameOf(args.at(0).text());
            qelhost::PluginInfo info;
            if (!qelhost::pluginInfo(name, &info))
                return CommandResult::error("Plug-in \"" + name + "\" is not loaded.");
            if (session.insidePluginCall())
                return CommandResult::error("A plug-in cannot be unloaded from a command that a "
                                            "plug-in runs.");
            // Refuse before anything changes: the tables it made must stay while its nodes do.
            std::string inUse;
            if (qelhost::pluginInUse(name, &inUse)) return CommandResult::error(inUse);
            session.releaseHoldsFor(name);
            std::string error;
            if (!qelhost::unloadPlugin(name, &error)) return CommandResult::error(error);
            return CommandResult::ok();
        });
}

} // namespace qel::batch
