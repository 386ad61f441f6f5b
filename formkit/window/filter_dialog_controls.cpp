// The controls of the filter dialog (see filter_dialog.h), made once with
// the dialog: the field group with the field list and "Clear VOID
// Indicators" on the left; the operator buttons, the amount with Accept and
// Reject, the listed conditions with Refresh and the type list on the
// right; Begin and Cancel at the foot. Each control carries its published
// name as its object name.
#include "formkit/window/filter_dialog.h"

#include "formkit/window/filter_dialog_type_combo.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <string_view>

namespace formkit {

using platform::ui::Named;

namespace {

// Images of the main window's image list on Accept and Reject.
constexpr int kFdAcceptImage = 76;
constexpr int kFdRejectImage = 79;

// One operator button: its object name, its face and its hint. The position in the table below
// becomes the button's id and the operator code stored in the conditions, so reordering the rows
// would change what a code means.
struct FdOperatorButton {
    std::string_view Name;
    std::string_view Caption;
    std::string_view Hint;
};

// In the order of their tags (the operator codes).
constexpr std::array<FdOperatorButton, 5> kFdOperatorButtons = {{
    {"sbLT", "<", "Strictly less than"},
    {"sbLE", "<=", "Less than or equal to"},
    {"sbEQ", "=", "Equals"},
    {"sbGE", ">=", "Greater than or equal to"},
    {"sbGT", ">", "Strictly greater than"},
}};

} // namespace

// Runs once, from the constructor. The controls and layouts have the dialog or a widget in it as
// parent, so Qt deletes them and the member pointers own nothing. The order of creation is also
// Qt's default tab order.
void TfmFilterDialog::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;

    // The fields.
    gbFields_ = Named(new QGroupBox(platform::ui::ToQString(kFieldsCaption), this), "gbFields");
    auto* fieldsLayout = new QVBoxLayout(gbFields_);
    lbFields_ = Named(new QListWidget(gbFields_), "lbFields");
    lbFields_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbFields_->setMinimumSize(180, 220);
    chResetVoids_ = Named(new QCheckBox(QStringLiteral("Clear &VOID Indicators"), gbFields_), "chResetVoids");
    shell::SetHint(*chResetVoids_,
                   "If checked, the VOID indicator is cleared on returns previously marked VOID.|To clear VOIDS, "
                   "check this box.");
    // The list takes the spare height of the group, while the check box keeps its own.
    fieldsLayout->addWidget(lbFields_, 1);
    fieldsLayout->addWidget(chResetVoids_);
    body->addWidget(gbFields_);

    // The condition.
    auto* right = new QVBoxLayout;
    auto* operatorRow = new QHBoxLayout;
    operators_ = new QButtonGroup(this);
    // At most one operator is down at a time; ReleaseOperators lifts this for a moment to get back
    // to none.
    operators_->setExclusive(true);
    for (int code = 0; code < static_cast<int>(kFdOperatorButtons.size()); ++code) {
        const FdOperatorButton& entry = kFdOperatorButtons[static_cast<size_t>(code)];
        auto* button = Named(new QToolButton(this), entry.Name);
        button->setText(platform::ui::ToQString(entry.Caption));
        button->setCheckable(true);
        button->setMinimumWidth(32);
        shell::SetHint(*button, entry.Hint);
        // The id given here is what DownOperator reads back through checkedId: 0 for "<" up to 4
        // for ">".
        operators_->addButton(button, code);
        operatorRow->addWidget(button);
    }
    operatorRow->addStretch(1);
    right->addLayout(operatorRow);

    auto* amountRow = new QHBoxLayout;
    edValue_ = Named(new QLineEdit(this), "edValue");
    // Eleven digits or commas, a point and two decimals make 14 characters; a sign or parentheses
    // count towards the same 14.
    edValue_->setMaxLength(kAmountLength + 3);
    edValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Allows an opening parenthesis, a minus, up to 11 digits or commas, up to two decimals and a
    // closing parenthesis, each optional. "(1,234.50)" and "1234.5" pass, "1.234" does not. The
    // places of the commas are not checked, as FdAmountOfText drops them.
    edValue_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\(?-?[0-9,]{0,%1}(\\.[0-9]{0,2})?\\)?$").arg(kAmountLength)), edValue_));
    sbAccept_ = Named(new QToolButton(this), "sbAccept");
    sbAccept_->setIcon(shell::MenuImage(kFdAcceptImage));
    shell::SetHint(*sbAccept_, "Accept");
    sbReject_ = Named(new QToolButton(this), "sbReject");
    sbReject_->setIcon(shell::MenuImage(kFdRejectImage));
    shell::SetHint(*sbReject_, "Reject");
    amountRow->addWidget(edValue_, 1);
    amountRow->addWidget(sbAccept_);
    amountRow->addWidget(sbReject_);
    right->addLayout(amountRow);

    memoFilter_ = Named(new QPlainTextEdit(this), "memoFilter");
    // The text is written by the dialog alone; the conditions themselves live in conditions_, and
    // edits here would not reach them.
    memoFilter_->setReadOnly(true);
    // Keeps each condition on one visible line, however narrow the dialog is.
    memoFilter_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoFilter_->setMinimumSize(240, 120);
    right->addWidget(memoFilter_, 1);
    auto* refreshRow = new QHBoxLayout;
    bRefresh_ = Named(new QPushButton(QStringLiteral("Refresh"), this), "bRefresh");
    refreshRow->addStretch(1);
    refreshRow->addWidget(bRefresh_);
    right->addLayout(refreshRow);

    // Held as the derived type at first because SetPopupReport is no member of QComboBox; the
    // destructor casts cbType_ back for the same reason.
    auto* typeCombo = Named(new PopupReportingComboBox(this), "cbType");
    typeCombo->setMaxVisibleItems(15);
    // The report captures the dialog, which is why the destructor has to detach it before the
    // combo goes.
    typeCombo->SetPopupReport([this](bool shown) { TypeListShown(shown); });
    cbType_ = typeCombo;
    right->addWidget(cbType_);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);

    // Begin and Cancel.
    auto* buttons = new QHBoxLayout;
    bOkay_ = Named(new QPushButton(QStringLiteral("&Begin"), this), "bOkay");
    shell::SetHint(*bOkay_, "Execute this session|");
    bCancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "bCancel");
    shell::SetHint(*bCancel_, "Cancel this session|");
    buttons->addStretch(1);
    buttons->addWidget(bOkay_);
    buttons->addWidget(bCancel_);
    outer->addLayout(buttons);

    // eventFilter sees the events of these three controls only. A branch there for another control
    // also needs its installation here.
    lbFields_->installEventFilter(this);
    edValue_->installEventFilter(this);
    bOkay_->installEventFilter(this);

    // The commands.
    platform::ui::Dialogs& dialogs = dialogs_;
    // The signals' arguments (checked, row) are not needed.
    const auto guarded = [&dialogs](auto handler) {
        // Takes any number of arguments, so the same wrapper fits itemSelectionChanged, which has
        // none, and clicked, which carries a bool. The handler is copied in, so the connection
        // does not depend on this function's locals.
        return platform::ui::GuardedHandler(dialogs, [handler](auto&&...) { handler(); });
    };
    // Connected to the selection and not to a click, so moving through the list with the arrow
    // keys also runs FieldClick.
    connect(lbFields_, &QListWidget::itemSelectionChanged, this, guarded([this] { FieldClick(); }));
    // A double click leads straight to the amount, as Enter in the list does in eventFilter.
    connect(lbFields_, &QListWidget::itemDoubleClicked, this, [this] {
        edValue_->setFocus();
        edValue_->selectAll();
    });
    // idClicked follows a press of the button, not setChecked, so restoring or releasing operators
    // in code does not pull the focus into the amount.
    connect(operators_, &QButtonGroup::idClicked, this, [this](int code) { OperatorClick(code); });
    connect(sbAccept_, &QToolButton::clicked, this, guarded([this] { AcceptClick(); }));
    connect(sbReject_, &QToolButton::clicked, this, guarded([this] { RejectClick(); }));
    connect(bRefresh_, &QPushButton::clicked, this, guarded([this] { RefreshClick(); }));
    // toggled is also sent for changes made in code, so the unchecking in Reset and showEvent
    // updates Begin too.
    connect(chResetVoids_, &QCheckBox::toggled, this, [this] { UpdateBeginButton(); });
    // Begin only closes the dialog with Accepted; the form window then reads the choices and does
    // the work.
    connect(bOkay_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace formkit
