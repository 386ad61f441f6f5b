// A script of the modal windows a client-management test expects (the
// password windows, the notes editor): each expected window is answered, in
// order, by what the test does in it, from the event loop of the window's
// own exec. A watched kind of window that shows with no answer left, or of
// another kind than the next answer, fails the test and is closed, so that
// a wrong step never hangs the run. Windows of other kinds (the filer
// window the test shows itself) are left alone.
// Qt's user-interface thread only.
#pragma once

#include "platform/widgets/qt_text.h"
#include "shell/get_password_dialog.h"
#include "shell/memo_editor_window.h"
#include "shell/password_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace clients::testing {

class ModalScript {
public:
    ModalScript() {
        // Runs on every turn of whichever event loop is running.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~ModalScript() { timer_.stop(); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next watched window is a `Window`; `answer` acts in it (and should
    // close it).
    template <typename Window>
    void Expect(std::string what, std::function<void(Window&)> answer) {
        steps_.push_back(Step{std::move(what), [](QWidget& w) { return dynamic_cast<Window*>(&w) != nullptr; },
                              [answer = std::move(answer)](QWidget& w) { answer(dynamic_cast<Window&>(w)); }});
    }

    // How many watched windows have shown.
    int Shown() const noexcept { return shown_; }
    // Fails for each expected window that never showed, and forgets them.
    void Verify() {
        for (const Step& step : steps_) ADD_FAILURE() << "expected window never showed: " << step.what;
        steps_.clear();
    }

private:
    struct Step {
        std::string what;
        std::function<bool(QWidget&)> matches;
        std::function<void(QWidget&)> answer;
    };

    static bool Watched(QWidget& window) {
        return dynamic_cast<shell::TfmPasswordDlg*>(&window) != nullptr ||
               dynamic_cast<shell::TfmGetPasswordDlg*>(&window) != nullptr ||
               dynamic_cast<shell::TMemodg*>(&window) != nullptr;
    }

    void Poll() {
        if (busy_) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || !Watched(*modal)) return;
        for (const QPointer<QWidget>& done : answered_)
            if (done == modal) return;
        answered_.emplace_back(modal);
        ++shown_;
        busy_ = true;
        if (steps_.empty() || !steps_.front().matches(*modal)) {
            ADD_FAILURE() << "unexpected window \"" << platform::ui::FromQString(modal->windowTitle()) << "\" ("
                          << typeid(*modal).name() << ")"
                          << (steps_.empty() ? std::string() : ", expected: " + steps_.front().what);
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->QDialog::done(QDialog::Rejected);
        } else {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            step.answer(*modal);
            if (modal->isVisible()) {
                ADD_FAILURE() << "the step left its window open: " << step.what;
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->QDialog::done(QDialog::Rejected);
            }
        }
        busy_ = false;
    }

    QTimer timer_;
    std::deque<Step> steps_;
    std::vector<QPointer<QWidget>> answered_;
    int shown_ = 0;
    bool busy_ = false;
};

} // namespace clients::testing
