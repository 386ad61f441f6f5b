// The binding of a form's FIRE payee fields to its columns and its writer
// (see fire_fields.h).
#include "formkit/description/fire_fields.h"

#include "formkit/description/description_join.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/base/format.h"
#include "platform/text/trim.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// Filled with the type of return and the numeric position of the field that found no place.
constexpr std::string_view kFireFieldWithoutPlace =
    "The FIRE writer of type of return \"%s\" has no field for position %d";

// The number of columns an indicator names.
std::size_t FireColumnCount(const FireField& field) noexcept {
    std::size_t count = 0;
    for (const std::string_view column : field.columns)
        if (!column.empty()) ++count;
    return count;
}

// A column the table lacks is a null pointer here and reads as clear.
bool FireColumnFlag(const platform::TField* column) { return column != nullptr && column->AsBoolean(); }

// The character of the indicator `field` for the columns set, as a text;
// empty when no choice names them.
std::string FireChoiceText(const FireField& field, const std::array<const platform::TField*, 3>& columns) {
    // Column i sets bit i, so the first and third columns set give 1 + 4 = 5. A choice must name
    // exactly that combination, and the first match in the list wins.
    uint8_t set = 0;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (FireColumnFlag(columns[i])) set = static_cast<uint8_t>(set | (1u << i));
    for (const FireChoice& choice : field.choices)
        if (choice.columnsSet == set) return std::string(1, choice.character);
    return std::string();
}

// The whole number a text column holds (blanks around it allowed); 0 when
// it holds none.
int32_t FireDigitsValue(const platform::TField* column) {
    if (column == nullptr) return 0;
    const std::string text = platform::TrimStr(column->AsString());
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be one number: "12" gives 12, while "12a", an empty text and a
    // number beyond int32_t all give 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// A count column's value; a text column's digits.
int32_t FireCountValue(const platform::TField* column) {
    if (column == nullptr) return 0;
    // Text columns take the strict parse, so a text that is no number counts as 0; the other types
    // are read as integers directly.
    switch (column->DataType()) {
    case platform::ftString:
    case platform::ftWideString:
    case platform::ftFixedChar:
    case platform::ftMemo:
        return FireDigitsValue(column);
    default:
        return column->AsInteger();
    }
}

// The return's own text, or the client's default when the return's is
// blank; trimmed when `trimmed`.
std::string FireOwnOrDefault(const platform::TField* own, const platform::TField* fallback, bool trimmed) {
    // The return's own column comes first. A column with nothing but blanks counts as blank, so
    // the client's default takes over.
    for (const platform::TField* column : {own, fallback}) {
        if (column == nullptr) continue;
        std::string text = column->AsString();
        if (platform::TrimStr(text).empty()) continue;
        return trimmed ? platform::TrimStr(text) : text;
    }
    return std::string();
}

// The first `width` characters of the name, a blank and the telephone's
// digits.
std::string FireNameAndPhone(std::string name, std::string_view phone, std::size_t width) {
    // A longer name is cut but a shorter one is not padded, so the telephone starts right after
    // the name and one blank. With width 5, "Miller" and "555-0100" give "Mille 5550100".
    if (name.size() > width) name.resize(width);
    name += ' ';
    for (const char c : phone)
        if (c >= '0' && c <= '9') name += c;
    return name;
}

} // namespace

// Fill writes through the slot's pointers by the field's kind and relies on this check having
// passed. A change to the cases of one has to be made in the other.
bool FireSlotTakes(const efile::FireWriterSlot& slot, const FireField& field) noexcept {
    switch (field.kind) {
    case FireFieldKind::Text:
        // A text field may also go to a whole-number slot, where Fill parses its digits. A name
        // with telephone (`nameWidth` not 0) cannot, since it is no number.
        return slot.text != nullptr || (slot.count != nullptr && field.nameWidth == 0);
    case FireFieldKind::Date:
        return slot.date != nullptr;
    case FireFieldKind::Count:
        return slot.count != nullptr || slot.quantity != nullptr;
    case FireFieldKind::Amount:
        return slot.amount != nullptr;
    case FireFieldKind::Indicator: {
        std::size_t flags = 0;
        for (const bool* flag : slot.flags)
            if (flag != nullptr) ++flags;
        // A text slot holds the indicator as one character, so one named column is enough. Flag
        // slots need one flag for each named column: two columns with only one flag are refused.
        if (slot.text != nullptr) return FireColumnCount(field) > 0;
        return flags > 0 && flags == FireColumnCount(field);
    }
    }
    return false;
}

const FireField* FireFieldWithoutPlace(std::span<const FireField> fields, const efile::FireFormWriterMade& made) {
    for (const FireField& field : fields) {
        if (field.importOnly) continue;
        // The same position can have a different slot for a foreign payee, so `when` is part of
        // the look-up.
        const efile::FireWriterSlot* slot = made.SlotAt(field.at, field.when == FireWhen::Foreign);
        if (slot == nullptr || !FireSlotTakes(*slot, field)) return &field;
    }
    return nullptr;
}

FireFieldBinding::FireFieldBinding(std::span<const FireField> fields, std::string_view returnTypeCode,
                                   const platform::TDataSet& returns, const efile::FireFormWriterMade& made,
                                   const platform::TDataSet* client) {
    // Checked before anything is bound, so the loop below can count on a slot for each field it
    // binds.
    if (const FireField* lost = FireFieldWithoutPlace(fields, made))
        throw std::logic_error(platform::Format(kFireFieldWithoutPlace, returnTypeCode, static_cast<int>(lost->at)));
    for (const FireField& field : fields) {
        // Read back by the import only: the writer writes the place as part
        // of the field before.
        if (field.importOnly) continue;
        // Keeps pointers to the field description and the writer's slot, not copies, so the list
        // behind `fields` must also outlive the binding.
        Bound bound{&field, {}, made.SlotAt(field.at, field.when == FireWhen::Foreign), {}};
        // A client field without a client data set has no source; its columns stay null and read
        // as clear.
        const platform::TDataSet* source = field.ofClient ? client : &returns;
        for (std::size_t i = 0; i < field.columns.size(); ++i)
            if (!field.columns[i].empty() && source != nullptr) bound.columns[i] = source->FindField(field.columns[i]);
        // A missing line is kept as a null entry, so the lines after it keep their places in the
        // joined text.
        for (const std::string_view line : field.joined) bound.lines.push_back(returns.FindField(line));
        // Without a client there are no defaults and no `noneWhen` flag, and Fill uses the
        // return's own columns alone.
        if (client != nullptr) {
            for (std::size_t i = 0; i < field.clientDefaults.size(); ++i)
                if (!field.clientDefaults[i].empty()) bound.clientDefaults[i] = client->FindField(field.clientDefaults[i]);
            if (!field.noneWhenClient.empty()) bound.noneWhen = client->FindField(field.noneWhenClient);
        }
        bound_.push_back(std::move(bound));
    }
}

// Reads the row the data sets stand on now, so it has to be called again after each move to
// another return. Missing columns are written as empty, zero or false, so no value of the return
// before stays in the writer.
void FireFieldBinding::Fill() const {
    for (const Bound& bound : bound_) {
        const platform::TField* column = bound.columns[0];
        const efile::FireWriterSlot& slot = *bound.slot;
        switch (bound.field->kind) {
        case FireFieldKind::Text:
            // The order of the tests matters: joined lines first, then name with telephone, then a
            // number slot, and the plain text as what remains.
            if (!bound.lines.empty()) {
                std::vector<std::string> texts;
                for (const platform::TField* line : bound.lines)
                    texts.push_back(line != nullptr ? line->AsString() : std::string());
                // The views point into `texts`, so they are made only once it is complete; a later
                // push_back could move the strings.
                const std::vector<std::string_view> views(texts.begin(), texts.end());
                *slot.text = JoinDescriptionLines(views);
                break;
            }
            // A set `noneWhen` column empties the whole field, name and telephone alike. Otherwise
            // each part falls back to its own client default, so a return's name can stand beside
            // the client's telephone.
            if (bound.field->nameWidth != 0) {
                *slot.text = FireColumnFlag(bound.noneWhen)
                                 ? std::string()
                                 : FireNameAndPhone(FireOwnOrDefault(column, bound.clientDefaults[0], true),
                                                    FireOwnOrDefault(bound.columns[1], bound.clientDefaults[1], false),
                                                    bound.field->nameWidth);
                break;
            }
            // The text is stored as a number here, so leading zeros are lost: "007" becomes 7.
            if (slot.count != nullptr) {
                *slot.count = FireDigitsValue(column);
                break;
            }
            *slot.text = column != nullptr ? column->AsString() : std::string();
            break;
        // A missing column and a null date are both written as 0.
        case FireFieldKind::Date:
            *slot.date = column != nullptr && !column->IsNull() ? column->AsDateTime() : 0;
            break;
        case FireFieldKind::Count:
            // The two targets are filled independently: `count` gets a whole number, while
            // `quantity` reads the column as a floating-point value and keeps a fraction.
            if (slot.count != nullptr) *slot.count = FireCountValue(column);
            if (slot.quantity != nullptr) *slot.quantity = column != nullptr ? column->AsFloat() : 0;
            break;
        case FireFieldKind::Amount:
            *slot.amount = column != nullptr ? platform::Currency::FromScaled(column->AsCurrency()) : platform::Currency();
            break;
        case FireFieldKind::Indicator:
            // When no choice matches the columns set, the text becomes empty.
            if (slot.text != nullptr) {
                *slot.text = FireChoiceText(*bound.field, bound.columns);
                break;
            }
            // Flag i takes column i, so the columns must be listed in the order of the writer's
            // flags.
            for (std::size_t i = 0; i < slot.flags.size(); ++i)
                if (slot.flags[i] != nullptr)
                    *slot.flags[i] = bound.columns[i] != nullptr && bound.columns[i]->AsBoolean();
            break;
        }
    }
}

} // namespace formkit
