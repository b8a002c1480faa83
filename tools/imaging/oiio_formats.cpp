// The OpenImageIO module: reading every format OpenImageIO reads, writing PNG and TIFF (and
// EXR, should it be asked), and drawing contact sheets. Built as a loadable module of its own
// (see oiio_formats.h); it uses nothing of the program that loads it but these headers.
#include "oiio_formats.h"

#include "descriptor_output.h"

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qel::imaging {

namespace {

// OpenImageIO's messages may end in a newline and may repeat the path; keep them on one
// line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text.empty() ? "no reason given" : text;
}

bool fail(std::string* reason, const std::string& message) {
    if (reason) *reason = message;
    return false;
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

// The least a file of the formats that store their pixels plainly or by simple runs can
// hold the declared image in; other formats compress without a floor worth setting (0).
FileFloor leastBytes(const std::string& format, const OIIO::ImageSpec& spec) {
    const auto width = static_cast<std::uint64_t>(spec.width);
    const auto height = static_cast<std::uint64_t>(spec.height);
    const auto values = saturatingProduct(width, static_cast<std::uint64_t>(spec.nchannels));
    if (format == "pnm") {
        // PFM: 4-byte floats. Binary PBM, PGM, PPM: whole bytes a row, of 1, 8 or 16 bits a
        // value. Plain (text) ones: a character a value at least.
        const bool binary = spec.get_int_attribute("pnm:binary", 1) != 0;
        // Stored as a float by some versions' PNM reader.
        const OIIO::ParamValue* declared = spec.find_attribute("oiio:BitsPerSample");
        const auto bits =
            static_cast<std::uint64_t>(declared ? std::clamp(declared->get_float(), 1.0f, 32.0f)
                                                : 8.0f * static_cast<float>(spec.format.size()));
        const std::uint64_t row = spec.format == OIIO::TypeDesc::FLOAT
                                      ? saturatingProduct(values, 4)
                                  : binary ? (saturatingProduct(values, bits) + 7) / 8
                                           : values;
        return {spec.width, spec.height, saturatingProduct(row, height),
                std::to_string(row) + " bytes a row, uncompressed"};
    }
    if (format == "hdr") {
        // Rows of 8 to 32767 pixels may be run-length coded: a 4-byte row header, then each
        // of the 4 bytes of a pixel in runs of at most 127, 2 bytes a run. Other rows are
        // stored plainly, 4 bytes a pixel.
        const std::uint64_t row =
            width >= 8 && width <= 0x7fff ? 4 + 4 * 2 * ((width + 126) / 127) : 4 * width;
        return {spec.width, spec.height, saturatingProduct(row, height),
                std::to_string(row) + " bytes a row at the tightest run-length coding"};
    }
    return {};
}

class OiioSource final : public ImageSource {
public:
    explicit OiioSource(std::unique_ptr<OIIO::ImageInput> input) : input_(std::move(input)) {
        const OIIO::ImageSpec& spec = input_->spec();
        width = spec.width;
        height = spec.height;
        channels = spec.nchannels <= 0 ? 0 : spec.nchannels >= 3 ? 3 : 1;
        deepOrVolume = spec.deep || spec.depth > 1;
        tiled_ = spec.tile_width > 0 && spec.tile_height > 0;
        if (tiled_) rowsPerBlock = spec.tile_height;
        if (width > 0 && height > 0) floor = leastBytes(input_->format_name(), spec);
    }

    bool readRows(int first, int end, float* values, std::string* reason) override {
        const OIIO::ImageSpec& spec = input_->spec();
        const int y = spec.y + first, yEnd = spec.y + end;
        const bool read =
            tiled_ ? input_->read_tiles(0, 0, spec.x, spec.x + spec.width, y, yEnd, spec.z,
                                        spec.z + 1, 0, channels, OIIO::TypeFloat, values)
                   : input_->read_scanlines(0, 0, y, yEnd, spec.z, 0, channels, OIIO::TypeFloat,
                                            values);
        // Some readers give no reason when the pixels run out; the TIFF reader reports a
        // strip it cannot read or decode, yet answers success with zeros in its place.
        const std::string why = input_->geterror();
        if (read && why.empty()) return true;
        // The first of what may be a line a row.
        if (reason) *reason = why.empty() ? std::string() : oneLine(why.substr(0, why.find('\n')));
        return false;
    }

private:
    std::unique_ptr<OIIO::ImageInput> input_;
    bool tiled_ = false;
};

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

constexpr float kGround[3] = {0.12f, 0.12f, 0.12f};
constexpr float kLabelColour[3] = {0.92f, 0.92f, 0.92f};

class Formats final : public OiioFormats {
public:
    std::unique_ptr<ImageSource> open(const std::string& path, std::string* reason) override {
        // A map's energy is what its file stores: never scaled by an alpha channel, which is
        // ignored (readers that associate alpha by default, as PNG's does, are told not to).
        OIIO::ImageSpec config;
        config.attribute("oiio:UnassociatedAlpha", 1);
        auto input = OIIO::ImageInput::open(path, &config);
        if (!input) {
            fail(reason, oneLine(OIIO::geterror()));
            return nullptr;
        }
        return std::make_unique<OiioSource>(std::move(input));
    }

    bool write(int fd, const std::string& name, PictureFormat format, const EnergyImage& image,
               std::string* reason) override {
        DescriptorOutput proxy(fd, name);
        auto output = OIIO::ImageOutput::create(formatName(format), &proxy);
        if (!output) return fail(reason, oneLine(OIIO::geterror()));
        const OIIO::TypeDesc stored =
            format == PictureFormat::Png8 ? OIIO::TypeDesc::UINT8 : OIIO::TypeDesc::FLOAT;
        OIIO::ImageSpec spec(image.width, image.height, 3, stored);
        if (format == PictureFormat::ExrFloat) spec.attribute("compression", "none");
        // A failed write of the file itself is the reason to give, before OpenImageIO's
        // account.
        const auto failed = [&] {
            return fail(reason, proxy.failure() != 0 ? std::string(std::strerror(proxy.failure()))
                                                     : oneLine(output->geterror()));
        };
        if (!output->open(name, spec)) return failed();
        // Float to 8-bit: OpenImageIO clamps to [0, 1] and rounds to the nearest level.
        const bool written = writeScanlineBlocks(*output, image);
        const bool closed = output->close();
        if (!written || !closed || proxy.failure() != 0) return failed();
        return true;
    }

    bool drawSheet(const std::vector<EnergyImage>& images,
                   const std::vector<SheetPicture>& pictures, const SheetLayout& layout,
                   int tallest, EnergyImage& sheetImage, std::string* warning,
                   std::string* error) override {
        const int width = sheetImage.width, height = sheetImage.height;
        OIIO::ImageBuf sheet(OIIO::ImageSpec(width, height, 3, OIIO::TypeDesc::FLOAT));
        OIIO::ImageBufAlgo::fill(sheet, kGround);
        // One check of the font up front: either every label is drawn or none is.
        const bool labelled =
            OIIO::ImageBufAlgo::text_size("Ag", layout.fontSize, layout.font).defined();
        if (!labelled && warning)
            *warning = "font \"" + layout.font + "\" cannot be used (" + OIIO::geterror() + ")";
        int x = layout.margin;
        for (std::size_t i = 0; i < images.size(); ++i) {
            const EnergyImage& image = images[i];
            OIIO::ImageBuf tile(
                OIIO::ImageSpec(image.width, image.height, 3, OIIO::TypeDesc::FLOAT),
                const_cast<float*>(image.rgb.data()));
            if (!OIIO::ImageBufAlgo::paste(sheet, x, layout.margin, 0, 0, tile))
                return fail(error, pictures[i].path + " cannot be placed: " + sheet.geterror());
            if (labelled && !pictures[i].label.empty()) {
                const int baseline =
                    layout.margin + tallest + (layout.labelHeight + layout.fontSize) / 2;
                if (!OIIO::ImageBufAlgo::render_text(
                        sheet, x + image.width / 2, baseline, pictures[i].label, layout.fontSize,
                        layout.font, kLabelColour, OIIO::ImageBufAlgo::TextAlignX::Center))
                    return fail(error, "label \"" + pictures[i].label +
                                           "\" cannot be drawn: " + sheet.geterror());
            }
            x += image.width + layout.margin;
        }
        sheetImage.rgb.resize(3 * sheetImage.pixelCount());
        if (!sheet.get_pixels(OIIO::ROI::All(), OIIO::TypeDesc::FLOAT, sheetImage.rgb.data()))
            return fail(error, sheet.geterror());
        return true;
    }

    void setThreads(int threads) override {
        OIIO::attribute("threads", threads);
        OIIO::attribute("exr_threads", threads);
    }
};

} // namespace

} // namespace qel::imaging

extern "C" qel::imaging::OiioFormats* qelImagingOiioFormats() {
    static qel::imaging::Formats formats;
    return &formats;
}
