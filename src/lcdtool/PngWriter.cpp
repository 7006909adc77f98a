/*
 * Packs colour values into rows of three bytes per pixel and has libpng write them to a file.
 * WritePng checks the size, builds the buffers and owns the file handle, while Write owns libpng's
 * structures and turns its errors into false. The pixel and row vectors live in WritePng, outside
 * the stretch that longjmp may skip.
 */
#include "lcdtool/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace lcdtool {
namespace {

// libpng reports an error by longjmp to the setjmp in Write; nothing with a destructor lies between.
extern "C" void Fail(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
extern "C" void Ignore(png_structp, png_const_charp) {}

bool Write(std::FILE* file, int width, int height, const std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first called and 1 when Fail jumps back here, so a later libpng error
    // ends in this branch. Both pointers are set before setjmp and unchanged until the cleanup, so
    // they still hold after the jump.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(int width, int height, std::span<const ColourValue> pixels, const std::string& path) {
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::logic_error("WritePng: size does not match");
    }
    std::vector<png_byte> bytes(rowBytes * static_cast<std::size_t>(height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        bytes[3 * i] = static_cast<png_byte>(RedOf(pixels[i]));
        bytes[3 * i + 1] = static_cast<png_byte>(GreenOf(pixels[i]));
        bytes[3 * i + 2] = static_cast<png_byte>(BlueOf(pixels[i]));
    }
    // Row y begins y * rowBytes into the buffer: at width 2 a row takes 6 bytes, so row 1 starts
    // at byte 6.
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = bytes.data() + y * rowBytes;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = Write(file, width, height, rows);
    // fclose stands first so that the file is closed even after a failed write; its own failure
    // counts too, since buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace lcdtool
