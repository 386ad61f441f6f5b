// The 1099-S window's closing date and additional transferor (see
// s_transferor_hooks.h).
#include "forms/acs/s_transferor_hooks.h"

#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/last_return.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/widgets/qt_application.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"

#include <QToolButton>

#include <array>
#include <string>

namespace forms::acs {
namespace {

// Prefills the closing date of each new 1099-S return and runs the button that starts another
// transferor's return for the same sale. Created puts the button in the window, and the button
// then holds the state the hooks share, so without it they change nothing. A click copies the
// current return's values to the button, sets NewTransferorMode and runs the New command;
// NewRecord uses up that mode and turns it into Pending, which SaveStartsNext reads. Posted moves
// the default closing date on.
constexpr int32_t kOkButton = 1;
constexpr int32_t kFirstDefault = 1;
constexpr int32_t kExclamationIcon = 3;
constexpr int kButtonSize = 16;

// The button in the APT. box and the window's state it keeps.
class TransferorButton final : public QToolButton {
public:
    explicit TransferorButton(QWidget* parent) : QToolButton(parent) {}

    // The closing date the next new return starts with.
    platform::TDateTime DefaultClosing = 0;
    // The closing date, the four description lines and the account of the
    // return the command started from.
    platform::TDateTime CarriedClosing = 0;
    std::array<std::string, 5> CarriedTexts;
    // The record about to be inserted is an additional transferor.
    bool NewTransferorMode = false;
    // The record being entered is an additional transferor.
    bool Pending = false;
};

// The order matches CarriedTexts by index: AddTransferor fills slot i from column i and NewRecord
// writes it back to column i. A column added here needs a larger size in both arrays.
constexpr std::array<std::string_view, 5> kCarriedColumns = {"Description1", "Description2", "Description3",
                                                            "Description4", "Account"};

// TransferorButton declares no Q_OBJECT, so findChild tests only for a QToolButton with this name.
// The name has to equal the one set in Created and stay unique in the window. Null means Created
// made no button.
TransferorButton* ButtonOf(const formkit::TTaxChild& window) {
    return window.findChild<TransferorButton*>(QStringLiteral("sbNewTransferor"));
}

// A missing column and a null date both give 0, so callers cannot tell them apart.
platform::TDateTime ClosingOf(const platform::TDataSet& record) {
    const platform::TField* closing = record.FindField("Closing");
    return closing != nullptr && !closing->IsNull() ? closing->AsDateTime() : 0;
}

// The closing date of the last return in natural order; January 1 of the
// program's tax year when the table is empty or cannot be read.
platform::TDateTime StartingClosing(const zod::TZODTable& returns) {
    // January 1 is set first because it stands when ReadLastReturn does not call the lambda. Once
    // called, the lambda replaces it, even with 0 when the last return has no closing date.
    platform::TDateTime closing = platform::EncodeDate(std::stoi(std::string(quillory::kTaxYear)), 1, 1);
    formkit::ReadLastReturn(returns, [&closing](const platform::TDataSet& last) { closing = ClosingOf(last); });
    return closing;
}

void Refuse(formkit::TTaxChild& window, std::string_view text) {
    datamodel::ShowMessageBox(window.Services().Desktop.dialogs, text, kTransferorRefusalCaption, kOkButton,
                              kFirstDefault, kExclamationIcon);
}

// The button's command.
void AddTransferor(formkit::TTaxChild& window, TransferorButton& button) {
    zod::TZODTable& returns = window.ReturnTable();
    // The refusals run in this order because the Void field can be read only once a current return
    // is known to exist.
    if (returns.State() != platform::dsBrowse) return Refuse(window, kTransferorNotBrowsing);
    if (returns.IsEmpty()) return Refuse(window, kTransferorNoReturns);
    const platform::TField* voided = returns.FindField("Void");
    if (voided != nullptr && voided->AsBoolean()) return Refuse(window, kTransferorVoid);
    window.Services().MainWindow.ShowTrayMessage(kTransferorTrayTitle, kTransferorTrayText);
    // The values are copied before the New command runs, since NewRecord fills the new record from
    // the button and not from the return the user was on.
    button.CarriedClosing = ClosingOf(returns);
    for (std::size_t i = 0; i < kCarriedColumns.size(); ++i) {
        const platform::TField* field = returns.FindField(kCarriedColumns[i]);
        button.CarriedTexts[i] = field != nullptr ? field->AsString() : std::string();
    }
    // Has to be set before the command, or NewRecord would treat the record as an ordinary new
    // return.
    button.NewTransferorMode = true;
    window.RunRecordCommand(formkit::ToolbarSlot::New);
}

// Shown only while the table may be changed; enabled in browse state.
void FollowTable(formkit::TTaxChild& window, TransferorButton& button) {
    const zod::TZODTable& returns = window.ReturnTable();
    // While a return is being edited or inserted the button stays visible but disabled; a closed
    // or read-only table hides it.
    button.setVisible(returns.Active() && !returns.GetReadOnly());
    button.setEnabled(returns.Active() && returns.State() == platform::dsBrowse);
}

} // namespace

// One constant object without fields, whose address the 1099-S description holds. Anything that
// belongs to a single window is therefore kept on that window's button.
const STransferorHooks kSTransferorHooks;

void STransferorHooks::Created(formkit::TTaxChild& window) const {
    QWidget* apartment = window.EditorOf("Apartment");
    if (apartment == nullptr || apartment->parentWidget() == nullptr) return;
    QWidget* box = apartment->parentWidget();
    // The box is the button's Qt parent and deletes it, so nothing here frees it.
    auto* button = new TransferorButton(box);
    button->setObjectName(QStringLiteral("sbNewTransferor"));
    button->setText(QStringLiteral("+"));
    // Keeps a click from taking the focus from the editor in use, and keeps the button out of the
    // tab order.
    button->setFocusPolicy(Qt::NoFocus);
    // Placed once, from the width the box has now: in a box 120 wide the button starts at 103 and
    // covers pixels up to 118, leaving one free at the right edge.
    button->setGeometry(box->width() - kButtonSize - 1, 1, kButtonSize, kButtonSize);
    shell::SetHint(*button, std::string(kTransferorHint) + "|");
    button->DefaultClosing = StartingClosing(window.ReturnTable());
    // The button is also the context object, so the connection ends with it and the captured
    // pointer is not used after its deletion.
    QObject::connect(button, &QToolButton::clicked, button,
                     platform::ui::GuardedHandler(window.Services().Desktop.dialogs, [&window, button](bool) {
                         AddTransferor(window, *button);
                     }));
    FollowTable(window, *button);
}

void STransferorHooks::WindowStateChanged(formkit::TTaxChild& window) const {
    if (TransferorButton* button = ButtonOf(window)) FollowTable(window, *button);
}

void STransferorHooks::NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const {
    TransferorButton* button = ButtonOf(window);
    if (button == nullptr) return;
    platform::TField* closing = record.FindField("Closing");
    // The default goes in first and the carried date then overwrites it for an additional
    // transferor. Columns the record lacks are skipped.
    if (closing != nullptr) closing->SetAsDateTime(button->DefaultClosing);
    if (button->NewTransferorMode) {
        if (closing != nullptr) closing->SetAsDateTime(button->CarriedClosing);
        for (std::size_t i = 0; i < kCarriedColumns.size(); ++i)
            if (platform::TField* field = record.FindField(kCarriedColumns[i]))
                field->SetAsString(button->CarriedTexts[i]);
    }
    // Set for every new record, so an ordinary one clears the Pending left by an earlier
    // transferor. Clearing the mode afterwards makes one click count for one record.
    button->Pending = button->NewTransferorMode;
    button->NewTransferorMode = false;
}

void STransferorHooks::Posted(formkit::TTaxChild& window, const formkit::RecordView& /*record*/) const {
    // Reads the window's table, not the record passed in. If the last return closed on March 3,
    // new returns start with March 3; after one dated June 10 is posted, they start with June 10.
    if (TransferorButton* button = ButtonOf(window)) button->DefaultClosing = ClosingOf(window.ReturnTable());
}

bool STransferorHooks::SaveStartsNext(const formkit::TTaxChild& window) const {
    const TransferorButton* button = ButtonOf(window);
    return button == nullptr || !button->Pending;
}

} // namespace forms::acs
