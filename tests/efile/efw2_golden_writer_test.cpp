// The wage-file writer against what was worked out apart from it: filled
// from the inputs of the hand-worked golden file, it must write that file
// byte for byte; and the independent layout checker must pass every file
// it writes, after an append and after a removal too.
#include "efile/efw2_existing_file.h"
#include "efile/efw2_writer.h"
#include "platform/base/exception.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/efile/efw2_golden_inputs.h"
#include "tests/efile/efw2_layout_checker.h"
#include "tests/efile/scripted_filers_dialog.h"
#include "tests/efile/ssa_record_comparer.h"
#include "tests/efile/ssa_expected_edits.h"
#include "tests/platform/files/temp_dir.h"

#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <gtest/gtest.h>

namespace efile::efw2_golden_writer_test {
namespace {

using efile::testing::SsaCents;
using efile::testing::SsaRecord;
using efile::testing::SsaRecords;
using efile::testing::SsaValue;

// Where each input name lands in the writer.
using InputSetter = std::function<void(TMagW2Base&, const SsaValue&)>;

InputSetter TextInput(std::string TMagW2Base::*member) {
    return [member](TMagW2Base& writer, const SsaValue& value) { writer.*member = std::get<std::string>(value); };
}
InputSetter FlagInput(bool TMagW2Base::*member) {
    return [member](TMagW2Base& writer, const SsaValue& value) { writer.*member = std::get<bool>(value); };
}
InputSetter MoneyInput(Currency TMagW2Base::*member) {
    return [member](TMagW2Base& writer, const SsaValue& value) {
        writer.*member = Currency::FromCents(std::get<SsaCents>(value).cents);
    };
}
InputSetter RWInput(std::size_t index) {
    return [index](TMagW2Base& writer, const SsaValue& value) {
        writer.RWAmounts[index] = Currency::FromCents(std::get<SsaCents>(value).cents);
    };
}
InputSetter ROInput(std::size_t index) {
    return [index](TMagW2Base& writer, const SsaValue& value) {
        writer.ROAmounts[index] = Currency::FromCents(std::get<SsaCents>(value).cents);
    };
}

const std::map<std::string, InputSetter, std::less<>>& WriterInputs() {
    static const std::map<std::string, InputSetter, std::less<>> inputs = [] {
        std::map<std::string, InputSetter, std::less<>> map;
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
            map.emplace(name, TextInput(member));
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
            map.emplace(name, FlagInput(member));
        for (auto [name, member] : std::initializer_list<std::pair<const char*, Currency TMagW2Base::*>>{
                 {"ThirdPartyTaxWithheld", &TMagW2Base::ThirdPartyTaxWithheld},
                 {"StateUIWages", &TMagW2Base::StateUIWages},
                 {"StateUITaxableWages", &TMagW2Base::StateUITaxableWages},
                 {"StateWages", &TMagW2Base::StateWages},
                 {"StateTax", &TMagW2Base::StateTax},
                 {"LocalWages", &TMagW2Base::LocalWages},
                 {"LocalTax", &TMagW2Base::LocalTax},
             })
            map.emplace(name, MoneyInput(member));
        const char* const rw[] = {"Wages",  "FederalTax", "SSWages", "SSTax",  "MedicareWages", "MedicareTax",
                                  "SSTips", "DependentCare", "CodeC", "CodeD", "CodeE",         "CodeF",
                                  "CodeG",  "CodeH",      "CodeQ",   "CodeV",  "CodeW",         "CodeY",
                                  "CodeAA", "CodeBB",     "CodeDD",  "CodeFF", "Nonqual457",    "NonqualNot457"};
        static_assert(std::size(rw) == kRWAmountCount);
        for (std::size_t i = 0; i < kRWAmountCount; ++i) map.emplace(rw[i], RWInput(i));
        const char* const ro[] = {"AllocatedTips", "CodeA",  "CodeB",         "CodeM",        "CodeN",
                                  "CodeR",         "CodeS",  "CodeT",         "CodeZ",        "CodeEE",
                                  "CodeGG",        "CodeHH", "CodeII",        "PRWages",      "PRCommissions",
                                  "PRAllowances",  "PRTips", "PRTaxWithheld", "PRRetirement", "TerritoryWages",
                                  "TerritoryTax"};
        static_assert(std::size(ro) == kROAmountCount);
        for (std::size_t i = 0; i < kROAmountCount; ++i) map.emplace(ro[i], ROInput(i));
        return map;
    }();
    return inputs;
}

void FillInputs(TMagW2Base& writer, const SsaRecord& record) {
    for (const auto& [name, value] : record.values) {
        const auto found = WriterInputs().find(name);
        if (found == WriterInputs().end()) {
            ADD_FAILURE() << "no writer input named " << name;
            continue;
        }
        found->second(writer, value);
    }
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Efw2GoldenWriterTest : public ::testing::Test {
protected:
    // One run of the writer over `records` (a submitter, one employer with
    // its employees, the totals and the final record): each input record is
    // written by its write operation; the totals come from the writer.
    void Run(const SsaRecords& records) {
        TMagW2 writer(Efw2Services{.Dialogs = dialogs_, .MakeExistingFilersDialog = filers_.Factory()});
        writer.SetViewMode(false);
        writer.SetFileName(folder_.Path().string());
        ASSERT_TRUE(writer.Open());
        for (const SsaRecord& record : records) {
            if (record.type == "RW") {
                writer.RWAmounts.fill(Currency());
                writer.ROAmounts.fill(Currency());
            }
            FillInputs(writer, record);
            if (record.type == "RA") writer.WriteRARecord();
            else if (record.type == "RE") writer.WriteRERecord();
            else if (record.type == "RW") writer.WriteRWRecord();
            else if (record.type == "RO") writer.WriteRORecord();
            else if (record.type == "RS") writer.WriteRSRecord();
            else if (record.type == "RF") writer.WriteRFRecord();
        }
        writer.CloseFile();
    }

    std::string Output() const { return ReadAll(folder_.File(std::string(kEfw2FileName))); }

    void ExpectIntact(const std::string& bytes, const SsaRecords& expected) {
        EXPECT_EQ(efile::testing::SsaProblemsText(efile::testing::CheckEfw2File(bytes, expected)), "");
    }

    // A second employer: the golden one under another EIN and name, with
    // the golden employees.
    static SsaRecords SecondEmployerRun() {
        SsaRecords run = efile::testing::Efw2GoldenRecords();
        run[1].Text("EmployerEIN", "555443333").Text("EmployerName", "Second Street Bakery");
        return run;
    }

    platform::ui::ScriptedDialogs dialogs_;
    efile::testing::ScriptedFilersDialogs filers_;
    platform::testing::TempDir folder_;
};

TEST_F(Efw2GoldenWriterTest, TheGoldenInputsWriteTheHandWorkedFileByteForByte) {
    Run(efile::testing::Efw2GoldenRecords());
    const std::string written = Output();
    const std::string golden = ReadAll(efile::testing::Efw2GoldenPath().string());
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(written, golden);
    ExpectIntact(written, efile::testing::Efw2GoldenRecords());
}

TEST_F(Efw2GoldenWriterTest, AppendsAndRemovalsStayIntactUnderTheChecker) {
    const SsaRecords first = efile::testing::Efw2GoldenRecords();
    const SsaRecords second = SecondEmployerRun();
    Run(first);
    // The file holds one employer: the run is appended to it.
    filers_.Answers.push_back({kExistingFilersAppend, 0});
    Run(second);
    SsaRecords both = efile::testing::AppendSsaEmployer(first, second);
    ExpectIntact(Output(), both);
    // And again: one RA, one RF, three employers.
    filers_.Answers.push_back({kExistingFilersAppend, 0});
    Run(first);
    const SsaRecords three = efile::testing::AppendSsaEmployer(both, first);
    ExpectIntact(Output(), three);
    ASSERT_EQ(filers_.Showings.size(), 2U);
    EXPECT_EQ(filers_.Showings[1].Cells.size(), 2U);

    // Removing the second of the three in view mode leaves the first and
    // the third, under the checker.
    {
        TMagW2 viewer(Efw2Services{.Dialogs = dialogs_, .MakeExistingFilersDialog = filers_.Factory()});
        viewer.SetViewMode(true);
        viewer.SetFileName(folder_.Path().string());
        filers_.Answers.push_back({kExistingFilersCancel, 2});
        filers_.Answers.push_back({kExistingFilersCancel, 0});
        try {
            viewer.Open();
        } catch (const platform::EAbort&) {
        }
        viewer.CloseFile();
    }
    ExpectIntact(Output(), efile::testing::RemoveSsaEmployer(three, 2));
    EXPECT_EQ(efile::testing::SsaProblemsText(efile::testing::CheckEfw2Structure(Output())), "");
}

} // namespace
} // namespace efile::efw2_golden_writer_test
