// The recipient's address blocks as tables of cases: the 1099 block
// (apartment on its own line or after the street, compaction, the move
// down that leaves line 1 empty), the W-2 street block and the 1095 block
// (a foreign address with an unknown country leaves no empty line), and
// the fields read from a data set's current record.
#include "formkit/window/recipient_address.h"

#include "tests/formkit/tax_child_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace formkit::testing {
namespace {

using Lines = std::array<std::string, 6>;

// The base record that the cases copy and change one or two fields of. The spaces around Name1 and
// Street are deliberate: the expected lines hold "JANE DOE" and "12 ELM ST", so a builder that
// stops trimming fails. City, state, zip and extension join into one line, "SPRINGFIELD IL
// 62701-1234".
AddressFields Domestic() {
    AddressFields fields;
    fields.Name1 = "  JANE DOE ";
    fields.Street = "12 ELM ST  ";
    fields.City = "SPRINGFIELD";
    fields.State = "IL";
    fields.Zip = "62701";
    fields.ZipExt = "1234";
    return fields;
}

TEST(RecipientAddressTest, The1099BlockCompactsAndMovesDown) {
    struct Case {
        const char* name;
        AddressFields fields;
        // Leaves the apartment out even when the record has one.
        bool noApartment;
        // True joins the apartment to the street line and also keeps the block at the top. False
        // gives the apartment its own line and lets the block move down one line, provided the
        // sixth line is still free.
        bool aptOnStreet;
        Lines expected;
    };
    AddressFields twoNames = Domestic();
    twoNames.Name2 = "DBA JD PLUMBING";
    twoNames.Street2 = "SUITE 4";
    AddressFields apartment = Domestic();
    apartment.Apartment = " 7B ";
    // Two names, an apartment, two streets and the city make exactly six lines, so a move down
    // would push the city line off the block. The same record without the apartment has five and
    // does move.
    AddressFields full = twoNames;
    full.Apartment = "7B";
    // City, State and Zip keep their domestic values here, so the expected lines also prove that a
    // foreign address ignores them and takes Street3 instead.
    AddressFields foreign = Domestic();
    foreign.Foreign = true;
    foreign.Street3 = " TORONTO ON M5V 2T6 ";
    AddressFields foreignNoLine = foreign;
    foreignNoLine.Street3 = "   ";
    // Spaces only must count as no apartment; otherwise the street line would end in a bare "APT".
    AddressFields blankApartment = Domestic();
    blankApartment.Apartment = "   ";
    const Case cases[] = {
        {"name, street and city move down one line",
         Domestic(),
         false,
         false,
         {"", "JANE DOE", "12 ELM ST", "SPRINGFIELD IL 62701-1234", "", ""}},
        {"apartment on a line of its own",
         apartment,
         false,
         false,
         {"", "JANE DOE", "APT 7B", "12 ELM ST", "SPRINGFIELD IL 62701-1234", ""}},
        {"apartment after the street, not moved down",
         apartment,
         false,
         true,
         {"JANE DOE", "12 ELM ST APT 7B", "SPRINGFIELD IL 62701-1234", "", "", ""}},
        {"no apartment asked for", apartment, true, false,
         {"", "JANE DOE", "12 ELM ST", "SPRINGFIELD IL 62701-1234", "", ""}},
        {"a blank apartment adds nothing", blankApartment, false, true,
         {"JANE DOE", "12 ELM ST", "SPRINGFIELD IL 62701-1234", "", "", ""}},
        {"six lines fill the block and stay",
         full,
         false,
         false,
         {"JANE DOE", "DBA JD PLUMBING", "APT 7B", "12 ELM ST", "SUITE 4", "SPRINGFIELD IL 62701-1234"}},
        {"five lines move down", twoNames, false, false,
         {"", "JANE DOE", "DBA JD PLUMBING", "12 ELM ST", "SUITE 4", "SPRINGFIELD IL 62701-1234"}},
        {"foreign: the third street line is the city line", foreign, false, true,
         {"JANE DOE", "12 ELM ST", "TORONTO ON M5V 2T6", "", "", ""}},
        {"foreign without a city line", foreignNoLine, false, true, {"JANE DOE", "12 ELM ST", "", "", "", ""}},
        {"an empty record stays empty", AddressFields{}, false, false, {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // The case name goes into the failure message, and the loop carries on, so one run reports
        // every failing case.
        EXPECT_EQ(BuildRecipientAddress(c.fields, c.noApartment, c.aptOnStreet).Lines, c.expected) << c.name;
    }
}

TEST(RecipientAddressTest, TheStreetBlockOfTheW2Windows) {
    struct Case {
        const char* name;
        AddressFields fields;
        const char* foreign1;
        const char* foreign2;
        Lines expected;
    };
    AddressFields twoStreets = Domestic();
    twoStreets.Street2 = " SUITE 4 ";
    // Only the flag changes, so the domestic city line must disappear in favour of the two lines
    // passed in by the caller.
    AddressFields foreign = Domestic();
    foreign.Foreign = true;
    AddressFields noStreet = Domestic();
    noStreet.Street.clear();
    const Case cases[] = {
        {"domestic", Domestic(), "X", "Y", {"12 ELM ST", "SPRINGFIELD IL 62701-1234", "", "", "", ""}},
        {"domestic, two streets", twoStreets, "", "", {"12 ELM ST", "SUITE 4", "SPRINGFIELD IL 62701-1234", "", "", ""}},
        {"no street moves the city up", noStreet, "", "", {"SPRINGFIELD IL 62701-1234", "", "", "", "", ""}},
        {"foreign: the first line trimmed, the second as given", foreign, "  LONDON ", " SW1A 1AA ",
         {"12 ELM ST", "LONDON", " SW1A 1AA ", "", "", ""}},
        {"foreign without foreign lines", foreign, "", "", {"12 ELM ST", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildStreetAddress(c.fields, c.foreign1, c.foreign2).Lines, c.expected) << c.name;
    }
}

// The name comes from the argument, so Name1 of the record must not show up, and a domestic
// address ignores the country passed with it.
TEST(RecipientAddressTest, TheACABlockOfThe1095Windows) {
    struct Case {
        const char* name;
        AddressFields fields;
        const char* country;
        Lines expected;
    };
    AddressFields foreign = Domestic();
    foreign.Foreign = true;
    foreign.ForeignCity = "LYON";
    foreign.ForeignState = "ARA";
    foreign.ForeignPostalCode = "69001";
    foreign.CountryCode = "FR";
    // City, state and postal code are joined as "LYON, " plus a space, and trimming the joined
    // text leaves "LYON,". The comma stays because it belongs to the joined text.
    AddressFields noState = foreign;
    noState.ForeignState.clear();
    noState.ForeignPostalCode.clear();
    const Case cases[] = {
        {"domestic", Domestic(), "FRANCE", {"PAT ROE", "12 ELM ST", "SPRINGFIELD IL 62701-1234", "", "", ""}},
        {"foreign with its country", foreign, "FRANCE", {"PAT ROE", "12 ELM ST", "LYON, ARA 69001", "FRANCE", "", ""}},
        {"an unknown country leaves no line", foreign, "", {"PAT ROE", "12 ELM ST", "LYON, ARA 69001", "", "", ""}},
        {"the foreign city line is trimmed as a whole", noState, "", {"PAT ROE", "12 ELM ST", "LYON,", "", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildACAAddress(c.fields, "PAT ROE", c.country).Lines, c.expected) << c.name;
}

TEST(RecipientAddressTest, CompactionKeepsTheOrderOfTheFilledLines) {
    // Gaps at the start and in the middle: B, E and F move up past them, and the freed lines at
    // the end must be cleared, not left with their old text.
    TRecipientAddressRecord address{{"", "B", "", "", "E", "F"}};
    CompactAddress(address);
    EXPECT_EQ(address.Lines, (Lines{"B", "E", "F", "", "", ""}));
}

// The window's builders read its current return (the 1099-NEC table).
class RecipientAddressWindowTest : public TaxChildTest {};

TEST_F(RecipientAddressWindowTest, TheBuildersReadTheCurrentReturn) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "FIRST");
    AddReturn(*form, "SECOND");
    platform::TDataSet& returns = form->GetDataSet();
    // Back to FIRST before the edit, since the builders take whichever record is current.
    returns.First();
    returns.Edit();
    returns.FieldByName("Apartment").SetAsString("7B");
    returns.FieldByName("City").SetAsString("FRESNO");
    returns.FieldByName("Zip").SetAsString("93650");
    returns.Post();
    form->BuildRecipientAddress(false, false);
    EXPECT_EQ(form->RecipientAddress().Lines, (Lines{"", "FIRST", "APT 7B", "1 MAIN ST", "FRESNO CA 93650", ""}));
    // Each build replaces the whole block. The earlier result filled five lines and this one fills
    // three, so leftovers would show in the last lines.
    form->BuildRecipientAddress(false, true);
    EXPECT_EQ(form->RecipientAddress().Lines, (Lines{"FIRST", "1 MAIN ST APT 7B", "FRESNO CA 93650", "", "", ""}));
    // The return is domestic, so both foreign lines are dropped.
    form->BuildStreetAddress("IGNORED", "IGNORED");
    EXPECT_EQ(form->RecipientAddress().Lines, (Lines{"1 MAIN ST", "FRESNO CA 93650", "", "", "", ""}));
    form->BuildACAAddress("PAT ROE");
    EXPECT_EQ(form->RecipientAddress().Lines, (Lines{"PAT ROE", "1 MAIN ST", "FRESNO CA 93650", "", "", ""}));
    // A foreign return: the table has no country code, so no country line.
    returns.Edit();
    returns.FieldByName("Foreign").SetAsBoolean(true);
    returns.FieldByName("Street3").SetAsString("TORONTO ON");
    returns.Post();
    // The record still holds apartment 7B; the first argument alone keeps it out. The second is
    // false, so the block moves down.
    form->BuildRecipientAddress(true, false);
    EXPECT_EQ(form->RecipientAddress().Lines, (Lines{"", "FIRST", "1 MAIN ST", "TORONTO ON", "", ""}));
    form->BuildACAAddress("PAT ROE");
    EXPECT_EQ(form->RecipientAddress().Lines, (Lines{"PAT ROE", "1 MAIN ST", ",", "", "", ""}));
    // The next return.
    returns.Next();
    // SECOND was never edited: it has no city or zip, so its city line trims down to the state,
    // and neither the apartment nor the foreign flag of FIRST carries over.
    form->BuildRecipientAddress(false, false);
    EXPECT_EQ(form->RecipientAddress().Lines, (Lines{"", "SECOND", "1 MAIN ST", "CA", "", ""}));
}

} // namespace
} // namespace formkit::testing
