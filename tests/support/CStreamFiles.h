#pragma once
// Where the JPEG and PNG writers put what libjpeg and libpng write: both libraries write to a C stream,
// which is a file on disk or, for a test that wants the bytes, one in memory.

#include <cstdio>
#include <functional>
#include <string>

namespace testing_support {

using CStreamWrite = std::function<void(std::FILE* stream)>;

// Creates the file at `path` and has `write` fill it. Throws std::runtime_error naming the path when the
// file cannot be created or written, or when `write` throws one (whose text it adds).
void WriteThroughCStream(const std::string& path, const CStreamWrite& write);

// What `write` puts into a stream, as bytes.
std::string BytesThroughCStream(const CStreamWrite& write);

}  // namespace testing_support
