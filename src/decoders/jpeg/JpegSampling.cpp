/*
 * Works backwards from the copy: each target pixel is traced to a shown pixel, then to a coded
 * pixel, and the results are grouped by coded row for RowReading to follow.
 */
#include "decoders/jpeg/JpegSampling.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "decoders/NearestSampling.h"

namespace decoders::jpeg {

SamplePlan PlanSamples(std::uint32_t codedWidth, std::uint32_t codedHeight, Orientation orientation, int width,
                       int height) {
    const bool swapped = SwapsSides(orientation);
    const std::uint64_t shownWidth = swapped ? codedHeight : codedWidth;
    const std::uint64_t shownHeight = swapped ? codedWidth : codedHeight;
    std::vector<std::pair<std::uint32_t, Sample>> byRow;  // coded row and sample
    byRow.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint64_t shownY = NearestSource(y, height, shownHeight);
        for (int x = 0; x < width; ++x) {
            const Point coded = CodedPixel(orientation, {NearestSource(x, width, shownWidth), shownY}, codedWidth, codedHeight);
            const auto target = static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(width) + static_cast<std::uint32_t>(x);
            byRow.push_back({static_cast<std::uint32_t>(coded.y), {static_cast<std::uint32_t>(coded.x), target}});
        }
    }
    // RowReading only moves forward, but a turned or mirrored picture yields coded rows out of
    // order. The stable sort keeps the samples of one row in target order.
    std::stable_sort(byRow.begin(), byRow.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    SamplePlan plan;
    plan.samples.reserve(byRow.size());
    for (const auto& [row, sample] : byRow) {
        const auto index = static_cast<std::uint32_t>(plan.samples.size());
        // A new row starts with an empty range that each of its samples extends: coded rows 0, 0,
        // 2 give {0, 0, 2} and {2, 2, 3}.
        if (plan.rows.empty() || plan.rows.back().row != row) plan.rows.push_back({row, index, index});
        plan.samples.push_back(sample);
        plan.rows.back().endSample = index + 1;
    }
    return plan;
}

}  // namespace decoders::jpeg
