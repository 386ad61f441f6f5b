// The 1098 window's File commands (see coop_commands.h).
#include "forms/mortgage/coop_commands.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "forms/mortgage/coop_apportion_run.h"
#include "forms/mortgage/coop_entry_checks.h"
#include "forms/mortgage/box10_lines.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/variant_values.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"
#include "quillory/tax_year.h"
#include "shell/warning_log_window.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace forms::mortgage {
namespace {

// The columns an additional owner's return takes from the return the
// command was given on.
constexpr std::array<const char*, 17> kOwnerColumns = {
    "Foreign", "Street", "Street2", "Street3", "Apartment", "City", "State", "Zip", "ZipExt", "DeliveryPoint",
    "TotalShares", "OwnedFrom", "OwnedTo", "MntPaidPct", "Origination", "Acquisition", "PropertyIndicator"};

// What the window keeps between Add An Additional Owner and the return it
// starts: the owner's values, and whether the return being inserted is an
// additional owner's. A child of the window, found by its name.
class OwnerState final : public QObject {
public:
    // The window is the Qt parent, so it deletes this object along with itself. The object name is
    // what StateOf and AddingOwnerRecord search by; changing the literal in one place means the
    // stored values are no longer found.
    explicit OwnerState(QObject* window) : QObject(window) { setObjectName(QStringLiteral("fmt98OwnerState")); }
    std::optional<std::vector<platform::Variant>> pending;
    bool addingRecord = false;
};

// Makes the state on first use and finds the same object from then on, so AddOwner and
// ApplyOwnerStartValues share one set of values. The reference lasts as long as the window.
OwnerState& StateOf(formkit::TTaxChild& window) {
    if (auto* state = window.findChild<OwnerState*>(QStringLiteral("fmt98OwnerState"), Qt::FindDirectChildrenOnly))
        return *state;
    return *new OwnerState(&window);
}

// A closed client table yields a default Variant without a lookup. The typed readers below replace
// a null with an empty text, 0 or false, so their callers need no test for a blank column.
platform::Variant ClientValue(const formkit::TaxChildServices& services, std::string_view column) {
    zod::TZODTable& clients = services.DataModule.Client();
    if (!clients.Active()) return {};
    const std::array key{platform::Variant::FromString(services.Program.ActiveClientID)};
    return clients.Lookup("Id", key, column);
}
std::string ClientText(const formkit::TaxChildServices& services, std::string_view column) {
    const platform::Variant value = ClientValue(services, column);
    return value.IsNull() ? std::string() : platform::VarToText(value);
}
double ClientNumber(const formkit::TaxChildServices& services, std::string_view column) {
    const platform::Variant value = ClientValue(services, column);
    return value.IsNull() ? 0 : platform::VarToDouble(value);
}
bool ClientFlag(const formkit::TaxChildServices& services, std::string_view column) {
    const platform::Variant value = ClientValue(services, column);
    return !value.IsNull() && platform::VarToBool(value);
}
int64_t ClientAmount(const formkit::TaxChildServices& services, std::string_view column) {
    const platform::Variant value = ClientValue(services, column);
    return value.IsNull() ? 0 : static_cast<int64_t>(platform::VarToCurrency(value));
}

// The client's tax year's first and last day; the program's tax year when
// the client's is no year.
TaxYearDays ClientYear(const formkit::TaxChildServices& services) {
    int year = 0;
    try {
        // std::stoi throws when the text does not start with a number, a blank one included, and
        // the handler then takes the year from today's date. Digits followed by other text still
        // count: "2023x" reads 2023.
        year = std::stoi(platform::TrimStr(ClientText(services, "TaxYear")));
    } catch (const std::exception&) {
        int month = 0, day = 0;
        platform::DecodeDate(platform::Date(), year, month, day);
    }
    return {.start = platform::EncodeDate(year, 1, 1), .end = platform::EncodeDate(year, 12, 31)};
}

// The current-year database's transaction.
class ModuleTransaction final : public ApportionTransaction {
public:
    // Lets ApportionReturns control the transaction through the ApportionTransaction interface
    // without knowing the data module. Just a reference is kept, so the module must outlive this
    // object; Apportion makes one on the stack for a single run.
    explicit ModuleTransaction(datamodel::TQLDM& module) : module_(module) {}
    void Start() override { module_.StartTransaction(); }
    void Commit() override { module_.Commit(); }
    void Rollback() override { module_.Rollback(); }

private:
    datamodel::TQLDM& module_;
};

// The letters of the File menu's enabling rules: B the returns open and
// browsing, I the window not busy, M the returns modifiable (a locked
// form's are not), R a return recorded, N New enabled (B, I and M); and
// the co-operative's boxes (the period's From box among them) shown, which
// they are for a client with co-operative shares.
bool Browsing(const formkit::FormCommandContext& context) {
    return context.returns.Active() && context.returns.State() == platform::dsBrowse;
}
bool NotBusy(const formkit::FormCommandContext& context) {
    // A command given without a window counts as not busy. AddOwner and ShareAllocation, which
    // need the window, test for null themselves.
    return context.window == nullptr || !context.window->Busy().Any();
}
bool Recorded(const formkit::FormCommandContext& context) { return !context.returns.IsEmpty(); }
bool NewEnabled(const formkit::FormCommandContext& context) {
    return Browsing(context) && NotBusy(context) && context.returns.CanModify();
}
bool CoopBoxesShown(const formkit::FormCommandContext& context) {
    // An unset share count reads as 0, so a client with no shares recorded has neither Apportion
    // nor Share Allocation enabled.
    return ClientNumber(context.services, "T98TotalShares") > 0;
}
// B, I, R and M.
bool AddOwnerEnabled(const formkit::FormCommandContext& context) { return NewEnabled(context) && Recorded(context); }
// N, not a correction client, the client's tax year the program's (a
// client without a year keeps the program's), the co-operative's boxes
// shown, and R.
bool ApportionEnabled(const formkit::FormCommandContext& context) {
    const std::string year = platform::TrimStr(ClientText(context.services, "TaxYear"));
    return NewEnabled(context) && !ClientFlag(context.services, "CorrectedReturns") &&
           (year.empty() || year == quillory::kTaxYear) && CoopBoxesShown(context) && Recorded(context);
}
// B, R and the co-operative's boxes shown.
bool ShareAllocationEnabled(const formkit::FormCommandContext& context) {
    // Unlike the other two rules, this one asks neither for an idle window nor for modifiable
    // returns. The listing just reads, so it stays available on a locked form.
    return Browsing(context) && Recorded(context) && CoopBoxesShown(context);
}

void Apportion(const formkit::FormCommandContext& context) {
    const formkit::TaxChildServices& services = context.services;
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    // Tests the menu's rule again before the first question, so a call that arrives while the item
    // is disabled ends without a message.
    if (!ApportionEnabled(context)) return;
    if (!datamodel::ConfirmProceed(dialogs, kApportionQuestion)) return;
    // The totals and dates are read once, before the run, so the returns are all apportioned from
    // the same figures. Blank numbers and dates arrive as 0, a blank indicator as false.
    const CoopClient client{.totalShares = ClientNumber(services, "T98TotalShares"),
                            .mortgageInterest = ClientAmount(services, "T98MortgageInterest"),
                            .principal = ClientAmount(services, "T98Principal"),
                            .amortization = ClientAmount(services, "T98Amortization"),
                            .realEstateTaxes = ClientAmount(services, "T98RealEstateTaxes"),
                            .capitalReserve = ClientAmount(services, "T98CapitalReserve"),
                            .originationDate = ClientNumber(services, "T98OrigDate"),
                            .acquisitionDate = ClientNumber(services, "T98AcqDate"),
                            .propertyIndicator = ClientFlag(services, "T98PropertyIndicator")};
    const std::string question = std::string("The \"Property Securing Mortgage Indicator\" = ") +
                                 (client.propertyIndicator ? "CHECKED" : "NOT CHECKED") +
                                 "\r\n\r\nShould \"Box 7\" of each 1098 be set to this value";
    const int32_t answer = datamodel::AskYesNoCancel(dialogs, question);
    // Cancel raises EAbort, as does any answer other than Yes or No. This stands before the busy
    // cursor, the meter and the disabled controls, so there is no window state to put back yet.
    if (answer != datamodel::IDYES && answer != datamodel::IDNO) throw platform::EAbort();

    platform::TDataSet& returns = context.returns;
    formkit::FormHost& main = services.MainWindow;
    // Taken before the run works through the returns, so that the user can be put back on the same
    // row afterwards.
    const platform::TBookmark position = returns.GetBookmark();
    int32_t step = 0;
    if (context.updating) context.updating(true);
    main.SetBusyCursor(true);
    main.StartMeter(returns.RecordCount());
    // EnableControls follows on both ways out below, as do the calls that undo the busy cursor,
    // the meter, the stopped message timer and context.updating. A further change of window state
    // made here needs undoing in both places.
    returns.DisableControls();
    main.AnnounceLongOperation("Apportioning...Do NOT Interrupt", context.caption, 100, returns.RecordCount());
    main.StopMessageTimer();
    bool done = false;
    try {
        ModuleTransaction transaction(services.DataModule);
        ApportionReturns(returns, client, ClientYear(services), answer == datamodel::IDYES, transaction,
                         [&main, &step] { main.SetMeterProgress(++step); });
        done = true;
    } catch (...) {
        // The window is put back before the exception travels on, so whoever handles it finds the
        // controls working again. Refresh comes after Rollback so that the rows are read again
        // without the abandoned changes.
        main.StartMessageTimer();
        services.DataModule.Rollback();
        if (context.updating) context.updating(false);
        returns.EnableControls();
        main.SetBusyCursor(false);
        main.HideMeter();
        returns.Refresh();
        throw;
    }
    main.StartMessageTimer();
    if (context.updating) context.updating(false);
    returns.EnableControls();
    main.SetBusyCursor(false);
    main.HideMeter();
    try {
        // Failing to find the old row does not count as a failure of the apportionment, which has
        // finished by now. The returns are refreshed instead, and the completion message still
        // follows.
        returns.GotoBookmark(position);
    } catch (const std::exception&) {
        returns.Refresh();
    }
    if (done) datamodel::ShowInformation(dialogs, main, kApportionDone);
}

// The first reason the current return cannot take an additional owner.
std::optional<std::string_view> OwnerRefusal(platform::TDataSet& returns) {
    // The order matters: the fields are read once it is known that there is a row to read. A null
    // share count refuses just as 0 does, while a null Void column counts as not void.
    if (returns.State() != platform::dsBrowse) return kOwnerNotBrowsing;
    if (returns.IsEmpty()) return kOwnerNoReturns;
    const platform::TField& shares = returns.FieldByName("TotalShares");
    if (shares.IsNull() || shares.AsFloat() == 0) return kOwnerNoShares;
    const platform::TField& voided = returns.FieldByName("Void");
    if (!voided.IsNull() && voided.AsBoolean()) return kOwnerVoid;
    return std::nullopt;
}

constexpr int32_t kOkButton = 1;
constexpr int32_t kWarningIcon = 3;

void AddOwner(const formkit::FormCommandContext& context) {
    if (!context.returns.Active() || context.window == nullptr) return;
    const formkit::TaxChildServices& services = context.services;
    if (const std::optional<std::string_view> refusal = OwnerRefusal(context.returns)) {
        datamodel::ShowMessageBox(services.Desktop.dialogs, *refusal, kOwnerRefusalCaption, kOkButton, 1,
                                  kWarningIcon);
        return;
    }
    services.MainWindow.ShowTrayMessage("Additional Owner", "Enter additional owner information");
    std::vector<platform::Variant> snapshot;
    // Copies the values while the current return is still the row being read. They keep the order
    // of kOwnerColumns, because ApplyOwnerStartValues pairs values and columns by index.
    for (const char* column : kOwnerColumns) snapshot.push_back(context.returns.FieldByName(column).Value());
    StateOf(*context.window).pending = std::move(snapshot);
    // Must come after pending is filled: ApplyOwnerStartValues looks there when the new return
    // gets its start values, and on finding nothing it treats the return as an ordinary one.
    context.window->DefaultNewRecord();
}

void ShareAllocation(const formkit::FormCommandContext& context) {
    // The SQL needs the table's name, which is taken from TZODTable; with another kind of data set
    // the command ends quietly.
    auto* table = dynamic_cast<zod::TZODTable*>(&context.returns);
    if (table == nullptr || context.window == nullptr) return;
    const formkit::TaxChildServices& services = context.services;
    zod::TZODQuery& query = services.DataModule.ZODWorkQuery();
    // The work query comes from the data module and may still be open from an earlier use, so it
    // is closed before its SQL is replaced.
    if (query.Active()) query.Close();
    // DISTINCT applies to apartment and shares together. Two owners of 4B who each carry 250
    // shares give one row, and 250 is added to the total once; with 250 and 100 there are two
    // rows, and 350 is added.
    query.SetSQL("SELECT DISTINCT APARTMENT, TOTALSHARES FROM " + table->GetTableName() +
                 " WHERE VOID=FALSE ORDER BY APARTMENT");
    // The log is made on first use and stays a child of the 1098 window, so later commands find
    // and reuse it. ClearAndClose then removes the former listing before new lines are added.
    auto* log = context.window->findChild<shell::TfmErrorLog*>(QStringLiteral("ShareAllocationLog"));
    if (log == nullptr) {
        log = new shell::TfmErrorLog(services.Desktop, services.Program.PdfFolder, context.window);
        log->setObjectName(QStringLiteral("ShareAllocationLog"));
        const std::string name = platform::TrimStr(ClientText(services, "Name1"));
        log->SetCaption("Share Allocation for " + name);
        log->SetStatusText(name);
        log->SetHideTotal(true);
    }
    log->ClearAndClose();
    double total = 0;
    query.Open();
    try {
        for (query.First(); !query.Eof(); query.Next()) {
            const platform::TField& apartment = query.FieldByName("Apartment");
            const platform::TField& shares = query.FieldByName("TotalShares");
            const double value = shares.IsNull() ? 0 : shares.AsFloat();
            std::string unit = apartment.IsNull() ? std::string() : apartment.AsString();
            // Pads short apartment names to five characters so that the colons line up: "4B" gets
            // three blanks, "12345" none, and a longer name is kept whole.
            if (unit.size() < 5) unit.append(5 - unit.size(), ' ');
            log->AddWarning("UNIT " + unit + ":   " + GeneralNumber(value));
            total += value;
        }
    } catch (...) {
        // Closes the work query on failure too, so that a row that cannot be read does not leave
        // it open for its next user.
        query.Close();
        throw;
    }
    query.Close();
    log->AddWarning("");
    log->AddWarning("Total Shares = " + GeneralNumber(total));
    log->show();
}

constexpr formkit::FormMenuItem kItems[] = {
    {.menu = formkit::FormMenu::File, .caption = "Add An Additional Owner", .name = "muMainFileShareApartment",
     .run = &AddOwner, .shortcut = "Ctrl+Ins", .enabled = &AddOwnerEnabled},
    {.menu = formkit::FormMenu::File, .caption = "Apportion...", .name = "muMainFileApportion", .run = &Apportion,
     .shortcut = "F7", .enabled = &ApportionEnabled},
    {.menu = formkit::FormMenu::File, .caption = "Share Allocation", .name = "muMainFileSharesAllocation",
     .run = &ShareAllocation, .shortcut = "Ctrl+F7", .enabled = &ShareAllocationEnabled},
};

} // namespace

// The span views a constant array with static storage, so it stays valid for the life of the
// program.
std::span<const formkit::FormMenuItem> CoopMenuItems() { return kItems; }

void ApplyOwnerStartValues(formkit::TTaxChild& window, platform::TDataSet& record) {
    // The plain defaults go in first. When an owner's values are pending, OwnedFrom, OwnedTo and
    // MntPaidPct are overwritten below, because kOwnerColumns holds them; NumProperties is not
    // among those columns and stays 1.
    const TaxYearDays year = ClientYear(window.Services());
    record.FieldByName("OwnedFrom").SetAsDateTime(year.start);
    record.FieldByName("OwnedTo").SetAsDateTime(year.end);
    record.FieldByName("MntPaidPct").SetAsFloat(100);
    record.FieldByName("NumProperties").SetAsInteger(1);
    OwnerState& state = StateOf(window);
    // Assigned for an ordinary return as well, which clears the mark left by an additional owner's
    // return inserted earlier in the same window.
    state.addingRecord = state.pending.has_value();
    if (!state.pending) return;
    for (std::size_t i = 0; i < kOwnerColumns.size(); ++i) {
        const platform::Variant& value = (*state.pending)[i];
        const std::string_view column = kOwnerColumns[i];
        // An unset date stays unset.
        if ((column == "Origination" || column == "Acquisition") && value.IsNull()) continue;
        record.FieldByName(column).SetValue(value);
    }
    // The values serve one return. Without this, the next ordinary new return would also start
    // with this owner's address and shares.
    state.pending.reset();
}

void AddAdditionalOwner(formkit::TTaxChild& window) { AddOwner(window.OwnCommandContext()); }

bool AddingOwnerRecord(const formkit::TTaxChild& window) {
    // Searches without creating the state, unlike StateOf, so that asking changes nothing in the
    // window; a window that has no state yet answers false.
    auto* state =
        window.findChild<OwnerState*>(QStringLiteral("fmt98OwnerState"), Qt::FindDirectChildrenOnly);
    return state != nullptr && state->addingRecord;
}

} // namespace forms::mortgage
