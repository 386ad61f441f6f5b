// The import pass of a form's text import (see text_import_pass.h).
#include "formkit/files/text_import_pass.h"

#include "clients/client_text_import_lines.h"
#include "datamodel/bad_import_errors.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/files/import_amounts.h"
#include "formkit/files/import_row_cancel.h"
#include "formkit/files/import_value_check.h"
#include "formkit/files/text_import_line.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time_text.h"
#include "platform/variant/variant.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace text_import_pass {
namespace {

// The 1-based column of the line's field `index`, as a refusal names it.
uint32_t ColumnNumber(size_t index) { return static_cast<uint32_t>(index + 1); }

// The fields of the layout's columns in the target, found once per pass.
struct BoundColumn {
    TextImportKind kind = TextImportKind::Text;
    platform::TField* field = nullptr;  // nullptr: the table has no such field
    platform::TField* second = nullptr; // Zip: the extension
    const TextImportColumn* column = nullptr;
    std::vector<platform::TField*> flags = {}; // CodeToFlags: the codes' fields in order
};

platform::TField* Find(platform::TDataSet& target, std::string_view name) {
    return name.empty() ? nullptr : target.FindField(name);
}

std::vector<BoundColumn> Bind(zod::TZODTable& target, const TextImportLayout& layout) {
    std::vector<BoundColumn> bound;
    bound.reserve(layout.columns.size());
    for (const TextImportColumn& column : layout.columns) {
        BoundColumn b{column.kind, Find(target, column.field), nullptr, &column};
        if (column.kind == TextImportKind::Zip) b.second = Find(target, kTextImportZipExtField);
        if (column.kind == TextImportKind::Client || column.merged) b.field = nullptr;
        for (const TextImportCode& code : column.codes) b.flags.push_back(Find(target, code.field));
        bound.push_back(b);
    }
    return bound;
}

void SetFlag(platform::TDataSet& target, std::string_view name, bool value) {
    if (platform::TField* field = target.FindField(name)) field->SetAsBoolean(value);
}

// A code column: every flag cleared, then the code's own set.
void StoreCode(const BoundColumn& column, std::string_view text) {
    const TextImportCode* code = TextImportCodeOf(*column.column, text);
    for (size_t i = 0; i < column.flags.size(); ++i)
        if (column.flags[i] != nullptr) column.flags[i]->SetAsBoolean(code == &column.column->codes[i]);
}

// A year: as text into a text field, as a number into any other.
void StoreYear(platform::TField& field, const std::string& text) {
    if (field.DataType() == platform::ftString)
        field.SetAsString(text);
    else
        field.SetAsInteger(TextImportInteger(text).value_or(0));
}

// The values of the kinds that leave the field as it is when empty; a
// number into a currency field is an amount of `place` (SetImportAmount).
void StoreRead(const BoundColumn& column, const std::string& text, const ImportAmountPlace& place) {
    if (platform::TrimStr(text).empty()) return;
    switch (column.kind) {
    case TextImportKind::Date: {
        platform::TDateTime date = 0;
        if (platform::TryStrToDate(TextImportStoredDateText(*column.column, text), date))
            column.field->SetAsDateTime(date);
        break;
    }
    case TextImportKind::Integer:
        if (const std::optional<int32_t> value = TextImportInteger(text)) column.field->SetAsInteger(*value);
        break;
    case TextImportKind::Float:
        if (const std::optional<double> value = TextImportFloat(text)) {
            if (column.column->zeroLeaves && *value == 0) break;
            if (column.field->DataType() == platform::ftCurrency)
                SetImportAmount(*column.field, text, place);
            else
                column.field->SetAsFloat(*value);
        }
        break;
    case TextImportKind::YearRange: StoreYear(*column.field, text); break;
    default: break;
    }
}

// A Text column's value: upper-cased and zero-filled as the column says;
// std::nullopt when an empty text leaves the field.
std::optional<std::string> TextValue(const TextImportColumn& column, const std::string& text) {
    if (column.keepWhenEmpty && platform::TrimStr(text).empty()) return std::nullopt;
    std::string value = column.upperCase ? platform::AnsiUpperCase(text) : text;
    if (column.zeroFill > 0 && !value.empty() && value.size() < column.zeroFill)
        value = std::string(column.zeroFill - value.size(), '0') + value;
    return value;
}

// The values of the layout's columns of line `lineNumber` on a new row,
// amounts aside; with `everyRowOnly` only the columns written on a
// rolled-up return too.
void StoreColumns(const std::vector<BoundColumn>& columns, const std::vector<std::string>& fields,
                  uint32_t lineNumber, std::string_view tin, bool foreign, const TextImportHooks& hooks,
                  bool everyRowOnly = false) {
    for (size_t i = 0; i < columns.size(); ++i) {
        const BoundColumn& column = columns[i];
        if (everyRowOnly && !column.column->everyRow) continue;
        if (column.kind == TextImportKind::CodeToFlags) StoreCode(column, fields[i]);
        if (column.field == nullptr) continue;
        const std::string& text = fields[i];
        switch (column.kind) {
        case TextImportKind::Text:
            if (const std::optional<std::string> value = TextValue(*column.column, text))
                column.field->SetAsString(*value);
            break;
        case TextImportKind::Identifier: {
            const std::string upper = platform::AnsiUpperCase(text);
            if (upper != platform::TrimStr(column.field->AsString())) column.field->SetAsString(upper);
            break;
        }
        case TextImportKind::TinType:
        case TextImportKind::State:
        case TextImportKind::Email:
        case TextImportKind::Digits: column.field->SetAsString(text); break;
        case TextImportKind::Tin: column.field->SetAsString(tin); break;
        case TextImportKind::Ssn: column.field->SetAsString(TextImportSsnOf(*column.column, text)); break;
        case TextImportKind::Flag: column.field->SetAsBoolean(TextImportFlag(text)); break;
        case TextImportKind::AnyFlag: column.field->SetAsBoolean(!platform::TrimStr(text).empty()); break;
        case TextImportKind::ReportingYear: StoreYear(*column.field, std::string(platform::TrimStr(text))); break;
        case TextImportKind::Zip: {
            const TextImportZip zip = TextImportZipOf(text, foreign);
            column.field->SetAsString(zip.Zip.value_or(std::string()));
            if (column.second != nullptr) column.second->SetAsString(zip.ZipExt);
            break;
        }
        case TextImportKind::Cfsp:
            if (hooks.IsCfspState && hooks.IsCfspState(text)) column.field->SetAsString(text);
            break;
        case TextImportKind::Date:
        case TextImportKind::Integer:
        case TextImportKind::Float:
        case TextImportKind::YearRange:
            StoreRead(column, text, ImportAmountPlace{.Line = lineNumber, .Column = ColumnNumber(i)});
            break;
        case TextImportKind::Code:
            // The list shows its codes in upper case only.
            if (!platform::TrimStr(text).empty()) column.field->SetAsString(platform::AnsiUpperCase(platform::TrimStr(text)));
            break;
        case TextImportKind::Amount:
        case TextImportKind::Client:
        case TextImportKind::CodeToFlags:
        case TextImportKind::Unread: break;
        }
    }
}

// The layout's values of a new return, amounts aside.
void StoreNewReturn(platform::TDataSet& target, const std::vector<BoundColumn>& columns,
                    const std::vector<std::string>& fields, uint32_t lineNumber, std::string_view tin, bool foreign,
                    const RoleColumns& roles, const TextImportHooks& hooks) {
    for (const std::string_view role : {roles.correctedG, roles.correctedC, roles.voided})
        if (!role.empty()) SetFlag(target, role, false);
    SetFlag(target, "Summary", true);
    SetFlag(target, "Mag", true);
    if (platform::TField* apartment = target.FindField("Apartment")) apartment->SetAsString("");
    StoreColumns(columns, fields, lineNumber, tin, foreign, hooks);
}

// The column (0-based) that fills `field`; std::nullopt when none does.
std::optional<size_t> ColumnFilling(const TextImportLayout& layout, std::string_view field) {
    if (field.empty()) return std::nullopt;
    for (size_t i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i].kind != TextImportKind::Client && layout.columns[i].field == field) return i;
    return std::nullopt;
}

// The value a key column gives its field: a TIN as stored, any other text
// trimmed.
std::string KeyOf(const TextImportLayout& layout, std::optional<size_t> column, const std::vector<std::string>& fields) {
    if (!column) return {};
    const std::string& text = fields[*column];
    const TextImportKind kind = layout.columns[*column].kind;
    if (kind == TextImportKind::Tin) return TextImportTin(text);
    if (kind == TextImportKind::Ssn) return TextImportSsnOf(layout.columns[*column], text);
    return std::string(platform::TrimStr(text));
}

// The layout's fixed texts on a new row.
void StoreNewRowTexts(platform::TDataSet& target, const TextImportLayout& layout) {
    for (const TextImportFixedText& fixed : layout.newRowTexts)
        if (platform::TField* field = target.FindField(fixed.field)) field->SetAsString(fixed.text);
}

std::optional<size_t> ForeignColumn(const TextImportLayout& layout) {
    std::optional<size_t> foreignColumn;
    for (size_t i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i].kind == TextImportKind::Flag && layout.columns[i].field == kTextImportForeignField)
            foreignColumn = i;
    return foreignColumn;
}

// A line split into `fields`; false for another client's line when only the
// client's lines are imported. Raises "Bad schema" when the file changed
// since it was checked.
bool TakeLine(const TextImportLayout& layout, const TextImportOptions& options, std::optional<size_t> clientColumn,
              const std::vector<std::string>& fields) {
    if (fields.size() != layout.columns.size())
        throw datamodel::EBadImportData(std::string(datamodel::LoadStr(datamodel::kStrBadSchema)));
    return !(options.ClientLinesOnly && clientColumn && !IsTextImportClient(fields[*clientColumn], options.ClientId));
}

// Runs `write` on every line of `fileName` the import takes, split into its
// fields, with its line number (1-based); other clients' lines counted in
// counts.Skipped.
void ForEachTakenLine(const std::string& fileName, const TextImportLayout& layout, const TextImportOptions& options,
                      const TextImportHooks& hooks, TextImportCounts& counts,
                      const std::function<void(const std::vector<std::string>&, uint32_t, const std::string&)>& write) {
    const std::optional<size_t> clientColumn = TextImportColumnOf(layout, TextImportKind::Client);
    clients::ImportTextLines lines(fileName);
    std::string line;
    std::vector<std::string> fields;
    while (lines.Next(line)) {
        if (hooks.LineRead) hooks.LineRead();
        datamodel::ParseCsvLine(line, fields);
        if (TakeLine(layout, options, clientColumn, fields))
            write(fields, lines.LineCount(), line);
        else
            ++counts.Skipped;
    }
}

// Whether `table` (on its index of one field) holds a row of key `value`,
// made current; false for an empty key.
bool FindByKey(zod::TZODTable& table, const std::string& value) {
    if (value.empty()) return false;
    const std::array<platform::Variant, 1> key{platform::Variant::FromString(value)};
    return table.FindKey(key);
}

// The key of the first further rollup key whose columns are not all empty:
// its index and values (each trimmed and cut to its field's width); no
// index when every further key is empty too.
struct FurtherKey {
    std::string_view index = {};
    std::vector<platform::Variant> values = {};
};
FurtherKey FurtherKeyOf(const platform::TDataSet& target, const TextImportLayout& layout,
                        const std::vector<std::string>& fields) {
    for (const TextImportRollupKey& key : layout.rollup.thenBy) {
        FurtherKey found{key.index, {}};
        bool any = false;
        for (const std::string_view name : key.fields) {
            std::string text;
            if (const std::optional<size_t> column = ColumnFilling(layout, name))
                text = platform::TrimStr(fields[*column]);
            const platform::TField* field = target.FindField(name);
            if (field != nullptr && field->Size() > 0 && text.size() > static_cast<size_t>(field->Size()))
                text.resize(static_cast<size_t>(field->Size()));
            any = any || !text.empty();
            found.values.push_back(platform::Variant::FromString(text));
        }
        if (any) return found;
    }
    return {};
}

// The return of the line's key made current: the layout's rollup key, else
// its first further key that the line fills; the table's index is the
// rollup's again after it.
bool FindRollupReturn(zod::TZODTable& target, const TextImportLayout& layout, const std::string& key,
                      const std::vector<std::string>& fields) {
    if (!key.empty()) return FindByKey(target, key);
    FurtherKey further = FurtherKeyOf(target, layout, fields);
    if (further.index.empty()) return false;
    target.SetIndexName(further.index);
    const bool found = target.FindKey(further.values);
    target.SetIndexName(layout.rollup.index);
    return found;
}

// The amounts added, the e-mail replaced: on every return the line writes.
// A sum beyond the range of an amount raises platform::ECurrencyOverflow
// naming the line, the column and the return (AddImportAmount).
void AddAmounts(const std::vector<BoundColumn>& columns, const std::vector<std::string>& fields,
                uint32_t lineNumber) {
    for (size_t i = 0; i < columns.size(); ++i) {
        const BoundColumn& column = columns[i];
        if (column.field == nullptr) continue;
        if (column.kind == TextImportKind::Amount) {
            AddImportAmount(*column.field, fields[i], ImportAmountPlace{.Line = lineNumber, .Column = ColumnNumber(i)});
        } else if (column.kind == TextImportKind::Email || column.kind == TextImportKind::Digits) {
            const std::string& text = fields[i];
            if (!text.empty() && text != platform::TrimStr(column.field->AsString())) column.field->SetAsString(text);
        }
    }
}

// The years a new return's amounts ask for: a blank year whose amount is
// not zero takes the range's last year.
void DefaultYears(const platform::TDataSet& target, const std::vector<BoundColumn>& columns, int32_t taxYear) {
    for (const BoundColumn& column : columns) {
        if (column.field == nullptr || column.kind != TextImportKind::YearRange || column.column->defaultAfter.empty())
            continue;
        const platform::TField* amount = target.FindField(column.column->defaultAfter);
        if (amount == nullptr || amount->AsCurrency() == 0 || !platform::TrimStr(column.field->AsString()).empty())
            continue;
        const TextImportYear last = column.column->years.last;
        StoreYear(*column.field, std::to_string(last.fromTaxYear ? taxYear + last.year : last.year));
    }
}

} // namespace
} // namespace text_import_pass

TextImportCounts ImportTextReturns(const std::string& fileName, zod::TZODTable& target,
                                   const TextImportLayout& layout, const TextImportOptions& options,
                                   const TextImportHooks& hooks) {
    using namespace text_import_pass;
    const std::optional<size_t> tinColumn = TextImportColumnOf(layout, TextImportKind::Tin);
    const std::optional<size_t> foreignColumn = ForeignColumn(layout);
    const std::optional<size_t> keyColumn = ColumnFilling(layout, layout.rollup.keyField);
    const bool rollup = options.Rollup && keyColumn.has_value();

    target.SetIndexName(rollup ? layout.rollup.index : kTextImportDefaultIndex);
    const std::vector<BoundColumn> columns = Bind(target, layout);
    TextImportCounts counts;
    ForEachTakenLine(fileName, layout, options, hooks, counts, [&](const std::vector<std::string>& fields,
                                                                    uint32_t lineNumber, const std::string& line) {
        const std::string tin = tinColumn ? TextImportTin(fields[*tinColumn]) : std::string();
        const bool found = rollup && FindRollupReturn(target, layout, KeyOf(layout, keyColumn, fields), fields);
        if (found && layout.rollup.onMatch == TextImportMatch::Skip) {
            ++counts.Duplicates;
            return;
        }
        try {
            if (found) {
                target.Edit();
                StoreColumns(columns, fields, lineNumber, tin, false, hooks, true);
            } else {
                target.Insert();
                if (hooks.OnNewRecord) hooks.OnNewRecord(target);
                StoreNewRowTexts(target, layout);
                const bool foreign = foreignColumn && TextImportFlag(fields[*foreignColumn]);
                StoreNewReturn(target, columns, fields, lineNumber, tin, foreign, options.Roles, hooks);
            }
            AddAmounts(columns, fields, lineNumber);
            if (!found) DefaultYears(target, columns, options.TaxYear);
            if (hooks.Form != nullptr && hooks.Form->hooks != nullptr) {
                hooks.Form->hooks->ImportLine(target, *hooks.Form, fields);
                const std::vector<std::string> conflicts = hooks.Form->hooks->ImportMerge(
                    target, *hooks.Form, fields,
                    TextImportMergeContext{.NewReturn = !found,
                                           .LineNumber = lineNumber,
                                           .Client = options.Client,
                                           .SplitName = &options.SplitName});
                if (!conflicts.empty() && layout.rejectsConflicts) {
                    ImportCancelQuietly(target);
                    ++counts.Rejected;
                    if (hooks.Rejected) hooks.Rejected(line, conflicts);
                    return;
                }
            }
            if (hooks.Form != nullptr)
                CheckImportedValues(*hooks.Form, target, "Line " + std::to_string(lineNumber),
                                    options.TaxYear);
            target.Post();
        } catch (...) {
            ImportCancelQuietly(target);
            throw;
        }
        ++(found ? counts.RolledUp : counts.Inserted);
        if (hooks.Posted) hooks.Posted();
    });
    return counts;
}

TextImportCounts ImportTextDetails(const std::string& fileName, zod::TZODTable& master, zod::TZODTable& detail,
                                   const TextImportLayout& layout, const TextImportOptions& options,
                                   const TextImportHooks& hooks) {
    using namespace text_import_pass;
    const std::optional<size_t> tinColumn = TextImportColumnOf(layout, TextImportKind::Tin);
    const std::optional<size_t> foreignColumn = ForeignColumn(layout);
    const std::optional<size_t> keyColumn = ColumnFilling(layout, layout.master.keyField);
    if (!keyColumn) throw std::logic_error("a detail import without its master key column");

    master.SetIndexName(layout.master.index);
    const std::vector<BoundColumn> columns = Bind(detail, layout);
    std::vector<std::pair<platform::TField*, platform::TField*>> links;
    for (const TextImportLink& link : layout.master.links)
        links.emplace_back(&master.FieldByName(link.masterField), &detail.FieldByName(link.detailField));
    TextImportCounts counts;
    ForEachTakenLine(fileName, layout, options, hooks, counts, [&](const std::vector<std::string>& fields,
                                                                    uint32_t lineNumber, const std::string&) {
        const std::string value = KeyOf(layout, keyColumn, fields);
        if (!FindByKey(master, value)) {
            ++counts.Unattached;
            if (hooks.Unattached) hooks.Unattached(value, fields);
            return;
        }
        try {
            detail.Insert();
            if (hooks.OnNewRecord) hooks.OnNewRecord(detail);
            for (const auto& [from, to] : links) to->SetAsString(from->AsString());
            StoreNewRowTexts(detail, layout);
            const std::string tin = tinColumn ? TextImportTin(fields[*tinColumn]) : std::string();
            const bool foreign = foreignColumn && TextImportFlag(fields[*foreignColumn]);
            StoreColumns(columns, fields, lineNumber, tin, foreign, hooks);
            AddAmounts(columns, fields, lineNumber);
            if (hooks.BeforeDetailPost) hooks.BeforeDetailPost(detail);
            detail.Post();
        } catch (...) {
            ImportCancelQuietly(detail);
            throw;
        }
        ++counts.Inserted;
        if (hooks.Posted) hooks.Posted();
    });
    return counts;
}

} // namespace formkit
