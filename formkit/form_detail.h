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
#include <string_view>

namespace formkit {

struct RequiredText;
class DetailHooks;

// A column of the detail grid: the detail table's field, the column's
// title and its width in characters.
struct DetailColumn {
    std::string_view field = {};
    std::string_view title = {};
    uint8_t width = 10;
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
    // The detail index whose first field is `link` (the grid's order).
    std::string_view index = {};
    // The grid's columns, left to right.
    std::span<const DetailColumn> columns = {};
    // The texts a detail row must hold when it is posted from the grid.
    std::span<const RequiredText> required = {};
    // The extension of the detail backup beside the returns' backup
    // ("5CD"); every block names one (the start check fails on none).
    std::string_view backupExtension = {};

    // ---- The rows' own start values, normalising and checks
    // (form_hooks.h); nullptr: none beyond the required texts.
    const DetailHooks* hooks = nullptr;
};

} // namespace formkit
