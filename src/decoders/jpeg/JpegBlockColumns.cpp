#include "decoders/jpeg/JpegBlockColumns.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <jpegint.h>  // the inverse DCT's method table
}

namespace decoders::jpeg {
namespace {

// The decode of this thread; libjpeg's methods have no place for it.
thread_local BlockColumns* active = nullptr;

void TransformMarked(j_decompress_ptr info, jpeg_component_info* component, JCOEFPTR coefficients,
                     JSAMPARRAY output, JDIMENSION column) {
    BlockColumns::Component& own = active->Of(component->component_index);
    if (column >= own.marked.size() || own.marked[column] != 0) {
        reinterpret_cast<inverse_DCT_method_ptr>(own.transform)(info, component, coefficients, output, column);
        return;
    }
    // libjpeg writes the blocks of a component into a few rows of samples, used over and over: each of
    // them filled once, so that what it hands on from unmarked blocks is defined, if never shown.
    // The newest first: a row of blocks comes back at every block across.
    // Only the unmarked blocks: a marked one of these rows may have been transformed already.
    if (std::find(own.filled.rbegin(), own.filled.rend(), output[0]) == own.filled.rend()) {
        const auto size = static_cast<std::size_t>(own.blockSize);
        for (std::size_t start = 0; start < own.marked.size(); start += size) {
            if (own.marked[start] != 0) continue;
            for (std::size_t row = 0; row < size; ++row) std::memset(output[row] + start, CENTERJSAMPLE, size);
        }
        own.filled.push_back(output[0]);
    }
}

}  // namespace

BlockColumns::BlockColumns(jpeg_decompress_struct& info, const SamplePlan& plan) : outer_(active) {
    const auto maxFactor = static_cast<std::uint64_t>(info.max_h_samp_factor);
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        Component own;
        own.transform = reinterpret_cast<void*>(info.idct->inverse_DCT[c]);
        own.blockSize = component.DCT_scaled_size;
        const auto blockSize = static_cast<std::uint64_t>(own.blockSize);
        own.marked.assign(component.width_in_blocks * blockSize, 0);
        const auto factor = static_cast<std::uint64_t>(component.h_samp_factor);
        const std::uint64_t lastSample = static_cast<std::uint64_t>(component.downsampled_width) - 1;
        const std::uint64_t reach = factor < maxFactor ? 1 : 0;
        for (const Sample& sample : plan.samples) {
            const std::uint64_t centre = sample.column * factor / maxFactor;
            const std::uint64_t first = centre >= reach ? centre - reach : 0;
            const std::uint64_t last = std::min(centre + reach, lastSample);
            for (std::uint64_t block = first / blockSize; block <= last / blockSize; ++block) {
                if (block * blockSize < own.marked.size()) own.marked[block * blockSize] = 1;
            }
        }
        components_.push_back(std::move(own));
    }
    active = this;
    for (int c = 0; c < info.num_components; ++c) info.idct->inverse_DCT[c] = TransformMarked;
}

BlockColumns::~BlockColumns() { active = outer_; }

}  // namespace decoders::jpeg
