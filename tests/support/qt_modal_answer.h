// Answers the next modal window of a test from the event loop of its exec,
// so that code showing a window modally can be tested without a person.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace qytest {

// Runs `answer` on the modal window once it shows, from the event loop of
// its exec (a bounded number of turns; then the test fails).
inline void AnswerNextModal(std::function<void(QWidget*)> answer, int turnsLeft = 1000) {
    QTimer::singleShot(0, [answer = std::move(answer), turnsLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            answer(modal);
        } else if (turnsLeft > 0) {
            AnswerNextModal(std::move(answer), turnsLeft - 1);
        } else {
            ADD_FAILURE() << "no modal window appeared";
        }
    });
}

} // namespace qytest
