// The filers-by-TIN list (see locate_filers_window.h): its controls, the
// rows its caller adds, printing the list and the ways out.
#include "clients/locate/locate_filers_window.h"

#include "datamodel/form_registry.h"
#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "platform/print/printer.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/print_list_view.h"
#include "shell/printer_choice.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace clients {
namespace locate_filers_window {
namespace {

// The list's columns: caption and width.
struct FilerColumn {
    std::string_view Caption;
    // In pixels; the widths also add up to the list's minimum width.
    int Width;
};

// The order must match the texts AddFiler builds, since column c takes text c, and both arrays
// must keep the same length.
constexpr std::array<FilerColumn, 4> kFilerColumns = {{
    {"Client ID", 110},
    {"Tax Form", 100},
    {"Taxpayer ID", 110},
    {"Assigned ID", 110},
}};

constexpr int kListHeight = 240;
constexpr int kButtonWidth = 85;
// The image of the print tool button in the main window's image list.
constexpr int kPrintImage = 9;

// How the list prints: lines under the rows and between the columns, the
// room of five letters beside each text, the first column centred.
constexpr shell::ListViewPrintOptions kPrintOptions{
    .RowLines = true, .ColumnLines = true, .Gap = 5, .CentreFirstColumn = true};

} // namespace
} // namespace locate_filers_window

using platform::ui::FromQString;
using platform::ui::ToQString;

TfmLocateFilers::TfmLocateFilers(const platform::ui::Services& desktop, const datamodel::ProgramValues& program,
                                 datamodel::MainWindowServices& mainWindow, QWidget* parent)
    : QDialog(parent), desktop_(desktop), program_(program), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("fmLocateFilers"));
    setWindowTitle(ToQString(kCaption));
    // The call replaces the whole set of flags, so the window has just the title, system menu and
    // close button named here. It stays above the other windows.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Called last, as the print button's handler needs the dialogs of desktop_.
    BuildControls();
}

TfmLocateFilers::~TfmLocateFilers() = default;

void TfmLocateFilers::BuildControls() {
    // Every widget below is owned by the window.
    tbPrint_ = new QToolButton(this);
    tbPrint_->setObjectName(QStringLiteral("tbPrint"));
    tbPrint_->setIcon(shell::MenuImage(locate_filers_window::kPrintImage));
    tbPrint_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbPrint_->setAutoRaise(true);
    shell::SetHint(*tbPrint_, kPrintHint);
    // PrintClick can throw, for instance when the printer setup is cancelled, and an exception
    // must not pass through Qt's signal delivery. GuardedHandler catches it at this point.
    connect(tbPrint_, &QToolButton::clicked, this,
            platform::ui::GuardedHandler(desktop_.dialogs, [this](bool) { PrintClick(); }));

    lvFilers_ = new QTableWidget(0, static_cast<int>(locate_filers_window::kFilerColumns.size()), this);
    lvFilers_->setObjectName(QStringLiteral("lvFilers"));
    lvFilers_->setShowGrid(true);
    lvFilers_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFilers_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFilers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFilers_->setWordWrap(false);
    lvFilers_->verticalHeader()->hide();
    lvFilers_->horizontalHeader()->setHighlightSections(false);
    // The total is 24 plus 110, 100, 110 and 110, which makes 454.
    int listWidth = 24;
    for (std::size_t c = 0; c < locate_filers_window::kFilerColumns.size(); ++c) {
        const locate_filers_window::FilerColumn& column = locate_filers_window::kFilerColumns[c];
        // The table takes ownership of the header item once it is set.
        auto* header = new QTableWidgetItem(ToQString(column.Caption));
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lvFilers_->setHorizontalHeaderItem(static_cast<int>(c), header);
        lvFilers_->setColumnWidth(static_cast<int>(c), column.Width);
        listWidth += column.Width;
    }
    // A minimum and not a fixed size: the list has the stretch in the layout below, so it takes up
    // the extra height when the window grows.
    lvFilers_->setMinimumSize(listWidth, locate_filers_window::kListHeight);

    bClose_ = new QPushButton(QStringLiteral("Close"), this);
    bClose_->setObjectName(QStringLiteral("bClose"));
    // Otherwise Enter anywhere in the dialog could press Close.
    bClose_->setAutoDefault(false);
    bClose_->setMinimumWidth(locate_filers_window::kButtonWidth);
    // Goes through done, which also clears the tray message.
    connect(bClose_, &QPushButton::clicked, this, [this] { reject(); });

    auto* tools = new QHBoxLayout;
    tools->addWidget(tbPrint_);
    tools->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(lvFilers_, 1);
    layout->addLayout(buttons);
}

// Removes the rows and their items but keeps the column headers and the title, so a caller
// starting another TIN must call SetTIN as well.
void TfmLocateFilers::ClearFilers() { lvFilers_->setRowCount(0); }

// The title is more than decoration: PrintClick uses it as the caption of the printed list, of the
// print job and of the tray message.
void TfmLocateFilers::SetTIN(std::string_view tin) {
    setWindowTitle(ToQString(std::string(kTinCaption) + std::string(tin)));
}

// Appends one row and doesn't look for duplicates, so the list shows the rows in the order the
// caller adds them.
void TfmLocateFilers::AddFiler(std::string_view clientId, std::string_view tableName, int32_t counter,
                               std::string_view taxpayerId) {
    // A negative result means that no form type has this table, and the table name itself is then
    // shown as the tax form.
    const int formType = datamodel::FindFormTypeByTableName(tableName);
    const std::string_view formName = formType >= 0 ? datamodel::FormTypes[static_cast<std::size_t>(formType)].FormName
                                                    : tableName;
    // In the order of the columns, the counter last as the Assigned ID. A counter of 42 gets zeros
    // in front up to kCounterDigits digits.
    const std::array<std::string, 4> texts = {std::string(clientId), std::string(formName), std::string(taxpayerId),
                                              datamodel::PadLeftZeros(kCounterDigits, std::to_string(counter))};
    const int row = lvFilers_->rowCount();
    // The row must exist before its items are set, because QTableWidget ignores an item for a row
    // it doesn't have.
    lvFilers_->insertRow(row);
    for (std::size_t c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(ToQString(texts[c])); // owned by the list
        // Without the editable flag, so the cells can be selected but not changed.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        lvFilers_->setItem(row, static_cast<int>(c), item);
    }
}

void TfmLocateFilers::PrintClick() {
    platform::print::Printer& printer = desktop_.printer;
    // Clears the message of an earlier print, so it doesn't stand there if this one is cancelled
    // or fails.
    mainWindow_.ShowTrayMessage({}, {});
    // The report printer of the print method, as the printer setup leaves
    // it; Cancel there ends the command silently.
    shell::SelectReportPrinter(printer, desktop_.dialogs, program_);
    const std::string caption = FromQString(windowTitle());
    // Asked after the selection above, since the answer depends on the printer chosen there and
    // decides the job's file.
    const bool pdfPrinter = shell::IsPdfPrinterSelected(printer);
    shell::PrintListView(printer, shell::PrintJobFile(program_, pdfPrinter, caption), caption, *lvFilers_,
                         locate_filers_window::kPrintOptions);
    // Reached only when PrintListView has returned without an exception.
    mainWindow_.ShowTrayMessage(caption, "Now printing on " + printer.SelectedName());
}

void TfmLocateFilers::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimizing. The
    // window then stays where the user put it.
    if (event->spontaneous()) return;
    const platform::ui::ScreenProfile screen = desktop_.screen.Primary();
    // The frame includes the title bar and borders, so the whole window is centred: 480 by 340 on
    // a screen of 1024 by 768 goes to 272, 214.
    const QRect frame = frameGeometry();
    move((screen.Width - frame.width()) / 2, (screen.Height - frame.height()) / 2);
    raise();
    activateWindow();
}

// The Close button, Escape and the title bar's close button all end here through reject, so the
// tray message is cleared whichever way the user leaves.
void TfmLocateFilers::done(int result) {
    mainWindow_.ShowTrayMessage({}, {});
    QDialog::done(result);
}

} // namespace clients
