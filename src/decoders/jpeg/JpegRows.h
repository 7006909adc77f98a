#pragma once
// Decodes the rows a sample plan needs, top to bottom, and skips the rest; then reads to the end of the
// file as Qt's reader does, so that a file whose end is damaged fails alike.
//
// jpeg_skip_scanlines still decodes the Huffman data of what it skips (each block's DC value depends on
// the one before), but neither transforms nor upsamples it. It starts only at the boundary of a row
// group (the rows one row of subsampled chroma gives), since a skip from the middle of one can hand out
// rows from before it.

#include "decoders/jpeg/JpegColours.h"
#include "decoders/jpeg/JpegLibrary.h"
#include "decoders/jpeg/JpegSampling.h"
#include "picture/ColourValue.h"

namespace decoders::jpeg {

// A step for Decompression::Run, after jpeg_start_decompress: holds nothing with a destructor.
struct RowReading {
    jpeg_decompress_struct* info;
    JSAMPLE* row;              // output_width * output_components samples
    const SamplePlan* plan;
    RowColours colours;
    ColourValue* targets;      // the stretched picture
    bool stuck = false;        // libjpeg gave no row where one was due
    bool stopped = false;      // a stop was requested between two rows (DecodeStop.h)

    void operator()();

private:
    bool ReadRow();
    bool MoveTo(JDIMENSION line);
};

}  // namespace decoders::jpeg
