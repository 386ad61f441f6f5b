// Tests of Module > Notes... of the real main window over a real year
// database: the global notes typed in the notes editor are stored in the
// Transmitter record on OK; a save that fails is rolled back and reported,
// the stored note stays as it was and the typed note reaches the clipboard.
#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/dataset/database_error.h"
#include "platform/widgets/db_memo.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/memo_editor_window.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

namespace shell::testing::transmitter_notes {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;

class TransmitterNotesTest : public MainWindowTest {
protected:
    TransmitterNotesTest() { WriteIniForDefaultDatabase(); }
    ~TransmitterNotesTest() override {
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
        main.StartMessageTimer();
        return main;
    }

    // Chooses Module > Notes..., types `text` at the end of the note and
    // presses OK, as a person does. Answers what the editor
    // showed: its caption, and whether the tool panel was collapsed and the
    // message timer off meanwhile.
    struct Shown {
        std::string Caption;
        bool PanelCollapsed = false;
        bool TimerOff = false;
    };
    Shown TypeNotes(const std::string& text) {
        Shown shown;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* editor = dynamic_cast<TMemodg*>(modal);
            ASSERT_NE(editor, nullptr) << "the notes editor was expected";
            shown.Caption = platform::ui::FromQString(editor->windowTitle());
            shown.PanelCollapsed = window_->ToolPanelWidth() <= 1;
            shown.TimerOff = !window_->TimerRunning();
            QTest::keyClick(&editor->Memo(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(&editor->Memo(), platform::ui::ToQString(text));
            QTest::mouseClick(&editor->OkButton(), Qt::LeftButton);
        });
        auto* item = window_->ModuleMenu().findChild<QAction*>(QStringLiteral("muMainModuleTransmitterNotes"));
        EXPECT_NE(item, nullptr);
        if (item != nullptr) item->trigger();
        QCoreApplication::processEvents();
        return shown;
    }

    // The note as stored, read afresh from the table.
    std::string StoredNote() {
        zod::TZODTable& table = dm_->Transmitter();
        table.Close();
        table.Open();
        return table.FieldByName("Notes").AsString();
    }

    QWidget clients_;
    std::unique_ptr<datamodel::TQLDM> dm_;
};

TEST_F(TransmitterNotesTest, TypedNotesAreStoredOnOk) {
    TqlMain& main = StartWithDataModule();
    auto* item = main.ModuleMenu().findChild<QAction*>(QStringLiteral("muMainModuleTransmitterNotes"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Notes..."));
    EXPECT_EQ(Hint(*item), "Global Notes");

    const Shown shown = TypeNotes("Call the IRS on Monday");
    EXPECT_EQ(shown.Caption, "Global Notes");
    EXPECT_TRUE(shown.PanelCollapsed);
    EXPECT_TRUE(shown.TimerOff);
    EXPECT_EQ(StoredNote(), "Call the IRS on Monday");
    EXPECT_GT(main.ToolPanelWidth(), 1);
    EXPECT_TRUE(main.TimerRunning());
    EXPECT_TRUE(clients_.isVisible()) << "client management follows with no form window open";
    EXPECT_EQ(dm_->Transmitter().State(), platform::dsBrowse);
}

TEST_F(TransmitterNotesTest, AFailedSaveIsReportedAndTheStoredNoteStays) {
    TqlMain& main = StartWithDataModule();
    TypeNotes("Stored before");
    ASSERT_EQ(StoredNote(), "Stored before");

    dm_->Transmitter().BeforePost = [](platform::TDataSet&) { throw platform::EDatabaseError("Disk full"); };
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(DialogType::Error,
                                    "The global notes could not be saved: Disk full\r\n"
                                    "The notes you typed were copied to the clipboard.",
                                    DialogButtons::Ok),
        DialogResult::Ok);
    TypeNotes(", then lost");
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty()) << "the failure is reported";
    EXPECT_EQ(platform::ui::FromQString(QGuiApplication::clipboard()->text()), "Stored before, then lost");
    dm_->Transmitter().BeforePost = nullptr;
    EXPECT_EQ(dm_->Transmitter().State(), platform::dsBrowse);
    EXPECT_EQ(StoredNote(), "Stored before");
    EXPECT_GT(main.ToolPanelWidth(), 1);
    EXPECT_TRUE(main.TimerRunning());
}

} // namespace
} // namespace shell::testing::transmitter_notes
