// What is saved reopens, as a property: a scene built by a script made from any bytes (nodes of
// the product's and the stand-in texture types, values at every edge, locks, connections,
// deletions) is written, opened again and written again to the same bytes; a failed open after
// it puts the same scene back. Shared by the round-trip test and its fuzz target.
#pragma once

#include "batch_session.h"
#include "scene_file_writer.h"
#include "scene_open.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel::batch::round_trip {

// Reads the bytes it is given one at a time; past the end, zeros.
class ByteSource {
public:
    ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::size_t pick(std::size_t count) { return more() ? data_[at_++] % count : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

inline const char* const kValues[] = {
    "0",       "-0",       "1",   "1.5",           "-7",     "255",        "2147483647",
    "1e-300",  "1e-400",   "0.1", "3.4028235e+38", "1e39",   "\"inf\"",    "\"-inf\"",
    "\"nan\"", "\"-nan\"", "yes", "1e308",         "-1e308", "0.30000001", "16777217"};

struct Target {
    const char* type;
    const char* attribute;
    int count; // values it takes; 0: a string
};

inline const Target kTargets[] = {
    {"QEL_fluxSurface", "Gamma", 1},
    {"QEL_fluxSurface", "Contrast", 1},
    {"QEL_fluxSurface", "ReferenceEnergy", 1},
    {"QEL_fluxSurface", "useHDRShopToneCurve", 1},
    {"QEL_fluxSurface", "WhiteBalance", 3},
    {"QEL_fluxSurface", "InputEnergy", 3},
    {"QEL_fluxSurface", "toneCurveFileName", 0},
    {"QEL_radiosityGlobals", "MaxShootCount", 1},
    {"QEL_radiosityGlobals", "Interval", 1},
    {"QEL_radiosityGlobals", "HdriLightUpAxis", 1},
    {"QEL_radiosityGlobals", "Convergence", 1},
    {"QEL_floatTexture", "floatTexture", 1},
    {"QEL_floatTexture", "energy", 3},
    {"qelRelay", "inputA", 3},
    {"qelRelay", "inputB", 3},
};

inline const char* const kTypes[] = {"QEL_fluxSurface", "QEL_radiosityGlobals", "QEL_floatTexture",
                                     "qelRelay"};

// The script the bytes make. Every command runs inside catch: a refused one (a second
// settings node, an integer out of range) is part of the game.
inline std::string makeScript(ByteSource& bytes) {
    std::string script;
    auto step = [&](const std::string& command) {
        std::string quoted;
        for (char c : command)
            quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        script += "catch \"" + quoted + "\";\n";
    };
    std::vector<std::string> types;
    const std::size_t nodes = 1 + bytes.pick(6);
    for (std::size_t n = 0; n < nodes; ++n) {
        types.push_back(kTypes[bytes.pick(std::size(kTypes))]);
        step("createNode " + types.back() + " -n n" + std::to_string(n));
    }
    auto name = [](std::size_t n) { return "n" + std::to_string(n); };
    // One of the attributes of kTargets the node's type has.
    auto target = [&](std::size_t node) -> const Target& {
        std::vector<const Target*> fitting;
        for (const Target& t : kTargets)
            if (types[node] == t.type) fitting.push_back(&t);
        return *fitting[bytes.pick(fitting.size())];
    };
    for (int i = 0; i < 24 && bytes.more(); ++i) {
        const std::size_t node = bytes.pick(nodes);
        const std::size_t other = bytes.pick(nodes);
        switch (bytes.pick(12)) {
        case 0:
            step("delete " + name(node));
            break;
        case 1:
        case 2: {
            const std::string& t = types[other];
            const char* input = t == "QEL_fluxSurface"    ? ".InputEnergy"
                                : t == "QEL_floatTexture" ? ".energy"
                                : t == "qelRelay"         ? (bytes.pick(2) ? ".inputA" : ".inputB")
                                                          : ".MaxShootCount";
            step("connectAttr -f " + name(node) + ".outColor " + name(other) + input);
            break;
        }
        case 3:
            step("getAttr " + name(node) + ".outColor");
            break;
        case 4: {
            const Target& t = target(node);
            step(std::string("setAttr -l ") + (bytes.pick(2) ? "on " : "off ") + name(node) + "." +
                 t.attribute);
            break;
        }
        default: {
            const Target& t = target(node);
            std::string command = "setAttr " + name(node) + "." + t.attribute;
            if (t.count == 0) command += " -type \"string\" \"a \\\"b\\\"\\\\\"";
            if (t.count > 1) command += " -type \"float3\"";
            for (int k = 0; k < t.count; ++k)
                command += std::string(" ") + kValues[bytes.pick(std::size(kValues))];
            step(command);
        }
        }
    }
    return script;
}

// A file whose rebuild fails part way (its creator refuses the second settings node).
inline const char* const kFailingFile = "//Maya ASCII qelhost scene\n"
                                        "requires \"QEL_radiosityGlobals\" \"1.0\";\n"
                                        "createNode QEL_radiosityGlobals -n g1;\n"
                                        "createNode QEL_radiosityGlobals -n g2;\n"
                                        "// End of two.ma\n";

// Builds the script's scene in `session` and checks the property; empty when it holds, else
// what went wrong.
inline std::string check(Session& session, const std::string& script) {
    (void)session.runCommands("file -f -new;");
    (void)session.runCommands(script);
    const std::string written = writeScene(session.document, "r.ma");
    std::string error;
    if (!openScene(session, std::make_shared<const std::string>(written), "r.ma", &error))
        return "the written scene does not open: " + error + "\n" + written;
    const std::string again = writeScene(session.document, "r.ma");
    if (again != written) return "written again, it differs:\n" + written + "---\n" + again;
    if (openScene(session, std::make_shared<const std::string>(kFailingFile), "two.ma", &error))
        return "a file with two settings nodes opened";
    const std::string restored = writeScene(session.document, "r.ma");
    if (restored != written)
        return "a failed open did not restore the scene: " + error + "\n" + written + "---\n" +
               restored;
    return {};
}

} // namespace qel::batch::round_trip
