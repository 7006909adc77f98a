#pragma once
// The TIFF reader against Qt's reader and libtiff's own decode of every strip, for a photo of 4
// megapixels and one of 10000 x 10000: RGB, LZW, in strips as libtiff writes them.

// Writes the two pictures into a folder of its own, removed at exit, and registers
// "BM_TiffOwn/<w>x<h>/nearest", ".../area", "BM_TiffQtLoad/<w>x<h>" and "BM_TiffFullDecode/<w>x<h>".
void RegisterTiffBenchmarks();
