// TZODDirectPageAccess: what internal direct-access files need of the disk
// page manager beyond the page cache: bytes of a page read and written in
// the file at once (bypassing the cache, unencrypted, no version change),
// and one-byte locks at page offsets shared by all processes. Declared here
// so that the files do not depend on the disk page manager; tests give a
// fake. Implementations serialize their own file access.
#pragma once

#include <cstdint>
#include <span>

namespace zod {

class TZODDirectPageAccess {
public:
    virtual ~TZODDirectPageAccess() = default;

    // The bytes at page offset `offset` of page `pageNo` (page header
    // included in the offsets). Raise the page manager's errors, e.g. for
    // offset + size above the page size.
    virtual void ReadAtPageOffset(int32_t pageNo, int32_t offset, std::span<uint8_t> out) = 0;
    virtual void WriteAtPageOffset(int32_t pageNo, int32_t offset, std::span<const uint8_t> in) = 0;

    // One-byte locks at page offset `offset` of page `pageNo`; each answers
    // whether it succeeded (or, for the queries, whether the byte or any of
    // the `count` bytes is locked).
    virtual bool LockPageByte(int32_t pageNo, int32_t offset) = 0;
    virtual bool UnlockPageByte(int32_t pageNo, int32_t offset) = 0;
    virtual bool IsPageByteLocked(int32_t pageNo, int32_t offset) = 0;
    virtual bool IsPageRegionLocked(int32_t pageNo, int32_t offset, int32_t count) = 0;
};

} // namespace zod
