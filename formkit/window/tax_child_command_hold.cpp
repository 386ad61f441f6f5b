// TTaxChild's one command at a time (see tax_child.h): a command of the
// window holds the user's input away from the windows that were shown when
// it began, and refuses the window's other commands, until it is over or
// steps aside for a window of its own that stays up (a report's preview).
#include "formkit/window/tax_child.h"

#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_application.h"

#include <functional>
#include <memory>
#include <utility>

namespace formkit {

void TTaxChild::RunCommand(const std::function<void()>& command) {
    if (commandUnderWay_ || destroyed_) return;
    commandUnderWay_ = true;
    heldInput_ = std::make_unique<platform::ui::InputGate>();
    // The command may close the window; it is destroyed later, from the
    // event loop, but not looked at once gone.
    const QPointer<TTaxChild> self(this);
    struct Over {
        const QPointer<TTaxChild>& window;
        ~Over() {
            if (window == nullptr) return;
            window->heldInput_.reset();
            window->commandUnderWay_ = false;
        }
    } over{self};
    command();
}

std::function<void(bool)> TTaxChild::CommandSlot(std::function<void()> command) {
    return platform::ui::GuardedHandler(services_.Desktop.dialogs,
                                        [this, command = std::move(command)](bool) { RunCommand(command); });
}

TTaxChild::CommandAside::CommandAside(TTaxChild* window) : window_(window) {
    if (window == nullptr || !window->commandUnderWay_) return;
    held_ = true;
    window->heldInput_.reset();
    window->commandUnderWay_ = false;
}

TTaxChild::CommandAside::~CommandAside() {
    if (!held_ || window_ == nullptr) return;
    // The windows shown now are held again, the command's own included:
    // what is left of the command runs without the user's word.
    window_->commandUnderWay_ = true;
    window_->heldInput_ = std::make_unique<platform::ui::InputGate>();
}

} // namespace formkit
