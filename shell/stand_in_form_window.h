// StandInFormWindows: the form-window factory of the program until each
// form's own window exists. It makes an empty window per form that carries
// the form window's object name and the form's name as caption, at the
// size of a form window, so that the Forms menu, the Window menu and the
// main window's commands that follow the active form already work on it.
// Qt's user-interface thread only.
#pragma once

#include "shell/form_windows.h"

namespace shell {

class StandInFormWindows final : public FormWindowFactory {
public:
    // The size a stand-in form window opens with.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 420;

    std::unique_ptr<QWidget> MakeFormWindow(const FormWindowInfo& form) override;
};

} // namespace shell
