// Where a plug-in named in a script or a scene file is found.
#pragma once

#include <optional>
#include <string>

namespace qel::batch {

// A name containing a '/' is a path, taken as is. Otherwise NAME (or NAME plus the suffix) is
// looked for in each folder of `searchPath` (a search path, as MAYA_PLUG_IN_PATH), then in
// `defaultFolder`. Returns the path of the first regular file found.
std::optional<std::string> findPluginFile(const std::string& name, const std::string& searchPath,
                                          const std::string& defaultFolder);

// The same search with MAYA_PLUG_IN_PATH and the build's plug-in folder.
std::optional<std::string> findPluginFile(const std::string& name);

} // namespace qel::batch
