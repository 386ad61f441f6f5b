// Tests of the preferences dialog's USPS page over a real year database's
// Indicia row (typed changes edit the row, Apply posts it, Cancel drops
// it; the barcode labels follow the edit pictures; the endorsement and the
// API key controls), the edit pictures themselves, the page disabled
// without a data module, and the pictures of all five pages.
#include "shell/preferences/preferences_dialog.h"

#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/widgets/qt_text.h"
#include "shell/preferences/preferences_dialog_picture.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/preferences_dialog_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <memory>
#include <string>

namespace shell::testing {
namespace {

// ---- Edit pictures ----

struct PictureCase {
    // These are views of string literals in the case table, so they stay valid however often gtest
    // copies the case.
    std::string_view picture;
    std::string_view text;
    bool matches;
};

class PreferencesPictureTest : public ::testing::TestWithParam<PictureCase> {};

// Both strings are written into the failure message because gtest would print the case struct
// itself merely as raw bytes.
TEST_P(PreferencesPictureTest, MatchesTheWholeText) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(PictureMatches(c.picture, c.text), c.matches) << c.picture << " / \"" << c.text << "\"";
}

// Three '#' want three digits, so "04" and "0400" both fail. "[#]#" takes "7" by leaving the
// optional digit out, "*#" takes no digits at all, and "*3#" wants exactly three. In "&?-;#" the
// ';' makes the '#' after it a literal, which is why "aB-#" matches. "{AB,CD}" ignores case. An
// unclosed brace or a '*' with nothing to repeat matches nothing instead of failing loudly.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesPictureTest,
    ::testing::Values(PictureCase{"###", "040", true}, PictureCase{"###", "04", false},
                      PictureCase{"###", "0400", false}, PictureCase{"##", "0A", false},
                      PictureCase{"[#]#", "7", true}, PictureCase{"*#", "", true}, PictureCase{"*#", "123", true},
                      PictureCase{"*3#", "123", true}, PictureCase{"*3#", "12", false},
                      PictureCase{"&?-;#", "aB-#", true}, PictureCase{"{AB,CD}", "cd", true},
                      PictureCase{"{AB", "AB", false}, PictureCase{"*", "x", false}));

// ---- The USPS page ----

class PreferencesUspsTest : public datamodel::testing::YearDatabaseTest, public PreferencesHarness {
protected:
    // The base set-up comes first because dm_ is used right after it. The row is posted before a
    // dialog exists, and the module's table stays open on it, so tests can watch its State().
    // Line3 and YourAPIKey are left unset on purpose of the later checks: both start out empty.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateIndiciaTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& indicia = dm_->Indicia();
        indicia.Open();
        indicia.Insert();
        indicia.FieldByName("IMBMID").SetAsString("123456");
        indicia.FieldByName("IMBSID").SetAsString("040");
        indicia.FieldByName("IMBBID").SetAsString("00");
        indicia.FieldByName("Line1").SetAsString("FIRST-CLASS MAIL");
        indicia.FieldByName("Line2").SetAsString("US POSTAGE PAID");
        indicia.FieldByName("ASE").SetAsString("R");
        indicia.FieldByName("Active").SetAsBoolean(true);
        indicia.FieldByName("ZipCodesDotCom").SetAsBoolean(false);
        indicia.Post();
    }
    // The dialog holds a plain pointer to the data module, so it is destroyed before the base
    // tears the year database down.
    void TearDown() override {
        dialog_.reset();
        EXPECT_NO_THROW(dialogs.Verify());
        YearDatabaseTest::TearDown();
    }

    // Page 4 is the USPS page. The returned reference is good until the next Open() or TearDown().
    TqlPreferences& Open(int page = 4) {
        dialog_ = MakeDialog(dm_.get(), 1);
        dialog_->SelectPage(page);
        Show(*dialog_);
        return *dialog_;
    }
    // Dereferences dialog_, so a test has to call Open() or fill dialog_ itself before asking for
    // a control.
    template <class Widget>
    Widget& Control(const char* name) {
        return Find<Widget>(*dialog_, name);
    }
    // The field as stored, read through a table component of its own.
    std::string StoredField(const std::string& field) {
        // The module's own table may be holding an unposted edit. Reading through a second
        // component shows what Apply wrote and what Cancel left alone. The fixture stores a single
        // row, so no positioning is needed.
        zod::TZODTable& table = Table("Indicia");
        table.Open();
        std::string value = table.FieldByName(field).AsString();
        table.Close();
        return value;
    }
    // Types through key events because QLineEdit::setText does not emit textEdited. The old text
    // is deleted explicitly: keyClicks with an empty string sends nothing, and the empty mailer ID
    // case still has to end with an empty edit.
    void Retype(QLineEdit& edit, const QString& text) {
        Click(edit);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, text);
    }

    std::unique_ptr<TqlPreferences> dialog_;
};

TEST_F(PreferencesUspsTest, ShowsTheIndiciaRow) {
    Open();
    EXPECT_TRUE(Control<QWidget>("tsUSPS").isEnabled());
    EXPECT_EQ(Control<QLineEdit>("edIMBMID").text(), QStringLiteral("123456"));
    EXPECT_EQ(Control<QLineEdit>("edIMBMID").maxLength(), 9);
    // These two fields hold values in the row but do not accept typing.
    EXPECT_FALSE(Control<QLineEdit>("edIMBSID").isEnabled());
    EXPECT_FALSE(Control<QLineEdit>("edIMBBID").isEnabled());
    EXPECT_EQ(Control<QLineEdit>("edIndiciaLine2").text(), QStringLiteral("US POSTAGE PAID"));
    EXPECT_TRUE(Control<QCheckBox>("cbPrintIndicia").isChecked());
    // The row stores the letter "R"; the combo box and the label beside it show the words for it.
    EXPECT_EQ(Control<QComboBox>("cbASEIndicator").currentText(), QStringLiteral("RETURN"));
    EXPECT_EQ(Control<QLabel>("textpanelASE").text(), QStringLiteral("RETURN SERVICE REQUESTED"));
    EXPECT_FALSE(Control<QLineEdit>("edAPIKey").isEnabled());
    EXPECT_FALSE(Control<QLabel>("lbAPIKey").isEnabled());
    // Merely loading the row must not count as a change.
    EXPECT_FALSE(Control<QPushButton>("bApply").isEnabled());
}

struct MailerIdCase {
    const char* typed;
    bool valid;
};

// The fixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class PreferencesMailerIdTest : public PreferencesUspsTest, public ::testing::WithParamInterface<MailerIdCase> {};

TEST_P(PreferencesMailerIdTest, LabelIsRedWhileTheTextFailsThePicture) {
    const MailerIdCase& c = GetParam();
    Open();
    Retype(Control<QLineEdit>("edIMBMID"), QString::fromLatin1(c.typed));
    EXPECT_EQ(Control<QLabel>("lbIMBMID").palette().color(QPalette::WindowText),
              c.valid ? QColor(Qt::black) : QColor(Qt::red))
        << c.typed;
}

// Six digits pass when they start with 1 or 8 but not with 9, and nine digits starting with 9
// pass. Seven and eight digits fail, as do a letter in last place and an empty edit.
INSTANTIATE_TEST_SUITE_P(Cases, PreferencesMailerIdTest,
                         ::testing::Values(MailerIdCase{"123456", true}, MailerIdCase{"812345", true},
                                           MailerIdCase{"912345678", true}, MailerIdCase{"912345", false},
                                           MailerIdCase{"12345678", false}, MailerIdCase{"1234567", false},
                                           MailerIdCase{"12345", false}, MailerIdCase{"12345A", false},
                                           MailerIdCase{"", false}));

TEST_F(PreferencesUspsTest, TypedChangesArePostedByApplyAndDroppedByCancel) {
    Open();
    auto& line = Control<QLineEdit>("edIndiciaLine3");
    Retype(line, QStringLiteral("permit 12"));
    EXPECT_EQ(line.text(), QStringLiteral("PERMIT 12"));
    EXPECT_TRUE(Control<QPushButton>("bApply").isEnabled());
    // Typing alone puts the module's table into edit state; nothing is stored until Apply posts
    // it.
    EXPECT_EQ(dm_->Indicia().State(), platform::dsEdit);
    Click(Control<QPushButton>("bApply"));
    EXPECT_EQ(dm_->Indicia().State(), platform::dsBrowse);
    EXPECT_EQ(StoredField("Line3"), "PERMIT 12");

    auto& endorsement = Control<QComboBox>("cbASEIndicator");
    endorsement.setFocus();
    // Home selects the first entry, which has no endorsement text to show, so the label is hidden.
    QTest::keyClick(&endorsement, Qt::Key_Home);
    EXPECT_FALSE(Control<QLabel>("textpanelASE").isVisible());
    Click(Control<QCheckBox>("cbAPIKey"));
    EXPECT_TRUE(Control<QLineEdit>("edAPIKey").isEnabled());
    Retype(Control<QLineEdit>("edAPIKey"), QStringLiteral("abc"));
    Click(Control<QPushButton>("bCancel"));
    // Cancel leaves no edit open, and both fields read back as SetUp stored them: "R", and no key.
    EXPECT_EQ(dm_->Indicia().State(), platform::dsBrowse);
    EXPECT_EQ(StoredField("ASE"), "R");
    EXPECT_EQ(StoredField("YourAPIKey"), "");
}

TEST_F(PreferencesUspsTest, PostalProCopiesTheSearchTermAndOpensTheSite) {
    Open();
    Click(Control<QPushButton>("RzURLLabel1"));
    EXPECT_EQ(clipboard, "Intelligent Mail Barcode");
    EXPECT_EQ(services.launcher.Requests(), std::vector<std::string>{"OpenUrl(https://postalpro.usps.com)"});
}

// The module exists in the fixture but is not handed to the dialog. OK must still close it as
// accepted with no table to post to.
TEST_F(PreferencesUspsTest, PageIsDisabledWithoutADataModule) {
    dialog_ = MakeDialog(nullptr);
    dialog_->SelectPage(4);
    Show(*dialog_);
    EXPECT_FALSE(Control<QWidget>("tsUSPS").isEnabled());
    Click(Control<QPushButton>("bOkay"));
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

TEST_F(PreferencesUspsTest, ScreenshotOfEveryPage) {
    Open(0);
    // The index is the page number, so the names have to stay in page order and match the loop's
    // bound.
    constexpr std::array<const char*, 5> kPages = {"preferences_desktop", "preferences_focus_colors",
                                                   "preferences_printers", "preferences_offsets",
                                                   "preferences_usps"};
    for (int page = 0; page < 5; ++page) {
        dialog_->SelectPage(page);
        ExpectWindowLooksRight(*dialog_, kPages[static_cast<size_t>(page)]);
    }
}

} // namespace
} // namespace shell::testing
