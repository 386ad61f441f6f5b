// Print jobs drawn with cairo, checked from the outside: the PDF through
// poppler's pdftotext, pdfinfo and pdffonts (words, their boxes and pages,
// the title, the embedded fonts), the PNG pages through their file headers
// and pixels. Also the job's file handling: the temporary files beside the
// target, a missing folder, a job dropped without Finish.
#include "platform/print/print_document.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/engine/storage/disk/process_runner.h"
#include "tests/platform/print/print_test_folder.h"
#include "tests/support/pdf_inspection.h"

namespace platform::print {
namespace {

namespace fs = std::filesystem;

using test_pdf::CommandOutput;
using test_pdf::Quoted;

std::set<std::string> DocFolderEntries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

std::string DocReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DocWriteAll(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

class PrintDocumentTest : public ::testing::Test {
protected:
    PrintDocumentTest() { fs::create_directories(Folder()); }
    fs::path Folder() const { return fs::path(folder_.File("")).parent_path(); }
    std::string File(const std::string& name) const { return folder_.File(name); }

    print_test::FolderGuard folder_;
};

// The letter-sized PDF with three pages: words on the first two, none on
// the last (which must still be a page of its own).
TEST_F(PrintDocumentTest, PdfPutsEachWordOnItsPageAtItsPlaceInTheChosenFont) {
    const std::string pdf = File("forms.pdf");
    DocWriteAll(pdf, "the previous run's file");
    CanvasFont courier;            // Courier New, 10 points
    CanvasFont arial{"Arial", 12.0};
    {
        PrintDocument job(DocumentKind::Pdf, pdf, "Quarterly forms");
        EXPECT_EQ(job.PageCount(), 1);
        job.DrawText(72, 100, "FIRST", courier);
        job.DrawText(300, 200, "Sans", arial);
        job.DrawLine(72, 110, 540, 110);
        job.NewPage();
        job.DrawText(144.5, 500, "SECOND", CanvasFont{"Courier New", 12.0});
        job.NewPage();
        EXPECT_EQ(job.PageCount(), 3);
        job.Finish();
    }
    EXPECT_EQ(DocFolderEntries(Folder()), std::set<std::string>{"forms.pdf"});

    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 3u);
    struct Expected {
        size_t page;
        const char* text;
        double x, baseline, size, width; // width: what the font's metrics give
    };
    // Courier New advances 0.6 em a character.
    const Expected expected[] = {
        {0, "FIRST", 72, 100, 10, 5 * 6.0},
        {0, "Sans", 300, 200, 12, -1},
        {1, "SECOND", 144.5, 500, 12, 6 * 7.2},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        const test_pdf::Word* word = pages[e.page].Find(e.text);
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->XMin, e.x, 1.0);
        if (e.width > 0) {
            EXPECT_NEAR(word->XMax - word->XMin, e.width, 1.0);
        }
        // The box stands on the base line: most of it above, the descent
        // below.
        EXPECT_LT(word->YMin, e.baseline - 0.6 * e.size);
        EXPECT_GT(word->YMin, e.baseline - 1.1 * e.size);
        EXPECT_GT(word->YMax, e.baseline);
        EXPECT_LT(word->YMax, e.baseline + 0.4 * e.size);
        for (size_t other = 0; other < pages.size(); ++other) {
            if (other != e.page) {
                EXPECT_EQ(pages[other].Find(e.text), nullptr) << "also on page " << other + 1;
            }
        }
    }
    EXPECT_TRUE(pages[2].Words.empty());

    const std::string fonts = CommandOutput("pdffonts " + Quoted(pdf));
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    const std::string info = CommandOutput("pdfinfo " + Quoted(pdf));
    EXPECT_NE(info.find("Quarterly forms"), std::string::npos) << info;
}

TEST_F(PrintDocumentTest, WindowsCharactersReachThePdfAsThemselves) {
    const std::string pdf = File("accents.pdf");
    {
        // 0xE9 is the same in Latin-1; 0x80 and 0x93/0x94 are 1252's own.
        PrintDocument job(DocumentKind::Pdf, pdf, "Caf\xE9 \x80");
        job.DrawText(72, 100, "Caf\xE9", CanvasFont{});
        job.DrawText(72, 130, "\x80" "5", CanvasFont{"Arial", 10.0});
        job.DrawText(72, 160, "\x93quoted\x94", CanvasFont{});
        job.Finish();
    }
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    for (const char* word : {"Caf\xC3\xA9", "\xE2\x82\xAC" "5", "\xE2\x80\x9Cquoted\xE2\x80\x9D"}) {
        EXPECT_NE(pages[0].Find(word), nullptr) << word;
    }
    const std::string info = CommandOutput("pdfinfo -enc UTF-8 " + Quoted(pdf));
    EXPECT_NE(info.find("Caf\xC3\xA9 \xE2\x82\xAC"), std::string::npos) << info;
}

// Widths and heights are the font's, whatever the kind of job: a picture
// at screen resolution measures what the PDF measures.
TEST_F(PrintDocumentTest, MeasuresTextAlikeInPdfAndPictures) {
    PrintDocument pdf(DocumentKind::Pdf, File("m.pdf"), "m");
    PrintDocument png(DocumentKind::Png, File("m.png"), "m", PageSize{}, 96.0);
    const CanvasFont courier;
    const CanvasFont arial{"Arial", 10.0};
    for (PrintDocument* job : {&pdf, &png}) {
        EXPECT_NEAR(job->TextWidth("HELLO", courier), 30.0, 0.01);
        EXPECT_NEAR(job->TextWidth("", courier), 0.0, 1e-9);
        EXPECT_LT(job->TextWidth("iii", arial), job->TextWidth("WWW", arial));
        const FontMetrics m = job->Metrics(courier);
        EXPECT_GT(m.Ascent, 6.0);
        EXPECT_LT(m.Ascent, 10.0);
        EXPECT_GT(m.Descent, 1.0);
        EXPECT_LT(m.Descent, 4.0);
        EXPECT_GE(m.LineHeight, m.Ascent + m.Descent - 0.01);
    }
    EXPECT_DOUBLE_EQ(pdf.TextWidth("Caf\xE9 42", arial), png.TextWidth("Caf\xE9 42", arial));
}

// The width and height in a PNG file's header (IHDR, big-endian).
std::pair<uint32_t, uint32_t> DocPngSize(const std::string& path) {
    const std::string bytes = DocReadAll(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<uint8_t>(bytes[at + k]);
        return v;
    };
    return {be32(16), be32(20)};
}

TEST_F(PrintDocumentTest, PngJobWritesOnePictureAPageAtItsResolution) {
    struct Case {
        const char* name;
        PageSize size;
        double dotsPerInch;
        uint32_t width, height;
    };
    const Case cases[] = {
        {"letter96.png", PageSize{}, 96.0, 816, 1056},
        {"legal150.png", PageSize{612.0, 1008.0}, 150.0, 1275, 2100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = File(c.name);
        {
            PrintDocument job(DocumentKind::Png, file, "ignored", c.size, c.dotsPerInch);
            job.DrawRectangle(72, 72, 72, 72, 1.0, true); // one inch square, an inch in
            job.NewPage();
            job.DrawText(72, 300, "page two", CanvasFont{});
            EXPECT_EQ(job.PageCount(), 2);
            job.Finish();
        }
        EXPECT_FALSE(fs::exists(file));
        const std::string first = PngPageFile(file, 1), second = PngPageFile(file, 2);
        EXPECT_EQ(DocPngSize(first), std::make_pair(c.width, c.height));
        EXPECT_EQ(DocPngSize(second), std::make_pair(c.width, c.height));

        // The square covers dots dotsPerInch .. 2 * dotsPerInch on page one
        // only; paper is white.
        const int inch = static_cast<int>(c.dotsPerInch);
        for (const auto& [page, x, y, dark] : std::vector<std::tuple<std::string, int, int, bool>>{
                 {first, inch * 3 / 2, inch * 3 / 2, true},
                 {first, inch + 2, 2 * inch - 2, true},
                 {first, inch - 2, inch * 3 / 2, false},
                 {first, 2 * inch + 2, inch * 3 / 2, false},
                 {second, inch * 3 / 2, inch * 3 / 2, false}}) {
            cairo_surface_t* image = cairo_image_surface_create_from_png(page.c_str());
            ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << page;
            cairo_surface_flush(image);
            const unsigned char* row =
                cairo_image_surface_get_data(image) + static_cast<size_t>(y) * cairo_image_surface_get_stride(image);
            uint32_t pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            EXPECT_EQ(pixel & 0xFFFFFF, dark ? 0x000000u : 0xFFFFFFu) << page << " at " << x << "," << y;
            cairo_surface_destroy(image);
        }
    }
    EXPECT_EQ(DocFolderEntries(Folder()), (std::set<std::string>{"letter96-1.png", "letter96-2.png",
                                                                   "legal150-1.png", "legal150-2.png"}));
}

TEST_F(PrintDocumentTest, MissingFolderRaisesNamingTheFileAndLeavesNothing) {
    for (DocumentKind kind : {DocumentKind::Pdf, DocumentKind::Png}) {
        const std::string file = (Folder() / "no such folder" / "out.pdf").string();
        try {
            PrintDocument job(kind, file, "t");
            ADD_FAILURE() << "no error";
        } catch (const EPrintError& e) {
            EXPECT_NE(e.Message().find(kind == DocumentKind::Pdf ? file : PngPageFile(file, 1)), std::string::npos)
                << e.Message();
        }
        EXPECT_TRUE(DocFolderEntries(Folder()).empty());
    }
}

// A job that ends without Finish (an error, a cancel) leaves what was
// there before and none of its temporary files.
TEST_F(PrintDocumentTest, JobDroppedWithoutFinishLeavesTheOldFileAlone) {
    for (DocumentKind kind : {DocumentKind::Pdf, DocumentKind::Png}) {
        const std::string file = File("out.pdf");
        const std::string written = kind == DocumentKind::Pdf ? file : PngPageFile(file, 1);
        DocWriteAll(written, "last year's copy");
        {
            PrintDocument job(kind, file, "t");
            job.DrawText(72, 100, "NEW", CanvasFont{});
            job.NewPage();
            job.DrawRectangle(10, 10, 100, 100);
        }
        EXPECT_EQ(DocReadAll(written), "last year's copy");
        EXPECT_EQ(DocFolderEntries(Folder()), std::set<std::string>{fs::path(written).filename().string()});
        fs::remove(written);
    }
}

// A PDF job that keeps existing files never replaces one: the file found
// at its name stays, and the job takes the next free numbered name, also
// when two processes print the same name at the same moment (each name is
// taken by one job only). A job that replaces files still replaces.
TEST_F(PrintDocumentTest, AJobThatKeepsExistingFilesTakesAFreeNameAlsoWhenTwoProcessesPrintAtOnce) {
    const std::string file = File("1099-NEC - ACME01 (B).pdf");
    DocWriteAll(file, "the other desktop's copy");
    constexpr int kJobsEach = 8;
    zod::testing::StartGate gate;
    ASSERT_TRUE(gate.Valid());
    std::vector<std::unique_ptr<zod::testing::ForkedChild>> printers;
    for (int process = 1; process <= 2; ++process) {
        printers.push_back(std::make_unique<zod::testing::ForkedChild>(
            [&, process](const std::function<void(const std::string&)>& report) {
                gate.WaitInChild();
                for (int job = 1; job <= kJobsEach; ++job) {
                    const std::string title = "P" + std::to_string(process) + "J" + std::to_string(job);
                    PrintDocument document(DocumentKind::Pdf, file, title, PageSize{}, 96.0, ExistingFile::Keep);
                    document.DrawText(72, 100, title, CanvasFont{});
                    document.Finish();
                    report(title + "=" + document.File() + "\n");
                }
                return 0;
            }));
        ASSERT_TRUE(printers.back()->Started());
    }
    gate.Open();
    std::set<std::string> written;
    for (auto& printer : printers) {
        const zod::testing::ChildEnd end = printer->Wait();
        ASSERT_TRUE(end.Exited && end.ExitCode == 0) << end.Report;
        std::istringstream lines(end.Report);
        for (std::string line; std::getline(lines, line);) {
            const size_t equals = line.find('=');
            ASSERT_NE(equals, std::string::npos) << line;
            const std::string title = line.substr(0, equals);
            const std::string path = line.substr(equals + 1);
            EXPECT_TRUE(written.insert(path).second) << "two jobs wrote " << path;
            EXPECT_NE(DocReadAll(path).find(title), std::string::npos) << path << " is not the file of " << title;
        }
    }
    EXPECT_EQ(DocReadAll(file), "the other desktop's copy");
    std::set<std::string> expected{fs::path(file).filename().string()};
    for (int number = 2; number <= 2 * kJobsEach + 1; ++number)
        expected.insert("1099-NEC - ACME01 (B) (" + std::to_string(number) + ").pdf");
    EXPECT_EQ(DocFolderEntries(Folder()), expected);
    EXPECT_EQ(written.size(), static_cast<size_t>(2 * kJobsEach));

    PrintDocument replacing(DocumentKind::Pdf, file, "REPLACED");
    replacing.Finish();
    EXPECT_EQ(replacing.File(), file);
    EXPECT_NE(DocReadAll(file).find("REPLACED"), std::string::npos);
}

TEST(PngPageFile, PutsThePageNumberBeforeTheExtension) {
    struct Case {
        const char* file;
        int32_t page;
        const char* expected;
    };
    const Case cases[] = {
        {"log.png", 1, "log-1.png"},
        {"/tmp/review/log.png", 12, "/tmp/review/log-12.png"},
        {"/tmp/log", 2, "/tmp/log-2"},
        {"/tmp/a.b/log", 3, "/tmp/a.b/log-3"},
        {"C:\\a.b\\log", 3, "C:\\a.b\\log-3"},
        {"log.tar.png", 1, "log.tar-1.png"},
        {"/tmp/.hidden", 1, "/tmp/.hidden-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(PngPageFile(c.file, c.page), c.expected) << c.file;
}

} // namespace
} // namespace platform::print
