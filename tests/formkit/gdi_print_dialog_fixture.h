// Fixture of the GDI print dialog's tests: the dialog made over the test
// services (scripted dialogs, manual clock, private settings store), a
// recording main window, the run's preferences, the PDF options and
// 1099-LTC addressee dialogs the program keeps, and the steps a person takes
// in it: clicking boxes and buttons with the mouse, answering the modal
// windows the dialog opens, pointing at a box.
#pragma once

#include "datamodel/form_registry.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "formkit/description/form_catalog.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "platform/print/printer_description.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/ltc_option_dialog.h"
#include "shell/pdf_options_dialog.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/shell/test_services.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {

// The test executable's catalog of forms (fixture_form_catalog.cpp).
const FormCatalog& FixtureFormCatalog() noexcept;

// The boxes by a short name, for tables of cases.
inline const char* GdiBoxName(GdiBox box) {
    switch (box) {
    case GdiBox::A: return "A";
    case GdiBox::B: return "B";
    case GdiBox::BInstructions: return "BI";
    case GdiBox::C: return "C";
    case GdiBox::CInstructions: return "CI";
    case GdiBox::D: return "D";
    case GdiBox::One: return "1";
    case GdiBox::Two: return "2";
    case GdiBox::TwoInstructions: return "2I";
    case GdiBox::FourUp: return "4UP";
    case GdiBox::PressureSeal: return "PS";
    case GdiBox::Summary: return "S";
    }
    return "?";
}

class GdiPrintDialogTest : public ::testing::Test {
protected:
    static constexpr std::string_view kLaserPrinter = "Office Laser";

    GdiPrintDialogTest() {
        program_.PrefPdfOutputFolder = pdfRoot_.Path().string();
        program_.PrefTimeDelay = 10;
    }

    ~GdiPrintDialogTest() override {
        dialog_.reset();
        services_.dialogs.Verify();
    }

    GdiPrintServices DialogServices() {
        return GdiPrintServices{
            .Dialogs = services_.dialogs,
            .Clock = services_.clock,
            .Help = services_.help,
            .Screen = services_.screen,
            .Settings = *services_.store,
            .MainWindow = main_,
            .Program = program_,
            .PdfOptions = pdfOptions_,
            .LtcOption = ltcOption_,
            .SelectedPdfFolder = selectedPdfFolder_,
            .SetExplorerFolder = [this](std::string_view folder) { explored_.emplace_back(folder); },
            .LoadIndicia = [this] { ++indiciaLoads_; },
            .MissingFonts = [this] { return missingFonts_; },
            .HelpSource = GdiHelpSource{"/opt/quillory/help/QLTFP24.CHM", "~/opt/quillory~", true},
        };
    }

    GdiClientInfo Client() const {
        return GdiClientInfo{"0001 ", "Harbor Point Bookkeeping", "Ana Ruiz", "555-0100", "2024", clientNotes_};
    }

    // The copies of `form` as this executable's catalog of forms describes
    // them (FixtureFormCatalog); a form it lacks fails the test.
    static const GdiFormCopies& CopiesOf(std::string_view form) {
        const FormDescription* description = FixtureFormCatalog().ByType(datamodel::FindFormTypeByName(form));
        if (description != nullptr && description->printing.gdiCopies != nullptr)
            return *description->printing.gdiCopies;
        ADD_FAILURE() << "the catalog has no print dialog copies of " << form;
        static const GdiFormCopies kNone{};
        return kNone;
    }

    // The account column of `form` as the catalog describes it; "" for a
    // form it lacks or whose description names none.
    static std::string_view AccountColumnOf(std::string_view form) {
        const FormDescription* description = FixtureFormCatalog().ByType(datamodel::FindFormTypeByName(form));
        return description != nullptr ? description->roles.account : std::string_view();
    }
    static shell::PdfNamingChoices PdfNamingOf(std::string_view form) {
        const FormDescription* description = FixtureFormCatalog().ByType(datamodel::FindFormTypeByName(form));
        return description != nullptr ? description->printing.pdfNaming : shell::PdfNamingChoices{};
    }

    // The dialog as a form window makes it for `form` (its copies, account
    // column and PDF namings from the catalog's description), on `printer`, not
    // yet shown.
    TGDIDlg& Make(std::string_view form, std::string_view printer = kLaserPrinter, bool canMarkPrinted = true) {
        return Make(form, CopiesOf(form), printer, canMarkPrinted);
    }
    // The same with the copies `copies`.
    TGDIDlg& Make(std::string_view form, const GdiFormCopies& copies, std::string_view printer = kLaserPrinter,
                  bool canMarkPrinted = true) {
        dialog_.reset();
        dialog_ = std::make_unique<TGDIDlg>(DialogServices(), Client());
        datamodel::TPrinterInfo info;
        info.PrinterName = std::string(printer);
        info.ServerName = "LOCAL";
        info.PortName = "USB001";
        info.Location = "Front office";
        dialog_->SetPrinterInfo(info);
        dialog_->SetTerritoryCode(territory_);
        dialog_->SetTagOnCopy2(tagOnCopy2_);
        dialog_->SetAccountColumn(AccountColumnOf(form));
        dialog_->SetPdfNaming(PdfNamingOf(form));
        dialog_->SetupForForm(form, copies);
        dialog_->SetCanMarkPrinted(canMarkPrinted);
        return *dialog_;
    }

    // Made and shown (not modally: the test goes on while it is open).
    TGDIDlg& Show(std::string_view form, std::string_view printer = kLaserPrinter) {
        return Show(form, CopiesOf(form), printer);
    }
    TGDIDlg& Show(std::string_view form, const GdiFormCopies& copies, std::string_view printer = kLaserPrinter) {
        TGDIDlg& dialog = Make(form, copies, printer);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        return dialog;
    }

    // A click of the mouse in the middle of `button` (a disabled or
    // hidden one ignores it, as on the screen).
    static void Click(QAbstractButton& button) {
        if (!button.isVisible()) return;
        // A check box answers a click on its box or its caption only.
        const QPoint where = qobject_cast<QCheckBox*>(&button) != nullptr ? QPoint(button.height() / 2, button.height() / 2)
                                                                          : button.rect().center();
        QTest::mouseClick(&button, Qt::LeftButton, {}, where);
        QCoreApplication::processEvents();
    }

    void ClickBoxes(std::initializer_list<GdiBox> boxes) {
        for (GdiBox box : boxes) Click(dialog_->Box(box));
    }

    // The boxes that are checked, by short name, in the dialog's order.
    std::vector<std::string> CheckedBoxes() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < kGdiBoxCount; ++i) {
            const auto box = static_cast<GdiBox>(i);
            if (dialog_->Box(box).isChecked()) names.emplace_back(GdiBoxName(box));
        }
        return names;
    }

    std::vector<std::string> EnabledBoxes() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < kGdiBoxCount; ++i) {
            const auto box = static_cast<GdiBox>(i);
            if (dialog_->Box(box).isEnabled() && !dialog_->Box(box).isHidden()) names.emplace_back(GdiBoxName(box));
        }
        return names;
    }

    std::string Caption(GdiBox box) const { return platform::ui::FromQString(dialog_->Box(box).text()); }
    std::string Message() const { return platform::ui::FromQString(dialog_->MessageLabel().text()); }

    // The mouse comes over `widget`.
    static void PointAt(QWidget& widget) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&widget, &enter);
    }

    // The PDF options dialog, once it shows, answered by `answer`.
    void AnswerPdfOptions(std::function<void(shell::TfmPDFOptions&)> answer) {
        qytest::AnswerNextModal([this, answer = std::move(answer)](QWidget* shown) {
            EXPECT_EQ(shown, &pdfOptions_);
            ++modalAnswers_;
            answer(pdfOptions_);
        });
    }

    // The 1099-LTC addressee dialog, answered with item `item` and OK, or
    // with Cancel when `item` is kNoItem.
    void AnswerAddressee(int item) {
        qytest::AnswerNextModal([this, item](QWidget* shown) {
            EXPECT_EQ(shown, &ltcOption_);
            ++modalAnswers_;
            if (item == shell::TfmLTCOption::kNoItem) {
                ltcOption_.CancelButton().click();
            } else {
                ltcOption_.Item(item).click();
                ltcOption_.OkButton().click();
            }
        });
    }

    // Expects the operator-interrupt question and answers it.
    void ExpectAbortQuestion(platform::ui::DialogResult answer) {
        services_.dialogs.ExpectMessageBox("Operator interrupt acknowledged!\r\n\r\nOkay to abort?", "Confirm",
                                           platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                                           answer);
    }

    platform::testing::TempDir pdfRoot_;
    shell::testing::TestServices services_;
    datamodel::RecordingMainWindow main_;
    datamodel::ProgramValues program_;
    shell::TfmPDFOptions pdfOptions_{services_.dialogs, services_.help, shell::PdfOptionsHelp{}};
    shell::TfmLTCOption ltcOption_{services_.dialogs, services_.screen};
    std::string selectedPdfFolder_;
    std::vector<std::string> explored_;
    int indiciaLoads_ = 0;
    // The modal windows answered so far.
    int modalAnswers_ = 0;
    // The print fonts the dialog finds missing.
    std::vector<platform::print::PrintFontFamily> missingFonts_;
    std::string clientNotes_;
    std::string territory_;
    bool tagOnCopy2_ = false;
    std::unique_ptr<TGDIDlg> dialog_;
};

} // namespace formkit::testing
