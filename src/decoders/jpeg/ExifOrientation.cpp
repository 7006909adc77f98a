#include "decoders/jpeg/ExifOrientation.h"

#include <cstdint>
#include <optional>

namespace decoders::jpeg {
namespace {

constexpr std::string_view ExifHeader{"Exif\0\0", 6};
constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;
constexpr int MostDirectories = 10;
constexpr std::size_t EntrySize = 12;

// The TIFF structure after the EXIF header: offsets count from its first byte.
class TiffReader {
public:
    explicit TiffReader(std::string_view tiff) : tiff_(tiff) {}

    void SetBigEndian(bool bigEndian) { bigEndian_ = bigEndian; }
    std::optional<std::uint16_t> Short(std::uint64_t at) const { return Number<std::uint16_t>(at, 2); }
    std::optional<std::uint32_t> Long(std::uint64_t at) const { return Number<std::uint32_t>(at, 4); }
    std::uint64_t Size() const { return tiff_.size(); }

private:
    template <typename T>
    std::optional<T> Number(std::uint64_t at, unsigned bytes) const {
        if (at > tiff_.size() || tiff_.size() - at < bytes) return std::nullopt;
        T value = 0;
        for (unsigned i = 0; i < bytes; ++i) {
            const auto byte = static_cast<T>(static_cast<unsigned char>(tiff_[at + (bigEndian_ ? i : bytes - 1 - i)]));
            value = static_cast<T>(value << 8 | byte);
        }
        return value;
    }

    std::string_view tiff_;
    bool bigEndian_ = false;
};

// Searches the directory at `at` for the orientation entry: Found (into `found`), NotHere with the
// offset of the next directory in `next`, or Stop when the search ends without an orientation (the
// entry is unusable, the directory is cut short, or it is the last).
enum class Search { Found, NotHere, Stop };

Search SearchDirectory(const TiffReader& tiff, std::uint64_t at, Orientation& found, std::uint64_t& next) {
    const auto entries = tiff.Short(at);
    if (!entries) return Search::Stop;
    std::uint64_t entry = at + 2;
    for (unsigned i = 0; i < *entries; ++i, entry += EntrySize) {
        const auto tag = tiff.Short(entry);
        const auto type = tiff.Short(entry + 2);
        const auto count = tiff.Long(entry + 4);
        const auto value = tiff.Short(entry + 8);
        if (tag == OrientationTag) {
            if (count != 1u || type != ShortType || !value || *value < 1 || *value > 8) return Search::Stop;
            found = static_cast<Orientation>(*value);
            return Search::Found;
        }
        // An entry cut short, even in its last two bytes, which the orientation does not use, ends
        // the search.
        if (!tag || !type || !count || !value || !tiff.Short(entry + 10)) return Search::Stop;
    }
    const auto link = tiff.Long(entry);
    if (!link || *link == 0) return Search::Stop;
    // Directories are read front to back: one that lies before the end of this one is refused.
    if (*link < entry + 4) return Search::Stop;
    next = *link;
    return Search::NotHere;
}

}  // namespace

Orientation ExifOrientation(std::string_view app1) {
    if (app1.substr(0, ExifHeader.size()) != ExifHeader) return Orientation::Upright;
    TiffReader tiff(app1.substr(ExifHeader.size()));
    const auto order = tiff.Short(0);
    if (order == 0x4D4D) {
        tiff.SetBigEndian(true);
    } else if (order != 0x4949) {
        return Orientation::Upright;
    }
    const auto magic = tiff.Short(2);
    const auto first = tiff.Long(4);
    if (magic != 42 || !first) return Orientation::Upright;
    std::uint64_t at = *first;
    std::uint64_t readUpTo = 8;
    for (int n = 0; n < MostDirectories; ++n) {
        if (at < readUpTo || at >= tiff.Size()) return Orientation::Upright;
        Orientation found = Orientation::Upright;
        std::uint64_t next = 0;
        switch (SearchDirectory(tiff, at, found, next)) {
            case Search::Found: return found;
            case Search::Stop: return Orientation::Upright;
            case Search::NotHere: break;
        }
        readUpTo = next;  // SearchDirectory made sure it lies past this directory
        at = next;
    }
    return Orientation::Upright;
}

}  // namespace decoders::jpeg
