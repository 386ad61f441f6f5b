// What the AIR 1094-C/1095-C writer tests share: a client (C001, tax year
// 2024, ACA contact "J. Smith"), a clock standing at 15 January 2025
// 09:08:07, a scripted error box, a private output folder, a transmittal
// and two employees each test may change (one with an annual offer, one
// self-insured with a covered individual by SSN and one by birth date),
// and the written file read back and validated against the TY2024 schema.
#pragma once

#include "efile/air_1095c_transmittal.h"
#include "efile/air_1095c_writer.h"
#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/xml/xml_schema.h"
#include "tests/platform/files/temp_dir.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace efile::air_testing {

class FakeAirClient : public AirClient {
public:
    std::string Id = "C001";
    std::string Year = "2024";
    AirPersonName Contact{"J.", "", "Smith", ""};
    AirPersonName Designated{"Dana", "", "Reyes", ""};

    std::string ClientId() override { return Id; }
    std::string TaxYear() override { return Year; }
    AirPersonName AcaContact() override { return Contact; }
    AirPersonName DesignatedContact() override { return Designated; }
};

inline std::string AirSchemaFile() {
    return std::string(QY_AIR_SCHEMA_DIR) + "/MSG/IRS-Form1094-1095CTransmitterUpstreamMessage.xsd";
}

// A change to the shared inputs of a test case.
using Change = std::function<void(Air1094CInput&, std::vector<Air1095CEmployee>&, FakeAirClient&)>;

class AirWriterTest : public ::testing::Test {
protected:
    AirWriterTest() : clock_(platform::SystemTime{2025, 1, 3, 15, 9, 8, 7, 0}) {
        transmittal_.TaxYear = "2024";
        transmittal_.RTN = "1-0";
        transmittal_.Employer = {"Acme Widgets Inc.", "", "acme", "EIN", "12345678", "(555) 123-4567"};
        transmittal_.EmployerAddress.AddressLine1 = "100 Main St. #4";
        transmittal_.EmployerAddress.City = "ST. LOUIS";
        transmittal_.EmployerAddress.State = "MO";
        transmittal_.EmployerAddress.ZIP = "63101";
        transmittal_.AuthoritativeTransmittal = true;
        transmittal_.TotalALE = 8;
        transmittal_.QualifyingOfferMethod = true;
        transmittal_.Sign = true;
        transmittal_.JuratPIN = "12345";
        transmittal_.JuratTitle = "Payroll Manager";
        transmittal_.SignatureDate = "2025-01-15";
        transmittal_.Months[0] = {"1", "0", "250", "300", "0"};
        transmittal_.TelephoneForQuestions = "555-123-4567";

        Air1095CEmployee mary;
        mary.Control = "1-1";
        mary.Employee = {"Mary", "A", "Jones", "", "jone", "123456789"};
        mary.Address.AddressLine1 = "12 Oak Ave";
        mary.Address.City = "Springfield";
        mary.Address.State = "IL";
        mary.Address.ZIP = "62701";
        mary.Address.ZIPExtension = "1234";
        mary.PlanStart = "1";
        mary.Offers[0] = {"1E", "95.00", "2C", ""};
        employees_.push_back(mary);

        Air1095CEmployee robert;
        robert.Control = "1-2";
        robert.Employee = {"Robert", "", "O'Neil", "", "ONEI", "987654321"};
        robert.Address.AddressLine1 = "5 Elm St";
        robert.Address.City = "Dayton";
        robert.Address.State = "OH";
        robert.Address.ZIP = "45402";
        robert.PlanStart = "7";
        robert.Age = "45";
        for (std::size_t month = 1; month <= 12; ++month) robert.Offers[month].Offer = month <= 6 ? "1H" : "1E";
        robert.Offers[7].Contribution = ".50";
        robert.Offers[1].SafeHarbor = "2A";
        robert.SelfInsured = true;
        TCoveredIndividual self;
        self.FirstName = "Robert";
        self.LastName = "ONeil";
        self.TIN = "12345678";
        self.AllMonths = "1";
        TCoveredIndividual daughter;
        daughter.FirstName = "Anna";
        daughter.LastName = "ONeil";
        daughter.BirthDate = "2010-05-06";
        daughter.AllMonths = "0";
        for (std::size_t month = 0; month < 12; ++month) daughter.Months[month] = month < 6 ? "1" : "0";
        robert.Covered = {self, daughter};
        employees_.push_back(robert);
    }

    AirWriterServices Services() { return AirWriterServices{dialogs_, client_, clock_, maxFileSize_}; }

    // The whole file written; its path.
    std::string Write() {
        TXML1095C writer(Services(), folder_.Path().string(), "1095-C");
        writer.BeginDocument();
        WriteAir1095CTransmittal(writer, transmittal_, employees_);
        writer.SaveDocument();
        return writer.FileName();
    }

    // The writing refused with the error box `text`, no file left.
    void ExpectRefusal(const std::string& text) {
        ExpectRefusalOf(text, [this] { return Write(); });
    }
    // `write` refused with the error box `text`, no file left.
    void ExpectRefusalOf(const std::string& text, const std::function<std::string()>& write) {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Error, text, platform::ui::DialogButtons::Ok),
            platform::ui::DialogResult::Ok);
        EXPECT_THROW(write(), platform::EAbort) << text;
        dialogs_.Verify();
        EXPECT_TRUE(std::filesystem::is_empty(folder_.Path())) << text;
    }

    // Runs `body` with the transmittal, employees and client as `change`
    // leaves them, then puts them back.
    template <typename Body>
    void WithChange(const Change& change, Body&& body) {
        const Air1094CInput transmittal = transmittal_;
        const std::vector<Air1095CEmployee> employees = employees_;
        const FakeAirClient client = client_;
        change(transmittal_, employees_, client_);
        body();
        transmittal_ = transmittal;
        employees_ = employees;
        client_ = client;
    }

    // `text` with its LF line ends made CR LF, as the files hold them.
    static std::string WithCrLf(std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::vector<std::string> Validate(const std::string& text) {
        return platform::xml::ValidateXml(AirSchemaFile(), text);
    }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    FakeAirClient client_;
    platform::ManualClock clock_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::testing::TempDir folder_;
    long long maxFileSize_ = 104857600;
    Air1094CInput transmittal_;
    std::vector<Air1095CEmployee> employees_;
};

} // namespace efile::air_testing
