#pragma once
// Pictures through the program's own window: "Bild laden" and "Bild > S/W" against Qt's bare load of
// the same file, and the conversion click alone.

#include <vector>

#include "BenchPictures.h"

class TForm1;

// Registers BM_Picture/<name> for each picture of `compared` and of `large`, BM_QtLoad/<name> for each
// of `compared` (Qt refuses the large ones), and BM_Convert on the first of `compared`. A load that
// fails (a picture the loader cannot read yet) reports its error in place of a time, and the run goes
// on. `form` and the pictures must outlive the benchmarks' run.
void RegisterPictureBenchmarks(TForm1& form, const std::vector<const BenchPicture*>& compared,
                               const std::vector<const BenchPicture*>& large);

// The load of "Bild laden" and the conversion, once, for measuring memory from outside.
void LoadLikeTheProgram(TForm1& form, const char* path);
// Qt's bare load of the file, once.
void LoadWithQtOnly(const char* path);
