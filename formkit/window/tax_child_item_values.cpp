// TTaxChild's values of the forms placed by items (see tax_child.h): the
// filer's blocks, TIN and columns, and the current return's columns and
// street block (a foreign street ends with the city, province and postal
// code, then the country's name), as the PCL and dot-matrix line paths
// print them; the form's totals record and print filter.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/description/form_hooks.h"
#include "formkit/description/form_item.h"
#include "formkit/window/job_cursor.h"
#include "formkit/window/return_text.h"
#include "formkit/window/recipient_address.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

namespace formkit {
namespace {

// A column the form's table lacks and a null value both give the default Currency, so callers need
// not check first whether a form has the field.
platform::Currency ItemValuesAmount(const platform::TDataSet& returns, std::string_view field) {
    const platform::TField* column = returns.FindField(field);
    if (column == nullptr || column->IsNull()) return {};
    return platform::Currency::FromScaled(column->AsCurrency());
}

// The foreign lines of the W-2 street block: the city, province and postal
// code, then the country.
std::string ItemForeignCityLine(const platform::TDataSet& returns) {
    std::string city = platform::TrimStr(ReturnText(returns, "City"));
    city += ", " + platform::TrimStr(ReturnText(returns, "ForeignState"));
    // The cut comes before the postal code is added, so a long city or province never costs part
    // of the code. A city of 20 characters and a province of 10 make 32 with the comma and space;
    // 27 stay, so the province keeps 5.
    if (city.size() > 27) city.resize(27);
    return city + " " + platform::TrimStr(ReturnText(returns, "ForeignPostalCode"));
}

// The country of a foreign address: its name in capitals, or its code
// when the country list does not know it.
std::string ItemForeignCountry(datamodel::TQLDM& module, const std::string& code) {
    if (platform::TrimStr(code).empty()) return code;
    std::string name = module.GetCountryName(code);
    if (platform::TrimStr(name).empty()) return code;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for accented letters.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

// Builds the part that the return and transmittal values both start from. The address lines come
// from the data module's print blocks as they stand now, while FilerBlock is composed afresh from
// the client's row.
FormItemValues TTaxChild::FilerItemValues() {
    datamodel::TQLDM& module = services_.DataModule;
    const datamodel::ProgramValues& program = services_.Program;
    zod::TZODTable& client = module.Client();
    const datamodel::TPrintBlocks& blocks = module.PrintBlocks();
    FormItemValues values;
    const datamodel::TClientAddressRecord& filer = blocks.FilerAddress;
    values.Filer = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    // Blank lines are dropped so that the block closes up: with Name2 and Street2 empty, it holds
    // Name1, Street1 and the city line.
    const auto add = [&values](const std::string& line) {
        if (!platform::TrimStr(line).empty()) values.FilerBlock.push_back(platform::TrimStr(line));
    };
    add(ReturnText(client, "Name1"));
    add(ReturnText(client, "Name2"));
    add(ReturnText(client, "Street1"));
    add(ReturnText(client, "Street2"));
    // Pushed directly rather than through add, so the city line is the last entry even when it is
    // blank. A foreign filer's city is read from Street3.
    values.FilerBlock.push_back(
        ReturnFlag(client, "Foreign")
            ? datamodel::FitCityStateZip40(ReturnText(client, "Street3"), ReturnText(client, "MMREFForeignState"),
                                           ReturnText(client, "MMREFPostalCode"), {})
            : datamodel::FormatCityStateZip40(ReturnText(client, "City"), ReturnText(client, "State"),
                                              ReturnText(client, "Zip"), ReturnText(client, "ZipExt")));
    values.FilerTin = datamodel::FormatEmployeeTIN(ReturnText(client, "TINType"), ReturnText(client, "TIN"), false,
                                                   program.PrefSuppressDashes);
    values.SuppressDashes = program.PrefSuppressDashes;
    // Without a return these answer empty, zero and false, so a caller can invoke them without
    // testing for an unset function, which would throw.
    values.Text = [](std::string_view) { return std::string(); };
    values.Amount = [](std::string_view) { return platform::Currency(); };
    values.Flag = [](std::string_view) { return false; };
    // Reads the client's row at the time of the call, through a reference: the table must outlive
    // the values, and moving it changes these answers but not the texts copied above.
    values.ClientText = [&client](std::string_view field) { return ReturnText(client, field); };
    values.ClientFlag = [&client](std::string_view field) { return ReturnFlag(client, field); };
    return values;
}

FormItemValues TTaxChild::ReturnItemValues(bool truncateTins) {
    datamodel::TQLDM& module = services_.DataModule;
    platform::TDataSet& returns = *returns_;
    FormItemValues values = FilerItemValues();
    values.TruncateTins = truncateTins;
    // These three replace the empty answers and read the window's current row when called, whereas
    // Address below is filled once. Use the values before the data set moves, or the two disagree.
    values.Text = [&returns](std::string_view field) { return ReturnText(returns, field); };
    values.Amount = [&returns](std::string_view field) { return ItemValuesAmount(returns, field); };
    values.Flag = [&returns](std::string_view field) { return ReturnFlag(returns, field); };
    const bool foreign = ReturnFlag(returns, "Foreign");
    const TRecipientAddressRecord street = formkit::BuildStreetAddress(
        AddressFieldsOf(returns), foreign ? ItemForeignCityLine(returns) : std::string(),
        foreign ? ItemForeignCountry(module, ReturnText(returns, "CountryCode")) : std::string());
    for (std::size_t line = 0; line < values.Address.size(); ++line) values.Address[line] = street.Lines[line];
    return values;
}

FormItemValues TTaxChild::TransmittalItemValues() {
    FormItemValues values = FilerItemValues();
    // The hook works on this job cursor, which is destroyed on return. The record it hands back
    // lives on in the functions below, so it must not read through the cursor.
    std::unique_ptr<zod::TZODTable> rows = OpenJobCursor(*returns_);
    std::shared_ptr<const RecordView> totals;
    if (form_.hooks != nullptr)
        totals = form_.hooks->TransmittalRecord(FormCommandContext{*rows, form_, services_, &busy_.Importing});
    // Reached both when the form has no hooks and when its hook answers null.
    if (totals == nullptr) throw platform::Exception("The form has no transmittal of its own");
    values.Text = [totals](std::string_view field) { return totals->Text(field); };
    values.Amount = [totals](std::string_view field) { return platform::Currency::FromScaled(totals->Amount(field)); };
    values.Flag = [totals](std::string_view field) { return totals->Flag(field); };
    return values;
}

// False means the hook gave no answer, and filter is then left empty. True with an empty filter is
// also possible, as for a form without hooks, so callers must test filter before calling it.
bool TTaxChild::ChoosePrintFilter(bool ask, std::function<bool(const RecordView&)>& filter) {
    filter = {};
    if (form_.hooks == nullptr) return true;
    const auto chosen =
        form_.hooks->PrintFilter(FormCommandContext{*returns_, form_, services_, &busy_.Importing, {}, {}, {}, this}, ask);
    if (!chosen) return false;
    filter = *chosen;
    return true;
}

} // namespace formkit
