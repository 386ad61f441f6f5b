// TrptS: the 1099-S control report. A page header of the title and the
// client only; a two-line column header; seven rows per return (markers,
// the trimmed name and address block with the foreign transferor's mark
// before its first line, "Account # " and the account, the e-mail, the
// taxpayer ID with the W-9 date, the closing date, the gross proceeds and
// the buyer's part of the real estate tax, "[ X ]" for box 4, the four
// description lines and the foreign transferor's note), a silver bar
// between returns, and the totals of both amounts over the returns that
// are not void with the number of transferors, the TIN hash, the sort
// subtitle and the filer's TIN, once, after the last return.
//
// Texts are Windows-1252: the mark is the superscript one, byte 185.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string_view>

namespace forms::acs {

class TrptS final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-S Control Report";
    static constexpr std::string_view kTotalCaption = "Total transferors recorded:";
    static constexpr std::string_view kNameSubtitle = "Sorted by Transferor Name";
    static constexpr std::string_view kForeignMark = "\xB9 ";
    static constexpr std::string_view kForeignNote = "\xB9 Transferor is a foreign person";
    static constexpr std::string_view kBox4 = "[ X ]";
    static constexpr std::string_view kAccountCaption = "Account # ";
    static constexpr std::string_view kFilerTinCaption = "Filer's TIN ";

    explicit TrptS(const formkit::ControlReportSources& sources);
};

// The 1099-S description's control report.
std::unique_ptr<formkit::ControlReport> MakeSControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::acs
