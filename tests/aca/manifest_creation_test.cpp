// Tests of Create Manifest's file work: the form-data file is renamed to
// its request name, the manifest lies beside it holding the transmission
// ID, digest, size and new name, and the row update sees those values;
// a failed rename leaves file, manifest and row as they were, and a
// failed row update puts the file's name back and removes the manifest,
// each saying so.
#include "aca/manifest_creation.h"

#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/xml/xml_reader.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace aca {
namespace {

// Runs CreateManifestFiles on a real temporary folder, with a clock set by hand and dialogs that
// answer from a script. The fixture writes one small form file and fills a job that is complete as
// it stands, so a test spoils just the part it wants to fail. The row update is a callback and the
// rename can be swapped for one, which lets a test look at the folder in the middle of the work or
// throw at a chosen step. A box has to be scripted before the call that shows it.
constexpr std::string_view kTy24 = "urn:us:gov:treasury:irs:ext:aca:air:ty24";

class ManifestCreationTest : public ::testing::Test {
protected:
    // The third number is the weekday, as in the Windows SYSTEMTIME order: this is Wednesday 15
    // January 2025, 14:30:05.123.
    ManifestCreationTest() : clock_(platform::SystemTime{2025, 1, 3, 15, 14, 30, 5, 123}) {
        folder_ = folder.Path().string() + "/";
        // 19 bytes: 17 of markup and text, then CR LF. Binary mode keeps the line end from being
        // widened, and the temporary stream closes the file at the end of the statement, before a
        // test reads it.
        std::ofstream(folder_ + kOldName, std::ios::binary) << "<form>data</form>\r\n";
        job_.FilePath = folder_;
        job_.FileSpec = kOldName;
        job_.TCC = "BB123";
        job_.ClientTaxYear = "2024";
        efile::AirManifestInput& in = job_.Manifest;
        in.TaxYear = "2024";
        in.EIN = "123456789";
        in.TransmissionType = "O";
        in.TestFileCode = "P";
        in.Name1 = "Harbor Foods Inc";
        in.Address.AddressLine1 = "1 Pier Rd";
        in.Address.City = "Portland";
        in.Address.State = "ME";
        in.Address.ZIP = "04101";
        in.Contact = {"Ann", "", "Lee", ""};
        in.Telephone = "2075550100";
        in.PayeeCount = 2;
        in.PayerCount = 1;
        in.FormType = "1094/1095C";
    }

    // Bare names in a set: the order of the directory listing does not matter, and an unexpected
    // extra file fails the comparison too.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    void ExpectError(const std::string& text) {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Error, text, platform::ui::DialogButtons::Ok),
            platform::ui::DialogResult::Ok);
    }

    static constexpr const char* kOldName = "C001_1095-C_2024_01152025090807.xml";
    // Follows from the job's TCC and the clock: BB123, then 20250115T143005123Z, whose last three
    // digits are the milliseconds.
    static constexpr const char* kNewName = "1094C_Request_BB123_20250115T143005123Z.xml";
    static constexpr const char* kManifestName = "1094C_Request_BB123_20250115T143005123Z_Manifest.xml";
    platform::testing::TempDir folder;
    std::string folder_;
    platform::ManualClock clock_;
    platform::ui::ScriptedDialogs dialogs_;
    ManifestJob job_;
};

TEST_F(ManifestCreationTest, RenamesWritesTheManifestBesideAndUpdatesTheRowLast) {
    std::set<std::string> filesAtUpdate;
    CreatedManifest seen;
    // The callback takes its own look at the folder, because the state after the call could not
    // show whether the manifest was already there when the row was updated.
    const CreatedManifest made = CreateManifestFiles(dialogs_, clock_, job_, [&](const CreatedManifest& result) {
        filesAtUpdate = Files();
        seen = result;
    });
    // The row is updated once both files are in place under their names.
    EXPECT_EQ(filesAtUpdate, (std::set<std::string>{kNewName, kManifestName}));
    EXPECT_EQ(Files(), (std::set<std::string>{kNewName, kManifestName}));
    EXPECT_EQ(made.NewName, kNewName);
    EXPECT_EQ(made.ManifestName, kManifestName);
    EXPECT_EQ(made.ManifestPath, folder_ + kManifestName);
    EXPECT_EQ(made.TimeStamp, "2025-01-15T14:30:05Z");
    EXPECT_EQ(made.Size, 19);
    // SHA-256 gives 32 bytes, so 64 hexadecimal digits; the GUID's 36 characters are 32 digits and
    // four hyphens.
    EXPECT_EQ(made.Digest.size(), 64U);
    EXPECT_EQ(made.Guid.size(), 36U);
    EXPECT_EQ(seen.Guid, made.Guid);

    std::ifstream in(made.ManifestPath, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const platform::xml::XmlReadElement root = platform::xml::ReadXml(text);
    // A missing element gives a marker text, so the comparison fails with a readable value instead
    // of following a null pointer.
    const auto value = [&root](std::string_view name, std::string_view ns = kTy24) {
        const auto* found = root.Find(name, ns, true);
        return found == nullptr ? std::string("<none>") : found->Text;
    };
    const std::string utid = value("UniqueTransmissionId");
    EXPECT_EQ(utid, made.Guid + ":SYS12:BB123::T");
    // 36 for the GUID and 15 for the tail: 6 for ":SYS12", 6 for ":BB123" and 3 for "::T".
    EXPECT_EQ(utid.size(), 51U);
    EXPECT_EQ(value("DocumentSystemFileNm"), kNewName);
    EXPECT_EQ(value("AttachmentByteSizeNum"), "19");
    EXPECT_EQ(value("ChecksumAugmentationNum", "urn:us:gov:treasury:irs:common"), made.Digest);
    EXPECT_EQ(value("Timestamp", "urn:us:gov:treasury:irs:common"), "2025-01-15T14:30:05Z");
}

TEST_F(ManifestCreationTest, AFailedRenameLeavesEverythingAsItWas) {
    bool updated = false;
    ExpectError("Failed to Manifest!\r\n\r\nThe transmittal " + folder_ + kOldName + " could not be renamed to " +
                kNewName + ": disk full\r\n\r\nThe transmittal and its log entry are unchanged.");
    // The last argument takes the place of the rename, so the failure needs no full disk. The
    // exception's text must turn up in the box, and the caller gets EAbort instead of the original
    // exception.
    EXPECT_THROW(CreateManifestFiles(
                     dialogs_, clock_, job_, [&](const CreatedManifest&) { updated = true; },
                     [](const std::string&, const std::string&) { throw platform::Exception("disk full"); }),
                 platform::EAbort);
    dialogs_.Verify();
    EXPECT_FALSE(updated);
    EXPECT_EQ(Files(), std::set<std::string>{kOldName});
}

TEST_F(ManifestCreationTest, AFailedRowUpdatePutsTheFileBackAndRemovesTheManifest) {
    ExpectError("Failed to Manifest!\r\n\r\nThe transmission log could not be updated: record locked\r\n\r\n"
                "The transmittal keeps its name " +
                std::string(kOldName) + ".");
    // A standard exception, not a platform one, has to be reported and turned into EAbort in the
    // same way.
    EXPECT_THROW(CreateManifestFiles(dialogs_, clock_, job_,
                                     [](const CreatedManifest&) { throw std::runtime_error("record locked"); }),
                 platform::EAbort);
    dialogs_.Verify();
    EXPECT_EQ(Files(), std::set<std::string>{kOldName});
}

TEST_F(ManifestCreationTest, MissingDataOrFileWritesNothing) {
    job_.Manifest.Contact.LastName = "";
    ExpectError("Required data not found: \r\n\r\nPersonLastNm.");
    // FAIL in the callback proves that the row update is not reached.
    EXPECT_THROW(CreateManifestFiles(dialogs_, clock_, job_, [](const CreatedManifest&) { FAIL(); }), platform::EAbort);
    dialogs_.Verify();
    EXPECT_EQ(Files(), std::set<std::string>{kOldName});

    // The last name is still blank here, yet the box names the file: the file is looked for before
    // the required data is checked.
    job_.FileSpec = "gone.xml";
    ExpectError("File not found: \r\n\r\n" + folder_ + "gone.xml.");
    EXPECT_THROW(CreateManifestFiles(dialogs_, clock_, job_, [](const CreatedManifest&) { FAIL(); }), platform::EAbort);
    dialogs_.Verify();
    EXPECT_EQ(Files(), std::set<std::string>{kOldName});
}

} // namespace
} // namespace aca
