/*
 * Builds an all-white image by filling every pixel with ColourWhite.
 */
#include "picture/ResultImage.h"

ResultPixels WhiteResultImage() {
    ResultPixels image;
    image.fill(ColourWhite);
    return image;
}
