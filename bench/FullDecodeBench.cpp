// The floor under the program's load of a large photo: the library's own decode of the whole file into
// one buffer in memory, RGB, 3 bytes a pixel, as a program that holds the whole picture does. A load
// that shows only 168 x 96 of the pixels still has to read every compressed byte (JPEG's entropy
// coding and PNG's deflate stream run through the whole file), so its time is measured against this
// one, not against nothing.

#include "FullDecodeBench.h"

#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "LibraryFailures.h"

namespace {

using testing_support::JpegFailed;
using testing_support::JpegFailure;
using testing_support::PngFailed;
using testing_support::PngWarned;

// Decodes the whole JPEG into `pixels`, which has room for exactly its RGB pixels.
bool DecodeJpeg(std::FILE* file, std::vector<std::uint8_t>& pixels, JpegFailure& failure) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFailed;
    if (setjmp(failure.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t{info.output_width} * 3;
    if (stride * info.output_height != pixels.size()) {
        std::snprintf(failure.message, sizeof failure.message, "the JPEG is %ux%u", info.output_width,
                      info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPROW rows[16];  // as many as libjpeg hands out at once
    while (info.output_scanline < info.output_height) {
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - info.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels.data() + (info.output_scanline + i) * stride;
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}


// Decodes the whole PNG, expanded to 8-bit RGB, into `pixels`, which has room for exactly those.
bool DecodePng(std::FILE* file, std::vector<std::uint8_t>& pixels, std::string& message) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, PngFailed, PngWarned);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        message = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (stride * height != pixels.size()) {
        message = "the PNG is " + std::to_string(png_get_image_width(png, info)) + "x" + std::to_string(height);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels.data() + y * stride, nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Decodes the picture's file into `pixels`; the empty string, or what went wrong.
std::string FullDecode(const BenchPicture& picture, std::vector<std::uint8_t>& pixels) {
    std::FILE* file = std::fopen(picture.path.c_str(), "rb");
    if (file == nullptr) return "cannot open " + picture.path;
    std::string error;
    if (picture.kind == PictureKind::Webp) {
        // libwebp decodes from memory: the file read whole first, as a program of its own would.
        std::vector<std::uint8_t> bytes;
        std::uint8_t chunk[1 << 16];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
        if (WebPDecodeRGBInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(), picture.width * 3) == nullptr) {
            error = "cannot decode";
        }
    } else if (picture.kind == PictureKind::Jpeg) {
        JpegFailure failure{};
        if (!DecodeJpeg(file, pixels, failure)) error = failure.message;
    } else if (!DecodePng(file, pixels, error) && error.empty()) {
        error = "cannot decode";
    }
    std::fclose(file);
    return error.empty() ? error : picture.path + ": " + error;
}

}  // namespace

std::string FullDecodeBenchmarkName(const BenchPicture& picture) {
    const char* prefix = picture.kind == PictureKind::Jpeg   ? "BM_JpegFullDecode/"
                         : picture.kind == PictureKind::Webp ? "BM_WebpFullDecode/"
                                                             : "BM_PngFullDecode/";
    return std::string(prefix) +
           std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

void RegisterFullDecodeBenchmark(const BenchPicture& picture) {
    benchmark::RegisterBenchmark(FullDecodeBenchmarkName(picture).c_str(), [&picture](benchmark::State& state) {
        // Allocated and touched once, outside the timed loop: the time is the decoding's, not the
        // kernel's handing out of fresh pages.
        std::vector<std::uint8_t> pixels(std::size_t{3} * static_cast<std::size_t>(picture.width) *
                                         static_cast<std::size_t>(picture.height));
        for (auto _ : state) {
            if (const std::string error = FullDecode(picture, pixels); !error.empty()) {
                state.SkipWithError(error.c_str());
                break;
            }
            benchmark::DoNotOptimize(pixels.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * picture.width * picture.height);
    })->Unit(benchmark::kMillisecond);
}
