// The two kinds of free-space map pages of a database file and where they
// lie: PFS pages (page free space, one bit per page) and EAM pages (extent
// allocation map, two bits per extent of ExtentPageCount pages). This file
// holds the geometry (which pages are map pages, which map page covers a
// page) and the byte-level access to a map page's data area; the search
// and allocation logic is in free_space_manager.h. Value type and pure
// functions; any thread.
//
// Geometry, with D = PageSize - 40 (the data area) and E = ExtentPageCount:
//   P = D * 8        pages covered by one PFS page
//   X = D * 4        extents covered by one EAM page
//   X * E            pages covered by one EAM page
// PFS page k is page k * P and covers pages k * P .. (k + 1) * P - 1.
// EAM page k covers extents k * X .. (k + 1) * X - 1 (extent e is pages
// e * E .. (e + 1) * E - 1) and is page k * X * E, or k * X * E + 1 when
// that number is a PFS page too (pages 0 and 1 are the first PFS and EAM
// pages). With 4096-byte pages and E = 8: P = 32448, X = 16224.
//
// Both pages start with the ordinary 40-byte page header (page_header.h),
// PageType 3 (PFS) or 2 (EAM), every other header field at its default.
// Map pages are never encrypted.
//
// PFS page data area, D bytes from page offset 40:
//   byte i, bit j (bit 0 = least significant) stands for page k * P + 8i + j
//   1 = used, 0 = free. The PFS page's own bit and the EAM pages' bits are
//   set. A new PFS page has data byte 0 = 0x01 (its own bit), the rest 0.
// EAM page data area, D bytes from page offset 40:
//   extent e has r = e mod X; its entry is bits 2(r mod 4) and 2(r mod 4)+1
//   of data byte r div 4 (entry value = bit pair read as a number):
//     3  every page of the extent used
//     1  at least one page of the extent free
//     0  never computed
//   An entry whose higher bit is set counts as full. A new EAM page has data
//   byte 0 = 0x01 (its first extent marked "has free pages"), the rest 0.
#pragma once

#include <cstdint>
#include <span>

namespace zod {

// EAM entry values.
inline constexpr uint8_t kEAMEntryNeverComputed = 0;
inline constexpr uint8_t kEAMEntryHasFree = 1;
inline constexpr uint8_t kEAMEntryFull = 3;

struct TZODFreeSpaceGeometry {
    int32_t PageSize = 0;
    int32_t ExtentPageCount = 0; // E
    int32_t DataSize = 0;        // D
    int32_t PagesPerPFS = 0;     // P
    int32_t ExtentsPerEAM = 0;   // X
    int32_t PagesPerEAM = 0;     // X * E

    // The geometry of a file of `pageSize`-byte pages and extents of
    // `extentPageCount` pages. Both come from the file header, so they are
    // checked: a page size of 40 or less, an extent size below 1, or sizes
    // whose map pages would cover more than 2^31 pages raise EZODException
    // 20237 "Invalid database format".
    static TZODFreeSpaceGeometry Make(int32_t pageSize, int32_t extentPageCount);

    // Page number of PFS page k and of EAM page k (k >= 0).
    int32_t PFSPageNo(int32_t k) const;
    int32_t EAMPageNo(int32_t k) const;
    // Page number of the PFS page covering page n, and of the EAM page
    // covering page n (n >= 0).
    int32_t PFSPageOf(int32_t n) const { return PFSPageNo(n / PagesPerPFS); }
    int32_t EAMPageOf(int32_t n) const { return EAMPageNo(n / PagesPerEAM); }
    // True when page n (n >= 0) is a PFS or an EAM page.
    bool IsMapPage(int32_t n) const;
    // Index of the last PFS / EAM page of a file of `totalPageCount` pages
    // (0 for an empty file).
    int32_t LastPFSIndex(int32_t totalPageCount) const;
    int32_t LastEAMIndex(int32_t totalPageCount) const;
    // Pages a file of `totalPageCount` pages grows or shrinks by: 6 for an
    // empty file, else the larger of a tenth of the file and E.
    int32_t GrowthIncrement(int32_t totalPageCount) const;
};

// Byte access to a whole map page (header included, PageSize bytes).
// Precondition of every function: the span has the geometry's PageSize and
// the bit or entry index lies inside the data area.
namespace free_space_map {

// Writes a new PFS / EAM page: default header with the page type, data as
// described above.
void InitPFSPage(std::span<uint8_t> page);
void InitEAMPage(std::span<uint8_t> page);

// Bit c (0 <= c < P) of a PFS page.
bool GetPFSBit(std::span<const uint8_t> page, int32_t c);
// Sets bit c to `used`; answers whether a byte changed.
bool SetPFSBit(std::span<uint8_t> page, int32_t c, bool used);

// Entry r (0 <= r < X) of an EAM page.
uint8_t GetEAMEntry(std::span<const uint8_t> page, int32_t r);
// Sets entry r to `value` (0..3); answers whether a byte changed.
bool SetEAMEntry(std::span<uint8_t> page, int32_t r, uint8_t value);

// The first clear bit of a PFS page (bytes 0xFF skipped), or -1.
int32_t FirstClearPFSBit(std::span<const uint8_t> page);
// The last set bit of a PFS page at or below `from`, or -1.
int32_t LastSetPFSBit(std::span<const uint8_t> page, int32_t from);
// The first entry of an EAM page whose higher bit is clear, or -1.
int32_t FirstOpenEAMEntry(std::span<const uint8_t> page);

} // namespace free_space_map

} // namespace zod
