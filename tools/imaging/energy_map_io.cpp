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
// A band of about a megabyte: its memory is taken (and faulted in) once and reused for
// every band, and stays in the cache while it is shaded.
constexpr std::size_t kBandValues = std::size_t{1} << 18;

// How many threads OpenImageIO may use, told when its module loads (-1: its default).
int gImageIoThreads = -1;
OiioFormats* gOiio = nullptr;

// The least the file must hold for the image its header declares, against what it holds:
// checked before a reader allocates or walks anything by that size.
bool checkFileFloor(const std::string& path, const std::string& what, const FileFloor& floor,
                    std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || floor.bytes <= size) return true;
    return fail(error, what + " cannot be read: the file is cut short: " + std::to_string(size) +
                           " bytes, but its header declares " + std::to_string(floor.width) +
                           " x " + std::to_string(floor.height) + " pixels, which take at least " +
                           std::to_string(floor.bytes) + " bytes (" + floor.what + ")");
}

// An OpenEXR file through the OpenEXR library, everything else (and the EXR files whose
// channels it leaves alone) through OpenImageIO's module.
std::unique_ptr<ImageSource> openSource(const std::string& path, const std::string& what,
                                        std::string* error) {
    if (looksLikeOpenExr(path)) {
        FileFloor exrFloor;
        bool handled = true;
        std::string reason;
        auto source = openOpenExr(path, &handled, &exrFloor, &reason);
        if (source) return source;
        if (handled) {
            fail(error, what + " cannot be read: " + reason);
            return nullptr;
        }
        // Left to OpenImageIO, whose reader takes the file's tables as it opens it.
        if (!checkFileFloor(path, what, exrFloor, error)) return nullptr;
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

// A step of making a picture: memory running out is said as such, never as a failure to
// write the file.
template <typename Step>
bool pictureStep(const std::string& name, int width, int height, std::string* error, Step step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return failForMemory(name, width, height, error);
    }
}

// The whole map is read band by band, so that memory is taken as pixels arrive: a header
// that declares a huge image over a few bytes of data fails at its first band, having
// reserved (not touched) the memory for the rest.
bool readImageOrThrow(const std::string& path, const std::string& noun, EnergyImage& image,
                      std::string* error) {
    ImageReader reader;
    if (!reader.open(path, noun, error)) return false;
    EnergyImage result;
    result.width = reader.width();
    result.height = reader.height();
    result.rgb.reserve(3 * result.pixelCount());
    std::vector<float> band;
    for (int y = 0; y < result.height; y += reader.bandRows()) {
        const int end = std::min(result.height, y + reader.bandRows());
        band.resize(3 * static_cast<std::size_t>(end - y) * static_cast<std::size_t>(result.width));
        if (!reader.readRows(y, end, band.data(), error)) return false;
        result.rgb.insert(result.rgb.end(), band.begin(), band.end());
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

ImageReader::ImageReader() = default;
ImageReader::~ImageReader() = default;

bool ImageReader::open(const std::string& path, const std::string& noun, std::string* error) {
    const std::string what = noun + " " + quoted(path);
    std::error_code ec;
    if (!fs::exists(fs::status(path, ec))) return fail(error, what + " does not exist");
    if (!files::checkRegularInput(path, what, error)) return false;
    if (std::FILE* probe = std::fopen(path.c_str(), "rb"))
        std::fclose(probe);
    else
        return fail(error, what + " cannot be read: " + std::strerror(errno));

    std::unique_ptr<ImageSource> input = openSource(path, what, error);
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
    if (!checkFileFloor(path, what, input->floor, error)) return false;

    // Bands of whole rows (of whole tile rows for a tiled file), about kBandValues values.
    const auto width = static_cast<std::size_t>(input->width);
    int rows = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(input->height),
                              std::max<std::size_t>(1, kBandValues / (3 * width))));
    const int block = std::max(1, input->rowsPerBlock);
    bandRows_ = std::max(1, rows / block) * block;
    width_ = input->width;
    height_ = input->height;
    what_ = what;
    source_ = std::move(input);
    return true;
}

bool ImageReader::readRows(int first, int end, float* rgb, std::string* error) {
    const std::size_t pixels =
        static_cast<std::size_t>(end - first) * static_cast<std::size_t>(width_);
    const bool grey = source_->channels == 1;
    std::string reason;
    bool read = false;
    try {
        if (grey) grey_.resize(pixels);
        read = source_->readRows(first, end, grey ? grey_.data() : rgb, &reason);
    } catch (const std::bad_alloc&) {
        return failForMemory(what_, width_, height_, error);
    }
    if (!read)
        return fail(error, what_ + " cannot be read: rows " + std::to_string(first) + " to " +
                               std::to_string(end - 1) + " of " + std::to_string(height_) +
                               " are missing or damaged" +
                               (reason.empty() ? "" : " (" + reason + ")"));
    if (grey)
        for (std::size_t i = 0; i < pixels; ++i)
            rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = grey_[i];
    return true;
}

struct PictureWriter::State {
    files::FileReplacement file;
    PictureFormat format{};
    std::string name; // picture "PATH"
    std::string what; // ... cannot be written
    int width = 0, height = 0;
    OpenExrWriter exr;
    EnergyImage gathered; // formats written at commit
    std::size_t filled = 0;
};

PictureWriter::PictureWriter() = default;
PictureWriter::~PictureWriter() = default;

bool PictureWriter::begin(const std::string& path, int width, int height, std::string* error) {
    state_ = std::make_unique<State>();
    State& s = *state_;
    if (!checkPictureOutput(path, error) || !pictureFormatFor(path, s.format, error)) return false;
    s.name = "picture " + quoted(path);
    s.what = s.name + " cannot be written";
    s.width = width;
    s.height = height;
    if (width <= 0 || height <= 0) return fail(error, s.what + ": the image holds no pixels");
    if (!s.file.begin(path, s.what, error)) return false;
    return pictureStep(s.name, width, height, error, [&] {
        std::string reason;
        if (s.format == PictureFormat::ExrFloat) {
            if (!s.exr.begin(s.file.descriptor(), width, height, &reason))
                return fail(error, s.what + ": " + reason);
        } else {
            s.gathered.width = width;
            s.gathered.height = height;
            s.gathered.rgb.resize(3 * s.gathered.pixelCount());
        }
        return true;
    });
}

bool PictureWriter::writeRows(const float* rgb, int rows, std::string* error) {
    State& s = *state_;
    if (s.format == PictureFormat::ExrFloat)
        return pictureStep(s.name, s.width, s.height, error, [&] {
            std::string reason;
            return s.exr.writeRows(rgb, rows, &reason) || fail(error, s.what + ": " + reason);
        });
    const std::size_t values = 3 * static_cast<std::size_t>(rows) * s.gathered.width;
    std::copy(rgb, rgb + values, s.gathered.rgb.begin() + static_cast<std::ptrdiff_t>(s.filled));
    s.filled += values;
    return true;
}

bool PictureWriter::commit(std::string* error) {
    State& s = *state_;
    const bool written = pictureStep(s.name, s.width, s.height, error, [&] {
        std::string reason;
        if (s.format == PictureFormat::ExrFloat)
            return s.exr.finish(&reason) || fail(error, s.what + ": " + reason);
        OiioFormats* formats = oiioFormats(&reason);
        return (formats && formats->write(s.file.descriptor(), s.file.temporaryPath(), s.format,
                                          s.gathered, &reason)) ||
               fail(error, s.what + ": " + reason);
    });
    return written && s.file.commit(error);
}

bool readImage(const std::string& path, const std::string& noun, EnergyImage& image,
               std::string* error) {
    const std::string what = noun + " " + quoted(path);
    try {
        return readImageOrThrow(path, noun, image, error);
    } catch (const std::bad_alloc&) {
        return fail(error, what + " is too large to hold in memory");
    } catch (const std::exception& e) {
        return fail(error, what + " cannot be read: " + e.what());
    }
}

bool failForMemory(const std::string& what, int width, int height, std::string* error) {
    return fail(error, "not enough memory for " + what + " (" + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels)");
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
    const bool written =
        pictureStep("picture " + quoted(path), image.width, image.height, error, [&] {
            std::string reason;
            if (format == PictureFormat::ExrFloat)
                return writeOpenExr(file.descriptor(), image, &reason) ||
                       fail(error, what + ": " + reason);
            OiioFormats* formats = oiioFormats(&reason);
            return (formats && formats->write(file.descriptor(), file.temporaryPath(), format,
                                              image, &reason)) ||
                   fail(error, what + ": " + reason);
        });
    return written && file.commit(error);
}

void setImageIoThreads(int threads) {
    gImageIoThreads = threads;
    if (gOiio) gOiio->setThreads(threads); // otherwise told when it loads
}

} // namespace qel::imaging
