// Folder lists as the host's search-path variables hold them (MAYA_SCRIPT_PATH,
// MAYA_PLUG_IN_PATH): one rule for every search. Header-only, so the script language, which
// also builds on its own, uses it without the host library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qelhost {

// The separator of a search path's folders on this platform.
inline constexpr char kSearchPathSeparator = ':';

// The folders of `searchPath` in order; empty entries ("a::b", a trailing ':') name no folder
// and are left out.
inline std::vector<std::string> searchPathFolders(std::string_view searchPath) {
    std::vector<std::string> folders;
    while (!searchPath.empty()) {
        const std::size_t cut = searchPath.find(kSearchPathSeparator);
        const std::string_view folder = searchPath.substr(0, cut);
        searchPath =
            cut == std::string_view::npos ? std::string_view() : searchPath.substr(cut + 1);
        if (!folder.empty()) folders.emplace_back(folder);
    }
    return folders;
}

} // namespace qelhost
