// The preferences dialog's frame: the five pages in a tab widget, the OK,
// Cancel, Apply and Help buttons, Apply's checks and what it writes, the
// show and close steps, the form-level keys and the label behaviours that
// several pages share. The pages are built in preferences_dialog_<page>.cpp.
#include "shell/preferences/preferences_dialog.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "engine/access/table.h"
#include "platform/dataset/data_set.h"
#include "platform/ui/help_viewer.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_application.h"
#include "shell/control_hints.h"
#include "shell/focus_color.h"
#include "shell/installation_advice.h"
#include "shell/menu_images.h"
#include "shell/preferences/preferences_dialog_widgets.h"
#include "shell/preferences/preferences_storage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace shell {

namespace {

constexpr std::string_view kPreferencesHelpCaption = "Unable to load HTML Help!";
constexpr int kPreferencesHelpImage = 37;

// Whether a focus change of `reason` is the user leaving a control (not the
// window losing the activation or a pop-up opening).
bool PreferencesUserFocusChange(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TqlPreferences::TqlPreferences(PreferencesContext context, QWidget* parent)
    : QDialog(parent), context_(std::move(context)) {
    context_.MainWindow.StopMessageTimer();
    setObjectName(QStringLiteral("qlPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));

    // Every widget below is owned by the dialog.
    hints_ = new ControlHints(context_.Program, this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(BuildDesktopPage(), QStringLiteral("Desktop"));
    pages_->addTab(BuildFocusColorsPage(), QStringLiteral("Focus Colors"));
    pages_->addTab(BuildPrintersPage(), QStringLiteral("Printers"));
    pages_->addTab(BuildOffsetsPage(), QStringLiteral("Offsets"));
    pages_->addTab(BuildUspsPage(), QStringLiteral("USPS"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    BuildButtons(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bHelp_);
    buttons->addStretch(1);
    buttons->addWidget(bOkay_);
    buttons->addWidget(bCancel_);
    buttons->addWidget(bApply_);
    layout->addLayout(buttons);

    // Filling runs the configuration rules and the offsets of the active
    // form; Loading keeps all of it from enabling Apply.
    filling_ = true;
    FillDesktopPage();
    FillFocusColorsPage();
    FillOffsetsPage();
    FillPrintersPage();
    FillUspsPage();
    filling_ = false;

    platform::ui::ApplyAutoSelect(this, context_.Program.PrefAutoSelect);
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(
        this, [this] { return chEnterIsTab_->isChecked(); }, [this] { return chAutomaticReturn_->isChecked(); });
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
}

TqlPreferences::~TqlPreferences() { context_.MainWindow.StartMessageTimer(); }

void TqlPreferences::BuildButtons(QWidget* frame) {
    bOkay_ = new QPushButton(QStringLiteral("OK"), frame);
    bOkay_->setObjectName(QStringLiteral("bOkay"));
    bOkay_->setDefault(true);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), frame);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bApply_ = new QPushButton(QStringLiteral("&Apply"), frame);
    bApply_->setObjectName(QStringLiteral("bApply"));
    bApply_->setEnabled(false);
    bHelp_ = new QPushButton(MenuImage(kPreferencesHelpImage), QStringLiteral("&Help"), frame);
    bHelp_->setObjectName(QStringLiteral("bHelp"));
    OnClick(bOkay_, [this] { bOkayClick(); });
    OnClick(bCancel_, [this] { bCancelClick(); });
    OnClick(bApply_, [this] { bApplyClick(); });
    OnClick(bHelp_, [this] { bHelpClick(); });
}

void TqlPreferences::OnClick(QAbstractButton* button, std::function<void()> handler) {
    connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] {
        platform::ui::RunGuarded(context_.Services.dialogs, handler);
    });
}

void TqlPreferences::FocusOnLabelClick(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    label->installEventFilter(this);
    focusLabels_.emplace_back(label, control);
}

void TqlPreferences::RedLabelWhileFocused(QLabel* label, QWidget* control) {
    control->installEventFilter(this);
    redLabels_.emplace_back(label, control);
}

void TqlPreferences::SelectPage(int page) {
    if (page >= 0 && page < pages_->count()) pages_->setCurrentIndex(page);
}

int TqlPreferences::CurrentPage() const { return pages_->currentIndex(); }

void TqlPreferences::NoteChange() {
    if (!loading_ && !filling_) bApply_->setEnabled(true);
}

void TqlPreferences::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous() || !loading_) return;
    platform::ui::RunGuarded(context_.Services.dialogs, [this] {
        filling_ = true;
        FillUspsPage();
        filling_ = false;
        loading_ = false;
        raise();
        activateWindow();
        FocusPageControl();
        ApplyConfigurationRules();
        UpdateApiKeyControls();
    });
}

void TqlPreferences::FocusPageControl() {
    switch (static_cast<PreferencesPage>(CurrentPage())) {
    case PreferencesPage::Desktop: chEnterIsTab_->setFocus(); break;
    case PreferencesPage::FocusColors:
        (ColorGrid_->isEnabled() ? static_cast<QWidget*>(ColorGrid_) : chFocusDisabled_)->setFocus();
        break;
    case PreferencesPage::Printers: coReportPrinter_->setFocus(); break;
    case PreferencesPage::Offsets: listSupportedForms_->setFocus(); break;
    case PreferencesPage::Usps: break;
    }
}

void TqlPreferences::done(int result) {
    platform::ui::RunGuarded(context_.Services.dialogs, [this] { CancelIndiciaEdit(); });
    QDialog::done(result);
}

bool TqlPreferences::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        for (const auto& [label, control] : focusLabels_) {
            if (watched == label && control->isEnabled()) {
                control->setFocus(Qt::MouseFocusReason);
                return true;
            }
        }
    }
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        for (const auto& [label, control] : redLabels_) {
            if (watched != control) continue;
            QPalette colors = label->palette();
            colors.setColor(QPalette::WindowText, type == QEvent::FocusIn ? QColor(Qt::red) : QColor(Qt::black));
            label->setPalette(colors);
        }
    }
    if (type == QEvent::FocusIn) {
        // The sample only shows the colours: the focus goes on to the grid.
        if (watched == edCurrentSetting_ && ColorGrid_->isEnabled()) ColorGrid_->setFocus(Qt::OtherFocusReason);
        if (watched == edLaserRowOffset_) rowOffsetOnEntry_ = edLaserRowOffset_->text();
        if (watched == edLaserColumnOffset_) columnOffsetOnEntry_ = edLaserColumnOffset_->text();
    }
    if (type == QEvent::FocusOut && (watched == edLaserRowOffset_ || watched == edLaserColumnOffset_) &&
        PreferencesUserFocusChange(static_cast<QFocusEvent*>(event)->reason())) {
        OffsetEditExit(static_cast<QLineEdit*>(watched));
    }
    if (type == QEvent::Enter && watched == lbTestHints_) lbTestHintsMouseEnter();
    if (type == QEvent::KeyPress) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr && edit == focusWidget())
            platform::ui::ParkMouseAtEditEnd(edit);
    }
    return QDialog::eventFilter(watched, event);
}

void TqlPreferences::bOkayClick() {
    // The offset edit just refused its text and keeps the focus.
    if (offsetRefused_) return;
    if (bApply_->isEnabled()) bApplyClick();
    else applyOk_ = true;
    if (applyOk_) accept();
}

void TqlPreferences::bCancelClick() {
    CancelIndiciaEdit();
    reject();
}

void TqlPreferences::bApplyClick() {
    if (offsetRefused_) return;
    applyOk_ = false;
    if (FocusColorsClash()) {
        SelectPage(static_cast<int>(PreferencesPage::FocusColors));
        ColorGrid_->setFocus();
        datamodel::ErrorAbortRes(context_.Services.dialogs, datamodel::kStrFocusColorsNotDistinct);
    }
    const BalloonHintSettings& hint = context_.Settings.BalloonHint;
    if (!chHintsDisabled_->isChecked() && hint.Color == hint.FontColor) {
        SelectPage(static_cast<int>(PreferencesPage::Desktop));
        HintColorCombo_->setFocus();
        datamodel::ErrorAbortRes(context_.Services.dialogs, datamodel::kStrHintColorsNotDistinct);
    }
    applyOk_ = true;

    datamodel::ProgramValues& program = context_.Program;
    bApply_->setEnabled(false);
    TakeDesktopCheckBoxes();
    TakePrintersPage();
    context_.MainWindow.SaveSettings("*");

    const bool background = program.TrueColorDisplay && program.PrefBackground;
    context_.Settings.ShowBackground = background;
    if (context_.ShowBackground) context_.ShowBackground(background);

    if (IndiciaEditing()) context_.DataModule->Indicia().Post();
    bOkay_->setFocus();
}

void TqlPreferences::bHelpClick() {
    const int page = CurrentPage();
    if (page >= 0 && page < static_cast<int>(std::size(kPreferencesHelpTopics)))
        ShowHelpTopic(kPreferencesHelpTopics[page]);
}

void TqlPreferences::ShowHelpTopic(int32_t topic) {
    if (!PrepareHelpFile(context_.Services.dialogs, context_.Services.help, context_.HelpFile,
                         context_.Program.InstalledProgram, kPreferencesHelpCaption, context_.InstallationHint))
        return;
    context_.Services.help.ShowContext(context_.HelpFile, topic);
}

bool TqlPreferences::IndiciaEditing() const {
    if (context_.DataModule == nullptr) return false;
    const platform::TDataSetState state = context_.DataModule->Indicia().State();
    return state == platform::dsEdit || state == platform::dsInsert;
}

void TqlPreferences::CancelIndiciaEdit() {
    if (IndiciaEditing()) context_.DataModule->Indicia().Cancel();
}

} // namespace shell
