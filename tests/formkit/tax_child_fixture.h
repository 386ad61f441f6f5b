// A fixture for the form window's tests: the real main window over a
// connected year database with client "ACME" active, the form-window
// factory of the shared form window handed to it over the test
// executable's catalog of forms (FixtureFormCatalog; the windows' Print
// Forms draws on the form images a test sets before Start, else on the
// forms-overlay database), and Open(form), which
// chooses the form from the Forms menu as a person does and answers the
// TTaxChild that opened in the main window's MDI area. Lock waits of the
// engine run on the fixture's manual clock; the tab-stop dialog is a
// script the test sets.
#pragma once

#include "datamodel/data_module.h"
#include "datamodel/reference_lists.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/table.h"
#include "formkit/description/form_catalog.h"
#include "formkit/window/tax_child.h"
#include "formkit/commands/tax_child_windows.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {

// The catalog the fixture's form windows run: each test executable that
// uses the fixture defines it once (formkit_tests: the test form alone;
// forms_tests: the program's catalog).
const FormCatalog& FixtureFormCatalog() noexcept;

inline constexpr int kFormNEC = 1;
inline constexpr int kFormMISC = 0;
inline constexpr const char* kClient = "ACME";

// Makes the prior-year database file `file` with the prior-year password,
// runs `fill` while it is open under the name `writerName`, and closes it.
inline void WritePriorYearFile(std::string_view writerName, const std::string& file,
                               const std::function<void()>& fill) {
    zod::TZODDatabase prior;
    prior.SetDatabaseName(std::string(writerName));
    prior.SetDatabaseFileName(file);
    prior.Password = std::string(datamodel::kPriorYearPassword);
    prior.MultiUser = true;
    prior.SilentMode = true;
    prior.CreateDatabase();
    prior.Open();
    if (fill) fill();
    prior.Close();
}

class TaxChildTest : public shell::testing::MainWindowTest {
protected:
    TaxChildTest() {
        WriteIniForDefaultDatabase();
        zod::DatabaseDataList().SetClock(&clock_);
    }
    ~TaxChildTest() override {
        if (window_ != nullptr) window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window_.reset();
        dm_.reset();
        zod::DatabaseDataList().SetClock(nullptr);
    }

    // The main window, shown, over the year database with client ACME
    // active; the form windows come from the shared form window's factory.
    shell::TqlMain& Start() {
        shell::ShellEnvironment environment;
        environment.DataModule = [this] { return dm_.get(); };
        if (!factory_) factory_ = MakeFormWindows();
        environment.FormWindows = factory_.get();
        environment.ClientManagement = [this]() -> QWidget* { return &clients_; };
        shell::TqlMain& main = StartMainWindow(std::move(environment));
        main.resize(1100, 760);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, main, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->ZEVIRezuZaduBase().Password = std::string(datamodel::kCurrentYearPassword);
        dm_->SetCurrentYearDatabaseFile(DefaultDatabase());
        dm_->ConnectCurrentYearDatabase();
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& client = dm_->Client();
        client.Open();
        client.Insert();
        client.FieldByName("Id").SetAsString(kClient);
        client.Post();
        program_.ActiveClientID = kClient;
        return main;
    }

    // Makes the data module again and opens the year database through it as
    // the program start does (the prior-year table then connects to
    // program_.PriorYearDatabaseFile); `sessionGuid` names the session.
    // `recipientLookup` is the recipient look-up the module runs (none when
    // empty).
    void ReopenAsTheProgramDoes(std::string_view sessionGuid, datamodel::MasterLookup recipientLookup = {}) {
        program_.CurrentDatabaseFile = DefaultDatabase();
        program_.AppFolder = AppFolder();
        program_.ResourcesFolder = AppFolder() + "/RESOURCES";
        program_.SessionGuid = std::string(sessionGuid);
        dm_.reset();
        dm_ = std::make_unique<datamodel::TQLDM>(datamodel::TQLDMCollaborators{
            program_, *window_, dialogs_, application_, std::move(recipientLookup), {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->OpenCurrentYearDatabase();
        program_.ActiveClientID = kClient;
    }

    // A state-id row of a client: the state, its id and whether the client
    // is taxable there.
    struct ClientStateId {
        std::string state;
        std::string id;
        bool taxable = false;
    };
    // The main window over the year database the data module opened as the
    // program start does (ReopenAsTheProgramDoes), with client `clientId`
    // added, its columns set by `columns`, its state-id rows `stateIds`,
    // and active.
    void StartWithClient(std::string_view sessionGuid, std::string_view clientId,
                         const std::function<void(zod::TZODTable& client)>& columns,
                         std::span<const ClientStateId> stateIds = {},
                         datamodel::MasterLookup recipientLookup = {}) {
        Start();
        ReopenAsTheProgramDoes(sessionGuid, std::move(recipientLookup));
        zod::TZODTable& client = dm_->Client();
        client.Insert();
        client.FieldByName("Id").SetAsString(std::string(clientId));
        if (columns) columns(client);
        client.Post();
        zod::TZODTable& csid = dm_->Csid();
        for (const ClientStateId& row : stateIds) {
            csid.Insert();
            csid.FieldByName("ClientID").SetAsString(std::string(clientId));
            csid.FieldByName("State").SetAsString(row.state);
            csid.FieldByName("StateID").SetAsString(row.id);
            csid.FieldByName("StateIndicator").SetAsBoolean(row.taxable);
            csid.Post();
        }
        program_.ActiveClientID = std::string(clientId);
    }

    // The States and CFSPPS tables with the built-in states, open.
    void OpenStateLists() {
        datamodel::CreateStatesTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateCFSPPSTable(datamodel::kCurrentYearDatabaseName);
        for (zod::TZODTable* table : {&dm_->States(), &dm_->CFSPPS()}) {
            table->Open();
            for (const datamodel::BuiltInStateRow& row : datamodel::BuiltInStates) {
                if (table == &dm_->CFSPPS() && row.CFSP.empty()) continue;
                table->Append();
                table->FieldByName("Id").SetAsString(row.Id);
                table->FieldByName("Name").SetAsString(row.Name);
                table->FieldByName("CFSP").SetAsString(row.CFSP);
                table->Post();
            }
        }
    }

    // Chooses `formIndex` from the Forms menu and answers its window.
    TTaxChild* Open(int formIndex) {
        const QAction* item = ChooseForm(formIndex);
        if (item == nullptr || !item->isEnabled()) return nullptr;
        QMdiSubWindow* sub = window_->FormWindow(formIndex);
        return sub != nullptr ? dynamic_cast<TTaxChild*>(sub->widget()) : nullptr;
    }

    QToolButton& Button(std::string_view name) {
        QToolButton* button = window_->ToolButton(name);
        if (button == nullptr) throw std::logic_error("no button " + std::string(name));
        return *button;
    }
    std::string HintOf(std::string_view name) { return shell::Hint(Button(name)); }

    // The record buttons enabled now, in panel order.
    std::vector<std::string> EnabledRecordButtons() {
        std::vector<std::string> names;
        for (const char* name : {"sbNewRecipient", "sbLocateRecipient", "sbDeleteRecipient", "sbTotals", "sbFirst",
                                 "sbPrior", "sbNext", "sbLast", "sbPrint", "sbPrintForms", "sbMagMedia", "sbOK",
                                 "sbCancel"})
            if (Button(name).isEnabled()) names.emplace_back(name);
        return names;
    }

    // Adds a return with `name` and the amount in box 1 to the window's
    // table: a complete domestic return (an EIN of its own, a street and a
    // state), so that the checks before the post let it through.
    static void AddReturn(TTaxChild& form, std::string_view name, std::string_view amount = "") {
        static int added = 0;
        platform::TDataSet& returns = form.GetDataSet();
        returns.Append();
        returns.FieldByName("Id").SetAsString(kClient);
        returns.FieldByName("TINType").SetAsString("EIN");
        returns.FieldByName("TIN").SetAsString(std::to_string(100000000 + ++added));
        returns.FieldByName("Name1").SetAsString(std::string(name));
        returns.FieldByName("Street").SetAsString("1 MAIN ST");
        returns.FieldByName("State").SetAsString("CA");
        if (!amount.empty()) returns.FieldByName("Nonemployee").SetAsString(std::string(amount));
        returns.Post();
    }

    std::unique_ptr<datamodel::TQLDM> dm_;
    std::function<std::optional<bool>(const TabStopRequest&)> tabStopScript_;
    std::vector<TabStopRequest> tabStopRequests_;
    // The form-window factory Start hands the main window, with the form
    // images of formImages_.
    std::unique_ptr<TaxChildWindows> MakeFormWindows() {
        return std::make_unique<TaxChildWindows>(TaxChildWindowsServices{
            .Desktop = Services(),
            .Catalog = FixtureFormCatalog(),
            .Program = program_,
            .MainWindow = [this] { return window_.get(); },
            .DataModule = [this] { return dm_.get(); },
            .EditClient =
                [this] {
                    ++clientEdits_;
                    if (editClient_) editClient_();
                },
            .ChooseTabStop =
                [this](const TabStopRequest& request) -> std::optional<bool> {
                    tabStopRequests_.push_back(request);
                    if (!tabStopScript_) {
                        ADD_FAILURE() << "unexpected tab-stop dialog for " << request.BoxCaption;
                        return std::nullopt;
                    }
                    return tabStopScript_(request);
                },
            .Dialogs = FormDialogsByName([this](std::string_view objectName) -> QWidget* {
                return findForm_ ? findForm_(objectName) : nullptr;
            }),
            .LoadFormImage = formImages_,
        });
    }
    // The form images Print Forms draws on; empty: the forms-overlay
    // database. Set before the first Start.
    FormImageLoader formImages_;
    std::unique_ptr<TaxChildWindows> factory_;
    // The program's long-lived dialogs as the windows find them; empty:
    // none.
    std::function<QWidget*(std::string_view)> findForm_;
    QWidget clients_;
    // How many times a window asked for the active client's editor.
    int clientEdits_ = 0;
    // What the user does in the client's editor while it is open; empty:
    // nothing.
    std::function<void()> editClient_;
};

} // namespace formkit::testing
