// The fields the range selection dialog offers: what one entry of a
// form's list is (its caption and the column of the form's return table it
// stands for) and the entries that mean the same column on every form. Each
// form's list, in the order the dialog shows it, is the form's own
// (FormWindowChoices::rangeFields of its description). Every list opens
// with "ID Number" (Counter), which the dialog adds itself; a form's list
// holds what follows it. Constant data; any thread.
#pragma once

#include <cstdint>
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

// Entries that mean the same column on every form.
inline constexpr RangeField kRangeAccount{"Account Number", "Account"};
inline constexpr RangeField kRangeTin{"Taxpayer ID", "TIN"};
inline constexpr RangeField kRangeNameControl{"Name Control", "NameControl"};
inline constexpr RangeField kRangeApartment{"Apartment Number", "Apartment"};
inline constexpr RangeField kRangeCity{"City", "City"};
inline constexpr RangeField kRangeState{"State", "State"};
inline constexpr RangeField kRangeZip{"Zip Code", "Zip"};
inline constexpr RangeField kRangeCfsp{"CFSP Reporting State", "CFSP"};
inline constexpr RangeField kRangeState1{"Reporting State #1", "State1"};
inline constexpr RangeField kRangeState2{"Reporting State #2", "State2"};
inline constexpr RangeField kRangeEmail{"Email Address", "Email"};
inline constexpr RangeField kRangeCreated{"Date Created", "CreateDay"};
inline constexpr RangeField kRangeUpdated{"Date Updated", "UpdateDay"};
inline constexpr RangeField kRangeTinResult{"TIN Response Code", "BulkTinResult"};

// The recipient's first name line under the form's own caption.
constexpr RangeField RangeName1(std::string_view caption) { return {caption, "Name1"}; }

// The caption of `field` as the list shows it.
std::string_view RangeFieldCaption(const RangeField& field);

} // namespace formkit
