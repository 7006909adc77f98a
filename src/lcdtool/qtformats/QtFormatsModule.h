#pragma once
// The module through which lcdtool reads the formats that Qt's image readers read: lcdtool itself links
// no Qt, so that a call that needs none (a trace, a JPEG, a PNG, a bitmap) does not pay Qt's start, and
// loads the module, with Qt, only for another format. Both are built together; the entry's name
// carries the version of this interface, so that a module of another build is refused, not called.

#include "preview/OtherFormats.h"

#define LCDTOOL_QT_FORMATS_ENTRY "LcdToolQtFormats4"

extern "C" {
using LcdToolQtFormatsEntry = const preview::OtherFormats* (*)();
}
