// The window the dialog service's prompts belong to (Dialogs::SetPromptOwner)
// as a widget: PromptOwnerScope makes a widget the owner for as long as it
// lives (a long run's progress window while it shows, so that the run's
// questions come in front of it and take the focus) and puts the owner it
// replaced back when it goes; PromptOwnerWidget answers the widget a
// service's prompts belong to now; PromptOwnerOf is the handle the service
// keeps for a widget (what a test compares a recorded prompt's owner with).
//
// Qt's user-interface thread only; the service must outlive the scope, and
// the widget must outlive the scope.
#pragma once

class QWidget;

namespace platform::ui {

class Dialogs;

// The handle of `window` as the dialog service keeps it.
const void* PromptOwnerOf(const QWidget& window) noexcept;

// The widget `dialogs`' prompts belong to now; nullptr when it is the
// service's own owner.
QWidget* PromptOwnerWidget(const Dialogs& dialogs) noexcept;

class PromptOwnerScope {
public:
    PromptOwnerScope(Dialogs& dialogs, QWidget& window);
    ~PromptOwnerScope();
    PromptOwnerScope(const PromptOwnerScope&) = delete;
    PromptOwnerScope& operator=(const PromptOwnerScope&) = delete;

private:
    Dialogs& dialogs_;
    const void* replaced_ = nullptr;
};

} // namespace platform::ui
