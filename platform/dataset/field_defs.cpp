// Field definitions and the names of the field types.
#include "platform/dataset/field_defs.h"

#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/database_error.h"
#include "platform/text/ansi_case.h"

namespace platform {

// Builds and searches a list of column definitions and turns field types into printable names. Add
// refuses a name that IndexOf already finds, so a lookup has one possible answer as long as names
// are not edited afterwards. Find raises where FindDef returns null. Update leaves the filling to
// the owning data set.
std::string_view FieldTypeName(TFieldType type) {
    // Indexed by the enum's ordinal, so the order must match TFieldType: ftGuid is 35 and entry 35
    // is "Guid".
    static constexpr std::string_view kNames[] = {
        "Unknown", "String", "SmallInt", "Integer", "Word", "Boolean", "Float", "Currency", "BCD", "Date",
        "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic", "FmtMemo", "ParadoxOle",
        "DBaseOle", "TypedBinary", "Cursor", "FixedChar", "WideString", "Largeint", "ADT", "Array",
        "Reference", "DataSet", "OraBlob", "OraClob", "Variant", "Interface", "IDispatch", "Guid",
        "TimeStamp", "FMTBcd"};
    const auto index = static_cast<size_t>(type);
    // An ordinal past the table, such as 38, gives "Unknown" instead of an out-of-bounds read.
    return index < std::size(kNames) ? kNames[index] : std::string_view("Unknown");
}

TFieldDef& TFieldDefs::Add(std::string name, TFieldType type, int size, bool required) {
    if (IndexOf(name) >= 0) DatabaseError(Format(db_text::kDuplicateFieldName, name), dataSet_);
    if (size < 0) DatabaseError(db_text::kInvalidFieldSize, dataSet_);
    auto def = std::make_unique<TFieldDef>();
    def->Name = std::move(name);
    def->DataType = type;
    def->Size = size;
    def->Required = required;
    // Numbered before the push_back, so the first definition gets 1.
    def->SetFieldNo(Count() + 1);
    items_.push_back(std::move(def));
    return *items_.back();
}

int TFieldDefs::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (AnsiSameText(items_[i]->Name, name)) return static_cast<int>(i);
    return -1;
}

TFieldDef* TFieldDefs::FindDef(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : items_[static_cast<size_t>(i)].get();
}

TFieldDef& TFieldDefs::Find(std::string_view name) const {
    TFieldDef* def = FindDef(name);
    if (def == nullptr) DatabaseError(Format(db_text::kFieldNotFound, name), dataSet_);
    return *def;
}

void TFieldDefs::Assign(const TFieldDefs& source) {
    // Clearing the list would destroy the source if both were the same object.
    if (&source == this) return;
    items_.clear();
    // The copies keep their field numbers.
    for (const auto& def : source.items_) items_.push_back(std::make_unique<TFieldDef>(*def));
}

void TFieldDefs::Update() {
    if (!updated_ && dataSet_ != nullptr) dataSet_->InitFieldDefs();
}

} // namespace platform
