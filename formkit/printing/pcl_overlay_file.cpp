// The stored form of the PCL overlay files: shifting by the key, the end
// mark, and the writer through a temporary file (see pcl_overlay_file.h).
#include "formkit/printing/pcl_overlay_file.h"

#include "platform/files/replacing_file_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace formkit {
namespace {

// Converts PCL streams to and from their stored form by adding or subtracting a fixed key. Both
// directions share PassesUnchanged, so that CR and LF are treated alike. WriteOverlayFile
// scrambles the whole stream in memory before it writes, and UnscrambleOverlay is a copying
// wrapper over the in-place reader.
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

bool PassesUnchanged(uint8_t value) { return value == kCarriageReturn || value == kLineFeed; }

} // namespace

std::vector<uint8_t> ScrambleOverlay(std::span<const uint8_t> pcl) {
    std::vector<uint8_t> stored;
    // One byte more than the input, for the end mark.
    stored.reserve(pcl.size() + 1);
    for (size_t i = 0; i < pcl.size(); ++i) {
        const uint8_t value = pcl[i];
        if (PassesUnchanged(value)) {
            stored.push_back(value);
            continue;
        }
        // The cast wraps modulo 256: 0x1B becomes 0x62, and 0xC0 becomes 0x07.
        const auto shifted = static_cast<uint8_t>(value + kOverlayKey);
        if (shifted == kOverlayEndMark || PassesUnchanged(shifted))
            throw EOverlayError("Byte " + std::to_string(value) + " at offset " + std::to_string(i) +
                                " cannot be stored in an overlay file");
        stored.push_back(shifted);
    }
    stored.push_back(kOverlayEndMark);
    return stored;
}

size_t UnscrambleOverlayInPlace(std::span<uint8_t> stored, bool scrambled) {
    // An empty span may have a null data pointer, which must not reach memchr.
    if (stored.empty()) return 0;
    const auto* end = static_cast<const uint8_t*>(std::memchr(stored.data(), kOverlayEndMark, stored.size()));
    const size_t count = end != nullptr ? static_cast<size_t>(end - stored.data()) : stored.size();
    if (scrambled) {
        // Branch-free, so that the compiler can work on many bytes at once.
        for (uint8_t& value : stored.first(count))
            value = PassesUnchanged(value) ? value : static_cast<uint8_t>(value - kOverlayKey);
    }
    return count;
}

std::vector<uint8_t> UnscrambleOverlay(std::span<const uint8_t> stored, bool scrambled) {
    std::vector<uint8_t> pcl(stored.begin(), stored.end());
    pcl.resize(UnscrambleOverlayInPlace(pcl, scrambled));
    return pcl;
}

void WriteOverlayFile(const std::string& path, std::span<const uint8_t> pcl) {
    // Done before the writer is created, so a refused byte raises before the target is touched.
    const std::vector<uint8_t> stored = ScrambleOverlay(pcl);
    platform::ReplacingFileWriter writer(path);
    size_t done = 0;
    while (done < stored.size()) {
        // Write takes a 32-bit signed count, so longer streams go out in several chunks.
        const size_t chunk = std::min<size_t>(stored.size() - done, std::numeric_limits<int32_t>::max());
        writer.Write(stored.data() + done, static_cast<int32_t>(chunk));
        done += chunk;
    }
    writer.Commit();
}

} // namespace formkit
