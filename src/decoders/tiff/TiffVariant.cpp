/*
 * Reads the current page's tags and turns a variant that cannot be decoded into an
 * UnsupportedPicture with a German description. CheckVariant returns normally when compression,
 * sample format and depth all pass; ThrowRefused runs it first and goes on to the colour model
 * only when it did, so the first obstacle found is the one named.
 */
#include "decoders/tiff/TiffVariant.h"

#include <cstdint>

#include "decoders/PictureFileError.h"

namespace decoders::tiff {
namespace {

// A codec that libtiff does not know is given by its number, so 65000 becomes "65000".
std::string CompressionName(std::uint16_t compression) {
    const TIFFCodec* codec = TIFFFindCODEC(compression);
    if (codec != nullptr && codec->name != nullptr) return codec->name;
    return std::to_string(compression);
}

bool DecodedDepth(std::uint16_t bits) { return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16; }

bool DecodedPhotometric(std::uint16_t photometric) {
    switch (photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_RGB:
        case PHOTOMETRIC_PALETTE:
        case PHOTOMETRIC_SEPARATED:
        case PHOTOMETRIC_YCBCR:
        case PHOTOMETRIC_CIELAB:
        case PHOTOMETRIC_LOGL:
        case PHOTOMETRIC_LOGLUV: return true;
        default: return false;
    }
}

}  // namespace

void CheckVariant(TIFF* tiff) {
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t bits = 1;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    if (TIFFIsCODECConfigured(compression) == 0) throw UnsupportedPicture("Kompression " + CompressionName(compression));
    // Tested before the depth, so that a page of 32 bit floats is reported as floating point and
    // not merely as 32 bits.
    if (format == SAMPLEFORMAT_IEEEFP) throw UnsupportedPicture("Gleitkommazahlen mit " + std::to_string(bits) + " Bit");
    if (!DecodedDepth(bits)) throw UnsupportedPicture(std::to_string(bits) + " Bit je Farbwert");
}

void ThrowRefused(TIFF* tiff) {
    CheckVariant(tiff);
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    // Photometric is read without a default: a page that lacks the tag skips the next check and
    // ends at the last throw.
    const bool hasPhotometric = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 0;
    if (hasPhotometric && !DecodedPhotometric(photometric)) {
        throw UnsupportedPicture("Farbmodell " + std::to_string(photometric));
    }
    std::uint16_t samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    throw UnsupportedPicture("Farbmodell " + std::to_string(photometric) + " mit " + std::to_string(samples) +
                             " Farbwerten je Pixel");
}

}  // namespace decoders::tiff
