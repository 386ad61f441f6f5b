// The import pass of a form's text import (see text_import_pass.h).
#include "formkit/text_import_pass.h"

#include "clients/client_text_import_lines.h"
#include "datamodel/bad_import_errors.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/import_run.h"
#include "formkit/text_import_line.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"

#include <array>
#include <vector>

namespace formkit {
namespace text_import_pass {
namespace {

// The fields of the layout's columns in the target, found once per pass.
struct BoundColumn {
    TextImportKind kind = TextImportKind::Text;
    platform::TField* field = nullptr;  // nullptr: the table has no such field
    platform::TField* second = nullptr; // Zip: the extension
};

platform::TField* Find(platform::TDataSet& target, std::string_view name) {
    return name.empty() ? nullptr : target.FindField(name);
}

std::vector<BoundColumn> Bind(zod::TZODTable& target, const TextImportLayout& layout) {
    std::vector<BoundColumn> bound;
    bound.reserve(layout.columns.size());
    for (const TextImportColumn& column : layout.columns) {
        BoundColumn b{column.kind, Find(target, column.field), nullptr};
        if (column.kind == TextImportKind::Zip) b.second = Find(target, kTextImportZipExtField);
        if (column.kind == TextImportKind::Client) b.field = nullptr;
        bound.push_back(b);
    }
    return bound;
}

void SetFlag(platform::TDataSet& target, std::string_view name, bool value) {
    if (platform::TField* field = target.FindField(name)) field->SetAsBoolean(value);
}

// The layout's values of a new return, amounts aside.
void StoreNewReturn(platform::TDataSet& target, const std::vector<BoundColumn>& columns,
                    const std::vector<std::string>& fields, std::string_view tin, bool foreign,
                    const TextImportHooks& hooks) {
    SetFlag(target, "CorrectedG", false);
    SetFlag(target, "CorrectedC", false);
    SetFlag(target, "Void", false);
    SetFlag(target, "Summary", true);
    SetFlag(target, "Mag", true);
    if (platform::TField* apartment = target.FindField("Apartment")) apartment->SetAsString("");
    for (size_t i = 0; i < columns.size(); ++i) {
        const BoundColumn& column = columns[i];
        if (column.field == nullptr) continue;
        const std::string& text = fields[i];
        switch (column.kind) {
        case TextImportKind::Text:
        case TextImportKind::TinType:
        case TextImportKind::State:
        case TextImportKind::Email: column.field->SetAsString(text); break;
        case TextImportKind::Tin: column.field->SetAsString(tin); break;
        case TextImportKind::Flag: column.field->SetAsBoolean(TextImportFlag(text)); break;
        case TextImportKind::Zip: {
            const TextImportZip zip = TextImportZipOf(text, foreign);
            column.field->SetAsString(zip.Zip.value_or(std::string()));
            if (column.second != nullptr) column.second->SetAsString(zip.ZipExt);
            break;
        }
        case TextImportKind::Cfsp:
            if (hooks.IsCfspState && hooks.IsCfspState(text)) column.field->SetAsString(text);
            break;
        case TextImportKind::Amount:
        case TextImportKind::Client: break;
        }
    }
}

// The amounts added, the e-mail replaced: on every return the line writes.
void AddAmounts(const std::vector<BoundColumn>& columns, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < columns.size(); ++i) {
        const BoundColumn& column = columns[i];
        if (column.field == nullptr) continue;
        if (column.kind == TextImportKind::Amount) {
            column.field->SetAsCurrency(column.field->AsCurrency() + TextImportAmount(fields[i]));
        } else if (column.kind == TextImportKind::Email) {
            const std::string& text = fields[i];
            if (!text.empty() && text != platform::TrimStr(column.field->AsString())) column.field->SetAsString(text);
        }
    }
}

} // namespace
} // namespace text_import_pass

TextImportCounts ImportTextReturns(const std::string& fileName, zod::TZODTable& target,
                                   const TextImportLayout& layout, const TextImportOptions& options,
                                   const TextImportHooks& hooks) {
    using namespace text_import_pass;
    const std::optional<size_t> tinColumn = TextImportColumnOf(layout, TextImportKind::Tin);
    const std::optional<size_t> clientColumn = TextImportColumnOf(layout, TextImportKind::Client);
    std::optional<size_t> foreignColumn;
    for (size_t i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i].kind == TextImportKind::Flag && layout.columns[i].field == kTextImportForeignField)
            foreignColumn = i;

    target.SetIndexName(options.Rollup ? kTextImportTinIndex : kTextImportDefaultIndex);
    const std::vector<BoundColumn> columns = Bind(target, layout);
    TextImportCounts counts;
    clients::ImportTextLines lines(fileName);
    std::string line;
    std::vector<std::string> fields;
    std::array<platform::Variant, 1> key;
    while (lines.Next(line)) {
        if (hooks.LineRead) hooks.LineRead();
        datamodel::ParseCsvLine(line, fields);
        // The file changed since it was checked.
        if (fields.size() != layout.columns.size())
            throw datamodel::EBadImportData(std::string(datamodel::LoadStr(datamodel::kStrBadSchema)));
        if (options.ClientLinesOnly && clientColumn && !IsTextImportClient(fields[*clientColumn], options.ClientId)) {
            ++counts.Skipped;
            continue;
        }
        const std::string tin = tinColumn ? TextImportTin(fields[*tinColumn]) : std::string();
        bool found = false;
        if (options.Rollup && !tin.empty()) {
            key[0] = platform::Variant::FromString(tin);
            found = target.FindKey(key);
        }
        try {
            if (found) {
                target.Edit();
            } else {
                target.Insert();
                if (hooks.OnNewRecord) hooks.OnNewRecord(target);
                const bool foreign = foreignColumn && TextImportFlag(fields[*foreignColumn]);
                StoreNewReturn(target, columns, fields, tin, foreign, hooks);
            }
            AddAmounts(columns, fields);
            target.Post();
        } catch (...) {
            ImportCancelQuietly(target);
            throw;
        }
        ++(found ? counts.RolledUp : counts.Inserted);
        if (hooks.Posted) hooks.Posted();
    }
    return counts;
}

} // namespace formkit
