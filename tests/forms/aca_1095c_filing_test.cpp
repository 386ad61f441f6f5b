// The 1095-C window's 1094-C data and AIR filing driven as a person does:
// "1094-C Options" from the File menu makes the client's row on its first
// showing with the computed count as the total, refuses on Apply what the
// form does not allow, keeps "Y" and "N" of a month apart and the "12
// Months" counts over the months, and imports its 1094-C line and ALE
// group members; Electronic Reporting (Ctrl+E) shows the 1094-C data, the
// output options and writes the AIR file that validates against the IRS
// schema, logged as a transmission; a cancelled 1094-C writes nothing; a
// corrected 1094-C names the earlier transmission and carries no return.
// The dialog's focus cues (the captions of the group, row and column the
// focus is in, red), Enter moving on as Tab by the preference, and its
// Instructions button opening the form's IRS instructions.
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "forms/aca/receipt_id_dialog.h"
#include "forms/aca/xml_output_options_dialog.h"
#include "forms/aca/form_1094c_data.h"
#include "forms/aca/form_1094c_options_dialog.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/xml/xml_schema.h"
#include "quillory/tax_year.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/other_user_table.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace formkit::testing {
namespace {

using forms::aca::Tfm1094COptions;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The number by which Open finds the 1095-C window; OpenWithJane throws if it opens none.
constexpr int kFiling1095C = 33;

// Reads the file in binary, so the text has the very bytes on disk. A file that cannot be opened
// gives an empty string and no error, which the checks on its contents then catch.
std::string FilingReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixture for whole filing runs. OpenWithJane builds the data and the window, Choose1094COptions
// or PressCtrlE starts a modal run with its answers armed beforehand, and Files, Validate and Log
// look at what the run left. Output goes to folder_ and import files to texts_, so counting the
// files of a run is not disturbed by the test's own input.
class Aca1095CFilingTest : public TaxChildTest {
protected:
    // findForm_ is not a member of this class and outlives xml_ and receipts_, whose raw pointers
    // it hands out. It is emptied first so that it cannot return a dialog that is already gone.
    ~Aca1095CFilingTest() override {
        findForm_ = nullptr;
        xml_.reset();
        receipts_.reset();
    }

    // The window over the client with its ACA contact and one employee,
    // Jane, offered 1B all year, with two covered individuals.
    TTaxChild& OpenWithJane() {
        Start();
        OpenStateLists();
        // The Transmissions and ALE group tables are made here, before the window opens; Log and
        // the ALE tests read them later.
        datamodel::CreateTransmissionsTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateALEGroupTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        // Later tests lean on these values. The TIN and ACATelephone are emptied in turn to have
        // the run refused, and the PIN 22222 is looked for in the signed file.
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"TaxYear", "2024"}, {"Name1", "HARBOR FOODS INC"}, {"TINType", "EIN"}, {"TIN", "012345678"},
                 {"Street1", "1 PLAZA DR"}, {"City", "AUSTIN"}, {"State", "TX"}, {"Zip", "78701"},
                 {"ACAFirstName", "ANN"}, {"ACALastName", "LEE"}, {"ACATelephone", "2075550100"},
                 {"TelephoneForQuestions", "8005550100"}, {"A94CJuratPIN", "22222"},
                 {"A94CJuratTitle", "CONTROLLER"}})
            client.FieldByName(field).SetAsString(value);
        client.Post();
        xml_ = std::make_unique<TfmXMLOptionsDlg>(*window_, *dm_, Services());
        xml_->setObjectName(platform::ui::ToQString(TfmXMLOptionsDlg::kObjectName));
        receipts_ = std::make_unique<TfmReceiptID>(*dm_, program_, dialogs_);
        receipts_->setObjectName(platform::ui::ToQString(TfmReceiptID::kObjectName));
        // Stands in for the program's lookup of its forms by name: the run gets the fixture's own
        // two dialogs, so PressCtrlE can check that the modal window is that very object. Other
        // names give null.
        findForm_ = [this](std::string_view name) -> QWidget* {
            if (name == TfmXMLOptionsDlg::kObjectName) return xml_.get();
            if (name == TfmReceiptID::kObjectName) return receipts_.get();
            return nullptr;
        };
        TTaxChild* opened = Open(kFiling1095C);
        // Thrown and not asserted, since the fatal gtest assertions return without a value and
        // cannot be used in a method that returns a reference.
        if (opened == nullptr) throw std::logic_error("no 1095-C window");
        TTaxChild& form = *opened;
        Click("sbNewRecipient");
        for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
                 {"TIN", "412345678"}, {"FirstName", "JANE"}, {"LastName", "DOE"}, {"Street", "1 MAIN ST"},
                 {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"JTDC", "1B"},
                 {"SelfInsured", "True"}})
            TypeIntoBox(form, field, text);
        // Takes the focus out of the last box typed into before OK is clicked.
        if (QWidget* other = form.EditorOf("Control")) other->setFocus();
        Click("sbOK");
        // Stops here if the employee was not stored. Otherwise the counts of returns in the tests
        // would fail later for a reason far from the cause.
        if (form.GetDataSet().State() != platform::dsBrowse) throw std::logic_error("Jane not posted");
        // Her two covered individuals, one by SSN, one by birth date.
        zod::TZODTable& covered = form.DetailGrid()->Table();
        // ANNA's empty number picks the branch with the birth date, 6 May 2010, which the file
        // must then carry as 2010-05-06. TOM goes in with a number instead.
        for (const auto& [first, tin] : {std::pair{"TOM", "512345678"}, std::pair{"ANNA", ""}}) {
            covered.Append();
            covered.FieldByName("FirstName").SetAsString(first);
            covered.FieldByName("LastName").SetAsString("DOE");
            // Looks at the first character: an empty string starts with its terminating zero.
            if (*tin != 0) covered.FieldByName("TIN").SetAsString(tin);
            else covered.FieldByName("BirthDate").SetAsDateTime(platform::EncodeDate(2010, 5, 6));
            covered.FieldByName("JTD").SetAsBoolean(true);
            covered.Post();
        }
        return form;
    }

    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        // Lets work that the click has queued finish before the test looks at the result. The
        // other helpers do the same after their clicks and keys.
        QApplication::processEvents();
    }
    static void ClickIn(QWidget& dialog, const char* name) {
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        // A fatal assertion leaves only this helper and not the test that called it, so the name
        // is printed to show which button was missing.
        ASSERT_NE(button, nullptr) << name;
        // A check box takes a click on its box or caption alone.
        const QPoint at = qobject_cast<QCheckBox*>(button) != nullptr ? QPoint(8, button->height() / 2)
                                                                      : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    static void TypeIn(QWidget& dialog, const std::string& name, const char* text) {
        auto* edit = dialog.findChild<QLineEdit*>(platform::ui::ToQString(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        // Tab leaves the edit, so the row holds the typed value and the rules for it have run when
        // the helper returns; the months test reads the fields straight afterwards.
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Chooses File > "Transmittal 1094-C Options" with its menu opened
    // first; `steps` run in the dialog, which they close.
    void Choose1094COptions(const std::function<void(Tfm1094COptions&)>& steps) {
        QAction* item = window_->findChild<QAction*>(QStringLiteral("muMainFileManageTransmittal1094C"));
        ASSERT_NE(item, nullptr);
        bool ran = false;
        // Armed before the action is triggered, because trigger does not come back until the modal
        // dialog has closed.
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<Tfm1094COptions*>(modal);
            ASSERT_NE(dialog, nullptr);
            ran = true;
            steps(*dialog);
            // A dialog left open by the steps is closed here, or the trigger below would never
            // return.
            if (dialog->isVisible()) dialog->reject();
        });
        item->trigger();
        QApplication::processEvents();
        // Without this check a menu item that opened nothing would pass, as none of the
        // expectations inside the steps would have run.
        EXPECT_TRUE(ran);
    }

    // Ctrl+E in the window; `oneOptions` answers the 1094-C dialog (none:
    // the run stops before it), the output options dialog is answered with
    // the folder and OK when it comes.
    void PressCtrlE(TTaxChild& form, const std::function<void(Tfm1094COptions&)>& oneOptions,
                    bool expectOutputOptions = true,
                    const std::function<void(TfmReceiptID&)>& receipt = {}) {
        bool shown = false;
        // An empty oneOptions arms nothing, for the runs that are refused before the 1094-C data
        // is shown.
        if (oneOptions) qytest::AnswerNextModal([&, this](QWidget* modal) {
            auto* dialog = dynamic_cast<Tfm1094COptions*>(modal);
            ASSERT_NE(dialog, nullptr);
            oneOptions(*dialog);
            // The answers are chained: each handler arms the next one before it returns, and so
            // before the run can go on to its next dialog. With a receipt handler the order is the
            // 1094-C data, the receipt ID and then the output options; without one the middle step
            // falls away.
            if (receipt)
                qytest::AnswerNextModal([&, this](QWidget* next) {
                    ASSERT_EQ(next, receipts_.get());
                    receipt(*receipts_);
                    AnswerOutputOptions(form, shown, expectOutputOptions);
                });
            else
                AnswerOutputOptions(form, shown, expectOutputOptions);
        });
        // Gives the window up to 50 tries of 10 ms, about half a second, to become the active one,
        // since a shortcut takes effect in the active window.
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        ASSERT_EQ(QApplication::activeWindow(), form.window());
        QWidget* box = form.EditorOf("FirstName");
        ASSERT_NE(box, nullptr);
        // The key is sent from inside one of the form's boxes, as it would be while a person is
        // filling in a return.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        QApplication::processEvents();
        // The flag is set inside the armed answer, so a true value means that the output options
        // really came up.
        EXPECT_EQ(shown, expectOutputOptions);
    }
    void AnswerOutputOptions(const TTaxChild& form, bool& shown, bool expected) {
        // With no dialog expected no answer is armed either, and the flag keeps its false.
        if (!expected) return;
        // The handler runs later but refers to the caller's flag and form. Both are still there,
        // because PressCtrlE waits in its key click until the run is over.
        qytest::AnswerNextModal([&, this](QWidget* modal) {
            shown = true;
            ASSERT_EQ(modal, xml_.get());
            // At the top of the form window, centred on it: not at the
            // screen's corner (the form window sits inside the main one).
            const QRect formArea(form.mapToGlobal(QPoint(0, 0)), form.size());
            const QRect frame = modal->frameGeometry();
            EXPECT_EQ(frame.top(), formArea.top());
            // Each centre is rounded to a whole pixel, so two windows with the same middle can
            // differ slightly.
            EXPECT_LE(std::abs(frame.center().x() - formArea.center().x()), 2) << "centred, to the rounding of two halves";
            shell::testing::ExpectWindowLooksRight(*modal, "aca_1095C_xml_options");
            auto* sign = modal->findChild<QCheckBox*>(QStringLiteral("cbSign"));
            ASSERT_NE(sign, nullptr);
            EXPECT_FALSE(sign->isChecked());
            // The box starts unchecked at each run, so a test that wants a signed file sets
            // signNext_ before every such run.
            if (signNext_) sign->setChecked(true);
            // The destination is set directly and not through the folder button, so the file lands
            // in the temporary folder that Files lists.
            xml_->SetDestination(folder_.Path().string());
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("bOkay")), Qt::LeftButton);
        });
    }

    // The file the run writes now (the client, the form, the year and the
    // clock's local time) and the box that names it.
    std::string ExpectReady() {
        // The name is worked out before the run and compared with what the run writes, so it
        // matches only while the clock gives the same second to both.
        const platform::SystemTime now = Services().clock.LocalTime();
        char stamp[32];
        // Month, day, year and time with leading zeros and no separators: 2 March 2025 at 14:05:09
        // gives 03022025140509. These 14 digits and the terminating zero fit well into the buffer.
        std::snprintf(stamp, sizeof stamp, "%02u%02u%04u%02u%02u%02u", unsigned{now.Month}, unsigned{now.Day},
                      unsigned{now.Year}, unsigned{now.Hour}, unsigned{now.Minute}, unsigned{now.Second});
        const std::string name = std::string(kClient) + "_1095-C_2024_" + stamp + ".xml";
        dialogs_.ExpectMessageBox(name + "\r\n\r\nSee \"Manifest Management and Testing...\" on the 'Module' menu.",
                                  "Transmittal is ready for manifesting!", DialogButtons::Ok, DialogIcon::Information,
                                  DialogResult::Ok);
        // Tests that compare the file's name keep this result; the others call the method just to
        // have the closing box expected.
        return name;
    }

    void ExpectNoReturns() {
        dialogs_.ExpectMessageBox(
            "There are no returns to report?\r\n\r\nRecall that a return is not reported if it has been\r\n"
            "marked \"Void\" or if its \"Efile\" indicator is NOT checked.",
            "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        // The order of a directory listing is unspecified, so the tests take a file from this list
        // only when it holds exactly one.
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) files.push_back(entry.path());
        return files;
    }
    // Returns the schema's complaints, so an empty list means that the text is valid and a failed
    // comparison prints what was wrong.
    static std::vector<std::string> Validate(const std::string& text) {
        return platform::xml::ValidateXml(std::string(QY_AIR_SCHEMA_DIR) +
                                              "/MSG/IRS-Form1094-1095CTransmitterUpstreamMessage.xsd",
                                          text);
    }
    zod::TZODTable& Log() {
        // Each call makes a new table and destroys the one before, so a reference from an earlier
        // call must not be used after the next. The tests call it again after each run, which also
        // reads the rows afresh.
        log_ = std::make_unique<zod::TZODTable>();
        log_->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        log_->SetTableName("Transmissions");
        log_->Open();
        return *log_;
    }
    std::string WriteFile(const std::string& name, const std::vector<std::string>& lines) {
        const std::filesystem::path path = texts_.Path() / name;
        std::ofstream out(path, std::ios::binary);
        // The line ends are written by hand into a binary stream, so the file is the same on every
        // platform. With no lines it is an empty file, which the import test uses as a case.
        for (const std::string& line : lines) out << line << "\r\n";
        return path.string();
    }

    std::unique_ptr<TfmXMLOptionsDlg> xml_;
    std::unique_ptr<TfmReceiptID> receipts_;
    // Whether the next output options are answered signed.
    bool signNext_ = false;
    std::unique_ptr<zod::TZODTable> log_;
    platform::testing::TempDir folder_;
    platform::testing::TempDir texts_;
};

// A 1094-C import line of `client` with the total 12, the full-time count
// of all 12 months and the boxes ticked; `count` replaces the total.
std::vector<std::string> FilingImportFields(const std::string& client, const std::string& total = "12") {
    // Seven fields come before the months: the client, DGE, ATran, the total, MGroup, QOM and one
    // more left empty. The small "x" for DGE is there to see that letter case does not matter.
    std::vector<std::string> fields = {client, "x", "X", total, "", "X", ""};
    // Thirteen rows of five fields, the first for all 12 months and the others for January to
    // December. With the seven before them that makes 72 fields. The full-time count of the first
    // row has index 7 + 2 = 9, which the import test spoils.
    for (int row = 0; row < 13; ++row) {
        fields.insert(fields.end(), {row == 0 ? "X" : "", "", row == 0 ? "250" : "0", "0", ""});
    }
    return fields;
}
std::string FilingJoined(const std::vector<std::string>& fields) {
    std::string line;
    // The fields are joined without any quoting, so none of them may hold a comma itself.
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

TEST_F(Aca1095CFilingTest, TheFirstShowingMakesTheRowAndTakesTheCountOnEachPage) {
    OpenWithJane();
    Choose1094COptions([&](Tfm1094COptions& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("1094-C Options - ") + QString::fromLatin1(kClient));
        zod::TZODTable& row = dialog.Table();
        ASSERT_EQ(row.RecordCount(), 1);
        EXPECT_EQ(row.FieldByName("Id").AsString(), kClient);
        // Jane's is the single return, so the computed count of 1 is taken over as the total of
        // the new row.
        EXPECT_EQ(row.FieldByName("TotalALE").AsInteger(), 1);
        EXPECT_FALSE(row.FieldByName("ATran").AsBoolean());
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbFormsComputed"))->text(), QStringLiteral("1"));
        EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("RzLabel2"))->text().contains(QStringLiteral("the 1 form(s)")));
        auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
            shell::testing::ExpectWindowLooksRight(dialog, "aca_1094C_options_part" + std::to_string(page + 1));
        }
        // The list has its 30 lines, the most members the import allows, even while the group is
        // empty.
        EXPECT_EQ(dialog.findChild<QTreeWidget*>(QStringLiteral("lvALE"))->topLevelItemCount(), 30);
        // With nothing changed Cancel closes at once. Were there a change, it would ask first, as
        // the Apply test shows.
        ClickIn(dialog, "btCancel");
        EXPECT_FALSE(dialog.isVisible());
    });
    // Shown again: the same row, not a second one.
    Choose1094COptions([&](Tfm1094COptions& dialog) { EXPECT_EQ(dialog.Table().RecordCount(), 1); });
}

TEST_F(Aca1095CFilingTest, ApplyRefusesWhatTheTransmittalDoesNotAllow) {
    TTaxChild& form = OpenWithJane();
    struct Case {
        const char* tick;
        const char* total;
        int computed;
        const char* message;
        int page;
        const char* focus;
    };
    // In the first case a correction is ticked without the authoritative box. In the second the
    // total 5 is typed against a computed count of 8. Both the page and the control to return to
    // are part of the expected answer.
    const Case cases[] = {
        {"cbCorrected", nullptr, 1, "Only the Authoritative Transmittal can be corrected!", 0, "cbCorrected"},
        {"cbATran", "5", 8, "The total number of forms filed cannot be less than 8.", 1, "edTotalALE"},
    };
    for (const Case& c : cases) {
        // Both cases get the same dialog over the same row, so each must leave it hidden and with
        // nothing pending for the next.
        Tfm1094COptions& dialog = forms::aca::Form1094COptionsOf(form);
        dialog.SetComputedFormCount(c.computed);
        // Shown without a modal loop, so the test can go on with its steps one after another and
        // needs no armed answer.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ClickIn(dialog, c.tick);
        if (c.total != nullptr) {
            dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
            TypeIn(dialog, "edTotalALE", c.total);
        }
        // Apply is clicked from another page than the one at fault, so the check on the page shows
        // that the refusal brought the user back to it.
        dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(3);
        dialogs_.ExpectMessageBox(c.message, "Authoritative Transmittal", DialogButtons::Ok, DialogIcon::Warning,
                                  DialogResult::Ok);
        ClickIn(dialog, "btApply");
        // Verify throws while an expected box has not been shown, so a refusal that stayed silent
        // fails here.
        EXPECT_NO_THROW(dialogs_.Verify()) << c.message;
        EXPECT_EQ(dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), c.page);
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>(QString::fromLatin1(c.focus)));
        // The row is still being edited: the refusal keeps the user's entries so that they can be
        // corrected.
        EXPECT_EQ(dialog.Table().State(), platform::dsEdit) << "nothing stored: " << c.message;
        // Restore drops the change after the question.
        dialogs_.ExpectMessageBox("Changes have been made!\r\nOkay to cancel?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        ClickIn(dialog, "btCancel");
        dialogs_.Verify();
        // Answering Yes dropped the changes but did not close the dialog, which is why it is
        // hidden by hand.
        EXPECT_EQ(dialog.Table().State(), platform::dsBrowse);
        dialog.hide();
    }
}

TEST_F(Aca1095CFilingTest, MonthsFollowTheirYesNoAndTwelveMonthRules) {
    TTaxChild& form = OpenWithJane();
    Tfm1094COptions& dialog = forms::aca::Form1094COptionsOf(form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    zod::TZODTable& row = dialog.Table();
    // March: Y clears N.
    ClickIn(dialog, "cbMarMECN");
    EXPECT_TRUE(row.FieldByName("MarMECN").AsBoolean());
    ClickIn(dialog, "cbMarMECY");
    EXPECT_TRUE(row.FieldByName("MarMECY").AsBoolean());
    EXPECT_FALSE(row.FieldByName("MarMECN").AsBoolean());
    // A count of all 12 months empties the months' counts.
    TypeIn(dialog, "edJanFTC", "10");
    EXPECT_EQ(row.FieldByName("JanFTC").AsInteger(), 10);
    // The count for all months replaces those of single months, so January's 10 must go.
    TypeIn(dialog, "edJTDFTC", "250");
    EXPECT_EQ(row.FieldByName("JanFTC").AsInteger(), 0);
    // January's total is typed as a real zero. As an integer it reads the same as a cleared field,
    // but the monthly information below tells them apart: a typed zero gives "0" and a cleared
    // count gives an empty text.
    TypeIn(dialog, "edJanTEC", "0");
    // "Y" for all 12 months, left, clears March.
    ClickIn(dialog, "cbJTDMECY");
    // The months are cleared when the box is left and not at the click, so the focus has to move
    // before March is checked.
    dialog.findChild<QWidget*>(QStringLiteral("edJTDTEC"))->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(row.FieldByName("MarMECY").AsBoolean());
    ClickIn(dialog, "btApply");
    EXPECT_EQ(row.State(), platform::dsBrowse);
    // The two texts are what the yes and no columns turn into, "0" for false and "1" for true.
    // Entry 0 holds all 12 months, 1 is January and 3 is March.
    const forms::aca::MonthlyInformation1094C months = forms::aca::Load1094CMonthlyInformation(row, "0", "1");
    EXPECT_EQ(months[0].FullTimeCount, "250");
    // January's 10 was cleared by the count for the year, so it is left empty and not reported as
    // zero.
    EXPECT_EQ(months[1].FullTimeCount, "");
    EXPECT_EQ(months[0].TotalCount, "");
    EXPECT_EQ(months[1].TotalCount, "0");
    EXPECT_EQ(months[0].MECOfferYes, "1");
    EXPECT_EQ(months[3].MECOfferYes, "0");
    dialog.hide();
}

TEST_F(Aca1095CFilingTest, TheTransmittalImportTakesTheClientsLineOrNothing) {
    TTaxChild& form = OpenWithJane();
    Tfm1094COptions& dialog = forms::aca::Form1094COptionsOf(form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    std::vector<std::string> shortLine = FilingImportFields(kClient);
    // One field short, 71 instead of 72, which makes the line fail the check of its layout.
    shortLine.pop_back();
    std::vector<std::string> notInteger = FilingImportFields(kClient);
    // Index 9 is the full-time count for all 12 months, so the line has the right length and fails
    // only when the number is read.
    notInteger[9] = "2X0";
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        std::string message;
    };
    const std::string other = FilingJoined(FilingImportFields("OTHER"));
    // The mark %s in a message stands for the file's path and is filled in by the loop. The last
    // case puts another client's line first, so the import has to pass over it before it meets the
    // bad number.
    const std::vector<Case> cases = {
        {"short.txt", {FilingJoined(shortLine)}, "Bad 1094-C Schema:\r\n\r\n%s."},
        {"other.txt", {other}, "%s:\r\n\r\nA 1094-C record was not found for Client ID \"" + std::string(kClient) + "\"."},
        {"empty.txt", {}, "%s:\r\n\r\nA 1094-C record was not found for Client ID \"" + std::string(kClient) + "\"."},
        {"count.txt", {other, FilingJoined(notInteger)}, "'2X0' is not a valid integer value."},
    };
    for (const Case& c : cases) {
        const std::string file = WriteFile(c.name, c.lines);
        dialogs_.ExpectOpenFile("Import Transmittal 1094-C", program_.PrefTextDirectory, "",
                                Tfm1094COptions::kImportFilter, file);
        std::string message = c.message;
        if (const auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, file);
        dialogs_.ExpectMessageBox(message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        ClickIn(dialog, "btImport");
        EXPECT_NO_THROW(dialogs_.Verify()) << c.name;
        EXPECT_EQ(dialog.Table().State(), platform::dsBrowse) << c.name;
        // In count.txt the tick for ATran comes before the bad number. That it is still false
        // shows that a line is taken whole or not at all.
        EXPECT_FALSE(dialog.Table().FieldByName("ATran").AsBoolean()) << c.name;
        // The folder of the chosen file is remembered even when the import is refused, and the
        // next open dialog is expected to start there.
        EXPECT_EQ(program_.PrefTextDirectory, texts_.Path().string());
    }
    // The client's line, after another client's.
    const std::string file = WriteFile("good.csv", {other, FilingJoined(FilingImportFields(kClient, "12"))});
    dialogs_.ExpectOpenFile("Import Transmittal 1094-C", program_.PrefTextDirectory, "", Tfm1094COptions::kImportFilter,
                            file);
    dialogs_.ExpectMessageBox("Import successful!", "1094-C Options - " + std::string(kClient), DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    ClickIn(dialog, "btImport");
    EXPECT_NO_THROW(dialogs_.Verify());
    zod::TZODTable& row = dialog.Table();
    EXPECT_TRUE(row.FieldByName("DGE").AsBoolean());  // "x" upper-cased
    EXPECT_TRUE(row.FieldByName("ATran").AsBoolean());
    EXPECT_EQ(row.FieldByName("TotalALE").AsInteger(), 12);
    // An empty field unticks the box; the import sets each value from the line and does not just
    // add ticks.
    EXPECT_FALSE(row.FieldByName("MGroup").AsBoolean());
    EXPECT_TRUE(row.FieldByName("QOM").AsBoolean());
    EXPECT_TRUE(row.FieldByName("JTDMECY").AsBoolean());
    EXPECT_EQ(row.FieldByName("JTDFTC").AsInteger(), 250);
    EXPECT_FALSE(row.FieldByName("Corrected").AsBoolean());
    dialog.hide();
}

TEST_F(Aca1095CFilingTest, TheAleImportReplacesTheMembersInOneGo) {
    TTaxChild& form = OpenWithJane();
    Tfm1094COptions& dialog = forms::aca::Form1094COptionsOf(form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const std::string client(kClient);
    // Four lines, one of them for another client, so three count. WEST CO has an EIN of eight
    // digits and a count that is not a number, neither of which stops the import.
    const std::string three = WriteFile("three.txt", {client + ",NORTH CO,,123456789,NORT,40",
                                                       "OTHER,SOUTH CO,,223456789,SOUT,10",
                                                       client + ",WEST CO,BRANCH,23456789,WEST,ABC",
                                                       client + ",EAST CO,,323456789,EAST,5"});
    dialogs_.ExpectOpenFile("Import ALE Group Members", program_.PrefTextDirectory, "", Tfm1094COptions::kImportFilter,
                            three);
    // With no members stored yet the question says nothing of a purge. The later case that gets
    // this far finds three members and is asked with the longer text.
    dialogs_.ExpectMessageBox("Total ALE group members ready for import = 3\r\n\r\nOkay to proceed?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    ClickIn(dialog, "btImportALE");
    EXPECT_NO_THROW(dialogs_.Verify());
    zod::TZODTable& group = dm_->ALEGroup();
    std::vector<forms::aca::TALEMember> members = forms::aca::LoadALEMembers(group, false);
    // The averages are 40, 5 and 1, the last standing in for "ABC", so WEST CO moves behind EAST
    // CO although its line came earlier.
    ASSERT_EQ(members.size(), 3U);
    // Largest average count first; "ABC" stored as 1, the EIN zero-filled.
    EXPECT_EQ(members[0].Name1, "NORTH CO");
    EXPECT_EQ(members[2].Name1, "WEST CO");
    EXPECT_EQ(members[2].EIN, "023456789");
    // The second argument asks for the EIN with its hyphen; without it the nine digits are
    // returned as stored.
    EXPECT_EQ(forms::aca::LoadALEMembers(group, true)[2].EIN, "02-3456789");
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("TotalALEMembers"))->text(), QStringLiteral("3"));

    // Refusals keep the three members as they are: a line of 5 fields, 31
    // members, and a member without EIN (its post refused after the old
    // ones were deleted).
    std::vector<std::string> many;
    // One member more than the 30 allowed. The lines are valid in themselves, so the number of
    // them is the reason for the refusal.
    for (int i = 0; i < 31; ++i) many.push_back(client + ",MEMBER " + std::to_string(i) + ",,12345678" + "9,MEMB,3");
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        std::string message;
        bool confirms;
    };
    // Only the last case reaches the question. The layout, the client and the number of members
    // are checked before it, while the missing EIN is found when the new members are posted.
    const std::vector<Case> cases = {
        {"bad.txt", {client + ",A,B,123456789,AAAA"}, "Bad ALE Group Schema:\r\n\r\n%s.", false},
        {"none.txt", {"OTHER,A,,123456789,AAAA,3"},
         "%s:\r\n\r\nFile does not contain ALE Group Members for Client ID \"" + client + "\".", false},
        {"many.txt", many, "A maximum of 30 ALE Group members is allowed.", false},
        {"noein.txt", {client + ",GOOD CO,,423456789,GOOD,3", client + ",BAD CO,,,BADC,3"},
         "EIN is required.", true},
    };
    for (const Case& c : cases) {
        const std::string file = WriteFile(c.name, c.lines);
        dialogs_.ExpectOpenFile("Import ALE Group Members", program_.PrefTextDirectory, "",
                                Tfm1094COptions::kImportFilter, file);
        if (c.confirms)
            dialogs_.ExpectMessageBox("Total ALE group members ready for import = 2\r\n\r\nExisting group members "
                                      "will be purged and replaced.\r\n\r\nOkay to proceed?",
                                      "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        std::string message = c.message;
        if (const auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, file);
        dialogs_.ExpectMessageBox(message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        ClickIn(dialog, "btImportALE");
        EXPECT_NO_THROW(dialogs_.Verify()) << c.name;
        members = forms::aca::LoadALEMembers(group, false);
        // In noein.txt GOOD CO comes before the line that fails. Still finding the three old
        // members means that the deletion and the new row were both undone.
        ASSERT_EQ(members.size(), 3U) << c.name;
        EXPECT_EQ(members[0].Name1, "NORTH CO") << c.name;
    }
    dialog.hide();
}

TEST_F(Aca1095CFilingTest, ElectronicReportingWritesTheFileAndLogsIt) {
    TTaxChild& form = OpenWithJane();
    // The closing box is expected before the run starts, since the run shows it before PressCtrlE
    // returns.
    const std::string expected = ExpectReady();
    PressCtrlE(form, [&](Tfm1094COptions& dialog) {
        // The tick makes this the authoritative transmittal, which the file has to state with a 1
        // further down.
        ClickIn(dialog, "cbATran");
        ClickIn(dialog, "btOK");
    });
    const std::vector<std::filesystem::path> files = Files();
    ASSERT_EQ(files.size(), 1U);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name, expected);
    // The full path of the file is left on the clipboard, not just its name.
    EXPECT_EQ(platform::ui::FromQString(QApplication::clipboard()->text()), files[0].string());
    const std::string text = FilingReadAll(files[0]);
    EXPECT_EQ(Validate(text), std::vector<std::string>{});
    // One return is attached, Jane's. Her covered individuals are details of it and do not add to
    // the count.
    EXPECT_NE(text.find("<Form1095CAttachedCnt>1</Form1095CAttachedCnt>"), std::string::npos);
    EXPECT_NE(text.find("<PersonFirstNm>TOM</PersonFirstNm>"), std::string::npos);
    EXPECT_NE(text.find("<BirthDt>2010-05-06</BirthDt>"), std::string::npos);
    EXPECT_NE(text.find("<AuthoritativeTransmittalInd>1</AuthoritativeTransmittalInd>"), std::string::npos);
    zod::TZODTable& log = Log();
    ASSERT_EQ(log.RecordCount(), 1);
    log.First();
    EXPECT_EQ(log.FieldByName("Id").AsString(), kClient);
    EXPECT_EQ(log.FieldByName("FormType").AsString(), "1094/1095C");
    EXPECT_EQ(log.FieldByName("TotalPayers").AsInteger(), 1);
    // The log counts the same single return as a payee, under one payer.
    EXPECT_EQ(log.FieldByName("TotalPayees").AsInteger(), 1);
    EXPECT_EQ(log.FieldByName("FType").AsString(), "P");
    // Filing marks the return in Mag and leaves Printed as it was, so a filed return does not pass
    // for a printed one.
    EXPECT_TRUE(form.GetDataSet().FieldByName("Mag").AsBoolean());
    EXPECT_FALSE(form.GetDataSet().FieldByName("Printed").AsBoolean());
}

TEST_F(Aca1095CFilingTest, ACancelled1094CWritesNothing) {
    TTaxChild& form = OpenWithJane();
    PressCtrlE(
        form,
        [&](Tfm1094COptions& dialog) {
            // The box is expected from inside the handler, just before the click that brings it
            // up.
            dialogs_.ExpectMessageBox("Canceled by user.", "ACA Transmittal 1094", DialogButtons::Ok,
                                      DialogIcon::Information, DialogResult::Ok);
            ClickIn(dialog, "btCancel");
        },
        false);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_TRUE(Files().empty());
    // Neither a file nor a log row: the run ends at the 1094-C, before the output options.
    EXPECT_EQ(Log().RecordCount(), 0);
}

TEST_F(Aca1095CFilingTest, ACorrected1094CNamesTheEarlierTransmissionAndCarriesNoReturn) {
    TTaxChild& form = OpenWithJane();
    // The earlier transmission, accepted with its receipt ID.
    ExpectReady();
    // An ordinary run with nothing ticked, to have a transmission in the log that can be
    // corrected.
    PressCtrlE(form, [&](Tfm1094COptions& dialog) { ClickIn(dialog, "btOK"); });
    ASSERT_EQ(Files().size(), 1U);
    {
        // Kept in a block of its own because the next call of Log destroys this table.
        zod::TZODTable& log = Log();
        log.First();
        log.Edit();
        // The status and the receipt ID are entered here as if the answer had come in. The
        // transmission then appears in the list of receipts, which the second run offers.
        log.FieldByName("TStatus").SetAsString("A");
        log.FieldByName("ReceiptID").SetAsString("1094C-24-00012345");
        log.Post();
    }
    ExpectReady();
    PressCtrlE(
        form,
        [&](Tfm1094COptions& dialog) {
            ClickIn(dialog, "cbATran");
            ClickIn(dialog, "cbCorrected");
            // A corrected 1094-C is sent without returns, so the computed count drops from 1 to 0
            // as soon as both boxes are ticked.
            EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbFormsComputed"))->text(), QStringLiteral("0"));
            ClickIn(dialog, "btOK");
        },
        true,
        [&](TfmReceiptID& receipts) {
            shell::testing::ExpectWindowLooksRight(receipts, "aca_1095C_receipt_id");
            auto* list = receipts.findChild<QComboBox*>(QStringLiteral("cbReceiptID"));
            ASSERT_NE(list, nullptr);
            // The first run is the one transmission with a receipt, and so the single entry to
            // choose from.
            ASSERT_EQ(list->count(), 1);
            list->setCurrentIndex(0);
            receipts.btnOKClick();
        });
    EXPECT_NO_THROW(dialogs_.Verify());
    zod::TZODTable& log = Log();
    ASSERT_EQ(log.RecordCount(), 2);
    // The new transmission is the last row; the first is still the one being corrected.
    log.Last();
    EXPECT_EQ(log.FieldByName("TotalPayees").AsInteger(), 0);
    const std::string text =
        FilingReadAll(folder_.Path() / platform::TrimStr(log.FieldByName("FileSpec").AsString()));
    EXPECT_EQ(Validate(text), std::vector<std::string>{});
    // The reference to the earlier transmission is its receipt ID, a bar and 1.
    EXPECT_NE(text.find("1094C-24-00012345|1"), std::string::npos);
    // The attached count is written as 0 and not left out, while no element for a return may
    // appear at all.
    EXPECT_NE(text.find("<Form1095CAttachedCnt>0</Form1095CAttachedCnt>"), std::string::npos);
    EXPECT_EQ(text.find("Form1095CUpstreamDetail"), std::string::npos);
    EXPECT_NE(text.find("<BusinessNameLine1Txt>HARBOR FOODS INC</BusinessNameLine1Txt>"), std::string::npos);
}

TEST_F(Aca1095CFilingTest, ACorrectionWhoseEarlierFileIsGoneStopsBeforeTheOptions) {
    TTaxChild& form = OpenWithJane();
    // The name is kept, as the path in the message is built from it after the file has been
    // removed.
    const std::string earlier = ExpectReady();
    PressCtrlE(form, [&](Tfm1094COptions& dialog) { ClickIn(dialog, "btOK"); });
    {
        zod::TZODTable& log = Log();
        log.First();
        log.Edit();
        // A transmission with status "E" is offered for correction as well as one with "A": the
        // list below has its one entry.
        log.FieldByName("TStatus").SetAsString("E");
        log.FieldByName("ReceiptID").SetAsString("1094C-24-00012345");
        log.Post();
    }
    const std::filesystem::path gone = folder_.Path() / earlier;
    // The log row stays and only the file goes, so the receipt can still be chosen and the run
    // finds out afterwards.
    std::filesystem::remove(gone);
    dialogs_.ExpectMessageBox("File not found: " + gone.string() + ".", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    PressCtrlE(
        form,
        [&](Tfm1094COptions& dialog) {
            ClickIn(dialog, "cbATran");
            ClickIn(dialog, "cbCorrected");
            ClickIn(dialog, "btOK");
        },
        false,
        [&](TfmReceiptID& receipts) {
            auto* list = receipts.findChild<QComboBox*>(QStringLiteral("cbReceiptID"));
            ASSERT_EQ(list->count(), 1);
            list->setCurrentIndex(0);
            receipts.btnOKClick();
        });
    EXPECT_NO_THROW(dialogs_.Verify());
    // The one earlier file was removed above, so an empty folder shows that the run wrote no
    // other.
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(Log().RecordCount(), 1);
}

TEST_F(Aca1095CFilingTest, TheRunsRefusalsComeInTheirOrderBeforeAnyFile) {
    TTaxChild& form = OpenWithJane();
    zod::TZODTable& client = dm_->Client();
    // Each change is posted at once, so the run meets it in the stored row and no edit is left
    // pending on the client.
    const auto setClient = [&](const char* field, const char* value) {
        client.Edit();
        client.FieldByName(field).SetAsString(value);
        client.Post();
    };
    // No taxpayer ID: refused before the 1094-C is shown.
    setClient("TIN", "");
    dialogs_.ExpectMessageBox("A Taxpayed ID is required for\r\n\r\nHARBOR FOODS INC\r\n\r\nSee Edit Filer \"" +
                                  std::string(kClient) + "\" on the 'File' menu.",
                              "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    // No 1094-C answer is given, as the run has to stop before that dialog.
    PressCtrlE(form, {}, false);
    EXPECT_NO_THROW(dialogs_.Verify());
    // Put back before the next step, so that only one thing is missing each time and the message
    // belongs to it.
    setClient("TIN", "012345678");
    // No ACA telephone: the warning, the client edit on its contacts page,
    // and the run ends while it is still missing.
    setClient("ACATelephone", "");
    dialogs_.ExpectMessageBox("Depress OK to update contact information.", "ACA Contact Information Required",
                              DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    const int edits = clientEdits_;
    PressCtrlE(form, {}, false);
    EXPECT_NO_THROW(dialogs_.Verify());
    // The client edit was opened exactly once. In the test it changes nothing, so the telephone is
    // still missing and the run must not go on.
    EXPECT_EQ(clientEdits_, edits + 1);
    setClient("ACATelephone", "2075550100");
    // Nothing reportable: asked after the 1094-C, whose changes stay.
    form.GetDataSet().Edit();
    // Jane's is the only return, so voiding it leaves nothing to report.
    form.GetDataSet().FieldByName("Void").SetAsBoolean(true);
    form.GetDataSet().Post();
    PressCtrlE(
        form,
        [&](Tfm1094COptions& dialog) {
            // Expected only once the 1094-C is up, because this refusal comes after its OK.
            ExpectNoReturns();
            ClickIn(dialog, "cbQOM");
            ClickIn(dialog, "btOK");
        },
        false);
    EXPECT_NO_THROW(dialogs_.Verify());
    // OK stored the tick before the run was refused, and the refusal does not take it back.
    EXPECT_TRUE(forms::aca::Form1094COptionsOf(form).Table().FieldByName("QOM").AsBoolean());
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(Log().RecordCount(), 0);
}

TEST_F(Aca1095CFilingTest, ABadUniqueRecordIdStopsTheRunOnItsReturn) {
    TTaxChild& form = OpenWithJane();
    struct Case {
        bool corrected;
        const char* id;
        const char* message;  // empty: the file is written
    };
    // A record ID has three parts divided by bars. The first case has two and is invalid even with
    // the box ticked, the second is complete but its return is not marked as corrected, and the
    // third meets both rules.
    const Case cases[] = {
        {true, "1094C-24-00012345|1", "1094C-24-00012345|1\r\rInvalid Record Id."},
        {false, "1094C-24-00012345|1|5", "A Unique Record ID is specifed but CORRECTED is not checked."},
        {true, "1094C-24-00012345|1|5", ""},
    };
    for (const Case& c : cases) {
        // The ID stored straight into the row (the window's own question is
        // the entry test's).
        {
            // A second table object over the same employees stores the values. It is closed at the
            // end of the block, before the run starts.
            zod::TZODTable employees;
            employees.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            employees.SetTableName("T5CM" + std::string(kClient));
            employees.Open();
            employees.First();
            employees.Edit();
            employees.FieldByName("CorrectedRecordID").SetAsString(c.id);
            employees.FieldByName("Corrected").SetAsBoolean(c.corrected);
            employees.Post();
        }
        // The window's own dataset has to read the row again, since the change was made through
        // another table.
        form.GetDataSet().Refresh();
        if (*c.message != 0) {
            // Two boxes in this order: what is wrong with the record, and then the request to
            // correct it and try again.
            dialogs_.ExpectMessageBox(c.message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
            dialogs_.ExpectMessageBox("Correct the record displayed and try again.", "Error Creating ACA Transmittal",
                                      DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        } else {
            ExpectReady();
        }
        // The output options do come up in these cases too: the returns are looked at after them,
        // when the file is being made.
        PressCtrlE(form, [&](Tfm1094COptions& dialog) { ClickIn(dialog, "btOK"); });
        EXPECT_NO_THROW(dialogs_.Verify()) << c.id;
        // The window is left on the return that has to be corrected, as the second box says.
        EXPECT_EQ(form.GetDataSet().FieldByName("FirstName").AsString(), "JANE") << c.id;
        // The good case has to be the last. A file or log row left by an earlier case would spoil
        // the counts of those after it.
        EXPECT_EQ(Files().size(), *c.message != 0 ? 0U : 1U) << c.id;
        EXPECT_EQ(Log().RecordCount(), *c.message != 0 ? 0 : 1) << c.id;
    }
    const std::string text = FilingReadAll(Files().front());
    EXPECT_EQ(Validate(text), std::vector<std::string>{});
    EXPECT_NE(text.find("<CorrectedUniqueRecordId>1094C-24-00012345|1|5</CorrectedUniqueRecordId>"),
              std::string::npos);
}

TEST_F(Aca1095CFilingTest, ManageButtonsFollowTheirBoxesAndPartFourNamesAMissingGroup) {
    TTaxChild& form = OpenWithJane();
    Tfm1094COptions& dialog = forms::aca::Form1094COptionsOf(form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    const auto button = [&](const char* name) { return dialog.findChild<QPushButton*>(QString::fromLatin1(name)); };
    // The notice appears in the main window and not in the dialog, so the labels of window_ are
    // searched for the text.
    const auto mainShows = [&](const char* text) {
        for (const QLabel* label : window_->findChildren<QLabel*>())
            if (label->text() == QString::fromLatin1(text)) return true;
        return false;
    };
    // The button waits for the tick beside it, and the same holds below for the two buttons of the
    // group.
    EXPECT_FALSE(button("bManageDGE")->isEnabled());
    ClickIn(dialog, "cbDGE");
    EXPECT_TRUE(button("bManageDGE")->isEnabled());
    const int edits = clientEdits_;
    ClickIn(dialog, "bManageDGE");
    // The designated entity is kept with the client, so the button opens the client edit, which
    // the fixture counts.
    EXPECT_EQ(clientEdits_, edits + 1);
    // Part IV of an employer outside any group says so; Import is Part
    // IV's own there.
    pages->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_TRUE(mainShows("Employer is not a member of an ALE Group"));
    EXPECT_FALSE(button("bManageALE2")->isEnabled());
    EXPECT_FALSE(button("btImport")->isEnabled());
    pages->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(mainShows("Employer is not a member of an ALE Group"));
    // The tick is on page 1, yet it also enables the button on the page for Part IV.
    ClickIn(dialog, "cbMGroup");
    EXPECT_TRUE(button("bManageALE")->isEnabled());
    EXPECT_TRUE(button("bManageALE2")->isEnabled());
    // The two ticks are pending: Apply keeps them, Cancel then closes.
    ClickIn(dialog, "btApply");
    EXPECT_EQ(dialog.Table().State(), platform::dsBrowse);
    EXPECT_TRUE(dialog.Table().FieldByName("DGE").AsBoolean());
    // Page 1 is on view again, so the general Import is back.
    EXPECT_TRUE(button("btImport")->isEnabled());
    ClickIn(dialog, "btCancel");
    EXPECT_FALSE(dialog.isVisible());
}

// Needs no window or database: the function turns an engine code into a message and one way to go
// on.
TEST(Aca1094CConflictTest, EachEngineCodeHasItsAnswer) {
    struct Case {
        int32_t code;
        std::string_view text;
        bool retry, reopen, refresh;
    };
    // Each code sets just one of the three flags. A lock can be tried again, a deleted row needs
    // the table opened again, and a changed row needs a refresh. The codes come in pairs, and the
    // two for a lock differ in their text.
    const Case cases[] = {
        {-13, "1094-C Options table is locked!", true, false, false},
        {-12, "1094-C Options record is locked by another user!", true, false, false},
        {-7, "1094-C Options were deleted by another user.\r\nFile will now be refreshed!", false, true, false},
        {-6, "1094-C Options were deleted by another user.\r\nFile will now be refreshed!", false, true, false},
        {-5, "1094-C Options were modified by another user and will be refreshed!", false, false, true},
        {-4, "1094-C Options were modified by another user and will be refreshed!", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<forms::aca::T94CConflict> answer = forms::aca::T94CConflictFor(c.code);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->Text, c.text);
        EXPECT_EQ(answer->Retry, c.retry);
        EXPECT_EQ(answer->Reopen, c.reopen);
        EXPECT_EQ(answer->Refresh, c.refresh);
    }
    // A code outside the list has no answer of its own, so the caller gets nothing and must deal
    // with the error itself.
    EXPECT_FALSE(forms::aca::T94CConflictFor(-1).has_value());
}

TEST_F(Aca1095CFilingTest, ARowAnotherUserEditsIsOfferedRetryAndLeftAsItWas) {
    TTaxChild& form = OpenWithJane();
    Tfm1094COptions& dialog = forms::aca::Form1094COptionsOf(form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A second session on the same table plays the other user. Its Edit below holds the record
    // until LetGo.
    zod::testing::OtherUserTable other(DefaultDatabase(), "T94C", datamodel::kCurrentYearPassword);
    other.Table().Edit();
    dialogs_.ExpectMessageBox("1094-C Options record is locked by another user!",
                              "1094-C Options - " + std::string(kClient), DialogButtons::RetryCancel,
                              DialogIcon::Information, DialogResult::Cancel);
    // The click tries to put the row into editing, and the lock is met there and not later at
    // Apply.
    ClickIn(dialog, "cbDGE");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(dialog.Table().State(), platform::dsBrowse);
    // After Cancel the box must show the stored value again, or the user would see a tick that the
    // row does not have.
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("cbDGE"))->isChecked());
    // Free again: the tick is taken.
    other.LetGo();
    ClickIn(dialog, "cbDGE");
    // The same click now starts the editing, so nothing of the refused try stood in its way.
    EXPECT_EQ(dialog.Table().State(), platform::dsEdit);
    EXPECT_TRUE(dialog.Table().FieldByName("DGE").AsBoolean());
    ClickIn(dialog, "btApply");
    dialog.hide();
}

// (1094-C row, client and members -> the transmittal's elements): each
// case's file validates against the schema and holds, or leaves out, what
// its row says.
TEST_F(Aca1095CFilingTest, The1094CRowBecomesTheTransmittalsElements) {
    TTaxChild& form = OpenWithJane();
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    // These D columns describe the designated government entity. They are filled from the start,
    // so whether the entity appears in a file depends on the DGE tick alone.
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"DName1", "COUNTY OF TRAVIS"}, {"DEIN", "742345678"}, {"DStreet1", "700 LAVACA ST"},
             {"DCity", "AUSTIN"}, {"DState", "TX"}, {"DZip", "78701"}, {"DFirstName", "ROY"},
             {"DLastName", "KING"}, {"DTelephone", "5125550100"}})
        client.FieldByName(field).SetAsString(value);
    client.Post();
    zod::TZODTable& group = dm_->ALEGroup();
    if (!group.Active()) group.Open();
    // The two members are there in all the cases, so their absence from a file is due to its row.
    // The second EIN has a leading zero, which the file must keep.
    for (const auto& [name, ein, average] : {std::tuple{"NORTH CO", "123456789", 40}, std::tuple{"WEST CO", "023456789", 9}}) {
        group.Append();
        group.FieldByName("ClientID").SetAsString(kClient);
        group.FieldByName("Name1").SetAsString(name);
        group.FieldByName("TIN").SetAsString(ein);
        group.FieldByName("MFTE").SetAsInteger(average);
        group.Post();
    }
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> row;  // column, value (Booleans 0/1)
        bool sign;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // A column that a case does not name keeps the value of the case before. The first one ticks
    // MGroup and still expects no group, since the group is told only in an authoritative
    // transmittal; the last still has MGroup set and just adds the entity.
    const std::vector<Case> cases = {
        {"not authoritative", {{"ATran", 0}, {"MGroup", 1}, {"DGE", 0}}, false,
         {"<AuthoritativeTransmittalInd>0</AuthoritativeTransmittalInd>"},
         {"TotalForm1095CALEMemberCnt", "ALEMemberInformationGrp", "OtherALEMembersGrp", "GovtEntityEmployerInfoGrp",
          "JuratSignaturePIN"}},
        {"authoritative, no group", {{"ATran", 1}, {"TotalALE", 3}, {"MGroup", 0}, {"JTDMECY", 1}, {"JTDFTC", 250}},
         false,
         {"<TotalForm1095CALEMemberCnt>3</TotalForm1095CALEMemberCnt>",
          "<AggregatedGroupMemberCd>2</AggregatedGroupMemberCd>", "YearlyALEMemberDetail",
          "<ALEMemberFTECnt>250</ALEMemberFTECnt>"},
         {"OtherALEMembersGrp", "NORTH CO"}},
        {"group member, signed", {{"ATran", 1}, {"TotalALE", 3}, {"MGroup", 1}, {"QOM", 1}}, true,
         {"<AggregatedGroupMemberCd>1</AggregatedGroupMemberCd>", "OtherALEMembersGrp", "NORTH CO", "WEST CO",
          "<irs:EIN>023456789</irs:EIN>", "<QualifyingOfferMethodInd>1</QualifyingOfferMethodInd>",
          "<JuratSignaturePIN>22222</JuratSignaturePIN>"},
         {}},
        {"designated entity", {{"ATran", 0}, {"DGE", 1}}, false, {"GovtEntityEmployerInfoGrp", "COUNTY OF TRAVIS"},
         {"TotalForm1095CALEMemberCnt"}},
    };
    for (const Case& c : cases) {
        // The folder is emptied before each case, so the one file found afterwards is this case's.
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            std::filesystem::remove(entry.path());
        zod::TZODTable& row = forms::aca::Form1094COptionsOf(form).Table();
        row.Edit();
        for (const auto& [column, value] : c.row) {
            platform::TField& field = row.FieldByName(column);
            // Case values are plain integers, so the column's type decides whether 1 is stored as
            // a true or as a number.
            if (field.DataType() == platform::ftBoolean) field.SetAsBoolean(value != 0);
            else field.SetAsInteger(value);
        }
        row.Post();
        // Set for each case, so the signed case does not carry over to the next. The PIN is
        // expected in the signed file and must be absent from the first, unsigned one.
        signNext_ = c.sign;
        ExpectReady();
        PressCtrlE(form, [&](Tfm1094COptions& dialog) { ClickIn(dialog, "btOK"); });
        EXPECT_NO_THROW(dialogs_.Verify()) << c.name;
        ASSERT_EQ(Files().size(), 1U) << c.name;
        const std::string text = FilingReadAll(Files().front());
        // Each file must pass the schema as a whole, since the searches below only look for pieces
        // of text and say nothing of their place.
        EXPECT_EQ(Validate(text), std::vector<std::string>{}) << c.name;
        for (const char* wanted : c.present) EXPECT_NE(text.find(wanted), std::string::npos) << c.name << ": " << wanted;
        for (const char* unwanted : c.absent)
            EXPECT_EQ(text.find(unwanted), std::string::npos) << c.name << ": " << unwanted;
    }
}

// Whether the caption `name` of `dialog` shows in red.
bool ShowsRed(QWidget& dialog, const std::string& name) {
    auto* caption = dialog.findChild<QWidget*>(platform::ui::ToQString(name));
    // Thrown because a function that returns a value cannot use the fatal assertions, and a plain
    // false would hide a misspelled name.
    if (caption == nullptr) throw std::logic_error("no caption " + name);
    return caption->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

bool ShowsMarked(QWidget& dialog, const char* name) {
    auto* caption = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    if (caption == nullptr) throw std::logic_error(std::string("no caption ") + name);
    // Both are asked for: a caption that is bold or underlined alone does not count as marked.
    return caption->font().bold() && caption->font().underline();
}

TEST_F(Aca1095CFilingTest, TheFocusPaintsTheCaptionsOfItsGroupRowAndColumnRed) {
    OpenWithJane();
    // All of these captions are looked at for every control. This also catches one that stays red
    // after the focus has moved on.
    const std::vector<std::string> captions = {"gbCorrected", "gbDGE",  "cbATran", "gbMGroup", "gbCertifications",
                                               "pnJTD",       "pnMar",  "pnJan",   "pnDec",    "pnJul",
                                               "lbMEC",       "lbFTC",  "lbTEC",   "lbAGI"};
    // The last two flags are for the captions over the yes and no columns. For cbMarMECN the row
    // pnMar and the column lbMEC are red, lbMECN is marked and lbMECY is not.
    const struct {
        const char* control;
        int page;
        std::vector<std::string> red;
        bool yes;
        bool no;
    } cases[] = {
        {"cbCorrected", 0, {"gbCorrected"}, false, false},
        {"cbDGE", 0, {"gbDGE"}, false, false},
        {"cbATran", 0, {"cbATran"}, false, false},
        {"cbMGroup", 1, {"gbMGroup"}, false, false},
        {"cbOM98", 1, {"gbCertifications"}, false, false},
        {"cbJTDMECY", 2, {"pnJTD", "lbMEC"}, true, false},
        {"cbMarMECN", 2, {"pnMar", "lbMEC"}, false, true},
        {"edJanFTC", 2, {"pnJan", "lbFTC"}, false, false},
        {"edDecTEC", 2, {"pnDec", "lbTEC"}, false, false},
        {"cbJulAGI", 2, {"pnJul", "lbAGI"}, false, false},
        // Outside every group: nothing red.
        {"btApply", 0, {}, false, false},
    };
    Choose1094COptions([&](Tfm1094COptions& dialog) {
        auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.control);
            pages->setCurrentIndex(c.page);
            QApplication::processEvents();
            auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(c.control));
            ASSERT_NE(control, nullptr);
            // Some of these boxes may be disabled by the state of the row, and a disabled widget
            // cannot take the focus.
            control->setEnabled(true);
            control->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            // Checked first, as the colours say nothing if the focus went elsewhere.
            ASSERT_EQ(QApplication::focusWidget(), control);
            for (const std::string& caption : captions) {
                const bool expected = std::find(c.red.begin(), c.red.end(), caption) != c.red.end();
                EXPECT_EQ(ShowsRed(dialog, caption), expected) << caption;
            }
            EXPECT_EQ(ShowsMarked(dialog, "lbMECY"), c.yes);
            EXPECT_EQ(ShowsMarked(dialog, "lbMECN"), c.no);
            if (std::string_view(c.control) == "edJanFTC")
                shell::testing::ExpectWindowLooksRight(dialog, "aca_1094C_options_focus_cue");
        }
        // A click on a month's caption takes the focus to its first box.
        pages->setCurrentIndex(2);
        QApplication::processEvents();
        auto* april = dialog.findChild<QLabel*>(QStringLiteral("pnApr"));
        ASSERT_NE(april, nullptr);
        // Labels do not keep the focus themselves, so the click has to lead to the yes box of
        // April, and the cue follows as it would with the Tab key.
        QTest::mouseClick(april, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QWidget*>(QStringLiteral("cbAprMECY")));
        EXPECT_TRUE(ShowsRed(dialog, "pnApr"));
        ClickIn(dialog, "btCancel");
    });
}

TEST_F(Aca1095CFilingTest, EnterMovesOnAsTabOnlyWhileThePreferenceSaysSo) {
    OpenWithJane();
    // Both settings run over the same client, so the second round finds the 250 that the first one
    // stored.
    for (const bool enterIsTab : {true, false}) {
        SCOPED_TRACE(enterIsTab);
        // Set before the dialog is opened, so each round shows the dialog under its own setting.
        program_.PrefEnterIsTab = enterIsTab;
        Choose1094COptions([&](Tfm1094COptions& dialog) {
            dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
            QApplication::processEvents();
            auto* fullTime = dialog.findChild<QLineEdit*>(QStringLiteral("edJTDFTC"));
            ASSERT_NE(fullTime, nullptr);
            // Getting the focus by Tab selects the text of a line edit. In the second round the
            // typed 250 therefore replaces the stored one and does not make it longer.
            fullTime->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(fullTime, QStringLiteral("250"));
            QTest::keyClick(fullTime, Qt::Key_Return);
            QApplication::processEvents();
            // Under either setting Enter must not press a button of the dialog and close it.
            EXPECT_TRUE(dialog.isVisible());
            QWidget* next = dialog.findChild<QWidget*>(QStringLiteral("edJTDTEC"));
            if (enterIsTab) EXPECT_EQ(QApplication::focusWidget(), next);
            else EXPECT_EQ(QApplication::focusWidget(), fullTime);
            ClickIn(dialog, "btApply");
            EXPECT_EQ(dialog.Table().FieldByName("JTDFTC").AsInteger(), 250);
            ClickIn(dialog, "btCancel");
        });
    }
}

TEST_F(Aca1095CFilingTest, InstructionsOpenTheFormsIrsInstructions) {
    OpenWithJane();
    // The instructions are kept in a folder for each tax year beneath the program's own.
    const std::string folder = program_.AppFolder + "/INSTRUCTIONS/" + std::string(quillory::kTaxYear);
    const std::string path = folder + "/1095-C.PDF";
    // Missing: the dialog names the file and stays.
    dialogs_.ExpectMessageBox("File not found: \r\n" + path, "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    Choose1094COptions([&](Tfm1094COptions& dialog) {
        auto* help = dialog.findChild<QPushButton*>(QStringLiteral("bHelp"));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->text(), QStringLiteral("Instructions"));
        ASSERT_TRUE(help->isEnabled());
        ClickIn(dialog, "bHelp");
        EXPECT_TRUE(dialog.isVisible());
        // Verified before the file is made, so the message is known to belong to the first click.
        EXPECT_NO_THROW(dialogs_.Verify());
        std::filesystem::create_directories(folder);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the next click. Its contents do not matter here, as the launcher only records the
        // request.
        std::ofstream(path) << "%PDF-1.4\n";
        // Earlier requests are dropped, so the comparison shows that the click opened this one
        // document and nothing else.
        launcher_.Clear();
        ClickIn(dialog, "bHelp");
        EXPECT_EQ(launcher_.Requests(), (std::vector<std::string>{"OpenDocument(" + path + ")"}));
        ClickIn(dialog, "btCancel");
    });
}

} // namespace
} // namespace formkit::testing
