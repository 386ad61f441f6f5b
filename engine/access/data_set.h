// TZODDataSet: the engine's data set, the common base of the table and
// query components. It implements the record-buffer contract of
// platform::TDataSet over exactly one engine cursor (TZODCursor, in practice
// a TZODLocalCursor) and holds a database component (TZODDatabase) while any
// of its use flags is set. TZODBLOBStream is the stream of its BLOB fields.
//
// Record buffers are the cursor's layout (zod_cursor.h): record data
// (RecordDataSize bytes), the 6-byte record id, the bookmark flag byte (0
// current, 1 BOF, 2 EOF, 3 inserted), then the calculated-field area
// (CalcFieldsSize bytes: per calculated or lookup field a value byte and
// the field's stored form). A bookmark is 7 bytes; the first 6 are the
// record id.
//
// Field data: data fields are read and written through the cursor's typed
// values and converted to the stored forms of platform/dataset/field.h
// (Date: day number = TDateTime + 693594; Time: milliseconds; DateTime:
// (TDateTime + 693594) * 86,400,000 as a double). An empty text is stored as
// NULL. BLOB fields go through TZODBLOBStream.
//
// Record changes: every write (post, add, delete, edit, cancel) ends with
// CheckCursorResult on the cursor's result code, so a refusal of the storage
// layer (a lock held by another user, a record changed or deleted meanwhile)
// reaches the caller as EZODEngineError, which is an EDatabaseError and so
// reaches OnPostError / OnEditError / OnDeleteError. A failed post leaves
// the data set in dsEdit / dsInsert with its buffer (and, in dsEdit, the
// old-record copy) so that the post can be retried.
//
// Descendants (the table and query components) supply the cursor through
// CreateHandle and may use the protected state documented below: the key
// buffers, the index field map and count, the key size, the cursor and the
// database.
//
// One thread uses a data set.
#pragma once

#include "engine/access/engine_error.h"
#include "engine/foundation/streams/zod_stream.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "platform/dataset/data_set.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODDatabase;
class TZODDataSet;

// Native codes of the data set's engine exceptions.
namespace dataset_error {
inline constexpr int32_t kNotInEditMode = 10007;         // SetFieldData
inline constexpr int32_t kCannotRetrieveRecord = 10026;  // GetRecord with a check
inline constexpr int32_t kPostNotOpened = 10029;
inline constexpr int32_t kPostNotEditing = 10030;
inline constexpr int32_t kPostReadOnly = 10032;
inline constexpr int32_t kDeleteNotOpened = 10068;
inline constexpr int32_t kDeleteReadOnly = 10069;
inline constexpr int32_t kAddNotOpened = 10075;
inline constexpr int32_t kAddNotInserting = 10076;
inline constexpr int32_t kAddReadOnly = 10077;
inline constexpr int32_t kBlobStreamReadOnly = 10106;    // TZODBLOBStream
inline constexpr int32_t kCreateBlobReadOnly = 10107;    // CreateBlobStream
inline constexpr int32_t kOpenBlobNotEditing = 10111;
inline constexpr int32_t kLocateClosed = 10271;
inline constexpr int32_t kIndexNotFound = 10325;
inline constexpr int32_t kCreateHandle = 20001;
inline constexpr int32_t kFieldNotInIndex = 20019;
inline constexpr int32_t kNilCursor = 10600;
inline constexpr int32_t kNilBuffer = 10601;
} // namespace dataset_error

// The stream of a BLOB field of a TZODDataSet: forwards every operation to
// the engine stream the cursor opened for the field of the active record.
// Without an engine stream (the record is gone) it reads, writes and seeks
// nothing. On destruction it closes the BLOB through the data set and, when
// written, marks the field modified and signals the field change.
class TZODBLOBStream final : public TZODStream {
public:
    // A write mode on a ReadOnly data set raises 10106 "Dataset is in read
    // only mode". bmWrite truncates the BLOB.
    TZODBLOBStream(platform::TField& field, platform::TBlobStreamMode mode);
    ~TZODBLOBStream() override;

    int64_t GetSize() override;
    void SetSize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

    // Whether an engine stream was opened.
    bool Linked() const { return stream_ != nullptr; }

private:
    platform::TField& field_;
    TZODDataSet* dataSet_ = nullptr;
    TZODStream* stream_ = nullptr; // the cursor's; not owned
};

class TZODDataSet : public platform::TDataSet {
public:
    // Use flags (SetDBFlag).
    static constexpr int kFlagOpen = 0;
    static constexpr int kFlagUnprepare = 1;
    static constexpr int kFlagExecSQL = 2;
    static constexpr int kFlagMaintenance = 3;
    static constexpr int kFlagFieldDefs = 4;
    static constexpr int kFlagIndexDefs = 5;
    static constexpr int kFlagTransaction = 10;
    static constexpr int kFlagRepair = 11;
    // Bytes of a bookmark (record id and flag) and of the record id in it.
    static constexpr int kBookmarkSize = 7;
    static constexpr int kRecordIdSize = 6;
    // The key buffers.
    enum TKeyIndex : uint8_t { kiLookup, kiRangeStart, kiRangeEnd, kiCurRangeStart, kiCurRangeEnd, kiSave };
    static constexpr int kKeyBufferCount = 6;

    explicit TZODDataSet(platform::TComponent* owner = nullptr);
    ~TZODDataSet() override;

    // ---- Published properties.
    // "6.20 " whatever the locale.
    static std::string GetCurrentVersion();
    const std::string& GetDatabaseName() const { return databaseName_; }
    // Refused while open or while a database component is held.
    void SetDatabaseName(std::string name);
    const std::string& GetSessionName() const { return sessionName_; }
    void SetSessionName(std::string name);
    bool GetInMemory() const { return inMemory_; }
    void SetInMemory(bool value);
    bool GetReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }

    // ---- New virtual operations, in slot order.
    virtual void Disconnect() { Close(); }
    // Sets or clears use flag `flag` (0..15). The first flag set obtains
    // the database component for DatabaseName through the session's
    // OpenDatabase; clearing the last hands it back (CloseDatabase).
    virtual void SetDBFlag(int flag, bool value);
    // Makes the cursor (closed or open; OpenCursor opens it when needed);
    // the base has none.
    virtual std::unique_ptr<TZODCursor> CreateHandle() { return nullptr; }
    // Frees the cursor (unless it was preset) and forgets it.
    virtual void DestroyHandle();
    // Called at the end of InternalOpen; the base does nothing.
    virtual void PrepareCursor() {}

    // ---- Engine access.
    TZODCursor* Cursor() const { return cursor_; }
    TZODDatabase* Database() const { return database_; }
    bool DBFlag(int flag) const { return (dbFlags_ & (1u << flag)) != 0; }
    // Reads field `fieldNo` (0-based; a table field when `byTableFieldNo`)
    // of the active record buffer; BLOB fields whole.
    void GetFieldValue(TZODVariant& value, int32_t fieldNo, bool byTableFieldNo);
    // Stores `value` into field `index` of the active record buffer.
    void SetFieldValue(const TZODVariant& value, int32_t index, bool byTableFieldNo);
    // Copies field `sourceFieldNo` of `source`'s active record into field
    // `fieldNo` of this one's.
    void CopyFieldValue(int32_t fieldNo, int32_t sourceFieldNo, TZODDataSet& source, bool byTableFieldNo);
    // Hands an SQL condition to the cursor.
    void SetWhereExpression(TZODStorageExpression* expression, TZODAOColumns* outerOperator, TZODCursor* outerCursor);
    bool HasIndexFieldCount() const { return cursor_ != nullptr && cursor_->HasIndexFieldCount(); }
    // Orders the cursor by index `indexName` (empty: record order).
    void ChangeCursorIndex(std::string_view indexName);
    // Reads the current index's columns into the index field map; 10325
    // "Cannot find index %s" for an unknown index name.
    void ReadIndexInfo();
    // Cancels the cursor's range; true when one was set through the current
    // range buffers.
    bool ClearCursorRange();
    // Raises EZODEngineError when `code` is not 0.
    static void CheckEngineError(int32_t code, std::string_view text);
    // The same after an operation of the cursor; a refused record lock
    // carries who kept the record, as the table's lock manager saw it.
    void CheckCursorResult(int32_t code, std::string_view text) const;
    // The engine stream of a BLOB field of the active record (see the
    // stream class); nullptr when the record cannot be read. The record
    // being inserted or edited is read from its buffer, also while
    // calculated fields are computed: a new record's BLOB reads empty or
    // what was assigned to it, an edited one's its stored value or the one
    // assigned during the edit. Writing modes need dsInsert or dsEdit
    // (10111).
    TZODStream* OpenBlob(platform::TField& field, platform::TBlobStreamMode mode);

    // ---- TDataSet overrides (public part).
    using platform::TDataSet::Locate;
    using platform::TDataSet::GetFieldData;
    using platform::TDataSet::SetFieldData;
    void SetActive(bool value) override;
    void SetFilterText(std::string text) override;
    void SetFiltered(bool value) override;
    void SetFilterOptions(platform::TFilterOptions options) override;
    void SetOnFilterRecord(platform::TFilterRecordEvent handler) override;
    void SetRecNo(int value) override;
    bool GetFieldData(platform::TField& field, void* buffer) override;
    void SetFieldData(platform::TField& field, const void* buffer) override;
    void DataConvert(platform::TField& field, const void* source, void* dest, bool toNative) override;
    platform::TRecordBuffer GetActiveRecordBuffer() override;
    bool GetCurrentRecord(platform::TRecordBuffer buffer) override;
    std::unique_ptr<platform::TStream> CreateBlobStream(platform::TField& field, platform::TBlobStreamMode mode) override;
    void CloseBlob(platform::TField& field) override;
    bool BookmarkValid(const platform::TBookmark& bookmark) override;
    int CompareBookmarks(const platform::TBookmark& a, const platform::TBookmark& b) override;
    bool Locate(std::string_view keyFields, std::span<const platform::Variant> keyValues,
                platform::TLocateOptions options) override;
    platform::Variant Lookup(std::string_view keyFields, std::span<const platform::Variant> keyValues,
                             std::string_view resultField) override;

protected:
    // ---- TDataSet overrides.
    platform::TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(platform::TRecordBuffer& buffer) override;
    void GetBookmarkData(platform::TRecordBuffer buffer, void* data) override;
    platform::TBookmarkFlag GetBookmarkFlag(platform::TRecordBuffer buffer) override;
    void SetBookmarkData(platform::TRecordBuffer buffer, const void* data) override;
    void SetBookmarkFlag(platform::TRecordBuffer buffer, platform::TBookmarkFlag flag) override;
    platform::TGetResult GetRecord(platform::TRecordBuffer buffer, platform::TGetMode mode, bool doCheck) override;
    int GetRecordSize() override;
    void InternalAddRecord(platform::TRecordBuffer buffer, bool append) override;
    void InternalClose() override;
    void InternalDelete() override;
    void InternalFirst() override;
    void InternalGotoBookmark(const void* bookmark) override;
    void InternalHandleException() override;
    void InternalInitFieldDefs() override;
    void InternalInitRecord(platform::TRecordBuffer buffer) override;
    void InternalLast() override;
    void InternalOpen() override;
    void InternalPost() override;
    void InternalSetToRecord(platform::TRecordBuffer buffer) override;
    bool IsCursorOpen() const override { return cursor_ != nullptr; }
    void InternalCancel() override;
    void InternalEdit() override;
    void InternalInsert() override;
    void InternalRefresh() override;
    void InitRecord(platform::TRecordBuffer buffer) override;
    void ClearCalcFields(platform::TRecordBuffer buffer) override;
    bool GetCanModify() const override;
    int GetRecNo() override;
    int GetRecordCount() override;
    bool GetIsIndexField(const platform::TField& field) const override;
    bool FindRecord(bool restart, bool goForward) override;
    void OpenCursor(bool infoQuery) override;
    void CloseCursor() override;

    // ---- Filters.
    void SwitchFiltersOn();
    void SwitchFiltersOff();
    // The cursor's record callback.
    static bool FilterCallback(const uint8_t* buffer, void* data);
    // Positions the cursor on the first record matching the keys; the
    // record is read into the temporary buffer. 10271 without a cursor.
    bool LocateInBuffer(std::string_view keyFields, std::span<const platform::Variant> keyValues,
                        platform::TLocateOptions options);

    // ---- State for descendants.
    // A cursor handed over from outside (not freed by DestroyHandle).
    void SetPresetCursor(TZODCursor* cursor) { presetCursor_ = cursor; cursor_ = cursor; }
    // The key buffers (KeyBufferSize bytes each; nullptr while closed) and
    // the one edited in dsSetKey.
    std::array<uint8_t*, kKeyBufferCount> keyBuffers_{};
    uint8_t* editedKeyBuffer_ = nullptr;
    // The current index: column count, 1-based table field number per
    // column, sum of their data sizes.
    int32_t indexFieldCount_ = 0;
    std::vector<uint16_t> indexFieldMap_;
    int32_t keySize_ = 0;
    // The record as editing began (handed to the cursor at post).
    uint8_t* oldRecordBuffer_ = nullptr;
    // The offset of the calculated-field area in a record buffer.
    int32_t CalcAreaOffset() const { return cursor_ != nullptr ? cursor_->RecordBufferSize : 0; }

private:
    friend class TZODBLOBStream;

    void FreeOldRecordBuffer();
    void FreeKeyBuffers();
    // Requires a cursor ("Nil pointer occured").
    TZODCursor& RequireCursor() const;
    // The engine's visible field behind data field `field`.
    const TZODFieldDef& EngineField(const platform::TField& field) const;
    // Conversions between a typed engine value and a field's stored form.
    static void ValueToStored(const TZODVariant& value, const platform::TField& field, void* out);
    static void StoredToValue(const void* in, const platform::TField& field, TZODVariant& value);
    // Reads the field's stored value into `buffer` through the cursor.
    bool ReadDataField(const platform::TField& field, uint8_t* record, void* buffer);
    // What `record` holds: dsInsert for the record being inserted, dsEdit
    // for the one being edited (also while a temporary state such as
    // dsCalcFields reads it), dsBrowse for a stored record as it was read.
    platform::TDataSetState RecordStateOf(const uint8_t* record) const;

    TZODCursor* cursor_ = nullptr;
    TZODCursor* presetCursor_ = nullptr;
    std::unique_ptr<TZODCursor> ownedCursor_;
    // The allocation size of a record buffer: the cursor's plus the
    // calculated-field area.
    int32_t recordAllocSize_ = 0;
    TZODDatabase* database_ = nullptr;
    uint16_t dbFlags_ = 0;
    std::string databaseName_;
    std::string sessionName_;
    bool inMemory_ = false;
    bool readOnly_ = false;
    bool refreshing_ = false;
    // dsInsert or dsEdit from InternalInsert / InternalEdit until the record
    // is posted or cancelled (or the data set closes), else dsBrowse; the
    // state of the active record while State() is a temporary one.
    platform::TDataSetState editingState_ = platform::dsBrowse;
    // The scratch buffer of Locate and Lookup.
    uint8_t* tempBuffer_ = nullptr;
    // The data set's own filter-buffer use while the cursor asks.
    bool filterOn_ = false;
};

} // namespace zod
