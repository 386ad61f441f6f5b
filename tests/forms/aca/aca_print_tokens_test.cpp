// The 1095 image tokens: the employee's and responsible individual's
// values, domestic and foreign; the SSN masked on a truncating copy while
// the employer's and issuer's EIN never is; the offer grid of lines 14 to
// 17 for all 12 months and each month; the copy's marks ("+" and "," off
// the IRS copy, "X" and nothing on it); the sponsor of Part II only where
// it applies; "~9" empty on the 1095-B; the address panels' control
// number, "~PSD.C" by the preference on the 1095-C and by the control
// number alone on the 1095-B; and a fill that upper-cases every value and
// prints an unknown token as written, upper-cased.
#include "forms/aca/aca_print_tokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace forms::aca {
namespace {

AcaClientValues TokensClient(bool foreign) {
    AcaClientValues client;
    client.Name1 = "ACME WIDGETS";
    client.TINType = "EIN";
    client.TIN = "123456789";
    client.Street1 = "1 MAIN ST";
    client.Street3 = "TORONTO ON M5V 2T6 XXXXXXXXXXXXXXXXXXXXXXX";
    client.City = "SPRINGFIELD";
    client.State = "IL";
    client.Zip = "62701";
    client.ZipExt = "1234";
    client.Foreign = foreign;
    client.ForeignState = "ON";
    client.CountryCode = "CA";
    client.PostalCode = "M5V 2T6";
    client.Telephone = "2175550100";
    return client;
}

AcaPersonValues TokensPerson(bool foreign) {
    AcaPersonValues person;
    person.Corrected = true;
    person.Name = "JANE Q DOE";
    person.FirstName = "JANE";
    person.MiddleInitial = "Q";
    person.LastName = "DOE";
    person.TINType = "SSN";
    person.TIN = "123455678";
    person.BirthDate = "1980-02-03";
    person.Street = "5 ELM ST";
    person.City = "PEORIA";
    person.State = "IL";
    person.ZipCode = "61602";
    person.Foreign = foreign;
    person.ForeignCity = "LONDON";
    person.ForeignState = "LDN";
    person.ForeignPostalCode = "SW1A 1AA";
    person.CountryCode = "UK";
    return person;
}

std::vector<formkit::DetailRowValues> TokensRows() {
    formkit::DetailRowValues spouse;
    spouse.NameLine1 = "JOHN DOE";
    spouse.FirstName = "JOHN";
    spouse.LastName = "DOE";
    spouse.TIN = "987654321";
    spouse.Months[0] = true;
    return {spouse};
}

TEST(AcaPrintTokensTest, TheEmployeeFormOfThe1095C) {
    AcaEmployeeValues employee{.Person = TokensPerson(false), .Age = "45", .PlanStart = "01", .SelfInsured = true};
    employee.Offers[0] = {"1E", "125.00", "2C", ""};
    employee.Offers[12] = {"1L", "", "", "60601"};
    AcaEmployeeValues abroad = employee;
    abroad.Person = TokensPerson(true);
    const std::vector<formkit::DetailRowValues> rows = TokensRows();
    const AcaCopyValues copy{};
    const AcaCopyValues truncating{.TruncateTINs = true};
    const AcaCopyValues irs{.Marks = {.Checked = "X", .Unchecked = ""}};
    const AcaCopyValues noDashes{.SuppressDashes = true};
    struct Case {
        const AcaEmployeeValues& employee;
        bool foreignClient;
        const AcaCopyValues& copy;
        const char* token;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {employee, false, copy, "~C", "+"},
        {employee, false, irs, "~C", "X"},
        {employee, false, copy, "~1", "JANE Q DOE"},
        {employee, false, copy, "~2", "123-45-5678"},
        {employee, false, noDashes, "~2", "123455678"},
        {employee, false, truncating, "~2", "XXX-XX-5678"},
        // The employer's EIN is never truncated and always has its dash.
        {employee, false, truncating, "~8", "12-3456789"},
        {employee, false, noDashes, "~8", "12-3456789"},
        {employee, false, copy, "~4", "PEORIA"},
        {abroad, false, copy, "~4", "LONDON"},
        {abroad, false, copy, "~5", "LDN"},
        {abroad, false, copy, "~6", "UK SW1A 1AA"},
        {employee, false, copy, "~6", "61602"},
        {employee, false, copy, "~AGE", "45"},
        {employee, false, copy, "~PSM", "01"},
        {employee, false, copy, "~10", "2175550100"},
        {employee, false, copy, "~11", "SPRINGFIELD"},
        {employee, true, copy, "~11", "TORONTO ON M5V 2T6 XXXXXXXXXXXXXXXXXXXXXXX"},
        {employee, true, copy, "~12", "ON"},
        {employee, true, copy, "~13", "CA M5V 2T6"},
        {employee, false, copy, "~13", "62701-1234"},
        {employee, false, copy, "~SIC", "+"},
        {employee, false, copy, "~14.0", "1E"},
        {employee, false, copy, "~15.0", "125.00"},
        {employee, false, copy, "~16.0", "2C"},
        {employee, false, copy, "~14.12", "1L"},
        {employee, false, copy, "~17.12", "60601"},
        {employee, false, copy, "~14.5", ""},
        {employee, false, copy, "~14.13", std::nullopt},
        {employee, false, copy, "~18.1", "JOHN DOE"},
        {employee, false, truncating, "~18.B", "XXX-XX-4321"},
        {employee, false, copy, "~18.D", "+"},
        {employee, false, irs, "~18J", ""},
        {employee, false, copy, "~19.D", ","},
        {employee, false, copy, "~30D", ","},
        {employee, false, copy, "~31.F", std::nullopt},
        {employee, false, copy, "~PSD.C", std::nullopt},
        {employee, false, copy, "~17", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Form1095CTokenValue(TokensClient(c.foreignClient), c.employee, rows, c.copy, c.token), c.expected)
            << c.token;
}

TEST(AcaPrintTokensTest, TheIrsContinuationSheetOfThe1095CNumbersItsRowsFrom23) {
    const AcaEmployeeValues employee{.Person = TokensPerson(false), .SelfInsured = false};
    const std::vector<formkit::DetailRowValues> rows = TokensRows();
    const AcaCopyValues irs{.Marks = {.Checked = "X", .Unchecked = ""}};
    EXPECT_EQ(Sheet1095CTokenValue(employee, rows, irs, "~SIC"), "");
    EXPECT_EQ(Sheet1095CTokenValue(employee, rows, irs, "~23.F"), "JOHN");
    EXPECT_EQ(Sheet1095CTokenValue(employee, rows, irs, "~23.D"), "X");
    EXPECT_EQ(Sheet1095CTokenValue(employee, rows, irs, "~35.D"), "");
    EXPECT_EQ(Sheet1095CTokenValue(employee, rows, irs, "~23.1"), std::nullopt);
    EXPECT_EQ(Sheet1095CTokenValue(employee, rows, irs, "~18.F"), std::nullopt);
    EXPECT_EQ(Sheet1095CTokenValue(employee, rows, irs, "~1"), std::nullopt);
}

TEST(AcaPrintTokensTest, TheResponsibleIndividualFormOfThe1095B) {
    AcaResponsibleValues applies{.Person = TokensPerson(false), .Origin = "A", .SponsorApplies = true,
                                 .SponsorName = "PLAN SPONSOR INC ", .SponsorEIN = "XX-XXX6789",
                                 .SponsorStreet = "9 OAK AVE", .SponsorCity = "DALLAS", .SponsorState = "TX",
                                 .SponsorZip = "75201"};
    AcaResponsibleValues notApplies = applies;
    notApplies.Origin = "C";
    notApplies.SponsorApplies = false;
    AcaResponsibleValues longNames = applies;
    longNames.Person.FirstName = "BARTHOLOMEW-ALEXANDER";
    longNames.Person.LastName = "MONTGOMERY-WORTHINGTON";
    longNames.Person.BirthDate.clear();
    const std::vector<formkit::DetailRowValues> rows = TokensRows();
    const AcaCopyValues copy{};
    const AcaCopyValues truncating{.TruncateTINs = true};
    struct Case {
        const AcaResponsibleValues& responsible;
        const AcaCopyValues& copy;
        const char* token;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {applies, copy, "~1", "JANE Q DOE"},
        {longNames, copy, "~1.FN", "BARTHOLOMEW-ALEXAND"},
        {longNames, copy, "~1.LN", "MONTGOMERY-WORTHING"},
        {applies, truncating, "~2", "XXX-XX-5678"},
        {applies, copy, "~3", "1980-02-03"},
        {longNames, copy, "~3", ""},
        {applies, copy, "~8", "A"},
        {applies, copy, "~9", ""},
        {applies, copy, "~10", "PLAN SPONSOR INC"},
        {applies, truncating, "~11", "XX-XXX6789"},
        {notApplies, copy, "~10", ""},
        {notApplies, copy, "~11", ""},
        {notApplies, copy, "~15", ""},
        {applies, copy, "~15", "75201"},
        {applies, copy, "~16", "ACME WIDGETS"},
        {applies, truncating, "~17", "12-3456789"},
        {applies, copy, "~22", "62701-1234"},
        {applies, copy, "~23.1", "JOHN DOE"},
        {applies, copy, "~23.D", "+"},
        {applies, copy, "~40.D", ","},
        {applies, copy, "~41.D", std::nullopt},
        {applies, copy, "~24", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Form1095BTokenValue(TokensClient(false), c.responsible, rows, c.copy, c.token), c.expected) << c.token;
}

TEST(AcaPrintTokensTest, TheAddressPanels) {
    AcaPanelValues panel;
    panel.Common.Filer = {"ACME WIDGETS", "1 MAIN ST", "SPRINGFIELD IL 62701", "", ""};
    panel.Common.Recipient = {"JANE Q DOE", "5 ELM ST", "PEORIA IL 61602", "", "", "LINE SIX"};
    panel.Common.Counter = 42;
    panel.Control = "  ";
    AcaPanelValues controlled = panel;
    controlled.Control = "C-17";
    controlled.Urid = "ABC123";
    controlled.Common.IncludeId = true;
    AcaPanelValues employer = panel;
    employer.PsdFollowsPreference = true;
    AcaPanelValues employerSuppressed = employer;
    employerSuppressed.SuppressControlNumber = true;
    struct Case {
        const AcaPanelValues& panel;
        const char* token;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {panel, "~F.1", "ACME WIDGETS"},
        {panel, "~R.1", "JANE Q DOE"},
        {panel, "~R.6", ""},
        {panel, "~CTRL", ""},
        {controlled, "~CTRL", "CONTROL # C-17"},
        {panel, "~ID", ""},
        {controlled, "~ID", "ID # 42"},
        {controlled, "~URID", "ABC123"},
        // The 1095-B: by the control number alone.
        {panel, "~PSD.C", ""},
        {controlled, "~PSD.C", "CTRL # C-17"},
        // The 1095-C: by the preference, even with a blank control number.
        {employer, "~PSD.C", "CTRL #   "},
        {employerSuppressed, "~PSD.C", ""},
        {panel, "~C", std::nullopt},
        {panel, "~FTIN", std::nullopt},
        {panel, "~1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AcaPanelTokenValue(c.panel, c.token), c.expected) << c.token;
}

TEST(AcaPrintTokensTest, TheFillUpperCasesValuesAndKeepsUnknownTokens) {
    const formkit::TokenValues fill = AcaUpperCaseFill([](std::string_view token) -> std::optional<std::string> {
        if (token == "~1") return "Jane Doe";
        if (token == "~9") return "";
        return std::nullopt;
    });
    EXPECT_EQ(fill("~1"), "JANE DOE");
    EXPECT_EQ(fill("~9"), "");
    EXPECT_EQ(fill("~XYZ"), "~XYZ");
    EXPECT_EQ(formkit::FillImageText("~1", fill), "JANE DOE");
    EXPECT_EQ(formkit::FillImageText("~xyz", fill), "~XYZ");
    EXPECT_EQ(formkit::FillImageText("Keep Case", fill), "Keep Case");
    // A token with a blank after it is no token of the table.
    EXPECT_EQ(formkit::FillImageText("~1 ", fill), "~1 ");
}

} // namespace
} // namespace forms::aca
