// Tests of the filer edit window's ALE Group page and its record dialog
// "ALE Group Management" over a real year database, driven as a person
// does: the page opened by a form window's request, "&Manage" clicked or a
// member double-clicked, the navigator's buttons pressed and the fields
// typed into, every prompt scripted. They cover what the grid and the
// status line show (the filer's own members only, the count of 30, the
// filer's own TIN marked), what the dialog stores under the client and
// what the data module refuses (a 31st member, a missing name, EIN or
// employee count), the auto-edit rule, the main window's message window
// around the dialog, and pictures of the page and of the dialog.
#include "clients/ale_group_dialog.h"
#include "clients/client_activation.h"
#include "clients/filer/filer_ale_group_grid_model.h"
#include "clients/filer/filer_ale_group_page.h"
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/qt_text.h"
#include "shell/client_page_requests.h"
#include "shell/hint_text.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clients {
namespace filer_ale_group_page_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::FromQString;
using platform::ui::TNavigateBtn;

constexpr std::string_view kMessage =
    "Use the +, -, and ^ buttons on the button bar to Add, Delete, or Edit records";
constexpr int kFullGroup = 30;
// More than the modal answerer waits.
constexpr int kAnswerTurns = 1100;

struct Member {
    std::string client;
    int mfte;
    std::string name1;
    std::string tin;
};

// ACME's own TIN is also the TIN of its member "Acme East".
const std::vector<Member> kMembers = {
    {"ACME", 40, "Acme East", "123456789"},
    {"ACME", 25, "Acme West", "222222222"},
    {"ACME", 10, "Acme North", "333333333"},
    {"OTHER", 7, "Not in this group", "444444444"},
};

// What a stored member looks like, read back from the database.
struct StoredMember {
    std::string name1, name2, tin, nameControl, mfte;
    friend bool operator==(const StoredMember&, const StoredMember&) = default;
};

void PrintTo(const StoredMember& m, std::ostream* os) {
    *os << "{" << m.name1 << "|" << m.name2 << "|" << m.tin << "|" << m.nameControl << "|" << m.mfte << "}";
}

struct FilerRow {
    std::string id;
    std::string tin;
};

const std::vector<FilerRow> kFilers = {
    {"ACME", "123456789"}, {"EMPTY", "555555555"}, {"FULL", "666666666"}, {"OTHER", "777777777"}};

class FilerAleGroupPageTest : public testing::FilerWindowFixture {
protected:
    void SetUp() override {
        FilerWindowFixture::SetUp();
        StoreFilers(kFilers, [](zod::TZODTable& clients, const FilerRow& filer) {
            testing::WriteFiler(clients, filer.id, filer.id + " Corp");
            clients.FieldByName("TIN").SetAsString(filer.tin);
            clients.FieldByName("TINType").SetAsString("EIN");
            testing::WriteFilerFlags(clients, false);
        });
        for (const Member& m : kMembers)
            Exec("INSERT INTO ALEGroup (ClientID, MFTE, Name1, TIN) VALUES ('" + m.client + "', " +
                 std::to_string(m.mfte) + ", '" + m.name1 + "', '" + m.tin + "')");
        for (int member = 1; member <= kFullGroup; ++member)
            Exec("INSERT INTO ALEGroup (ClientID, MFTE, Name1, TIN) VALUES ('FULL', " + std::to_string(member) +
                 ", 'Full member " + std::to_string(member) + "', '9000000" + std::to_string(10 + member) + "')");
        OpenFilerTables();
        MakeClientList();
        activeForm_ = 1;
    }

    // The filer window in Edit mode on the active client `id`, opened by a
    // form window's request for the ALE Group page.
    TqlClient& Open(std::string_view id) {
        program_.ActiveClientID = std::string(id);
        SelectFiler(id);
        requests_.Set(shell::ClientPage::ALEGroup, true);
        FilerWindowServices services = FilerServices();
        services.ShowMessageWindow = [this](std::string_view text) { messages_.emplace_back(text); };
        testing::ShowActive(MakeFiler(FilerWindowMode::Edit, std::move(services)));
        return *window_;
    }
    FilerAleGroupPage& Page() { return window_->AleGroupPage(); }

    // Runs `open` (which shows the record dialog modally) and `script` on
    // the dialog once it shows, active as a person sees it; a script that
    // leaves the dialog open fails and the dialog is cancelled. When no
    // dialog shows, the answerer's turns are used up here (it then reports
    // the failure itself).
    void RunDialog(const std::function<void()>& open, const std::function<void(TfmALEGroup&)>& script) {
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            shown = true;
            auto* dialog = dynamic_cast<TfmALEGroup*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "another modal window: " << FromQString(modal->windowTitle());
                modal->close();
                return;
            }
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            script(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            }
        });
        open();
        if (!shown)
            for (int turn = 0; turn < kAnswerTurns; ++turn) QCoreApplication::processEvents();
    }
    void ClickManage() {
        QPushButton& manage = Page().ManageButton();
        ASSERT_TRUE(manage.isVisible());
        QTest::mouseClick(&manage, Qt::LeftButton);
    }
    void DoubleClickRow(int row) {
        QTableView& grid = Page().Grid();
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        ASSERT_TRUE(cell.isValid());
        // A person's double click: a click, then the second press.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    static void Press(TfmALEGroup& dialog, TNavigateBtn button) {
        QToolButton& tool = dialog.Navigator().Button(button);
        ASSERT_TRUE(tool.isEnabled()) << FromQString(tool.objectName());
        QTest::mouseClick(&tool, Qt::LeftButton);
    }
    // The members stored under `client`, read anew, sorted by name.
    std::vector<StoredMember> Stored(const std::string& client) {
        zod::TZODTable& table = Table("ALEGroup");
        table.Open();
        std::vector<StoredMember> members;
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName("ClientID").AsString() == client)
                members.push_back({table.FieldByName("Name1").AsString(), table.FieldByName("Name2").AsString(),
                                   table.FieldByName("TIN").AsString(), table.FieldByName("NameControl").AsString(),
                                   table.FieldByName("MFTE").AsString()});
        table.Close();
        std::sort(members.begin(), members.end(),
                  [](const StoredMember& a, const StoredMember& b) { return a.name1 < b.name1; });
        return members;
    }
    std::vector<std::string> StoredNames(const std::string& client) {
        std::vector<std::string> names;
        for (const StoredMember& m : Stored(client)) names.push_back(m.name1);
        return names;
    }
    std::string CountText() { return FromQString(Page().CountPane().text()); }
    std::string GridText(int row, int column) {
        const AleGroupGridModel& model = Page().Model();
        return FromQString(model.data(model.index(row, column)).toString());
    }

    std::vector<std::string> messages_;
};

TEST_F(FilerAleGroupPageTest, ThePageListsTheFilersMembersWithTheCountOf30) {
    TqlClient& window = Open("ACME");
    FilerPages& pages = window.Pages();
    EXPECT_EQ(pages.pcClient->currentIndex(), static_cast<int>(FilerPage::ALEGroup));
    EXPECT_TRUE(pages.pcClient->isTabVisible(static_cast<int>(FilerPage::ALEGroup)));
    // The request focuses "&Manage".
    EXPECT_EQ(QApplication::focusWidget(), &Page().ManageButton());

    const AleGroupGridModel& model = Page().Model();
    const std::vector<std::string> titles = {"Member Name", "EIN", "Member Name Line 2", "NAME", "Ave Emp"};
    for (int column = 0; column < static_cast<int>(titles.size()); ++column) {
        EXPECT_EQ(FromQString(model.headerData(column, Qt::Horizontal).toString()), titles[static_cast<size_t>(column)]);
        EXPECT_FALSE(Page().Grid().isColumnHidden(column));
    }
    EXPECT_TRUE(Page().Grid().isColumnHidden(AleGroupGridModel::TinColumn));
    // Only ACME's members, the largest employee count first, the EIN with
    // its dash.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(GridText(0, AleGroupGridModel::Name1Column), "Acme East");
    EXPECT_EQ(GridText(0, AleGroupGridModel::EinColumn), "12-3456789");
    EXPECT_EQ(GridText(0, AleGroupGridModel::MfteColumn), "40");
    EXPECT_EQ(GridText(2, AleGroupGridModel::Name1Column), "Acme North");

    EXPECT_EQ(CountText(), "3 of 30");
    EXPECT_EQ(shell::Hint(Page().CountPane()), "Total ALE Group Members|");
    EXPECT_EQ(FromQString(Page().StatePane().text()), "Browse");
    EXPECT_EQ(FromQString(Page().ManageButton().text()), "&Manage");
    EXPECT_EQ(shell::Hint(Page().ManageButton()), "Add, Change, Delete|Aggregated ALE Group Members");

    // The filer's own TIN: bold, white on red; the others as the grid
    // draws them.
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        const bool own = row == 0;
        for (int column = 0; column < AleGroupGridModel::kVisibleColumns; ++column) {
            const QModelIndex index = model.index(row, column);
            const QVariant font = model.data(index, Qt::FontRole);
            EXPECT_EQ(font.isValid() && font.value<QFont>().bold(), own);
            const QVariant foreground = model.data(index, Qt::ForegroundRole);
            const QVariant background = model.data(index, Qt::BackgroundRole);
            if (own) {
                EXPECT_EQ(foreground.value<QBrush>().color(), QColor(Qt::white));
                EXPECT_EQ(background.value<QBrush>().color(), QColor(Qt::red));
            } else {
                EXPECT_FALSE(foreground.isValid());
                EXPECT_FALSE(background.isValid());
            }
        }
    }
    shell::testing::ExpectWindowLooksRight(window, "TqlClient_ALEGroup");

    // Another filer's page shows its own group.
    window_.reset();
    Open("EMPTY");
    EXPECT_EQ(Page().Model().rowCount(), 0);
    EXPECT_EQ(CountText(), "0 of 30");
}

// A member added through the dialog: the navigator's insert (or, for an
// empty group, typing at once), the fields, OK.
TEST_F(FilerAleGroupPageTest, AMemberAddedThroughTheDialogIsStoredUnderTheClient) {
    struct Case {
        const char* name;
        const char* client;
        bool unlimited;
        bool pressInsert;
        std::vector<std::string> namesAfter;
        const char* count;
    };
    const Case cases[] = {
        {"empty group, typing at once", "EMPTY", false, false, {"New Member"}, "1 of 30"},
        {"empty group, insert first", "EMPTY", false, true, {"New Member"}, "1 of 30"},
        {"group of three", "ACME", false, true, {"Acme East", "Acme North", "Acme West", "New Member"}, "4 of 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.client);
        RunDialog([this] { ClickManage(); },
                  [&](TfmALEGroup& dialog) {
                      EXPECT_EQ(FromQString(dialog.windowTitle()), "ALE Group Management");
                      EXPECT_EQ(messages_, std::vector<std::string>{std::string(kMessage)});
                      if (c.pressInsert) Press(dialog, TNavigateBtn::nbInsert);
                      Type(dialog.edName1(), "New Member");
                      EXPECT_EQ(dm_->ALEGroup().State(), platform::dsInsert);
                      Type(dialog.edName2(), "Second line");
                      Type(dialog.edTIN(), "98765432");
                      Type(dialog.edTIN(), "1x9"); // nine digits at most, digits only
                      Type(dialog.edNameControl(), "nmem");
                      Type(dialog.edMFTE(), "12");
                      Click(dialog.bOK());
                  });
        EXPECT_EQ(StoredNames(c.client), c.namesAfter);
        const std::vector<StoredMember> stored = Stored(c.client);
        const auto added = std::find_if(stored.begin(), stored.end(),
                                        [](const StoredMember& m) { return m.name1 == "New Member"; });
        ASSERT_NE(added, stored.end());
        EXPECT_EQ(*added, (StoredMember{"New Member", "Second line", "987654321", "NMEM", "12"}));
        EXPECT_EQ(CountText(), c.count);
        EXPECT_EQ(messages_, (std::vector<std::string>{std::string(kMessage), ""}));
        messages_.clear();
        window_.reset();
        Exec("DELETE FROM ALEGroup WHERE Name1='New Member'");
    }
}

TEST_F(FilerAleGroupPageTest, AThirtyFirstMemberIsRefusedUnlessTheGroupIsUnlimited) {
    for (const bool unlimited : {false, true}) {
        SCOPED_TRACE(unlimited ? "unlimited" : "limited");
        dm_->SetALEGroupUnlimited(unlimited);
        Open("FULL");
        EXPECT_EQ(CountText(), "30 of 30");
        RunDialog([this] { ClickManage(); },
                  [&](TfmALEGroup& dialog) {
                      if (!unlimited) ExpectError("A maximum of 30 ALE Group members is allowed.");
                      Press(dialog, TNavigateBtn::nbInsert);
                      if (!unlimited) {
                          EXPECT_EQ(dm_->ALEGroup().State(), platform::dsBrowse);
                          Click(dialog.bCancel());
                          return;
                      }
                      Type(dialog.edName1(), "Member 31");
                      Type(dialog.edTIN(), "900000099");
                      Type(dialog.edMFTE(), "3");
                      Click(dialog.bOK());
                  });
        EXPECT_EQ(Stored("FULL").size(), static_cast<size_t>(unlimited ? 31 : 30));
        EXPECT_EQ(CountText(), unlimited ? "31 of 30" : "30 of 30");
        window_.reset();
    }
}

// The data module's checks refuse a member without a name, an EIN or an
// employee count: the message names it, the data module's Alt + letter is
// the accelerator of the field's label, nothing is stored.
TEST_F(FilerAleGroupPageTest, AMemberWithoutARequiredFieldIsRefusedAndNothingStored) {
    struct Case {
        const char* message;
        char letter;
        std::string name1, tin, mfte;
        platform::ui::TDBEdit& (TfmALEGroup::*field)() const;
    };
    const Case cases[] = {
        {"Member name is required.", 'A', "", "111111111", "5", &TfmALEGroup::edName1},
        {"EIN is required.", 'E', "Nameless Co", "", "5", &TfmALEGroup::edTIN},
        {"Average monthly employee count is required.", 'M', "Nameless Co", "111111111", "", &TfmALEGroup::edMFTE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Open("EMPTY");
        RunDialog([this] { ClickManage(); },
                  [&](TfmALEGroup& dialog) {
                      Press(dialog, TNavigateBtn::nbInsert);
                      if (!c.name1.empty()) Type(dialog.edName1(), c.name1);
                      if (!c.tin.empty()) Type(dialog.edTIN(), c.tin);
                      if (!c.mfte.empty()) Type(dialog.edMFTE(), c.mfte);
                      ExpectError(c.message);
                      Click(dialog.bOK());
                      EXPECT_TRUE(dialog.isVisible());
                      EXPECT_EQ(dm_->ALEGroup().State(), platform::dsInsert);
                      EXPECT_EQ(mainWindow_.Calls().back(), std::string("PostAltKey(") + c.letter + ")");
                      // The label of that letter leads to the field.
                      const QString mnemonic = QStringLiteral("&") + QChar::fromLatin1(c.letter);
                      QLabel* label = nullptr;
                      for (QLabel* candidate : dialog.findChildren<QLabel*>())
                          if (candidate->text().contains(mnemonic)) label = candidate;
                      ASSERT_NE(label, nullptr);
                      EXPECT_EQ(label->buddy(), &(dialog.*c.field)());
                      Click(dialog.bCancel());
                  });
        EXPECT_TRUE(Stored("EMPTY").empty());
        EXPECT_EQ(dm_->ALEGroup().State(), platform::dsBrowse);
        EXPECT_EQ(CountText(), "0 of 30");
        window_.reset();
    }
}

// Opened by "&Manage" on a group with members, the fields take no key
// until the navigator's edit button; opened by a double click, they edit
// the member clicked at once. Cancel drops the change.
TEST_F(FilerAleGroupPageTest, ManageEditsOnlyAfterTheEditButtonADoubleClickAtOnce) {
    struct Case {
        const char* name;
        bool doubleClick;
        bool ok;
        std::vector<std::string> namesAfter;
    };
    const Case cases[] = {
        {"manage, edit, OK", false, true, {"Acme East", "Acme North", "Changed"}},
        {"double click, OK", true, true, {"Acme East", "Acme North", "Changed"}},
        {"double click, Cancel", true, false, {"Acme East", "Acme North", "Acme West"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("ACME");
        const auto open = [&] {
            if (c.doubleClick) {
                DoubleClickRow(1);
            } else {
                // The second member, as a person selects it in the grid.
                QTest::mouseClick(Page().Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                                  Page().Grid().visualRect(Page().Model().index(1, 0)).center());
                ClickManage();
            }
        };
        RunDialog(open, [&](TfmALEGroup& dialog) {
            EXPECT_EQ(FromQString(dialog.edName1().text()), "Acme West");
            if (!c.doubleClick) {
                Retype(dialog.edName1(), "Typed");
                EXPECT_EQ(FromQString(dialog.edName1().text()), "Acme West");
                EXPECT_EQ(dm_->ALEGroup().State(), platform::dsBrowse);
                EXPECT_FALSE(dialog.Navigator().Button(TNavigateBtn::nbPost).isEnabled());
                Press(dialog, TNavigateBtn::nbEdit);
            }
            Retype(dialog.edName1(), "Changed");
            EXPECT_EQ(dm_->ALEGroup().State(), platform::dsEdit);
            Click(c.ok ? dialog.bOK() : dialog.bCancel());
        });
        EXPECT_EQ(StoredNames("ACME"), c.namesAfter);
        EXPECT_EQ(dm_->ALEGroup().State(), platform::dsBrowse);
        // The data source edits on its own again after the dialog.
        EXPECT_TRUE(dm_->ALEGroupDS().AutoEdit());
        window_.reset();
        Exec("UPDATE ALEGroup SET Name1='Acme West' WHERE Name1='Changed'");
    }
}

TEST_F(FilerAleGroupPageTest, TheNavigatorDeletesAMemberAfterAsking) {
    Open("ACME");
    RunDialog([this] { ClickManage(); },
              [&](TfmALEGroup& dialog) {
                  Press(dialog, TNavigateBtn::nbLast);
                  EXPECT_EQ(FromQString(dialog.edName1().text()), "Acme North");
                  dialogs_.ExpectExactMessageBox(
                      platform::ui::MessageDialog(DialogType::Confirmation, "Delete record?", DialogButtons::OkCancel),
                      DialogResult::Ok);
                  Press(dialog, TNavigateBtn::nbDelete);
                  Click(dialog.bOK());
              });
    EXPECT_EQ(StoredNames("ACME"), (std::vector<std::string>{"Acme East", "Acme West"}));
    EXPECT_EQ(CountText(), "2 of 30");
}

TEST_F(FilerAleGroupPageTest, TheMessageWindowShowsOnlyWhileTheDialogIsOpen) {
    Open("ACME");
    EXPECT_TRUE(messages_.empty());
    RunDialog([this] { DoubleClickRow(0); },
              [&](TfmALEGroup& dialog) {
                  EXPECT_EQ(messages_, std::vector<std::string>{std::string(kMessage)});
                  Click(dialog.bCancel());
              });
    EXPECT_EQ(messages_, (std::vector<std::string>{std::string(kMessage), ""}));
    // Escape closes the dialog as Cancel does, and hides the window too.
    RunDialog([this] { ClickManage(); },
              [&](TfmALEGroup& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(messages_, (std::vector<std::string>{std::string(kMessage), "", std::string(kMessage), ""}));
}

TEST_F(FilerAleGroupPageTest, TheRecordDialogLooksRight) {
    Open("ACME");
    RunDialog([this] { DoubleClickRow(0); },
              [&](TfmALEGroup& dialog) {
                  const std::vector<std::pair<const char*, const char*>> labels = {
                      {"lbName1", "&ALE Group Member Name"},
                      {"lbName2", "Name Line 2 (optional)"},
                      {"lbTIN", "&EIN"},
                      {"lbNameControl", "Name Control"},
                      {"lbMFTE", "Ave. &Monthly Employees"}};
                  for (const auto& [object, caption] : labels) {
                      auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(object));
                      ASSERT_NE(label, nullptr) << object;
                      EXPECT_EQ(FromQString(label->text()), caption);
                  }
                  shell::testing::ExpectWindowLooksRight(dialog, "TfmALEGroup");
                  Click(dialog.bCancel());
              });
}

} // namespace
} // namespace filer_ale_group_page_test
} // namespace clients
