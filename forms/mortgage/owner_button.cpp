// The 1098 window's additional-owner button (see owner_button.h).
#include "forms/mortgage/owner_button.h"

#include "engine/access/table.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "forms/mortgage/coop_commands.h"
#include "platform/dataset/data_set.h"
#include "platform/widgets/qt_application.h"
#include "shell/hint_text.h"

#include <QString>
#include <QToolButton>

#include <string>

namespace forms::mortgage {
namespace {

constexpr int kButtonSize = 16;
constexpr const char* kButtonName = "sbNewOwner";

QToolButton* ButtonOf(const formkit::TTaxChild& window) {
    return window.findChild<QToolButton*>(QString::fromLatin1(kButtonName));
}

} // namespace

void AddOwnerButton(formkit::TTaxChild& window) {
    QWidget* apartment = window.EditorOf("Apartment");
    if (apartment == nullptr || apartment->parentWidget() == nullptr || ButtonOf(window) != nullptr) return;
    QWidget* box = apartment->parentWidget();
    auto* button = new QToolButton(box);
    button->setObjectName(QString::fromLatin1(kButtonName));
    button->setText(QStringLiteral("+"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(box->width() - kButtonSize - 1, 1, kButtonSize, kButtonSize);
    shell::SetHint(*button, std::string(kOwnerButtonHint) + "|");
    QObject::connect(button, &QToolButton::clicked, button,
                     platform::ui::GuardedHandler(window.Services().Desktop.dialogs,
                                                  [&window](bool) { AddAdditionalOwner(window); }));
    FollowOwnerButton(window);
}

void FollowOwnerButton(formkit::TTaxChild& window) {
    QToolButton* button = ButtonOf(window);
    if (button == nullptr) return;
    const zod::TZODTable& returns = window.ReturnTable();
    button->setVisible(returns.Active() && !returns.GetReadOnly());
    button->setEnabled(returns.Active() && returns.State() == platform::dsBrowse);
}

} // namespace forms::mortgage
