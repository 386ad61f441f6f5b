// The frame the 1099-A, 1099-C and 1099-S windows share: the filer's block
// and TIN, the record's TIN, name and address boxes on the rows of the
// 1099 frame, the account line without CFSP or second-TIN boxes, the
// e-mail line, and the OMB box beside the form's own boxes.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "forms/common/recipient_boxes.h"

#include <array>
#include <string_view>

namespace forms::acs {

using formkit::Box;
using enum formkit::BoxKind;
using namespace forms::common;

// The rows of the three windows: those of the 1099 frame.
inline constexpr auto& kAcsRows = kMiscNecRows;
inline constexpr uint16_t kAcsWidth = kMiscNecWidth;
inline constexpr uint16_t kAcsHeight = kMiscNecHeight;

// The OMB box in the right column of the first three rows.
inline constexpr Box kAcsOmbBox{.caption = "", .kind = Omb, .at = {0, 3, kRightColumnB, kRightColumnWidth},
                                .tabStop = false, .releasable = false};

// The left half of a window whose filer is captioned `filerCaption`
// ("LENDER'S ...") with the hint `filerHint` on its memo ("Click here to
// edit LENDER information|"), whose record is captioned `tinCaption` and
// `nameCaption` ("BORROWER'S ..."), the account box captioned
// `accountCaption`: filer, TIN row, name, street, city line, account
// line.
constexpr std::array<Box, 15> AcsRecipientBoxes(std::string_view filerCaption, std::string_view filerHint,
                                               std::string_view filerTinCaption, std::string_view tinCaption,
                                               std::string_view nameCaption, std::string_view accountCaption) {
    Box filer = kPayerBox;
    filer.caption = filerCaption;
    filer.hint = filerHint;
    Box filerTin = kPayerTinBox;
    filerTin.caption = filerTinCaption;
    Box tin = kTinBox;
    tin.caption = tinCaption;
    Box name = kNameBox;
    name.caption = nameCaption;
    return {filer,
            filerTin,
            kTinTypeBox,
            tin,
            name,
            kNameControlBox,
            kStreetBox,
            kApartmentBox,
            kCityBox,
            kStateBox,
            kZipBox,
            kZipExtBox,
            Box{.caption = accountCaption, .field = "Account", .kind = Code, .at = {7, 1, 0, 178}, .help = 194,
                .hint = kAccountHint},
            kForeignBox,
            kDeliveryPointBox};
}

// A date box of the form: MM/DD/YYYY, its calendar from the year before
// the program's, the latest date December 31 of the year after it.
constexpr Box AcsDateBox(std::string_view caption, std::string_view field, formkit::Cell at) {
    return {.caption = caption, .field = field, .kind = Date, .at = at, .releasable = false, .firstYearBack = 1,
            .latest = formkit::LatestDate::EndOfNextYear};
}

// The required texts of the post, as on every 1099.
inline constexpr auto& kAcsRequired = kMiscNecRequired;

} // namespace forms::acs
