// The ZIP-code lookup of the form windows (see zip_code_lookup.h).
#include "formkit/window/zip_code_lookup.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/wait_cursor.h"
#include "platform/launcher/launcher.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"

#include <QByteArray>
#include <QUrl>

#include <array>
#include <exception>

namespace formkit {
namespace zip_code_lookup {

// `value` percent-encoded as UTF-8; only the unreserved characters stay.
std::string PercentEncoded(std::string_view value) {
    const QByteArray encoded = QUrl::toPercentEncoding(platform::ui::ToQString(value));
    return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

// `format` with its "%s" places filled by `values` in order.
std::string FillPlaces(std::string_view format, const std::array<std::string, 6>& values) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format.compare(at, 2, "%s") == 0 && next < values.size()) {
            text += values[next++];
            ++at;
            continue;
        }
        text += format[at];
    }
    return text;
}

bool AllBlank(const ZipCodeAddress& address) {
    for (const std::string* part : {&address.Street, &address.Street2, &address.Apartment, &address.City,
                                    &address.State, &address.Zip})
        if (!platform::TrimView(*part).empty()) return false;
    return true;
}

void PostalServiceRoute(const ZipCodeLookupServices& services, const ZipCodeAddress& address) {
    try {
        services.CopyToClipboard(address.Street);
        services.OpenUrl(std::string(kSecureScheme) + std::string(kZipCodeLookupPage));
        if (!platform::TrimView(address.Street).empty()) services.ShowTrayMessage(kCopiedTitle, address.Street);
    } catch (const std::exception&) {
        // The lookup page could not be opened: the Postal Service's home
        // page is the next best help.
        services.OpenPostalServiceHome();
    }
}

void ServiceRoute(const ZipCodeLookupServices& services, const ZipCodeAddress& address, std::string_view key) {
    try {
        services.OpenUrl(ZipCodeServiceUrl(address, key));
    } catch (const std::exception&) {
        // The browser could not be reached; the command ends quietly.
    }
}

} // namespace zip_code_lookup

std::string ZipCodeServiceAdvice() {
    return "The ZIP codes of your recipients' addresses can be looked up in one step through the ZIP-code web "
           "service of zip-codes.com, with an API key that the service gives away free of charge.\r\n\r\n"
           "To obtain a key, create an account at zip-codes.com; then enter the key in the \"Zip Code Lookup "
           "Preference\" group of the \"US Postal Services\" page of the preferences.\r\n\r\n" +
           std::string(kAdviceQuestion);
}

std::string ZipCodeServiceUrl(const ZipCodeAddress& address, std::string_view apiKey) {
    const std::string_view apartment = platform::TrimView(address.Apartment);
    const std::string_view address1 = apartment.empty() ? platform::TrimView(address.Street2) : apartment;
    using zip_code_lookup::PercentEncoded;
    return std::string(kSecureScheme) +
           zip_code_lookup::FillPlaces(kZipCodeServiceQuery,
                                       {PercentEncoded(address1), PercentEncoded(address.Street),
                                        PercentEncoded(address.City), PercentEncoded(address.State),
                                        PercentEncoded(address.Zip), PercentEncoded(platform::TrimView(apiKey))});
}

void LookupZipCode(const ZipCodeLookupServices& services, const ZipCodeAddress& address) {
    const WaitCursor hourglass;
    if (zip_code_lookup::AllBlank(address)) {
        zip_code_lookup::PostalServiceRoute(services, address);
        return;
    }
    const ZipCodeServiceChoice choice = services.ServiceChoice();
    if (choice.UseService) {
        const std::string key = platform::TrimStr(choice.ApiKey);
        if (key.empty()) {
            datamodel::ShowErrorMessage(services.Dialogs, kApiKeyRequired);
            return;
        }
        zip_code_lookup::ServiceRoute(services, address, key);
        return;
    }
    if (services.ShowServiceAdvice) {
        platform::ui::MessageBoxRequest advice{.Text = ZipCodeServiceAdvice(),
                                               .Caption = std::string(kAdviceCaption),
                                               .Buttons = platform::ui::DialogButtons::YesNo,
                                               .Icon = platform::ui::DialogIcon::Information,
                                               .StayOnTop = true};
        services.ShowServiceAdvice =
            services.Dialogs.ShowMessageBox(advice) == platform::ui::DialogResult::Yes;
    }
    zip_code_lookup::PostalServiceRoute(services, address);
}

void LookupZipCode(TTaxChild& form, std::string_view street, std::string_view zip, std::string_view state,
                   std::string_view city, std::string_view apartment, std::string_view street2) {
    const TaxChildServices& window = form.Services();
    FormHost& main = window.MainWindow;
    datamodel::TQLDM& dataModule = window.DataModule;
    const ZipCodeLookupServices services{
        .Dialogs = window.Desktop.dialogs,
        .ShowServiceAdvice = window.Program.PrefZipCodesDotCom,
        .ServiceChoice = [&dataModule]() -> ZipCodeServiceChoice {
            zod::TZODTable& indicia = dataModule.Indicia();
            if (!indicia.Active()) return {};
            indicia.First();
            if (indicia.IsEmpty()) return {};
            return {indicia.FieldByName("ZipCodesDotCom").AsBoolean(), indicia.FieldByName("YourAPIKey").AsString()};
        },
        .OpenUrl = [&window](std::string_view url) { window.Desktop.launcher.OpenUrl(url); },
        .CopyToClipboard = [&main](std::string_view text) { main.CopyToClipboard(text); },
        .ShowTrayMessage = [&main](std::string_view title, std::string_view text) {
            main.ShowTrayMessage(title, text);
        },
        .OpenPostalServiceHome = [&main] { main.OpenPostalServiceHome(); },
    };
    LookupZipCode(services, ZipCodeAddress{std::string(street), std::string(zip), std::string(state),
                                           std::string(city), std::string(apartment), std::string(street2)});
}

} // namespace formkit
