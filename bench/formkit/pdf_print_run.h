// What the Print Forms benchmarks share: a form's copy printed into PDF by
// the GDI print dialog's Print button, which runs the form print job loop
// (form_print_job.h) over the return table of a year database and fills
// the copy's form images (the forms-overlay database's, loaded through the
// data module as the program loads them) with each return's values; and
// the peer beside it, cairo drawing a form image's lines, boxes and texts,
// decoded once beforehand, straight onto a PDF surface.
//
// Benchmark threads only (Qt runs offscreen).
#pragma once

#include "bench/formkit/offscreen_application.h"
#include "bench/formkit/plain_job_file.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/data_module.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/printing/detail_return_printer.h"
#include "formkit/description/form_amounts.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/form_print_job.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/return_print_choices.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "platform/clock/clock.h"
#include "platform/http/curl_http_client.h"
#include "platform/launcher/recording_launcher.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_reader.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/installed_programs.h"
#include "platform/settings/settings_store.h"
#include "platform/text/code_page.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/recording_help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/services.h"
#include "shell/ltc_option_dialog.h"
#include "shell/pdf_options_dialog.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/formkit/fake_form_host.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace qy_bench {

inline constexpr double kDirectPointsPerInch = 72.0;

// What a form image shows of one return when a benchmark draws it
// directly: the form's own boxes by token, then the tokens every form
// knows.
struct DirectTokenValues {
    formkit::CommonTokenValues Common;
    std::map<std::string, std::string, std::less<>> Boxes;

    std::optional<std::string> operator()(std::string_view token) const {
        if (const auto found = Boxes.find(token); found != Boxes.end()) return found->second;
        return formkit::CommonTokenValue(Common, token);
    }
};

// The direct values of the return at the table's cursor, one that
// SetSpringfieldRecipient stored: the tokens every form knows (its name and
// address block, TIN, counter, account and ZIP) on `formName`'s copy of the
// sample filer `filerName` of Springfield (EIN 371234567); the caller adds
// the form's own boxes.
inline DirectTokenValues SpringfieldDirectValues(platform::TDataSet& table, std::string_view formName,
                                                 std::string_view filerName) {
    const auto text = [&table](const char* field) { return table.FieldByName(field).AsString(); };
    DirectTokenValues values;
    formkit::CommonTokenValues& common = values.Common;
    common.FormName = std::string(formName);
    common.TINType = text("TINType");
    common.TIN = text("TIN");
    common.Counter = table.FieldByName("Counter").AsInteger();
    common.Account = text("Account");
    common.Zip = text("Zip");
    common.Recipient = {text("Name1"), text("Street"), text("City") + ", " + text("State") + " " + text("Zip"), "", "",
                        ""};
    common.Filer = {std::string(filerName), "1200 COMMERCE PARKWAY SUITE 400", "SPRINGFIELD, IL 62701", "", ""};
    common.FilerTelephone = "(217) 555-0100";
    common.ClientTINType = "EIN";
    common.ClientTIN = "371234567";
    return values;
}

// The box text of the currency column `field` at the table's cursor in
// `picture`, blank when zero.
inline std::string DirectAmount(platform::TDataSet& table, std::string_view picture, const char* field) {
    return formkit::FormatAmount(formkit::AmountZeroRules{true, false}, picture,
                                 platform::Currency::FromScaled(table.FieldByName(field).AsCurrency()));
}

// ---- The direct drawing ----------------------------------------------------

// The image's primitives in its own units, decoded once.
struct DirectFont {
    cairo_font_face_t* Face = nullptr; // nullptr: the tax-form font's boxes
    double Em = 0;
};
struct DirectText {
    double X, Y;
    uint32_t Align;
    size_t Font;
    std::string Utf8;  // as it stands
    std::string Token; // upper case; empty for a plain text
};
struct DirectLine {
    std::vector<std::pair<double, double>> Points;
    double Width;
};
struct DirectRect {
    double X, Y, W, H, Width;
    bool Filled;
};

class DirectImage {
public:
    explicit DirectImage(const platform::print::TMetafile& image) {
        using namespace platform::print;
        MetafileReader reader(image);
        inchesPerUnit_ = reader.Header().HundredthsPerUnitY() / 2540.0;
        std::map<uint32_t, std::variant<std::monostate, MetafilePen, MetafileBrush, MetafileLogFont>> objects;
        MetafilePen pen;
        MetafileBrush brush;
        MetafileLogFont font;
        uint32_t align = 0;
        MetafilePointL at;
        const auto width = [&] { return pen.Width == 0 ? 1.0 / 300.0 / inchesPerUnit_ : pen.Width * 1.0; };
        while (const std::optional<MetafileRecord> record = reader.Next()) {
            std::visit(
                [&](const auto& item) {
                    using Item = std::decay_t<decltype(item)>;
                    if constexpr (std::is_same_v<Item, MetafileCreatePenRecord>) {
                        objects[item.Handle] = item.Pen;
                    } else if constexpr (std::is_same_v<Item, MetafileCreateBrushRecord>) {
                        objects[item.Handle] = item.Brush;
                    } else if constexpr (std::is_same_v<Item, MetafileCreateFontRecord>) {
                        objects[item.Handle] = item.Font;
                    } else if constexpr (std::is_same_v<Item, MetafileSelectObjectRecord>) {
                        const auto& object = objects[item.Handle];
                        if (const auto* p = std::get_if<MetafilePen>(&object)) pen = *p;
                        if (const auto* b = std::get_if<MetafileBrush>(&object)) brush = *b;
                        if (const auto* f = std::get_if<MetafileLogFont>(&object)) font = *f;
                    } else if constexpr (std::is_same_v<Item, MetafileSetTextAlignRecord>) {
                        align = item.Flags;
                    } else if constexpr (std::is_same_v<Item, MetafileMoveToRecord>) {
                        at = item.Point;
                    } else if constexpr (std::is_same_v<Item, MetafileLineToRecord>) {
                        if ((pen.Style & 0x0F) != kPenStyleNull)
                            lines_.push_back({{{at.X, at.Y}, {item.Point.X, item.Point.Y}}, width()});
                        at = item.Point;
                    } else if constexpr (std::is_same_v<Item, MetafilePolylineRecord>) {
                        DirectLine line{{}, width()};
                        for (uint32_t i = 0; i < item.Count(); ++i) line.Points.emplace_back(item.At(i).X, item.At(i).Y);
                        if ((pen.Style & 0x0F) != kPenStyleNull && line.Points.size() >= 2) lines_.push_back(line);
                    } else if constexpr (std::is_same_v<Item, MetafileRectangleRecord>) {
                        const MetafileRectL& box = item.Box;
                        rects_.push_back({static_cast<double>(box.Left), static_cast<double>(box.Top),
                                          static_cast<double>(box.Right) - box.Left,
                                          static_cast<double>(box.Bottom) - box.Top, width(),
                                          brush.Style != kBrushStyleNull});
                    } else if constexpr (std::is_same_v<Item, MetafileTextRecord>) {
                        std::string ansi = platform::WideToAnsi(item.Text);
                        DirectText text{static_cast<double>(item.Reference.X), static_cast<double>(item.Reference.Y),
                                        align, FontOf(font), platform::AnsiToUtf8(ansi), {}};
                        if (!ansi.empty() && ansi.front() == '~') {
                            for (char& ch : ansi) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                            text.Token = ansi;
                        }
                        texts_.push_back(std::move(text));
                    }
                },
                record->Item);
        }
    }
    ~DirectImage() {
        for (const auto& [key, face] : faces_) cairo_font_face_destroy(face);
    }
    DirectImage(const DirectImage&) = delete;
    DirectImage& operator=(const DirectImage&) = delete;

    const std::vector<DirectText>& Texts() const noexcept { return texts_; }

    // Draws the image with `texts` (one per text of Texts(), UTF-8) in the
    // panel whose top-left corner is at `left`, `top` inches.
    void Draw(cairo_t* cr, double left, double top, const std::vector<std::string>& texts) const {
        cairo_save(cr);
        cairo_scale(cr, kDirectPointsPerInch, kDirectPointsPerInch);
        cairo_translate(cr, left, top);
        cairo_scale(cr, inchesPerUnit_, inchesPerUnit_);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const DirectLine& line : lines_) {
            cairo_move_to(cr, line.Points[0].first, line.Points[0].second);
            for (size_t i = 1; i < line.Points.size(); ++i) cairo_line_to(cr, line.Points[i].first, line.Points[i].second);
            cairo_set_line_width(cr, line.Width);
            cairo_stroke(cr);
        }
        for (const DirectRect& r : rects_) {
            cairo_rectangle(cr, r.X, r.Y, r.W, r.H);
            if (r.Filled) cairo_fill_preserve(cr);
            cairo_set_line_width(cr, r.Width);
            cairo_stroke(cr);
        }
        for (size_t i = 0; i < texts_.size(); ++i) {
            const std::string& value = texts[i];
            if (value.empty()) continue;
            const DirectText& text = texts_[i];
            const DirectFont& font = fonts_[text.Font];
            if (font.Face == nullptr) {
                // The tax-form font: a box, ticked for "+".
                cairo_set_line_width(cr, font.Em / 15);
                cairo_rectangle(cr, text.X, text.Y - font.Em, font.Em, font.Em);
                if (value == "+") cairo_fill_preserve(cr);
                cairo_stroke(cr);
                continue;
            }
            cairo_set_font_face(cr, font.Face);
            cairo_set_font_size(cr, font.Em);
            double x = text.X;
            if ((text.Align & 6) != 0) {
                cairo_text_extents_t extents;
                cairo_text_extents(cr, value.c_str(), &extents);
                x -= (text.Align & 6) == 6 ? extents.x_advance / 2 : extents.x_advance;
            }
            double y = text.Y;
            if ((text.Align & 24) != 24) {
                cairo_font_extents_t extents;
                cairo_font_extents(cr, &extents);
                y += (text.Align & 24) == 8 ? -extents.descent : extents.ascent;
            }
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, value.c_str());
        }
        cairo_new_path(cr);
        cairo_restore(cr);
    }

private:
    size_t FontOf(const platform::print::MetafileLogFont& font) {
        const std::string face = platform::WideToAnsi(font.FaceName);
        const bool bold = font.Weight >= 600;
        DirectFont made;
        made.Em = font.Height < 0 ? -font.Height : font.Height * 0.8;
        if (face != "ZelmTaxFont") {
            const std::string key = face + (bold ? "/b" : "");
            auto found = faces_.find(key);
            if (found == faces_.end())
                found = faces_
                            .emplace(key, cairo_toy_font_face_create(face.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                                                     bold ? CAIRO_FONT_WEIGHT_BOLD
                                                                          : CAIRO_FONT_WEIGHT_NORMAL))
                            .first;
            made.Face = found->second;
        }
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].Face == made.Face && fonts_[i].Em == made.Em) return i;
        fonts_.push_back(made);
        return fonts_.size() - 1;
    }

    double inchesPerUnit_ = 0;
    std::vector<DirectLine> lines_;
    std::vector<DirectRect> rects_;
    std::vector<DirectText> texts_;
    std::vector<DirectFont> fonts_;
    std::map<std::string, cairo_font_face_t*> faces_;
};

inline cairo_status_t DirectPdfWrite(void* file, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                                 : CAIRO_STATUS_WRITE_ERROR;
}

// The direct peer of a print run: `count` forms drawn by `draw(cr, each)`
// straight onto letter pages of "direct.pdf" in `folder`; `draw` answers
// whether the page ends after form `each`. A PDF cairo could not write
// ends the benchmark.
template <class Draw>
void DrawDirectPdf(const std::string& folder, std::size_t count, Draw draw) {
    std::remove((folder + "/direct.pdf").c_str());
    PlainJobFile file(folder, "direct.pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(DirectPdfWrite, file.Stream(), 612, 792);
    cairo_t* cr = cairo_create(surface);
    for (std::size_t each = 0; each < count; ++each)
        if (draw(cr, each)) cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) std::abort();
    file.Finish();
}

// ---- The print run -----------------------------------------------------------

// What a run prints: the form, its returns, the window caption the job is
// named after and the values of the return at the table's cursor.
struct PdfPrintRunSetup {
    std::string Folder;
    std::string DatabaseName;
    std::string Caption;
    const formkit::FormDescription* Form = nullptr;
    std::string FormName;
    NecReturnRows Rows;
    std::function<formkit::TokenValues(platform::TDataSet&)> Values;
    // The image every panel plays whatever the copy names; empty: the
    // copy's own images.
    std::string FixedImage;
    // A form whose returns print pages by their detail rows: the printer
    // its hooks make for a run over the run's context (the returns at the
    // cursor, the data module, the program values, the dialogs);
    // empty: the sheet layout's slots.
    std::function<std::unique_ptr<formkit::DetailReturnPrinter>(const formkit::DetailPrintContext&)> Detail = {};
};

// The year database with the returns, the data module that loads the form
// images, the printer, and the print dialog with the job loop behind its
// Print button, as a form window sets them up.
class PdfPrintRun {
public:
    explicit PdfPrintRun(PdfPrintRunSetup setup) : setup_(std::move(setup)), year_(setup_.Folder, setup_.DatabaseName) {
        StoreNecReturns(year_, setup_.Rows);
        returns_.SetDatabaseName(setup_.DatabaseName);
        returns_.SetTableName(setup_.Rows.TablePrefix + setup_.Rows.ClientId);
        returns_.SetIndexName("IX_DEFAULT");
        returns_.Open();

        // <app>/FORMS/<year>/GDIFORMS.ZOD
        program_.AppFolder =
            std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
        program_.PdfFolder = year_.File("jobs");
        std::filesystem::create_directories(program_.PdfFolder);
        program_.PrefPdfOutputFolder = year_.File("pdf");
        program_.PrefTimeDelay = 10;
        dataModule_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, mainWindow_, dialogs_, application_, {}, {}});

        store_ = std::make_unique<platform::settings::SettingsStore>(year_.File("settings.qys"));
        platform::settings::SettingsKey& laser = store_->CreateKey("Printers\\Laser");
        laser.SetValue("OffsetLeft", platform::settings::SettingsValue::OfInteger(60));
        laser.SetValue("OffsetTop", platform::settings::SettingsValue::OfInteger(30));
        printer_ = std::make_unique<platform::print::Printer>(platform::print::PrinterList(*store_));
        printer_->SetPrinterIndex(printer_->Printers().IndexOf("Laser"));
        fields_.PixelsPerInchX = printer_->DotsPerInchX();
        fields_.PixelsPerInchY = printer_->DotsPerInchY();
        fields_.PhysicalOffsetX = printer_->PhysicalOffsetX();
        fields_.PhysicalOffsetY = printer_->PhysicalOffsetY();

        pdfOptions_ = std::make_unique<shell::TfmPDFOptions>(dialogs_, help_, shell::PdfOptionsHelp{});
        ltcOption_ = std::make_unique<shell::TfmLTCOption>(dialogs_, screen_);
        dialog_ = std::make_unique<formkit::TGDIDlg>(
            formkit::GdiPrintServices{
                .Dialogs = dialogs_,
                .Clock = clock_,
                .Help = help_,
                .Screen = screen_,
                .Settings = *store_,
                .MainWindow = mainWindow_,
                .Program = program_,
                .PdfOptions = *pdfOptions_,
                .LtcOption = *ltcOption_,
                .SelectedPdfFolder = selectedPdfFolder_,
                .SetExplorerFolder = {},
                .LoadIndicia = {},
                .MissingFonts = [] { return std::vector<platform::print::PrintFontFamily>{}; },
                .HelpSource = {},
            },
            formkit::GdiClientInfo{setup_.Rows.ClientId, "Quillory Sample Payer Inc", "Ana Ruiz", "555-0100", "2024",
                                   ""});
        datamodel::TPrinterInfo info;
        info.PrinterName = "Laser";
        info.ServerName = "LOCAL";
        info.PortName = "USB001";
        dialog_->SetPrinterInfo(info);
        dialog_->SetupForForm(setup_.FormName, *setup_.Form->printing.gdiCopies);
        dialog_->SetCanMarkPrinted(true);
        dialog_->show();
        QCoreApplication::processEvents();

        source_ = std::make_unique<formkit::FormPrintSource>(formkit::FormPrintSource{
            .Returns = returns_,
            .Fields = fields_,
            .Caption = setup_.Caption,
            .Layout = *setup_.Form->printing.sheetLayout,
            .RecordTokens = [this](const formkit::ReturnPrintChoices&) { return setup_.Values(returns_); },
            .DrawPreprinted = {},
            .PrintTransmittal = {},
            .SetWindowPrinting = {},
            .Pdf = nullptr,
            .Warning = {},
        });
        jobServices_ = std::make_unique<formkit::FormPrintJobServices>(formkit::FormPrintJobServices{
            .Dialogs = dialogs_,
            .Program = program_,
            .MainWindow = mainWindow_,
            .Printer = *printer_,
            .LoadImage = [this](std::string_view id, platform::print::TMetafile& image) { return LoadImage(id, image); },
            .JobPrinted = {},
        });
        if (setup_.Detail) StartDetailPrinter();
        dialog_->SetPrintHandler([this] { formkit::RunFormPrintJob(*dialog_, *jobServices_, *source_); });
    }
    ~PdfPrintRun() {
        detail_.reset();
        dialog_.reset();
        returns_.Close();
        dataModule_.reset();
    }
    PdfPrintRun(const PdfPrintRun&) = delete;
    PdfPrintRun& operator=(const PdfPrintRun&) = delete;

    // The job's file of copy `label`, as the job loop names it.
    std::string JobFile(std::string_view label) const {
        return program_.PdfFolder + "/" + setup_.Caption + " (" + std::string(label) + ").pdf";
    }
    std::string File(std::string_view name) const { return year_.File(name); }

    // Checks the copy's box and presses Print, as a person does.
    void PrintCopy(formkit::GdiBox box) {
        dialog_->Box(box).click();
        dialog_->PrintButton().click();
    }

    // The image `id` (or the run's fixed image) from the forms-overlay
    // database.
    bool LoadImage(std::string_view id, platform::print::TMetafile& image) {
        return dataModule_->LoadFormOverlay(setup_.FixedImage.empty() ? id : std::string_view(setup_.FixedImage),
                                            image);
    }

    // The run's detail printer (nullptr without one) and its returns.
    formkit::DetailReturnPrinter* Detail() noexcept { return detail_.get(); }
    platform::TDataSet& Returns() noexcept { return returns_; }

    // The values of every return, in the table's order.
    std::vector<formkit::TokenValues> AllValues() {
        std::vector<formkit::TokenValues> all;
        for (returns_.First(); !returns_.Eof(); returns_.Next()) all.push_back(setup_.Values(returns_));
        return all;
    }

private:
    // The detail printer over the run's own returns, data module, program
    // values and dialogs, the run's client active.
    void StartDetailPrinter() {
        program_.ActiveClientID = setup_.Rows.ClientId;
        context_ = std::make_unique<formkit::DetailPrintContext>(formkit::DetailPrintContext{
            .Returns = returns_,
            .Form = *setup_.Form,
            .Module = *dataModule_,
            .Program = program_,
            .Dialogs = dialogs_,
            .MainWindow = mainWindow_,
            .Caption = setup_.Caption,
        });
        detail_ = setup_.Detail(*context_);
        source_->Detail = detail_.get();
        source_->DetailPages = setup_.Form->printing.detailPages;
    }

    PdfPrintRunSetup setup_;
    OffscreenApplication qt_;
    BenchYearDatabase year_;
    zod::TZODTable returns_;
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    platform::ui::RecordingHelpViewer help_;
    platform::ManualClock clock_;
    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, 768, 96, true}};
    std::unique_ptr<datamodel::TQLDM> dataModule_;
    std::unique_ptr<platform::settings::SettingsStore> store_;
    std::unique_ptr<platform::print::Printer> printer_;
    formkit::TaxChildFields fields_;
    std::unique_ptr<shell::TfmPDFOptions> pdfOptions_;
    std::unique_ptr<shell::TfmLTCOption> ltcOption_;
    std::string selectedPdfFolder_;
    std::unique_ptr<formkit::TGDIDlg> dialog_;
    std::unique_ptr<formkit::FormPrintSource> source_;
    std::unique_ptr<formkit::FormPrintJobServices> jobServices_;
    platform::http::CurlHttpClient http_;
    platform::launcher::RecordingLauncher launcher_;
    platform::settings::FixedInstalledPrograms installed_;
    std::unique_ptr<formkit::DetailPrintContext> context_;
    std::unique_ptr<formkit::DetailReturnPrinter> detail_;
};

// The texts of every panel of `image` for each of `values`, worked out
// beforehand: a plain text as it stands, a token its value.
inline std::vector<std::vector<std::string>> DirectTexts(const DirectImage& image,
                                                         const std::vector<formkit::TokenValues>& values) {
    std::vector<std::vector<std::string>> texts;
    for (const formkit::TokenValues& each : values) {
        std::vector<std::string>& out = texts.emplace_back();
        for (const DirectText& text : image.Texts()) {
            if (text.Token.empty()) {
                out.push_back(text.Utf8);
            } else {
                const std::optional<std::string> value = each(text.Token);
                out.push_back(platform::AnsiToUtf8(value ? *value : text.Token));
            }
        }
    }
    return texts;
}

// Times the run's copy `box` (its job file named after `label`) beside
// the direct drawing of its one image `imageId`, every form's texts worked
// out beforehand, `layout`.SlotsPerPage forms a letter page `slotInches`
// apart from its first slot; the counters: the beside-peer ones, the
// floor's ratio (the direct drawing is the floor of printing), the job's
// pages a second, the pages, and both files' sizes. An image missing from
// the forms-overlay database skips the benchmark.
inline void TimeSlottedCopyBesideDirect(benchmark::State& state, PdfPrintRun& run, const formkit::FormSheetLayout& layout,
                                        std::string_view imageId, double slotInches, formkit::GdiBox box,
                                        std::string_view label) {
    platform::print::TMetafile image;
    if (!run.LoadImage(imageId, image)) {
        state.SkipWithError("the form image is not in the forms-overlay database");
        return;
    }
    const DirectImage direct(image);
    const std::vector<std::vector<std::string>> texts = DirectTexts(direct, run.AllValues());
    const int slotCount = layout.SlotsPerPage;
    const int pages = (static_cast<int>(texts.size()) + slotCount - 1) / slotCount;
    const std::string jobFile = run.JobFile(label);
    const std::string directFolder = run.File("");
    TimeBesidePeer(
        state, pages,
        [&] {
            std::remove(jobFile.c_str());
            run.PrintCopy(box);
        },
        [&] {
            DrawDirectPdf(directFolder, texts.size(), [&](cairo_t* cr, std::size_t each) {
                const int slot = static_cast<int>(each % static_cast<size_t>(slotCount));
                direct.Draw(cr, layout.First.X, slotInches * slot + layout.First.Y, texts[each]);
                return slot == slotCount - 1 || each + 1 == texts.size();
            });
        });
    std::error_code error;
    state.counters["floor_ratio"] = state.counters["ratio"];
    const double pageNs = state.counters["ns"];
    state.counters["pages_per_second"] = pageNs > 0 ? 1e9 / pageNs : 0.0;
    state.counters["pages"] = pages;
    state.counters["job_bytes"] = static_cast<double>(std::filesystem::file_size(jobFile, error));
    state.counters["direct_bytes"] = static_cast<double>(std::filesystem::file_size(run.File("direct.pdf"), error));
}

} // namespace qy_bench
