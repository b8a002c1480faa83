// qelToneCurve -load FILE -node NODE: loads a tone-curve file through the producer interface
// of the plug-in that made NODE's type, puts the handle into NODE's curveTable and returns it.
// The host keeps the producer's hold (see tone_curve_holds.h). getAttr's error for a shader
// that cannot compute for want of a table says how to attach one.
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"
#include "tone_curve_holds.h"
#include "tone_curve_loading.h"
#include "tool_commands.h"

#include <qel/flux_surface_names.h>
#include <qelhost/plug_values.h>
#include <qelhost/strings.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MString.h>

#include <memory>

namespace qel::batch {

namespace {

// The shader fails its compute when the tone curve is on and curveTable holds no table it
// issued; toneCurveFileName only records a name and attaches nothing.
std::string toneCurveHint(const MPlug& failed) {
    const MFnDependencyNode node(failed.node());
    if (qelhost::toStd(node.typeName()) != names::kFluxSurfaceType) return {};
    const MPlug useCurve = node.findPlug(names::kUseToneCurve);
    if (useCurve.isNull() || !qelhost::asBool(useCurve)) return {};
    const std::string name = qelhost::toStd(node.name());
    return std::string(names::kUseToneCurve) +
           " is on but no tone-curve table is attached: load one with qelToneCurve -load FILE "
           "-node " +
           name + " (setting " + names::kToneCurveFileName + " attaches none).";
}

} // namespace

ToneCurveHolds& registerToneCurveCommand(Session& session) {
    ToneCurveHolds& holds = session.addHolds(std::make_unique<ToneCurveHolds>());
    session.addSceneChangingCommand("qelToneCurve");
    session.addComputeFailureHint(toneCurveHint);
    session.interpreter().registerCommand(
        "qelToneCurve", CommandSpec{{{"load", "l", 1}, {"node", "n", 1}}, 0, 0},
        [&holds](const CommandArgs& args, Interpreter&) {
            if (!args.has("load") || !args.has("node"))
                throw mel::MelError("qelToneCurve needs -load FILE and -node NODE.");
            LoadedToneCurve loaded;
            std::string error;
            if (!loadToneCurve(requireNode(args.value("node").text()), args.value("load").text(),
                               &loaded, &error))
                throw mel::MelError(error);
            holds.hold(loaded.plugin, loaded.handle);
            return CommandResult::ok(Value::ofInt(loaded.handle));
        });
    return holds;
}

} // namespace qel::batch
