// The preferences dialog's Desktop page: the general check boxes (taken into
// their variables by Apply) and the hint group, whose switch, shape,
// corner and delays change their variables at once and whose font and
// colour go to the balloon-hint settings at once.
#include "shell/preferences/preferences_dialog.h"

#include "datamodel/program_values.h"
#include "platform/base/format.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/control_hints.h"
#include "shell/hint_text.h"
#include "shell/preferences/preferences_dialog_widgets.h"
#include "shell/preferences/preferences_storage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <string>

namespace shell {

namespace {

// Creates one page of widgets, loads them from the program values and the hint settings, and
// carries the user's picks back. BuildDesktopPage must run first, because the other methods use
// the widgets it makes. FillDesktopPage then sets their states, and the signals this raises reach
// some of the same handlers that serve the user. A general check box holds its new state until
// TakeDesktopCheckBoxes copies it, while the hint handlers write to the shared context as they
// run. Handlers that accept a change end in NoteChange.
constexpr int kDesktopFontSizeMin = 6;
constexpr int kDesktopFontSizeMax = 24;

// The caption gives the present state first and then what a click will do, so true yields
// "Disabled (Click to &Enable)". It has to be set again whenever the box changes, as Qt does not
// tie the text to the check mark.
QString DesktopHintsCaption(bool disabled) {
    return disabled ? QStringLiteral("Disabled (Click to &Enable)") : QStringLiteral("Enabled (Click to &Disable)");
}

} // namespace

QWidget* TqlPreferences::BuildDesktopPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsDesktop"));

    auto* general = new QGroupBox(QStringLiteral(" &General "), page);
    general->setObjectName(QStringLiteral("gbGeneral"));
    auto* generalLayout = new QVBoxLayout(general);
    // The box is taken as a reference to the member pointer, so the new widget lands in the
    // dialog's own field. The order of the calls below is the order on screen.
    const auto check = [&](QCheckBox*& box, const char* name, const QString& caption) {
        box = new QCheckBox(caption, general);
        box->setObjectName(QString::fromLatin1(name));
        generalLayout->addWidget(box);
    };
    check(chEnterIsTab_, "chEnterIsTab", QStringLiteral("Enter Key = Tab Key"));
    check(chAutoSelect_, "chAutoSelect", QStringLiteral("Auto Select Text "));
    check(chConfirmDeletes_, "chConfirmDeletes", QStringLiteral("Confirm All Deletions"));
    check(chCapitalizeFirst_, "chCapitalizeFirst", QStringLiteral("Capitalize Words"));
    check(chRepeateCityStateZip_, "chRepeateCityStateZip", QStringLiteral("Repeat City, State, Zip (or Foreign)"));
    check(chSuppressZeroes_, "chSuppressZeroes", QStringLiteral("Suppress Zeros When Printing"));
    check(chAutomaticReturn_, "chAutomaticReturn", QStringLiteral("Automatic Return"));
    check(chImpliedDecimal_, "chImpliedDecimal", QStringLiteral("Implied Dollars and Cents"));
    check(chAutomaticInsert_, "chAutomaticInsert", QStringLiteral("Automatic Insert Mode"));
    check(chDuplicateTINAlert_, "chDuplicateTINAlert", QStringLiteral("Duplicate Taxpayer ID Alert"));
    check(chWantBackground_, "chWantBackground", QStringLiteral("Background Image"));
    check(chBackupReminder_, "chBackupReminder", QStringLiteral("Remind Me to Backup on Exit"));
    generalLayout->addStretch(1);
    // chAutoSelect_ is left out of this list because its click does more than note a change. A new
    // general box must be added here, in FillDesktopPage and in TakeDesktopCheckBoxes, or its
    // state is not loaded, noticed or kept.
    for (QCheckBox* box : {chEnterIsTab_, chConfirmDeletes_, chCapitalizeFirst_, chRepeateCityStateZip_,
                           chSuppressZeroes_, chAutomaticReturn_, chImpliedDecimal_, chAutomaticInsert_,
                           chDuplicateTINAlert_, chWantBackground_, chBackupReminder_})
        OnClick(box, [this] { DeskTopCheckBoxClick(); });
    OnClick(chAutoSelect_, [this] { chAutoSelectClick(); });

    hintsGroup_ = new QGroupBox(QStringLiteral(" H&ints "), page);
    hintsGroup_->setObjectName(QStringLiteral("gbHints"));
    chHintsDisabled_ = new QCheckBox(DesktopHintsCaption(false), hintsGroup_);
    chHintsDisabled_->setObjectName(QStringLiteral("chHintsDisabled"));
    OnClick(chHintsDisabled_, [this] { chHintsDisabledClick(); });

    coHintShape_ = new QComboBox(hintsGroup_);
    coHintShape_->setObjectName(QStringLiteral("coHintShape"));
    // The position in this list is the number kept in PrefHintShape: 0 for the balloon, 1 for the
    // rectangle. Reordering the entries would change the meaning of stored values. They are added
    // before the signal is connected, so the combo's own move from -1 to 0 does not reach the
    // handler.
    coHintShape_->addItems({QStringLiteral("Balloon "), QStringLiteral("Rectangle")});
    connect(coHintShape_, &QComboBox::currentIndexChanged, this, [this] {
        platform::ui::RunGuarded(context_.Services.dialogs, [this] { coHintShapeChange(); });
    });
    auto* shapeLabel = new QLabel(QStringLiteral("Shape:"), hintsGroup_);
    FocusOnLabelClick(shapeLabel, coHintShape_);

    lbPosition_ = new QLabel(QStringLiteral("Position:"), hintsGroup_);
    lbPosition_->setObjectName(QStringLiteral("lbPosition"));
    // The buttons are children of the hint group box, while this object merely ties them together
    // and maps them to ids. Being exclusive, it releases the old corner when another is pressed.
    cornerButtons_ = new QButtonGroup(this);
    cornerButtons_->setExclusive(true);
    auto* corners = new QHBoxLayout;
    corners->setSpacing(2);
    // Glyph numbers, in the order the buttons stand: UR 0, UL 1, LR 2, LL 3.
    constexpr std::array<const char*, 4> kCornerNames = {"sbStyleUR", "sbStyleUL", "sbStyleLR", "sbStyleLL"};
    // One number serves as glyph, button id and stored PrefHintCorner, which is how
    // FillDesktopPage finds the button again. Corner 2, for example, is sbStyleLR, drawn with
    // glyph 2 and saved as 2.
    for (int corner = 0; corner < 4; ++corner) {
        auto* button = new QToolButton(hintsGroup_);
        button->setObjectName(QString::fromLatin1(kCornerNames[static_cast<size_t>(corner)]));
        button->setIcon(HintCornerGlyph(corner));
        button->setCheckable(true);
        button->setAutoRaise(true);
        cornerButtons_->addButton(button, corner);
        corners->addWidget(button);
        // The corner is captured by value, since the loop variable is gone by the time a click
        // arrives.
        OnClick(button, [this, corner] { SetHintCorner(corner); });
    }
    corners->addStretch(1);

    const auto slider = [&](QSlider*& bar, const char* name, int minimum, int maximum, int step) {
        bar = new QSlider(Qt::Horizontal, hintsGroup_);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setRange(minimum, maximum);
        bar->setSingleStep(1);
        bar->setPageStep(step);
        bar->setTickInterval(step);
        bar->setTickPosition(QSlider::TicksBelow);
    };
    // Both ranges are in seconds. Setting a range lifts a new slider from 0 to its minimum, here 1
    // and 5, and as the change signals are connected further down, that first move stores nothing.
    slider(trackbarShowTime_, "trackbarShowTime", 1, 9, 1);
    slider(trackbarHideTime_, "trackbarHideTime", 5, 90, 5);
    lbShowValue_ = new QLabel(hintsGroup_);
    lbShowValue_->setObjectName(QStringLiteral("lbShowValue"));
    // Room for two digits is reserved up front, so the layout does not shift when a value goes
    // from one digit to two, as the hide time does between 9 and 10.
    lbShowValue_->setMinimumWidth(lbShowValue_->fontMetrics().horizontalAdvance(QStringLiteral("90")));
    lbHideValue_ = new QLabel(hintsGroup_);
    lbHideValue_->setObjectName(QStringLiteral("lbHideValue"));
    lbHideValue_->setMinimumWidth(lbHideValue_->fontMetrics().horizontalAdvance(QStringLiteral("90")));
    auto* showLabel = new QLabel(QStringLiteral("Show"), hintsGroup_);
    auto* hideLabel = new QLabel(QStringLiteral("Hide"), hintsGroup_);
    FocusOnLabelClick(showLabel, trackbarShowTime_);
    FocusOnLabelClick(hideLabel, trackbarHideTime_);
    // valueChanged also comes from setValue, not just from the mouse or keyboard, so filling the
    // page can run this handler. RunGuarded wraps the call because it starts from a Qt signal.
    connect(trackbarShowTime_, &QSlider::valueChanged, this, [this] {
        platform::ui::RunGuarded(context_.Services.dialogs, [this] { trackbarShowTimeChange(); });
    });
    connect(trackbarHideTime_, &QSlider::valueChanged, this, [this] {
        platform::ui::RunGuarded(context_.Services.dialogs, [this] { trackbarHideTimeChange(); });
    });

    bHintFont_ = new QPushButton(QStringLiteral("&Font"), hintsGroup_);
    bHintFont_->setObjectName(QStringLiteral("bHintFont"));
    OnClick(bHintFont_, [this] { bHintFontClick(); });
    HintColorCombo_ = new TColorCombo(hintsGroup_);
    HintColorCombo_->setObjectName(QStringLiteral("HintColorCombo"));
    connect(HintColorCombo_, &QComboBox::currentIndexChanged, this, [this] {
        platform::ui::RunGuarded(context_.Services.dialogs, [this] { HintColorComboChange(); });
    });
    auto* colorLabel = new QLabel(QStringLiteral("BG &Color:"), hintsGroup_);
    colorLabel->setObjectName(QStringLiteral("lbHintColor"));
    FocusOnLabelClick(colorLabel, HintColorCombo_);

    // The "1 sec" in this text agrees with the show slider's minimum. A stored delay of 1 moves
    // nothing and raises no signal, so this first caption is then the one that stays.
    lbTestHints_ = new QLabel(QStringLiteral("TEST (rest the mouse here for 1 sec)"), hintsGroup_);
    lbTestHints_->setObjectName(QStringLiteral("lbTestHints"));
    lbTestHints_->setFrameShape(QFrame::Panel);
    lbTestHints_->setFrameShadow(QFrame::Sunken);
    lbTestHints_->setAlignment(Qt::AlignCenter);
    lbTestHints_->setMinimumHeight(lbTestHints_->sizeHint().height() * 2);
    // With the filter installed, the dialog sees the label's events before the label does. hints_
    // is used on the next line, so it must exist before this page is built.
    lbTestHints_->installEventFilter(this);
    hints_->Watch(*lbTestHints_);

    auto* hintsLayout = new QGridLayout(hintsGroup_);
    hintsLayout->addWidget(chHintsDisabled_, 0, 0, 1, 4);
    hintsLayout->addWidget(shapeLabel, 1, 0);
    hintsLayout->addWidget(coHintShape_, 1, 1, 1, 3);
    hintsLayout->addWidget(lbPosition_, 2, 0);
    hintsLayout->addLayout(corners, 2, 1, 1, 3);
    hintsLayout->addWidget(showLabel, 3, 0);
    hintsLayout->addWidget(trackbarShowTime_, 3, 1);
    hintsLayout->addWidget(lbShowValue_, 3, 2);
    // The unit labels are direct children of the group box like the other controls, so
    // UpdateHintControls greys them too without needing a pointer to them.
    hintsLayout->addWidget(new QLabel(QStringLiteral("sec"), hintsGroup_), 3, 3);
    hintsLayout->addWidget(hideLabel, 4, 0);
    hintsLayout->addWidget(trackbarHideTime_, 4, 1);
    hintsLayout->addWidget(lbHideValue_, 4, 2);
    hintsLayout->addWidget(new QLabel(QStringLiteral("sec"), hintsGroup_), 4, 3);
    hintsLayout->addWidget(colorLabel, 5, 0);
    auto* fontAndColor = new QHBoxLayout;
    fontAndColor->addWidget(HintColorCombo_, 1);
    fontAndColor->addWidget(bHintFont_);
    hintsLayout->addLayout(fontAndColor, 5, 1, 1, 3);
    hintsLayout->addWidget(lbTestHints_, 6, 0, 1, 4);
    // Row 7 holds no widget and takes the spare height, which keeps the controls together at the
    // top. Column 1 takes the spare width, so the sliders grow and the labels do not.
    hintsLayout->setRowStretch(7, 1);
    hintsLayout->setColumnStretch(1, 1);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(general);
    layout->addWidget(hintsGroup_, 1);
    return page;
}

void TqlPreferences::FillDesktopPage() {
    const datamodel::ProgramValues& program = context_.Program;
    chEnterIsTab_->setChecked(program.PrefEnterIsTab);
    chAutoSelect_->setChecked(program.PrefAutoSelect);
    chConfirmDeletes_->setChecked(program.PrefConfirmDeletes);
    chCapitalizeFirst_->setChecked(program.PrefCapitalizeFirst);
    chRepeateCityStateZip_->setChecked(program.PrefRepeatCSZ);
    chSuppressZeroes_->setChecked(program.PrefSuppressZero);
    chAutomaticReturn_->setChecked(program.PrefAutoMaticReturn);
    chImpliedDecimal_->setChecked(program.PrefImpliedDecimal);
    chAutomaticInsert_->setChecked(program.PrefAutoInsert);
    chDuplicateTINAlert_->setChecked(program.PrefDupTINAlert);
    chWantBackground_->setChecked(program.PrefBackground);
    // Without a true-colour display the box can't be changed, yet it still shows the stored
    // choice. TakeDesktopCheckBoxes reads it even when disabled, so that choice survives an Apply.
    chWantBackground_->setEnabled(program.TrueColorDisplay);
    chBackupReminder_->setChecked(program.PrefBackupReminder);

    // The box says "disabled" while the variable says "enabled", hence the negation here and
    // wherever the two meet.
    chHintsDisabled_->setChecked(!program.PrefHintsEnabled);
    chHintsDisabled_->setText(DesktopHintsCaption(!program.PrefHintsEnabled));
    // A stored shape beyond the list selects nothing: with two entries, 1 picks the rectangle and
    // 5 gives -1. coHintShapeChange ignores -1, so the stored number is left as it was.
    coHintShape_->setCurrentIndex(program.PrefHintShape < coHintShape_->count() ? program.PrefHintShape : -1);
    // button() returns null for a number that belongs to no corner, and the corner buttons are
    // then left as they are.
    if (QAbstractButton* corner = cornerButtons_->button(program.PrefHintCorner)) corner->setChecked(true);
    // Setting a track bar to another position runs its change handler, as
    // a user's move does (the test label's caption follows).
    const int showDelay = program.PrefHintShowDelay;
    // Both delays are read before either slider moves, because the handlers write to the same
    // program values while this method is still running. A hide delay of 120 is clamped by the
    // slider to 90, and the handler then stores 90.
    const int hideDelay = program.PrefHintHideDelay;
    trackbarShowTime_->setValue(showDelay);
    trackbarHideTime_->setValue(hideDelay);
    // A slider raises no signal when it is set to the value it already has. A show delay of 1 on a
    // new slider would thus leave this label empty if the handlers alone filled it.
    lbShowValue_->setText(QString::number(trackbarShowTime_->value()));
    lbHideValue_->setText(QString::number(trackbarHideTime_->value()));
    HintColorCombo_->SetColor(context_.Settings.BalloonHint.Color);
    // This comes after the switch has been set, since it reads the box and not the program value.
    UpdateHintControls();
}

// The shape, corner, delays, font and colour are missing here because their handlers have stored
// them already. The hint switch is copied once more, which repeats what its click wrote.
void TqlPreferences::TakeDesktopCheckBoxes() {
    datamodel::ProgramValues& program = context_.Program;
    program.PrefEnterIsTab = chEnterIsTab_->isChecked();
    program.PrefAutoSelect = chAutoSelect_->isChecked();
    program.PrefConfirmDeletes = chConfirmDeletes_->isChecked();
    program.PrefCapitalizeFirst = chCapitalizeFirst_->isChecked();
    program.PrefRepeatCSZ = chRepeateCityStateZip_->isChecked();
    program.PrefSuppressZero = chSuppressZeroes_->isChecked();
    program.PrefAutoMaticReturn = chAutomaticReturn_->isChecked();
    program.PrefImpliedDecimal = chImpliedDecimal_->isChecked();
    program.PrefAutoInsert = chAutomaticInsert_->isChecked();
    program.PrefDupTINAlert = chDuplicateTINAlert_->isChecked();
    program.PrefBackground = chWantBackground_->isChecked();
    program.PrefBackupReminder = chBackupReminder_->isChecked();
    program.PrefHintsEnabled = !chHintsDisabled_->isChecked();
}

void TqlPreferences::DeskTopCheckBoxClick() { NoteChange(); }

void TqlPreferences::chAutoSelectClick() {
    // The new behaviour is handed on at once with this dialog as the target, while PrefAutoSelect
    // keeps its old value until TakeDesktopCheckBoxes runs.
    platform::ui::ApplyAutoSelect(this, chAutoSelect_->isChecked());
    NoteChange();
}

void TqlPreferences::chHintsDisabledClick() {
    const bool disabled = chHintsDisabled_->isChecked();
    context_.Program.PrefHintsEnabled = !disabled;
    chHintsDisabled_->setText(DesktopHintsCaption(disabled));
    UpdateHintControls();
    NoteChange();
}

void TqlPreferences::UpdateHintControls() {
    const bool enabled = !chHintsDisabled_->isChecked();
    // The switch itself must stay enabled, or the user could not turn the hints on again; for the
    // same reason the group box is not disabled as a whole. Widgets nested deeper need no visit,
    // as Qt disables children along with their parent.
    for (QWidget* control : hintsGroup_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != chHintsDisabled_) control->setEnabled(enabled);
}

void TqlPreferences::SetHintCorner(int corner) {
    context_.Program.PrefHintCorner = static_cast<uint8_t>(corner);
    NoteChange();
}

void TqlPreferences::coHintShapeChange() {
    // The signal also fires while the page is being filled and when the selection is cleared.
    // Without the second test, -1 would be stored as 255 in the eight-bit field.
    if (filling_ || coHintShape_->currentIndex() < 0) return;
    context_.Program.PrefHintShape = static_cast<uint8_t>(coHintShape_->currentIndex());
    NoteChange();
}

void TqlPreferences::trackbarShowTimeChange() {
    const int seconds = trackbarShowTime_->value();
    // The slider's limits keep the number well within eight bits. The store has to come before
    // ApplyHintPauses, which reads the delay from the program values and not from the slider.
    context_.Program.PrefHintShowDelay = static_cast<uint8_t>(seconds);
    lbShowValue_->setText(QString::number(seconds));
    lbTestHints_->setText(
        platform::ui::ToQString(platform::Format("TEST (rest your mouse here for %d sec)", seconds)));
    ApplyHintPauses();
    NoteChange();
}

void TqlPreferences::trackbarHideTimeChange() {
    const int seconds = trackbarHideTime_->value();
    context_.Program.PrefHintHideDelay = static_cast<uint8_t>(seconds);
    lbHideValue_->setText(QString::number(seconds));
    ApplyHintPauses();
    NoteChange();
}

void TqlPreferences::ApplyHintPauses() {
    // The callback is optional and is skipped when none is set. It receives both delays even if
    // one slider moved, so each handler has to store its own value first.
    if (context_.ApplyHintPauses)
        context_.ApplyHintPauses(context_.Program.PrefHintShowDelay, context_.Program.PrefHintHideDelay);
}

void TqlPreferences::bHintFontClick() {
    // A reference, so the assignments at the end change the live settings. Nothing is written
    // before the choice is known, and a cancelled font dialog leaves them untouched.
    BalloonHintSettings& hint = context_.Settings.BalloonHint;
    platform::ui::FontChoice initial;
    initial.Name = hint.FontName;
    initial.Size = hint.FontSize;
    initial.Bold = hint.Style.Bold;
    initial.Italic = hint.Style.Italic;
    initial.Underline = hint.Style.Underline;
    initial.StrikeOut = hint.Style.StrikeOut;
    initial.Color = static_cast<uint32_t>(hint.FontColor);
    const std::optional<platform::ui::FontChoice> chosen = context_.Services.dialogs.AskFont(initial);
    if (!chosen) return;
    hint.FontName = chosen->Name;
    // The size is brought into 6 to 24: a choice of 30 becomes 24 and one of 4 becomes 6.
    hint.FontSize = std::clamp(chosen->Size, kDesktopFontSizeMin, kDesktopFontSizeMax);
    // The values go in by position, strikeout first and bold last, which is the reverse of the
    // order used to fill the initial choice above. All are flags, so a swap would compile and give
    // the wrong style.
    hint.Style = FontStyle{chosen->StrikeOut, chosen->Underline, chosen->Italic, chosen->Bold};
    hint.FontColor = static_cast<int32_t>(chosen->Color);
    NoteChange();
}

void TqlPreferences::HintColorComboChange() {
    // Selecting the stored colour in FillDesktopPage can raise the same signal as a user's pick.
    // While filling_ is set, it must not count as a change.
    if (filling_) return;
    context_.Settings.BalloonHint.Color = HintColorCombo_->Color();
    NoteChange();
}

void TqlPreferences::lbTestHintsMouseEnter() {
    // The hint is put together on every call, so it quotes the hide delay as it stands now. With a
    // delay of 10 it says "in 10 seconds".
    SetHint(*lbTestHints_, "Hints will appear like this...~(this hint will disappear in " +
                               std::to_string(context_.Program.PrefHintHideDelay) + " seconds)|");
}

} // namespace shell
