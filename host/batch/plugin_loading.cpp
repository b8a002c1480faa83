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
    const PluginFolders where = pluginFolders();
    const auto path = findPluginFile(nameOrPath, where);
    if (!path) {
        outcome.error = pluginNotFound(nameOrPath, where);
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
