// The check every import runs on a return it has filled, before posting
// it: each value through the rules its box holds it to in the window
// (box_value_rules.h). A value a box would not take refuses the return,
// and with it the whole import, whose transaction the caller rolls back
// (nothing of the file is stored).
//
// Any thread that owns the data set.
#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

struct FormDescription;

// An imported value a box of the form does not take. The message names
// where it came from (the line, the record), the box, the value and what
// the box expects.
class EImportValueRefused : public platform::Exception {
public:
    explicit EImportValueRefused(std::string message) : platform::Exception(std::move(message)) {}
};

// Checks the current row of `row` (being inserted or edited) against the
// boxes of `form` shown in the client tax year `taxYear` (0: in any year;
// FirstBoxValueFault). Returns when every box takes its value; otherwise
// drops the pending row and raises EImportValueRefused "<where>: box
// "<box>" takes <what it expects>, not "<value>"; nothing was imported".
void CheckImportedValues(const FormDescription& form, platform::TDataSet& row, std::string_view where,
                         int32_t taxYear = 0);

} // namespace formkit
