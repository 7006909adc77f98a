#pragma once
// lcdtool play FILE...: an animation (GIF, WebP, or any picture, a still being one frame), or a slide
// show of several files and folders, converted as lcdtool picture converts a picture and sent frame by
// frame with the changed-frame sender, each frame for its delay.

#include <string>
#include <vector>

namespace lcdtool {

int Play(const std::vector<std::string>& args);

}  // namespace lcdtool
