// The W-2's own step of a roll forward: the box 14 lines every year keeps,
// a box 12 code only while the window still lists it, the "applied for"
// mark only without an SSN, and nothing printed yet.
#include "forms/w2/w2_roll_forward.h"

#include "forms/w2/w2_hooks.h"

#include "formkit/description/form_description.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <array>
#include <string>

namespace forms::w2 {
namespace w2_roll_forward {
namespace {

constexpr std::array<std::string_view, 4> kBox14Lines = {"B14Line1", "B14Line2", "B14Line3", "B14Line4"};
constexpr std::array<std::string_view, 4> kBox12Codes = {"B12Code1", "B12Code2", "B12Code3", "B12Code4"};
constexpr std::array<std::string_view, 4> kBox12Amounts = {"B12Amt1", "B12Amt2", "B12Amt3", "B12Amt4"};

// Whether `code` is an item of the list of the box that edits `field`
// ("|"-separated); a form without the box lists every code.
bool Listed(const formkit::FormDescription& form, std::string_view field, std::string_view code) {
    for (const formkit::Box& box : form.boxes) {
        if (box.field != field) continue;
        std::string_view items = box.items;
        while (!items.empty()) {
            const size_t bar = items.find('|');
            if (platform::TrimStr(items.substr(0, bar)) == code) return true;
            items = bar == std::string_view::npos ? std::string_view() : items.substr(bar + 1);
        }
        return false;
    }
    return true;
}

} // namespace
} // namespace w2_roll_forward

bool IsCarriedBox14Line(std::string_view text) { return text.starts_with("DE ") || text.starts_with("DS "); }

void W2Hooks::RollForwardRecord(const formkit::RecordView& prior, platform::TDataSet& record,
                                const formkit::FormDescription& form) const {
    using namespace w2_roll_forward;
    // The lines every new year keeps, where the boxes were not carried.
    for (const std::string_view line : kBox14Lines)
        if (IsCarriedBox14Line(prior.Text(line))) record.FieldByName(line).SetAsString(prior.Text(line));
    for (size_t slot = 0; slot < kBox12Codes.size(); ++slot) {
        const std::string code = platform::TrimStr(record.FieldByName(kBox12Codes[slot]).AsString());
        if (code.empty() || Listed(form, kBox12Codes[slot], code)) continue;
        record.FieldByName(kBox12Codes[slot]).SetAsString("");
        record.FieldByName(kBox12Amounts[slot]).SetAsCurrency(0);
    }
    if (!platform::TrimStr(record.FieldByName("TIN").AsString()).empty())
        record.FieldByName("AppliedFor").SetAsBoolean(false);
    record.FieldByName("Printed").SetAsBoolean(false);
}

} // namespace forms::w2
