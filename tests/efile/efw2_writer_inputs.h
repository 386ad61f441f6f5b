// The wage-file writer's input fields by the names the expected-record
// tables use (ssa_expected_records.h): FillEfw2WriterInputs sets every
// named value of a record on the writer, and reports a name the writer has
// no input for as a test failure. The tests that run the writer over the
// hand-worked golden inputs share it.
//
// Test-only; any thread.
#pragma once

#include "efile/efw2_writer.h"
#include "tests/efile/ssa_expected_records.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include <gtest/gtest.h>

namespace efile::testing {

// Where each input name lands in the writer.
using Efw2InputSetter = std::function<void(TMagW2Base&, const SsaValue&)>;

inline Efw2InputSetter Efw2TextInput(std::string TMagW2Base::*member) {
    return [member](TMagW2Base& writer, const SsaValue& value) { writer.*member = std::get<std::string>(value); };
}
inline Efw2InputSetter Efw2FlagInput(bool TMagW2Base::*member) {
    return [member](TMagW2Base& writer, const SsaValue& value) { writer.*member = std::get<bool>(value); };
}
inline Efw2InputSetter Efw2MoneyInput(Currency TMagW2Base::*member) {
    return [member](TMagW2Base& writer, const SsaValue& value) {
        writer.*member = Currency::FromCents(std::get<SsaCents>(value).cents);
    };
}
inline Efw2InputSetter Efw2RWInput(std::size_t index) {
    return [index](TMagW2Base& writer, const SsaValue& value) {
        writer.RWAmounts[index] = Currency::FromCents(std::get<SsaCents>(value).cents);
    };
}
inline Efw2InputSetter Efw2ROInput(std::size_t index) {
    return [index](TMagW2Base& writer, const SsaValue& value) {
        writer.ROAmounts[index] = Currency::FromCents(std::get<SsaCents>(value).cents);
    };
}

inline const std::map<std::string, Efw2InputSetter, std::less<>>& Efw2WriterInputs() {
    static const std::map<std::string, Efw2InputSetter, std::less<>> inputs = [] {
        std::map<std::string, Efw2InputSetter, std::less<>> map;
        for (auto [name, member] : std::initializer_list<std::pair<const char*, std::string TMagW2Base::*>>{
                 {"SubmitterEIN", &TMagW2Base::SubmitterEIN},
                 {"UserId", &TMagW2Base::UserId},
                 {"ResubWFID", &TMagW2Base::ResubWFID},
                 {"CompanyName", &TMagW2Base::CompanyName},
                 {"CompanyLocationAddress", &TMagW2Base::CompanyLocationAddress},
                 {"CompanyDeliveryAddress", &TMagW2Base::CompanyDeliveryAddress},
                 {"CompanyCity", &TMagW2Base::CompanyCity},
                 {"CompanyState", &TMagW2Base::CompanyState},
                 {"CompanyZip", &TMagW2Base::CompanyZip},
                 {"CompanyZipExt", &TMagW2Base::CompanyZipExt},
                 {"CompanyForeignState", &TMagW2Base::CompanyForeignState},
                 {"CompanyForeignPostalCode", &TMagW2Base::CompanyForeignPostalCode},
                 {"CompanyCountry", &TMagW2Base::CompanyCountry},
                 {"SubmitterName", &TMagW2Base::SubmitterName},
                 {"SubmitterLocationAddress", &TMagW2Base::SubmitterLocationAddress},
                 {"SubmitterDeliveryAddress", &TMagW2Base::SubmitterDeliveryAddress},
                 {"SubmitterCity", &TMagW2Base::SubmitterCity},
                 {"SubmitterState", &TMagW2Base::SubmitterState},
                 {"SubmitterZip", &TMagW2Base::SubmitterZip},
                 {"SubmitterZipExt", &TMagW2Base::SubmitterZipExt},
                 {"SubmitterForeignState", &TMagW2Base::SubmitterForeignState},
                 {"SubmitterForeignPostalCode", &TMagW2Base::SubmitterForeignPostalCode},
                 {"SubmitterCountry", &TMagW2Base::SubmitterCountry},
                 {"ContactName", &TMagW2Base::ContactName},
                 {"ContactPhone", &TMagW2Base::ContactPhone},
                 {"ContactPhoneExt", &TMagW2Base::ContactPhoneExt},
                 {"ContactEmail", &TMagW2Base::ContactEmail},
                 {"ContactFax", &TMagW2Base::ContactFax},
                 {"PreparerCode", &TMagW2Base::PreparerCode},
                 {"TaxYear", &TMagW2Base::TaxYear},
                 {"AgentIndicator", &TMagW2Base::AgentIndicator},
                 {"EmployerEIN", &TMagW2Base::EmployerEIN},
                 {"AgentEIN", &TMagW2Base::AgentEIN},
                 {"AgentForEIN", &TMagW2Base::AgentForEIN},
                 {"EstablishmentNumber", &TMagW2Base::EstablishmentNumber},
                 {"OtherEIN", &TMagW2Base::OtherEIN},
                 {"EmployerName", &TMagW2Base::EmployerName},
                 {"EmployerLocationAddress", &TMagW2Base::EmployerLocationAddress},
                 {"EmployerDeliveryAddress", &TMagW2Base::EmployerDeliveryAddress},
                 {"EmployerCity", &TMagW2Base::EmployerCity},
                 {"EmployerState", &TMagW2Base::EmployerState},
                 {"EmployerZip", &TMagW2Base::EmployerZip},
                 {"EmployerZipExt", &TMagW2Base::EmployerZipExt},
                 {"EmployerForeignState", &TMagW2Base::EmployerForeignState},
                 {"EmployerForeignPostalCode", &TMagW2Base::EmployerForeignPostalCode},
                 {"EmployerCountry", &TMagW2Base::EmployerCountry},
                 {"EmploymentCode", &TMagW2Base::EmploymentCode},
                 {"KindOfEmployer", &TMagW2Base::KindOfEmployer},
                 {"TaxJurisdiction", &TMagW2Base::TaxJurisdiction},
                 {"EmployerContactName", &TMagW2Base::EmployerContactName},
                 {"EmployerContactPhone", &TMagW2Base::EmployerContactPhone},
                 {"EmployerContactPhoneExt", &TMagW2Base::EmployerContactPhoneExt},
                 {"EmployerContactFax", &TMagW2Base::EmployerContactFax},
                 {"EmployerContactEmail", &TMagW2Base::EmployerContactEmail},
                 {"EmployeeSSN", &TMagW2Base::EmployeeSSN},
                 {"EmployeeFirstName", &TMagW2Base::EmployeeFirstName},
                 {"EmployeeMiddleName", &TMagW2Base::EmployeeMiddleName},
                 {"EmployeeLastName", &TMagW2Base::EmployeeLastName},
                 {"EmployeeSuffix", &TMagW2Base::EmployeeSuffix},
                 {"EmployeeLocationAddress", &TMagW2Base::EmployeeLocationAddress},
                 {"EmployeeDeliveryAddress", &TMagW2Base::EmployeeDeliveryAddress},
                 {"EmployeeCity", &TMagW2Base::EmployeeCity},
                 {"EmployeeState", &TMagW2Base::EmployeeState},
                 {"EmployeeZip", &TMagW2Base::EmployeeZip},
                 {"EmployeeZipExt", &TMagW2Base::EmployeeZipExt},
                 {"EmployeeForeignState", &TMagW2Base::EmployeeForeignState},
                 {"EmployeeForeignPostalCode", &TMagW2Base::EmployeeForeignPostalCode},
                 {"EmployeeCountry", &TMagW2Base::EmployeeCountry},
                 {"StateFIPS", &TMagW2Base::StateFIPS},
                 {"TaxingEntity", &TMagW2Base::TaxingEntity},
                 {"OptionalCode", &TMagW2Base::OptionalCode},
                 {"ReportingPeriod", &TMagW2Base::ReportingPeriod},
                 {"StateAccountNumber", &TMagW2Base::StateAccountNumber},
                 {"LocalName", &TMagW2Base::LocalName},
                 {"LocalTaxType", &TMagW2Base::LocalTaxType},
                 {"StateControlNumber", &TMagW2Base::StateControlNumber},
                 {"SupplementalData1", &TMagW2Base::SupplementalData1},
                 {"SupplementalData2", &TMagW2Base::SupplementalData2},
             })
            map.emplace(name, Efw2TextInput(member));
        for (auto [name, member] : std::initializer_list<std::pair<const char*, bool TMagW2Base::*>>{
                 {"Resubmission", &TMagW2Base::Resubmission},
                 {"CompanyForeign", &TMagW2Base::CompanyForeign},
                 {"SubmitterForeign", &TMagW2Base::SubmitterForeign},
                 {"TerminatingBusiness", &TMagW2Base::TerminatingBusiness},
                 {"EmployerForeign", &TMagW2Base::EmployerForeign},
                 {"ThirdPartySickPay", &TMagW2Base::ThirdPartySickPay},
                 {"EmployeeForeign", &TMagW2Base::EmployeeForeign},
                 {"StatutoryEmployee", &TMagW2Base::StatutoryEmployee},
                 {"RetirementPlan", &TMagW2Base::RetirementPlan},
                 {"ThirdPartySickPayEmployee", &TMagW2Base::ThirdPartySickPayEmployee},
             })
            map.emplace(name, Efw2FlagInput(member));
        for (auto [name, member] : std::initializer_list<std::pair<const char*, Currency TMagW2Base::*>>{
                 {"ThirdPartyTaxWithheld", &TMagW2Base::ThirdPartyTaxWithheld},
                 {"StateUIWages", &TMagW2Base::StateUIWages},
                 {"StateUITaxableWages", &TMagW2Base::StateUITaxableWages},
                 {"StateWages", &TMagW2Base::StateWages},
                 {"StateTax", &TMagW2Base::StateTax},
                 {"LocalWages", &TMagW2Base::LocalWages},
                 {"LocalTax", &TMagW2Base::LocalTax},
             })
            map.emplace(name, Efw2MoneyInput(member));
        const char* const rw[] = {"Wages",  "FederalTax", "SSWages", "SSTax",  "MedicareWages", "MedicareTax",
                                  "SSTips", "DependentCare", "CodeC", "CodeD", "CodeE",         "CodeF",
                                  "CodeG",  "CodeH",      "CodeQ",   "CodeV",  "CodeW",         "CodeY",
                                  "CodeAA", "CodeBB",     "CodeDD",  "CodeFF", "Nonqual457",    "NonqualNot457"};
        static_assert(std::size(rw) == kRWAmountCount);
        for (std::size_t i = 0; i < kRWAmountCount; ++i) map.emplace(rw[i], Efw2RWInput(i));
        const char* const ro[] = {"AllocatedTips", "CodeA",  "CodeB",         "CodeM",        "CodeN",
                                  "CodeR",         "CodeS",  "CodeT",         "CodeZ",        "CodeEE",
                                  "CodeGG",        "CodeHH", "CodeII",        "PRWages",      "PRCommissions",
                                  "PRAllowances",  "PRTips", "PRTaxWithheld", "PRRetirement", "TerritoryWages",
                                  "TerritoryTax"};
        static_assert(std::size(ro) == kROAmountCount);
        for (std::size_t i = 0; i < kROAmountCount; ++i) map.emplace(ro[i], Efw2ROInput(i));
        return map;
    }();
    return inputs;
}

inline void FillEfw2WriterInputs(TMagW2Base& writer, const SsaRecord& record) {
    for (const auto& [name, value] : record.values) {
        const auto found = Efw2WriterInputs().find(name);
        if (found == Efw2WriterInputs().end()) {
            ADD_FAILURE() << "no writer input named " << name;
            continue;
        }
        found->second(writer, value);
    }
}

} // namespace efile::testing
