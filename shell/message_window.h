// TfmMsgWindow: the program's note, a borderless yellow box in the lower
// left corner of the screen that stays above the other windows. Windows
// show and remove their notes through the main window, which passes the
// text to ShowText; a click on the note removes it.
//
// The note is as tall as its wrapped text plus one line; its place is
// taken from the screen the program runs on (the ScreenProbe handed in),
// 25 pixels from the left and 75 pixels above the bottom.
//
// One window for the whole run, made with the main window and freed with
// it (or by whoever made it); the probe must outlive it. Qt's
// user-interface thread only; a QApplication must exist.
#pragma once

#include <QWidget>

#include <string>
#include <string_view>

class QEvent;
class QPlainTextEdit;

namespace platform::ui {
class ScreenProbe;
} // namespace platform::ui

namespace shell {

class TfmMsgWindow : public QWidget {
public:
    static constexpr std::string_view kCaption = "Message Window";
    static constexpr int kLeft = 25;
    static constexpr int kBottomGap = 75;
    static constexpr int kBorderWidth = 5;
    static constexpr int kWindowWidth = 420;

    // Hidden, empty.
    explicit TfmMsgWindow(platform::ui::ScreenProbe& screen, QWidget* parent = nullptr);
    ~TfmMsgWindow() override;
    TfmMsgWindow(const TfmMsgWindow&) = delete;
    TfmMsgWindow& operator=(const TfmMsgWindow&) = delete;

    // Shows `text` (Windows-1252), trimmed, as the note: one line height
    // (the height of "W" in the memo's font) for each wrapped line of the
    // text plus one, at kLeft and kBottomGap above the bottom of the
    // screen; not modal. An empty or blank text hides the note instead.
    void ShowText(std::string_view text);

    // The text last shown, trimmed ("" after a blank one).
    const std::string& Text() const noexcept { return text_; }

    // The height of one line of the memo: the height of "W" in its font.
    int MemoLineHeight() const;

    QPlainTextEdit* RzMemo1() const noexcept { return memo_; }
    QWidget* Panel() const noexcept { return panel_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lines the memo shows `text` on at its width.
    int WrappedLines(const QString& text) const;

    platform::ui::ScreenProbe& screen_;
    QWidget* panel_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    std::string text_;
};

} // namespace shell
