// The transmitter window driven as a person drives it, over a real year
// database whose Transmitter table holds one row: where it opens, the TCC
// button's caption, the Apply and TCC buttons while a change is typed, Roll
// Forward from a real prior-year database (and its refusals), "IRS TEST"
// rebinding the login edits, Submit Password, what entering an edit shows,
// OK and Apply, the close query, the keys and the help topics; then the
// Module menu's command of the real main window, and a picture of each
// page. Every prompt is scripted.
#include "shell/transmitter_information_window.h"

#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QTabWidget>
#include <QTest>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace shell::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::DialogType;

// The main window's side of the window, recorded.
class RecordingTransmitterHost final : public TransmitterWindowHost {
public:
    void CollapseToolPanel() override { calls.emplace_back("CollapseToolPanel"); }
    void RestoreToolPanel() override { calls.emplace_back("RestoreToolPanel"); }
    void ReloadPreferences() override { calls.emplace_back("ReloadPreferences"); }
    void WarnCapsLock() override { calls.emplace_back("WarnCapsLock"); }
    void ShowHelpContext(int32_t topic) override { calls.push_back("Help(" + std::to_string(topic) + ")"); }
    std::vector<std::string> calls;
};

class TransmitterWindowTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        // Opened as the program start opens it: the shared tables made, the
        // prior year's connection bound to RollForwardTable.
        program_.CurrentDatabaseFile = file_;
        program_.SessionGuid = "{6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB}";
        dm_->OpenCurrentYearDatabase();
        ASSERT_TRUE(dm_->ZEVIRezuZaduBase().GetConnected());
        savedAtStart_ = mainWindow_.SavedSections().size();
        services_.dialogsInUse = &dialogs_;
    }
    void TearDown() override {
        window_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // Stores the one Transmitter row with `values` (the insert defaults
    // for the rest), through the data module's table, closed again.
    void StoreRow(const std::map<std::string, std::string>& values = {}) {
        zod::TZODTable& table = dm_->Transmitter();
        if (!table.Active()) table.Open();
        if (table.IsEmpty())
            table.Append();
        else
            table.Edit();
        for (const auto& [field, value] : values) table.FieldByName(field).SetAsString(value);
        table.Post();
        table.Close();
    }

    // The window, made as the main window makes it and shown active.
    TfmTransmitterInformation& Open(const std::function<void(TfmTransmitterInformation&)>& before = {}) {
        window_ = std::make_unique<TfmTransmitterInformation>(TransmitterWindowContext{
            .Services = services_.Services(),
            .DataModule = *dm_,
            .Program = program_,
            .MainWindow = mainWindow_,
            .Host = host_,
        });
        if (before) before(*window_);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    // The stored value of `column` (the row as the data module holds it).
    std::string Stored(std::string_view column) { return dm_->Transmitter().FieldByName(column).AsString(); }

    platform::TDataSetState RowState() { return dm_->Transmitter().State(); }

    // The preference groups saved since the database was opened.
    std::vector<std::string> SavedByWindow() const {
        const auto& saved = mainWindow_.SavedSections();
        return {saved.begin() + static_cast<std::ptrdiff_t>(savedAtStart_), saved.end()};
    }

    platform::ui::TDBEdit& EditOf(std::string_view column) {
        platform::ui::TDBEdit* edit = window_->Edit(column);
        if (edit == nullptr) throw std::logic_error("no edit for " + std::string(column));
        return *edit;
    }

    // Clicks into `field` and types `text`.
    static void TypeInto(QWidget& field, const QString& text) {
        QTest::mouseClick(&field, Qt::LeftButton, {}, field.rect().center());
        QTest::keyClicks(&field, text);
    }
    static void Click(QWidget& control) {
        const bool indicator =
            qobject_cast<QCheckBox*>(&control) != nullptr || qobject_cast<QRadioButton*>(&control) != nullptr;
        QTest::mouseClick(&control, Qt::LeftButton, {},
                          indicator ? QPoint(8, control.height() / 2) : control.rect().center());
    }
    static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    void ShowBrowserPage() {
        window_->PageControl().setCurrentIndex(static_cast<int>(TransmitterPage::Browser));
        QCoreApplication::processEvents();
    }

    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    void ExpectConfirmation(const std::string& text, DialogResult answer) {
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Confirmation, text, DialogButtons::YesNo),
                                       answer);
    }

    // A prior-year database with a Transmitter row of `values` at
    // PriorYearDatabaseFile.
    void CreatePriorYear(const std::map<std::string, std::string>& values) {
        program_.PriorYearDatabaseFile = folder_.File("RA2023.zod");
        zod::TZODDatabase prior;
        prior.SetDatabaseName("TransmitterTestPrior");
        prior.SetDatabaseFileName(program_.PriorYearDatabaseFile);
        prior.MultiUser = true;
        prior.SilentMode = true;
        prior.Password = std::string(datamodel::kPriorYearPassword);
        prior.CreateDatabase();
        prior.Open();
        datamodel::CreateTransmitterTable("TransmitterTestPrior");
        {
            zod::TZODTable table;
            table.SetDatabaseName("TransmitterTestPrior");
            table.SetTableName("Transmitter");
            table.Open();
            table.Append();
            for (const auto& [field, value] : values) table.FieldByName(field).SetAsString(value);
            table.Post();
            table.Close();
        }
        prior.Close();
    }

    TestServices services_;
    RecordingTransmitterHost host_;
    std::unique_ptr<TfmTransmitterInformation> window_;
    size_t savedAtStart_ = 0;
};

TEST_F(TransmitterWindowTest, OpensAtThePageAndFieldTheFlagsAskFor) {
    struct Case {
        const char* name;
        bool tcc, correspondence, submitter, contact;
        TransmitterPage page;
        const char* focused;
    };
    const Case cases[] = {
        {"no flag", false, false, false, false, TransmitterPage::Transmitter, "edName1"},
        {"TCC", true, false, false, false, TransmitterPage::Transmitter, "edTCC"},
        {"correspondence", false, true, false, false, TransmitterPage::Transmitter, "edCompanyName1"},
        {"submitter", false, false, true, false, TransmitterPage::Submitter, "edSubmitterName"},
        {"submitter contact", false, false, false, true, TransmitterPage::Submitter, "edSubmitterContact"},
        // The first flag in the order TCC, correspondence, submitter,
        // contact wins.
        {"TCC and submitter", true, false, true, false, TransmitterPage::Transmitter, "edTCC"},
        {"correspondence and contact", false, true, false, true, TransmitterPage::Transmitter, "edCompanyName1"},
    };
    StoreRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfmTransmitterInformation& window = Open([&c](TfmTransmitterInformation& w) {
            w.SetOpenAtTCC(c.tcc);
            w.SetOpenAtCorrespondence(c.correspondence);
            w.SetOpenAtSubmitter(c.submitter);
            w.SetOpenAtSubmitterContact(c.contact);
        });
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Transmitter / Submitter Information"));
        EXPECT_EQ(window.PageControl().currentIndex(), static_cast<int>(c.page));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focused));
        window_.reset();
    }
}

TEST_F(TransmitterWindowTest, ShowingCollapsesTheToolPanelAndTheTimerStaysOffForTheWindowsLife) {
    StoreRow();
    mainWindow_.SetTimerRunning(true);
    Open();
    EXPECT_FALSE(mainWindow_.TimerRunning());
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"CollapseToolPanel", "ReloadPreferences"}));
    window_.reset();
    EXPECT_TRUE(mainWindow_.TimerRunning());
    EXPECT_EQ(host_.calls.back(), "RestoreToolPanel");
    // The data source's state change is given back: a later edit of the row
    // reaches no window.
    dm_->Transmitter().Edit();
    dm_->Transmitter().Cancel();
}

TEST_F(TransmitterWindowTest, TccButtonCaptionFollowsTheStoredCodeAndOpensTheFirePage) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Apply for TCC"},
        {"EFILE", "Apply for TCC"},
        {"12ABC", "Edit TCC App."},
    };
    for (const auto& [tcc, caption] : cases) {
        SCOPED_TRACE(tcc);
        StoreRow({{"TCC", tcc}});
        TfmTransmitterInformation& window = Open();
        EXPECT_EQ(window.TccButton().text(), QLatin1String(caption));
        services_.launcher.Clear();
        Click(window.TccButton());
        EXPECT_EQ(services_.launcher.Requests(),
                  std::vector<std::string>{"OpenUrl(" + std::string(kIrsFireInformationPage) + ")"});
        window_.reset();
    }
}

TEST_F(TransmitterWindowTest, PicturesAndLinksOpenTheAgenciesPages) {
    const std::tuple<TransmitterPage, const char*, std::string_view> cases[] = {
        {TransmitterPage::Transmitter, "imgFire1", kIrsFireInformationPage},
        {TransmitterPage::Transmitter, "imgFire2", kIrsFireInformationPage},
        {TransmitterPage::Submitter, "bSsaApply", kSsaBsoRegistrationPage},
        {TransmitterPage::Submitter, "lbFilingInstructions", kSsaEmployerPage},
        {TransmitterPage::Submitter, "imgSsa", kSsaEmployerPage},
    };
    StoreRow();
    TfmTransmitterInformation& window = Open();
    for (const auto& [page, name, url] : cases) {
        SCOPED_TRACE(name);
        window.PageControl().setCurrentIndex(static_cast<int>(page));
        auto* control = window.findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(control, nullptr);
        services_.launcher.Clear();
        Click(*control);
        EXPECT_EQ(services_.launcher.Requests(), std::vector<std::string>{"OpenUrl(" + std::string(url) + ")"});
    }
}

TEST_F(TransmitterWindowTest, ClickingAFieldLabelFocusesItsField) {
    StoreRow();
    TfmTransmitterInformation& window = Open();
    const std::tuple<TransmitterPage, const char*, const char*> cases[] = {
        {TransmitterPage::Submitter, "E&IN:", "EIN"},
        {TransmitterPage::Submitter, "Location:", "SubmitterLocationAddress"},
        {TransmitterPage::Browser, "Password:", "TPSWD"},
    };
    for (const auto& [page, caption, column] : cases) {
        SCOPED_TRACE(caption);
        window.PageControl().setCurrentIndex(static_cast<int>(page));
        QLabel* label = nullptr;
        for (QLabel* candidate : window.PageControl().currentWidget()->findChildren<QLabel*>())
            if (candidate->text() == QLatin1String(caption) && label == nullptr) label = candidate;
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        EXPECT_EQ(QApplication::focusWidget(), &EditOf(column));
    }
}

TEST_F(TransmitterWindowTest, ApplyIsEnabledExactlyWhileTheRowIsEditedAndTheTccButtonOtherwise) {
    StoreRow();
    TfmTransmitterInformation& window = Open();
    EXPECT_FALSE(window.ApplyButton().isEnabled());
    EXPECT_TRUE(window.TccButton().isEnabled());
    EXPECT_EQ(window.StatusLabel().text(), QStringLiteral("Browse"));

    TypeInto(EditOf("TCC"), QStringLiteral("ab12c"));
    EXPECT_EQ(RowState(), platform::dsEdit);
    EXPECT_TRUE(window.ApplyButton().isEnabled());
    EXPECT_FALSE(window.TccButton().isEnabled());
    EXPECT_EQ(window.StatusLabel().text(), QStringLiteral("Edit"));

    Click(window.ApplyButton());
    EXPECT_EQ(RowState(), platform::dsBrowse);
    EXPECT_EQ(Stored("TCC"), "AB12C") << "the TCC takes capitals";
    EXPECT_FALSE(window.ApplyButton().isEnabled());
    EXPECT_TRUE(window.TccButton().isEnabled());
    EXPECT_EQ(window.TccButton().text(), QStringLiteral("Edit TCC App.")) << "Apply refreshes the caption";
    EXPECT_EQ(QApplication::focusWidget(), &window.OKButton());
    EXPECT_EQ(SavedByWindow(), std::vector<std::string>{"Desktop"});
    EXPECT_TRUE(window.isVisible()) << "Apply keeps the window open";
}

TEST_F(TransmitterWindowTest, RollForwardIsOfferedOnlyWhileEveryTextColumnIsBlank) {
    StoreRow();
    TfmTransmitterInformation& window = Open();
    EXPECT_TRUE(window.RollForwardButton().isEnabled());
    // A Boolean column is no text.
    Click(*window.findChild<QCheckBox*>(QStringLiteral("cbForeignEntity")));
    EXPECT_EQ(RowState(), platform::dsEdit);
    EXPECT_TRUE(window.RollForwardButton().isEnabled());
    TypeInto(EditOf("ContactEmail"), QStringLiteral("x"));
    Key(Qt::Key_Tab);
    EXPECT_FALSE(window.RollForwardButton().isEnabled());
    window_.reset();

    // A row stored with text opens with the button disabled.
    dm_->Transmitter().Cancel();
    StoreRow({{"SubmitterCity", "Dover"}});
    EXPECT_FALSE(Open().RollForwardButton().isEnabled());
}

TEST_F(TransmitterWindowTest, RollForwardCopiesThePriorYearRowByColumnName) {
    CreatePriorYear({{"Name1", "Prior Transmitter"},
                     {"TCC", "12ABC"},
                     {"ContactEmail", "pat@example.com"},
                     {"PreferredMethod", "1"},
                     {"FPSWD", "FILL"}});
    StoreRow();
    TfmTransmitterInformation& window = Open();
    Click(window.RollForwardButton());
    EXPECT_EQ(RowState(), platform::dsBrowse) << "the copy is posted";
    EXPECT_EQ(Stored("Name1"), "Prior Transmitter");
    EXPECT_EQ(Stored("TCC"), "12ABC");
    EXPECT_EQ(Stored("ContactEmail"), "pat@example.com");
    EXPECT_EQ(Stored("PreferredMethod"), "1");
    EXPECT_EQ(Stored("FPSWD"), "FILL");
    EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected()) << "the prior year is let go again";
    EXPECT_EQ(EditOf("Name1").text(), QStringLiteral("Prior Transmitter"));
    EXPECT_EQ(window.TccButton().text(), QStringLiteral("Edit TCC App."));
    EXPECT_FALSE(window.RollForwardButton().isEnabled());
}

TEST_F(TransmitterWindowTest, RollForwardWithoutAPriorYearSaysWhereToLocateIt) {
    program_.PriorYearDatabaseFile = folder_.File("missing.zod");
    StoreRow();
    TfmTransmitterInformation& window = Open();
    ExpectError("Failed to open prior year transmitter information.\r\n"
                "See the \"Locate Prior Year Database\" selection on the \"Help\" menu.");
    Click(window.RollForwardButton());
    EXPECT_EQ(RowState(), platform::dsBrowse);
    EXPECT_EQ(Stored("Name1"), "");
    EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
    EXPECT_FALSE(mainWindow_.BusyCursor()) << "the cursor is put back";
}

TEST_F(TransmitterWindowTest, RollForwardOverAChangeInProgressAsksFirst) {
    const std::pair<DialogResult, const char*> cases[] = {{DialogResult::No, ""},
                                                          {DialogResult::Yes, "Prior Transmitter"}};
    CreatePriorYear({{"Name1", "Prior Transmitter"}});
    for (const auto& [answer, name] : cases) {
        SCOPED_TRACE(answer == DialogResult::Yes ? "Yes" : "No");
        StoreRow();
        TfmTransmitterInformation& window = Open();
        Click(*window.findChild<QCheckBox*>(QStringLiteral("cbForeignEntity")));
        ASSERT_EQ(RowState(), platform::dsEdit);
        ExpectConfirmation("Any changes you have already made will be lost!\r\n\r\nOkay to import?", answer);
        const size_t promptsBefore = dialogs_.Prompts().size();
        Click(window.RollForwardButton());
        ASSERT_GT(dialogs_.Prompts().size(), promptsBefore);
        EXPECT_EQ(dialogs_.Prompts()[promptsBefore].kind, platform::ui::RecordedPrompt::Kind::Beep);
        EXPECT_EQ(Stored("Name1"), name);
        EXPECT_EQ(RowState(), answer == DialogResult::Yes ? platform::dsBrowse : platform::dsEdit);
        EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
        if (RowState() == platform::dsEdit) dm_->Transmitter().Cancel();
        window_.reset();
    }
}

TEST_F(TransmitterWindowTest, IrsTestBindsTheLoginEditsToTheTestColumns) {
    StoreRow({{"TUID", "PRODUSER"}, {"TTUID", "TESTUSER"}});
    TfmTransmitterInformation& window = Open();
    ShowBrowserPage();
    platform::ui::TDBEdit& user = EditOf("TUID");
    EXPECT_EQ(user.text(), QStringLiteral("PRODUSER"));

    Click(window.IrsTestBox());
    EXPECT_EQ(user.DataField(), "TTUID");
    EXPECT_EQ(user.text(), QStringLiteral("TESTUSER"));
    ASSERT_FALSE(mainWindow_.TrayMessages().empty());
    EXPECT_EQ(mainWindow_.TrayMessages().back(),
              std::make_pair(std::string("IRS FIRE Login Information"),
                             std::string("Enter the values to use when testing with IRS FIRE")));
    TypeInto(user, QString());
    QTest::keyClick(&user, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&user, QStringLiteral("NEWTEST"));
    Key(Qt::Key_Tab);
    Click(window.ApplyButton());
    EXPECT_EQ(Stored("TTUID"), "NEWTEST");
    EXPECT_EQ(Stored("TUID"), "PRODUSER") << "the production login is left alone";

    Click(window.IrsTestBox());
    EXPECT_EQ(user.DataField(), "TUID");
    EXPECT_EQ(user.text(), QStringLiteral("PRODUSER"));
    EXPECT_EQ(mainWindow_.TrayMessages().back(), std::make_pair(std::string(), std::string()));
}

TEST_F(TransmitterWindowTest, SubmitPasswordChecksTheRecordedPasswordAndTheVerification) {
    struct Case {
        const char* name;
        const char* stored;
        const char* current;
        const char* fresh;
        const char* verify;
        const char* error;     // "" for none
        const char* afterward; // FPSWD
        const char* tray;      // "" for none
    };
    const Case cases[] = {
        {"wrong current", "SECRET", "guess", "new", "new", "Currently recorded password does not match.", "SECRET", ""},
        {"no current", "SECRET", "", "new", "new", "You must specify the currently recorded password.", "SECRET", ""},
        {"verify differs", "", "", "one", "two", "New password and verify password do not match.", "", ""},
        {"set", "", "", "abc", "abc", "", "ABC", "New password has been recorded."},
        {"erase", "SECRET", " secret ", "", "", "", "", "Password has been erased."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRow({{"FPSWD", c.stored}});
        TfmTransmitterInformation& window = Open();
        ShowBrowserPage();
        TypeInto(window.CurrentPasswordEdit(), QLatin1String(c.current));
        TypeInto(window.NewPasswordEdit(), QLatin1String(c.fresh));
        TypeInto(window.VerifyPasswordEdit(), QLatin1String(c.verify));
        EXPECT_EQ(window.NewPasswordEdit().text(), QString::fromLatin1(c.fresh).toUpper()) << "typed as capitals";
        if (*c.error != '\0') ExpectError(c.error);
        const size_t traysBefore = mainWindow_.TrayMessages().size();
        Click(window.SubmitPasswordButton());
        EXPECT_EQ(Stored("FPSWD"), c.afterward);
        EXPECT_EQ(RowState(), platform::dsBrowse);
        if (*c.tray != '\0') {
            ASSERT_GT(mainWindow_.TrayMessages().size(), traysBefore);
            EXPECT_EQ(mainWindow_.TrayMessages().back(),
                      std::make_pair(std::string("Integrated Browser"), std::string(c.tray)));
        } else {
            EXPECT_EQ(mainWindow_.TrayMessages().size(), traysBefore);
        }
        if (std::string_view(c.error).find("Currently") != std::string_view::npos ||
            std::string_view(c.error).find("must specify") != std::string_view::npos) {
            EXPECT_EQ(QApplication::focusWidget(), &window.CurrentPasswordEdit());
        }
        window_.reset();
    }
}

TEST_F(TransmitterWindowTest, SubmitButtonIsATabStopOnlyWithAPasswordTyped) {
    StoreRow();
    TfmTransmitterInformation& window = Open();
    ShowBrowserPage();
    EXPECT_EQ(window.SubmitPasswordButton().focusPolicy(), Qt::ClickFocus);
    TypeInto(window.VerifyPasswordEdit(), QStringLiteral("x"));
    EXPECT_EQ(window.SubmitPasswordButton().focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(&window.VerifyPasswordEdit(), Qt::Key_Backspace);
    EXPECT_EQ(window.SubmitPasswordButton().focusPolicy(), Qt::ClickFocus);
}

TEST_F(TransmitterWindowTest, EnteringAndLeavingEditsShowsTheirNotes) {
    StoreRow({{"TIN", "123456789"}});
    TfmTransmitterInformation& window = Open();

    // The telephone hint in the message pane.
    TypeInto(EditOf("ContactTelephone"), QString());
    EXPECT_EQ(mainWindow_.StatusMessage(), "Telephone + extension (unformatted)");
    TypeInto(EditOf("ContactEmail"), QString());
    EXPECT_EQ(mainWindow_.StatusMessage(), "");

    // The TCC's forms in the tray, cleared on leaving.
    TypeInto(EditOf("TCC"), QString());
    EXPECT_EQ(mainWindow_.TrayMessages().back(),
              std::make_pair(std::string("Transmitter Control Code"),
                             std::string("To E-File 1099, 1098, 3921, 3922, 5498 or W-2G forms")));
    TypeInto(EditOf("Name1"), QString());
    EXPECT_EQ(mainWindow_.TrayMessages().back(), std::make_pair(std::string(), std::string()));

    // The copy button shows only while the company group has the focus.
    EXPECT_FALSE(window.CopyNameAddressButton().isVisible());
    TypeInto(EditOf("CompanyCity"), QString());
    EXPECT_TRUE(window.CopyNameAddressButton().isVisible());
    TypeInto(EditOf("Name1"), QString());
    EXPECT_FALSE(window.CopyNameAddressButton().isVisible());

    // The IRS password warns about Caps Lock and shows its note.
    ShowBrowserPage();
    auto* caseNote = window.findChild<QLabel*>(QStringLiteral("lbCaseSensitive"));
    ASSERT_NE(caseNote, nullptr);
    TypeInto(EditOf("TPSWD"), QString());
    EXPECT_EQ(host_.calls.back(), "WarnCapsLock");
    EXPECT_TRUE(caseNote->isVisible());
    TypeInto(EditOf("TUID"), QString());
    EXPECT_FALSE(caseNote->isVisible());
    auto* fillInNote = window.findChild<QLabel*>(QStringLiteral("lbFillInNote"));
    ASSERT_NE(fillInNote, nullptr);
    TypeInto(window.NewPasswordEdit(), QString());
    EXPECT_TRUE(fillInNote->isVisible());
}

// The copy button and the password notes come and go with the focus; their
// room stays, so that a click aimed at a box lands in it however the
// focus came there: a clerk typing the company's city, then clicking the
// contact's name, telephone and e-mail, types into those boxes.
TEST_F(TransmitterWindowTest, ControlsThatComeAndGoMoveNoBoxUnderThePointer) {
    StoreRow({{"TIN", "123456789"}});
    TfmTransmitterInformation& window = Open();
    const char* const columns[] = {"CompanyZip", "ContactName", "ContactTelephone", "ContactEmail", "TCC"};
    std::map<std::string, QPoint> aimedAt;
    for (const char* column : columns)
        aimedAt[column] = EditOf(column).mapTo(&window, EditOf(column).rect().center());
    const auto clickAimed = [&](const char* column, const QString& text) {
        QWidget* hit = window.childAt(aimedAt[column]);
        ASSERT_NE(hit, nullptr) << column;
        EXPECT_EQ(hit, &EditOf(column)) << column << " was aimed at, " << platform::ui::FromQString(hit->objectName())
                                        << " was hit";
        TypeInto(*hit, text);
    };
    TypeInto(EditOf("CompanyCity"), QStringLiteral("Springfield"));
    ASSERT_TRUE(window.CopyNameAddressButton().isVisible());
    clickAimed("CompanyZip", QStringLiteral("62701"));
    clickAimed("ContactName", QStringLiteral("JANE"));
    ASSERT_FALSE(window.CopyNameAddressButton().isVisible());
    clickAimed("ContactTelephone", QStringLiteral("2175550100"));
    clickAimed("ContactEmail", QStringLiteral("jane@example.com"));
    EXPECT_EQ(EditOf("CompanyZip").text(), QStringLiteral("62701"));
    EXPECT_EQ(EditOf("ContactName").text(), QStringLiteral("JANE"));
    EXPECT_EQ(EditOf("ContactEmail").text(), QStringLiteral("jane@example.com"));

    // The login page's notes keep their room too.
    ShowBrowserPage();
    std::map<QWidget*, QRect> placed;
    for (QWidget* widget : window.PageControl().currentWidget()->findChildren<QWidget*>())
        if (widget->isVisible()) placed[widget] = QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    TypeInto(EditOf("TPSWD"), QString());
    TypeInto(window.NewPasswordEdit(), QString());
    for (const auto& [widget, where] : placed) {
        if (!widget->isVisible()) continue;
        EXPECT_EQ(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()), where)
            << platform::ui::FromQString(widget->objectName());
    }
}

TEST_F(TransmitterWindowTest, CopyNameAndAddressFillsTheCompany) {
    StoreRow({{"Name1", "Acme Filing"},
              {"Name2", "Dept 4"},
              {"Address", "1 Main St"},
              {"City", "Dover"},
              {"State", "DE"},
              {"Zip", "19901"},
              {"CompanyName1", "Old Company"}});
    TfmTransmitterInformation& window = Open();
    TypeInto(EditOf("CompanyZip"), QString());
    Click(window.CopyNameAddressButton());
    EXPECT_EQ(RowState(), platform::dsEdit);
    EXPECT_EQ(QApplication::focusWidget(), &EditOf("CompanyName1"));
    Click(window.ApplyButton());
    const std::pair<const char*, const char*> copied[] = {{"CompanyName1", "Acme Filing"}, {"CompanyName2", "Dept 4"},
                                                          {"CompanyAddress", "1 Main St"}, {"CompanyCity", "Dover"},
                                                          {"CompanyState", "DE"},          {"CompanyZip", "19901"}};
    for (const auto& [column, value] : copied) EXPECT_EQ(Stored(column), value) << column;
}

TEST_F(TransmitterWindowTest, LeavingTheTinOrTheSsaUserIdGivesABlankEinTheTin) {
    for (const char* left : {"TIN", "PIN"}) {
        SCOPED_TRACE(left);
        StoreRow({{"TIN", ""}, {"EIN", ""}, {"PIN", ""}});
        TfmTransmitterInformation& window = Open();
        if (std::string_view(left) == "TIN") {
            TypeInto(EditOf("TIN"), QStringLiteral("123456789"));
        } else {
            TypeInto(EditOf("TIN"), QStringLiteral("123456789"));
            window.PageControl().setCurrentIndex(static_cast<int>(TransmitterPage::Submitter));
            TypeInto(EditOf("PIN"), QStringLiteral("ab12"));
        }
        Key(Qt::Key_Tab);
        EXPECT_EQ(Stored("EIN"), "123456789");
        EXPECT_EQ(EditOf("EIN").text(), QStringLiteral("123456789"));
        Click(window.ApplyButton());
        window_.reset();
    }
    // An EIN of its own stays.
    StoreRow({{"TIN", ""}, {"EIN", "987654321"}});
    Open();
    TypeInto(EditOf("TIN"), QStringLiteral("123456789"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Stored("EIN"), "987654321");
    dm_->Transmitter().Cancel();
}

TEST_F(TransmitterWindowTest, OkPostsAndKeepsTheBrowserChoice) {
    program_.PrefIntegratedBrowser = true;
    StoreRow();
    TfmTransmitterInformation& window = Open();
    ShowBrowserPage();
    EXPECT_TRUE(window.IntegratedBrowserButton().isChecked());
    EXPECT_TRUE(window.FillInGroup().isEnabled());
    Click(window.DefaultBrowserButton());
    EXPECT_FALSE(window.FillInGroup().isEnabled()) << "fill-in security belongs to the integrated browser";
    window.PageControl().setCurrentIndex(0);
    TypeInto(EditOf("Name1"), QStringLiteral("acme filing"));
    // F8 is OK.
    Key(Qt::Key_F8);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(Stored("Name1"), "Acme Filing") << "names take capitals at word starts";
    EXPECT_FALSE(program_.PrefIntegratedBrowser);
    EXPECT_EQ(SavedByWindow(), std::vector<std::string>{"Desktop"});
}

TEST_F(TransmitterWindowTest, CancelAsksBeforeDroppingChanges) {
    struct Case {
        const char* name;
        bool typeChange; // else: only the browser choice changes
        bool escape;     // else: the Cancel button
    };
    const Case cases[] = {{"browser choice, Cancel", false, false},
                          {"typed change, Escape", true, true},
                          {"typed change, Cancel", true, false}};
    const std::string question = "Changes have been made!\r\nOkay to cancel?";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.PrefIntegratedBrowser = true;
        StoreRow();
        TfmTransmitterInformation& window = Open();
        if (c.typeChange) {
            TypeInto(EditOf("Name1"), QStringLiteral("X"));
            // Escape in an edit first drops the text not written yet.
            Key(Qt::Key_Tab);
        } else {
            ShowBrowserPage();
            Click(window.DefaultBrowserButton());
        }
        const auto cancel = [&] {
            if (c.escape)
                Key(Qt::Key_Escape);
            else
                Click(window.CancelButton());
        };
        ExpectConfirmation(question, DialogResult::No);
        cancel();
        EXPECT_TRUE(window.isVisible()) << "No keeps the window";
        ExpectConfirmation(question, DialogResult::Yes);
        cancel();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(RowState(), platform::dsBrowse);
        EXPECT_EQ(Stored("Name1"), "") << "the change is dropped";
        EXPECT_TRUE(program_.PrefIntegratedBrowser);
        EXPECT_TRUE(SavedByWindow().empty());
        window_.reset();
    }
    // Nothing changed: no question.
    Click(Open().CancelButton());
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(TransmitterWindowTest, PageKeysTurnThePagesAndHelpFollowsThePage) {
    StoreRow();
    TfmTransmitterInformation& window = Open();
    const std::pair<Qt::Key, int> steps[] = {
        {Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 0}, {Qt::Key_PageUp, 2}};
    for (const auto& [key, page] : steps) {
        Key(key);
        EXPECT_EQ(window.PageControl().currentIndex(), page);
    }
    const std::pair<int, const char*> topics[] = {{0, "Help(772)"}, {1, "Help(774)"}, {2, "Help(3360)"}};
    for (const auto& [page, topic] : topics) {
        window.PageControl().setCurrentIndex(page);
        Click(window.HelpButton());
        EXPECT_EQ(host_.calls.back(), topic);
    }
}

TEST_F(TransmitterWindowTest, PasswordsShowTheirTextOnlyWhenRealTimeModeIsOff) {
    for (const bool realTime : {true, false}) {
        SCOPED_TRACE(realTime ? "real-time mode" : "no real-time mode");
        program_.PrefRealTimeMode = realTime;
        StoreRow();
        Open();
        const QLineEdit::EchoMode expected = realTime ? QLineEdit::Password : QLineEdit::Normal;
        for (const char* column : {"TPSWD", "TPIN", "SPSWD"}) EXPECT_EQ(EditOf(column).echoMode(), expected) << column;
        window_.reset();
    }
}

TEST_F(TransmitterWindowTest, ScreenshotOfEachPage) {
    StoreRow({{"TIN", "123456789"},
              {"Name1", "Acme Filing Services"},
              {"Address", "1 Main St"},
              {"City", "Dover"},
              {"State", "DE"},
              {"Zip", "19901"},
              {"TCC", "12ABC"},
              {"EIN", "123456789"},
              {"SubmitterName", "Acme Filing Services"},
              {"TUID", "ACMEUSER"}});
    TfmTransmitterInformation& window = Open();
    const std::pair<TransmitterPage, const char*> pages[] = {
        {TransmitterPage::Transmitter, "TransmitterInformationTransmitter"},
        {TransmitterPage::Submitter, "TransmitterInformationSubmitter"},
        {TransmitterPage::Browser, "TransmitterInformationBrowser"},
    };
    const char* tabs[] = {"Transmitter (IRS)", "Submitter (SSA)", "Integrated Browser"};
    for (const auto& [page, name] : pages) {
        window.PageControl().setCurrentIndex(static_cast<int>(page));
        EXPECT_EQ(window.PageControl().tabText(static_cast<int>(page)), QLatin1String(tabs[static_cast<int>(page)]));
        ExpectWindowLooksRight(window, name);
    }
    EXPECT_EQ(window.OKButton().text(), QStringLiteral("OK"));
    EXPECT_EQ(window.RollForwardButton().text(), QStringLiteral("&Roll Forward"));
}

// ---- The Module menu's command of the real main window.

class TransmitterCommandTest : public MainWindowTest {
protected:
    TransmitterCommandTest() { WriteIniForDefaultDatabase(); }
    ~TransmitterCommandTest() override {
        window_.reset();
        dm_.reset();
    }

    TqlMain& StartWithDataModule() {
        ShellEnvironment environment;
        environment.ClientManagement = [this]() -> QWidget* { return &clients_; };
        environment.DataModule = [this] { return dm_.get(); };
        TqlMain& main = StartMainWindow(std::move(environment));
        main.resize(1024, 700);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, main, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->OpenCurrentYearDatabase();
        EXPECT_TRUE(dm_->ZEVIRezuZaduBase().GetConnected());
        return main;
    }

    // Client management as the main window sees it.
    QWidget clients_;
    std::unique_ptr<datamodel::TQLDM> dm_;
};

TEST_F(TransmitterCommandTest, ModuleMenuOpensTheWindowModallyThenClientManagement) {
    TqlMain& main = StartWithDataModule();
    QMenu& menu = main.ModuleMenu();
    menu.popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    QAction* item = menu.findChild<QAction*>(QStringLiteral("muMainModuleTransmitter"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Transmitter / Submitter Information..."));
    // Right after client management and its separator; then the global
    // notes, the transmittal submenus, and a separator after them.
    const QList<QAction*> actions = menu.actions();
    const int at = static_cast<int>(actions.indexOf(item));
    ASSERT_GE(at, 2);
    EXPECT_EQ(actions[at - 2]->objectName(), QStringLiteral("muMainModuleClientManagement"));
    EXPECT_TRUE(actions[at - 1]->isSeparator());
    ASSERT_LT(at + 1, actions.size());
    EXPECT_EQ(actions[at + 1]->objectName(), QStringLiteral("muMainModuleTransmitterNotes"));
    int next = at + 2;
    while (next < actions.size() && actions[next]->menu() != nullptr) ++next;
    ASSERT_LT(next, actions.size());
    EXPECT_TRUE(actions[next]->isSeparator());
    menu.hide();

    bool shown = false;
    bool panelCollapsed = false;
    bool timerOff = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* window = dynamic_cast<TfmTransmitterInformation*>(modal);
        shown = window != nullptr;
        if (window == nullptr) return;
        panelCollapsed = main.ToolPanelWidth() <= 1;
        timerOff = !main.TimerRunning();
        EXPECT_EQ(window->PageControl().currentIndex(), 0);
        window->CancelButton().click();
    });
    main.StartMessageTimer();
    item->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(panelCollapsed);
    EXPECT_TRUE(timerOff);
    EXPECT_GT(main.ToolPanelWidth(), 1) << "the tool panel is restored";
    EXPECT_TRUE(main.TimerRunning());
    EXPECT_TRUE(clients_.isVisible()) << "client management follows with no form window open";
}

TEST_F(TransmitterCommandTest, TheOptionDialogsButtonsOpenTheirSection) {
    TqlMain& main = StartWithDataModule();
    const std::tuple<const char*, int, const char*> cases[] = {
        {"bEditCorrespondenceInformation", 0, "edCompanyName1"},
        {"bEditSubmitter", 1, "edSubmitterName"},
        {"bEditSubmitterContact", 1, "edSubmitterContact"},
        {"", 0, "edName1"},
    };
    for (const auto& [sender, page, field] : cases) {
        SCOPED_TRACE(sender);
        int shownPage = -1;
        QString focused;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* window = dynamic_cast<TfmTransmitterInformation*>(modal);
            ASSERT_NE(window, nullptr);
            shownPage = window->PageControl().currentIndex();
            if (QWidget* focus = window->focusWidget()) focused = focus->objectName();
            window->CancelButton().click();
        });
        static_cast<formkit::FormHost&>(main).EditTransmitter(sender);
        EXPECT_EQ(shownPage, page);
        EXPECT_EQ(focused, QLatin1String(field));
    }
}

} // namespace
} // namespace shell::testing
