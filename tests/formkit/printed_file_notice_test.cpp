// The notice at the end of a print run that wrote PDF files says where
// each file went: one folder named once, files in several folders counted
// folder by folder.
#include "formkit/printing/printed_file_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit {
namespace {

TEST(PrintedFileNoticeTest, NamesTheFolderOfEveryFile) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"one file", {"/data/PDF/W-2C_A.pdf"}, "The pages were written to the PDF file\r\n\r\n/data/PDF/W-2C_A.pdf"},
        {"two files in one folder",
         {"/data/PDF/W-2C_A.pdf", "/data/PDF/W-2C_B.pdf"},
         "The pages were written to 2 PDF files in the folder\r\n\r\n/data/PDF"},
        {"a copy per recipient in its own folder, the transmittal in the PDF folder",
         {"/data/PDF/ACME_W-2C/0001.pdf", "/data/PDF/W-3C.pdf"},
         "The pages were written to 2 PDF files:\r\n\r\n"
         "1 PDF file in the folder\r\n/data/PDF/ACME_W-2C\r\n\r\n"
         "1 PDF file in the folder\r\n/data/PDF"},
        {"folders counted in the order of their first file",
         {"/data/PDF/ACME/1.pdf", "/data/PDF/B.pdf", "/data/PDF/ACME/2.pdf"},
         "The pages were written to 3 PDF files:\r\n\r\n"
         "2 PDF files in the folder\r\n/data/PDF/ACME\r\n\r\n"
         "1 PDF file in the folder\r\n/data/PDF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintedFileNoticeText(c.files), c.text);
    }
}

} // namespace
} // namespace formkit
