// The unique record ID on the 1095 windows' record line (see urid_button.h).
#include "forms/aca/urid_button.h"

#include "engine/access/table.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_frame.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include <string>

namespace forms::aca {
namespace {

// The hint texts carry the marks '~' and '|' inside one string, so any change of wording has to
// keep them where they are.
constexpr std::string_view kUridButtonHint = "View/Edit Unique Record Id";
// The hint of the ID's text while the return has one.
constexpr std::string_view kUridTextHint = "Correction Record Identification~Unique Record ID (URID)|";
// Under the record line, in pixels of the window.
constexpr int kUridLeft = 120;
// The text spans x 120 to 270. The button follows at x 270 and y 30, one pixel higher than the
// text.
constexpr int kUridTop = 31;
constexpr int kUridTextWidth = 150;
constexpr int kUridTextHeight = 12;
constexpr int kUridTextPixels = 10;
constexpr int kUridButtonWidth = 20;
constexpr int kUridButtonHeight = 13;

// A missing column and a null value both give an empty string, so callers need only one test for
// "no ID".
std::string UridColumnText(const platform::TDataSet& returns, std::string_view column) {
    const platform::TField* field = returns.FindField(column);
    return field == nullptr || field->IsNull() ? std::string() : field->AsString();
}

// A missing or null Corrected column counts as not corrected, which keeps the button hidden.
bool UridCorrected(const platform::TDataSet& returns) {
    const platform::TField* field = returns.FindField("Corrected");
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

} // namespace

// Both widgets become direct children of the window under fixed object names. ShowUridControls
// finds them again by those names, so a name changed here must be changed there too. The window
// owns and deletes them.
void AddUridControls(formkit::TTaxChild& window, std::string_view locateFilersHint) {
    if (QAction* locate = window.Frame().LocateFilers) shell::SetHint(*locate, locateFilersHint);
    auto* text = new QLabel(&window);
    text->setObjectName(QStringLiteral("dbtURID"));
    QFont font = text->font();
    font.setPixelSize(kUridTextPixels);
    text->setFont(font);
    text->setGeometry(kUridLeft, kUridTop, kUridTextWidth, kUridTextHeight);
    text->show();
    auto* button = new QToolButton(&window);
    button->setObjectName(QStringLiteral("btURID"));
    button->setText(QStringLiteral("..."));
    shell::SetHint(*button, kUridButtonHint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(kUridLeft + kUridTextWidth, kUridTop - 1, kUridButtonWidth, kUridButtonHeight);
    // An edit and a post at once: the post's checks ask for the ID.
    QObject::connect(button, &QToolButton::clicked, button, window.CommandSlot([&window] {
        platform::TDataSet& returns = window.GetDataSet();
        // Edit is only started from browse state on an existing row. An edit already under way is
        // therefore never posted by this button.
        if (!returns.Active() || returns.State() != platform::dsBrowse || returns.IsEmpty()) return;
        returns.Edit();
        returns.Post();
    }));
    ShowUridControls(window);
}

// Does nothing until AddUridControls has created both widgets, so a state hook that fires earlier
// is harmless.
void ShowUridControls(formkit::TTaxChild& window) {
    auto* text = window.findChild<QLabel*>(QStringLiteral("dbtURID"), Qt::FindDirectChildrenOnly);
    auto* button = window.findChild<QToolButton*>(QStringLiteral("btURID"), Qt::FindDirectChildrenOnly);
    if (text == nullptr || button == nullptr) return;
    const platform::TDataSet& returns = window.GetDataSet();
    // With a closed or empty table no field is read: the text is blanked, its hint removed and the
    // button hidden.
    const bool row = returns.Active() && !returns.IsEmpty();
    const std::string id = row ? platform::TrimStr(UridColumnText(returns, "CorrectedRecordID")) : std::string();
    text->setText(platform::ui::ToQString(id));
    shell::SetHint(*text, id.empty() ? std::string_view() : kUridTextHint);
    button->setVisible(row && returns.State() == platform::dsBrowse && UridCorrected(returns));
}

} // namespace forms::aca
