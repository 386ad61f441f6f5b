// The 1098 payer's printed and filed address (see
// form_1098_recipient_tokens.h).
#include "forms/mortgage/form_1098_recipient_tokens.h"

#include "formkit/description/form_hooks.h"
#include "efile/fire_writer.h"
#include "formkit/window/recipient_address.h"
#include "forms/mortgage/form_1098_hooks.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <cstddef>

namespace forms::mortgage {
namespace form_1098_recipient_tokens {
namespace {

// A block token is this prefix and one digit, such as "~R.3".
constexpr std::string_view kBlockTokenPrefix = "~R.";

// Gathers the address columns as stored, without trimming; the caller decides how the apartment is
// treated.
formkit::AddressFields AddressOf(const formkit::RecordView& record) {
    formkit::AddressFields fields;
    fields.Name1 = record.Text("Name1");
    fields.Name2 = record.Text("Name2");
    fields.Street = record.Text("Street");
    fields.Street2 = record.Text("Street2");
    fields.Street3 = record.Text("Street3");
    fields.Apartment = record.Text("Apartment");
    fields.City = record.Text("City");
    fields.State = record.Text("State");
    fields.Zip = record.Text("Zip");
    fields.ZipExt = record.Text("ZipExt");
    fields.Foreign = record.Flag("Foreign");
    return fields;
}

} // namespace
} // namespace form_1098_recipient_tokens

bool SuppressesApartment(const formkit::RecordView& client) { return client.Flag("T98SuppressApartment"); }

std::optional<std::string> Form1098RecipientTokenValue(const formkit::RecordView& record,
                                                       const formkit::RecordView& client, std::string_view token) {
    using namespace form_1098_recipient_tokens;
    if (token == k1098StreetLineToken) {
        const std::string street = platform::TrimStr(record.Text("Street"));
        // Trimming makes an apartment of blanks count as none, so no lone " #" is printed. With
        // street "12 Main St" and apartment "4B" the line is "12 Main St #4B", or just "12 Main
        // St" when the client suppresses apartments.
        const std::string apartment = platform::TrimStr(record.Text("Apartment"));
        if (apartment.empty() || SuppressesApartment(client)) return street;
        return street + " #" + apartment;
    }
    // The length is tested first, so back() below always has a character to read and a longer
    // token such as "~R.10" is refused.
    if (token.size() != kBlockTokenPrefix.size() + 1 || !token.starts_with(kBlockTokenPrefix)) return std::nullopt;
    const char digit = token.back();
    // While the apartment is printed, std::nullopt passes through Form1098Hooks::TokenValue too,
    // so the hook claims no value for the block.
    if (digit < '1' || digit > '6' || !SuppressesApartment(client)) return std::nullopt;
    const formkit::TRecipientAddressRecord block =
        formkit::BuildRecipientAddress(AddressOf(record), /*noApartment=*/true, /*aptOnStreet=*/false);
    // The digits start at 1 and the lines at 0: "~R.1" takes Lines[0] and "~R.6" takes Lines[5].
    return block.Lines[static_cast<std::size_t>(digit - '1')];
}

void Form1098Hooks::FireClientExtras(const formkit::RecordView& record, const formkit::RecordView& client,
                                     const formkit::FormDescription& /*form*/, efile::TMagBase& payee) const {
    // Without the client's choice the payee keeps the address it came with. With it, the address
    // is replaced by the Street column alone, in upper case.
    if (SuppressesApartment(client)) payee.PayeeAddress = platform::AnsiUpperCase(record.Text("Street"));
}

} // namespace forms::mortgage
