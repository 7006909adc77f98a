// Linked into the window tests: the display's reset wait returns at once, so that building a window
// (whose creation resets the display) costs no 150 ms. The wait itself is tested in the unit tests.

#include "runtime/Sleep.h"

namespace {

const bool installed = [] {
    runtime::ReplaceSleep([](unsigned) {});
    return true;
}();

}  // namespace
