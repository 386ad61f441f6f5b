// Stand-ins of the long-lived windows not built yet (see stand_in_dialogs.h).
#include "shell/stand_in_dialogs.h"

#include "platform/widgets/qt_text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace shell {

std::string FormObjectName(std::string_view className) {
    if (!className.empty() && className.front() == 'T') className.remove_prefix(1);
    return std::string(className);
}

StandInDialog::StandInDialog(const AutoCreatedForm& form, QWidget* parent)
    : QDialog(parent), className_(form.ClassName) {
    setObjectName(platform::ui::ToQString(FormObjectName(form.ClassName)));
    setWindowTitle(platform::ui::ToQString(form.Caption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("This window is not available yet."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace shell
