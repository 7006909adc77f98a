// A source of the system's own layers as it must never be: it reaches into the display model, a decoder
// and Qt. The layer check must refuse it.
#include "display/LcdLink.h"
#include "emulator/model/Pcd8544.h"
#include "decoders/bitmap/BitmapReader.h"
#include <QImage>
