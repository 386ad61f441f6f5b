// The check of a text-import layout (see text_import_layout_check.h).
#include "formkit/files/text_import_layout_check.h"

#include <set>
#include <string_view>

namespace formkit {
namespace text_import_layout_check {
namespace {

// Counts from one, as a person counts columns: index 0 is "column 1".
std::string ColumnName(size_t index) { return "column " + std::to_string(index + 1); }

// Looks only at the field a column names itself. The Client column is passed over because it
// stores nothing, and the fields set through a CodeToFlags column's codes are not searched.
bool Fills(const TextImportLayout& layout, std::string_view field) {
    for (const TextImportColumn& column : layout.columns)
        if (column.kind != TextImportKind::Client && column.field == field) return true;
    return false;
}

// Must name the same kinds whose cases in CheckTextImportColumn read `required`. A kind that
// starts to read it there has to be added here, or its layouts are reported as faulty.
bool ReadsRequired(TextImportKind kind) {
    return kind == TextImportKind::Date || kind == TextImportKind::Integer || kind == TextImportKind::Float;
}

// Comparable years: both from the tax year or both fixed.
bool YearsReversed(const TextImportYears& years) {
    // Fixed years 2015 to 2010 are reversed, and so are offsets 1 to -1. An offset against a fixed
    // year is left alone, because their order depends on the client's tax year. Equal years form a
    // range of one year.
    return years.bounded && years.first.fromTaxYear == years.last.fromTaxYear && years.first.year > years.last.year;
}

void CheckCodes(const TextImportColumn& column, const std::string& where, std::vector<std::string>& faults) {
    if (column.codes.empty()) faults.push_back(where + ": a code column without codes");
    // Compared with exact case, as TextImportCodeOf matches this kind of column, so "a" and "A"
    // are two codes. The set holds views into the layout and does not outlive this call.
    std::set<std::string_view> codes;
    for (const TextImportCode& code : column.codes) {
        // An empty code could never be chosen, since TextImportCodeOf matches no empty text.
        if (code.code.empty() || code.field.empty()) faults.push_back(where + ": a code without its text or field");
        // The lookup answers the first match, so the second entry of a repeated code would never
        // take effect.
        if (!codes.insert(code.code).second) faults.push_back(where + ": code \"" + std::string(code.code) + "\" twice");
    }
}

} // namespace
} // namespace text_import_layout_check

// Collects instead of stopping at the first fault, so one run shows all that is wrong: first
// column by column, then the counts, then the keys.
std::vector<std::string> TextImportLayoutFaults(const TextImportLayout& layout) {
    using namespace text_import_layout_check;
    std::vector<std::string> faults;
    // Leaves at once, because without columns the later checks would only add faults that follow
    // from this one.
    if (layout.columns.empty()) return {"no columns"};
    size_t tinTypes = 0;
    size_t tins = 0;
    size_t clients = 0;
    std::set<std::string_view> fields;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const TextImportColumn& column = layout.columns[i];
        const std::string where = ColumnName(i);
        switch (column.kind) {
        case TextImportKind::TinType: ++tinTypes; break;
        case TextImportKind::Tin:
        // Both kinds share one count, so a layout with one of each is reported as having two TIN
        // columns.
        case TextImportKind::Ssn: ++tins; break;
        case TextImportKind::Client:
            ++clients;
            if (i + 1 != layout.columns.size()) faults.push_back(where + ": the client column is not the last");
            break;
        case TextImportKind::CodeToFlags: CheckCodes(column, where, faults); break;
        case TextImportKind::Code:
            // Only an empty list is a fault for this kind; repeated or empty codes are tested for
            // CodeToFlags alone.
            if (column.codes.empty()) faults.push_back(where + ": a code column without codes");
            break;
        default: break;
        }
        if (column.kind == TextImportKind::Unread) {
            if (!column.field.empty()) faults.push_back(where + ": an unread column names a field");
        } else if (column.kind == TextImportKind::Client || column.kind == TextImportKind::CodeToFlags) {
            // A CodeToFlags column passes here with or without a field of its own, since its codes
            // name the fields.
            if (column.kind == TextImportKind::Client && !column.field.empty())
                faults.push_back(where + ": the client column names a field");
        } else if (column.field.empty()) {
            faults.push_back(where + ": no field");
        } else if (!fields.insert(column.field).second) {
            // The insertion in the condition is also what records the field, so the fault is put
            // on the second column that fills it and not on the first.
            faults.push_back(where + ": field " + std::string(column.field) + " filled twice");
        }
        if (column.required && !ReadsRequired(column.kind))
            faults.push_back(where + ": required on a kind that is never empty");
        // CheckTextImportColumn compares a year range with its bounds without looking at
        // `bounded`, so a range left unset would be compared with years nobody gave.
        if (column.kind == TextImportKind::YearRange && !column.years.bounded)
            faults.push_back(where + ": a year range without its years");
        if (YearsReversed(column.years)) faults.push_back(where + ": the first year is after the last");
    }
    if (tinTypes > 1) faults.push_back("more than one TIN type column");
    if (tins > 1) faults.push_back("more than one TIN column");
    if (clients > 1) faults.push_back("more than one client column");
    if (tinTypes > 0 && tins == 0) faults.push_back("a TIN type column without a TIN column");
    // A master key is what makes a detail layout. The TIN and client columns are demanded only of
    // a layout of returns.
    const bool detail = !layout.master.keyField.empty();
    if (detail) {
        if (!Fills(layout, layout.master.keyField))
            faults.push_back("master key " + std::string(layout.master.keyField) + " filled by no column");
        if (layout.master.index.empty()) faults.push_back("master key without its index");
        if (!layout.rollup.keyField.empty()) faults.push_back("a detail layout with a rollup");
    } else {
        if (tins == 0) faults.push_back("no TIN column");
        if (clients == 0 && !layout.withoutClient) faults.push_back("no client column");
        if (clients > 0 && layout.withoutClient) faults.push_back("a client column in a layout without one");
        if (!layout.master.links.empty()) faults.push_back("links without a master key");
    }
    if (!layout.rollup.keyField.empty()) {
        if (!Fills(layout, layout.rollup.keyField))
            faults.push_back("rollup key " + std::string(layout.rollup.keyField) + " filled by no column");
        if (layout.rollup.index.empty()) faults.push_back("rollup key without its index");
    }
    // Checked even when there is no first rollup key, and every field of a key made of several
    // must be filled.
    for (const TextImportRollupKey& key : layout.rollup.thenBy) {
        if (key.fields.empty() || key.index.empty()) faults.push_back("a further rollup key without fields or index");
        for (const std::string_view field : key.fields)
            if (!Fills(layout, field)) faults.push_back("rollup key " + std::string(field) + " filled by no column");
    }
    return faults;
}

} // namespace formkit
