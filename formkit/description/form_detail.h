// The detail rows of a master/detail form: a return that owns rows of a
// second table (the covered individuals of a return), shown in a grid under
// the form. The description says where the rows live and how they join
// their return; the shared window, its record commands, Kill, the per-form
// backup and restore, the import of another client's returns and the roll
// forward read it (detail_rows.h, detail_grid.h), so that no form names
// its detail table anywhere else.
//
// The link: every return gets at insert a key of its own in `masterKey`
// (a GUID text of 32 hexadecimal digits, TTaxChild::NewRecordGuid), never
// changed afterwards; each of its detail rows carries the same text in
// `link`. Record numbers are never links.
//
// Constant data; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace formkit {

struct RequiredText;
class DetailHooks;
class RecordView;

// A column of the detail grid: the detail table's field, the column's
// title and its width in characters.
struct DetailColumn {
    std::string_view field = {};
    std::string_view title = {};
    uint8_t width = 10;
    // A column computed from the row: the grid adds `field` to the detail
    // table as a calculated text of `size` characters holding what
    // `calculate` gives; nullptr: a column of the table.
    std::string (*calculate)(const RecordView& row) = nullptr;
    uint8_t size = 0;
    // With `calculate`: the column's text while the window truncates
    // taxpayer ids (TaxChildFields::TruncateTINs); nullptr: `calculate`.
    std::string (*calculateTruncated)(const RecordView& row) = nullptr;
};

// A box of the detail record dialog: the detail table's field, its
// caption (with the accelerator that moves the focus to it, "&SSN"), its
// width in characters and what it takes.
enum class DetailEntry : uint8_t {
    // Any text, in upper case.
    Upper,
    // Digits only, up to the field's size.
    Digits,
    // A date as "MM/DD/YYYY".
    Date,
    // A check box.
    Flag,
};
struct DetailDialogField {
    std::string_view field = {};
    std::string_view caption = {};
    uint8_t width = 10;
    DetailEntry entry = DetailEntry::Upper;
};

// An item of the detail rows' Order By submenu: its caption, object name
// and the detail index it sets.
struct DetailOrder {
    std::string_view caption = {};
    std::string_view name = {};
    std::string_view index = {};
};

struct DetailBlock {
    // What one row is called ("covered individual"): the grid's delete
    // asks about "this " + noun.
    std::string_view rowNoun = {};
    // The detail table's prefix; the table is the prefix + the client id.
    std::string_view tablePrefix = {};
    // The detail's column holding its return's key, and the return's key
    // column (a GUID text given at insert).
    std::string_view link = {};
    std::string_view masterKey = {};
    // The detail index whose first field is `link` (the grid's order when
    // the window opens for the first time; afterwards the order last
    // chosen, kept under the window's class name + "D").
    std::string_view index = {};
    // The Order By submenu of the rows (its caption, "Covered
    // Individuals"): each item sets a detail index whose first field is
    // `link`; no caption: no submenu.
    std::string_view orderByCaption = {};
    std::span<const DetailOrder> orderBy = {};
    // The grid's columns, left to right.
    std::span<const DetailColumn> columns = {};
    // The record dialog that adds, edits and deletes the rows, one row at
    // a time, under its caption ("Covered Individuals"); with its boxes
    // the grid only shows the rows and its "&Manage" button (or a double
    // click on the grid) opens the dialog. Without boxes the rows are
    // typed into the grid itself.
    std::string_view dialogCaption = {};
    std::span<const DetailDialogField> dialogFields = {};
    // The texts a detail row must hold when it is posted from the grid.
    std::span<const RequiredText> required = {};
    // The extension of the detail backup beside the returns' backup
    // ("5CD"); every block names one (the start check fails on none).
    std::string_view backupExtension = {};

    // ---- The rows' own start values, normalising and checks
    // (form_hooks.h); nullptr: none beyond the required texts.
    const DetailHooks* hooks = nullptr;
    // The columns a roll forward leaves at a new row's values when the
    // user starts the new year empty ("Initialize for a new calendar
    // year."): the months of coverage.
    std::span<const std::string_view> rollForwardAmounts = {};
    // The columns a roll forward carries from a prior-year row beside the
    // link (empty: every stored column), and those of them it carries
    // upper-cased.
    std::span<const std::string_view> rollForwardCarried = {};
    std::span<const std::string_view> rollForwardUpperCased = {};
};

} // namespace formkit
