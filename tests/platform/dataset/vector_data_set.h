// VectorDataSet: a small in-memory descendant of TDataSet for the tests.
// Its records live in a std::vector in insertion order; a bookmark is the
// record's id (4 bytes), which survives inserts and deletes around it.
// It filters with OnFilterRecord and a one-term filter text
// ("Field=Value", "*" at the end of Value for a prefix unless
// foNoPartialCompare), follows a master through a TMasterDataLink (detail
// fields equal to master fields), implements Locate, Lookup, FindRecord,
// RecNo and BLOB streams, and can be told to refuse the next posts, edits
// or deletes to exercise the error events.
//
// Record buffer layout: for each field definition a null flag byte (1 = has
// a value) and the field's stored form (BLOB contents are kept beside the
// buffer); then the record id (int32) and the bookmark flag (1 byte); then
// the calculated-field area.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field_factory.h"
#include "platform/dataset/master_data_link.h"
#include "platform/dataset/memory_blob_stream.h"
#include "platform/dataset/variant_values.h"
#include "platform/text/ansi_case.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

// Stores records in memory and supplies the cursor, buffer and field access that TDataSet calls
// for. Stored rows and record buffers are separate: GetRecord moves the cursor and copies a row
// into a buffer, field writes change the active buffer only, and InternalPost copies it back.
// Filters, master links and searches test a row by loading it into a scratch buffer and reading it
// through the normal field objects. InternalOpen works out the record layout that buffers,
// bookmarks and field access depend on, so it has to run before any of them is used.
struct ColumnSpec {
    std::string name;
    TFieldType type;
    // Length for text and byte types, number of decimals for ftBCD; types without a size leave it
    // at 0.
    int size = 0;
    bool required = false;
};

// One cursor position serves ring fetches, searches and edits alike. It runs from -1, before the
// first row, to the number of rows, after the last one.
class VectorDataSet : public TDataSet {
public:
    explicit VectorDataSet(std::vector<ColumnSpec> columns, TComponent* owner = nullptr)
        : TDataSet(owner), columns_(std::move(columns)), masterLink_(*this) {
        // A master that moves and a link that is switched off are handled the same way: start
        // again at the first row that now qualifies.
        masterLink_.OnMasterChange = [this] { FollowMaster(); };
        masterLink_.OnMasterDisable = [this] { FollowMaster(); };
    }
    // Closes here, while the overrides and the members they use still exist; in the base
    // destructor virtual calls would no longer reach this class.
    ~VectorDataSet() override { Close(); }

    // ---- Test controls --------------------------------------------------
    // The next `n` posts / edits / deletes raise EDatabaseError.
    int failPosts = 0;
    int failEdits = 0;
    int failDeletes = 0;
    bool readOnly = false;
    // Messages of the exceptions routed to InternalHandleException.
    std::vector<std::string> handledErrors;
    // Calls of InternalPost that stored a record.
    int storedPosts = 0;

    // Counts every stored row, whatever the filter or master link hides; GetRecordCount counts
    // only the accepted ones.
    int StoredRecordCount() const { return static_cast<int>(rows_.size()); }

    // Opens when closed and appends the rows (values by field position).
    void Load(const std::vector<std::vector<Variant>>& rows) {
        if (!Active()) Open();
        DisableControls();
        for (const auto& row : rows) AppendRecord(row);
        EnableControls();
        First();
    }

    // Master/detail: this data set shows the records whose `detailFields`
    // equal the master's `masterFields`.
    void SetMaster(TDataSource* source, std::string masterFields, std::string detailFields) {
        // Set before the link changes, because link events can lead to FollowMaster, and the row
        // test behind it reads detailFields_.
        detailFields_ = std::move(detailFields);
        masterLink_.SetDataSource(source);
        masterLink_.SetFieldNames(std::move(masterFields));
    }
    TDataSource* GetDataSource() const override { return masterLink_.DataSource(); }

    // ---- Filters ----------------------------------------------------------
    void SetFilterText(std::string text) override {
        TDataSet::SetFilterText(std::move(text));
        if (Active() && Filtered()) First();
    }
    void SetFiltered(bool value) override {
        // Done before the flag changes, since the flag decides which rows Accepts lets through.
        if (Active()) CheckBrowseMode();
        TDataSet::SetFiltered(value);
        // Turning the filter on or off changes the visible rows either way, so both cases
        // reposition.
        if (Active()) First();
    }
    void SetOnFilterRecord(TFilterRecordEvent handler) override {
        TDataSet::SetOnFilterRecord(std::move(handler));
        if (Active() && Filtered()) First();
    }

    // ---- Searches ----------------------------------------------------------
    using TDataSet::Locate;
    bool Locate(std::string_view keyFields, std::span<const Variant> keyValues, TLocateOptions options) override {
        CheckBrowseMode();
        DoBeforeScroll();
        // The search reads rows through scratch buffers and leaves cursor_ alone, so a miss keeps
        // the current record. The before-scroll event has already run by then; the after-scroll
        // event follows only a hit.
        const int row = FindMatch(keyFields, keyValues, options);
        if (row < 0) return false;
        cursor_ = row;
        Resync(rmExact | rmCenter);
        DoAfterScroll();
        return true;
    }

    Variant Lookup(std::string_view keyFields, std::span<const Variant> keyValues,
                   std::string_view resultField) override {
        // Options 0 means full, case-sensitive comparison. Neither the cursor nor the scroll
        // events are involved, and a null result may mean either no match or a null value in the
        // matching row.
        const int row = FindMatch(keyFields, keyValues, 0);
        if (row < 0) return Variant::Null();
        return ReadFromRow(row, [&] { return FieldByName(resultField).AsVariant(); });
    }

    bool BookmarkValid(const TBookmark& bookmark) override {
        // The size is tested first because IdOf reads 4 bytes. Ids are not reused, so the bookmark
        // of a deleted row stays invalid.
        return bookmark.size() == 4 && IndexOfId(IdOf(bookmark.data())) >= 0;
    }

    int CompareBookmarks(const TBookmark& a, const TBookmark& b) override {
        // Two empty bookmarks are equal, and a single empty one sorts after the other.
        if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
        const int ia = IndexOfId(IdOf(a.data()));
        const int ib = IndexOfId(IdOf(b.data()));
        // Compares row positions, not ids: a row inserted later has a higher id but may stand
        // earlier. A bookmark whose row is gone has position -1 and sorts before existing rows.
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    }

    std::unique_ptr<TStream> CreateBlobStream(TField& field, TBlobStreamMode mode) override {
        auto* blob = dynamic_cast<TBlobField*>(&field);
        // Only fields with a number have a place in the blobs list, which is indexed by column.
        if (blob == nullptr || field.FieldNo() <= 0) DatabaseError(db_text::kNotApplicable, this);
        if (mode != bmRead && State() != dsEdit && State() != dsInsert) DatabaseError(db_text::kNotEditing, this);
        const TRecordBuffer buffer = GetActiveRecordBuffer();
        if (buffer == nullptr) DatabaseError(db_text::kDataSetEmpty, this);
        const int column = field.FieldNo() - 1;
        // The stream works on its own copy; the buffer's content changes only when the function
        // passed below is called.
        std::vector<uint8_t> content = slots_.at(buffer).blobs[static_cast<size_t>(column)];
        return std::make_unique<TMemoryBlobStream>(*blob, mode, std::move(content),
                                                   [this, buffer, column](std::span<const uint8_t> bytes) {
                                                       // The buffer must still be allocated when this runs,
                                                       // since at() throws for an address that is no longer
                                                       // in slots_.
                                                       slots_.at(buffer).blobs[static_cast<size_t>(column)].assign(
                                                           bytes.begin(), bytes.end());
                                                       // Keeps the null flag in step with the content: a
                                                       // BLOB written with no bytes reads as null.
                                                       buffer[offsets_[static_cast<size_t>(column)]] =
                                                           bytes.empty() ? 0 : 1;
                                                   });
    }

    // ---- Field data ----------------------------------------------------------
    bool GetFieldData(TField& field, void* out) override {
        const TRecordBuffer buffer = GetActiveRecordBuffer();
        if (buffer == nullptr) return false;
        const uint8_t* at = FieldArea(field, buffer);
        if (at[0] == 0) return false;
        // A null `out` only asks whether there is a value. BLOB fields have a data size of 0, so
        // for them the flag is the whole answer and the content comes from CreateBlobStream.
        if (out != nullptr && field.DataSize() > 0) std::memcpy(out, at + 1, static_cast<size_t>(field.DataSize()));
        return true;
    }

    void SetFieldData(TField& field, const void* in) override {
        CheckFieldWrite(field);
        const TRecordBuffer buffer = GetActiveRecordBuffer();
        if (buffer == nullptr) DatabaseError(db_text::kNotEditing, this);
        // Runs before any byte is changed, so a value refused by an exception leaves the buffer as
        // it was.
        if (field.FieldKind() == fkData) field.Validate(in);
        uint8_t* at = FieldArea(field, buffer);
        at[0] = in != nullptr ? 1 : 0;
        if (field.DataSize() > 0) {
            if (in != nullptr)
                std::memcpy(at + 1, in, static_cast<size_t>(field.DataSize()));
            else
                std::memset(at + 1, 0, static_cast<size_t>(field.DataSize()));
        }
        // BLOB content lies outside the buffer, so zeroing the field's bytes does not reach it.
        if (in == nullptr && field.IsBlob() && field.FieldNo() > 0)
            slots_.at(buffer).blobs[static_cast<size_t>(field.FieldNo() - 1)].clear();
        // Values written while calculating or filtering are not edits by the user, so they raise
        // no field-change event.
        if (State() != dsCalcFields && State() != dsFilter && State() != dsNewValue)
            DataEvent(deFieldChange, reinterpret_cast<intptr_t>(&field));
    }

    TRecordBuffer GetActiveRecordBuffer() override {
        // While old values are being read, fields are pointed at the copy InternalEdit made. With
        // no edit open the active buffer serves.
        if (State() == dsOldValue) return oldBuffer_ != nullptr ? oldBuffer_ : ActiveBuffer();
        return TDataSet::GetActiveRecordBuffer();
    }

    Variant GetStateFieldValue(TDataSetState state, TField& field) override {
        // An inserted record has no earlier values. Without this line the fallback in
        // GetActiveRecordBuffer would offer the new value as the old one.
        if (state == dsOldValue && TDataSet::State() == dsInsert) return Variant::Null();
        return TDataSet::GetStateFieldValue(state, field);
    }

    // The ring as the tests inspect it.
    int RingRecordCount() const { return BufferedRecordCount(); }
    int RingActiveRecord() const { return ActiveRecord(); }

protected:
    // ---- Buffers -------------------------------------------------------------
    TRecordBuffer AllocRecordBuffer() override {
        Slot slot;
        slot.bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(BufferSize()));
        std::memset(slot.bytes.get(), 0, static_cast<size_t>(BufferSize()));
        slot.blobs.resize(columns_.size());
        const TRecordBuffer buffer = slot.bytes.get();
        // The address of the bytes is the key, so any buffer pointer leads to its BLOB contents.
        // Moving the slot into the map does not move the bytes.
        slots_.emplace(buffer, std::move(slot));
        return buffer;
    }
    void FreeRecordBuffer(TRecordBuffer& buffer) override {
        // Releases the bytes together with the BLOB contents; the pointer must not be used as a
        // key afterwards.
        slots_.erase(buffer);
        buffer = nullptr;
    }
    void GetBookmarkData(TRecordBuffer buffer, void* data) override {
        std::memcpy(data, buffer + recordSize_, 4);
    }
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override {
        return static_cast<TBookmarkFlag>(buffer[recordSize_ + 4]);
    }
    void SetBookmarkData(TRecordBuffer buffer, const void* data) override {
        std::memcpy(buffer + recordSize_, data, 4);
    }
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override {
        buffer[recordSize_ + 4] = static_cast<uint8_t>(flag);
    }
    int GetRecordSize() override { return recordSize_; }
    void ClearCalcFields(TRecordBuffer buffer) override {
        std::memset(buffer + recordSize_ + 5, 0, static_cast<size_t>(CalcFieldsSize()));
    }

    // ---- Cursor ------------------------------------------------------------------
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override {
        (void)doCheck;
        const int count = static_cast<int>(rows_.size());
        switch (mode) {
        case gmCurrent:
            if (cursor_ < 0) return grBOF;
            if (cursor_ >= count) return grEOF;
            // The row exists but no longer qualifies, for instance after an edit that takes it out
            // of the filter.
            if (!Accepts(cursor_)) return grError;
            break;
        case gmNext: {
            int i = std::max(cursor_ + 1, 0);
            while (i < count && !Accepts(i)) ++i;
            // Stops at count when no row is left. With three rows of which only row 1 qualifies,
            // the first gmNext from -1 goes to 1 and the second to 3 with grEOF; a gmPrior from
            // there finds row 1 again.
            cursor_ = std::min(i, count);
            if (i >= count) return grEOF;
            break;
        }
        case gmPrior: {
            // Limited to the last row, so that a cursor standing past the end still begins on a
            // valid index.
            int i = std::min(cursor_ - 1, count - 1);
            while (i >= 0 && !Accepts(i)) --i;
            cursor_ = std::max(i, -1);
            if (i < 0) return grBOF;
            break;
        }
        }
        FillBuffer(buffer, cursor_);
        SetBookmarkFlag(buffer, bfCurrent);
        // Buffers are reused, and FillBuffer does not touch the calculated area. Clearing it first
        // keeps values of the previous record from showing through.
        ClearCalcFields(buffer);
        GetCalcFields(buffer);
        return grOK;
    }

    // Stands before the first row, not on it, so that the next gmNext returns the first accepted
    // row. InternalLast mirrors this for gmPrior.
    void InternalFirst() override { cursor_ = -1; }
    void InternalLast() override { cursor_ = static_cast<int>(rows_.size()); }
    void InternalGotoBookmark(const void* bookmark) override {
        const int index = IndexOfId(IdOf(bookmark));
        // An unknown id goes past the end, so a following gmCurrent reports grEOF instead of
        // returning some other record.
        cursor_ = index >= 0 ? index : static_cast<int>(rows_.size());
    }
    // The record id in the buffer has the same 4-byte form as a bookmark, so its address can be
    // passed as one.
    void InternalSetToRecord(TRecordBuffer buffer) override { InternalGotoBookmark(buffer + recordSize_); }
    void InternalHandleException() override {
        try {
            // Rethrows the exception being handled, so this may be called only from inside a catch
            // block. Anything not derived from std::exception passes on to the caller.
            throw;
        } catch (const std::exception& e) {
            handledErrors.emplace_back(e.what());
        }
    }
    void InternalInitFieldDefs() override {
        // Definition names must be unique, so a second call without clearing would fail on the
        // first column.
        FieldDefs().Clear();
        for (const ColumnSpec& c : columns_) FieldDefs().Add(c.name, c.type, c.size, c.required);
    }
    void InternalInitRecord(TRecordBuffer buffer) override {
        // Zero flags make every stored field null. The id, bookmark flag and calculated area lie
        // behind recordSize_ and are not touched.
        std::memset(buffer, 0, static_cast<size_t>(recordSize_));
        for (auto& blob : slots_.at(buffer).blobs) blob.clear();
    }
    void InternalOpen() override {
        InternalInitFieldDefs();
        FieldDefs().SetUpdated(true);
        offsets_.clear();
        recordSize_ = 0;
        for (const auto& def : FieldDefs()) {
            offsets_.push_back(recordSize_);
            // A temporary field object is created only to learn the stored size. With a 4-byte
            // date followed by a string of 10 characters (11 bytes), the offsets are 0 and 5 and
            // the record size is 17, counting one flag byte per field.
            recordSize_ += 1 + CreateFieldForType(def->DataType, def->Size)->DataSize();
        }
        SetBookmarkSize(4);
        OpenFields();
        cursor_ = -1;
        open_ = true;
    }
    // The rows stay, so the data set can be opened again with its records.
    void InternalClose() override {
        CloseFields();
        open_ = false;
        oldBuffer_ = nullptr;
        oldCopy_.clear();
    }
    bool IsCursorOpen() const override { return open_; }
    bool GetCanModify() const override { return !readOnly; }

    // ---- Editing ---------------------------------------------------------------
    void InternalEdit() override {
        // Refuses before anything is copied, so a failed edit leaves no old values behind.
        if (failEdits > 0) {
            --failEdits;
            DatabaseError("Record locked by another user", this);
        }
        oldCopy_.assign(ActiveBuffer(), ActiveBuffer() + BufferSize());
        oldBlobs_ = slots_.at(ActiveBuffer()).blobs;
        oldBuffer_ = oldCopy_.data();
    }
    void InternalCancel() override {
        // The pointer leads into oldCopy_, so it is reset before the vector is cleared.
        oldBuffer_ = nullptr;
        oldCopy_.clear();
    }
    void InternalPost() override {
        // Runs first, so a post refused by the base class does not use up one of the failPosts.
        TDataSet::InternalPost();
        // Thrown before rows_ changes: the stored record is intact, and the edited buffer can be
        // posted again.
        if (failPosts > 0) {
            --failPosts;
            DatabaseError("Key violation", this);
        }
        const TRecordBuffer buffer = ActiveBuffer();
        if (State() == dsEdit) {
            // Relies on cursor_ standing on the record being edited; the id is not compared.
            StoreRow(rows_[static_cast<size_t>(cursor_)], buffer);
        } else {
            // A buffer flagged bfEOF came from an append. With the cursor before the first row
            // there is no row to insert in front of, so that case appends as well.
            const bool append = GetBookmarkFlag(buffer) == bfEOF || cursor_ < 0;
            InternalAddRecord(buffer, append);
        }
        oldBuffer_ = nullptr;
        oldCopy_.clear();
        // Reached by edits and inserts alike, and not by refused posts.
        ++storedPosts;
    }
    void InternalAddRecord(TRecordBuffer buffer, bool append) override {
        Row row;
        row.id = nextId_++;
        StoreRow(row, buffer);
        const int count = static_cast<int>(rows_.size());
        // An insert takes the place of the cursor row and pushes it back: with three rows and
        // cursor_ 1 the new row gets index 1, and the old one moves to 2. Appending gives index 3.
        const int at = append ? count : std::clamp(cursor_, 0, count);
        rows_.insert(rows_.begin() + at, std::move(row));
        cursor_ = at;
    }
    void InternalDelete() override {
        if (failDeletes > 0) {
            --failDeletes;
            DatabaseError("Record locked by another user", this);
        }
        // Needs cursor_ on an existing row. Afterwards the same index names the following row, or
        // equals the row count if the last one was deleted.
        rows_.erase(rows_.begin() + cursor_);
    }

    int GetRecNo() override {
        // While calculated fields are being worked out, the record in question is in the
        // calculation buffer, not the active one.
        const TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
        if (State() == dsInsert || buffer == nullptr) return -1;
        const int index = IndexOfId(IdOf(buffer + recordSize_));
        int number = 0;
        // The number is the 1-based place among accepted rows: if rows 0 and 2 qualify, row 2 is
        // record 2. Each call tests the rows again, including any filter handler.
        for (int i = 0; i <= index; ++i)
            if (Accepts(i)) ++number;
        return index < 0 ? -1 : number;
    }
    int GetRecordCount() override {
        int count = 0;
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
            if (Accepts(i)) ++count;
        return count;
    }

public:
    void SetRecNo(int value) override {
        CheckBrowseMode();
        int number = 0;
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            // Rejected rows are skipped before the counter is raised, so only accepted rows are
            // numbered. A value out of range ends the loop without moving or raising scroll
            // events.
            if (!Accepts(i) || ++number != value) continue;
            DoBeforeScroll();
            cursor_ = i;
            Resync(rmExact | rmCenter);
            DoAfterScroll();
            return;
        }
    }

protected:
    bool FindRecord(bool restart, bool goForward) override {
        CheckBrowseMode();
        DoBeforeScroll();
        // Fetching for the ring can leave cursor_ on another row, so it is brought back to the
        // active record before the search steps from it.
        UpdateCursorPos();
        CursorPosChanged();
        const int count = static_cast<int>(rows_.size());
        int i = restart ? (goForward ? 0 : count - 1) : cursor_ + (goForward ? 1 : -1);
        for (; i >= 0 && i < count; i += goForward ? 1 : -1) {
            // Applies the filter even when Filtered() is false, unlike Accepts; this is how
            // matching records can be visited while all of them stay visible.
            if (!PassesMaster(i) || !PassesFilter(i)) continue;
            cursor_ = i;
            Resync(rmExact | rmCenter);
            DoAfterScroll();
            return true;
        }
        return false;
    }

private:
    struct Row {
        int32_t id = 0;
        // Null flags and stored forms only; the id is kept beside them and calculated values are
        // not stored.
        std::vector<uint8_t> data;
        std::vector<std::vector<uint8_t>> blobs;
    };
    struct Slot {
        std::unique_ptr<uint8_t[]> bytes;
        std::vector<std::vector<uint8_t>> blobs;
    };

    // The 5 stands for the 4 id bytes and the bookmark flag between the record and the calculated
    // area.
    int BufferSize() const { return recordSize_ + 5 + CalcFieldsSize(); }
    static int32_t IdOf(const void* bookmark) {
        int32_t id = 0;
        // Copied byte by byte, because the id may stand at any offset in a buffer and need not be
        // aligned.
        std::memcpy(&id, bookmark, 4);
        return id;
    }
    int IndexOfId(int32_t id) const {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].id == id) return static_cast<int>(i);
        return -1;
    }

    // Returns the address of the null flag; the value follows one byte later. Field numbers start
    // at 1, and fields without a number lie in the calculated area at their own offset.
    uint8_t* FieldArea(const TField& field, TRecordBuffer buffer) const {
        if (field.FieldNo() > 0) return buffer + offsets_[static_cast<size_t>(field.FieldNo() - 1)];
        return buffer + recordSize_ + 5 + field.Offset();
    }

    void FillBuffer(TRecordBuffer buffer, int index) {
        const Row& row = rows_[static_cast<size_t>(index)];
        std::memcpy(buffer, row.data.data(), static_cast<size_t>(recordSize_));
        std::memcpy(buffer + recordSize_, &row.id, 4);
        slots_.at(buffer).blobs = row.blobs;
    }

    void StoreRow(Row& row, TRecordBuffer buffer) {
        // The id is left out, so an edited row keeps its bookmarks.
        row.data.assign(buffer, buffer + recordSize_);
        row.blobs = slots_.at(buffer).blobs;
    }

    // Runs `read` with the fields reading row `index` (in dsFilter).
    template <typename Read>
    auto ReadFromRow(int index, Read read) -> decltype(read()) {
        // A separate buffer leaves the ring and cursor_ alone. Its calculated area is zero and is
        // not worked out here, so calculated fields read as null in filters and searches.
        const TRecordBuffer scratch = AllocRecordBuffer();
        FillBuffer(scratch, index);
        // Saved and put back rather than reset, so that one such read may take place inside
        // another.
        const TRecordBuffer savedFilter = FilterBuffer();
        SetFilterBuffer(scratch);
        const TDataSetState saved = SetTempState(dsFilter);
        struct Restore {
            VectorDataSet& self;
            TDataSetState state;
            TRecordBuffer filter;
            TRecordBuffer scratch;
            // A destructor restores the state even when `read` throws, and runs after the result
            // has been formed. State and filter buffer go back before the scratch buffer is freed,
            // so fields are not left pointing at released memory.
            ~Restore() {
                self.RestoreState(state);
                self.SetFilterBuffer(filter);
                TRecordBuffer b = scratch;
                self.FreeRecordBuffer(b);
            }
        } restore{*this, saved, savedFilter, scratch};
        return read();
    }

    bool PassesMaster(int index) {
        // Without an active link, or without master fields, every row belongs.
        if (!masterLink_.Active() || masterLink_.Fields().empty()) return true;
        const std::vector<TField*>& master = masterLink_.Fields();
        std::vector<Variant> wanted;
        // Master values are read once, before this data set switches to dsFilter for the row.
        for (TField* f : master) wanted.push_back(f->AsVariant());
        return ReadFromRow(index, [&] {
            const std::vector<TField*> detail = GetFieldList(detailFields_);
            // Fields are paired by position, and the shorter list decides how many are compared.
            // Values are compared as text, so a key may have different types on the two sides.
            for (size_t i = 0; i < detail.size() && i < wanted.size(); ++i)
                if (VarToText(detail[i]->AsVariant()) != VarToText(wanted[i])) return false;
            return true;
        });
    }

    bool PassesFilter(int index) {
        return ReadFromRow(index, [&] {
            bool accept = true;
            if (!Filter().empty()) accept = MatchesFilterText();
            // The handler is asked only about rows the filter text let through, and starts with
            // accept set to true.
            if (accept && OnFilterRecord()) {
                try {
                    OnFilterRecord()(*this, accept);
                } catch (...) {
                    // An exception in the handler is recorded and does not stop the fetch; the row
                    // keeps whatever accept held at that moment.
                    InternalHandleException();
                }
            }
            return accept;
        });
    }

    // The master test comes first, so filter handlers are not called for rows of another master
    // record.
    bool Accepts(int index) { return PassesMaster(index) && (!Filtered() || PassesFilter(index)); }

    // "Field=Value": equal text, or a prefix when Value ends in "*".
    bool MatchesFilterText() {
        const std::string& text = Filter();
        const size_t eq = text.find('=');
        // Text without "=" does not restrict anything.
        if (eq == std::string::npos) return true;
        std::string value = text.substr(eq + 1);
        std::string have = FieldByName(text.substr(0, eq)).AsString();
        if ((FilterOptions() & foCaseInsensitive) != 0) {
            value = AnsiUpperCase(value);
            have = AnsiUpperCase(have);
        }
        // "Name=Sm*" becomes the prefix "Sm" and accepts "Smith"; "Name=*" leaves an empty prefix
        // that accepts every row. With foNoPartialCompare the star is an ordinary character.
        if ((FilterOptions() & foNoPartialCompare) == 0 && !value.empty() && value.back() == '*') {
            value.pop_back();
            return have.compare(0, value.size(), value) == 0;
        }
        return have == value;
    }

    int FindMatch(std::string_view keyFields, std::span<const Variant> keyValues, TLocateOptions options) {
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            if (!Accepts(i)) continue;
            const bool match = ReadFromRow(i, [&] {
                const std::vector<TField*> fields = GetFieldList(keyFields);
                for (size_t k = 0; k < fields.size(); ++k) {
                    // Key fields without a value of their own are compared with null.
                    const Variant& want = k < keyValues.size() ? keyValues[k] : Variant::Null();
                    std::string have = fields[k]->AsString();
                    std::string wanted = VarToText(want);
                    if ((options & loCaseInsensitive) != 0) {
                        have = AnsiUpperCase(have);
                        wanted = AnsiUpperCase(wanted);
                    }
                    // With loPartialKey every key field is compared as a prefix, not just the last
                    // one.
                    const bool equal = (options & loPartialKey) != 0 ? have.compare(0, wanted.size(), wanted) == 0
                                                                      : have == wanted;
                    // Text alone cannot tell null from an empty string, so a null field matches
                    // only a null or empty variant, and a field with a value never does.
                    if (!equal || fields[k]->IsNull() != VarIsNullOrEmpty(want)) return false;
                }
                return true;
            });
            if (match) return i;
        }
        return -1;
    }

    void FollowMaster() {
        // Link events that arrive while closed are ignored; opening starts before the first row
        // anyway.
        if (Active()) First();
    }

    std::vector<ColumnSpec> columns_;
    TMasterDataLink masterLink_;
    std::string detailFields_;
    std::vector<Row> rows_;
    // Owns every buffer handed out by AllocRecordBuffer until FreeRecordBuffer erases it.
    std::map<TRecordBuffer, Slot> slots_;
    // Position of each column's null flag within the record, indexed by field number minus 1.
    std::vector<int> offsets_;
    int recordSize_ = 0;
    int cursor_ = -1;
    // Only ever counts up, which keeps bookmarks of deleted rows from matching new ones.
    int32_t nextId_ = 1;
    bool open_ = false;
    // Points into oldCopy_ during an edit and is null otherwise.
    TRecordBuffer oldBuffer_ = nullptr;
    std::vector<uint8_t> oldCopy_;
    std::vector<std::vector<uint8_t>> oldBlobs_;
};

} // namespace platform::testing
