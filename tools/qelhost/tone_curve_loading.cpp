#include "tone_curve_loading.h"

#include "scene_lookup.h"

#include <qel/flux_surface_names.h>
#include <qel/tone_curve_producer_api.h>
#include <qelhost/plugins.h>
#include <qelhost/strings.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MString.h>

namespace qel::batch {

bool loadToneCurve(const MObject& node, const std::string& path, LoadedToneCurve* loaded,
                   std::string* error) {
    MFnDependencyNode fn(node);
    MStatus status;
    MPlug table = fn.findPlug(names::kCurveTable, &status);
    if (!status || table.isNull()) {
        *error = "The node " + nodeName(node) + " has no " + names::kCurveTable + " attribute.";
        return false;
    }
    const std::string plugin = pluginOfType(qelhost::toStd(fn.typeName()));
    const qel::ToneCurveProducer producer = qel::findToneCurveProducer(
        [&plugin](const char* symbol) { return qelhost::pluginSymbol(plugin, symbol); });
    if (!producer.loadFile || !producer.release) {
        *error = "The plug-in \"" + plugin + "\" of node " + nodeName(node) +
                 " has no tone-curve producer interface.";
        return false;
    }
    char message[512] = {};
    const int handle = producer.loadFile(path.c_str(), message, sizeof message);
    if (handle == 0) {
        *error = message[0] ? std::string(message) : "Cannot load tone curve " + path + ".";
        return false;
    }
    (void)table.setValue(handle);
    loaded->plugin = plugin;
    loaded->handle = handle;
    return true;
}

} // namespace qel::batch
