// The stand-in form windows (see stand_in_form_window.h) and the look-up of
// the form-window table.
#include "shell/stand_in_form_window.h"

#include "datamodel/form_registry.h"
#include "platform/widgets/qt_text.h"
#include "shell/stand_in_dialogs.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

namespace shell {

const FormWindowInfo* FormWindowByIndex(int32_t formIndex) noexcept {
    for (const FormWindowInfo& form : kFormWindows)
        if (form.FormIndex == formIndex) return &form;
    return nullptr;
}

std::unique_ptr<QWidget> StandInFormWindows::MakeFormWindow(const FormWindowInfo& form) {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(platform::ui::ToQString(FormObjectName(form.ClassName)));
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form.FormIndex);
    const std::string name = info != nullptr ? std::string(info->FormName) : std::string(form.MenuCaption);
    window->setWindowTitle(platform::ui::ToQString(name));
    auto* layout = new QVBoxLayout(window.get());
    auto* label = new QLabel(platform::ui::ToQString("Form " + name), window.get());
    label->setObjectName(QStringLiteral("lbStandIn"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    window->resize(kWidth, kHeight);
    return window;
}

} // namespace shell
