// The e-file viewer as the program opens it: the Module menu's Prepare SSA
// Transmittal W-2... command through the shared form window's factory, the
// open dialog in the W-2 folder answered with a wage file, the viewer made
// over a transmittal record of its own; the same command again only
// brings the viewer to the front.
#include "efile/transmittal_options.h"
#include "formkit/efile/mag_viewer.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <string>

namespace formkit::mag_viewer_program_testing {
namespace {

class MagViewerProgramTest : public formkit::testing::TaxChildTest {
protected:
    void Choose(const char* name) {
        QAction* item = nullptr;
        for (QAction* action : window_->ModuleMenu().actions())
            if (action->objectName() == QLatin1String(name)) item = action;
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
        QCoreApplication::processEvents();
    }

    // A one-employer wage file in the W-2 folder, chosen in the viewer's
    // open dialog through the Prepare SSA Transmittal W-2... command.
    TMagViewer* OpenWageFile() {
        const auto record = [](std::string start, std::size_t at, std::string text) {
            std::string r(512, ' ');
            r.replace(0, start.size(), start);
            r.replace(at - 1, text.size(), text);
            return r + "\r\n";
        };
        std::string ra = record("RA", 29, "0");
        ra.replace(35, 2, "98");
        ra.replace(216, 12, "ACME PAYROLL");
        ra.replace(499, 1, "A");
        const std::string file = program_.SsaW2Folder + "/W2REPORT.TXT";
        std::ofstream(file, std::ios::binary) << ra << record("RE2024", 40, "ACME WIDGETS")
                                              << record("RW", 12, "ANN") << record("RF", 3, "1");
        dialogs_.ExpectOpenFile("Open Transmittal File", program_.SsaW2Folder, "",
                                "W2REPORT|W2REPORT.TXT|LAST GOOD BACKUP|W2REPORT.DO_NOT_FILE|ALL Files|*.*", file);
        Choose("muMainModuleMagW2");
        dialogs_.Verify();
        return dynamic_cast<TMagViewer*>(window_->TransmittalViewer());
    }
};

TEST_F(MagViewerProgramTest, ModuleCommandOpensTheViewerOnceAndThenRaisesIt) {
    Start();
    const auto record = [](std::string start, std::size_t at, std::string text) {
        std::string r(512, ' ');
        r.replace(0, start.size(), start);
        r.replace(at - 1, text.size(), text);
        return r + "\r\n";
    };
    std::string ra = record("RA", 29, "0");
    ra.replace(35, 2, "98");
    ra.replace(499, 1, "A");
    const std::string file = program_.SsaW2Folder + "/W2REPORT.TXT";
    std::ofstream(file, std::ios::binary) << ra << record("RE2024", 40, "ACME WIDGETS")
                                          << record("RW", 12, "ANN") << record("RF", 3, "1");
    dialogs_.ExpectOpenFile("Open Transmittal File", program_.SsaW2Folder, "",
                            "W2REPORT|W2REPORT.TXT|LAST GOOD BACKUP|W2REPORT.DO_NOT_FILE|ALL Files|*.*", file);
    Choose("muMainModuleMagW2");
    dialogs_.Verify();
    auto* viewer = dynamic_cast<TMagViewer*>(window_->TransmittalViewer());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Kind(), efile::TransmittalKind::SsaW2);
    EXPECT_EQ(viewer->Transmittal().Options.Kind, efile::TransmittalKind::SsaW2);
    EXPECT_EQ(viewer->Transmittal().RWCount, 1);
    EXPECT_EQ(platform::ui::FromQString(viewer->windowTitle()), "Prepare SSA Transmittal W-2");
    EXPECT_EQ(platform::ui::FromQString(viewer->Tree()->topLevelItem(0)->child(0)->text(0)), "W-2");

    // Another Prepare command: no second viewer, no open dialog.
    Choose("muMainModuleMagTransmittals");
    EXPECT_EQ(window_->TransmittalViewer(), viewer);
    EXPECT_EQ(viewer->Kind(), efile::TransmittalKind::SsaW2);
    viewer->CloseAction()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_->TransmittalViewer(), nullptr);
}

// The viewer's Print command in the program reaches the transmittal's
// print options, whose Print writes the SSA sheet with the file's totals.
TEST_F(MagViewerProgramTest, PrintCommandPrintsTheTransmittalOfTheOpenFile) {
    Start();
    // The forms-overlay database the build wrote: <app>/FORMS/<year>/GDIFORMS.ZOD.
    program_.AppFolder =
        std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
    TMagViewer* viewer = OpenWageFile();
    ASSERT_NE(viewer, nullptr);
    const std::string pdf = program_.SsaW2Folder + "/SSA W-2.pdf";
    platform::ui::PrintRequest request;
    request.Title = "Print";
    request.Printers = printer_->Printers().Captions();
    request.PrinterIndex = printer_->PrinterIndex();
    request.FileName = program_.PdfFolder + (program_.PdfFolder.ends_with('/') ? "" : "/") + "SSA W-2.pdf";
    platform::ui::PrintChoice choice;
    choice.PrinterIndex = printer_->Printers().IndexOf("RODURID");
    choice.FileName = pdf;
    dialogs_.ExpectPrint(request, choice);
    bool answered = false;
    qytest::AnswerNextModal([&](QWidget* shown) {
        answered = true;
        ASSERT_EQ(platform::ui::FromQString(shown->windowTitle()), "Form W-2 Options");
        auto* print = shown->findChild<QPushButton*>(QStringLiteral("btnPrint"));
        ASSERT_NE(print, nullptr);
        print->click();
    });
    viewer->PrintAction()->trigger();
    dialogs_.Verify();
    EXPECT_TRUE(answered);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string text;
    for (const test_pdf::Page& page : test_pdf::Pages(pdf))
        for (const test_pdf::Word& word : page.Words) text += word.Text + " ";
    EXPECT_NE(text.find("ACME PAYROLL"), std::string::npos) << text;
    EXPECT_NE(text.find("2024"), std::string::npos) << text;
    viewer->CloseAction()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace formkit::mag_viewer_program_testing
