// The existing-filers window (see existing_filers_window.h): its controls
// and their places, the blinking notice, remove, print and the ways out.
#include "formkit/efile/existing_filers_window.h"

#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "formkit/printing/form_print_job.h"
#include "formkit/printing/form_printer.h"
#include "platform/launcher/launcher.h"
#include "platform/print/printer.h"
#include "platform/print/printer_description.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/print_list_view.h"
#include "shell/printer_choice.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <string>

namespace formkit {
namespace {

// The list's columns of an IRS file's payers: caption, width, centred.
constexpr std::array<efile::ExistingFilersColumn, 8> kAppendColumns = {{
    {"Filer's Name", 260, false},
    {"Taxpayer Id", 71, true},
    {"CFSP", 43, false},
    {"Year", 41, false},
    {"Form", 72, false},
    {"Recipients", 70, false},
    {"CORR-G", 60, false},
    {"CORR-C", 60, false},
}};

// Caption outside view mode; SetMode swaps it for "&Close", and showEvent for "Close" while the
// notice is unread.
constexpr std::string_view kAppendCancelCaption = "&Cancel";
constexpr std::string_view kAppendCloseCaption = "&Close";
// The cancel button's caption while the notice waits to be read.
constexpr std::string_view kAppendNoticeCloseCaption = "Close";
constexpr std::string_view kAppendRemoveCaption = "Remove filer from this transmittal";
constexpr std::string_view kAppendPrintCaption = "Print this list";

// Places of the controls, in pixels of the window's client area.
constexpr int kAppendMargin = 8;
// The rows stack with 8 pixel gaps: the list ends at 8 + 210 = 218, the labels run from 226 to
// 246, the buttons from 254 to 281, and 8 more make kHeight, 289. A change to one of these heights
// or tops moves the sum, so change the others and kHeight with it.
constexpr int kAppendListHeight = 210;
constexpr int kAppendLabelTop = 226;
constexpr int kAppendLabelHeight = 20;
constexpr int kAppendButtonTop = 254;
constexpr int kAppendButtonWidth = 85;
constexpr int kAppendButtonHeight = 27;

// The lit notice's colour and the flat colour under the mouse.
const QColor kAppendNoticeColor = Qt::red;
const QColor kAppendNoticeHoverColor = QColor(0xFF, 0xFF, 0xE1);

// Builds the question that statusOnFileClick asks; `caption` is the window's title, which stands
// for the transmittal.
std::string AppendNoticeQuestion(std::string_view caption) {
    return "The selected transmittal, \r\n\r\n" + std::string(caption) + "\r\n\r\n" +
           "contains the same type of returns for this filer." + "\r\n\r\n" +
           "To append this filer, click OK, then 'Append'." + "\r\n\r\n" + "To remove this filer, see" + "\r\n" +
           "'View/Delete Filers from a Transmittal' on the 'Module' menu.";
}

} // namespace

// The services are copied into the window, while `program` and `mainWindow` are kept as
// references. BuildControls must run before PlaceButtons, which measures the remove button's
// caption and moves widgets that have to exist.
TfrmAppend::TfrmAppend(const platform::ui::Services& desktop, const datamodel::ProgramValues& program,
                       datamodel::MainWindowServices& mainWindow, QWidget* parent)
    : QDialog(parent), desktop_(desktop), program_(program), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("frmAppend"));
    // CustomizeWindowHint turns off Qt's default title bar hints, so the bar has just the title
    // and the close box asked for here.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(true);
    setFixedSize(kWidth, kHeight);
    BuildControls();
    PlaceButtons();
}

TfrmAppend::~TfrmAppend() = default;

// Makes the controls hidden or idle as a window without a notice needs them; SetMode,
// ShowFilerOnFile and showEvent then adapt them. The list has to exist before ApplyColumns, and
// the notice before LightNotice, since both write to their widget directly.
void TfrmAppend::BuildControls() {
    // Every widget below is owned by the window.
    listView1_ = new QTableWidget(0, static_cast<int>(kAppendColumns.size()), this);
    listView1_->setObjectName(QStringLiteral("ListView1"));
    // The list is 705 - 16 = 689 pixels wide; the eight default columns add up to 677, which
    // leaves 12 for the frame.
    listView1_->setGeometry(kAppendMargin, kAppendMargin, kWidth - 2 * kAppendMargin, kAppendListHeight);
    listView1_->setShowGrid(true);
    listView1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    listView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView1_->setWordWrap(false);
    // The list's font is the one its column widths were made for: a
    // nine-digit TIN fits its 71 pixels.
    listView1_->setFont(QFont(QStringLiteral("Arial"), 8));
    listView1_->horizontalHeader()->setFont(listView1_->font());
    listView1_->verticalHeader()->setDefaultSectionSize(QFontMetrics(listView1_->font()).height() + 6);
    listView1_->verticalHeader()->hide();
    listView1_->horizontalHeader()->setHighlightSections(false);
    listView1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Also sizes centred_, which AddCells reads, so rows can be added even if the writer never
    // calls SetColumns.
    ApplyColumns(kAppendColumns);

    lbARecords_ = new QLabel(QStringLiteral("Total Filers"), this);
    lbARecords_->setObjectName(QStringLiteral("lbARecords"));
    QFont bold = lbARecords_->font();
    bold.setBold(true);
    lbARecords_->setFont(bold);
    lbARecords_->setGeometry(kAppendMargin, kAppendLabelTop, 200, kAppendLabelHeight);

    statusOnFile_ = new QLabel(platform::ui::ToQString(kNoticeText), this);
    statusOnFile_->setObjectName(QStringLiteral("statusOnFile"));
    statusOnFile_->setFont(bold);
    statusOnFile_->setCursor(Qt::PointingHandCursor);
    statusOnFile_->setAlignment(Qt::AlignCenter);
    // Measured after the bold font is set, as bold text is wider. At the least width of 340 the
    // notice starts at 705 - 8 - 340 = 357, clear of the total label, which ends at 208.
    const int noticeWidth = std::max(statusOnFile_->sizeHint().width() + 16, 340);
    statusOnFile_->setGeometry(kWidth - kAppendMargin - noticeWidth, kAppendLabelTop, noticeWidth,
                               kAppendLabelHeight);
    // A QLabel has no clicked signal, so eventFilter picks the mouse events out for it.
    statusOnFile_->installEventFilter(this);
    // Hidden explicitly, because showEvent takes a notice that is not hidden as the sign that
    // ShowFilerOnFile was called.
    statusOnFile_->hide();
    LightNotice(true);

    tbPrint_ = new QToolButton(this);
    tbPrint_->setObjectName(QStringLiteral("tbPrint"));
    tbPrint_->setText(platform::ui::ToQString(kAppendPrintCaption));
    tbPrint_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    shell::SetHint(*tbPrint_, kAppendPrintCaption);
    tbPrint_->setGeometry(kAppendMargin, kAppendButtonTop, tbPrint_->sizeHint().width() + 8, kAppendButtonHeight);
    // The slot goes through GuardedHandler because Qt does not support exceptions thrown out of a
    // slot into its event loop.
    connect(tbPrint_, &QToolButton::clicked, this,
            platform::ui::GuardedHandler(desktop_.dialogs, [this](bool) { PrintListClick(); }));

    sbDelete_ = new QToolButton(this);
    sbDelete_->setObjectName(QStringLiteral("sbDelete"));
    sbDelete_->setText(platform::ui::ToQString(kAppendRemoveCaption));
    sbDelete_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    shell::SetHint(*sbDelete_, kAppendRemoveCaption);
    // Only view mode offers it.
    sbDelete_->hide();
    connect(sbDelete_, &QToolButton::clicked, this,
            platform::ui::GuardedHandler(desktop_.dialogs, [this](bool) { sbDeleteClick(); }));

    bAppend_ = new QPushButton(QStringLiteral("&Append"), this);
    bAppend_->setObjectName(QStringLiteral("bAppend"));
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off here and on
    // Cancel, Enter in the list neither appends nor closes.
    bAppend_->setAutoDefault(false);
    // The code given to done is what exec, and so ShowModal, returns to the writer.
    connect(bAppend_, &QPushButton::clicked, this, [this] { done(efile::kExistingFilersAppend); });

    bCancel_ = new QPushButton(platform::ui::ToQString(kAppendCancelCaption), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bCancel_->setAutoDefault(false);
    connect(bCancel_, &QPushButton::clicked, this, [this] { done(efile::kExistingFilersCancel); });

    blinkTimer_ = new QTimer(this);
    blinkTimer_->setObjectName(QStringLiteral("BlinkTimer"));
    // Set up but not started: ShowFilerOnFile starts the blinking, and a click on the notice or
    // done stops it.
    blinkTimer_->setInterval(kBlinkMilliseconds);
    connect(blinkTimer_, &QTimer::timeout, this,
            platform::ui::GuardedHandler(desktop_.dialogs, [this](auto&&...) { BlinkTimerTimer(); }));
}

// Lays the buttons out from the right edge: Cancel at 705 - 8 - 85 = 612, Append at 612 - 8 - 85 =
// 519, and the remove button ending at 604. Remove and Append share that place, so they must not
// be visible together: SetMode shows the one in view mode, and showEvent hides the other.
void TfrmAppend::PlaceButtons() {
    const int cancelLeft = kWidth - kAppendMargin - kAppendButtonWidth;
    bCancel_->setGeometry(cancelLeft, kAppendButtonTop, kAppendButtonWidth, kAppendButtonHeight);
    bAppend_->setGeometry(cancelLeft - kAppendMargin - kAppendButtonWidth, kAppendButtonTop, kAppendButtonWidth,
                          kAppendButtonHeight);
    const int deleteWidth = sbDelete_->sizeHint().width() + 8;
    sbDelete_->setGeometry(cancelLeft - kDeleteButtonGap - deleteWidth, kAppendButtonTop, deleteWidth,
                           kAppendButtonHeight);
}

// ---- efile::ExistingFilersDialog

void TfrmAppend::SetCaption(std::string_view caption) { setWindowTitle(platform::ui::ToQString(caption)); }

// The text is also read back by PrintListClick as the second half of the printed title.
void TfrmAppend::SetTotalText(std::string_view text) { lbARecords_->setText(platform::ui::ToQString(text)); }

// Rewrites the headers and centred_ but leaves existing cells alone, so centred_ matches the
// column count and rows added earlier keep their old alignment.
void TfrmAppend::ApplyColumns(std::span<const efile::ExistingFilersColumn> columns) {
    listView1_->setColumnCount(static_cast<int>(columns.size()));
    centred_.assign(columns.size(), false);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const efile::ExistingFilersColumn& column = columns[c];
        auto* header = new QTableWidgetItem(platform::ui::ToQString(column.Caption));
        header->setTextAlignment(column.Centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        listView1_->setHorizontalHeaderItem(static_cast<int>(c), header);
        listView1_->setColumnWidth(static_cast<int>(c), column.Width);
        centred_[c] = column.Centred;
    }
}

// The rows go first, since their cells were laid out for the former columns.
void TfrmAppend::SetColumns(std::span<const efile::ExistingFilersColumn> columns) {
    listView1_->setRowCount(0);
    ApplyColumns(columns);
}

// The order of the texts must match kAppendColumns, because AddCells places them by position
// alone.
void TfrmAppend::AddRow(const efile::ExistingFilerRow& row) {
    const std::array<std::string, 8> texts = {row.Name, row.Tin,        row.Cfsp,      row.Year,
                                              row.Form, row.Recipients, row.CorrectedG, row.CorrectedC};
    AddCells(texts);
}

// Appends one row whose index is the row count before the insert. Cells beyond the columns are
// dropped, so eight texts in a five-column list fill five; columns without a text get no item.
void TfrmAppend::AddCells(std::span<const std::string> cells) {
    const int at = listView1_->rowCount();
    listView1_->insertRow(at);
    const std::size_t count = std::min(cells.size(), centred_.size());
    for (std::size_t c = 0; c < count; ++c) {
        auto* item = new QTableWidgetItem(platform::ui::ToQString(cells[c]));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (centred_[c]) item->setTextAlignment(Qt::AlignCenter);
        listView1_->setItem(at, static_cast<int>(c), item);
    }
}

void TfrmAppend::SelectRow(int32_t index) {
    // With three rows, 0 to 2 pass; an empty list refuses any index.
    if (index < 0 || index >= listView1_->rowCount()) return;
    listView1_->scrollToItem(listView1_->item(index, 0));
    listView1_->selectRow(index);
    listView1_->setCurrentCell(index, 0);
    listView1_->setFocus();
}

// To be called before ShowModal: showing the label then merely marks it as not hidden, and
// showEvent answers that with the sound and a disabled Append. The notice begins lit, so it first
// goes dark after a full interval.
void TfrmAppend::ShowFilerOnFile() {
    statusOnFile_->show();
    LightNotice(true);
    blinkTimer_->start();
}

// Has to precede ShowModal as well, since showEvent reads mode_ to decide whether Append is
// offered. The buttons are placed again before the remove button appears.
void TfrmAppend::SetMode(int32_t mode) {
    mode_ = mode;
    sbDelete_->hide();
    if (mode_ == efile::kExistingFilersViewMode) {
        bCancel_->setText(platform::ui::ToQString(kAppendCloseCaption));
        PlaceButtons();
        sbDelete_->show();
    }
}

// On a 1920 by 1080 screen the window goes to (1920 - 705) / 2 = 607 across and 1080 - 289 - 100 =
// 691 down. The call returns once done has run, with its code.
int32_t TfrmAppend::ShowModal() {
    const platform::ui::ScreenProfile screen = desktop_.screen.Primary();
    move((screen.Width - width()) / 2, screen.Height - height() - kBottomMargin);
    return exec();
}

// ---- Showing and the ways out

void TfrmAppend::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimizing; it must
    // not play the sound or reset the Append button again.
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    const bool viewMode = mode_ == efile::kExistingFilersViewMode;
    bAppend_->setVisible(!viewMode);
    bAppend_->setEnabled(!viewMode);
    // isHidden tells whether the label itself was hidden, whatever the state of its window. This
    // block comes after the mode's settings because it overrides them: Append is disabled again,
    // and the cancel caption is replaced in either mode.
    if (!statusOnFile_->isHidden()) {
        desktop_.launcher.PlaySound(program_.ResourcesFolder + "/" + std::string(kNoticeSound));
        bAppend_->setEnabled(false);
        shell::SetHint(*bAppend_, kAppendWaitsHint);
        bCancel_->setText(platform::ui::ToQString(kAppendNoticeCloseCaption));
    }
}

// The timer is stopped before the dialog ends, so no tick reaches a closed window, and the tray
// loses a "Now printing" message left by PrintListClick.
void TfrmAppend::done(int result) {
    blinkTimer_->stop();
    mainWindow_.ShowTrayMessage({}, {});
    QDialog::done(result);
}

// QDialog's own reject would end with 0, which is neither of the two codes the writer knows; the
// close box arrives here too, through QDialog's closeEvent.
void TfrmAppend::reject() { done(efile::kExistingFilersCancel); }

// ---- The notice

void TfrmAppend::LightNotice(bool lit) {
    noticeLit_ = lit;
    QPalette palette = statusOnFile_->palette();
    // The dark half paints the text transparent instead of hiding the label, which therefore keeps
    // its place and can still be clicked.
    palette.setColor(QPalette::WindowText, lit ? kAppendNoticeColor : QColor(Qt::transparent));
    statusOnFile_->setPalette(palette);
}

// Starts from the label's current palette so that the blink's text colour survives. A label does
// not paint its Window colour unless autoFillBackground is on, hence the last step.
void TfrmAppend::HoverNotice(bool hovered) {
    QPalette palette = statusOnFile_->palette();
    palette.setColor(QPalette::Window, hovered ? kAppendNoticeHoverColor : this->palette().color(QPalette::Window));
    statusOnFile_->setPalette(palette);
    statusOnFile_->setAutoFillBackground(hovered);
}

void TfrmAppend::BlinkTimerTimer() { LightNotice(!noticeLit_); }

// Watches the notice for hover and for a left click. The click is consumed here, as its handler
// may already have closed the dialog; other events pass on to QDialog.
bool TfrmAppend::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusOnFile_) {
        switch (event->type()) {
        case QEvent::Enter:
            HoverNotice(true);
            break;
        case QEvent::Leave:
            HoverNotice(false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                platform::ui::RunGuarded(desktop_.dialogs, [this] { statusOnFileClick(); });
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The notice is stopped and hidden before the question, so it neither blinks behind the message
// box nor can be clicked twice. OK lifts the block showEvent put on Append, except in view mode; a
// refusal leaves through the cancel button and so through done.
void TfrmAppend::statusOnFileClick() {
    blinkTimer_->stop();
    statusOnFile_->hide();
    platform::ui::MessageBoxRequest request;
    request.Text = AppendNoticeQuestion(platform::ui::FromQString(windowTitle()));
    request.Caption = std::string(kNoticeQuestionCaption);
    request.Buttons = platform::ui::DialogButtons::OkCancel;
    request.Icon = platform::ui::DialogIcon::Warning;
    if (desktop_.dialogs.ShowMessageBox(request) == platform::ui::DialogResult::Ok) {
        bAppend_->setEnabled(mode_ != efile::kExistingFilersViewMode);
        shell::SetHint(*bAppend_, {});
    } else {
        bCancel_->click();
    }
}

// ---- Remove

void TfrmAppend::sbDeleteClick() {
    // Cleared first, so that a remove that is refused or has no row leaves 0, meaning none.
    selectedIndex_ = 0;
    const QList<QTableWidgetItem*> selected = listView1_->selectedItems();
    if (selected.isEmpty()) {
        platform::ui::MessageBoxRequest request;
        // Takes the first column's caption from the header, so the hint fits other columns too; by
        // default it reads "Click on the Filer's Name and try again!".
        request.Text = "Click on the " +
                       platform::ui::FromQString(listView1_->horizontalHeaderItem(0)->text()) + " and try again!";
        request.Caption = std::string(kRemoveHintCaption);
        request.Icon = platform::ui::DialogIcon::Information;
        desktop_.dialogs.ShowMessageBox(request);
        return;
    }
    // Single selection of whole rows puts the selected cells in one row, so the first cell is
    // enough.
    const int row = selected.front()->row();
    QTableWidgetItem* name = listView1_->item(row, 0);
    const QString caption = name->text();
    name->setText(platform::ui::ToQString(kSelectedMark) + caption);
    bool yes = false;
    try {
        yes = datamodel::ConfirmDelete(
            desktop_.dialogs, "\r\n" + platform::ui::FromQString(caption) + "\r\n\r\nfrom this transmittal");
    } catch (...) {
        // The mark is taken off before the exception goes on; otherwise the name would keep "==> "
        // in the list and in a printout.
        name->setText(caption);
        throw;
    }
    name->setText(caption);
    if (!yes) return;
    // One-based because 0 means no removal: the first row gives 1. The window removes nothing
    // itself; the writer sees the cancel code and tells the two cases apart by SelectedIndex.
    selectedIndex_ = row + 1;
    done(efile::kExistingFilersCancel);
}

// ---- Print this list

void TfrmAppend::PrintListClick() {
    // The printer has to be selected first, since the PDF test, the job file and the tray message
    // all depend on that choice.
    platform::print::Printer& printer = desktop_.printer;
    mainWindow_.ShowTrayMessage({}, {});
    // The report printer of the print method, as the printer setup leaves
    // it; Cancel there ends the command silently.
    shell::SelectReportPrinter(printer, desktop_.dialogs, program_);
    const std::string caption = platform::ui::FromQString(windowTitle());
    // Joins the two texts as shown, for example "<window title> - Total Filers" while no total has
    // been set.
    const std::string title = caption + " - " + platform::ui::FromQString(lbARecords_->text());
    const bool pdfPrinter = shell::IsPdfPrinterSelected(printer);
    shell::PrintListView(printer, shell::PrintJobFile(program_, pdfPrinter, title), title, *listView1_,
                         shell::ListViewPrintOptions{});
    mainWindow_.ShowTrayMessage(caption, "Now printing on " + printer.SelectedName());
}

} // namespace formkit
