// The forms-ordering window TfmFormsDivision: advertises our paper forms
// with nine links, each opening the forms shop's search page for one kind
// of form in the default web browser. The main window's timer shows it
// modally once per run while PrefFormsDivision is set; unticking "&Show
// this window at startup" clears that preference when the window closes
// (the caller then saves the "Desktop" preferences).
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace shell {

// One link: its caption and the text the shop searches for.
struct FormsShopLink {
    std::string_view Caption;
    std::string_view FilterText;
};

inline constexpr std::array<FormsShopLink, 9> kFormsShopLinks = {{
    {"Laser Forms", "Laser Cut Sheet"},
    {"Laser Kits", "Laser Kit"},
    {"Envelopes", "Window Envelopes"},
    {"Continuous Forms", "Continuous Forms"},
    {"Pressure Seal", "Pressure Seal Forms"},
    {"Presentation Envelopes", "Presentation Envelopes"},
    {"Income Tax Folders", "Folders"},
    {"Labor Law", "Labor Law Posters"},
    {"ACA Tax Forms", "ACA"},
}};

// The shop's search page for `filterText`: kFormsShop + "?FilterText=" +
// the text with every byte other than a letter, digit, "-", ".", "_" or
// "~" written as "%XX" (a blank as "%20").
std::string FormsShopSearchUrl(std::string_view filterText);

class TfmFormsDivision : public QDialog {
public:
    static constexpr std::string_view kCaption = "Order Your Tax Forms from the Quillory Forms Division";
    static constexpr std::string_view kShowAtStartup = "&Show this window at startup";
    static constexpr std::string_view kInvitation = "Click on a link to search our forms division:";
    // The shop's name in the links' hints.
    static constexpr std::string_view kShopSiteName = "forms.quillory.example";

    // `program` (PrefFormsDivision), `services` (launcher, dialogs) and
    // the target of `clearStatusMessage` (the main window's message pane)
    // must outlive the window.
    TfmFormsDivision(datamodel::ProgramValues& program, const platform::ui::Services& services,
                     std::function<void()> clearStatusMessage, QWidget* parent = nullptr);
    ~TfmFormsDivision() override;
    TfmFormsDivision(const TfmFormsDivision&) = delete;
    TfmFormsDivision& operator=(const TfmFormsDivision&) = delete;

    // The hint of a link: "Search for " + caption + " at~" + the shop's
    // name + "|".
    static std::string LinkHint(std::string_view caption);

    // Opens link `index`'s page (0 to 8) in the default web browser.
    void OpenLink(int index);

    // Every way of closing ends here: with the check box unticked
    // PrefFormsDivision becomes false; the main window's message pane is
    // cleared.
    void done(int result) override;

    QCheckBox& ShowAtStartup() const noexcept { return *showAtStartup_; }
    QLabel& Link(int index) const { return *links_.at(static_cast<size_t>(index)); }
    QLabel& Picture() const noexcept { return *picture_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();

    datamodel::ProgramValues& program_;
    platform::ui::Services services_;
    std::function<void()> clearStatusMessage_;
    QCheckBox* showAtStartup_ = nullptr;
    QLabel* picture_ = nullptr;
    std::vector<QLabel*> links_;
};

} // namespace shell
