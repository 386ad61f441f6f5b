// The preferences dialog's Offsets page: the forms printed on preprinted
// paper (the form registry without the ACA forms, so that a row's index is
// its form-type number), the configuration whose offsets are shown (PCL or
// GDI), and the row and column offset edits, stored for the selected form
// when they are left.
#include "shell/preferences/preferences_dialog.h"

#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "platform/datetime/number_text.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/preferences/preferences_storage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace shell {

namespace {

// Shows and stores a row and a column offset for the form selected in a list, separately for two
// printer configurations. ShowFormOffsets copies the stored numbers into the two edits and
// remembers their text; OffsetEditExit checks an edit's text against that and writes the number
// back. Both find their place from the list's current row and the checked radio button. An edit
// therefore has to be stored before either selection moves, or its number would go to the newly
// selected entry. Family "3" marks the registry entries that the list skips.
constexpr std::string_view kOffsetsAcaFamily = "3";

} // namespace

QWidget* TqlPreferences::BuildOffsetsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsOffsets"));

    listSupportedForms_ = new QListWidget(page);
    listSupportedForms_->setObjectName(QStringLiteral("listSupportedForms"));
    auto* listLabel = new QLabel(QStringLiteral("Supported &Forms (Preprinted)"), page);
    listLabel->setBuddy(listSupportedForms_);
    // This signal follows the current row, so it comes from the arrow keys and from setCurrentRow
    // as well as from a click.
    connect(listSupportedForms_, &QListWidget::currentRowChanged, this, [this] {
        platform::ui::RunGuarded(context_.Services.dialogs, [this] { listSupportedFormsClick(); });
    });
    // The edit does not exist yet at this point. The lambda reads the member when a double click
    // happens, by which time the page is complete.
    connect(listSupportedForms_, &QListWidget::itemDoubleClicked, this,
            [this] { edLaserRowOffset_->setFocus(Qt::OtherFocusReason); });

    auto* configuration = new QGroupBox(QStringLiteral(" C&onfiguration "), page);
    configuration->setObjectName(QStringLiteral("rgPrinterType"));
    rgPrinterType_ = new QButtonGroup(this);
    auto* configurationLayout = new QHBoxLayout(configuration);
    auto* pcl = new QRadioButton(QStringLiteral("PCL"), configuration);
    pcl->setObjectName(QStringLiteral("rbPrinterTypePCL"));
    auto* gdi = new QRadioButton(QStringLiteral("GDI"), configuration);
    gdi->setObjectName(QStringLiteral("rbPrinterTypeGDI"));
    // The ids matter: the code below treats id 1 as GDI and anything else as PCL, including the -1
    // that Qt reports when no button is checked.
    rgPrinterType_->addButton(pcl, 0);
    rgPrinterType_->addButton(gdi, 1);
    configurationLayout->addWidget(pcl);
    configurationLayout->addWidget(gdi);
    configurationLayout->addStretch(1);
    // The edits show one configuration at a time, so a switch has to reload them for the form that
    // is selected.
    for (QRadioButton* radio : {pcl, gdi}) OnClick(radio, [this] {
            ShowFormOffsets();
            NoteChange();
        });

    edLaserRowOffset_ = new QLineEdit(page);
    edLaserRowOffset_->setObjectName(QStringLiteral("edLaserRowOffset"));
    edLaserColumnOffset_ = new QLineEdit(page);
    edLaserColumnOffset_->setObjectName(QStringLiteral("edLaserColumnOffset"));
    auto* rowLabel = new QLabel(QStringLiteral("&Row Offset"), page);
    rowLabel->setBuddy(edLaserRowOffset_);
    auto* columnLabel = new QLabel(QStringLiteral("&Column Offset"), page);
    columnLabel->setBuddy(edLaserColumnOffset_);

    auto* note = new QLabel(QStringLiteral("Offsets move the data printed on a preprinted form, in rows and "
                                           "columns of the form's text. A row offset of -0.50 shifts the data up "
                                           "half a row; a column offset of 1.25 shifts it right by a column and a "
                                           "quarter."),
                            page);
    note->setObjectName(QStringLiteral("lbOffsetsNote"));
    note->setWordWrap(true);

    auto* edits = new QGridLayout;
    edits->addWidget(rowLabel, 0, 0);
    edits->addWidget(edLaserRowOffset_, 0, 1);
    edits->addWidget(columnLabel, 1, 0);
    edits->addWidget(edLaserColumnOffset_, 1, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(configuration);
    right->addLayout(edits);
    right->addWidget(note);
    right->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(listSupportedForms_, 1);

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    return page;
}

// Rows are appended and never cleared here, so a second call would list the forms twice. Skipping
// an entry moves up those behind it, which means a row matches its registry position only as long
// as the skipped entries follow the listed ones.
void TqlPreferences::FillOffsetsPage() {
    for (const datamodel::TFormTypeInfo& form : datamodel::FormTypes) {
        if (form.Family == kOffsetsAcaFamily) continue;
        listSupportedForms_->addItem(platform::ui::ToQString(form.FormName));
    }
    const int active = context_.ActiveFormType;
    // A form type without a row, such as -1 or one past the end, falls back to the first row.
    listSupportedForms_->setCurrentRow(active >= 0 && active < listSupportedForms_->count() ? active : 0);
    // Called directly as well, because setCurrentRow raises no signal if that row is already
    // current.
    ShowFormOffsets();
}

void TqlPreferences::listSupportedFormsClick() {
    ShowFormOffsets();
    NoteChange();
}

void TqlPreferences::ShowFormOffsets() {
    // The list is connected before the button group is created, so this method can't take for
    // granted that both exist.
    if (listSupportedForms_ == nullptr || rgPrinterType_ == nullptr) return;
    const int form = listSupportedForms_->currentRow();
    // With no row selected the index is -1, and rows from kOffsetFormCount on have no place in the
    // offset arrays. In both cases the edits keep their text.
    if (form < 0 || form >= datamodel::kOffsetFormCount) return;
    const datamodel::ProgramValues& program = context_.Program;
    const bool gdi = rgPrinterType_->checkedId() == 1;
    const auto index = static_cast<size_t>(form);
    edLaserRowOffset_->setText(
        platform::ui::ToQString(OffsetText(gdi ? program.PrefGDIRowOffsets[index] : program.PrefRowOffsets[index])));
    edLaserColumnOffset_->setText(
        platform::ui::ToQString(OffsetText(gdi ? program.PrefGDIColOffsets[index] : program.PrefColOffsets[index])));
    // The text is read back from the edits after formatting, so leaving one without typing
    // compares equal and is not taken for a change.
    rowOffsetOnEntry_ = edLaserRowOffset_->text();
    columnOffsetOnEntry_ = edLaserColumnOffset_->text();
}

bool TqlPreferences::OffsetEditExit(QLineEdit* edit) {
    // Any edit other than the row edit is handled as the column edit, so no third one may be
    // passed in.
    const bool row = edit == edLaserRowOffset_;
    // Held by reference, so the assignment at the end updates the matching member and not a copy.
    QString& onEntry = row ? rowOffsetOnEntry_ : columnOffsetOnEntry_;
    std::string text = platform::ui::FromQString(edit->text());
    // An empty edit, or one with nothing but spaces, means zero. Both the local text and the edit
    // are changed, so what is stored matches what is seen.
    if (platform::TrimStr(text).empty()) {
        text = "0";
        edit->setText(QStringLiteral("0"));
    }
    long double value = 0;
    try {
        value = platform::StrToFloat(text, '.');
    } catch (...) {
        // No exception is passed along, so this has to be called inside the catch block, while the
        // exception is still current.
        platform::ui::ShowEventHandlerError(context_.Services.dialogs);
        // The text goes back to what it was, selected, and the focus comes
        // back once the focus change that left the edit is over.
        offsetRefused_ = true;
        edit->setText(onEntry);
        edit->selectAll();
        // A delay of 0 runs this on the next pass of the event loop, since taking the focus back
        // during the focus change would interfere with it. Naming the edit as context drops the
        // call if the edit is destroyed first. The flag marks the time in between.
        QTimer::singleShot(0, edit, [this, edit] {
            offsetRefused_ = false;
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        });
        return false;
    }
    const int form = listSupportedForms_->currentRow();
    if (form >= 0 && form < datamodel::kOffsetFormCount) {
        datamodel::ProgramValues& program = context_.Program;
        const bool gdi = rgPrinterType_->checkedId() == 1;
        // Edit and configuration together pick one of four arrays: the column edit under GDI leads
        // to PrefGDIColOffsets, the row edit under PCL to PrefRowOffsets.
        datamodel::FormOffsets& offsets = row ? (gdi ? program.PrefGDIRowOffsets : program.PrefRowOffsets)
                                              : (gdi ? program.PrefGDIColOffsets : program.PrefColOffsets);
        offsets[static_cast<size_t>(form)] = value;
    }
    // The texts are compared, not the numbers, so going from 1.5 to 1.50 counts as a change. The
    // new text then becomes the one to compare with, and leaving the edit again notes nothing.
    if (edit->text() != onEntry) NoteChange();
    onEntry = edit->text();
    return true;
}

} // namespace shell
