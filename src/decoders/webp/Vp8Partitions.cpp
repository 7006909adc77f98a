#include "decoders/webp/Vp8Partitions.h"

namespace decoders::webp {
namespace {

// VP8's boolean entropy decoder, over the bytes at hand; `overrun` once it would read past them.
class BoolDecoder {
public:
    BoolDecoder(const std::uint8_t* bytes, std::size_t size) : at_(bytes), end_(bytes + size) {
        value_ = static_cast<unsigned>(Next()) << 8;
        value_ |= Next();
    }

    bool overrun = false;

    unsigned Bool(unsigned probability) {
        const unsigned split = 1 + (((range_ - 1) * probability) >> 8);
        const unsigned bigSplit = split << 8;
        unsigned bit = 0;
        if (value_ >= bigSplit) {
            bit = 1;
            range_ -= split;
            value_ -= bigSplit;
        } else {
            range_ = split;
        }
        while (range_ < 128) {
            value_ <<= 1;
            range_ <<= 1;
            if (++bitCount_ == 8) {
                bitCount_ = 0;
                value_ |= Next();
            }
        }
        return bit;
    }

    unsigned Literal(int bits) {
        unsigned value = 0;
        while (bits-- > 0) value = value << 1 | Bool(128);
        return value;
    }

    // A flag, and when it is set a value of `bits` bits and, when `signed`, its sign.
    void SkipOptional(int bits, bool withSign) {
        if (Literal(1) != 0) Literal(bits + (withSign ? 1 : 0));
    }

private:
    std::uint8_t Next() {
        if (at_ == end_) {
            overrun = true;
            return 0;
        }
        return *at_++;
    }

    const std::uint8_t* at_;
    const std::uint8_t* end_;
    unsigned value_ = 0;
    unsigned range_ = 255;
    int bitCount_ = 0;
};

constexpr std::size_t KeyFrameHeaderBytes = 10;  // frame tag, start code, width and height

}  // namespace

int Vp8TokenPartitions(const std::uint8_t* vp8, std::size_t size) {
    if (size < KeyFrameHeaderBytes) return 0;
    const bool keyFrame = (vp8[0] & 1) == 0;
    if (!keyFrame || vp8[3] != 0x9d || vp8[4] != 0x01 || vp8[5] != 0x2a) return 0;
    BoolDecoder header(vp8 + KeyFrameHeaderBytes, size - KeyFrameHeaderBytes);
    header.Literal(2);  // colour space, clamping
    if (header.Literal(1) != 0) {  // segmentation
        const bool updateMap = header.Literal(1) != 0;
        if (header.Literal(1) != 0) {  // segment feature data
            header.Literal(1);
            for (int i = 0; i < 4; ++i) header.SkipOptional(7, true);  // quantizers
            for (int i = 0; i < 4; ++i) header.SkipOptional(6, true);  // loop filter levels
        }
        if (updateMap) {
            for (int i = 0; i < 3; ++i) header.SkipOptional(8, false);  // segment probabilities
        }
    }
    header.Literal(1 + 6 + 3);  // filter type, level, sharpness
    if (header.Literal(1) != 0 && header.Literal(1) != 0) {  // loop filter deltas, updated
        for (int i = 0; i < 8; ++i) header.SkipOptional(6, true);  // 4 reference frames, 4 modes
    }
    const unsigned log2Partitions = header.Literal(2);
    if (header.overrun) return 0;
    return 1 << log2Partitions;
}

}  // namespace decoders::webp
