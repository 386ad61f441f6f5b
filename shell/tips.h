// The tip of the day: TTips, the non-visual component that keeps the tips,
// remembers in the user's settings whether they show at start and which
// one was shown last, and shows them in TTipForm, the modal window that
// steps through them.
//
// Tip state in the settings store (the registry's stand-in), below the key
// RegistryKey of the current user's root: "ShowAtStart" (integer; 0 off,
// any other value on; missing means on) and "LastTip" (the index of the
// tip shown last, stored as a 16-bit unsigned value).
//
// Qt's user-interface thread only; a QApplication must exist for the
// window.
#pragma once

#include "platform/settings/settings_store.h"

#include <QColor>
#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QShowEvent;

namespace shell {

// The program's 42 tips, one sentence each.
const std::vector<std::string>& DefaultTips();

class TTipForm : public QDialog {
public:
    static constexpr std::string_view kNoTips = "Sorry, there are no tips?";

    explicit TTipForm(QWidget* parent = nullptr);
    ~TTipForm() override;
    TTipForm(const TTipForm&) = delete;
    TTipForm& operator=(const TTipForm&) = delete;

    // The tips to show (copied). The tip area grows to hold the tallest of
    // them, so that stepping through the tips never cuts one.
    void SetTips(std::vector<std::string> tips);
    const std::vector<std::string>& Tips() const noexcept { return tips_; }
    // Starts at tip `n` mod the number of tips (as 16-bit values); nothing
    // without tips.
    void StartAt(uint16_t n);
    uint16_t Current() const noexcept { return current_; }

    // "Next Tip": the following tip, after the last the first.
    void NextClick();
    // "Close": closes with the OK result.
    void OkClick();

    QLabel* HeaderLabel() const noexcept { return header_; }
    QLabel* TipText() const noexcept { return tipText_; }
    QCheckBox* ShowOnStartup() const noexcept { return showOnStartup_; }
    QPushButton* NextButton() const noexcept { return next_; }
    QPushButton* CloseButton() const noexcept { return close_; }

protected:
    // FormShow: without tips the one tip "Sorry, there are no tips?" is
    // added; "Next Tip" is offered only with more than one tip.
    void showEvent(QShowEvent* event) override;

private:
    void ShowCurrent();
    void FitTallestTip();

    std::vector<std::string> tips_;
    uint16_t current_ = 0;
    QLabel* header_ = nullptr;
    QLabel* tipText_ = nullptr;
    QCheckBox* showOnStartup_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* close_ = nullptr;
};

class TTips {
public:
    static constexpr std::string_view kDefaultRegistryKey = "Zelm\\Tips";
    static constexpr std::string_view kDefaultTitle = "Tip of the Day";
    static constexpr std::string_view kDefaultHeader = "Header information area";

    // No tips; the defaults above; the window colour as tip background.
    // The tips remember their state in `settings`, which must outlive them.
    explicit TTips(platform::settings::SettingsStore& settings);

    // Assigning copies the list.
    void SetTips(std::vector<std::string> tips) { tips_ = std::move(tips); }
    const std::vector<std::string>& Tips() const noexcept { return tips_; }
    int TipsCount() const noexcept { return static_cast<int>(tips_.size()); }
    // The index of the next tip to show (set by ReadTipState).
    uint16_t TheLastTip() const noexcept { return theLastTip_; }

    const std::string& RegistryKey() const noexcept { return registryKey_; }
    void SetRegistryKey(std::string key) { registryKey_ = std::move(key); }
    const std::string& Title() const noexcept { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Header() const noexcept { return header_; }
    void SetHeader(std::string header) { header_ = std::move(header); }
    QColor TipBackground() const { return tipBackground_; }
    void SetTipBackground(QColor color) { tipBackground_ = color; }

    // Opens the key (creating it when missing); answers ShowAtStart (true
    // when missing) and sets TheLastTip to LastTip + 1 (0 when missing).
    // The settings store's exceptions pass on.
    bool ReadTipState();
    // Writes ShowAtStart and LastTip under the key and flushes the store;
    // the store's EInOutError passes on.
    void WriteTipState(bool showAtStart, uint16_t lastTip);

    // Shows the tip window modally over `owner`, starting at TheLastTip
    // with the check box from ReadTipState, then writes the state back with
    // the check box and the tip shown last. Answers whether the window was
    // closed with "Close".
    bool Execute(QWidget* owner = nullptr);

private:
    std::vector<std::string> tips_;
    platform::settings::SettingsStore& settings_;
    std::string registryKey_{kDefaultRegistryKey};
    std::string title_{kDefaultTitle};
    std::string header_{kDefaultHeader};
    QColor tipBackground_;
    uint16_t theLastTip_ = 0;
};

// Sets `tips` up as the main window's component: the program's tips, the
// key "QUILLORY\Tips", the title "Quillory's Tip of the Day" and the header
// "Tax Form Preparation for 2024".
void SetUpProgramTips(TTips& tips);

} // namespace shell
