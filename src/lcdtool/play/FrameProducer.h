#pragma once
// The thread of lcdtool play that reads the files and converts their frames, ahead of the sender, into
// a FrameQueue: each frame loaded as "Bild laden" loads a picture and turned into black and white as
// lcdtool picture turns it. The frames of one play through, if there are not too many, are kept as the
// 504 bytes they became, so that a loop sends them again without decoding anything.

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lcdtool/PictureResult.h"
#include "lcdtool/play/FrameQueue.h"
#include "preview/OtherFormats.h"

namespace lcdtool {

struct PlayOrder {
    std::vector<std::string> files;
    PictureOptions picture;
    int stillDelayMs = 1000;   // how long a file of one frame shows
    std::optional<int> plays;  // --loop: 0 for ever; none: a lone file's own count, else once
};

// Frames of one play through kept for the loops: 4 096 of them are 2 MB.
inline constexpr std::size_t MostKeptFrames = 4096;

class FrameProducer {
public:
    // Starts reading at once; ends the queue with an End entry.
    FrameProducer(PlayOrder order, const preview::OtherFormats& others, FrameQueue& queue);
    // Closes the queue, cuts a decode short (the program is ending) and waits for the thread.
    ~FrameProducer();
    FrameProducer(const FrameProducer&) = delete;
    FrameProducer& operator=(const FrameProducer&) = delete;

private:
    void Run();
    // One play through the files; false when the queue was closed.
    bool PlayThrough(bool keep);
    bool PlayFile(const std::string& file, bool keep);
    bool Push(const LcdFrame& frame, int delayMs, bool keep);

    PlayOrder order_;
    const preview::OtherFormats& others_;
    FrameQueue& queue_;
    int plays_ = 1;
    int framesThisPass_ = 0;
    std::int64_t passMs_ = 0;  // the delays of this pass
    bool keeping_ = true;
    std::vector<PlayEntry> kept_;
    std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace lcdtool
