// Replacing a file's contents so that a failed write loses nothing.
#pragma once

#include <string>

namespace qel::batch {

// Writes `contents` to a new temporary file in the target's folder and renames it over
// `path`. On any failure the temporary file is removed, an earlier file at `path` is left as
// it was, and *error says why.
bool replaceFileContents(const std::string& path, const std::string& contents, std::string* error);

} // namespace qel::batch
