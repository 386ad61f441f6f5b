// The engine-table return source: binds the fields every walk reads once,
// looks the others up by name, and walks the records with the data-aware
// controls suspended.
#include "formkit/window/table_return_source.h"

#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace formkit {

// Walks an open table one record at a time and answers questions about the record it stands on.
// The constructor only stores its arguments; Begin must run first, because it binds the field
// pointers that the accessors dereference. Next then comes before each record is read, the first
// included, and the accessors follow the table's own position.
TableReturnSource::TableReturnSource(zod::TZODTable& table, std::string_view voidColumn, std::function<void()> step,
                                     std::string_view tinColumn)
    : table_(table), voidColumn_(voidColumn), tinColumn_(tinColumn), step_(std::move(step)) {}

TableReturnSource::~TableReturnSource() {
    if (controlsDisabled_) table_.EnableControls();
}

void TableReturnSource::Begin(std::span<const std::string_view> amountFields) {
    void_ = voidColumn_.empty() ? nullptr : &table_.FieldByName(voidColumn_);
    summary_ = &table_.FieldByName("Summary");
    tin_ = &table_.FieldByName(tinColumn_);
    // FindField gives null where FieldByName raises, so a table without this column can still be
    // walked; Counter() raises only when asked.
    counter_ = table_.FindField("Counter");
    amounts_.clear();
    amounts_.reserve(amountFields.size());
    for (std::string_view field : amountFields) amounts_.push_back(&table_.FieldByName(field));
    // Suspended once however often Begin runs, to match the destructor's single EnableControls.
    if (!controlsDisabled_) {
        table_.DisableControls();
        controlsDisabled_ = true;
    }
    started_ = false;
    table_.First();
}

bool TableReturnSource::Next() {
    // Begin already stands on the first record, so the first call must not move or that record
    // would be skipped.
    if (started_)
        table_.Next();
    else
        started_ = true;
    if (table_.Eof()) return false;
    if (step_) step_();
    return true;
}

bool TableReturnSource::IsVoid() const { return void_ != nullptr && void_->AsBoolean(); }

bool TableReturnSource::IsSummary() const { return summary_->AsBoolean(); }

std::string TableReturnSource::Tin() const { return tin_->AsString(); }

// `index` is the position in Begin's `amountFields` and must be below its size.
int64_t TableReturnSource::Amount(std::size_t index) const { return amounts_[index]->AsCurrency(); }

int32_t TableReturnSource::Counter() const {
    return counter_ != nullptr ? counter_->AsInteger() : table_.FieldByName("Counter").AsInteger();
}

bool TableReturnSource::Flag(std::string_view field) const { return table_.FieldByName(field).AsBoolean(); }

std::string TableReturnSource::Text(std::string_view field) const { return table_.FieldByName(field).AsString(); }

int64_t TableReturnSource::AmountOf(std::string_view field) const { return table_.FieldByName(field).AsCurrency(); }

bool TableReturnSource::HasDate(std::string_view field) const {
    const platform::TField& date = table_.FieldByName(field);
    // A stored date of zero counts as no date, just as null does.
    return !date.IsNull() && date.AsDateTime() != 0;
}

void TableReturnSource::CountDetailRows(zod::TZODTable& details, std::string_view masterKey) {
    details_ = &details;
    masterKey_ = std::string(masterKey);
}

std::optional<int32_t> TableReturnSource::DetailRows() const {
    if (details_ == nullptr) return std::nullopt;
    const platform::TField& key = table_.FieldByName(masterKey_);
    // A null key is looked up as an empty string.
    const std::array value{platform::Variant::FromString(key.IsNull() ? std::string() : key.AsString())};
    // The same value at both ends leaves just the rows whose link equals the key; the count then
    // moves `details_`, not the walked table.
    details_->SetRange(value, value);
    int32_t rows = 0;
    for (details_->First(); !details_->Eof(); details_->Next()) ++rows;
    return rows;
}

} // namespace formkit
