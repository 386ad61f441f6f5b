// TTaxChild's one command at a time (see tax_child.h): a command of the
// window holds the user's input away from the windows that were shown when
// it began, and refuses the window's other commands, until it is over.
#include "formkit/tax_child.h"

#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_application.h"

#include <QPointer>

#include <functional>
#include <utility>

namespace formkit {

void TTaxChild::RunCommand(const std::function<void()>& command) {
    if (commandUnderWay_ || destroyed_) return;
    commandUnderWay_ = true;
    // The command may close the window; it is destroyed later, from the
    // event loop, but not looked at once gone.
    const QPointer<TTaxChild> self(this);
    struct Over {
        const QPointer<TTaxChild>& window;
        ~Over() {
            if (window != nullptr) window->commandUnderWay_ = false;
        }
    } over{self};
    const platform::ui::InputGate held;
    command();
}

std::function<void(bool)> TTaxChild::CommandSlot(std::function<void()> command) {
    return platform::ui::GuardedHandler(services_.Desktop.dialogs,
                                        [this, command = std::move(command)](bool) { RunCommand(command); });
}

} // namespace formkit
