#include "energy_map_io.h"

#include "exr_files.h"
#include "file_input.h"
#include "file_output.h"
#include "machine_memory.h"
#include "oiio_formats.h"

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

std::string lowerExtension(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// At most this many pixels in a map or picture (3 GB of float RGB), and only as many as
// the machine's memory holds twice over: the map and the shaded picture live together.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
constexpr std::uint64_t kBytesPerPixelHeld = 2 * 3 * sizeof(float);
constexpr std::size_t kBandValues = std::size_t{1} << 22;

// How many threads OpenImageIO may use, told when its module loads (-1: its default).
int gImageIoThreads = -1;
OiioFormats* gOiio = nullptr;

// An OpenEXR file through the OpenEXR library, everything else (and the EXR files whose
// channels it leaves alone) through OpenImageIO's module.
std::unique_ptr<ImageSource> openSource(const std::string& path, const std::string& what,
                                        std::string* error) {
    if (looksLikeOpenExr(path)) {
        bool handled = true;
        std::string reason;
        auto source = openOpenExr(path, &handled, &reason);
        if (source) return source;
        if (handled) {
            fail(error, what + " cannot be read: " + reason);
            return nullptr;
        }
    }
    std::string reason;
    OiioFormats* formats = oiioFormats(&reason);
    if (!formats) {
        fail(error, what + " cannot be read: " + reason);
        return nullptr;
    }
    auto source = formats->open(path, &reason);
    if (!source) fail(error, what + " is not in a format OpenImageIO can read (" + reason + ")");
    return source;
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

    const std::unique_ptr<ImageSource> input = openSource(path, what, error);
    if (!input) return false;
    if (input->deepOrVolume)
        return fail(error, what + " holds deep or volume data, not a flat image");
    if (input->width <= 0 || input->height <= 0 || input->channels <= 0)
        return fail(error, what + " holds no pixels");
    // A reader gives a size its header declares beyond an int as the largest int.
    if (input->width == std::numeric_limits<int>::max() ||
        input->height == std::numeric_limits<int>::max())
        return fail(error, what + " is too large: " + std::to_string(input->width) + " x " +
                               std::to_string(input->height) +
                               " pixels or more, as its header declares, more than the " +
                               std::to_string(kMaxPixels) + " this program handles");
    if (!checkImageSize(input->width, input->height, what, error)) return false;

    const int channels = input->channels;
    const auto width = static_cast<std::size_t>(input->width);
    EnergyImage result;
    result.width = input->width;
    result.height = input->height;
    result.rgb.reserve(3 * result.pixelCount());

    // Bands of whole rows (of whole tile rows for a tiled file), about kBandValues values.
    int bandRows = static_cast<int>(
        std::max<std::size_t>(1, kBandValues / (width * static_cast<std::size_t>(channels))));
    const int block = std::max(1, input->rowsPerBlock);
    bandRows = std::max(1, bandRows / block) * block;
    std::vector<float> band;
    for (int y = 0; y < result.height; y += bandRows) {
        const int yEnd = std::min(result.height, y + bandRows);
        const std::size_t values =
            static_cast<std::size_t>(yEnd - y) * width * static_cast<std::size_t>(channels);
        band.resize(values);
        std::string reason;
        if (!input->readRows(y, yEnd, band.data(), &reason))
            return fail(error, what + " cannot be read: rows " + std::to_string(y) + " to " +
                                   std::to_string(yEnd - 1) + " of " +
                                   std::to_string(result.height) + " are missing or damaged" +
                                   (reason.empty() ? "" : " (" + reason + ")"));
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

OiioFormats* oiioFormats(std::string* error) {
    if (gOiio) return gOiio;
    gOiio = loadOiioModule(error);
    if (gOiio && gImageIoThreads >= 0) gOiio->setThreads(gImageIoThreads);
    return gOiio;
}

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

    // Written into a temporary file beside the picture; the picture is replaced only when
    // all of it is on the disk. OpenEXR through its own library, the rest through
    // OpenImageIO's module.
    files::FileReplacement file;
    if (!file.begin(path, what, error)) return false;
    std::string reason;
    if (format == PictureFormat::ExrFloat) {
        if (!writeOpenExr(file.descriptor(), image, &reason))
            return fail(error, what + ": " + reason);
    } else {
        OiioFormats* formats = oiioFormats(&reason);
        if (!formats ||
            !formats->write(file.descriptor(), file.temporaryPath(), format, image, &reason))
            return fail(error, what + ": " + reason);
    }
    return file.commit(error);
}

void setImageIoThreads(int threads) {
    gImageIoThreads = threads;
    if (gOiio) gOiio->setThreads(threads); // otherwise told when it loads
}

} // namespace qel::imaging
