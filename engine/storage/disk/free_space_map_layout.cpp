// Geometry of the free-space map pages and byte access to their data areas.
#include "engine/storage/disk/free_space_map_layout.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/format/format_errors.h"
#include "engine/storage/format/page_header.h"
#include "engine/storage/format/page_types.h"

#include <algorithm>
#include <limits>

namespace zod {

TZODFreeSpaceGeometry TZODFreeSpaceGeometry::Make(int32_t pageSize, int32_t extentPageCount) {
    const int64_t dataSize = static_cast<int64_t>(pageSize) - kPageHeaderSize;
    const int64_t pagesPerEAM = dataSize * 4 * extentPageCount;
    if (dataSize < 1 || extentPageCount < 1 || pagesPerEAM > std::numeric_limits<int32_t>::max()) {
        throw EZODException(kErrInvalidDatabaseFormat, "Invalid database format");
    }
    TZODFreeSpaceGeometry g;
    g.PageSize = pageSize;
    g.ExtentPageCount = extentPageCount;
    g.DataSize = static_cast<int32_t>(dataSize);
    g.PagesPerPFS = static_cast<int32_t>(dataSize * 8);
    g.ExtentsPerEAM = static_cast<int32_t>(dataSize * 4);
    g.PagesPerEAM = static_cast<int32_t>(pagesPerEAM);
    return g;
}

int32_t TZODFreeSpaceGeometry::PFSPageNo(int32_t k) const {
    return static_cast<int32_t>(static_cast<int64_t>(k) * PagesPerPFS);
}

int32_t TZODFreeSpaceGeometry::EAMPageNo(int32_t k) const {
    const int64_t n = static_cast<int64_t>(k) * PagesPerEAM;
    return static_cast<int32_t>(n % PagesPerPFS == 0 ? n + 1 : n);
}

bool TZODFreeSpaceGeometry::IsMapPage(int32_t n) const {
    // Asked for every page taken from the cache: two divisions, not four.
    // For n >= 1, n - 1 is a multiple of a count above 1 exactly when n
    // leaves 1 over (a count of 1 divides every n and answered above).
    const int32_t pfsRest = n % PagesPerPFS;
    const int32_t eamRest = n % PagesPerEAM;
    if (pfsRest == 0 || eamRest == 0) return true;
    return n >= 1 && pfsRest == 1 && eamRest == 1;
}

int32_t TZODFreeSpaceGeometry::LastPFSIndex(int32_t totalPageCount) const {
    return std::max(totalPageCount - 1, 0) / PagesPerPFS;
}

int32_t TZODFreeSpaceGeometry::LastEAMIndex(int32_t totalPageCount) const {
    return std::max(totalPageCount - 1, 0) / PagesPerEAM;
}

int32_t TZODFreeSpaceGeometry::GrowthIncrement(int32_t totalPageCount) const {
    if (totalPageCount == 0) return 6;
    return std::max(totalPageCount / 10, ExtentPageCount);
}

namespace free_space_map {

namespace {

void InitMapPage(std::span<uint8_t> page, uint16_t type) {
    std::fill(page.begin(), page.end(), uint8_t{0});
    page_header::Init(page);
    page_header::SetPageType(page, type);
    page[kPageHeaderSize] = 0x01;
}

} // namespace

void InitPFSPage(std::span<uint8_t> page) { InitMapPage(page, ptPFS); }

void InitEAMPage(std::span<uint8_t> page) { InitMapPage(page, ptEAM); }

bool GetPFSBit(std::span<const uint8_t> page, int32_t c) {
    return (page[kPageHeaderSize + c / 8] >> (c % 8) & 1) != 0;
}

bool SetPFSBit(std::span<uint8_t> page, int32_t c, bool used) {
    uint8_t& byte = page[kPageHeaderSize + c / 8];
    const auto mask = static_cast<uint8_t>(1u << (c % 8));
    const auto updated = static_cast<uint8_t>(used ? (byte | mask) : (byte & ~mask));
    if (updated == byte) return false;
    byte = updated;
    return true;
}

uint8_t GetEAMEntry(std::span<const uint8_t> page, int32_t r) {
    return static_cast<uint8_t>(page[kPageHeaderSize + r / 4] >> (2 * (r % 4)) & 3);
}

bool SetEAMEntry(std::span<uint8_t> page, int32_t r, uint8_t value) {
    uint8_t& byte = page[kPageHeaderSize + r / 4];
    const int shift = 2 * (r % 4);
    const auto updated = static_cast<uint8_t>((byte & ~(3u << shift)) | ((value & 3u) << shift));
    if (updated == byte) return false;
    byte = updated;
    return true;
}

int32_t FirstClearPFSBit(std::span<const uint8_t> page) {
    const auto dataSize = static_cast<int32_t>(page.size()) - kPageHeaderSize;
    for (int32_t i = 0; i < dataSize; ++i) {
        const uint8_t byte = page[kPageHeaderSize + i];
        if (byte == 0xFF) continue;
        for (int32_t j = 0; j < 8; ++j) {
            if ((byte >> j & 1) == 0) return 8 * i + j;
        }
    }
    return -1;
}

int32_t LastSetPFSBit(std::span<const uint8_t> page, int32_t from) {
    for (int32_t i = from / 8; i >= 0; --i) {
        const uint8_t byte = page[kPageHeaderSize + i];
        if (byte == 0) continue;
        for (int32_t j = (i == from / 8 ? from % 8 : 7); j >= 0; --j) {
            if ((byte >> j & 1) != 0) return 8 * i + j;
        }
    }
    return -1;
}

int32_t FirstOpenEAMEntry(std::span<const uint8_t> page) {
    const auto dataSize = static_cast<int32_t>(page.size()) - kPageHeaderSize;
    for (int32_t i = 0; i < dataSize; ++i) {
        const uint8_t byte = page[kPageHeaderSize + i];
        if (byte == 0xFF) continue;
        for (int32_t entry = 0; entry < 4; ++entry) {
            if ((byte >> (2 * entry + 1) & 1) == 0) return 4 * i + entry;
        }
    }
    return -1;
}

} // namespace free_space_map

} // namespace zod
