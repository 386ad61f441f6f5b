// Tests of the filer window's master-password button over a real year
// database, driven as a person does: the button is clicked, the password
// windows are typed into (the new-password entry and the program's
// password prompt), every question scripted. The stored texts are checked
// against scrambled bytes worked out by hand from the scrambler's stream
// and the id hash; then what a password set here does afterwards (the next
// edit and a deletion ask for it, trimmed and case-sensitive), erasing it
// with and without a change in progress, replacing it, and pictures of the
// entry under both of its captions.
#include "clients/client_activation.h"
#include "clients/client_deletion.h"
#include "clients/filer/filer_window.h"
#include "clients/locate/locate_client_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"
#include "shell/get_password_dialog.h"
#include "shell/password_dialog.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/clients/modal_script.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace filer_master_password_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::FromQString;
using platform::ui::ToQString;

// The id hash is the sum of character code x position of the upper-cased
// id; the stream then works byte by byte from K = that hash:
//   out = in XOR (K >> 8);  K = (K + out) * 34910 + 53231 (mod 65536).
//
// HashPassword("ACME") = 65*1 + 67*2 + 77*3 + 69*4 = 706 = 0x02C2
//   'L' 0x4C ^ 0x02 = 0x4E; K = (706 + 78) * 34910 + 53231 = 28623 = 0x6FCF
//   'o' 0x6F ^ 0x6F = 0x00  -> a zero byte: "Lo" cannot be ACME's password.
// HashPassword("BETA") = 66*1 + 69*2 + 84*3 + 65*4 = 716 = 0x02CC
//   "Lo":   'L' 0x4C ^ 0x02 = 0x4E; K = (716 + 78) * 34910 + 53231 = 50043 = 0xC37B
//           'o' 0x6F ^ 0xC3 = 0xAC
constexpr std::string_view kLoUnderBeta = "\x4E\xAC";
//   "Pw1 ": 'P' 0x50 ^ 0x02 = 0x52; K = (716 + 82) * 34910 + 53231 = 58611 = 0xE4F3
//           'w' 0x77 ^ 0xE4 = 0x93; K = (58611 + 147) * 34910 + 53231 = 18211 = 0x4723
//           '1' 0x31 ^ 0x47 = 0x76; K = (18211 + 118) * 34910 + 53231 = 25117 = 0x621D
//           ' ' 0x20 ^ 0x62 = 0x42
constexpr std::string_view kPw1UnderBeta = "\x52\x93\x76\x42";
// HashPassword("GUARD") = 71*1 + 85*2 + 65*3 + 82*4 + 68*5 = 1104 = 0x0450
//   "Pw1 ": 'P' 0x50 ^ 0x04 = 0x54; K = (1104 + 84) * 34910 + 53231 = 42023 = 0xA427
//           'w' 0x77 ^ 0xA4 = 0xD3; K = (42023 + 211) * 34910 + 53231 = 13243 = 0x33BB
//           '1' 0x31 ^ 0x33 = 0x02; K = (13243 + 2) * 34910 + 53231 = 14165 = 0x3755
//           ' ' 0x20 ^ 0x37 = 0x17
constexpr std::string_view kPw1UnderGuard = "\x54\xD3\x02\x17";
//   "Lo":   'L' 0x4C ^ 0x04 = 0x48; K = (1104 + 72) * 34910 + 53231 = 16319 = 0x3FBF
//           'o' 0x6F ^ 0x3F = 0x50
constexpr std::string_view kLoUnderGuard = "\x48\x50";

constexpr std::string_view kEraseQuestion = "Do you want to erase this filer's password?";

struct FilerRow {
    std::string id;
    std::string name;
    std::string password; // as stored
};

// GUARD holds "Pw1 " (with its trailing blank) from the start.
const std::vector<FilerRow> kFilers = {
    {"ACME", "Acme Corp", ""},
    {"BETA", "Beta Co", ""},
    {"GUARD", "Guard Inc", std::string(kPw1UnderGuard)},
};

class FilerMasterPasswordTest : public testing::FilerWindowFixture {
protected:
    void SetUp() override {
        FilerWindowFixture::SetUp();
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
        StoreFilers(kFilers, [](zod::TZODTable& clients, const FilerRow& filer) {
            testing::WriteFiler(clients, filer.id, filer.name);
            testing::WriteFilerFlags(clients, false);
            clients.FieldByName("Password").SetAsString(filer.password);
        });
        OpenFilerTables();
        dm_->ActiveUsers().Open();
        MakeClientList();
    }
    void TearDown() override {
        window_.reset();
        script_.Verify();
        FilerWindowFixture::TearDown();
    }

    // The filer window in Edit mode on `id`, shown.
    TqlClient& OpenFiler(std::string_view id, FilerWindowMode mode = FilerWindowMode::Edit) {
        SelectFiler(id);
        prompts_ = 0;
        FilerWindowServices services = FilerServices();
        services.PageRequests = nullptr;
        services.ActiveFormIndex = {};
        services.AskPassword = [this]() -> std::optional<std::string> {
            ++prompts_;
            return ClientDeletion::MasterPasswordPrompt(dialogs_, window_.get())();
        };
        testing::ShowActive(MakeFiler(mode, std::move(services)));
        return *window_;
    }

    // The program's password prompt: `typed` is typed and OK clicked;
    // nullopt: Cancel.
    void ExpectPrompt(std::optional<std::string> typed) {
        script_.Expect<shell::TfmGetPasswordDlg>("password prompt", [typed](shell::TfmGetPasswordDlg& prompt) {
            if (!typed) {
                QTest::mouseClick(prompt.CancelBtn(), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(prompt.Password(), ToQString(*typed));
            QTest::mouseClick(prompt.OKBtn(), Qt::LeftButton);
        });
    }
    // The new-password entry, captioned `caption`: `typed` in both edits
    // and OK; nullopt: Cancel. `picture` names a picture of it.
    void ExpectEntry(std::string caption, std::optional<std::string> typed, std::string picture = {}) {
        script_.Expect<shell::TfmPasswordDlg>(
            "entry " + caption, [caption, typed, picture](shell::TfmPasswordDlg& entry) {
                EXPECT_EQ(FromQString(entry.windowTitle()), caption);
                if (!picture.empty()) shell::testing::ExpectWindowLooksRight(entry, picture);
                if (!typed) {
                    QTest::mouseClick(entry.CancelBtn(), Qt::LeftButton);
                    return;
                }
                QTest::keyClicks(entry.Password(), ToQString(*typed));
                QTest::keyClicks(entry.Verify(), ToQString(*typed));
                QTest::mouseClick(entry.OKBtn(), Qt::LeftButton);
            });
    }
    void ExpectErase(DialogResult answer) {
        ExpectBox(DialogType::Confirmation, std::string(kEraseQuestion), DialogButtons::YesNo, answer);
    }

    // Types at the end of the filer's first name line: the edit starts.
    static void TypeIntoName(TqlClient& window, std::string_view text) { Type(*window.Pages().edName1, text); }

    // The stored column of the Client row `id`, read anew.
    std::string Stored(std::string_view id, const std::string& field = "Password") {
        return ClientValue(std::string(id), field).value_or("<no row>");
    }

    // Puts `password` (as stored) back on the row `id`, active again,
    // through the data module's Client.
    void Restore(std::string_view id, std::string_view password) {
        zod::TZODTable& client = dm_->Client();
        ASSERT_TRUE(client.FindKey(std::array{platform::Variant::FromString(std::string(id))}));
        client.Edit();
        client.FieldByName("Password").SetAsString(std::string(password));
        client.FieldByName("InActive").SetAsBoolean(false);
        client.Post();
    }

    testing::ModalScript script_;
    int prompts_ = 0;
};

TEST_F(FilerMasterPasswordTest, TheButtonIsOfferedOnlyWhileEditingAFiler) {
    struct Case {
        const char* how;
        FilerWindowMode mode;
        bool enabled;
    };
    for (const Case& c : {Case{"new", FilerWindowMode::New, false}, Case{"copy", FilerWindowMode::Copy, false},
                          Case{"edit", FilerWindowMode::Edit, true}}) {
        SCOPED_TRACE(c.how);
        if (c.mode == FilerWindowMode::Copy)
            ExpectCorrectionQuestion(DialogResult::No);
        TqlClient& window = OpenFiler("BETA", c.mode);
        EXPECT_EQ(window.Pages().bPassword->isEnabled(), c.enabled);
        window_.reset();
        if (dm_->Client().State() != platform::dsBrowse) dm_->Client().Cancel();
    }
}

TEST_F(FilerMasterPasswordTest, AFirstPasswordIsStoredScrambledUnderTheFilersId) {
    struct Case {
        std::string id;
        std::string typed;
        std::optional<std::string_view> stored; // nullopt: refused
    };
    const std::vector<Case> cases = {
        {"BETA", "Lo", kLoUnderBeta},
        // As typed: the trailing blank is scrambled too.
        {"BETA", "Pw1 ", kPw1UnderBeta},
        // The same password gives ACME's hash a zero byte.
        {"ACME", "Lo", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " " + c.typed);
        TqlClient& window = OpenFiler(c.id);
        ExpectEntry("Enter Master Password", c.typed, c.stored ? "" : "TfmPasswordDlg_EnterMasterPassword");
        if (!c.stored)
            ExpectError("Please try an alternate password.\r\nThe password you entered cannot be used with Client ID \"" +
                        c.id + "\".");
        Click(*window.Pages().bPassword);
        script_.Verify();
        dialogs_.Verify();
        EXPECT_EQ(prompts_, 0); // a filer without a password is never asked
        // The window was browsing: the password is saved at once.
        EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
        EXPECT_EQ(Stored(c.id), std::string(c.stored.value_or("")));
        EXPECT_TRUE(window.isVisible());
        window_.reset();
        // The next case starts without a password.
        Restore(c.id, "");
    }
}

TEST_F(FilerMasterPasswordTest, APasswordSetHereIsAskedForAtTheNextEditTrimmedAndCaseSensitive) {
    TqlClient& setter = OpenFiler("BETA");
    ExpectEntry("Enter Master Password", "Pw1 ");
    Click(*setter.Pages().bPassword);
    ASSERT_EQ(Stored("BETA"), kPw1UnderBeta);
    window_.reset();

    struct Case {
        const char* how;
        std::optional<std::string> typed;
        bool accepted;
        bool denied;
    };
    const std::vector<Case> cases = {
        {"as set, with its blank", "Pw1 ", true, false},
        {"without the blank", "Pw1", true, false},
        {"blanks around it", "  Pw1  ", true, false},
        {"another case", "pw1", false, true},
        {"upper case", "PW1", false, true},
        {"cancelled", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TqlClient& window = OpenFiler("BETA");
        ExpectPrompt(c.typed);
        if (c.denied) ExpectError("Access denied!");
        TypeIntoName(window, "X");
        script_.Verify();
        dialogs_.Verify();
        EXPECT_EQ(prompts_, 1);
        EXPECT_EQ(window.Authorized(), c.accepted);
        EXPECT_EQ(dm_->Client().State(), c.accepted ? platform::dsEdit : platform::dsBrowse);
        if (c.accepted) {
            // Asked once per window: a later change asks no more.
            TypeIntoName(window, "Y");
            EXPECT_EQ(prompts_, 1);
            ExpectCancelChanges();
        }
        Click(*window.Pages().bCancel);
        window_.reset();
        EXPECT_EQ(Stored("BETA", "Name1"), "Beta Co");
    }
}

TEST_F(FilerMasterPasswordTest, ADeletionAsksForThePasswordSetHere) {
    TqlClient& setter = OpenFiler("BETA");
    ExpectEntry("Enter Master Password", "Pw1 ");
    Click(*setter.Pages().bPassword);
    window_.reset();

    platform::settings::SettingsStore store(folder_.File("settings.cfg"));
    TqlLocateClient locate(LocateClientServices{
        .DataModule = *dm_,
        .Program = program_,
        .MainWindow = mainWindow_,
        .Dialogs = dialogs_,
        .Settings = store,
        .FormWindowCount = [] { return 0; },
        .ShowFormsMenu = {},
        .OpenFormCommand = {},
        .ShowHelp = {},
        .LogonUserName = [] { return std::string("CLERK"); },
        .PageRequests = nullptr,
        .ActiveFormIndex = {},
        .PlaySound = {},
    });
    locate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&locate));
    zod::TZODTable& list = locate.Activation().Client();
    ASSERT_TRUE(list.FindKey(std::array{platform::Variant::FromString("BETA")}));
    QAction& deleteAction = *locate.findChild<QAction*>(QStringLiteral("acDelete"));

    ExpectPrompt("pw1");
    ExpectError("Access denied!");
    deleteAction.trigger();
    script_.Verify();
    dialogs_.Verify();
    EXPECT_EQ(Stored("BETA", "Id"), "BETA");

    ASSERT_TRUE(list.FindKey(std::array{platform::Variant::FromString("BETA")}));
    ExpectPrompt("Pw1");
    dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Confirmation,
                                                               "Okay to delete\r\nClient BETA: Beta Co?",
                                                               DialogButtons::YesNo),
                                   DialogResult::Yes);
    deleteAction.trigger();
    script_.Verify();
    dialogs_.Verify();
    EXPECT_EQ(Stored("BETA", "Id"), "<no row>");
}

TEST_F(FilerMasterPasswordTest, ErasingSavesAtOnceOnlyWhenNoChangeIsInProgress) {
    struct Case {
        const char* how;
        bool changeFirst;  // the filer is being marked inactive
        bool okAfterwards; // then OK (else Cancel)
        std::string passwordAfter;
        std::string inactiveAfter;
    };
    const std::vector<Case> cases = {
        {"browsing", false, false, "", "False"},
        {"editing, then OK", true, true, "", "True"},
        {"editing, then Cancel", true, false, std::string(kPw1UnderGuard), "False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TqlClient& window = OpenFiler("GUARD");
        ExpectPrompt("Pw1");
        if (c.changeFirst) {
            QWidget& inactive = *window.Pages().cbInActive;
            inactive.setFocus();
            QTest::keyClick(&inactive, Qt::Key_Space);
            ASSERT_EQ(dm_->Client().State(), platform::dsEdit);
        }
        ExpectErase(DialogResult::Yes);
        Click(*window.Pages().bPassword);
        script_.Verify();
        dialogs_.Verify();
        EXPECT_EQ(prompts_, 1); // once, whether for the change or the button
        if (c.changeFirst) {
            // Left to OK or Apply.
            EXPECT_EQ(dm_->Client().State(), platform::dsEdit);
            EXPECT_EQ(dm_->Client().FieldByName("Password").AsString(), "");
            EXPECT_EQ(Stored("GUARD"), kPw1UnderGuard);
            if (c.okAfterwards) {
                Click(*window.Pages().bOK);
            } else {
                ExpectCancelChanges();
                Click(*window.Pages().bCancel);
            }
        } else {
            EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
        }
        window_.reset();
        EXPECT_EQ(Stored("GUARD"), c.passwordAfter);
        EXPECT_EQ(Stored("GUARD", "InActive"), c.inactiveAfter);
        // The next case starts from GUARD's own password again.
        Restore("GUARD", kPw1UnderGuard);
    }
}

TEST_F(FilerMasterPasswordTest, NoToTheErasureReplacesThePasswordAskingOncePerWindow) {
    // The same password is stored as another text under another id.
    ASSERT_NE(kPw1UnderGuard, kPw1UnderBeta);
    TqlClient& window = OpenFiler("GUARD");
    ExpectPrompt("Pw1");
    ExpectErase(DialogResult::No);
    ExpectEntry("Enter New Password", "Lo", "TfmPasswordDlg_EnterNewPassword");
    Click(*window.Pages().bPassword);
    script_.Verify();
    dialogs_.Verify();
    EXPECT_EQ(Stored("GUARD"), kLoUnderGuard);
    EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);

    // Again in the same window: not asked; a cancelled entry changes
    // nothing.
    ExpectErase(DialogResult::No);
    ExpectEntry("Enter New Password", std::nullopt);
    Click(*window.Pages().bPassword);
    script_.Verify();
    dialogs_.Verify();
    EXPECT_EQ(prompts_, 1);
    EXPECT_EQ(Stored("GUARD"), kLoUnderGuard);
    EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
    window_.reset();

    // A new window asks for the new password.
    TqlClient& next = OpenFiler("GUARD");
    ExpectPrompt("Pw1");
    ExpectError("Access denied!");
    TypeIntoName(next, "X");
    script_.Verify();
    EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
    ExpectPrompt("Lo");
    TypeIntoName(next, "X");
    script_.Verify();
    EXPECT_TRUE(next.Authorized());
    EXPECT_EQ(prompts_, 2);
    ExpectCancelChanges();
    Click(*next.Pages().bCancel);
}

TEST_F(FilerMasterPasswordTest, AWrongOrCancelledPasswordAtTheButtonChangesNothing) {
    struct Case {
        const char* how;
        std::optional<std::string> typed;
        bool denied;
    };
    for (const Case& c : {Case{"wrong", "Pw2", true}, Case{"cancelled", std::nullopt, false}}) {
        SCOPED_TRACE(c.how);
        TqlClient& window = OpenFiler("GUARD");
        ExpectPrompt(c.typed);
        if (c.denied) ExpectError("Access denied!");
        Click(*window.Pages().bPassword);
        script_.Verify();
        dialogs_.Verify();
        EXPECT_FALSE(window.Authorized());
        EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
        EXPECT_EQ(Stored("GUARD"), kPw1UnderGuard);
        window_.reset();
    }
}

} // namespace
} // namespace filer_master_password_test
} // namespace clients
