#include "exr_files.h"

#include <ImfChannelList.h>
#include <ImfCompression.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputFile.h>
#include <ImfOutputFile.h>
#include <ImfPartType.h>
#include <ImfStdIO.h>
#include <ImfTileDescription.h>
#include <ImfVersion.h>

#include <Iex.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <unistd.h>

namespace qel::imaging {

namespace {

bool fail(std::string* reason, const std::string& message) {
    if (reason) *reason = message;
    return false;
}

int clampedInt(std::int64_t value) {
    return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

class OpenExrSource final : public ImageSource {
public:
    OpenExrSource(const std::string& path, const Imf::Header& header, const char* const names[3],
                  int count)
        : path_(path), window_(header.dataWindow()), count_(count) {
        for (int i = 0; i < count; ++i)
            names_[i] = names[i];
        width = clampedInt(std::int64_t{window_.max.x} - window_.min.x + 1);
        height = clampedInt(std::int64_t{window_.max.y} - window_.min.y + 1);
        channels = count;
        if (header.hasTileDescription())
            rowsPerBlock = static_cast<int>(std::max(1u, header.tileDescription().ySize));
    }

    bool readRows(int first, int end, float* values, std::string* reason) override {
        try {
            // Opened at the first rows, once the caller has accepted the declared size: the
            // reader allocates its tables by it.
            if (!file_) file_ = std::make_unique<Imf::InputFile>(path_.c_str());
            const std::size_t pixelBytes = sizeof(float) * static_cast<std::size_t>(count_);
            Imf::FrameBuffer frame;
            const Imath::V2i origin(window_.min.x, window_.min.y + first);
            for (int c = 0; c < count_; ++c)
                frame.insert(names_[c],
                             Imf::Slice::Make(Imf::FLOAT, values + c, origin, width, end - first,
                                              pixelBytes,
                                              pixelBytes * static_cast<std::size_t>(width)));
            file_->setFrameBuffer(frame);
            file_->readPixels(window_.min.y + first, window_.min.y + end - 1);
            return true;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            return fail(reason, e.what());
        }
    }

private:
    std::string path_;
    Imath::Box2i window_;
    std::string names_[3];
    int count_;
    std::unique_ptr<Imf::InputFile> file_;
};

// Rows a chunk of a scanline file holds under each compression.
std::uint64_t linesPerChunk(Imf::Compression compression) {
    switch (compression) {
    case Imf::NO_COMPRESSION:
    case Imf::RLE_COMPRESSION:
    case Imf::ZIPS_COMPRESSION:
        return 1;
    case Imf::ZIP_COMPRESSION:
    case Imf::PXR24_COMPRESSION:
        return 16;
    case Imf::PIZ_COMPRESSION:
    case Imf::B44_COMPRESSION:
    case Imf::B44A_COMPRESSION:
    case Imf::DWAA_COMPRESSION:
        return 32;
    default: // DWAB, and anything newer, which the library refuses anyway
        return 256;
    }
}

// The file's table of chunk offsets, 8 bytes a chunk, comes before any pixel: the least a
// file of this header takes. Tiled files have at least the full-resolution level's tiles.
FileFloor chunkTableFloor(const Imf::Header& header) {
    const Imath::Box2i window = header.dataWindow();
    const auto extent = [](int min, int max) {
        return static_cast<std::uint64_t>(std::max<std::int64_t>(0, std::int64_t{max} - min + 1));
    };
    const std::uint64_t width = extent(window.min.x, window.max.x);
    const std::uint64_t height = extent(window.min.y, window.max.y);
    const auto blocks = [](std::uint64_t size, std::uint64_t block) {
        return size / block + (size % block != 0);
    };
    std::uint64_t chunks = 0;
    if (header.hasTileDescription()) {
        const Imf::TileDescription& tiles = header.tileDescription();
        chunks = saturatingProduct(blocks(width, std::max(1u, tiles.xSize)),
                                   blocks(height, std::max(1u, tiles.ySize)));
    } else {
        chunks = blocks(height, linesPerChunk(header.compression()));
    }
    return {static_cast<std::int64_t>(width), static_cast<std::int64_t>(height),
            saturatingProduct(chunks, 8),
            "a table of " + std::to_string(chunks) + " chunk offsets, 8 bytes each"};
}

// The channels this reader takes: R, G and B, or the one channel of a grey map, each half
// or float at every pixel. Anything else goes to OpenImageIO, which orders and converts
// channels its own way.
int chooseChannels(const Imf::ChannelList& list, const char* names[3]) {
    const auto usable = [](const Imf::Channel& c) {
        return (c.type == Imf::HALF || c.type == Imf::FLOAT) && c.xSampling == 1 &&
               c.ySampling == 1;
    };
    static const char* const kRgb[3] = {"R", "G", "B"};
    bool rgb = true;
    for (const char* name : kRgb) {
        const Imf::Channel* c = list.findChannel(name);
        rgb = rgb && c && usable(*c);
    }
    if (rgb) {
        std::copy(kRgb, kRgb + 3, names);
        return 3;
    }
    Imf::ChannelList::ConstIterator it = list.begin();
    if (it == list.end()) return 0;
    Imf::ChannelList::ConstIterator second = it;
    if (++second != list.end() || !usable(it.channel())) return 0;
    names[0] = it.name();
    return 1;
}

} // namespace

bool looksLikeOpenExr(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && Imf::isImfMagic(magic);
}

std::unique_ptr<ImageSource> openOpenExr(const std::string& path, bool* handled, FileFloor* floor,
                                         std::string* reason) {
    *handled = true;
    *floor = {};
    try {
        // The header alone, read as the library reads it, so its size can be checked before
        // the reader allocates by it.
        Imf::StdIFStream stream(path.c_str());
        char start[8];
        stream.read(start, sizeof start);
        if (!Imf::isImfMagic(start)) {
            *handled = false;
            return nullptr;
        }
        int version = 0; // little-endian in the file
        for (int i = 7; i >= 4; --i)
            version = static_cast<int>(static_cast<unsigned>(version) << 8 |
                                       static_cast<unsigned char>(start[i]));
        if (!Imf::supportsFlags(Imf::getFlags(version)))
            return fail(reason, "its OpenEXR version flags are not supported"), nullptr;
        Imf::Header header;
        header.readFrom(stream, version);
        auto source = std::unique_ptr<ImageSource>();
        if (Imf::isNonImage(version) || (header.hasType() && Imf::isDeepData(header.type()))) {
            source = std::make_unique<OpenExrSource>(path, header, nullptr, 0);
            source->deepOrVolume = true;
            return source;
        }
        *floor = chunkTableFloor(header);
        const char* names[3] = {};
        const int count = chooseChannels(header.channels(), names);
        if (count == 0) {
            *handled = false;
            return nullptr;
        }
        source = std::make_unique<OpenExrSource>(path, header, names, count);
        source->floor = *floor;
        return source;
    } catch (const std::exception& e) {
        fail(reason, e.what());
        return nullptr;
    }
}

namespace {

// Writes into an open file descriptor, keeping the first failure's errno: the library may
// swallow an exception (its destructor writes the line offsets), so the caller checks it.
class DescriptorStream final : public Imf::OStream {
public:
    explicit DescriptorStream(int fd) : OStream("picture"), fd_(fd) {}

    void write(const char c[], int n) override {
        std::size_t done = 0;
        const auto size = static_cast<std::size_t>(n);
        while (done < size) {
            const ssize_t written =
                ::pwrite(fd_, c + done, size - done, static_cast<off_t>(position_ + done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                if (failure_ == 0) failure_ = written < 0 ? errno : ENOSPC;
                throw Iex::IoExc(std::strerror(failure_));
            }
            done += static_cast<std::size_t>(written);
        }
        position_ += done;
    }
    uint64_t tellp() override { return position_; }
    void seekp(uint64_t pos) override { position_ = pos; }

    int failure() const { return failure_; }

private:
    int fd_;
    uint64_t position_ = 0;
    int failure_ = 0;
};

} // namespace

struct OpenExrWriter::State {
    explicit State(int fd) : stream(fd) {}
    DescriptorStream stream;
    std::unique_ptr<Imf::OutputFile> file;
    int width = 0;
    int next = 0; // the next row to write
};

OpenExrWriter::OpenExrWriter() = default;
OpenExrWriter::~OpenExrWriter() = default;

bool OpenExrWriter::begin(int fd, int width, int height, std::string* reason) {
    state_ = std::make_unique<State>(fd);
    try {
        Imf::Header header(width, height);
        // Uncompressed: shaded floats hardly compress (zip saves under a tenth) and zip
        // costs more than the shading. Scanlines, top down, which every reader takes.
        header.compression() = Imf::NO_COMPRESSION;
        header.lineOrder() = Imf::INCREASING_Y;
        for (const char* name : {"R", "G", "B"})
            header.channels().insert(name, Imf::Channel(Imf::FLOAT));
        state_->file = std::make_unique<Imf::OutputFile>(state_->stream, header);
        state_->width = width;
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        const int failure = state_->stream.failure();
        return fail(reason, failure != 0 ? std::strerror(failure) : e.what());
    }
}

bool OpenExrWriter::writeRows(const float* rgb, int rows, std::string* reason) {
    State& s = *state_;
    try {
        const std::size_t pixelBytes = 3 * sizeof(float);
        const std::size_t rowBytes = pixelBytes * static_cast<std::size_t>(s.width);
        Imf::FrameBuffer frame;
        const char* names[3] = {"R", "G", "B"};
        for (int c = 0; c < 3; ++c)
            frame.insert(names[c], Imf::Slice::Make(Imf::FLOAT, rgb + c, Imath::V2i(0, s.next),
                                                    s.width, rows, pixelBytes, rowBytes));
        s.file->setFrameBuffer(frame);
        s.file->writePixels(rows);
        s.next += rows;
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        const int failure = s.stream.failure();
        return fail(reason, failure != 0 ? std::strerror(failure) : e.what());
    }
}

bool OpenExrWriter::finish(std::string* reason) {
    State& s = *state_;
    try {
        // Closing writes the table of line offsets; the library swallows a failure there,
        // which the stream has kept.
        s.file.reset();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        return fail(reason, e.what());
    }
    if (s.stream.failure() != 0) return fail(reason, std::strerror(s.stream.failure()));
    return true;
}

bool writeOpenExr(int fd, const EnergyImage& image, std::string* reason) {
    OpenExrWriter writer;
    if (!writer.begin(fd, image.width, image.height, reason)) return false;
    // Whole blocks of 64 rows per call.
    constexpr int kRowsPerCall = 64;
    for (int y = 0; y < image.height; y += kRowsPerCall) {
        const int rows = std::min(image.height - y, kRowsPerCall);
        if (!writer.writeRows(image.rgb.data() + 3 * static_cast<std::size_t>(y) * image.width,
                              rows, reason))
            return false;
    }
    return writer.finish(reason);
}

} // namespace qel::imaging
