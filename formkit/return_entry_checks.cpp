// The checks before a return's post and the entry's small computations
// (see return_entry_checks.h).
#include "formkit/return_entry_checks.h"

#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/base/format.h"
#include "platform/text/trim.h"

#include <algorithm>

namespace formkit {
namespace {

constexpr int32_t kEntryChecksMaxBulkTinId = 9999999;

std::string EntryChecksTrimmed(std::string_view text) { return platform::TrimStr(text); }

std::string EntryChecksText(const EntryRecordView& record, std::string_view field) {
    return record.Text ? record.Text(field) : std::string();
}

bool EntryChecksFlag(const EntryRecordView& record, std::string_view field) {
    return record.Flag ? record.Flag(field) : false;
}

EntryCheckFailure EntryChecksTaxpayerIdBox(EntryCheck check, int32_t resource, std::string text,
                                           std::string_view focusField, bool dropDown) {
    EntryCheckFailure failure;
    failure.Check = check;
    failure.Message = EntryMessage::TaxpayerIdBox;
    failure.Resource = resource;
    failure.Text = std::move(text);
    failure.Caption = std::string(datamodel::LoadStr(datamodel::kStrTaxpayerIdError));
    failure.FocusField = std::string(focusField);
    failure.DropDown = dropDown;
    return failure;
}

} // namespace

PostWork BeforePostWork(const EntryCheckContext& context) {
    if (context.Locating || context.Updating) return PostWork::Nothing;
    if (context.Importing || context.Printing) return PostWork::StampsOnly;
    return PostWork::Everything;
}

std::optional<EntryCheckFailure> FirstFailingCheck(const FormDescription& form, const EntryRecordView& record,
                                                   const EntryCheckContext& context) {
    if (BeforePostWork(context) != PostWork::Everything) return std::nullopt;

    // The correction type: only on a form with both correction columns;
    // the CORR (G) check box takes the focus.
    const RoleColumns& roles = form.roles;
    if (context.CorrectionClient && HasCorrections(roles) && !EntryChecksFlag(record, roles.correctedG) &&
        !EntryChecksFlag(record, roles.correctedC)) {
        EntryCheckFailure failure;
        failure.Check = EntryCheck::CorrectionType;
        failure.Resource = datamodel::kStrSpecifyCorrectionType;
        failure.Text = std::string(datamodel::LoadStr(failure.Resource));
        failure.FocusField = std::string(roles.correctedG);
        return failure;
    }

    const std::string tin = EntryChecksTrimmed(context.TinText);
    const bool notAvailable = context.TinTypeText == "N/A";
    if (tin.empty() && !notAvailable)
        return EntryChecksTaxpayerIdBox(EntryCheck::TinMissing, datamodel::kStrTinNotAvailable,
                                        std::string(datamodel::LoadStr(datamodel::kStrTinNotAvailable)), "TIN", false);
    if (!tin.empty() && notAvailable)
        return EntryChecksTaxpayerIdBox(EntryCheck::TinTypeNeeded, datamodel::kStrTinTypeRequired,
                                        std::string(datamodel::LoadStr(datamodel::kStrTinTypeRequired)), "TINType",
                                        true);
    const auto digits = std::count_if(tin.begin(), tin.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!tin.empty() && digits < 9)
        return EntryChecksTaxpayerIdBox(EntryCheck::TinTooShort, 0, std::string(kEntryTinTooShortText), "TIN", false);

    if (!context.CorrectionClient) {
        const bool foreign = EntryChecksFlag(record, "Foreign");
        for (const RequiredText& required : form.required) {
            if (required.domesticOnly && foreign) continue;
            if (!EntryChecksTrimmed(EntryChecksText(record, required.field)).empty()) continue;
            EntryCheckFailure failure;
            failure.Check = EntryCheck::RequiredText;
            failure.Resource = datamodel::kStrFieldRequiresInput;
            failure.Text = platform::Format(datamodel::LoadStr(failure.Resource), required.caption);
            failure.FocusField = std::string(required.field);
            return failure;
        }
    }
    return std::nullopt;
}

bool AsksDuplicateTin(const FormDescription& form, const EntryRecordView& record, const EntryCheckContext& context,
                      bool dupTinAlert) {
    const std::string_view correctedC = form.roles.correctedC;
    return dupTinAlert && (correctedC.empty() || !EntryChecksFlag(record, correctedC)) && !EntryChecksTrimmed(context.TinText).empty() &&
           context.Inserting;
}

std::string TinMatchKey(const EntryRecordView& record) {
    return EntryChecksTrimmed(EntryChecksText(record, "TINType")) + EntryChecksTrimmed(EntryChecksText(record, "TIN")) +
           EntryChecksTrimmed(EntryChecksText(record, "Name1"));
}

std::string StoredDeliveryPoint(std::string_view deliveryPoint) {
    if (EntryChecksTrimmed(deliveryPoint).empty()) return std::string(deliveryPoint);
    return datamodel::PadLeftZeros(2, deliveryPoint);
}

std::string TaxpayerIdText(std::string_view tinType, std::string_view tin, bool truncate, bool suppressDashes) {
    return truncate ? datamodel::TruncateTIN(tinType, tin) : datamodel::FormatTIN(tinType, tin, suppressDashes);
}

int32_t BulkTinIdFrom(uint64_t random) {
    return static_cast<int32_t>(random % static_cast<uint64_t>(kEntryChecksMaxBulkTinId)) + 1;
}

} // namespace formkit
