// The 1094 image tokens: the filer's EIN only for an EIN filer, the
// foreign filer's city cut to 27 characters, the number of forms (0 on a
// corrected 1094-C), the designated government entity's lines only with
// one, lines 19 to 22 of the authoritative transmittal (22B and 22C never
// checked), the monthly rows of page 2 and the group members of page 3.
#include "forms/aca/aca_transmittal_tokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace forms::aca {
namespace {

Aca1094Values TransmittalFiler() {
    Aca1094Values values;
    values.Client.Name1 = "ACME WIDGETS";
    values.Client.TINType = "EIN";
    values.Client.TIN = "123456789";
    values.Client.Street1 = "1 MAIN ST";
    values.Client.City = "SPRINGFIELD";
    values.Client.State = "IL";
    values.Client.Zip = "62701";
    values.Client.Street3 = "A VERY LONG FOREIGN CITY LINE OF MORE THAN 27";
    values.Client.ForeignState = "ON";
    values.Client.CountryCode = "CA";
    values.Client.PostalCode = "M5V 2T6";
    values.Contact = "PAT SMITH";
    values.AcaTelephone = "2175550100";
    values.Title = "PAYROLL MANAGER";
    values.FormCount = 7;
    return values;
}

TEST(AcaTransmittalTokensTest, The1094B) {
    Aca1094Values filer = TransmittalFiler();
    Aca1094Values person = TransmittalFiler();
    person.Client.TINType = "SSN";
    Aca1094Values abroad = TransmittalFiler();
    abroad.Client.Foreign = true;
    Aca1094Values noDashes = TransmittalFiler();
    noDashes.SuppressDashes = true;
    struct Case {
        const Aca1094Values& values;
        const char* token;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {filer, "~1.1", "ACME WIDGETS"},
        {filer, "~2", "12-3456789"},
        {noDashes, "~2", "123456789"},
        {person, "~2", ""},
        {filer, "~3", "PAT SMITH"},
        {filer, "~4", "2175550100"},
        {filer, "~6", "SPRINGFIELD"},
        {abroad, "~6", "A VERY LONG FOREIGN CITY LI"},
        {abroad, "~7", "ON"},
        {abroad, "~8", "CA M5V 2T6"},
        {filer, "~8", "62701"},
        {filer, "~9", "7"},
        {filer, "~TITLE", "PAYROLL MANAGER"},
        {filer, "~10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Form1094BTokenValue(c.values, c.token), c.expected) << c.token;
}

TEST(AcaTransmittalTokensTest, The1094C) {
    Aca1094CValues authoritative{.Common = TransmittalFiler(), .ATran = true, .MGroup = true, .Qom = true, .TotalAle = 250};
    authoritative.DName1 = "COUNTY OF SOMEWHERE";
    authoritative.DEIN = "987654321";
    authoritative.Months[0] = {.MecYes = true, .FullTime = 120, .Total = 0, .Aggregated = true};
    authoritative.Months[12] = {.MecNo = true, .FullTime = 0, .Total = 130};
    authoritative.Members[0] = {"SISTER CO", "", "11-2233445"};
    Aca1094CValues withDge = authoritative;
    withDge.Dge = true;
    Aca1094CValues corrected = authoritative;
    corrected.Corrected = true;
    Aca1094CValues notAuthoritative = authoritative;
    notAuthoritative.ATran = false;
    Aca1094CValues irs = authoritative;
    irs.Marks = {.Checked = "X", .Unchecked = ""};
    struct Case {
        const Aca1094CValues& values;
        const char* token;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {authoritative, "~C", ","},
        {corrected, "~C", "+"},
        {authoritative, "~9.1", ""},
        {authoritative, "~10", ""},
        {withDge, "~9.1", "COUNTY OF SOMEWHERE"},
        {withDge, "~10", "98-7654321"},
        {authoritative, "~18", "7"},
        {corrected, "~18", "0"},
        {authoritative, "~19", "+"},
        {authoritative, "~20", "250"},
        {notAuthoritative, "~19", ","},
        {notAuthoritative, "~20", ""},
        {authoritative, "~21Y", "+"},
        {authoritative, "~21N", ","},
        {notAuthoritative, "~21Y", ","},
        {notAuthoritative, "~21N", ","},
        {authoritative, "~22A", "+"},
        {notAuthoritative, "~22A", ","},
        {authoritative, "~22B", ","},
        {irs, "~22C", ""},
        {irs, "~19", "X"},
        {authoritative, "~23.Y", "+"},
        {authoritative, "~23.N", ","},
        {authoritative, "~23.B", "120"},
        {authoritative, "~23.C", ""},
        {authoritative, "~23.D", "+"},
        {authoritative, "~23.E", ""},
        {authoritative, "~35.N", "+"},
        {authoritative, "~35.C", "130"},
        {authoritative, "~36.1", "SISTER CO"},
        {authoritative, "~36.EIN", "11-2233445"},
        {authoritative, "~65.1", ""},
        {authoritative, "~66.1", std::nullopt},
        {authoritative, "~17", std::nullopt},
        {authoritative, "~TITLE", "PAYROLL MANAGER"},
    };
    for (const Case& c : cases) EXPECT_EQ(Form1094CTokenValue(c.values, c.token), c.expected) << c.token;
}

} // namespace
} // namespace forms::aca
