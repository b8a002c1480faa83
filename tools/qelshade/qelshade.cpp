// qelshade: shades an energy map through a float texture -> QEL_fluxSurface network in the
// stand-in host and writes the picture, without a script: for timing runs of the shading
// alone (the batch host's shadeImage command does the same from MEL).
//
//   qelshade [--plugins DIR] [--set ATTR=VALUE]... [--tone-curve FILE] [--no-texture]
//            [--timing] INPUT OUTPUT
//
// --set sets a numeric attribute of the shader (Gamma=2.2, ReferenceEnergy=1, ...) as setAttr
// does: clamped to a hard limit with a warning, not-a-number refused;
// --tone-curve loads a tone-curve file and switches the shader to it; --no-texture leaves
// InputEnergy unconnected (pass-through); --timing prints where the time went on stderr.
// OpenImageIO runs on one thread, like the shading.
#include "attribute_values.h"
#include "batch_session.h"
#include "energy_map_io.h"
#include "mel_command.h"
#include "shade_energy_map.h"
#include "tone_curve_loading.h"

#include <qel/flux_surface_names.h>
#include <qelhost/plugins.h>
#include <qelhost/scene.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace names = qel::names;

constexpr const char* kShader = "fluxShader";
constexpr const char* kTexture = "energyTexture";

struct Options {
    std::string pluginDir = QEL_PLUGIN_DIR;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string toneCurve;
    bool texture = true;
    bool timing = false;
    std::string input, output;
};

int usage() {
    std::fprintf(stderr, "usage: qelshade [--plugins DIR] [--set ATTR=VALUE]... "
                         "[--tone-curve FILE] [--no-texture] [--timing] INPUT OUTPUT\n");
    return 2;
}

bool parse(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--plugins" && hasValue) {
            options.pluginDir = argv[++i];
        } else if (arg == "--set" && hasValue) {
            const std::string setting = argv[++i];
            const auto eq = setting.find('=');
            if (eq == std::string::npos || eq == 0) return false;
            options.settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
        } else if (arg == "--tone-curve" && hasValue) {
            options.toneCurve = argv[++i];
        } else if (arg == "--no-texture") {
            options.texture = false;
        } else if (arg == "--timing") {
            options.timing = true;
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return false;
    options.input = positional[0];
    options.output = positional[1];
    return true;
}

bool setAttribute(const std::string& attribute, double value, std::string* error) {
    MPlug plug = qelhost::findPlug(std::string(kShader) + "." + attribute, error);
    if (plug.isNull()) return false;
    if (plug.setValue(value)) return true;
    *error = std::string(kShader) + "." + attribute + " is not a numeric attribute";
    return false;
}

// A --set value as setAttr takes it: the attribute's kind checked, and a value beyond a hard
// limit clamped to it with a warning. Not-a-number and infinities are no numbers to setAttr.
bool setFromCommandLine(const std::string& attribute, const std::string& text, std::string* error) {
    const std::string plugName = std::string(kShader) + "." + attribute;
    MPlug plug = qelhost::findPlug(plugName, error);
    if (plug.isNull()) return false;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        *error = "--set " + attribute + "=" + text + ": " + text + " is not a finite number";
        return false;
    }
    try {
        std::vector<std::string> warnings;
        const qel::batch::PendingValue pending = qel::batch::convertArguments(
            plug.attribute(), plugName, {qel::mel::Argument(qel::mel::TokenKind::Number, text, 0)},
            nullptr, &warnings);
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "qelshade: warning: %s\n", warning.c_str());
        qel::batch::writeValue(plug, pending);
    } catch (const qel::mel::MelError& e) {
        *error = "--set " + attribute + "=" + text + ": " + e.what();
        return false;
    }
    return true;
}

// Builds texture -> shader and applies the options.
bool buildNetwork(const Options& options, qel::batch::Session& session, std::string* error) {
    for (const char* name : {names::kFluxSurfacePlugin, "QEL_upstreamNodes"})
        if (!qelhost::loadPlugin(options.pluginDir + "/" + name + ".so", error)) return false;
    // The product's script hook that every new shader runs; nothing to do here.
    if (!session.runCommands("global proc QEL_registAutoLoadQelNodeScript() {}")) {
        *error = "cannot define the shader's script hook";
        return false;
    }
    const MObject shader = qelhost::createNode(names::kFluxSurfaceType, kShader, error);
    if (shader.isNull()) return false;
    if (options.texture) {
        if (qelhost::createNode(names::kFloatTextureType, kTexture, error).isNull()) return false;
        const MPlug from = qelhost::findPlug(std::string(kTexture) + "." + names::kOutColor, error);
        const MPlug to = qelhost::findPlug(std::string(kShader) + "." + names::kInputEnergy, error);
        if (!qelhost::connect(from, to, false, error)) return false;
    }
    for (const auto& [attribute, value] : options.settings)
        if (!setFromCommandLine(attribute, value, error)) return false;
    if (!options.toneCurve.empty()) {
        // As qelToneCurve loads it; the table lives as long as the program.
        qel::batch::LoadedToneCurve loaded;
        if (!qel::batch::loadToneCurve(shader, options.toneCurve, &loaded, error)) return false;
        if (!setAttribute(names::kUseToneCurve, 1.0, error)) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return usage();
    qel::imaging::setImageIoThreads(1);

    std::string error;
    qel::imaging::ShadeReport report;
    bool done = false;
    // The script language runs what the plug-ins' creators run.
    qel::batch::Session session(std::cout, std::cerr);
    try {
        done =
            buildNetwork(options, session, &error) &&
            qel::imaging::shadeEnergyMap(kShader, options.input, options.output, &error, &report);
        if (done && options.texture && !report.warning.empty())
            std::fprintf(stderr, "qelshade: warning: %s\n", report.warning.c_str());
    } catch (const std::exception& e) {
        error = e.what();
    }
    qelhost::clearScene();
    if (!done) {
        std::fprintf(stderr, "qelshade: %s\n", error.c_str());
        return 1;
    }
    if (options.timing) {
        const double pixels = static_cast<double>(report.width) * report.height;
        std::fprintf(
            stderr, "qelshade: %dx%d: read %.1f ms, shade %.1f ms (%.0f px/s), write %.1f ms\n",
            report.width, report.height, report.readSeconds * 1e3, report.shadeSeconds * 1e3,
            pixels / report.shadeSeconds, report.writeSeconds * 1e3);
    }
    return 0;
}
