// A form printed through a PCL laser printer, as constant data: where each
// value of a return goes on a sheet of two forms and on a 4-up sheet, and
// where the values of the transmittal go on its page (form_item.h). The
// places are PCL cursor places: the column in tenths of an inch from the
// left, the row in PCL rows (1/6 inch on a sheet of two forms and on the
// transmittal page, 1/8 inch on the 4-up sheet), fractions allowed. The
// PCL job (pcl_form_job.h) prints a return by walking the items in order.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_item.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

// One kind of sheet: the items of one form and how the forms lie on it.
struct PclSheet {
    std::span<const FormItem> items = {};
    // Forms on one sheet, one under the other, `slotRows` apart.
    uint8_t formsPerSheet = 2;
    float slotRows = 33;
    // The same return printed `across` times `down` on the sheet, each
    // print `acrossColumns` right of and `downRows` below the one before
    // (the 4-up sheet); 1 by 1 prints it once.
    uint8_t across = 1;
    uint8_t down = 1;
    float acrossColumns = 0;
    float downRows = 0;
    // The page set-up and font of the 4-up sheet (8 lines per inch, the
    // compressed font) in place of the two-form sheet's.
    bool fourUp = false;
};

struct PclForm {
    // Copies A to 2, and the 4-up copy.
    PclSheet forms = {};
    PclSheet fourUp = {};
    // The transmittal's page; its values are read from the totals record.
    std::span<const FormItem> transmittal = {};
    // The filer's tax jurisdictions (the first letter of MMREFTaxCode)
    // the PCL path refuses: "PCL: " + kPclJurisdictionRefused.
    std::string_view refusedJurisdictions = {};
    // The transmittal's name in the run's texts and job title ("W-3"), and
    // the form name whose row of the print offsets moves its page ("W3").
    std::string_view transmittalName = {};
    std::string_view transmittalOffsets = {};
};

inline constexpr std::string_view kPclRefusalPrefix = "PCL: ";
inline constexpr std::string_view kPclJurisdictionRefused = "Employer's tax jurisdiction is not supported";

} // namespace formkit
