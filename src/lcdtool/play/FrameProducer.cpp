#include "lcdtool/play/FrameProducer.h"

#include <pthread.h>
#include <signal.h>

#include <exception>
#include <memory>

#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "picture/ResultFrame.h"
#include "preview/FramesLoader.h"
#include "preview/Preview.h"
#include "runtime/ErrorText.h"
#include "runtime/EscapedForMessage.h"

namespace lcdtool {
namespace {

// The error as lcdtool prints it: the file named, unless the text names it already.
std::string ErrorOf(const std::string& file, const std::string& text) {
    const std::string shown = runtime::ErrorBoxText(text);
    return runtime::EscapedForMessage(shown.find(file) != std::string::npos ? shown : file + ": " + shown);
}

// The stop signals are for the sender's poll: this thread's reads are not to be cut short by them.
void BlockStopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

}  // namespace

FrameProducer::FrameProducer(PlayOrder order, const preview::OtherFormats& others, FrameQueue& queue)
    : order_(std::move(order)), others_(others), queue_(queue), thread_([this] { Run(); }) {}

FrameProducer::~FrameProducer() {
    queue_.Close();
    decoders::RequestDecodeStop();
    thread_.join();
}

void FrameProducer::Run() {
    BlockStopSignals();
    plays_ = order_.plays.value_or(1);
    // A pass that shows nothing (every file failed) is not tried again and again, nor one for ever that
    // takes no time (every delay 0), which would only keep a core busy.
    for (int pass = 0; plays_ == 0 || pass < plays_; ++pass) {
        if (pass > 0 && keeping_) {
            for (const PlayEntry& entry : kept_) {
                if (!queue_.Push(entry)) return;
            }
            continue;
        }
        framesThisPass_ = 0;
        passMs_ = 0;
        if (!PlayThrough(pass == 0) || framesThisPass_ == 0 || (plays_ == 0 && passMs_ == 0)) break;
    }
    queue_.Push(PlayEntry{});
}

bool FrameProducer::PlayThrough(bool keep) {
    for (const std::string& file : order_.files) {
        if (!PlayFile(file, keep)) return false;
    }
    return true;
}

bool FrameProducer::PlayFile(const std::string& file, bool keep) {
    PlayEntry error;
    error.kind = PlayEntry::Kind::Error;
    try {
        const std::unique_ptr<decoders::AnimationFrames> frames =
            preview::OpenFrames(file, file, PreviewWidth, PreviewHeight, others_, order_.picture.sampling);
        // A lone file's own loop count, unless --loop says otherwise.
        if (!order_.plays && order_.files.size() == 1) plays_ = frames->Plays();
        // One frame ahead: a file of a single frame shows for the still's delay.
        std::optional<decoders::AnimationFrame> frame = frames->Next();
        bool first = true;
        while (frame) {
            std::optional<decoders::AnimationFrame> next = frames->Next();
            const int delay = first && !next ? order_.stillDelayMs : frame->delayMs;
            if (!Push(ResultFrame(ResultOf(frame->picture, order_.picture)), delay, keep)) return false;
            frame = std::move(next);
            first = false;
        }
        return true;
    } catch (const decoders::DecodeStopped&) {
        return false;
    } catch (const std::exception& failure) {
        error.error = ErrorOf(file, failure.what());
    }
    // Said once: the frames kept for the loops leave it out.
    return queue_.Push(std::move(error));
}

bool FrameProducer::Push(const LcdFrame& frame, int delayMs, bool keep) {
    PlayEntry entry;
    entry.kind = PlayEntry::Kind::Frame;
    entry.frame = frame;
    entry.delayMs = delayMs;
    ++framesThisPass_;
    passMs_ += delayMs;
    if (keep && keeping_) {
        if (kept_.size() < MostKeptFrames) {
            kept_.push_back(entry);
        } else {
            keeping_ = false;
            kept_ = {};
        }
    }
    return queue_.Push(std::move(entry));
}

}  // namespace lcdtool
