// The form window's search dialog (see locate_return_dialog.h): the
// shadow cursor, the form's columns, the index selector, the incremental
// search, the ticks and the choice it answers.
#include "formkit/window/locate_return_dialog.h"

#include "engine/access/table.h"
#include "platform/variant/variant.h"
#include "platform/widgets/qt_text.h"

#include <QComboBox>
#include <QHBoxLayout>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace locate_return_dialog {
namespace {

// The indexes the selector offers: the index and the title of the column
// of its first field.
struct SearchIndexItem {
    std::string_view Index;
    std::string_view Caption;
};
// The name index must stay first: the selector falls back to the first entry when the cursor's
// index is not listed. Its empty caption is a marker that BuildControls replaces with the form's
// own title for the name column.
constexpr SearchIndexItem kSearchIndexes[] = {
    {"IX_NAME1", ""}, // the name column's title
    {"IX_TIN", "Taxpayer ID"},
    {"IX_DEFAULT", "ID #"},
    {"IX_ACCOUNT", "Account"},
    {"IX_ZIP", "Zip"},
    {"IX_NAMECONTROL", "Name Control"},
    {"IX_APARTMENT", "Apartment"},
};

} // namespace
} // namespace locate_return_dialog

// Builds the column list in display order. A form with columns of its own shows those first and
// takes only the tick columns from the standard list; a form without any shows the standard list.
// An empty `hasField` lets every field through.
std::vector<platform::ui::TDataSetColumn> LocateColumns(const LocateGrid& grid, const RoleColumns& roles,
                                                        const std::function<bool(std::string_view)>& hasField) {
    // Each entry holds field name, width, title and whether the column is a tick box. The role
    // names come from the form and may be empty.
    const std::vector<platform::ui::TDataSetColumn> all = {
        {"Name1", grid.nameWidth, std::string(grid.nameTitle), false},
        {"TIN", 9, "Taxpayer ID", false},
        {"Counter", 6, "ID #", false},
        {std::string(roles.account), grid.accountWidth, "Account", false},
        {"Zip", 5, "Zip", false},
        {"ZipExt", 4, "Ext", false},
        {"CFSP", 4, "CFSP", false},
        {std::string(roles.voided), 4, "Void", true},
        {"Mag", 3, "Efile", true},
        {"Summary", 4, "1096", true},
        {std::string(roles.printed), 5, "Printed", true},
    };
    std::vector<platform::ui::TDataSetColumn> columns;
    // The form's own columns, then the indicators.
    for (const LocateColumn& own : grid.columns)
        if (!hasField || hasField(own.field))
            columns.push_back({std::string(own.field), own.width, std::string(own.title), false});
    for (const platform::ui::TDataSetColumn& column : all) {
        // With own columns present, only Void, Efile, 1096 and Printed can still be added; name,
        // TIN, account and the other text columns are left to the form's list.
        if (!grid.columns.empty() && !column.CheckBox) continue;
        if (column.FieldName == "CFSP" && !grid.cfsp) continue;
        // A role the form lacks has no column.
        if (column.FieldName.empty()) continue;
        if (hasField && !hasField(column.FieldName)) continue;
        columns.push_back(column);
    }
    return columns;
}

TLocateReturnDialog::TLocateReturnDialog(const zod::TZODTable& returns, const LocateGrid& grid, const RoleColumns& roles,
                                         std::string_view index, int32_t startCounter,
                                         platform::ui::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), shadow_(std::make_unique<zod::TZODTable>()) {
    setObjectName(platform::ui::ToQString(kObjectName));
    shadow_->SetDatabaseName(returns.GetDatabaseName());
    shadow_->SetTableName(returns.GetTableName());
    shadow_->SetReadOnly(returns.GetReadOnly());
    // Set before Open, so that a missing index shows up as a failed Open and the name index can be
    // tried instead.
    shadow_->SetIndexName(index.empty() ? kDefaultIndex : index);
    try {
        shadow_->Open();
    } catch (...) {
        // An index the table lacks: the name index.
        shadow_->SetIndexName(kDefaultIndex);
        // Not guarded: if the table cannot be opened in name order either, the error leaves the
        // constructor and no dialog exists.
        shadow_->Open();
    }
    // Zero stands for no starting return, the same meaning it has in CurrentCounter.
    if (startCounter != 0) {
        try {
            // Only to start on the window's return; not found: the first.
            shadow_->Locate("Counter", platform::Variant::FromInteger(startCounter), {});
        } catch (...) {
            shadow_->First();
        }
    }
    // Needs the open cursor, because it asks it for its fields and its index. It also creates
    // search_, which the next line uses.
    BuildControls(grid, roles);
    search_->SelectCurrentRow();
}

TLocateReturnDialog::~TLocateReturnDialog() {
    // The grid and its model go before the cursor.
    search_.reset();
    try {
        // A pending edit is dropped so that Close has nothing left to post. The try block is
        // needed because an exception leaving a destructor would end the program.
        if (shadow_->State() == platform::dsEdit) shadow_->Cancel();
        shadow_->Close();
    } catch (...) {
        // Every tick was posted when it was made.
    }
}

void TLocateReturnDialog::SetHelp(std::function<void()> help) {
    help_ = std::move(help);
    // The button shows only while there is a function to call; passing an empty one hides it
    // again.
    helpButton_->setVisible(static_cast<bool>(help_));
}

void TLocateReturnDialog::BuildControls(const LocateGrid& grid, const RoleColumns& roles) {
    setWindowTitle(platform::ui::ToQString(kCaption));

    // Columns are checked against the opened table, so a field that this table lacks gets no
    // column.
    const std::vector<platform::ui::TDataSetColumn> columns =
        LocateColumns(grid, roles, [this](std::string_view field) { return shadow_->FindField(field) != nullptr; });

    auto* indexLabel = new QLabel(QStringLiteral("Search &by"), this);
    indexSelector_ = new QComboBox(this);
    indexSelector_->setObjectName(QStringLiteral("IndexSelector"));
    indexLabel->setBuddy(indexSelector_);
    for (const locate_return_dialog::SearchIndexItem& item : locate_return_dialog::kSearchIndexes) {
        // The name index under the name column's title.
        const std::string caption = item.Caption.empty() ? std::string(grid.nameTitle) : std::string(item.Caption);
        // The index name travels as item data behind the visible title; the selector's handler and
        // findData work with that name and not with the text.
        indexSelector_->addItem(platform::ui::ToQString(caption), platform::ui::ToQString(item.Index));
    }
    auto* searchLabel = new QLabel(QStringLiteral("&Search for"), this);
    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchLabel->setBuddy(searchEdit_);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(indexLabel);
    searchRow->addWidget(indexSelector_);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(searchEdit_, 1);

    // The grid helper works on the shadow cursor by reference, which is why the destructor resets
    // it before closing the cursor.
    search_ = std::make_unique<TDataSetSearchGrid>(*shadow_, columns, dialogs_, *this);
    // The shadow took over the read-only state of the window's table, so returns that cannot be
    // changed there cannot be ticked here.
    search_->AllowTicks(!shadow_->GetReadOnly());
    connect(&Model(), &QAbstractItemModel::dataChanged, this, [this] { ticked_ = true; });

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setDefault(true);
    // With no rows there is nothing to choose, so OK and Edit stay disabled and Cancel remains.
    okButton_->setEnabled(Model().rowCount() > 0);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    editButton_ = new QPushButton(QStringLiteral("&Edit"), this);
    editButton_->setObjectName(QStringLiteral("UserButton1"));
    editButton_->setEnabled(Model().rowCount() > 0);
    helpButton_ = new QPushButton(QStringLiteral("&Help"), this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    // Buttons in a QDialog are auto-default, so a focused Help button would otherwise take over
    // the Enter key from OK.
    helpButton_->setAutoDefault(false);
    helpButton_->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(editButton_);
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(helpButton_);

    search_->LayOutDialog(*this, searchRow, buttons);
    // Widens a narrow layout to 640 and keeps a wider one: 500 becomes 640, 800 stays 800.
    const int width = std::max(this->width(), 640);
    resize(width, height());

    // Asks the cursor and not the constructor's argument, since the name index may have replaced
    // it. This happens before the signal is connected, so the first selection does not trigger a
    // change of index.
    const int shown = indexSelector_->findData(platform::ui::ToQString(shadow_->GetIndexName()));
    indexSelector_->setCurrentIndex(shown >= 0 ? shown : 0);
    connect(indexSelector_, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (item >= 0) SetSearchIndex(platform::ui::FromQString(indexSelector_->itemData(item).toString()));
    });
    // Keys are searched in capitals: every index but "ID #" ignores case.
    connect(searchEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { Search(TypedSearchText(*searchEdit_, text, true)); });
    connect(&Grid(), &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on a tick column is meant for the tick box and must not close the dialog;
        // on any other column it counts as OK.
        const auto column = static_cast<std::size_t>(index.column());
        const bool tick = column < Model().Columns().size() && Model().Columns()[column].CheckBox;
        if (Model().rowCount() > 0 && !tick) accept();
    });
    connect(okButton_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
    connect(editButton_, &QPushButton::clicked, this, [this] {
        // Set before accept, which ends the exec call in Choose; Choose then reads the flag into
        // its answer.
        edit_ = true;
        accept();
    });
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (help_) help_();
    });
    searchEdit_->setFocus();
}

void TLocateReturnDialog::SetSearchIndex(std::string_view index) {
    // Also ends the round trip with the selector: setting the selector's item below fires its
    // signal, which calls this method again with the index already in place.
    if (index == shadow_->GetIndexName()) return;
    PostPendingTick();
    // The counter identifies the return whatever the order, so it is read before the index changes
    // and used afterwards to find the same return again.
    const int counter = CurrentCounter();
    shadow_->SetIndexName(index);
    if (counter != 0) {
        try {
            shadow_->Locate("Counter", platform::Variant::FromInteger(counter), {});
        } catch (...) {
            shadow_->First();
        }
    }
    // The rows now stand in another order, so the grid has to be filled again from the cursor.
    search_->Reload();
    const int shown = indexSelector_->findData(platform::ui::ToQString(index));
    if (shown >= 0 && shown != indexSelector_->currentIndex()) indexSelector_->setCurrentIndex(shown);
}

std::string TLocateReturnDialog::SearchIndex() const { return shadow_->GetIndexName(); }

int32_t TLocateReturnDialog::CurrentCounter() {
    // PositionOnChoice moves the shadow cursor to the selected row, so the field below is read
    // from that return. Zero means that no row is selected or the cursor could not be placed on
    // it.
    if (!Grid().currentIndex().isValid() || !search_->PositionOnChoice()) return 0;
    return shadow_->FieldByName("Counter").AsInteger();
}

void TLocateReturnDialog::PostPendingTick() {
    if (shadow_->State() != platform::dsEdit) return;
    try {
        shadow_->Post();
    } catch (...) {
        platform::ui::ShowDataSetError(dialogs_);
        // Drops the refused change, so the cursor leaves the edit state and can be moved again.
        shadow_->Cancel();
    }
}

std::optional<LocateChoice> TLocateReturnDialog::Choose() {
    // Cleared on each showing; otherwise an earlier close through Edit would still count after a
    // later OK.
    edit_ = false;
    const int result = exec();
    // Comes before the test of the result: ticks are changes to the table and not part of the
    // choice, so they are kept even when the dialog is cancelled.
    PostPendingTick();
    if (result != QDialog::Accepted) return std::nullopt;
    const int32_t counter = CurrentCounter();
    // OK without a usable row is answered like Cancel, so a LocateChoice never carries a zero
    // counter.
    if (counter == 0) return std::nullopt;
    return LocateChoice{counter, edit_};
}

} // namespace formkit
