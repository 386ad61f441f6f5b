// TZODAO: construction, destruction, the row source and column access.
#include "engine/sql/operators/ao_base.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_name_hash.h"
#include "engine/sql/operators/operator_errors.h"
#include "platform/text/ansi_case.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zod {

namespace {

TZODTableCatalog& InputCatalog(const std::unique_ptr<TZODAO>& left, const std::unique_ptr<TZODAO>& right) {
    for (const std::unique_ptr<TZODAO>* input : {&left, &right})
        if (*input != nullptr && (*input)->ResultTable != nullptr) return (*input)->ResultTable->Catalog();
    throw EZODException(kErrAOOrderIndexNoTable, "Nil pointer occured");
}

} // namespace

TZODAO::TZODAO(std::unique_ptr<TZODAO> left, std::unique_ptr<TZODAO> right, std::string tableAlias,
               std::string tableName)
    : TableName(std::move(tableName)),
      TableAlias(std::move(tableAlias)),
      ResultTable(std::make_unique<TZODSQLTable>(InputCatalog(left, right))),
      Left(std::move(left)),
      Right(std::move(right)) {
    for (TZODAO* input : {Left.get(), Right.get()}) {
        if (input == nullptr) continue;
        if (input->ResultTable != nullptr && !input->ResultTable->SessionName.empty())
            ResultTable->SessionName = input->ResultTable->SessionName;
        DisableTempFiles = DisableTempFiles || input->DisableTempFiles;
    }
    Scratch.SetNull();
}

TZODAO::TZODAO(std::unique_ptr<TZODSQLTable> table, std::string tableAlias, std::string tableName)
    : TableName(std::move(tableName)), TableAlias(std::move(tableAlias)), ResultTable(std::move(table)) {
    Scratch.SetNull();
}

TZODAO::~TZODAO() {
    if (ResultTable != nullptr) {
        try {
            if (IsTableScan && TablesLocked && ResultTable->Active()) ResultTable->UnlockTable(1, true);
        } catch (...) {
            // A destructor gives up the lock as far as it can.
        }
        // The table goes before the condition that its cursor may hold.
        try {
            ResultTable->Close();
            if (ResultTable->Temporary()) ResultTable->DeleteTable();
        } catch (...) {
            // A result table that cannot be deleted stays in "TEMP" until
            // the process ends.
        }
        ResultTable.reset();
    }
}

// ---- Row source ------------------------------------------------------------

void TZODAO::DoFirst() {}
void TZODAO::DoNext() {}
bool TZODAO::DoEof() { return false; }
int64_t TZODAO::DoRecordCount() { return IsMaterialized && ResultTable != nullptr ? ResultTable->RecordCount() : 0; }

void TZODAO::First() {
    if (IsMaterialized)
        ResultTable->First();
    else
        DoFirst();
}

void TZODAO::Next() {
    if (IsMaterialized)
        ResultTable->Next();
    else
        DoNext();
}

bool TZODAO::Eof() { return IsMaterialized ? ResultTable->Eof() : DoEof(); }

int64_t TZODAO::RecordCount() { return IsMaterialized ? ResultTable->RecordCount() : DoRecordCount(); }

// ---- Configuration -----------------------------------------------------------

void TZODAO::AddCondition(std::unique_ptr<TZODExpression> condition) {
    if (condition == nullptr) return;
    if (Condition == nullptr) {
        Condition = std::move(condition);
        return;
    }
    Condition->AndWith(*condition);
}

void TZODAO::SetResultTarget(bool inMemory, bool immediate, std::string_view databaseName,
                             std::string_view tableName) {
    TargetInMemory = inMemory;
    TargetImmediate = immediate;
    TargetDatabaseName = std::string(databaseName);
    TargetTableName = std::string(tableName);
}

// ---- Columns -------------------------------------------------------------------

void TZODAO::CheckFieldNo(int32_t fieldNo, int32_t code) const {
    if (fieldNo < 0 || fieldNo >= FieldCount())
        throw EZODException::CreateFmt(code, "Invalid field number - FieldNo = %d, FieldCount = %d", fieldNo,
                                       FieldCount());
}

void TZODAO::RaiseHiddenField(int32_t code, int32_t fieldNo) const {
    const TZODFieldLink& link = Fields[static_cast<size_t>(fieldNo)];
    throw EZODException::CreateFmt(
        code, "Cannot access hidden field: table name = %s, field name = %s, display name = %s, FieldNo = %d",
        TableName, link.Name, link.DisplayName, fieldNo);
}

void TZODAO::GetFieldValue(TZODVariant& value, int32_t fieldNo, bool allowHidden) {
    CheckFieldNo(fieldNo, kErrAOFieldValueNo);
    value.SetNull();
    TZODFieldLink& link = Fields[static_cast<size_t>(fieldNo)];
    if (link.SourceDataSet == nullptr && link.SourceOperator == nullptr)
        throw EZODException::CreateFmt(kErrAOInvalidFieldLink, "Invalid field link: table name = %s, FieldNo = %d",
                                       TableName, fieldNo);
    if (link.Hidden && !allowHidden) RaiseHiddenField(kErrAOHiddenFieldValue, fieldNo);
    if (link.IsExpression) {
        if (link.Expression == nullptr) return;
        if (const TZODVariant* result = link.Expression->GetValue(true); result != nullptr) value.Assign(*result, true);
        return;
    }
    if (link.SourceOperator != nullptr) {
        if ((LeftIsNull && link.SourceOperator == Left.get()) || (RightIsNull && link.SourceOperator == Right.get()))
            return;
        link.SourceOperator->GetFieldValue(value, link.SourceFieldNo, allowHidden);
        return;
    }
    TZODSQLTable& table = *link.SourceDataSet;
    if (table.Eof() && table.Bof()) return;
    // The root's select list is relinked to the positions of the result
    // table's shown fields, which follow the select list's order.
    const bool shown = ReadsShownFieldNumbers() ||
                       (link.SourceDataSet == ResultTable.get() && IsRoot && VisibleFields.Count() > 0 &&
                        !IsTableScan);
    table.GetFieldValue(value, link.SourceFieldNo, !shown);
}

std::string TZODAO::GetFieldName(int32_t fieldNo, bool ownName) {
    CheckFieldNo(fieldNo, kErrAOFieldNameNo);
    const TZODFieldLink& link = Fields[static_cast<size_t>(fieldNo)];
    // A column read from a data set has its name here: the data set is this
    // operator's own table, or an input's table whose field numbers may be
    // shown ones (a union), so the name of the field at that number need
    // not be the column's.
    if (link.SourceDataSet != nullptr && link.SourceOperator == nullptr) return link.Name;
    if (ownName || link.SourceOperator == nullptr || link.SourceOperator == this) return link.Name;
    return link.SourceOperator->GetFieldName(link.SourceFieldNo, false);
}

uint8_t TZODAO::GetFieldDataType(int32_t fieldNo) {
    CheckFieldNo(fieldNo, kErrAOFieldTypeNo);
    return Fields[static_cast<size_t>(fieldNo)].DataType;
}

int32_t TZODAO::GetFieldSize(int32_t fieldNo) {
    CheckFieldNo(fieldNo, kErrAOFieldSizeNo);
    return Fields[static_cast<size_t>(fieldNo)].Size;
}

int32_t TZODAO::GetFieldPrecision(int32_t fieldNo) {
    CheckFieldNo(fieldNo, kErrAOFieldPrecisionNo);
    return Fields[static_cast<size_t>(fieldNo)].Precision;
}

std::string TZODAO::GetFieldLinkName(int32_t fieldNo) { return Fields[static_cast<size_t>(fieldNo)].Name; }

std::string TZODAO::GetVisibleFieldDisplayName(int32_t position) const {
    if (position < 0 || position >= VisibleFields.Count())
        throw EZODException::CreateFmt(kErrAOOrderByFieldNo, "Invalid field number in ORDER BY clause: %d",
                                       position + 1);
    return Fields[static_cast<size_t>(VisibleFields[position])].DisplayName;
}

int32_t TZODAO::GetVisibleFieldNo(int32_t position) const {
    return VisibleFields.Count() == 0 ? position : VisibleFields[position];
}

bool TZODAO::FindFieldByName(std::string_view name, int32_t& fieldNo) const {
    for (int32_t i = 0; i < FieldCount(); ++i) {
        const TZODFieldLink& link = Fields[static_cast<size_t>(i)];
        if (platform::AnsiSameText(link.Name, name) || platform::AnsiSameText(link.DisplayName, name)) {
            fieldNo = i;
            return true;
        }
    }
    return false;
}

std::string TZODAO::UnusedFieldName(const std::string& name) const {
    auto used = [this](std::string_view candidate) {
        for (const TZODFieldLink& link : Fields)
            if (platform::AnsiSameText(link.Name, candidate)) return true;
        return false;
    };
    if (!used(name)) return name;
    for (int32_t n = 1;; ++n) {
        std::string candidate = name + "_" + std::to_string(n);
        if (!used(candidate)) return candidate;
    }
}

void TZODAO::AddInputColumn(int32_t inputFieldNo, bool skipHidden) { AddInputColumn(inputFieldNo, skipHidden, nullptr); }

void TZODAO::AddInputColumn(int32_t inputFieldNo, bool skipHidden, TColumnNameHashes* nameHashes) {
    TZODAO& input = *Left;
    const TZODFieldLink& source = input.Fields[static_cast<size_t>(inputFieldNo)];
    if (input.HasSelectList && source.Hidden && skipHidden) return;
    TZODFieldLink link;
    link.SourceOperator = &input;
    link.SourceFieldNo = inputFieldNo;
    link.Hidden = source.Hidden;
    // Two shown columns may have one display name (SELECT x.c, y.c).
    const std::string& wanted = input.HasSelectList && !source.DisplayName.empty() ? source.DisplayName : source.Name;
    if (nameHashes == nullptr) {
        link.Name = UnusedFieldName(wanted);
    } else {
        // UnusedFieldName, comparing names only where their hashes meet.
        constexpr uint32_t kBits = TColumnNameHashes::kBits;
        auto used = [this, nameHashes](const std::string& candidate) {
            const uint32_t hash = AOUpperNameHash(candidate);
            const uint32_t bit = hash % kBits;
            if ((nameHashes->Seen[bit / 64] & (uint64_t{1} << (bit % 64))) == 0) return false;
            for (size_t j = 0; j < Fields.size(); ++j)
                if (nameHashes->Hashes[j] == hash && platform::AnsiSameText(Fields[j].Name, candidate)) return true;
            return false;
        };
        link.Name = wanted;
        for (int32_t n = 1; used(link.Name); ++n) link.Name = wanted + "_" + std::to_string(n);
        const uint32_t hash = AOUpperNameHash(link.Name);
        nameHashes->Hashes.push_back(hash);
        nameHashes->Seen[(hash % kBits) / 64] |= uint64_t{1} << (hash % kBits % 64);
    }
    link.DataType = source.DataType;
    link.Size = source.Size;
    link.Precision = source.Precision;
    link.BlobCompressionAlgorithm = source.BlobCompressionAlgorithm;
    link.BlobCompressionMode = source.BlobCompressionMode;
    link.BlobBlockSize = source.BlobBlockSize;
    Fields.push_back(std::move(link));
}

void TZODAO::PassInputColumns() {
    Fields.clear();
    // The hashes of the columns' names, one per column as they are added.
    TColumnNameHashes nameHashes;
    Fields.reserve(static_cast<size_t>(Left->HasSelectList ? Left->VisibleFields.Count() : Left->FieldCount()));
    if (Left->HasSelectList) {
        for (int32_t i = 0; i < Left->VisibleFields.Count(); ++i)
            AddInputColumn(Left->VisibleFields[i], true, &nameHashes);
    } else {
        for (int32_t i = 0; i < Left->FieldCount(); ++i) AddInputColumn(i, true, &nameHashes);
    }
}

void TZODAO::FreeOrderLists() {
    OrderFields.reset();
    OrderDirections.reset();
    OrderCase.reset();
}

} // namespace zod
