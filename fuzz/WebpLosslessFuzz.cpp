// Arbitrary bytes straight into our own lossless WebP decoder, as a VP8L stream and as an ALPH chunk's
// payload for a picture of 61 x 41: each must give its rows, as many as its height and then none, or
// end in InvalidPicture, never crash, read beyond the data or hit undefined behaviour; the window of
// back references never more than 2^20 pixels. A few bytes can claim 16384 x 16384 pixels of one
// colour; only the rows of the first 2 million pixels are decoded, which meets every part of the
// decoder (the rest is more of the same) and keeps each input fast.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "decoders/PictureFileError.h"
#include "decoders/webp/lossless/AlphaRows.h"
#include "decoders/webp/lossless/CodedImage.h"
#include "decoders/webp/lossless/LosslessRows.h"

namespace {

constexpr std::uint64_t DecodedPixels = 2'000'000;
constexpr int AlphaWidth = 61;
constexpr int AlphaHeight = 41;

volatile std::uint32_t Sink;  // the rows' bytes are read, not optimised away

[[noreturn]] void Broken(const char* what) {
    std::cerr << "WebpLosslessFuzz: " << what << '\n';
    std::abort();
}

void Lossless(const std::uint8_t* data, std::size_t size) {
    try {
        decoders::webp::LosslessRows rows(data, size);
        if (rows.Width() < 1 || rows.Width() > 16384 || rows.Height() < 1 || rows.Height() > 16384) {
            Broken("size outside the format's");
        }
        if (rows.WindowPixels() > decoders::webp::LosslessWindowPixels) Broken("window beyond 2^20 pixels");
        const std::uint64_t rowsToDecode = std::min<std::uint64_t>(
            static_cast<std::uint64_t>(rows.Height()), DecodedPixels / static_cast<std::uint64_t>(rows.Width()) + 1);
        std::uint32_t sum = 0;
        for (std::uint64_t y = 0; y < rowsToDecode; ++y) {
            const std::uint8_t* row = rows.NextRow();
            if (row == nullptr) Broken("a row missing");
            sum += row[0] + row[static_cast<std::size_t>(rows.Width()) * 4 - 1];
            if (rows.BytesRead() > size) Broken("read beyond the data");
        }
        if (rowsToDecode == static_cast<std::uint64_t>(rows.Height()) && rows.NextRow() != nullptr) {
            Broken("a row past the last");
        }
        Sink = sum;
    } catch (const decoders::InvalidPicture&) {
    }
}

void Alpha(const std::uint8_t* data, std::size_t size) {
    try {
        decoders::webp::AlphaRows rows(data, size, AlphaWidth, AlphaHeight);
        std::uint32_t sum = 0;
        for (int y = 0; y < AlphaHeight; ++y) {
            const std::uint8_t* row = rows.NextRow();
            if (row == nullptr) Broken("an alpha row missing");
            sum += row[0] + row[AlphaWidth - 1];
        }
        if (rows.NextRow() != nullptr) Broken("an alpha row past the last");
        if (rows.BytesRead() > size) Broken("alpha read beyond the data");
        Sink = sum;
    } catch (const decoders::InvalidPicture&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Lossless(data, size);
    Alpha(data, size);
    return 0;
}
