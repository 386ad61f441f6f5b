// The e-file viewer's loading without windows: the golden files of the
// EFW2, EFW2C and FIRE state writers and files the FIRE writer writes for
// every form open (and the same files with one byte removed are refused),
// the tree by form with its payees, the transmittal read back through the
// program's own readers, line ends of every kind, and a missing file.
#include "efile/transmittal_file_load.h"

#include "tests/efile/fire_form_writers.h"
#include "tests/efile/fire_test_support.h"
#include "tests/efile/ssa_layout_table.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace efile::transmittal_load_testing {
namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What the tree of a loaded file shows: "category: filer [payee, ...]".
std::vector<std::string> TreeLines(const TransmittalTree& tree) {
    std::vector<std::string> lines;
    for (const TransmittalTreeCategory& category : tree.Categories())
        for (const TransmittalTreeFiler& filer : category.Filers) {
            std::string line = std::string(category.Caption) + ": " + filer.Caption + " #" +
                               std::to_string(filer.Number) + " [";
            for (const TransmittalTreePayee& payee : filer.Payees)
                line += payee.Caption + " #" + std::to_string(payee.Number) + ";";
            lines.push_back(line + "]");
        }
    return lines;
}

struct Loaded {
    TransmittalFileHead head;
    std::vector<std::string> records;
    TransmittalTree tree;
    TransmittalData data;
    int steps = 0;
};

Loaded Load(const std::string& path, TransmittalKind kind) {
    Loaded loaded;
    loaded.head = CheckTransmittalFile(path, kind, loaded.data);
    if (loaded.head.Check != TransmittalCheck::Valid) return loaded;
    loaded.tree.Reset(kind);
    ReadTransmittalRecords(path, kind, loaded.data, loaded.records, loaded.tree, [&] { ++loaded.steps; });
    loaded.tree.RemoveEmptyCategories();
    return loaded;
}

struct GoldenCase {
    const char* file; // below tests/efile/fixtures
    TransmittalKind kind;
    TransmittalCheck check;
    int records;
    std::vector<std::string> tree;
};

TEST(TransmittalFileLoadTest, GoldenFilesOpenAndEachWithOneByteRemovedIsRefused) {
    const std::vector<GoldenCase> cases = {
        {"efw2/two_employees/W2REPORT.TXT", TransmittalKind::SsaW2, TransmittalCheck::Valid, 9,
         {"W-2: ACME WIDGETS LLC #2 [CARTER, ANN #3;DIAZ, BOB #4;]"}},
        {"efw2c/five_records/W2REPORT.TXT", TransmittalKind::SsaW2c, TransmittalCheck::Valid, 5,
         {"W-2C: ACME WIDGETS LLC #2 [CARTER, ANN #3;]"}},
        {"efw2c/rco_two_rcs/W2REPORT.TXT", TransmittalKind::SsaW2c, TransmittalCheck::Valid, 10,
         {"W-2C: ACME WIDGETS LLC #2 [DIAZ, ROBERT #3;]"}},
        {"efw2_states/CO/W2REPORT.TXT", TransmittalKind::SsaW2, TransmittalCheck::Valid, 5,
         {"W-2: ACME WIDGETS LLC #2 []"}},
        // The Indiana and Pennsylvania variants leave the submitter's
        // preparer code (and Pennsylvania more of the RA record) blank.
        {"efw2_states/IN/W2REPORT.TXT", TransmittalKind::SsaW2, TransmittalCheck::Bad, 0, {}},
        {"efw2_states/KS/W2REPORT.TXT", TransmittalKind::SsaW2, TransmittalCheck::Valid, 9,
         {"W-2: ACME WIDGETS LLC #2 [CARTER, ANN #3;DIAZ, BOB #5;]"}},
        {"efw2_states/MD/W2REPORT.TXT", TransmittalKind::SsaW2, TransmittalCheck::Valid, 5,
         {"W-2: ACME WIDGETS LLC #2 []"}},
        {"efw2_states/NJ/W2REPORT.TXT", TransmittalKind::SsaW2, TransmittalCheck::Valid, 10,
         {"W-2: ACME WIDGETS LLC #2 [CARTER, ANN #3;DIAZ, BOB #5;]"}},
        {"efw2_states/PA/W2REPORT.TXT", TransmittalKind::SsaW2, TransmittalCheck::Bad, 0, {}},
        // A state's own file of RS records only: no RA record first.
        {"efw2_states/AL/W2REPORT.TXT", TransmittalKind::SsaW2, TransmittalCheck::Bad, 0, {}},
        {"fire_state/IAIR-00012345-202412311530.txt", TransmittalKind::Irs, TransmittalCheck::Valid, 7,
         {"1099-NEC: ACME WIDGETS #2 [ANN LEE #3;BOB O'NEIL, JR. #4;]"}},
        // Records without line ends read as one line: the file opens, its
        // tree stays empty.
        {"fire_state/RIRIDE_C0042_1099-NEC_OR.TXT", TransmittalKind::Irs, TransmittalCheck::Valid, 1, {}},
        // State layouts the IRS publication does not describe.
        {"fire_state/RIRIDE_C0042_1099-NEC_IL.TXT", TransmittalKind::Irs, TransmittalCheck::Bad, 0, {}},
        {"fire_state/RIRIDE_C0042_1099-NEC_GA.TXT", TransmittalKind::Irs, TransmittalCheck::Bad, 0, {}},
        {"fire_state/RIRIDE_C0042_1099-NEC_WV.TXT", TransmittalKind::Irs, TransmittalCheck::Bad, 0, {}},
    };
    const std::filesystem::path fixtures = testing::SsaTestSourceDir() / "fixtures";
    platform::testing::TempDir folder;
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (fixtures / c.file).string();
        const std::string before = ReadWhole(path);
        ASSERT_FALSE(before.empty());
        const Loaded loaded = Load(path, c.kind);
        EXPECT_EQ(loaded.head.Check, c.check);
        EXPECT_EQ(static_cast<int>(loaded.records.size()), c.records);
        EXPECT_EQ(TreeLines(loaded.tree), c.tree);
        EXPECT_EQ(ReadWhole(path), before) << "the file was changed";
        if (c.check != TransmittalCheck::Valid) continue;
        for (const std::size_t at : {std::size_t{0}, before.size() / 2, before.size() - 1}) {
            std::string cut = before;
            cut.erase(at, 1);
            const std::string copy = folder.File("cut.txt");
            WriteWhole(copy, cut);
            TransmittalData data;
            EXPECT_EQ(CheckTransmittalFile(copy, c.kind, data).Check, TransmittalCheck::Bad) << "byte " << at;
        }
    }
}

// Every form's FIRE writer: the file it writes opens, its payer stands under
// the form's category with its two payees, and the transmittal reads back
// what the writer wrote.
class TransmittalFireRoundTripTest : public testing::FireWriterTest {};

TEST_F(TransmittalFireRoundTripTest, EveryFormsFileOpensUnderItsCategory) {
    for (const testing::FireFormRow& row : testing::kFireFormRows) {
        SCOPED_TRACE(row.Form);
        std::unique_ptr<TMagBase> writer = row.Make(Services());
        Prepare(*writer);
        writer->Open();
        writer->WriteARecord();
        for (const char* name : {"Pat O'Neil", "Lee Smith"}) {
            writer->PayeePaymentYear = "2024";
            writer->PayeeTINType = "SSN";
            writer->PayeeTIN = "111223333";
            writer->PayeeName1 = name;
            writer->PayeeAddress = "12 Oak St";
            writer->PayeeCity = "Dayton";
            writer->PayeeState = "OH";
            writer->PayeeZip = "45402";
            writer->WriteBRecord();
        }
        writer->WriteCRecord();
        writer->WriteKRecords();
        writer->WriteFRecord();
        writer->CloseFile();

        const Loaded loaded = Load(OutputPath(), TransmittalKind::Irs);
        ASSERT_EQ(loaded.head.Check, TransmittalCheck::Valid);
        EXPECT_EQ(loaded.head.FileSize % 750, 0);
        EXPECT_EQ(static_cast<int>(loaded.records.size()), loaded.head.RecordCount - 1);
        EXPECT_EQ(TreeLines(loaded.tree),
                  std::vector<std::string>{std::string(row.Form) + ": ACME WIDGETS #2 [PAT O'NEIL #3;LEE SMITH #4;]"});
        EXPECT_EQ(loaded.data.PayeeCount, 2);
        EXPECT_EQ(loaded.data.Options.TaxYears, "2024");
        EXPECT_EQ(loaded.data.Options.TransmitterName, "TAX TRANSMITTER INC");
        EXPECT_EQ(loaded.data.Options.TCC, "12ABC");
        EXPECT_EQ(loaded.data.TransmittalType, kTransmittalOriginal);
    }
}

TEST(TransmittalFileLoadTest, SsaReadersGetWhatTheWritersWrote) {
    const std::filesystem::path fixtures = testing::SsaTestSourceDir() / "fixtures";
    TransmittalData data;
    // A year left from an earlier file is forgotten.
    data.Options.TaxYears = "1999 ";
    const std::string efw2 = (fixtures / "efw2/two_employees/W2REPORT.TXT").string();
    TransmittalTree tree;
    std::vector<std::string> records;
    ASSERT_EQ(CheckTransmittalFile(efw2, TransmittalKind::SsaW2, data).Check, TransmittalCheck::Valid);
    tree.Reset(TransmittalKind::SsaW2);
    ReadTransmittalRecords(efw2, TransmittalKind::SsaW2, data, records, tree, {});
    EXPECT_EQ(data.Options.TaxYears, "2024 ");
    EXPECT_EQ(data.RWCount, 2);
    EXPECT_EQ(data.Options.ResubIndicator, std::string(1, records.front()[28]));

    TransmittalData corrections;
    const std::string efw2c = (fixtures / "efw2c/rco_two_rcs/W2REPORT.TXT").string();
    ASSERT_EQ(CheckTransmittalFile(efw2c, TransmittalKind::SsaW2c, corrections).Check, TransmittalCheck::Valid);
    tree.Reset(TransmittalKind::SsaW2c);
    ReadTransmittalRecords(efw2c, TransmittalKind::SsaW2c, corrections, records, tree, {});
    EXPECT_EQ(corrections.RCWCount, 1);
    EXPECT_EQ(corrections.Options.TaxYears.size(), 5u);
    EXPECT_EQ(corrections.Options.ResubIndicator, std::string(1, records.front()[316]));
}

TEST(TransmittalFileLoadTest, LinesEndInCrLfLfOrCrAndTheLastMayLackItsEnd) {
    platform::testing::TempDir folder;
    const std::string t = "T2024" + std::string(743, ' ');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> records;
        int lines;
    };
    const std::vector<Case> cases = {
        {"CR LF", "T1\r\nA2\r\nB3\r\n", {"T1", "A2", "B3"}, 3},
        {"LF", "T1\nA2\nB3\n", {"T1", "A2", "B3"}, 3},
        {"CR", "T1\rA2\rB3", {"T1", "A2", "B3"}, 3},
        {"mixed in one file", "T1\nA2\rB3\r\nF4\n\rT5", {"T1", "A2", "B3", "F4", "T5"}, 6},
        {"no end on the last", "T1\r\nB3", {"T1", "B3"}, 2},
        {"blank and foreign lines skipped", "T1\r\n\r\nX9\r\nF4\r\n", {"T1", "F4"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("lines.txt");
        WriteWhole(path, c.bytes);
        TransmittalData data;
        TransmittalTree tree;
        tree.Reset(TransmittalKind::Irs);
        std::vector<std::string> records{"left over"};
        int steps = 0;
        ReadTransmittalRecords(path, TransmittalKind::Irs, data, records, tree, [&] { ++steps; });
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(steps, c.lines);
    }
    // A CR LF split across the reader's blocks of 1 MiB counts once.
    std::string big;
    while (big.size() < (1u << 20)) big += t + "\r\n";
    big.resize((1u << 20) - 1);
    big += "\r\nF" + std::string(747, ' ') + "\r\n";
    const std::string path = folder.File("big.txt");
    WriteWhole(path, big);
    TransmittalData data;
    TransmittalTree tree;
    tree.Reset(TransmittalKind::Irs);
    std::vector<std::string> records;
    int steps = 0;
    ReadTransmittalRecords(path, TransmittalKind::Irs, data, records, tree, [&] { ++steps; });
    EXPECT_EQ(static_cast<int>(records.size()), steps);
    EXPECT_EQ(steps, 1400);
    EXPECT_EQ(records[1398].size(), 75u);
    EXPECT_EQ(records.back().front(), 'F');
}

TEST(TransmittalFileLoadTest, MissingFileAndPayeeBeforeAnyFiler) {
    platform::testing::TempDir folder;
    TransmittalData data;
    data.Options.TaxYears = "2023 ";
    const TransmittalFileHead missing = CheckTransmittalFile(folder.File("gone.txt"), TransmittalKind::SsaW2, data);
    EXPECT_EQ(missing.Check, TransmittalCheck::Missing);
    EXPECT_NE(missing.SystemError.find("No such file"), std::string::npos) << missing.SystemError;
    // A folder is there but cannot be read as a file.
    EXPECT_EQ(CheckTransmittalFile(folder.Path().string(), TransmittalKind::Irs, data).Check,
              TransmittalCheck::NotReadable);

    TransmittalTree tree;
    tree.Reset(TransmittalKind::Irs);
    std::string payee(748, ' ');
    payee.replace(0, 1, "B");
    payee.replace(247, 3, "ANN");
    tree.AddRecord(payee, 2);
    tree.RemoveEmptyCategories();
    EXPECT_TRUE(tree.Categories().empty());
    ASSERT_EQ(tree.LoosePayees().size(), 1u);
    EXPECT_EQ(tree.LoosePayees()[0].Caption, "ANN");
    EXPECT_EQ(tree.LoosePayees()[0].Number, 2);
}

} // namespace
} // namespace efile::transmittal_load_testing
