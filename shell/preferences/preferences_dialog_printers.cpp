// The preferences dialog's Printers page: the print method ("PCL", "Dot
// Matrix", "GDI") with the rules that enable the controls belonging to it,
// the report and form printers of the chosen method (stored the moment one
// is chosen), the print options Apply takes, the forms shop, the
// configuration help and the clipping-rectangle test page.
//
// The test page is written as one PDF page, kClippingRectangleFile in the
// context's PrintFolder, laid out on the geometry of the printer chosen in
// the printer-setup dialog (which becomes the selected printer): the
// frame runs along the printable area (the device's clip rectangle), the
// text stands at device position (150, 600) of that area.
#include "shell/preferences/preferences_dialog.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "platform/launcher/launcher.h"
#include "platform/print/print_document.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_web_pages.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace shell {

namespace {

// Builds the printers page, loads it from the program values and writes it back. BuildPrintersPage
// only creates and connects the controls, so it has to run before FillPrintersPage, which loads
// them and ends in ApplyConfigurationRules. The checked print method, read through Configuration,
// decides which controls are enabled and which pair of printer variables the two combo boxes show
// and change. Printer names go into the program values as soon as they are picked, while the other
// settings wait for TakePrintersPage. The test page works apart from this, on the shared printer
// object.
constexpr int kPrintersFormsImage = 92;
// The position of a letter is also the id of its radio button and the case number in
// ConfigurationPrinters: 0 is "L" (PCL), 1 is "D" (dot matrix), 2 is "G" (GDI). A change of order
// has to be made in all these places and in ApplyConfigurationRules.
constexpr std::string_view kPrintersPrintMethods = "LDG"; // by configuration index
constexpr std::string_view kClipRectangleTitle = "Printing a Clipping Rectangle";
constexpr std::string_view kClipRectangleText = "Your printer cannot print outside of this clipping rectangle.";
constexpr std::string_view kClipRectangleNotice = "A clipping rectangle is now printing on the designated printer.";

// The configuration's two printer variables: report and form printer.
std::pair<std::string*, std::string*> ConfigurationPrinters(datamodel::ProgramValues& program, int configuration) {
    // The pointers lead into the program values themselves, so a write through them changes the
    // setting at once. Any number other than 0 or 1 gets the GDI pair.
    switch (configuration) {
    case 0: return {&program.PrefLaserReportPrinter, &program.PrefLaserFormPrinter};
    case 1: return {&program.PrefDotReportPrinter, &program.PrefDotFormPrinter};
    default: return {&program.PrefGDIReportPrinter, &program.PrefGDIFormPrinter};
    }
}

// Makes a flat button look like a web link: underlined, blue and with the hand cursor. The parent
// widget owns it.
QPushButton* PrintersLinkButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = platform::ui::Named(new QPushButton(caption, parent), name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setUnderline(true);
    button->setFont(font);
    QPalette colors = button->palette();
    colors.setColor(QPalette::ButtonText, Qt::blue);
    button->setPalette(colors);
    return button;
}

} // namespace

// Creates the page without any stored values. The widgets are owned by their Qt parents, and the
// caller gets the page, which has no parent yet.
QWidget* TqlPreferences::BuildPrintersPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsPrinters"));

    auto* configureFor = new QGroupBox(QStringLiteral(" &Configure for "), page);
    configureFor->setObjectName(QStringLiteral("rgConfigureFor"));
    rgConfigureFor_ = new QButtonGroup(this);
    auto* configureLayout = new QHBoxLayout(configureFor);
    const std::array<QString, 3> configurations = {QStringLiteral("PCL"), QStringLiteral("Dot Matrix"),
                                                   QStringLiteral("GDI")};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(configurations[static_cast<size_t>(i)], configureFor);
        radio->setObjectName(QStringLiteral("rbConfigure%1").arg(i));
        // The id given here is the configuration index that checkedId() hands back in
        // Configuration().
        rgConfigureFor_->addButton(radio, i);
        configureLayout->addWidget(radio);
        OnClick(radio, [this] { rgConfigureForClick(); });
    }

    coReportPrinter_ = new QComboBox(page);
    coReportPrinter_->setObjectName(QStringLiteral("coReportPrinter"));
    coFormPrinter_ = new QComboBox(page);
    coFormPrinter_->setObjectName(QStringLiteral("coFormPrinter"));
    for (QComboBox* combo : {coReportPrinter_, coFormPrinter_}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(24);
    }
    // The activated signal comes only from a choice by the user. SelectConfigurationPrinters can
    // therefore set the index in code without writing a printer back to the program values.
    connect(coReportPrinter_, &QComboBox::activated, this, [this] {
        platform::ui::RunGuarded(context_.Services.dialogs, [this] { coReportPrinterChange(); });
    });
    connect(coFormPrinter_, &QComboBox::activated, this, [this] {
        platform::ui::RunGuarded(context_.Services.dialogs, [this] { coFormPrinterChange(); });
    });
    auto* reportLabel = new QLabel(QStringLiteral("Reports:"), page);
    reportLabel->setBuddy(coReportPrinter_);
    auto* formLabel = new QLabel(QStringLiteral("Forms:"), page);
    formLabel->setBuddy(coFormPrinter_);

    const auto check = [&](QCheckBox*& box, const char* name, const QString& caption) {
        box = new QCheckBox(caption, page);
        box->setObjectName(QString::fromLatin1(name));
        OnClick(box, [this] { NoteChange(); });
    };
    check(chAdjustClipping_, "chAdjustClipping", QStringLiteral("A&djust output when clipped"));
    // Does not go through the check helper because a click must also switch the batch size field
    // on or off, not just note a change.
    chNewJobPerPage_ = new QCheckBox(QStringLiteral("&Start each batch as a new job"), page);
    chNewJobPerPage_->setObjectName(QStringLiteral("chNewJobPerPage"));
    OnClick(chNewJobPerPage_, [this] { chNewJobPerPageClick(); });
    check(chAutomaticRelease_, "chAutomaticRelease", QStringLiteral("A&utomatic release of laser forms"));
    check(chAutomaticDownload_, "chAutomaticDownload", QStringLiteral("Automatic &download of ZELM laser fonts"));
    check(chSuppressControl_, "chSuppressControl",
          QStringLiteral("Print Employee Control and/or Dept. on W-2 mail stub"));
    check(chW24UPH_, "chW24UPH", QStringLiteral("4-Up blank horizontal W-2 forms will be used"));

    const auto spinner = [&](QSpinBox*& box, QLabel*& label, const char* name, const QString& caption, int minimum,
                             int maximum, QWidget* parent) {
        box = new QSpinBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        // The range also limits values loaded later: a stored batch size of 0 is shown as 1, and
        // TakePrintersPage would then store 1.
        box->setRange(minimum, maximum);
        label = new QLabel(caption, parent);
        FocusOnLabelClick(label, box);
        RedLabelWhileFocused(label, box);
        // Connected after the range is set, because setRange can itself change the value and raise
        // this signal. Unlike activated on the combo boxes, valueChanged also fires on setValue,
        // so NoteChange is reached during filling whenever a stored value differs from the one
        // shown.
        connect(box, &QSpinBox::valueChanged, this, [this] { NoteChange(); });
    };
    spinner(edBatchSize_, lbBatchSize_, "edBatchSize", QStringLiteral("Batch:"), 1, 100, page);
    spinner(edVReg_, lbVReg_, "edVReg", QStringLiteral("Vert. Reg.:"), 0, 75, page);

    w2DotMatrixGroup_ = new QGroupBox(QStringLiteral(" &W-2 Dot Matrix "), page);
    w2DotMatrixGroup_->setObjectName(QStringLiteral("gbW2DotMatrix"));
    rbW21Wide_ = new QRadioButton(QStringLiteral("1 - Wide"), w2DotMatrixGroup_);
    rbW21Wide_->setObjectName(QStringLiteral("rbW21Wide"));
    rbW22Wide_ = new QRadioButton(QStringLiteral("2 - Wide"), w2DotMatrixGroup_);
    rbW22Wide_->setObjectName(QStringLiteral("rbW22Wide"));
    OnClick(rbW21Wide_, [this] { NoteChange(); });
    OnClick(rbW22Wide_, [this] { NoteChange(); });
    // A local is enough for this label: it sits in the W-2 group box and is enabled and disabled
    // together with it.
    QLabel* offsetLabel = nullptr;
    spinner(edColumnOffset_, offsetLabel, "edColumnOffset", QStringLiteral("Offset:"), 0, 3, w2DotMatrixGroup_);
    auto* w2Layout = new QHBoxLayout(w2DotMatrixGroup_);
    w2Layout->addWidget(rbW21Wide_);
    w2Layout->addWidget(rbW22Wide_);
    w2Layout->addSpacing(12);
    w2Layout->addWidget(offsetLabel);
    w2Layout->addWidget(edColumnOffset_);
    w2Layout->addStretch(1);

    auto* bPrintClipRectangle = new QPushButton(QStringLiteral("Print a Clipping &Rectangle"), page);
    bPrintClipRectangle->setObjectName(QStringLiteral("bPrintClipRectangle"));
    OnClick(bPrintClipRectangle, [this] { bPrintClipRectangleClick(); });
    auto* bZELMForms = new QPushButton(MenuImage(kPrintersFormsImage), QStringLiteral("&Forms"), page);
    bZELMForms->setObjectName(QStringLiteral("bZELMForms"));
    SetHint(*bZELMForms, "Quillory Forms Division~(part numbers and pricing)|");
    OnClick(bZELMForms, [this] { bZELMFormsClick(); });
    auto* configurationHelp = PrintersLinkButton(QStringLiteral("Configuration Help?"), "pnConfigurationHelp", page);
    OnClick(configurationHelp, [this] { ShowHelpTopic(kPrinterConfigurationHelpTopic); });

    auto* note = new QLabel(
        QStringLiteral("Dot matrix printers must be configured for a VMI of 6 lines/inch and an HMI of 10 char/inch."),
        page);
    note->setObjectName(QStringLiteral("lbDotMatrixNote"));
    note->setWordWrap(true);

    auto* printers = new QGridLayout;
    printers->addWidget(reportLabel, 0, 0);
    printers->addWidget(coReportPrinter_, 0, 1);
    printers->addWidget(formLabel, 1, 0);
    printers->addWidget(coFormPrinter_, 1, 1);
    printers->setColumnStretch(1, 1);

    auto* gdi = new QGridLayout;
    gdi->addWidget(chAdjustClipping_, 0, 0, 1, 4);
    gdi->addWidget(chNewJobPerPage_, 1, 0);
    gdi->addWidget(lbBatchSize_, 1, 1);
    gdi->addWidget(edBatchSize_, 1, 2);
    gdi->addWidget(lbVReg_, 2, 1);
    gdi->addWidget(edVReg_, 2, 2);
    gdi->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bPrintClipRectangle);
    buttons->addWidget(bZELMForms);
    buttons->addStretch(1);
    buttons->addWidget(configurationHelp);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(configureFor);
    layout->addLayout(printers);
    layout->addLayout(gdi);
    layout->addWidget(w2DotMatrixGroup_);
    layout->addWidget(chAutomaticRelease_);
    layout->addWidget(chAutomaticDownload_);
    layout->addWidget(chSuppressControl_);
    layout->addWidget(chW24UPH_);
    layout->addWidget(note);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

// Loads the controls in an order that matters: the printer names and the checked method must be in
// place before the rules are applied at the end. It is meant to run once per built page, since
// addItems appends to what the combo boxes already hold.
void TqlPreferences::FillPrintersPage() {
    const datamodel::ProgramValues& program = context_.Program;
    QStringList names;
    for (const std::string& name : context_.Services.printer.Printers().Names()) names << platform::ui::ToQString(name);
    // Both boxes list the names in the order of the printer list, because
    // SelectConfigurationPrinters uses an index from that list directly as the combo box index.
    coReportPrinter_->addItems(names);
    coFormPrinter_->addItems(names);
    chAdjustClipping_->setChecked(program.PrefAdjustClipping);
    chNewJobPerPage_->setChecked(program.PrefNewJobPerPage);
    chAutomaticRelease_->setChecked(program.PrefAutoRelease);
    chAutomaticDownload_->setChecked(program.PrefAutoDownload);
    // The setting is the opposite of the caption: the box says "print", the value says "suppress".
    // A stored true leaves the box unchecked, and TakePrintersPage turns it round again.
    chSuppressControl_->setChecked(!program.PrefSuppressControlNumber);
    chW24UPH_->setChecked(program.PrefW24UPH);
    edBatchSize_->setValue(program.PrefBatchSize);
    edVReg_->setValue(program.PrefVReg);
    edColumnOffset_->setValue(program.PrefW2Offset);
    // A stored width other than 1 or 2 checks neither button, and TakePrintersPage then leaves the
    // stored width as it is.
    rbW21Wide_->setChecked(program.PrefW2Width == 1);
    rbW22Wide_->setChecked(program.PrefW2Width == 2);
    // Only the first letter counts, and an empty method is read as "G". "D" is found at position 1
    // and checks Dot Matrix; a letter not in the list checks button 2, GDI.
    const char method = program.PrintMethod.empty() ? 'G' : program.PrintMethod.front();
    const size_t configuration = kPrintersPrintMethods.find(method);
    rgConfigureFor_->button(configuration == std::string_view::npos ? 2 : static_cast<int>(configuration))
        ->setChecked(true);
    ApplyConfigurationRules();
}

int TqlPreferences::Configuration() const {
    // Qt returns -1 when no button is checked. GDI takes its place, so the result stays between 0
    // and 2 and can index kPrintersPrintMethods.
    const int id = rgConfigureFor_->checkedId();
    return id < 0 ? 2 : id;
}

void TqlPreferences::rgConfigureForClick() {
    ApplyConfigurationRules();
    NoteChange();
}

// Brings the page in line with the checked method: enabled controls, the two printers shown and
// the printer type on the Offsets page. It does not call NoteChange, so FillPrintersPage can use
// it without reporting a change; rgConfigureForClick adds that call for the user's clicks.
void TqlPreferences::ApplyConfigurationRules() {
    const int configuration = Configuration();
    const bool pcl = configuration == 0;
    const bool dotMatrix = configuration == 1;
    const bool gdi = configuration == 2;
    w2DotMatrixGroup_->setEnabled(dotMatrix);
    chAutomaticRelease_->setEnabled(pcl);
    chAutomaticDownload_->setEnabled(pcl);
    for (QWidget* control : std::initializer_list<QWidget*>{chAdjustClipping_, chSuppressControl_, chW24UPH_,
                                                            chNewJobPerPage_, edVReg_, lbVReg_})
        control->setEnabled(gdi);
    // The batch size needs both GDI and the new-job box. The same condition stands in
    // chNewJobPerPageClick, and the two must stay alike.
    edBatchSize_->setEnabled(gdi && chNewJobPerPage_->isChecked());
    lbBatchSize_->setEnabled(edBatchSize_->isEnabled());
    SelectConfigurationPrinters();
    // The Offsets page follows: PCL offsets for PCL and dot matrix.
    if (QAbstractButton* type = rgPrinterType_->button(gdi ? 1 : 0)) type->setChecked(true);
    ShowFormOffsets();
}

// Shows the printers stored for the checked method. Index -1 would leave a box without a
// selection; the stored name is kept even then, because only the two change handlers below write
// it.
void TqlPreferences::SelectConfigurationPrinters() {
    const auto [report, form] = ConfigurationPrinters(context_.Program, Configuration());
    const platform::print::PrinterList& installed = context_.Services.printer.Printers();
    coReportPrinter_->setCurrentIndex(installed.IndexOf(*report));
    coFormPrinter_->setCurrentIndex(installed.IndexOf(*form));
}

// Stores the name under the method checked now. It cannot wait for TakePrintersPage: a switch to
// another method reloads both boxes from the program values, and a choice not yet stored would be
// lost.
void TqlPreferences::coReportPrinterChange() {
    if (coReportPrinter_->currentIndex() < 0) return;
    *ConfigurationPrinters(context_.Program, Configuration()).first =
        platform::ui::FromQString(coReportPrinter_->currentText());
    NoteChange();
}

void TqlPreferences::coFormPrinterChange() {
    if (coFormPrinter_->currentIndex() < 0) return;
    *ConfigurationPrinters(context_.Program, Configuration()).second =
        platform::ui::FromQString(coFormPrinter_->currentText());
    NoteChange();
}

void TqlPreferences::chNewJobPerPageClick() {
    edBatchSize_->setEnabled(Configuration() == 2 && chNewJobPerPage_->isChecked());
    lbBatchSize_->setEnabled(edBatchSize_->isEnabled());
    NoteChange();
}

// Copies the controls into the program values, disabled ones included, so settings of a method
// that is not checked keep what the page shows. The printer names are left out because the change
// handlers have stored them already.
void TqlPreferences::TakePrintersPage() {
    datamodel::ProgramValues& program = context_.Program;
    // The spin box runs from 0 to 3, so the narrowing to eight bits loses nothing.
    program.PrefW2Offset = static_cast<uint8_t>(edColumnOffset_->value());
    program.PrefBatchSize = edBatchSize_->value();
    program.PrefVReg = edVReg_->value();
    program.PrefAdjustClipping = chAdjustClipping_->isChecked();
    program.PrefNewJobPerPage = chNewJobPerPage_->isChecked();
    program.PrefSuppressControlNumber = !chSuppressControl_->isChecked();
    program.PrefW24UPH = chW24UPH_->isChecked();
    // Stores the method as a single letter, the form FillPrintersPage reads back: configuration 1
    // becomes "D".
    program.PrintMethod = std::string(1, kPrintersPrintMethods[static_cast<size_t>(Configuration())]);
    if (rbW21Wide_->isChecked()) program.PrefW2Width = 1;
    else if (rbW22Wide_->isChecked()) program.PrefW2Width = 2;
    program.PrefAutoRelease = chAutomaticRelease_->isChecked();
    program.PrefAutoDownload = chAutomaticDownload_->isChecked();
}

void TqlPreferences::bZELMFormsClick() { context_.Services.launcher.OpenUrl(WebPageAddress(kFormsShopPage)); }

// Asks for a printer, makes it the selected one and prints the test page on it. The printer and
// the paper size stay selected afterwards; only the orientation is put back.
void TqlPreferences::bPrintClipRectangleClick() {
    platform::print::Printer& printer = context_.Services.printer;
    platform::ui::PrinterSetupRequest request;
    request.Printers = printer.Printers().Captions();
    request.PrinterIndex = printer.PrinterIndex();
    request.PaperSize = printer.DeviceSettings().PaperSize;
    const std::optional<platform::ui::PrinterSetupChoice> choice =
        context_.Services.dialogs.AskPrinterSetup(request);
    // A cancelled setup dialog ends here, before the printer object has been touched.
    if (!choice) return;
    printer.SetPrinterIndex(choice->PrinterIndex);
    printer.DeviceSettings().PaperSize = choice->PaperSize;
    // Follows both the new index and the paper size, and comes before the canvas is created, so
    // the page is laid out for the printer just chosen.
    printer.Reselect();

    // The page turned as chosen, for this print only.
    platform::print::DeviceMode& settings = printer.DeviceSettings();
    // Kept so that both ways out of the block below, the normal end and an exception, can restore
    // it.
    const int16_t orientation = settings.Orientation;
    settings.Orientation =
        choice->Landscape ? platform::print::DMORIENT_LANDSCAPE : platform::print::DMORIENT_PORTRAIT;
    try {
        platform::print::PrinterCanvas canvas(printer, context_.PrintFolder + "/" + std::string(kClippingRectangleFile),
                                              kClipRectangleTitle);
        canvas.SetFont(platform::print::CanvasFont{"Arial", 10.0, false, false});
        canvas.TextOut(150, 600, kClipRectangleText);
        // One device pixel wide, inside the clip rectangle.
        canvas.SetNullBrush();
        const platform::print::PrinterCanvas::Rect clip = canvas.ClipRect();
        canvas.Rectangle(clip.Left, clip.Top, clip.Right, clip.Bottom);
        // Stays inside the try block so that a failure while the document is being finished also
        // restores the orientation.
        canvas.EndDoc();
    } catch (...) {
        settings.Orientation = orientation;
        throw;
    }
    settings.Orientation = orientation;
    // Reached only when the page was written without an exception; otherwise the rethrow above
    // skips the notice.
    datamodel::ShowMessageBox(context_.Services.dialogs, kClipRectangleNotice, printer.SelectedName(), 1, 0, 2);
}

} // namespace shell
