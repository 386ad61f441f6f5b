// The lookup window of the taxpayer masters: its controls, the incremental
// search, the delete and help buttons, the closing, and the two lookup
// configurations.
#include "shell/master_lookup_dialog.h"

#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/text/ansi_case.h"
#include "platform/ui/help_viewer.h"
#include "platform/widgets/qt_text.h"
#include "shell/installation_advice.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace shell {
namespace {

// The first field of a ";"-separated field list.
std::string_view LookupLeadingField(std::string_view fields) {
    const size_t end = fields.find(';');
    return end == std::string_view::npos ? fields : fields.substr(0, end);
}

datamodel::TQLDM::MasterLookup LookupFunction(const platform::ui::Services& services, QWidget* owner,
                                              TMasterLookupConfig (*config)(), MasterLookupHelp help) {
    return [services, owner = QPointer<QWidget>(owner), config, help = std::move(help)](zod::TZODTable& master) {
        TMasterLookupDialog dialog(master, config(), help, services, owner.data());
        return dialog.Choose();
    };
}

} // namespace

TMasterLookupConfig RecipientLookupConfig() {
    TMasterLookupConfig config;
    config.Columns = {
        {"TIN", 11, "Taxpayer ID", false}, {"Name1", 30, "Name", false}, {"Street", 30, "Street", false},
        {"Apartment", 6, "Apt.", false},   {"City", 19, "City", false},  {"State", 2, "State", false},
        {"Zip", 5, "Zip", false},          {"Withhold", 3, "WH", true},
    };
    config.EditingAllowed = true;
    config.DeleteName = [](zod::TZODTable& table) { return datamodel::TrimStr(table.FieldByName("Name1").AsString()); };
    return config;
}

TMasterLookupConfig EmployeeLookupConfig() {
    TMasterLookupConfig config;
    config.Columns = {
        {"TIN", 11, "SSN", false},          {"LastName", 20, "LastName", false},
        {"FirstName", 15, "FirstName", false}, {"MiddleInitial", 1, "MiddleInitial", false},
        {"Suffix", 4, "Suffix", false},     {"City", 19, "City", false},
        {"State", 2, "State", false},       {"Zip", 5, "Zip", false},
    };
    config.EditingAllowed = false;
    config.DeleteName = [](zod::TZODTable& table) {
        return datamodel::TrimStr(table.FieldByName("FirstName").AsString()) + " " +
               datamodel::TrimStr(table.FieldByName("LastName").AsString());
    };
    return config;
}

TMasterLookupDialog::TMasterLookupDialog(zod::TZODTable& table, TMasterLookupConfig config, MasterLookupHelp help,
                                         const platform::ui::Services& services, QWidget* owner)
    : QDialog(owner), table_(table), config_(std::move(config)), help_(std::move(help)), services_(services),
      originalIndexName_(table.GetIndexName()), originalIndexFieldNames_(table.GetIndexFieldNames()) {
    model_ = std::make_unique<platform::ui::TDataSetTableModel>(table_, config_.Columns, services_.dialogs);
    model_->SetEditingAllowed(config_.EditingAllowed);
    model_->SetPostMode(platform::ui::TDataSetTableModel::TPostMode::OnRowChange);

    // The search-by entries: each column that leads an index, with the first
    // such index.
    table_.IndexDefs().Update();
    for (int column = 0; column < static_cast<int>(config_.Columns.size()); ++column) {
        const std::string& field = config_.Columns[static_cast<size_t>(column)].FieldName;
        for (const auto& def : table_.IndexDefs()) {
            if ((def->Options & platform::ixDescending) != 0 || (def->Options & platform::ixExpression) != 0) continue;
            if (!platform::AnsiSameText(LookupLeadingField(def->Fields), field)) continue;
            searchEntries_.push_back({column, def->Name});
            break;
        }
    }
    BuildControls();

    // Start on the entry of the table's index, else on the first.
    int start = searchEntries_.empty() ? -1 : 0;
    for (size_t i = 0; i < searchEntries_.size(); ++i)
        if (platform::AnsiSameText(searchEntries_[i].IndexName, originalIndexName_)) start = static_cast<int>(i);
    if (start >= 0) {
        SetSearchColumn(start);
    } else {
        ShowCurrentRow();
    }
    UpdateButtons();
}

TMasterLookupDialog::~TMasterLookupDialog() {
    // The grid goes before the model it shows.
    grid_->setModel(nullptr);
}

void TMasterLookupDialog::BuildControls() {
    setWindowTitle(platform::ui::ToQString(kCaption));

    auto* search = new QGroupBox(this);
    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->setContentsMargins(6, 4, 6, 4);
    auto* searchLabel = new QLabel(QStringLiteral("Search for"), search);
    searchEdit_ = new QLineEdit(search);
    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchLabel->setBuddy(searchEdit_);
    auto* byLabel = new QLabel(QStringLiteral("Search by"), search);
    searchBy_ = new QComboBox(search);
    searchBy_->setObjectName(QStringLiteral("SearchBy"));
    for (const SearchEntry& entry : searchEntries_)
        searchBy_->addItem(platform::ui::ToQString(config_.Columns[static_cast<size_t>(entry.Column)].Title));
    byLabel->setBuddy(searchBy_);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(searchEdit_, 1);
    searchLayout->addWidget(byLabel);
    searchLayout->addWidget(searchBy_);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setModel(model_.get());
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(config_.EditingAllowed
                               ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, Qt::white);
    grid_->setPalette(palette);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->verticalHeader()->hide();
    SizeColumns();

    selectButton_ = new QPushButton(platform::ui::ToQString(kSelectCaption), this);
    selectButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    deleteButton_ = new QPushButton(platform::ui::ToQString(kDeleteCaption), this);
    helpButton_ = new QPushButton(platform::ui::ToQString(kHelpCaption), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteButton_);
    buttons->addWidget(helpButton_);
    buttons->addStretch(1);
    buttons->addWidget(selectButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(search);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    int width = 0;
    for (int column = 0; column < model_->columnCount(); ++column) width += grid_->columnWidth(column);
    resize(std::min(width + 40, 1000), kHeight);

    connect(searchEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { Search(platform::ui::FromQString(text)); });
    connect(searchBy_, &QComboBox::activated, this, [this](int entry) { SetSearchColumn(entry); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { TitleClick(column); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { GridRowChanged(current.row()); });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        if (!config_.EditingAllowed) accept();
    });
    connect(selectButton_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(helpButton_, &QPushButton::clicked, this, [this] { HelpClick(); });
}

void TMasterLookupDialog::SizeColumns() {
    // A column holds its width in characters (between an average letter and
    // a digit, the widest of the usual values) and its title.
    const QFontMetrics metrics = grid_->fontMetrics();
    const int charWidth = (metrics.averageCharWidth() + metrics.horizontalAdvance(QLatin1Char('0')) + 1) / 2;
    const QFontMetrics titleMetrics = grid_->horizontalHeader()->fontMetrics();
    for (int column = 0; column < static_cast<int>(config_.Columns.size()); ++column) {
        const platform::ui::TDataSetColumn& spec = config_.Columns[static_cast<size_t>(column)];
        const int dataWidth = spec.Width * charWidth + 14;
        const int titleWidth = titleMetrics.horizontalAdvance(platform::ui::ToQString(spec.Title)) + 12;
        grid_->setColumnWidth(column, std::max(dataWidth, titleWidth));
    }
}

bool TMasterLookupDialog::Choose() { return exec() == QDialog::Accepted; }

std::vector<std::string> TMasterLookupDialog::SearchColumnTitles() const {
    std::vector<std::string> titles;
    for (const SearchEntry& entry : searchEntries_)
        titles.push_back(config_.Columns[static_cast<size_t>(entry.Column)].Title);
    return titles;
}

void TMasterLookupDialog::SetSearchColumn(int entry) {
    if (entry < 0 || entry >= static_cast<int>(searchEntries_.size())) return;
    try {
        PostPendingEdit();
        table_.SetIndexName(searchEntries_[static_cast<size_t>(entry)].IndexName);
        searchEntry_ = entry;
        model_->Refresh();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.dialogs);
    }
    searchBy_->setCurrentIndex(searchEntry_);
    searchEdit_->clear();
    ShowCurrentRow();
    UpdateButtons();
}

void TMasterLookupDialog::TitleClick(int column) {
    for (size_t i = 0; i < searchEntries_.size(); ++i) {
        if (searchEntries_[i].Column != column) continue;
        SetSearchColumn(static_cast<int>(i));
        searchEdit_->setFocus();
        return;
    }
}

void TMasterLookupDialog::Search(std::string_view text) {
    if (text.empty() || searchEntry_ < 0 || table_.IsEmpty()) return;
    try {
        PostPendingEdit();
        const std::array<platform::Variant, 1> key = {platform::Variant::FromString(std::string(text))};
        table_.FindNearest(key);
    } catch (...) {
        platform::ui::ShowDataSetError(services_.dialogs);
    }
    ShowCurrentRow();
}

void TMasterLookupDialog::DeleteClick() {
    if (model_->rowCount() == 0) return;
    try {
        PostPendingEdit();
        model_->PositionDataSet(grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0);
        if (!datamodel::ConfirmDelete(services_.dialogs, config_.DeleteName(table_))) return;
        table_.Delete();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.dialogs);
    }
    try {
        model_->Refresh();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.dialogs);
    }
    ShowCurrentRow();
    UpdateButtons();
}

void TMasterLookupDialog::HelpClick() {
    try {
        if (!PrepareHelpFile(services_.dialogs, services_.help, help_.HelpFile, help_.InstalledProgram,
                             kHelpUnavailableCaption, help_.InstallationHint))
            return;
        services_.help.ShowContext(help_.HelpFile, kHelpContext);
    } catch (...) {
        platform::ui::ShowDataSetError(services_.dialogs);
    }
}

void TMasterLookupDialog::done(int result) {
    try {
        PostPendingEdit();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.dialogs);
        try {
            table_.Cancel();
        } catch (...) {
        }
    }
    if (result == QDialog::Accepted) {
        const QModelIndex current = grid_->currentIndex();
        if (model_->rowCount() == 0 || !current.isValid()) {
            result = QDialog::Rejected;
        } else {
            try {
                model_->PositionDataSet(current.row());
            } catch (...) {
                platform::ui::ShowDataSetError(services_.dialogs);
                result = QDialog::Rejected;
            }
        }
    }
    // Back to the table's own order; the table keeps its record.
    try {
        if (!originalIndexFieldNames_.empty())
            table_.SetIndexFieldNames(originalIndexFieldNames_);
        else
            table_.SetIndexName(originalIndexName_);
    } catch (...) {
        platform::ui::ShowDataSetError(services_.dialogs);
    }
    QDialog::done(result);
}

void TMasterLookupDialog::PostPendingEdit() {
    if (table_.State() == platform::dsEdit || table_.State() == platform::dsInsert) table_.Post();
}

void TMasterLookupDialog::ShowCurrentRow() {
    const int row = model_->CurrentRow();
    followingTable_ = true;
    if (row >= 0) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    } else {
        grid_->clearSelection();
    }
    followingTable_ = false;
}

void TMasterLookupDialog::GridRowChanged(int row) {
    if (followingTable_ || row < 0) return;
    try {
        model_->PositionDataSet(row);
    } catch (...) {
        platform::ui::ShowDataSetError(services_.dialogs);
        ShowCurrentRow();
    }
}

void TMasterLookupDialog::UpdateButtons() {
    const bool rows = model_->rowCount() > 0;
    selectButton_->setEnabled(rows);
    deleteButton_->setEnabled(rows);
    searchEdit_->setEnabled(rows && searchEntry_ >= 0);
}

datamodel::TQLDM::MasterLookup RecipientLookup(const platform::ui::Services& services, QWidget* owner,
                                               MasterLookupHelp help) {
    return LookupFunction(services, owner, &RecipientLookupConfig, std::move(help));
}

datamodel::TQLDM::MasterLookup EmployeeLookup(const platform::ui::Services& services, QWidget* owner,
                                              MasterLookupHelp help) {
    return LookupFunction(services, owner, &EmployeeLookupConfig, std::move(help));
}

} // namespace shell
