#pragma once
// Where a lossless stream's bytes come from when they are not in memory: the file, read on as the
// decoder needs them, so that a stream of hundreds of megabytes is never held; and the buffer they
// pass through, a piece of the stream at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace decoders::webp {

class ByteFeed {
public:
    virtual ~ByteFeed() = default;
    // Up to `count` of the next bytes into `into`; fewer only at the end, 0 once it is reached.
    virtual std::size_t Read(std::uint8_t* into, std::size_t count) = 0;
    // How many bytes are still to come.
    virtual std::uint64_t Left() const = 0;
};

// The bit reader keeps a pointer to this, not the bytes, so that it stays cheap to copy.
class FeedBuffer {
public:
    explicit FeedBuffer(ByteFeed& feed) : feed_(feed), bytes_(PieceBytes) {}

    // Moves the bytes from `from` to `held` (those not yet taken) to the start and reads on after them;
    // returns how many it then holds, at Data().
    std::size_t Reload(std::size_t from, std::size_t held) {
        const std::size_t kept = held - from;
        std::memmove(bytes_.data(), bytes_.data() + from, kept);
        held = kept;
        while (held < bytes_.size() && !ended_) {
            const std::size_t got = feed_.Read(bytes_.data() + held, bytes_.size() - held);
            ended_ = got == 0;
            held += got;
        }
        return held;
    }
    const std::uint8_t* Data() const { return bytes_.data(); }
    bool Ended() const { return ended_; }
    std::uint64_t Left() const { return feed_.Left(); }

private:
    static constexpr std::size_t PieceBytes = 64 * 1024;

    ByteFeed& feed_;
    std::vector<std::uint8_t> bytes_;
    bool ended_ = false;
};

}  // namespace decoders::webp
