#include "decoders/png/PngFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/png/PngInflatedSize.h"

namespace decoders::png {
namespace {

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// libpng's largest own need is a row (2 MB at MaxRowPixels); but an ancillary chunk such as zTXt or
// eXIf it reads whole into a buffer of the length its header claims, cleared first: 2 GB for a few
// bytes of a damaged file. Beyond this size an allocation fails, and libpng skips that chunk as it does
// when memory runs out.
constexpr png_alloc_size_t LargestAllocation = png_alloc_size_t{64} << 20;

// tEXt is the exception: short of memory, libpng leaves it half read and the file then seems damaged.
// It is skipped as an unknown chunk is, with no buffer; libpng's one check on it that refuses a file
// (that it comes after IHDR) is made in Supply.
constexpr png_byte Text[] = {'t', 'E', 'X', 't', '\0'};

png_voidp Allocate(png_structp, png_alloc_size_t size) { return size <= LargestAllocation ? std::malloc(size) : nullptr; }
void Release(png_structp, png_voidp block) { std::free(block); }

// Runs `call`, which only calls libpng, behind a setjmp: false when libpng reported an error. Between
// the setjmp and libpng there is no object to destroy, so the longjmp skips nothing.
template <typename Call>
bool Guarded(png_structp png, const Call& call) {
    if (setjmp(png_jmpbuf(png))) return false;
    call();
    return true;
}

}  // namespace

PngFile::PngFile(std::istream& in, std::uint64_t fileSize, std::uint64_t maxPixels)
    : in_(in), fileSize_(fileSize), maxPixels_(maxPixels < MaxPicturePixels ? maxPixels : MaxPicturePixels) {
    png_ = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning, nullptr, Allocate, Release);
    if (png_ == nullptr) throw std::bad_alloc();
    info_ = png_create_info_struct(png_);
    endInfo_ = png_create_info_struct(png_);
    if (info_ == nullptr || endInfo_ == nullptr) {
        png_destroy_read_struct(&png_, &info_, &endInfo_);
        throw std::bad_alloc();
    }
    png_set_read_fn(png_, this, ReadCallback);
    // As Qt does: a deflate stream that claims a smaller window than it uses still inflates.
    png_set_option(png_, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
    // libpng's own limit of a million columns or rows would call a valid larger picture damaged; the
    // limits of the decoders decide instead, in Supply.
    png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, Text, 1);
}

PngFile::~PngFile() { png_destroy_read_struct(&png_, &info_, &endInfo_); }

void PngFile::ReadCallback(png_structp png, png_bytep data, std::size_t length) {
    if (!static_cast<PngFile*>(png_get_io_ptr(png))->Supply(data, length)) png_error(png, "read");
}

bool PngFile::Supply(unsigned char* data, std::size_t length) noexcept {
    // libpng asks for the next bytes only once IHDR is read and checked: its size is known before
    // anything else of the file is read, let alone a row.
    if (!sizeChecked_ && png_get_image_width(png_, info_) != 0) {
        sizeChecked_ = true;
        const std::uint64_t width = png_get_image_width(png_, info_);
        const std::uint64_t height = png_get_image_height(png_, info_);
        const std::uint64_t bitsPerPixel =
            std::uint64_t{png_get_bit_depth(png_, info_)} * png_get_channels(png_, info_);
        const bool interlaced = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
        if (width > MaxRowPixels || MorePixelsThan(width, height, maxPixels_) ||
            InflatedCost(width, height, bitsPerPixel, interlaced) > MaxPngInflatedBytes(maxPixels_)) {
            tooLarge_ = true;
            return false;
        }
    }
    if (length == 0) return true;
    const std::uint64_t left = position_ < fileSize_ ? fileSize_ - position_ : 0;
    if (readingEnd_ && left < 4 && length == 4) {
        // Qt's allowance for files that end without the CRC of IEND: it is the same in every file.
        static constexpr unsigned char IendCrc[4] = {0xAE, 0x42, 0x60, 0x82};
        std::memcpy(data, IendCrc, sizeof IendCrc);
        position_ = fileSize_;
        return true;
    }
    try {
        in_.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(length));
        const auto got = static_cast<std::uint64_t>(in_.gcount());
        position_ += got;
        if (got != length) return false;
    } catch (...) {
        return false;
    }
    const bool chunkHeader = (png_get_io_state(png_) & PNG_IO_MASK_LOC) == PNG_IO_CHUNK_HDR && length == 8;
    return !(chunkHeader && std::memcmp(data + 4, Text, 4) == 0 && png_get_image_width(png_, info_) == 0);
}

void PngFile::Fail() const {
    if (tooLarge_) throw PictureTooLarge(png_get_image_width(png_, info_), png_get_image_height(png_, info_));
    throw InvalidPicture();
}

PngLayout PngFile::ReadLayout() {
    if (!Guarded(png_, [this] { png_read_info(png_, info_); })) Fail();
    PngLayout layout;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png_, info_, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    layout.width = width;
    layout.height = height;
    layout.bitDepth = bitDepth;
    layout.colourType = colourType;
    layout.interlaced = interlace != PNG_INTERLACE_NONE;

    png_colorp palette = nullptr;
    int colours = 0;
    if (colourType == Palette && png_get_PLTE(png_, info_, &palette, &colours) != 0) {
        for (int i = 0; i < colours; ++i) layout.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
    }
    png_bytep opacity = nullptr;
    int opacities = 0;
    png_color_16p sample = nullptr;
    if (png_get_tRNS(png_, info_, &opacity, &opacities, &sample) != 0) {
        if (colourType == Palette && opacity != nullptr) {
            layout.paletteOpacity.assign(opacity, opacity + opacities);
        } else if (colourType == Gray && sample != nullptr) {
            layout.transparentSample = {{sample->gray, sample->gray, sample->gray}};
        } else if (colourType == Rgb && sample != nullptr) {
            layout.transparentSample = {{sample->red, sample->green, sample->blue}};
        }
    }
    if (!Guarded(png_, [this] { png_read_update_info(png_, info_); })) Fail();
    return layout;
}

std::size_t PngFile::RowBytes() const { return png_get_rowbytes(png_, info_); }

void PngFile::ReadRow(unsigned char* row) {
    StopDecodeIfRequested();
    if (!Guarded(png_, [this, row] { png_read_row(png_, row, nullptr); })) Fail();
}

void PngFile::SkipRows(std::uint64_t count) {
    // A piece of about a megabyte of rows, or of 4096 narrow ones: a few milliseconds between two looks
    // at the stop flag.
    const std::uint64_t rowBytes = RowBytes() + 1;
    const std::uint64_t piece = std::clamp<std::uint64_t>((std::uint64_t{1} << 20) / rowBytes, 1, 4096);
    while (count > 0) {
        StopDecodeIfRequested();
        const std::uint64_t rows = std::min(count, piece);
        if (!Guarded(png_, [this, rows] {
                for (std::uint64_t i = 0; i < rows; ++i) png_read_row(png_, nullptr, nullptr);
            })) {
            Fail();
        }
        count -= rows;
    }
}

void PngFile::ReadEnd() {
    readingEnd_ = true;
    if (!Guarded(png_, [this] { png_read_end(png_, endInfo_); })) Fail();
}

}  // namespace decoders::png
