#pragma once
// The inverse DCT of only the blocks whose pixels the samples show. A photo stretched to the preview
// shows a few columns out of each hundred; in the rows it decodes, transforming every block is most of
// the work after the Huffman data, which must be read whole anyway. libjpeg transforms block by block
// through one method a component; after jpeg_start_decompress this puts in its place one that
// transforms the blocks of the marked columns and leaves the others, whose pixels are upsampled and
// converted but never shown. A subsampled component's columns are marked one sample to
// either side as well, as libjpeg's smooth upsampling reads the neighbours of each sample.

#include <cstdint>
#include <vector>

#include "decoders/jpeg/JpegLibrary.h"
#include "decoders/jpeg/JpegSampling.h"

namespace decoders::jpeg {

class BlockColumns {
public:
    // For `info` after jpeg_start_decompress, on this thread until destroyed; `plan`'s columns are the
    // coded picture's.
    BlockColumns(jpeg_decompress_struct& info, const SamplePlan& plan);
    ~BlockColumns();
    BlockColumns(const BlockColumns&) = delete;
    BlockColumns& operator=(const BlockColumns&) = delete;

    struct Component {
        void* transform = nullptr;          // libjpeg's own method (inverse_DCT_method_ptr)
        int blockSize = 0;                  // samples a block across and down
        std::vector<std::uint8_t> marked;   // 1 at the first sample column of each marked block
        std::vector<JSAMPROW> filled;       // the rows of samples filled for the unmarked blocks
    };

    Component& Of(int component) { return components_[static_cast<std::size_t>(component)]; }

private:
    std::vector<Component> components_;
    BlockColumns* outer_;
};

}  // namespace decoders::jpeg
