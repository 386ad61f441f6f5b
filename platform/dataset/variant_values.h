// Reading a Variant as the value a field or parameter needs: text, integer,
// floating point, currency, date-time, boolean. Text follows the process's
// format settings; wide text is taken as Windows-1252. Null and empty read
// as a failure except for text (empty). Pure functions; any thread.
#pragma once

#include "platform/base/exception.h"
#include "platform/dataset/dataset_types.h"
#include "platform/datetime/date_time.h"
#include "platform/variant/variant.h"

#include <string>

namespace platform {

// The failure of a Variant conversion: "Invalid variant type conversion"
// for a value of the wrong kind (null, unsupported types), or the
// EConvertError of the text parser for text that is no number or date.
class EVariantError : public Exception {
public:
    EVariantError() : Exception("Invalid variant type conversion") {}
};

bool VarIsNullOrEmpty(const Variant& value);

// Text of the value: "" for null and empty, "True"/"False", numbers as
// FloatToStr / IntToStr / CurrToStr write them, dates as DateTimeToStr.
std::string VarToText(const Variant& value);
// Whole number: floats round half to even; text is parsed (StrToInt64,
// else StrToFloat); booleans give -1 / 0. Raises EVariantError for null.
int64_t VarToInt64(const Variant& value);
double VarToDouble(const Variant& value);
// Currency in ten-thousandths; floats are rounded to the nearest
// ten-thousandth through a scaled integer, text goes through StrToCurr.
TCurrency VarToCurrency(const Variant& value);
TDateTime VarToDateTime(const Variant& value);
// Booleans as they are; numbers: non-zero is true; text "True"/"False" in
// any case, else a number.
bool VarToBool(const Variant& value);

// A double amount rounded to the nearest ten-thousandth (Currency::FromDouble:
// exact halves to the even neighbour). Raises EInvalidOp for a NaN or an
// infinity and EOverflow beyond the currency range.
TCurrency DoubleToCurrency(double value);
// The double nearest to the amount.
double CurrencyToDouble(TCurrency value);

} // namespace platform
