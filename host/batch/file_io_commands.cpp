// Scripts' own files: fopen, fclose, fprint, fwrite, fgetline, fgetword, feof, fread, frewind
// (on the session's OpenFiles), freadAllLines and freadAllText, filetest, sysFile and
// getFileList. A file that cannot be opened or a file operation the system refuses gives 0 and
// a warning with the reason, as the host's commands return; a misuse (an unknown mode or file
// id) is an error.
#include "batch_commands.h"
#include "batch_session.h"
#include "file_output.h"
#include "mel_text_match.h"
#include "open_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qel::batch {

using mel::MelError;

namespace {

int fileId(const CommandArgs& args) {
    return args.at(0).asInt();
}

// A string longer than the language holds is an error, never a partial result.
void checkLength(std::size_t size, const Interpreter& in, const char* command) {
    if (size > in.maxStringBytes())
        throw MelError(std::string(command) + ": the text is longer than a string may be (" +
                       std::to_string(in.maxStringBytes()) + " bytes).");
}

CommandResult fopenCommand(Session& session, const CommandArgs& args, Interpreter& in) {
    const std::string path = args.at(0).text();
    // The host's default is writing.
    const std::string mode = args.size() > 1 ? args.at(1).text() : "w";
    if (!OpenFiles::validMode(mode))
        throw MelError("fopen: unknown mode \"" + mode +
                       "\": use \"r\", \"w\" or \"a\", optionally followed by \"+\".");
    std::string reason;
    const int id = session.openFiles().open(path, mode, &reason);
    if (id == 0) in.warning("fopen: cannot open \"" + path + "\": " + reason + ".");
    return CommandResult::ok(Value::ofInt(id));
}

CommandResult fcloseCommand(Session& session, const CommandArgs& args) {
    std::string reason;
    const int id = fileId(args);
    if (!session.openFiles().close(id, "fclose", &reason))
        throw MelError("fclose: the file of id " + std::to_string(id) +
                       " could not be written whole: " + reason + ".");
    return CommandResult::ok();
}

void writeBytes(std::FILE* stream, const void* data, std::size_t size, const char* command) {
    if (size > 0 && std::fwrite(data, 1, size, stream) != size)
        throw MelError(std::string(command) + ": cannot write: " + std::strerror(errno) + ".");
}

CommandResult fprintCommand(Session& session, const CommandArgs& args) {
    std::FILE* stream = session.openFiles().forWriting(fileId(args), "fprint");
    const std::string& text = args.at(1).text();
    writeBytes(stream, text.data(), text.size(), "fprint");
    return CommandResult::ok();
}

// fwrite and fread see a value as its arguments: a string, one number (an int when written
// without a fraction or exponent) or three numbers (a vector). Numbers go in the machine's own
// byte order: an int in 4 bytes, a float in 8, a vector as three floats; a string is followed
// by a NUL.
enum class Binary { Int, Float, Vector, String };

Binary binaryKind(const CommandArgs& args, const char* command) {
    if (args.size() == 4) return Binary::Vector;
    if (args.size() != 2)
        throw MelError(std::string(command) +
                       " takes a file id and one int, float, string or vector.");
    const mel::Argument& a = args.at(1);
    if (a.kind() != mel::TokenKind::Number) return Binary::String;
    return a.text().find_first_of(".eEnN") == std::string::npos ? Binary::Int : Binary::Float;
}

CommandResult fwriteCommand(Session& session, const CommandArgs& args) {
    const Binary kind = binaryKind(args, "fwrite");
    std::FILE* stream = session.openFiles().forWriting(fileId(args), "fwrite");
    switch (kind) {
    case Binary::Int: {
        const std::int32_t v = args.at(1).asInt();
        writeBytes(stream, &v, sizeof v, "fwrite");
        break;
    }
    case Binary::Float: {
        const double v = args.at(1).asDouble();
        writeBytes(stream, &v, sizeof v, "fwrite");
        break;
    }
    case Binary::Vector: {
        const std::array<double, 3> v{args.at(1).asDouble(), args.at(2).asDouble(),
                                      args.at(3).asDouble()};
        writeBytes(stream, v.data(), sizeof v, "fwrite");
        break;
    }
    case Binary::String: {
        const std::string& text = args.at(1).text();
        writeBytes(stream, text.c_str(), text.size() + 1, "fwrite");
        break;
    }
    }
    return CommandResult::ok();
}

// Reads `size` bytes; past the end, zeros (and feof says so).
template <typename T> T readRaw(std::FILE* stream) {
    T v{};
    if (std::fread(&v, sizeof v, 1, stream) != 1) v = T{};
    return v;
}

CommandResult freadCommand(Session& session, const CommandArgs& args) {
    const Binary kind = binaryKind(args, "fread");
    std::FILE* stream = session.openFiles().forReading(fileId(args), "fread");
    switch (kind) {
    case Binary::Int:
        return CommandResult::ok(Value::ofInt(readRaw<std::int32_t>(stream)));
    case Binary::Float:
        return CommandResult::ok(Value::ofDouble(readRaw<double>(stream)));
    case Binary::Vector: {
        const auto v = readRaw<std::array<double, 3>>(stream);
        // Commands give no vectors: its three floats.
        return CommandResult::ok(
            Value::ofArray({Value::ofDouble(v[0]), Value::ofDouble(v[1]), Value::ofDouble(v[2])}));
    }
    case Binary::String:
        break;
    }
    // Up to a NUL or the end, at most 1024 bytes at a time, as the host reads strings.
    std::string text;
    for (int c; text.size() < 1024 && (c = std::fgetc(stream)) != EOF && c != '\0';)
        text.push_back(static_cast<char>(c));
    return CommandResult::ok(Value::ofString(std::move(text)));
}

CommandResult fgetlineCommand(Session& session, const CommandArgs& args, Interpreter& in) {
    std::FILE* stream = session.openFiles().forReading(fileId(args), "fgetline");
    std::string line;
    for (int c; (c = std::fgetc(stream)) != EOF;) {
        line.push_back(static_cast<char>(c));
        checkLength(line.size(), in, "fgetline");
        if (c == '\n') break;
    }
    return CommandResult::ok(Value::ofString(std::move(line)));
}

CommandResult fgetwordCommand(Session& session, const CommandArgs& args, Interpreter& in) {
    std::FILE* stream = session.openFiles().forReading(fileId(args), "fgetword");
    const std::string separators = args.size() > 1 ? args.at(1).text() : std::string(" \t\n\r\v\f");
    auto separates = [&separators](int c) {
        return separators.find(static_cast<char>(c)) != std::string::npos;
    };
    int c = std::fgetc(stream);
    while (c != EOF && separates(c))
        c = std::fgetc(stream);
    std::string word;
    // The separator that ends the word is taken with it.
    for (; c != EOF && !separates(c); c = std::fgetc(stream)) {
        word.push_back(static_cast<char>(c));
        checkLength(word.size(), in, "fgetword");
    }
    return CommandResult::ok(Value::ofString(std::move(word)));
}

CommandResult feofCommand(Session& session, const CommandArgs& args) {
    OpenFiles::File& file = session.openFiles().get(fileId(args), "feof");
    return CommandResult::ok(Value::ofInt(std::feof(file.stream) ? 1 : 0));
}

CommandResult frewindCommand(Session& session, const CommandArgs& args) {
    OpenFiles::File& file = session.openFiles().get(fileId(args), "frewind");
    std::rewind(file.stream);
    file.last = OpenFiles::File::Last::None;
    return CommandResult::ok();
}

// The whole of a regular file, no longer than a string may be: checked against its size
// before anything is read, and again while reading (it may grow).
std::string readWhole(const std::string& path, const Interpreter& in, const char* command) {
    OpenFiles single;
    std::string reason;
    const int id = single.open(path, "r", &reason);
    if (id == 0)
        throw MelError(std::string(command) + ": cannot read \"" + path + "\": " + reason + ".");
    std::FILE* stream = single.forReading(id, command);
    struct stat st {};
    if (::fstat(::fileno(stream), &st) == 0)
        checkLength(static_cast<std::size_t>(st.st_size), in, command);
    std::string text;
    std::array<char, 65536> chunk;
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), stream)) > 0;) {
        text.append(chunk.data(), n);
        checkLength(text.size(), in, command);
    }
    if (std::ferror(stream))
        throw MelError(std::string(command) + ": cannot read \"" + path +
                       "\": " + std::strerror(errno) + ".");
    return text;
}

CommandResult freadAllTextCommand(const CommandArgs& args, Interpreter& in) {
    return CommandResult::ok(Value::ofString(readWhole(args.at(0).text(), in, "freadAllText")));
}

// Lines without their line ends (LF or CRLF); a last line without one counts too.
CommandResult freadAllLinesCommand(const CommandArgs& args, Interpreter& in) {
    const std::string text = readWhole(args.at(0).text(), in, "freadAllLines");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        if (end > start && text[end - 1] == '\r') --end;
        if (lines.size() >= in.maxArrayElements())
            throw MelError("freadAllLines: the file has more lines than an array may hold (" +
                           std::to_string(in.maxArrayElements()) + ").");
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return CommandResult::ok(Value::ofStrings(lines));
}

// filetest's tests, one flag each, as the shell's test names them.
struct FileTest {
    const char* flag;
    bool (*holds)(const std::string& path);
};

bool statMode(const std::string& path, bool follow, mode_t* mode, off_t* size = nullptr) {
    struct stat st {};
    if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return false;
    *mode = st.st_mode;
    if (size) *size = st.st_size;
    return true;
}

template <mode_t Type> bool isType(const std::string& path) {
    mode_t m = 0;
    return statMode(path, true, &m) && (m & S_IFMT) == Type;
}
template <mode_t Bit> bool hasBit(const std::string& path) {
    mode_t m = 0;
    return statMode(path, true, &m) && (m & Bit) != 0;
}
template <int Access> bool mayAccess(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), Access, AT_EACCESS) == 0;
}
bool isLink(const std::string& path) {
    mode_t m = 0;
    return statMode(path, false, &m) && S_ISLNK(m);
}
bool exists(const std::string& path) {
    mode_t m = 0;
    return statMode(path, true, &m);
}
bool notEmpty(const std::string& path) {
    mode_t m = 0;
    off_t size = 0;
    return statMode(path, true, &m, &size) && size > 0;
}

const FileTest kFileTests[] = {
    {"r", mayAccess<R_OK>},  {"w", mayAccess<W_OK>}, {"x", mayAccess<X_OK>}, {"f", isType<S_IFREG>},
    {"d", isType<S_IFDIR>},  {"c", isType<S_IFCHR>}, {"b", isType<S_IFBLK>}, {"p", isType<S_IFIFO>},
    {"z", isType<S_IFSOCK>}, {"u", hasBit<S_ISUID>}, {"g", hasBit<S_ISGID>}, {"k", hasBit<S_ISVTX>},
    {"s", notEmpty},         {"e", exists},          {"h", isLink},          {"l", isLink},
    {"L", isLink},
};

CommandResult filetestCommand(const CommandArgs& args) {
    const FileTest* chosen = nullptr;
    for (const FileTest& t : kFileTests) {
        if (!args.has(t.flag)) continue;
        if (chosen)
            throw MelError("filetest takes one test flag (-r, -w, -x, -f, -d, -e, -s, -l ...).");
        chosen = &t;
    }
    if (!chosen) throw MelError("filetest needs a test flag (-r, -w, -x, -f, -d, -e, -s, -l ...).");
    return CommandResult::ok(Value::ofInt(chosen->holds(args.at(0).text()) ? 1 : 0));
}

// sysFile's answer: 1, or 0 with a warning saying why.
CommandResult refused(Interpreter& in, const std::string& message) {
    in.warning("sysFile: " + message + ".");
    return CommandResult::ok(Value::ofInt(0));
}

std::string systemReason() {
    return std::strerror(errno);
}

CommandResult copyFile(const std::string& from, const std::string& to, Interpreter& in) {
    OpenFiles single;
    std::string reason;
    const int id = single.open(from, "r", &reason);
    if (id == 0) return refused(in, "cannot copy \"" + from + "\": " + reason);
    std::FILE* stream = single.forReading(id, "sysFile");
    // The copy is our output: written beside its target, then renamed over it.
    files::FileReplacement out;
    std::string error;
    if (!out.begin(to, "cannot copy to \"" + to + "\"", &error)) return refused(in, error);
    std::array<char, 65536> chunk;
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), stream)) > 0;)
        if (!out.write(chunk.data(), n, &error)) return refused(in, error);
    if (std::ferror(stream)) return refused(in, "cannot copy \"" + from + "\": " + systemReason());
    if (!out.commit(&error)) return refused(in, error);
    return CommandResult::ok(Value::ofInt(1));
}

CommandResult sysFileCommand(const CommandArgs& args, Interpreter& in) {
    int actions = 0;
    for (const char* flag : {"delete", "rename", "move", "copy", "makeDir", "removeEmptyDir"})
        actions += args.has(flag) ? 1 : 0;
    if (actions != 1)
        throw MelError("sysFile takes one of -delete, -rename NEW, -move NEW, -copy NEW, -makeDir "
                       "or -removeEmptyDir, and a path.");
    const std::string path = args.at(0).text();
    mode_t mode = 0;
    const bool present = statMode(path, false, &mode);
    if (args.has("delete")) {
        // Files only: a folder, even an empty one, is -removeEmptyDir's.
        if (present && S_ISDIR(mode))
            return refused(in, "cannot delete \"" + path + "\": it is a folder");
        if (::unlink(path.c_str()) != 0)
            return refused(in, "cannot delete \"" + path + "\": " + systemReason());
        return CommandResult::ok(Value::ofInt(1));
    }
    if (args.has("removeEmptyDir")) {
        if (present && !S_ISDIR(mode))
            return refused(in, "cannot remove \"" + path + "\": it is not a folder");
        if (::rmdir(path.c_str()) != 0)
            return refused(in, "cannot remove \"" + path + "\": " + systemReason());
        return CommandResult::ok(Value::ofInt(1));
    }
    if (args.has("makeDir")) {
        // Every missing folder on the way, as mkdir -p does.
        for (std::size_t at = 1; at <= path.size(); ++at) {
            if (at < path.size() && path[at] != '/') continue;
            const std::string part = path.substr(0, at);
            if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                return refused(in, "cannot make \"" + part + "\": " + systemReason());
        }
        if (!isType<S_IFDIR>(path))
            return refused(in, "cannot make \"" + path + "\": a file of that name is there");
        return CommandResult::ok(Value::ofInt(1));
    }
    const bool copy = args.has("copy");
    const std::string target = args.value(copy                 ? "copy"
                                          : args.has("rename") ? "rename"
                                                               : "move")
                                   .text();
    if (copy) return copyFile(path, target, in);
    if (present && S_ISDIR(mode) == false && isType<S_IFDIR>(target))
        return refused(in, "cannot rename \"" + path + "\" to \"" + target + "\": it is a folder");
    if (::rename(path.c_str(), target.c_str()) != 0)
        return refused(in,
                       "cannot rename \"" + path + "\" to \"" + target + "\": " + systemReason());
    return CommandResult::ok(Value::ofInt(1));
}

// The names in a folder (files and folders, without . and ..), in name order, that match the
// pattern (gmatch's wildcards). Without -folder, the pattern's own folder part, else the
// current folder.
CommandResult getFileListCommand(const CommandArgs& args, Interpreter& in) {
    std::string folder = args.has("folder") ? args.value("folder").text() : std::string();
    std::string pattern = args.has("filespec") ? args.value("filespec").text() : "*";
    if (!args.has("folder")) {
        const std::size_t slash = pattern.rfind('/');
        if (slash != std::string::npos) {
            folder = pattern.substr(0, slash + 1);
            pattern = pattern.substr(slash + 1);
        }
    }
    const std::string open = folder.empty() ? "." : folder;
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(open.c_str()), ::closedir);
    if (!dir) {
        in.warning("getFileList: cannot list \"" + open + "\": " + systemReason() + ".");
        return CommandResult::ok(Value::ofStrings(names));
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!mel::globMatch(name, pattern)) continue;
        if (names.size() >= in.maxArrayElements())
            throw MelError("getFileList: \"" + open + "\" holds more names than an array may (" +
                           std::to_string(in.maxArrayElements()) + ").");
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return CommandResult::ok(Value::ofStrings(names));
}

} // namespace

void registerFileIoCommands(Session& session) {
    Interpreter& in = session.interpreter();
    // Every one of them touches the disk: none runs where the interpreter's file access is off.
    auto add = [&in](const char* name, CommandSpec spec, mel::CommandHandler handler) {
        in.registerCommand(name, std::move(spec),
                           [name, handler = std::move(handler)](const CommandArgs& args,
                                                                Interpreter& interpreter) {
                               if (!interpreter.fileAccess())
                                   throw MelError(std::string(name) +
                                                  ": file access is off in this session.");
                               return handler(args, interpreter);
                           });
    };
    auto withSession = [&session](CommandResult (*handler)(Session&, const CommandArgs&)) {
        return [&session, handler](const CommandArgs& args, Interpreter&) {
            return handler(session, args);
        };
    };
    auto withBoth =
        [&session](CommandResult (*handler)(Session&, const CommandArgs&, Interpreter&)) {
            return [&session, handler](const CommandArgs& args, Interpreter& interpreter) {
                return handler(session, args, interpreter);
            };
        };
    add("fopen", CommandSpec{{}, 1, 2}, withBoth(fopenCommand));
    add("fclose", CommandSpec{{}, 1, 1}, withSession(fcloseCommand));
    add("fprint", CommandSpec{{}, 2, 2}, withSession(fprintCommand));
    add("fwrite", CommandSpec{{}, 2, 4}, withSession(fwriteCommand));
    add("fread", CommandSpec{{}, 2, 4}, withSession(freadCommand));
    add("fgetline", CommandSpec{{}, 1, 1}, withBoth(fgetlineCommand));
    add("fgetword", CommandSpec{{}, 1, 2}, withBoth(fgetwordCommand));
    add("feof", CommandSpec{{}, 1, 1}, withSession(feofCommand));
    add("frewind", CommandSpec{{}, 1, 1}, withSession(frewindCommand));
    add("freadAllText", CommandSpec{{}, 1, 1}, freadAllTextCommand);
    add("freadAllLines", CommandSpec{{}, 1, 1}, freadAllLinesCommand);
    std::vector<mel::FlagSpec> tests;
    for (const FileTest& t : kFileTests)
        tests.push_back({t.flag, t.flag, 0});
    add("filetest", CommandSpec{std::move(tests), 1, 1},
        [](const CommandArgs& args, Interpreter&) { return filetestCommand(args); });
    add("sysFile",
        CommandSpec{{{"delete", "del", 0},
                     {"rename", "ren", 1},
                     {"move", "mov", 1},
                     {"copy", "cp", 1},
                     {"makeDir", "md", 0},
                     {"removeEmptyDir", "red", 0}},
                    1,
                    1},
        sysFileCommand);
    add("getFileList", CommandSpec{{{"folder", "fld", 1}, {"filespec", "fs", 1}}, 0, 0},
        getFileListCommand);
}

} // namespace qel::batch
