#pragma once
// The pictures of the icons a client may place (widget "icon", and the title's blocks and the
// heartbeat): each one cell, 6 columns of 8 rows, bit 0 the top row. Drawn for this display; most keep
// the cell's right column and bottom row light, as the font does, so that icons and text side by side
// stay apart. The filled block fills seven rows of all six columns, so that blocks in a row make one bar.

#include "server/model/Screens.h"
#include "server/render/DrawnPictures.h"

namespace server {

using IconPicture = PictureColumns<6>;

const IconPicture& PictureOf(Icon icon);

}  // namespace server
