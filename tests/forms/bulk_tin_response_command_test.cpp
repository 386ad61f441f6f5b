// The response command of the real program: the main window with the
// shared form window's factory. A 1099-NEC return in insert refuses the
// command; once posted, the response is opened from the menu, shown in the
// response window the factory makes, and "P&ost" writes the code into the
// return the form window shows.
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/bulk_tin_report_window.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <fstream>
#include <string>

namespace formkit::bulk_tin_response_command_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class BulkTinResponseCommandTest : public testing::TaxChildTest {
protected:
    void Choose(const char* itemName) {
        auto* submenu = window_->ModuleMenu().findChild<QMenu*>(QStringLiteral("muMainModuleTINMatching"));
        ASSERT_NE(submenu, nullptr);
        for (QAction* action : submenu->actions())
            if (action->objectName() == QLatin1String(itemName)) action->trigger();
        QCoreApplication::processEvents();
    }
    platform::testing::TempDir out_;
};

TEST_F(BulkTinResponseCommandTest, AReturnInInsertRefusesThenTheResponseIsPostedIntoIt) {
    Start();
    // Real-time mode: the shared recipients get the code too.
    datamodel::CreateRecipientTable(datamodel::kCurrentYearDatabaseName);
    TTaxChild* form = Open(1); // 1099-NEC
    ASSERT_NE(form, nullptr);
    platform::TDataSet& returns = form->GetDataSet();
    returns.Append();
    dialogs_.ExpectMessageBox("Please post or cancel your changes to form 1099-NEC before continuing.",
                              "Response File Processing", DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    Choose("muMainModuleProcessBULKTINResponse");
    returns.Cancel();

    AddReturn(*form, "PAT");
    const int32_t id = returns.FieldByName("BulkTinId").AsInteger();
    const std::string tin = returns.FieldByName("TIN").AsString();
    const std::string path = out_.File("BULKTIN_ACME.TXT");
    std::string digits = std::to_string(id);
    std::ofstream(path, std::ios::binary) << "1;" << tin << ";PAT;" << std::string(7 - digits.size(), '0') << digits
                                          << "T0NEACME;3\r\n";
    dialogs_.ExpectOpenFile("Select a response file...", program_.BulkTinFolder, "",
                            "BULKTIN Results|BULKTIN*_*.TXT;BULKTIN*_*.ZIP|Missing TINs|MISSING_TIN*.TXT|"
                            "Text Files (*.TXT)|*.TXT|Zip Files (*.ZIP)|*.ZIP|All Files (*.*)|*.*",
                            path);
    dialogs_.ExpectMessageBox("Response codes will be posted to each recipient's account.\r\n\r\nOkay to proceed?",
                              TfmBulkTINReport::kCaption, DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    int rows = -1;
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* report = dynamic_cast<TfmBulkTINReport*>(modal);
        ASSERT_NE(report, nullptr);
        shown = true;
        rows = report->Grid().model()->rowCount();
        report->PostButton().click();
        report->CloseButton().click();
    });
    Choose("muMainModuleProcessBULKTINResponse");
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 1);
    QCoreApplication::processEvents();
    returns.Refresh();
    ASSERT_TRUE(returns.Locate("BulkTinId", platform::Variant::FromInteger(id), 0));
    EXPECT_EQ(returns.FieldByName("BulkTinResult").AsString(), "3");
}

} // namespace
} // namespace formkit::bulk_tin_response_command_test
