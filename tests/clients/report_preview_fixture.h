// Fixture of the report preview tests: the preview's services over test
// doubles (scripted dialogs, a 1024 x 768 screen, a recording main window,
// a private settings store with an office laser as the default printer
// beside the PDF printer, the program's PDF folder in a temporary folder)
// and small reports over an in-memory data set of names: one page a
// record, each page headed by the report's title, so that a report of N
// records has N pages. Other preview users (the client reports) may reuse
// it. Qt's user-interface thread only.
#pragma once

#include "clients/reports/report_preview.h"
#include "datamodel/program_values.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/screen_profile.h"
#include "report/report_definition.h"
#include "report/report_printer.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/dataset/vector_data_set.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clients::testing {

inline constexpr std::string_view kPreviewLaserName = "Office Laser";
inline constexpr std::string_view kPreviewLaserPort = "lpd://10.0.0.5/q";
inline constexpr std::string_view kPreviewLaserLocation = "Room 201";

class ReportPreviewTest : public ::testing::Test {
protected:
    ReportPreviewTest() {
        platform::settings::SettingsKey& laser =
            store_.CreateKey("Printers\\" + std::string(kPreviewLaserName));
        laser.SetValue("Port", platform::settings::SettingsValue::OfString(std::string(kPreviewLaserPort)));
        laser.SetValue("Location", platform::settings::SettingsValue::OfString(std::string(kPreviewLaserLocation)));
        laser.SetValue("Default", platform::settings::SettingsValue::OfString("1"));
        printer_ = std::make_unique<platform::print::Printer>(platform::print::PrinterList(store_));
        program_.PdfFolder = folder_.File("PDF");
        std::filesystem::create_directories(program_.PdfFolder);
    }

    void TearDown() override {
        for (QPointer<TrptPreview>& window : windows_) delete window.data();
        windows_.clear();
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    ReportPreviewServices Services() {
        return ReportPreviewServices{dialogs_, *printer_, screen_, program_, &mainWindow_};
    }

    // A data set of `records` names: "Name 1", "Name 2", ...
    std::unique_ptr<platform::testing::VectorDataSet> Names(int records) {
        auto names = std::make_unique<platform::testing::VectorDataSet>(
            std::vector<platform::testing::ColumnSpec>{{"Name", platform::ftString, 30}});
        std::vector<std::vector<platform::Variant>> rows;
        for (int i = 1; i <= records; ++i)
            rows.push_back({platform::Variant::FromString("Name " + std::to_string(i))});
        names->Load(rows);
        return names;
    }

    // An element at the top left of its band, 20 points high.
    static report::ReportElement Element(std::string name, report::ElementKind kind, double width, std::string text) {
        report::ReportElement element;
        element.Name = std::move(name);
        element.Kind = kind;
        element.Width = width;
        element.Height = 20;
        element.Text = std::move(text);
        return element;
    }

    // The report of one page a record: the title in the page header, the
    // record's name in the detail band.
    static report::ReportDefinition PagePerRecord(std::string title) {
        report::ReportDefinition definition;
        definition.Title = std::move(title);
        report::ReportBand header;
        header.Name = "PageHeader";
        header.Kind = report::BandKind::PageHeader;
        header.Height = 30;
        header.Elements.push_back(Element("Title", report::ElementKind::Label, 400, definition.Title));
        report::ReportBand detail;
        detail.Name = "Detail";
        detail.Kind = report::BandKind::Detail;
        detail.Height = 24;
        detail.ForceNewPage = true;
        detail.Elements.push_back(Element("NameField", report::ElementKind::Field, 300, "Name"));
        definition.Bands = {std::move(header), std::move(detail)};
        return definition;
    }

    // A report printer over a fresh data set of `records` names (kept by
    // the fixture); not started.
    std::unique_ptr<report::ReportPrinter> MakePrinter(int records, std::string title = "Names") {
        return MakePrinter(PagePerRecord(std::move(title)), records);
    }
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportDefinition definition, int records) {
        data_.push_back(Names(records));
        return std::make_unique<report::ReportPrinter>(std::move(definition), data_.back().get(),
                                                       report::ReportPrinter::Clock{[] { return "01/15/2025"; },
                                                                                    [] { return "10:30:00 AM"; }});
    }

    // A preview owning `printer`, kept so that TearDown frees it when the
    // test has not closed it; generation paused unless `generate`.
    TrptPreview& Open(std::unique_ptr<report::ReportPrinter> printer, bool generate = false) {
        return Keep(TrptPreview::CreatePreview(Services(), std::move(printer)), generate);
    }
    TrptPreview& OpenBorrowed(report::ReportPrinter& printer, bool generate = false) {
        return Keep(TrptPreview::CreatePreview(Services(), printer), generate);
    }
    // A report printer of `records` pages that the fixture keeps beyond
    // the windows that borrow it.
    report::ReportPrinter& KeptPrinter(int records, std::string title = "Names") {
        keptPrinters_.push_back(MakePrinter(records, std::move(title)));
        return *keptPrinters_.back();
    }

    platform::testing::TempDir folder_;
    platform::settings::SettingsStore store_{folder_.File("settings.qys")};
    std::unique_ptr<platform::print::Printer> printer_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, 768, 96, true}};
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    std::vector<std::unique_ptr<platform::testing::VectorDataSet>> data_;
    // After the data sets they read, so that they go first.
    std::vector<std::unique_ptr<report::ReportPrinter>> keptPrinters_;

private:
    TrptPreview& Keep(TrptPreview* window, bool generate) {
        window->PauseGeneration(!generate);
        windows_.emplace_back(window);
        return *window;
    }

    std::vector<QPointer<TrptPreview>> windows_;
};

} // namespace clients::testing
