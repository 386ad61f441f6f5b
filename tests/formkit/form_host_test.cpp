// The form window over a host that is no main window: a 1099-NEC window
// made over FakeFormHost and a real year database, activated and closed as
// the window area does, telling the host what the status bar, the menu bar
// and client management show; and the program's long-lived dialogs handed
// to the window typed, a required one that was not handed in raising its
// error instead of doing nothing.

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/description/form_catalog.h"
#include "formkit/window/form_dialogs.h"
#include "formkit/window/form_host.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/reports/report_choices.h"
#include "formkit/efile/select_drive_dialog.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/window/tax_child_services.h"
#include "quillory/tax_year.h"
#include "tests/formkit/fake_form_host.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {

// The test executable's catalog of forms (test_form_catalog.cpp).
const FormCatalog& FixtureFormCatalog() noexcept;

namespace {

constexpr int kNecForm = 1;
constexpr std::string_view kClientId = "ACME";

class FormHostTest : public ::testing::Test {
protected:
    FormHostTest() {
        const std::string file = databaseFolder_.File(std::string(quillory::kYearDatabaseFileName));
        {
            zod::TZODDatabase creator;
            creator.SetDatabaseName("Creator");
            creator.SetDatabaseFileName(file);
            creator.CreateDatabase();
        }
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, host_, services_.dialogs, services_.application, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->SetCurrentYearDatabaseFile(file);
        dm_->ConnectCurrentYearDatabase();
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& client = dm_->Client();
        client.Open();
        client.Insert();
        client.FieldByName("Id").SetAsString(std::string(kClientId));
        client.Post();
        program_.ActiveClientID = std::string(kClientId);
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(kNecForm);
        EXPECT_TRUE(dm_->EnsureFormTable(info->TablePrefix, ""));
        EXPECT_TRUE(dm_->EnsureFormTable(info->TablePrefix, kClientId));
    }
    ~FormHostTest() override {
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dm_.reset();
        services_.dialogs.Verify();
    }

    TaxChildServices ChildServices(FormDialogs dialogs = {}) {
        return TaxChildServices{.Desktop = services_.Services(),
                                .MainWindow = host_,
                                .DataModule = *dm_,
                                .Program = program_,
                                .EditClient = {},
                                .ChooseTabStop = {},
                                .ProgramClosing = {},
                                .Dialogs = std::move(dialogs)};
    }

    // The 1099-NEC window over the host, shown.
    TTaxChild& MakeWindow() {
        const FormDescription* form = FixtureFormCatalog().ByType(kNecForm);
        EXPECT_NE(form, nullptr);
        window_ = std::make_unique<TTaxChild>(ChildServices(), *form, kClientId);
        window_->show();
        return *window_;
    }

    void AddReturn(std::string_view name) {
        static int added = 0;
        platform::TDataSet& returns = window_->GetDataSet();
        returns.Append();
        returns.FieldByName("Id").SetAsString(std::string(kClientId));
        returns.FieldByName("TINType").SetAsString("EIN");
        returns.FieldByName("TIN").SetAsString(std::to_string(200000000 + ++added));
        returns.FieldByName("Name1").SetAsString(std::string(name));
        returns.FieldByName("Street").SetAsString("1 MAIN ST");
        returns.FieldByName("State").SetAsString("CA");
        returns.Post();
    }

    shell::testing::TestServices services_;
    datamodel::ProgramValues program_;
    FakeFormHost host_{program_};
    platform::testing::TempDir databaseFolder_;
    std::unique_ptr<datamodel::TQLDM> dm_;
    std::unique_ptr<TTaxChild> window_;
};

TEST_F(FormHostTest, TheActivatedWindowPutsItsMenusAndReturnCountOnTheHost) {
    TTaxChild& window = MakeWindow();
    AddReturn("ALPHA");
    AddReturn("BRAVO");
    host_.ClearCalls();

    host_.Activate(&window);

    EXPECT_TRUE(window.IsActiveFormWindow());
    const std::vector<std::string> menus = host_.CallsStartingWith("ShowChildMenus");
    EXPECT_EQ(menus, std::vector<std::string>{"ShowChildMenus(4)"});
    const std::vector<std::string> counts = host_.CallsStartingWith("ShowReturnCount");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), "ShowReturnCount(2)");

    // Another window coming to the front takes the menus back off the bar.
    QWidget other;
    host_.Activate(&other);
    EXPECT_FALSE(window.IsActiveFormWindow());
    EXPECT_EQ(host_.CallsStartingWith("HideChildMenus"), std::vector<std::string>{"HideChildMenus(4)"});
}

TEST_F(FormHostTest, ClosingTheLastWindowClearsTheHostsMessagesAndBringsClientManagementBack) {
    TTaxChild& window = MakeWindow();
    host_.Activate(&window);
    host_.ClearCalls();

    EXPECT_TRUE(window.close());

    const std::vector<std::string>& calls = host_.Calls();
    const auto at = [&calls](std::string_view call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    ASSERT_LT(at("ShowTrayMessage(|)"), static_cast<long>(calls.size()));
    ASSERT_LT(at("ClearStatusMessage"), static_cast<long>(calls.size()));
    ASSERT_LT(at("ShowClientManagement"), static_cast<long>(calls.size()));
    EXPECT_LT(at("ClearStatusMessage"), at("ShowClientManagement"));
}

TEST_F(FormHostTest, ExitThisFormAsksTheHostToCloseTheActiveWindow) {
    TTaxChild& window = MakeWindow();
    host_.Activate(&window);
    host_.ClearCalls();

    QAction* exit = window.Menus().FileAction(FileItem::Exit);
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(exit->isEnabled());
    exit->trigger();

    EXPECT_EQ(host_.CallsStartingWith("CloseActiveFormWindow"), std::vector<std::string>{"CloseActiveFormWindow"});
}

// ---- The long-lived dialogs.

TEST(FormDialogsTest, ARequiredDialogThatWasNotHandedInRaisesItsError) {
    const std::function<TfmControlReportDlg*()> none;
    const std::function<TfmControlReportDlg*()> answersNone = [] { return nullptr; };
    for (const auto* get : {&none, &answersNone}) {
        try {
            RequiredDialog(*get, "control report dialog");
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "the program has no control report dialog");
        }
        EXPECT_EQ(OptionalDialog(*get), nullptr);
    }
}

TEST(FormDialogsTest, DialogsByNameAnswerOnlyAWidgetOfTheirType) {
    shell::testing::TestServices services;
    TfmControlReportDlg report(services.dialogs, services.screen);
    QWidget stranger;
    const FormDialogs dialogs = FormDialogsByName([&](std::string_view name) -> QWidget* {
        if (name == "fmControlReportDlg") return &report;
        if (name == TfmSelectDrive::kObjectName) return &stranger;
        return nullptr;
    });
    EXPECT_EQ(OptionalDialog(dialogs.ControlReport), &report);
    // A form of another type under the name is not the dialog.
    EXPECT_EQ(OptionalDialog(dialogs.SelectDrive), nullptr);
    EXPECT_EQ(OptionalDialog(dialogs.Filter), nullptr);
}

TEST_F(FormHostTest, TheWindowsCommandsThatNeedAProgramDialogRaiseWhenItWasNotHandedIn) {
    MakeWindow();
    const TaxChildServices services = ChildServices();
    EXPECT_THROW(ProgramControlReportDialog(services), std::logic_error);
    EXPECT_THROW(AskImportRollupOption(*window_), std::logic_error);
    EXPECT_THROW(AskTextImportFilter(*window_, "/tmp", "RETURNS.TXT", 2, 1), std::logic_error);
}

} // namespace
} // namespace formkit::testing
