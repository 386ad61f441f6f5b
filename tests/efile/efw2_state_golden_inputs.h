// The inputs of the hand-worked state wage files
// tests/efile/fixtures/efw2_states/<state>/W2REPORT.TXT (worked out by
// fixtures/efw2_states/make_efw2_state_golden.py's field lists): the
// submitter, employer and two employees of efw2_golden_inputs.h (Ann
// Carter; Bob Diaz Jr with an RO record), each with a line of the file's
// state. One entry per record the file holds; a record a state leaves out
// is not listed, so a state line that follows no RW record carries its
// employee's inputs itself, and an RV record the inputs taken from the
// last state line (StateFIPS, LastStateAccount). Box 14 amounts are named
// Box14<label>, the box 14 "PP#" text Box14PrivatePlan.
// CheckEfw2File(state, file, Efw2StateGoldenRecords(state)) must pass
// each file.
//
// Test-only; any thread.
#pragma once

#include "tests/efile/efw2_golden_inputs.h"
#include "tests/efile/ssa_expected_records.h"
#include "tests/efile/ssa_layout_table.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace efile::testing {

inline std::filesystem::path Efw2StateGoldenPath(std::string_view state) {
    return SsaTestSourceDir() / "fixtures/efw2_states" / std::string(state) / "W2REPORT.TXT";
}

// The states with a golden file, in the order they were worked out.
inline std::vector<std::string> Efw2StateGoldenStates() { return {"AL", "CO", "NJ", "KS", "IN", "PA", "MD"}; }

inline SsaRecord Efw2StateGoldenAnn() { return Efw2GoldenRecords()[2]; }
inline SsaRecord Efw2StateGoldenBob() { return Efw2GoldenRecords()[3]; }
inline SsaRecord Efw2StateGoldenBobRo() { return Efw2GoldenRecords()[4]; }

// A state line that carries its employee's inputs (for a file without RW
// records) and the employer's.
inline SsaRecord Efw2StateLineWith(SsaRecord line, const SsaRecord& employee, const SsaRecord& employer) {
    for (const SsaRecord* from : {&employee, &employer})
        for (const auto& [name, value] : from->values) line.values.emplace(name, value);
    return line;
}

inline SsaRecord Efw2StateLine(std::string fips, std::string account, std::int64_t wages, std::int64_t tax) {
    return SsaRecord("RS")
        .Text("StateFIPS", std::move(fips))
        .Text("TaxingEntity", "")
        .Text("OptionalCode", "")
        .Text("ReportingPeriod", "")
        .Money("StateUIWages", 0)
        .Money("StateUITaxableWages", 0)
        .Text("StateAccountNumber", std::move(account))
        .Money("StateWages", wages)
        .Money("StateTax", tax)
        .Text("LocalName", "")
        .Text("LocalTaxType", "")
        .Money("LocalWages", 0)
        .Money("LocalTax", 0)
        .Text("StateControlNumber", "")
        .Text("SupplementalData1", "")
        .Text("SupplementalData2", "");
}

inline SsaRecords Efw2StateGoldenAL() {
    const SsaRecord employer = Efw2GoldenEmployer();
    return {
        Efw2StateLineWith(Efw2StateLine("01", "123456", 5000000, 180000), Efw2StateGoldenAnn(), employer),
        Efw2StateLineWith(Efw2StateLine("01", "123456", 3200050, 95000), Efw2StateGoldenBob(), employer),
    };
}

inline SsaRecords Efw2StateGoldenCO() {
    SsaRecord submitter = Efw2GoldenSubmitter();
    submitter.Text("UserId", "AB12");
    SsaRecord employer = Efw2GoldenEmployer();
    employer.Text("EstablishmentNumber", "12");
    return {
        submitter,
        employer,
        // 123.50 of state tax is written as 124 dollars, 3200.49 as 3200.
        Efw2StateLineWith(Efw2StateLine("08", "12345678", 5000000, 12350), Efw2StateGoldenAnn(), employer),
        Efw2StateLineWith(Efw2StateLine("08", "12345678", 3200050, 320049), Efw2StateGoldenBob(), employer),
        SsaRecord("RF"),
    };
}

inline SsaRecords Efw2StateGoldenNJ() {
    return {
        Efw2GoldenSubmitter(),
        Efw2GoldenEmployer(),
        Efw2StateGoldenAnn(),
        // No box 14 "PP#" line and no private plan number.
        Efw2StateLine("34", "12-345678", 5000000, 150000)
            .Text("NJPrivatePlanNumber", "")
            .Money("NJFamilyLeaveAmount", 4321)
            .Text("Box14PrivatePlan", "")
            .Money("Box14UI/HC/WF", 12345)
            .Money("Box14DI", 6789),
        Efw2StateGoldenBob(),
        Efw2StateGoldenBobRo(),
        Efw2StateLine("34", "12-345678", 3200050, 95000)
            .Text("NJPrivatePlanNumber", "NJPP-77")
            .Money("NJFamilyLeaveAmount", 0)
            .Text("Box14PrivatePlan", "8899")
            .Money("Box14UI/HC/WF", 0)
            .Money("Box14DI", 0),
        SsaRecord("RT"),
        SsaRecord("RU"),
        SsaRecord("RF"),
    };
}

// Bob's Kansas line (local wages and tax only) is dropped:
// Efw2StateGoldenKSDroppedLine() is the line the file does not hold.
inline SsaRecord Efw2StateGoldenKSDroppedLine() {
    return Efw2StateLine("20", "987654321F01", 0, 0)
        .Text("LocalName", "Wichita")
        .Text("LocalTaxType", "C")
        .Money("LocalWages", 3200050)
        .Money("LocalTax", 64001)
        .Money("Box14KPER", 0);
}

inline SsaRecords Efw2StateGoldenKS() {
    return {
        Efw2GoldenSubmitter(),
        Efw2GoldenEmployer(),
        Efw2StateGoldenAnn(),
        Efw2StateLine("20", "987654321F01", 5000000, 200000).Money("Box14KPER", 15000),
        Efw2StateGoldenBob(),
        Efw2StateGoldenBobRo(),
        SsaRecord("RT"),
        SsaRecord("RU"),
        SsaRecord("RF"),
    };
}

inline SsaRecords Efw2StateGoldenIN() {
    return {
        Efw2GoldenSubmitter(),
        Efw2GoldenEmployer(),
        Efw2StateGoldenAnn(),
        Efw2StateLine("18", "0012345678901", 5000000, 161500)
            .Text("LocalName", "Marion 49")
            .Text("LocalTaxType", "C")
            .Money("LocalWages", 5000000)
            .Money("LocalTax", 101000),
        Efw2StateGoldenBob(),
        Efw2StateGoldenBobRo(),
        // Local wages and tax only: kept in an Indiana file.
        Efw2StateLine("18", "0012345678901", 0, 0)
            .Text("LocalName", "Hamilton 29")
            .Text("LocalTaxType", "C")
            .Money("LocalWages", 3200050)
            .Money("LocalTax", 64001),
        SsaRecord("RT"),
        SsaRecord("RU"),
        SsaRecord("RV").Text("StateFIPS", "18"),
        SsaRecord("RF"),
    };
}

inline SsaRecords Efw2StateGoldenPA() {
    SsaRecord employer = Efw2GoldenEmployer();
    // The first RE record is rewritten at the end with the last account.
    employer.Text("LastStateAccount", "7654321");
    return {
        Efw2GoldenSubmitter(),
        employer,
        Efw2StateLineWith(Efw2StateLine("42", "1234567", 5000000, 153500), Efw2StateGoldenAnn(), employer),
        Efw2StateLineWith(Efw2StateLine("42", "7654321", 3200050, 98242), Efw2StateGoldenBob(), employer),
        SsaRecord("RV").Text("StateFIPS", "42").Text("LastStateAccount", "7654321"),
        SsaRecord("RF"),
    };
}

// The values the Maryland MW508 dialog passes to the RV record, with an
// overpayment: tax paid 6000.00 over 5590.01 withheld, 100.00 credited.
inline SsaRecord Efw2StateGoldenMdReconciliation() {
    return SsaRecord("RV")
        .Text("StateFIPS", "24")
        .Text("LastStateAccount", "7000002")
        .Money("MW506Total", 0)
        .Money("TaxPaid", 600000)
        .Money("TaxExemptCredit", 0)
        .Money("AmountDue", 0)
        .Money("Overpayment", 40999)
        .Money("CreditAmount", 10000)
        .Money("RefundAmount", 30999)
        .Text("RepresentativeName", "Lee Smith")
        .Text("RepresentativeTitle", "Payroll Manager")
        .Text("DateSubmitted", "20250115")
        .Text("RepresentativePhone", "6145550100")
        .Flag("CompleteFiling", true)
        .Text("NAICSCode", "541211");
}

inline SsaRecords Efw2StateGoldenMD() {
    SsaRecord employer = Efw2GoldenEmployer();
    // Run on 2025-01-15 at 14:30:25; the first RE record is rewritten at the
    // end with the last account.
    employer.Text("RunDate", "20250115").Text("RunTime", "14302500").Text("LastStateAccount", "7000002");
    SsaRecord ann = Efw2StateLine("24", "7000001", 5000000, 250000).Money("LocalTax", 150000);
    ann.Money("Box14WHAL", 1275);
    SsaRecord bob = Efw2StateLine("24", "7000002", 3200050, 95000).Money("LocalTax", 64001);
    bob.Money("Box14WHAL", 12340);
    return {
        Efw2GoldenSubmitter(),
        employer,
        Efw2StateLineWith(ann, Efw2StateGoldenAnn(), employer),
        Efw2StateLineWith(bob, Efw2StateGoldenBob(), employer),
        Efw2StateGoldenMdReconciliation(),
    };
}

inline SsaRecords Efw2StateGoldenRecords(std::string_view state) {
    if (state == "AL") return Efw2StateGoldenAL();
    if (state == "CO") return Efw2StateGoldenCO();
    if (state == "NJ") return Efw2StateGoldenNJ();
    if (state == "KS") return Efw2StateGoldenKS();
    if (state == "IN") return Efw2StateGoldenIN();
    if (state == "PA") return Efw2StateGoldenPA();
    if (state == "MD") return Efw2StateGoldenMD();
    throw std::invalid_argument("no state golden inputs for " + std::string(state));
}

} // namespace efile::testing
