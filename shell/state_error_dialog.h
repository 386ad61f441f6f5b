// TfmStateError: the question asked about a state code that is not valid
// ("State Error", centred on the screen): accept the code as typed, or look
// it up in the list of states. The program makes it at start and keeps it;
// no command of the program shows it today.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QDialog>

#include <string_view>

class QLabel;
class QPushButton;
class QShowEvent;
class QWidget;

namespace shell {

class TfmStateError : public QDialog {
public:
    static constexpr std::string_view kCaption = "State Error";
    static constexpr std::string_view kStateText = "NN is not a valid state!";
    static constexpr std::string_view kQuestion = "What do you want to do?";

    explicit TfmStateError(QWidget* parent = nullptr);
    ~TfmStateError() override;
    TfmStateError(const TfmStateError&) = delete;
    TfmStateError& operator=(const TfmStateError&) = delete;

    // Shows the window modally, centred on its screen with the focus on
    // "Accept"; answers DialogResult::Ignore for "Accept", Retry for
    // "Lookup", Cancel when it was closed another way.
    platform::ui::DialogResult ShowModal();

    QWidget* PaintBox1() const noexcept { return paintBox_; }
    QLabel* StateLabel() const noexcept { return stateLabel_; }
    QLabel* QuestionLabel() const noexcept { return questionLabel_; }
    QPushButton* AcceptButton() const noexcept { return acceptButton_; }
    QPushButton* LookupButton() const noexcept { return lookupButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* paintBox_ = nullptr;
    QLabel* stateLabel_ = nullptr;
    QLabel* questionLabel_ = nullptr;
    QPushButton* acceptButton_ = nullptr;
    QPushButton* lookupButton_ = nullptr;
};

} // namespace shell
