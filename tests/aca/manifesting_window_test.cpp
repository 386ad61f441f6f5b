// Tests of the transmission management window driven as a person drives
// it, over a real year database with client C001 active and the ACA
// transmitter BB123: Create Manifest through the options dialog (the
// rename, the manifest beside the file, the row, the message, Copy UTID),
// its refusals by row state, the replacement candidates of the row's own
// client and year, the receipt ID's format, case and uniqueness, the
// status dialog and its reset, the delete guard, Purge Rejects with a
// receipt ID no statement may take as text of its own, the export, and
// pictures of the window with rows in each state and of its dialogs.
#include "aca/enter_status_dialog.h"
#include "aca/manifest_detail_dialog.h"
#include "aca/manifesting_window.h"
#include "aca/transmission_grid_model.h"
#include "datamodel/aca_file_names.h"
#include "tests/forms/aca/aca_dialog_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace aca {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;

// Drives the window through its real buttons and actions, with the database and files real and the
// outside world replaced by recorders. A test adds log rows straight to the table, makes one
// current with Select, scripts the boxes it expects, queues its steps for a modal dialog with
// WhenShown, and then clicks. The order matters, because the click does not return until the modal
// dialog has closed. Results are read back from the table, the folder and the recorded calls. This
// text is a transmittal of original returns: its CorrectedInd values are all 0.
const std::string kOriginals = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SubmissionId>1</SubmissionId>\r\n"
                               "<CorrectedInd>0</CorrectedInd>\r\n<RecordId>1</RecordId>\r\n"
                               "<CorrectedInd>0</CorrectedInd>\r\n<RecordId>2</RecordId>\r\n"
                               "<CorrectedInd>0</CorrectedInd>\r\n";

std::string ReadAll(const std::string& path) {
    // Binary, so that the CR LF line ends the tests compare are not changed on reading.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds to the dialog fixture a transmitter record, an AIR folder and helpers for log rows. What
// the window sends to the clipboard, the file opener and the AIR page lands in the members below,
// where a test can compare it.
class ManifestingWindowTest : public forms::aca::testing::AcaDialogTest<TfmManifesting> {
protected:
    std::unique_ptr<TfmManifesting> MakeDialog(shell::TqlMain& main) override {
        // The window gets the fixture's own data module, clock and dialogs, so a row added by a
        // test, or a time taken from clock_, is the one the window works with. Designated
        // initializers must keep the order in which the fields are declared. The callbacks capture
        // this and write to the fixture's members.
        ManifestingServices services{
            .DataModule = *dm_,
            .Program = program_,
            .Dialogs = dialogs_,
            .Clock = clock_,
            .MainWindow = main,
            .AcaFilingMode = "P",
            .CopyToClipboard = [this](std::string_view text) { clipboard_ = text; },
            .OpenFile =
                [this](const std::string& path) {
                    opened_.push_back(path);
                    return true;
                },
            .OpenAirPage =
                [this](std::string_view mode, bool keep) {
                    // The flag becomes part of the text, so one comparison checks both the mode
                    // and whether the clipboard was to be kept: "P" and true give "P keeping the
                    // clipboard".
                    airPages_.push_back(std::string(mode) + (keep ? " keeping the clipboard" : ""));
                },
            .OpenAirProgramOverview = {},
            .OpenEfileInstructions = [this] { opened_.push_back("e-file instructions"); },
            .OpenCorrectionInstructions = [this] { opened_.push_back("correction instructions"); },
            .ExploreFolder = {},
            .Commands = {},
            .RememberAirFolder = [this](std::string_view folder) { rememberedFolders_.emplace_back(folder); },
        };
        return std::make_unique<TfmManifesting>(std::move(services), &main);
    }
    void SetUp() override {
        // First, since the lines below already use what the base fixture sets up, such as the data
        // module and the program settings.
        AcaDialogTest::SetUp();
        // The trailing slash is needed: paths are built by plain joining, as in air_ + "p.xml",
        // and the same text is stored as a row's FilePath.
        air_ = program_.AirFolder + "/";
        std::filesystem::create_directories(air_);
        zod::TZODTable& transmitter = dm_->ACATransmitter();
        if (!transmitter.Active()) transmitter.Open();
        // Edits the record if there is one and appends only to an empty table, so that no second
        // transmitter record comes into being.
        if (transmitter.IsEmpty())
            transmitter.Append();
        else
            transmitter.Edit();
        for (const auto& [column, value] : std::map<std::string, std::string>{
                 {"EIN", "123456789"}, {"TCC", "BB123"}, {"Name1", "Harbor Foods Inc"}, {"Address1", "1 Pier Rd"},
                 {"City", "Portland"}, {"State", "ME"}, {"Zip", "04101"}, {"FName", "Ann"}, {"LName", "Lee"},
                 {"Telephone", "2075550100"}})
            transmitter.FieldByName(column).SetAsString(value);
        transmitter.Post();
    }

    // A log row of C001 for 2024 form C in production, with `values`
    // replacing those; a file of `content` when the name is given one.
    int AddRow(const std::map<std::string, std::string>& values, const std::string& content = {}) {
        // The defaults describe a row not yet manifested: it has no TCC, transmission type,
        // receipt ID or status. Tests add those columns to bring a row into a later state.
        std::map<std::string, std::string> row{{"Id", "C001"},       {"TaxYear", "2024"}, {"FormType", "1094/1095C"},
                                               {"FilePath", air_},   {"FType", "P"},      {"TotalPayees", "2"},
                                               {"TotalPayers", "1"}, {"FileSpec", "C001_1095-C_2024.xml"}};
        // Assigning by key lets a test's value win over the default, and adds the columns that
        // have no default.
        for (const auto& [column, value] : values) row[column] = value;
        zod::TZODTable& table = dm_->Transmissions();
        if (!table.Active()) table.Open();
        table.Append();
        for (const auto& [column, value] : row) table.FieldByName(column).SetAsString(value);
        table.Post();
        // The counter is read after the post, while the new record is still current. Tests keep it
        // as the row's identity because Create Manifest changes the file name.
        const int counter = table.FieldByName("Counter").AsInteger();
        // Without content no file is written, which is how a test gets a row whose file is gone.
        // FilePath has to end in a slash and its folder has to exist.
        if (!content.empty()) std::ofstream(row["FilePath"] + row["FileSpec"], std::ios::binary) << content;
        return counter;
    }
    std::string Value(int counter, const char* column) {
        zod::TZODTable& table = dm_->Transmissions();
        if (!table.Active()) table.Open();
        // Refreshed so that the test reads what the window stored, not an earlier state of the
        // table. The call moves the table's cursor to the row it looks for.
        table.Refresh();
        // The marker tells a deleted row from a blank column, which reads as an empty string.
        if (!table.Locate("Counter", platform::Variant::FromInteger(counter), {})) return "<gone>";
        return table.FieldByName(column).AsString();
    }
    // Shows the window with `counter` current.
    void Select(int counter) {
        if (!dialog_->isVisible()) Show();
        // Rows are appended behind the window's back, so its grid has to read them again before
        // the counter can be found.
        dialog_->RefreshRows();
        const int row = dialog_->Grid().RowOfCounter(counter);
        // A fatal assertion leaves only this helper; the test itself goes on with whatever row was
        // current.
        ASSERT_GE(row, 0) << counter;
        auto& grid = Child<QTableView>("MGrid");
        grid.setCurrentIndex(dialog_->Grid().index(row, 0));
    }
    // Runs `inside` on the modal dialog of type T once it shows.
    template <typename T>
    void WhenShown(std::function<void(T&)> inside) {
        // Call this before the click that opens the dialog. The timer waits in the event queue
        // until the dialog's own event loop runs, and fires there, while the click is still
        // blocked. The steps are copied into the callback, so the caller's function object need
        // not live that long.
        QTimer::singleShot(0, dialog_.get(), [inside] {
            // The cast also catches a dialog of another type, such as one shown by an unexpected
            // path.
            auto* shown = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (shown == nullptr) {
                ADD_FAILURE() << "the dialog did not show";
                // Without closing it the modal loop would never end, and the test would hang
                // instead of failing.
                if (QApplication::activeModalWidget() != nullptr) QApplication::activeModalWidget()->close();
                return;
            }
            // Mouse clicks and visibility checks in the steps need a window that is really on the
            // screen.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
            inside(*shown);
            // A dialog the steps left open ends here, so that the test goes on.
            if (shown->isVisible()) shown->reject();
        });
    }
    // Static, so that the steps can be lambdas without a capture. The lookup takes a button of any
    // kind by object name, and a missing one is reported by that name.
    static void ClickIn(QWidget& window, const char* name) {
        auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Trigger(const char* action) {
        // Triggers the action itself, so the popup menu that holds it need not be opened.
        auto* found = dialog_->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    void ExpectBox(const std::string& text, const std::string& caption, DialogButtons buttons, DialogIcon icon,
                   DialogResult answer = DialogResult::Ok) {
        // Queues the box along with its answer; a test calls Verify to check that the scripted
        // boxes were shown.
        dialogs_.ExpectMessageBox(text, caption, buttons, icon, answer);
    }
    void ExpectErrorAbort(const std::string& text) {
        // The form in which the window reports work that was broken off: an error box with a
        // single OK, compared as a whole.
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Error, text, DialogButtons::Ok), DialogResult::Ok);
    }

    std::string air_;
    // Holds the last copied text only, so each check has to come before the next command that
    // copies.
    std::string clipboard_;
    std::vector<std::string> opened_;
    std::vector<std::string> airPages_;
    std::vector<std::string> rememberedFolders_;
};

TEST_F(ManifestingWindowTest, CreateManifestRenamesWritesBesideUpdatesTheRowAndCopiesTheUtid) {
    const int counter = AddRow({}, kOriginals);
    // The name contains the time to the millisecond, so the test relies on the window reading the
    // same time from the shared clock as this line does.
    const std::string newName = datamodel::RequestFileName(clock_, "1094/1095C", "BB123");
    const std::string manifestName = datamodel::ManifestFileName(newName);
    // Taken now because the file is no longer under this name after the click.
    const std::string digest = datamodel::FileSHA256(air_ + "C001_1095-C_2024.xml");
    Select(counter);
    ExpectBox("Manifest File:\r\n" + manifestName + "\r\n\r\nForm File:\r\n" + newName + "\r\n\r\nIn Folder:\r\n" + air_ +
                  "\r\n\r\nare ready for uploading to IRS AIR UI Channel (Production).",
              "Manifest Created", DialogButtons::Ok, DialogIcon::Information);
    // The steps run during the click further down. The message box scripted above belongs to the
    // time after this dialog has closed.
    WhenShown<TfmManifestDetail>([](TfmManifestDetail& detail) {
        EXPECT_EQ(FromQString(detail.windowTitle()), "Manifest Options ");
        EXPECT_EQ(FromQString(detail.findChild<QGroupBox*>(QStringLiteral("gbTransmittal"))->title()),
                  " Transmittal:  C001_1095-C_2024.xml ");
        EXPECT_EQ(FromQString(detail.findChild<QLabel*>(QStringLiteral("pnSoftwareID"))->text()), "24A0041871 (P)");
        EXPECT_TRUE(detail.findChild<QRadioButton*>(QStringLiteral("rbOriginals"))->isChecked());
        // The file holds no corrected return, so Corrections cannot be chosen. Replacement stays
        // open although the log has no rejected row yet.
        EXPECT_FALSE(detail.findChild<QRadioButton*>(QStringLiteral("rbCorrections"))->isEnabled());
        EXPECT_TRUE(detail.findChild<QRadioButton*>(QStringLiteral("rbReplacement"))->isEnabled());
        shell::testing::SaveWindowPicture(detail, "ManifestOptions");
        ClickIn(detail, "btCreateManifest");
    });
    // Blocks through the options dialog and the final message; the row and files are in their end
    // state when it returns.
    Click("btManifest");

    EXPECT_EQ(Value(counter, "FileSpec"), newName);
    EXPECT_EQ(Value(counter, "TType"), "O");
    EXPECT_EQ(Value(counter, "TCC"), "BB123");
    EXPECT_EQ(Value(counter, "SHA256CheckSum"), digest);
    // A new manifest starts without receipt ID and status; both are entered later, once the file
    // has been uploaded.
    EXPECT_EQ(Value(counter, "ReceiptID"), "");
    EXPECT_EQ(Value(counter, "TStatus"), "");
    // The stored size is the byte count of the file, which AddRow wrote in binary mode, so it
    // equals the length of the string.
    EXPECT_EQ(Value(counter, "FileSize"), std::to_string(kOriginals.size()));
    const std::string guid = Value(counter, "UUID");
    EXPECT_EQ(guid.size(), 36U);
    EXPECT_FALSE(std::filesystem::exists(air_ + "C001_1095-C_2024.xml"));
    EXPECT_TRUE(std::filesystem::exists(air_ + newName));
    const std::string manifest = ReadAll(air_ + manifestName);
    EXPECT_NE(manifest.find("<DocumentSystemFileNm>" + newName + "</DocumentSystemFileNm>"), std::string::npos);
    EXPECT_NE(manifest.find("<irs:ChecksumAugmentationNum>" + digest + "</irs:ChecksumAugmentationNum>"),
              std::string::npos);
    // Creating the manifest leaves the manifest's full path on the clipboard. It has to be checked
    // here, since Copy UTID replaces it.
    EXPECT_EQ(clipboard_, air_ + manifestName);

    Trigger("popMenuCopyUTID");
    // The transmission ID is put together from the row's UUID and TCC, and must match the form
    // written to the manifest: 36 characters and a tail of 15.
    EXPECT_EQ(clipboard_, guid + ":SYS12:BB123::T");
    EXPECT_EQ(clipboard_.size(), 51U);
}

TEST_F(ManifestingWindowTest, CreateManifestRefusesRowsByState) {
    // One refused row: its columns, the content of its file, and the text and icon of the box that
    // must appear. The box's caption is the row's file name.
    struct Case {
        std::map<std::string, std::string> values;
        std::string content;
        std::string text;
        DialogIcon icon;
    };
    const std::string head = "Unable to Manifest!\r\n\r\n";
    // The status decides first: A is refused as accepted, and R gives a text that depends on the
    // row, for a test file, a correction or an original. A receipt ID without status is refused as
    // well. The last case has no TCC and is stopped by its file, whose CorrectedInd values are 0
    // and 1.
    const Case cases[] = {
        {{{"FileSpec", "a.xml"}, {"TCC", "BB123"}, {"ReceiptID", "1094C-24-00000001"}, {"TStatus", "A"}},
         kOriginals, head + "Transmission already accepted.", DialogIcon::Information},
        {{{"FileSpec", "b.xml"}, {"TCC", "BB123"}, {"ReceiptID", "AATS1094C-24-00000002"}, {"TStatus", "R"},
          {"FType", "T"}},
         kOriginals, head + "A new TEST is required.", DialogIcon::Warning},
        {{{"FileSpec", "c.xml"}, {"TCC", "BB123"}, {"ReceiptID", "1094C-24-00000003"}, {"TStatus", "R"},
          {"TType", "C"}},
         kOriginals, head + "A modified CORRECTION file is required.", DialogIcon::Warning},
        {{{"FileSpec", "d.xml"}, {"TCC", "BB123"}, {"ReceiptID", "1094C-24-00000004"}, {"TStatus", "R"},
          {"TType", "O"}},
         kOriginals, head + "A Replacement may be required.", DialogIcon::Warning},
        {{{"FileSpec", "e.xml"}, {"TCC", "BB123"}, {"ReceiptID", "1094C-24-00000005"}}, kOriginals,
         head + "A Receipt ID has been assigned!", DialogIcon::Information},
        {{{"FileSpec", "f.xml"}},
         "<SubmissionId>1</SubmissionId>\r\n<RecordId>1</RecordId>\r\n<CorrectedInd>0</CorrectedInd>\r\n"
         "<RecordId>2</RecordId>\r\n<CorrectedInd>1</CorrectedInd>\r\n",
         "Unable to Manifest!\r\nTransmittal contains both Corrections and Originals.", DialogIcon::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows stay in the log from one case to the next, so each case has its own file name
        // and receipt ID.
        const int counter = AddRow(c.values, c.content);
        Select(counter);
        ExpectBox(c.text, c.values.at("FileSpec"), DialogButtons::Ok, c.icon);
        Click("btManifest");
        dialogs_.Verify();
        // An unchanged name shows that the refusal came before the rename.
        EXPECT_EQ(Value(counter, "FileSpec"), c.values.at("FileSpec"));
    }
    // A row whose file is gone.
    const int gone = AddRow({{"FileSpec", "gone.xml"}});
    Select(gone);
    ExpectErrorAbort("File not found: \r\n\r\n" + air_ + "gone.xml.");
    Click("btManifest");
}

TEST_F(ManifestingWindowTest, ReplacementsOfferOnlyTheRowsOwnClientAndYear) {
    // Adds a rejected original that differs from the others in client, year and receipt ID only,
    // so that just these can decide whether it is offered.
    const auto rejected = [this](const char* id, const char* year, const char* receipt) {
        AddRow({{"Id", id},
                {"TaxYear", year},
                {"FileSpec", std::string(receipt) + ".xml"},
                {"TCC", "BB123"},
                {"TType", "O"},
                {"TStatus", "R"},
                {"ReceiptID", receipt}});
    };
    rejected("C001", "2024", "1094C-24-00000011");
    rejected("C002", "2024", "1094C-24-00000012");
    rejected("C001", "2023", "1094C-23-00000013");
    rejected("C001", "2024", "1094C-24-00000014");
    // An accepted replacement of the last one: it cannot be replaced again.
    AddRow({{"FileSpec", "r.xml"}, {"TCC", "BB123"}, {"TType", "R"}, {"TStatus", "A"},
            {"ReceiptID", "1094C-24-00000015"}, {"OReceiptID", "1094C-24-00000014"}});
    const int counter = AddRow({{"FileSpec", "new.xml"}}, kOriginals);
    Select(counter);
    WhenShown<TfmManifestDetail>([](TfmManifestDetail& detail) {
        // Of four rejected rows one is left: 12 belongs to client C002, 13 to the year 2023, and
        // 14 already has an accepted replacement.
        EXPECT_EQ(detail.OriginalReceiptIds(), std::vector<std::string>{"1094C-24-00000011"});
        ClickIn(detail, "btCancel");
    });
    Click("btManifest");
    // Cancel must leave the row alone, as the new name would otherwise show here.
    EXPECT_EQ(Value(counter, "FileSpec"), "new.xml");
}

TEST_F(ManifestingWindowTest, ReceiptIdsAreCheckedStoredUpperCaseAndUnique) {
    // Two manifested test rows, to try one receipt ID on both, and a third row that has not been
    // manifested.
    const int test = AddRow({{"FileSpec", "t.xml"}, {"FType", "T"}, {"TCC", "BB123"}, {"TType", "O"}});
    const int other = AddRow({{"FileSpec", "u.xml"}, {"FType", "T"}, {"TCC", "BB123"}, {"TType", "O"}});
    const int added = AddRow({{"FileSpec", "v.xml"}});
    const std::string prompt = "Format = AATS1094C-YY-XXXXXXXX";

    Select(added);
    // Without a TCC the row was never manifested, so there is no transmission a receipt ID could
    // belong to.
    EXPECT_FALSE(Child<QToolButton>("btReceiptID").isEnabled());

    Select(test);
    // The first entry has seven digits after the year where eight are needed, so the box comes
    // back offering it in upper case. The second has eight and is stored without its surrounding
    // blanks.
    dialogs_.ExpectText("Enter Receipt ID", prompt, "", std::string("aats1094c-24-0001234"));
    dialogs_.ExpectText("Enter Receipt ID", prompt, "AATS1094C-24-0001234", std::string(" aats1094c-24-00012345 "));
    Click("btReceiptID");
    dialogs_.Verify();
    EXPECT_EQ(Value(test, "ReceiptID"), "AATS1094C-24-00012345");

    // The same ID on another row is refused after the format check.
    Select(other);
    // Correct in format, so that the refusal can come only from the other row that holds the ID.
    dialogs_.ExpectText("Enter Receipt ID", prompt, "", std::string("AATS1094C-24-00012345"));
    ExpectBox("Receipt ID \"AATS1094C-24-00012345\" has already been assigned!", "Unable to enter Receipt ID!",
              DialogButtons::Ok, DialogIcon::Warning);
    Click("btReceiptID");
    dialogs_.Verify();
    EXPECT_EQ(Value(other, "ReceiptID"), "");

    // Replacing asks first; Cancel in the box ends without change.
    Select(test);
    ExpectBox("Receipt ID \"AATS1094C-24-00012345\" has already been assigned!\r\n\r\nDo you want to replace?", "t.xml",
              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    // An answer of nullopt stands for Cancel in the input box, as opposed to an empty text, which
    // asks for deletion.
    dialogs_.ExpectText("Enter Receipt ID", prompt, "AATS1094C-24-00012345", std::nullopt);
    Click("btReceiptID");
    dialogs_.Verify();
    EXPECT_EQ(Value(test, "ReceiptID"), "AATS1094C-24-00012345");

    // An emptied ID asks before deleting; No counts as an invalid entry.
    const auto confirmDelete = [this](DialogResult answer) {
        // Scripted twice with different answers: No leads back to the input box, Yes deletes the
        // ID.
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                        "Okay to delete\r\nReceipt ID AATS1094C-24-00012345?", DialogButtons::YesNo),
            answer);
    };
    ExpectBox("Receipt ID \"AATS1094C-24-00012345\" has already been assigned!\r\n\r\nDo you want to replace?", "t.xml",
              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    // A single blank counts as empty after trimming. Since the deletion is then declined, the box
    // returns with an empty field, not with the old ID.
    dialogs_.ExpectText("Enter Receipt ID", prompt, "AATS1094C-24-00012345", std::string(" "));
    confirmDelete(DialogResult::No);
    dialogs_.ExpectText("Enter Receipt ID", prompt, "", std::string(""));
    confirmDelete(DialogResult::Yes);
    Click("btReceiptID");
    dialogs_.Verify();
    EXPECT_EQ(Value(test, "ReceiptID"), "");
}

TEST_F(ManifestingWindowTest, StatusIsEnteredInItsDialogAndResetOnRequest) {
    const int counter = AddRow({{"FileSpec", "s.xml"}, {"TCC", "BB123"}, {"TType", "O"},
                                {"ReceiptID", "1094C-24-00012345"}});
    Select(counter);
    // A receipt ID without a status is what makes Check Status useful: there is something to ask
    // about and no answer yet.
    EXPECT_TRUE(Child<QToolButton>("btCheckStatus").isEnabled());
    WhenShown<TfmEnterStatus>([](TfmEnterStatus& status) {
        EXPECT_EQ(FromQString(status.windowTitle()), "Enter Transmission Status");
        auto* submit = status.findChild<QPushButton*>(QStringLiteral("bSubmit"));
        // Nothing is chosen at first, so there is nothing to submit.
        EXPECT_FALSE(submit->isEnabled());
        status.findChild<QRadioButton*>(QStringLiteral("rbStatus1"))->click();
        EXPECT_TRUE(submit->isEnabled());
        EXPECT_TRUE(status.findChild<QLabel*>(QStringLiteral("lbReminder"))->isVisible());
        EXPECT_EQ(FromQString(status.findChild<QLabel*>(QStringLiteral("lbReminder"))->text()),
                  "Be sure to download the Acknowledgment to the folder shown above.");
        shell::testing::SaveWindowPicture(status, "EnterTransmissionStatus");
        // A click on the picture clears the choice.
        status.ClearChoice();
        // Clearing must disable Submit again, or an empty choice could be stored as a status. The
        // choice is then made once more for the actual submit.
        EXPECT_FALSE(submit->isEnabled());
        status.findChild<QRadioButton*>(QStringLiteral("rbStatus1"))->click();
        ClickIn(status, "bSubmit");
    });
    // Shown after the status dialog has closed. Answering No keeps the instructions from being
    // opened.
    ExpectBox("IRS expects you to correct all errors!\r\n\r\nDo you need correction processing instructions?",
              "Transmission ACCEPTED WITH ERRORS!", DialogButtons::YesNo, DialogIcon::Information, DialogResult::No);
    Click("btStatus");
    dialogs_.Verify();
    // The second button, rbStatus1, is stored as the letter E, accepted with errors.
    EXPECT_EQ(Value(counter, "TStatus"), "E");
    EXPECT_FALSE(Child<QToolButton>("btCheckStatus").isEnabled());

    // With a status set, the same button offers a reset instead of the dialog. No WhenShown is
    // queued here, as the status dialog must not open.
    ExpectBox("Status previously set to ACCEPTED WITH ERRORS!\r\n\r\nDo you want to reset?", "s.xml",
              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    Click("btStatus");
    dialogs_.Verify();
    EXPECT_EQ(Value(counter, "TStatus"), "");
    // Removing the status makes the row checkable again, so the button's state follows the row
    // without a new selection.
    EXPECT_TRUE(Child<QToolButton>("btCheckStatus").isEnabled());

    // Check Status copies the receipt ID and opens the AIR page of the
    // row's mode, keeping the clipboard.
    Click("btCheckStatus");
    EXPECT_EQ(clipboard_, "1094C-24-00012345");
    // The mode P comes from the row's FType. The page must keep the clipboard because the receipt
    // ID was copied there to be pasted into it.
    EXPECT_EQ(airPages_, std::vector<std::string>{"P keeping the clipboard"});
}

TEST_F(ManifestingWindowTest, ProductionRowWithReceiptIsNotDeleted) {
    const int counter =
        AddRow({{"FileSpec", "p.xml"}, {"TCC", "BB123"}, {"ReceiptID", "1094C-24-00012345"}}, kOriginals);
    Select(counter);
    // The general question comes first and is answered with OK; the refusal follows it, so
    // confirming does not get round the guard.
    dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                                               "Delete record?", DialogButtons::OkCancel),
                                   DialogResult::Ok);
    ExpectBox("A Receipt ID exists on transmittal\r\n\r\np.xml", "Production File Not Deleted!", DialogButtons::Ok,
              DialogIcon::Error);
    Click("nbDelete");
    dialogs_.Verify();
    EXPECT_EQ(Value(counter, "FileSpec"), "p.xml");
    // The guard has to act before the file is removed, not only before the row is.
    EXPECT_TRUE(std::filesystem::exists(air_ + "p.xml"));
}

TEST_F(ManifestingWindowTest, PurgeRejectsRemovesOnlyTheRowsTiedToTheOriginal) {
    // A receipt ID that a statement built by pasting would read as SQL.
    const std::string original = "X\") OR (\"1\"=\"1";
    // The current row for the purge. It names the original in OReceiptID, as the rejected
    // replacement does, and stays because it is the accepted one.
    const int accepted = AddRow({{"FileSpec", "acc.xml"}, {"TCC", "BB123"}, {"TType", "R"}, {"TStatus", "A"},
                                 {"ReceiptID", "1094C-24-00000021"}, {"OReceiptID", original}});
    // Tied to the accepted row by its own receipt ID.
    const int first = AddRow({{"FileSpec", "orig.xml"}, {"TCC", "BB123"}, {"TStatus", "R"}, {"ReceiptID", original}},
                             kOriginals);
    // Tied through OReceiptID: an earlier replacement of the same original, itself rejected.
    const int second = AddRow({{"FileSpec", "repl.xml"}, {"TCC", "BB123"}, {"TStatus", "R"},
                                {"ReceiptID", "1094C-24-00000022"}, {"OReceiptID", original}},
                               kOriginals);
    // Also rejected but with no link to the original. Pasted into a statement, the ID would make
    // the condition true for each row, and this one would be lost too.
    const int unrelated = AddRow({{"FileSpec", "other.xml"}, {"TCC", "BB123"}, {"TStatus", "R"},
                                  {"ReceiptID", "1094C-24-00000023"}},
                                 kOriginals);
    Select(accepted);
    Trigger("popMenuPurge");
    EXPECT_EQ(Value(first, "FileSpec"), "<gone>");
    EXPECT_EQ(Value(second, "FileSpec"), "<gone>");
    EXPECT_EQ(Value(unrelated, "FileSpec"), "other.xml");
    EXPECT_EQ(Value(accepted, "FileSpec"), "acc.xml");
    // The purge takes the transmittal files along with the rows.
    EXPECT_FALSE(std::filesystem::exists(air_ + "orig.xml"));
    EXPECT_FALSE(std::filesystem::exists(air_ + "repl.xml"));
    EXPECT_TRUE(std::filesystem::exists(air_ + "other.xml"));
}

TEST_F(ManifestingWindowTest, ExportWritesTheRowsShown) {
    const std::filesystem::path exportFolder = dataFolder_.Path() / "EXPORT";
    std::filesystem::create_directories(exportFolder);
    // Set before the window is first shown, since Select opens it only further down.
    program_.ExportFolder = exportFolder.string();
    const std::string path = exportFolder.string() + "/ACA_TRANSMITTALS.csv";
    AddRow({{"FileSpec", "one.xml"}, {"TCC", "BB123"}, {"TType", "O"}, {"TStatus", "A"},
            {"ReceiptID", "1094C-24-00000031"}});
    // The comma in the file name is there to force quoting in the CSV, and the zero payees to show
    // that 0 is written and not left blank.
    const int shown = AddRow({{"Id", "C002"}, {"FileSpec", "two, three.xml"}, {"TotalPayees", "0"}});
    Select(shown);
    // Hides the accepted row, so the export has something to leave out.
    Trigger("popMenuHide");
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                    "Transmittals will be exported to\r\n" + path + "\r\n\r\nOkay to proceed?",
                                    DialogButtons::YesNo),
        DialogResult::Yes);
    // The second box appears after the file has been written; the first asked for permission and
    // was answered with Yes.
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Information,
                                    "Transmittals successfully exported to\r\n" + path, DialogButtons::Ok),
        DialogResult::Ok);
    Click("btExport");
    dialogs_.Verify();
    // Only the C002 row appears, because the accepted one is hidden. Client name, type, receipt ID
    // and status are blank but keep their commas, so the columns stay in place.
    EXPECT_EQ(ReadAll(path), "ClientID,Client Name,Year,Form Type,Transmittal,Payees,Type,Receipt ID,Status\r\n"
                             "C002,,2024,1094/1095C,\"two, three.xml\",0,,,\r\n");
}

TEST_F(ManifestingWindowTest, ManifestOptionsRequireTheTransmitterAndFitTheRow) {
    // A transmitter without TCC: the first blank field in order is named by
    // its hint, and nothing is written.
    zod::TZODTable& transmitter = dm_->ACATransmitter();
    // Blanks the TCC that SetUp filled in, leaving the other transmitter fields as they are.
    transmitter.Edit();
    transmitter.FieldByName("TCC").SetAsString("");
    transmitter.Post();
    const int originals = AddRow({{"FileSpec", "o.xml"}}, kOriginals);
    Select(originals);
    WhenShown<TfmManifestDetail>([this](TfmManifestDetail& detail) {
        // Scripted inside the steps, just ahead of the click that causes it. The options dialog
        // stays open after the error, so the user can fill in the field.
        ExpectErrorAbort("Field \"ACA TCC\" requires input.");
        ClickIn(detail, "btCreateManifest");
        EXPECT_TRUE(detail.isVisible());
        ClickIn(detail, "btCancel");
    });
    Click("btManifest");
    dialogs_.Verify();
    EXPECT_EQ(Value(originals, "FileSpec"), "o.xml");
    // The row's TCC is written only together with a manifest, so it must still be blank.
    EXPECT_EQ(Value(originals, "TCC"), "");

    // A file of corrected returns offers only "Corrections ".
    const int corrections =
        AddRow({{"FileSpec", "c.xml"}}, "<SubmissionId>1</SubmissionId>\r\n<RecordId>1</RecordId>\r\n"
                                        "<CorrectedInd>1</CorrectedInd>\r\n");
    Select(corrections);
    WhenShown<TfmManifestDetail>([](TfmManifestDetail& detail) {
        EXPECT_EQ(FromQString(detail.findChild<QGroupBox*>(QStringLiteral("gbTransmittal"))->title()),
                  " Transmittal:  c.xml ");
        // One corrected return in the file and no original: the choice is made by the content and
        // the two other kinds are closed.
        EXPECT_TRUE(detail.findChild<QRadioButton*>(QStringLiteral("rbCorrections"))->isChecked());
        EXPECT_FALSE(detail.findChild<QRadioButton*>(QStringLiteral("rbOriginals"))->isEnabled());
        EXPECT_FALSE(detail.findChild<QRadioButton*>(QStringLiteral("rbReplacement"))->isEnabled());
        ClickIn(detail, "btCancel");
    });
    Click("btManifest");

    // A year without a software ID cannot be manifested.
    const int old = AddRow({{"FileSpec", "old.xml"}, {"TaxYear", "2014"}}, kOriginals);
    Select(old);
    WhenShown<TfmManifestDetail>([](TfmManifestDetail& detail) {
        EXPECT_EQ(FromQString(detail.findChild<QLabel*>(QStringLiteral("pnSoftwareID"))->text()), "N/A FOR 2014");
        // The button is disabled from the start, so the missing software ID is not left to be
        // found by an error after the click.
        EXPECT_FALSE(detail.findChild<QPushButton*>(QStringLiteral("btCreateManifest"))->isEnabled());
        ClickIn(detail, "btCancel");
    });
    Click("btManifest");
}

TEST_F(ManifestingWindowTest, PropertiesAndViewCommandsNameTheRowsFiles) {
    const int counter = AddRow({{"FileSpec", "view.xml"}, {"TimeStamp", "2025-01-15T14:30:05Z"}}, kOriginals);
    Select(counter);
    // Only the form file was written, so the box reports the manifest as not found. The last line
    // comes from the row's FType P.
    ExpectBox("File Folder: \r\n" + air_ + "\r\n\r\nManifest not found\r\n\r\nTime Stamp: 2025-01-15T14:30:05Z"
              "\r\n\r\nPRODUCTION",
              "view.xml", DialogButtons::Ok, DialogIcon::Information);
    Click("btProperties");
    dialogs_.Verify();
    Click("btView");
    // Compared before the manifest is asked for, so the list holds the transmittal alone.
    EXPECT_EQ(opened_, std::vector<std::string>{air_ + "view.xml"});
    // The manifest's name is worked out from the transmittal's: view.xml gives view_Manifest.xml
    // in the same folder.
    ExpectErrorAbort("Manifest not found: \r\n\r\n" + air_ + "view_Manifest.xml.");
    Click("btViewManifest");
}

TEST_F(ManifestingWindowTest, DeleteRemovesARowOfTheAirFolderWithItsFiles) {
    // A production row like the one the delete guard protects, but without a receipt ID, so it may
    // be deleted.
    const int counter = AddRow({{"FileSpec", "gone.xml"}, {"TCC", "BB123"}}, kOriginals);
    // Placed by hand under the name a manifest of gone.xml has, to see that it is removed along
    // with the form file.
    std::ofstream(air_ + "gone_Manifest.xml") << "<m/>";
    const int kept = AddRow({{"FileSpec", "kept.xml"}, {"TCC", "BB123"}, {"ReceiptID", "1094C-24-00000051"}});
    Select(counter);
    dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                                               "Delete record?", DialogButtons::OkCancel),
                                   DialogResult::Ok);
    Click("nbDelete");
    dialogs_.Verify();
    EXPECT_EQ(Value(counter, "FileSpec"), "<gone>");
    EXPECT_FALSE(std::filesystem::exists(air_ + "gone.xml"));
    EXPECT_FALSE(std::filesystem::exists(air_ + "gone_Manifest.xml"));

    // A double-click on a receipted row without status copies its receipt ID.
    Select(kept);
    auto& grid = Child<QTableView>("MGrid");
    // Mouse events of a Qt item view go to its viewport, so the cell is looked up in the
    // viewport's coordinates and clicked there. A real double-click starts with a single press,
    // hence the two calls.
    const QRect cell = grid.visualRect(grid.currentIndex());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(clipboard_, "1094C-24-00000051");
}

TEST_F(ManifestingWindowTest, GridShowsEachRowStateAndItsBands) {
    // One client with a single accepted row, and a second one with five rows in other states. That
    // makes two bands, and hiding the accepted row takes away the first band completely.
    AddRow({{"Id", "AAA"}, {"FileSpec", "accepted.xml"}, {"TCC", "BB123"}, {"TType", "O"}, {"TStatus", "A"},
            {"ReceiptID", "1094C-24-00000041"}});
    AddRow({{"Id", "BBB"}, {"FileSpec", "added.xml"}, {"TaxYear", "2023"}});
    AddRow({{"Id", "BBB"}, {"FileSpec", "manifested.xml"}, {"TCC", "BB123"}, {"TType", "C"}});
    AddRow({{"Id", "BBB"}, {"FileSpec", "receipted.xml"}, {"TCC", "BB123"}, {"TType", "O"},
            {"ReceiptID", "1094C-24-00000042"}});
    AddRow({{"Id", "BBB"}, {"FileSpec", "errors.xml"}, {"TCC", "BB123"}, {"TType", "O"}, {"TStatus", "E"},
            {"ReceiptID", "1094C-24-00000043"}, {"Notes", "fix ~"}});
    const int last = AddRow({{"Id", "BBB"}, {"FileSpec", "rejected.xml"}, {"TCC", "BB123"}, {"TType", "O"},
                             {"TStatus", "R"}, {"FType", "T"}, {"ReceiptID", "AATS1094C-24-00000044"}});
    // The row added last is made current, which also shows the window and loads the six rows.
    Select(last);
    TransmissionGridModel& grid = dialog_->Grid();
    ASSERT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.IdBands(), (std::vector<std::string>{"AAA", "BBB"}));
    // AAA is the first band (silver), BBB the second (plain).
    EXPECT_EQ(grid.Look(grid.RowOfCounter(grid.Rows()[0].Counter), 0).Background, kSilver);
    // The second band sets no background of its own, which is nullopt and not some other colour.
    EXPECT_EQ(grid.Look(1, 0).Background, std::nullopt);
    shell::testing::SaveWindowPicture(*dialog_, "ManifestManagementAndTesting");

    // Hiding the accepted AAA row makes BBB the first band.
    Trigger("popMenuHide");
    EXPECT_TRUE(dialog_->HidingAccepted());
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.IdBands(), std::vector<std::string>{"BBB"});
    // Bands are counted over the rows shown: BBB was second and plain, and turns silver once it is
    // the first.
    EXPECT_EQ(grid.Look(0, 0).Background, kSilver);
    Trigger("popMenuShow");
    // Show brings the row back, so hiding is a filter on the grid and does not touch the log.
    EXPECT_EQ(grid.rowCount(), 6);
}

// The ID of the current row as the grid shows it.
std::string CurrentId(TfmManifesting& window) {
    auto* grid = window.findChild<QTableView*>(QStringLiteral("MGrid"));
    if (!grid->currentIndex().isValid()) return "<none>";
    // The view's row number is used directly as an index into the model's rows, which works as
    // long as the view shows the model without a sorting layer between them.
    return window.Grid().Rows().at(static_cast<std::size_t>(grid->currentIndex().row())).Id;
}

TEST_F(ManifestingWindowTest, NavigatorMovesThroughTheGridAndTheSearchFindsAnId) {
    AddRow({{"Id", "AAA"}, {"FileSpec", "a.xml"}});
    AddRow({{"Id", "BBB1"}, {"FileSpec", "b.xml"}});
    const int newest = AddRow({{"Id", "BBB2"}, {"FileSpec", "c.xml"}});
    Select(newest);
    // On the last row: back, not on.
    const auto enabled = [this] {
        // One digit a button, in the order first, prior, next, last. "1100" thus means that one
        // can go back but not on.
        std::string states;
        for (const char* name : {"nbFirst", "nbPrior", "nbNext", "nbLast"})
            states += Child<QToolButton>(name).isEnabled() ? '1' : '0';
        return states;
    };
    EXPECT_EQ(enabled(), "1100");
    struct Step {
        const char* button;
        const char* id;
        const char* states;
    };
    // Each step starts where the one before it ended, so their order cannot be changed. The ends
    // disable two buttons, and the middle row leaves all four enabled.
    for (const Step& step : {Step{"nbFirst", "AAA", "0011"}, Step{"nbNext", "BBB1", "1111"},
                             Step{"nbNext", "BBB2", "1100"}, Step{"nbPrior", "BBB1", "1111"},
                             Step{"nbLast", "BBB2", "1100"}}) {
        SCOPED_TRACE(step.button);
        Click(step.button);
        EXPECT_EQ(CurrentId(*dialog_), step.id);
        EXPECT_EQ(enabled(), step.states);
    }

    // The search: typed in lower case, shown upper case, the first ID that
    // starts with it current; an ID no row has moves nothing.
    auto& search = Child<QLineEdit>("edSearch");
    // The limit is in the edit field itself, so a longer ID cannot be typed.
    EXPECT_EQ(search.maxLength(), 8);
    Click("imSearch");
    EXPECT_EQ(QApplication::focusWidget(), &search);
    struct Typed {
        const char* keys;
        const char* shown;
        const char* id;
    };
    // These depend on their order too. "b" stops at BBB1, the first match; "bbb2" goes on to BBB2;
    // "a" moves back up. "zz" finds nothing, so AAA stays current from the step before.
    for (const Typed& typed : {Typed{"b", "B", "BBB1"}, Typed{"bbb2", "BBB2", "BBB2"}, Typed{"a", "A", "AAA"},
                               Typed{"zz", "ZZ", "AAA"}}) {
        SCOPED_TRACE(typed.keys);
        // Emptied first, as the keys would otherwise be added to the text of the last step.
        search.clear();
        QTest::keyClicks(&search, QString::fromLatin1(typed.keys));
        EXPECT_EQ(FromQString(search.text()), typed.shown);
        EXPECT_EQ(CurrentId(*dialog_), typed.id);
    }
}

TEST_F(ManifestingWindowTest, IrsAirKeepsTheFolderOfAManifestedRowOnly) {
    const std::string other = air_ + "OTHER/";
    std::filesystem::create_directories(other);
    // Neither a TCC nor a manifest beside the file, so there is nothing to upload from this
    // folder.
    const int bare = AddRow({{"FileSpec", "bare.xml"}, {"FType", "T"}}, kOriginals);
    const int manifested =
        AddRow({{"FilePath", other}, {"FileSpec", "done.xml"}, {"TCC", "BB123"}, {"TType", "O"}}, kOriginals);
    // The manifest has to exist under the name derived from done.xml, in the row's own folder and
    // not in the common AIR folder.
    std::ofstream(other + datamodel::ManifestFileName("done.xml"), std::ios::binary) << "<manifest/>";

    Select(bare);
    Click("btIRSAIR");
    // The page opens for this row as well, as the last check shows, but no folder is remembered.
    EXPECT_EQ(rememberedFolders_, std::vector<std::string>{});
    Select(manifested);
    Click("btIRSAIR");
    EXPECT_EQ(rememberedFolders_, std::vector<std::string>{other});
    // Each opens the AIR page of the row's mode.
    EXPECT_EQ(airPages_, (std::vector<std::string>{"T", "P"}));
}

TEST_F(ManifestingWindowTest, TestAndProductionRowsTakeReceiptIdsWithOrWithoutTheTestPrefix) {
    // The row's mode, the ID as typed, and the ID as it must be stored.
    struct Case {
        const char* mode;
        const char* typed;
        const char* stored;
    };
    // Each mode is tried with and without the prefix. The prefix typed is the prefix stored; none
    // is added or taken away to fit the mode. The last digits differ, because an ID already used
    // on another row would be refused.
    const Case cases[] = {
        {"P", "aats1094c-24-00000101", "AATS1094C-24-00000101"},
        {"P", "1094C-24-00000102", "1094C-24-00000102"},
        {"T", "1094C-24-00000103", "1094C-24-00000103"},
        {"T", "AATS1094C-24-00000104", "AATS1094C-24-00000104"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int counter = AddRow({{"FileSpec", "r" + std::to_string(++n) + ".xml"}, {"FType", c.mode},
                                    {"TCC", "BB123"}, {"TType", "O"}});
        Select(counter);
        // The prompt still suggests the form usual for the mode, with AATS for a test row only,
        // although the check accepts both forms.
        dialogs_.ExpectText("Enter Receipt ID",
                            std::string("Format = ") + (std::string(c.mode) == "T" ? "AATS" : "") +
                                "1094C-YY-XXXXXXXX",
                            "", std::string(c.typed));
        Click("btReceiptID");
        dialogs_.Verify();
        EXPECT_EQ(Value(counter, "ReceiptID"), c.stored);
    }
}

TEST_F(ManifestingWindowTest, InstructionsOpenTheEfileAndCorrectionDocuments) {
    // Without rows Instructions is still there.
    Show();
    EXPECT_TRUE(Child<QToolButton>("btHelp").isEnabled());
    Click("btHelp");
    EXPECT_EQ(opened_, std::vector<std::string>{"e-file instructions"});

    const int counter = AddRow({{"FileSpec", "s.xml"}, {"TCC", "BB123"}, {"TType", "O"},
                                {"ReceiptID", "1094C-24-00012345"}});
    Select(counter);
    WhenShown<TfmEnterStatus>([](TfmEnterStatus& status) {
        status.findChild<QRadioButton*>(QStringLiteral("rbStatus1"))->click();
        ClickIn(status, "bSubmit");
    });
    // The same question as in the status test, answered with Yes this time, which opens the
    // correction instructions.
    ExpectBox("IRS expects you to correct all errors!\r\n\r\nDo you need correction processing instructions?",
              "Transmission ACCEPTED WITH ERRORS!", DialogButtons::YesNo, DialogIcon::Information, DialogResult::Yes);
    Click("btStatus");
    dialogs_.Verify();
    EXPECT_EQ(opened_, (std::vector<std::string>{"e-file instructions", "correction instructions"}));
}

TEST_F(ManifestingWindowTest, ManifestOptionsPickTheCountryCodeFromTheCountryTable) {
    const int counter = AddRow({{"FileSpec", "o.xml"}}, kOriginals);
    // The dialog edits the transmitter record, not the row; the row is needed only to reach the
    // dialog.
    Select(counter);
    WhenShown<TfmManifestDetail>([](TfmManifestDetail& detail) {
        auto* country = detail.findChild<QComboBox*>(QStringLiteral("coCountry"));
        // A fatal assertion ends just these steps. WhenShown then rejects the dialog that is still
        // open, so the blocked click can return.
        ASSERT_NE(country, nullptr);
        // The box waits for a foreign address.
        EXPECT_FALSE(country->isEnabled());
        auto* foreign = detail.findChild<QAbstractButton*>(QStringLiteral("chForeignEntity"));
        ASSERT_NE(foreign, nullptr);
        // Clicked near the left edge, on the box itself. The default is the middle of the widget,
        // which may lie beyond the label's text, where a click does not toggle.
        QTest::mouseClick(foreign, Qt::LeftButton, {}, QPoint(8, foreign->height() / 2));
        ASSERT_TRUE(foreign->isChecked());
        EXPECT_TRUE(country->isEnabled());
        const int canada = country->findText(QStringLiteral("CA"));
        ASSERT_GE(canada, 0);
        // More than a hundred entries show that the list was filled from the country table and not
        // from a few fixed codes.
        EXPECT_GT(country->count(), 100);
        // Picked by typing its code into the list, as a person does.
        country->setFocus();
        QTest::keyClicks(country, QStringLiteral("CA"));
        EXPECT_EQ(country->currentIndex(), canada);
        // Save stores the transmitter without creating a manifest, and the Cancel after it must
        // not take the stored values back.
        ClickIn(detail, "btSave");
        ClickIn(detail, "btCancel");
    });
    Click("btManifest");
    zod::TZODTable& transmitter = dm_->ACATransmitter();
    // Read again from the table, since the dialog made the change.
    transmitter.Refresh();
    EXPECT_EQ(transmitter.FieldByName("CCode").AsString(), "CA");
    EXPECT_TRUE(transmitter.FieldByName("Foreign").AsBoolean());
}

TEST_F(ManifestingWindowTest, StatusPictureAndReminderFollowTheChoice) {
    // Built directly and shown without a modal loop, so the steps run in the test itself and need
    // no WhenShown.
    TfmEnterStatus status("s.xml", air_, "1094C-24-00012345");
    // isVisible is true for a child only while its window is shown, so the reminder checks below
    // depend on this call.
    status.show();
    auto* glyph = status.findChild<QLabel*>(QStringLiteral("RzGlyph"));
    auto* reminder = status.findChild<QLabel*>(QStringLiteral("lbReminder"));
    ASSERT_TRUE(glyph != nullptr && reminder != nullptr);
    EXPECT_EQ(glyph->property("imageIndex").toInt(), kStatusImageNone);
    struct Choice {
        int item;
        int image;
        bool reminded;
    };
    // Item numbers match the ends of the button names: 0 accepted, 1 with errors, 2 rejected. The
    // reminder to download the acknowledgment appears for the two that have errors to look up.
    for (const Choice& c : {Choice{0, kStatusImageAccepted, false}, Choice{1, kStatusImageWithErrors, true},
                            Choice{2, kStatusImageRejected, true}}) {
        SCOPED_TRACE(c.item);
        status.findChild<QRadioButton*>(QStringLiteral("rbStatus%1").arg(c.item))->click();
        EXPECT_EQ(glyph->property("imageIndex").toInt(), c.image);
        // The property holds only the number of the picture; this checks that a picture is really
        // loaded for it.
        EXPECT_FALSE(glyph->pixmap().isNull());
        EXPECT_EQ(reminder->isVisible(), c.reminded);
    }
    // A click on the picture clears the choice.
    QTest::mouseClick(glyph, Qt::LeftButton);
    EXPECT_EQ(glyph->property("imageIndex").toInt(), kStatusImageNone);
    // -1 stands for no choice, as 0 is already the accepted status.
    EXPECT_EQ(status.ItemIndex(), -1);
    EXPECT_FALSE(status.findChild<QPushButton*>(QStringLiteral("bSubmit"))->isEnabled());
}

} // namespace
} // namespace aca
