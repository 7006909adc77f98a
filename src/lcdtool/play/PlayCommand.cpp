#include "lcdtool/play/PlayCommand.h"

#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>

#include "display/ChangedFrames.h"
#include "display/PortLines.h"
#include "lcdtool/Arguments.h"
#include "lcdtool/ModuleFormats.h"
#include "lcdtool/PictureArguments.h"
#include "lcdtool/SendPort.h"
#include "lcdtool/play/FrameProducer.h"
#include "lcdtool/play/FrameQueue.h"
#include "lcdtool/play/PlayClock.h"
#include "lcdtool/play/PlayList.h"
#include "lcdtool/play/PlaySpeed.h"
#include "server/net/StopSignals.h"

namespace lcdtool {
namespace {

// Frames converted ahead of the one shown: enough to ride out a slow decode, 4 KB of memory.
constexpr std::size_t FramesAhead = 8;

struct PlayCall {
    PlayOrder order;
    double speed = 1.0;
    bool everyFrame = false;  // late frames shown too, the play running behind
    bool exit = false;
    bool stats = false;
    std::vector<std::string> names;
};

PlayCall Parse(const std::vector<std::string>& args) {
    PlayCall call;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (IsValued(args, i, "--loop")) {
            call.order.plays = Number(arg, args[++i], 0, 1000000);
        } else if (IsValued(args, i, "--speed")) {
            const std::optional<double> speed = ParsePlaySpeed(args[++i]);
            if (!speed) throw BadArguments{"--speed " + args[i] + ": must be a decimal number from 0.01 to 1000"};
            call.speed = *speed;
        } else if (IsValued(args, i, "--delay")) {
            call.order.stillDelayMs = Number(arg, args[++i], 0, 3600000);
        } else if (arg == "--every-frame") {
            call.everyFrame = true;
        } else if (arg == "--exit") {
            call.exit = true;
        } else if (arg == "--stats") {
            call.stats = true;
        } else if (TakePictureOption(args, i, call.order.picture)) {
            // taken into the order's picture options
        } else if (arg.starts_with("-")) {
            Refuse("play", arg);
        } else {
            call.names.push_back(arg);
        }
    }
    if (call.names.empty()) throw BadArguments{"play: FILE is missing"};
    return call;
}

// What the stop signals and the queue say, waiting at most until `until` (none: as long as it takes).
enum class Woken { Stop, Entry, Time };

Woken Wait(const server::StopSignals& stops, const FrameQueue& queue,
           std::optional<PlayClock::Clock::time_point> until, bool forEntry) {
    for (;;) {
        if (stops.Received() != 0) return Woken::Stop;
        int timeout = -1;
        if (until) {
            const auto left = *until - PlayClock::Clock::now();
            if (left <= PlayClock::Clock::duration::zero()) return Woken::Time;
            // Rounded up: waking a little late is better than spinning until the time.
            timeout = static_cast<int>(std::min<std::int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(left).count(), 1000 * 1000));
        }
        pollfd waits[2] = {{stops.Descriptor(), POLLIN, 0}, {queue.Descriptor(), POLLIN, 0}};
        const int count = forEntry ? 2 : 1;
        if (::poll(waits, static_cast<nfds_t>(count), timeout) > 0 && forEntry && (waits[1].revents & POLLIN) != 0) {
            return Woken::Entry;
        }
    }
}

// Waits for the next entry of the queue; none when a stop signal came first.
std::optional<PlayEntry> NextEntry(const server::StopSignals& stops, FrameQueue& queue) {
    for (;;) {
        if (std::optional<PlayEntry> entry = queue.TryPop()) return entry;
        if (Wait(stops, queue, std::nullopt, true) == Woken::Stop) return std::nullopt;
    }
}

void Say(const PlayEntry& error) { std::cerr << "lcdtool: " << error.error << '\n'; }

// What the play took, said at its end with --stats.
struct PlayCount {
    long shown = 0;
    long leftOut = 0;
    PlayClock::Clock::time_point start;
    double processorAtStart = 0;  // the module's load and the first decode are the start's, not the play's
};

double ProcessorSeconds() {
    rusage used {};
    ::getrusage(RUSAGE_SELF, &used);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

void SayCount(const PlayCount& count) {
    const double seconds = std::chrono::duration<double>(PlayClock::Clock::now() - count.start).count();
    const double processor = ProcessorSeconds() - count.processorAtStart;
    char line[256];
    std::snprintf(line, sizeof line,
                  "lcdtool: %ld frames shown, %ld left out, in %.3f s: %.1f frames a second; %.3f s of "
                  "processor time (%.1f %%)\n",
                  count.shown, count.leftOut, seconds, seconds > 0 ? static_cast<double>(count.shown) / seconds : 0.0,
                  processor, seconds > 0 ? 100 * processor / seconds : 0.0);
    std::cerr << line;
}

}  // namespace

int Play(const std::vector<std::string>& args) {
    PlayCall call = Parse(args);
    const devices::PortChoice choice = SendingChoice();
    const preview::OtherFormats& others = ModuleImageFormats();
    call.order.files = PlayedFiles(call.names, others);
    const server::StopSignals stops;
    FrameQueue queue(FramesAhead);
    bool failed = false;
    int status = 0;
    {
        FrameProducer producer(call.order, others, queue);
        // The first frame before the port is opened: files that cannot be read leave the display and a
        // trace file as they were.
        std::optional<PlayEntry> entry = NextEntry(stops, queue);
        while (entry && entry->kind == PlayEntry::Kind::Error) {
            Say(*entry);
            failed = true;
            entry = NextEntry(stops, queue);
        }
        if (!entry || entry->kind == PlayEntry::Kind::End) return failed ? 1 : 0;

        SendPort port(choice);
        ChangedFrameSender sender;
        PlayCount count{0, 0, PlayClock::Clock::now(), ProcessorSeconds()};
        PlayClock clock(count.start, call.speed);
        bool stopped = false;
        int lastDelay = 0;
        while (entry && entry->kind != PlayEntry::Kind::End) {
            if (entry->kind == PlayEntry::Kind::Error) {
                Say(*entry);
                failed = true;
            } else {
                const PlayClock::Clock::time_point end = clock.End(entry->delayMs);
                // A frame whose time is over is left out when a later one is there to take its place.
                const bool late = PlayClock::Clock::now() >= end && queue.FrameWaits();
                if (!late || call.everyFrame) {
                    if (Wait(stops, queue, clock.Due(), false) == Woken::Stop) {
                        stopped = true;
                        break;
                    }
                    sender.Send(entry->frame);
                    port.Flush();
                    ++count.shown;
                } else {
                    ++count.leftOut;
                }
                clock.Advance(entry->delayMs);
                lastDelay = entry->delayMs;
            }
            entry = NextEntry(stops, queue);
            if (!entry) stopped = true;
        }
        // The last frame shows for its time too, so that what comes after the play comes after it.
        if (!stopped && lastDelay > 0) Wait(stops, queue, clock.Due(), false);
        if (call.exit) PortOut(0x00);  // as the exit hook: the lines all low, the display held in reset
        status = port.Finish() ? 0 : 1;
        if (call.stats) SayCount(count);
    }
    return failed ? 1 : status;
}

}  // namespace lcdtool
