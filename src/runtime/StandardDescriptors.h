#pragma once
// Descriptors 0, 1 and 2 are always open.
//
// A program started with one of them closed would hand that number to the next file it opens (the
// trace file, say), and whatever writes to standard error (Qt's diagnostics, the program's own lines)
// would then write into that file.

namespace runtime {

// Opens each of standard input, output and error that is closed on /dev/null. Call it first, before
// anything opens a file.
void OpenClosedStandardDescriptors();

}  // namespace runtime
