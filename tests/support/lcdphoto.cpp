// Writes a photo-like JPEG or PNG file of any size, for the shell tests, which need pictures too large
// to write pixel by pixel as text:
//
//   lcdphoto [OPTIONS] FILE WxH <GRAYS      flat gray areas under grain
//   lcdphoto [OPTIONS] --scene FILE WxH     a camera-like scene (gradients, texture, grain)
//
// The format follows FILE's extension: .jpg, .jpeg, .jpe or .jfif a JPEG, .png a PNG. GRAYS: one line
// per row of areas, top row first, every row the same number of areas; each area's gray 0 to 255,
// separated by blanks. The areas split the picture as evenly as whole pixels allow (PhotoFiles.h).
// OPTIONS: --quality Q (JPEG, default 90), --orientation N (JPEG: an EXIF orientation tag, 1 to 8),
// --opacity and --interlaced (PNG), --grain G (the areas' grain, at most +-G, default 8).

#include <cctype>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "PhotoFiles.h"

namespace {

int Usage() {
    std::cerr << "usage: lcdphoto [--quality Q] [--orientation N] [--opacity] [--interlaced] [--grain G]\n"
                 "                FILE.jpg|FILE.png WxH <GRAYS   (a line per row of areas, grays 0-255)\n"
                 "       lcdphoto [OPTIONS] --scene FILE WxH\n";
    return 2;
}

int Refuse(const std::string& why) {
    std::cerr << "lcdphoto: " << why << '\n';
    return 2;
}

bool Number(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < low || n > high) return false;
    value = static_cast<int>(n);
    return true;
}

enum class Format { Unknown, Jpeg, Png };

Format FormatOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "jpg" || extension == "jpeg" || extension == "jpe" || extension == "jfif") return Format::Jpeg;
    if (extension == "png") return Format::Png;
    return Format::Unknown;
}

// The areas' grays from standard input; the number of columns in `columns`. An empty string when
// they are fine, else what is wrong.
std::string ReadGrays(std::vector<std::uint8_t>& grays, int& columns) {
    int rows = 0;
    for (std::string line; std::getline(std::cin, line);) {
        ++rows;
        std::istringstream words(line);
        int count = 0;
        for (std::string word; words >> word; ++count) {
            int gray = 0;
            if (!Number(word.c_str(), 0, 255, gray)) {
                return "line " + std::to_string(rows) + ": \"" + word + "\" is not a gray 0 to 255";
            }
            grays.push_back(static_cast<std::uint8_t>(gray));
        }
        if (count == 0) return "line " + std::to_string(rows) + ": no areas";
        if (rows == 1) columns = count;
        if (count != columns) {
            return "line " + std::to_string(rows) + ": " + std::to_string(count) + " areas, the first row " +
                   std::to_string(columns);
        }
    }
    return rows == 0 ? "no areas" : "";
}

}  // namespace

int main(int argc, char* argv[]) {
    testing_support::JpegSettings jpeg;
    testing_support::PngSettings png;
    int grain = 8;
    bool scene = false;
    int at = 1;
    for (; at < argc && std::string(argv[at]).starts_with("--"); ++at) {
        const std::string option = argv[at];
        if (option == "--opacity") {
            png.opacity = true;
        } else if (option == "--interlaced") {
            png.interlaced = true;
        } else if (option == "--scene") {
            scene = true;
        } else if (at + 1 == argc) {
            return Usage();
        } else if (option == "--quality") {
            if (!Number(argv[++at], 1, 100, jpeg.quality)) return Refuse("the quality is 1 to 100");
        } else if (option == "--orientation") {
            if (!Number(argv[++at], 1, 8, jpeg.orientation)) return Refuse("the orientation is 1 to 8");
        } else if (option == "--grain") {
            if (!Number(argv[++at], 0, 127, grain)) return Refuse("the grain is 0 to 127");
        } else {
            return Usage();
        }
    }
    if (argc - at != 2) return Usage();
    const std::string path = argv[at];
    const Format format = FormatOf(path);
    if (format == Format::Unknown) return Refuse(path + ": the name must end in .jpg, .jpeg, .jpe, .jfif or .png");
    int width = 0, height = 0;
    char x = 0;
    std::istringstream size(argv[at + 1]);
    if (!(size >> width >> x >> height) || x != 'x' || !size.eof() || width <= 0 || height <= 0) {
        return Refuse(std::string("\"") + argv[at + 1] + "\" is not a size WxH");
    }
    try {
        std::vector<std::uint8_t> grays;
        int columns = 0;
        if (!scene) {
            if (const std::string wrong = ReadGrays(grays, columns); !wrong.empty()) return Refuse(wrong);
        }
        const testing_support::PhotoContent content =
            scene ? testing_support::PhotoContent::Scene(width, height)
                  : testing_support::PhotoContent::Areas(width, height, columns, std::move(grays), grain);
        if (format == Format::Jpeg) testing_support::WriteJpeg(path, content, jpeg);
        else testing_support::WritePng(path, content, png);
    } catch (const std::exception& e) {
        std::cerr << "lcdphoto: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
