#include "plugin_loading.h"

#include "plugin_search.h"

#include <qelhost/plugins.h>

namespace qel::batch {

LoadOutcome loadPluginByName(const std::string& nameOrPath) {
    LoadOutcome outcome;
    // A plug-in loaded by that name is the one meant, wherever its file was found.
    if (nameOrPath.find('/') == std::string::npos && qelhost::pluginInfo(nameOrPath, nullptr)) {
        outcome.ok = true;
        outcome.alreadyLoaded = true;
        outcome.name = nameOrPath;
        return outcome;
    }
    const auto path = findPluginFile(nameOrPath);
    if (!path) {
        outcome.error = "Plug-in \"" + nameOrPath +
                        "\" was not found (looked in MAYA_PLUG_IN_PATH and the build's "
                        "plug-in folder).";
        return outcome;
    }
    outcome.name = qelhost::pluginNameOf(*path);
    if (qelhost::pluginInfo(outcome.name, nullptr)) {
        outcome.ok = true;
        outcome.alreadyLoaded = true;
        return outcome;
    }
    outcome.ok = qelhost::loadPlugin(*path, &outcome.error);
    return outcome;
}

} // namespace qel::batch
