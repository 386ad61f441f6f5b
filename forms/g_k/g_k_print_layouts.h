// How the 1099-G and 1099-K print on computer-drawn sheets: three 1099-G
// forms or two 1099-K forms a sheet, their instructions and pressure-seal
// panels, the column of their box on the 1096; and the form-image tokens
// each form fills.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/printing/form_sheet_layout.h"

namespace forms::g_k {

extern const formkit::FormSheetLayout kGSheet;
extern const formkit::FormSheetLayout kKSheet;

using formkit::TokenFormat;

// The 1099-G boxes: amounts in the 8-digit picture, box 3's year as
// stored, box 8's check box, the state lines, and the unnumbered box with
// its title, both printed only when it holds an amount. The 1099-K's
// tokens and the ID place are not the 1099-G's: an image holding them
// shows them as written.
inline constexpr formkit::Token kGTokens[] = {
    {"~1", "Box1", TokenFormat::Amount},
    {"~2", "Box2", TokenFormat::Amount},
    {"~3", "Box3", TokenFormat::Text},
    {"~4", "Box4", TokenFormat::Amount},
    {"~5", "Box5", TokenFormat::Amount},
    {"~6", "Box6", TokenFormat::Amount},
    {"~7", "Box7", TokenFormat::Amount},
    {"~8", "Box8", TokenFormat::CheckBox},
    {"~9", "Box9", TokenFormat::Amount},
    {"~10A1", "State1", TokenFormat::Text},
    {"~10B1", "PayerState1Number", TokenFormat::Text},
    {"~11.1", "State1Tax", TokenFormat::Amount},
    {"~10A2", "State2", TokenFormat::Text},
    {"~10B2", "PayerState2Number", TokenFormat::Text},
    {"~11.2", "State2Tax", TokenFormat::Amount},
    {"~BLANKTITLE", "BlankBox", TokenFormat::TitleIfAny, "INTEREST INCOME"},
    {"~BLANK", "BlankBox", TokenFormat::AmountIfAny},
    {"~ID", {}, TokenFormat::AsWritten},
    {"~THISFORM", {}, TokenFormat::AsWritten},
};

// The 1099-K boxes: the filer's role and the PSE from the client (the
// hooks), the kind of transactions, the gross amounts in the 9-digit
// picture, the count of transactions (empty for none), the months and the
// state lines.
inline constexpr formkit::Token kKTokens[] = {
    {"~P", {}, TokenFormat::Hook},
    {"~E", {}, TokenFormat::Hook},
    {"~PSENAME", {}, TokenFormat::Hook},
    {"~PSEPHONE", {}, TokenFormat::Hook},
    {"~PC", "TypePC", TokenFormat::CheckBox},
    {"~TP", "TypeTP", TokenFormat::CheckBox},
    {"~1A", "Gross", TokenFormat::Amount9},
    {"~1B", "CardNotPresent", TokenFormat::Amount9},
    {"~2", "MCC", TokenFormat::Text},
    {"~3", "NumTrx", TokenFormat::Count},
    {"~4", "Federal", TokenFormat::Amount},
    {"~5A", "Jan", TokenFormat::Amount},
    {"~5B", "Feb", TokenFormat::Amount},
    {"~5C", "Mar", TokenFormat::Amount},
    {"~5D", "Apr", TokenFormat::Amount},
    {"~5E", "May", TokenFormat::Amount},
    {"~5F", "Jun", TokenFormat::Amount},
    {"~5G", "Jul", TokenFormat::Amount},
    {"~5H", "Aug", TokenFormat::Amount},
    {"~5I", "Sep", TokenFormat::Amount},
    {"~5J", "Oct", TokenFormat::Amount},
    {"~5K", "Nov", TokenFormat::Amount},
    {"~5L", "Dec", TokenFormat::Amount},
    {"~6A", "State1", TokenFormat::Text},
    {"~7A", "PayerState1Number", TokenFormat::Text},
    {"~8A", "State1Tax", TokenFormat::Amount},
    {"~6B", "State2", TokenFormat::Text},
    {"~7B", "PayerState2Number", TokenFormat::Text},
    {"~8B", "State2Tax", TokenFormat::Amount},
    {"~THISFORM", {}, TokenFormat::AsWritten},
};


} // namespace forms::g_k
