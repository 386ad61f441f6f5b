// ExistingFilersDialog: what the electronic-file writers ask of the window
// that lists the filers (payers or employers) an existing file already
// holds, before a run appends another one or, in view mode, to remove one.
// The writer fills the rows, the caption and the total, may switch on the
// "already on file" notice, sets the mode and shows it; then it reads the
// result and the filer the user chose to remove. The form windows' layer
// implements it with a Qt window; tests script it.
//
// One user-interface thread. A dialog serves one showing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace efile {

// One filer of the file, as its row shows it.
struct ExistingFilerRow {
    std::string Name;       // "==> " + name for the filer of the current run
    std::string Tin;
    std::string Cfsp;       // "X" for a combined federal/state filer
    std::string Year;
    std::string Form;       // "1099-NEC", ...
    std::string Recipients; // the count of payees (employees)
    std::string CorrectedG; // "X" when it has corrected (G) returns
    std::string CorrectedC; // "X" when it has corrected (C) returns
};

// One column of the list: its caption, width in pixels and whether its
// cells are centred. The window starts with the payer columns of the IRS
// file; the SSA wage files set their own.
struct ExistingFilersColumn {
    std::string_view Caption;
    int32_t Width = 0;
    bool Centred = false;
};

// The window's answers.
inline constexpr int32_t kExistingFilersAppend = 1;
inline constexpr int32_t kExistingFilersCancel = 2;
// SetMode's value of the view mode: no Append, a remove button.
inline constexpr int32_t kExistingFilersViewMode = 1;

class ExistingFilersDialog {
public:
    virtual ~ExistingFilersDialog() = default;

    // The caption: the file's name (full path).
    virtual void SetCaption(std::string_view caption) = 0;
    // The total label, e.g. "Total filers: 3".
    virtual void SetTotalText(std::string_view text) = 0;
    virtual void AddRow(const ExistingFilerRow& row) = 0;
    // Replaces the list's columns (before any row is added).
    virtual void SetColumns(std::span<const ExistingFilersColumn> columns) = 0;
    // Adds a row of the columns set by SetColumns, one text per column.
    virtual void AddCells(std::span<const std::string> cells) = 0;
    // Scrolls row `index` (0-based) into view, selects and focuses it.
    virtual void SelectRow(int32_t index) = 0;
    // Shows the blinking "already on file" notice: Append stays disabled
    // until the user has read it.
    virtual void ShowFilerOnFile() = 0;
    // 0: append mode; kExistingFilersViewMode: view mode.
    virtual void SetMode(int32_t mode) = 0;
    // Shows the window modally: kExistingFilersAppend or
    // kExistingFilersCancel (close, cancel, or a remove).
    virtual int32_t ShowModal() = 0;
    // The 1-based index of the filer the user chose to remove; 0 = none.
    virtual int32_t SelectedIndex() const = 0;
};

// Makes the window for one showing.
using ExistingFilersDialogFactory = std::function<std::unique_ptr<ExistingFilersDialog>()>;

} // namespace efile
