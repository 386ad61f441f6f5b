// The preferences dialog's Focus Colors page: the 16-colour grid whose
// foreground and background picks colour the focused edit, the sample
// painted in them, and the switch of the focus colouring. Every change
// goes to the focus-colour component (and the main window's saved
// settings) at once.
#include "shell/preferences/preferences_dialog.h"

#include "shell/focus_color.h"
#include "shell/preferences/preferences_dialog_widgets.h"
#include "shell/preferences/preferences_storage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace shell {

namespace {

// Lets the user pick two colours on a grid, shows them in a sample edit and passes them on.
// BuildFocusColorsPage makes the widgets and has to run before the rest, and FillFocusColorsPage
// loads them from the live component. A pick or a click on the switch writes the same values
// twice, to the component for the running program and to the settings for keeping. Both then call
// UpdateFocusControls, which redraws the sample from the widgets' current state. FocusColorsClash
// reports whether the two picks fall on one cell.
QString FocusColorsCaption(bool disabled) {
    return disabled ? QStringLiteral("Disabled (Click to &Enable)") : QStringLiteral("Enabled (Click to &Disable)");
}

} // namespace

QWidget* TqlPreferences::BuildFocusColorsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsFocusColors"));
    ColorGrid_ = new TColorGrid(page);
    ColorGrid_->setObjectName(QStringLiteral("ColorGrid"));
    ColorGrid_->OnChange = [this] { ColorGridChange(); };

    edCurrentSetting_ = new QLineEdit(QStringLiteral(" CURRENT SETTING"), page);
    edCurrentSetting_->setObjectName(QStringLiteral("edCurrentSetting"));
    edCurrentSetting_->setReadOnly(true);
    // The width is measured from the text itself plus 24 pixels for frame and margins, so the
    // sample stays readable in whatever font is in use.
    edCurrentSetting_->setMinimumWidth(edCurrentSetting_->fontMetrics().horizontalAdvance(edCurrentSetting_->text()) +
                                       24);
    // The dialog gets to see the sample's events before the edit handles them.
    edCurrentSetting_->installEventFilter(this);

    chFocusDisabled_ = new QCheckBox(FocusColorsCaption(false), page);
    chFocusDisabled_->setObjectName(QStringLiteral("chFocusDisabled"));
    OnClick(chFocusDisabled_, [this] { chFocusDisabledClick(); });

    auto* note = new QLabel(QStringLiteral("The edit box that holds the keyboard focus is painted in these colors, "
                                           "so that you see at once where typing goes.\n\n"
                                           "Click a color with the left mouse button (or press F) to pick the "
                                           "foreground (FG), with the right mouse button (or press B) to pick the "
                                           "background (BG). The two must differ."),
                            page);
    note->setObjectName(QStringLiteral("lbFocusColorsNote"));
    note->setWordWrap(true);

    auto* layout = new QGridLayout(page);
    // The grid spans the three rows beside the sample, switch and note. Row 3 is empty and takes
    // the spare height.
    layout->addWidget(ColorGrid_, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(edCurrentSetting_, 0, 1);
    layout->addWidget(chFocusDisabled_, 1, 1);
    layout->addWidget(note, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
    return page;
}

void TqlPreferences::FillFocusColorsPage() {
    const TFocusColor& component = context_.FocusColor;
    // The later of two equal grid colours wins; no match is cell 0.
    ColorGrid_->SetForegroundIndex(ColorGridIndexOf(component.ForegroundColor()));
    ColorGrid_->SetBackgroundIndex(ColorGridIndexOf(component.BackgroundColor()));
    chFocusDisabled_->setChecked(!component.Active());
    // This must come last, since the caption, enabled state and sample colours are all read from
    // the widgets set above.
    UpdateFocusControls();
}

// Both colours are sent on whichever of them was picked. Equal picks are not refused here;
// FocusColorsClash answers that question separately.
void TqlPreferences::ColorGridChange() {
    const int32_t foreground = ColorGrid_->ForegroundColor();
    const int32_t background = ColorGrid_->BackgroundColor();
    context_.FocusColor.SetForegroundColor(foreground);
    context_.FocusColor.SetBackgroundColor(background);
    context_.Settings.FocusColor.ForegroundColor = foreground;
    context_.Settings.FocusColor.BackgroundColor = background;
    UpdateFocusControls();
    NoteChange();
}

void TqlPreferences::chFocusDisabledClick() {
    const bool active = !chFocusDisabled_->isChecked();
    context_.FocusColor.SetActive(active);
    context_.Settings.FocusColor.Active = active;
    UpdateFocusControls();
    NoteChange();
}

void TqlPreferences::UpdateFocusControls() {
    // The state comes from the check box and the grid, not from the component, so callers must
    // have those widgets up to date.
    const bool disabled = chFocusDisabled_->isChecked();
    chFocusDisabled_->setText(FocusColorsCaption(disabled));
    ColorGrid_->setEnabled(!disabled);
    edCurrentSetting_->setEnabled(!disabled);
    // The change is made on a copy of the palette and then set, as Qt offers no way to edit a
    // widget's palette in place. Setting a role without naming a group covers the disabled group
    // too, so the sample keeps its colours when it is switched off.
    QPalette colors = edCurrentSetting_->palette();
    const QPalette& base = palette();
    colors.setColor(QPalette::Base, ProgramColorToQColor(ColorGrid_->BackgroundColor(), base));
    colors.setColor(QPalette::Text, ProgramColorToQColor(ColorGrid_->ForegroundColor(), base));
    edCurrentSetting_->setPalette(colors);
}

bool TqlPreferences::FocusColorsClash() const {
    // Cells are compared by index. With both picks on cell 5 the answer is true while the
    // colouring is on and false while it is off, because unused colours can do no harm.
    return !chFocusDisabled_->isChecked() && ColorGrid_->ForegroundIndex() == ColorGrid_->BackgroundIndex();
}

} // namespace shell
