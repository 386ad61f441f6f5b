// The record-copy routine behind TZODTable's CopyTable, ImportTable and
// RestructureTable: it walks a source data set from its first record and
// inserts one destination record per source record, each field assigned
// with conversion between the two field types (AssignFieldValue). Problems
// go into a log string (each message ends with CR LF), progress is reported
// every few records to a handler that may stop the copy, and the source
// returns to the record it was on.
#pragma once

#include "platform/base/component.h"
#include "platform/dataset/data_set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zod {

// Native code of the engine exception raised for a source field definition
// that has no field object (its type has no field class).
inline constexpr int32_t kErrCopyFieldTypeNotSupported = 10499;

using TZODCopyProgress = std::function<void(platform::TComponent* source, int percentDone, bool& continueWork)>;

struct TZODRecordCopy {
    // Names the table in messages when it is a TZODTable ("unknown"
    // otherwise); may be nullptr.
    platform::TDataSet* Owner = nullptr;
    // Percent range of the progress reports.
    int32_t MaxProgress = 100;
    int32_t MinProgress = 0;
    TZODCopyProgress Progress;
    // The destination field of each source field definition, by position
    // (nullptr: none); empty: the destination field of the same name.
    std::vector<platform::TField*> DestByPosition;
    // Failed fields and records are logged and skipped instead of raised.
    bool IgnoreErrors = false;
};

// What a copy read from the source and what the destination took.
struct TZODCopyCounts {
    int64_t Read = 0;
    int64_t Posted = 0;
};

// Copies every record of `source` into `dest` (both open). Answers true
// when every record and field was copied; `continueWork` comes back false
// when a progress report stopped the copy ("Terminated by User." is
// logged). `counts`, when given, receives the records read and taken.
bool CopyDataSetRecords(const TZODRecordCopy& options, platform::TDataSet& source, platform::TDataSet& dest,
                        bool& continueWork, std::string& log, TZODCopyCounts* counts = nullptr);

// The text of a caught exception.
std::string ExceptionText(const std::exception_ptr& error);

} // namespace zod
