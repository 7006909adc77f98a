// The APNG reader on damaged and hostile files: a damaged frame comes after the frames before it, each
// as the sound file has it, and the reader then stays refused; what cannot be played at all, and a
// canvas beyond the limits, is refused before any frame is decoded; the chunks' limit; memory for the
// canvas's samples only, whatever its size; the stop at the program's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "ApngFiles.h"
#include "ApngPlay.h"
#include "PngFiles.h"
#include "ProbingBuffer.h"
#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/png/ApngChunks.h"
#include "decoders/png/ApngFrames.h"

using apng_testing::End;
using apng_testing::Play;
using apng_testing::Played;
using testing_support::Apng;
using testing_support::ApngChunks;
using testing_support::ApngFrame;
using testing_support::HeapInUse;
using testing_support::PngChunk;
using testing_support::PngOfChunks;
using testing_support::PngSamples;
using testing_support::PngUint32;

namespace {

const std::string Invalid = "Bild ist ungültig";

using Chunks = std::vector<PngChunk>;

// 8-bit samples that deflate cannot shrink.
PngSamples Noise(std::size_t count, std::uint32_t seed) {
    PngSamples samples(count);
    for (std::uint16_t& sample : samples) sample = static_cast<std::uint16_t>((seed = seed * 1103515245u + 12345u) >> 24);
    return samples;
}

// Three frames on an RGB canvas of 16 x 8: the default image, and two at offsets, each frame's data in
// three chunks: IHDR acTL fcTL IDAT IDAT IDAT fcTL fdAT fdAT fdAT fcTL fdAT fdAT fdAT IEND.
Apng ThreeFrames() {
    Apng animation;
    animation.layout.width = 16;
    animation.layout.height = 8;
    animation.frames = {
        ApngFrame{.width = 16, .height = 8, .delayNumerator = 10, .samples = Noise(3 * 16 * 8, 1), .dataChunks = 3},
        ApngFrame{.width = 8, .height = 5, .x = 2, .y = 1, .delayNumerator = 20, .disposal = 1,
                  .samples = Noise(3 * 8 * 5, 2), .dataChunks = 3},
        ApngFrame{.width = 10, .height = 6, .x = 6, .y = 2, .delayNumerator = 30, .samples = Noise(3 * 10 * 6, 3),
                  .dataChunks = 3},
    };
    return animation;
}

// Where the `n`-th chunk named `name` is.
std::size_t Nth(const Chunks& chunks, const std::string& name, int n) {
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].type == name && n-- == 0) return i;
    }
    throw std::invalid_argument("no such chunk: " + name);
}

// The file's bytes up to the `n`-th chunk named `name`, and `into` bytes of it.
std::string CutIn(const Chunks& chunks, const std::string& name, int n, std::size_t into) {
    const std::size_t at = Nth(chunks, name, n);
    const Chunks before(chunks.begin(), chunks.begin() + static_cast<std::ptrdiff_t>(at));
    return PngOfChunks(before) + PngOfChunks({chunks[at]}).substr(8, into);
}

// The sequence numbers of fcTL and fdAT chunks counted afresh, as after a chunk taken out.
void Renumber(Chunks& chunks) {
    std::uint32_t sequence = 0;
    for (PngChunk& chunk : chunks) {
        if (chunk.type == "fcTL" || chunk.type == "fdAT") chunk.data.replace(0, 4, PngUint32(sequence++));
    }
}

void SetByte(Chunks& chunks, const std::string& name, int n, std::size_t at, char value) {
    chunks[Nth(chunks, name, n)].data[at] = value;
}

void SetNumber(Chunks& chunks, const std::string& name, int n, std::size_t at, std::uint32_t value) {
    chunks[Nth(chunks, name, n)].data.replace(at, 4, PngUint32(value));
}

void Insert(Chunks& chunks, const std::string& before, int n, const PngChunk& chunk) {
    chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(Nth(chunks, before, n)), chunk);
}

struct DamageCase {
    const char* name;
    std::function<std::string(Chunks)> damage;
    std::size_t frames;  // given before the end
    const std::string* end;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

std::function<std::string(Chunks)> Edited(std::function<void(Chunks&)> edit) {
    return [edit](Chunks chunks) {
        edit(chunks);
        return PngOfChunks(chunks);
    };
}

class Damage : public testing::TestWithParam<DamageCase> {};

TEST_P(Damage, EndsAfterTheFramesBeforeIt) {
    const DamageCase& c = GetParam();
    const Played sound = Play(testing_support::ApngFile(ThreeFrames()));
    ASSERT_EQ(sound.end, End);
    ASSERT_EQ(sound.frames.size(), 3u);
    const Played played = Play(c.damage(ApngChunks(ThreeFrames())));
    EXPECT_TRUE(played.opened);
    EXPECT_EQ(played.end, *c.end);
    ASSERT_EQ(played.frames.size(), c.frames);
    for (std::size_t k = 0; k < c.frames; ++k) {
        EXPECT_EQ(played.frames[k].picture.colours, sound.frames[k].picture.colours) << "frame " << k;
        EXPECT_EQ(played.frames[k].picture.opacity, sound.frames[k].picture.opacity) << "frame " << k;
        EXPECT_EQ(played.frames[k].delayMs, sound.frames[k].delayMs) << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Damage,
    testing::Values(
        DamageCase{"sound", Edited([](Chunks&) {}), 3, &End},
        // Skipped, as libpng skips unknown chunks, between a frame's data chunks and between frames.
        DamageCase{"ancillary_chunks_between", Edited([](Chunks& c) {
                       Insert(c, "fdAT", 1, {"tEXt", std::string("Comment\0x", 9)});
                       Insert(c, "fcTL", 2, {"zzZz", "whatever"});
                   }),
                   3, &End},
        DamageCase{"cut_in_the_default_images_data", [](Chunks c) { return CutIn(c, "IDAT", 1, 20); }, 0, &Invalid},
        DamageCase{"cut_in_the_second_frames_data", [](Chunks c) { return CutIn(c, "fdAT", 1, 20); }, 1, &Invalid},
        DamageCase{"cut_in_a_data_chunks_crc", [](Chunks c) {
                       const std::string whole = CutIn(c, "fdAT", 2, ~std::size_t{0});
                       return whole.substr(0, whole.size() - 2);
                   },
                   1, &Invalid},
        DamageCase{"cut_right_after_the_second_frames_data", [](Chunks c) { return CutIn(c, "fcTL", 2, 0); }, 2,
                   &Invalid},
        DamageCase{"cut_in_an_fctl", [](Chunks c) { return CutIn(c, "fcTL", 2, 20); }, 2, &Invalid},
        DamageCase{"without_iend", [](Chunks c) { return CutIn(c, "IEND", 0, 0); }, 3, &Invalid},
        DamageCase{"fdat_number_skipped", Edited([](Chunks& c) { SetNumber(c, "fdAT", 1, 0, 5); }), 1, &Invalid},
        DamageCase{"fdat_number_repeated", Edited([](Chunks& c) { SetNumber(c, "fdAT", 1, 0, 2); }), 1, &Invalid},
        DamageCase{"fctl_number_out_of_order", Edited([](Chunks& c) { SetNumber(c, "fcTL", 2, 0, 9); }), 2, &Invalid},
        DamageCase{"fdat_crc_wrong", Edited([](Chunks& c) { c[Nth(c, "fdAT", 4)].badCrc = true; }), 2, &Invalid},
        DamageCase{"idat_crc_wrong", Edited([](Chunks& c) { c[Nth(c, "IDAT", 0)].badCrc = true; }), 0, &Invalid},
        DamageCase{"fctl_crc_wrong", Edited([](Chunks& c) { c[Nth(c, "fcTL", 1)].badCrc = true; }), 1, &Invalid},
        DamageCase{"fctl_too_short", Edited([](Chunks& c) { c[Nth(c, "fcTL", 1)].data.pop_back(); }), 1, &Invalid},
        DamageCase{"region_right_of_the_canvas", Edited([](Chunks& c) { SetNumber(c, "fcTL", 1, 12, 9); }), 1, &Invalid},
        DamageCase{"region_below_the_canvas", Edited([](Chunks& c) { SetNumber(c, "fcTL", 2, 16, 3); }), 2, &Invalid},
        DamageCase{"region_beyond_2_to_the_32", Edited([](Chunks& c) { SetNumber(c, "fcTL", 1, 12, 0xFFFFFFFE); }), 1,
                   &Invalid},
        DamageCase{"region_empty", Edited([](Chunks& c) { SetNumber(c, "fcTL", 1, 4, 0); }), 1, &Invalid},
        DamageCase{"disposal_unknown", Edited([](Chunks& c) { SetByte(c, "fcTL", 1, 24, 3); }), 1, &Invalid},
        DamageCase{"blend_unknown", Edited([](Chunks& c) { SetByte(c, "fcTL", 2, 25, 2); }), 2, &Invalid},
        DamageCase{"fdat_without_its_fctl", Edited([](Chunks& c) {
                       c.erase(c.begin() + static_cast<std::ptrdiff_t>(Nth(c, "fcTL", 1)));
                       Renumber(c);
                   }),
                   1, &Invalid},
        // The second frame's data then runs on into the third's, which libpng finds too much and
        // ignores; the frames are one fewer than acTL says.
        DamageCase{"fctl_of_the_last_frame_missing", Edited([](Chunks& c) {
                       c.erase(c.begin() + static_cast<std::ptrdiff_t>(Nth(c, "fcTL", 2)));
                       Renumber(c);
                   }),
                   2, &Invalid},
        DamageCase{"more_frames_than_actl_says", Edited([](Chunks& c) { SetNumber(c, "acTL", 0, 0, 2); }), 2, &Invalid},
        DamageCase{"fewer_frames_than_actl_says", Edited([](Chunks& c) { SetNumber(c, "acTL", 0, 0, 4); }), 3, &Invalid},
        DamageCase{"frame_data_short", Edited([](Chunks& c) {
                       c.erase(c.begin() + static_cast<std::ptrdiff_t>(Nth(c, "fdAT", 2)));
                       Renumber(c);
                   }),
                   1, &Invalid},
        DamageCase{"frame_data_broken", Edited([](Chunks& c) { SetByte(c, "fdAT", 3, 4, '\xFF'); }), 2, &Invalid},
        DamageCase{"no_frame_data", Edited([](Chunks& c) {
                       for (int i = 0; i < 3; ++i) c.erase(c.begin() + static_cast<std::ptrdiff_t>(Nth(c, "fdAT", 3)));
                       Renumber(c);
                   }),
                   2, &Invalid},
        DamageCase{"idat_after_the_default_image", Edited([](Chunks& c) { Insert(c, "fcTL", 2, c[Nth(c, "IDAT", 0)]); }),
                   2, &Invalid},
        DamageCase{"actl_after_the_default_image",
                   Edited([](Chunks& c) { Insert(c, "fcTL", 2, c[Nth(c, "acTL", 0)]); }), 2, &Invalid},
        DamageCase{"plte_after_the_default_image", Edited([](Chunks& c) { Insert(c, "fcTL", 1, {"PLTE", "abc"}); }), 1,
                   &Invalid},
        DamageCase{"unknown_critical_chunk", Edited([](Chunks& c) { Insert(c, "fcTL", 2, {"Quux", "abc"}); }), 2,
                   &Invalid},
        DamageCase{"chunk_claiming_2_gigabytes", [](Chunks c) {
                       return CutIn(c, "fcTL", 2, 0) + PngUint32(0x7FFFFFF0) + "zzZz" + std::string(100, 'x');
                   },
                   2, &Invalid},
        DamageCase{"garbage_between_frames", [](Chunks c) {
                       const std::size_t at = Nth(c, "fcTL", 2);
                       const Chunks after(c.begin() + static_cast<std::ptrdiff_t>(at), c.end());
                       return CutIn(c, "fcTL", 2, 0) + "\x01\x02garbage" + PngOfChunks(after).substr(8);
                   },
                   2, &Invalid}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::function<std::string(Chunks)> file;
    std::string error;
    std::uint64_t limit = apng_testing::NoLimit;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public testing::TestWithParam<RefusalCase> {};

// What cannot be played at all is refused when the reader is made, before any frame is decoded.
TEST_P(Refusal, BeforeAnyFrame) {
    const RefusalCase& c = GetParam();
    const Played played = Play(c.file(ApngChunks(ThreeFrames())), 168, 96, c.limit);
    EXPECT_FALSE(played.opened);
    EXPECT_EQ(played.end, c.error);
}

// The canvas's header alone, with the acTL of an animation: nothing more need be read to refuse it.
std::string HeaderOnly(std::uint32_t width, std::uint32_t height) {
    return PngOfChunks({{"IHDR", testing_support::PngHeaderData(width, height, 8, 6, false)},
                        {"acTL", PngUint32(1) + PngUint32(0)}});
}

INSTANTIATE_TEST_SUITE_P(
    Files, Refusal,
    testing::Values(
        RefusalCase{"canvas_beyond_the_pixels_asked_for", Edited([](Chunks&) {}), "Bild ist zu groß (16 × 8 Pixel)", 127},
        RefusalCase{"canvas_wider_than_a_row_may_be", [](Chunks) { return HeaderOnly(300000, 2); },
                    "Bild ist zu groß (300.000 × 2 Pixel)"},
        RefusalCase{"canvas_beyond_the_decoders_limit", [](Chunks) { return HeaderOnly(40000, 40000); },
                    "Bild ist zu groß (40.000 × 40.000 Pixel)"},
        RefusalCase{"no_png", [](Chunks) { return std::string("GIF89a, not a PNG at all"); }, Invalid},
        RefusalCase{"ihdr_crc_wrong", Edited([](Chunks& c) { c[0].badCrc = true; }), Invalid},
        RefusalCase{"more_frames_than_an_animation_may_have",
                    Edited([](Chunks& c) { SetNumber(c, "acTL", 0, 0, decoders::MaxAnimationFrames + 1); }), Invalid},
        RefusalCase{"no_frames", Edited([](Chunks& c) { SetNumber(c, "acTL", 0, 0, 0); }), Invalid},
        RefusalCase{"plays_beyond_2_to_the_31", Edited([](Chunks& c) { SetNumber(c, "acTL", 0, 4, 0x80000000u); }),
                    Invalid},
        RefusalCase{"actl_crc_wrong", Edited([](Chunks& c) { c[Nth(c, "acTL", 0)].badCrc = true; }), Invalid},
        RefusalCase{"actl_too_long", Edited([](Chunks& c) { c[Nth(c, "acTL", 0)].data += '\0'; }), Invalid},
        RefusalCase{"actl_twice", Edited([](Chunks& c) { Insert(c, "fcTL", 0, c[Nth(c, "acTL", 0)]); }), Invalid},
        RefusalCase{"fctl_twice_before_the_image_data",
                    Edited([](Chunks& c) { Insert(c, "IDAT", 0, c[Nth(c, "fcTL", 0)]); }), Invalid},
        RefusalCase{"fdat_before_the_image_data",
                    Edited([](Chunks& c) { Insert(c, "IDAT", 0, c[Nth(c, "fdAT", 0)]); }), Invalid},
        // The default image is the whole canvas, and so must its frame be.
        RefusalCase{"default_images_frame_narrower",
                    Edited([](Chunks& c) { SetNumber(c, "fcTL", 0, 4, 15); }), Invalid},
        RefusalCase{"default_images_frame_at_an_offset", Edited([](Chunks& c) {
                        SetNumber(c, "fcTL", 0, 4, 15);
                        SetNumber(c, "fcTL", 0, 12, 1);
                    }),
                    Invalid},
        RefusalCase{"default_images_frame_numbered_1", Edited([](Chunks& c) { SetNumber(c, "fcTL", 0, 0, 1); }),
                    Invalid},
        RefusalCase{"default_images_frame_crc_wrong", Edited([](Chunks& c) { c[Nth(c, "fcTL", 0)].badCrc = true; }),
                    Invalid}),
    [](const auto& info) { return std::string(info.param.name); });

// The most frames an animation may have is no refusal; one more is.
TEST(ApngFrames, OpensWithTheMostFramesAnAnimationMayHave) {
    Chunks chunks = ApngChunks(ThreeFrames());
    SetNumber(chunks, "acTL", 0, 0, decoders::MaxAnimationFrames);
    const Played played = Play(PngOfChunks(chunks));
    EXPECT_TRUE(played.opened);
    EXPECT_EQ(played.frames.size(), 3u);
    EXPECT_EQ(played.end, Invalid);  // fewer frames than acTL says
}

// A file of the most chunks the reader walks plays; with one more, anywhere, the reader stops at the
// chunk beyond the limit, here the last, IEND.
TEST(ApngFrames, ChunksBeyondTheLimitAreRefused) {
    Apng animation;
    animation.frames = {ApngFrame{.samples = {1, 2, 3}}, ApngFrame{.samples = {4, 5, 6}}};
    const Chunks sound = ApngChunks(animation);  // IHDR acTL fcTL IDAT fcTL fdAT IEND
    const std::string filler = PngOfChunks({{"zzZz", ""}}).substr(8);
    const std::size_t fillers = decoders::png::MaxApngChunks - sound.size();
    const std::size_t second = Nth(sound, "fcTL", 1);
    const std::string head = PngOfChunks(Chunks(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(second)));
    const std::string tail = PngOfChunks(Chunks(sound.begin() + static_cast<std::ptrdiff_t>(second), sound.end())).substr(8);
    std::string many;
    many.reserve(filler.size() * (fillers + 1));
    for (std::size_t i = 0; i < fillers; ++i) many += filler;
    const Played most = Play(head + many + tail);
    EXPECT_EQ(most.end, End);
    EXPECT_EQ(most.frames.size(), 2u);
    const Played beyond = Play(head + many + filler + tail);
    EXPECT_EQ(beyond.end, Invalid);
    EXPECT_EQ(beyond.frames.size(), 2u);
}

std::size_t HeapWhilePlaying(const std::string& bytes, std::size_t& frames) {
    const std::size_t before = HeapInUse();
    std::size_t most = before;
    testing_support::ProbingBuffer buffer(bytes, 4096, [&](std::size_t) { most = std::max(most, HeapInUse()); });
    std::istream in(&buffer);
    decoders::ApngFrames reader(in, bytes.size(), 168, 96, apng_testing::NoLimit);
    frames = 0;
    while (reader.Next()) ++frames;
    return most - before;
}

// Guards against a canvas, or a frame, held whole: 25 MB each here, where the samples take 250 KB.
TEST(ApngFrames, MemoryForTheSamplesOnlyWhateverTheCanvasSize) {
    Apng animation;
    animation.layout.colourType = 4;
    animation.layout.width = 2500;
    animation.layout.height = 2500;
    animation.layout.interlaced = true;
    const auto gray = [](int width, int height, std::uint32_t seed) {
        PngSamples samples(static_cast<std::size_t>(2 * width * height));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>((i * 7 + i / 999 + seed) % 256);
        return samples;
    };
    animation.frames = {
        ApngFrame{.width = 2500, .height = 2500, .samples = gray(2500, 2500, 1), .dataChunks = 40},
        ApngFrame{.width = 2000, .height = 2000, .x = 100, .y = 300, .disposal = 2, .blend = 1,
                  .samples = gray(2000, 2000, 2), .dataChunks = 40},
        ApngFrame{.width = 30, .height = 20, .x = 2400, .y = 10, .samples = gray(30, 20, 3)},
    };
    const std::string file = testing_support::ApngFile(animation);
    std::size_t frames = 0;
    EXPECT_LT(HeapWhilePlaying(file, frames), std::size_t{1} << 20);
    EXPECT_EQ(frames, 3u);
}

struct StopClearedAfterwards {
    ~StopClearedAfterwards() { decoders::ClearDecodeStop(); }
};

// The program's end, asked for in the middle of a frame, ends its decode with DecodeStopped, and the
// reader is spent; once the flag is cleared the same file plays whole.
TEST(ApngFrames, StopsWhenTheProgramEnds) {
    const StopClearedAfterwards cleared;
    Apng animation;
    animation.layout.colourType = 0;
    animation.layout.width = 64;
    animation.layout.height = 2000;
    animation.frames = {ApngFrame{.width = 64, .height = 2000, .samples = Noise(64 * 2000, 1), .dataChunks = 8},
                        ApngFrame{.width = 64, .height = 2000, .samples = Noise(64 * 2000, 2), .dataChunks = 8}};
    const Chunks chunks = ApngChunks(animation);
    const std::string file = PngOfChunks(chunks);
    const std::size_t secondFrameAt = PngOfChunks(Chunks(chunks.begin(), chunks.begin() + static_cast<std::ptrdiff_t>(Nth(chunks, "fdAT", 2)))).size();
    ASSERT_GT(file.size() - secondFrameAt, std::size_t{30000});
    testing_support::ProbingBuffer buffer(file, 1024, [secondFrameAt](std::size_t at) {
        if (at >= secondFrameAt) decoders::RequestDecodeStop();  // as a signal handler would
    });
    std::istream in(&buffer);
    decoders::ApngFrames reader(in, file.size(), 168, 96, apng_testing::NoLimit);
    EXPECT_TRUE(reader.Next().has_value());
    EXPECT_THROW(reader.Next(), decoders::DecodeStopped);
    decoders::ClearDecodeStop();
    EXPECT_THROW(reader.Next(), decoders::InvalidPicture);
    const Played again = Play(file);
    EXPECT_EQ(again.end, End);
    EXPECT_EQ(again.frames.size(), 2u);
}

}  // namespace
