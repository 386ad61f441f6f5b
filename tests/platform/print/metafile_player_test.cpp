// Tests of the form-image player through the PDF it draws, read back with
// poppler's pdftotext: where texts land after the frame is scaled onto the
// target, the text alignments, the filter that fills tokens while the
// token's font stays, records outside the subset, saved states, the world
// transform, and what is left on the page when an image turns out to be
// damaged half-way.
#include "platform/print/metafile_player.h"

#include "platform/print/print_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/print/emf_builder.h"
#include "tests/platform/print/print_test_folder.h"
#include "tests/support/pdf_inspection.h"

namespace platform::print {
namespace {

using test_pdf::Word;
using testing::EmfBuilder;

// Font handles of the images below.
constexpr uint32_t kPlayerMono20 = 1;  // Courier New, 20 points at full size
constexpr uint32_t kPlayerSans10 = 2;  // Arial, 10 points
// 20 and 10 points in pixels of the reference device (1000 per inch).
constexpr int32_t kPlayerPixels20 = -278;
constexpr int32_t kPlayerPixels10 = -139;
constexpr PageRect kPlayerWholeLetter{0, 0, 612, 792};

// An image with the two fonts made, the mono one selected, transparent
// text backgrounds and base-line alignment.
EmfBuilder PlayerImage() {
    EmfBuilder image;
    image.CreateFont(kPlayerMono20, kPlayerPixels20, u"Courier New")
        .CreateFont(kPlayerSans10, kPlayerPixels10, u"Arial")
        .SelectObject(kPlayerMono20)
        .SetBkMode(1)
        .SetTextAlign(24);
    return image;
}

TMetafile PlayerMetafile(const EmfBuilder& image) {
    TMetafile metafile;
    metafile.LoadFromBytes(image.Bytes());
    return metafile;
}

class MetafilePlayerTest : public ::testing::Test {
protected:
    MetafilePlayerTest() { std::filesystem::create_directories(std::filesystem::path(folder_.File("x")).parent_path()); }

    // Plays `image` onto `target` of a letter page and answers the page's words.
    std::vector<Word> Play(const EmfBuilder& image, const PageRect& target = kPlayerWholeLetter,
                              const MetafileTextFilter& filter = {}) {
        const std::string pdf = folder_.File("played.pdf");
        PrintDocument job(DocumentKind::Pdf, pdf, "played");
        PlayMetafile(job, PlayerMetafile(image), target, filter);
        job.Finish();
        return test_pdf::FirstPageWords(pdf);
    }

    const Word& WordOf(const std::vector<Word>& words, const std::string& text) {
        const Word* word = test_pdf::FindWord(words, text);
        if (word == nullptr) throw std::runtime_error("no word " + text);
        return *word;
    }

    print_test::FolderGuard folder_;
};

// The box of a word of `size` points standing on `baseline`: most of it
// above, its descent below.
void PlayerExpectOnBaseline(const Word& word, double baseline, double size) {
    EXPECT_LT(word.YMin, baseline - 0.6 * size) << word.Text;
    EXPECT_GT(word.YMin, baseline - 1.1 * size) << word.Text;
    EXPECT_GT(word.YMax, baseline) << word.Text;
    EXPECT_LT(word.YMax, baseline + 0.4 * size) << word.Text;
}

// Reference pixels become 0.01 mm through the header's micrometres (or its
// millimetres), then the frame is scaled onto the target.
TEST_F(MetafilePlayerTest, TextLandsWhereTheFrameIsScaledOntoTheTarget) {
    struct Case {
        const char* what;
        EmfBuilder::Options options;
        PageRect target;
        double x, baseline, width, height; // points
    };
    EmfBuilder::Options letter;
    EmfBuilder::Options smallForm;
    smallForm.WidthInches = 4.25;
    smallForm.HeightInches = 5.5;
    EmfBuilder::Options halfMillimetres; // the 88-byte header: millimetres say a pixel is half as wide
    halfMillimetres.Micrometers = false;
    halfMillimetres.MillimetersX = 108;
    EmfBuilder::Options halfMicrometres; // micrometres win over millimetres: a pixel half as high
    halfMicrometres.MicrometersY = 139700;
    // Courier New advances 0.6 em a character: "MARK" is 2.4 em wide. The
    // font scales with the frame, on each axis.
    const Case cases[] = {
        {"whole page", letter, kPlayerWholeLetter, 72, 144, 48, 20},
        {"half size, moved", letter, {36, 18, 306, 396}, 36 + 36, 18 + 72, 24, 10},
        {"small form on the lower half", smallForm, {0, 396, 306, 396}, 72, 396 + 144, 48, 20},
        {"millimetres of an 88-byte header", halfMillimetres, kPlayerWholeLetter, 36, 144, 24, 20},
        {"micrometres of a 108-byte header", halfMicrometres, kPlayerWholeLetter, 72, 72, 48, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder image(c.options);
        image.CreateFont(kPlayerMono20, kPlayerPixels20, u"Courier New").SelectObject(kPlayerMono20).SetBkMode(1).SetTextAlign(24);
        image.TextOut(1000, 2000, u"MARK");
        const auto words = Play(image, c.target);
        const Word& word = WordOf(words, "MARK");
        EXPECT_NEAR(word.XMin, c.x, 0.5);
        EXPECT_NEAR(word.XMax - word.XMin, c.width, 0.5);
        PlayerExpectOnBaseline(word, c.baseline, c.height);
    }
}

// Right, centre and left about the reference point; top, base line and
// bottom against a word on the base line beside it, by the font's own
// ascent and descent.
TEST_F(MetafilePlayerTest, AlignsTextAboutTheReferencePoint) {
    const std::string probe = folder_.File("metrics.pdf");
    PrintDocument metricsJob(DocumentKind::Pdf, probe, "metrics");
    const FontMetrics mono = metricsJob.Metrics(CanvasFont{"Courier New", 20});
    struct Case {
        uint32_t align;
        double left;  // expected left edge for a 3-character word at x = 288 (60 points of advance... 36 for 3)
        double shift; // expected baseline minus the reference's
    };
    const Case cases[] = {
        {0 | 24, 288, 0},                // left, base line
        {2 | 24, 288 - 36, 0},           // right
        {6 | 24, 288 - 18, 0},           // centre
        {0 | 0, 288, mono.Ascent},       // top
        {2 | 8, 288 - 36, -mono.Descent}, // right, bottom
        {6 | 0, 288 - 18, mono.Ascent},  // centre, top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        EmfBuilder image = PlayerImage();
        image.TextOut(1000, 5000, u"REF").SetTextAlign(c.align).TextOut(4000, 5000, u"ABC");
        const auto words = Play(image);
        const Word& reference = WordOf(words, "REF");
        const Word& word = WordOf(words, "ABC");
        EXPECT_NEAR(word.XMin, c.left, 0.5);
        EXPECT_NEAR(word.XMax - word.XMin, 36, 0.5);
        EXPECT_NEAR(word.YMin - reference.YMin, c.shift, 0.3);
        EXPECT_NEAR(word.YMax - reference.YMax, c.shift, 0.3);
    }
}

// The filter sees every text in record order and its answer is drawn in
// the token's place, font and alignment; an empty answer draws nothing.
TEST_F(MetafilePlayerTest, FilterFillsTokensInTheTokensFontAndPlace) {
    EmfBuilder image = PlayerImage();
    image.TextOut(1000, 1000, u"~FTIN")
        .SelectObject(kPlayerSans10)
        .SetTextAlign(2 | 24)
        .TextOut(7000, 1000, u"~OA")
        .TextOut(7000, 3000, u"~QUORVEX")
        .SelectObject(kPlayerMono20)
        .SetTextAlign(24)
        .TextOut(1000, 3000, u"PLAIN")
        .TextOut(1000, 4000, u"~c");
    const std::map<std::string, std::string> values = {
        {"~FTIN", "12-3456789"}, {"~OA", "Illinois"}, {"~QUORVEX", ""}, {"~C", "X"}};
    std::vector<std::string> seen;
    const auto filter = [&](std::string_view text) {
        seen.emplace_back(text);
        const auto found = values.find(std::string(text));
        return found == values.end() ? std::string(text) : found->second;
    };
    const auto words = Play(image, kPlayerWholeLetter, filter);
    EXPECT_EQ(seen, (std::vector<std::string>{"~FTIN", "~OA", "~QUORVEX", "PLAIN", "~c"}));

    const Word& tin = WordOf(words, "12-3456789");
    EXPECT_NEAR(tin.XMin, 72, 0.5);
    EXPECT_NEAR(tin.XMax - tin.XMin, 10 * 12.0, 0.5); // still Courier New, 20 points
    PlayerExpectOnBaseline(tin, 72, 20);
    // Still Arial at 10 points, right-aligned: as wide as the document's own
    // Arial makes it, far narrower than 8 characters of mono.
    const Word& account = WordOf(words, "Illinois");
    EXPECT_NEAR(account.XMax, 504, 0.5);
    PlayerExpectOnBaseline(account, 72, 10);
    PrintDocument metricsJob(DocumentKind::Pdf, folder_.File("metrics.pdf"), "metrics");
    const double arialWidth = metricsJob.TextWidth("Illinois", CanvasFont{"Arial", 10});
    EXPECT_NEAR(account.XMax - account.XMin, arialWidth, 0.5);
    EXPECT_LT(arialWidth, 0.8 * 8 * 6.0);
    EXPECT_NE(test_pdf::FindWord(words, "PLAIN"), nullptr);
    // The filter, not the player, decides about case: "~c" was not in its table.
    EXPECT_NE(test_pdf::FindWord(words, "~c"), nullptr);
    for (const char* gone : {"~FTIN", "~OA", "~QUORVEX"}) EXPECT_EQ(test_pdf::FindWord(words, gone), nullptr) << gone;
    EXPECT_EQ(words.size(), 4u);
}

// Records outside the subset change nothing, not even those that would
// change the mapping on a real device.
TEST_F(MetafilePlayerTest, SkipsRecordsOutsideTheSubset) {
    EmfBuilder image = PlayerImage();
    image.Record(70, {8, 0x4D4D4F43, 0x544E45})  // a comment
        .Record(17, {8})                          // mapping mode
        .Record(9, {100, 100})                    // window extent
        .Record(12345, {1, 2, 3})
        .TextOut(2000, 2000, u"AFTER");
    const auto words = Play(image);
    const Word& word = WordOf(words, "AFTER");
    EXPECT_NEAR(word.XMin, 144, 0.5);
    PlayerExpectOnBaseline(word, 144, 20);
}

// Saved states come back with their font, alignment and transform;
// restoring by a negative count goes back so many states, a positive level
// to the state saved as that number, and a level that was never saved
// changes nothing.
TEST_F(MetafilePlayerTest, RestoresSavedStates) {
    struct Case {
        const char* what;
        std::function<void(EmfBuilder&)> script; // runs after the mono font, left alignment are set
        double left, width;                      // of "OUTER" at x = 4000 pixels
    };
    const auto changeAll = [](EmfBuilder& b) {
        b.SelectObject(kPlayerSans10).SetTextAlign(2 | 24).SetWorldTransform(1, 0, 0, 1, 1000, 0);
    };
    const Case cases[] = {
        {"restore -1", [&](EmfBuilder& b) { b.SaveDC(); changeAll(b); b.TextOut(4000, 3000, u"INNER").RestoreDC(-1); },
         288, 60},
        {"restore -2 over two saves",
         [&](EmfBuilder& b) {
             b.SaveDC().SelectObject(kPlayerSans10).SaveDC();
             changeAll(b);
             b.RestoreDC(-2);
         },
         288, 60},
        {"restore -1 over two saves keeps the first change",
         [&](EmfBuilder& b) {
             b.SaveDC().SetWorldTransform(1, 0, 0, 1, 1000, 0).SaveDC();
             changeAll(b);
             b.RestoreDC(-1);
         },
         360, 60},
        {"restore level 1", [&](EmfBuilder& b) { b.SaveDC().SaveDC(); changeAll(b); b.RestoreDC(1); }, 288, 60},
        {"restore beyond the saves",
         [&](EmfBuilder& b) { b.SaveDC().SetWorldTransform(1, 0, 0, 1, 1000, 0).RestoreDC(-2).RestoreDC(0).RestoreDC(5); },
         360, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder image = PlayerImage();
        c.script(image);
        image.TextOut(4000, 4000, u"OUTER");
        const auto words = Play(image);
        const Word& word = WordOf(words, "OUTER");
        EXPECT_NEAR(word.XMin, c.left, 0.5);
        EXPECT_NEAR(word.XMax - word.XMin, c.width, 0.5);
    }
}

// The world transform moves and scales what follows, text size included;
// changes multiply on the side their mode says; transforms without an
// inverse are refused.
TEST_F(MetafilePlayerTest, AppliesTheWorldTransform) {
    struct Case {
        const char* what;
        std::function<void(EmfBuilder&)> script;
        double left, baseline, width; // of "WT" drawn at (1000, 1000) pixels
    };
    const Case cases[] = {
        {"none", [](EmfBuilder&) {}, 72, 72, 24},
        {"moved", [](EmfBuilder& b) { b.SetWorldTransform(1, 0, 0, 1, 1000, 500); }, 144, 108, 24},
        {"scaled", [](EmfBuilder& b) { b.SetWorldTransform(2, 0, 0, 2, 0, 0); }, 144, 144, 48},
        {"left multiply: the change first",
         [](EmfBuilder& b) { b.SetWorldTransform(2, 0, 0, 2, 0, 0).ModifyWorldTransform(1, 0, 0, 1, 500, 0, 2); },
         216, 144, 48},
        {"right multiply: the change last",
         [](EmfBuilder& b) { b.SetWorldTransform(2, 0, 0, 2, 0, 0).ModifyWorldTransform(1, 0, 0, 1, 500, 0, 3); },
         180, 144, 48},
        {"modify set", [](EmfBuilder& b) { b.SetWorldTransform(2, 0, 0, 2, 0, 0).ModifyWorldTransform(1, 0, 0, 1, 0, 1000, 4); },
         72, 144, 24},
        {"identity", [](EmfBuilder& b) { b.SetWorldTransform(2, 0, 0, 2, 0, 0).ModifyWorldTransform(5, 5, 5, 5, 5, 5, 1); },
         72, 72, 24},
        {"unknown mode ignored",
         [](EmfBuilder& b) { b.SetWorldTransform(2, 0, 0, 2, 0, 0).ModifyWorldTransform(1, 0, 0, 1, 0, 1000, 9); },
         144, 144, 48},
        {"singular refused", [](EmfBuilder& b) { b.SetWorldTransform(2, 0, 0, 2, 0, 0).SetWorldTransform(0, 0, 0, 0, 0, 0); },
         144, 144, 48},
        {"singular change refused",
         [](EmfBuilder& b) { b.SetWorldTransform(1, 1, 1, 1, 0, 0).ModifyWorldTransform(1, 0, 0, 1, 1000, 0, 3); },
         144, 72, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder image = PlayerImage();
        c.script(image);
        image.TextOut(1000, 1000, u"WT");
        const auto words = Play(image);
        const Word& word = WordOf(words, "WT");
        EXPECT_NEAR(word.XMin, c.left, 0.5);
        EXPECT_NEAR(word.XMax - word.XMin, c.width, 0.5);
        PlayerExpectOnBaseline(word, c.baseline, c.width / 1.2);
    }
}

// Text that would be too small or too large to scale is left out, and
// the rest of the image and of the document draws as before (a failed
// scaling would spoil the document for good).
TEST_F(MetafilePlayerTest, LeavesOutTextTooSmallOrTooLargeToScale) {
    EmfBuilder image = PlayerImage();
    image.SetWorldTransform(1e-30f, 0, 0, 1e-30f, 0, 0)
        .TextOut(1000, 1000, u"TINY")
        .SetWorldTransform(1e30f, 0, 0, 1e30f, 0, 0)
        .TextOut(0, 0, u"HUGE")
        .CreateFont(3, 0x7FFFFFFF, u"Arial")
        .CreateFont(4, static_cast<int32_t>(0x80000000), u"Arial")
        .ModifyWorldTransform(0, 0, 0, 0, 0, 0, 1)
        .SelectObject(3)
        .TextOut(1000, 1000, u"CELL")
        .SelectObject(4)
        .TextOut(1000, 1000, u"MOST")
        .SelectObject(kPlayerMono20)
        .TextOut(1000, 3000, u"NORMAL");
    const auto words = Play(image);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].Text, "NORMAL");
    EXPECT_NEAR(words[0].XMin, 72, 0.5);
}

// A face name with characters no font name has still draws its text (in
// whatever font stands in), and the rest of the image after it.
TEST_F(MetafilePlayerTest, DrawsTextOfAFaceWithAnOddName) {
    std::u16string odd = u"Ar\uFFFF\u00C4ial";
    odd.insert(odd.begin() + 4, char16_t{0xD800}); // a lone surrogate
    EmfBuilder image = PlayerImage();
    image.CreateFont(3, kPlayerPixels20, odd)
        .SelectObject(3)
        .TextOut(1000, 1000, u"ODD")
        .SelectObject(kPlayerMono20)
        .TextOut(1000, 3000, u"NEXT");
    const auto words = Play(image);
    EXPECT_NE(test_pdf::FindWord(words, "ODD"), nullptr);
    const Word& next = WordOf(words, "NEXT");
    EXPECT_NEAR(next.XMin, 72, 0.5);
    EXPECT_NEAR(next.XMax - next.XMin, 48, 0.5);
}

// A damaged record raises after what came before it was drawn; the
// document's own drawing afterwards is where and as it would have been
// without the image (the image's transform and colour do not stay).
TEST_F(MetafilePlayerTest, KeepsWhatWasDrawnBeforeTheDamageAndTheDocumentsState) {
    EmfBuilder image = PlayerImage();
    image.SetWorldTransform(3, 0, 0, 3, 500, 500).SetTextColor(0xFF).TextOut(100, 100, u"BEFORE").SelectObject(99);
    image.TextOut(200, 200, u"NEVER");
    const std::string pdf = folder_.File("damaged.pdf");
    PrintDocument job(DocumentKind::Pdf, pdf, "damaged");
    EXPECT_THROW(PlayMetafile(job, PlayerMetafile(image), kPlayerWholeLetter), EMetafileError);
    job.DrawText(72, 700, "DOCUMENT", CanvasFont{"Courier New", 10});
    job.Finish();
    const auto words = test_pdf::FirstPageWords(pdf);
    EXPECT_NE(test_pdf::FindWord(words, "BEFORE"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(words, "NEVER"), nullptr);
    const Word& own = WordOf(words, "DOCUMENT");
    EXPECT_NEAR(own.XMin, 72, 0.5);
    EXPECT_NEAR(own.XMax - own.XMin, 48, 0.5);
    PlayerExpectOnBaseline(own, 700, 10);
}

// A target without area draws nothing but still reads the whole image.
TEST_F(MetafilePlayerTest, TargetWithoutAreaDrawsNothingButStillChecksTheImage) {
    EmfBuilder image = PlayerImage();
    image.TextOut(1000, 1000, u"HIDDEN");
    EXPECT_TRUE(Play(image, {10, 10, 0, 100}).empty());

    image.SelectObject(42);
    const std::string pdf = folder_.File("empty.pdf");
    PrintDocument job(DocumentKind::Pdf, pdf, "empty");
    EXPECT_THROW(PlayMetafile(job, PlayerMetafile(image), {10, 10, 0, 0}), EMetafileError);
}

} // namespace
} // namespace platform::print
