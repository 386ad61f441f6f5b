// Reading and self-checking of the SSA layout tables (see the header).
#include "tests/efile/ssa_layout_table.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace efile::testing {
namespace {

// Reads the tab-separated layout tables into SsaLayout objects and checks a loaded table for
// mistakes. SsaTestSourceDir finds the folder, LoadSsaLayout makes one field of each data line,
// and Efw2Layout and Efw2cLayout keep the two results until the program ends. A line that cannot
// be parsed stops the loading with an exception, while CheckSsaLayoutConsistency collects its
// findings as texts. Fields keep the order of the file, and the coverage check depends on that
// order.
std::vector<std::string> SsaTableSplitTabs(const std::string& line) {
    std::vector<std::string> columns;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Empty columns are kept, so a trailing tab adds one more empty column and counts in the
        // six-column test of LoadSsaLayout.
        columns.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return columns;
}

bool SsaTableParseFill(std::string_view text, SsaFill& fill) {
    // The keys are views of string literals, which live as long as the program, so the static map
    // can hold them without copies.
    static const std::map<std::string_view, SsaFill> kFills{
        {"const", SsaFill::Const}, {"blank", SsaFill::Blank}, {"text", SsaFill::Text},
        {"digits", SsaFill::Digits}, {"ssn", SsaFill::Ssn}, {"money", SsaFill::Money},
        {"count", SsaFill::Count}, {"flag", SsaFill::Flag}, {"vendor", SsaFill::Vendor},
        {"account", SsaFill::Account}, {"zeros", SsaFill::Zeros}, {"zerofill", SsaFill::ZeroFill},
        {"rjust", SsaFill::RightJustify}, {"dollars", SsaFill::Dollars},
        {"whole", SsaFill::Whole},
    };
    const auto found = kFills.find(text);
    if (found == kFills.end()) return false;
    fill = found->second;
    return true;
}

bool SsaTableParseNumber(const std::string& text, int& value) {
    // Five digits at most keep std::stoi within the range of int, so it cannot throw here.
    if (text.empty() || text.size() > 5) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stoi(text);
    // Positions start at 1 and a field has at least one column, so zero is refused.
    return value > 0;
}

bool SsaTableHoldsLayouts(const std::filesystem::path& dir) {
    std::error_code error;
    // With the error_code overload, a folder that cannot be examined counts as not holding the
    // tables instead of throwing.
    return std::filesystem::exists(dir / "tests/efile/layouts/efw2.tsv", error);
}

// Looks in `from` itself and then in its ancestors, twelve folders in all at most. An empty path
// means not found. The root is its own parent, which ends the climb.
std::filesystem::path SsaTableSearchUp(std::filesystem::path from) {
    for (int depth = 0; depth < 12 && !from.empty(); ++depth) {
        if (SsaTableHoldsLayouts(from)) return from / "tests/efile";
        const auto parent = from.parent_path();
        if (parent == from) break;
        from = parent;
    }
    return {};
}

// Whether "sum X" has detail fields to add up: a field whose source is X,
// or, for X = A+B, one for each of A and B.
bool SsaTableSumResolves(const SsaLayout& layout, const std::string& detail) {
    const auto holds = [&](std::string_view source) {
        return std::any_of(layout.fields.begin(), layout.fields.end(), [&](const SsaLayoutField& field) {
            // Only Money fields count as detail, and the source must match as a whole: a field
            // with source "A+B" does not stand for A.
            return field.fill == SsaFill::Money && field.source == source;
        });
    };
    // The whole text is tried first. "A+B" resolves through one field with the source "A+B", or
    // through two fields with the sources A and B; if only A exists it fails.
    if (holds(detail)) return true;
    std::string_view rest = detail;
    if (rest.find('+') == std::string_view::npos) return false;
    for (;;) {
        const auto plus = rest.find('+');
        if (!holds(rest.substr(0, plus))) return false;
        if (plus == std::string_view::npos) return true;
        rest.remove_prefix(plus + 1);
    }
}

} // namespace

std::vector<const SsaLayoutField*> SsaLayout::FieldsOf(std::string_view record) const {
    // The pointers refer into `fields` and stay valid only while the layout lives and that vector
    // is not changed.
    std::vector<const SsaLayoutField*> result;
    for (const auto& field : fields)
        if (field.record == record) result.push_back(&field);
    return result;
}

std::vector<std::string> SsaLayout::RecordTypes() const {
    std::vector<std::string> types;
    for (const auto& field : fields)
        if (std::find(types.begin(), types.end(), field.record) == types.end()) types.push_back(field.record);
    return types;
}

const SsaLayoutField* SsaLayout::FindSource(std::string_view record, std::string_view source) const {
    for (const auto& field : fields)
        if (field.record == record && field.source == source) return &field;
    return nullptr;
}

std::filesystem::path SsaTestSourceDir() {
    // A variable that points to a folder without the tables is passed over, and the search goes on
    // as if it were not set.
    if (const char* root = std::getenv("QY_SOURCE_DIR"); root != nullptr && SsaTableHoldsLayouts(root))
        return std::filesystem::path(root) / "tests/efile";
    std::error_code error;
    // This link exists on Linux; where it cannot be resolved, `error` is set and the search
    // continues from the working folder.
    const auto exe = std::filesystem::canonical("/proc/self/exe", error);
    if (!error) {
        // The test program lives in <build>/tests/efile; the sources are the
        // build folder's parent (or an ancestor of it).
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.parent_path(); dir = dir.parent_path())
            if (SsaTableHoldsLayouts(dir)) return dir / "tests/efile";
    }
    if (auto found = SsaTableSearchUp(std::filesystem::current_path(error)); !found.empty()) return found;
    throw std::runtime_error("tests/efile/layouts not found: set QY_SOURCE_DIR to the source root");
}

SsaLayout LoadSsaLayout(const std::filesystem::path& file, std::string name, int recordLength, SsaLayoutRoles roles) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read layout table " + file.string());
    SsaLayout layout;
    layout.name = std::move(name);
    layout.recordLength = recordLength;
    layout.roles = std::move(roles);
    std::string line;
    // Blank lines and comment lines are counted too, so the number in a message is the one an
    // editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // std::getline may leave the CR of a CR LF ending, which would otherwise become part of
        // the last column, the condition.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto columns = SsaTableSplitTabs(line);
        const std::string where = file.string() + ":" + std::to_string(number);
        if (columns.size() != 6) throw std::runtime_error(where + ": expected 6 columns");
        SsaLayoutField field;
        field.record = columns[0];
        field.line = number;
        if (!SsaTableParseNumber(columns[1], field.position) || !SsaTableParseNumber(columns[2], field.width))
            throw std::runtime_error(where + ": bad position or width");
        if (!SsaTableParseFill(columns[3], field.fill))
            throw std::runtime_error(where + ": unknown fill " + columns[3]);
        field.source = columns[4];
        field.when = columns[5];
        layout.fields.push_back(std::move(field));
    }
    return layout;
}

bool ParseSsaFill(std::string_view text, SsaFill& fill) { return SsaTableParseFill(text, fill); }

const SsaLayout& Efw2Layout() {
    // Loaded at the first call and then shared. If loading throws, the static stays uninitialized
    // and the next call tries again. The roles are in the order of SsaLayoutRoles; the empty
    // eighth is stateTotal.
    static const SsaLayout layout = LoadSsaLayout(SsaTestSourceDir() / "layouts/efw2.tsv", "EFW2", 512,
                                                  {"RA", "RE", "RW", "RO", "RS", "RT", "RU", "", "RF"});
    return layout;
}

const SsaLayout& Efw2cLayout() {
    static const SsaLayout layout = LoadSsaLayout(SsaTestSourceDir() / "layouts/efw2c.tsv", "EFW2C", 1024,
                                                  {"RCA", "RCE", "RCW", "RCO", "RCS", "RCT", "RCU", "RCV", "RCF"});
    return layout;
}

std::vector<std::string> CheckSsaLayoutConsistency(const SsaLayout& layout) {
    std::vector<std::string> problems;
    for (const auto& type : layout.RecordTypes()) {
        int next = 1; // the first position not yet covered
        const SsaLayoutField* previous = nullptr;
        for (const SsaLayoutField* field : layout.FieldsOf(type)) {
            const std::string at = layout.name + " " + type + " " + std::to_string(field->position) + " (line " +
                                   std::to_string(field->line) + ")";
            // A field is compared only with the one directly before it, in keeping with the way
            // SsaPlaceRecord groups alternatives.
            const bool alternative = previous != nullptr && previous->position == field->position &&
                                     previous->width == field->width;
            if (alternative) {
                // A "-" always holds, so the choice between the fields would no longer rest on a
                // condition of each.
                if (previous->when == "-" || field->when == "-")
                    problems.push_back(at + ": an alternative needs a condition on both fields");
            } else if (field->position < next) {
                problems.push_back(at + ": overlaps the field before it");
            } else if (field->position > next) {
                problems.push_back(at + ": positions " + std::to_string(next) + "-" +
                                   std::to_string(field->position - 1) + " are not covered");
            }
            // The next position follows from this field even after a gap or an overlap, so one
            // mistake is not reported again for the fields behind it. A field at 1 with width 2
            // sets it to 3; a field at 4 then reports 3-3 and moves it on.
            if (!alternative) next = field->position + field->width;
            // These three fills are the ones for which SsaFieldText does not read the source.
            const bool needsSource = field->fill != SsaFill::Blank && field->fill != SsaFill::Vendor &&
                                     field->fill != SsaFill::Zeros;
            if (needsSource && (field->source.empty() || field->source == "-"))
                problems.push_back(at + ": no source");
            if (field->fill == SsaFill::Const) {
                const auto& text = field->source;
                // The length is tested first, so a lone quote is refused and the subtraction below
                // cannot wrap around.
                if (text.size() < 2 || text.front() != '"' || text.back() != '"')
                    problems.push_back(at + ": a constant must be in double quotes");
                else if (static_cast<int>(text.size()) - 2 != field->width)
                    problems.push_back(at + ": the constant is " + std::to_string(text.size() - 2) +
                                       " wide, the field " + std::to_string(field->width));
            }
            if (field->fill == SsaFill::Flag && field->width != 1) problems.push_back(at + ": a flag is one wide");
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (field->fill == SsaFill::Money && field->source.rfind("sum ", 0) == 0 &&
                !SsaTableSumResolves(layout, field->source.substr(4)))
                problems.push_back(at + ": no detail field holds " + field->source.substr(4));
            previous = field;
        }
        // `next` is one past the last covered position, so a full record of 512 ends with 513.
        if (next != layout.recordLength + 1)
            problems.push_back(layout.name + " " + type + ": covers 1-" + std::to_string(next - 1) + ", not 1-" +
                               std::to_string(layout.recordLength));
    }
    return problems;
}

} // namespace efile::testing
