#pragma once
// Our own lossless WebP decoder (decoders/webp/lossless/) on a 12-megapixel photo, every row, against
// libwebp's decode of the whole file into RGBA: "BM_LosslessRows/4000x3000" and
// "BM_WebpLosslessFullDecode/4000x3000".

#include <string>

void RegisterLosslessRowsBenchmarks();
// Decodes the simple lossless WebP file at `path` with our decoder, its bytes mapped and the pages read
// given back as the rows go, and prints the decoder's largest holding, the process's peak memory over
// its start and the time: Project1Bench --lossless-rows FILE. 0 when decoded, 1 otherwise.
int DecodeLosslessFile(const char* path);
std::string LosslessRowsBenchmarkName();
std::string LosslessFullDecodeBenchmarkName();
