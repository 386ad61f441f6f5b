// TZODRecordPageChecks: what the record store of a disk table needs to know
// of its database to decide whether a page is one of the table's record
// pages. The disk table implements it over the free-space manager and the
// file header and hands it to its TZODDiskRecordManager, which borrows it.
// Called under the database's critical section.
#pragma once

#include <cstdint>

namespace zod {

class TZODRecordPageChecks {
public:
    virtual ~TZODRecordPageChecks() = default;
    // True in recovery mode or for a file format below 2.99: every page is
    // then taken for a record page of the table, whatever its header says.
    virtual bool AcceptAnyRecordPage() = 0;
    // The free-space manager's view: whether page `pageNo` is allocated.
    virtual bool IsPageInUse(int32_t pageNo) = 0;
};

} // namespace zod
