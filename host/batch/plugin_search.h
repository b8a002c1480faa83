// Where a plug-in named in a script or a scene file is found.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qel::batch {

// The folders a plug-in is looked for in: those of MAYA_PLUG_IN_PATH when it is set (and not
// empty); otherwise the build's own plug-in folder alone, and the search says so.
struct PluginFolders {
    std::vector<std::string> folders;
    bool fromVariable = false;
};
PluginFolders pluginFolders(const char* searchPathVariable, const std::string& buildFolder);
// The same for this process: MAYA_PLUG_IN_PATH and the build's plug-in folder.
PluginFolders pluginFolders();
// The build's plug-in folder, searched when MAYA_PLUG_IN_PATH is not set.
std::string buildPluginFolder();

// A name containing a '/' is a path, taken as is. Otherwise NAME (or NAME plus the suffix) is
// looked for in each folder in order. Returns the path of the first regular file found.
std::optional<std::string> findPluginFile(const std::string& name, const PluginFolders& where);

// What a failed search says: what was looked for, in which folders, and where they came from.
std::string pluginNotFound(const std::string& name, const PluginFolders& where);

} // namespace qel::batch
