// TTaxChild's menus (see tax_child.h): the window's File, Order By,
// Security and Tools menus, which stand in the main window's menu bar
// while the window is the active form window, and the services their
// commands run on. The window owns the menus (Qt parent); this struct only
// names them and keeps the command services.
//
// Items are found by the object names the program uses ("muMainFileNew",
// "muMainToolsVerify" ...). The File menu applies FileMenuRules each time
// it opens and before one of the window's shortcuts is looked up, so a
// shortcut runs only what the open menu would offer. Items whose command
// the program does not have yet stay disabled (the forms' own imports and
// the pending Tools items).
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/description/file_menu_rules.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QObject;

namespace formkit {

struct FormMenuItem;

class FormPasswords;
class IndicatorCommands;
class IndicatorWindow;

// The object name of each File item, in FileItem order.
inline constexpr std::array<std::string_view, kFileItemCount> kFileItemNames = {
    "muMainFileClient",
    "muMainFileCustomize",
    "muMainFileUserInformation",
    "muMainFileNew",
    "muMainFileSaveChanges",
    "muMainFileCancelChanges",
    "muMainFileLocate",
    "muMainFileDelete",
    "muMainFileImport",
    "muMainFileExport",
    "muMainFileBackup",
    "muMainFileRestore",
    "muMainFilePrintForms",
    "muMainFilePrintSelectedRecord",
    "muMainFilePrintandMail",
    "muMainFileTotals",
    "muMainFileMagMedia",
    "muMainFileSimpleEFileInstructions",
    "muMainFilePrintControl",
    "muMainFileStateWage",
    "muMainFileRegisterListing",
    "muMainFileCFSPExceptionReport",
    "muMainFileMissingTINReport",
    "muMainFileTINErrorReport",
    "muMainFileExit",
};

struct TaxChildMenus {
    TaxChildMenus();
    ~TaxChildMenus();
    TaxChildMenus(const TaxChildMenus&) = delete;
    TaxChildMenus& operator=(const TaxChildMenus&) = delete;

    // The menus in menu-bar order: File, Order By, Security, Tools.
    std::array<QMenu*, 4> Bar() const { return {File, OrderBy, Security, Tools}; }
    QAction* FileAction(FileItem item) const { return FileItems[static_cast<std::size_t>(item)]; }

    QMenu* File = nullptr;
    QMenu* Import = nullptr;
    QMenu* OrderBy = nullptr;
    QMenu* Security = nullptr;
    QMenu* Tools = nullptr;
    std::array<QAction*, kFileItemCount> FileItems{};
    // Import's items, all pending.
    std::vector<QAction*> ImportItems;
    // Order By's items; each carries its index name (property "indexName").
    std::vector<QAction*> OrderByItems;
    // The detail rows' orders (form_detail.h), in their submenu.
    std::vector<QAction*> DetailOrderItems;
    QAction* SetPassword = nullptr;
    QAction* ClearPassword = nullptr;
    // Tools items that run a bulk indicator command (property
    // "indicatorCommand"), and the rest by name.
    std::vector<QAction*> IndicatorItems;
    std::vector<QAction*> ToolItems;
    // The form's own items (FormHooks::MenuItems), in the hooks' order.
    std::vector<QAction*> OwnItems;

    // The services of the Security and Tools commands, made when first
    // used.
    std::unique_ptr<FormPasswords> Passwords;
    std::unique_ptr<IndicatorWindow> IndicatorHost;
    std::unique_ptr<IndicatorCommands> Indicators;
    // The context of the menus' connections to the main window and the
    // parent of their key filter: it goes with this struct, before the
    // window's widgets, so nothing reaches a window half destroyed.
    std::unique_ptr<QObject> Guard;
    // Every item of the form's own (FormHooks::MenuItems) with its action
    // and the action of the submenu that holds it (nullptr: a top item);
    // a submenu's item comes before its children.
    struct OwnEntry {
        const FormMenuItem* item = nullptr;
        QAction* action = nullptr;
        QAction* parent = nullptr;
    };
    std::vector<OwnEntry> OwnEntries;
};

} // namespace formkit
