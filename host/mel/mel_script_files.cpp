#include "mel_script_files.h"

#include <qelhost/search_path.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qel::mel {
namespace {

bool isRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace

std::optional<std::string> findSourceFile(std::string_view name, std::string_view scriptPath,
                                          AlsoLookIn also) {
    if (name.empty()) return std::nullopt;
    const std::filesystem::path file{std::string(name)};
    if (file.is_absolute()) {
        if (isRegularFile(file)) return file.string();
        return std::nullopt;
    }
    for (const std::string& folder : qelhost::searchPathFolders(scriptPath)) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / file;
        if (isRegularFile(candidate)) return candidate.string();
    }
    if (also == AlsoLookIn::CurrentFolder && isRegularFile(file)) return file.string();
    return std::nullopt;
}

std::optional<std::string> readScriptFile(const std::string& path, std::string* reason) {
    auto fail = [reason](const std::error_code& why) -> std::optional<std::string> {
        if (reason) *reason = why.message();
        return std::nullopt;
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec) return fail(ec);
    // Only regular files: a FIFO or a device could block or never end.
    if (std::filesystem::is_directory(status))
        return fail(std::make_error_code(std::errc::is_a_directory));
    if (!std::filesystem::is_regular_file(status))
        return fail(std::make_error_code(std::errc::invalid_argument));
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return fail(std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
    return content.str();
}

} // namespace qel::mel
