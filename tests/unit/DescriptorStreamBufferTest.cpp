// The bitmap reader's stream over a file descriptor reads and seeks exactly as a std::ifstream of the
// same file does: across the edges of its buffer, with reads larger than it, past the end of the file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include "decoders/DescriptorStreamBuffer.h"

namespace {

// Runs one list of seeks and reads on two streams over the same temporary file, a std::ifstream as
// the reference and an istream on the descriptor's buffer. Each step is turned into one string
// with the bytes, the state and the position, and the two strings must match. The fixture writes
// the file and opens the descriptor before the test body, then closes and removes them after it.
constexpr std::streamoff FileSize = 30000;  // a few times the buffer

struct Step {
    enum Kind { SeekFromStart, SeekFromHere, SeekFromEnd, Read } kind;
    std::streamoff value;  // the offset, or the number of bytes to read
};

struct StreamCase {
    const char* name;
    std::vector<Step> steps;
};
// gtest finds this overload by argument lookup and prints the case's name in place of the struct's
// raw bytes.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

// What one step left: the bytes read, the stream's state and where it stands.
std::string Outcome(std::istream& in, const Step& step) {
    std::string bytes;
    in.clear();
    switch (step.kind) {
        case Step::SeekFromStart: in.seekg(step.value, std::ios::beg); break;
        case Step::SeekFromHere: in.seekg(step.value, std::ios::cur); break;
        case Step::SeekFromEnd: in.seekg(step.value, std::ios::end); break;
        case Step::Read:
            bytes.resize(static_cast<std::size_t>(step.value));
            in.read(bytes.data(), step.value);
            // A read that meets the end keeps only what arrived: 100 bytes asked for at FileSize -
            // 10 leave 10.
            bytes.resize(static_cast<std::size_t>(in.gcount()));
            break;
    }
    // The state is taken before the clear below, which tellg needs: on a failed stream it returns
    // -1 and the position would go uncompared.
    const auto state = std::to_string(in.rdstate());
    in.clear();
    return "read " + std::to_string(bytes.size()) + " [" + bytes + "] state " + state + " at " +
           std::to_string(static_cast<std::streamoff>(in.tellg()));
}

class DescriptorStreamBufferTest : public testing::TestWithParam<StreamCase> {
protected:
    void SetUp() override {
        // Case name and process id keep tests running at the same time off each other's file.
        path = (std::filesystem::temp_directory_path() /
                ("descriptor-stream-" + std::string(GetParam().name) + "-" + std::to_string(::getpid())))
                   .string();
        std::string content;
        // The low byte of i * 7 repeats every 256 bytes; the i >> 8 term tells the blocks apart,
        // so a read from the wrong block shows. Offset 0 holds 0, offset 256 holds 1.
        for (std::streamoff i = 0; i < FileSize; ++i) content += static_cast<char>((i * 7) ^ (i >> 8));
        std::ofstream(path, std::ios::binary) << content;
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
    }
    void TearDown() override {
        // gtest calls TearDown even after the assertion in SetUp fails, and the descriptor is then
        // still negative.
        if (descriptor >= 0) ::close(descriptor);
        std::filesystem::remove(path);
    }
    std::string path;
    int descriptor = -1;
};

TEST_P(DescriptorStreamBufferTest, ReadsAsAFileStreamDoes) {
    std::ifstream expected(path, std::ios::binary);
    decoders::DescriptorStreamBuffer buffer(descriptor);
    std::istream actual(&buffer);
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        // Stops at the first difference, since later steps start from where the earlier ones left
        // the streams.
        ASSERT_EQ(Outcome(actual, step), Outcome(expected, step)) << "step " << i;
    }
}

// Seeks from here count from the bytes consumed, not from how far a buffer has read ahead. In
// from_here, 20 + 5000 + 8 gives 5028, and -9000 then aims at -3972: a refused seek, as in
// before_the_start, whose following read must still agree.
INSTANTIATE_TEST_SUITE_P(
    Steps, DescriptorStreamBufferTest,
    testing::Values(
        StreamCase{"small_reads_in_order", {{Step::Read, 14}, {Step::Read, 40}, {Step::Read, 1000}}},
        StreamCase{"back_and_forth_within_the_buffer",
                   {{Step::SeekFromStart, 100}, {Step::Read, 10}, {Step::SeekFromStart, 50}, {Step::Read, 10},
                    {Step::SeekFromStart, 8000}, {Step::Read, 4}, {Step::SeekFromStart, 99}, {Step::Read, 3}}},
        StreamCase{"a_read_across_the_buffer_end", {{Step::SeekFromStart, 8000}, {Step::Read, 400}, {Step::Read, 4}}},
        StreamCase{"a_read_larger_than_the_buffer",
                   {{Step::SeekFromStart, 10}, {Step::Read, 4}, {Step::Read, 20000}, {Step::Read, 5},
                    {Step::SeekFromHere, -3}, {Step::Read, 6}}},
        StreamCase{"far_seeks_pixel_by_pixel",
                   {{Step::SeekFromStart, 3}, {Step::Read, 3}, {Step::SeekFromStart, 9003}, {Step::Read, 3},
                    {Step::SeekFromStart, 18003}, {Step::Read, 3}, {Step::SeekFromStart, 9006}, {Step::Read, 3}}},
        StreamCase{"to_the_end_and_past_it",
                   {{Step::SeekFromEnd, -16}, {Step::Read, 16}, {Step::Read, 1}, {Step::SeekFromStart, FileSize - 10},
                    {Step::Read, 100}, {Step::SeekFromStart, FileSize - 20000}, {Step::Read, 30000},
                    {Step::SeekFromStart, FileSize + 5}, {Step::Read, 2}}},
        StreamCase{"from_here", {{Step::Read, 20}, {Step::SeekFromHere, 5000}, {Step::Read, 8}, {Step::SeekFromHere, -9000},
                                 {Step::Read, 8}}},
        StreamCase{"before_the_start", {{Step::Read, 20}, {Step::SeekFromHere, -21}, {Step::Read, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
