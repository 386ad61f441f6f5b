// What the W-2c corrections writer tests share: the writer's services (a
// scripted error box, a recording main window, a scripted existing-filers
// window), a private output folder, a submitter, employer and employee
// filled as a W-2c run would, and the written file read back as records.
#pragma once

#include "datamodel/main_window_services.h"
#include "efile/efw2c_writer.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/efile/scripted_filers_dialog.h"
#include "tests/platform/files/temp_dir.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace efile::w2c_testing {

// The characters of `record` at the 1-based `position`.
inline std::string W2cFieldAt(std::string_view record, std::size_t position, std::size_t width) {
    if (position < 1 || position > record.size()) return {};
    return std::string(record.substr(position - 1, width));
}

inline W2cAmount W2cDollars(int64_t origCents, int64_t correctCents) {
    return {Currency::FromCents(origCents), Currency::FromCents(correctCents)};
}

// The submitter of every test file.
inline void FillW2cTestSubmitter(TMagW2C& writer) {
    writer.SubmitterEIN = "123456789";
    writer.UserId = "AB12CD34";
    writer.CompanyName = "Tax Transmitter Inc";
    writer.CompanyLocationAddress = "Suite 5";
    writer.CompanyDeliveryAddress = "1 Main St";
    writer.CompanyCity = "Dayton";
    writer.CompanyState = "OH";
    writer.CompanyZip = "45402";
    writer.CompanyZipExt = "1234";
    writer.ContactName = "Pat Doe";
    writer.ContactPhone = "9375551234";
    writer.ContactEmail = "pat@example.com";
    writer.PreparerCode = "A";
}

// An employer: `name`, `ein`.
inline void FillW2cTestEmployer(TMagW2C& writer, std::string_view name = "Acme Widgets",
                                std::string_view ein = "987654321") {
    writer.TaxYear = "2024";
    writer.EmployerEIN = std::string(ein);
    writer.EstablishmentNumber = "0001";
    writer.EmployerName = std::string(name);
    writer.EmployerDeliveryAddress = "200 Elm St";
    writer.EmployerCity = "Columbus";
    writer.EmployerState = "OH";
    writer.EmployerZip = "43215";
    writer.EmploymentCode = "R";
    writer.KindOfEmployer = "N";
}

// An employee whose wages were corrected from 1,000.00 to 1,200.00; every
// other amount zero.
inline void FillW2cTestEmployee(TMagW2C& writer, std::string_view ssn = "111223333") {
    writer.OrigEmployeeSSN.clear();
    writer.EmployeeSSN = std::string(ssn);
    writer.EmployeeFirstName = "Jane";
    writer.EmployeeMiddleName = "Q";
    writer.EmployeeLastName = "Roe";
    writer.EmployeeDeliveryAddress = "3 Ash St";
    writer.EmployeeCity = "Toledo";
    writer.EmployeeState = "OH";
    writer.EmployeeZip = "43604";
    writer.SocialSecurityChanged = false;
    for (W2cAmount* amount :
         {&writer.Wages,  &writer.FederalTax, &writer.SSWages, &writer.SSTax,   &writer.MedicareWages,
          &writer.MedicareTax, &writer.SSTips, &writer.DependentCare, &writer.CodeD, &writer.CodeE,
          &writer.CodeF,  &writer.CodeG,      &writer.CodeH,   &writer.CodeW,   &writer.Nonqual,
          &writer.CodeQ,  &writer.CodeC,      &writer.CodeV,   &writer.CodeY,   &writer.CodeAA,
          &writer.CodeBB, &writer.CodeDD,     &writer.CodeFF,  &writer.AllocatedTips, &writer.CodeA,
          &writer.CodeB,  &writer.CodeR,      &writer.CodeS,   &writer.CodeT,   &writer.CodeM,
          &writer.CodeN,  &writer.CodeZ,      &writer.CodeCC,  &writer.CodeEE,  &writer.CodeGG,
          &writer.CodeHH, &writer.CodeII,     &writer.StateWages, &writer.StateTax, &writer.LocalWages})
        *amount = {};
    writer.Wages = W2cDollars(100'000, 120'000);
}

class W2cWriterFixture : public ::testing::Test {
protected:
    MagServices Services() { return MagServices{dialogs_, mainWindow_, filers_.Factory()}; }

    // The whole output file, or empty when there is none.
    std::string FileText() const {
        std::ifstream in(OutputPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file cut into records of 1,026 bytes (the last one shorter).
    std::vector<std::string> Records() const {
        const std::string text = FileText();
        std::vector<std::string> records;
        for (std::size_t at = 0; at < text.size(); at += kW2cRecordLength)
            records.push_back(text.substr(at, kW2cRecordLength));
        return records;
    }
    std::string OutputPath() const { return folder_.File(std::string(kW2cFileName)); }
    std::string FolderPath() const { return folder_.Path().string(); }
    void PutFile(const std::string& bytes) const { std::ofstream(OutputPath(), std::ios::binary) << bytes; }

    // A complete run of one employer with `employees` employees (SSNs
    // 100000001, 100000002, ...), appended when the folder holds a file
    // (the window's answer scripted here).
    void WriteEmployer(std::string_view name, std::string_view ein, int employees) {
        if (!FileText().empty()) filers_.Answers.push_back({kExistingFilersAppend, 0});
        TMagW2C writer(Services());
        writer.SetFileName(FolderPath());
        writer.Open();
        FillW2cTestSubmitter(writer);
        FillW2cTestEmployer(writer, name, ein);
        writer.WriteRCARecord();
        writer.WriteRCERecord();
        for (int i = 1; i <= employees; ++i) {
            FillW2cTestEmployee(writer, std::to_string(100'000'000 + i));
            writer.WriteRCWRecord();
        }
        writer.WriteRCFRecord();
        writer.CloseFile();
    }

    platform::ui::ScriptedDialogs dialogs_;
    datamodel::RecordingMainWindow mainWindow_;
    efile::testing::ScriptedFilersDialogs filers_;

private:
    platform::testing::TempDir folder_;
};

} // namespace efile::w2c_testing
