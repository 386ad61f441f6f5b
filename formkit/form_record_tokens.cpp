// The token values of the current return of a form window: the form's
// own tokens from its description, then the tokens every form knows, read
// from the return, the client, the filer and return address blocks, the
// postage indicia and the print dialog's choices.
#include "formkit/form_record_tokens.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/form_amounts.h"
#include "formkit/form_description.h"
#include "formkit/form_hooks.h"
#include "formkit/gdi_print_dialog.h"
#include "formkit/state_line_id.h"
#include "formkit/tax_child.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <memory>
#include <string>

namespace formkit {
namespace {

// The pictures of a form's own amount tokens.
constexpr std::string_view kRecordAmountFormat = "00000000.00;(0000000.00)";
constexpr std::string_view kRecordAmount9Format = "000000000.00;(00000000.00)";

// The values of the tokens every form knows, for the current return of
// `window` and the copy `dialog` prints.
CommonTokenValues RecordCommonValues(TTaxChild& window, const TGDIDlg& dialog) {
    datamodel::TQLDM& module = window.Services().DataModule;
    const platform::TDataSet& returns = window.GetDataSet();
    const platform::TDataSet& client = module.Client();
    datamodel::TPrintBlocks& blocks = module.PrintBlocks();
    CommonTokenValues values;
    const RoleColumns& roles = window.Description().roles;
    values.CorrectedG = ReturnFlag(returns, roles.correctedG);
    values.TINType = ReturnText(returns, "TINType");
    values.TIN = ReturnText(returns, "TIN");
    if (const platform::TField* counter = returns.FindField("Counter")) values.Counter = counter->AsInteger();
    values.Account = ReturnText(returns, roles.account);
    values.SecondTINNotice = ReturnFlag(returns, "SecondTINNotice");
    values.Foreign = ReturnFlag(returns, "Foreign");
    values.Zip = ReturnText(returns, "Zip");
    values.ZipExt = ReturnText(returns, "ZipExt");
    values.DeliveryPoint = ReturnText(returns, "DeliveryPoint");
    window.BuildRecipientAddress(false, false);
    values.Recipient = window.RecipientAddress().Lines;
    const datamodel::TClientAddressRecord& filer = blocks.FilerAddress;
    values.Filer = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    values.FilerTelephone = module.GetFilerTelephoneLine(true);
    values.ClientTINType = ReturnText(client, "TINType");
    values.ClientTIN = ReturnText(client, "TIN");
    values.SuppressDashes = window.Services().Program.PrefSuppressDashes;
    const datamodel::TIndiciaRecord& indicia = blocks.IndiciaInfo;
    values.Indicia = {indicia.Line1, indicia.Line2, indicia.Line3, indicia.Line4, indicia.Line5};
    values.IndiciaActive = indicia.Active;
    try {
        values.Endorsement = module.GetIndiciaEndorsement();
    } catch (const platform::Exception&) {
        values.Endorsement.clear(); // no indicia row: no endorsement
    }
    values.BarcodeId = blocks.IndiciaBarcodeId;
    values.ServiceTypeId = blocks.IndiciaServiceTypeId;
    values.MailerId = blocks.IndiciaMailerId;
    values.TruncateTINs = dialog.TruncateTINs();
    values.IncludeId = dialog.SequenceChecked();
    values.FormName = window.FormName();
    return values;
}

} // namespace

std::string ReturnText(const platform::TDataSet& dataSet, std::string_view field) {
    const platform::TField* column = field.empty() ? nullptr : dataSet.FindField(field);
    return column != nullptr ? platform::TrimStr(column->AsString()) : std::string();
}

bool ReturnFlag(const platform::TDataSet& dataSet, std::string_view field) {
    const platform::TField* column = field.empty() ? nullptr : dataSet.FindField(field);
    return column != nullptr && !column->IsNull() && column->AsBoolean();
}

// The value of one of the form's own tokens (its description's list, then
// its hooks) for the current return; std::nullopt for a token the form
// does not know.
std::optional<std::string> FormOwnTokenValue(TTaxChild& window, std::string_view token) {
    const platform::TDataSet& returns = window.GetDataSet();
    for (const Token& own : window.Description().tokens) {
        if (own.name != token) continue;
        if (own.format == TokenFormat::StateId)
            return StateIdText(StateLineNumbered(StateLineColumnsOf(window.Description()), own.field),
                               [&returns](std::string_view column) { return ReturnText(returns, column); });
        const platform::TField* column = returns.FindField(own.field);
        if (column == nullptr) return std::string();
        const auto amount = [column] { return platform::Currency::FromScaled(column->AsCurrency()); };
        switch (own.format) {
        case TokenFormat::Amount:
            return FormatAmount(window.Services().Program, kRecordAmountFormat, amount());
        case TokenFormat::Amount9:
            return FormatAmount(window.Services().Program, kRecordAmount9Format, amount());
        case TokenFormat::CheckBox:
            return CheckBoxText(!column->IsNull() && column->AsBoolean());
        case TokenFormat::Text:
            return platform::TrimStr(column->AsString());
        case TokenFormat::StateId:
            break;
        }
    }
    const FormDescription& form = window.Description();
    if (form.hooks != nullptr) return form.hooks->TokenValue(DataSetRecordView(returns), form, token);
    return std::nullopt;
}

// The fill of the current return: the form's own tokens, then the common
// ones; the values are read once per return.
TokenValues FormRecordTokens(TTaxChild& window, const TGDIDlg& dialog) {
    auto common = std::make_shared<const CommonTokenValues>(RecordCommonValues(window, dialog));
    return [&window, common](std::string_view token) -> std::optional<std::string> {
        if (std::optional<std::string> own = FormOwnTokenValue(window, token)) return own;
        return CommonTokenValue(*common, token);
    };
}

} // namespace formkit
