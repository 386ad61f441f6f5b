// Advanced and engine definitions (see adv_defs_conversion.h).
#include "engine/storage/metadata/adv_defs_conversion.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace zod {

namespace {

// Translates field and index definitions between the advanced form, which keeps index columns as
// text lists and limits as field properties, and the engine's form, which has column objects and
// separate constraints. On the way in, a field yields an engine field plus not-null and check
// constraints, and the engine index definitions must already be built because they add constraints
// too. On the way back, those field constraints are folded into the field they target. Each list
// conversion clears its destination first, so the earlier contents are gone even when it then
// raises.
constexpr size_t kAdvMaxNameLength = 255;

// Names and sizes in a definition text lose their surrounding blanks and
// tabs only.
std::string_view AdvTrimSpaces(std::string_view text) { return platform::TrimView(text, " \t"); }

// Names match without regard to case, so "name" in a list finds the field "NAME".
bool AdvListHasName(const TZODStringList& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& item) { return platform::AnsiSameText(item, name); });
}

// Splits at ";" keeping empty entries, for the per-column size list.
TZODStringList AdvSplitKeepingEmpty(std::string_view text) {
    TZODStringList parts;
    // An empty text gives no entries at all, not one empty entry.
    if (text.empty()) return parts;
    size_t start = 0;
    for (;;) {
        // A comma ends an entry just as a semicolon does. "10;;20" gives "10", "" and "20", and
        // "10;" gives "10" and a last empty entry, so entry i keeps belonging to column i.
        const size_t end = text.find_first_of(";,", start);
        parts.emplace_back(AdvTrimSpaces(text.substr(start, end == std::string_view::npos ? text.npos : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string AdvJoin(const TZODStringList& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ';';
        text += name;
    }
    return text;
}

// The cursor field showing table field `tableField`: the one of the same
// object ID, else of the same name; -1 when the cursor does not show it.
int32_t AdvCursorFieldOf(const TZODFieldDefs& cursorFieldDefs, const TZODFieldDef& tableField) {
    // The ID goes first, so a field that the cursor shows under another name is still found.
    const int32_t byID = cursorFieldDefs.IndexOfID(tableField.ObjectID);
    return byID >= 0 ? byID : cursorFieldDefs.IndexOfName(tableField.Name);
}

} // namespace

// Drops the empty entries that the splitter keeps: "A; ;B," gives "A" and "B". Order and
// duplicates stay as written.
TZODStringList SplitFieldList(std::string_view text) {
    TZODStringList names;
    for (std::string& part : AdvSplitKeepingEmpty(text))
        if (!part.empty()) names.push_back(std::move(part));
    return names;
}

void AdvFieldDefsToEngineDefs(const TZODAdvFieldDefs& advDefs, TZODFieldDefs& engineFieldDefs,
                              const TZODIndexDefs& engineIndexDefs, bool temporary,
                              TZODConstraintDefs& constraints) {
    engineFieldDefs.Clear();
    constraints.Clear();
    for (int32_t i = 0; i < advDefs.Count(); ++i) {
        const TZODAdvFieldDef& adv = advDefs.GetItem(i);
        TZODFieldDef& def = engineFieldDefs.AddFieldDef();
        // Cut to 255 bytes. The constraints below take their target from def.Name, not adv.Name,
        // so they name the field as it is stored.
        def.Name = adv.Name.substr(0, kAdvMaxNameLength);
        def.SetDataType(adv.DataType, adv.Size);
        def.BlobCompressionAlgorithm = adv.BlobCompressionAlgorithm;
        def.BlobCompressionMode = adv.BlobCompressionMode;
        // Zero or a negative size becomes the default; a memory table, for one, refuses to open a
        // BLOB stream with block size 0.
        def.BlobBlockSize = adv.BlobBlockSize <= 0 ? TZODFieldDef::kDefaultBlobBlockSize : adv.BlobBlockSize;
        def.AutoincIncrement = adv.AutoincIncrement;
        def.AutoincInitialValue = adv.AutoincInitialValue;
        def.AutoincMinValue = adv.AutoincMinValue;
        def.AutoincMaxValue = adv.AutoincMaxValue;
        def.AutoincCycled = adv.AutoincCycled;
        def.DefaultValue.Assign(adv.DefaultValue, true);
        def.PrepareDefaultExpression();
        // Temporary fields get no not-null or check constraint; the constraints that come from
        // indexes are still added after the loop.
        if (temporary) continue;
        if (adv.Required) constraints.AddNotNull().TargetName = def.Name;
        // One bound is enough for a check; the other is then copied as NULL.
        if (!adv.MinValue.IsNull() || !adv.MaxValue.IsNull()) {
            TZODConstraintDefCheck& check = constraints.AddCheck();
            check.TargetName = def.Name;
            check.MinValue.Assign(adv.MinValue, true);
            check.MaxValue.Assign(adv.MaxValue, true);
        }
    }
    for (int32_t i = 0; i < engineIndexDefs.Count(); ++i) AddIndexConstraint(engineIndexDefs.GetItem(i), constraints);
}

void EngineDefsToAdvFieldDefs(const TZODFieldDefs& cursorFieldDefs, const TZODFieldDefs& tableFieldDefs,
                              const TZODConstraintDefs& constraints, TZODAdvFieldDefs& advDefs) {
    advDefs.Clear();
    for (int32_t i = 0; i < cursorFieldDefs.Count(); ++i) {
        const TZODFieldDef& def = cursorFieldDefs.GetFieldDef(i);
        TZODAdvFieldDef& adv = advDefs.Add();
        adv.Name = def.Name;
        adv.FieldId = def.ObjectID;
        adv.DataType = def.AdvancedType;
        // A GUID's size is reported as 0 whatever the engine field holds; other types pass theirs
        // on.
        adv.Size = def.AdvancedType == adtGuid ? 0 : def.Size;
        adv.AutoincIncrement = def.AutoincIncrement;
        adv.AutoincInitialValue = def.AutoincInitialValue;
        adv.AutoincMinValue = def.AutoincMinValue;
        adv.AutoincMaxValue = def.AutoincMaxValue;
        adv.AutoincCycled = def.AutoincCycled;
        // Algorithms 1 to 3 pass through; another value, such as 4, is shown as 0.
        adv.BlobCompressionAlgorithm =
            def.BlobCompressionAlgorithm >= 1 && def.BlobCompressionAlgorithm <= 3 ? def.BlobCompressionAlgorithm : 0;
        adv.BlobCompressionMode = def.BlobCompressionMode;
        adv.BlobBlockSize = def.BlobBlockSize;
        adv.DefaultValue.Assign(def.DefaultValue, true);
    }
    for (int32_t i = 0; i < constraints.Count(); ++i) {
        const TZODConstraintDef& constraint = constraints.GetConstraintDef(i);
        // Primary and unique constraints have no counterpart in a field definition; the index
        // conversion reports them from the index's own flags.
        if (constraint.ConstraintType == ctPrimary || constraint.ConstraintType == ctUnique) continue;
        if (constraint.ConstraintType != ctNotNull && constraint.ConstraintType != ctCheck)
            throw EZODException(kErrAdvConstraintKind, "Not implemented yet");
        const bool notNull = constraint.ConstraintType == ctNotNull;
        // Looked up in the table's fields, not the cursor's, to tell two cases apart: an ID that
        // no table field has raises, while a field the cursor leaves out is skipped below.
        const TZODFieldDef* tableField = tableFieldDefs.GetByID(constraint.TargetID);
        if (tableField == nullptr)
            throw EZODException::CreateFmt(notNull ? kErrAdvNotNullFieldNotFound : kErrAdvCheckFieldNotFound,
                                           "Field #%d not found", constraint.TargetID);
        const int32_t shown = AdvCursorFieldOf(cursorFieldDefs, *tableField);
        if (shown < 0) continue;
        TZODAdvFieldDef& adv = advDefs.GetItem(shown);
        if (notNull) {
            adv.Required = true;
        } else {
            // The type test above leaves only ctCheck for this branch, which the downcast relies
            // on. A later check on the same field overwrites the bounds of an earlier one.
            const auto& check = static_cast<const TZODConstraintDefCheck&>(constraint);
            adv.MinValue.Assign(check.MinValue, true);
            adv.MaxValue.Assign(check.MaxValue, true);
        }
    }
}

// Columns follow the order of the names in fields. Sizes are matched to them by position, the
// descending and case-insensitive lists by name.
void TZODIndexDefBuild(TZODIndexDef& def, std::string_view name, std::string_view fields,
                       const TZODFieldDefs& fieldDefs, std::string_view maxSizes, std::string_view caseInsFields,
                       std::string_view descFields, bool temporary, uint8_t options) {
    if (name.empty()) throw EZODException::CreateFmt(kErrIndexBuildName, "Invalid index name '%s'", "");
    if (fields.empty()) throw EZODException::CreateFmt(kErrIndexBuildNoFields, "Cannot find index field '%s'", "");
    def.Name = std::string(name.substr(0, kAdvMaxNameLength));
    def.Unique = (options & kIxUnique) != 0;
    def.Primary = (options & kIxPrimary) != 0;
    def.Temporary = temporary;
    const TZODStringList names = SplitFieldList(fields);
    const TZODStringList descNames = SplitFieldList(descFields);
    const TZODStringList caseNames = SplitFieldList(caseInsFields);
    const TZODStringList sizes = AdvSplitKeepingEmpty(maxSizes);
    std::vector<TZODIndexColumn> columns;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& field = names[i];
        if (fieldDefs.IndexOfName(field) < 0)
            throw EZODException::CreateFmt(kErrIndexBuildUnknownField, "Cannot find index field '%s'", field);
        TZODIndexColumn column;
        column.FieldName = field;
        // The option makes all columns descending only while no descending list is given. With
        // fields "A;B", list "B" and the option set, only B descends; with an empty list both do.
        // Case sensitivity is decided the same way below.
        column.Descending = AdvListHasName(descNames, field) || ((options & kIxDescending) != 0 && descNames.empty());
        column.CaseInsensitive =
            AdvListHasName(caseNames, field) || ((options & kIxCaseInsensitive) != 0 && caseNames.empty());
        column.MaxIndexedSize = TZODIndexColumn::kDefaultMaxIndexedSize;
        // Sizes "20;;5" for three fields give 20, the default and 5; a list shorter than the
        // fields leaves the remaining columns at the default.
        if (i < sizes.size() && !sizes[i].empty()) {
            int32_t size = 0;
            const char* first = sizes[i].data();
            const char* last = first + sizes[i].size();
            const auto [end, error] = std::from_chars(first, last, size);
            // Comparing end with last refuses trailing characters, as in "20x", which from_chars
            // would read as 20; a number too large for 32 bits sets error.
            if (error != std::errc() || end != last)
                throw EZODException::CreateFmt(kErrIndexBuildUnknownField, "'%s' is not a valid integer value",
                                               sizes[i]);
            column.MaxIndexedSize = size;
        }
        columns.push_back(std::move(column));
    }
    // Assigned in one step after all names and sizes have passed, so a refused column leaves
    // def.Columns as it was, although the name and flags are already set.
    def.Columns = std::move(columns);
}

// fieldDefs must already hold the table's fields, since each index field is looked up there by
// name and an unknown one raises.
void AdvIndexDefsToEngineIndexDefs(const TZODAdvIndexDefs& advDefs, const TZODFieldDefs& fieldDefs,
                                   TZODIndexDefs& engineIndexDefs) {
    engineIndexDefs.Clear();
    for (int32_t i = 0; i < advDefs.Count(); ++i) {
        const TZODAdvIndexDef& adv = advDefs.GetItem(i);
        TZODIndexDefBuild(engineIndexDefs.AddIndexDef(), adv.Name, adv.Fields, fieldDefs, adv.MaxIndexedSizes,
                          adv.CaseInsFields, adv.DescFields, adv.Temporary, adv.Options);
    }
}

void EngineIndexDefsToAdvIndexDefs(const TZODIndexDefs& engineIndexDefs, TZODAdvIndexDefs& advDefs) {
    advDefs.Clear();
    for (int32_t i = 0; i < engineIndexDefs.Count(); ++i) {
        const TZODIndexDef& def = engineIndexDefs.GetItem(i);
        TZODStringList names;
        TZODStringList descNames;
        TZODStringList caseNames;
        TZODStringList sizes;
        for (const TZODIndexColumn& column : def.Columns) {
            names.push_back(column.FieldName);
            if (column.Descending) descNames.push_back(column.FieldName);
            if (column.CaseInsensitive) caseNames.push_back(column.FieldName);
            // Written for each column, default sizes included, so the positions line up when the
            // text is split again.
            sizes.push_back(std::to_string(column.MaxIndexedSize));
        }
        TZODAdvIndexDef& adv = advDefs.Add();
        adv.Name = def.Name;
        adv.Fields = AdvJoin(names);
        adv.DescFields = AdvJoin(descNames);
        adv.CaseInsFields = AdvJoin(caseNames);
        adv.MaxIndexedSizes = AdvJoin(sizes);
        // The descending and case-insensitive options stay clear because the lists name those
        // columns exactly. Setting kIxDescending beside an empty DescFields would make all columns
        // descending on the way back.
        adv.Options = static_cast<uint8_t>((def.Unique ? kIxUnique : 0) | (def.Primary ? kIxPrimary : 0));
        adv.Temporary = def.Temporary;
    }
}

} // namespace zod
