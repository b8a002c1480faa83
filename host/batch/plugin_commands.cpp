// loadPlugin, unloadPlugin and pluginInfo.
#include "batch_commands.h"
#include "batch_session.h"
#include "plugin_loading.h"

#include <qelhost/plugins.h>
#include <qelhost/scene.h>

namespace qel::batch {

using mel::MelError;

namespace {

qelhost::PluginInfo requireLoaded(const std::string& nameOrPath) {
    const std::string name = qelhost::pluginNameOf(nameOrPath);
    qelhost::PluginInfo info;
    if (!qelhost::pluginInfo(name, &info))
        throw MelError("Plug-in \"" + name + "\" is not loaded.");
    return info;
}

// pluginInfo -query with one question: -loaded NAME, -path NAME (the file loaded), -version,
// -vendor, -dependNode (its node types), -unloadOk NAME; or -listPlugins (every plug-in
// loaded, by name). NAME may be a plug-in's name or its file's path.
CommandResult pluginInfoCommand(const CommandArgs& args, Interpreter&) {
    static const char* const kQuestions[] = {"loaded", "path",       "listPlugins", "version",
                                             "vendor", "dependNode", "unloadOk"};
    const char* question = nullptr;
    for (const char* q : kQuestions) {
        if (!args.has(q)) continue;
        if (question)
            throw MelError(std::string("pluginInfo: -") + question + " and -" + q +
                           " cannot be asked together.");
        question = q;
    }
    if (!args.has("query") || !question)
        throw MelError("pluginInfo takes -query with one of -loaded, -path, -listPlugins, "
                       "-version, -vendor, -dependNode or -unloadOk.");
    const std::string q = question;
    if (q == "listPlugins") {
        if (args.size() != 0) throw MelError("pluginInfo -listPlugins takes no plug-in name.");
        std::vector<std::string> names;
        for (const qelhost::PluginInfo& p : qelhost::plugins())
            names.push_back(p.name);
        return CommandResult::ok(Value::ofStrings(names));
    }
    if (args.size() != 1) throw MelError("pluginInfo -" + q + " needs a plug-in name.");
    const std::string nameOrPath = args.at(0).text();
    if (q == "loaded")
        return CommandResult::ok(
            Value::ofBool(qelhost::pluginInfo(qelhost::pluginNameOf(nameOrPath), nullptr)));
    const qelhost::PluginInfo info = requireLoaded(nameOrPath);
    if (q == "path") return CommandResult::ok(Value::ofString(info.path));
    if (q == "version") return CommandResult::ok(Value::ofString(info.version));
    if (q == "vendor") return CommandResult::ok(Value::ofString(info.vendor));
    if (q == "dependNode") return CommandResult::ok(Value::ofStrings(info.nodeTypes));
    return CommandResult::ok(Value::ofBool(!qelhost::pluginInUse(info.name, nullptr)));
}

} // namespace

void registerPluginCommands(Session& session) {
    Interpreter& in = session.interpreter();

    in.registerCommand("loadPlugin", CommandSpec{{{"quiet", "qt", 0}}, 1, 1},
                       [](const CommandArgs& args, Interpreter& interp) {
                           const LoadOutcome o = loadPluginByName(args.at(0).text());
                           if (!o.ok) throw MelError(o.error);
                           if (o.alreadyLoaded && !args.has("quiet"))
                               interp.warning("Plug-in \"" + o.name + "\" is already loaded.");
                           return CommandResult::ok(Value::ofStrings({o.name}));
                       });

    in.registerCommand(
        "unloadPlugin", CommandSpec{{}, 1, 1}, [&session](const CommandArgs& args, Interpreter&) {
            const std::string name = requireLoaded(args.at(0).text()).name;
            // Refuse before anything changes: the tables it made must stay while its nodes do.
            std::string refused;
            if (qelhost::refusedInsidePluginCall(qelhost::HeldChange::UnloadPlugin, &refused) ||
                qelhost::pluginInUse(name, &refused))
                throw MelError(refused);
            session.releaseHoldsFor(name);
            std::string error;
            if (!qelhost::unloadPlugin(name, &error)) throw MelError(error);
            return CommandResult::ok();
        });

    in.registerCommand("pluginInfo",
                       CommandSpec{{{"query", "q", 0},
                                    {"loaded", "l", 0},
                                    {"path", "p", 0},
                                    {"listPlugins", "ls", 0},
                                    {"version", "v", 0},
                                    {"vendor", "vd", 0},
                                    {"dependNode", "dn", 0},
                                    {"unloadOk", "uo", 0}},
                                   0,
                                   1},
                       pluginInfoCommand);
}

} // namespace qel::batch
