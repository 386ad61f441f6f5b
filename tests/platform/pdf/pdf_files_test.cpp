// Protecting and appending finished PDF files, checked by opening the
// results with qpdf.
#include "platform/pdf/pdf_files.h"

#include "platform/files/file_errors.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/platform/pdf/pdf_test_files.h"

namespace platform::pdf {
namespace {

using testing::FileBytes;
using testing::ScratchFolder;
using testing::WriteSamplePdf;

TEST(PdfProtect, OpensOnlyWithThePassword) {
    ScratchFolder folder("pdf_protect");
    const auto path = folder.File("Doe.pdf");
    WriteSamplePdf(path, 2);
    ASSERT_FALSE(PdfIsProtected(path));

    ProtectPdfFile(path, "000012345");

    EXPECT_TRUE(PdfIsProtected(path));
    EXPECT_TRUE(PdfOpensWith(path, "000012345"));
    EXPECT_FALSE(PdfOpensWith(path, ""));
    EXPECT_FALSE(PdfOpensWith(path, "12345"));
    EXPECT_EQ(PdfPageCount(path, "000012345"), 2);
    EXPECT_THROW(PdfPageCount(path, ""), EPdfPasswordError);
    EXPECT_NE(FileBytes(path).find("/AESV3"), std::string::npos) << "AES-256 encryption";
}

TEST(PdfProtect, RefusesWhatWouldNotProtectAndLeavesTheFile) {
    ScratchFolder folder("pdf_protect_refused");
    const auto path = folder.File("a.pdf");
    WriteSamplePdf(path, 1);
    const auto before = FileBytes(path);
    EXPECT_THROW(ProtectPdfFile(path, ""), EPdfError);
    EXPECT_EQ(FileBytes(path), before);

    ProtectPdfFile(path, "123456789");
    const auto protectedBytes = FileBytes(path);
    EXPECT_THROW(ProtectPdfFile(path, "987654321"), EPdfPasswordError);
    EXPECT_EQ(FileBytes(path), protectedBytes);
    EXPECT_TRUE(PdfOpensWith(path, "123456789"));
}

TEST(PdfProtect, UnreadableFilesRaiseTheirName) {
    ScratchFolder folder("pdf_unreadable");
    const auto garbage = folder.File("garbage.pdf");
    {
        std::ofstream out(garbage, std::ios::binary);
        out << "not a PDF at all";
    }
    try {
        ProtectPdfFile(folder.File("missing.pdf"), "1");
        FAIL() << "a missing file was protected";
    } catch (const EPdfError& error) {
        EXPECT_NE(error.Message().find("missing.pdf"), std::string::npos) << error.Message();
    }
    EXPECT_THROW(PdfPageCount(garbage), EPdfError);
    EXPECT_FALSE(PdfOpensWith(garbage, ""));
    EXPECT_EQ(FileBytes(garbage), "not a PDF at all");
}

TEST(PdfAppend, AddsThePagesAtTheEnd) {
    ScratchFolder folder("pdf_append");
    const auto target = folder.File("UNKNOWN.pdf");
    const auto addition = folder.File("next.pdf");
    WriteSamplePdf(target, 2);
    WriteSamplePdf(addition, 3);

    AppendPdfFile(target, addition);

    EXPECT_EQ(PdfPageCount(target), 5);
    EXPECT_EQ(PdfPageCount(addition), 3) << "the addition is not changed";
    EXPECT_FALSE(PdfIsProtected(target));
}

TEST(PdfAppend, AProtectedTargetKeepsItsPassword) {
    ScratchFolder folder("pdf_append_protected");
    const auto target = folder.File("all.pdf");
    const auto addition = folder.File("next.pdf");
    WriteSamplePdf(target, 1);
    ProtectPdfFile(target, "111223333");
    WriteSamplePdf(addition, 2);

    AppendPdfFile(target, addition, "111223333");

    EXPECT_EQ(PdfPageCount(target, "111223333"), 3);
    EXPECT_FALSE(PdfOpensWith(target, ""));
}

TEST(PdfAppend, AMissingTargetBecomesACopy) {
    ScratchFolder folder("pdf_append_new");
    const auto target = folder.File("first.pdf");
    const auto addition = folder.File("job.pdf");
    WriteSamplePdf(addition, 1);
    ProtectPdfFile(addition, "000000001");

    AppendPdfFile(target, addition, "", "000000001");

    EXPECT_EQ(PdfPageCount(target, "000000001"), 1);
    EXPECT_FALSE(PdfOpensWith(target, ""));
}

TEST(PdfAppend, AWrongPasswordLeavesTheTargetByteForByte) {
    ScratchFolder folder("pdf_append_wrong");
    const auto target = folder.File("all.pdf");
    const auto addition = folder.File("next.pdf");
    WriteSamplePdf(target, 1);
    ProtectPdfFile(target, "123456789");
    WriteSamplePdf(addition, 1);
    const auto before = FileBytes(target);

    EXPECT_THROW(AppendPdfFile(target, addition, "000000000"), EPdfPasswordError);
    EXPECT_THROW(AppendPdfFile(target, folder.File("missing.pdf"), "123456789"), EPdfError);

    EXPECT_EQ(FileBytes(target), before);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(target).parent_path()))
        EXPECT_TRUE(entry.path().filename() == "all.pdf" || entry.path().filename() == "next.pdf")
            << "left behind: " << entry.path();
}

} // namespace
} // namespace platform::pdf
