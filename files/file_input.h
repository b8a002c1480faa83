// Checks on input files before they are opened.
//
// Only regular files are read: a FIFO would block the reader forever, a device may never end
// or may act on being opened, and a folder holds no data. Symbolic links are followed.
#pragma once

#include <string>

namespace qel::files {

// True when `path` names a regular file (after following links). Otherwise false, with an
// error naming the file by `what` and saying what it is instead, or why it cannot be looked at.
bool checkRegularInput(const std::string& path, const std::string& what, std::string* error);

// Why a file of this st_mode is refused as an input ("it is a folder, not a regular file"),
// for every check of the rule to say alike.
std::string notRegularReason(unsigned mode);

// True when both paths name the same existing file (same device and inode, whatever links or
// spellings lead there).
bool sameFile(const std::string& a, const std::string& b);

} // namespace qel::files
