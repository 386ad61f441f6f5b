// Native error codes raised by the BLOB pages of the disk engine
// (TZODSmallBlobPage, TZODDiskBlobManager), so that callers and tests
// recognise a condition by its number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// OpenBLOB: the field's BLOB block size is 0.
inline constexpr int32_t kErrStreamBlockSizeZero = 20149; // "Stream block size = 0 is not allowed"
// CheckCacheReleased: a record buffer still holds a cache entry.
inline constexpr int32_t kErrBlobCacheNotReleased = 20150; // "Blob cache not released"
// The bytes of a missing cache entry were to be copied to a stream.
inline constexpr int32_t kErrBlobCacheEntryNil = 20161; // "Pointer is nil"
// OpenBLOB: a field that is not NULL has no value after loading.
inline constexpr int32_t kErrBlobOpenNoValue = 20162; // "Cannot read BLOB field value"
// RemoveBlob: no entry with the reference's BlobID on the page (or the
// page's entries do not fit its data area).
inline constexpr int32_t kErrBlobNotFound = 20171; // "Cannot find blob field"
// NewBlobID: no identifier is left on the page.
inline constexpr int32_t kErrBlobInvalidID = 20172; // "Invalid blob field ID"
// OpenBLOB: the cache entry claims a negative uncompressed size.
inline constexpr int32_t kErrBlobInvalidSize = 20248; // "Invalid blob field size"
// Writing a small value: the entry would run past the page's data area.
// "Cannot add blob. Page is full: BlobCount=%d, BlobOffset=%d, BlobSize=%d,
// PageDataSize=%d, SizeInBlobPageIndex=%d"
inline constexpr int32_t kErrBlobPageFull = 20290;
// GetBLOBData: a field that is not NULL has no value after loading.
inline constexpr int32_t kErrBlobGetNoValue = 20291; // "Cannot read BLOB field value"

// Codes of this module's own checks.
// LoadPageIndexRoot / SavePageIndexRoot: the stream read or write messages
// of stream_routines.h.
inline constexpr int32_t kErrBlobIndexRootRead = 20152;
inline constexpr int32_t kErrBlobIndexRootWrite = 20153;
// CloseBLOB: the stream's image delivers fewer bytes than its size (the
// read message of stream_routines.h).
inline constexpr int32_t kErrBlobImageRead = 20154;
// SetBLOBData: "Invalid BLOB data size = %d. Should be = %d" (the bytes
// given, the descriptor's StoredSize).
inline constexpr int32_t kErrBlobDataSize = 20173;
// A BLOB operation named a field that is not a BLOB field:
// "Field #%d is not a BLOB field".
inline constexpr int32_t kErrBlobNotBLOBField = 20299;

} // namespace zod
