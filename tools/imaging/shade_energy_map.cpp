#include "shade_energy_map.h"

#include "energy_map_io.h"
#include "file_input.h"

#include <qel/flux_surface_names.h>
#include <qelhost/plug_values.h>
#include <qelhost/scene.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MString.h>

#include <chrono>
#include <filesystem>
#include <new>
#include <set>

namespace qel::imaging {

namespace {

using names::kFluxSurfaceType;

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

std::string nameOf(const MPlug& plug) {
    return plug.name().asChar();
}

// The plug feeding `plug`, or a null plug.
MPlug sourceOf(const MPlug& plug) {
    MPlugArray sources;
    plug.connectedTo(sources, true, false);
    return sources.length() > 0 ? sources[0] : MPlug();
}

// A colour plug fed by nothing, neither as a whole nor through a channel, so a value set
// on it stays; otherwise the error names what feeds it.
bool settable(const MPlug& colour, std::string* error) {
    MPlug fed = sourceOf(colour);
    for (unsigned int i = 0; fed.isNull() && i < 3; ++i) {
        const MPlug source = sourceOf(colour.child(i));
        if (!source.isNull()) fed = source;
    }
    if (fed.isNull()) return true;
    return fail(error, nameOf(colour) + " is fed by " + nameOf(fed) +
                           ", so the energy cannot be set on it per pixel");
}

bool isColour(const MPlug& plug) {
    return plug.isCompound() && plug.numChildren() == 3;
}

// Where the pixels' energy goes in: the colour input of the node feeding the shader's
// InputEnergy (its texture), or InputEnergy itself when nothing feeds it. Keeps the value
// it had, to put back afterwards.
class EnergyInput {
public:
    bool find(const MObject& shader, std::string* error) {
        const MPlug inputEnergy = MFnDependencyNode(shader).findPlug(names::kInputEnergy);
        const MPlug feed = sourceOf(inputEnergy);
        MPlug target = inputEnergy;
        if (!feed.isNull()) {
            const MFnDependencyNode upstream(feed.node());
            target = upstream.findPlug(names::kTextureEnergy); // null when there is none
            if (target.isNull() || !isColour(target))
                return fail(error, nameOf(inputEnergy) + " is fed by " + nameOf(feed) +
                                       ", whose node has no colour input \"" +
                                       names::kTextureEnergy + "\" to take the map's pixels");
        }
        if (!settable(target, error)) return false;
        colour_ = target;
        for (unsigned int i = 0; i < 3; ++i) {
            channels_[i] = target.child(i);
            original_[i] = qelhost::asFloat(channels_[i]);
        }
        return true;
    }

    // One change per pixel, as a renderer hands a shading network its sample.
    bool set(const float* rgb) { return qelhost::setFloat3(colour_, rgb[0], rgb[1], rgb[2]); }

    void restore() {
        for (unsigned int i = 0; i < 3; ++i)
            (void)channels_[i].setValue(original_[i]);
    }

private:
    MPlug colour_;
    MPlug channels_[3];
    float original_[3] = {0.0f, 0.0f, 0.0f};
};

bool findShader(const std::string& name, MObject& shader, std::string* error) {
    shader = qelhost::findNode(name);
    if (shader.isNull()) return fail(error, "no node named \"" + name + "\"");
    const std::string type = MFnDependencyNode(shader).typeName().asChar();
    if (type != kFluxSurfaceType)
        return fail(error, "\"" + name + "\" is not an energy shader (a " + type + " node, not a " +
                               kFluxSurfaceType + ")");
    return true;
}

// The shading of pixels through one shader: each pixel's energy set on the energy input,
// outColor pulled through the host (the node's own compute) and read. The energy input gets
// its value back however the shading ends.
class PixelShader {
public:
    PixelShader() = default;
    ~PixelShader() {
        if (found_) input_.restore();
    }
    PixelShader(const PixelShader&) = delete;
    PixelShader& operator=(const PixelShader&) = delete;

    bool begin(const std::string& shaderName, std::string* error) {
        MObject shader;
        if (!findShader(shaderName, shader, error) || !input_.find(shader, error)) return false;
        found_ = true;
        name_ = shaderName;
        outColor_ = MFnDependencyNode(shader).findPlug(names::kOutColor);
        return true;
    }

    // Rows [firstRow, firstRow + rows) of `width` pixels, three floats a pixel in and out.
    bool shadeRows(const float* energy, float* colour, int width, int firstRow, int rows,
                   std::string* error, ProgressBar* progress) {
        const auto rowPixels = static_cast<std::size_t>(width);
        for (int row = 0; row < rows; ++row) {
            for (std::size_t x = 0; x < rowPixels; ++x, energy += 3, colour += 3) {
                // One change per pixel, as a renderer hands a shading network its sample.
                const bool set = input_.set(energy);
                const MStatus computed = qelhost::evaluate(outColor_);
                if (!set || !computed || !checkedClean())
                    return failAt(set, static_cast<int>(x), firstRow + row, error);
                if (!qelhost::getFloat3(outColor_, colour))
                    return fail(error, "\"" + name_ + "\".outColor is not a colour");
            }
            done_ += rowPixels;
            if (progress) progress->update(done_);
        }
        return true;
    }

private:
    // A compute that fails reports it, and leaves outColor dirty with its old value in
    // place. The shader's compute marks outColor clean whenever it succeeds: seen once, on
    // the first pixel, rather than asked again for every pixel.
    bool checkedClean() {
        if (cleanSeen_) return true;
        cleanSeen_ = !qelhost::isDirty(outColor_);
        return cleanSeen_;
    }

    bool failAt(bool set, int x, int y, std::string* error) const {
        const std::string where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        if (!set) return fail(error, "the energy of pixel " + where + " cannot be set");
        return fail(error, "\"" + name_ + "\" did not compute " + names::kOutColor + " for pixel " +
                               where + "; is " + names::kUseToneCurve +
                               " on without a tone-curve table? Attach one with "
                               "qelToneCurve -load FILE -node " +
                               name_);
    }

    EnergyInput input_;
    bool found_ = false;
    std::string name_;
    MPlug outColor_;
    bool cleanSeen_ = false;
    std::size_t done_ = 0;
};

// The nodes feeding `plug`, as a whole or through its children.
void addSources(const MPlug& plug, std::vector<MObject>& out) {
    MPlugArray sources;
    if (plug.connectedTo(sources, true, false))
        for (unsigned int i = 0; i < sources.length(); ++i)
            out.push_back(sources[i].node());
    for (unsigned int i = 0; i < plug.numChildren(); ++i)
        addSources(plug.child(i), out);
}

// Whether one of the product's textures is anywhere above the shader's InputEnergy, as the
// shader's own search looks for it: without one the shader passes the energy through.
bool textureAbove(const MObject& shader) {
    std::vector<MObject> pending;
    addSources(MFnDependencyNode(shader).findPlug(names::kInputEnergy), pending);
    std::set<std::string> seen; // node names are unique
    while (!pending.empty()) {
        const MObject node = pending.back();
        pending.pop_back();
        const MFnDependencyNode fn(node);
        if (!seen.insert(fn.name().asChar()).second) continue;
        const std::string type = fn.typeName().asChar();
        if (type == names::kFloatTextureType || type == names::kHdriTextureType) return true;
        MPlugArray connected;
        (void)fn.getConnections(connected);
        for (unsigned int i = 0; i < connected.length(); ++i)
            addSources(connected[i], pending);
    }
    return false;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

bool shadeEnergyImage(const std::string& shaderName, const EnergyImage& energy,
                      EnergyImage& picture, std::string* error, ProgressBar* progress) {
    if (energy.width < 0 || energy.height < 0 || energy.rgb.size() != 3 * energy.pixelCount())
        return fail(error, "the energy map's pixels do not match its size");
    PixelShader shading;
    if (!shading.begin(shaderName, error)) return false;
    EnergyImage result;
    result.width = energy.width;
    result.height = energy.height;
    try {
        result.rgb.resize(3 * result.pixelCount());
    } catch (const std::bad_alloc&) {
        return failForMemory("the picture", energy.width, energy.height, error);
    }
    if (!shading.shadeRows(energy.rgb.data(), result.rgb.data(), energy.width, 0, energy.height,
                           error, progress))
        return false;
    picture = std::move(result);
    return true;
}

bool shadeEnergyMap(const std::string& shaderName, const std::string& inputPath,
                    const std::string& outputPath, std::string* error, ShadeReport* report) {
    MObject shader;
    if (!findShader(shaderName, shader, error)) return false;
    if (!checkPictureOutput(outputPath, error)) return false;
    // Whatever path leads there: the picture would replace the map it is made from.
    if (files::sameFile(inputPath, outputPath))
        return fail(error, "picture \"" + outputPath + "\" is the energy map \"" + inputPath +
                               "\" itself; write the picture to another file");

    ShadeReport times;
    if (!textureAbove(shader))
        times.warning =
            "no " + std::string(names::kFloatTextureType) + " or " + names::kHdriTextureType +
            " feeds " + shaderName + "." + names::kInputEnergy +
            ", so the shader maps nothing: the picture shows the energy itself, tinted by " +
            names::kDiffuseColor + " (connect a texture's " + names::kOutColor + " to " +
            names::kInputEnergy + " to map it)";
    auto start = std::chrono::steady_clock::now();
    ImageReader reader;
    if (!reader.open(inputPath, "energy map", error)) return false;
    const int width = reader.width(), height = reader.height();
    times.width = width;
    times.height = height;
    times.readSeconds += secondsSince(start);

    PixelShader shading;
    if (!shading.begin(shaderName, error)) return false;
    PictureWriter writer;
    // Band by band: a band of the map read, shaded and written (or, for formats written
    // whole, gathered) before the next is read, so the map is never held whole. The picture
    // is begun once the first band is in, so that a map whose pixels are missing takes no
    // memory or disk for the picture.
    const std::size_t bandValues =
        3 * static_cast<std::size_t>(reader.bandRows()) * static_cast<std::size_t>(width);
    std::vector<float> energy(bandValues), colour(bandValues);
    {
        ProgressBar bar("shading " + std::filesystem::path(inputPath).filename().string(),
                        static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; y += reader.bandRows()) {
            const int rows = std::min(reader.bandRows(), height - y);
            start = std::chrono::steady_clock::now();
            if (!reader.readRows(y, y + rows, energy.data(), error)) return false;
            times.readSeconds += secondsSince(start);
            if (y == 0 && !writer.begin(outputPath, width, height, error)) return false;
            start = std::chrono::steady_clock::now();
            if (!shading.shadeRows(energy.data(), colour.data(), width, y, rows, error, &bar))
                return false;
            times.shadeSeconds += secondsSince(start);
            start = std::chrono::steady_clock::now();
            if (!writer.writeRows(colour.data(), rows, error)) return false;
            times.writeSeconds += secondsSince(start);
        }
    }
    start = std::chrono::steady_clock::now();
    if (!writer.commit(error)) return false;
    times.writeSeconds += secondsSince(start);
    if (report) *report = times;
    return true;
}

} // namespace qel::imaging
