// qelToneCurve -load FILE -node NODE: loads a tone-curve file through the producer interface
// of the plug-in that made NODE's type, puts the handle into NODE's curveTable and returns it.
// The host keeps the producer's hold (see tone_curve_holds.h).
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"
#include "tone_curve_holds.h"
#include "tool_commands.h"

#include <qel/tone_curve_producer_api.h>
#include <qelhost/plugins.h>
#include <qelhost/strings.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MString.h>

#include <memory>

namespace qel::batch {

ToneCurveHolds& registerToneCurveCommand(Session& session) {
    ToneCurveHolds& holds = session.addHolds(std::make_unique<ToneCurveHolds>());
    session.addSceneChangingCommand("qelToneCurve");
    session.interpreter().registerCommand(
        "qelToneCurve", CommandSpec{{{"load", "l", 1}, {"node", "n", 1}}, 0, 0},
        [&holds](const CommandArgs& args, Interpreter&) {
            if (!args.has("load") || !args.has("node"))
                return CommandResult::error("qelToneCurve needs -load FILE and -node NODE.");
            const std::string path = args.value("load").text();
            const MObject node = requireNode(args.value("node").text());
            MFnDependencyNode fn(node);
            MStatus status;
            MPlug table = fn.findPlug("curveTable", &status);
            if (!status || table.isNull())
                return CommandResult::error("The node " + nodeName(node) +
                                            " has no curveTable attribute.");
            const std::string plugin = pluginOfType(qelhost::toStd(fn.typeName()));
            const qel::ToneCurveProducer producer = qel::findToneCurveProducer(
                [&plugin](const char* symbol) { return qelhost::pluginSymbol(plugin, symbol); });
            const auto load = producer.loadFile;
            const auto release = producer.release;
            if (!load || !release)
                return CommandResult::error("The plug-in \"" + plugin + "\" of node " +
                                            nodeName(node) +
                                            " has no tone-curve producer interface.");
            char message[512] = {};
            const int handle = load(path.c_str(), message, sizeof message);
            if (handle == 0)
                return CommandResult::error(message[0] ? std::string(message)
                                                       : "Cannot load tone curve " + path + ".");
            holds.hold(plugin, handle);
            (void)table.setValue(handle);
            return CommandResult::ok(Value::ofInt(handle));
        });
    return holds;
}

} // namespace qel::batch
