// The 1098 payer's address as the printed forms show it, where the client
// may ask that the apartment be left out (its "Suppress printing apartment
// number" choice, T98SuppressApartment): the recipient block of the form
// images and of the preprinted copies ("~R.1" to "~R.6", answered here only
// while the choice is set, the every-form block otherwise) and the street
// line of the preprinted Fed Copy A and of the dot-matrix form ("~98STREET":
// the trimmed street followed by " #" and the apartment when there is one
// and it is not left out; each layout cuts it to its width). The FIRE
// payee's address leaves it out likewise (Form1098Hooks::FireClientExtras,
// defined beside these).
//
// Pure functions of a return and its client; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace formkit {
class RecordView;
} // namespace formkit

namespace forms::mortgage {

inline constexpr std::string_view k1098StreetLineToken = "~98STREET";

// Whether the client leaves the apartment off the 1098's printed forms.
bool SuppressesApartment(const formkit::RecordView& client);

// The value of a recipient token of `record` for `client`; std::nullopt
// for any other token, and for "~R.1" to "~R.6" while the client prints
// the apartment.
std::optional<std::string> Form1098RecipientTokenValue(const formkit::RecordView& record,
                                                       const formkit::RecordView& client, std::string_view token);

} // namespace forms::mortgage
