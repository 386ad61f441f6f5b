// Record navigation of the table layer: stepping a cursor along the record
// order or an index, skipping what its filter, range or distinct count
// hides, Locate and FindKey, counting and numbering the visible records
// through the cursor's record bitmap.
//
// Restricted searches go through FindRecord, the scan planner
// (scan_planner.h). The record bitmap caches a complete scan, so counts,
// numbers and restricted steps need one scan per change of the table.
#include "engine/foundation/core/exact_cast.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/table/record_manager.h"
#include "engine/storage/table/scan_planner.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/table/table_errors.h"

namespace zod {
namespace {

[[noreturn]] void RaiseNavigationNil(int32_t code) { throw EZODException(code, "Nil pointer occured"); }

TZODRecordBitmap* NavigationBitmapOf(TZODCursor& cursor) { return ExactCast<TZODRecordBitmap>(cursor.RecordBitmap); }

// A record buffer of the cursor's size for the length of a scope.
class ScratchRecord {
public:
    explicit ScratchRecord(const TZODCursor& cursor) : cursor_(cursor), buffer_(cursor.AllocRecordBuffer()) {}
    ~ScratchRecord() { const_cast<TZODCursor&>(cursor_).FreeRecordBuffer(buffer_); }
    ScratchRecord(const ScratchRecord&) = delete;
    ScratchRecord& operator=(const ScratchRecord&) = delete;
    uint8_t* get() const { return buffer_; }

private:
    const TZODCursor& cursor_;
    uint8_t* buffer_;
};

} // namespace

TZODIndex* TZODTableData::CursorIndex(TZODCursor& cursor) {
    if (cursor.IndexID == -1) return nullptr;
    return &IndexManager->GetIndex(cursor.IndexID);
}

void TZODTableData::DispatchGetRecord(int32_t sessionID, TZODNavigation& navigation, TZODIndexPositionCache* cache,
                                      int32_t changeCounter) {
    if (!RecordManager) RaiseNavigationNil(kErrNavigationNoRecordManager);
    if (!IndexManager) RaiseNavigationNil(kErrNavigationNoIndexManager);
    if (navigation.Buffer == nullptr) RaiseNavigationNil(kErrNavigationNoBuffer);
    if (navigation.IndexID != -1 && navigation.Mode != nmCurrent)
        IndexManager->GetRecordByIndex(sessionID, navigation, cache, changeCounter);
    else
        RecordManager->GetRecord(sessionID, navigation);
}

uint8_t TZODTableData::GetRecord(TZODCursor& cursor, uint8_t mode) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNavigationNil(kErrNavigationNoRecordManager);
    if (RecordManager->RecordCount == 0) return grEOF;
    if (!(cursor.HasIndexFieldCount() && mode != gmCurrent && !cursor.IsBOF && !cursor.IsEOF))
        return GetRecordInternal(cursor, mode, false);

    // Distinct stepping: the next step skips every record whose leading
    // fields equal the current one's.
    ScratchRecord distinctKey(cursor);
    struct Detach {
        TZODCursor& cursor;
        ~Detach() { cursor.DistinctKeyBuffer = nullptr; }
    } detach{cursor};
    TZODNavigation current;
    current.Mode = nmCurrent;
    current.RecordID = cursor.RecordID;
    current.Buffer = distinctKey.get();
    RecordManager->GetRecord(CursorSessionID(&cursor), current);
    if (current.Result != nrFound) return grNotFound;
    cursor.DistinctKeyBuffer = distinctKey.get();
    return GetRecordInternal(cursor, mode, false);
}

uint8_t TZODTableData::GetRecordInternal(TZODCursor& cursor, uint8_t mode, bool fillBitmap) {
    const int32_t sessionID = CursorSessionID(&cursor);
    if (mode != gmCurrent && cursor.IsRestricted()) {
        // The search and the read of the record it finds take each record
        // page from the page cache once while they stay on it. A search of
        // a complete bitmap reads no record, so nothing is held for it; a
        // record filter is the caller's code: no page stays in use while it
        // runs.
        const TZODRecordBitmap* bitmap = NavigationBitmapOf(cursor);
        TZODRecordPageHold hold(*RecordManager,
                                cursor.OnFilterRecord == nullptr && (bitmap == nullptr || !bitmap->Built));
        TZODRecordID found;
        if (!FindRecord(cursor, nullptr, fillBitmap, NavigationBitmapOf(cursor), &found, mode == gmNext,
                        cursor.IsBOF || cursor.IsEOF))
            return mode == gmNext ? grEOF : grBOF;
        TZODNavigation read;
        read.Mode = nmCurrent;
        read.RecordID = found;
        read.Buffer = cursor.RecordBuffer;
        DispatchGetRecord(sessionID, read, nullptr, RecordManager->ChangeCounter);
        cursor.RecordID = found;
        cursor.IsBOF = false;
        cursor.IsEOF = false;
        return read.Result;
    }
    TZODNavigation navigation;
    navigation.Mode = mode;
    navigation.IndexID = cursor.IndexID;
    navigation.RecordID = cursor.RecordID;
    navigation.Buffer = cursor.RecordBuffer;
    navigation.IsBOF = cursor.IsBOF;
    navigation.IsEOF = cursor.IsEOF;
    DispatchGetRecord(sessionID, navigation, &cursor.PositionCache, RecordManager->ChangeCounter);
    if (navigation.Result == nrFound && cursor.IsRestricted() && !RecordMatchesCursor(cursor)) return grNotFound;
    cursor.RecordID = navigation.RecordID;
    cursor.IsBOF = navigation.IsBOF;
    cursor.IsEOF = navigation.IsEOF;
    return navigation.Result;
}

bool TZODTableData::RecordInRange(TZODCursor& cursor, const uint8_t* buffer) {
    if (!cursor.HasRange()) return true;
    TZODIndex* index = CursorIndex(cursor);
    if (index == nullptr) return true;
    const int32_t columns = index->IndexDef.GetColumnCount();
    auto count = [columns](int32_t fieldCount) { return fieldCount > 0 ? fieldCount : columns; };
    if (cursor.RangeStartKey != nullptr) {
        const int rc = index->CompareRecordKeys(buffer, cursor.RangeStartKey,
                                                count(cursor.RangeStartFieldCount));
        if (cursor.RangeStartExclusive ? rc <= 0 : rc < 0) return false;
    }
    if (cursor.RangeEndKey != nullptr) {
        const int rc =
            index->CompareRecordKeys(buffer, cursor.RangeEndKey, count(cursor.RangeEndFieldCount));
        if (cursor.RangeEndExclusive ? rc >= 0 : rc > 0) return false;
    }
    return true;
}

bool TZODTableData::RecordMatchesCursor(TZODCursor& cursor) {
    if (!RecordInRange(cursor)) return false;
    if (cursor.FilterExpression && !ExpressionHolds(*cursor.FilterExpression, cursor.RecordBuffer)) return false;
    if (cursor.WhereExpression != nullptr && !ExpressionHolds(*cursor.WhereExpression, cursor.RecordBuffer))
        return false;
    if (cursor.OnFilterRecord != nullptr && !cursor.OnFilterRecord(cursor.RecordBuffer, cursor.OnFilterRecordData))
        return false;
    return true;
}

void TZODTableData::BuildBitmap(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    TZODRecordBitmap* bitmap = NavigationBitmapOf(cursor);
    if (bitmap == nullptr) return;
    bitmap->Clear();
    bitmap->SetSize(GetBitmapSize(CursorSessionID(&cursor)));
    if (RecordManager->RecordCount == 0) {
        ResetBitmap(*bitmap, cursor.IndexID);
        bitmap->Built = true;
        return;
    }
    ZODBuffer position = cursor.SavePosition();
    try {
        cursor.IsBOF = true;
        cursor.IsEOF = false;
        FindRecord(cursor, nullptr, true, bitmap, nullptr, true, true);
    } catch (...) {
        cursor.RestorePosition(position);
        throw;
    }
    cursor.RestorePosition(position);
}

void TZODTableData::EnsureBitmap(TZODCursor& cursor) {
    TZODRecordBitmap* bitmap = NavigationBitmapOf(cursor);
    if (bitmap == nullptr) return;
    if ((bitmap->Built && bitmap->IsOutdated()) || (!bitmap->Built && cursor.IsRestricted())) BuildBitmap(cursor);
}

int64_t TZODTableData::GetRecordCount(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (!cursor.IsRestricted()) return InternalGetRecordCount(cursor);
    if (NavigationBitmapOf(cursor) == nullptr) {
        // A cursor without a bitmap of its own counts through a passing one.
        TZODRecordBitmap temporary(this);
        TZODCursorRecordBitmap* saved = cursor.RecordBitmap;
        cursor.RecordBitmap = &temporary;
        struct Restore {
            TZODCursor& cursor;
            TZODCursorRecordBitmap* saved;
            ~Restore() { cursor.RecordBitmap = saved; }
        } restore{cursor, saved};
        BuildBitmap(cursor);
        return temporary.GetVisibleCount();
    }
    EnsureBitmap(cursor);
    return NavigationBitmapOf(cursor)->GetVisibleCount();
}

void TZODTableData::SetRecNo(TZODCursor& cursor, int64_t recNo) {
    TZODDatabaseLock lock(DatabaseData);
    const int64_t count = GetRecordCount(cursor);
    if (count == 0) return;
    if (recNo > count) recNo = count;
    if (recNo < 1) recNo = 1;
    cursor.IsBOF = false;
    cursor.IsEOF = false;
    const int32_t sessionID = CursorSessionID(&cursor);
    TZODRecordBitmap* bitmap = NavigationBitmapOf(cursor);
    const bool restricted = cursor.IsRestricted() && bitmap != nullptr;
    if (TZODIndex* index = CursorIndex(cursor)) {
        if (restricted) {
            std::unique_ptr<TZODKeyPath> path = index->CreateKeyPath();
            bitmap->GetKeyPathByRecNo(cursor.IndexID, *path, recNo);
            index->GetRecordIDByKeyPath(sessionID, *path, cursor.RecordID);
        } else {
            index->SetRecNo(sessionID, cursor.RecordID, recNo);
        }
    } else if (restricted) {
        bitmap->GetRecordIDByRecNo(cursor.RecordID, recNo);
    } else {
        InternalSetRecNo(cursor, recNo);
    }
}

int64_t TZODTableData::GetRecNo(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (cursor.IsBOF || cursor.IsEOF || GetRecordCount(cursor) == 0) return -1;
    EnsureBitmap(cursor);
    const int32_t sessionID = CursorSessionID(&cursor);
    TZODRecordBitmap* bitmap = NavigationBitmapOf(cursor);
    const bool restricted = cursor.IsRestricted() && bitmap != nullptr;
    if (TZODIndex* index = CursorIndex(cursor)) {
        ScratchRecord record(cursor);
        TZODNavigation current;
        current.RecordID = cursor.RecordID;
        current.Buffer = record.get();
        RecordManager->GetRecord(sessionID, current);
        if (current.Result != nrFound) return -1;
        if (!restricted) return index->GetRecNo(sessionID, cursor.RecordID, record.get());
        std::unique_ptr<TZODKeyPath> path = index->CreateKeyPath();
        if (!index->FindRecordPosition(sessionID, cursor.RecordID, record.get(), *path)) return -1;
        return bitmap->GetRecNoByKeyPath(cursor.IndexID, *path);
    }
    if (restricted) return bitmap->GetRecNoByRecordID(cursor.RecordID);
    return InternalGetRecNo(cursor);
}

bool TZODTableData::Locate(TZODCursor& cursor, TZODStorageExpression* expression) {
    if (expression == nullptr) RaiseNavigationNil(kErrLocateNoExpression);
    TZODDatabaseLock lock(DatabaseData);
    ZODBuffer position = cursor.SavePosition();
    TZODRecordID found;
    try {
        if (!FindRecord(cursor, expression, false, nullptr, &found, true, true)) {
            cursor.RestorePosition(position);
            return false;
        }
    } catch (...) {
        cursor.RestorePosition(position);
        throw;
    }
    cursor.RecordID = found;
    cursor.IsBOF = false;
    cursor.IsEOF = false;
    GetRecord(cursor, gmCurrent);
    return true;
}

bool TZODTableData::FindKey(TZODCursor& cursor, uint8_t searchType) {
    TZODDatabaseLock lock(DatabaseData);
    if (cursor.KeyBuffer == nullptr) return false;
    // The key of the search, on the cursor's index (none: FindRecord
    // refuses the search).
    TZODScanSearchCondition condition(true);
    condition.KeyBuffer = cursor.KeyBuffer;
    condition.KeyBufferSize = cursor.KeyBufferSize;
    condition.FieldCount = cursor.KeyFieldCount;
    if (TZODIndex* index = CursorIndex(cursor); index != nullptr && condition.FieldCount <= 0)
        condition.FieldCount = index->IndexDef.GetColumnCount();
    condition.Operator = searchType;
    condition.IndexID = cursor.IndexID;
    ZODBuffer position = cursor.SavePosition();
    TZODRecordID found;
    try {
        if (!FindRecord(cursor, nullptr, false, nullptr, &found, true, true, &condition)) {
            cursor.RestorePosition(position);
            return false;
        }
    } catch (...) {
        cursor.RestorePosition(position);
        throw;
    }
    cursor.RecordID = found;
    cursor.IsBOF = false;
    cursor.IsEOF = false;
    return true;
}

} // namespace zod
