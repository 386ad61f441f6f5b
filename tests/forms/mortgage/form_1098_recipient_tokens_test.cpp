// The 1098 payer's address on the form images: while the client's
// "Suppress printing apartment number" is set, the recipient block "~R.1"
// to "~R.6" is the form's own, without the "APT" line; otherwise the form
// leaves the block to the every-form tokens. The street line token carries
// the apartment only when there is one and it is not left out.
#include "forms/mortgage/form_1098_recipient_tokens.h"

#include "formkit/window/recipient_address.h"
#include "forms/mortgage/form_1098_hooks.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "tests/forms/w2c/map_record_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace forms::mortgage {
namespace form_1098_recipient_tokens_test {
namespace {

using forms::w2::testing::MapRecordView;

MapRecordView Payer(std::string apartment, bool foreign = false) {
    MapRecordView record;
    record.Set("Name1", std::string("JANE DOE"))
        .Set("Name2", std::string("JOHN DOE"))
        .Set("Street", std::string("1 MAIN ST"))
        .Set("Apartment", std::move(apartment))
        .Set("Street3", std::string("10 RUE DE LA PAIX 75002 PARIS"))
        .Set("City", std::string("ALBANY"))
        .Set("State", std::string("NY"))
        .Set("Zip", std::string("12207"))
        .Set("Foreign", foreign);
    return record;
}

MapRecordView Client(bool suppress) {
    MapRecordView client;
    client.Set("T98SuppressApartment", suppress);
    return client;
}

TEST(Form1098RecipientTokens, TheBlockIsTheFormsOwnOnlyWhileTheApartmentIsLeftOut) {
    const MapRecordView jane = Payer("4B");
    for (const char* token : {"~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6"}) {
        SCOPED_TRACE(token);
        EXPECT_EQ(Form1098RecipientTokenValue(jane, Client(false), token), std::nullopt);
    }
    // The block the every-form tokens print, and the one the form prints
    // instead: the same lines without the apartment's.
    formkit::AddressFields fields;
    fields.Name1 = "JANE DOE";
    fields.Name2 = "JOHN DOE";
    fields.Street = "1 MAIN ST";
    fields.City = "ALBANY";
    fields.State = "NY";
    fields.Zip = "12207";
    const formkit::TRecipientAddressRecord withoutApartment = formkit::BuildRecipientAddress(fields, false, false);
    fields.Apartment = "4B";
    const formkit::TRecipientAddressRecord withApartment = formkit::BuildRecipientAddress(fields, false, false);
    ASSERT_NE(withApartment, withoutApartment);
    for (std::size_t line = 0; line < 6; ++line) {
        const std::string token = "~R." + std::to_string(line + 1);
        SCOPED_TRACE(token);
        EXPECT_EQ(Form1098RecipientTokenValue(jane, Client(true), token), withoutApartment.Lines[line]);
        EXPECT_EQ(k1098Hooks.TokenValue(jane, Client(true), k1098Description, token), withoutApartment.Lines[line]);
    }
    for (const char* other : {"~R.0", "~R.7", "~R.", "~R.12", "~RTIN"})
        EXPECT_EQ(Form1098RecipientTokenValue(jane, Client(true), other), std::nullopt) << other;
}

TEST(Form1098RecipientTokens, TheStreetLineCarriesTheApartmentUnlessItIsLeftOut) {
    const struct {
        const char* apartment;
        bool suppress;
        const char* line;
    } cases[] = {{"4B", false, "1 MAIN ST #4B"}, {"4B", true, "1 MAIN ST"}, {" ", false, "1 MAIN ST"},
                 {"", true, "1 MAIN ST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.apartment) + (c.suppress ? " left out" : ""));
        EXPECT_EQ(Form1098RecipientTokenValue(Payer(c.apartment), Client(c.suppress), k1098StreetLineToken), c.line);
    }
}

} // namespace
} // namespace form_1098_recipient_tokens_test
} // namespace forms::mortgage
