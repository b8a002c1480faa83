#include "plugin_search.h"

#include <qelhost/plugins.h>
#include <qelhost/search_path.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef QEL_DEFAULT_PLUGIN_DIR
#define QEL_DEFAULT_PLUGIN_DIR ""
#endif

namespace qel::batch {

namespace {

bool isRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::optional<std::string> inFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return std::nullopt;
    const std::filesystem::path base(folder);
    for (const std::string& candidate : {name + qelhost::pluginFileSuffix(), name}) {
        const std::filesystem::path p = base / candidate;
        if (isRegularFile(p)) return p.string();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> findPluginFile(const std::string& name, const std::string& searchPath,
                                          const std::string& defaultFolder) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (isRegularFile(name)) return name;
        return std::nullopt;
    }
    for (const std::string& folder : qelhost::searchPathFolders(searchPath))
        if (auto found = inFolder(folder, name)) return found;
    return inFolder(defaultFolder, name);
}

std::optional<std::string> findPluginFile(const std::string& name) {
    const char* searchPath = std::getenv("MAYA_PLUG_IN_PATH");
    return findPluginFile(name, searchPath ? searchPath : "", QEL_DEFAULT_PLUGIN_DIR);
}

} // namespace qel::batch
