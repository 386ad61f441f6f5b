// Fixture of the tests that run client management's saved reports (the
// activity report, the client/state distribution) from the client
// management window as a person does: a year database with a few filers,
// return tables of any form in the current year and in a prior-year file
// the fixture makes, the window with the run's printers and screen, the
// open form windows and the Explore folder of a main window of the
// fixture's own, and readers of the files the reports save.
// Qt's user-interface thread only.
#pragma once

#include "clients/locate/locate_client_window.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_schema.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace clients::testing {

// The DatabaseName under which the fixture writes the prior-year file.
inline constexpr std::string_view kReportsPriorWriter = "ClientReportsPriorWriter";

// A filer of the current year.
struct ReportFiler {
    std::string Id;
    std::string Name;
    std::string TinType;
    std::string Tin;
    std::string TaxYear = "2024";
};

// One return: void or not, its two state columns.
struct ReportReturn {
    bool Void = false;
    std::string State1 = {};
    std::string State2 = {};
};

class ClientReportsWindowTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        program_.SessionGuid = "{5A1C2D3E-4A5B-4C6D-8E7F-0123456789CD}";
        program_.ExportFolder = folder_.File("EXPORT");
        program_.PriorYearDatabaseFile = folder_.File("RA2023.zod");
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        store_ = std::make_unique<platform::settings::SettingsStore>(folder_.File("settings.cfg"));
        dm_->Client().Open();
        dm_->ActiveUsers().Open();
    }
    void TearDown() override {
        window_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
        store_.reset();
        YearDatabaseTest::TearDown();
    }

    void AddFilers(const std::vector<ReportFiler>& filers) {
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        for (const ReportFiler& filer : filers) {
            clients.Append();
            clients.FieldByName("Id").SetAsString(filer.Id);
            clients.FieldByName("Name1").SetAsString(filer.Name);
            clients.FieldByName("TINType").SetAsString(filer.TinType);
            clients.FieldByName("TIN").SetAsString(filer.Tin);
            clients.FieldByName("TaxYear").SetAsString(filer.TaxYear);
            clients.FieldByName("InActive").SetAsBoolean(false);
            clients.Post();
        }
        clients.Close();
        dm_->Client().Refresh();
    }

    // Stores `returns` in the table `prefix` + `clientId` of `database`,
    // made from the registry's schema when missing.
    static void StoreReturns(std::string_view database, std::string_view prefix, std::string_view clientId,
                             const std::vector<ReportReturn>& returns) {
        const datamodel::TableSchema* schema = datamodel::FindTableSchema(prefix);
        if (schema == nullptr) throw std::logic_error("no schema " + std::string(prefix));
        datamodel::CreateTableFromSchema(*schema, database, clientId);
        zod::TZODTable table;
        table.SetDatabaseName(std::string(database));
        table.SetTableName(std::string(prefix) + std::string(clientId));
        table.Open();
        const bool hasStates = table.FindField("STATE1") != nullptr;
        for (const ReportReturn& item : returns) {
            table.Append();
            table.FieldByName("Void").SetAsBoolean(item.Void);
            if (hasStates) {
                table.FieldByName("STATE1").SetAsString(item.State1);
                table.FieldByName("STATE2").SetAsString(item.State2);
            }
            table.Post();
        }
        table.Close();
    }
    static void StoreCurrent(std::string_view prefix, std::string_view clientId,
                             const std::vector<ReportReturn>& returns) {
        StoreReturns(datamodel::kCurrentYearDatabaseName, prefix, clientId, returns);
    }
    // `count` returns, the first `voided` of them void.
    static std::vector<ReportReturn> Returns(int count, int voided = 0) {
        std::vector<ReportReturn> returns(static_cast<size_t>(count));
        for (int i = 0; i < voided && i < count; ++i) returns[static_cast<size_t>(i)].Void = true;
        return returns;
    }

    // The prior-year file, made on first use.
    void StorePrior(std::string_view prefix, std::string_view clientId, const std::vector<ReportReturn>& returns) {
        zod::TZODDatabase prior;
        prior.SetDatabaseName(std::string(kReportsPriorWriter));
        prior.SetDatabaseFileName(program_.PriorYearDatabaseFile);
        prior.Password = std::string(datamodel::kPriorYearPassword);
        prior.MultiUser = true;
        prior.SilentMode = true;
        if (!prior.Exists()) prior.CreateDatabase();
        prior.Open();
        StoreReturns(kReportsPriorWriter, prefix, clientId, returns);
        prior.Close();
    }

    // Makes the window and shows it.
    TqlLocateClient& MakeWindow() {
        LocateClientServices services{.DataModule = *dm_,
                                      .Program = program_,
                                      .MainWindow = mainWindow_,
                                      .Dialogs = dialogs_,
                                      .Settings = *store_,
                                      .FormWindowCount = [this] { return static_cast<int>(formWindows_.size()); },
                                      .ShowFormsMenu = {},
                                      .OpenFormCommand = {},
                                      .ShowHelp = {},
                                      .LogonUserName = [] { return std::string("CLERK"); },
                                      .PageRequests = nullptr,
                                      .ActiveFormIndex = {},
                                      .PlaySound = {}};
        services.Printer = &printer_;
        services.Screen = &screen_;
        services.FirstFormWindowCaption = [this] { return formWindows_.empty() ? std::string() : formWindows_[0]; };
        services.SetExplorerFolder = [this](std::string_view folder) { explored_.emplace_back(folder); };
        window_ = std::make_unique<TqlLocateClient>(std::move(services));
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }

    QAction& Action(std::string_view name) {
        auto* action = window_->findChild<QAction*>(platform::ui::ToQString(name));
        if (action == nullptr) throw std::logic_error("no action " + std::string(name));
        return *action;
    }

    // The bytes of a file; "<none>" when it cannot be read.
    static std::string FileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return "<none>";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // `lines` each ended by CR LF.
    static std::string CrLfLines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }

    std::unique_ptr<platform::settings::SettingsStore> store_;
    std::unique_ptr<TqlLocateClient> window_;
    // The captions of the open form windows, first first.
    std::vector<std::string> formWindows_;
    std::vector<std::string> explored_;
    platform::settings::SettingsStore printers_{folder_.File("printers.qys")};
    platform::print::Printer printer_{platform::print::PrinterList(printers_)};
    platform::ui::FixedScreenProbe screen_;
};

} // namespace clients::testing
