// The form window's own search dialog (see locate_return_dialog.h): the
// shadow cursor, the grid over it, the incremental search by name and the
// choice it answers.
#include "formkit/locate_return_dialog.h"

#include "engine/access/table.h"
#include "platform/variant/variant.h"
#include "platform/widgets/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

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
    BuildControls(windowCaption);
    search_->SelectCurrentRow();
}

TLocateReturnDialog::~TLocateReturnDialog() {
    // The grid and its model go before the cursor.
    search_.reset();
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

    search_ = std::make_unique<TDataSetSearchGrid>(*shadow_, LocateReturnColumns(), dialogs_, *this);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setDefault(true);
    okButton_->setEnabled(Model().rowCount() > 0);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    search_->LayOutDialog(*this, searchRow, buttons);

    // The names are searched as they are stored: in capitals.
    connect(searchEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { Search(TypedSearchText(*searchEdit_, text, true)); });
    connect(&Grid(), &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        if (Model().rowCount() > 0) accept();
    });
    connect(okButton_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
    searchEdit_->setFocus();
}

int32_t TLocateReturnDialog::CurrentCounter() {
    if (!Grid().currentIndex().isValid() || !search_->PositionOnChoice()) return 0;
    return shadow_->FieldByName("Counter").AsInteger();
}

std::optional<int32_t> TLocateReturnDialog::Choose() {
    if (exec() != QDialog::Accepted) return std::nullopt;
    const int32_t counter = CurrentCounter();
    if (counter == 0) return std::nullopt;
    return counter;
}

} // namespace formkit
