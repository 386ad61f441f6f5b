// Readying advanced definitions before a table is created (see
// adv_defs_preparation.h).
#include "engine/sql/access/adv_defs_preparation.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/structure_errors.h"
#include "engine/storage/metadata/adv_defs_conversion.h"
#include "engine/storage/metadata/default_expression_parser.h"
#include "engine/storage/metadata/index_def.h"

#include <exception>
#include <string>
#include <vector>

namespace zod {

namespace {

constexpr int32_t kPrepGuidSize = 38;

// A typed value's text, "" for NULL.
std::string PrepValueText(const TZODVariant& value) { return value.IsNull() ? std::string() : value.GetAsString(); }

// Whether `text` is one string constant in double quotes.
bool PrepIsQuotedText(const std::string& text) {
    // The first quote after the opening one must be the last character, so text such as "a" + "b",
    // which only begins and ends with quotes, is not taken for a constant. The size test keeps a
    // lone quote from matching as both its ends.
    return text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
           text.find('"', 1) == text.size() - 1;
}

} // namespace

// Readies each definition for the engine: empty defaults and bounds become
// NULL, literal defaults and the bounds take the field's base type, sizes
// are kept only by sized types, GUID fields take 38 characters.
void PrepareAdvFieldDefs(TZODAdvFieldDefs& defs, const TZODDefaultExpressionParser* parser) {
    // Definitions are changed in place one after another, so a conversion that raises leaves the
    // earlier ones already readied and the later ones untouched.
    for (int32_t i = 0; i < defs.Count(); ++i) {
        TZODAdvFieldDef& def = defs.GetItem(i);
        const uint8_t base = AdvancedTypeToBaseType(def.DataType);
        if (!def.DefaultValue.IsNull()) {
            const std::string text = PrepValueText(def.DefaultValue);
            if (text.empty()) {
                def.DefaultValue.SetNull();
            } else if (PrepIsQuotedText(text) && (IsStringBaseType(base) || base == bdtMemo || base == bdtWideMemo)) {
                // A string expression of a text field is kept as its text,
                // which needs no expression parser when it is applied.
                TZODVariant literal;
                // The new value is untyped and so takes the string type, also for wide and memo
                // fields. A default of just two quotes yields empty text here, which leaves the
                // value NULL.
                literal.SetAsString(std::string_view(text).substr(1, text.size() - 2));
                def.DefaultValue = std::move(literal);
            } else {
                bool expression = false;
                if (parser != nullptr && def.DefaultValue.IsString()) {
                    try {
                        // Only an engine exception means "not an expression"; anything else the
                        // parser throws passes through to the caller.
                        expression = parser->Parse(def.DefaultValue) != nullptr;
                    } catch (const EZODException&) {
                        expression = false;
                    }
                }
                // This conversion stands outside the try block, so a default that does not fit the
                // field's type raises to the caller. Without a parser, every default that reaches
                // this point counts as a plain value: the text 12 on an integer field becomes the
                // number 12.
                if (!expression && base != 0 && !IsBlobBaseType(base)) def.DefaultValue.ConvertToType(base);
            }
        }
        for (TZODVariant* bound : {&def.MinValue, &def.MaxValue}) {
            if (!bound->IsNull() && PrepValueText(*bound).empty()) {
                bound->SetNull();
            } else if (base != 0) {
                // A NULL bound has nothing to convert, so Clear just gives it the field's type.
                if (bound->IsNull())
                    bound->Clear(base);
                else
                    bound->ConvertToType(base);
            }
        }
        if (def.Size > 0 && !IsStringBaseType(base) && base != bdtBytes && base != bdtVarBytes) def.Size = 0;
        // This comes after the size reset above, so that the reset cannot wipe it; whatever size
        // was given is overwritten.
        if (def.DataType == adtGuid) def.Size = kPrepGuidSize;
    }
}

// Changes nothing and stops at the first failing definition in list order. Within one definition
// the name is tested first, so the later messages have a name to quote.
void CheckAdvFieldDefs(const TZODAdvFieldDefs& defs, std::string_view tableName) {
    for (int32_t i = 0; i < defs.Count(); ++i) {
        const TZODAdvFieldDef& def = defs.GetItem(i);
        if (def.Name.empty())
            throw EZODException::CreateFmt(kErrStructMissingFieldName, "Missing field name. FieldNo=%d, table '%s'", i,
                                           tableName);
        if ((IsStringAdvancedType(def.DataType) || IsBytesAdvancedType(def.DataType)) && def.Size <= 0)
            throw EZODException::CreateFmt(kErrStructFieldSize, "Cannot create table '%s' with field: %s %s(%d)",
                                           tableName, def.Name,
                                           std::string(GetBaseTypeName(AdvancedTypeToBaseType(def.DataType))),
                                           def.Size);
        // The mode counts only when an algorithm is set: with algorithm 0, a mode of 0 or 12
        // passes.
        if (IsBlobAdvancedType(def.DataType) && def.BlobCompressionAlgorithm != 0 &&
            (def.BlobCompressionMode == 0 || def.BlobCompressionMode > 9))
            throw EZODException::CreateFmt(
                kErrStructBlobMode,
                "Invalid BlobCompressionMode (must be in 1..9 range) for blob field '%s'. Cannot create table '%s'",
                def.Name, tableName);
    }
}

// Index columns keep a maximum indexed size only on sized fields (or
// fields the definitions do not know); every other column gets 20.
void NormalizeAdvIndexSizes(TZODAdvIndexDefs& indexes, const TZODAdvFieldDefs& fields) {
    for (int32_t i = 0; i < indexes.Count(); ++i) {
        TZODAdvIndexDef& index = indexes.GetItem(i);
        const TZODStringList names = SplitFieldList(index.Fields);
        std::vector<std::string> sizes;
        {
            std::string_view rest = index.MaxIndexedSizes;
            // Entries are matched to columns by position, so empty ones are kept: for three
            // columns, "10;;30" gives 10, empty, 30, and "10" is padded with two empty entries.
            // Entries beyond the last column are split off but not used.
            while (!rest.empty() || sizes.size() < names.size()) {
                const size_t end = rest.find_first_of(";,");
                sizes.emplace_back(rest.substr(0, end));
                rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
                if (rest.empty() && sizes.size() >= names.size()) break;
            }
        }
        std::string normalized;
        for (size_t c = 0; c < names.size(); ++c) {
            int32_t size = TZODIndexColumn::kDefaultMaxIndexedSize;
            const TZODAdvFieldDef* field = fields.FindByName(names[c]);
            const bool sized = field == nullptr || AdvancedTypeHasSize(field->DataType);
            if (sized && c < sizes.size() && !sizes[c].empty()) {
                try {
                    // std::stoi stops at the first character that is not a digit, so "30x" counts
                    // as 30. Text without a leading number, or one too large, throws and ends in
                    // the default, as do zero and negative sizes.
                    const int32_t given = std::stoi(sizes[c]);
                    if (given > 0) size = given;
                } catch (const std::exception&) {
                    size = TZODIndexColumn::kDefaultMaxIndexedSize;
                }
            }
            if (c > 0) normalized += ';';
            normalized += std::to_string(size);
        }
        // For a string column followed by an integer column, "50,50" becomes "50;20". Running this
        // again on its own result changes nothing.
        index.MaxIndexedSizes = normalized;
    }
}

} // namespace zod
