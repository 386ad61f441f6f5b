// A fixture part for the tests of the form windows' report commands (the
// control report, the register listings, the state income report): the
// program's report dialog, found by the window when it shows it, print
// jobs in a folder of the test's, the report printer's set-up expected,
// File items triggered as the menu does, and the preview answered as a
// person closes it. `Fixture` is TaxChildTest or a fixture made from it.
#pragma once

#include "clients/reports/report_preview.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/files/temp_dir.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {

template <class Fixture>
class ReportCommandTest : public Fixture {
protected:
    // Print jobs into jobs_, and a new report dialog over the fixture's
    // screen the one the window finds.
    void UseReportDialog() {
        this->program_.PdfFolder = jobs_.Path().string();
        dialog_ = std::make_unique<TfmControlReportDlg>(this->dialogs_, this->screen_);
        this->findForm_ = [this](std::string_view name) -> QWidget* {
            return name == "fmControlReportDlg" ? dialog_.get() : nullptr;
        };
    }

    // Answers the report dialog `shown`: its caption goes to captions_,
    // then `item` is chosen, or with none Cancel is clicked. Answers
    // whether an item was chosen (OK is then still to click).
    bool ChooseReport(QWidget* shown, std::optional<int> item) {
        EXPECT_EQ(shown, dialog_.get());
        captions_.push_back(platform::ui::FromQString(shown->windowTitle()));
        if (!item) {
            dialog_->CancelButton().click();
            return false;
        }
        dialog_->Item(*item).click();
        return true;
    }

    // The report printer's set-up dialog over the fixture's printers, the
    // default printer preselected: answered with it, or cancelled.
    void ExpectReportPrinter(bool ok = true) {
        platform::ui::PrinterSetupRequest setup;
        setup.Printers = this->printer_->Printers().Captions();
        setup.PrinterIndex = this->printer_->Printers().DefaultIndex();
        std::optional<platform::ui::PrinterSetupChoice> choice;
        if (ok) choice = platform::ui::PrinterSetupChoice{setup.PrinterIndex, 1, false};
        this->dialogs_.ExpectPrinterSetup(setup, choice);
    }

    // Triggers the File item `name` as the menu does once it has opened.
    static void Trigger(TTaxChild& form, std::string_view name) {
        form.FileMenuOpened();
        QAction* item = form.Menus().File->findChild<QAction*>(platform::ui::ToQString(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
        QCoreApplication::processEvents();
    }

    // Answers the modal window `modal`, which must be a report preview:
    // once it has finished, its caption goes to previews_ and `inPreview`
    // runs; then its Exit button is clicked, unless `inPreview` closed it.
    void AnswerPreview(QWidget* modal, const std::function<void(clients::TrptPreview&)>& inPreview = {}) {
        auto* window = dynamic_cast<clients::TrptPreview*>(modal);
        if (window == nullptr) {
            ADD_FAILURE() << "no preview";
            modal->close();
            return;
        }
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->Finished(); }, 10000));
        previews_.push_back(platform::ui::FromQString(window->windowTitle()));
        const QPointer<clients::TrptPreview> alive(window);
        if (inPreview) inPreview(*window);
        if (alive.isNull()) return;
        QToolButton* exit = window->findChild<QToolButton*>(QStringLiteral("sbClose"));
        ASSERT_NE(exit, nullptr);
        QTest::mouseClick(exit, Qt::LeftButton);
    }

    platform::testing::TempDir jobs_;
    std::unique_ptr<TfmControlReportDlg> dialog_;
    // The captions of the report dialogs shown, and of the previews.
    std::vector<std::string> captions_;
    std::vector<std::string> previews_;
};

} // namespace formkit::testing
