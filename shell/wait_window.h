// TfrmQLWait: the "Loading..." window of a scan that reads a file record
// by record (the electronic-filing writers, the e-file viewer): a plain bar
// that the scanning code steps once per record. It runs nothing itself and
// cannot be interrupted.
//
// A small tool window without caption buttons, always on top, centred on
// the screen. The scanning code owns it (a std::unique_ptr made when the
// scan begins and destroyed when it ends, also after an error).
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QWidget>

#include <string>
#include <string_view>

class QProgressBar;
class QShowEvent;

namespace shell {

class TfrmQLWait : public QWidget {
public:
    static constexpr std::string_view kCaption = "Loading...";
    // The bar's maximum until the caller sets its own.
    static constexpr int kDefaultMax = 16500;
    static constexpr int kStep = 1;

    // Hidden; the bar at 0 of kDefaultMax.
    explicit TfrmQLWait(QWidget* parent = nullptr);
    ~TfrmQLWait() override;
    TfrmQLWait(const TfrmQLWait&) = delete;
    TfrmQLWait& operator=(const TfrmQLWait&) = delete;

    // The caption (Windows-1252); kCaption until set.
    void SetCaption(std::string_view caption);
    std::string Caption() const;

    // The bar; the caller sets its maximum to the records it will read.
    QProgressBar* ProgressBar() const noexcept { return progressBar_; }

    // Steps the bar by kStep and lets the message loop run once. A step
    // past the maximum starts the bar again at its minimum, as the
    // platform's bars do.
    void StepIt();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QProgressBar* progressBar_ = nullptr;
};

} // namespace shell
