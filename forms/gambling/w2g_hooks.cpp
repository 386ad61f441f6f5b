// The W-2G window's hooks (see w2g_hooks.h).
#include "forms/gambling/w2g_hooks.h"

#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "formkit/files/riride_import.h"
#include "formkit/window/tax_child_services.h"
#include "forms/gambling/state_winnings_command.h"
#include "forms/gambling/wager_types.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/launcher/launcher.h"
#include "platform/text/trim.h"
#include "quillory/tax_year.h"

namespace forms::gambling {
namespace {

constexpr std::string_view kIndiana = "IN";
constexpr std::string_view kIndianaCountyTitle = "Indiana County";
constexpr std::string_view kIndianaCountyText = "CODE COUNTY: (Double-click for list)";
// The payment year of a payee record whose box 13 the import fills.
constexpr std::string_view kStatedYear = quillory::kTaxYear;

constexpr formkit::FormMenuItem kMenuItems[] = {
    {.menu = formkit::FormMenu::File, .caption = "State && Local Winnings Report",
     .name = "muMainFileStateWinnings", .run = &WinningsReportMenuCommand, .shortcut = "Ctrl+S",
     .enabled = &WinningsReportEnabled},
};

// The city line of an address: the third foreign line (with the foreign
// state and postal code of `foreignState`/`postalCode` when named), else
// the city, state and ZIP code.
std::string CityLineOf(const formkit::RecordView& address, std::string_view foreignState,
                       std::string_view postalCode) {
    if (address.Flag("Foreign")) {
        if (foreignState.empty()) return platform::TrimStr(address.Text("Street3"));
        return datamodel::FormatCityStateZipFull(address.Text("Street3"), address.Text(foreignState),
                                                 address.Text(postalCode), {});
    }
    return datamodel::FormatCityStateZipFull(address.Text("City"), address.Text("State"), address.Text("Zip"),
                                             address.Text("ZipExt"));
}

void SetText(platform::TDataSet& record, std::string_view name, const std::string& value) {
    if (platform::TField* field = record.FindField(name)) field->SetAsString(value);
}

} // namespace

const W2gHooks kW2gHooks;

std::string IndianaCountiesPath(std::string_view userGuideFolder) {
    return std::string(userGuideFolder) + "/IN_COUNTIES.pdf";
}

void W2gHooks::BeforePost(platform::TDataSet& record, const formkit::FormDescription& /*form*/,
                          bool /*stampsOnly*/) const {
    // The filed account number is the first identification number.
    const platform::TField* box11 = record.FindField("Box11");
    SetText(record, "Account", box11 != nullptr ? box11->AsString() : std::string());
}

void W2gHooks::NewRecord(formkit::TTaxChild& /*window*/, platform::TDataSet& record) const {
    SetText(record, "TINType", "SSN");
}

std::string W2gHooks::ComputedText(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                                   std::string_view field) const {
    if (field != "WagerDescription") return {};
    // Ten-thousandths to cents.
    return WagerDescription(record.Text("Box3Type"), record.Amount("Box3Amount") / 100);
}

bool W2gHooks::BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const {
    if (field != "Box18") return false;
    const platform::TField* state = context.returns.FindField("Box13");
    if (state == nullptr || platform::TrimStr(state->AsString()) != kIndiana) return false;
    context.services.Desktop.launcher.OpenDocument(IndianaCountiesPath(context.services.Program.UserGuideFolder));
    return true;
}

void W2gHooks::BoxFocusChanged(const formkit::FormCommandContext& context, std::string_view field,
                               bool entered) const {
    // Box 18 of an Indiana winner: the county codes' aid in the tray while
    // it has the focus.
    if (field != "Box18") return;
    const platform::TField* state = context.returns.FindField("Box13");
    if (state == nullptr || platform::TrimStr(state->AsString()) != kIndiana) return;
    if (entered)
        context.services.MainWindow.ShowTrayMessage(kIndianaCountyTitle, kIndianaCountyText);
    else
        context.services.MainWindow.ShowTrayMessage({}, {});
}

} // namespace forms::gambling

namespace forms::gambling {

std::span<const formkit::FormMenuItem> W2gHooks::MenuItems() const { return kMenuItems; }

std::optional<std::string> W2gHooks::TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                                const formkit::FormDescription& /*form*/,
                                                std::string_view token) const {
    if (token == "~FPS.3") return CityLineOf(client, "MMREFForeignState", "MMREFPostalCode");
    if (token == "~RPS.3" || token == "~RA.3") {
        std::string street = platform::TrimStr(record.Text("Street"));
        const std::string apartment = platform::TrimStr(record.Text("Apartment"));
        if (!apartment.empty()) street += " # " + apartment;
        return street;
    }
    if (token == "~RPS.4" || token == "~RA.5") return CityLineOf(record, {}, {});
    return std::nullopt;
}

void W2gHooks::TotalsShown(platform::TDataSet& /*returns*/, platform::TDataSet& record,
                           const formkit::FormDescription& /*form*/) const {
    // No type of wager shows on the sums.
    SetText(record, "Box3Type", std::string());
}

void W2gHooks::RollForwardRecord(const formkit::RecordView& /*prior*/, platform::TDataSet& record,
                                 const formkit::FormDescription& /*form*/) const {
    SetText(record, "Account", std::string());
    SetText(record, "Email", std::string());
}

void W2gHooks::RirideStored(platform::TDataSet& returns, std::string_view record, std::string_view clientState,
                            bool includeAmounts) const {
    // Box 13 comes only from a record of the tax year read with its amounts.
    SetText(returns, "Box13", std::string());
    if (!includeAmounts || record.size() < 748 || record.substr(1, 4) != kStatedYear) return;
    std::string state = formkit::RirideCfspState(platform::TrimStr(record.substr(746, 2)));
    const platform::TField* tax = returns.FindField("Box15");
    if (state.empty() && tax != nullptr && !tax->IsNull() && tax->AsCurrency() != 0) {
        const platform::TField* address = returns.FindField("State");
        state = address != nullptr ? platform::TrimStr(address->AsString()) : std::string();
        if (state.empty()) state = platform::TrimStr(clientState);
    }
    SetText(returns, "Box13", state);
}

} // namespace forms::gambling
