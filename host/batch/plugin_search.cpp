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

PluginFolders pluginFolders(const char* searchPathVariable, const std::string& buildFolder) {
    PluginFolders where;
    // A variable that is set means the user chose where plug-ins come from: a folder missing
    // from it (a typo, say) must not be made up for by the build's own plug-ins.
    if (searchPathVariable && *searchPathVariable) {
        where.folders = qelhost::searchPathFolders(searchPathVariable);
        where.fromVariable = true;
    } else if (!buildFolder.empty()) {
        where.folders.push_back(buildFolder);
    }
    return where;
}

std::string buildPluginFolder() {
    return QEL_DEFAULT_PLUGIN_DIR;
}

PluginFolders pluginFolders() {
    return pluginFolders(std::getenv("MAYA_PLUG_IN_PATH"), buildPluginFolder());
}

std::optional<std::string> findPluginFile(const std::string& name, const PluginFolders& where) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (isRegularFile(name)) return name;
        return std::nullopt;
    }
    for (const std::string& folder : where.folders)
        if (auto found = inFolder(folder, name)) return found;
    return std::nullopt;
}

std::string pluginNotFound(const std::string& name, const PluginFolders& where) {
    if (name.find('/') != std::string::npos)
        return "Plug-in file \"" + name + "\" was not found (no such regular file).";
    std::string message = "Plug-in \"" + name + "\" was not found: no " + name +
                          qelhost::pluginFileSuffix() + " or " + name + " in ";
    std::string folders;
    for (const std::string& folder : where.folders)
        folders += (folders.empty() ? "\"" : ", \"") + folder + "\"";
    if (where.fromVariable)
        return message + "the folders of MAYA_PLUG_IN_PATH (" +
               (folders.empty() ? "none" : folders) + ").";
    return message + "the build's plug-in folder " + (folders.empty() ? "(none)" : folders) +
           ", searched because MAYA_PLUG_IN_PATH is not set.";
}

} // namespace qel::batch
