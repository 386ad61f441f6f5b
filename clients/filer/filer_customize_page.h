// The Customize page of the filer edit window: the paper layouts of the
// 1099-MISC and 1099-NEC copies for the recipient, whether their
// instructions print, and that choice applied to every filer.
//
// The page draws three sheets of letter paper side by side (pressure seal,
// three to a page with the instructions on the backer, one recipient to a
// page), each a column of captioned boxes with the order code of the form
// stock that fits it below. A click on a box or an order code opens the
// forms shop's search for that stock (FilerWindowServices::OpenUrl; an
// empty function opens nothing). "Suppress Instructions" is bound to
// Client.SuppressInstructionsA; it decides the one-up stock and whether
// the one-up page's lower part holds the instructions or Copy 2. "Use this
// setting for all clients" stores the current filer's choice in every
// Client row; it is enabled only while Client is browsing.
//
// Qt's user-interface thread only.
#pragma once

#include "clients/filer/filer_page_part.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace platform::ui {
class TDBCheckBox;
} // namespace platform::ui

namespace clients {

class FilerClickLabel;
class FilerPaperSheet;
class TqlClient;

// The three layouts, left to right.
enum class FilerPaperLayout : int { PressureSeal = 0, ThreeUp, OneUp };
inline constexpr int kFilerPaperLayoutCount = 3;

// The controls of one layout.
struct FilerPaperLayoutControls {
    QLabel* Heading = nullptr;               // "Pressure Seal Forms", ...
    FilerPaperSheet* Sheet = nullptr;        // the sheet of letter paper
    std::vector<FilerClickLabel*> Boxes;     // the sheet's boxes, top to bottom
    QLabel* SizeNote = nullptr;              // the letter-size note
    FilerClickLabel* OrderLabel = nullptr;   // "(Use Form " + order code + ")"
};

class FilerCustomizePage final : public FilerPagePart {
public:
    // Our form stock for each layout; a label names the form code ("" or
    // "NEC") followed by the stock's code, and the forms shop is searched
    // for the same text. 1099-NEC comes in two one-up stocks: plain paper
    // (kOneUpStock) and the stock with the instructions preprinted.
    static constexpr std::string_view kPressureSealStock = "QF310";
    static constexpr std::string_view kThreeUpStock = "QF330";
    static constexpr std::string_view kOneUpStock = "QF110";
    static constexpr std::string_view kOneUpNecInstructionsStock = "QF112";

    static constexpr std::string_view kOrderHint = "Click to order this form online~(requires an Internet connection)|";
    static constexpr std::string_view kAllClientsQuestion = "This setting will be used for all clients.";

    // Builds the page's controls into `page` (the 1099-MISC layouts);
    // `window` outlives the part.
    FilerCustomizePage(TqlClient& window, QWidget& page);
    ~FilerCustomizePage() override;

    void Entered() override;
    // "Suppress Instructions".
    QWidget* FocusTarget() override;
    // The layouts of 1099-MISC ("") or 1099-NEC ("NEC"): the order labels
    // name the form code and the stocks; for "NEC" the one-up Copy B box
    // and lower box take the size and rows of the three-up Copy B and
    // Copy 2 boxes.
    void SetForm(std::string_view formCode);
    // "Use this setting for all clients" is enabled only while the
    // filer's row is browsing.
    void ClientStateChanged(bool browsing);

    // The text the forms shop is searched for when `layout` is clicked:
    // the form code and the stock's code ("NECQF330").
    std::string OrderCode(FilerPaperLayout layout) const;

    const FilerPaperLayoutControls& Layout(FilerPaperLayout layout) const {
        return layouts_[static_cast<size_t>(layout)];
    }
    platform::ui::TDBCheckBox& SuppressInstructions() const { return *cbSuppressInstructions_; }
    QPushButton& AllClientsButton() const { return *bAllClients_; }

private:
    void BuildLayouts();
    void BuildLayout(FilerPaperLayout layout, std::string_view heading, QWidget& parent);
    // The one-up label and lower box after a change of the check box or
    // the form.
    void UpdateOneUp();
    void ShowOrderLabels();
    // Opens the forms shop's search for `layout`'s stock.
    void OrderForm(FilerPaperLayout layout);
    // "Use this setting for all clients".
    void ApplyToAllClients();
    // Runs a handler of the page: a silent abort is dropped, another error
    // shown.
    void Guarded(const std::function<void()>& handler);

    TqlClient& window_;
    QWidget& page_;
    std::string formCode_;
    std::array<FilerPaperLayoutControls, kFilerPaperLayoutCount> layouts_;
    platform::ui::TDBCheckBox* cbSuppressInstructions_ = nullptr;
    QPushButton* bAllClients_ = nullptr;
};

} // namespace clients
