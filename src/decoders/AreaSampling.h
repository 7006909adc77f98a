#pragma once
// Stretching by averaging (StretchSampling::Area): each target pixel is the mean of the source pixels
// of its area. A reader hands in every source pixel once, a line at a time, its lines in any order;
// only one set of sums per target pixel is held (about 1 MB for the preview's 168 x 96), whatever
// the picture's size. Header only: Qt's formats average their images with it too, in code that lcdtool
// loads as a module.
//
// The areas, along each direction of S source pixels stretched to T target pixels:
//  - S >= T: target t takes the whole source pixels s with t * S / T <= s < (t + 1) * S / T in
//    integer division, the exact area [t * S / T, (t + 1) * S / T) cut at whole pixels: each source
//    pixel in exactly one area, S / T or S / T + 1 of them in each. A source pixel that an exact
//    boundary cuts counts wholly for the later target (right of the boundary, or below it): its far
//    edge lies beyond the boundary.
//  - S < T (the picture is enlarged in that direction): each target's area is the one source pixel
//    under its centre (NearestSource), so averaging is nearest sampling in that direction.
//
// The mean of an area: each colour channel weighted by the pixels' opacity (premultiplied), so that a
// transparent pixel's colour counts for nothing and the picture drawn over a background is the mean of
// its pixels drawn over it; the opacity is the plain mean. A wholly transparent area, whose colour
// nothing shows, takes the plain mean of its colours (so that an enlarged picture keeps the colours of
// its transparent pixels, as nearest sampling does). Every mean is a quotient of whole numbers rounded
// to the nearest, halves up: an area of two black and two white pixels is gray 128.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "decoders/NearestSampling.h"
#include "decoders/StretchedPicture.h"
#include "picture/ColourValue.h"

namespace decoders {

struct SourcePixel {
    ColourValue colour = ColourBlack;
    std::uint8_t opacity = 255;  // not premultiplied
};

// The areas along one direction: `targets` target pixels over `sources` source pixels, both positive.
class AreaSpans {
public:
    AreaSpans(int targets, std::uint64_t sources) : enlarges_(sources < static_cast<std::uint64_t>(targets)) {
        const auto count = static_cast<std::uint64_t>(targets);
        for (int t = 0; t < targets; ++t) {
            if (sources >= count) {
                begins_.push_back(Boundary(static_cast<std::uint64_t>(t), count, sources));
                ends_.push_back(Boundary(static_cast<std::uint64_t>(t) + 1, count, sources));
            } else {
                begins_.push_back(NearestSource(t, targets, sources));
                ends_.push_back(begins_.back() + 1);
            }
        }
    }

    int Targets() const { return static_cast<int>(begins_.size()); }
    // Whether there are fewer source pixels than targets, some of them in several targets' areas.
    bool Enlarges() const { return enlarges_; }
    // Target `target`'s area: source pixels [Begin, End).
    std::uint64_t Begin(int target) const { return begins_[static_cast<std::size_t>(target)]; }
    std::uint64_t End(int target) const { return ends_[static_cast<std::size_t>(target)]; }
    std::uint64_t Size(int target) const { return End(target) - Begin(target); }

    // The first target whose area ends beyond source pixel `source`; Targets() when none does.
    int FirstEndingAfter(std::uint64_t source) const {
        return static_cast<int>(std::upper_bound(ends_.begin(), ends_.end(), source) - ends_.begin());
    }
    // The targets whose areas hold `source`, [first, second): one when the picture is reduced, one or
    // more when it is enlarged.
    std::pair<int, int> TargetsOf(std::uint64_t source) const {
        const int first = FirstEndingAfter(source);
        int end = first;
        while (end < Targets() && Begin(end) <= source) ++end;
        return {first, end};
    }

private:
    // t * sources / targets, without the product, which may not fit in 64 bits.
    static std::uint64_t Boundary(std::uint64_t t, std::uint64_t targets, std::uint64_t sources) {
        return t * (sources / targets) + t * (sources % targets) / targets;
    }

    bool enlarges_;
    std::vector<std::uint64_t> begins_;  // never decreasing, as are the ends
    std::vector<std::uint64_t> ends_;
};

class AreaAverage {
public:
    // A sourceWidth x sourceHeight picture averaged into width x height, all four positive; the
    // pixels' opacity is taken `withOpacity`, else every pixel counts as opaque.
    AreaAverage(std::uint64_t sourceWidth, std::uint64_t sourceHeight, int width, int height, bool withOpacity)
        : columns_(width, sourceWidth),
          rows_(height, sourceHeight),
          withOpacity_(withOpacity),
          sums_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

    // Adds `count` pixels of source row `row`, the i-th (from 0) at column first + i * step: pixelAt(i),
    // a SourcePixel, asked once for each i in order, so that a reader may decode them one after another.
    template <typename PixelAt>
    void AddRow(std::uint64_t row, std::uint64_t first, std::uint64_t step, std::uint64_t count, PixelAt&& pixelAt) {
        AddLine(true, row, first, step, count, pixelAt);
    }
    // The same down source column `column`, the i-th pixel at row first + i * step: a picture whose
    // coded rows it shows as columns (turned a quarter).
    template <typename PixelAt>
    void AddColumn(std::uint64_t column, std::uint64_t first, std::uint64_t step, std::uint64_t count,
                   PixelAt&& pixelAt) {
        AddLine(false, column, first, step, count, pixelAt);
    }
    // `count` pixels all of `pixel` along source row `row`, at columns first + i * step: a run of a
    // run-length coded picture, in one step whatever its length.
    void AddRun(std::uint64_t row, std::uint64_t first, std::uint64_t step, std::uint64_t count, SourcePixel pixel) {
        if (count == 0) return;
        if (!withOpacity_) pixel.opacity = 255;
        const auto [top, bottom] = rows_.TargetsOf(row);
        const std::uint64_t last = first + (count - 1) * step;
        // How many of the run's pixels lie left of column `column`.
        auto before = [&](std::uint64_t column) {
            return column <= first ? 0 : std::min(count, (column - first + step - 1) / step);
        };
        for (int t = columns_.FirstEndingAfter(first); t < columns_.Targets() && columns_.Begin(t) <= last; ++t) {
            const std::uint64_t from = before(columns_.Begin(t));
            const std::uint64_t to = before(columns_.End(t));
            if (to == from) continue;
            Sums sums;
            sums.Add(pixel, to - from);
            for (int y = top; y < bottom; ++y) Cell(t, y).Add(sums);
        }
    }

    // The averaged picture: width x height colour values, and their opacity where it was taken. A
    // pixel of an area that was never added (one that a run-length bitmap skips) counts as `missing`.
    StretchedPicture Result(SourcePixel missing = {}) const {
        StretchedPicture picture;
        picture.colours.resize(sums_.size());
        if (withOpacity_) picture.opacity.resize(sums_.size());
        const auto width = static_cast<std::size_t>(columns_.Targets());
        for (std::size_t i = 0; i < sums_.size(); ++i) {
            Sums sums = sums_[i];
            const std::uint64_t pixels =
                columns_.Size(static_cast<int>(i % width)) * rows_.Size(static_cast<int>(i / width));
            if (sums.pixels < pixels) sums.Add(missing, pixels - sums.pixels);
            if (sums.opacity > 0) {
                picture.colours[i] = ColourOf(static_cast<std::uint32_t>(Rounded(sums.red, sums.opacity)),
                                              static_cast<std::uint32_t>(Rounded(sums.green, sums.opacity)),
                                              static_cast<std::uint32_t>(Rounded(sums.blue, sums.opacity)));
            } else {
                picture.colours[i] = ColourOf(static_cast<std::uint32_t>(Rounded(sums.plainRed, sums.pixels)),
                                              static_cast<std::uint32_t>(Rounded(sums.plainGreen, sums.pixels)),
                                              static_cast<std::uint32_t>(Rounded(sums.plainBlue, sums.pixels)));
            }
            if (withOpacity_) picture.opacity[i] = static_cast<std::uint8_t>(Rounded(sums.opacity, sums.pixels));
        }
        return picture;
    }

private:
    struct Sums {
        std::uint64_t red = 0;  // each channel times the pixel's opacity
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        std::uint64_t opacity = 0;
        std::uint64_t plainRed = 0;  // each channel alone, for an area without any opacity
        std::uint64_t plainGreen = 0;
        std::uint64_t plainBlue = 0;
        std::uint64_t pixels = 0;

        void Add(SourcePixel pixel, std::uint64_t count) {
            const std::uint64_t weight = std::uint64_t{pixel.opacity} * count;
            const auto r = static_cast<std::uint64_t>(RedOf(pixel.colour));
            const auto g = static_cast<std::uint64_t>(GreenOf(pixel.colour));
            const auto b = static_cast<std::uint64_t>(BlueOf(pixel.colour));
            red += r * weight;
            green += g * weight;
            blue += b * weight;
            opacity += weight;
            plainRed += r * count;
            plainGreen += g * count;
            plainBlue += b * count;
            pixels += count;
        }
        // One pixel taken as opaque: the plain sums alone, the rest by Weighed.
        void AddOpaque(ColourValue colour) {
            plainRed += static_cast<std::uint64_t>(RedOf(colour));
            plainGreen += static_cast<std::uint64_t>(GreenOf(colour));
            plainBlue += static_cast<std::uint64_t>(BlueOf(colour));
            ++pixels;
        }
        // The weighted sums of pixels all opaque, from their plain sums.
        void Weighed() {
            red = plainRed * 255;
            green = plainGreen * 255;
            blue = plainBlue * 255;
            opacity = pixels * 255;
        }
        void Add(const Sums& other) {
            red += other.red;
            green += other.green;
            blue += other.blue;
            opacity += other.opacity;
            plainRed += other.plainRed;
            plainGreen += other.plainGreen;
            plainBlue += other.plainBlue;
            pixels += other.pixels;
        }
    };

    // sum / count rounded to the nearest, halves up.
    static std::uint64_t Rounded(std::uint64_t sum, std::uint64_t count) { return (2 * sum + count) / (2 * count); }

    Sums& Cell(int x, int y) {
        const auto width = static_cast<std::size_t>(columns_.Targets());
        return sums_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }

    // A row's pixels (alongRow) or a column's: the pixels of one target along the line are summed
    // first, then added to each target across it that shows the line.
    template <typename PixelAt>
    void AddLine(bool alongRow, std::uint64_t line, std::uint64_t first, std::uint64_t step, std::uint64_t count,
                 PixelAt& pixelAt) {
        if (withOpacity_) {
            AddLineOf<true>(alongRow, line, first, step, count, pixelAt);
        } else {
            AddLineOf<false>(alongRow, line, first, step, count, pixelAt);
        }
    }

    // An opaque picture's pixels are summed plainly, a quarter of the work (most pictures).
    template <bool WithOpacity, typename PixelAt>
    void AddLineOf(bool alongRow, std::uint64_t line, std::uint64_t first, std::uint64_t step, std::uint64_t count,
                   PixelAt& pixelAt) {
        const AreaSpans& along = alongRow ? columns_ : rows_;
        const std::pair<int, int> across = (alongRow ? rows_ : columns_).TargetsOf(line);
        const int acrossFirst = across.first;
        const int acrossEnd = across.second;
        auto addTo = [&](int target, Sums& sums) {
            if (sums.pixels == 0) return;
            if (!WithOpacity) sums.Weighed();
            for (int a = acrossFirst; a < acrossEnd; ++a) (alongRow ? Cell(target, a) : Cell(a, target)).Add(sums);
        };
        auto add = [](Sums& sums, const SourcePixel& pixel) {
            if constexpr (WithOpacity) {
                sums.Add(pixel, 1);
            } else {
                sums.AddOpaque(pixel.colour);
            }
        };
        const int targets = along.Targets();
        int target = along.FirstEndingAfter(first);
        std::uint64_t i = 0;
        if (!along.Enlarges()) {
            // Each pixel in one area: an area's pixels in a loop of their own, up to the first that
            // lies at or beyond its end.
            for (; target < targets && i < count; ++target) {
                const std::uint64_t end = along.End(target);
                const std::uint64_t last = std::min(count, end <= first ? 0 : (end - first + step - 1) / step);
                Sums run;
                for (; i < last; ++i) add(run, pixelAt(i));
                addTo(target, run);
            }
            for (; i < count; ++i) pixelAt(i);  // beyond the picture: in no area, but asked all the same
            return;
        }
        Sums run;  // the pixels of `target` so far
        for (; i < count; ++i) {
            const SourcePixel pixel = pixelAt(i);
            const std::uint64_t at = first + i * step;
            if (target < targets && along.End(target) <= at) {
                addTo(target, run);
                run = {};
                do {
                    ++target;
                } while (target < targets && along.End(target) <= at);
            }
            if (target == targets || along.Begin(target) > at) continue;  // in no target's area
            add(run, pixel);
            // The targets after it that show the same source pixel.
            for (int next = target + 1; next < targets && along.Begin(next) <= at; ++next) {
                Sums one;
                one.Add(pixel, 1);
                addTo(next, one);
            }
        }
        if (target < targets) addTo(target, run);
    }

    AreaSpans columns_;
    AreaSpans rows_;
    bool withOpacity_;
    std::vector<Sums> sums_;  // row by row from the top-left
};

}  // namespace decoders
