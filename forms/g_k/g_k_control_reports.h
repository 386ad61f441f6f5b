// TrptG and TrptK: the 1099-G and 1099-K control reports. Each return
// prints its markers, its name and address block, its taxpayer ID column
// and its amounts (1099-G: boxes 1 to 9 in four columns with the year of
// box 2 and the state lines; 1099-K: box 1a, box 4 and the count of
// transactions beside the twelve months and the state taxes, the merchant
// category code, the kind of transactions and the PSE the payments came
// through); the summary prints the totals of every amount over the returns
// that are not void, the number of returns and the hash of their TINs
// (1099-K also the total of the transactions and the filer's default PSE).
// The 1099-K header names the filer's role after its TIN.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace forms::g_k {

class TrptG final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-G Control Report";
    explicit TrptG(const formkit::ControlReportSources& sources);
};

class TrptK final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-K Control Report";
    explicit TrptK(const formkit::ControlReportSources& sources);

    // The sum of the transaction counts of the last generation's returns
    // that are not void.
    int64_t TransactionTotal() const { return Total("NumTrx") / kCountScale; }

private:
    // A count column is summed as the shared totals sum money: scaled by
    // ten thousand.
    static constexpr int64_t kCountScale = 10000;

    // The client's role and default PSE, read as the report starts.
    struct KClient {
        bool pse = false;
        bool epf = false;
        bool tpp = false;
        std::string name;
        std::string telephone;
        std::string pseName;
        std::string psePhone;
    };
    void ReadClient();
    std::string PseLine(report::ReportContext& context) const;

    zod::TZODTable& clientTable_;
    std::string activeClient_;
    KClient client_;
};

// The descriptions' control reports.
std::unique_ptr<formkit::ControlReport> MakeGControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> MakeKControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::g_k
