#include "energy_map_io.h"

#include "descriptor_output.h"
#include "file_input.h"
#include "file_output.h"
#include "machine_memory.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>

namespace qel::imaging {

namespace {

namespace fs = std::filesystem;

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// OpenImageIO's messages may end in a newline and may repeat the path; keep them on one
// line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text.empty() ? "no reason given" : text;
}

std::string lowerExtension(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

const char* formatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png8:
        return "png";
    case PictureFormat::ExrFloat:
        return "openexr";
    case PictureFormat::TiffFloat:
        return "tiff";
    }
    return "";
}

// At most this many pixels in a map or picture (3 GB of float RGB), and only as many as
// the machine's memory holds twice over: the map and the shaded picture live together.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
constexpr std::uint64_t kBytesPerPixelHeld = 2 * 3 * sizeof(float);
constexpr std::size_t kBandValues = std::size_t{1} << 22;

// Whole blocks of rows per call (a multiple of every EXR compression's block: 1, 16 or 32
// rows), so the writer never gathers partial blocks, straight from the image's memory.
bool writeScanlineBlocks(OIIO::ImageOutput& output, const EnergyImage& image) {
    constexpr int kRowsPerCall = 64;
    const std::size_t rowValues = 3 * static_cast<std::size_t>(image.width);
    for (int y = 0; y < image.height; y += kRowsPerCall) {
        const int end = std::min(image.height, y + kRowsPerCall);
        if (!output.write_scanlines(y, end, 0, OIIO::TypeFloat,
                                    image.rgb.data() + static_cast<std::size_t>(y) * rowValues))
            return false;
    }
    return true;
}

// The whole map is read band by band, so that memory is taken as pixels arrive: a header
// that declares a huge image over a few bytes of data fails at its first band, having
// reserved (not touched) the memory for the rest.
bool readImageOrThrow(const std::string& path, const std::string& what, EnergyImage& image,
                      std::string* error) {
    std::error_code ec;
    if (!fs::exists(fs::status(path, ec))) return fail(error, what + " does not exist");
    if (!files::checkRegularInput(path, what, error)) return false;
    if (std::FILE* probe = std::fopen(path.c_str(), "rb"))
        std::fclose(probe);
    else
        return fail(error, what + " cannot be read: " + std::strerror(errno));

    // A map's energy is what its file stores: never scaled by an alpha channel, which is
    // ignored (readers that associate alpha by default, as PNG's does, are told not to).
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto input = OIIO::ImageInput::open(path, &config);
    if (!input)
        return fail(error, what + " is not in a format OpenImageIO can read (" +
                               oneLine(OIIO::geterror()) + ")");
    const OIIO::ImageSpec& spec = input->spec();
    if (spec.deep || spec.depth > 1)
        return fail(error, what + " holds deep or volume data, not a flat image");
    if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0)
        return fail(error, what + " holds no pixels");
    // A reader gives a size its header declares beyond an int as the largest int.
    if (spec.width == std::numeric_limits<int>::max() ||
        spec.height == std::numeric_limits<int>::max())
        return fail(error, what + " is too large: " + std::to_string(spec.width) + " x " +
                               std::to_string(spec.height) +
                               " pixels or more, as its header declares, more than the " +
                               std::to_string(kMaxPixels) + " this program handles");
    if (!checkImageSize(spec.width, spec.height, what, error)) return false;

    const int channels = spec.nchannels >= 3 ? 3 : 1;
    const auto width = static_cast<std::size_t>(spec.width);
    EnergyImage result;
    result.width = spec.width;
    result.height = spec.height;
    result.rgb.reserve(3 * result.pixelCount());

    // Bands of whole rows (of whole tile rows for a tiled file), about kBandValues values.
    int bandRows = static_cast<int>(
        std::max<std::size_t>(1, kBandValues / (width * static_cast<std::size_t>(channels))));
    const bool tiled = spec.tile_width > 0 && spec.tile_height > 0;
    if (tiled) bandRows = std::max(1, bandRows / spec.tile_height) * spec.tile_height;
    std::vector<float> band;
    for (int y = spec.y; y < spec.y + spec.height; y += bandRows) {
        const int yEnd = std::min(spec.y + spec.height, y + bandRows);
        const std::size_t values =
            static_cast<std::size_t>(yEnd - y) * width * static_cast<std::size_t>(channels);
        band.resize(values);
        const bool read =
            tiled ? input->read_tiles(0, 0, spec.x, spec.x + spec.width, y, yEnd, spec.z,
                                      spec.z + 1, 0, channels, OIIO::TypeFloat, band.data())
                  : input->read_scanlines(0, 0, y, yEnd, spec.z, 0, channels, OIIO::TypeFloat,
                                          band.data());
        if (!read) {
            // Some readers give no reason when the pixels run out.
            const std::string reason = input->geterror();
            return fail(error, what + " cannot be read: rows " + std::to_string(y - spec.y) +
                                   " to " + std::to_string(yEnd - spec.y - 1) + " of " +
                                   std::to_string(spec.height) + " are missing or damaged" +
                                   (reason.empty() ? "" : " (" + oneLine(reason) + ")"));
        }
        if (channels == 3) {
            result.rgb.insert(result.rgb.end(), band.begin(), band.end());
        } else {
            for (float grey : band)
                result.rgb.insert(result.rgb.end(), 3, grey);
        }
    }
    image = std::move(result);
    return true;
}

} // namespace

bool readImage(const std::string& path, const std::string& noun, EnergyImage& image,
               std::string* error) {
    const std::string what = noun + " " + quoted(path);
    try {
        return readImageOrThrow(path, what, image, error);
    } catch (const std::bad_alloc&) {
        return fail(error, what + " is too large to hold in memory");
    } catch (const std::exception& e) {
        return fail(error, what + " cannot be read: " + e.what());
    }
}

bool readEnergyMap(const std::string& path, EnergyImage& image, std::string* error) {
    return readImage(path, "energy map", image, error);
}

bool checkImageSize(std::int64_t width, std::int64_t height, const std::string& what,
                    std::string* error) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) return fail(error, what + " has no pixels (" + size + ")");
    if (width > static_cast<std::int64_t>(kMaxPixels) ||
        height > static_cast<std::int64_t>(kMaxPixels) ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels)
        return fail(error, what + " is too large: " + size + " pixels, more than the " +
                               std::to_string(kMaxPixels) + " this program handles");
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::uint64_t memory = physicalMemoryBytes();
    if (memory != 0 && pixels * kBytesPerPixelHeld > memory)
        return fail(error, what + " is too large: " + size + " pixels need " +
                               std::to_string(pixels * kBytesPerPixelHeld >> 20) +
                               " MB, more than this machine's " + std::to_string(memory >> 20) +
                               " MB of memory");
    return true;
}

bool pictureFormatFor(const std::string& path, PictureFormat& format, std::string* error) {
    const std::string ext = lowerExtension(path);
    if (ext == ".png") {
        format = PictureFormat::Png8;
    } else if (ext == ".exr") {
        format = PictureFormat::ExrFloat;
    } else if (ext == ".tif" || ext == ".tiff") {
        format = PictureFormat::TiffFloat;
    } else {
        return fail(error, "picture " + quoted(path) +
                               ": unsupported output format; use .png (8-bit), .exr or "
                               ".tif/.tiff (float)");
    }
    return true;
}

bool checkPictureOutput(const std::string& path, std::string* error) {
    PictureFormat format{};
    if (!pictureFormatFor(path, format, error)) return false;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return fail(error, "picture " + quoted(path) + " cannot be written: folder " +
                               quoted(folder.string()) + " does not exist");
    return files::checkOutputTarget(path, "picture " + quoted(path) + " cannot be written", error);
}

bool writePicture(const std::string& path, const EnergyImage& image, std::string* error) {
    PictureFormat format{};
    if (!checkPictureOutput(path, error) || !pictureFormatFor(path, format, error)) return false;
    const std::string what = "picture " + quoted(path) + " cannot be written";
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() != 3 * image.pixelCount())
        return fail(error, what + ": the image holds no pixels");

    // Written into a temporary file beside the picture, through a proxy that sees every
    // failed write; the picture is replaced only when all of it is on the disk.
    files::FileReplacement file;
    if (!file.begin(path, what, error)) return false;
    DescriptorOutput proxy(file.descriptor(), file.temporaryPath());
    auto output = OIIO::ImageOutput::create(formatName(format), &proxy);
    if (!output) return fail(error, what + ": " + oneLine(OIIO::geterror()));
    const OIIO::TypeDesc stored =
        format == PictureFormat::Png8 ? OIIO::TypeDesc::UINT8 : OIIO::TypeDesc::FLOAT;
    OIIO::ImageSpec spec(image.width, image.height, 3, stored);
    // Float EXR uncompressed: shaded floats hardly compress (zip saves under a tenth), zip
    // costs more than the shading, and every OpenEXR reader takes it. Scanlines, top down.
    if (format == PictureFormat::ExrFloat) spec.attribute("compression", "none");
    // A failed write of the file itself is the reason to give, before OpenImageIO's account.
    const auto failed = [&] {
        return fail(error, what + ": " +
                               (proxy.failure() != 0 ? std::string(std::strerror(proxy.failure()))
                                                     : oneLine(output->geterror())));
    };
    if (!output->open(file.temporaryPath(), spec)) return failed();
    // Float to 8-bit: OpenImageIO clamps to [0, 1] and rounds to the nearest level.
    const bool written = writeScanlineBlocks(*output, image);
    const bool closed = output->close();
    if (!written || !closed || proxy.failure() != 0) return failed();
    return file.commit(error);
}

void setImageIoThreads(int threads) {
    OIIO::attribute("threads", threads);
    OIIO::attribute("exr_threads", threads);
}

} // namespace qel::imaging
