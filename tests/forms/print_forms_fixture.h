// A fixture for Print Forms on computer-drawn forms into the PDF printer:
// a form window over a client of 2024 whose copies print into PDF files
// read back with pdftotext -bbox, the print dialog driven through Ctrl+F
// with every prompt scripted.
#pragma once

#include "tests/formkit/tax_child_fixture.h"
#include "tests/formkit/print_fonts_notice.h"

#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/pdf_options_dialog.h"
#include "shell/printer_choice.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {

inline constexpr double kPrintFormsPointsPerInch = 72.0;

class PrintFormsTest : public TaxChildTest {
protected:
    // The window of `formType`, its client of 2024 (ACME WIDGETS) with an
    // indicia table, printing into PDF files in jobs_ from the
    // forms-overlay database the build makes, zeros suppressed. The
    // returns are the caller's.
    TTaxChild& OpenPrintingForm(int formType) {
        Start();
        datamodel::CreateIndiciaTable(datamodel::kCurrentYearDatabaseName);
        dm_->Indicia().Open();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("Name1").SetAsString("ACME WIDGETS");
        client.Post();
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("no form window");
        program_.AppFolder =
            std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
        program_.PdfFolder = jobs_.Path().string();
        program_.PrefPdfOutputFolder = jobs_.Path().string();
        program_.PrefSuppressZero = true;
        return *form;
    }

    // One return to print: its name and its columns (column -> text).
    using PrintedReturn = std::pair<std::string, std::map<std::string, std::string>>;

    // The window of `formType` as OpenPrintingForm makes it, with one return
    // for each of `returns`, posted as an import posts them (a return may
    // lack what the entry rules ask), the first one current.
    TTaxChild& OpenFormWithReturns(int formType, const std::vector<PrintedReturn>& returns) {
        TTaxChild& form = OpenPrintingForm(formType);
        AddPrintedReturns(form, returns);
        return form;
    }

    // One return for each of `returns` added to `form` as
    // OpenFormWithReturns adds them, the first one current.
    static void AddPrintedReturns(TTaxChild& form, const std::vector<PrintedReturn>& returns) {
        form.Busy().Importing = true;
        for (const auto& [name, values] : returns) {
            AddReturn(form, name);
            platform::TDataSet& data = form.GetDataSet();
            data.Last();
            data.Edit();
            for (const auto& [field, text] : values) data.FieldByName(field).SetAsString(text);
            data.Post();
        }
        form.Busy().Importing = false;
        form.GetDataSet().First();
    }

    // Prints the copies of `boxes` into the PDF printer and answers the PDF
    // notice of `label`; `caption` gets the first box's caption.
    void PrintCopy(TTaxChild& form, std::string_view label, std::initializer_list<GdiBox> boxes,
                   std::string* caption = nullptr) {
        ExpectPrinterSetup();
        ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, label)});
        PrintForms(form, [&](TGDIDlg& dialog) {
            if (caption != nullptr) *caption = platform::ui::FromQString(dialog.Box(*boxes.begin()).text());
            for (const GdiBox box : boxes) dialog.Box(box).click();
            dialog.PrintButton().click();
        });
    }

    // The printer setup, answered with the default printer (the PDF
    // printer) or with `printer`.
    void ExpectPrinterSetup(std::string_view printer = {}) {
        platform::ui::PrinterSetupRequest request;
        request.Printers = printer_->Printers().Captions();
        request.PrinterIndex = printer_->Printers().DefaultIndex();
        const int chosen = printer.empty() ? request.PrinterIndex : printer_->Printers().IndexOf(printer);
        dialogs_.ExpectPrinterSetup(request, platform::ui::PrinterSetupChoice{chosen, 1, false});
        ExpectPrintFontsNotice(dialogs_);
    }

    // Ctrl+F, the dialog answered by `script`, then closed.
    void PrintForms(TTaxChild& form, const std::function<void(TGDIDlg&)>& script) {
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            shown = true;
            // Out of the timer that found the dialog, so that the dialogs
            // the run opens can be answered by timers in their turn.
            QMetaObject::invokeMethod(
                qApp,
                [dialog, &script] {
                    script(*dialog);
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        QWidget* name = form.EditorOf(printFormsEditor_);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
    }

    // An office printer beside the PDF printer (its jobs land in the PDF
    // folder too, without the PDF printer's questions).
    void AddOfficePrinter() {
        store_->CreateKey("Printers\\Office Laser")
            .SetValue("Port", platform::settings::SettingsValue::OfString("lpd://10.0.0.5/q"));
        printer_->Refresh();
    }

    // The PDF of copy `label`.
    std::string CopyPdf(TTaxChild& form, std::string_view label) const {
        return shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                   platform::ui::FromQString(form.windowTitle()) + " (" + std::string(label) + ")");
    }

    platform::testing::TempDir jobs_;
    // The box Ctrl+F is pressed in (a form without Name1 names its own).
    std::string printFormsEditor_ = "Name1";
};

// Every word of `page` that starts with "~": a token left as it stands.
inline std::vector<std::string> PrintedTokensLeft(const test_pdf::Page& page) {
    std::vector<std::string> left;
    for (const test_pdf::Word& word : page.Words)
        if (!word.Text.empty() && word.Text.front() == '~') left.push_back(word.Text);
    return left;
}

// The top of the word `text` on `page`, in inches; fails when absent.
inline double PrintedTopOf(const test_pdf::Page& page, const std::string& text) {
    const test_pdf::Word* word = test_pdf::FindWord(page.Words, text);
    if (word == nullptr) {
        ADD_FAILURE() << "no word " << text;
        return -1;
    }
    return word->YMin / kPrintFormsPointsPerInch;
}

// Answers the PDF options once they show over the print dialog (itself a
// modal window), polling for at most a minute.
inline void AnswerPdfOptionsOverThePrintDialog(std::function<void(shell::TfmPDFOptions&)> answer, int triesLeft = 6000) {
    QTimer::singleShot(10, [answer = std::move(answer), triesLeft]() mutable {
        auto* options = dynamic_cast<shell::TfmPDFOptions*>(QApplication::activeModalWidget());
        if (options != nullptr && options->isVisible()) {
            answer(*options);
        } else if (triesLeft > 0) {
            AnswerPdfOptionsOverThePrintDialog(std::move(answer), triesLeft - 1);
        } else {
            ADD_FAILURE() << "the PDF options never showed";
        }
    });
}

} // namespace formkit::testing
