// While a long run owns the 1099-NEC window (Print Forms of copy B, the FIRE
// run, the RIRIDE import, Restore, Backup, Totals, Verify, the control
// report), nothing a person does reaches the window or the main window's
// record buttons: in the middle of the run, from the run's own progress
// (its bar moving, or its progress window taking the run's caption), a
// click into the name box and Ctrl+Delete there (through the window system
// and straight to the box, its question scripted Yes), Insert, typing,
// Page Down, File > New and File > Delete, and the record buttons Next and
// Last change nothing: the count of returns (but what the run itself adds
// or drops), the return shown, its stored name, and no question is asked.
// A picture of the window at that moment is kept.
//
// The questions a run asks come in front of the run's own window: the
// closing box of Backup (shown before its progress window goes), the
// question of Restore's Cancel, and the question of Print Forms' Cancel
// belong to the run's window in the dialog service.
#include "tests/forms/long_runs_fixture.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/program_values.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/description/form_totals.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/window/job_cursor.h"
#include "formkit/window/table_return_source.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/prompt_owner.h"
#include "shell/progress_window.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/window_system_input.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace long_run_input_hold_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Enough returns for every run to step its bar a good many times; one in
// 50 is void.
constexpr int kHoldReturns = 150;
constexpr int kHoldVoids = kHoldReturns / 50;
constexpr const char* kDeleteQuestion = "Okay to delete\r\nthis recipient?";

// A clock whose ticks run 100 ms on at every read (its wall-clock times are
// the system's): every step of a run is due to draw its bar, so that the
// bar moves while the run has most of its returns still ahead.
class RacingClock final : public platform::Clock {
public:
    uint32_t GetTickCount() override { return ticks_ += 100; }
    void Sleep(uint32_t milliseconds) override { platform::SystemClock().Sleep(milliseconds); }
    platform::SystemTime LocalTime() override { return platform::SystemClock().LocalTime(); }
    platform::SystemTime UniversalTime() override { return platform::SystemClock().UniversalTime(); }
    int64_t PerformanceCounter() override { return static_cast<int64_t>(ticks_ += 100) * 1000; }
    int64_t PerformanceFrequency() override { return 1000000; }

private:
    uint32_t ticks_ = 0;
};

// What shows a run is under way: its bar moving, or its progress window
// (the program's copy-job window, shown) taking the run's caption.
enum class UnderWay : uint8_t { BarMoves, CaptionShown };

// Runs `act` once, at the run's own event that shows it is under way: the
// first move of a progress bar of a window other than `main` (the bar
// neither empty nor full), or the copy-job progress window taking the
// run's caption once shown; `act` gets the run's window.
class RunProgressWatch final : public QObject {
public:
    RunProgressWatch(QWidget& main, UnderWay underWay, std::function<void(QWidget& window)> act)
        : main_(main), underWay_(underWay), act_(std::move(act)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~RunProgressWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    RunProgressWatch(const RunProgressWatch&) = delete;
    RunProgressWatch& operator=(const RunProgressWatch&) = delete;

    bool Acted() const noexcept { return acted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (acted_) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() == &main_) return false;
        if (underWay_ == UnderWay::CaptionShown) {
            if (event->type() == QEvent::WindowTitleChange && widget->isVisible() &&
                dynamic_cast<clients::TRollForwardAvi*>(widget) != nullptr)
                Act(*widget);
            return false;
        }
        if (event->type() != QEvent::Show) return false;
        auto* bar = qobject_cast<QProgressBar*>(widget);
        if (bar != nullptr && !watched_.contains(bar)) {
            watched_.push_back(bar);
            QObject::connect(bar, &QProgressBar::valueChanged, this, [this, bar](int value) {
                if (value > bar->minimum() && value < bar->maximum()) Act(*bar->window());
            });
        }
        return false;
    }

private:
    void Act(QWidget& window) {
        if (acted_) return;
        acted_ = true;
        act_(window);
    }

    QWidget& main_;
    UnderWay underWay_;
    std::function<void(QWidget&)> act_;
    QList<QPointer<QProgressBar>> watched_;
    bool acted_ = false;
};

// Runs `seen` once, when a window it watches (installed as the window's
// event filter) hides.
class HideWatch final : public QObject {
public:
    explicit HideWatch(std::function<void()> seen) : seen_(std::move(seen)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && seen_) std::exchange(seen_, nullptr)();
        return false;
    }

private:
    std::function<void()> seen_;
};

// Presses OK in the finished window of a run (Verify's) that shows while
// it lives, from the window's own loop.
class FinishedWindowAnswer final : public QObject {
public:
    FinishedWindowAnswer() { QCoreApplication::instance()->installEventFilter(this); }
    ~FinishedWindowAnswer() override { QCoreApplication::instance()->removeEventFilter(this); }
    FinishedWindowAnswer(const FinishedWindowAnswer&) = delete;
    FinishedWindowAnswer& operator=(const FinishedWindowAnswer&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* finished = dynamic_cast<shell::TqlProgress*>(watched);
        if (finished != nullptr && !finished->BlinkText().empty())
            QMetaObject::invokeMethod(finished->bOK(), &QPushButton::click, Qt::QueuedConnection);
        return false;
    }
};

class LongRunInputHoldTest : public LongRunsTest {
protected:
    TTaxChild& OpenHeld() {
        TTaxChild& form = OpenWithReturns(kHoldReturns);
        program_.PrefConfirmDeletes = true;
        clockInUse_ = &racing_;
        return form;
    }

    // The return the window shows: its counter and its stored name.
    struct Shown {
        int32_t counter = 0;
        std::string name;
    };
    static Shown ShownReturn(TTaxChild& form) {
        const platform::TDataSet& returns = form.GetDataSet();
        return {returns.FieldByName("Counter").AsInteger(), returns.FieldByName("Name1").AsString()};
    }
    // The name stored for the return with `counter`, read apart from the
    // window.
    static std::string StoredName(TTaxChild& form, int32_t counter) {
        const std::unique_ptr<zod::TZODTable> rows = OpenJobCursor(form.ReturnTable());
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName("Counter").AsInteger() == counter) return rows->FieldByName("Name1").AsString();
        return "(no such return)";
    }

    // What a person does to the window in the middle of the run; every
    // question it would bring is answered by `poked`, the delete question
    // with Yes.
    void PokeTheWindow(TTaxChild& form, platform::ui::ScriptedDialogs& poked) {
        for (int i = 0; i < 4; ++i)
            poked.ExpectMessageBox(kDeleteQuestion, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                   DialogResult::Yes);
        // The window's prompts go to `poked` until the poke is over.
        struct Answerer {
            platform::ui::Dialogs*& inUse;
            platform::ui::Dialogs* const before;
            ~Answerer() { inUse = before; }
        } answerer{dialogsInUse_, dialogsInUse_};
        dialogsInUse_ = &poked;
        auto& name = static_cast<QLineEdit&>(*form.EditorOf("Name1"));
        const auto tryIt = [](const std::function<void()>& act) {
            try {
                act();
            } catch (const platform::ui::ScriptedDialogsFailure&) {
                // Kept by the dialogs, and seen below.
            }
        };
        tryIt([&] { qytest::PersonClick(name); });
        tryIt([&] { QTest::keyClick(form.window()->windowHandle(), Qt::Key_Delete, Qt::ControlModifier); });
        tryIt([&] { QTest::keyClick(&name, Qt::Key_Delete, Qt::ControlModifier); });
        tryIt([&] { QTest::keyClick(&name, Qt::Key_Insert); });
        tryIt([&] { QTest::keyClicks(&name, QStringLiteral("ZZ")); });
        tryIt([&] { QTest::keyClick(&name, Qt::Key_PageDown); });
        for (const FileItem item : {FileItem::New, FileItem::Delete})
            tryIt([&] { form.Menus().FileAction(item)->trigger(); });
        for (const char* button : {"sbNext", "sbLast"})
            if (QToolButton* record = window_->ToolButton(button); record != nullptr && record->defaultAction())
                tryIt([&] { record->defaultAction()->trigger(); });
        heldPicture_ = shell::testing::SaveWindowPicture(*window_, "long_run_input_held");
    }

public:
    // ---- The runs, each started as a person starts it, its prompts
    // scripted.
    void Print(TTaxChild& form) { PrintCopyB(form); }
    void Efile(TTaxChild& form) {
        dialogs_.ExpectMessageBox(platform::ui::FromQString(form.windowTitle()) +
                                      " was successfully appended to transmittal\r\r" + program_.IrsFolder +
                                      "/RIRIDE\r\rYou can continue appending information returns to this "
                                      "transmittal.\rUpload your completed transmittal to the IRS FIRE System.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        PressCtrlE(form);
    }
    void Import(TTaxChild& form) { ImportRiride(form); }
    void Backup(TTaxChild& form) {
        dialogs_.ExpectFolder("Backup 1099-NEC", backupFolder_, backupFolder_);
        ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, kHoldReturns - kHoldVoids, kHoldVoids);
        Choose(form, FileItem::Backup);
    }
    void Restore(TTaxChild& form) {
        const std::string file = backupFolder_ + "/RA2024_ACME_1099-NEC.0NE";
        const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1099-NEC", "NE");
        dialogs_.ExpectOpenFile("Restore 1099-NEC", backupFolder_, "", setup.Filter, file);
        dialogs_.ExpectMessageBox(file + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Delete the 1099-NEC returns of this client before restoring?", "Confirm",
                                  DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
        ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, kHoldReturns - kHoldVoids, 0);
        Choose(form, FileItem::Restore);
    }
    void Totals(TTaxChild& form) {
        // The box the run shows at its end, worked out from the stored
        // returns.
        const std::unique_ptr<zod::TZODTable> rows = OpenJobCursor(form.ReturnTable());
        TableReturnSource source(*rows, form.Description().roles.voided, {}, form.Description().tinColumn);
        const std::string message = TotalsMessageText(ComputeTotals(form.Description(), source, false));
        dialogs_.ExpectMessageBox(message, "Information", DialogButtons::Ok, DialogIcon::Information,
                                  DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Choose(form, FileItem::Totals);
    }
    void Verify(TTaxChild& form) {
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" +
                                      platform::ui::FromQString(form.windowTitle()) + "\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        // The finished window, when the log has nothing to show, closed
        // with its OK once it shows.
        const FinishedWindowAnswer finished;
        Activate(form);
        form.ToolsMenuOpened();
        QAction* verify = form.Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsVerify"));
        ASSERT_NE(verify, nullptr);
        ASSERT_TRUE(verify->isEnabled());
        verify->trigger();
    }
    void Report(TTaxChild& form) { PrintControlReport(form); }

protected:

    RacingClock racing_;
    std::string heldPicture_;
};

using LongRunStep = void (LongRunInputHoldTest::*)(TTaxChild&);

struct LongRun {
    const char* name;
    // What runs first, untouched (the run reads what it leaves); nullptr:
    // nothing.
    LongRunStep prepare;
    LongRunStep run;
    UnderWay underWay;
    // The returns the run itself adds (or, below zero, drops).
    int added;
    // Whether the run leaves the table as its returns were, so that the
    // window stays on its return (Restore writes them anew).
    bool keepsTheReturns;
};

const LongRun kLongRuns[] = {
    {"Print", nullptr, &LongRunInputHoldTest::Print, UnderWay::BarMoves, 0, true},
    {"Efile", nullptr, &LongRunInputHoldTest::Efile, UnderWay::BarMoves, 0, true},
    {"Import", &LongRunInputHoldTest::Efile, &LongRunInputHoldTest::Import, UnderWay::BarMoves,
     kHoldReturns - kHoldVoids, true},
    {"Restore", &LongRunInputHoldTest::Backup, &LongRunInputHoldTest::Restore, UnderWay::CaptionShown,
     -kHoldVoids, false},
    {"Backup", nullptr, &LongRunInputHoldTest::Backup, UnderWay::BarMoves, 0, true},
    {"Totals", nullptr, &LongRunInputHoldTest::Totals, UnderWay::BarMoves, 0, true},
    {"Verify", nullptr, &LongRunInputHoldTest::Verify, UnderWay::BarMoves, 0, true},
    {"ControlReport", nullptr, &LongRunInputHoldTest::Report, UnderWay::BarMoves, 0, true},
};

void PrintTo(const LongRun& run, std::ostream* out) { *out << run.name; }

// The prompts recorded, described, one a line.
std::string Described(const std::vector<platform::ui::RecordedPrompt>& prompts) {
    std::string lines;
    for (const platform::ui::RecordedPrompt& prompt : prompts) lines += "\n  " + prompt.Describe();
    return lines;
}

class LongRunHoldsTheWindowTest : public LongRunInputHoldTest, public ::testing::WithParamInterface<LongRun> {};

TEST_P(LongRunHoldsTheWindowTest, NothingAPersonDoesMidRunReachesTheWindow) {
    const LongRun& run = GetParam();
    TTaxChild& form = OpenHeld();
    if (run.prepare != nullptr) (this->*run.prepare)(form);
    ASSERT_TRUE(dialogs_.UnusedExpectations().empty());
    form.ErrorLog().ClearAndClose();
    const int32_t count = form.RecordCount();
    const Shown before = ShownReturn(form);

    platform::ui::ScriptedDialogs poked;
    RunProgressWatch watch(*window_, run.underWay, [&](QWidget&) { PokeTheWindow(form, poked); });
    (this->*run.run)(form);

    ASSERT_TRUE(watch.Acted()) << "the run showed no progress";
    EXPECT_FALSE(heldPicture_.empty());
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_TRUE(poked.Prompts().empty()) << "asked:" << Described(poked.Prompts());
    EXPECT_EQ(form.RecordCount(), count + run.added) << "a return was added or deleted";
    const platform::TDataSet& returns = form.GetDataSet();
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    const Shown after = ShownReturn(form);
    if (run.keepsTheReturns) {
        EXPECT_EQ(after.counter, before.counter) << "the window moved to another return";
        EXPECT_EQ(after.name, before.name);
    }
    EXPECT_EQ(StoredName(form, after.counter), after.name) << "the stored name changed";
    EXPECT_EQ(platform::ui::FromQString(static_cast<QLineEdit*>(form.EditorOf("Name1"))->text()), after.name);
}

INSTANTIATE_TEST_SUITE_P(EachLongRun, LongRunHoldsTheWindowTest, ::testing::ValuesIn(kLongRuns),
                         [](const ::testing::TestParamInfo<LongRun>& info) { return std::string(info.param.name); });

// The questions of a run belong to the run's window: they come in front of
// it, and the copy-job window stays until its closing box has shown.
TEST_F(LongRunInputHoldTest, TheQuestionsOfARunBelongToItsWindow) {
    TTaxChild& form = OpenHeld();
    const auto lastPrompt = [this] { return dialogs_.Prompts().back(); };

    {
        SCOPED_TRACE("the closing box of Backup");
        const void* progress = nullptr;
        bool closingShownBeforeItWent = false;
        HideWatch hidden([&] {
            const std::vector<platform::ui::RecordedPrompt>& prompts = dialogs_.Prompts();
            closingShownBeforeItWent =
                !prompts.empty() && prompts.back().Text.starts_with("Client backup file successfully created!");
        });
        RunProgressWatch shown(*window_, UnderWay::BarMoves, [&](QWidget& window) {
            progress = platform::ui::PromptOwnerOf(window);
            window.installEventFilter(&hidden);
        });
        Backup(form);
        EXPECT_TRUE(shown.Acted());
        EXPECT_TRUE(closingShownBeforeItWent) << "the progress window went before its closing box";
        EXPECT_EQ(lastPrompt().Owner, progress);
        EXPECT_NE(progress, nullptr);
    }
    {
        SCOPED_TRACE("the question of Restore's Cancel");
        const void* progress = nullptr;
        RunProgressWatch watch(*window_, UnderWay::CaptionShown, [&](QWidget& window) {
            progress = platform::ui::PromptOwnerOf(window);
            QTest::mouseClick(&static_cast<clients::TRollForwardAvi&>(window).CancelButton(), Qt::LeftButton);
        });
        const std::string file = backupFolder_ + "/RA2024_ACME_1099-NEC.0NE";
        const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1099-NEC", "NE");
        dialogs_.ExpectOpenFile("Restore 1099-NEC", backupFolder_, "", setup.Filter, file);
        dialogs_.ExpectMessageBox(file + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Delete the 1099-NEC returns of this client before restoring?", "Confirm",
                                  DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
        dialogs_.ExpectMessageBox("Okay to cancel this process?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        const int32_t count = form.RecordCount();
        Choose(form, FileItem::Restore);
        EXPECT_TRUE(watch.Acted());
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_EQ(lastPrompt().Text, "Okay to cancel this process?");
        EXPECT_EQ(lastPrompt().Owner, progress);
        EXPECT_NE(progress, nullptr);
        EXPECT_EQ(form.RecordCount(), count) << "a cancelled restore adds nothing";
    }
    {
        SCOPED_TRACE("the question of Print Forms' Cancel");
        const void* dialog = nullptr;
        platform::ui::PrinterSetupRequest request;
        request.Printers = printer_->Printers().Captions();
        request.PrinterIndex = printer_->Printers().DefaultIndex();
        dialogs_.ExpectPrinterSetup(request, platform::ui::PrinterSetupChoice{request.PrinterIndex, 1, false});
        ExpectPrintFontsNotice(dialogs_);
        dialogs_.ExpectMessageBox("Operator interrupt acknowledged!\r\n\r\nOkay to abort?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        RunProgressWatch cancel(*window_, UnderWay::BarMoves, [&](QWidget& window) {
            dialog = platform::ui::PromptOwnerOf(window);
            QTest::mouseClick(&static_cast<TGDIDlg&>(window).CancelButton(), Qt::LeftButton);
        });
        qytest::AnswerNextModal([](QWidget* modal) {
            auto* printing = dynamic_cast<TGDIDlg*>(modal);
            if (printing == nullptr) modal->close();
            ASSERT_NE(printing, nullptr);
            QMetaObject::invokeMethod(
                qApp,
                [printing] {
                    printing->Box(GdiBox::B).click();
                    printing->PrintButton().click();
                    printing->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        Activate(form);
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(cancel.Acted());
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_EQ(lastPrompt().Text, "Operator interrupt acknowledged!\r\n\r\nOkay to abort?");
        EXPECT_EQ(lastPrompt().Owner, dialog);
        EXPECT_NE(dialog, nullptr);
    }
    EXPECT_EQ(dialogs_.PromptOwner(), nullptr) << "no run owns the prompts once the runs are over";
}

} // namespace
} // namespace long_run_input_hold_test
} // namespace formkit::testing
