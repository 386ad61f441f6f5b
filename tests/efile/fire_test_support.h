// What the IRS FIRE writer tests share: a writer's services (a scripted
// error box that fails on an unexpected prompt, a recording main window),
// a private output folder, and the written file read back as records.
#pragma once

#include "datamodel/main_window_services.h"
#include "efile/fire_writer.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace efile::testing {

// The transmitter fields of the test files (the T record).
inline void FillFireTestTransmitter(TMagBase& writer) {
    writer.PaymentYear = "2024";
    writer.TransmitterTIN = "123456789";
    writer.TransmitterControlCode = "12ABC";
    writer.TransmitterName = "Tax Transmitter Inc";
    writer.CompanyName = "Tax Transmitter Inc";
    writer.CompanyAddress = "1 Main St";
    writer.CompanyCity = "Dayton";
    writer.CompanyState = "OH";
    writer.CompanyZip = "45402";
    writer.ContactName = "Pat Doe";
    writer.ContactPhone = "9375551234";
    writer.ContactEmail = "pat@example.com";
}

class FireWriterTest : public ::testing::Test {
protected:
    MagServices Services() { return MagServices{dialogs_, mainWindow_}; }

    // Gives `writer` the output folder and a transmitter and payer that
    // every test may change before writing.
    void Prepare(TMagBase& writer) {
        writer.SetFileName(folder_.Path().string());
        FillFireTestTransmitter(writer);
        writer.PayerPaymentYear = "2024";
        writer.PayerTIN = "987654321";
        writer.PayerNameControl = "ACME";
        writer.PayerName1 = "Acme Widgets";
        writer.PayerAddress = "200 Elm St";
        writer.PayerCity = "Columbus";
        writer.PayerState = "OH";
        writer.PayerZip = "43215";
        writer.PayerPhone = "(614) 555-0100";
    }

    // The whole output file, or empty when there is none.
    std::string FileText(const std::string& name = std::string(kFireFileName)) const {
        std::ifstream in(folder_.File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file cut into records of `length` bytes (a short tail is its own
    // last element, so that a test sees it).
    std::vector<std::string> Records(const std::string& name = std::string(kFireFileName),
                                     std::size_t length = kFireRecordLength) const {
        const std::string text = FileText(name);
        std::vector<std::string> records;
        for (std::size_t at = 0; at < text.size(); at += length) records.push_back(text.substr(at, length));
        return records;
    }
    std::string OutputPath(const std::string& name = std::string(kFireFileName)) const { return folder_.File(name); }
    const platform::testing::TempDir& Folder() const { return folder_; }

    platform::ui::ScriptedDialogs dialogs_;
    datamodel::RecordingMainWindow mainWindow_;

private:
    platform::testing::TempDir folder_;
};

} // namespace efile::testing
