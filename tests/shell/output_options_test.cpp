// Tests of the PDF output options and the 1099-LTC addressee question, each
// driven as a person does (mouse clicks on the shown window, modal showings
// answered from their own event loop) with every prompt of the dialog
// service scripted: the naming choices each form offers, the field each
// choice names files by, how the choices and the two check boxes hold each
// other, the reset of every use, help, and the pictures of both windows.
#include "shell/ltc_option_dialog.h"
#include "shell/pdf_options_dialog.h"

#include "platform/ui/recording_help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/installation_advice.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace shell {
namespace {

using platform::ui::DialogBeep;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// A push button is clicked in its middle; a check box or radio button on
// its mark, as a person does (its middle may lie beyond its caption).
void OutputClick(QPushButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }
void OutputClick(QAbstractButton& box) {
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box.height() / 2));
}

constexpr std::array<PdfNaming, kPdfNamingCount> kOutputAllNamings = {PdfNaming::TIN,       PdfNaming::Account,
                                                                PdfNaming::Control,   PdfNaming::Encrypted,
                                                                PdfNaming::Kiosk,     PdfNaming::DRAV};

// The namings the forms of these tests offer beyond the TIN, the account
// and the encrypted file (their descriptions' pdfNaming).
PdfNamingChoices OutputNamingsOf(std::string_view formName) {
    if (formName == "W-2") return {.control = true, .kiosk = true, .drav = true};
    if (formName == "1095-C") return {.control = true, .kiosk = true, .drav = true};
    if (formName == "1095-B") return {.control = true};
    if (formName == "W-2C") return {.tinField = "SSN"};
    return {};
}

class PdfOptionsTest : public ::testing::Test {
protected:
    ~PdfOptionsTest() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // The dialog set up for `formName` with its account column
    // `accountColumn` and shown without waiting, so that the test can click
    // in it.
    void ShowFor(const std::string& formName, std::string_view accountColumn = {}) {
        dialog_.SetFormName(formName, accountColumn, OutputNamingsOf(formName));
        dialog_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    }

    std::vector<bool> EnabledChoices() const {
        std::vector<bool> enabled;
        for (const PdfNaming naming : kOutputAllNamings) enabled.push_back(dialog_.Choice(naming).isEnabled());
        return enabled;
    }
    std::vector<PdfNaming> CheckedChoices() const {
        std::vector<PdfNaming> checked;
        for (const PdfNaming naming : kOutputAllNamings)
            if (dialog_.Choice(naming).isChecked()) checked.push_back(naming);
        return checked;
    }

    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingHelpViewer help_;
    PdfOptionsHelp helpSource_{"/opt/quillory/help/QLTFP24.CHM", "~/opt/quillory~Not installed|(see setup)", true};
    TfmPDFOptions dialog_{dialogs_, help_, helpSource_};
};

TEST_F(PdfOptionsTest, LooksAsCreated) {
    EXPECT_EQ(dialog_.objectName(), QStringLiteral("fmPDFOptions"));
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("PDF Output Options"));
    EXPECT_TRUE(dialog_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dialog_.NamingGroup().title(), QStringLiteral(" Select a File Naming Convention "));
    const std::vector<std::pair<QAbstractButton*, const char*>> captions = {
        {&dialog_.SingleFile(), "Write the entire file to a single PDF"},
        {&dialog_.Combine(), "Write all of a recipient's returns to a single PDF"},
        {&dialog_.Choice(PdfNaming::TIN), "Taxpayer identification number"},
        {&dialog_.Choice(PdfNaming::Account), "Recipient's Account number"},
        {&dialog_.Choice(PdfNaming::Control), "Recipient's Control number"},
        {&dialog_.Choice(PdfNaming::Encrypted), "Encrypted PDF"},
        {&dialog_.Choice(PdfNaming::Kiosk), "PDFS for KIOSK"},
        {&dialog_.Choice(PdfNaming::DRAV), "PDFS for DRAV/DRAH"},
        {&dialog_.OkButton(), "OK"},
        {&dialog_.CancelButton(), "Cancel"},
        {&dialog_.HelpButton(), "&Help"},
    };
    for (const auto& [button, caption] : captions) EXPECT_EQ(button->text(), QString::fromLatin1(caption)) << caption;
}

TEST_F(PdfOptionsTest, EachFormOffersItsNamingChoices) {
    // The account choice follows the form's account column, whatever its
    // name.
    struct Case {
        const char* formName;
        const char* accountColumn;
        std::vector<bool> enabled; // TIN, Account, Control, Encrypted, Kiosk, DRAV
    };
    const std::vector<Case> cases = {
        {"1099-MISC", "Account", {true, true, false, true, false, false}},
        {"1099-LTC", "Account", {true, true, false, true, false, false}},
        {"1099-MISC", "", {true, false, false, true, false, false}},
        {"1099-R", "", {true, false, false, true, false, false}},
        {"1098-C", "", {true, false, false, true, false, false}},
        {"W-2G", "", {true, false, false, true, false, false}},
        {"W-2C", "", {true, false, false, true, false, false}},
        {"1095-B", "", {true, false, true, true, false, false}},
        {"W-2", "", {true, false, true, true, true, true}},
        {"W-2", "EmployeeAccount", {true, true, true, true, true, true}},
        {"1095-C", "", {true, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formName) + " account column '" + c.accountColumn + "'");
        ShowFor(c.formName, c.accountColumn);
        EXPECT_EQ(EnabledChoices(), c.enabled);
        EXPECT_EQ(dialog_.windowTitle(), platform::ui::ToQString(std::string(c.formName) + " - PDF Output Options"));
        // Every form names by the taxpayer identification number: it is
        // picked as the dialog opens, and OK can be pressed at once.
        EXPECT_EQ(CheckedChoices(), std::vector<PdfNaming>{PdfNaming::TIN});
        EXPECT_TRUE(dialog_.OkButton().isEnabled());
        EXPECT_TRUE(dialog_.Combine().isChecked());
        EXPECT_FALSE(dialog_.SingleFile().isChecked());
        // Leave the dialog as a use leaves it: the next form starts afresh.
        OutputClick(dialog_.Choice(PdfNaming::Encrypted));
        ASSERT_TRUE(dialog_.EncryptedChecked());
    }
}

TEST_F(PdfOptionsTest, EachChoiceNamesFilesByItsField) {
    struct Case {
        const char* formName;
        const char* accountColumn;
        PdfNaming naming;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"W-2C", "", PdfNaming::TIN, "SSN"},
        {"W-2", "", PdfNaming::TIN, "TIN"},
        {"1099-NEC", "Account", PdfNaming::TIN, "TIN"},
        {"1099-NEC", "Account", PdfNaming::Account, "Account"},
        {"1099-R", "AcctNumber", PdfNaming::Account, "AcctNumber"},
        {"1095-B", "", PdfNaming::Control, "Control"},
        {"W-2C", "", PdfNaming::Encrypted, "RGuid"},
        {"W-2", "", PdfNaming::Kiosk, "Kiosk"},
        {"1095-C", "", PdfNaming::DRAV, "DRAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formName) + " " + c.field);
        ShowFor(c.formName, c.accountColumn);
        OutputClick(dialog_.Choice(c.naming));
        EXPECT_TRUE(dialog_.OkButton().isEnabled());
        std::string field = "unchanged";
        dialog_.GetFileNameField(field);
        EXPECT_EQ(field, c.field);
    }
}

TEST_F(PdfOptionsTest, OpenedFilesAreNamedByTheTaxpayerIdentificationNumber) {
    for (const auto& [form, field] : {std::pair{"W-2", "TIN"}, std::pair{"W-2C", "SSN"}}) {
        SCOPED_TRACE(form);
        ShowFor(form);
        std::string named = "Kiosk";
        dialog_.GetFileNameField(named);
        EXPECT_EQ(named, field);
    }
}

TEST_F(PdfOptionsTest, EncryptedFilesCannotBeCombinedUntilAnotherChoiceIsMade) {
    ShowFor("1099-MISC", "Account");
    OutputClick(dialog_.Choice(PdfNaming::Encrypted));
    EXPECT_FALSE(dialog_.Combine().isChecked());
    EXPECT_FALSE(dialog_.SingleFile().isChecked());
    EXPECT_FALSE(dialog_.Combine().isEnabled());
    EXPECT_FALSE(dialog_.SingleFile().isEnabled());
    // A click on a disabled box changes nothing.
    OutputClick(dialog_.Combine());
    EXPECT_FALSE(dialog_.Combine().isChecked());

    OutputClick(dialog_.Choice(PdfNaming::Account));
    EXPECT_FALSE(dialog_.EncryptedChecked());
    EXPECT_TRUE(dialog_.Combine().isEnabled());
    EXPECT_TRUE(dialog_.SingleFile().isEnabled());
    EXPECT_TRUE(dialog_.CombineChecked());
    EXPECT_FALSE(dialog_.SingleFileChecked());
    EXPECT_TRUE(dialog_.OkButton().isEnabled());
}

TEST_F(PdfOptionsTest, ASingleFileDisablesTheChoicesAndClearingItStartsOver) {
    ShowFor("1098-C");
    OutputClick(dialog_.Choice(PdfNaming::TIN));
    OutputClick(dialog_.Combine());
    ASSERT_FALSE(dialog_.CombineChecked());

    OutputClick(dialog_.SingleFile());
    EXPECT_TRUE(dialog_.SingleFileChecked());
    EXPECT_EQ(EnabledChoices(), std::vector<bool>(kPdfNamingCount, false));
    EXPECT_FALSE(dialog_.Combine().isEnabled());

    OutputClick(dialog_.SingleFile());
    EXPECT_FALSE(dialog_.SingleFileChecked());
    EXPECT_EQ(CheckedChoices(), std::vector<PdfNaming>{PdfNaming::TIN});
    EXPECT_TRUE(dialog_.OkButton().isEnabled());
    // Enabled again as the form offers them: the 1098-C still has no
    // account choice.
    EXPECT_EQ(EnabledChoices(), (std::vector<bool>{true, false, false, true, false, false}));
    EXPECT_TRUE(dialog_.Combine().isEnabled());
    EXPECT_TRUE(dialog_.CombineChecked());
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("1098-C - PDF Output Options"));
}

TEST_F(PdfOptionsTest, ShownModallyItBeepsAndAnswersTheButtonPressed) {
    struct Case {
        const char* name;
        std::function<void(TfmPDFOptions&)> gesture;
        DialogResult result;
        const char* field; // the file name field afterwards, "" for none
    };
    const std::vector<Case> cases = {
        {"OK at once", [](TfmPDFOptions& d) { OutputClick(d.OkButton()); }, DialogResult::Ok, "TIN"},
        {"choice then OK",
         [](TfmPDFOptions& d) {
             OutputClick(d.Choice(PdfNaming::Control));
             OutputClick(d.OkButton());
         },
         DialogResult::Ok, "Control"},
        // The choice the dialog opened with stays; a cancelled run reads
        // nothing of it.
        {"cancel", [](TfmPDFOptions& d) { OutputClick(d.CancelButton()); }, DialogResult::Cancel, "TIN"},
        {"escape",
         [](TfmPDFOptions&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
         DialogResult::Cancel, "TIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog_.SetFormName("W-2", {}, OutputNamingsOf("W-2"));
        const size_t beepsBefore = dialogs_.Beeps().size();
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            EXPECT_EQ(shown, &dialog_);
            EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
            EXPECT_EQ(QApplication::focusWidget(), &dialog_.Choice(PdfNaming::TIN));
            EXPECT_FALSE(dialog_.HelpButton().icon().isNull());
            c.gesture(dialog_);
        });
        EXPECT_EQ(dialog_.ShowModal(), c.result);
        EXPECT_TRUE(answered);
        EXPECT_EQ(dialogs_.Beeps().size(), beepsBefore + 1);
        std::string field;
        dialog_.GetFileNameField(field);
        EXPECT_EQ(field, c.field);
    }
}

TEST_F(PdfOptionsTest, HelpAdvisesAnUninstalledCopyThenShowsTheTopic) {
    ShowFor("1099-MISC");
    OutputClick(dialog_.HelpButton());
    dialog_.SetHelp(PdfOptionsHelp{helpSource_.HelpFile, helpSource_.InstallationHint, false});
    dialogs_.ExpectMessageBox(InstallationAdviceText(helpSource_.InstallationHint), "Unable to load HTML Help!",
                              DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    OutputClick(dialog_.HelpButton());
    EXPECT_EQ(help_.Requests(), (std::vector<std::string>{"Context(/opt/quillory/help/QLTFP24.CHM|2870)",
                                                          "Context(/opt/quillory/help/QLTFP24.CHM|2870)"}));
}

// The help file is not shipped: Help says so in one message, without the
// installation advice (reinstalling would not bring it), and asks the
// viewer for nothing.
TEST_F(PdfOptionsTest, HelpWithoutTheHelpFileSaysItIsNotPartOfThisInstallation) {
    ShowFor("1099-MISC");
    help_.SetHelpFilePresent(false);
    dialog_.SetHelp(PdfOptionsHelp{helpSource_.HelpFile, helpSource_.InstallationHint, false});
    dialogs_.ExpectMessageBox("The help file is not part of this installation:\r\n" + helpSource_.HelpFile, "Help",
                              DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    OutputClick(dialog_.HelpButton());
    EXPECT_TRUE(help_.Requests().empty());
}

// ---- The 1099-LTC addressee question.

class LtcOptionTest : public ::testing::Test {
protected:
    ~LtcOptionTest() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, 768, 96, true}};
    TfmLTCOption dialog_{dialogs_, screen_};
};

TEST_F(LtcOptionTest, LooksAsCreated) {
    EXPECT_EQ(dialog_.objectName(), QStringLiteral("fmLTCOption"));
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("1099-LTC Addressee Option"));
    EXPECT_TRUE(dialog_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dialog_.AddresseeGroup().objectName(), QStringLiteral("rgAddressee"));
    EXPECT_EQ(dialog_.AddresseeGroup().title(), QStringLiteral(" Address Mail Stub to "));
    EXPECT_EQ(dialog_.Item(TfmLTCOption::kPolicyholder).text(), QStringLiteral("&Policyholder"));
    EXPECT_EQ(dialog_.Item(TfmLTCOption::kInsured).text(), QStringLiteral("&Insured"));
    EXPECT_EQ(dialog_.OkButton().text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog_.CancelButton().text(), QStringLiteral("Cancel"));
}

TEST_F(LtcOptionTest, OkWaitsForAnAddresseeAndEveryShowingStartsWithoutOne) {
    struct Case {
        const char* name;
        std::function<void(TfmLTCOption&)> gesture;
        DialogResult result;
        int itemIndex;
    };
    const std::vector<Case> cases = {
        {"policyholder",
         [](TfmLTCOption& d) {
             OutputClick(d.Item(TfmLTCOption::kPolicyholder));
             OutputClick(d.OkButton());
         },
         DialogResult::Ok, TfmLTCOption::kPolicyholder},
        {"insured with the arrow key, then Enter",
         [](TfmLTCOption& d) {
             OutputClick(d.Item(TfmLTCOption::kPolicyholder));
             QTest::keyClick(&d.Item(TfmLTCOption::kPolicyholder), Qt::Key_Down);
             EXPECT_EQ(QApplication::focusWidget(), &d.Item(TfmLTCOption::kInsured));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         DialogResult::Ok, TfmLTCOption::kInsured},
        {"cancel without a choice", [](TfmLTCOption& d) { OutputClick(d.CancelButton()); }, DialogResult::Cancel,
         TfmLTCOption::kNoItem},
        {"cancel after a choice",
         [](TfmLTCOption& d) {
             OutputClick(d.Item(TfmLTCOption::kInsured));
             OutputClick(d.CancelButton());
         },
         DialogResult::Cancel, TfmLTCOption::kInsured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t beepsBefore = dialogs_.Beeps().size();
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            EXPECT_EQ(shown, &dialog_);
            EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
            EXPECT_EQ(dialog_.AddresseeItemIndex(), TfmLTCOption::kNoItem);
            EXPECT_FALSE(dialog_.OkButton().isEnabled());
            OutputClick(dialog_.OkButton()); // disabled: nothing happens
            EXPECT_TRUE(dialog_.isVisible());
            c.gesture(dialog_);
            // A gesture that failed to close the window fails the case
            // instead of leaving the modal loop waiting for a person.
            if (dialog_.isVisible()) {
                ADD_FAILURE() << "the gesture left the window open";
                dialog_.reject();
            }
        });
        EXPECT_EQ(dialog_.ShowModal(), c.result);
        EXPECT_TRUE(answered);
        EXPECT_EQ(dialog_.AddresseeItemIndex(), c.itemIndex);
        EXPECT_EQ(dialogs_.Beeps(), std::vector<DialogBeep>(beepsBefore + 1, DialogBeep::Default));
    }
}

TEST_F(LtcOptionTest, ShowsAtTheLeftHalfwayDownTheScreen) {
    screen_.Set(platform::ui::ScreenProfile{1280, 1000, 96, true});
    qytest::AnswerNextModal([&](QWidget* shown) {
        EXPECT_EQ(shown->frameGeometry().left(), 75);
        EXPECT_EQ(shown->frameGeometry().top(), 500 - shown->frameGeometry().height() / 2);
        OutputClick(dialog_.CancelButton());
    });
    EXPECT_EQ(dialog_.ShowModal(), DialogResult::Cancel);
}

// ---- Pictures.

TEST(OutputOptionsScreenshotTest, PdfOptionsAndLtcAddressee) {
    platform::ui::ScriptedDialogs dialogs;
    platform::ui::RecordingHelpViewer help;
    {
        TfmPDFOptions dialog(dialogs, help, PdfOptionsHelp{});
        dialog.SetFormName("W-2", {}, OutputNamingsOf("W-2"));
        dialog.show();
        testing::ExpectWindowLooksRight(dialog, "pdf_output_options");
    }
    {
        platform::ui::FixedScreenProbe screen;
        TfmLTCOption dialog(dialogs, screen);
        dialog.show();
        testing::ExpectWindowLooksRight(dialog, "ltc_addressee_option");
    }
    EXPECT_EQ(dialogs.Beeps().size(), 2U);
}

} // namespace
} // namespace shell
