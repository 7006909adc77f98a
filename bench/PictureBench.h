#pragma once
// Pictures through the program's own window: "Bild laden" and "Bild > S/W" against Qt's bare load of
// the same file, and the conversion click alone.

#include <vector>

#include "BenchPictures.h"

class TForm1;

// Registers BM_Picture/<w>x<h> and BM_QtLoad/<w>x<h> for each picture, and BM_Convert. `form` and the
// pictures must outlive the benchmarks' run.
void RegisterPictureBenchmarks(TForm1& form, const std::vector<const BenchPicture*>& pictures);

// The load of "Bild laden" and the conversion, once, for measuring memory from outside.
void LoadLikeTheProgram(TForm1& form, const char* path);
// Qt's bare load of the file, once.
void LoadWithQtOnly(const char* path);
