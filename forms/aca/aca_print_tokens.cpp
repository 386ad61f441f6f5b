// The 1095 image tokens (see aca_print_tokens.h).
#include "forms/aca/aca_print_tokens.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <array>
#include <utility>

namespace forms::aca {
namespace {

std::string PrintCut(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, std::min(text.size(), length)));
}

const std::string& PrintMark(const AcaCopyValues& copy, bool checked) {
    return checked ? copy.Marks.Checked : copy.Marks.Unchecked;
}

std::string PrintPersonTin(const AcaPersonValues& person, const AcaCopyValues& copy) {
    return copy.TruncateTINs ? datamodel::TruncateTIN(person.TINType, person.TIN)
                             : datamodel::FormatTIN(person.TINType, person.TIN, copy.SuppressDashes);
}

// The person's city, state and ZIP tokens: domestic or foreign.
std::string PrintPersonCity(const AcaPersonValues& person) { return person.Foreign ? person.ForeignCity : person.City; }
std::string PrintPersonState(const AcaPersonValues& person) {
    return person.Foreign ? person.ForeignState : person.State;
}
std::string PrintPersonZip(const AcaPersonValues& person) {
    return person.Foreign ? person.CountryCode + " " + person.ForeignPostalCode : person.ZipCode;
}

// The client's city (Street3 whole when foreign), state and ZIP.
std::string PrintClientCity(const AcaClientValues& client) { return client.Foreign ? client.Street3 : client.City; }
std::string PrintClientState(const AcaClientValues& client) {
    return client.Foreign ? client.ForeignState : client.State;
}
std::string PrintClientZip(const AcaClientValues& client) {
    return client.Foreign ? client.CountryCode + " " + client.PostalCode : datamodel::FormatZip(client.Zip, client.ZipExt);
}

// "~14." + n .. "~17." + n, n = 0 to 12.
std::optional<std::string> PrintOfferToken(const OfferAndCoverageRows& offers, std::string_view token) {
    if (token.size() < 5 || token.substr(0, 2) != "~1" || token[3] != '.') return std::nullopt;
    const char line = token[2];
    if (line < '4' || line > '7') return std::nullopt;
    const std::string_view month = token.substr(4);
    int32_t n = -1;
    for (int32_t i = 0; i < 13; ++i)
        if (month == std::to_string(i)) n = i;
    if (n < 0) return std::nullopt;
    const OfferAndCoverage& row = offers[static_cast<std::size_t>(n)];
    switch (line) {
    case '4': return row.OfferCode;
    case '5': return row.EmployeeCost;
    case '6': return row.SafeHarborCode;
    default: return row.ZipCode;
    }
}

} // namespace

std::optional<std::string> Form1095CTokenValue(const AcaClientValues& client, const AcaEmployeeValues& employee,
                                               std::span<const formkit::DetailRowValues> rows,
                                               const AcaCopyValues& copy, std::string_view token) {
    const AcaPersonValues& person = employee.Person;
    if (token == "~C") return PrintMark(copy, person.Corrected);
    if (token == "~1") return person.Name;
    if (token == "~1.FN") return person.FirstName;
    if (token == "~1.MN") return person.MiddleInitial;
    if (token == "~1.LN") return person.LastName;
    if (token == "~2") return PrintPersonTin(person, copy);
    if (token == "~3") return person.Street;
    if (token == "~4") return PrintPersonCity(person);
    if (token == "~5") return PrintPersonState(person);
    if (token == "~6") return PrintPersonZip(person);
    if (token == "~AGE") return employee.Age;
    if (token == "~PSM") return employee.PlanStart;
    if (token == "~7") return client.Name1;
    if (token == "~8") return datamodel::FormatTIN(client.TINType, client.TIN);
    if (token == "~9") return client.Street1;
    if (token == "~10") return client.Telephone;
    if (token == "~11") return PrintClientCity(client);
    if (token == "~12") return PrintClientState(client);
    if (token == "~13") return PrintClientZip(client);
    if (token == "~SIC") return PrintMark(copy, employee.SelfInsured);
    if (std::optional<std::string> offer = PrintOfferToken(employee.Offers, token)) return offer;
    return formkit::DetailRowTokenValue(k1095CFormRows, rows, copy.Marks, copy.TruncateTINs, token);
}

std::optional<std::string> Sheet1095CTokenValue(const AcaEmployeeValues& employee,
                                                std::span<const formkit::DetailRowValues> rows,
                                                const AcaCopyValues& copy, std::string_view token) {
    if (token == "~SIC") return PrintMark(copy, employee.SelfInsured);
    return formkit::DetailRowTokenValue(k1095CSheetRows, rows, copy.Marks, copy.TruncateTINs, token);
}

std::optional<std::string> Form1095BTokenValue(const AcaClientValues& client, const AcaResponsibleValues& responsible,
                                               std::span<const formkit::DetailRowValues> rows,
                                               const AcaCopyValues& copy, std::string_view token) {
    const AcaPersonValues& person = responsible.Person;
    const auto sponsor = [&responsible](const std::string& text) {
        return responsible.SponsorApplies ? std::string(platform::TrimView(text)) : std::string();
    };
    if (token == "~C") return PrintMark(copy, person.Corrected);
    if (token == "~1") return person.Name;
    if (token == "~1.FN") return PrintCut(person.FirstName, 19);
    if (token == "~1.MN") return person.MiddleInitial;
    if (token == "~1.LN") return PrintCut(person.LastName, 19);
    if (token == "~2") return PrintPersonTin(person, copy);
    if (token == "~3") return person.BirthDate;
    if (token == "~4") return person.Street;
    if (token == "~5") return PrintPersonCity(person);
    if (token == "~6") return PrintPersonState(person);
    if (token == "~7") return PrintPersonZip(person);
    if (token == "~8") return responsible.Origin;
    if (token == "~9") return std::string();
    if (token == "~10") return sponsor(responsible.SponsorName);
    if (token == "~11") return sponsor(responsible.SponsorEIN);
    if (token == "~12") return sponsor(responsible.SponsorStreet);
    if (token == "~13") return sponsor(responsible.SponsorCity);
    if (token == "~14") return sponsor(responsible.SponsorState);
    if (token == "~15") return sponsor(responsible.SponsorZip);
    if (token == "~16") return client.Name1;
    if (token == "~17") return datamodel::FormatTIN(client.TINType, client.TIN);
    if (token == "~18") return client.Telephone;
    if (token == "~19") return client.Street1;
    if (token == "~20") return PrintClientCity(client);
    if (token == "~21") return PrintClientState(client);
    if (token == "~22") return PrintClientZip(client);
    return formkit::DetailRowTokenValue(k1095BFormRows, rows, copy.Marks, copy.TruncateTINs, token);
}

std::optional<std::string> AcaPanelTokenValue(const AcaPanelValues& panel, std::string_view token) {
    if (token == "~R.6") return std::string();
    if (token == "~CTRL") {
        const std::string_view control = platform::TrimView(panel.Control);
        return control.empty() ? std::string() : "CONTROL # " + std::string(control);
    }
    if (token == "~PSD.C") {
        if (panel.PsdFollowsPreference) return panel.SuppressControlNumber ? std::string() : "CTRL # " + panel.Control;
        const std::string_view control = platform::TrimView(panel.Control);
        return control.empty() ? std::string() : "CTRL # " + std::string(control);
    }
    if (token == "~URID") return panel.Urid;
    for (const std::string& known : AcaPanelTokenNames()) {
        if (known == token) return formkit::CommonTokenValue(panel.Common, token);
    }
    return std::nullopt;
}

std::vector<std::string> Form1095CTokenNames() {
    std::vector<std::string> names = {"~C",  "~1",  "~1.FN", "~1.MN", "~1.LN", "~2",  "~3",  "~4",  "~5",  "~6",
                                      "~AGE", "~PSM", "~7",  "~8",    "~9",    "~10", "~11", "~12", "~13", "~SIC"};
    for (const char line : {'4', '5', '6', '7'})
        for (int32_t n = 0; n < 13; ++n) names.push_back(std::string("~1") + line + "." + std::to_string(n));
    for (std::string& row : formkit::DetailRowTokenNames(k1095CFormRows)) names.push_back(std::move(row));
    return names;
}

std::vector<std::string> Sheet1095CTokenNames() {
    std::vector<std::string> names = {"~SIC"};
    for (std::string& row : formkit::DetailRowTokenNames(k1095CSheetRows)) names.push_back(std::move(row));
    return names;
}

std::vector<std::string> Form1095BTokenNames() {
    std::vector<std::string> names = {"~C",  "~1",  "~1.FN", "~1.MN", "~1.LN", "~2",  "~3",  "~4",
                                      "~5",  "~6",  "~7",    "~8",    "~9",    "~10", "~11", "~12",
                                      "~13", "~14", "~15",   "~16",   "~17",   "~18", "~19", "~20",
                                      "~21", "~22"};
    for (std::string& row : formkit::DetailRowTokenNames(k1095BFormRows)) names.push_back(std::move(row));
    return names;
}

std::vector<std::string> AcaPanelTokenNames() {
    return {"~F.1",  "~F.2",  "~F.3",  "~F.4",  "~F.5", "~R.1", "~R.2",  "~R.3",   "~R.4",  "~R.5",
            "~R.6",  "~ADFT", "~CTRL", "~ID",   "~PSD.C", "~URID", "~IND.1", "~IND.2", "~IND.3", "~IND.4",
            "~IND.5", "~ASE", "~ASE.BELOW"};
}

formkit::TokenValues AcaUpperCaseFill(formkit::TokenValues values) {
    return [values = std::move(values)](std::string_view token) -> std::optional<std::string> {
        std::optional<std::string> value = values ? values(token) : std::nullopt;
        return platform::AnsiUpperCase(value ? *value : token);
    };
}

} // namespace forms::aca
