#pragma once
// What a photo costs at the least: libjpeg-turbo's, libpng's or libwebp's own decode of every pixel of the file.

#include <string>

#include "BenchPictures.h"

// "BM_JpegFullDecode/<w>x<h>", "BM_PngFullDecode/<w>x<h>" or "BM_WebpFullDecode/<w>x<h>", by the
// picture's kind.
std::string FullDecodeBenchmarkName(const BenchPicture& picture);

// Registers that benchmark for a JPEG, PNG or WebP picture, which must outlive the benchmarks' run.
void RegisterFullDecodeBenchmark(const BenchPicture& picture);
