// The owner of the dialog service's prompts as a widget (see prompt_owner.h).
#include "platform/widgets/prompt_owner.h"

#include "platform/ui/dialogs.h"

#include <QWidget>

namespace platform::ui {

const void* PromptOwnerOf(const QWidget& window) noexcept { return static_cast<const void*>(&window); }

QWidget* PromptOwnerWidget(const Dialogs& dialogs) noexcept {
    // Only PromptOwnerOf makes the handles a service keeps: each is a
    // widget's.
    return const_cast<QWidget*>(static_cast<const QWidget*>(dialogs.PromptOwner()));
}

PromptOwnerScope::PromptOwnerScope(Dialogs& dialogs, QWidget& window)
    : dialogs_(dialogs), replaced_(dialogs.SetPromptOwner(PromptOwnerOf(window))) {}

PromptOwnerScope::~PromptOwnerScope() { dialogs_.SetPromptOwner(replaced_); }

} // namespace platform::ui
