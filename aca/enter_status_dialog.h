// TfmEnterStatus ("Enter Transmission Status"): the modal dialog in which
// the user records the IRS verdict on a transmission: accepted, accepted
// with errors or rejected. It shows the row's transmittal, folder and
// receipt ID; Submit is enabled once a verdict is chosen, and for a
// verdict with errors a reminder to download the acknowledgement shows
// with the folder caption in red. A click on the status picture clears the
// choice. Qt's user-interface thread only.
#pragma once

#include <QDialog>

#include <string>
#include <string_view>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace aca {

// The status picture's images of the program's image list (the emblems
// the list already holds): no choice, accepted, accepted with errors,
// rejected.
inline constexpr int kStatusImageNone = 79;
inline constexpr int kStatusImageAccepted = 76;
inline constexpr int kStatusImageWithErrors = 82;
inline constexpr int kStatusImageRejected = 77;

class TfmEnterStatus : public QDialog {
public:
    TfmEnterStatus(std::string_view fileSpec, std::string_view folder, std::string_view receiptId,
                   QWidget* parent = nullptr);

    // The chosen item: -1 none, 0 accepted, 1 with errors, 2 rejected.
    int ItemIndex() const;
    bool IsAccepted() const { return ItemIndex() == 0; }
    bool IsAcceptedWithErrors() const { return ItemIndex() == 1; }
    bool IsRejected() const { return ItemIndex() == 2; }
    // Clears the choice (the status picture's click).
    void ClearChoice();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ChoiceChanged(int index);
    // The status picture of item `index` (-1: no choice).
    void ShowGlyph(int index);

    QButtonGroup* rgStatus_ = nullptr;
    QLabel* lbFolderCaption_ = nullptr;
    QLabel* lbReminder_ = nullptr;
    QLabel* glyph_ = nullptr;
    QPushButton* bSubmit_ = nullptr;
    QPushButton* bCancel_ = nullptr;
};

} // namespace aca
