#include "mel_script_files.h"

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

std::optional<std::string> findSourceFile(std::string_view name, std::string_view scriptPath) {
    if (name.empty()) return std::nullopt;
    const std::filesystem::path file{std::string(name)};
    if (file.is_absolute()) {
        if (isRegularFile(file)) return file.string();
        return std::nullopt;
    }
    while (!scriptPath.empty()) {
        const std::size_t cut = scriptPath.find(kScriptPathSeparator);
        const std::string_view folder = scriptPath.substr(0, cut);
        scriptPath =
            cut == std::string_view::npos ? std::string_view() : scriptPath.substr(cut + 1);
        if (folder.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(std::string(folder)) / file;
        if (isRegularFile(candidate)) return candidate.string();
    }
    if (isRegularFile(file)) return file.string();
    return std::nullopt;
}

std::optional<std::string> readScriptFile(const std::string& path) {
    if (!isRegularFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

} // namespace qel::mel
