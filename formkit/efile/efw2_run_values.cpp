// The SSA wage file's submitter and employer inputs from the transmitter
// and client rows (see efw2_run_values.h).
#include "formkit/efile/efw2_run_values.h"

#include "formkit/printing/form_record_tokens.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

namespace formkit {

// Copies the transmitter and client rows behind the submitter and employer records into plain
// values, column by column under the same names. Both functions read the record on which the data
// set stands and neither open nor move it, so the caller must have done that. Efw2FileRun calls
// them once in its constructor and passes the results to the writer again for each W-2 it writes.
// A later change to either row therefore does not reach a run already begun.
efile::Efw2TransmitterValues Efw2TransmitterOf(const platform::TDataSet& transmitter) {
    const auto text = [&transmitter](std::string_view field) { return ReturnText(transmitter, field); };
    efile::Efw2TransmitterValues values;
    values.EIN = text("EIN");
    values.PIN = text("PIN");
    values.SubmitterName = text("SubmitterName");
    values.SubmitterLocationAddress = text("SubmitterLocationAddress");
    values.SubmitterDeliveryAddress = text("SubmitterDeliveryAddress");
    values.SubmitterCity = text("SubmitterCity");
    values.SubmitterState = text("SubmitterState");
    values.SubmitterZip = text("SubmitterZip");
    values.SubmitterContact = text("SubmitterContact");
    values.SubmitterEmail = text("SubmitterEmail");
    values.SubmitterFax = text("SubmitterFax");
    values.SubmitterTelephone = text("SubmitterTelephone");
    values.PreparerCode = text("PreparerCode");
    return values;
}

// Flags go through ReturnFlag and texts through ReturnText, so a column added here needs the
// reader that suits its type. TaxYear is kept as text and is later handed to the state line fill
// in that form.
efile::Efw2ClientValues Efw2ClientOf(const platform::TDataSet& client) {
    const auto text = [&client](std::string_view field) { return ReturnText(client, field); };
    const auto flag = [&client](std::string_view field) { return ReturnFlag(client, field); };
    efile::Efw2ClientValues values;
    values.TaxYear = text("TaxYear");
    values.TIN = text("TIN");
    values.Name1 = text("Name1");
    values.MMREFAgentIndicator = text("MMREFAgentIndicator");
    values.MMREFAgentEIN = text("MMREFAgentEIN");
    values.MMREFAgentForEIN = text("MMREFAgentForEIN");
    values.MMREFTermBusiness = flag("MMREFTermBusiness");
    values.MMREFTaxCode = text("MMREFTaxCode");
    values.W2EstablishmentNumber = text("W2EstablishmentNumber");
    values.W3OtherEIN = text("W3OtherEIN");
    values.W2TypeOfEmployer = text("W2TypeOfEmployer");
    values.W2KindOfEmployer = text("W2KindOfEmployer");
    values.Street1 = text("Street1");
    values.Street2 = text("Street2");
    values.Street3 = text("Street3");
    values.City = text("City");
    values.State = text("State");
    values.Zip = text("Zip");
    values.ZipExt = text("ZipExt");
    values.Foreign = flag("Foreign");
    values.MMREFForeignState = text("MMREFForeignState");
    values.MMREFPostalCode = text("MMREFPostalCode");
    values.MMREFCountryCode = text("MMREFCountryCode");
    values.Contact = text("Contact");
    values.Telephone = text("Telephone");
    values.Fax = text("Fax");
    values.EMail = text("EMail");
    values.NAICSCode = text("NAICSCode");
    values.W3ThirdPartySickPayPayer = flag("W3ThirdPartySickPayPayer");
    // The amount is read by hand, as the two helpers above cover text and flags. A missing column
    // or a null leaves the member at its initial value.
    if (const platform::TField* withheld = client.FindField("W3ThirdPartySickPayWH");
        withheld != nullptr && !withheld->IsNull())
        values.W3ThirdPartySickPayWH = platform::Currency::FromScaled(withheld->AsCurrency());
    // In a W-2 run this value does not last: Efw2FileRun's constructor replaces it with the
    // client's number for the pseudo state.
    values.NJPrivatePlanNumber = text("NJPrivatePlanNumber");
    return values;
}

} // namespace formkit
