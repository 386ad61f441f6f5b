// TfmCustomizeTabStops: "Designate Tab Stop", asked when the user right-
// clicks a box of a form window: whether the box's edits should be tab
// stops. The box's caption shows above the choice; clicking a choice closes
// the dialog with OK at once. The choice stays from one use to the next.
//
// The program makes it once at start and keeps it; the window calls
// SetBoxCaption, PlaceAt (the box's top-left corner on the screen),
// SetCurrentTabStop for each edit of the box, ShowModal, and on OK reads
// IsTabStop.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QDialog>
#include <QPoint>

#include <string>
#include <string_view>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace platform::ui {
class HelpViewer;
class ScreenProbe;
} // namespace platform::ui

namespace formkit {

class TfmCustomizeTabStops : public QDialog {
public:
    static constexpr std::string_view kCaption = "Designate Tab Stop";
    static constexpr std::string_view kGroupCaption = " The selected box shown above ";
    static constexpr std::string_view kNoCaption = "(no caption)";
    // The items of the choice.
    static constexpr int kTabStop = 0;
    static constexpr int kNoTabStop = 1;
    static constexpr int kNoItem = -1;
    static constexpr int kHelpContext = 808;
    // The main window's picture of the Help button.
    static constexpr int kHelpImage = 37;
    // Where a left or top of 0 or less goes.
    static constexpr int kScreenMargin = 10;

    // The screen's size comes from `screen`; Help opens topic kHelpContext
    // of `helpFile` in `help`. Both services must outlive the dialog.
    TfmCustomizeTabStops(platform::ui::ScreenProbe& screen, platform::ui::HelpViewer& help, std::string helpFile,
                         QWidget* parent = nullptr);
    ~TfmCustomizeTabStops() override;
    TfmCustomizeTabStops(const TfmCustomizeTabStops&) = delete;
    TfmCustomizeTabStops& operator=(const TfmCustomizeTabStops&) = delete;

    // Keeps the trimmed caption and shows it + "..." (also as hint).
    void SetBoxCaption(std::string_view caption);
    const std::string& BoxCaption() const noexcept { return boxCaption_; }

    // Puts the dialog's top-left corner at `point` (screen pixels); when its
    // right edge would reach the screen's width it moves left by its width,
    // when its bottom would reach the screen's height it moves up by its
    // height; a left or top of 0 or less becomes kScreenMargin. The sizes
    // are the dialog's outer ones (with the frame the window system gave it
    // when it last showed).
    void PlaceAt(QPoint point);
    QPoint PlacedAt() const noexcept { return placedAt_; }

    // Keeps `tabStop`; only while no item is chosen, chooses kTabStop for
    // true and kNoTabStop for false.
    void SetCurrentTabStop(bool tabStop);
    bool CurrentTabStop() const noexcept { return currentTabStop_; }

    // Shows the dialog modally; QDialog::Accepted for OK (or a click on an
    // item), QDialog::Rejected otherwise.
    int ShowModal() { return exec(); }
    // True when "Should be a tab stop" is chosen.
    bool IsTabStop() const;
    // The chosen item: kTabStop, kNoTabStop or kNoItem.
    int ItemIndex() const;

    QLabel& CaptionLabel() const noexcept { return *label2_; }
    QGroupBox& ChoiceGroup() const noexcept { return *rgFieldName_; }
    QRadioButton& Item(int index) const noexcept { return index == kNoTabStop ? *noTabStop_ : *tabStop_; }
    QPushButton& OkButton() const noexcept { return *button1_; }
    QPushButton& CancelButton() const noexcept { return *button2_; }
    QPushButton& HelpButton() const noexcept { return *bHelp_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::ui::ScreenProbe& screen_;
    platform::ui::HelpViewer& help_;
    std::string helpFile_;
    std::string boxCaption_;
    bool currentTabStop_ = true;
    QPoint placedAt_;
    QLabel* label2_ = nullptr;
    QGroupBox* rgFieldName_ = nullptr;
    QButtonGroup* items_ = nullptr;
    QRadioButton* tabStop_ = nullptr;
    QRadioButton* noTabStop_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* bHelp_ = nullptr;
};

} // namespace formkit
