#pragma once
// Which coded pixels a stretched copy of a JPEG shows: each target pixel shows the shown pixel under its
// centre (decoders/NearestSampling.h), which the orientation maps to a coded pixel. The coded rows are
// decoded top to bottom, so the plan lists the samples by coded row.

#include <cstdint>
#include <vector>

#include "decoders/jpeg/Orientation.h"

namespace decoders::jpeg {

struct Sample {
    std::uint32_t column;  // in the coded picture
    std::uint32_t target;  // index of the target pixel, row by row from the top-left
};

struct CodedRow {
    std::uint32_t row;
    std::uint32_t firstSample;  // samples[firstSample, endSample) lie in this row
    std::uint32_t endSample;
};

struct SamplePlan {
    std::vector<CodedRow> rows;  // ascending, each coded row once
    std::vector<Sample> samples;
};

// The plan for a coded picture of codedWidth x codedHeight (each 1 to 65535) shown in `orientation`
// and stretched to width x height (both positive).
SamplePlan PlanSamples(std::uint32_t codedWidth, std::uint32_t codedHeight, Orientation orientation, int width,
                       int height);

}  // namespace decoders::jpeg
