// The fields the range selection dialog offers per form: for each form name
// the captions of its list and the columns of the form's return table they
// stand for, in the order of the list. Every list opens with "ID Number"
// (Counter), which the dialog adds itself; the lists here hold what
// follows it. Constant data; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

struct RangeField {
    // The caption the list shows; empty when CaptionResource names it.
    std::string_view Caption;
    // The column of the return table.
    std::string_view FieldName;
    // A number of the string table (datamodel::LoadStr) that holds the
    // caption; 0 when Caption holds it.
    int32_t CaptionResource = 0;
};

// The entry every list begins with.
inline constexpr RangeField kRangeIdNumber{"ID Number", "Counter"};

// The entries after "ID Number" for the form named `formName` ("1099-NEC",
// "W-2G", "1095-B" ...; compared case-sensitively); empty for a name that
// has no list.
std::span<const RangeField> RangeFieldsOf(std::string_view formName);

// The caption of `field` as the list shows it.
std::string_view RangeFieldCaption(const RangeField& field);

// The form names that have a list, in no particular order.
std::span<const std::string_view> RangeFieldForms();

} // namespace formkit
