// Tests of the preferences dialog driven as a person drives it: OK without
// changes writes nothing; the focus-colour and hint-colour checks keep the
// dialog open on their page (and pass when their feature is off); the
// hint controls and the focus colours act at once; the print method's
// rules and the printers chosen per method; the offsets list and the
// offset edits; Apply writing the variables and the store; Cancel leaving
// the store alone; the Enter key; help; and the clipping-rectangle page
// read back from its PDF. Every prompt is scripted.
#include "shell/preferences/preferences_dialog.h"

#include "datamodel/program_values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/preferences/preferences_dialog_widgets.h"
#include "tests/shell/preferences_dialog_fixture.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class PreferencesDialogTest : public ::testing::Test, public PreferencesHarness {
protected:
    void TearDown() override { EXPECT_NO_THROW(dialogs.Verify()); }

    // The dialog, shown on `page`.
    TqlPreferences& Open(int page = 0, int32_t activeForm = -1) {
        dialog_ = MakeDialog(nullptr, activeForm);
        dialog_->SelectPage(page);
        Show(*dialog_);
        return *dialog_;
    }
    template <class Widget>
    Widget& Control(const char* name) {
        return Find<Widget>(*dialog_, name);
    }
    // The error box of a failed check, after its beep.
    void ExpectError(const std::string& text) {
        dialogs.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    void PickColors(int foreground, int background) {
        auto& grid = Control<TColorGrid>("ColorGrid");
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(foreground).center());
        QTest::mouseClick(&grid, Qt::RightButton, {}, grid.CellRect(background).center());
    }
    bool StoreFileExists() const { return std::filesystem::exists(services.settingsFolder.File("settings.qys")); }

    std::unique_ptr<TqlPreferences> dialog_;
};

// ---- OK, Apply, Cancel ----

TEST_F(PreferencesDialogTest, OkWithoutChangesClosesWithoutWritingOnEveryPage) {
    // Values away from the defaults, so that filling the controls would
    // show up as a change if it counted as one.
    program.PrintMethod = "D";
    program.PrefHintShowDelay = 4;
    program.PrefHintHideDelay = 45;
    program.PrefHintCorner = 1;
    program.PrefNewJobPerPage = true;
    program.PrefRowOffsets[1] = 0.5;
    const auto before = StoredPreferences();
    const auto fileTime = std::filesystem::last_write_time(services.settingsFolder.File("settings.qys"));
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        Open(page, 1);
        EXPECT_FALSE(mainWindow.timerRunning);
        EXPECT_FALSE(dialog_->Loading());
        EXPECT_FALSE(Control<QPushButton>("bApply").isEnabled());
        Click(Control<QPushButton>("bOkay"));
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_EQ(dialog_->result(), QDialog::Accepted);
        EXPECT_TRUE(dialog_->ApplyOk());
        dialog_.reset();
        EXPECT_TRUE(mainWindow.timerRunning);
    }
    EXPECT_TRUE(mainWindow.savedSections.empty());
    EXPECT_FALSE(services.store->Changed());
    EXPECT_EQ(StoredPreferences(), before);
    EXPECT_EQ(std::filesystem::last_write_time(services.settingsFolder.File("settings.qys")), fileTime);
}

TEST_F(PreferencesDialogTest, ApplyWritesTheVariablesAndTheStoreAndStaysOpen) {
    Open(0);
    Click(Control<QCheckBox>("chConfirmDeletes"));
    Click(Control<QCheckBox>("chImpliedDecimal"));
    ASSERT_TRUE(Control<QPushButton>("bApply").isEnabled());
    Click(Control<QToolButton>("sbStyleUL"));
    dialog_->SelectPage(2);
    Click(Control<QRadioButton>("rbConfigure1")); // Dot Matrix
    Click(Control<QRadioButton>("rbW22Wide"));
    auto& offset = Control<QSpinBox>("edColumnOffset");
    offset.setFocus();
    QTest::keyClick(&offset, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&offset, QStringLiteral("2"));
    Click(Control<QCheckBox>("chAutomaticRelease")); // disabled for dot matrix: no effect

    Click(Control<QPushButton>("bApply"));
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(dialog_->ApplyOk());
    EXPECT_FALSE(Control<QPushButton>("bApply").isEnabled());
    EXPECT_EQ(mainWindow.savedSections, std::vector<std::string>{"*"});
    EXPECT_FALSE(program.PrefConfirmDeletes);
    EXPECT_TRUE(program.PrefImpliedDecimal);
    EXPECT_EQ(program.PrefHintCorner, 1);
    EXPECT_EQ(program.PrintMethod, "D");
    EXPECT_EQ(program.PrefW2Width, 2);
    EXPECT_EQ(program.PrefW2Offset, 2);
    EXPECT_TRUE(program.PrefAutoRelease);
    EXPECT_EQ(backgrounds, std::vector<bool>{true});

    const auto stored = StoredPreferences();
    EXPECT_EQ(stored.at("Desktop|ConfirmDeletes"), "0");
    EXPECT_EQ(stored.at("Desktop|ImpliedDecimal"), "1");
    EXPECT_EQ(stored.at("Hints|Corner"), "1");
    EXPECT_EQ(stored.at("Printer|ConfigLGD"), "D");
    EXPECT_EQ(stored.at("Printer|W2Width"), "2");
    EXPECT_EQ(stored.at("Printer|W2Offset"), "2");
    EXPECT_EQ(dialog_->focusWidget(), &Control<QPushButton>("bOkay"));

    // OK after Apply has nothing left to apply.
    Click(Control<QPushButton>("bOkay"));
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(mainWindow.savedSections.size(), 1U);
}

TEST_F(PreferencesDialogTest, CancelAfterChangesLeavesTheStoreAsItWas) {
    mainWindow.SaveSettings("*");
    services.store->Flush();
    const auto before = StoredPreferences();
    mainWindow.savedSections.clear();

    Open(0);
    Click(Control<QCheckBox>("chBackupReminder"));
    QTest::keyClick(&Control<TColorCombo>("HintColorCombo"), Qt::Key_Home);
    dialog_->SelectPage(1);
    PickColors(9, 14);
    dialog_->SelectPage(3);
    auto& row = Control<QLineEdit>("edLaserRowOffset");
    Click(row);
    row.selectAll();
    QTest::keyClicks(&row, QStringLiteral("1.5"));
    QTest::keyClick(&row, Qt::Key_Tab);
    ASSERT_TRUE(Control<QPushButton>("bApply").isEnabled());

    Click(Control<QPushButton>("bCancel"));
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_TRUE(mainWindow.savedSections.empty());
    EXPECT_FALSE(services.store->Changed());
    EXPECT_EQ(StoredPreferences(), before);
}

// ---- The colour checks ----

struct FocusCheckCase {
    const char* name;
    int foreground;
    int background;
    bool colouringOff;
    bool refused;
};

void PrintTo(const FocusCheckCase& c, std::ostream* os) { *os << c.name; }

class PreferencesFocusCheckTest : public PreferencesDialogTest, public ::testing::WithParamInterface<FocusCheckCase> {};

TEST_P(PreferencesFocusCheckTest, EqualColorsKeepTheDialogOpenOnFocusColors) {
    const FocusCheckCase& c = GetParam();
    Open(1);
    PickColors(c.foreground, c.background);
    // The component takes the picks at once.
    EXPECT_EQ(focusColor.ForegroundColor(), kColorGridColors[static_cast<size_t>(c.foreground)]);
    EXPECT_EQ(focusColor.BackgroundColor(), kColorGridColors[static_cast<size_t>(c.background)]);
    EXPECT_EQ(settings.FocusColor.BackgroundColor, focusColor.BackgroundColor());
    if (c.colouringOff) Click(Control<QCheckBox>("chFocusDisabled"));
    dialog_->SelectPage(0);
    if (c.refused) ExpectError("Foreground (FG) and background (BG) colors must be distinct.");

    Click(Control<QPushButton>("bOkay"));
    EXPECT_EQ(dialog_->isVisible(), c.refused);
    EXPECT_EQ(dialog_->ApplyOk(), !c.refused);
    if (c.refused) {
        EXPECT_EQ(dialog_->CurrentPage(), 1);
        EXPECT_EQ(dialog_->focusWidget(), &Control<TColorGrid>("ColorGrid"));
        EXPECT_TRUE(mainWindow.savedSections.empty());
        EXPECT_FALSE(services.store->Changed());
    } else {
        EXPECT_EQ(dialog_->result(), QDialog::Accepted);
        EXPECT_EQ(StoredPreferences().at("FocusColors|Active"), c.colouringOff ? "0" : "1");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferencesFocusCheckTest,
                         ::testing::Values(FocusCheckCase{"EqualRefused", 9, 9, false, true},
                                           FocusCheckCase{"EqualWithColouringOffPasses", 9, 9, true, false},
                                           FocusCheckCase{"DistinctPasses", 0, 14, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HintCheckCase {
    const char* name;
    bool hintsOff;
    Qt::Key colorKey; // End: "Window Text", the font colour; Home: black
    bool refused;
};

void PrintTo(const HintCheckCase& c, std::ostream* os) { *os << c.name; }

class PreferencesHintCheckTest : public PreferencesDialogTest, public ::testing::WithParamInterface<HintCheckCase> {};

TEST_P(PreferencesHintCheckTest, HintColorEqualToTheFontColorKeepsTheDialogOpenOnDesktop) {
    const HintCheckCase& c = GetParam();
    Open(0);
    auto& combo = Control<TColorCombo>("HintColorCombo");
    combo.setFocus();
    QTest::keyClick(&combo, c.colorKey);
    EXPECT_EQ(settings.BalloonHint.Color, combo.Color());
    if (c.hintsOff) Click(Control<QCheckBox>("chHintsDisabled"));
    dialog_->SelectPage(2);
    if (c.refused) ExpectError("Foreground and background colors must be distinct.");

    Click(Control<QPushButton>("bOkay"));
    EXPECT_EQ(dialog_->isVisible(), c.refused);
    if (c.refused) {
        EXPECT_EQ(dialog_->CurrentPage(), 0);
        EXPECT_EQ(dialog_->focusWidget(), &combo);
        EXPECT_FALSE(services.store->Changed());
    } else {
        EXPECT_EQ(StoredPreferences().at("Hints|BColor"), std::to_string(combo.Color()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferencesHintCheckTest,
                         ::testing::Values(HintCheckCase{"EqualRefused", false, Qt::Key_End, true},
                                           HintCheckCase{"EqualWithHintsOffPasses", true, Qt::Key_End, false},
                                           HintCheckCase{"DistinctPasses", false, Qt::Key_Home, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What acts at once ----

TEST_F(PreferencesDialogTest, HintControlsChangeTheirVariablesAtOnce) {
    Open(0);
    auto& show = Control<QSlider>("trackbarShowTime");
    show.setFocus();
    QTest::keyClick(&show, Qt::Key_Right);
    EXPECT_EQ(program.PrefHintShowDelay, 2);
    EXPECT_EQ(Control<QLabel>("lbTestHints").text(), QStringLiteral("TEST (rest your mouse here for 2 sec)"));
    auto& hide = Control<QSlider>("trackbarHideTime");
    hide.setFocus();
    QTest::keyClick(&hide, Qt::Key_PageUp);
    EXPECT_EQ(program.PrefHintHideDelay, 35);
    ASSERT_FALSE(hintPauses.empty());
    EXPECT_EQ(hintPauses.back(), std::make_pair(2, 35));

    Click(Control<QToolButton>("sbStyleLR"));
    EXPECT_EQ(program.PrefHintCorner, 2);
    QTest::mouseMove(&Control<QLabel>("lbTestHints"));
    EXPECT_EQ(Control<QLabel>("lbTestHints").toolTip(),
              QStringLiteral("Hints will appear like this...\n(this hint will disappear in 35 seconds)"));

    auto& disabled = Control<QCheckBox>("chHintsDisabled");
    EXPECT_EQ(disabled.text(), QStringLiteral("Enabled (Click to &Disable)"));
    Click(disabled);
    EXPECT_FALSE(program.PrefHintsEnabled);
    EXPECT_EQ(disabled.text(), QStringLiteral("Disabled (Click to &Enable)"));
    for (const char* name : {"coHintShape", "sbStyleUR", "lbPosition", "trackbarShowTime", "HintColorCombo"}) {
        EXPECT_FALSE(Find<QWidget>(*dialog_, name).isEnabled()) << name;
    }
    EXPECT_TRUE(Control<QPushButton>("bApply").isEnabled());
}

TEST_F(PreferencesDialogTest, FontChosenGoesToTheBalloonHintsWithinTheDialogSizes) {
    Open(0);
    platform::ui::FontChoice initial{"MS Sans Serif", 8, false, false, false, false,
                                     static_cast<uint32_t>(kSystemColorWindowText)};
    dialogs.ExpectFont(initial, platform::ui::FontChoice{"Arial", 30, true, false, true, false, 0x0000FF});
    Click(Control<QPushButton>("bHintFont"));
    EXPECT_EQ(settings.BalloonHint.FontName, "Arial");
    EXPECT_EQ(settings.BalloonHint.FontSize, 24);
    EXPECT_EQ(settings.BalloonHint.Style, (FontStyle{false, true, false, true}));
    EXPECT_EQ(settings.BalloonHint.FontColor, 0x0000FF);
    EXPECT_TRUE(Control<QPushButton>("bApply").isEnabled());
}

TEST_F(PreferencesDialogTest, FocusColouringSwitchActsOnTheComponentAtOnce) {
    focusColor.SetActive(true);
    Open(1);
    auto& grid = Control<TColorGrid>("ColorGrid");
    EXPECT_EQ(dialog_->focusWidget(), &grid);
    // The stored aqua on black: background cell 14, foreground cell 0.
    EXPECT_EQ(grid.BackgroundIndex(), 14);
    EXPECT_EQ(grid.ForegroundIndex(), 0);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_B);
    EXPECT_EQ(focusColor.BackgroundColor(), kColorGridColors[1]);

    Click(Control<QCheckBox>("chFocusDisabled"));
    EXPECT_FALSE(focusColor.Active());
    EXPECT_FALSE(settings.FocusColor.Active);
    EXPECT_FALSE(grid.isEnabled());
    EXPECT_FALSE(Control<QLineEdit>("edCurrentSetting").isEnabled());
    Click(Control<QCheckBox>("chFocusDisabled"));
    EXPECT_TRUE(focusColor.Active());
    EXPECT_TRUE(grid.isEnabled());
}

// ---- Printers ----

struct ConfigurationCase {
    const char* name;
    const char* radio;
    bool newJobPerBatch;
    std::set<std::string> enabled;
    const char* offsetsType;
};

void PrintTo(const ConfigurationCase& c, std::ostream* os) { *os << c.name; }

class PreferencesConfigurationTest : public PreferencesDialogTest,
                                     public ::testing::WithParamInterface<ConfigurationCase> {};

TEST_P(PreferencesConfigurationTest, EnablesTheControlsOfTheChosenMethod) {
    const ConfigurationCase& c = GetParam();
    program.PrintMethod = std::string(c.radio) == "rbConfigure0" ? "G" : "L";
    program.PrefNewJobPerPage = c.newJobPerBatch;
    Open(2);
    Click(Control<QRadioButton>(c.radio));
    for (const char* name : {"gbW2DotMatrix", "edColumnOffset", "chAutomaticRelease", "chAutomaticDownload",
                             "chAdjustClipping", "chNewJobPerPage", "chSuppressControl", "chW24UPH", "edBatchSize",
                             "edVReg"}) {
        EXPECT_EQ(Find<QWidget>(*dialog_, name).isEnabled(), c.enabled.count(name) == 1) << name;
    }
    EXPECT_TRUE(Control<QRadioButton>(c.offsetsType).isChecked());
    EXPECT_TRUE(Control<QPushButton>("bApply").isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesConfigurationTest,
    ::testing::Values(
        ConfigurationCase{"Pcl", "rbConfigure0", true, {"chAutomaticRelease", "chAutomaticDownload"},
                          "rbPrinterTypePCL"},
        ConfigurationCase{"DotMatrix", "rbConfigure1", true, {"gbW2DotMatrix", "edColumnOffset"}, "rbPrinterTypePCL"},
        ConfigurationCase{"GdiOneJob",
                          "rbConfigure2",
                          false,
                          {"chAdjustClipping", "chNewJobPerPage", "chSuppressControl", "chW24UPH", "edVReg"},
                          "rbPrinterTypeGDI"},
        ConfigurationCase{
            "GdiJobPerBatch",
            "rbConfigure2",
            true,
            {"chAdjustClipping", "chNewJobPerPage", "chSuppressControl", "chW24UPH", "edVReg", "edBatchSize"},
            "rbPrinterTypeGDI"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesDialogTest, BatchSizeFollowsTheNewJobCheckBox) {
    program.PrintMethod = "G";
    Open(2);
    auto& batch = Control<QSpinBox>("edBatchSize");
    EXPECT_FALSE(batch.isEnabled());
    Click(Control<QCheckBox>("chNewJobPerPage"));
    EXPECT_TRUE(batch.isEnabled());
    // Its label is red while it has the focus.
    batch.setFocus();
    const QLabel* label = nullptr;
    for (const QLabel* candidate : dialog_->findChildren<QLabel*>())
        if (candidate->text() == QStringLiteral("Batch:")) label = candidate;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    Control<QComboBox>("coReportPrinter").setFocus();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(PreferencesDialogTest, PrinterCombosShowThePrintersOfTheChosenMethod) {
    Open(2);
    auto& report = Control<QComboBox>("coReportPrinter");
    auto& form = Control<QComboBox>("coFormPrinter");
    EXPECT_EQ(report.currentText(), QStringLiteral("Office Laser"));
    EXPECT_EQ(form.currentText(), QStringLiteral("Label Writer"));

    Click(Control<QRadioButton>("rbConfigure2"));
    EXPECT_EQ(report.currentText(), QStringLiteral("Label Writer"));
    // A saved printer that is no longer installed: no selection.
    EXPECT_EQ(form.currentIndex(), -1);

    // Choosing a printer stores it for the chosen method at once.
    form.setFocus();
    QTest::keyClick(&form, Qt::Key_Down);
    ASSERT_GE(form.currentIndex(), 0);
    EXPECT_EQ(program.PrefGDIFormPrinter, platform::ui::FromQString(form.currentText()));
    EXPECT_EQ(program.PrefLaserFormPrinter, "Label Writer");
    Click(Control<QRadioButton>("rbConfigure0"));
    EXPECT_EQ(form.currentText(), QStringLiteral("Label Writer"));
}

// ---- Offsets ----

struct OffsetsListCase {
    int32_t activeForm;
    int row;
    const char* formName;
};

class PreferencesOffsetsListTest : public PreferencesDialogTest,
                                   public ::testing::WithParamInterface<OffsetsListCase> {};

TEST_P(PreferencesOffsetsListTest, ListsNoAcaFormAndOpensOnTheActiveForm) {
    const OffsetsListCase& c = GetParam();
    program.PrefRowOffsets[static_cast<size_t>(c.row)] = -0.5;
    program.PrefColOffsets[static_cast<size_t>(c.row)] = 1.25;
    program.PrefGDIRowOffsets[static_cast<size_t>(c.row)] = 0.75;
    Open(3, c.activeForm);
    auto& list = Control<QListWidget>("listSupportedForms");
    EXPECT_EQ(dialog_->focusWidget(), &list);
    ASSERT_EQ(list.count(), 32);
    for (int i = 0; i < list.count(); ++i) {
        EXPECT_NE(list.item(i)->text(), QStringLiteral("1095-B"));
        EXPECT_NE(list.item(i)->text(), QStringLiteral("1095-C"));
    }
    EXPECT_EQ(list.currentRow(), c.row);
    EXPECT_EQ(list.currentItem()->text(), platform::ui::ToQString(c.formName));
    EXPECT_EQ(Control<QLineEdit>("edLaserRowOffset").text(), QStringLiteral("-0.5"));
    EXPECT_EQ(Control<QLineEdit>("edLaserColumnOffset").text(), QStringLiteral("1.25"));
    Click(Control<QRadioButton>("rbPrinterTypeGDI"));
    EXPECT_EQ(Control<QLineEdit>("edLaserRowOffset").text(), QStringLiteral("0.75"));
    EXPECT_EQ(Control<QLineEdit>("edLaserColumnOffset").text(), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferencesOffsetsListTest,
                         ::testing::Values(OffsetsListCase{-1, 0, "1099-MISC"}, OffsetsListCase{1, 1, "1099-NEC"},
                                           OffsetsListCase{31, 31, "1096"}, OffsetsListCase{32, 0, "1099-MISC"}));

struct OffsetEditCase {
    const char* name;
    const char* edit;
    bool gdi;
    const char* typed;
    bool refused;
    long double stored;
};

void PrintTo(const OffsetEditCase& c, std::ostream* os) { *os << c.name; }

class PreferencesOffsetEditTest : public PreferencesDialogTest, public ::testing::WithParamInterface<OffsetEditCase> {};

TEST_P(PreferencesOffsetEditTest, LeavingTheEditStoresANumberOrRefusesTheText) {
    const OffsetEditCase& c = GetParam();
    constexpr size_t kNec = 1;
    program.PrefRowOffsets[kNec] = 0.25;
    program.PrefColOffsets[kNec] = 0.25;
    program.PrefGDIRowOffsets[kNec] = 0.25;
    Open(3, 1);
    if (c.gdi) Click(Control<QRadioButton>("rbPrinterTypeGDI"));
    auto& edit = Control<QLineEdit>(c.edit);
    Click(edit);
    ASSERT_EQ(dialog_->focusWidget(), &edit);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
    if (c.refused) ExpectError("'" + std::string(c.typed) + "' is not a valid floating point value");

    QTest::keyClick(&edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    const bool row = std::string(c.edit) == "edLaserRowOffset";
    const long double stored = row ? (c.gdi ? program.PrefGDIRowOffsets[kNec] : program.PrefRowOffsets[kNec])
                                   : program.PrefColOffsets[kNec];
    EXPECT_EQ(stored, c.stored);
    if (c.refused) {
        EXPECT_EQ(dialog_->focusWidget(), &edit);
        EXPECT_EQ(edit.text(), QStringLiteral("0.25"));
        EXPECT_EQ(edit.selectedText(), QStringLiteral("0.25"));
        EXPECT_FALSE(Control<QPushButton>("bApply").isEnabled());
    } else {
        EXPECT_NE(dialog_->focusWidget(), &edit);
        EXPECT_TRUE(Control<QPushButton>("bApply").isEnabled());
    }
    // The other configuration's array is never touched.
    EXPECT_EQ(c.gdi ? program.PrefRowOffsets[kNec] : program.PrefGDIRowOffsets[kNec], 0.25L);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesOffsetEditTest,
    ::testing::Values(OffsetEditCase{"TwoPointsRefused", "edLaserRowOffset", false, "1.5.2", true, 0.25L},
                      OffsetEditCase{"LetterRefused", "edLaserColumnOffset", false, "1x", true, 0.25L},
                      OffsetEditCase{"EmptyStoresZero", "edLaserRowOffset", false, "", false, 0.0L},
                      OffsetEditCase{"BlankStoresZero", "edLaserColumnOffset", false, "   ", false, 0.0L},
                      OffsetEditCase{"NegativeStored", "edLaserRowOffset", false, "-1.25", false, -1.25L},
                      OffsetEditCase{"GdiRowStored", "edLaserRowOffset", true, ".5", false, 0.5L}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesDialogTest, RefusedOffsetKeepsOkFromClosing) {
    Open(3, 1);
    auto& edit = Control<QLineEdit>("edLaserRowOffset");
    Click(edit);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("1.5.2"));
    ExpectError("'1.5.2' is not a valid floating point value");
    Click(Control<QPushButton>("bOkay"));
    EXPECT_TRUE(dialog_->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog_->focusWidget(), &edit);
    EXPECT_EQ(program.PrefRowOffsets[1], 0.0L);
}

// ---- Keys and help ----

TEST_F(PreferencesDialogTest, EnterMovesOnOnlyWhileTheDialogsEnterIsTabBoxIsChecked) {
    for (const bool enterIsTab : {true, false}) {
        SCOPED_TRACE(enterIsTab);
        Open(3, 1);
        dialog_->SelectPage(0);
        // The dialog's own box counts, not the variable.
        if (!enterIsTab) Click(Control<QCheckBox>("chEnterIsTab"));
        EXPECT_TRUE(program.PrefEnterIsTab);
        dialog_->SelectPage(3);
        auto& edit = Control<QLineEdit>("edLaserRowOffset");
        Click(edit);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(dialog_->isVisible(), enterIsTab);
        if (enterIsTab) {
            EXPECT_NE(dialog_->focusWidget(), &edit);
        }
        dialog_.reset();
    }
}

TEST_F(PreferencesDialogTest, HelpOpensTheTopicOfThePage) {
    Open(0);
    for (int page = 0; page < 5; ++page) {
        dialog_->SelectPage(page);
        Click(Control<QPushButton>("bHelp"));
    }
    dialog_->SelectPage(2);
    Click(Control<QPushButton>("pnConfigurationHelp"));
    Click(Control<QPushButton>("bZELMForms"));
    const std::string file = "Context(/opt/quillory/help/QLTFP24.CHM|";
    EXPECT_EQ(services.help.Requests(),
              (std::vector<std::string>{file + "1000)", file + "1010)", file + "1020)", file + "1030)",
                                        file + "2790)", file + "895)"}));
    EXPECT_EQ(services.launcher.Requests(),
              std::vector<std::string>{"OpenUrl(https://forms.quillory.example/FormsListItems.php)"});
}

// ---- The clipping rectangle ----

// Runs `command` and answers what it printed.
std::string PreferencesCommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    if (!pipe) return text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
    return text;
}

TEST_F(PreferencesDialogTest, ClippingRectanglePrintsOnePageOnTheChosenPrinter) {
    Open(2);
    platform::ui::PrinterSetupRequest request;
    request.Printers = services.printer->Printers().Captions();
    request.PrinterIndex = services.printer->PrinterIndex();
    const int laser = services.printer->Printers().IndexOf("Office Laser");
    dialogs.ExpectPrinterSetup(request, platform::ui::PrinterSetupChoice{laser, 1, false});
    dialogs.ExpectMessageBox("A clipping rectangle is now printing on the designated printer.", "Office Laser",
                             DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    Click(Control<QPushButton>("bPrintClipRectangle"));

    const std::string file = pdfFolder.File("ClippingRectangle.pdf");
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string info = PreferencesCommandOutput("pdfinfo '" + file + "' 2>/dev/null");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Printing a Clipping Rectangle"), std::string::npos) << info;
    const std::string text = PreferencesCommandOutput("pdftotext '" + file + "' - 2>/dev/null");
    EXPECT_NE(text.find("Your printer cannot print outside of this clipping rectangle."), std::string::npos) << text;
    // At 300 dots per inch with margins 50 and 60: device (150, 600) is
    // (200, 660) dots from the paper's corner, 48 and 158.4 points.
    const std::string boxes = PreferencesCommandOutput("pdftotext -bbox '" + file + "' - 2>/dev/null");
    const size_t word = boxes.find(">Your<");
    ASSERT_NE(word, std::string::npos) << boxes;
    const size_t start = boxes.rfind("<word", word);
    double xMin = 0;
    double yMin = 0;
    ASSERT_EQ(std::sscanf(boxes.c_str() + start, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin), 2);
    EXPECT_NEAR(xMin, 48.0, 0.5);
    EXPECT_NEAR(yMin, 158.4, 2.0);
}

TEST_F(PreferencesDialogTest, ClippingRectangleCancelledPrintsNothing) {
    Open(2);
    platform::ui::PrinterSetupRequest request;
    request.Printers = services.printer->Printers().Captions();
    request.PrinterIndex = services.printer->PrinterIndex();
    dialogs.ExpectPrinterSetup(request, std::nullopt);
    Click(Control<QPushButton>("bPrintClipRectangle"));
    EXPECT_TRUE(std::filesystem::is_empty(pdfFolder.Path()));
}

} // namespace
} // namespace shell::testing
