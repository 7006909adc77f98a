#pragma once
// lcdtool picture's load in both of its samplings (--sample nearest, the window's, and --sample area),
// in this process: the file loaded into the preview's 168 x 96 as lcdtool loads it, without the
// conversion after it, which is the same for both.

#include <string>
#include <vector>

#include "BenchPictures.h"
#include "decoders/StretchSampling.h"

// "BM_SampleLoad/nearest/<picture>" or "BM_SampleLoad/area/<picture>".
std::string SamplingBenchmarkName(decoders::StretchSampling sampling, const BenchPicture& picture);

// Registers both for each picture, which must outlive the benchmarks' run.
void RegisterSamplingBenchmarks(const std::vector<const BenchPicture*>& pictures);
