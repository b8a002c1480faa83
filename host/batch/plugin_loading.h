// Loading a plug-in named by a script or a scene file, found as plugin_search.h describes.
#pragma once

#include <string>

namespace qel::batch {

struct LoadOutcome {
    bool ok = false;
    bool alreadyLoaded = false;
    std::string name;  // the plug-in's name, once its file was found
    std::string error; // when not ok
};

LoadOutcome loadPluginByName(const std::string& nameOrPath);

} // namespace qel::batch
