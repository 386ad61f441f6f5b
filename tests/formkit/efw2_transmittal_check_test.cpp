// The check a form window runs on an existing wage file before it appends
// to it (CheckTransmittalLines, kind W2), run on files the SSA wage-file
// writer made: new, appended to twice, and after an employer's removal;
// and the same files spoilt as a failed run of older versions left them.
#include "efile/efw2_writer.h"
#include "efile/existing_filers_dialog.h"
#include "formkit/efile/existing_transmittal_check.h"
#include "platform/base/exception.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/efile/scripted_filers_dialog.h"
#include "tests/platform/files/temp_dir.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace formkit::efw2_check_testing {
namespace {

class Efw2TransmittalCheckTest : public ::testing::Test {
protected:
    // One run appending an employer of `employees` employees.
    void Append(std::string_view ein, int employees) {
        efile::TMagW2 writer(efile::Efw2Services{.Dialogs = dialogs_});
        writer.SetFileName(folder_.Path().string());
        writer.SubmitterEIN = "123456789";
        writer.TaxYear = "2024";
        writer.EmployerEIN = std::string(ein);
        writer.EmployerName = "Employer " + std::string(ein);
        writer.Open();
        writer.WriteRARecord();
        writer.WriteRERecord();
        for (int i = 0; i < employees; ++i) {
            writer.EmployeeSSN = "55566677" + std::to_string(i);
            writer.RWAmounts[efile::kRWWages] = platform::Currency::FromCents(1000 + i);
            writer.ROAmounts[efile::kROAllocatedTips] = platform::Currency::FromCents(i);
            writer.WriteRWRecord();
            if (i % 2 == 1) writer.WriteRORecord();
        }
        writer.WriteRFRecord();
        writer.CloseFile();
    }
    std::string Bytes() const {
        std::ifstream in(folder_.File("W2REPORT.TXT"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::optional<std::string> Check(std::string_view bytes) {
        return CheckTransmittalLines(SplitTransmittalLines(bytes), TransmittalKind::W2);
    }

    platform::ui::ScriptedDialogs dialogs_;
    platform::testing::TempDir folder_;
};

TEST_F(Efw2TransmittalCheckTest, WrittenAppendedAndReducedFilesPass) {
    Append("111111111", 1);
    EXPECT_EQ(Check(Bytes()), std::nullopt) << "new file";
    Append("222222222", 3);
    Append("333333333", 2);
    EXPECT_EQ(Check(Bytes()), std::nullopt) << "appended twice";

    efile::testing::ScriptedFilersDialogs filers;
    filers.Answers = {{efile::kExistingFilersCancel, 2}, {efile::kExistingFilersCancel, 0}};
    {
        efile::TMagW2 writer(efile::Efw2Services{.Dialogs = dialogs_, .MakeExistingFilersDialog = filers.Factory()});
        writer.SetViewMode(true);
        writer.SetFileName(folder_.Path().string());
        EXPECT_THROW(writer.Open(), platform::EAbort);
    }
    ASSERT_EQ(filers.Showings.size(), 2U);
    const std::string reduced = Bytes();
    EXPECT_EQ(Check(reduced), std::nullopt) << "after a removal";

    // The same file as a failed run left it: without its RF record, or with
    // an employer whose RT record is missing.
    EXPECT_EQ(Check(reduced.substr(0, reduced.size() - 512)), std::optional<std::string>("RF-Rec not found"));
    const std::size_t rt = reduced.find("\r\nRT") + 2;
    EXPECT_EQ(Check(reduced.substr(0, rt) + reduced.substr(rt + 514)),
              std::optional<std::string>("RE Count <> RT Count"));
}

} // namespace
} // namespace formkit::efw2_check_testing
