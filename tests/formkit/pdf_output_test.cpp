// The PDF printer's settings as the print loops set them, the distribution
// list and its page, and what the printer makes of a job with them: one
// file per recipient that opens with the TIN only, "UNKNOWN" appended.
#include "formkit/printing/pdf_output.h"

#include "formkit/printing/pdf_output_printer.h"
#include "platform/datetime/date_time.h"
#include "platform/pdf/pdf_files.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_key.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_value.h"
#include "tests/platform/pdf/pdf_test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace formkit {
namespace pdf_output_test {
namespace {

using platform::pdf::testing::FileBytes;
using platform::pdf::testing::ScratchFolder;
using platform::pdf::testing::WriteSamplePdf;
using Lines = std::vector<std::string>;

// Each test gets a settings store over its own scratch file and one PdfOutput that writes to that
// store and to index_. The tests call SetupPdfOutput as a print loop would, then read the result
// back from the store, from index_ or from files on disk. Settings and list lines carry over
// between calls within one test, so the order of the calls matters.
class PdfOutputTest : public ::testing::Test {
protected:
    PdfOutputTest() : folder_("pdf_output"), store_(folder_.File("settings.qys")), output_(store_, index_) {
        output_.SetDocument("Acme & Sons", "1099-NEC", "Quillory");
    }

    // An absent value comes back as "<missing>", which keeps it apart from one that was written as
    // an empty string.
    std::string Value(std::string_view name) const {
        platform::settings::RegIniFile ini(const_cast<platform::settings::SettingsStore&>(store_), "Software");
        return ini.ReadString("RODURID", name, "<missing>");
    }
    // CombinePDFs is read through the key, not through Value, so that its stored kind can be
    // checked as well as its number.
    int32_t Combine() const {
        const auto* key = store_.OpenKey("Software\\RODURID");
        const auto* value = key != nullptr ? key->FindValue("CombinePDFs") : nullptr;
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed check goes
        // on and returns -1, which no test expects.
        EXPECT_TRUE(value != nullptr && value->Kind == platform::settings::ValueKind::Integer);
        return value != nullptr ? value->Integer : -1;
    }

    // Members are built in this order: the store needs the folder's path, and output_ takes both
    // store_ and index_, so it must stay last.
    ScratchFolder folder_;
    platform::settings::SettingsStore store_;
    std::vector<std::string> index_;
    PdfOutput output_;
};

TEST_F(PdfOutputTest, PerRecipientSettings) {
    struct Case {
        const char* name;
        const char* tin;
        bool encrypted;
        bool combine;
        const char* outputFile;
        const char* addSecurity;
        const char* password;
        int32_t combinePdfs;
    };
    // Names are trimmed, and a TIN used as password is padded to nine digits, 12345 becoming
    // 000012345. A blank name, a reserved device name such as CON or one with a slash becomes
    // UNKNOWN. The expected CombinePDFs counts one for the combine argument and one for UNKNOWN:
    // Jane Doe combined gives 1, CON alone 1, CON combined 2. The third case follows two encrypted
    // ones, so it also shows that the old password is cleared.
    const Case cases[] = {
        {"  Jane Doe ", "123456789", true, false, "/out/Jane Doe.pdf", "1", "123456789", 0},
        {"Jane Doe", "12345", true, false, "/out/Jane Doe.pdf", "1", "000012345", 0},
        {"Jane Doe", "12345", false, true, "/out/Jane Doe.pdf", "0", "", 1},
        {"CON", "987654321", true, false, "/out/UNKNOWN.pdf", "1", "987654321", 1},
        {"CON", "987654321", true, true, "/out/UNKNOWN.pdf", "1", "987654321", 2},
        {"A/B", "1", false, false, "/out/UNKNOWN.pdf", "0", "", 1},
        {"   ", "1", false, false, "/out/UNKNOWN.pdf", "0", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output_.SetupPdfOutput(true, true, c.name, c.tin, " /out ", c.encrypted, c.combine);
        EXPECT_EQ(Value("BypassSaveAs"), "1");
        EXPECT_EQ(Value("OutputFile"), c.outputFile);
        EXPECT_EQ(Value("AddSecurity"), c.addSecurity);
        EXPECT_EQ(Value("UserPassword"), c.password);
        EXPECT_EQ(Combine(), c.combinePdfs);
        EXPECT_EQ(Value("Level"), "1");
        EXPECT_EQ(Value("Author"), "Acme & Sons");
        EXPECT_EQ(Value("Title"), "1099-NEC");
        EXPECT_EQ(Value("Creator"), "Quillory");
        EXPECT_EQ(Value("Producer"), "RODURID");
    }
    // A second store opened on the same path can know the key only from the file, so this fails if
    // the settings stayed in memory.
    platform::settings::SettingsStore reread(store_.FilePath());
    EXPECT_NE(reread.OpenKey("Software\\RODURID"), nullptr) << "the settings reach the file";
}

TEST_F(PdfOutputTest, WithoutPerRecipientThePrinterAsksAndNothingElseChanges) {
    output_.SetupPdfOutput(false, true, "Jane", "1", "/out", true, true);
    EXPECT_EQ(Value("OutputFile"), "<missing>") << "disabled: nothing written";
    int ended = 0;
    int begun = 0;
    // The same job control serves both calls below, and its first function answers true each time,
    // so the differing counts come from the per-recipient argument alone.
    const PdfJobControl job{[] { return true; }, [&] { ++ended; }, [&] { ++begun; }};
    output_.SetupPdfOutput(true, false, "Jane", "1", "/out", false, false, {}, job);
    EXPECT_EQ(Value("BypassSaveAs"), "0");
    // Empty, not "<missing>": this call does write the settings, unlike the disabled one before
    // it.
    EXPECT_EQ(Value("OutputFile"), "");
    EXPECT_EQ(Combine(), 0);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(begun, 0);

    output_.SetupPdfOutput(true, true, "Jane", "1", "/out", false, false, {}, job);
    EXPECT_EQ(ended, 1) << "the previous recipient's job ends";
    EXPECT_EQ(begun, 1) << "the next pages go to a new job";
}

TEST_F(PdfOutputTest, TheDistributionListHoldsProtectedRecipientsOnly) {
    output_.SetupPdfOutput(true, true, "Doe, Jane", "1", "/out", true, false, {"Doe, Jane", "A-1", "jane@x.com"});
    output_.SetupPdfOutput(true, true, "Plain", "2", "/out", false, false, {"Plain", "", ""});
    output_.SetupPdfOutput(true, true, "Smith", "3", "/out", true, false, {"Smith", "", ""});
    // The heading comes before the first protected recipient, and Plain leaves no line. Fields
    // with a space are quoted, while an empty account or e-mail leaves just its comma. FORM and
    // FILER come from the SetDocument call in the fixture.
    EXPECT_EQ(index_, (Lines{"OUTPUT,RECIPIENT,ACCOUNT,EMAIL,FORM,FILER",
                             "\"/out/Doe, Jane.pdf\",\"Doe, Jane\",A-1,jane@x.com,1099-NEC,\"Acme & Sons\"",
                             "/out/Smith.pdf,Smith,,,1099-NEC,\"Acme & Sons\""}));
}

TEST_F(PdfOutputTest, TheIndexPageEscapesWhatItShows) {
    const std::string out = folder_.File("out");
    std::filesystem::create_directories(out);
    // The file is named after the name argument, while the list shows the recipient's own text,
    // here with "<Co>" added.
    output_.SetupPdfOutput(true, true, "Tom & Jerry", "1", out, true, false, {"Tom & Jerry <Co>", "", "t&j@x.com"});
    output_.SetupPdfOutput(true, true, "Bob", "2", out, true, false, {"Bob", "", ""});
    output_.WritePdfIndex(true, true, "1099-NEC", "C<1>", out, platform::EncodeDate(2024, 1, 31));
    // Writing the index empties the list, so the next run starts without these recipients.
    EXPECT_TRUE(index_.empty());

    // The client code goes into the file name as it is; only the page's HTML escapes it.
    const std::string base = out + "/C<1>_1099-NEC";
    // Bob's path is expected without quotes, which holds only while the scratch folder's path has
    // no space.
    EXPECT_EQ(FileBytes(base + ".csv"), "OUTPUT,RECIPIENT,ACCOUNT,EMAIL,FORM,FILER\r\n\"" + out +
                                            "/Tom & Jerry.pdf\",\"Tom & Jerry <Co>\",,t&j@x.com,1099-NEC,\"Acme & Sons\"\r\n" +
                                            out + "/Bob.pdf,Bob,,,1099-NEC,\"Acme & Sons\"\r\n");
    // The page is compared byte for byte, line ends included. Escaping applies to link targets as
    // well as to visible text, and Bob, who has no e-mail address, gets no mailto link. The date
    // has no time part, hence 12:00:00 AM in the title.
    EXPECT_EQ(FileBytes(base + ".html"),
              "<html><head><title>1099-NEC ENCRYPTED - CREATED 01/31/24 12:00:00 AM</title></head><body><font "
              "face=\"Arial\" size=\"3\"><strong>FORM 1099-NEC - CLIENT C&lt;1&gt;</strong></font><br><br>\r\n"
              "<a href=\"" + out + "/Tom &amp; Jerry.pdf\" target=\"_blank\"><font face=\"Arial\" size=\"2\">Tom "
              "&amp; Jerry &lt;Co&gt; :: Tom &amp; Jerry.pdf</font></a>&nbsp;&nbsp;<a href=\"mailto:t&amp;j@x.com\">"
              "<font face=\"Arial\" size=\"2\">t&amp;j@x.com</font></a><br>\r\n"
              "<a href=\"" + out + "/Bob.pdf\" target=\"_blank\"><font face=\"Arial\" size=\"2\">Bob :: Bob.pdf"
              "</font></a><br>\r\n</body></html>\r\n");
}

TEST_F(PdfOutputTest, NoIndexWithoutEncryptionOrFolder) {
    const std::string out = folder_.File("");
    output_.SetupPdfOutput(true, true, "Bob", "2", out, false, false, {"Bob", "", ""});
    EXPECT_TRUE(index_.empty()) << "no list kept without encryption";
    output_.WritePdfIndex(true, false, "1099-NEC", "C1", out, 0);
    EXPECT_FALSE(std::filesystem::exists(PdfFolderWithDelimiter(out) + "C1_1099-NEC.csv"));

    output_.SetupPdfOutput(true, true, "Bob", "2", out, true, false, {"Bob", "", ""});
    output_.WritePdfIndex(true, true, "1099-NEC", "C1", "   ", 0);
    // The two lines are the heading and Bob.
    EXPECT_EQ(index_.size(), 2u) << "a blank folder writes nothing and keeps the list";
}

TEST_F(PdfOutputTest, AggregateStatements) {
    // Folder and file name are trimmed, and the password is stored as given, without the padding a
    // TIN gets.
    output_.SetupPdfOutputAggregate(true, " /out ", " 3921 all ", "secret");
    EXPECT_EQ(Value("OutputFile"), "/out/3921 all.pdf");
    EXPECT_EQ(Value("AddSecurity"), "1");
    EXPECT_EQ(Value("UserPassword"), "secret");
    EXPECT_EQ(Combine(), 0);
    // The flag takes effect through the next setup call, which writes it to the store.
    output_.SetCombinePdfs(true);
    // An empty password turns security off, replacing the "1" left by the call before.
    output_.SetupPdfOutputAggregate(true, "/out", "3921", "");
    EXPECT_EQ(Value("AddSecurity"), "0");
    EXPECT_EQ(Combine(), 1);
}

// The printer's part: each job's file is placed as the settings say.
TEST_F(PdfOutputTest, ThePrinterWritesOneProtectedFilePerRecipient) {
    const std::string out = folder_.File("");
    // Settings are read afresh for each job, so a setup call must come before printJob. Every job
    // is written to the same path, and the returned path tells where it ended up.
    const auto printJob = [&](int pages) {
        const std::string job = folder_.File("job.pdf");
        WriteSamplePdf(job, pages);
        return PlacePdfJob(ReadPdfPrinterSettings(store_), job);
    };
    output_.SetupPdfOutput(true, true, "Jane Doe", "12345", out, true, false);
    const std::string jane = printJob(2);
    EXPECT_EQ(jane, PdfFolderWithDelimiter(out) + "Jane Doe.pdf");
    // The password is the padded TIN, not the 12345 that was passed in.
    EXPECT_TRUE(platform::pdf::PdfOpensWith(jane, "000012345"));
    EXPECT_FALSE(platform::pdf::PdfOpensWith(jane, ""));
    EXPECT_EQ(platform::pdf::PdfPageCount(jane, "000012345"), 2);

    // Two recipients without a usable name share "UNKNOWN.pdf".
    output_.SetupPdfOutput(true, true, "CON", "1", out, false, false);
    printJob(1);
    output_.SetupPdfOutput(true, true, "", "2", out, false, false);
    const std::string unknown = printJob(3);
    EXPECT_EQ(unknown, PdfFolderWithDelimiter(out) + "UNKNOWN.pdf");
    // One page from the first job and three from the second: 4 shows that the second was appended,
    // though neither call asked to combine. Overwriting would give 3.
    EXPECT_EQ(platform::pdf::PdfPageCount(unknown), 4);
    // Placing a job moves it away. This has to be checked before the last job, which stays at this
    // path.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("job.pdf")));

    // Without an output file the job stays where it was written.
    output_.SetupPdfOutput(true, false, "", "", out, false, false);
    const std::string kept = printJob(1);
    EXPECT_EQ(kept, folder_.File("job.pdf"));
}

} // namespace
} // namespace pdf_output_test
} // namespace formkit
