/*
 * Turns the names given into one flat list of paths. A folder is read whole, sorted, then filtered
 * by file type and extension, while other names pass through unchecked. Both branches append to
 * the same list, so the limit counts across all names, and a name given twice is listed twice.
 */
#include "lcdtool/play/PlayList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "preview/FormatNames.h"
#include "preview/FramesLoader.h"

namespace lcdtool {
namespace {

bool IsFolder(const std::string& name) {
    struct stat status {};
    // A name that cannot be examined counts as no folder, so PlayedFiles keeps it as a file.
    return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsRegularFile(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Our own formats are looked at first: a folder of PNGs needs no look at the other formats (which loads
// Qt).
bool IsPicture(const std::string& name, const preview::OtherFormats& others) {
    const std::string extension = preview::Lowered(preview::TypedExtension(name));
    return !extension.empty() && preview::OpensAsFrames(extension, others);
}

void AddFolder(const std::string& folder, const preview::OtherFormats& others, std::vector<std::string>& files) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) throw std::runtime_error(folder + ": " + std::strerror(errno));
    const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Checked before sorting and filtering, which bounds the memory a huge folder takes: with
        // 99990 files already listed, the eleventh name read here throws.
        if (files.size() + names.size() >= MostPlayedFiles) {
            throw std::runtime_error(folder + ": more than " + std::to_string(MostPlayedFiles) + " files to play");
        }
        names.push_back(name);
    }
    // readdir gives no useful order, so the sort makes the play order repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        // The type is checked first, so a subfolder named like a picture drops out without a
        // format lookup.
        if (IsRegularFile(path) && IsPicture(name, others)) files.push_back(path);
    }
}

}  // namespace

std::vector<std::string> PlayedFiles(const std::vector<std::string>& names, const preview::OtherFormats& others) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
        if (IsFolder(name)) {
            AddFolder(name, others, files);
        } else {
            if (files.size() >= MostPlayedFiles) {
                throw std::runtime_error("more than " + std::to_string(MostPlayedFiles) + " files to play");
            }
            files.push_back(name);
        }
    }
    return files;
}

}  // namespace lcdtool
