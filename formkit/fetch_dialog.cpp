// The form window's search dialog over another client's table (see
// fetch_dialog.h): the grid, the choice of the search field, the
// incremental search and the buttons.
#include "formkit/fetch_dialog.h"

#include "engine/access/table.h"
#include "platform/text/ansi_case.h"
#include "platform/variant/variant.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace formkit {

TFetchDialog::TFetchDialog(zod::TZODTable& table, std::vector<platform::ui::TDataSetColumn> columns,
                           std::vector<FetchSearchChoice> searchBy, platform::ui::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), table_(table), dialogs_(dialogs), searchChoices_(std::move(searchBy)) {
    setObjectName(QStringLiteral("FetchDialog"));
    model_ = std::make_unique<platform::ui::TDataSetTableModel>(table_, std::move(columns), dialogs_);
    model_->Refresh();
    BuildControls();
    SelectCurrentRow();
}

TFetchDialog::~TFetchDialog() {
    // The grid goes before the model it shows.
    grid_->setModel(nullptr);
    model_.reset();
}

void TFetchDialog::BuildControls() {
    setWindowTitle(QStringLiteral("Locate"));

    auto* searchByLabel = new QLabel(QStringLiteral("Search &by"), this);
    searchBy_ = new QComboBox(this);
    searchBy_->setObjectName(QStringLiteral("SearchBy"));
    searchByLabel->setBuddy(searchBy_);
    const std::string current = table_.GetIndexName();
    int chosen = -1;
    for (const FetchSearchChoice& choice : searchChoices_) {
        if (platform::AnsiSameText(choice.IndexName, current)) chosen = searchBy_->count();
        searchBy_->addItem(platform::ui::ToQString(choice.Caption));
    }
    if (chosen >= 0) searchBy_->setCurrentIndex(chosen);
    searchByLabel->setVisible(!searchChoices_.empty());
    searchBy_->setVisible(!searchChoices_.empty());

    auto* searchLabel = new QLabel(QStringLiteral("&Search for"), this);
    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchLabel->setBuddy(searchEdit_);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchByLabel);
    searchRow->addWidget(searchBy_);
    searchRow->addSpacing(12);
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

    const auto makeButton = [this](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    userButton1_ = makeButton("UserButton1", QString());
    userButton2_ = makeButton("UserButton2", QString());
    userButton1_->hide();
    userButton2_->hide();
    okButton_ = makeButton("OKButton", QStringLiteral("OK"));
    okButton_->setDefault(true);
    cancelButton_ = makeButton("CancelButton", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {userButton1_, userButton2_, okButton_, cancelButton_}) buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(searchRow);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    int width = 0;
    for (int column = 0; column < model_->columnCount(); ++column) width += grid_->columnWidth(column);
    resize(std::min(width + 40, 1000), kGridHeight + 90);

    // Only the buttons keep a hint.
    for (QWidget* control : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(searchBy_),
                             static_cast<QWidget*>(searchEdit_)}) {
        control->setToolTip(QString());
        control->setStatusTip(QString());
    }

    connect(searchEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { SearchEdited(text); });
    connect(searchBy_, &QComboBox::activated, this, [this](int index) { SortChosen(index); });
    connect(userButton1_, &QPushButton::clicked, this, [this] { RunUserButton(OnUserButton1); });
    connect(userButton2_, &QPushButton::clicked, this, [this] { RunUserButton(OnUserButton2); });
    connect(okButton_, &QPushButton::clicked, this, [this] {
        platform::ui::RunGuarded(dialogs_, [this] {
            if (PositionOnChoice()) accept();
        });
    });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
    searchEdit_->setFocus();
}

void TFetchDialog::SetCaption(std::string_view caption) { setWindowTitle(platform::ui::ToQString(caption)); }

void TFetchDialog::SetUserButtons(std::string_view first, std::string_view second) {
    userButton1_->setText(platform::ui::ToQString(first));
    userButton2_->setText(platform::ui::ToQString(second));
    userButton1_->setVisible(!first.empty());
    userButton2_->setVisible(!second.empty());
}

void TFetchDialog::SetOkCancelVisible(bool visible) {
    okButton_->setVisible(visible);
    cancelButton_->setVisible(visible);
    okButton_->setDefault(visible);
    if (!visible) userButton1_->setDefault(true);
}

void TFetchDialog::SizeColumns() {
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

void TFetchDialog::SelectCurrentRow() {
    const int row = model_->CurrentRow();
    if (row < 0) {
        grid_->clearSelection();
        return;
    }
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->scrollTo(model_->index(row, 0));
}

void TFetchDialog::Reload() {
    model_->Refresh();
    SelectCurrentRow();
}

void TFetchDialog::SearchEdited(const QString& text) {
    std::string typed = platform::ui::FromQString(text);
    if (upperCase_) {
        typed = platform::AnsiUpperCase(typed);
        const QString shown = platform::ui::ToQString(typed);
        if (shown != text) {
            const int caret = searchEdit_->cursorPosition();
            searchEdit_->setText(shown);
            searchEdit_->setCursorPosition(caret);
        }
    }
    Search(typed);
}

void TFetchDialog::Search(std::string_view text) {
    if (text.empty() || table_.IsEmpty()) return;
    try {
        const std::array<platform::Variant, 1> key = {platform::Variant::FromString(std::string(text))};
        table_.FindNearest(key);
    } catch (...) {
        // The grid simply stays where it was.
        return;
    }
    SelectCurrentRow();
}

void TFetchDialog::SortChosen(int index) {
    if (index < 0 || index >= static_cast<int>(searchChoices_.size())) return;
    platform::ui::RunGuarded(dialogs_, [this, index] {
        const std::string& indexName = searchChoices_[static_cast<std::size_t>(index)].IndexName;
        PositionOnChoice();
        table_.SetIndexName(indexName);
        Reload();
        if (OnSortChange) OnSortChange(table_.GetIndexName());
    });
}

bool TFetchDialog::PositionOnChoice() {
    const QModelIndex current = grid_->currentIndex();
    if (model_->rowCount() == 0) return false;
    model_->PositionDataSet(current.isValid() ? current.row() : 0);
    return true;
}

void TFetchDialog::RunUserButton(const std::function<void()>& handler) {
    platform::ui::RunGuarded(dialogs_, [this, &handler] {
        if (!PositionOnChoice()) return;
        if (handler) handler();
    });
}

int RunFetchDialog(TFetchDialog& dialog, const FetchDialogRun& run) { return run ? run(dialog) : dialog.exec(); }

} // namespace formkit
