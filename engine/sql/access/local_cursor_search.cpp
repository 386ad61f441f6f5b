// TZODLocalCursor: filters, searches and the order of two bookmarks (see
// local_cursor.h).
#include "engine/sql/access/local_cursor.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/cursor/cursor_errors.h"
#include "engine/sql/expressions/expression.h"
#include "engine/storage/table/index.h"
#include "engine/storage/table/index_manager.h"
#include "engine/storage/table/table_data.h"

#include <cstring>
#include <memory>
#include <vector>

namespace zod {

namespace {

// Positions a local cursor through filter text, field values, a key or a single comparison, and
// orders two bookmarks. The searches check that the cursor has table data, build what they need
// and leave the walk to TableData. A Locate expression lives for one call, while SetFilter keeps
// its own in the cursor. CompareBookmarks moves the cursor itself to read both records, so it
// works under the database lock and puts position and buffer back.
void RequireTable(const TZODCursor& cursor) {
    if (cursor.TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
}

// A null bookmark gives the default ID. Otherwise exactly Bytes.size() bytes are copied with no
// length check, so the caller must supply at least that many.
TZODRecordID BookmarkRecordID(const uint8_t* bookmark) {
    TZODRecordID id;
    if (bookmark != nullptr) std::memcpy(id.Bytes.data(), bookmark, id.Bytes.size());
    return id;
}

} // namespace

void TZODLocalCursor::SetFilter(std::string_view filterText, bool caseInsensitive, bool partialCompare) {
    RequireTable(*this);
    auto expression = std::make_unique<TZODExpression>();
    // ParseFilter takes partialCompare before caseInsensitive, the reverse of this method's
    // parameters. If it throws, the previous filter and the bitmap stay as they were.
    expression->ParseFilter(this, filterText, partialCompare, caseInsensitive);
    FilterExpression = std::move(expression);
    ClearBitmap();
}

bool TZODLocalCursor::Locate(std::string_view keyFields, std::span<const platform::Variant> keyValues, bool caseInsensitive,
                             bool partialKey) {
    RequireTable(*this);
    TZODExpression expression;
    expression.BuildLocateExpression(this, keyFields, partialKey, caseInsensitive, keyValues);
    return TableData->Locate(*this, &expression);
}

bool TZODLocalCursor::GotoKey(uint8_t searchMode) {
    RequireTable(*this);
    return TableData->FindKey(*this, searchMode);
}

bool TZODLocalCursor::LocateByComparison(std::string_view fieldName, uint8_t compareOperator,
                                         const TZODVariant& value) {
    RequireTable(*this);
    TZODExpression expression;
    expression.BuildComparison(this, fieldName, value, compareOperator);
    return TableData->Locate(*this, &expression);
}

int32_t TZODLocalCursor::CompareBookmarks(const uint8_t* bookmark1, const uint8_t* bookmark2) {
    const TZODRecordID id1 = BookmarkRecordID(bookmark1);
    const TZODRecordID id2 = BookmarkRecordID(bookmark2);
    // Without an index or table data no record is read and the record IDs alone decide.
    if (IsIndexed() && TableData != nullptr) {
        TZODDatabaseLock lock(*DatabaseData);
        ZODBuffer position = SavePosition();
        uint8_t* const savedBuffer = RecordBuffer;
        std::vector<uint8_t> first(static_cast<size_t>(RecordBufferSize), 0);
        std::vector<uint8_t> second(static_cast<size_t>(RecordBufferSize), 0);
        bool read1 = false;
        bool read2 = false;
        // Reads one bookmark's record into `buffer`; the BLOB data the read
        // cached goes with the scratch buffer.
        auto readInto = [&](const TZODRecordID& id, std::vector<uint8_t>& buffer) {
            RecordBuffer = buffer.data();
            RecordID = id;
            IsBOF = IsEOF = false;
            const bool read = TableData->GetRecord(*this, gmCurrent) == grOK;
            TableData->FreeRecordBLOBs(buffer.data());
            return read;
        };
        auto restore = [&] {
            // RecordBuffer goes back first, so that RestorePosition does not run on a scratch
            // vector that is about to be freed.
            RecordBuffer = savedBuffer;
            RestorePosition(position);
        };
        int32_t order = 0;
        try {
            read1 = readInto(id1, first);
            if (read1) read2 = readInto(id2, second);
            if (read1 && read2) {
                TZODIndex& index = TableData->IndexManager->GetIndex(IndexID);
                order = index.CompareRecordKeys(first.data(), second.data(), index.IndexDef.GetColumnCount());
            }
        } catch (...) {
            restore();
            throw;
        }
        restore();
        // A bookmark whose record is gone sorts first.
        if (!read1) return -1;
        if (!read2) return 1;
        // Reduces the result to its sign, so -3 gives -1 and 5 gives 1. Equal keys fall through to
        // the record IDs.
        if (order != 0) return order < 0 ? -1 : 1;
    }
    return CompareRecordIDs(id1, id2);
}

} // namespace zod
