// The File menu of a form window as a pure function: from the return
// table's state, the window's busy flags, the record count, whether the
// table may be changed, the preferences and what the form has (a CFSP box,
// state lines), which File items show, which are enabled, their pictures
// (the main window's image list numbers) and hints, and the caption of the
// client item. The window applies the result each time the File menu opens
// and before a File shortcut is looked up; nothing here touches a widget.
//
// Any thread; no state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {

// The File items, in menu order.
enum class FileItem : uint8_t {
    Client,
    Customize,
    UserInformation,
    New,
    Save,
    Cancel,
    Locate,
    Delete,
    Import,
    Export,
    Backup,
    Restore,
    PrintForms,
    PrintSelectedRecord,
    PrintAndMail,
    Totals,
    ElectronicReporting,
    SimpleEFileInstructions,
    ControlReport,
    StateIncomeReport,
    RegisterListing,
    CFSPExceptionReport,
    MissingTINRegister,
    TINMatchingErrorRegister,
    Exit,
};
inline constexpr std::size_t kFileItemCount = static_cast<std::size_t>(FileItem::Exit) + 1;

// The return table's state as the menu sees it.
enum class FileTableState : uint8_t { Inactive, Browse, Edit, Insert, Other };

// What the form offers beyond every form's items.
struct FileMenuFeatures {
    // A CFSP box: "Customize..." (with computer-drawn forms) and "CFSP
    // Exception Report".
    bool cfspBox = false;
    // State lines: "State Income/Withholding Report".
    bool stateLines = false;
    // The TIN matching register: "TIN Matching Error Register".
    bool tinMatchingRegister = true;
};

struct FileMenuInput {
    FileTableState state = FileTableState::Inactive;
    // The busy flags that freeze the record commands.
    bool importing = false;
    bool updating = false;
    bool printing = false;
    int32_t recordCount = 0;
    // The table's CanModify (false for a form locked for the client).
    bool canModify = false;
    bool prefAutoInsert = false;
    bool prefConfirmDeletes = true;
    // "D" dot matrix, "G" computer-drawn forms, "L" laser.
    std::string_view printMethod = {};
    FileMenuFeatures features = {};
    // The active client's id, for the client item's caption.
    std::string_view clientId = {};
};

struct FileItemState {
    bool visible = true;
    bool enabled = true;
    // The picture of the main window's image list; -1: none.
    int image = -1;
    // The item's hint; empty: none.
    std::string hint;
};

struct FileMenuState {
    std::array<FileItemState, kFileItemCount> items{};
    // "Edit Filer " + the client id between double quotes.
    std::string clientCaption;

    const FileItemState& operator[](FileItem item) const { return items[static_cast<std::size_t>(item)]; }
    FileItemState& operator[](FileItem item) { return items[static_cast<std::size_t>(item)]; }
};

// The hints of the client item and of Delete.
inline constexpr std::string_view kFileClientHint = "Edit client information...";
inline constexpr std::string_view kFileDeleteConfirmedHint = "(with confirmation)";
inline constexpr std::string_view kFileDeleteUnconfirmedHint = "(without confirmation)";

// The File menu for `input`. Items the rules do not name are visible and
// enabled (the register commands, Simple EFile Instructions, Exit).
FileMenuState FileMenuRules(const FileMenuInput& input);

} // namespace formkit
