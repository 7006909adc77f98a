#pragma once
// Dithering: the block means of the conversion (Monochrome.h) turned into black and white so that an
// area of a gray keeps, on average, as much ink as the gray has, where the threshold alone makes it all
// black or all white and so loses the shading of a photo.

#include "picture/Monochrome.h"
#include "picture/ResultImage.h"

enum class Dithering {
    FloydSteinberg,  // error diffusion: 7/16 right, 3/16 down-left, 5/16 down, 1/16 down-right
    Atkinson,        // error diffusion of 6/8 of the error, 1/8 to each of six neighbours
    Bayer4,          // ordered: each pixel against its cell of a 4 x 4 Bayer matrix
};

// Decides every pixel of `result` from `means`. `threshold` (Threshold(position)) moves the brightness
// here: each mean is shifted by 127 - threshold (held to 0..255) before it is dithered, so position 50
// dithers the picture as it is, and a higher position makes it darker, as with the threshold alone.
void DitherToMonochrome(const BlockMeans& means, Dithering mode, int threshold, ResultPixels& result);

// The same picture with black and white swapped.
void InvertMonochrome(ResultPixels& result);
