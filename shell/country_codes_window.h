// The country-codes window TqlCountryCodes ("FIPS Country Codes (2024)"):
// the countries and their codes from the data module's Country table, for
// foreign addresses, in the table's order. It lives for the whole run
// beside the main window (always on top, shown and hidden by the Help
// menu), at 75, 75; its grid (CodeListGrid, state_codes_window.h) moves to
// a typed letter.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"
#include "shell/state_codes_window.h"

#include <QDialog>

#include <array>
#include <string_view>

class QShowEvent;

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace shell {

class TqlCountryCodes : public QDialog {
public:
    static constexpr std::string_view kCaption = "FIPS Country Codes";
    static constexpr int kMinimumWidth = 283;
    static constexpr int kHeight = 420;
    static constexpr int kLeft = 75;
    static constexpr int kTop = 75;
    // Country and code; extra pixels go to code, country, code, ...
    static constexpr std::array<int, 2> kColumnWidths = {215, 40};
    static constexpr std::array<int, 2> kSpreadOrder = {1, 0};

    // Over `dm`'s Country table (null: an empty grid). `services` must
    // outlive the window.
    TqlCountryCodes(datamodel::TQLDM* dm, const platform::ui::Services& services, QWidget* parent = nullptr);
    ~TqlCountryCodes() override;
    TqlCountryCodes(const TqlCountryCodes&) = delete;
    TqlCountryCodes& operator=(const TqlCountryCodes&) = delete;

    CodeListGrid& CountryGrid() const noexcept { return *grid_; }

protected:
    // Reads the rows again and spreads the extra width over the columns.
    void showEvent(QShowEvent* event) override;

private:
    platform::ui::Services services_;
    CodeListGrid* grid_ = nullptr;
};

} // namespace shell
