// Answers the next modal window of a test from the event loop of its exec,
// so that code showing a window modally can be tested without a person.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace qytest {

// How long a test waits for the modal window it answers.
inline constexpr int kModalAnswerWaitMs = 60000;

// Runs `answer` on the modal window once it shows, from the event loop of
// its exec. The wait is bounded by time, not by turns of the event loop:
// code that waits in a loop of its own before showing the window (a short
// QTest::qWait while another window activates) turns the loop thousands of
// times a second. A long run's progress window (platform/widgets/
// long_operation.h) is modal but asks nothing: it is waited past. After the
// wait the test fails.
inline void AnswerNextModal(std::function<void(QWidget*)> answer,
                            QDeadlineTimer deadline = QDeadlineTimer(kModalAnswerWaitMs)) {
    QTimer::singleShot(0, [answer = std::move(answer), deadline]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        const bool progress = modal != nullptr && modal->objectName() == QStringLiteral("LongOperation");
        if (modal != nullptr && modal->isVisible() && !progress) {
            answer(modal);
        } else if (!deadline.hasExpired()) {
            AnswerNextModal(std::move(answer), deadline);
        } else {
            ADD_FAILURE() << "no modal window appeared";
        }
    });
}

// Runs `answer` on the next modal window shown over `open` (a modal window
// already showing), from the event loop of its exec.
inline void AnswerModalOver(QWidget* open, std::function<void(QWidget*)> answer,
                            QDeadlineTimer deadline = QDeadlineTimer(kModalAnswerWaitMs)) {
    QTimer::singleShot(0, [open, answer = std::move(answer), deadline]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != open && modal->isVisible())
            answer(modal);
        else if (!deadline.hasExpired())
            AnswerModalOver(open, std::move(answer), deadline);
        else
            ADD_FAILURE() << "no modal window appeared";
    });
}

} // namespace qytest
