// Tests of the nudge window and of the per-form nudge offsets it loads and
// saves: the stored values and their bounds, what the panes show for a
// nudge typed into the spinners (size, colour, hint, blinking), the reset
// buttons, what a close writes, the caption as the window gains and loses
// activation, the double click that moves it to the left, the end of the
// caption-flash request, and the window's picture. The spinners are driven
// with the keys a person presses; the blink timer's tick is called
// directly.
#include "shell/nudge_offsets.h"
#include "shell/nudge_window.h"

#include "datamodel/program_values.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_value.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {
namespace {

using platform::settings::SettingsStore;
using platform::settings::SettingsValue;

constexpr const char* kNudgeW2Section = "QUILLORY\\Nudge\\RA2024\\W-2";

// The stored text of `value` in `section`; std::nullopt when missing.
std::optional<std::string> NudgeStoredText(const SettingsStore& store, const std::string& section,
                                      std::string_view value) {
    const auto* key = store.OpenKey(section);
    const SettingsValue* stored = key != nullptr ? key->FindValue(value) : nullptr;
    if (stored == nullptr) return std::nullopt;
    return stored->Text;
}

class NudgeStoreTest : public ::testing::Test {
protected:
    void Store(std::string_view section, std::string_view name, SettingsValue value) {
        store_->CreateKey(section).SetValue(name, std::move(value));
    }

    platform::testing::TempDir folder_;
    std::unique_ptr<SettingsStore> store_ = std::make_unique<SettingsStore>(folder_.File("settings.qys"));
    datamodel::ProgramValues program_;
};

TEST_F(NudgeStoreTest, LoadingKeepsNudgesWithinSixteenSteps) {
    struct Case {
        const char* name;
        std::optional<std::string> horizontal; // stored text; nullopt: missing
        std::optional<std::string> vertical;
        int32_t expectedHorizontal;
        int32_t expectedVertical;
    };
    const std::vector<Case> cases = {
        {"within", "3", "-2", 3, -2},
        {"at the bounds", "16", "-16", 16, -16},
        {"beyond", "20", "-17", 0, 0},
        {"missing", std::nullopt, std::nullopt, 0, 0},
        {"not a number", "abc", "", 0, 0},
        {"one missing", "-5", std::nullopt, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_->Root().Clear();
        if (c.horizontal) Store(kNudgeW2Section, "OHOffset", SettingsValue::OfString(*c.horizontal));
        if (c.vertical) Store(kNudgeW2Section, "OVOffset", SettingsValue::OfString(*c.vertical));
        program_.PrefOHOffset = 9;
        program_.PrefOVOffset = 9;
        LoadNudgeOffsets(*store_, program_, "W-2");
        EXPECT_EQ(program_.PrefOHOffset, c.expectedHorizontal);
        EXPECT_EQ(program_.PrefOVOffset, c.expectedVertical);
    }
}

TEST_F(NudgeStoreTest, AValueOfAnotherTypeLeavesItsNudgeBounded) {
    Store(kNudgeW2Section, "OHOffset", SettingsValue::OfInteger(4));
    Store(kNudgeW2Section, "OVOffset", SettingsValue::OfString("7"));
    program_.PrefOHOffset = 40;
    LoadNudgeOffsets(*store_, program_, "W-2");
    EXPECT_EQ(program_.PrefOHOffset, 0);
    EXPECT_EQ(program_.PrefOVOffset, 7);
    program_.PrefOHOffset = -12;
    LoadNudgeOffsets(*store_, program_, "W-2");
    EXPECT_EQ(program_.PrefOHOffset, -12);
}

TEST_F(NudgeStoreTest, SavingBoundsBothAndWritesThemToTheFile) {
    program_.PrefOHOffset = 17;
    program_.PrefOVOffset = -16;
    SaveNudgeOffsets(*store_, program_, "1095-C");
    EXPECT_EQ(program_.PrefOHOffset, 0);
    EXPECT_EQ(program_.PrefOVOffset, -16);
    // Each form has its own section; the file holds them already.
    program_.PrefOHOffset = 2;
    SaveNudgeOffsets(*store_, program_, "W-2");
    SettingsStore reopened(folder_.File("settings.qys"));
    EXPECT_EQ(NudgeStoredText(reopened, "QUILLORY\\Nudge\\RA2024\\1095-C", "OHOffset"), "0");
    EXPECT_EQ(NudgeStoredText(reopened, "QUILLORY\\Nudge\\RA2024\\1095-C", "OVOffset"), "-16");
    EXPECT_EQ(NudgeStoredText(reopened, kNudgeW2Section, "OHOffset"), "2");
    EXPECT_EQ(NudgeStoredText(reopened, kNudgeW2Section, "OVOffset"), "-16");
}

// ---- The window.

class NudgeWindowTest : public NudgeStoreTest {
protected:
    NudgeWindowTest() {
        owner_.setWindowTitle(QStringLiteral("Print"));
        owner_.resize(200, 100);
        owner_.show();
        window_ = new TfmOffset(*store_, program_, dialogs_, [this] { ++flashClears_; }, &owner_);
    }
    ~NudgeWindowTest() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        delete window_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Names the form and shows the window as the print dialog does.
    void ShowFor(std::string_view formName) {
        window_->Place(QPoint(300, 200));
        window_->SetFormName(formName);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
    }
    void Press(QWidget& widget, Qt::Key key, int times) {
        for (int i = 0; i < times; ++i) QTest::keyClick(&widget, key);
    }
    // Closes the window as its owner does; it deletes itself.
    void Close() {
        window_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window_.isNull());
    }
    // Makes `window` the application's active window as a click on it
    // does. (A tool window's platform window counts as active while its
    // owner is, so the window-level wait of Qt Test does not tell.)
    static void ActivateAndWait(QWidget& window) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    }
    static QColor Ink(const QLabel& pane) { return pane.palette().color(QPalette::WindowText); }

    platform::ui::ScriptedDialogs dialogs_;
    QWidget owner_;
    QPointer<TfmOffset> window_;
    int flashClears_ = 0;
};

TEST_F(NudgeWindowTest, LooksAsCreated) {
    EXPECT_EQ(window_->objectName(), QStringLiteral("fmOffset"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Nudge"));
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window_->palette().color(QPalette::Window), QColor(Qt::white));
    for (QSpinBox* spin : {&window_->HSpin(), &window_->VSpin()}) {
        EXPECT_EQ(spin->minimum(), -16);
        EXPECT_EQ(spin->maximum(), 16);
        EXPECT_EQ(spin->singleStep(), 1);
    }
    EXPECT_EQ(Hint(window_->HSpin()), "|Horizontal nudge");
    EXPECT_EQ(Hint(window_->VSpin()), "|Vertical nudge");
    EXPECT_EQ(Hint(window_->ResetHorizontal()), "Reset horizontal nudge");
    EXPECT_EQ(Hint(window_->ResetVertical()), "Reset vertical nudge");
    EXPECT_EQ(window_->HPane().text(), QStringLiteral("0 in"));
    EXPECT_EQ(window_->VPane().text(), QStringLiteral("0 in"));
}

TEST_F(NudgeWindowTest, ThePanesShowTheNudgeInInches) {
    struct Case {
        bool horizontal;
        int32_t steps; // reached with the arrow keys from 0
        const char* text;
        QColor ink;
        const char* hint;
        float inches;
    };
    const std::vector<Case> cases = {
        {true, -3, "0.09375 in", Qt::red, "Nudge LEFT|Horizontal nudge", -0.09375F},
        {true, 16, "0.5 in", Qt::black, "Nudge RIGHT|Horizontal nudge", 0.5F},
        {true, 0, "0 in", Qt::black, "", 0.0F},
        {false, -1, "0.03125 in", Qt::red, "Nudge UP|Vertical nudge", -0.03125F},
        {false, 5, "0.15625 in", Qt::black, "Nudge DOWN|Vertical nudge", 0.15625F},
        {false, -16, "0.5 in", Qt::red, "Nudge UP|Vertical nudge", -0.5F},
    };
    ShowFor("W-2");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal ? "horizontal " : "vertical ") + std::to_string(c.steps));
        QSpinBox& spin = c.horizontal ? window_->HSpin() : window_->VSpin();
        QLabel& pane = c.horizontal ? window_->HPane() : window_->VPane();
        QTest::mouseClick(c.horizontal ? &window_->ResetHorizontal() : &window_->ResetVertical(), Qt::LeftButton);
        ASSERT_EQ(spin.value(), 0);
        spin.setFocus();
        Press(spin, c.steps < 0 ? Qt::Key_Down : Qt::Key_Up, std::abs(c.steps));
        EXPECT_EQ(c.horizontal ? program_.PrefOHOffset : program_.PrefOVOffset, c.steps);
        EXPECT_EQ(pane.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(Ink(pane), c.ink);
        EXPECT_EQ(Hint(pane), c.hint);
        EXPECT_EQ(c.horizontal ? window_->GetHorizontalNudge() : window_->GetVerticalNudge(), c.inches);
        EXPECT_TRUE(window_->Changed());
    }
}

TEST_F(NudgeWindowTest, OnlyPanesWithANudgeBlink) {
    program_.PrefOHOffset = -2; // not this form's: SetFormName loads its own
    Store(kNudgeW2Section, "OHOffset", SettingsValue::OfString("-2"));
    ShowFor("W-2");
    EXPECT_TRUE(window_->Blinker().isActive());
    EXPECT_EQ(window_->Blinker().interval(), TfmOffset::kBlinkIntervalMs);
    const std::vector<QColor> horizontal = {Qt::white, Qt::red, Qt::white};
    for (const QColor& expected : horizontal) {
        window_->BlinkTimer();
        EXPECT_EQ(Ink(window_->HPane()), expected);
        EXPECT_EQ(Ink(window_->VPane()), QColor(Qt::black));
        EXPECT_EQ(window_->HPane().text(), QStringLiteral("0.0625 in"));
    }
    window_->hide();
    EXPECT_FALSE(window_->Blinker().isActive());
}

TEST_F(NudgeWindowTest, ShowingTakesTheFormsNudgeAndStartsUnchanged) {
    struct Case {
        const char* stored; // OHOffset; OVOffset is "-7"
        int32_t horizontal;
    };
    for (const Case& c : std::vector<Case>{{"5", 5}, {"20", 0}, {"-16", -16}}) {
        SCOPED_TRACE(c.stored);
        Store(kNudgeW2Section, "OHOffset", SettingsValue::OfString(c.stored));
        Store(kNudgeW2Section, "OVOffset", SettingsValue::OfString("-7"));
        window_->hide();
        ShowFor("W-2");
        EXPECT_EQ(window_->HSpin().value(), c.horizontal);
        EXPECT_EQ(window_->VSpin().value(), -7);
        EXPECT_EQ(window_->HPane().text(), platform::ui::ToQString(TfmOffset::NudgePaneText(c.horizontal)));
        EXPECT_EQ(window_->VPane().text(), QStringLiteral("0.21875 in"));
        EXPECT_FALSE(window_->Changed());
    }
    // Named again while shown, the spinners follow the other form.
    window_->SetFormName("1099-MISC");
    EXPECT_EQ(window_->HSpin().value(), 0);
    EXPECT_EQ(window_->VSpin().value(), 0);
    EXPECT_FALSE(window_->Changed());
}

TEST_F(NudgeWindowTest, TheResetButtonsSetTheirSpinnerToZero) {
    Store(kNudgeW2Section, "OHOffset", SettingsValue::OfString("4"));
    Store(kNudgeW2Section, "OVOffset", SettingsValue::OfString("-9"));
    ShowFor("W-2");
    QTest::mouseClick(&window_->ResetVertical(), Qt::LeftButton);
    EXPECT_EQ(window_->VSpin().value(), 0);
    EXPECT_EQ(program_.PrefOVOffset, 0);
    EXPECT_EQ(window_->VPane().text(), QStringLiteral("0 in"));
    EXPECT_EQ(Hint(window_->VPane()), "");
    EXPECT_EQ(program_.PrefOHOffset, 4);
    QTest::mouseClick(&window_->ResetHorizontal(), Qt::LeftButton);
    EXPECT_EQ(program_.PrefOHOffset, 0);
    EXPECT_TRUE(window_->Changed());
}

TEST_F(NudgeWindowTest, ClosingUnchangedWritesNothing) {
    Store(kNudgeW2Section, "OHOffset", SettingsValue::OfString("20"));
    Store(kNudgeW2Section, "OVOffset", SettingsValue::OfString("3"));
    ShowFor("W-2");
    flashClears_ = 0;
    Close();
    EXPECT_EQ(NudgeStoredText(*store_, kNudgeW2Section, "OHOffset"), "20");
    EXPECT_EQ(NudgeStoredText(*store_, kNudgeW2Section, "OVOffset"), "3");
    EXPECT_GE(flashClears_, 1);
}

TEST_F(NudgeWindowTest, ClosingAfterAChangeWritesBothValues) {
    Store(kNudgeW2Section, "OHOffset", SettingsValue::OfString("3"));
    Store(kNudgeW2Section, "OVOffset", SettingsValue::OfString("20"));
    ShowFor("W-2");
    window_->HSpin().setFocus();
    Press(window_->HSpin(), Qt::Key_Up, 1);
    Close();
    SettingsStore reopened(folder_.File("settings.qys"));
    EXPECT_EQ(NudgeStoredText(reopened, kNudgeW2Section, "OHOffset"), "4");
    EXPECT_EQ(NudgeStoredText(reopened, kNudgeW2Section, "OVOffset"), "0");
}

TEST_F(NudgeWindowTest, ASaveThatFailsIsShownAndTheWindowClosesAllTheSame) {
    // A store whose folder turns into a file after it was opened.
    std::filesystem::create_directory(folder_.File("sub"));
    SettingsStore unwritable(folder_.File("sub") + "/settings.qys");
    std::filesystem::remove(folder_.File("sub"));
    std::ofstream(folder_.File("sub")) << "not a folder";
    datamodel::ProgramValues probe;
    std::string message;
    try {
        SaveNudgeOffsets(unwritable, probe, "W-2");
    } catch (const std::exception& error) {
        message = error.what();
    }
    ASSERT_FALSE(message.empty());

    QPointer<TfmOffset> window = new TfmOffset(unwritable, program_, dialogs_, {}, &owner_);
    window->SetFormName("W-2");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    window->VSpin().setFocus();
    Press(window->VSpin(), Qt::Key_Down, 2);
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error, message, platform::ui::DialogButtons::Ok),
        platform::ui::DialogResult::Ok);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(program_.PrefOVOffset, -2);
}

TEST_F(NudgeWindowTest, TheCaptionNamesWhatMovesWhileTheWindowIsActive) {
    struct Case {
        const char* formName;
        const char* activeCaption;
    };
    const std::vector<Case> cases = {
        {"W-2", "Nudge computer drawn forms"},
        {"1099-NEC", "Nudge computer drawn forms"},
        {"1095-B", "Nudge entire form"},
        {"1095-C", "Nudge entire form"},
    };
    ShowFor("W-2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formName);
        window_->SetFormName(c.formName);
        ActivateAndWait(*window_);
        EXPECT_EQ(window_->windowTitle(), QString::fromLatin1(c.activeCaption));
        // The print dialog (the owner) comes to the front.
        ActivateAndWait(owner_);
        EXPECT_EQ(window_->windowTitle(), QStringLiteral("Nudge "));
    }
}

TEST_F(NudgeWindowTest, ADoubleClickMovesTheWindowToTheLeft) {
    ShowFor("W-2");
    struct Case {
        const char* name;
        QWidget* target;
        QPoint at; // in the target; null for its centre
    };
    const std::vector<Case> cases = {
        {"window", window_.data(), QPoint(2, 2)},
        {"horizontal pane", &window_->HPane(), QPoint()},
        {"vertical pane", &window_->VPane(), QPoint()},
        {"label", &window_->HLabel(), QPoint()},
        {"other label", &window_->VLabel(), QPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_->Place(QPoint(300, 240));
        QCoreApplication::processEvents();
        QTest::mouseDClick(c.target, Qt::LeftButton, Qt::NoModifier, c.at);
        QCoreApplication::processEvents();
        EXPECT_EQ(window_->pos(), QPoint(25, 240));
    }
    // A double click on a spinner is the spinner's own.
    window_->Place(QPoint(300, 240));
    QTest::mouseDClick(&window_->HSpin(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->pos().x(), 300);
}

TEST_F(NudgeWindowTest, TheMouseOrAMoveEndsTheFlashRequest) {
    ShowFor("W-2");
    QCoreApplication::processEvents();
    flashClears_ = 0;
    window_->Place(QPoint(320, 260));
    QCoreApplication::processEvents();
    EXPECT_EQ(flashClears_, 0) << "the print dialog's own placing";

    for (QWidget* over : std::vector<QWidget*>{&window_->VPane(), &window_->ResetHorizontal(), window_.data()}) {
        SCOPED_TRACE(platform::ui::FromQString(over->objectName()));
        flashClears_ = 0;
        QTest::mouseMove(over);
        QTest::mouseMove(over, QPoint(3, 3));
        QCoreApplication::processEvents();
        EXPECT_GE(flashClears_, 1);
    }

    flashClears_ = 0;
    window_->move(340, 280);
    QCoreApplication::processEvents();
    EXPECT_GE(flashClears_, 1) << "moved";
}

// ---- Picture.

TEST_F(NudgeWindowTest, Screenshot) {
    Store(kNudgeW2Section, "OHOffset", SettingsValue::OfString("-3"));
    Store(kNudgeW2Section, "OVOffset", SettingsValue::OfString("16"));
    ShowFor("W-2");
    testing::ExpectWindowLooksRight(*window_, "nudge_window");
}

} // namespace
} // namespace shell
