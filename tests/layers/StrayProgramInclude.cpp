// A source of lcdtool as it must never be: it reaches into the window library's controls and includes
// Qt Widgets. The program's own layer check must refuse it.
#include "lcdtool/CommandLine.h"
#include "platform/window/PictureBox.h"
#include <QWidget>
