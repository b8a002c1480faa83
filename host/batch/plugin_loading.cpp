#include "plugin_loading.h"

#include "plugin_search.h"

#include <qelhost/plugins.h>

namespace qel::batch {

LoadOutcome loadPluginByName(const std::string& nameOrPath) {
    LoadOutcome outcome;
    const auto path = findPluginFile(nameOrPath);
    if (!path) {
        outcome.error = "Plug-in \"" + nameOrPath +
                        "\" was not found (looked in MAYA_PLUG_IN_PATH and the build's "
                        "plug-in folder).";
        return outcome;
    }
    outcome.name = pluginNameOf(*path);
    if (qelhost::pluginInfo(outcome.name, nullptr)) {
        outcome.ok = true;
        outcome.alreadyLoaded = true;
        return outcome;
    }
    outcome.ok = qelhost::loadPlugin(*path, &outcome.error);
    return outcome;
}

} // namespace qel::batch
