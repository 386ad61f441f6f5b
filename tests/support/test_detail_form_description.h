// A master/detail form described by the tests alone: each return (an
// employee of the registry's form type 33, whose return table has detail
// rows in a second table) owns covered individuals, shown in the grid under
// the form. The form window's tests run it for the detail rows' grid and
// for what the window's commands do to the rows: delete, Kill, backup and
// restore, the import of another client's returns and the roll forward.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

#include <string_view>

namespace qytest {

inline constexpr int kTestDetailFormType = 33;
// The tables of client `ACME` the form runs on.
inline constexpr std::string_view kTestDetailMasterPrefix = "T5CM";
inline constexpr std::string_view kTestDetailRowsPrefix = "T5CD";

extern const formkit::FormDescription kTestDetailFormDescription;
// The same form whose returns' key is the column "CorrectedRecordID".
extern const formkit::FormDescription kTestDetailFormKeyedByRecordId;

} // namespace qytest
