// The checks before a return's post and the entry's small computations
// (see return_entry_checks.h).
#include "formkit/description/return_entry_checks.h"

#include "formkit/description/form_amounts.h"
#include "formkit/description/form_rule_engine.h"

#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/base/format.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace formkit {
namespace {

// Decides how much of the work before a post runs, whether a rule refuses the record, and what
// small values are derived from it for storing or showing. BeforePostWork gates FirstFailingCheck,
// which leaves the rules themselves to FirstFailingRule; AsksDuplicateTin stands outside that gate
// and tests the context itself. Nothing here writes to the record: results go back to the caller.
constexpr int32_t kEntryChecksMaxBulkTinId = 9999999;

std::string EntryChecksTrimmed(std::string_view text) { return platform::TrimStr(text); }

// Calling an empty std::function throws, so a view built without a Text reader is read as all
// blank.
std::string EntryChecksText(const EntryRecordView& record, std::string_view field) {
    return record.Text ? record.Text(field) : std::string();
}

bool EntryChecksFlag(const EntryRecordView& record, std::string_view field) {
    return record.Flag ? record.Flag(field) : false;
}

} // namespace

PostWork BeforePostWork(const EntryCheckContext& context) {
    // Tested first, so these two win over the next pair: Updating and Printing both set gives
    // Nothing, not StampsOnly.
    if (context.Locating || context.Updating) return PostWork::Nothing;
    if (context.Importing || context.Printing) return PostWork::StampsOnly;
    return PostWork::Everything;
}

std::optional<EntryCheckFailure> FirstFailingCheck(const FormDescription& form, const EntryRecordView& record,
                                                   const EntryCheckContext& context) {
    if (BeforePostWork(context) != PostWork::Everything) return std::nullopt;
    return FirstFailingRule(form, record, context);
}

bool AsksDuplicateTin(const FormDescription& form, const EntryRecordView& record, const EntryCheckContext& context,
                      bool dupTinAlert) {
    // A form without this role gives an empty name, and the test below then passes without reading
    // a flag.
    const std::string_view correctedC = form.roles.correctedC;
    return dupTinAlert && (correctedC.empty() || !EntryChecksFlag(record, correctedC)) && !EntryChecksTrimmed(context.TinText).empty() &&
           context.Inserting;
}

std::string TinMatchKey(const EntryRecordView& record) {
    return EntryChecksTrimmed(EntryChecksText(record, "TINType")) + EntryChecksTrimmed(EntryChecksText(record, "TIN")) +
           EntryChecksTrimmed(EntryChecksText(record, "Name1"));
}

std::string StoredDeliveryPoint(std::string_view deliveryPoint) {
    // A blank text must leave before the padding, which would otherwise be handed an empty
    // delivery point to fill with zeros. It goes back untrimmed.
    if (EntryChecksTrimmed(deliveryPoint).empty()) return std::string(deliveryPoint);
    return datamodel::PadLeftZeros(2, deliveryPoint);
}

std::string TaxpayerIdText(std::string_view tinType, std::string_view tin, bool truncate, bool suppressDashes) {
    return truncate ? datamodel::TruncateTIN(tinType, tin) : datamodel::FormatTIN(tinType, tin, suppressDashes);
}

std::string ComputedText(const Box& box, const EntryRecordView& record, bool truncate, bool suppressDashes) {
    switch (box.compute) {
    case Computation::None:
        return {};
    case Computation::SsnText:
        return TaxpayerIdText("SSN", EntryChecksText(record, box.from[0]), truncate, suppressDashes);
    case Computation::FlagCode:
        // The second column is tested first, so a record with both flags set yields "2".
        if (EntryChecksFlag(record, box.from[1])) return "2";
        if (EntryChecksFlag(record, box.from[0])) return "1";
        return {};
    case Computation::Joined: {
        std::string joined = EntryChecksTrimmed(EntryChecksText(record, box.from[0]));
        const std::string second = EntryChecksTrimmed(EntryChecksText(record, box.from[1]));
        // The space goes in only between two non-blank parts: "A" and "" give "A", not "A ".
        if (!joined.empty() && !second.empty()) joined += ' ';
        return joined + second;
    }
    case Computation::AmountSum: {
        const auto amount = [&record](std::string_view field) -> int64_t {
            if (field.empty()) return 0;
            if (record.Amount) return record.Amount(field);
            // std::stod throws on a blank or non-numeric text, which then counts as 0 so the other
            // column still shows. Rounding matters because a decimal times 10000 may land just
            // beside the whole number: "12.34" must become 123400.
            try {
                return static_cast<int64_t>(std::llround(std::stod(EntryChecksText(record, field)) * 10000.0));
            } catch (const std::exception&) {
                return 0;
            }
        };
        return FormatAmountPicture("#,##0.00;-#,##0.00",
                                   platform::Currency::FromScaled(amount(box.from[0]) + amount(box.from[1])));
    }
    case Computation::Hook:
        // The window asks the form's hooks (FormHooks::ComputedText).
        return {};
    case Computation::CodeText: {
        const std::string code = EntryChecksText(record, box.from[0]);
        // The code is compared untrimmed and with its case, and the first matching entry wins.
        for (const CodeText& entry : box.codeTexts)
            if (entry.code == code) return std::string(entry.text);
        return {};
    }
    }
    return {};
}

int32_t BulkTinIdFrom(uint64_t random) {
    // The remainder is taken in 64 bits before narrowing, so the cast always fits: 9999998 gives
    // 9999999, and 9999999 wraps round to 1.
    return static_cast<int32_t>(random % static_cast<uint64_t>(kEntryChecksMaxBulkTinId)) + 1;
}

} // namespace formkit
