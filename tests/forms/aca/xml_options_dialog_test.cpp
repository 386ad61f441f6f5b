// Tests of "XML Output Options " driven as a person drives it, over a real
// year database with client C001 active: the filer's texts and panes, the
// destination from the settings store or the AIR folder made anew, the
// folder button keeping a chosen folder and nothing after Cancel, the
// jurat edits bound to the 1094-B or 1094-C columns after the form, their
// changes stored by OK and Save and dropped by Cancel, the sign box
// unchecked at every show, Find and Help, and a picture of the dialog.
#include "forms/aca/xml_output_options_dialog.h"

#include "platform/settings/reg_ini_file.h"
#include "platform/widgets/db_edit.h"
#include "shell/hint_text.h"
#include "tests/forms/aca/aca_dialog_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace formkit {
namespace {

using platform::ui::FromQString;

// One dialog serves a whole test: the tests call Open again after OK or Cancel, so what a second
// show finds reset, kept or stored is part of what they check. Open sets the dialog up, and Text,
// TypeInto and StoredFolder then read or change it through its child widgets and the settings
// store.
class XmlOptionsDialogTest : public forms::aca::testing::AcaDialogTest<TfmXMLOptionsDlg> {
protected:
    std::unique_ptr<TfmXMLOptionsDlg> MakeDialog(shell::TqlMain& main) override {
        return std::make_unique<TfmXMLOptionsDlg>(main, *dm_, Services());
    }
    // What the run does before it shows the dialog: the form's name and
    // jurat columns.
    void Open(std::string_view formName, int count = 2) {
        // The client is positioned before the dialog is set up, as the filer's texts and the jurat
        // edits come from the client's row.
        PositionClient(forms::aca::testing::kAcaClient);
        // Forms other than 1095-B and 1095-C get an empty pair of columns. The jurat test uses
        // this with 1099-MISC to see that the edits then keep the columns of the form before.
        const AirJuratColumns jurat = formName == "1095-B"   ? AirJuratColumns{"A94BJuratPIN", "A94BJuratTitle"}
                                      : formName == "1095-C" ? AirJuratColumns{"A94CJuratPIN", "A94CJuratTitle"}
                                                             : AirJuratColumns{};
        dialog_->SetupForForm(formName, count, jurat);
        Show();
    }
    // A label of that name is looked for first and a line edit second, so one helper reads both
    // captions and boxes.
    std::string Text(std::string_view name) {
        if (auto* label = dialog_->findChild<QLabel*>(platform::ui::ToQString(name))) return FromQString(label->text());
        return FromQString(Child<QLineEdit>(name).text());
    }
    std::string StoredFolder() {
        return platform::settings::RegIniFile(*store_, "QUILLORY").ReadString("Efile\\RA2024", "AIRTAXDIR", "<none>");
    }
    // Writes the same section and key that StoredFolder reads, which is where the dialog takes its
    // kept folder from.
    void StoreFolder(const std::string& folder) {
        platform::settings::RegIniFile(*store_, "QUILLORY").WriteString("Efile\\RA2024", "AIRTAXDIR", folder);
    }
    // Clicks into the edit, selects its text and types `keys`.
    void TypeInto(std::string_view name, std::string_view keys) {
        auto& edit = Child<QLineEdit>(name);
        QTest::mouseClick(&edit, Qt::LeftButton);
        // Without the selection the keys would go in beside the old text instead of replacing it.
        edit.selectAll();
        QTest::keyClicks(&edit, platform::ui::ToQString(keys));
    }
};

TEST_F(XmlOptionsDialogTest, ShowsTheFilerTheFormAndTheCount) {
    Open("1095-C", 2);
    EXPECT_EQ(FromQString(dialog_->windowTitle()), "XML Output Options ");
    EXPECT_EQ(Text("lbName"), "HARBOR FOODS INC");
    EXPECT_EQ(Text("lbTIN"), "Taxpayer ID:01-2345678");
    EXPECT_EQ(Text("lbContact"), "ACA Contact: ANN LEE");
    EXPECT_EQ(Text("lbTelephone"), "Telephone:2075550100");
    EXPECT_EQ(Text("rzTaxYear"), "Tax Year: 2024");
    EXPECT_EQ(Text("rzClient"), "C001");
    EXPECT_EQ(Text("rzForm"), "1095-C");
    EXPECT_EQ(Text("rzTotalForms"), "2 Return(s)");
    EXPECT_EQ(FromQString(Child<QCheckBox>("cbSign").text()), "&Sign/Date this Transmittal");
    EXPECT_EQ(shell::Hint(Child<QToolButton>("edDestinationButton")), "Select a folder for this transmittal|");
    EXPECT_EQ(shell::Hint(Child<QToolButton>("edDestinationAltBtn")), "Explore the selected folder|");
    EXPECT_EQ(shell::Hint(Child<QLabel>("rzClient")), "Active Client|");
    // The client's year here is 2024, the year of the settings section, so the label keeps its
    // plain fill. The next test has the opposite case.
    const QColor fill = Child<QLabel>("rzTaxYear").palette().color(QPalette::Window);
    EXPECT_NE(fill, QColor(Qt::yellow));
    EXPECT_EQ(shell::testing::SaveWindowPicture(*dialog_, "XmlOutputOptions1095C").empty(), false);
}

TEST_F(XmlOptionsDialogTest, AClientOfAnotherYearShowsItsYearOnYellow) {
    // A copy of the shared row, so the changed Id and year stay in this test.
    auto values = forms::aca::testing::kAcaClientRow;
    values["Id"] = "C002";
    values["TaxYear"] = "2023";
    AddClient(values);
    program_.ActiveClientID = "C002";
    // Open is not used here because it would go back to the fixture's own client.
    PositionClient("C002");
    dialog_->SetupForForm("1095-B", 1, {"A94BJuratPIN", "A94BJuratTitle"});
    Show();
    EXPECT_EQ(Text("rzTaxYear"), "Tax Year: 2023");
    EXPECT_EQ(Child<QLabel>("rzTaxYear").palette().color(QPalette::Window), QColor(Qt::yellow));
    // The run may still go on.
    Click("bOkay");
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

TEST_F(XmlOptionsDialogTest, TheDestinationIsTheKeptFolderOrTheAirFolderMadeAnew) {
    const std::filesystem::path kept = dataFolder_.Path() / "kept";
    std::filesystem::create_directories(kept);
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string destination;
    };
    // The third folder is never created: a stored path alone is not enough, and the dialog falls
    // back to the AIR folder when the directory is missing.
    const Case cases[] = {
        {"nothing kept", std::nullopt, program_.AirFolder},
        {"a kept folder", kept.string(), kept.string()},
        {"a kept folder that is gone", (dataFolder_.Path() / "gone").string(), program_.AirFolder},
    };
    // The order matters. A case with nothing stored does not clear the setting, so it has to come
    // before the cases that write one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The AIR folder is removed before each show, so finding it as a directory afterwards
        // proves that the dialog made it.
        std::filesystem::remove_all(program_.AirFolder);
        if (c.stored) StoreFolder(*c.stored);
        Open("1095-C");
        EXPECT_EQ(dialog_->Destination(), c.destination);
        EXPECT_EQ(Text("edDestination"), c.destination);
        EXPECT_TRUE(std::filesystem::is_directory(c.destination));
        EXPECT_TRUE(Child<QLineEdit>("edDestination").isReadOnly());
        Click("bCancel");
    }
}

TEST_F(XmlOptionsDialogTest, TheFolderButtonKeepsAChosenFolderAndNothingAfterCancel) {
    const std::string chosen = (dataFolder_.Path() / "chosen").string();
    std::filesystem::create_directories(chosen);
    Open("1095-C");
    // An answer of nullopt is the user leaving the folder dialog without a choice.
    dialogs_.ExpectFolder("Browse for folder", program_.AirFolder, std::nullopt);
    Click("edDestinationButton");
    EXPECT_EQ(dialog_->Destination(), program_.AirFolder);
    // The default destination on view is not written to the settings either; a chosen folder is.
    EXPECT_EQ(StoredFolder(), "<none>");

    // The folder dialog starts again at the AIR folder, since the cancelled choice left the
    // destination alone.
    dialogs_.ExpectFolder("Browse for folder", program_.AirFolder, chosen);
    Click("edDestinationButton");
    EXPECT_EQ(dialog_->Destination(), chosen);
    EXPECT_EQ(StoredFolder(), chosen);

    // Find explores the destination.
    Click("edDestinationAltBtn");
    EXPECT_EQ(services_.launcher.Requests().back(), "ExploreFolder(" + chosen + ")");
    Click("bCancel");
    // The next run starts there.
    Open("1095-C");
    EXPECT_EQ(dialog_->Destination(), chosen);
}

TEST_F(XmlOptionsDialogTest, TheJuratEditsFollowTheFormAndOnlyOkOrSaveStoreThem) {
    struct Case {
        const char* form;
        const char* pinColumn;
        const char* titleColumn;
        const char* pin;
        const char* title;
    };
    // The pin and title are what the client's row holds at the start, with different values for
    // the two forms, so an edit bound to the wrong form's columns would show.
    const Case cases[] = {
        {"1095-B", "A94BJuratPIN", "A94BJuratTitle", "1111", "Owner"},
        {"1095-C", "A94CJuratPIN", "A94CJuratTitle", "2222", "Controller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Open(c.form);
        EXPECT_EQ(Text("edPIN"), c.pin);
        EXPECT_EQ(Text("edTitle"), c.title);
        EXPECT_EQ(FromQString(Child<QPushButton>("rzEditJurat").text()), "Edit");

        // Letters are refused in the PIN; the title's words are capitalised.
        TypeInto("edPIN", "12x34");
        TypeInto("edTitle", "vice president");
        EXPECT_EQ(Text("edPIN"), "1234");
        EXPECT_EQ(Text("edTitle"), "Vice President");
        // Typing alone turned the button from "Edit" to "Save", with no click on it.
        EXPECT_EQ(FromQString(Child<QPushButton>("rzEditJurat").text()), "Save");
        Click("bCancel");
        // Read from the client's row and not from the edits, so this shows that the typed values
        // never reached the table.
        EXPECT_EQ(ClientValue(c.pinColumn), c.pin);
        EXPECT_EQ(ClientValue(c.titleColumn), c.title);

        Open(c.form);
        TypeInto("edPIN", "98765");
        Click("bOkay");
        EXPECT_EQ(dialog_->result(), QDialog::Accepted);
        EXPECT_EQ(ClientValue(c.pinColumn), "98765");

        Open(c.form);
        // With nothing changed yet the button reads "Edit", and the click starts the editing. The
        // second click below stores, so the Cancel that follows has nothing left to drop.
        Click("rzEditJurat");
        EXPECT_EQ(FromQString(Child<QPushButton>("rzEditJurat").text()), "Save");
        TypeInto("edTitle", "owner");
        Click("rzEditJurat");
        EXPECT_EQ(FromQString(Child<QPushButton>("rzEditJurat").text()), "Edit");
        Click("bCancel");
        // "owner" was stored as "Owner". For the 1095-C this replaces "Controller".
        EXPECT_EQ(ClientValue(c.titleColumn), "Owner");
    }
    // A form without jurat columns keeps the binding it had.
    Open("1099-MISC");
    // The 1095-C was the last case of the loop, so its column is the one still bound.
    EXPECT_EQ(Child<platform::ui::TDBEdit>("edPIN").DataField(), "A94CJuratPIN");
    Click("bCancel");
}

TEST_F(XmlOptionsDialogTest, EveryShowStartsUnsignedAndHelpOpensItsTopic) {
    program_.InstalledProgram = true;
    Open("1095-C");
    EXPECT_FALSE(dialog_->Signed());
    Click("cbSign");
    EXPECT_TRUE(dialog_->Signed());
    Click("bOkay");
    // The answer can still be read once OK has closed the dialog.
    EXPECT_TRUE(dialog_->Signed());
    Open("1095-C");
    // The same dialog was left signed by the OK above, so the unchecked box comes from the new
    // show.
    EXPECT_FALSE(Child<QCheckBox>("cbSign").isChecked());
    Click("bHelp");
    ASSERT_FALSE(services_.help.Requests().empty());
    // Just the part of the request with the topic number is compared, and the whole request is
    // printed if it is not found.
    EXPECT_NE(services_.help.Requests().back().find("|4180)"), std::string::npos) << services_.help.Requests().back();
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
}

} // namespace
} // namespace formkit
