// Replays the existing-file scanner's fuzz inputs (corpus/fire_scanner/
// beside this file) and seeds made from the hand-made files: every file is
// scanned and its payers removed, or it is refused, without a problem.
#include "tests/efile/fire_existing_fixture.h"
#include "tests/efile/fire_scanner_fuzz_harness.h"
#include "tests/support/fuzz_corpus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace efile::testing {
namespace {

zod::testing::FuzzInput ScannerCorpusInput(const std::string& bytes) {
    return zod::testing::FuzzInput(bytes.begin(), bytes.end());
}

std::vector<zod::testing::FuzzInput> ScannerCorpusSeeds() {
    const std::string three = ExistingFixtureFileOf({1, 2, 3});
    std::string twoTransmitters = three;
    twoTransmitters.replace(6 * 750, 750, three.substr(0, 750));
    std::string strayC = three;
    strayC[5 * 750] = 'C';
    std::string payerWithoutC = three;
    payerWithoutC[10 * 750] = 'B';
    std::string badNumbers = three;
    badNumbers.replace(295, 8, "ABCDEFGH");
    badNumbers.replace(15 * 750 + 1, 8, "-0000001");
    return {
        ScannerCorpusInput(three),
        ScannerCorpusInput(ExistingFixtureFileOf({2}, true)),
        ScannerCorpusInput(ExistingFixtureFileOf({3, 1})),
        ScannerCorpusInput(three.substr(0, 3 * 750)),
        ScannerCorpusInput(three.substr(0, three.size() - 1)),
        ScannerCorpusInput(twoTransmitters),
        ScannerCorpusInput(strayC),
        ScannerCorpusInput(payerWithoutC),
        ScannerCorpusInput(badNumbers),
        ScannerCorpusInput(std::string(4 * 750, 'F')),
        ScannerCorpusInput(""),
    };
}

TEST(FireScannerCorpus, EveryFileIsScannedAndCutOrRefused) {
    zod::testing::ReplayCorpusAndSeeds("fire_scanner", "tests/efile/corpus/fire_scanner", ScannerCorpusSeeds(),
                                       RunFireScanner);
}

} // namespace
} // namespace efile::testing
