// A fixture for the tests of the form windows' e-file runs: the options
// dialog the program makes at its start ("fmSelectDrive"), over a stored
// transmitter row and a fresh IRS folder, found by the windows under its
// object name.
#pragma once

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/efile/select_drive_dialog.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/platform/files/temp_dir.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace formkit::testing {

// The transmitter row the e-file tests store.
inline const std::map<std::string, std::string> kTestTransmitter = {
    {"TIN", "123456789"},            {"TCC", "12ABC"},             {"Name1", "Harbor Filing"},
    {"Address", "1 Pier Rd"},        {"City", "Portland"},         {"State", "ME"},
    {"Zip", "04101"},                {"CompanyName1", "Harbor Filing"},
    {"CompanyAddress", "1 Pier Rd"}, {"CompanyCity", "Portland"}, {"CompanyState", "ME"},
    {"CompanyZip", "04101"},         {"ContactName", "Ann Lee"},   {"ContactTelephone", "2075550100"},
};

class EfileOptionsTest : public TaxChildTest {
protected:
    ~EfileOptionsTest() override { options_.reset(); }

    // The options dialog, made once: the transmitter row stored, RIRIDE's
    // folder a fresh one.
    TfmSelectDrive& MakeOptionsDialog() {
        if (options_) return *options_;
        program_.IrsFolder = folder_.File("IRS");
        std::filesystem::create_directories(program_.IrsFolder);
        datamodel::CreateTransmitterTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& transmitter = dm_->Transmitter();
        if (!transmitter.Active()) transmitter.Open();
        if (transmitter.IsEmpty())
            transmitter.Append();
        else
            transmitter.Edit();
        for (const auto& [column, value] : kTestTransmitter) transmitter.FieldByName(column).SetAsString(value);
        transmitter.Post();
        options_ = std::make_unique<TfmSelectDrive>(*window_, *dm_, Services());
        options_->setObjectName(platform::ui::ToQString(TfmSelectDrive::kObjectName));
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == TfmSelectDrive::kObjectName ? options_.get() : nullptr;
        };
        return *options_;
    }

    // The test's own folder (RIRIDE's folder "IRS" lies in it).
    platform::testing::TempDir folder_;
    std::unique_ptr<TfmSelectDrive> options_;
};

} // namespace formkit::testing
