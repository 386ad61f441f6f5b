// The control report of a return dated by its event (the 1099-A's
// acquisition, the 1099-C's cancellation, the 1099-CAP's sale): the page
// header's client line "TIN " + the client's TIN, the address lines
// trimmed, the form's own name subtitle, and the header row every such
// report starts with: "Name" over the marker column, "Name and Address"
// centred in blanks over the address, "Taxpayer ID" and the date's head.
#pragma once

#include "formkit/reports/control_report.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {

// Where a dated return's heads stand (points inside the margins) and how
// they read.
struct DatedReturnHeads {
    // The blanks either side of "Name and Address" and the head's width
    // from the address column's left edge.
    std::size_t addressBlanks = 0;
    double addressWidth = 0;
    // The date's head, its blanks included.
    std::string_view date = {};
    double dateLeft = 0;
    double dateWidth = 0;
};

class DatedReturnControlReport : public ControlReport {
protected:
    // ControlReport's common part with the dated return's texts and heads;
    // the form adds its own heads after these.
    DatedReturnControlReport(const ControlReportSources& sources, std::string title,
                             std::vector<std::string> totalled, double headerHeight, std::string_view nameSubtitle,
                             const RowColumns& columns, const DatedReturnHeads& heads)
        : ControlReport(sources, std::move(title), std::move(totalled), headerHeight) {
        SetNameSubtitle(nameSubtitle);
        SetClientTinPrefix("TIN ");
        TrimAddressLines();
        const std::string blanks(heads.addressBlanks, ' ');
        report::ReportBand& header = ColumnHeaderBand();
        header.Elements.push_back(HeaderLabel("lbName", "Name", kMarkerLeft, kMarkerWidth));
        header.Elements.push_back(
            HeaderLabel("lbNameAndAddress", blanks + "Name and Address" + blanks, kAddressLeft, heads.addressWidth));
        header.Elements.push_back(HeaderLabel("lbTaxpayerID", "Taxpayer ID", columns.TinLeft, columns.TinWidth));
        header.Elements.push_back(HeaderLabel("lbDate", heads.date, heads.dateLeft, heads.dateWidth));
    }
};

} // namespace formkit
