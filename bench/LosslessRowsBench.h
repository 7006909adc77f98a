#pragma once
// Our own lossless WebP decoder (decoders/webp/lossless/) on a 12-megapixel photo, every row, against
// libwebp's decode of the whole file into RGBA: "BM_LosslessRows/4000x3000" and
// "BM_WebpLosslessFullDecode/4000x3000".

#include <string>

void RegisterLosslessRowsBenchmarks();
std::string LosslessRowsBenchmarkName();
std::string LosslessFullDecodeBenchmarkName();
