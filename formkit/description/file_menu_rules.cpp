// The File menu's rules of a form window (see file_menu_rules.h).
#include "formkit/description/file_menu_rules.h"

#include <string>

namespace formkit {
namespace {

// The pictures of the items that always show the same one.
struct FileMenuImage {
    FileItem item;
    int image;
};
// Items left out keep the default -1, no picture, except New and Delete, whose pictures
// FileMenuRules picks by the preferences.
constexpr FileMenuImage kFileMenuImages[] = {
    {FileItem::Client, 0},         {FileItem::Customize, 51},      {FileItem::UserInformation, 44},
    {FileItem::Locate, 2},         {FileItem::Totals, 4},          {FileItem::Save, 5},
    {FileItem::Cancel, 6},         {FileItem::Exit, 7},            {FileItem::ElectronicReporting, 8},
    {FileItem::PrintForms, 9},     {FileItem::PrintSelectedRecord, 9}, {FileItem::ControlReport, 10},
    {FileItem::Import, 31},        {FileItem::Export, 32},         {FileItem::PrintAndMail, 53},
};

} // namespace

// Starts from the defaults, where every item is visible and enabled, and writes only what differs.
// An item that gets no rule here therefore stays usable.
FileMenuState FileMenuRules(const FileMenuInput& input) {
    FileMenuState menu;
    for (const FileMenuImage& picture : kFileMenuImages) menu[picture.item].image = picture.image;

    const bool browsing = input.state == FileTableState::Browse;
    // FileTableState::Other is neither browsing nor editing but still counts as open below, so it
    // leaves the report items enabled and the record commands disabled.
    const bool editing = input.state == FileTableState::Edit || input.state == FileTableState::Insert;
    const bool busy = input.importing || input.updating || input.printing;
    const bool records = input.recordCount > 0;
    const bool open = input.state != FileTableState::Inactive;

    menu.clientCaption = "Edit Filer \"" + std::string(input.clientId) + "\"";
    menu[FileItem::Client].hint = std::string(kFileClientHint);

    // Both conditions are needed: a form with a CFSP box still hides the item when another print
    // method is chosen.
    menu[FileItem::Customize].visible = input.features.cfspBox && input.printMethod == "G";
    menu[FileItem::UserInformation].visible = records;

    // The reference stays valid because the items are a fixed array; the Delete rule below reads
    // it again, so New must be settled first.
    FileItemState& newItem = menu[FileItem::New];
    newItem.enabled = browsing && !busy && input.canModify;
    newItem.image = input.prefAutoInsert ? 50 : 1;

    menu[FileItem::Save].enabled = editing && !busy;
    menu[FileItem::Cancel].enabled = editing && !busy;
    menu[FileItem::Locate].enabled = browsing && records;

    FileItemState& deleteItem = menu[FileItem::Delete];
    // Delete builds on New's conditions and also needs a record: with a record count of 0, New can
    // be enabled while Delete is not.
    deleteItem.enabled = newItem.enabled && records && input.canModify;
    deleteItem.hint = std::string(input.prefConfirmDeletes ? kFileDeleteConfirmedHint : kFileDeleteUnconfirmedHint);
    deleteItem.image = input.prefConfirmDeletes ? 3 : 49;

    // No record is required, so an empty table can be filled by either command.
    menu[FileItem::Import].enabled = browsing && input.canModify;
    menu[FileItem::Restore].enabled = browsing && input.canModify;
    // These items do not ask for `canModify`, so a locked table with records can still be printed,
    // exported and backed up.
    for (const FileItem item : {FileItem::Export, FileItem::PrintForms, FileItem::PrintSelectedRecord,
                                FileItem::Totals, FileItem::ElectronicReporting, FileItem::PrintAndMail,
                                FileItem::Backup})
        menu[item].enabled = browsing && records;

    // An open table is enough here, even one that is empty or in the middle of an edit.
    menu[FileItem::ControlReport].enabled = open;
    menu[FileItem::RegisterListing].enabled = open;
    FileItemState& stateIncome = menu[FileItem::StateIncomeReport];
    stateIncome.visible = input.features.stateLines;
    stateIncome.enabled = open;
    // Only the visibility is set; when shown, the item keeps its default of enabled.
    menu[FileItem::CFSPExceptionReport].visible = input.features.cfspBox;
    menu[FileItem::TINMatchingErrorRegister].visible = input.features.tinMatchingRegister;
    return menu;
}

} // namespace formkit
