// How the RIRIDE import benchmarks start the IRS FIRE file they read back:
// the transmitter and one payer (the T and A records) in `folder`, then
// the payee address and TIN type every B record of theirs shares, so that
// each benchmark sets only its payees' own fields. Aborts on nothing: the
// writer reports through the benchmark's scripted dialogs.
#pragma once

#include "efile/fire_writer.h"
#include "quillory/tax_year.h"

#include <string>
#include <string_view>

namespace qy_bench {

struct BenchFirePayer {
    std::string_view tin;
    std::string_view name;
    // A payer of the combined federal/state program (K records follow).
    bool combinedFederalState = false;
};

inline void BeginBenchFireFile(efile::TMagBase& writer, const std::string& folder, const BenchFirePayer& payer) {
    writer.SetFileName(folder);
    writer.Open();
    writer.PaymentYear = std::string(quillory::kTaxYear);
    writer.TransmitterTIN = "123456789";
    writer.TransmitterControlCode = "12ABC";
    writer.TransmitterName = "TAX TRANSMITTER INC";
    writer.PayerPaymentYear = std::string(quillory::kTaxYear);
    writer.PayerTIN = std::string(payer.tin);
    writer.PayerName1 = std::string(payer.name);
    writer.CompanyZip = "45402";
    writer.PayerZip = "43215";
    writer.CombinedFederalState = payer.combinedFederalState;
    writer.WriteARecord();
    writer.PayeePaymentYear = std::string(quillory::kTaxYear);
    writer.PayeeTINType = "SSN";
    writer.PayeeAddress = "12 OAK AVE";
    writer.PayeeCity = "AKRON";
    writer.PayeeState = "OH";
    writer.PayeeZip = "443011234";
}

} // namespace qy_bench
