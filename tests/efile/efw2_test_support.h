// What the SSA wage-file writer tests share: the writer's services (a
// scripted error box that fails on an unexpected prompt, a scripted
// existing-filers window), a private output folder, a submitter, an
// employer and employees that each test may change, and the written file
// read back as records.
#pragma once

#include "efile/efw2_existing_file.h"
#include "efile/efw2_writer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/efile/scripted_filers_dialog.h"
#include "tests/platform/files/temp_dir.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace efile::efw2_testing {

class Efw2WriterTest : public ::testing::Test {
protected:
    // Without the existing-filers window: an existing file is appended to.
    Efw2Services Services() { return Efw2Services{.Dialogs = dialogs_}; }
    Efw2Services ListingServices() {
        return Efw2Services{.Dialogs = dialogs_, .MakeExistingFilersDialog = filers_.Factory()};
    }

    // The submitter and the employer "Acme Widgets"; the output folder.
    void Prepare(TMagW2Base& writer) {
        writer.SetFileName(folder_.Path().string());
        writer.SubmitterEIN = "123456789";
        writer.UserId = "AB12CD34";
        writer.CompanyName = "Payroll Office LLC";
        writer.CompanyLocationAddress = "Suite 5";
        writer.CompanyDeliveryAddress = "1 Main St";
        writer.CompanyCity = "Dayton";
        writer.CompanyState = "OH";
        writer.CompanyZip = "45402";
        writer.CompanyZipExt = "1234";
        writer.SubmitterName = writer.CompanyName;
        writer.SubmitterLocationAddress = writer.CompanyLocationAddress;
        writer.SubmitterDeliveryAddress = writer.CompanyDeliveryAddress;
        writer.SubmitterCity = writer.CompanyCity;
        writer.SubmitterState = writer.CompanyState;
        writer.SubmitterZip = writer.CompanyZip;
        writer.SubmitterZipExt = writer.CompanyZipExt;
        writer.ContactName = "Pat Doe";
        writer.ContactPhone = "9375551234";
        writer.ContactEmail = "pat@example.com";
        writer.PreparerCode = "A";
        SetEmployer(writer, "987654321", "Acme Widgets");
    }

    static void SetEmployer(TMagW2Base& writer, std::string_view ein, std::string_view name) {
        writer.TaxYear = "2024";
        writer.EmployerEIN = std::string(ein);
        writer.EmployerName = std::string(name);
        writer.EmployerDeliveryAddress = "200 Elm St";
        writer.EmployerCity = "Columbus";
        writer.EmployerState = "OH";
        writer.EmployerZip = "43215";
        writer.EmploymentCode = "R";
        writer.KindOfEmployer = "N";
        writer.ActiveEmployer = Efw2ActiveEmployer{.TIN = std::string(ein),
                                                   .Name = std::string(name),
                                                   .EstablishmentNumber = "",
                                                   .TaxYear = "2024",
                                                   .EmploymentCode = "R"};
    }

    // One employee with wages and federal tax; the other amounts zero.
    static void SetEmployee(TMagW2Base& writer, std::string_view ssn, std::string_view last, int64_t wagesCents,
                            int64_t taxCents) {
        writer.EmployeeSSN = std::string(ssn);
        writer.EmployeeFirstName = "Ron";
        writer.EmployeeLastName = std::string(last);
        writer.EmployeeDeliveryAddress = "3 Ash St";
        writer.EmployeeCity = "Toledo";
        writer.EmployeeState = "OH";
        writer.EmployeeZip = "43604";
        writer.RWAmounts.fill(Currency());
        writer.ROAmounts.fill(Currency());
        writer.RWAmounts[kRWWages] = Currency::FromCents(wagesCents);
        writer.RWAmounts[kRWFederalTax] = Currency::FromCents(taxCents);
        writer.RWAmounts[kRWSSWages] = Currency::FromCents(wagesCents);
        writer.RWAmounts[kRWMedicareWages] = Currency::FromCents(wagesCents);
    }

    // A whole run of one employer with one employee per amount of wages.
    void WriteEmployer(TMagW2Base& writer, const std::vector<int64_t>& wagesCents) {
        writer.WriteRARecord();
        writer.WriteRERecord();
        for (std::size_t i = 0; i < wagesCents.size(); ++i) {
            SetEmployee(writer, "77777777" + std::to_string(i % 10), "Roe", wagesCents[i], wagesCents[i] / 10);
            writer.WriteRWRecord();
        }
        writer.WriteRFRecord();
        writer.CloseFile();
    }

    void ExpectRefusal(const std::string& text) {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Error, text, platform::ui::DialogButtons::Ok),
            platform::ui::DialogResult::Ok);
    }

    std::string OutputPath(std::string_view name = kEfw2FileName) const { return folder_.File(std::string(name)); }
    std::string FileText(std::string_view name = kEfw2FileName) const {
        std::ifstream in(OutputPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void PutFile(const std::string& bytes) { std::ofstream(OutputPath(), std::ios::binary) << bytes; }
    // The file cut into 514-byte records (the last may be shorter).
    std::vector<std::string> Records(std::string_view name = kEfw2FileName) const {
        const std::string text = FileText(name);
        std::vector<std::string> records;
        for (std::size_t at = 0; at < text.size(); at += kEfw2RecordBytes)
            records.push_back(text.substr(at, kEfw2RecordBytes));
        return records;
    }
    // The record types of the file, in order.
    std::vector<std::string> Types(std::string_view name = kEfw2FileName) const {
        std::vector<std::string> types;
        for (const std::string& record : Records(name)) types.push_back(record.substr(0, 2));
        return types;
    }
    // Positions `position` .. + `width` - 1 of `record`.
    static std::string Field(const std::string& record, std::size_t position, std::size_t width) {
        return record.substr(position - 1, width);
    }
    std::size_t EntriesInFolder() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path())) ++count;
        return count;
    }
    const platform::testing::TempDir& Folder() const { return folder_; }

    platform::ui::ScriptedDialogs dialogs_;
    testing::ScriptedFilersDialogs filers_;

private:
    platform::testing::TempDir folder_;
};

} // namespace efile::efw2_testing
