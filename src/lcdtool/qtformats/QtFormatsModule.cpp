/*
 * Exports the Qt image formats through one unmangled, visible function.
 */
#include "lcdtool/qtformats/QtFormatsModule.h"

#include "preview/qt/QtFormats.h"

extern "C" __attribute__((visibility("default"))) const preview::OtherFormats* LcdToolQtFormats4() {
    return &preview::QtImageFormats();
}
