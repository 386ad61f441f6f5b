// The print and printer-setup dialogs (offscreen): the request shown in
// the controls, the choice read back after a person changed them, the
// page range kept within the document and in order, "Browse..." through
// the save dialog (nested, and then the shown common dialog until it
// closes), and a picture of each dialog with its layout checked.
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_print_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/widgets/dialog_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
namespace qt_print_dialogs_test {
namespace {

using namespace Qt::StringLiterals;
using qytest::AnswerNextModal;

// Looks a control up by object name and type anywhere below the dialog. A miss is reported with
// the name but cannot stop the caller, because the function returns a value and ASSERT needs a
// void one; the null pointer then goes back to code that uses it at once.
template <typename T>
T* Control(const QWidget& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Takes the first button box found and its standard Ok button without checking either, so it suits
// only dialogs that have both.
QPushButton* OkButton(const QWidget& dialog) {
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// Clicks `button` on its indicator, where a person clicks a radio button.
void ClickButton(QAbstractButton* button) {
    // A layout can stretch a radio button far beyond its text, and a click on the empty part does
    // not toggle it. A button 200 wide and 20 high is therefore clicked at (8, 10), not at its
    // centre.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

// Shows `dialog` as the service does, so that its controls have their real
// places.
void Show(QDialog& dialog) {
    dialog.show();
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// Types `value` into the spin box as a person does: select all, type.
void TypeInto(QSpinBox* spin, int value) {
    // With the old text selected, the first digit replaces it instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    // Tab leaves the field, which ends the edit as it does for a person.
    QTest::keyClick(spin, Qt::Key_Tab);
}

// The common starting point of the print tests: the second of three printers, two copies, pages 1
// to 12. Tests that need something else change their own copy.
PrintRequest FormsRequest() {
    PrintRequest r;
    // The byte \x96 is the en dash of Windows-1252, so the window title is expected to hold
    // U+2013. File names are UTF-8 instead.
    r.Title = "Print 1099-NEC \x96 Copy B";
    r.Printers = {"PDF", "Laser (Office)", "Dot matrix"};
    r.PrinterIndex = 1;
    r.Copies = 2;
    r.MinPage = 1;
    r.MaxPage = 12;
    r.AllowPageRange = true;
    r.FileName = "/home/user/PDF/1099-NEC.pdf";
    return r;
}

// Each case changes a fresh request, builds the dialog without showing it and reads the choice
// straight back, so any difference comes from filling or reading the controls.
TEST(PrintDialog, ControlsShowTheRequest) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(PrintRequest&);
        PrintChoice expected; // what OK answers untouched
        bool rangeOffered;
        bool okEnabled;
        QString title;
    };
    // Expected choices read printer index, copies, all pages, first page, last page, file. Values
    // out of range fall back: index 3 with three printers (0 to 2) gives 0, and 0 copies give 1.
    // An empty printer list answers -1 and leaves OK disabled. With all pages chosen, the range
    // still answers the document's own limits, such as 3 and 5.
    const Case cases[] = {
        {"as asked", [](PrintRequest&) {}, {1, 2, true, 1, 12, "/home/user/PDF/1099-NEC.pdf"}, true, true,
         u"Print 1099-NEC \u2013 Copy B"_s},
        {"no range", [](PrintRequest& r) { r.AllowPageRange = false; }, {1, 2, true, 1, 12, "/home/user/PDF/1099-NEC.pdf"},
         false, true, u"Print 1099-NEC \u2013 Copy B"_s},
        {"pages 3 to 5", [](PrintRequest& r) { r.MinPage = 3, r.MaxPage = 5; },
         {1, 2, true, 3, 5, "/home/user/PDF/1099-NEC.pdf"}, true, true, u"Print 1099-NEC \u2013 Copy B"_s},
        {"printer beyond the list, no copies, no title",
         [](PrintRequest& r) { r.PrinterIndex = 3, r.Copies = 0, r.Title.clear(); },
         {0, 1, true, 1, 12, "/home/user/PDF/1099-NEC.pdf"}, true, true, u"Print"_s},
        {"no printers", [](PrintRequest& r) { r.Printers.clear(); }, {-1, 2, true, 1, 12, "/home/user/PDF/1099-NEC.pdf"},
         true, false, u"Print 1099-NEC \u2013 Copy B"_s},
    };
    for (const Case& c : cases) {
        PrintRequest request = FormsRequest();
        c.change(request);
        const std::unique_ptr<QDialog> dialog = BuildPrintDialog(request, nullptr, nullptr);
        EXPECT_EQ(dialog->windowTitle(), c.title) << c.what;
        EXPECT_EQ(ChosenPrint(*dialog), c.expected) << c.what;
        auto* printer = Control<QComboBox>(*dialog, kPrintPrinterName);
        EXPECT_EQ(printer->count(), static_cast<int>(request.Printers.size())) << c.what;
        // The case without printers has no second entry to compare.
        if (printer->count() > 1) {
            EXPECT_EQ(printer->itemText(1), u"Laser (Office)"_s) << c.what;
        }
        EXPECT_TRUE(Control<QRadioButton>(*dialog, kPrintAllPagesName)->isChecked()) << c.what;
        EXPECT_EQ(Control<QRadioButton>(*dialog, kPrintPagesName)->isEnabled(), c.rangeOffered) << c.what;
        EXPECT_FALSE(Control<QSpinBox>(*dialog, kPrintFromPageName)->isEnabled()) << c.what << ": all pages";
        EXPECT_EQ(OkButton(*dialog)->isEnabled(), c.okEnabled) << c.what;
        // In a dialog not yet shown no child is visible, so isHidden is asked: it tells whether
        // the button itself was hidden, as it is when no browse callback is given.
        EXPECT_TRUE(Control<QPushButton>(*dialog, kPrintBrowseName)->isHidden()) << c.what << ": nothing to ask";
    }
}

// A person picks a printer, types the copies and a page range and edits
// the file; the choice is what the controls show.
TEST(PrintDialog, ChoiceIsWhatThePersonSet) {
    const std::unique_ptr<QDialog> dialog = BuildPrintDialog(FormsRequest(), nullptr, nullptr);
    Show(*dialog);
    auto* printer = Control<QComboBox>(*dialog, kPrintPrinterName);
    // One step down from the requested index 1 gives printer 2.
    QTest::keyClick(printer, Qt::Key_Down);
    TypeInto(Control<QSpinBox>(*dialog, kPrintCopiesName), 3);
    auto* pages = Control<QRadioButton>(*dialog, kPrintPagesName);
    ClickButton(pages);
    // The page fields are enabled only with this button checked, so the rest of the test would
    // mean nothing without it.
    ASSERT_TRUE(pages->isChecked());
    auto* from = Control<QSpinBox>(*dialog, kPrintFromPageName);
    auto* to = Control<QSpinBox>(*dialog, kPrintToPageName);
    EXPECT_TRUE(from->isEnabled());
    // First page, then last: 4 is below the current last page 12 and 9 is above 4, so neither
    // entry moves the other.
    TypeInto(from, 4);
    TypeInto(to, 9);
    auto* file = Control<QLineEdit>(*dialog, kPrintFileName);
    file->selectAll();
    QTest::keyClicks(file, u"/tmp/Akt"_s);
    file->insert(u"\u00e9.pdf"_s); // Qt Test types ASCII keys only
    EXPECT_EQ(ChosenPrint(*dialog), (PrintChoice{2, 3, false, 4, 9, "/tmp/Akt\xc3\xa9.pdf"}))
        << "file names are UTF-8, as Linux names them";

    // The range stays in order and within the document.
    TypeInto(from, 11);
    // The range was 4 to 9. Typing 11 as the first page lifts the last from 9 to 11; typing 6 as
    // the last then pulls the first from 11 down to 6.
    EXPECT_EQ(to->value(), 11) << "a first page beyond the last moves the last";
    TypeInto(to, 6);
    EXPECT_EQ(from->value(), 6) << "a last page before the first moves the first";
    // The outer limits remain those of the document, whatever the other field holds.
    EXPECT_EQ(from->minimum(), 1);
    EXPECT_EQ(to->maximum(), 12);

    // Back to all pages: the range is shown but not chosen.
    ClickButton(Control<QRadioButton>(*dialog, kPrintAllPagesName));
    EXPECT_TRUE(ChosenPrint(*dialog).AllPages);
    EXPECT_FALSE(from->isEnabled());
}

// The callback stands in for the save dialog. It records each request and returns `answer`,
// captured by reference, so a later assignment decides what the next click gets.
TEST(PrintDialog, BrowseAsksForTheFileWithTheSaveDialog) {
    std::vector<FileRequest> asked;
    std::optional<std::string> answer = "/home/user/PDF/other.pdf";
    const std::unique_ptr<QDialog> dialog = BuildPrintDialog(FormsRequest(), nullptr, [&](const FileRequest& r) {
        asked.push_back(r);
        return answer;
    });
    auto* browse = Control<QPushButton>(*dialog, kPrintBrowseName);
    EXPECT_FALSE(browse->isHidden());
    QTest::mouseClick(browse, Qt::LeftButton);
    // Stops here if nothing was asked, since asked[0] would not exist.
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].FileName, "/home/user/PDF/1099-NEC.pdf");
    EXPECT_EQ(asked[0].DefaultExtension, "pdf");
    // Compared with the filter PrintFileRequest builds, so the text is not repeated here.
    EXPECT_EQ(asked[0].Filter, PrintFileRequest("").Filter);
    EXPECT_EQ(ChosenPrint(*dialog).FileName, "/home/user/PDF/other.pdf");

    answer = std::nullopt;
    QTest::mouseClick(browse, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2U);
    // The second request starts from the first answer, so it is made from the current file line
    // and not from the original request.
    EXPECT_EQ(asked[1].FileName, "/home/user/PDF/other.pdf");
    EXPECT_EQ(ChosenPrint(*dialog).FileName, "/home/user/PDF/other.pdf") << "a cancelled browse changes nothing";
}

// Through the service: the print dialog is the shown common dialog, the
// save dialog of "Browse..." takes its place until it closes, and OK
// answers the choice; Escape cancels.
TEST(PrintDialog, AskPrintWithANestedSaveDialog) {
    // A new, empty folder holds no copyB.pdf, so no overwrite question interrupts the nested save
    // dialog.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QtDialogs dialogs;
    PrintRequest request = FormsRequest();
    request.FileName = PathFromQString(folder.filePath(u"forms.pdf"_s));

    // Both answers are set up before the call that opens their dialog, because that call returns
    // only once the dialog has closed. The inner one is set from within the outer, just before the
    // click on "Browse...".
    AnswerNextModal([&](QWidget* print) {
        EXPECT_EQ(dialogs.ShownCommonDialog(), print);
        AnswerNextModal([&](QWidget* save) {
            EXPECT_NE(qobject_cast<QFileDialog*>(save), nullptr);
            EXPECT_EQ(dialogs.ShownCommonDialog(), save);
            EXPECT_EQ(save->parentWidget(), print) << "above the window it was asked from";
            QLineEdit* name = save->findChild<QLineEdit*>(u"fileNameEdit"_s);
            name->clear();
            QTest::keyClicks(name, u"copyB"_s);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(Control<QPushButton>(*print, kPrintBrowseName), Qt::LeftButton);
        EXPECT_EQ(dialogs.ShownCommonDialog(), print) << "the print dialog again after the save dialog closed";
        QTest::mouseClick(OkButton(*print), Qt::LeftButton);
    });
    const std::optional<PrintChoice> choice = dialogs.AskPrint(request);
    ASSERT_TRUE(choice.has_value());
    // Only "copyB" was typed; the extension comes from the default one of the file request.
    EXPECT_EQ(choice->FileName, PathFromQString(folder.filePath(u"copyB.pdf"_s)));
    EXPECT_EQ(choice->PrinterIndex, 1);
    EXPECT_EQ(dialogs.ShownCommonDialog(), nullptr);

    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskPrint(request), std::nullopt);
    EXPECT_EQ(dialogs.ShownCommonDialog(), nullptr);
}

TEST(PrinterSetupDialog, ControlsShowTheRequestAndAnswerTheChoice) {
    struct Case {
        const char* what;
        PrinterSetupRequest request;
        PrinterSetupChoice untouched;
        QString paper;
    };
    const std::vector<std::string> printers = {"PDF", "Laser"};
    // Values read printer index, paper number, landscape. Paper 9 has no name in the list, yet it
    // is shown by its number and answered unchanged rather than replaced by Letter. Index 5 with
    // two printers falls back to 0.
    const Case cases[] = {
        {"letter portrait", {printers, 0, 1, false}, {0, 1, false}, u"Letter"_s},
        {"legal landscape", {printers, 1, 5, true}, {1, 5, true}, u"Legal"_s},
        {"A4 kept as it is", {printers, 1, 9, false}, {1, 9, false}, u"Paper size 9"_s},
        {"printer beyond the list", {printers, 5, 1, false}, {0, 1, false}, u"Letter"_s},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QDialog> dialog = BuildPrinterSetupDialog(c.request, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u"Print Setup"_s) << c.what;
        EXPECT_EQ(ChosenPrinterSetup(*dialog), c.untouched) << c.what;
        EXPECT_EQ(Control<QComboBox>(*dialog, kSetupPaperName)->currentText(), c.paper) << c.what;
    }

    // From printer 0, Letter and portrait, one key down in each list gives printer 1 and Legal.
    const std::unique_ptr<QDialog> dialog = BuildPrinterSetupDialog({printers, 0, 1, false}, nullptr);
    Show(*dialog);
    QTest::keyClick(Control<QComboBox>(*dialog, kSetupPrinterName), Qt::Key_Down);
    QTest::keyClick(Control<QComboBox>(*dialog, kSetupPaperName), Qt::Key_Down);
    ClickButton(Control<QRadioButton>(*dialog, kSetupLandscapeName));
    EXPECT_EQ(ChosenPrinterSetup(*dialog), (PrinterSetupChoice{1, kPaperLegal, true}));
    // Choosing landscape must also release portrait, as the two exclude each other.
    EXPECT_FALSE(Control<QRadioButton>(*dialog, kSetupPortraitName)->isChecked());

    // The temporary dialog lives until the end of the full expression, so the button is still
    // there when it is read.
    EXPECT_FALSE(OkButton(*BuildPrinterSetupDialog({{}, 0, 1, false}, nullptr))->isEnabled())
        << "no printer, nothing to choose";
}

TEST(PrinterSetupDialog, AskPrinterSetupAnswersOkOrCancel) {
    QtDialogs dialogs;
    // Only the orientation is changed below, so printer 0 and paper 5 must come back as given.
    const PrinterSetupRequest request{{"PDF", "Laser"}, 0, 5, false};
    AnswerNextModal([&](QWidget* w) {
        EXPECT_EQ(dialogs.ShownCommonDialog(), w);
        ClickButton(Control<QRadioButton>(*w, kSetupLandscapeName));
        QTest::mouseClick(OkButton(*w), Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.AskPrinterSetup(request), (PrinterSetupChoice{0, 5, true}));
    EXPECT_EQ(dialogs.ShownCommonDialog(), nullptr);

    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskPrinterSetup(request), std::nullopt);
}

TEST(PrintDialogScreenshot, PrintAndPrinterSetup) {
    {
        // The callback is never called here; passing one keeps "Browse..." visible, so the picture
        // and the layout check include it.
        const std::unique_ptr<QDialog> dialog =
            BuildPrintDialog(FormsRequest(), nullptr, [](const FileRequest&) { return std::optional<std::string>(); });
        dialog->show();
        testing::ExpectDialogLooksRight(*dialog, "print_dialog");
    }
    {
        const std::unique_ptr<QDialog> dialog = BuildPrinterSetupDialog({{"PDF", "Laser (Office)"}, 1, 5, true}, nullptr);
        dialog->show();
        testing::ExpectDialogLooksRight(*dialog, "printer_setup_dialog");
    }
}

} // namespace
} // namespace qt_print_dialogs_test
} // namespace platform::ui
