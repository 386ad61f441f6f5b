// TZODBTreeRecordIndex (see btree_record_index.h).
#include "engine/storage/table/btree_record_index.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/btree/btree_bulk_load.h"
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/btree/btree_page.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/btree/key_path_stepping.h"
#include "engine/storage/table/index_manager.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/table/table_errors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zod {
namespace {

[[noreturn]] void RaiseNoRoot(int32_t code) { throw EZODException(code, "Invalid page number"); }

[[noreturn]] void RaiseInvalidPosition() {
    throw EZODException(kErrIndexPathPosition, "Index error: invalid position");
}

[[noreturn]] void RaiseMissingCollaborator(const char* method) {
    throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'", method,
                                   "TZODBTreeRecordIndex");
}

// Narrows the columns the key reference compares for one search; on
// leaving, the columns are put back and the compare lengths (which the
// search may set for a partial key) return to whole values.
class CompareScope {
public:
    // `fieldCount` 0 or above the column count compares every column.
    CompareScope(TZODRecordKeyRef& keyRef, int32_t fieldCount)
        : keyRef_(keyRef), saved_(keyRef.ColumnCount) {
        const int32_t columns = keyRef.GetColumnCount();
        keyRef.ColumnCount = fieldCount <= 0 || fieldCount > columns ? columns : fieldCount;
    }
    ~CompareScope() {
        keyRef_.ColumnCount = saved_;
        keyRef_.SetCompareLengths(nullptr, false);
    }
    CompareScope(const CompareScope&) = delete;
    CompareScope& operator=(const CompareScope&) = delete;

private:
    TZODRecordKeyRef& keyRef_;
    int32_t saved_;
};

// An entry of a bulk load with the order number of its first column and,
// when that number alone orders the keys, the order number of its record
// ID.
struct SortedEntry {
    uint64_t Number;
    uint64_t Tie;
    const uint8_t* Entry;
};

// A number in the order of CompareRecordIDs for 6-byte record IDs: the
// signed page number, then the slot.
uint64_t RecordIDNumber(const uint8_t* recordID) {
    const auto page = static_cast<uint32_t>(LoadLE<int32_t>(recordID)) ^ 0x80000000u;
    return (uint64_t{page} << 16) | LoadLE<uint16_t>(recordID + 4);
}

// Whether the column's key part orders as a whole number (the types
// CompareParts compares as int32 or int64), so that OrderNumber applies.
bool HasOrderNumber(const TZODKeyColumn& column) {
    return column.TailSize == 0 && (column.BaseType == bdtInteger || column.BaseType == bdtDate ||
                                    column.BaseType == bdtTime || column.BaseType == bdtLargeInt);
}

// A number whose order is the column's order of the key parts where two
// numbers differ (equal numbers tell nothing): NULL first, values by size,
// all reversed in a descending column. For int64 values the smallest one
// shares 0 with NULL.
uint64_t OrderNumber(const TZODKeyColumn& column, const uint8_t* key) {
    const uint8_t* part = key + column.KeyOffset;
    uint64_t number = 0;
    if (part[0] == 0) { // the indicator: 0 for a value, 1 for NULL
        if (column.BaseType == bdtLargeInt) {
            int64_t value;
            std::memcpy(&value, part + 1, sizeof value);
            number = static_cast<uint64_t>(value) ^ (uint64_t{1} << 63);
        } else {
            int32_t value;
            std::memcpy(&value, part + 1, sizeof value);
            number = static_cast<uint64_t>(int64_t{value} - INT32_MIN) + 1;
        }
    }
    return column.Descending != 0 ? ~number : number;
}

} // namespace

TZODBTreeRecordIndex::TZODBTreeRecordIndex(TZODBaseIndexManager& manager) : TZODIndex(manager) {}

TZODBTreeRecordIndex::~TZODBTreeRecordIndex() = default;

// ---- Collaborators and keys ---------------------------------------------------

TZODPageManager& TZODBTreeRecordIndex::Pages() const {
    TZODPageManager* pages = IndexManager.GetPageManager(IndexDef);
    if (pages == nullptr) RaiseMissingCollaborator("GetPageManager");
    return *pages;
}

void TZODBTreeRecordIndex::OpenRoot(TZODBTreePage& root, int32_t sessionID, int32_t noRootCode) {
    if (IndexDef.RootPageNo == -1) RaiseNoRoot(noRootCode);
    root.Open(sessionID, IndexDef.RootPageNo);
}

void TZODBTreeRecordIndex::InitKeyRef() {
    TZODTableData& table = IndexManager.TableData;
    if (table.FieldManager == nullptr) throw EZODException(kErrKeyNoFieldManager, "Pointer is nil");
    keyRef_.Init(IndexDef, &table.FieldManager->FieldDefs, table.RecordManager.get());
    key_.assign(static_cast<std::size_t>(keyRef_.KeySize), 0);
    entryKey_.assign(static_cast<std::size_t>(keyRef_.KeySize), 0);
    fullKey1_.assign(static_cast<std::size_t>(keyRef_.FullKeySize), 0);
    fullKey2_.assign(static_cast<std::size_t>(keyRef_.FullKeySize), 0);
}

// ---- Storage -----------------------------------------------------------------

void TZODBTreeRecordIndex::CreateIndex(TZODCursor* cursor, TZODIndexDef& indexDef) {
    TZODIndex::CreateIndex(cursor, indexDef);
    InitKeyRef();
    const int32_t sessionID = CursorSessionID(cursor);
    {
        TZODBTreePage root(&Pages(), &keyRef_);
        root.AddNew(sessionID);
        root.InitRoot();
        root.MarkModified();
        IndexDef.RootPageNo = root.PageNo();
    }
    indexDef.RootPageNo = IndexDef.RootPageNo;
    if (cursor != nullptr) FillFromTable(sessionID);
}

void TZODBTreeRecordIndex::FillFromTable(int32_t sessionID) {
    TZODBaseRecordManager* records = IndexManager.TableData.RecordManager.get();
    if (records == nullptr) RaiseMissingCollaborator("CreateIndex");
    std::vector<uint8_t> buffer(static_cast<std::size_t>(records->RecordBufferSize), 0);
    TZODNavigation navigation;
    navigation.Mode = nmNext;
    navigation.Buffer = buffer.data();
    navigation.IsBOF = true;
    const auto keySize = static_cast<std::size_t>(keyRef_.KeySize);
    const std::size_t entrySize = keySize + keyRef_.DataSize;
    // The entries of every record, sorted and loaded bottom-up, unless they
    // would take too much memory at once: then one insert each.
    const bool load = records->RecordCount >= 0 &&
                      static_cast<uint64_t>(records->RecordCount) * entrySize <= kBulkLoadLimit;
    std::vector<uint8_t> entries;
    if (load) entries.reserve(static_cast<std::size_t>(records->RecordCount) * entrySize);
    for (;;) {
        records->GetRecord(sessionID, navigation);
        if (navigation.Result != nrFound) break;
        if (load) {
            entries.resize(entries.size() + entrySize);
            uint8_t* entry = entries.data() + entries.size() - entrySize;
            keyRef_.BuildKey(buffer.data(), entry);
            std::memcpy(entry + keySize, navigation.RecordID.Bytes.data(), keyRef_.DataSize);
        } else {
            InsertEntry(sessionID, buffer.data(), navigation.RecordID);
        }
        navigation.IsBOF = false;
        navigation.IsEOF = false;
    }
    if (!load || entries.empty()) return;
    keyRef_.CurrentRecord = nullptr; // the buffer's last record is no key's
    // The order of the leaves: the key reference's, reading the records of
    // truncated keys that tie, then the record IDs (as the inserts place
    // them). A first column of whole numbers goes first as a number of its
    // own beside each entry, so that most comparisons read no key.
    const int32_t dataSize = keyRef_.DataSize;
    // When that column is all the key compares and its numbers are one to
    // one with its values (not so for int64: NULL and the smallest value
    // share 0), the record IDs go beside them too and no key is read.
    const bool numbered = keyRef_.ColumnCount >= 1 && keyRef_.GetColumnCount() >= 1 &&
                          HasOrderNumber(keyRef_.Columns.front());
    const bool exact = numbered && keyRef_.ColumnCount == 1 && keyRef_.Columns.front().BaseType != bdtLargeInt &&
                       dataSize == 6; // CompareRecordIDs orders 6-byte IDs as RecordIDNumber does
    std::vector<SortedEntry> order(entries.size() / entrySize);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const uint8_t* entry = entries.data() + i * entrySize;
        order[i] = {numbered ? OrderNumber(keyRef_.Columns.front(), entry) : 0,
                    exact ? RecordIDNumber(entry + keySize) : 0, entry};
    }
    std::sort(order.begin(), order.end(), [&](const SortedEntry& x, const SortedEntry& y) {
        if (x.Number != y.Number) return x.Number < y.Number;
        if (exact) return x.Tie < y.Tie;
        const uint8_t* a = x.Entry;
        const uint8_t* b = y.Entry;
        const int c = keyRef_.CompareKeys(a, b, true, sessionID, a + keySize, b + keySize);
        return c != 0 ? c < 0 : CompareRecordIDs(a + keySize, b + keySize, dataSize) < 0;
    });
    std::vector<const uint8_t*> sorted(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = order[i].Entry;
    TZODBTreePage root(&Pages(), &keyRef_);
    OpenRoot(root, sessionID, kErrIndexInsertNoRoot);
    LoadSortedEntries(root, sessionID, sorted);
}

void TZODBTreeRecordIndex::DropIndex(int32_t sessionID) {
    TZODBTreePage root(&Pages(), &keyRef_);
    OpenRoot(root, sessionID, kErrIndexDropNoRoot);
    root.FreePages(sessionID, false);
}

void TZODBTreeRecordIndex::EmptyIndex(int32_t sessionID) {
    TZODBTreePage root(&Pages(), &keyRef_);
    OpenRoot(root, sessionID, kErrIndexEmptyNoRoot);
    root.FreePages(sessionID, true);
    root.InitRoot();
    root.MarkModified();
}

void TZODBTreeRecordIndex::OpenIndex(const TZODIndexDef& indexDef) {
    TZODIndex::OpenIndex(indexDef);
    InitKeyRef();
}

void TZODBTreeRecordIndex::RebuildIndex(TZODCursor& cursor) {
    DropIndex(CursorSessionID(&cursor));
    CreateIndex(&cursor, IndexDef);
}

// ---- Key maintenance ---------------------------------------------------------

void TZODBTreeRecordIndex::InsertEntry(int32_t sessionID, const uint8_t* buffer, const TZODRecordID& recordID) {
    TZODBTreePage root(&Pages(), &keyRef_);
    OpenRoot(root, sessionID, kErrIndexInsertNoRoot);
    keyRef_.BuildKey(buffer, key_.data());
    TZODKeyPath path;
    root.Insert(sessionID, key_.data(), recordID.Bytes.data(), path);
}

void TZODBTreeRecordIndex::DeleteEntry(int32_t sessionID, const uint8_t* buffer, const TZODRecordID& recordID,
                                       int32_t missingCode) {
    bool deleted = false;
    if (IndexDef.RootPageNo != -1) {
        TZODBTreePage root(&Pages(), &keyRef_);
        root.Open(sessionID, IndexDef.RootPageNo);
        keyRef_.BuildKey(buffer, key_.data());
        TZODKeyPath path;
        deleted = root.Delete(sessionID, key_.data(), recordID.Bytes.data(), path);
    }
    if (!deleted) throw EZODException(missingCode, "Index error: cannot delete entry. Entry not found");
}

void TZODBTreeRecordIndex::InsertKey(TZODCursor& cursor) {
    InsertEntry(CursorSessionID(&cursor), cursor.RecordBuffer, cursor.RecordID);
}

void TZODBTreeRecordIndex::DeleteKey(TZODCursor& cursor) {
    DeleteEntry(CursorSessionID(&cursor), cursor.RecordBuffer, cursor.RecordID, kErrIndexDeleteMissing);
}

void TZODBTreeRecordIndex::UpdateKey(TZODCursor& cursor, bool before) {
    // Full keys: a change hidden behind a truncated prefix still moves the
    // entry.
    if (CompareRecordKeys(cursor.OldRecordBuffer, cursor.RecordBuffer, 0) == 0) return;
    const int32_t sessionID = CursorSessionID(&cursor);
    if (before)
        DeleteEntry(sessionID, cursor.OldRecordBuffer, cursor.RecordID, kErrIndexUpdateMissing);
    else
        InsertEntry(sessionID, cursor.RecordBuffer, cursor.RecordID);
}

int TZODBTreeRecordIndex::CompareRecordKeys(const uint8_t* buffer1, const uint8_t* buffer2, int32_t fieldCount) {
    keyRef_.BuildFullKey(buffer1, fullKey1_.data());
    keyRef_.BuildFullKey(buffer2, fullKey2_.data());
    CompareScope scope(keyRef_, fieldCount);
    return keyRef_.CompareFullKeys(fullKey1_.data(), fullKey2_.data());
}

int TZODBTreeRecordIndex::GetConditionBound(const TZODScanSearchCondition& condition) const {
    switch (condition.Operator) {
    case ctGreater:
    case ctGreaterOrEqual:
        return -1;
    case ctLess:
    case ctLessOrEqual:
        return 1;
    default:
        return 0;
    }
}

bool TZODBTreeRecordIndex::IsKeyFree(int32_t sessionID, const uint8_t* buffer) {
    if (!IndexDef.Unique && !IndexDef.Primary) return true;
    CompareScope scope(keyRef_, 0);
    keyRef_.BuildKey(buffer, key_.data());
    TZODKeyPath path;
    return !SeekKey(sessionID, true, ctEqual, path, kErrIndexUniquenessNoRoot);
}

bool TZODBTreeRecordIndex::IsKeyFreeForUpdate(int32_t sessionID, const uint8_t* oldBuffer,
                                              const uint8_t* newBuffer) {
    if (CompareRecordKeys(oldBuffer, newBuffer, 0) == 0) return true;
    return IsKeyFree(sessionID, newBuffer);
}

// ---- Positions ----------------------------------------------------------------

std::unique_ptr<TZODKeyPath> TZODBTreeRecordIndex::CreateKeyPath() { return std::make_unique<TZODKeyPath>(); }

bool TZODBTreeRecordIndex::First(int32_t sessionID, TZODKeyPath& keyPath) {
    keyPath.Clear();
    TZODBTreePage root(&Pages(), &keyRef_);
    OpenRoot(root, sessionID, kErrIndexFirstNoRoot);
    return root.First(sessionID, keyPath);
}

bool TZODBTreeRecordIndex::Last(int32_t sessionID, TZODKeyPath& keyPath) {
    keyPath.Clear();
    TZODBTreePage root(&Pages(), &keyRef_);
    OpenRoot(root, sessionID, kErrIndexLastNoRoot);
    return root.Last(sessionID, keyPath);
}

bool TZODBTreeRecordIndex::Next(int32_t sessionID, TZODKeyPath& keyPath) {
    return StepKeyPath(Pages(), keyRef_, sessionID, keyPath, true, kErrIndexStepPosition, kErrIndexNextPage);
}

bool TZODBTreeRecordIndex::Prior(int32_t sessionID, TZODKeyPath& keyPath) {
    return StepKeyPath(Pages(), keyRef_, sessionID, keyPath, false, kErrIndexStepPosition, kErrIndexPriorPage);
}

bool TZODBTreeRecordIndex::Step(int32_t sessionID, bool restart, bool forward, TZODKeyPath& keyPath) {
    if (restart) return forward ? First(sessionID, keyPath) : Last(sessionID, keyPath);
    return forward ? Next(sessionID, keyPath) : Prior(sessionID, keyPath);
}

void TZODBTreeRecordIndex::GetRecordIDAtPath(int32_t sessionID, const TZODKeyPath& keyPath,
                                             TZODRecordID& recordID) {
    ReadKeyPathEntry(Pages(), keyRef_, sessionID, keyPath, nullptr, recordID.Bytes.data(), kErrIndexPathPosition);
}

bool TZODBTreeRecordIndex::FindRecordPosition(int32_t sessionID, const TZODRecordID& recordID,
                                              const uint8_t* buffer, TZODKeyPath& keyPath) {
    keyPath.Clear();
    TZODBTreePage root(&Pages(), &keyRef_);
    OpenRoot(root, sessionID, kErrIndexFindNoRoot);
    keyRef_.BuildKey(buffer, key_.data());
    return root.FindEntry(sessionID, key_.data(), recordID.Bytes.data(), keyPath);
}

int TZODBTreeRecordIndex::CompareKeyPaths(const TZODKeyPath* a, const TZODKeyPath* b) {
    if (a == nullptr) throw EZODException(kErrIndexNilKeyPathA, "Nil pointer occured");
    if (b == nullptr) throw EZODException(kErrIndexNilKeyPathB, "Nil pointer occured");
    return TZODKeyPath::Compare(*a, *b);
}

int32_t TZODBTreeRecordIndex::GetKeyPathRadix() {
    return int32_t{Pages().DataSize()} / (keyRef_.KeySize + TZODBTreePage::ChildPayloadSize);
}

void TZODBTreeRecordIndex::GetRecordIDByKeyPath(int32_t sessionID, const TZODKeyPath& keyPath,
                                                TZODRecordID& recordID) {
    const int32_t count = keyPath.Count();
    if (count == 0 || IndexDef.RootPageNo == -1) RaiseInvalidPosition();
    // The root view stays open for the whole descent: its children count
    // their visits in it.
    TZODBTreePage root(&Pages(), &keyRef_);
    root.Open(sessionID, IndexDef.RootPageNo);
    std::unique_ptr<TZODBTreePage> child;
    const TZODBTreePage* page = &root;
    for (int32_t level = 0;; ++level) {
        const int32_t itemNo = keyPath.Entry(level).ItemNo;
        const bool last = level == count - 1;
        // The path must end exactly on a leaf, within the entries of every
        // page on its way.
        if (itemNo < 0 || itemNo >= page->ItemCount() || page->IsLeaf() != last) RaiseInvalidPosition();
        if (last) {
            std::memcpy(recordID.Bytes.data(), page->ItemData(itemNo), recordID.Bytes.size());
            return;
        }
        auto next = std::make_unique<TZODBTreePage>(&Pages(), &keyRef_);
        next->OpenChild(*page, sessionID, itemNo);
        child = std::move(next); // gives the parent's page back
        page = child.get();
    }
}

template <typename Visit>
void TZODBTreeRecordIndex::WalkLeaves(int32_t sessionID, int32_t pageNo, bool right, Visit visit) {
    // A chain longer than the storage has pages goes round in a circle.
    const int64_t pageLimit = Pages().GetTotalPageCount();
    int64_t visited = 0;
    TZODBTreePage leaf(&Pages(), &keyRef_);
    while (pageNo != -1) {
        if (++visited > pageLimit)
            throw EZODException::CreateFmt(kErrBTreeLeafCycle, "Index is damaged: circular leaf links. PageNo=%d",
                                           pageNo);
        leaf.Open(sessionID, pageNo);
        if (!visit(leaf)) return;
        pageNo = right ? leaf.RightPageNo() : leaf.LeftPageNo();
        leaf.Release();
    }
}

int64_t TZODBTreeRecordIndex::GetRecNo(int32_t sessionID, const TZODRecordID& recordID, const uint8_t* buffer) {
    TZODKeyPath path;
    if (!FindRecordPosition(sessionID, recordID, buffer, path)) return -1;
    const TZODKeyPathEntry& entry = path.Entry(path.Count() - 1);
    int64_t recNo = int64_t{entry.ItemNo} + 1;
    int32_t leftPageNo = -1;
    {
        TZODBTreePage leaf(&Pages(), &keyRef_);
        leaf.Open(sessionID, entry.PageNo);
        leftPageNo = leaf.LeftPageNo();
    }
    WalkLeaves(sessionID, leftPageNo, false, [&](const TZODBTreePage& leaf) {
        recNo += leaf.ItemCount();
        return true;
    });
    return recNo;
}

void TZODBTreeRecordIndex::SetRecNo(int32_t sessionID, TZODRecordID& recordID, int64_t recNo) {
    TZODKeyPath path;
    if (!First(sessionID, path))
        throw EZODException(kErrIndexEmptyRecNo, "Cannot retrieve record from empty index");
    recNo = std::max<int64_t>(recNo, 1);
    int64_t before = 0; // entries of the leaves left of the current one
    bool found = false;
    WalkLeaves(sessionID, path.Entry(path.Count() - 1).PageNo, true, [&](const TZODBTreePage& leaf) {
        const int32_t count = leaf.ItemCount();
        if (before + count < recNo) {
            before += count;
            return true;
        }
        const auto itemNo = static_cast<int32_t>(recNo - before - 1);
        std::memcpy(recordID.Bytes.data(), leaf.ItemData(itemNo), recordID.Bytes.size());
        found = true;
        return false;
    });
    if (!found) throw EZODException(kErrIndexRecNoBeyond, "Cannot set RecNo greater than RecordCount");
}

void TZODBTreeRecordIndex::ApplyDistinct(int32_t sessionID, TZODRecordBitmap* bitmap, int32_t fieldCount) {
    if (bitmap == nullptr) throw EZODException(kErrIndexNilBitmap, "Pointer is nil");
    CompareScope scope(keyRef_, fieldCount);
    TZODKeyPath path;
    if (!First(sessionID, path)) return;
    const int32_t indexID = IndexDef.ObjectID;
    TZODRecordID keptID;
    TZODRecordID entryID;
    bool haveKept = false;
    do {
        if (!bitmap->IsKeyPathSet(indexID, path)) continue;
        ReadKeyPathEntry(Pages(), keyRef_, sessionID, path, entryKey_.data(), entryID.Bytes.data(),
                         kErrIndexPathPosition);
        if (haveKept && keyRef_.CompareKeys(entryKey_.data(), key_.data(), true, sessionID, entryID.Bytes.data(),
                                            keptID.Bytes.data()) == 0) {
            bitmap->ClearKeyPath(indexID, path);
            continue;
        }
        std::swap(key_, entryKey_);
        keptID = entryID;
        haveKept = true;
    } while (Next(sessionID, path));
}

// ---- Navigation ---------------------------------------------------------------

void TZODBTreeRecordIndex::RanOff(TZODNavigation& navigation, bool forward) {
    navigation.Result = forward ? nrEOF : nrBOF;
    navigation.IsBOF = !forward;
    navigation.IsEOF = forward;
}

void TZODBTreeRecordIndex::ReadRecordAt(int32_t sessionID, const TZODKeyPath& keyPath, TZODNavigation& navigation,
                                        TZODIndexPositionCache* cache, int32_t changeCounter) {
    TZODBaseRecordManager* records = IndexManager.TableData.RecordManager.get();
    if (records == nullptr) RaiseMissingCollaborator("GetRecord");
    TZODRecordID recordID;
    GetRecordIDAtPath(sessionID, keyPath, recordID);
    navigation.RecordID = recordID;
    navigation.IsBOF = false;
    navigation.IsEOF = false;
    navigation.Result = nrFound;
    // The record manager reads the record itself: mode current, put back
    // afterwards also when the read fails.
    struct ModeScope {
        TZODNavigation& navigation;
        uint8_t mode;
        ~ModeScope() { navigation.Mode = mode; }
    } modeScope{navigation, navigation.Mode};
    navigation.Mode = nmCurrent;
    records->GetRecord(sessionID, navigation);
    if (cache == nullptr || navigation.Result != nrFound) return;
    cache->IndexID = IndexDef.ObjectID;
    cache->RecordID = recordID;
    cache->ChangeCounter = changeCounter;
    cache->KeyPath->Assign(keyPath);
}

void TZODBTreeRecordIndex::GetRecord(int32_t sessionID, TZODNavigation& navigation, TZODIndexPositionCache* cache,
                                     int32_t changeCounter) {
    if (navigation.Mode == nmCurrent)
        throw EZODException(kErrIndexCurrentMode, "Invalid 'get record' mode for index: grmCurrent");
    if (IndexDef.RootPageNo == -1) RaiseNoRoot(kErrIndexGetRecordNoRoot);
    const bool forward = navigation.Mode == nmNext;
    TZODKeyPath path;
    bool located = false;
    if (navigation.IsBOF || navigation.IsEOF) {
        // Before the first entry only a step forward finds a record, after
        // the last one only a step back.
        if (navigation.IsBOF != forward) return RanOff(navigation, forward);
        located = forward ? First(sessionID, path) : Last(sessionID, path);
    } else {
        if (cache != nullptr && cache->Matches(IndexDef.ObjectID, navigation.RecordID, changeCounter))
            path.Assign(*cache->KeyPath);
        else if (!FindRecordPosition(sessionID, navigation.RecordID, navigation.Buffer, path))
            path.Clear();
        located = path.Count() > 0;
        if (located && !Step(sessionID, false, forward, path)) return RanOff(navigation, forward);
    }
    if (!located) {
        navigation.Result = nrRecordNotFound;
        return;
    }
    ReadRecordAt(sessionID, path, navigation, cache, changeCounter);
}

bool TZODBTreeRecordIndex::NotPastRecord(int32_t sessionID, const TZODKeyPath& keyPath, const TZODRecordID& recordID,
                                         bool forward) {
    TZODRecordID entryID;
    ReadKeyPathEntry(Pages(), keyRef_, sessionID, keyPath, entryKey_.data(), entryID.Bytes.data(),
                     kErrIndexPathPosition);
    int c = keyRef_.CompareKeys(key_.data(), entryKey_.data(), true, sessionID, nullptr, entryID.Bytes.data());
    if (c == 0) c = CompareRecordIDs(recordID.Bytes.data(), entryID.Bytes.data(), keyRef_.DataSize);
    return forward ? c >= 0 : c <= 0;
}

bool TZODBTreeRecordIndex::PastEqualBound(int32_t sessionID, const TZODScanSearchCondition& bound,
                                          const TZODKeyPath& keyPath, bool forward) {
    // The key and columns compared as SeekCondition compares them, and the
    // entry as a leaf search compares it.
    CompareScope scope(keyRef_, bound.FieldCount);
    keyRef_.SetCompareLengths(bound.KeyBuffer, bound.PartialKey);
    keyRef_.BuildKey(bound.KeyBuffer, key_.data());
    TZODRecordID entryID;
    ReadKeyPathEntry(Pages(), keyRef_, sessionID, keyPath, entryKey_.data(), entryID.Bytes.data(),
                     kErrIndexPathPosition);
    const int c = keyRef_.CompareKeys(key_.data(), entryKey_.data(), true, sessionID, nullptr, entryID.Bytes.data());
    return forward ? c < 0 : c > 0;
}

void TZODBTreeRecordIndex::GetRecordNearKey(int32_t sessionID, TZODNavigation& navigation,
                                            TZODIndexPositionCache* cache, int32_t changeCounter) {
    if (IndexDef.RootPageNo == -1) RaiseNoRoot(kErrIndexNearKeyNoRoot);
    const bool forward = navigation.Mode == nmNext;
    // The gone record's entry stood at (key, record ID). The seek lands on
    // the first entry from its key on (the last one up to it); entries that
    // are not past that place in the direction of travel are passed over:
    // equal keys on the near side of the record ID, and entries whose
    // truncated prefix matched but whose full key lies on the near side.
    keyRef_.BuildKey(navigation.Buffer, key_.data());
    TZODKeyPath path;
    bool found = SeekKey(sessionID, forward, forward ? ctGreaterOrEqual : ctLessOrEqual, path,
                         kErrIndexNearKeyNoRoot);
    while (found && NotPastRecord(sessionID, path, navigation.RecordID, forward))
        found = Step(sessionID, false, forward, path);
    if (!found) return RanOff(navigation, forward);
    ReadRecordAt(sessionID, path, navigation, cache, changeCounter);
}

// ---- Seeks and scans ------------------------------------------------------------

bool TZODBTreeRecordIndex::SeekKey(int32_t sessionID, bool forward, TZODConditionType mode, TZODKeyPath& keyPath,
                                   int32_t noRootCode) {
    keyPath.Clear();
    TZODBTreePage root(&Pages(), &keyRef_);
    OpenRoot(root, sessionID, noRootCode);
    return root.Seek(sessionID, forward, key_.data(), mode, keyPath);
}

bool TZODBTreeRecordIndex::SeekCondition(int32_t sessionID, bool forward, const TZODScanSearchCondition* condition,
                                         bool partial, TZODKeyPath& keyPath, int32_t noRootCode) {
    if (condition == nullptr || condition->KeyBuffer == nullptr || condition->Operator == ctNone) {
        // No key: the first (last) entry of the index.
        keyPath.Clear();
        TZODBTreePage root(&Pages(), &keyRef_);
        OpenRoot(root, sessionID, noRootCode);
        return root.Seek(sessionID, forward, nullptr, ctNone, keyPath);
    }
    CompareScope scope(keyRef_, condition->FieldCount);
    keyRef_.SetCompareLengths(condition->KeyBuffer, partial);
    keyRef_.BuildKey(condition->KeyBuffer, key_.data());
    return SeekKey(sessionID, forward, static_cast<TZODConditionType>(condition->Operator), keyPath, noRootCode);
}

std::unique_ptr<TZODIndexScanPosition> TZODBTreeRecordIndex::CreateScanPosition() {
    return std::make_unique<TZODIndexScanPosition>();
}

bool TZODBTreeRecordIndex::ScanStep(int32_t sessionID, bool restart, bool forward,
                                    const TZODScanSearchCondition* start, const TZODScanSearchCondition* end,
                                    const uint8_t* recordBuffer, TZODRecordID& recordID,
                                    TZODIndexScanPosition* position) {
    if (position == nullptr) throw EZODException(kErrIndexNilScanPosition, "Pointer is nil");
    if (restart && position->Started) throw EZODException(kErrIndexScanRestarted, "Index error: invalid params");
    const int32_t noRootCode = forward ? kErrIndexFirstNoRoot : kErrIndexLastNoRoot;
    TZODKeyPath& path = *position->KeyPath;
    bool move = !restart;
    if (!position->Started) position->EndKeyPath.reset();
    if (restart || !position->Started) {
        if (start != nullptr) {
            if (!SeekCondition(sessionID, forward, start, start->PartialKey, path, noRootCode)) return false;
            if (!restart) {
                // Continuing from the current record: the range's start
                // when the record lies before it, else the record.
                TZODKeyPath own;
                if (!FindRecordPosition(sessionID, recordID, recordBuffer, own)) return false;
                const int c = TZODKeyPath::Compare(own, path);
                if (forward ? c < 0 : c > 0) {
                    // One entry back, so that the move lands on the start
                    // (there is one: the record lies before it).
                    move = Step(sessionID, false, !forward, path);
                } else {
                    path.Assign(own);
                }
            }
        } else if (restart) {
            if (!Step(sessionID, true, forward, path)) return false;
        } else if (!FindRecordPosition(sessionID, recordID, recordBuffer, path)) {
            return false;
        }
    }
    // A fresh scan bounded by its start condition alone lands on an entry
    // the end (that condition sought from the other side) cannot lie before:
    // the end is sought only when the scan takes its second step, so that a
    // key search that reads one record seeks once.
    const bool deferEnd = restart && start != nullptr && end == nullptr;
    const bool endDue = position->Started ? position->EndPending : (start != nullptr || end != nullptr) && !deferEnd;
    if (endDue && position->Started && move && end == nullptr && start != nullptr && start->Operator == ctEqual &&
        start->KeyBuffer != nullptr) {
        // An equality's end is sought at its second step: the entry after
        // the first one is looked at first, and one past the equal keys (or
        // none) ends the scan as the end sought would, without that seek.
        // The end is still due for a later step.
        if (!Step(sessionID, false, forward, path) || PastEqualBound(sessionID, *start, path, forward)) return false;
        move = false;
    }
    if (endDue) {
        // The last entry the scan may reach, sought from the other side.
        const TZODScanSearchCondition* bound = end != nullptr ? end : start;
        auto endPath = std::make_unique<TZODKeyPath>();
        if (!SeekCondition(sessionID, !forward, bound, bound->PartialKey, *endPath,
                           forward ? kErrIndexLastNoRoot : kErrIndexFirstNoRoot))
            return false;
        position->EndKeyPath = std::move(endPath);
        position->EndPending = false;
    }
    if (move && !Step(sessionID, false, forward, path)) return false;
    if (position->EndKeyPath != nullptr) {
        const int c = TZODKeyPath::Compare(path, *position->EndKeyPath);
        if (forward ? c > 0 : c < 0) return false;
    }
    GetRecordIDAtPath(sessionID, path, recordID);
    if (!position->Started) {
        position->Forward = forward;
        position->Started = true;
        position->EndPending = deferEnd;
    }
    return true;
}

int64_t TZODBTreeRecordIndex::EstimateRecordCount(int32_t sessionID, const TZODScanSearchCondition* condition1,
                                                  int64_t totalRecords,
                                                  const TZODScanSearchCondition* condition2) {
    if (IndexDef.RootPageNo == -1) RaiseNoRoot(kErrIndexEstimateNoRoot);
    const bool firstIsLower = condition1 != nullptr && GetConditionBound(*condition1) < 0;
    const TZODScanSearchCondition* lower = firstIsLower ? condition1 : condition2;
    const TZODScanSearchCondition* upper = firstIsLower ? condition2 : condition1;
    TZODKeyPath path;
    if (!SeekCondition(sessionID, true, lower, lower != nullptr && lower->PartialKey, path, kErrIndexEstimateNoRoot))
        return 0;
    const double p1 = path.RelativePosition();
    if (!SeekCondition(sessionID, false, upper, upper != nullptr && upper->PartialKey, path, kErrIndexEstimateNoRoot))
        return 0;
    const double p2 = path.RelativePosition();
    const auto estimate = static_cast<int64_t>(std::llround((p2 - p1) * static_cast<double>(totalRecords)));
    return std::clamp<int64_t>(estimate, 0, std::max<int64_t>(totalRecords, 0));
}

} // namespace zod
