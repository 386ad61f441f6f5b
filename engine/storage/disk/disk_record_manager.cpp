// TZODDiskRecordManager: records on the record pages of a disk table, their
// page index, navigation, record numbers and repair (see
// disk_record_manager.h).
#include "engine/storage/disk/disk_record_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_routines.h"
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/disk/record_page_errors.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/page_header.h"

#include <array>
#include <cstring>
#include <utility>

namespace zod {

namespace {

constexpr int32_t kStateSize = 8;

bool HasPageHeader(const TZODPage& page) { return page.Buffer() != nullptr && page.HeaderSize() >= kPageHeaderSize; }

std::span<uint8_t> HeaderOf(const TZODPage& page) {
    return {page.Buffer(), static_cast<size_t>(page.HeaderSize())};
}

// The table owning `page`; -1 for a page without page header.
int32_t OwnerOf(const TZODPage& page) {
    return HasPageHeader(page) ? page_header::GetOwnerTableID(HeaderOf(page)) : -1;
}

} // namespace

// One page taken from the page cache, released when the holder goes,
// whatever the path; Release gives it back earlier where the order matters.
// A failing release in the destructor is ignored: it raises only when memory
// runs out, and the page then stays with the cache. A borrowed page (the
// page a hold keeps, see ReadPage) is never released by the holder.
class TZODDiskRecordManager::PageHolder {
public:
    PageHolder(TZODPageManager& manager, TZODPage* page) : manager_(manager), page_(page), owned_(true) {}
    explicit PageHolder(TZODPageManager& manager) : manager_(manager), page_(nullptr), owned_(false) {}
    ~PageHolder() {
        if (page_ == nullptr || !owned_) return;
        try {
            manager_.ReleasePage(page_);
        } catch (...) {
        }
    }
    PageHolder(const PageHolder&) = delete;
    PageHolder& operator=(const PageHolder&) = delete;

    TZODPage& operator*() const { return *page_; }
    void Release() {
        TZODPage* page = std::exchange(page_, nullptr);
        if (owned_) manager_.ReleasePage(page);
    }
    // Takes `page` to release, or to borrow only.
    void Own(TZODPage* page) {
        page_ = page;
        owned_ = true;
    }
    void Borrow(TZODPage* page) {
        page_ = page;
        owned_ = false;
    }

private:
    TZODPageManager& manager_;
    TZODPage* page_;
    bool owned_;
};

TZODDiskRecordManager::TZODDiskRecordManager(TZODPageManager& pageManager, TZODBaseFieldManager& fieldManager,
                                             int32_t tableID, TZODRecordPageChecks& checks)
    : pageIndex_(&pageManager), pageManager_(pageManager), fieldManager_(fieldManager), tableID_(tableID),
      checks_(checks) {}

TZODDiskRecordManager::~TZODDiskRecordManager() { DropHeldPage(); }

void TZODDiskRecordManager::CountChange() {
    // Bitmaps compare counters for equality only; -1 stays the mark of a
    // bitmap never built, so the counter wraps to 0.
    ChangeCounter = ChangeCounter == INT32_MAX ? 0 : ChangeCounter + 1;
    NewReadEpoch();
}

void TZODDiskRecordManager::NewReadEpoch() {
    ++readEpoch_;
    readBatch_.Clear();
    DropHeldPage();
}

void TZODDiskRecordManager::EndPageHold() noexcept {
    if (holdDepth_ > 0 && --holdDepth_ == 0) DropHeldPage();
}

void TZODDiskRecordManager::DropHeldPage() noexcept {
    TZODPage* page = std::exchange(held_.Page, nullptr);
    if (page == nullptr) return;
    try {
        pageManager_.ReleasePage(page);
    } catch (...) {
        // As PageHolder: the page then stays with the cache.
    }
}

void TZODDiskRecordManager::ReadPage(int32_t sessionID, int32_t pageNo, uint16_t pageType, PageHolder& page) {
    if (holdDepth_ == 0) return page.Own(pageManager_.GetPage(sessionID, pageNo, true, pageType));
    // The held page serves while GetPage would answer it unchanged: the
    // same page, session and epoch, and a page the page cache would not
    // check against the file again. In multi-user work that is a page read
    // under the table lock held now; outside the lock every read goes to
    // GetPage, which checks the page against the file as without a hold.
    const bool serves = held_.Page != nullptr && held_.Page->PageNo() == pageNo && held_.SessionID == sessionID &&
                        held_.Epoch == readEpoch_ &&
                        (held_.Page->IsDirty() || pageManager_.IsPageCurrent(sessionID, *held_.Page));
    if (!serves) {
        TZODPage* fresh = pageManager_.GetPage(sessionID, pageNo, true, pageType);
        DropHeldPage();
        held_ = HeldPage{fresh, sessionID, readEpoch_, 0};
    }
    page.Borrow(held_.Page);
}

std::span<uint8_t> TZODDiskRecordManager::Work() const {
    return {workBuffer_.get(), static_cast<size_t>(diskRecordSize_)};
}

// ---- Layout and stored state ---------------------------------------------

void TZODDiskRecordManager::InitLayout(int32_t recordBufferSize, int32_t diskRecordSize) {
    const int32_t slots = TZODSmallRecordPage::RecordsPerPageFor(pageManager_.DataSize(), diskRecordSize);
    if (slots <= 0)
        throw EZODException(kErrRecordTooLarge,
                            "Cannot create table. Record is too large to fit in current database page. Please "
                            "increase page size of database file or decrease record size");
    workBuffer_ = ZODBuffer(static_cast<uint8_t*>(MemoryManager().GetMem(diskRecordSize)));
    RecordBufferSize = recordBufferSize;
    diskRecordSize_ = diskRecordSize;
    recordsPerPage_ = slots;
    pageIndex_.RecordsPerPage = slots;
    RecordCount = 0;
    ChangeCounter = 0;
    NewReadEpoch();
}

void TZODDiskRecordManager::ReadState(std::span<const uint8_t> buffer, int32_t& offset) {
    if (offset < 0 || int64_t{offset} + kStateSize > static_cast<int64_t>(buffer.size()))
        throw EZODException::CreateFmt(kErrRecordStateRead, "Invalid record manager state at offset %d", offset);
    ChangeCounter = LoadLE<int32_t>(buffer.data() + offset);
    RecordCount = LoadLE<int32_t>(buffer.data() + offset + 4);
    offset += kStateSize;
    NewReadEpoch();
}

void TZODDiskRecordManager::WriteState(std::span<uint8_t> buffer, int32_t& offset) const {
    if (offset < 0 || int64_t{offset} + kStateSize > static_cast<int64_t>(buffer.size()))
        throw EZODException::CreateFmt(kErrRecordStateWrite, "No room for the record manager state at offset %d",
                                       offset);
    StoreLE<int32_t>(buffer.data() + offset, ChangeCounter);
    StoreLE<int32_t>(buffer.data() + offset + 4, static_cast<int32_t>(static_cast<uint32_t>(RecordCount)));
    offset += kStateSize;
}

void TZODDiskRecordManager::LoadPageIndexRoot(platform::TStream& stream) {
    std::array<uint8_t, 4> bytes{};
    LoadDataFromStream(bytes.data(), static_cast<int32_t>(bytes.size()), stream, kErrRecordPageIndexRootRead);
    pageIndex_.SetRootPageNo(LoadLE<int32_t>(bytes.data()));
    NewReadEpoch();
}

void TZODDiskRecordManager::SavePageIndexRoot(platform::TStream& stream) const {
    std::array<uint8_t, 4> bytes{};
    StoreLE<int32_t>(bytes.data(), pageIndex_.RootPageNo());
    SaveDataToStream(bytes.data(), static_cast<int32_t>(bytes.size()), stream, kErrRecordPageIndexRootWrite);
}

void TZODDiskRecordManager::CreatePageIndex(int32_t sessionID) {
    NewReadEpoch();
    pageIndex_.CreateTree(sessionID);
}

void TZODDiskRecordManager::DropStorage(int32_t sessionID) {
    EmptyTable(sessionID);
    pageIndex_.DropTree(sessionID);
}

bool TZODDiskRecordManager::IsTableRecordPage(TZODPage& page) {
    // The held page's header stays as it is while it is held (a change or
    // re-read of the page takes it anew): it is examined once.
    const bool held = &page == held_.Page;
    if (held && held_.TableRecordPage != 0) return held_.TableRecordPage > 0;
    const bool answer = checks_.AcceptAnyRecordPage() ||
                        (HasPageHeader(page) && page.PageVersion() <= kLastLivePageVersion &&
                         page.PageType() == RecordPageType && OwnerOf(page) == tableID_);
    if (held) held_.TableRecordPage = answer ? 1 : -1;
    return answer;
}

int32_t TZODDiskRecordManager::LastPageNo(int32_t sessionID) {
    int32_t pageNo = -1;
    if (pageIndex_.RootPageNo() == -1 || !pageIndex_.LastPage(sessionID, pageNo)) return -1;
    return pageNo;
}

// ---- Changes ---------------------------------------------------------------

void TZODDiskRecordManager::EmptyTable(int32_t sessionID) {
    DropHeldPage();
    if (pageIndex_.RootPageNo() != -1) {
        TZODKeyPath path;
        if (pageIndex_.First(sessionID, path)) {
            do pageManager_.FreePage(sessionID, pageIndex_.GetKey(sessionID, path));
            while (pageIndex_.Next(sessionID, path));
        }
        pageIndex_.EmptyTree(sessionID);
    }
    RecordCount = 0;
    CountChange();
}

bool TZODDiskRecordManager::InsertRecord(int32_t sessionID, const uint8_t* buffer, TZODRecordID& recordID) {
    DropHeldPage();
    if (buffer == nullptr || recordsPerPage_ == 0) return false;
    try {
        fieldManager_.MemoryToData(buffer, workBuffer_.get());
        int32_t pageNo = -1;
        const bool isNew = !pageIndex_.FindPageWithFreeSlot(sessionID, pageNo);
        TZODRecordID added;
        {
            PageHolder page(pageManager_, isNew ? pageManager_.AddPage(sessionID, RecordPageType)
                                                : pageManager_.GetPage(sessionID, pageNo, true, RecordPageType));
            try {
                if (isNew) {
                    pageNo = (*page).PageNo();
                    if (HasPageHeader(*page)) page_header::SetOwnerTableID(HeaderOf(*page), tableID_);
                    // The storage may hand out a page that held anything
                    // before: no slot of a new page holds a record.
                    std::memset((*page).DataArea(), 0,
                                static_cast<size_t>(TZODSmallRecordPage::BitmapSizeFor(recordsPerPage_)));
                }
                TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
                records.AddRecord(Work(), added);
            } catch (...) {
                if (isNew) pageManager_.FreePage(sessionID, pageNo);
                throw;
            }
            page.Release();
        }
        try {
            pageIndex_.AddRecordToPage(sessionID, pageNo, 1);
        } catch (...) {
            // Give the slot (and a new page) back, so that the page holds
            // no record that the index and RecordCount do not know of.
            if (isNew) {
                pageManager_.FreePage(sessionID, pageNo);
            } else {
                PageHolder page(pageManager_, pageManager_.GetPage(sessionID, pageNo, true, RecordPageType));
                TZODSmallRecordPage(*page, recordsPerPage_, diskRecordSize_).RemoveRecord(added);
            }
            throw;
        }
        ++RecordCount;
        CountChange();
        recordID = added;
        return true;
    } catch (...) {
        return false;
    }
}

bool TZODDiskRecordManager::UpdateRecord(int32_t sessionID, const uint8_t* buffer, const TZODRecordID& recordID) {
    DropHeldPage();
    if (buffer == nullptr || recordsPerPage_ == 0) return false;
    PageHolder page(pageManager_, pageManager_.GetPage(sessionID, recordID.PageNo(), true, RecordPageType));
    // A stale identifier may name a record page of another table.
    if (!IsTableRecordPage(*page)) return false;
    fieldManager_.MemoryToData(buffer, workBuffer_.get());
    TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
    if (!records.ReplaceRecord(Work(), recordID)) return false;
    CountChange();
    return true;
}

bool TZODDiskRecordManager::DeleteRecord(int32_t sessionID, TZODRecordID& recordID) {
    DropHeldPage();
    if (recordsPerPage_ == 0) return false;
    const int32_t pageNo = recordID.PageNo();
    int64_t left = 0;
    {
        PageHolder page(pageManager_, pageManager_.GetPage(sessionID, pageNo, true, RecordPageType));
        if (!IsTableRecordPage(*page)) return false;
        TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
        if (!records.RemoveRecord(recordID)) return false;
        left = records.CountRecords();
    }
    // The index first: when it fails the page is not freed, and the caller
    // cancels the session's changes.
    pageIndex_.SetPageRecordCount(sessionID, pageNo, static_cast<int32_t>(left));
    if (left == 0) pageManager_.FreePage(sessionID, pageNo);
    --RecordCount;
    CountChange();
    return true;
}

// ---- Navigation -----------------------------------------------------------

void TZODDiskRecordManager::Found(const TZODSmallRecordPage& page, const TZODRecordID& recordID,
                                  int32_t unreadableCode, TZODNavigation& navigation) {
    // Straight from the slot into the caller's layout: one copy.
    const uint8_t* stored = page.RecordBytes(recordID);
    if (stored == nullptr) throw EZODException(unreadableCode, "Record not found");
    if (navigation.Buffer != nullptr) fieldManager_.DataToMemory(stored, navigation.Buffer);
    navigation.RecordID = recordID;
    navigation.IsBOF = false;
    navigation.IsEOF = false;
    navigation.Result = nrFound;
}

void TZODDiskRecordManager::FirstInTable(int32_t sessionID, TZODNavigation& navigation) {
    int32_t pageNo = -1;
    if (!pageIndex_.FirstPage(sessionID, pageNo)) return navigation.RanOffEnd();
    PageHolder page(pageManager_);
    ReadPage(sessionID, pageNo, RecordPageType, page);
    TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
    TZODRecordID first;
    records.FirstRecord(first);
    Found(records, first, kErrRecordNextPage, navigation);
}

void TZODDiskRecordManager::LastInTable(int32_t sessionID, TZODNavigation& navigation) {
    int32_t pageNo = -1;
    if (!pageIndex_.LastPage(sessionID, pageNo)) return navigation.RanOffStart();
    PageHolder page(pageManager_);
    ReadPage(sessionID, pageNo, RecordPageType, page);
    TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
    TZODRecordID last;
    records.LastRecord(last);
    Found(records, last, kErrRecordPriorPage, navigation);
}

TZODDiskRecordManager::Neighbour TZODDiskRecordManager::NeighbourPage(int32_t sessionID, int32_t pageNo,
                                                                      bool forward, bool pageIsEmpty,
                                                                      int32_t& neighbour) {
    TZODKeyPath& path = lastStep_.Path;
    const bool kept = lastStep_.PageNo == pageNo && lastStep_.SessionID == sessionID && lastStep_.Epoch == readEpoch_ &&
                      lastStep_.RootPageNo == pageIndex_.RootPageNo();
    // Whatever happens below, the position is taken anew next time unless
    // this step completes.
    lastStep_.PageNo = -1;
    if (!kept || !pageIndex_.StepWithinLeaf(sessionID, path, pageNo, forward, neighbour)) {
        if (!pageIndex_.FindPage(sessionID, pageNo, path)) {
            if (pageIsEmpty) return Neighbour::Unlisted;
            throw EZODException(forward ? kErrPageIndexNextUnknown : kErrPageIndexPriorUnknown,
                                "Invalid page number");
        }
        if (!(forward ? pageIndex_.Next(sessionID, path) : pageIndex_.Prior(sessionID, path))) return Neighbour::None;
        neighbour = pageIndex_.GetKey(sessionID, path);
    }
    lastStep_.SessionID = sessionID;
    lastStep_.Epoch = readEpoch_;
    lastStep_.RootPageNo = pageIndex_.RootPageNo();
    lastStep_.PageNo = neighbour;
    return Neighbour::Found;
}

void TZODDiskRecordManager::NextRecord(int32_t sessionID, TZODNavigation& navigation) {
    const int32_t pageNo = navigation.RecordID.PageNo();
    int32_t nextPageNo = -1;
    {
        PageHolder page(pageManager_);
        ReadPage(sessionID, pageNo, TZODPageManager::AnyPageType, page);
        // A page freed since, or reused by another table: nothing follows.
        if (!IsTableRecordPage(*page)) return navigation.RanOffEnd();
        TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
        TZODRecordID next = navigation.RecordID;
        if (records.NextRecord(next)) return Found(records, next, kErrRecordNextOnPage, navigation);
        if (NeighbourPage(sessionID, pageNo, true, records.CountRecords() == 0, nextPageNo) != Neighbour::Found)
            return navigation.RanOffEnd();
    }
    PageHolder page(pageManager_);
    ReadPage(sessionID, nextPageNo, RecordPageType, page);
    TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
    TZODRecordID first;
    records.FirstRecord(first);
    Found(records, first, kErrRecordNextPage, navigation);
}

void TZODDiskRecordManager::PriorRecord(int32_t sessionID, TZODNavigation& navigation) {
    const int32_t pageNo = navigation.RecordID.PageNo();
    int32_t priorPageNo = -1;
    {
        PageHolder page(pageManager_);
        ReadPage(sessionID, pageNo, TZODPageManager::AnyPageType, page);
        Neighbour neighbour = Neighbour::Unlisted;
        if (IsTableRecordPage(*page)) {
            TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
            TZODRecordID prior = navigation.RecordID;
            if (records.PriorRecord(prior)) return Found(records, prior, kErrRecordPriorOnPage, navigation);
            neighbour = NeighbourPage(sessionID, pageNo, false, records.CountRecords() == 0, priorPageNo);
            if (neighbour == Neighbour::None) return navigation.RanOffStart();
        }
        // A page freed since, or reused by another table: back from the end.
        if (neighbour == Neighbour::Unlisted) {
            page.Release();
            return LastInTable(sessionID, navigation);
        }
    }
    PageHolder page(pageManager_);
    ReadPage(sessionID, priorPageNo, RecordPageType, page);
    TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
    TZODRecordID last;
    records.LastRecord(last);
    Found(records, last, kErrRecordPriorPage, navigation);
}

void TZODDiskRecordManager::GetRecord(int32_t sessionID, TZODNavigation& navigation) {
    if (RecordCount == 0) return navigation.RanOffEnd();
    const uint8_t mode = navigation.Mode;
    if (recordsPerPage_ == 0 || (mode != nmCurrent && mode != nmNext && mode != nmPrior)) {
        navigation.Result = nrRecordNotFound;
        return;
    }
    if (navigation.IsBOF) {
        if (mode == nmNext) return FirstInTable(sessionID, navigation);
        if (mode == nmPrior) return navigation.RanOffStart();
        navigation.Result = nrRecordNotFound;
        return;
    }
    if (navigation.IsEOF) {
        if (mode == nmPrior) return LastInTable(sessionID, navigation);
        if (mode == nmNext) return navigation.RanOffEnd();
        navigation.Result = nrRecordNotFound;
        return;
    }
    if (mode == nmNext) return NextRecord(sessionID, navigation);
    if (mode == nmPrior) return PriorRecord(sessionID, navigation);

    PageHolder page(pageManager_);
    ReadPage(sessionID, navigation.RecordID.PageNo(), TZODPageManager::AnyPageType, page);
    if (IsTableRecordPage(*page)) {
        TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
        if (records.IsOccupied(navigation.RecordID.SlotNo()))
            return Found(records, navigation.RecordID, kErrRecordNextOnPage, navigation);
    }
    navigation.Result = nrRecordNotFound;
}

void TZODDiskRecordManager::CollectFollowing(int32_t sessionID, const TZODRecordID& after, TZODDiskReadBatch& batch) {
    if (recordsPerPage_ == 0 || RecordCount == 0) return;
    int32_t pageNo = after.PageNo();
    bool firstPage = true;
    while (!batch.Full()) {
        int32_t nextPageNo = -1;
        {
            PageHolder page(pageManager_, pageManager_.GetPage(sessionID, pageNo, true, TZODPageManager::AnyPageType));
            if (!IsTableRecordPage(*page)) return;
            TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
            TZODRecordID id = after;
            bool has = false;
            if (firstPage) {
                has = records.NextRecord(id);
            } else if (records.CountRecords() > 0) {
                records.FirstRecord(id);
                has = true;
            }
            while (has) {
                const uint8_t* stored = records.RecordBytes(id);
                if (stored == nullptr) return;
                batch.Add(id, stored);
                if (batch.Full()) return;
                has = records.NextRecord(id);
            }
            if (NeighbourPage(sessionID, pageNo, true, records.CountRecords() == 0, nextPageNo) != Neighbour::Found)
                return;
        }
        pageNo = nextPageNo;
        firstPage = false;
    }
}

bool TZODDiskRecordManager::CollectRecord(int32_t sessionID, const TZODRecordID& recordID, TZODDiskReadBatch& batch) {
    if (recordsPerPage_ == 0 || RecordCount == 0 || batch.Full()) return false;
    PageHolder page(pageManager_,
                    pageManager_.GetPage(sessionID, recordID.PageNo(), true, TZODPageManager::AnyPageType));
    if (!IsTableRecordPage(*page)) return false;
    const TZODSmallRecordPage records(*page, recordsPerPage_, diskRecordSize_);
    const uint8_t* stored = records.RecordBytes(recordID);
    if (stored == nullptr) return false;
    batch.Add(recordID, stored);
    return true;
}

int TZODDiskRecordManager::CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b) const {
    if (a.PageNo() != b.PageNo()) return a.PageNo() > b.PageNo() ? 1 : -1;
    if (a.SlotNo() != b.SlotNo()) return a.SlotNo() > b.SlotNo() ? 1 : -1;
    return 0;
}

int64_t TZODDiskRecordManager::GetApproxRecNo(int32_t /*sessionID*/, const TZODRecordID& /*recordID*/) {
    return RecordCount / 2;
}

// ---- Record numbers ----------------------------------------------------------

void TZODDiskRecordManager::SetRecNo(int32_t sessionID, TZODRecordID& recordID, int64_t recNo) {
    if (recNo < 1) throw EZODException(kErrRecordPageNoOrdinal, "Record not found");
    int32_t pageNo = -1;
    int32_t ordinal = -1;
    pageIndex_.GetPageOfRecNo(sessionID, pageNo, recNo - 1, ordinal);
    PageHolder page(pageManager_, pageManager_.GetPage(sessionID, pageNo, true, RecordPageType));
    TZODSmallRecordPage(*page, recordsPerPage_, diskRecordSize_).RecordByOrdinal(ordinal, recordID);
}

int64_t TZODDiskRecordManager::GetRecNo(int32_t sessionID, const TZODRecordID& recordID) {
    const int32_t pageNo = recordID.PageNo();
    int32_t ordinal = 0;
    {
        PageHolder page(pageManager_, pageManager_.GetPage(sessionID, pageNo, true, RecordPageType));
        ordinal = TZODSmallRecordPage(*page, recordsPerPage_, diskRecordSize_).OrdinalOf(recordID);
    }
    int64_t recNo = 0;
    pageIndex_.GetRecNoOfRecord(sessionID, pageNo, ordinal, recNo);
    return recNo + 1;
}

// ---- Damage ----------------------------------------------------------------

int64_t TZODDiskRecordManager::CountOwnRecords(int32_t sessionID, int32_t pageNo) {
    PageHolder page(pageManager_, pageManager_.GetPage(sessionID, pageNo, true, RecordPageType));
    if (OwnerOf(*page) != tableID_ || !IsTableRecordPage(*page) ||
        !checks_.IsPageInUse(pageNo))
        return 0;
    return TZODSmallRecordPage(*page, recordsPerPage_, diskRecordSize_).CountRecords();
}

void TZODDiskRecordManager::RepairPageIndex(int32_t sessionID) {
    NewReadEpoch();
    pageIndex_.CreateTree(sessionID);
    RecordCount = 0;
    const int32_t pageCount = pageManager_.GetTotalPageCount();
    for (int32_t pageNo = 1; pageNo < pageCount; ++pageNo) {
        int64_t count = 0;
        try {
            count = CountOwnRecords(sessionID, pageNo);
        } catch (...) {
            continue; // unreadable, of another type, or damaged: not the table's
        }
        if (count == 0) continue;
        pageIndex_.AddRecordToPage(sessionID, pageNo, static_cast<int32_t>(count));
        RecordCount += count;
    }
}

void TZODDiskRecordManager::VerifyPageIndex(int32_t sessionID) {
    pageIndex_.CheckRecordCount(sessionID, static_cast<int32_t>(RecordCount));
}

} // namespace zod
