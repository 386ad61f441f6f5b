// Tests of what the program gives the wage-file writer of a W-2 run: the
// three state reconciliation windows found by their names among the
// program's long-lived dialogs (none when the program has none, so such a
// state file is refused), and a Maryland file run through the real MW508
// window as a person completes it: the RV record carries the typed values
// and the changed NAICS code is stored on the active client.
#include "formkit/efile/efw2_run_services.h"

#include "datamodel/data_module.h"
#include "efile/efw2_writer.h"
#include "engine/access/table.h"
#include "forms/state_reconciliation/idaho_reconciliation_window.h"
#include "forms/state_reconciliation/maryland_reconciliation_window.h"
#include "formkit/window/tax_child_services.h"
#include "forms/state_reconciliation/west_virginia_window.h"
#include "platform/base/currency.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/qt_modal_answer.h"

#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace formkit::efw2_run_services_test {
namespace {

using platform::Currency;

// The fixture lets a test decide which windows the program seems to have, by filling forms_ with
// pointers under the names that ChildServices looks up.
class Efw2RunServicesTest : public testing::TaxChildTest {
protected:
    // The Dialogs lookup captures this and reads forms_ at each call. A test may therefore build
    // the services first and add or swap windows later, but the result must not outlive the
    // fixture.
    TaxChildServices ChildServices() {
        return TaxChildServices{.Desktop = Services(),
                                .MainWindow = *window_,
                                .DataModule = *dm_,
                                .Program = program_,
                                .EditClient = {},
                                .ChooseTabStop = {},
                                .ProgramClosing = {},
                                .Dialogs = FormDialogsByName([this](std::string_view name) -> QWidget* {
                                    // The map compares std::string keys, so the view is copied
                                    // into a string for the search. Names must match exactly,
                                    // including case.
                                    const auto found = forms_.find(std::string(name));
                                    return found == forms_.end() ? nullptr : found->second;
                                })};
    }

    std::string ClientNaicsCode() {
        zod::TZODTable& client = dm_->Client();
        // Refresh comes before the read, so a code stored by another route than this table's own
        // Edit and Post is seen.
        client.Refresh();
        return client.FieldByName("NAICSCode").AsString();
    }

    // The pointers are not owned. They point at windows local to a test body, so lookups are valid
    // only while that body runs.
    std::map<std::string, QWidget*> forms_;
};

TEST_F(Efw2RunServicesTest, TheWindowsAreTheProgramsOwnByName) {
    Start();
    Tmw508 maryland(*window_, Services());
    TIDW2 idaho(*window_, dialogs_);
    TWVW2 westVirginia(*window_);
    const TaxChildServices child = ChildServices();
    const efile::Efw2Services run = MakeEfw2RunServices(child);
    // The calls below go through these members, so an empty one ends the test here.
    ASSERT_TRUE(run.Maryland && run.Idaho && run.WestVirginia && run.StoreNaicsCode && run.PostStateTotals);
    // Without them the writer is given none.
    EXPECT_EQ(run.Maryland(), nullptr);
    EXPECT_EQ(run.Idaho(), nullptr);
    EXPECT_EQ(run.WestVirginia(), nullptr);
    forms_ = {{"mw508", &maryland}, {"IDW2", &idaho}, {"WVW2", &westVirginia}};
    // The map holds QWidget pointers while the run hands out the reconciliation interface. The
    // cast gives both sides the same type, because a base's address may differ from the window's
    // own.
    EXPECT_EQ(run.Maryland(), static_cast<efile::MarylandReconciliation*>(&maryland));
    EXPECT_EQ(run.Idaho(), static_cast<efile::IdahoReconciliation*>(&idaho));
    EXPECT_EQ(run.WestVirginia(), static_cast<efile::WestVirginiaReconciliation*>(&westVirginia));
    // Another window under a reconciliation's name is not taken for it.
    forms_ = {{"mw508", &idaho}};
    // The name matches but the window is Idaho's, so a lookup by name alone would not pass.
    EXPECT_EQ(run.Maryland(), nullptr);
}

TEST_F(Efw2RunServicesTest, AMarylandRunThroughTheRealWindowStoresTheChangedNaicsCode) {
    Start();
    {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        // The client starts with the code the writer is given below, which makes the 722511 typed
        // later a real change.
        client.FieldByName("NAICSCode").SetAsString("541211");
        client.Post();
    }
    Tmw508 maryland(*window_, Services());
    forms_ = {{"mw508", &maryland}};
    const TaxChildServices child = ChildServices();
    efile::Efw2Services run = MakeEfw2RunServices(child);
    run.MakeExistingFilersDialog = {};
    // A fixed time keeps the run independent of the clock.
    run.Timestamp = [] { return std::string("20250115143025"); };
    platform::testing::TempDir folder;

    // The services are moved into the writer, so changes to run have to be made before this line.
    efile::TMagW2 writer(std::move(run));
    writer.EfileState = "MD";
    writer.ClientId = testing::kClient;
    writer.ClientNAICSCode = "541211";
    writer.ClientContact = "Lee Smith";
    writer.ClientTelephone = "614-555-0100";
    writer.SetFileName(folder.Path().string());
    writer.SubmitterEIN = "123456789";
    writer.TaxYear = "2024";
    writer.EmployerEIN = "987654321";
    writer.EmployerName = "Acme Widgets";
    writer.Open();
    writer.WriteRARecord();
    writer.WriteRERecord();
    writer.EmployeeSSN = "222334444";
    writer.EmployeeLastName = "Poe";
    writer.RWAmounts[efile::kRWWages] = Currency::FromCents(300000);
    writer.WriteRWRecord();
    writer.StateFIPS = "24";
    writer.StateAccountNumber = "7000002";
    writer.StateWages = Currency::FromCents(300000);
    writer.StateTax = Currency::FromCents(100000);
    writer.WriteRSRecord();

    bool answered = false;
    // The answer is set up before WriteRFRecord, which shows the window modally and returns only
    // once it is closed.
    qytest::AnswerNextModal([&](QWidget* shown) {
        answered = true;
        EXPECT_EQ(shown, &maryland);
        const auto type = [&maryland](const char* name, const char* text) {
            auto* box = maryland.findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << name;
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            // The old text is deleted first, so the typed text replaces it and is not added to it.
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QString::fromLatin1(text));
            QTest::keyClick(box, Qt::Key_Return);
        };
        // With 1,000.00 withheld, 1,200.00 paid and no credit, nothing is due and the overpayment
        // is 200.00.
        type("mw5083A", "1200");
        type("mw508NAICSCode", "722511");
        QTest::mouseClick(&maryland.OkButton(), Qt::LeftButton);
        // If OK was refused the window is still open. Cancelling it lets the modal call return, so
        // the test fails and does not hang.
        if (maryland.isVisible()) maryland.CancelButton().click();
    });
    writer.WriteRFRecord();
    // Without this check, a run that never showed the window would skip the expectations inside
    // the answer unnoticed.
    EXPECT_TRUE(answered);
    // SetFileName was given only a folder, so the path to read back comes from the writer.
    const std::string name = writer.FileName;
    writer.CloseFile();

    // Binary mode keeps the line ends as written, which the count of 514 bytes a record relies on.
    std::ifstream in(name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // RA RE RS RV: the RV is the fourth record.
    ASSERT_EQ(text.size(), 4U * 514U);
    const std::string rv = text.substr(3 * 514, 514);
    EXPECT_EQ(rv.substr(0, 9), "RV24MW508");
    // Three amounts of 12 digits in cents: 100000, 120000 and 0. Offsets count from zero, so
    // position 161 is offset 160.
    EXPECT_EQ(rv.substr(160, 36), "000000100000000000120000000000000000");  // 161 withheld, 173 paid, 185 credit
    EXPECT_EQ(rv.substr(196, 24), "000000000000000000020000");              // 197 due, 209 overpayment
    EXPECT_EQ(rv.substr(268, 9), "LEE SMITH");
    // The contact's telephone was set as 614-555-0100, and the record holds its digits alone.
    EXPECT_EQ(rv.substr(319, 10), "6145550100");
    EXPECT_EQ(rv.substr(332, 6), "722511");
    EXPECT_EQ(ClientNaicsCode(), "722511");
}

} // namespace
} // namespace formkit::efw2_run_services_test
