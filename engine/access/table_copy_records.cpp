// The record-copy routine shared by table copy, import and restructure (see
// table_copy.h).
#include "engine/access/table_copy.h"

#include "engine/access/assign_field_value.h"
#include "engine/access/table.h"
#include "engine/foundation/core/ezod_exception.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace zod {

// Rethrowing is the way to reach the exception object behind the pointer. The pointer must not be
// null, so call this from a catch block with std::current_exception().
std::string ExceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

namespace {

// dynamic_cast on a null pointer gives null, so an absent owner and one of another class both end
// up as "unknown".
std::string CopyOwnerName(platform::TDataSet* owner) {
    if (auto* table = dynamic_cast<TZODTable*>(owner)) return table->GetTableName();
    return "unknown";
}

// Puts `source` back on the record it was on when the copy began.
class SourcePosition {
public:
    explicit SourcePosition(platform::TDataSet& source) : source_(source), bookmark_(source.GetBookmark()) {}
    ~SourcePosition() {
        try {
            // The bookmark is empty when there was no record to mark, and a handler may have
            // closed the source meanwhile. Errors are held back because a destructor that throws
            // while an exception is unwinding ends the program.
            if (!bookmark_.empty() && source_.Active()) source_.GotoBookmark(bookmark_);
        } catch (...) {
            // The record may be gone; the source stays where the copy left it.
        }
    }
    SourcePosition(const SourcePosition&) = delete;
    SourcePosition& operator=(const SourcePosition&) = delete;

private:
    platform::TDataSet& source_;
    platform::TBookmark bookmark_;
};

} // namespace

bool CopyDataSetRecords(const TZODRecordCopy& options, platform::TDataSet& source, platform::TDataSet& dest,
                        bool& continueWork, std::string& log, TZODCopyCounts* counts) {
    bool result = true;
    const std::string tableName = CopyOwnerName(options.Owner);
    TZODCopyCounts local;
    // Counting goes through a reference to either the caller's struct or a local one, so the loop
    // needs no null checks.
    TZODCopyCounts& counted = counts != nullptr ? *counts : local;
    counted = {};

    source.CheckBrowseMode();
    int64_t recordNo = 1;
    const int64_t span = options.MaxProgress - options.MinProgress;
    const int64_t recordCount = std::max(source.RecordCount(), 0);
    // Spreads the reports over the percent range, at most 30 records apart. With 1000 records and
    // a span of 100, step is 11 and so is `every`; with 100000 records step is 1001 and `every` is
    // cut to 30. A span of zero is handled apart to avoid dividing by it.
    const int64_t step = span == 0 ? 1 : recordCount / span + 1;
    const int64_t every = std::max<int64_t>(1, std::min<int64_t>(step, 30));
    try {
        source.Refresh();
    } catch (...) {
        // A refresh is only a courtesy to other users' changes.
    }
    // Must be created before First() moves the source. Being a local object, it restores the
    // position on a normal return and on an exception alike.
    SourcePosition keep(source);
    source.First();

    platform::TFieldDefs& defs = source.FieldDefs();
    while (!source.Eof()) {
        ++counted.Read;
        dest.Insert();
        // Equal counts let fields and definitions be paired by index without a search by name.
        // Otherwise a definition may lack a field object, and the lookup by name returns null for
        // it.
        const bool byPosition = source.FieldCount() == defs.Count();
        for (int i = 0; i < defs.Count(); ++i) {
            platform::TField* from = byPosition ? &source.Fields()[i] : source.FindField(defs[i].Name);
            if (from == nullptr) {
                const std::string text = "Error copying table \"" + tableName + "\". Field '" + defs[i].Name +
                                         "' is of a type that is not supported\r\n";
                log += text;
                if (!options.IgnoreErrors) throw EZODException(kErrCopyFieldTypeNotSupported, text);
                result = false;
                continue;
            }
            platform::TField* to = nullptr;
            if (!options.DestByPosition.empty()) {
                // Definitions beyond the end of the list get no target, the same as an explicit
                // nullptr.
                if (static_cast<size_t>(i) < options.DestByPosition.size()) to = options.DestByPosition[i];
            } else {
                to = dest.FindField(from->FieldName());
            }
            // A source field without a target is left out on purpose and does not count as a
            // failure, so the result stays true.
            if (to == nullptr) continue;
            try {
                AssignFieldValue(*from, *to);
            } catch (...) {
                log += "Error copying table \"" + tableName + "\". Record #" + std::to_string(recordNo) + ", field '" +
                       from->FieldName() +
                       "' was copied with Null value due to error: " + ExceptionText(std::current_exception()) +
                       "\r\n";
                try {
                    // Clears what a failed conversion may have left, so with IgnoreErrors the
                    // record is still posted with this one field null.
                    to->Clear();
                } catch (...) {
                    // The field keeps whatever it holds.
                }
                if (!options.IgnoreErrors) {
                    try {
                        dest.Cancel();
                    } catch (...) {
                    }
                    throw;
                }
                result = false;
            }
        }
        try {
            dest.Post();
            // Counted only after Post has succeeded, so Read minus Posted gives the records that
            // did not arrive.
            ++counted.Posted;
        } catch (...) {
            log += "Error copying table \"" + tableName + "\". Record #" + std::to_string(recordNo) +
                   " was not imported due to error: " + ExceptionText(std::current_exception()) + "\r\n\r\n";
            try {
                dest.Cancel();
            } catch (...) {
                // Nothing more can be done for this record.
            }
            if (!options.IgnoreErrors) throw;
            result = false;
        }
        ++recordNo;
        source.Next();
        // recordNo has already moved on, so recordNo - 1 is the number of records handled. With
        // `every` at 11, reports come after records 1, 12, 23 and so on.
        if ((recordNo - 2) % every == 0) {
            const int percent =
                recordCount == 0
                    ? options.MaxProgress
                    : static_cast<int>(std::lround(static_cast<double>(recordNo - 1) * static_cast<double>(span) /
                                                   static_cast<double>(recordCount))) +
                          options.MinProgress;
            // The record count was read before the loop and may be too low by now, so the
            // percentage is capped at MaxProgress.
            if (options.Progress) options.Progress(&source, std::min(percent, options.MaxProgress), continueWork);
            // The flag is tested even without a Progress handler and is not set to true in this
            // routine, so the caller must pass it in as true.
            if (!continueWork) {
                log += "Terminated by User.\r\n";
                result = false;
                break;
            }
        }
    }
    return result;
}

} // namespace zod
