// The text a form's item prints (see form_item.h).
#include "formkit/description/form_item.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/text/trim.h"

#include <utility>

namespace formkit {
namespace {

// A width of 0 means no limit. The text is cut by bytes from its end, with no padding when it is
// shorter.
std::string ItemCut(std::string text, uint8_t width) {
    if (width > 0 && text.size() > width) text.resize(width);
    return text;
}

std::string ItemLine(std::span<const std::string> lines, uint8_t line, uint8_t width) {
    // Lines count from 1, so 0 or a line past the block prints nothing instead of reading outside
    // it.
    if (line < 1 || line > lines.size()) return {};
    return ItemCut(lines[line - 1U], width);
}

// The filer's city line of a ClientCityLine item (see form_item.h).
std::string ItemClientCityLine(const FormItemValues& values, uint8_t width) {
    if (!values.ClientText) return {};
    const auto client = [&values](std::string_view field) { return values.ClientText(field); };
    const bool foreign = values.ClientFlag && values.ClientFlag("Foreign");
    // The city is cut before the parts are joined, so a long city cannot push out the state or the
    // zip.
    const std::string city = ItemCut(client(foreign ? "Street3" : "City"), 20);
    const std::string state = client(foreign ? "MMREFForeignState" : "State");
    const std::string zip = client(foreign ? "MMREFPostalCode" : "Zip");
    // Here the width picks a layout and does not cut the result: 32 takes the shorter form without
    // the zip extension, and any other width, 0 included, takes the 40 form.
    if (width == 32) return datamodel::FormatCityStateZip32(city, state, zip, {});
    return datamodel::FormatCityStateZip40(city, state, zip, foreign ? std::string() : client("ZipExt"));
}

} // namespace

// The Text and Flag callbacks are called without a test, so they must be set for the kinds that
// read them; the client callbacks may be left empty.
std::string FormItemText(const FormItem& item, const FormItemValues& values) {
    switch (item.value) {
    case ItemValue::Text: {
        std::string text = values.Text(item.field);
        // An empty match switches the replacement off; otherwise every blank field would be
        // replaced. The replacement text is not cut to the width.
        if (!item.match.empty() && platform::TrimStr(text) == item.match) return std::string(item.text);
        return ItemCut(std::move(text), item.width);
    }
    // Amounts give no text here; FormItemAmount supplies their value.
    case ItemValue::Amount:
    case ItemValue::AmountNonZero:
        return {};
    case ItemValue::Mark:
        return values.Flag(item.field) ? std::string(item.text) : std::string();
    case ItemValue::Equals:
        // Unlike the Text kind, an empty match counts here: it prints the item's text when the
        // field is blank.
        return platform::TrimStr(values.Text(item.field)) == item.match ? std::string(item.text) : std::string();
    case ItemValue::FilerLine:
        return ItemLine(values.Filer, item.line, item.width);
    case ItemValue::FilerTin:
        return values.FilerTin;
    case ItemValue::RecipientTin: {
        const bool appliedFor = values.Flag("AppliedFor");
        // Truncation comes first and leaves the TIN type and the dash preference unused.
        if (values.TruncateTins) return datamodel::TruncateSSN(values.Text("TIN"), appliedFor);
        return datamodel::FormatEmployeeTIN(values.Text("TINType"), values.Text("TIN"), appliedFor,
                                            values.SuppressDashes);
    }
    case ItemValue::EinOf:
        return datamodel::FormatTIN("EIN", values.Text(item.field), values.SuppressDashes);
    case ItemValue::Name: {
        std::string name;
        bool first = true;
        for (std::string_view part : item.parts) {
            std::string text = platform::TrimStr(values.Text(part));
            // The width limits the first listed part alone: with width 5, "Jonathan" and "Smith"
            // give "Jonat Smith". The flag is cleared before the blank test, so a blank first part
            // does not hand its limit to the second.
            if (first) text = ItemCut(std::move(text), item.width);
            first = false;
            if (text.empty()) continue;
            if (!name.empty()) name += ' ';
            name += text;
        }
        return name;
    }
    case ItemValue::AddressLine:
        return ItemLine(values.Address, item.line, item.width);
    case ItemValue::Notice:
        // A filled field suppresses the notice altogether. After that the first flag wins over the
        // second when both are set.
        if (!item.field.empty() && !platform::TrimStr(values.Text(item.field)).empty()) return {};
        if (item.parts.size() >= 1 && values.Flag(item.parts[0])) return std::string(item.match);
        if (item.parts.size() >= 2 && values.Flag(item.parts[1])) return std::string(item.text);
        return {};
    case ItemValue::FilerBlock:
        return values.FilerBlock.empty() ? std::string() : values.FilerBlock.front();
    case ItemValue::RightText: {
        const std::string text = values.Text(item.field);
        if (text.empty()) return {};
        // Keeps the right end: with width 4, "123456" gives "3456" and "12" gets two leading
        // spaces. Returning here also keeps the subtraction below from wrapping.
        if (text.size() >= item.width) return text.substr(text.size() - item.width);
        return std::string(item.width - text.size(), ' ') + text;
    }
    case ItemValue::LongText:
        return values.Text(item.field);
    case ItemValue::JoinedName: {
        std::string name;
        for (std::string_view part : item.parts) {
            const std::string text = platform::TrimStr(values.Text(part));
            if (text.empty()) continue;
            if (!name.empty()) name += ' ';
            name += text;
        }
        // The cut follows the joining, so the width covers the whole name: with width 5,
        // "Jonathan" and "Smith" give "Jonat".
        return ItemCut(std::move(name), item.width);
    }
    case ItemValue::ClientText:
        return values.ClientText ? ItemCut(values.ClientText(item.field), item.width) : std::string();
    case ItemValue::ClientCityLine:
        return ItemClientCityLine(values, item.width);
    }
    return {};
}

// The second field is optional and is added before any formatting, so the caller gets one sum.
platform::Currency FormItemAmount(const FormItem& item, const FormItemValues& values) {
    platform::Currency amount = values.Amount(item.field);
    if (!item.plus.empty()) amount = amount + values.Amount(item.plus);
    return amount;
}

} // namespace formkit
