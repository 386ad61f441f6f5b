// Replays the form-image fuzzer's inputs (corpus/metafile_reader/ beside
// this file) and seeds built from the record layouts: every image is read,
// listed and played, or refused as damaged, the same way by all three.
#include "tests/platform/print/metafile_reader_fuzz_harness.h"
#include "tests/platform/print/sample_form_image.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

#include <vector>

#include "emf_builder.h"

namespace platform::print::testing {
namespace {

std::vector<zod::testing::FuzzInput> MetafileSeeds() {
    std::vector<zod::testing::FuzzInput> seeds;
    seeds.push_back(SampleFormImage(60));
    seeds.push_back(SampleFormImage(0));
    EmfBuilder::Options small;
    small.Micrometers = false;
    small.WidthInches = 4.25;
    small.Handles = 3;
    EmfBuilder transforms(small);
    transforms.CreateFont(1, 200, u"OCR-A", 700, true, 450)
        .SelectObject(1)
        .SetTextColor(EmfRgb(10, 20, 30))
        .SetBkColor(EmfRgb(200, 200, 0))
        .SetBkMode(2)
        .SaveDC()
        .ModifyWorldTransform(0.5f, 0.1f, -0.1f, 0.5f, 100, 200, 2)
        .TextOut(100, 100, u"~R.1")
        .ModifyWorldTransform(1, 0, 0, 1, 50, 50, 3)
        .TextOut(100, 100, u"Caf\u00E9", 0x100)
        .RestoreDC(1)
        .Polyline({{0, 0}, {100, 100}, {200, 0}})
        .CreatePen(2, 1, 3, EmfRgb(255, 0, 0))
        .SelectObject(2)
        .DeleteObject(1)
        .SelectStock(7)
        .Record(70, {4, 0x12345678})
        .TextOut(10, 10, u"");
    seeds.push_back(transforms.Bytes());
    seeds.push_back(transforms.Bytes(false)); // no end record
    return seeds;
}

TEST(MetafileReaderCorpus, EveryImageIsReadListedAndPlayedOrRefusedAlike) {
    zod::testing::ReplayCorpusAndSeeds("metafile_reader", "tests/platform/print/corpus/metafile_reader",
                                       MetafileSeeds(), RunMetafileReader);
}

} // namespace
} // namespace platform::print::testing
