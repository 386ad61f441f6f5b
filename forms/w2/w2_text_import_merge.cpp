// The W-2 and W-2c hooks' part in the text import: a W-2 line merged into
// its new or rolled-up W-2 (box 12 codes into their slots, box 14 lines,
// states and localities into the two state lines, the address replaced),
// its conflicts answered as warning-log lines; and a new W-2c's equal
// pairs made no corrections.
#include "forms/w2/w2_hooks.h"
#include "forms/w2/w2c_hooks.h"
#include "forms/w2/w2_text_import.h"

#include "formkit/files/import_amounts.h"
#include "formkit/description/name_parser.h"
#include "formkit/files/text_import_line.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms::w2 {
namespace w2_text_import_merge {
namespace {

namespace col = w2_import_columns;

constexpr std::string_view kConflictHeader = "FAILED TO IMPORT RECORD #";
constexpr size_t kStateWidth = 2;
constexpr size_t kLocalityWidth = 7;
constexpr std::string_view kDefaultLocalityType = "D";

constexpr std::array<std::string_view, 4> kBox12Codes = {"B12Code1", "B12Code2", "B12Code3", "B12Code4"};
constexpr std::array<std::string_view, 4> kBox12Amounts = {"B12Amt1", "B12Amt2", "B12Amt3", "B12Amt4"};
constexpr std::array<std::string_view, 4> kBox14Lines = {"B14Line1", "B14Line2", "B14Line3", "B14Line4"};
constexpr std::array<std::string_view, 3> kBox13Flags = {"StatutoryEmployee", "RetirementPlan", "ThirdPartySickPay"};
// The address columns a rolled-up line replaces, from column kStreet and
// from column kForeign + 1 on.
constexpr std::array<std::string_view, 7> kAddress = {"Street", "Street2", "City", "State", "Zip", "ZipExt",
                                                      "DeliveryPoint"};
constexpr std::array<std::string_view, 3> kForeignAddress = {"ForeignState", "ForeignPostalCode", "CountryCode"};

// One state line of the W-2 table.
struct StateLine {
    std::string_view state, wages, tax, localWages, localTax, locality, type;
};
constexpr std::array<StateLine, 2> kStateLines = {{
    {"State1", "State1Wages", "State1Tax", "Local1Wages", "Local1Tax", "Local1", "Local1Type"},
    {"State2", "State2Wages", "State2Tax", "Local2Wages", "Local2Tax", "Local2", "Local2Type"},
}};

// One state line of the file: its state, locality and type as placed.
struct LineState {
    std::string state, locality, type;
};

std::string Trimmed(std::string_view text) { return std::string(platform::TrimStr(text)); }
std::string Cut(std::string text, size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

class Merge {
public:
    Merge(platform::TDataSet& record, std::span<const std::string> fields, uint32_t lineNumber)
        : record_(record), fields_(fields), lineNumber_(lineNumber) {}

    std::string Text(std::string_view field) const { return Trimmed(record_.FieldByName(field).AsString()); }
    void Set(std::string_view field, std::string_view value) { record_.FieldByName(field).SetAsString(value); }
    // The amount of column `column` (0-based) added to `field`, the sum
    // checked (formkit::AddImportAmount names the line and the column).
    void Add(std::string_view field, size_t column) {
        formkit::AddImportAmount(record_.FieldByName(field), Column(column),
                                 {.Line = lineNumber_, .Column = static_cast<uint32_t>(column + 1)});
    }
    const std::string& Column(size_t index) const { return fields_[index]; }
    void Conflict(std::string text) { conflicts_.push_back(std::move(text)); }
    const std::vector<std::string>& Conflicts() const { return conflicts_; }

    void StartFromBase() {
        for (const StateLine& line : kStateLines)
            for (const std::string_view field : {line.state, line.locality, line.type}) Set(field, "");
        for (const std::string_view flag : kBox13Flags) record_.FieldByName(flag).SetAsBoolean(false);
    }

    void Flags() {
        for (size_t i = 0; i < kBox13Flags.size(); ++i)
            if (formkit::TextImportFlag(Column(col::kBox13 + i))) record_.FieldByName(kBox13Flags[i]).SetAsBoolean(true);
        if (formkit::TextImportFlag(Column(col::kNsf))) record_.FieldByName("NSF").SetAsBoolean(true);
    }

    void Box14() {
        for (size_t i = 0; i < kBox14Lines.size(); ++i) {
            const std::string text = Trimmed(Column(col::kBox14 + i));
            if (text.empty() || Holds(kBox14Lines, text)) continue;
            if (!Place(kBox14Lines, text)) Conflict("Other Information: " + text);
        }
    }

    void Box12() {
        for (size_t i = 0; i < kBox12Codes.size(); ++i) {
            const std::string code = Trimmed(Column(col::kBox12 + 2 * i));
            if (!code.empty() && !Holds(kBox12Codes, code)) Place(kBox12Codes, code);
        }
        for (size_t i = 0; i < kBox12Codes.size(); ++i) {
            const std::string code = Trimmed(Column(col::kBox12 + 2 * i));
            if (code.empty()) continue;
            bool placed = false;
            for (size_t slot = 0; slot < kBox12Codes.size() && !placed; ++slot) {
                if (Text(kBox12Codes[slot]) != code) continue;
                Add(kBox12Amounts[slot], col::kBox12 + 2 * i + 1);
                placed = true;
            }
            if (!placed) Conflict("Box 12 Code: " + code);
        }
        for (size_t slot = 0; slot < kBox12Codes.size(); ++slot)
            if (record_.FieldByName(kBox12Amounts[slot]).AsCurrency() == 0) Set(kBox12Codes[slot], "");
    }

    void States(std::string_view filerState) {
        const std::array<size_t, 2> starts = {col::kStateLine1, col::kStateLine2};
        std::array<LineState, 2> lines;
        for (size_t i = 0; i < starts.size(); ++i)
            lines[i].state = Cut(Trimmed(Column(starts[i])), kStateWidth);
        for (const LineState& line : lines)
            if (!line.state.empty() && FindLine([&](const StateLine& s) { return Text(s.state) == line.state; }) == nullptr)
                if (const StateLine* empty = FindLine([&](const StateLine& s) { return Text(s.state).empty(); }))
                    Set(empty->state, line.state);
        for (size_t i = 0; i < starts.size(); ++i) {
            LineState& line = lines[i];
            line.state = !line.state.empty() ? line.state : !lines[1 - i].state.empty() ? lines[1 - i].state
                                                                                         : std::string(filerState);
            line.locality = Cut(Trimmed(Column(starts[i] + 5)), kLocalityWidth);
            line.type = Trimmed(Column(starts[i] + 6));
            if (line.type.empty()) line.type = kDefaultLocalityType;
            if (!line.locality.empty()) PlaceLocality(line);
        }
        for (size_t i = 0; i < starts.size(); ++i) {
            const std::string state = Cut(Trimmed(Column(starts[i])), kStateWidth);
            StateAmounts(state, starts[i]);
            LocalAmounts(lines[i], starts[i]);
        }
    }

    // A rolled-up line's address: each non-empty column replaces a different
    // stored value; without the foreign flag the W-2 becomes domestic.
    void Address() {
        for (size_t i = 0; i < kAddress.size(); ++i) Replace(kAddress[i], Column(col::kStreet + i));
        for (size_t i = 0; i < kForeignAddress.size(); ++i) Replace(kForeignAddress[i], Column(col::kForeign + 1 + i));
    }

    // Both: no foreign address without the flag; streets of "#" alone
    // emptied, a second street equal to the first dropped, and an empty
    // first street taking the second.
    void CleanAddress() {
        if (Trimmed(Column(col::kForeign)).empty()) {
            record_.FieldByName("Foreign").SetAsBoolean(false);
            for (const std::string_view field : kForeignAddress) Set(field, "");
        }
        for (const std::string_view street : {std::string_view("Street"), std::string_view("Street2")})
            if (Text(street) == "#") Set(street, "");
        if (Text("Street2") == Text("Street")) Set("Street2", "");
        if (Text("Street").empty()) {
            Set("Street", Text("Street2"));
            Set("Street2", "");
        }
    }

private:
    template <size_t N>
    bool Holds(const std::array<std::string_view, N>& places, const std::string& text) const {
        for (const std::string_view slot : places)
            if (Text(slot) == text) return true;
        return false;
    }
    template <size_t N>
    bool Place(const std::array<std::string_view, N>& places, const std::string& text) {
        for (const std::string_view slot : places)
            if (Text(slot).empty()) {
                Set(slot, text);
                return true;
            }
        return false;
    }
    template <typename Test>
    const StateLine* FindLine(Test test) const {
        for (const StateLine& line : kStateLines)
            if (test(line)) return &line;
        return nullptr;
    }
    bool Holds(const StateLine& s, const LineState& line) const {
        return Text(s.state) == line.state && Text(s.locality) == line.locality && Text(s.type) == line.type;
    }
    void PlaceLocality(const LineState& line) {
        if (FindLine([&](const StateLine& s) { return Holds(s, line); }) != nullptr) return;
        if (const StateLine* open =
                FindLine([&](const StateLine& s) { return Text(s.state) == line.state && Text(s.locality).empty(); })) {
            Set(open->locality, line.locality);
            Set(open->type, line.type);
        } else if (const StateLine* empty = FindLine([&](const StateLine& s) { return Text(s.state).empty(); })) {
            Set(empty->state, line.state);
            Set(empty->locality, line.locality);
            Set(empty->type, line.type);
        }
    }
    bool Zero(size_t column) const { return formkit::TextImportAmount(Column(column)) == 0; }
    void StateAmounts(const std::string& state, size_t start) {
        if (state.empty() && Zero(start + 1) && Zero(start + 2)) return;
        const StateLine* line = state.empty() ? nullptr : FindLine([&](const StateLine& s) { return Text(s.state) == state; });
        if (line == nullptr) {
            Conflict("State ID: " + state);
            return;
        }
        Add(line->wages, start + 1);
        Add(line->tax, start + 2);
    }
    void LocalAmounts(const LineState& local, size_t start) {
        if (local.locality.empty() && Zero(start + 3) && Zero(start + 4)) return;
        const StateLine* line =
            local.locality.empty() ? nullptr : FindLine([&](const StateLine& s) { return Holds(s, local); });
        if (line == nullptr) {
            Conflict("Locality (Type): " + local.locality + " (" + local.type + ") for state " + local.state);
            return;
        }
        Add(line->localWages, start + 3);
        Add(line->localTax, start + 4);
    }
    void Replace(std::string_view field, std::string_view column) {
        const std::string text = Trimmed(column);
        if (!text.empty() && text != Text(field)) Set(field, text);
    }

    platform::TDataSet& record_;
    std::span<const std::string> fields_;
    uint32_t lineNumber_;
    std::vector<std::string> conflicts_;
};

// The employee as the warning log names him.
std::string FullName(const Merge& merge) {
    std::string name;
    for (const std::string_view part : {"FirstName", "MiddleInitial", "LastName", "Suffix"}) {
        const std::string text = merge.Text(part);
        if (text.empty()) continue;
        if (!name.empty()) name += ' ';
        name += text;
    }
    return name;
}

// A line without a first or last name gives the full name to split: by the
// import's name question, or without one by the parser's guess of its
// format. A new W-2 takes the parts; the question is asked of a rolled-up
// line as well, so that its answers hold for the lines after it.
void ParseName(platform::TDataSet& record, std::span<const std::string> fields,
               const formkit::TextImportMergeContext& context) {
    formkit::NameParts parts{.Full = Trimmed(fields[col::kFullName]),
                             .First = Trimmed(fields[col::kFirstName]),
                             .Middle = Trimmed(fields[col::kFirstName + 1]),
                             .Last = Trimmed(fields[col::kLastName])};
    if (parts.Full.empty() || (!parts.First.empty() && !parts.Last.empty())) return;
    if (context.SplitName != nullptr && *context.SplitName)
        (*context.SplitName)(parts);
    else
        parts = formkit::SplitPersonName(parts.Full);
    if (!context.NewReturn) return;
    record.FieldByName("FirstName").SetAsString(parts.First);
    record.FieldByName("MiddleInitial").SetAsString(parts.Middle);
    record.FieldByName("LastName").SetAsString(parts.Last);
}

// The pairs a new W-2c clears when equal; the social security and Medicare
// pairs only for an employer of another kind than "Q".
constexpr std::string_view kClearedPairs[] = {"Wages", "Federal"};
constexpr std::string_view kFicaPairs[] = {"SSWages", "SSTax", "MDWages", "MDTax", "SSTips"};
constexpr std::string_view kLaterPairs[] = {"AllTips", "DepCare", "Nonqual"};
constexpr std::string_view kMedicareQualifiedKind = "Q";

// An equal pair is no correction: its previously reported amount 0, its
// correct one empty (efile/w2c_corrections.h).
void ClearEqualPair(platform::TDataSet& record, std::string_view box) {
    platform::TField& previous = record.FieldByName("P" + std::string(box));
    platform::TField& correct = record.FieldByName("C" + std::string(box));
    if (previous.AsCurrency() != correct.AsCurrency()) return;
    previous.SetAsCurrency(0);
    correct.Clear();
}

} // namespace
} // namespace w2_text_import_merge

std::vector<std::string> W2Hooks::ImportMerge(platform::TDataSet& record, const formkit::FormDescription& /*form*/,
                                              std::span<const std::string> fields,
                                              const formkit::TextImportMergeContext& context) const {
    using namespace w2_text_import_merge;
    Merge merge(record, fields, context.LineNumber);
    if (context.NewReturn) {
        merge.Set("TINType", "SSN");
        // A new W-2 starts from the table's base values: the window's start
        // values (the client's state on line 1, locality type "D", the
        // client's third-party sick pay) are not the line's.
        merge.StartFromBase();
    } else {
        merge.Address();
    }
    ParseName(record, fields, context);
    merge.CleanAddress();
    merge.Flags();
    merge.Box14();
    merge.Box12();
    merge.States(context.Client != nullptr ? context.Client->Text("State") : std::string());
    if (merge.Conflicts().empty()) return {};
    std::vector<std::string> log{std::string(kConflictHeader) + std::to_string(context.LineNumber) + ": " +
                                 FullName(merge) + ", SSN " + merge.Text("TIN")};
    log.insert(log.end(), merge.Conflicts().begin(), merge.Conflicts().end());
    return log;
}

std::vector<std::string> W2cHooks::ImportMerge(platform::TDataSet& record, const formkit::FormDescription& /*form*/,
                                               std::span<const std::string> /*fields*/,
                                               const formkit::TextImportMergeContext& context) const {
    using namespace w2_text_import_merge;
    record.FieldByName("Printed").SetAsBoolean(false);
    const bool qualified =
        context.Client != nullptr && platform::TrimStr(context.Client->Text("W2TypeOfEmployer")) == kMedicareQualifiedKind;
    for (const std::string_view box : kClearedPairs) ClearEqualPair(record, box);
    if (!qualified)
        for (const std::string_view box : kFicaPairs) ClearEqualPair(record, box);
    for (const std::string_view box : kLaterPairs) ClearEqualPair(record, box);
    return {};
}

} // namespace forms::w2
