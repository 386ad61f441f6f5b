// Tools > ZIP-code lookup of a form window: opens, in the user's browser,
// either the ZIP-code web service's answer for the current record's address
// (when the Indicia row chooses the service and holds the user's API key)
// or the Postal Service's ZIP-code lookup page with the street on the
// clipboard. Changes no data; the only value it writes is the preference
// PrefZipCodesDotCom (whether the advice about the service shows again).
//
//   1. The hourglass, for the whole command.
//   2. Street, Street2, Apartment, City, State and Zip all blank: the
//      Postal Service route, and the end.
//   3. The service chosen (Indicia.ZipCodesDotCom): without a key (trimmed
//      YourAPIKey) the error "Your API Key is required" ends the command;
//      else kZipCodeServiceQuery with each value percent-encoded
//      (address1: Apartment trimmed, or Street2 trimmed when Apartment is
//      blank; address: Street as given; city, state, zipcode; key: the
//      trimmed key) is opened. A failure to open it is dropped.
//   4. Otherwise, while PrefZipCodesDotCom is set, the advice box
//      (kAdviceCaption, Yes/No); the answer becomes PrefZipCodesDotCom.
//      Then the Postal Service route.
//
// Postal Service route: Street to the clipboard, kZipCodeLookupPage opened,
// and with a street a tray balloon "Copied to the clipboard." naming it.
// When any of that fails, the main window's Postal Service help command
// (the Postal Service's home page) runs instead.
//
// Qt's user-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

class TTaxChild;

// The web addresses, without their scheme (kSecureScheme goes in front).
inline constexpr std::string_view kSecureScheme = "https://";
inline constexpr std::string_view kZipCodeLookupPage = "tools.usps.com/zip-code-lookup.htm";
inline constexpr std::string_view kZipCodeServiceQuery =
    "api.zip-codes.com/ZipCodesAPI.svc/1.0/ZipCodeOfAddress"
    "?address1=%s&address=%s&city=%s&state=%s&zipcode=%s&key=%s";

inline constexpr std::string_view kApiKeyRequired = "Your API Key is required";
inline constexpr std::string_view kAdviceCaption = "Lookup Zip Codes quickly with a free API Key!";
inline constexpr std::string_view kAdviceQuestion = "Do you want to show this message in the future?";
inline constexpr std::string_view kCopiedTitle = "Copied to the clipboard.";

// The address of the current record, as the window's boxes hold it.
struct ZipCodeAddress {
    std::string Street;
    std::string Zip;
    std::string State;
    std::string City;
    std::string Apartment;
    std::string Street2;
};

// The service's choice and key of the Indicia row.
struct ZipCodeServiceChoice {
    bool UseService = false;
    std::string ApiKey;
};

// What the lookup works with; every hook must be set.
struct ZipCodeLookupServices {
    platform::ui::Dialogs& Dialogs;
    // PrefZipCodesDotCom of the run's values.
    bool& ShowServiceAdvice;
    // The Indicia row's choice (none chosen when the row is missing).
    std::function<ZipCodeServiceChoice()> ServiceChoice;
    // Opens a web address in the default browser; raises on failure.
    std::function<void(std::string_view url)> OpenUrl;
    std::function<void(std::string_view text)> CopyToClipboard;
    std::function<void(std::string_view title, std::string_view text)> ShowTrayMessage;
    // The main window's Postal Service help command.
    std::function<void()> OpenPostalServiceHome;
};

// The advice box's text: how to get a key, then kAdviceQuestion.
std::string ZipCodeServiceAdvice();

// kSecureScheme + kZipCodeServiceQuery filled from `address` and `apiKey`
// as step 3 says, each value percent-encoded (UTF-8).
std::string ZipCodeServiceUrl(const ZipCodeAddress& address, std::string_view apiKey);

// The lookup over `services` (see the top of the file).
void LookupZipCode(const ZipCodeLookupServices& services, const ZipCodeAddress& address);

// The lookup as the window's Tools menu runs it, over the window's
// services: the data module's Indicia table (its first row; a closed or
// empty table chooses no service), the run's values, the launcher, the main
// window's clipboard, tray and Postal Service help command.
void LookupZipCode(TTaxChild& form, std::string_view street, std::string_view zip, std::string_view state,
                   std::string_view city, std::string_view apartment, std::string_view street2);

} // namespace formkit
