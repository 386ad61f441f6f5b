// The state-codes window TqlStateInformation ("CFSP/FIPS Codes (2024)"):
// the states and territories with their two-letter code, name, combined
// federal/state filing code and FIPS code, from the data module's States
// table ordered by name. It lives for the whole run beside the main window
// (always on top, shown and hidden by the Help menu) and remembers its
// place and whether it was showing in the settings section "StateInfo",
// which the main window writes with the "Windows" preferences from
// WindowState().
//
// Also here: CodeListGrid, the read-only grid the state window and the
// country-codes window (country_codes_window.h) share: type-ahead on the
// table's current index and the spreading of a wider window's extra pixels
// over the columns.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"
#include "platform/widgets/data_set_table_model.h"
#include "shell/preferences/preferences_storage.h"

#include <QDialog>
#include <QTableView>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QKeyEvent;
class QShowEvent;

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace zod {
class TZODTable;
} // namespace zod

namespace shell {

// The widths of columns that start at `widths` when `extra` pixels are
// handed out one at a time to the columns of `order`, round robin (the
// order's first column gets the first pixel). No extra pixels (zero or
// less) or an empty order: the widths as they are.
std::vector<int> SpreadColumnWidths(std::span<const int> widths, int extra, std::span<const int> order);

// A code window's caption: `caption` + " (" + the tax year + ")", the year
// being the last four characters of the year database's alias.
std::string CodeWindowCaption(std::string_view caption);

// CodeListGrid: a read-only grid over a table of codes, whole rows
// selected. Its rows are the table's records in the table's order; the
// grid's current row and the table's record move together. A letter typed
// into it (A to Z, either case) moves the table to the nearest key at or
// after the upper-case letter on the table's current index; other keys
// are the grid's own.
class CodeListGrid : public QTableView {
public:
    // `table` (borrowed; it must outlive the grid) may be null: the grid
    // stays empty. `widths` are the columns' pixel widths, remembered;
    // `spreadOrder` the columns that take extra pixels, in turn. Errors of
    // the table are shown through `dialogs`.
    CodeListGrid(zod::TZODTable* table, std::vector<platform::ui::TDataSetColumn> columns, std::vector<int> widths,
                 std::vector<int> spreadOrder, platform::ui::Dialogs& dialogs, QWidget* parent);
    ~CodeListGrid() override;
    CodeListGrid(const CodeListGrid&) = delete;
    CodeListGrid& operator=(const CodeListGrid&) = delete;

    // Reads the rows again (none while the table is closed) and shows the
    // table's record as the current row.
    void Reload();
    // The remembered widths with `extra` pixels spread over the columns
    // (SpreadColumnWidths).
    void SpreadColumns(int extra);
    // The type-ahead of one letter; any other character does nothing.
    void SearchLetter(char letter);

    const std::vector<int>& RememberedWidths() const noexcept { return widths_; }
    // The rows shown; nullptr for a grid without a table.
    platform::ui::TDataSetTableModel* Model() const noexcept { return model_.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowCurrentRow();
    void RowChanged(int row);

    zod::TZODTable* table_;
    platform::ui::Dialogs& dialogs_;
    std::vector<int> widths_;
    std::vector<int> spreadOrder_;
    std::unique_ptr<platform::ui::TDataSetTableModel> model_;
    bool followingTable_ = false;
};

class TqlStateInformation : public QDialog {
public:
    static constexpr std::string_view kCaption = "CFSP/FIPS Codes";
    static constexpr std::string_view kSettingsSection = "StateInfo";
    static constexpr std::string_view kNameIndex = "IX_NAME";
    static constexpr int kMinimumWidth = 303;
    static constexpr int kHeight = 420;
    // A remembered place that would put the window off the screen is
    // replaced by this one.
    static constexpr int kOffScreenReplacement = 10;
    // State, name, CF/SF and FIPS; extra pixels go to name, CF/SF, FIPS,
    // state, name, ...
    static constexpr std::array<int, 4> kColumnWidths = {41, 150, 41, 41};
    static constexpr std::array<int, 4> kSpreadOrder = {1, 2, 3, 0};

    // Over `dm`'s States table (null: an empty grid), whose index becomes
    // IX_NAME. Takes its place from "StateInfo" "Left" and "Top" of the
    // settings (centred on services.screen when missing; a place off the
    // screen becomes 10) and shows itself when "Visible" was set. Settings
    // that cannot be read leave the defaults. `services` must outlive the
    // window.
    TqlStateInformation(datamodel::TQLDM* dm, const platform::ui::Services& services, QWidget* parent = nullptr);
    ~TqlStateInformation() override;
    TqlStateInformation(const TqlStateInformation&) = delete;
    TqlStateInformation& operator=(const TqlStateInformation&) = delete;

    // The place and visibility the main window saves.
    StateCodesWindowState WindowState() const;

    CodeListGrid& StateGrid() const noexcept { return *grid_; }

protected:
    // Reads the rows again and spreads the extra width over the columns.
    void showEvent(QShowEvent* event) override;

private:
    void RestorePlace();

    platform::ui::Services services_;
    CodeListGrid* grid_ = nullptr;
};

} // namespace shell
