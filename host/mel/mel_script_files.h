// Finding a script for `source` and reading script files. Only plain file reads: no shell and
// no program is ever started.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel::mel {

// Where a name is looked for after the script path's folders.
enum class AlsoLookIn { CurrentFolder, Nowhere };

// An absolute name is taken as is. Otherwise each folder of `scriptPath` (a search path:
// qelhost/search_path.h) is tried in order, then (for `source`) the
// current folder. Returns the path of the first regular file found.
std::optional<std::string> findSourceFile(std::string_view name, std::string_view scriptPath,
                                          AlsoLookIn also = AlsoLookIn::CurrentFolder);

// The whole file, or nothing when it cannot be read; then *reason (if given) says why, in the
// system's words ("No such file or directory", "Is a directory", ...).
std::optional<std::string> readScriptFile(const std::string& path, std::string* reason = nullptr);

} // namespace qel::mel
