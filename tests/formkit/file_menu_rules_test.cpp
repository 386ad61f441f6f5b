// The File menu's rules of a form window, as a table of window states and
// the items each leaves enabled: an empty file, a locked form, the busy
// flags, editing and inserting, a closed table; the preferences that change
// pictures and hints; the items a form shows only when it has a CFSP box,
// state lines, TIN matching or computer-drawn forms; and the client item's caption.
#include "formkit/description/file_menu_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace formkit {
namespace {

using Items = std::set<FileItem>;

// The items whose enabling the rules decide (the others never change).
const std::vector<FileItem> kRuledItems = {
    FileItem::New,          FileItem::Save,           FileItem::Cancel,        FileItem::Locate,
    FileItem::Delete,       FileItem::Import,         FileItem::Restore,       FileItem::Export,
    FileItem::PrintForms,   FileItem::PrintSelectedRecord, FileItem::Totals,    FileItem::ElectronicReporting,
    FileItem::PrintAndMail, FileItem::Backup,         FileItem::ControlReport, FileItem::RegisterListing,
    FileItem::StateIncomeReport,
};

// Reduces a menu to the set of its enabled items, so one comparison catches both a missing and an
// extra item. Items absent from kRuledItems are not looked at: an item that comes under the rules
// has to be added there, or the table below will not notice it.
Items EnabledOf(const FileMenuState& menu) {
    Items enabled;
    for (const FileItem item : kRuledItems)
        if (menu[item].enabled) enabled.insert(item);
    return enabled;
}

// The common starting point of the tests: an open, unlocked table at rest with no busy flag set,
// from which each case changes what it is about. The third feature flag and both preferences keep
// their defaults; the tests below expect that default flag to show the TIN matching register.
FileMenuInput Browsing(int32_t records) {
    FileMenuInput input;
    input.state = FileTableState::Browse;
    input.recordCount = records;
    input.canModify = true;
    input.printMethod = "G";
    input.features = {true, true};
    input.clientId = "C001";
    return input;
}

// Every item that needs records and browse state.
const Items kRecordCommands = {FileItem::Locate,     FileItem::Export,     FileItem::PrintForms,
                               FileItem::PrintSelectedRecord, FileItem::Totals, FileItem::ElectronicReporting,
                               FileItem::PrintAndMail, FileItem::Backup};
// Expected in every row of the state table except the closed one, so neither an empty file, a
// lock, a busy flag nor an edit may switch these three off.
const Items kOpenTable = {FileItem::ControlReport, FileItem::RegisterListing, FileItem::StateIncomeReport};

// Merges the groups into one set, so a row can mix single items with the named groups, and an item
// that occurs in two groups counts once.
Items Join(std::initializer_list<Items> parts) {
    Items all;
    for (const Items& part : parts) all.insert(part.begin(), part.end());
    return all;
}

// With three records and nothing in the way, 15 of the 17 ruled items are enabled: New, Delete,
// Import and Restore, the eight record commands and the three reports. Save and Cancel are the two
// left out, as they need an edit or an insert.
TEST(FileMenuRulesTest, EachWindowStateEnablesItsItems) {
    struct Case {
        const char* name;
        FileMenuInput input;
        Items enabled;
    };
    // Takes the input by value and changes that copy, so each row names just its difference from
    // Browsing().
    const auto with = [](FileMenuInput input, auto change) {
        change(input);
        return input;
    };
    // A busy flag and a lock differ in what they take away: each busy flag removes New and Delete
    // and leaves 13 items, while a lock also removes Import and Restore and leaves 11. The three
    // flags get a row each, so a rule that forgets one of them fails under its own name.
    const Case cases[] = {
        {"browsing returns", Browsing(3),
         Join({{FileItem::New, FileItem::Delete, FileItem::Import, FileItem::Restore}, kRecordCommands, kOpenTable})},
        {"File is empty: New, Import and Restore, nothing that needs a return", Browsing(0),
         Join({{FileItem::New, FileItem::Import, FileItem::Restore}, kOpenTable})},
        {"a locked form: no New, Delete, Import or Restore",
         with(Browsing(3), [](FileMenuInput& in) { in.canModify = false; }), Join({kRecordCommands, kOpenTable})},
        {"importing: no New, and so no Delete",
         with(Browsing(3), [](FileMenuInput& in) { in.importing = true; }),
         Join({{FileItem::Import, FileItem::Restore}, kRecordCommands, kOpenTable})},
        {"updating", with(Browsing(3), [](FileMenuInput& in) { in.updating = true; }),
         Join({{FileItem::Import, FileItem::Restore}, kRecordCommands, kOpenTable})},
        {"printing", with(Browsing(3), [](FileMenuInput& in) { in.printing = true; }),
         Join({{FileItem::Import, FileItem::Restore}, kRecordCommands, kOpenTable})},
        {"editing: Save and Cancel, and the reports",
         with(Browsing(3), [](FileMenuInput& in) { in.state = FileTableState::Edit; }),
         Join({{FileItem::Save, FileItem::Cancel}, kOpenTable})},
        {"inserting into an empty file",
         with(Browsing(0), [](FileMenuInput& in) { in.state = FileTableState::Insert; }),
         Join({{FileItem::Save, FileItem::Cancel}, kOpenTable})},
        {"busy while editing: no Save, no Cancel", with(Browsing(3), [](FileMenuInput& in) {
             // Editing by itself would enable Save and Cancel; the busy flag on top takes both
             // away, which leaves the three reports.
             in.state = FileTableState::Edit;
             in.printing = true;
         }),
         kOpenTable},
        {"a closed table: nothing", with(Browsing(0), [](FileMenuInput& in) { in.state = FileTableState::Inactive; }),
         {}},
    };
    for (const Case& c : cases) {
        // All rows share the one expectation below, so the name is what tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EnabledOf(FileMenuRules(c.input)), c.enabled);
    }
}

TEST(FileMenuRulesTest, ItemsOutsideTheRulesStayEnabled) {
    // These states, with the import flag on top, leave the ruled items almost entirely disabled:
    // none for the closed table, the three reports for the edit. An item that stays enabled here
    // does not depend on state or busy flags.
    for (const FileTableState state : {FileTableState::Inactive, FileTableState::Edit}) {
        FileMenuInput input = Browsing(0);
        input.state = state;
        input.importing = true;
        const FileMenuState menu = FileMenuRules(input);
        // Visibility is checked as well, which works for CFSPExceptionReport because Browsing()
        // turns the CFSP feature on. UserInformation is not in the list, since a file with no
        // records hides it.
        for (const FileItem item : {FileItem::Client, FileItem::SimpleEFileInstructions, FileItem::MissingTINRegister,
                                    FileItem::TINMatchingErrorRegister, FileItem::CFSPExceptionReport, FileItem::Exit})
            EXPECT_TRUE(menu[item].enabled && menu[item].visible) << static_cast<int>(item);
    }
}

TEST(FileMenuRulesTest, PreferencesChooseThePicturesAndTheDeleteHint) {
    struct Case {
        bool autoInsert;
        bool confirmDeletes;
        int newImage;
        int deleteImage;
        const char* deleteHint;
    };
    // All four combinations are listed to show that the preferences do not affect each other:
    // auto-insert alone moves the picture of New between 1 and 50, and confirmation alone moves
    // the picture of Delete between 3 and 49 together with its hint.
    const Case cases[] = {
        {false, true, 1, 3, "(with confirmation)"},
        {true, true, 50, 3, "(with confirmation)"},
        {false, false, 1, 49, "(without confirmation)"},
        {true, false, 50, 49, "(without confirmation)"},
    };
    for (const Case& c : cases) {
        FileMenuInput input = Browsing(2);
        input.prefAutoInsert = c.autoInsert;
        input.prefConfirmDeletes = c.confirmDeletes;
        const FileMenuState menu = FileMenuRules(input);
        EXPECT_EQ(menu[FileItem::New].image, c.newImage);
        EXPECT_EQ(menu[FileItem::Delete].image, c.deleteImage);
        EXPECT_EQ(menu[FileItem::Delete].hint, c.deleteHint);
    }
}

TEST(FileMenuRulesTest, FixedPicturesOfTheItems) {
    const FileMenuState menu = FileMenuRules(Browsing(1));
    // New and Delete are absent because their pictures follow the preferences. PrintForms and
    // PrintSelectedRecord share picture 9, so a repeated number here is intended.
    const std::pair<FileItem, int> pictures[] = {
        {FileItem::Client, 0},        {FileItem::Locate, 2},          {FileItem::Totals, 4},
        {FileItem::Save, 5},          {FileItem::Cancel, 6},          {FileItem::Exit, 7},
        {FileItem::ElectronicReporting, 8}, {FileItem::PrintForms, 9}, {FileItem::PrintSelectedRecord, 9},
        {FileItem::ControlReport, 10}, {FileItem::Import, 31},        {FileItem::Export, 32},
        {FileItem::UserInformation, 44}, {FileItem::Customize, 51},   {FileItem::PrintAndMail, 53},
        {FileItem::Backup, -1},       {FileItem::RegisterListing, -1},
    };
    for (const auto& [item, image] : pictures) EXPECT_EQ(menu[item].image, image) << static_cast<int>(item);
}

// Checks visibility, which is separate from enabling: an item can be shown and still be disabled
// by the state rules above.
TEST(FileMenuRulesTest, WhatTheFormAndThePreferencesShow) {
    struct Case {
        const char* name;
        FileMenuFeatures features;
        const char* printMethod;
        int32_t records;
        bool customize, stateIncome, cfspException, userInformation, tinMatchingRegister;
    };
    // The two feature flags act separately, as the row with state lines but no CFSP shows: the
    // state report stays while the exception report goes. Customize is expected for print method
    // "G" and hidden for "L" and "D". The last row sets the third flag to false; the others omit
    // it and expect the register.
    const Case cases[] = {
        {"a form with CFSP and state lines, computer-drawn", {true, true}, "G", 1, true, true, true, true, true},
        {"laser forms: no Customize", {true, true}, "L", 1, false, true, true, true, true},
        {"dot matrix: no Customize", {true, true}, "D", 1, false, true, true, true, true},
        {"a form without CFSP or state lines", {false, false}, "G", 1, false, false, false, true, true},
        {"state lines without CFSP", {false, true}, "G", 1, false, true, false, true, true},
        {"an empty file: no User Information", {true, true}, "G", 0, true, true, true, false, true},
        {"a form without the TIN matching register", {false, false, false}, "G", 1, false, false, false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileMenuInput input = Browsing(c.records);
        input.features = c.features;
        input.printMethod = c.printMethod;
        const FileMenuState menu = FileMenuRules(input);
        EXPECT_EQ(menu[FileItem::Customize].visible, c.customize);
        EXPECT_EQ(menu[FileItem::StateIncomeReport].visible, c.stateIncome);
        EXPECT_EQ(menu[FileItem::CFSPExceptionReport].visible, c.cfspException);
        EXPECT_EQ(menu[FileItem::UserInformation].visible, c.userInformation);
        EXPECT_EQ(menu[FileItem::TINMatchingErrorRegister].visible, c.tinMatchingRegister);
    }
}

// The caption wraps the client id from the input in double quotes. The input has no records, so
// the item must not depend on the file having any.
TEST(FileMenuRulesTest, TheClientItemNamesTheActiveClient) {
    const FileMenuState menu = FileMenuRules(Browsing(0));
    EXPECT_EQ(menu.clientCaption, "Edit Filer \"C001\"");
    EXPECT_EQ(menu[FileItem::Client].hint, "Edit client information...");
}

} // namespace
} // namespace formkit
