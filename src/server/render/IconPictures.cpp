/*
 * The pictures are drawn as rows of text in three sheets, turned into column data while compiling
 * and joined into one table. PictureOf indexes that table with the icon's enum value, so a
 * drawing's place is all that ties it to its icon: the order across the sheets has to follow the
 * model's Icon.
 */
#include "server/render/IconPictures.h"

#include <array>

namespace server {

namespace {

// Each string is one pixel row across the whole sheet, the pictures side by side with a blank
// between them; the template arguments are the columns of a picture and the number of pictures.
constexpr auto Icons0 = Drawn<6, 8>({
    // block  heart  heart  up     down   left   right  box
    //        open   filled                             off
    "###### ...... ...... ..#... ..#... ...... ...... ......",
    "###### .#.#.. .#.#.. .###.. ..#... ..#... ..#... #####.",
    "###### #.#.#. #####. #.#.#. ..#... .#.... ...#.. #...#.",
    "###### #...#. #####. ..#... ..#... #####. #####. #...#.",
    "###### .#.#.. .###.. ..#... #.#.#. .#.... ...#.. #...#.",
    "###### ..#... ..#... ..#... .###.. ..#... ..#... #####.",
    "###### ...... ...... ..#... ..#... ...... ...... ......",
    "...... ...... ...... ...... ...... ...... ...... ......",
});
constexpr auto Icons1 = Drawn<6, 8>({
    // box    box    select select ellip- stop   pause  play
    // on     gray   left   right  sis
    "...... ...... ...... ...... ...... ...... ...... .#....",
    "#####. #####. #..... ....#. ...... #####. ##.##. .##...",
    "##.##. #.#.#. ##.... ...##. ...... #####. ##.##. .###..",
    "#.#.#. ##.##. ###... ..###. ...... #####. ##.##. .####.",
    "##.##. #.#.#. ##.... ...##. ...... #####. ##.##. .###..",
    "#####. #####. #..... ....#. ...... #####. ##.##. .##...",
    "...... ...... ...... ...... #.#.#. ...... ...... .#....",
    "...... ...... ...... ...... ...... ...... ...... ......",
});
// Only six pictures here, hence the second 6; with the two sheets of eight that makes 22.
constexpr auto Icons2 = Drawn<6, 6>({
    // play   fast   fast   next   prev-  record
    // back   fwd    back          ious
    "....#. ...... ...... ...... ...... ......",
    "...##. #..#.. ..#..# #...#. #...#. .###..",
    "..###. ##.##. .##.## ##..#. #..##. #####.",
    ".####. ###### ###### ###.#. #.###. #####.",
    "..###. ##.##. .##.## ##..#. #..##. #####.",
    "...##. #..#.. ..#..# #...#. #...#. .###..",
    "....#. ...... ...... ...... ...... ......",
    "...... ...... ...... ...... ...... ......",
});

// In the order of the model's Icon.
constexpr auto AllIcons = [] {
    std::array<IconPicture, Icons0.size() + Icons1.size() + Icons2.size()> all{};
    // Runs on through all three loops, so the second sheet starts at index 8 and the third at 16.
    std::size_t next = 0;
    for (const auto& icon : Icons0) all[next++] = icon;
    for (const auto& icon : Icons1) all[next++] = icon;
    for (const auto& icon : Icons2) all[next++] = icon;
    return all;
}();
// Compares the count only, taking Record as the last icon: a missing drawing stops the build, two
// swapped ones do not.
static_assert(AllIcons.size() == static_cast<std::size_t>(Icon::Record) + 1, "a picture for every icon");

}  // namespace

// The value is used as an index without a range check, so it must be one of the enumerators.
const IconPicture& PictureOf(Icon icon) { return AllIcons[static_cast<std::size_t>(icon)]; }

}  // namespace server
