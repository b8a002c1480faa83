#include "energy_map_io.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

} // namespace

bool readEnergyMap(const std::string& path, EnergyImage& image, std::string* error) {
    const std::string what = "energy map " + quoted(path);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return fail(error, what + " does not exist");
    if (fs::is_directory(status)) return fail(error, what + " is a folder, not a file");
    if (std::FILE* probe = std::fopen(path.c_str(), "rb"))
        std::fclose(probe);
    else
        return fail(error, what + " cannot be read: " + std::strerror(errno));

    auto input = OIIO::ImageInput::open(path);
    if (!input)
        return fail(error, what + " is not in a format OpenImageIO can read (" +
                               oneLine(OIIO::geterror()) + ")");
    const OIIO::ImageSpec& spec = input->spec();
    if (spec.deep || spec.depth > 1)
        return fail(error, what + " holds deep or volume data, not a flat image");
    if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0)
        return fail(error, what + " holds no pixels");

    const int channels = spec.nchannels >= 3 ? 3 : 1;
    EnergyImage result;
    result.width = spec.width;
    result.height = spec.height;
    std::vector<float> grey;
    try {
        result.rgb.resize(3 * result.pixelCount());
        if (channels == 1) grey.resize(result.pixelCount());
    } catch (const std::bad_alloc&) {
        return fail(error, what + " is too large to hold in memory (" + std::to_string(spec.width) +
                               " x " + std::to_string(spec.height) + " pixels)");
    }
    float* target = channels == 3 ? result.rgb.data() : grey.data();
    if (!input->read_image(0, 0, 0, channels, OIIO::TypeFloat, target))
        return fail(error, what + " cannot be read: " + oneLine(input->geterror()));
    if (channels == 1)
        for (std::size_t i = 0; i < grey.size(); ++i)
            std::fill_n(result.pixel(i), 3, grey[i]);
    image = std::move(result);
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
    return true;
}

bool writePicture(const std::string& path, const EnergyImage& image, std::string* error) {
    PictureFormat format{};
    if (!checkPictureOutput(path, error) || !pictureFormatFor(path, format, error)) return false;
    const std::string what = "picture " + quoted(path);
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() != 3 * image.pixelCount())
        return fail(error, what + " cannot be written: the image holds no pixels");

    auto output = OIIO::ImageOutput::create(formatName(format));
    if (!output) return fail(error, what + " cannot be written: " + oneLine(OIIO::geterror()));
    const OIIO::TypeDesc stored =
        format == PictureFormat::Png8 ? OIIO::TypeDesc::UINT8 : OIIO::TypeDesc::FLOAT;
    OIIO::ImageSpec spec(image.width, image.height, 3, stored);
    // Float EXR uncompressed: shaded floats hardly compress (zip saves under a tenth), zip
    // costs more than the shading, and every OpenEXR reader takes it. Scanlines, top down.
    if (format == PictureFormat::ExrFloat) spec.attribute("compression", "none");
    if (!output->open(path, spec))
        return fail(error, what + " cannot be written: " + oneLine(output->geterror()));
    // Float to 8-bit: OpenImageIO clamps to [0, 1] and rounds to the nearest level.
    const bool written = writeScanlineBlocks(*output, image);
    const bool closed = output->close();
    if (!written || !closed)
        return fail(error, what + " cannot be written: " + oneLine(output->geterror()));
    return true;
}

void setImageIoThreads(int threads) {
    OIIO::attribute("threads", threads);
    OIIO::attribute("exr_threads", threads);
}

} // namespace qel::imaging
