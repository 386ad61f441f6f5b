// The submitter and employer both wage-file benches write: the fields the
// W-2 window sets once per run, before the RA and RE records.
#pragma once

#include "efile/efw2_writer.h"

namespace qy_bench {

// Everything but the employer's city, state and ZIP, which each bench
// chooses for its state.
inline void SetEfw2BenchSubmitter(efile::TMagW2Base& writer) {
    writer.SubmitterEIN = "123456789";
    writer.UserId = "AB12CD34";
    writer.CompanyName = "PAYROLL OFFICE LLC";
    writer.CompanyDeliveryAddress = "1 MAIN ST";
    writer.CompanyCity = "DAYTON";
    writer.CompanyState = "OH";
    writer.CompanyZip = "45402";
    writer.SubmitterName = writer.CompanyName;
    writer.ContactName = "PAT DOE";
    writer.ContactPhone = "9375551234";
    writer.TaxYear = "2024";
    writer.EmployerEIN = "987654321";
    writer.EmployerName = "ACME WIDGETS";
    writer.EmployerDeliveryAddress = "200 ELM ST";
    writer.EmploymentCode = "R";
    writer.KindOfEmployer = "N";
}

} // namespace qy_bench
