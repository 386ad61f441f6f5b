// File > "Export Covered Individuals..." of the 1095-B and 1095-C windows:
// the covered individuals of the current return, or of every return of
// the client, written to a comma-separated file named
//   RA<tax year>_<client>_<form>[_<LASTNAME>_<counter, 6 digits>]_CI.CSV
// in a folder the user picks. The first line holds the column titles,
// each in double quotes; every further line a record number and the
// covered individual's name, SSN, birth date and months, each in double
// quotes, except the months: X for a month covered, nothing for one not.
//
// The options dialog "Covered Individuals Export Options" asks which rows
// go (employees' or responsible individuals' wording by the form).
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/description/form_hooks.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace forms::aca {

inline constexpr std::string_view kNoCoveredIndividuals = "There are no additional covered individuals recorded";
inline constexpr std::string_view kExportSuccessful = "Export successful";

// The return whose rows alone are exported: its last name and counter.
struct CoveredExportReturn {
    std::string LastName;
    int64_t Counter = 0;
};

// The export file's name (no folder).
std::string CoveredIndividualsExportName(std::string_view clientId, std::string_view formName,
                                         const std::optional<CoveredExportReturn>& selected);

// The file's text for the rows of the year database's table `detailTable`
// whose RGuid is `rguid` (all of them when std::nullopt), in the order of
// the table's IX_GUID index; lines end CR LF.
std::string CoveredIndividualsCsv(const std::string& detailTable, const std::optional<std::string>& rguid);

// "Covered Individuals Export Options".
class TfmExportCoveredIndividuals final : public QDialog {
public:
    static constexpr std::string_view kObjectName = "fmExportCoveredIndividuals";
    static constexpr int kSelected = 0;
    static constexpr int kAll = 1;

    TfmExportCoveredIndividuals(platform::ui::Dialogs& dialogs, std::string exportFolder, QWidget* parent);

    void SetFormName(std::string_view formName);
    void SetSelectedName(std::string_view name);
    void SetSelectedCount(int32_t count);
    void SetTotalCount(int32_t count);

    // The item chosen (-1: none) and the folder picked by OK.
    int ItemIndex() const;
    const std::string& Folder() const noexcept { return folder_; }

    QRadioButton& Item(int index) const { return index == kSelected ? *selectedItem_ : *allItem_; }
    QPushButton& OkButton() const noexcept { return *ok_; }
    QLabel& SelectedNameLabel() const noexcept { return *selectedName_; }

private:
    void OkClicked();

    platform::ui::Dialogs& dialogs_;
    std::string exportFolder_;
    std::string folder_;
    QLabel* selectedCaption_ = nullptr;
    QLabel* selectedName_ = nullptr;
    QLabel* selectedCount_ = nullptr;
    QLabel* allCaption_ = nullptr;
    QLabel* totalCount_ = nullptr;
    QRadioButton* selectedItem_ = nullptr;
    QRadioButton* allItem_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The command (the window's File item).
void ExportCoveredIndividuals(const formkit::FormCommandContext& context);

} // namespace forms::aca
