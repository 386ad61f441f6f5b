// TDataSet: the record-buffer data set that every table and query of the
// system derives from. The base class owns the state machine, the ring of
// record buffers that data-aware controls read, the fields, the events and
// the notifications to data links; a descendant supplies the records
// through the protected virtual interface (a cursor it moves with
// InternalFirst / InternalLast / GetRecord and record buffers it allocates
// and fills).
//
// States (TDataSetState) and the functions that change them:
//   dsInactive --Open--> dsBrowse --Close--> dsInactive
//   dsBrowse --Edit--> dsEdit --Post/Cancel--> dsBrowse
//   dsBrowse --Insert/Append--> dsInsert --Post/Cancel--> dsBrowse
//   dsSetKey: entered and left by descendants (key search), through SetState
//   dsCalcFields, dsFilter, dsOldValue, dsNewValue, dsCurValue,
//   dsInternalCalc: temporary states (SetTempState / RestoreState) in
//   which fields read another buffer; no event is sent for them.
// Invariants of the buffer ring (checked by CheckBufferInvariants in debug
// builds after every navigation):
//   1. While open, buffers_ holds BufferCount + 1 buffers: BufferCount
//      record slots and one spare slot for the record being fetched.
//   2. 0 <= recordCount_ <= bufferCount_; buffers_[0 .. recordCount_) hold
//      records in cursor order.
//   3. 0 <= activeRecord_ < max(recordCount_, 1).
//   4. currentRecord_ is the slot whose record the descendant's cursor is
//      on, or -1 when unknown (CursorPosChanged); UpdateCursorPos moves the
//      cursor back to the active slot.
//   5. Bof and Eof are true together only when the data set is empty.
//
// Contract for descendants:
//   - InternalOpen opens the cursor before the first record, sets
//     BookmarkSize, fills FieldDefs (InternalInitFieldDefs) and calls
//     OpenFields(); InternalClose calls CloseFields() and closes the cursor.
//   - GetRecord fills the buffer (data, bookmark data, flag bfCurrent),
//     clears its calculated-field area and calls GetCalcFields.
//   - InternalPost leaves the cursor on the posted record; InternalDelete on
//     the record after the deleted one (or before it at the end).
//   - The calculated-field area of each buffer is CalcFieldsSize bytes;
//     each calculated or lookup field lives at its Offset: one flag byte
//     (value present) then DataSize bytes.
//   - A descendant's destructor closes the data set (Close()), since the
//     base destructor can no longer reach the descendant's overrides.
//
// One thread uses a data set and everything linked to it.
#pragma once

#include "platform/base/component.h"
#include "platform/base/stream.h"
#include "platform/dataset/database_error.h"
#include "platform/dataset/dataset_types.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_defs.h"
#include "platform/dataset/fields.h"
#include "platform/dataset/index_defs.h"
#include "platform/variant/variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TDataSource;
class TDataLink;
class TDataSet;

using TDataSetNotifyEvent = std::function<void(TDataSet& dataSet)>;
// Decides what happens after a failed post, edit or delete: daFail raises
// the error, daAbort raises the silent EAbort, daRetry runs the operation
// again.
using TDataSetErrorEvent = std::function<void(TDataSet& dataSet, EDatabaseError& error, TDataAction& action)>;
// Sets `accept` false to hide the record; the data set is in dsFilter and
// its fields read the record under test.
using TFilterRecordEvent = std::function<void(TDataSet& dataSet, bool& accept)>;

class TDataSet : public TComponent {
public:
    explicit TDataSet(TComponent* owner = nullptr);
    ~TDataSet() override;

    // ---- State -------------------------------------------------------
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != dsInactive && state_ != dsOpening; }
    // Opens (BeforeOpen, InternalOpen, the first records, AfterOpen and
    // AfterScroll when not empty) or closes (BeforeClose, InternalClose,
    // AfterClose). Errors of the descendant pass on; a failed open leaves
    // the data set closed.
    virtual void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    // True when open with no record, or closed.
    bool IsEmpty() const { return ActiveBuffer() == nullptr; }
    // A field of the record being edited was changed.
    bool Modified() const { return modified_; }
    bool CanModify() const { return GetCanModify(); }
    // Raises "Cannot perform this operation on a closed dataset" unless open.
    void CheckActive() const;
    // Raises "Cannot perform this operation on an open dataset" when open.
    void CheckInactive() const;

    // ---- Navigation --------------------------------------------------
    // Each fires BeforeScroll and AfterScroll and first leaves edit and
    // insert mode (CheckBrowseMode: posts when modified, else cancels).
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves up to `distance` records (negative: backwards); answers how far
    // it went. Reaching the end sets Eof (Bof at the start).
    int MoveBy(int distance);
    // Re-reads the records around the current one (Before/AfterRefresh).
    void Refresh();
    // Computes the calculated and lookup fields of the record being edited
    // or inserted again, for what they read outside the record changed;
    // the controls of each field whose value changed are told. Elsewhere
    // it does nothing (a browsed record is read again by Refresh).
    void RecalculateFields();
    // Rebuilds the buffer ring around the cursor's record. rmExact raises
    // "Record not found" when that record is gone, otherwise the next or
    // prior record is taken; rmCenter puts it in the middle of the ring,
    // otherwise it keeps its row.
    virtual void Resync(TResyncMode mode);
    // Moves the descendant's cursor to the active record when it is
    // elsewhere.
    void UpdateCursorPos();
    // Tells the data set that the descendant moved its cursor.
    void CursorPosChanged() { currentRecord_ = -1; }

    // ---- Editing -----------------------------------------------------
    // Raises "Cannot modify a read-only dataset" unless CanModify.
    void Edit();
    void Insert();
    void Append();
    // Post stores the edited record (Before/AfterPost, OnPostError); it
    // raises "Dataset not in edit or insert mode" when browsing. Cancel
    // drops the edit (Before/AfterCancel) and does nothing when browsing. A
    // descendant overrides both for dsSetKey.
    virtual void Post();
    virtual void Cancel();
    // Deletes the active record (Before/AfterDelete, OnDeleteError); in
    // insert mode cancels instead. Raises "Cannot perform this operation on
    // an empty dataset" when there is no record.
    void Delete();
    // Insert or Append, then each value into the field of its position
    // (Empty values leave the field alone, Null clears it), then Post.
    void AppendRecord(std::span<const Variant> values);
    void InsertRecord(std::span<const Variant> values);
    // Assigns values by position as AppendRecord does, in edit or insert
    // mode (Edit first when browsing).
    void SetFields(std::span<const Variant> values);
    // Clears every data field of the record being edited.
    void ClearFields();
    // Leaves edit and insert mode: posts when modified, else cancels.
    // Raises when closed.
    void CheckBrowseMode();
    // Asks the data links to write pending control edits into the fields.
    // Raises "Dataset not in edit or insert mode" outside those modes.
    void UpdateRecord();

    // ---- Controls ----------------------------------------------------
    // While disabled (counted), data links hear nothing; EnableControls
    // sends one state change and one data-set change for what they missed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // ---- Fields ------------------------------------------------------
    TFields& Fields() { return fields_; }
    const TFields& Fields() const { return fields_; }
    int FieldCount() const { return fields_.Count(); }
    TFieldDefs& FieldDefs() { return fieldDefs_; }
    TIndexDefs& IndexDefs() { return indexDefs_; }
    // Adds a persistent field (the data set must be closed); answers it.
    TField& AddField(std::unique_ptr<TField> field);
    // A persistent field of class T named `name`.
    template <typename T, typename... Args>
    T& CreateField(std::string name, TFieldKind kind = fkData, Args&&... args) {
        auto field = std::make_unique<T>(std::forward<Args>(args)...);
        field->SetFieldName(std::move(name));
        field->SetFieldKind(kind);
        T& ref = *field;
        AddField(std::move(field));
        return ref;
    }
    // Removes and frees a field (the data set must be closed).
    void RemoveField(TField& field);
    // Case-insensitive. FieldByName raises "Field 'X' not found".
    TField* FindField(std::string_view name) const { return fields_.FindField(name); }
    TField& FieldByName(std::string_view name) const;
    // The fields of a ";"-separated list, in order; raises for a missing one.
    std::vector<TField*> GetFieldList(std::string_view fieldNames) const;
    std::vector<std::string> GetFieldNames() const;
    // Value of one field, or of each field in a ";"-separated list.
    Variant FieldValue(std::string_view fieldName) const { return FieldByName(fieldName).AsVariant(); }
    void SetFieldValue(std::string_view fieldName, const Variant& value) { FieldByName(fieldName).SetAsVariant(value); }
    std::vector<Variant> FieldValues(std::string_view fieldNames) const;
    // True when the fields were made from FieldDefs at open (no persistent
    // fields) and will be freed at close.
    bool DefaultFields() const { return defaultFields_; }
    bool AutoCalcFields() const { return autoCalcFields_; }
    void SetAutoCalcFields(bool value) { autoCalcFields_ = value; }
    // Bytes of the calculated-field area of a record buffer.
    int CalcFieldsSize() const { return calcFieldsSize_; }
    // Brings FieldDefs up to date from the descendant (InternalInitFieldDefs,
    // opening the cursor for information when closed).
    virtual void InitFieldDefs();

    // ---- Field data (called by TField) --------------------------------
    // Reads the field of the active record buffer into `buffer` in its
    // stored form; false for null. A null `buffer` only asks.
    virtual bool GetFieldData(TField& field, void* buffer) = 0;
    // As above, in the value form when not `nativeFormat` (DataConvert).
    bool GetFieldData(TField& field, void* buffer, bool nativeFormat);
    // Stores `buffer` (stored form; null makes the field null) into the
    // active record buffer. Implementations check the state (see
    // CheckFieldWrite), call field.Validate for data fields, store, and send
    // DataEvent(deFieldChange) unless in dsCalcFields, dsFilter, dsNewValue.
    virtual void SetFieldData(TField& field, const void* buffer) = 0;
    void SetFieldData(TField& field, const void* buffer, bool nativeFormat);
    // Converts between the stored form (`toNative`) and the value form for
    // Date, Time, DateTime (TDateTime double) and WideString
    // (std::u16string); other types are copied as DataSize bytes. Raises
    // EConvertError for a stored date-time outside the calendar.
    virtual void DataConvert(TField& field, const void* source, void* dest, bool toNative);
    // The value a field has in a temporary state (dsOldValue, dsCurValue,
    // dsNewValue).
    virtual Variant GetStateFieldValue(TDataSetState state, TField& field);
    // The buffer fields read in the current state (ActiveBuffer in browse,
    // edit and insert; the calculation buffer in dsCalcFields; the filter
    // buffer in dsFilter; null otherwise). Descendants add their own states.
    virtual TRecordBuffer GetActiveRecordBuffer();
    // Copies the active record as stored now into `buffer`; base: false.
    virtual bool GetCurrentRecord(TRecordBuffer buffer);
    // A stream over a BLOB field of the active record; base: none.
    virtual std::unique_ptr<TStream> CreateBlobStream(TField& field, TBlobStreamMode mode);
    // Called by a BLOB stream of the descendant when it is done with the
    // field; base: nothing.
    virtual void CloseBlob(TField& field) { (void)field; }
    // Whether the field is a column of the current index; base: false.
    bool IsIndexField(const TField& field) const { return GetIsIndexField(field); }

    // ---- Bookmarks ---------------------------------------------------
    int BookmarkSize() const { return bookmarkSize_; }
    // The active record's bookmark; empty when there is none (closed, empty,
    // or a record not yet posted).
    TBookmark GetBookmark();
    // Moves to the bookmarked record and centres it (scroll events); an
    // empty bookmark does nothing. Raises "Record not found" when the
    // record is gone.
    void GotoBookmark(const TBookmark& bookmark);
    void FreeBookmark(TBookmark& bookmark) { bookmark.clear(); }
    virtual bool BookmarkValid(const TBookmark& bookmark);
    // <0, 0, >0 by record order; base: 0.
    virtual int CompareBookmarks(const TBookmark& a, const TBookmark& b);
    TBookmark Bookmark() { return GetBookmark(); }
    void SetBookmark(const TBookmark& bookmark) { GotoBookmark(bookmark); }

    // ---- Filters and search -------------------------------------------
    const std::string& Filter() const { return filterText_; }
    void SetFilter(std::string text) { SetFilterText(std::move(text)); }
    bool Filtered() const { return filtered_; }
    TFilterOptions FilterOptions() const { return filterOptions_; }
    const TFilterRecordEvent& OnFilterRecord() const { return onFilterRecord_; }
    // Setters are virtual so that a descendant can re-filter its cursor.
    virtual void SetFilterText(std::string text);
    virtual void SetFiltered(bool value);
    virtual void SetFilterOptions(TFilterOptions options);
    virtual void SetOnFilterRecord(TFilterRecordEvent handler);

    // Moves to the first record whose fields (";"-separated) equal the
    // values; answers whether one was found. Base: false. A descendant that
    // overrides it adds `using TDataSet::Locate;` to keep the one-value
    // form visible.
    virtual bool Locate(std::string_view keyFields, std::span<const Variant> keyValues, TLocateOptions options);
    bool Locate(std::string_view keyField, const Variant& keyValue, TLocateOptions options) {
        return Locate(keyField, std::span<const Variant>(&keyValue, 1), options);
    }
    // The value of `resultField` in the first record matching as Locate
    // does, without moving; Null when none. Base: Null.
    virtual Variant Lookup(std::string_view keyFields, std::span<const Variant> keyValues,
                           std::string_view resultField);
    // Searches with the filter (Filter and OnFilterRecord) even when not
    // Filtered; answer kept in Found.
    bool FindFirst() { return found_ = FindRecord(true, true); }
    bool FindNext() { return found_ = FindRecord(false, true); }
    bool FindPrior() { return found_ = FindRecord(false, false); }
    bool FindLast() { return found_ = FindRecord(true, false); }
    bool Found() const { return found_; }

    // 1-based number of the active record, -1 when unknown; total number of
    // records, -1 when unknown. Descendants answer; the base does not know.
    int RecNo() { return GetRecNo(); }
    // Moves to the record of that number; base: nothing.
    virtual void SetRecNo(int value) { (void)value; }
    int RecordCount() { return GetRecordCount(); }
    virtual bool IsSequenced() { return true; }

    // ---- Data links --------------------------------------------------
    // Notifies the data sources (and through them the links) unless
    // controls are disabled; reacts itself to field changes (Modified,
    // calculated fields, OnChange).
    virtual void DataEvent(TDataEvent event, intptr_t info);
    // True when `source` is this data set's master source or one of that
    // one's, recursively (a link back would be circular).
    bool IsLinkedTo(const TDataSource* source) const;
    // The master data source (detail data sets); base: none.
    virtual TDataSource* GetDataSource() const { return nullptr; }
    // The number of record slots (the largest BufferCount of the links).
    int BufferCount() const { return bufferCount_; }
    // The active record's buffer; null when closed or empty.
    TRecordBuffer ActiveBuffer() const {
        return recordCount_ > 0 && activeRecord_ < static_cast<int>(buffers_.size()) ? buffers_[activeRecord_]
                                                                                     : nullptr;
    }

    // ---- Events ------------------------------------------------------
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    // How often an error event answered daRetry (the user's Retry after a
    // refused edit, post or delete) since the data set was made. A control
    // that starts an edit for a key compares it before and after: an edit
    // granted only after a Retry began on the record as it is now, not on
    // the one the key was typed over.
    uint32_t RetriedOperations() const { return retriedOperations_; }

protected:
    // ---- What a descendant implements ------------------------------------
    virtual TRecordBuffer AllocRecordBuffer() = 0;
    virtual void FreeRecordBuffer(TRecordBuffer& buffer) = 0;
    virtual void GetBookmarkData(TRecordBuffer buffer, void* data) = 0;
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) = 0;
    virtual void SetBookmarkData(TRecordBuffer buffer, const void* data) = 0;
    virtual void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) = 0;
    // Fetches the current, next or prior record into `buffer`; with
    // `doCheck` a failure raises instead of answering grError.
    virtual TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) = 0;
    virtual int GetRecordSize() = 0;
    virtual void InternalAddRecord(TRecordBuffer buffer, bool append) = 0;
    virtual void InternalClose() = 0;
    virtual void InternalDelete() = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalGotoBookmark(const void* bookmark) = 0;
    // Called inside a catch block for an exception that must not escape
    // (a filter handler's); routes it to the application.
    virtual void InternalHandleException() = 0;
    virtual void InternalInitFieldDefs() = 0;
    virtual void InternalInitRecord(TRecordBuffer buffer) = 0;
    virtual void InternalLast() = 0;
    virtual void InternalOpen() = 0;
    // Base: the required-field check ("Field 'X' must have a value"); a
    // descendant calls it first, then stores the record.
    virtual void InternalPost();
    virtual void InternalSetToRecord(TRecordBuffer buffer) = 0;
    virtual bool IsCursorOpen() const = 0;

    // ---- Optional overrides (base behaviour in brackets) -------------------
    virtual void InternalCancel() {}                 // (nothing)
    virtual void InternalEdit() {}                   // (nothing)
    virtual void InternalInsert() {}                 // (nothing)
    virtual void InternalRefresh() {}                // (nothing)
    // Clears a record buffer for a new record: InternalInitRecord, the
    // calculated-field area cleared, flag bfInserted.
    virtual void InitRecord(TRecordBuffer buffer);
    virtual void ClearCalcFields(TRecordBuffer buffer) { (void)buffer; } // (nothing)
    // Lookup fields, then OnCalcFields, for `buffer` (in dsCalcFields).
    virtual void CalculateFields(TRecordBuffer buffer);
    virtual bool GetCanModify() const { return true; }
    virtual int GetRecNo() { return -1; }
    virtual int GetRecordCount() { return -1; }
    virtual bool GetIsIndexField(const TField& field) const {
        (void)field;
        return false;
    }
    virtual bool FindRecord(bool restart, bool goForward);
    // Opens the cursor (InfoQuery: only to read FieldDefs) / closes it.
    virtual void OpenCursor(bool infoQuery);
    virtual void CloseCursor();
    virtual void DoBeforeOpen() { Fire(BeforeOpen); }
    virtual void DoAfterOpen() { Fire(AfterOpen); }
    virtual void DoBeforeClose() { Fire(BeforeClose); }
    virtual void DoAfterClose() { Fire(AfterClose); }
    virtual void DoBeforeInsert() { Fire(BeforeInsert); }
    virtual void DoAfterInsert() { Fire(AfterInsert); }
    virtual void DoBeforeEdit() { Fire(BeforeEdit); }
    virtual void DoAfterEdit() { Fire(AfterEdit); }
    virtual void DoBeforePost() { Fire(BeforePost); }
    virtual void DoAfterPost() { Fire(AfterPost); }
    virtual void DoBeforeCancel() { Fire(BeforeCancel); }
    virtual void DoAfterCancel() { Fire(AfterCancel); }
    virtual void DoBeforeDelete() { Fire(BeforeDelete); }
    virtual void DoAfterDelete() { Fire(AfterDelete); }
    virtual void DoBeforeScroll() { Fire(BeforeScroll); }
    virtual void DoAfterScroll() { Fire(AfterScroll); }
    virtual void DoBeforeRefresh() { Fire(BeforeRefresh); }
    virtual void DoAfterRefresh() { Fire(AfterRefresh); }
    virtual void DoOnNewRecord() { Fire(OnNewRecord); }
    virtual void DoOnCalcFields() { Fire(OnCalcFields); }
    // Index definitions up to date (TIndexDefs::Update); base: nothing.
    virtual void UpdateIndexDefs() {}

    // ---- Helpers for descendants --------------------------------------
    // The state change with its deUpdateState event (resets Modified).
    void SetState(TDataSetState value);
    // Temporary states: no event; RestoreState puts the old one back.
    TDataSetState SetTempState(TDataSetState value);
    void RestoreState(TDataSetState value) { state_ = value; }
    void SetModified(bool value) { modified_ = value; }
    void SetBookmarkSize(int size) { bookmarkSize_ = size; }
    // Raises "Dataset not in edit or insert mode" outside the states that
    // store field data (dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter,
    // dsNewValue, dsInternalCalc) and "Field 'X' cannot be modified" for a
    // read-only field outside dsSetKey, dsCalcFields and dsFilter.
    void CheckFieldWrite(const TField& field) const;
    // Raises "Cannot modify a read-only dataset" unless CanModify.
    void CheckCanModify() const;
    // Computes the calculated and lookup fields of `buffer` (CalculateFields
    // in dsCalcFields) when there are any.
    void GetCalcFields(TRecordBuffer buffer);
    // Fields at open: default fields from FieldDefs when none are
    // persistent, then BindFields(true). At close: BindFields(false) and the
    // default fields freed.
    void OpenFields();
    void CloseFields();
    void CreateFields();
    void DestroyFields();
    // Binds data fields to their FieldDefs (FieldNo; "Field 'X' not found",
    // "Type mismatch for field 'X'...") and lays out the calculated-field
    // area; unbinding clears both.
    void BindFields(bool binding);
    // The buffer being calculated (dsCalcFields) and under test (dsFilter).
    TRecordBuffer CalcBuffer() const { return calcBuffer_; }
    TRecordBuffer FilterBuffer() const { return filterBuffer_; }
    void SetFilterBuffer(TRecordBuffer buffer) { filterBuffer_ = buffer; }
    int ActiveRecord() const { return activeRecord_; }
    int CurrentRecord() const { return currentRecord_; }
    // Records in the ring.
    int BufferedRecordCount() const { return recordCount_; }
    TRecordBuffer Buffer(int index) const { return buffers_[index]; }
    // Whether any field is calculated or a lookup.
    bool HasCalcFields() const { return calcFieldsSize_ > 0; }
    // Ring operations (see the invariants above).
    bool GetNextRecord();
    bool GetPriorRecord();
    int GetNextRecords();
    int GetPriorRecords();
    void ClearBuffers();
    void ActivateBuffers();
    void SetBufferCount(int value);
    void UpdateBufferCount();
    void CheckBufferInvariants() const;

private:
    friend class TDataSource;
    friend class TDataLink;
    friend class TFieldDefs;
    friend class TIndexDefs;

    static void Fire(const TDataSetNotifyEvent& event, TDataSet& self) {
        if (event) event(self);
    }
    void Fire(const TDataSetNotifyEvent& event) { Fire(event, *this); }
    void DoInternalOpen();
    void SetCurrentRecord(int index);
    // Moves buffers_[from] to position `to`, shifting those between.
    void MoveBuffer(int from, int to);
    void BeginInsertAppend();
    void EndInsertAppend();
    void CheckOperation(void (TDataSet::*operation)(), const TDataSetErrorEvent& onError);
    void CalcLookupValue(TField& field);
    void UpdateCalcFields();
    void NotifyDataSources(TDataEvent event, intptr_t info);
    // Clamps every link's window to the ring after it changed size.
    void UpdateLinkRanges();
    void AddDataSource(TDataSource& source);
    void RemoveDataSource(TDataSource& source);

    TDataSetState state_ = dsInactive;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    uint32_t retriedOperations_ = 0;
    bool found_ = false;
    bool defaultFields_ = false;
    bool autoCalcFields_ = true;
    bool internalOpenComplete_ = false;
    int bookmarkSize_ = 0;
    int calcFieldsSize_ = 0;
    // The ring.
    std::vector<TRecordBuffer> buffers_;
    int bufferCount_ = 0;
    int recordCount_ = 0;
    int activeRecord_ = 0;
    int currentRecord_ = -1;
    // Index shift of the ring since the last scroll notice (+1 per record
    // taken in at the front, -1 per record dropped from the front).
    int scrollShift_ = 0;
    TRecordBuffer calcBuffer_ = nullptr;
    TRecordBuffer filterBuffer_ = nullptr;
    // Controls.
    int disableCount_ = 0;
    TDataSetState disableState_ = dsInactive;
    TDataEvent enableEvent_ = deDataSetChange;
    // Filters.
    std::string filterText_;
    bool filtered_ = false;
    TFilterOptions filterOptions_ = 0;
    TFilterRecordEvent onFilterRecord_;

    TFields fields_;
    TFieldDefs fieldDefs_;
    TIndexDefs indexDefs_;
    std::vector<TDataSource*> dataSources_;
};

} // namespace platform
