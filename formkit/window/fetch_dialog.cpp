// The form window's search dialog over another client's table (see
// fetch_dialog.h): the grid, the choice of the search field, the
// incremental search and the buttons.
#include "formkit/window/fetch_dialog.h"

#include "engine/access/table.h"
#include "platform/text/ansi_case.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <utility>

namespace formkit {

// Shows a table's rows in a search grid and keeps three things in step: the grid's current row,
// the table's position and the table's index. Typed text goes through SearchEdited to the grid; a
// chosen field goes through SortChosen, which changes the index and refills the grid. OK and the
// user buttons first move the table to the grid's row, so whoever acts next reads the right
// record. BuildControls must run before anything else here, because it creates search_, which the
// forwarding methods in the header use without a check.
TFetchDialog::TFetchDialog(zod::TZODTable& table, std::vector<platform::ui::TDataSetColumn> columns,
                           std::vector<FetchSearchChoice> searchBy, platform::ui::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), table_(table), dialogs_(dialogs), searchChoices_(std::move(searchBy)) {
    setObjectName(QStringLiteral("FetchDialog"));
    BuildControls(std::move(columns));
    search_->SelectCurrentRow();
}

// Members go before the QDialog base, so search_ is destroyed while the dialog's child controls
// still exist.
TFetchDialog::~TFetchDialog() = default;

void TFetchDialog::BuildControls(std::vector<platform::ui::TDataSetColumn> columns) {
    setWindowTitle(QStringLiteral("Locate"));

    auto* searchByLabel = new QLabel(QStringLiteral("Search &by"), this);
    searchBy_ = new QComboBox(this);
    searchBy_->setObjectName(QStringLiteral("SearchBy"));
    searchByLabel->setBuddy(searchBy_);
    const std::string current = table_.GetIndexName();
    int chosen = -1;
    for (const FetchSearchChoice& choice : searchChoices_) {
        // The count is taken before addItem, so it is the position this entry is about to get: a
        // match on the third choice gives 2. Positions in the box therefore equal positions in
        // searchChoices_, which SortChosen relies on.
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

    search_ = std::make_unique<TDataSetSearchGrid>(table_, std::move(columns), dialogs_, *this);

    const auto makeButton = [this](const char* name, const QString& caption) {
        auto* button = platform::ui::Named(new QPushButton(caption, this), name);
        return button;
    };
    userButton1_ = makeButton("UserButton1", QString());
    userButton2_ = makeButton("UserButton2", QString());
    // Hidden explicitly, so showing the dialog does not bring them up; SetUserButtons reveals
    // those with a caption.
    userButton1_->hide();
    userButton2_->hide();
    okButton_ = makeButton("OKButton", QStringLiteral("OK"));
    okButton_->setDefault(true);
    cancelButton_ = makeButton("CancelButton", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {userButton1_, userButton2_, okButton_, cancelButton_}) buttons->addWidget(button);

    search_->LayOutDialog(*this, searchRow, buttons);

    // Only the buttons keep a hint.
    for (QWidget* control : {static_cast<QWidget*>(&Grid()), static_cast<QWidget*>(searchBy_),
                             static_cast<QWidget*>(searchEdit_)}) {
        control->setToolTip(QString());
        control->setStatusTip(QString());
    }

    // textEdited reports the user's typing only; a setText from code starts no search.
    connect(searchEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { SearchEdited(text); });
    // activated likewise fires only on a user's choice, so setCurrentIndex from code does not
    // re-sort the table.
    connect(searchBy_, &QComboBox::activated, this, [this](int index) { SortChosen(index); });
    // The handler member is read at the click, so callers may assign it after construction.
    connect(userButton1_, &QPushButton::clicked, this, [this] { RunUserButton(OnUserButton1); });
    connect(userButton2_, &QPushButton::clicked, this, [this] { RunUserButton(OnUserButton2); });
    connect(okButton_, &QPushButton::clicked, this, [this] {
        platform::ui::RunGuarded(dialogs_, [this] {
            // Without a current row the dialog stays open.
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
    // With OK hidden, the first user button becomes the default that Enter presses.
    if (!visible) userButton1_->setDefault(true);
}

// upperCase_ is read at each edit, so SetUpperCaseInput takes effect from the next keystroke.
void TFetchDialog::SearchEdited(const QString& text) { Search(TypedSearchText(*searchEdit_, text, upperCase_)); }

void TFetchDialog::SortChosen(int index) {
    if (index < 0 || index >= static_cast<int>(searchChoices_.size())) return;
    platform::ui::RunGuarded(dialogs_, [this, index] {
        const std::string& indexName = searchChoices_[static_cast<std::size_t>(index)].IndexName;
        // The table moves to the user's row before the index changes, and Reload comes last so
        // that the grid is filled in the new order. The answer is not checked: an empty grid still
        // gets the new index.
        PositionOnChoice();
        table_.SetIndexName(indexName);
        Reload();
        // Reports the index name the table itself gives after the change, not the text of the
        // choice.
        if (OnSortChange) OnSortChange(table_.GetIndexName());
    });
}

void TFetchDialog::RunUserButton(const std::function<void()>& handler) {
    platform::ui::RunGuarded(dialogs_, [this, &handler] {
        if (!PositionOnChoice()) return;
        // The check matters because calling an empty std::function throws.
        if (handler) handler();
    });
}

int RunFetchDialog(TFetchDialog& dialog, const FetchDialogRun& run) { return run ? run(dialog) : dialog.exec(); }

} // namespace formkit
