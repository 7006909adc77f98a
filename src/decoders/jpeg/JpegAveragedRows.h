#pragma once
// Decodes every row of a JPEG, top to bottom, into the means of the picture as it shows
// (AreaSampling.h): each coded row is a row of the picture shown, or a column of it when the
// orientation turns it a quarter, run forwards or backwards as the orientation says. Then reads to the
// end of the file as the nearest copy does (JpegRows.h), so that a file whose end is damaged fails
// alike.

#include "decoders/AreaSampling.h"
#include "decoders/jpeg/JpegColours.h"
#include "decoders/jpeg/JpegLibrary.h"
#include "decoders/jpeg/Orientation.h"

namespace decoders::jpeg {

// A step for Decompression::Run, after jpeg_start_decompress: holds nothing with a destructor.
struct AveragedRowReading {
    jpeg_decompress_struct* info;
    JSAMPLE* row;              // output_width * output_components samples
    RowColours colours;
    Orientation orientation;
    AreaAverage* average;      // of the output size as shown: sides swapped where the orientation swaps them
    bool stuck = false;        // libjpeg gave no row where one was due
    bool stopped = false;      // a stop was requested between two rows (DecodeStop.h)

    void operator()();
};

}  // namespace decoders::jpeg
