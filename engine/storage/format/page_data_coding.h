// Encryption and checksum of the data area of one page of an encrypted
// database (the bytes after the 40-byte page header; the header stays
// plain). The disk page manager calls these around its page reads and
// writes; which pages are coded at all (not the free-space map pages, not
// pages of direct-access internal files, nothing in a database without
// password) is its decision. Pure functions on a page buffer; any thread.
//
// Writing:  CryptoAlgorithm := the database's algorithm; DataCRC := Crc32
//           (start 0) of the plain data area; the data area is encrypted in
//           place; the page is written; the data area is decrypted again so
//           that the cached copy stays plain.
// Reading:  the data area is decrypted in place with the algorithm named in
//           the page's own CryptoAlgorithm byte (not the database's current
//           one); its checksum must equal DataCRC unless checks are off.
// Each page is coded on its own (page_encryption.h). Reading a page whose
// algorithm byte is above 7 leaves its bytes as they are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zod {

// Prepares `page` (exactly PageSize bytes, at least 40) for writing:
// stamps CryptoAlgorithm and DataCRC into its header and encrypts its data
// area in place with `algorithm` keyed from `password`. Raises
// EZODException 10478 "Cannot encrypt page. PageNo: %d" when `algorithm` is
// above 7 (the page would go to the file plain in a protected database) or
// the cipher fails; the page must then not be written.
void EncryptPageData(std::span<uint8_t> page, uint8_t algorithm, std::string_view password, int32_t pageNo);

// Decrypts the data area of `page` (exactly PageSize bytes, at least 40) in
// place with the page's own CryptoAlgorithm keyed from `password`; with
// `verifyChecksum`, its Crc32 must equal the header's DataCRC, else raises
// EZODException 30446 "Decrypt page error. Check CRC failed. PageNo: %d".
// A cipher failure leaves the bytes coded, which the checksum test reports.
// Also restores the plain copy after a write (with the check on, a failed
// restore is reported rather than left in the cache).
void DecryptPageData(std::span<uint8_t> page, std::string_view password, int32_t pageNo, bool verifyChecksum);

} // namespace zod
