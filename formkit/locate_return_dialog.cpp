// The form window's own search dialog (see locate_return_dialog.h): the
// shadow cursor, the grid over it, the incremental search by name and the
// choice it answers.
#include "formkit/locate_return_dialog.h"

#include "engine/access/table.h"
#include "platform/text/ansi_case.h"
#include "platform/variant/variant.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace formkit {
namespace {

// The grid's columns: field, width in characters, title.
std::vector<platform::ui::TDataSetColumn> LocateReturnColumns() {
    return {{"Counter", 7, "ID #", false}, {"Name1", 32, "Name", false}, {"TIN", 11, "Taxpayer ID", false}};
}

} // namespace

TLocateReturnDialog::TLocateReturnDialog(const zod::TZODTable& returns, std::string_view windowCaption,
                                         int32_t startCounter, platform::ui::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), shadow_(std::make_unique<zod::TZODTable>()) {
    setObjectName(platform::ui::ToQString(kObjectName));
    shadow_->SetDatabaseName(returns.GetDatabaseName());
    shadow_->SetTableName(returns.GetTableName());
    shadow_->SetReadOnly(true);
    shadow_->SetIndexName(kSearchIndex);
    shadow_->Open();
    if (startCounter != 0) {
        try {
            // Only to start on the window's return; not found: the first.
            shadow_->Locate("Counter", platform::Variant::FromInteger(startCounter), {});
        } catch (...) {
            shadow_->First();
        }
    }
    model_ = std::make_unique<platform::ui::TDataSetTableModel>(*shadow_, LocateReturnColumns(), dialogs_);
    model_->Refresh();
    BuildControls(windowCaption);
    SelectCurrentRow();
}

TLocateReturnDialog::~TLocateReturnDialog() {
    // The grid goes before the model it shows, the model before the cursor.
    grid_->setModel(nullptr);
    model_.reset();
    try {
        shadow_->Close();
    } catch (...) {
        // Closing a read-only cursor has nothing to lose.
    }
}

void TLocateReturnDialog::BuildControls(std::string_view windowCaption) {
    setWindowTitle(platform::ui::ToQString(std::string(kCaptionPrefix) + std::string(windowCaption)));

    auto* searchLabel = new QLabel(QStringLiteral("&Name"), this);
    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchLabel->setBuddy(searchEdit_);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(searchEdit_, 1);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setModel(model_.get());
    platform::ui::SetUpRecordGrid(*grid_);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, Qt::white);
    grid_->setPalette(palette);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMaximumHeight(kGridHeight);
    SizeColumns();

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setDefault(true);
    okButton_->setEnabled(model_->rowCount() > 0);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(searchRow);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    int width = 0;
    for (int column = 0; column < model_->columnCount(); ++column) width += grid_->columnWidth(column);
    resize(std::min(width + 40, 1000), kGridHeight + 90);

    connect(searchEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { SearchEdited(text); });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        if (model_->rowCount() > 0) accept();
    });
    connect(okButton_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
    searchEdit_->setFocus();
}

void TLocateReturnDialog::SizeColumns() {
    // A column holds its width in characters and its title.
    const QFontMetrics metrics = grid_->fontMetrics();
    const int charWidth = (metrics.averageCharWidth() + metrics.horizontalAdvance(QLatin1Char('0')) + 1) / 2;
    const QFontMetrics titleMetrics = grid_->horizontalHeader()->fontMetrics();
    const std::vector<platform::ui::TDataSetColumn>& columns = model_->Columns();
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        const platform::ui::TDataSetColumn& spec = columns[static_cast<std::size_t>(column)];
        const int dataWidth = spec.Width * charWidth + 14;
        const int titleWidth = titleMetrics.horizontalAdvance(platform::ui::ToQString(spec.Title)) + 12;
        grid_->setColumnWidth(column, std::max(dataWidth, titleWidth));
    }
}

void TLocateReturnDialog::SelectCurrentRow() {
    const int row = model_->CurrentRow();
    if (row < 0) {
        grid_->clearSelection();
        return;
    }
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->scrollTo(model_->index(row, 0));
}

void TLocateReturnDialog::SearchEdited(const QString& text) {
    // The names are searched as they are stored: in capitals.
    const std::string upper = platform::AnsiUpperCase(platform::ui::FromQString(text));
    const QString shown = platform::ui::ToQString(upper);
    if (shown != text) {
        const int caret = searchEdit_->cursorPosition();
        searchEdit_->setText(shown);
        searchEdit_->setCursorPosition(caret);
    }
    Search(upper);
}

void TLocateReturnDialog::Search(std::string_view text) {
    if (text.empty() || shadow_->IsEmpty()) return;
    try {
        const std::array<platform::Variant, 1> key = {platform::Variant::FromString(std::string(text))};
        shadow_->FindNearest(key);
    } catch (...) {
        // The grid simply stays where it was.
        return;
    }
    SelectCurrentRow();
}

int32_t TLocateReturnDialog::CurrentCounter() {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || model_->rowCount() == 0) return 0;
    model_->PositionDataSet(current.row());
    return shadow_->FieldByName("Counter").AsInteger();
}

std::optional<int32_t> TLocateReturnDialog::Choose() {
    if (exec() != QDialog::Accepted) return std::nullopt;
    const int32_t counter = CurrentCounter();
    if (counter == 0) return std::nullopt;
    return counter;
}

} // namespace formkit
