// FieldElementText, SystemDataText and the clock texts of report elements.
#include "report/element_text.h"

#include "platform/base/currency.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"
#include "report/number_mask.h"
#include "report/report_error.h"

namespace report {

std::string FieldElementText(const platform::TField& field, std::string_view mask) {
    if (mask.empty()) return field.DisplayText();
    if (field.IsNull()) return {};
    switch (field.DataType()) {
    case platform::ftSmallint:
    case platform::ftInteger:
    case platform::ftWord:
    case platform::ftAutoInc:
    case platform::ftLargeint: return FormatNumberMask(mask, DecimalNumber::FromInteger(field.AsLargeInt()));
    case platform::ftCurrency:
    case platform::ftBCD:
    case platform::ftFMTBcd:
        return FormatNumberMask(mask,
                                DecimalNumber::FromCurrency(platform::Currency::FromScaled(field.AsCurrency())));
    case platform::ftFloat: return FormatNumberMask(mask, DecimalNumber::FromDouble(field.AsFloat()));
    case platform::ftDate:
    case platform::ftTime:
    case platform::ftDateTime:
    case platform::ftTimeStamp: return platform::FormatDateTime(mask, field.AsDateTime());
    default: return field.DisplayText();
    }
}

std::string SystemDataText(std::string_view what, const SystemDataValues& values) {
    using platform::AnsiSameText;
    if (AnsiSameText(what, "PageNumber")) return platform::IntToStr(values.PageNumber);
    if (AnsiSameText(what, "Date")) return values.Date;
    if (AnsiSameText(what, "Time")) return values.Time;
    if (AnsiSameText(what, "DateTime")) return values.Date + " " + values.Time;
    if (AnsiSameText(what, "ReportTitle")) return values.Title;
    if (AnsiSameText(what, "DetailNo")) return platform::IntToStr(values.DetailNumber);
    throw EReportError(platform::Format("Unknown system data '%s'", what));
}

std::string ClockDateText() { return platform::FormatDateTime("mm/dd/yyyy", platform::Now()); }

std::string ClockTimeText() { return platform::FormatDateTime("hh:nn:ss ampm", platform::Now()); }

} // namespace report
