// The check a form window runs on an existing W-2c corrections file before
// it appends (CheckTransmittalLines, kind "W2C") passes the files the
// corrections writer makes: a new file, one appended to, and one after a
// removal; and it still catches a file the writer did not make whole.
#include "formkit/efile/existing_transmittal_check.h"

#include "efile/efw2c_writer.h"
#include "efile/existing_filers_dialog.h"
#include "platform/base/exception.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/efile/scripted_filers_dialog.h"
#include "tests/platform/files/temp_dir.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace formkit::w2c_check_testing {
namespace {

class Efw2cTransmittalCheckTest : public ::testing::Test {
protected:
    std::string FileText() const {
        std::ifstream in(folder_.File("W2REPORT.TXT"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::optional<std::string> Check(const std::string& text) const {
        const std::vector<std::string> lines = SplitTransmittalLines(text);
        return CheckTransmittalLines(lines, TransmittalKind::W2c);
    }
    // One employer of `employees`, appended when the folder holds a file.
    void WriteEmployer(const std::string& name, int employees) {
        if (!FileText().empty()) filers_.Answers.push_back({efile::kExistingFilersAppend, 0});
        efile::TMagW2C writer(efile::MagServices{dialogs_, mainWindow_, filers_.Factory()});
        writer.SetFileName(folder_.Path().string());
        writer.Open();
        writer.SubmitterEIN = "123456789";
        writer.TaxYear = "2024";
        writer.EmployerName = name;
        writer.WriteRCARecord();
        writer.WriteRCERecord();
        for (int i = 0; i < employees; ++i) {
            writer.EmployeeSSN = "22233444" + std::to_string(i);
            writer.SSWages = {platform::Currency::FromCents(i), platform::Currency::FromCents(2 * i + 1)};
            writer.WriteRCWRecord();
            writer.StateCode = "39";
            writer.StateWages = writer.SSWages;
            writer.WriteRCSRecord();
        }
        writer.WriteRCFRecord();
    }

    platform::testing::TempDir folder_;
    platform::ui::ScriptedDialogs dialogs_;
    datamodel::RecordingMainWindow mainWindow_;
    efile::testing::ScriptedFilersDialogs filers_;
};

TEST_F(Efw2cTransmittalCheckTest, WrittenAppendedAndReducedFilesPass) {
    WriteEmployer("Acme Widgets", 4);
    EXPECT_EQ(Check(FileText()), std::nullopt);
    WriteEmployer("Beta Tools", 6);
    WriteEmployer("Gamma Parts", 3);
    const std::string appended = FileText();
    EXPECT_EQ(Check(appended), std::nullopt);

    // View mode: the second employer removed, then the list closed.
    filers_.Answers = {{efile::kExistingFilersCancel, 2}, {efile::kExistingFilersCancel, 0}};
    {
        efile::TMagW2C viewer(efile::MagServices{dialogs_, mainWindow_, filers_.Factory()});
        viewer.SetViewMode(true);
        viewer.SetFileName(folder_.Path().string());
        EXPECT_THROW(viewer.Open(), platform::EAbort);
    }
    const std::string reduced = FileText();
    EXPECT_LT(reduced.size(), appended.size());
    EXPECT_EQ(Check(reduced), std::nullopt);

    // Without its last RCT record the file fails the check.
    const std::size_t rct = appended.rfind("\r\nRCT");
    ASSERT_NE(rct, std::string::npos);
    std::string broken = appended;
    broken.replace(rct + 2, 3, "RCX");
    EXPECT_EQ(Check(broken), std::optional<std::string>("RCE Count <> RCT Count"));
}

} // namespace
} // namespace formkit::w2c_check_testing
