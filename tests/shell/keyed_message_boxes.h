// Dialogs for tests that answer message boxes as a person at the keyboard
// does: each message box is first checked and recorded by the scripted
// dialogs, then shown as the program's real message box, as the program's
// dialog service shows it (a window of its own, without an owner, with the
// default and Escape buttons the request gives), and a key (Enter unless the test names another) is pressed in it and
// released where the focus then is. The answer is the button the key
// pressed, and it must be the answer the script gives, so a script that
// says "Enter answers Yes" also checks the default button. Every other
// prompt goes to the scripted dialogs alone.
//
// Qt's user-interface thread only.
#pragma once

#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::testing {

// Makes `window` the active window, as it is for a person who types into
// it (the offscreen platform activates a window only when asked).
inline void ActivateForKeys(QWidget& window) {
    if (QApplication::activeWindow() == &window) return;
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window to type into did not become active";
}

class KeyedMessageBoxes final : public platform::ui::Dialogs {
public:
    explicit KeyedMessageBoxes(platform::ui::ScriptedDialogs& inner) : inner_(inner) {}

    // The key pressed in the message boxes from now on.
    void SetKey(Qt::Key key) { key_ = key; }

    // Runs once each message box is on the screen, before the key is
    // pressed (to look at the windows under it).
    std::function<void(const platform::ui::MessageBoxRequest&)> whileShown;

    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        const platform::ui::DialogResult scripted = inner_.ShowMessageBox(request);
        std::unique_ptr<QMessageBox> box = platform::ui::BuildMessageBox(request, nullptr);
        const QPointer<QMessageBox> shown = box.get();
        const Qt::Key key = key_;
        QTimer::singleShot(0, box.get(), [this, shown, key, request] {
            if (shown.isNull()) return;
            ActivateForKeys(*shown);
            if (whileShown) whileShown(request);
            QWidget* focus = shown->focusWidget();
            QTest::keyPress(focus != nullptr ? focus : shown.data(), key);
            // The key comes up where the focus is once the box went.
            QWidget* after = QApplication::focusWidget();
            if (after != nullptr) QTest::keyRelease(after, key);
        });
        box->exec();
        const platform::ui::DialogResult pressed = platform::ui::ResultOf(*box);
        EXPECT_EQ(pressed, scripted) << "the key answered another button than the script's in \"" << request.Text
                                     << "\"";
        return pressed;
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest& request) override {
        return inner_.AskPassword(request);
    }
    std::optional<std::string> AskText(const platform::ui::TextRequest& request) override {
        return inner_.AskText(request);
    }
    void ShowWait(std::string_view text) override { inner_.ShowWait(text); }
    void HideWait() override { inner_.HideWait(); }
    void Beep(platform::ui::DialogBeep sound) override { inner_.Beep(sound); }
    std::optional<std::string> AskOpenFile(const platform::ui::FileRequest& request) override {
        return inner_.AskOpenFile(request);
    }
    std::optional<std::vector<std::string>> AskOpenFiles(const platform::ui::FileRequest& request) override {
        return inner_.AskOpenFiles(request);
    }
    std::optional<std::string> AskSaveFile(const platform::ui::FileRequest& request) override {
        return inner_.AskSaveFile(request);
    }
    std::optional<platform::ui::SavedFileChoice> AskSaveFileAndFilter(
        const platform::ui::FileRequest& request) override {
        return inner_.AskSaveFileAndFilter(request);
    }
    std::optional<std::string> AskFolder(const platform::ui::FolderRequest& request) override {
        return inner_.AskFolder(request);
    }

private:
    platform::ui::ScriptedDialogs& inner_;
    Qt::Key key_ = Qt::Key_Return;
};

} // namespace shell::testing
