// The print job loop of computer-drawn forms (form_print_job.h).
#include "formkit/printing/form_print_job.h"

#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "formkit/printing/form_image_cache.h"
#include "formkit/printing/detail_return_printer.h"
#include "formkit/description/detail_row_tokens.h"
#include "formkit/printing/form_image_placement.h"
#include "formkit/printing/form_printer.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/mark_printed.h"
#include "formkit/printing/overlay_count_layout.h"
#include "formkit/printing/return_print_choices.h"
#include "formkit/window/tax_child.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/print/printer_description.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_text.h"
#include "shell/printer_choice.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// The length of a sheet of `paper`, which the slots divide.
constexpr double PrintJobSheetInches(Paper paper) { return paper == Paper::Legal ? 14.0 : 11.0; }
// Whether the Boolean column `column` of the current row is set; a form
// without the column (empty name) has no such mark.
bool Marked(const platform::TDataSet& rows, std::string_view column) {
    if (column.empty()) return false;
    const platform::TField* field = rows.FindField(column);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}
// The font of values on preprinted forms at the start of each job.
constexpr int32_t kPrintJobFontSize = 12;
// The PDF folder is shared by every desktop of the office: a job never
// replaces a file another desktop (or an earlier run) wrote there, it takes
// the next free numbered name.
constexpr platform::print::ExistingFile kPrintJobExistingFile = platform::print::ExistingFile::Keep;

// The paper of one copy: a copy on other paper than the printer's switches
// the printer to it for the copy's jobs and back after them, unless
// PrefSuppressPrintSet keeps the printer's paper.
class PrintJobPaper {
public:
    PrintJobPaper(platform::print::Printer& printer, Paper paper, bool suppressed) : printer_(printer) {
        const int16_t wanted = paper == Paper::Legal ? platform::print::DMPAPER_LEGAL : platform::print::DMPAPER_LETTER;
        if (suppressed || printer.PaperSize() == wanted) return;
        platform::print::DeviceMode& settings = printer.DeviceSettings();
        saved_ = settings;
        settings.PaperSize = wanted;
        settings.Fields |= platform::print::DM_PAPERSIZE;
        printer.Reselect();
        switched_ = true;
    }
    ~PrintJobPaper() {
        if (!switched_) return;
        printer_.DeviceSettings() = saved_;
        printer_.Reselect();
    }
    PrintJobPaper(const PrintJobPaper&) = delete;
    PrintJobPaper& operator=(const PrintJobPaper&) = delete;

private:
    platform::print::Printer& printer_;
    platform::print::DeviceMode saved_{};
    bool switched_ = false;
};

// The orientation of one copy's jobs: a landscape copy turns the
// printer's page for its jobs and back after them.
class PrintJobOrientation {
public:
    PrintJobOrientation(platform::print::Printer& printer, bool landscape) : printer_(printer) {
        const int16_t wanted = landscape ? platform::print::DMORIENT_LANDSCAPE : platform::print::DMORIENT_PORTRAIT;
        platform::print::DeviceMode& settings = printer.DeviceSettings();
        if (settings.Orientation == wanted) return;
        saved_ = settings;
        settings.Orientation = wanted;
        settings.Fields |= platform::print::DM_ORIENTATION;
        switched_ = true;
    }
    ~PrintJobOrientation() {
        if (switched_) printer_.DeviceSettings() = saved_;
    }
    PrintJobOrientation(const PrintJobOrientation&) = delete;
    PrintJobOrientation& operator=(const PrintJobOrientation&) = delete;

private:
    platform::print::Printer& printer_;
    platform::print::DeviceMode saved_{};
    bool switched_ = false;
};

// The pages of the current copy of a form whose returns print pages by
// their detail rows: the copy of the overlay list's kind and the run's
// choice (the first choice when the kind has no other); nullptr: none.
const DetailCopyPages* PrintJobDetailCopy(const ReturnPrintChoices& dialog, const FormPrintSource& source,
                                          int32_t choice) {
    if (source.DetailPages == nullptr) return nullptr;
    const auto kind = static_cast<int32_t>(dialog.OverlayList().size());
    if (const DetailCopyPages* copy = FindDetailCopy(*source.DetailPages, kind, choice)) return copy;
    return FindDetailCopy(*source.DetailPages, kind, 0);
}

// The device-pixel box of an image placed by `placement` and moved by the
// nudges, by the geometry of the job's own page (turned with a landscape
// job).
platform::print::PrinterCanvas::Rect PrintJobImageRect(const platform::print::PrinterCanvas& canvas,
                                                       ImagePlacement placement, float horzNudge, float vertNudge) {
    TaxChildFields geometry;
    geometry.PixelsPerInchX = canvas.DotsPerInchX();
    geometry.PixelsPerInchY = canvas.DotsPerInchY();
    geometry.PhysicalOffsetX = canvas.PhysicalOffsetX();
    geometry.PhysicalOffsetY = canvas.PhysicalOffsetY();
    placement.Left += horzNudge;
    placement.Top += vertNudge;
    return PlaceFormImage(geometry, placement, canvas.ClipRect());
}

// The paper of the current copy: a detail copy's own, else its sheet's.
CopySheet PrintJobSheet(const ReturnPrintChoices& dialog, const DetailCopyPages* detail) {
    CopySheet sheet = dialog.Sheet();
    if (detail != nullptr) sheet.paper = detail->Sheet;
    return sheet;
}

// One copy of one run: its print jobs (one, or one per batch), the slot
// the next return goes into, and what it printed.
class PrintJobCopy {
public:
    PrintJobCopy(ReturnPrintChoices& dialog, const FormPrintJobServices& services, FormPrintSource& source,
                 int32_t copiesLeft, int32_t detailChoice = 0, std::set<int32_t>* warned = nullptr)
        : dialog_(dialog), services_(services), source_(source), copiesLeft_(copiesLeft),
          title_(source.Caption + " (" + dialog.CopyLabel() + ")"),
          detail_(PrintJobDetailCopy(dialog, source, detailChoice)), sheet_(PrintJobSheet(dialog, detail_)),
          paper_(services.Printer, sheet_.paper, services.Program.PrefSuppressPrintSet),
          orientation_(services.Printer, detail_ != nullptr && detail_->Orientation == PageOrientation::Landscape),
          warned_(warned) {}

    // Walks the returns and prints this copy; Abort (an exception) leaves
    // the jobs to Close.
    void Walk() {
        BeginJob();
        platform::TDataSet& returns = source_.Returns;
        dialog_.SetMeterTotal(dialog_.SingleRecordCounter() > 0 ? 1 : returns.RecordCount());
        const bool ascending = services_.Program.PrefAscending;
        if (ascending) {
            returns.First();
        } else {
            returns.Last();
        }
        while (ascending ? !returns.Eof() : !returns.Bof()) {
            PrintRecord();
            if (ascending) {
                returns.Next();
            } else {
                returns.Prior();
            }
        }
        FillSheet();
    }

    // Ends the open job when it holds printed returns, else drops it: a
    // job of no return prints nothing.
    void Close() {
        if (canvas_ && printedInJob_ > 0) {
            EndJob();
            return;
        }
        Drop();
    }

    // Drops the open job of a cancelled or failed run: its file is never
    // written (the canvas writes only at EndDoc), and the returns on its
    // pages stay unmarked.
    void Drop() noexcept {
        printer_.reset();
        canvas_.reset();
        toMark_.clear();
    }

    int32_t PrintedCount() const noexcept { return printedCount_; }

private:
    // A new job; an open job that printed nothing is dropped.
    void BeginJob() {
        printer_.reset();
        canvas_.reset();
        ++jobNumber_;
        const std::string jobFile = shell::PrintJobFile(services_.Program, dialog_.IsPdfPrinter(), title_, jobNumber_);
        canvas_ = std::make_unique<platform::print::PrinterCanvas>(services_.Printer, jobFile, title_,
                                                                   kPrintJobExistingFile);
        printer_ = std::make_unique<FormPrinter>(*canvas_, source_.Fields, services_.Program, services_.MainWindow);
        printer_->SetPrinterFont(kPrintJobFontSize);
        printedInJob_ = 0;
        slot_ = 0;
    }

    void EndJob() {
        printer_.reset();
        std::unique_ptr<platform::print::PrinterCanvas> canvas = std::move(canvas_);
        canvas->EndDoc();
        MarkWritten();
        if (services_.JobPrinted) services_.JobPrinted(canvas->File());
    }

    // The returns on the pages of the job just written get their Printed
    // mark; the walk goes on from the return it stands on.
    void MarkWritten() {
        if (toMark_.empty()) return;
        platform::TDataSet& returns = source_.Returns;
        const platform::TBookmark current = returns.GetBookmark();
        for (const platform::TBookmark& printed : toMark_) {
            returns.GotoBookmark(printed);
            MarkReturnPrinted(returns, source_.Roles.printed, source_.Warning);
        }
        toMark_.clear();
        returns.GotoBookmark(current);
    }

    // Before a return prints: the PDF printer's settings for its file (a
    // new job per recipient).
    void SetupPdf() {
        FormPrintPdf* pdf = source_.Pdf;
        if (pdf == nullptr || dialog_.PdfNameField().empty()) return;
        const platform::TDataSet& returns = source_.Returns;
        const platform::TField* name = returns.FindField(dialog_.PdfNameField());
        const platform::TField* tin = returns.FindField(pdf->TinColumn);
        const PdfJobControl job{
            .InJob = [this] { return canvas_ != nullptr && printedInJob_ > 0; },
            .EndJob = [this] { EndJob(); },
            .BeginJob = [this] { BeginJob(); },
        };
        pdf->Output.SetupPdfOutput(dialog_.IsPdfPrinter(), dialog_.PdfPerCopy(),
                                   name != nullptr ? name->AsString() : std::string(),
                                   tin != nullptr ? tin->AsString() : std::string(), pdf->Folder,
                                   dialog_.PdfEncrypted(), dialog_.PdfCombine(),
                                   pdf->Recipient ? pdf->Recipient() : PdfIndexRecipient{}, job);
    }

    void PrintRecord() {
        dialog_.Poll();
        if (dialog_.Cancelled()) throw platform::EAbort();
        platform::TDataSet& returns = source_.Returns;
        const int32_t counter = returns.FieldByName("Counter").AsInteger();
        const bool selected = dialog_.IsRecordSelected(counter);
        if (dialog_.SingleRecordCounter() <= 0 || selected) dialog_.StepMeter();
        if (!selected || Marked(returns, source_.Roles.printed) || Marked(returns, source_.Roles.voided)) return;
        if (source_.Matches && !source_.Matches()) return;
        if (source_.DetailPages != nullptr) {
            PrintDetailRecord(counter);
            return;
        }
        SetupPdf();
        const int32_t slotsPerPage = SlotsPerPage();
        if (dialog_.OverlayList().empty()) {
            if (!DrawPreprinted(slotsPerPage)) return;
        } else {
            if (printedInJob_ > 0 && slot_ == 0) PageBreak();
            PlayPanels(slotsPerPage);
            slot_ = slot_ % slotsPerPage;
        }
        ++printedCount_;
        ++printedInJob_;
        // Marked once its job's file is written (EndJob): a cancelled run
        // marks no return whose pages were dropped.
        if (dialog_.MarkPrintedChecked() && copiesLeft_ == 1 && !source_.Roles.printed.empty())
            toMark_.push_back(returns.GetBookmark());
    }

    // The current return's values alone in the next slot; false when the
    // form drew nothing of it (no slot taken, no page begun for it).
    bool DrawPreprinted(int32_t slotsPerPage) {
        if (!source_.DrawPreprinted) return false;
        const bool newPage = printedInJob_ > 0 && slot_ == 0;
        if (!source_.DrawPreprinted(*printer_, slot_, [this, newPage] {
                if (newPage) canvas_->NewPage();
            }))
            return false;
        slot_ = (slot_ + 1) % slotsPerPage;
        return true;
    }

    // A return of a form with detail rows: its pages by its rows, each
    // image in its own box; a return that prints nothing on the copy takes
    // no page.
    void PrintDetailRecord(int32_t counter) {
        if (detail_ == nullptr || source_.Detail == nullptr) return;
        const DetailPrintReturn loaded = source_.Detail->Load(dialog_, detail_->Kind);
        WarnRowsLeftOff(counter, loaded);
        const ReturnPages pages = DetailPagesOf(*detail_, loaded.Rows, dialog_.ForceChecked());
        if (pages.empty()) return;
        SetupPdf();
        if (printedInJob_ > 0) PageBreak();
        for (std::size_t page = 0; page < pages.size(); ++page) {
            if (page > 0) canvas_->NewPage();
            for (const PageImage& image : pages[page])
                Play(image.OverlayId,
                     PrintJobImageRect(*canvas_, image.Placement, dialog_.GetHorzNudge(), dialog_.GetVertNudge()),
                     source_.Detail->Tokens(dialog_, image.Fill));
        }
        ++printedCount_;
        ++printedInJob_;
        if (dialog_.MarkPrintedChecked() && copiesLeft_ == 1 && !source_.Roles.printed.empty())
            toMark_.push_back(source_.Returns.GetBookmark());
    }

    // One warning line in the run for a return whose rows do not all fit.
    void WarnRowsLeftOff(int32_t counter, const DetailPrintReturn& loaded) {
        const int32_t leftOff = DetailRowsLeftOff(loaded.Rows, source_.DetailPages->RowsOnForm);
        if (leftOff == 0 || !source_.Warning) return;
        if (warned_ != nullptr && !warned_->insert(counter).second) return;
        source_.Warning(
            DetailRowsLeftOffText(loaded.Name, leftOff, source_.DetailPages->RowNoun, source_.DetailPages->RowsOnForm));
    }

    void PageBreak() {
        const datamodel::ProgramValues& program = services_.Program;
        if (!program.PrefNewJobPerPage) {
            canvas_->NewPage();
            return;
        }
        ++pagesInBatch_;
        if (pagesInBatch_ < program.PrefBatchSize) {
            canvas_->NewPage();
            return;
        }
        EndJob();
        pagesInBatch_ = 0;
        dialog_.WaitBetweenJobs();
        if (dialog_.Cancelled()) throw platform::EAbort();
        BeginJob();
    }

    void Play(std::string_view overlayId, const platform::print::PrinterCanvas::Rect& rect,
              const TokenValues& values) {
        images_.Replay(*canvas_, overlayId, rect, values);
    }

    platform::print::PrinterCanvas::Rect PanelAt(const SheetPanel& panel, double top) const {
        return PanelRect(source_.Fields, dialog_.GetHorzNudge(), dialog_.GetVertNudge(), panel.X, top, panel.Width,
                         panel.Height, canvas_->ClipRect());
    }

    void PlayPanels(int32_t slotsPerPage) {
        const std::vector<std::string> ids = dialog_.OverlayList();
        const TokenValues values = source_.RecordTokens ? source_.RecordTokens(dialog_) : TokenValues();
        const FormSheetLayout& layout = source_.Layout;
        if (const OverlayCountLayout* counted = FindOverlayCountLayout(layout.ByOverlayCount, ids)) {
            PlayCounted(*counted, ids, values);
            if (slot_ >= counted->PerSheet) slot_ = slotsPerPage;
            return;
        }
        if (sheet_.pressureSealImages > 0) {
            // Images beyond the layout's panels are not printed.
            if (!layout.PressureSealPanels.empty())
                PlayOnPanels(ids, layout.PressureSealPanels, sheet_.pressureSealImages, values);
            else
                PlayOnPanels(ids, std::span<const SheetPanel>(layout.PressureSeal), sheet_.pressureSealImages, values);
            slot_ = slotsPerPage;
            return;
        }
        switch (sheet_.images) {
        case SheetImages::Three:
            PlayOnPanels(ids, std::span<const SheetPanel>(layout.ThreeUp), 3, values);
            slot_ = slotsPerPage;
            return;
        case SheetImages::TwoByTwo:
            if (!layout.QuarterPanels.empty())
                PlayOnPanels(ids, layout.QuarterPanels, layout.QuarterPanels.size(), values);
            else
                PlayOnPanels(ids, std::span<const SheetPanel>(layout.Quarters), 4, values);
            slot_ = slotsPerPage;
            return;
        case SheetImages::One:
            PlayInSlot(ids[0], values);
            PlayStrip(slotsPerPage, values);
            return;
        case SheetImages::OnePerSheet: {
            // The whole image, wherever the printable area ends.
            const SheetPanel& panel = layout.OnePerSheet;
            constexpr int32_t kUnbounded = 1 << 30;
            Play(ids[0],
                 PanelRect(source_.Fields, dialog_.GetHorzNudge(), dialog_.GetVertNudge(), panel.X, panel.Y,
                           panel.Width, panel.Height, {-kUnbounded, -kUnbounded, kUnbounded, kUnbounded}),
                 values);
            slot_ = slotsPerPage;
            return;
        }
        case SheetImages::Two: break;
        }
        const double slotHeight = SlotHeight(slotsPerPage);
        Play(ids[0], PanelAt(layout.First, slotHeight * slot_ + layout.First.Y), values);
        ++slot_;
        if (ids.size() < 2) return;
        const platform::print::PrinterCanvas::Rect second =
            PanelAt(layout.Second, slotHeight * slot_ + layout.Second.Y);
        DottedLine(second.Left, second.Right,
                   static_cast<int32_t>(slotHeight * source_.Fields.PixelsPerInchY - source_.Fields.PhysicalOffsetY));
        Play(ids[1], second, values);
        slot_ = slotsPerPage;
        if (!layout.ThirdImage.empty() && ids.size() == 2)
            Play(layout.ThirdImage, PanelAt(layout.Third, layout.Third.Y), values);
    }

    // The return in the current slot of a copy laid out by its number of
    // images; the slot taken.
    void PlayCounted(const OverlayCountLayout& counted, const std::vector<std::string>& ids,
                     const TokenValues& values) {
        const TaxChildFields& fields = source_.Fields;
        for (const PlacedImage& image : PlaceOverlayCount(counted, ids, slot_, fields, dialog_.GetHorzNudge(),
                                                          dialog_.GetVertNudge(), canvas_->ClipRect()))
            Play(image.OverlayId, image.Rect, values);
        ++slot_;
    }

    double SlotHeight(int32_t slotsPerPage) const { return PrintJobSheetInches(sheet_.paper) / slotsPerPage; }

    // The first `count` of `ids` on `panels`, in order (as many as both
    // have).
    void PlayOnPanels(const std::vector<std::string>& ids, std::span<const SheetPanel> panels, std::size_t count,
                      const TokenValues& values) {
        const std::size_t played = std::min({ids.size(), panels.size(), count});
        for (std::size_t i = 0; i < played; ++i) Play(ids[i], PanelAt(panels[i], panels[i].Y), values);
    }

    // One form in the slot, the slot taken.
    void PlayInSlot(std::string_view id, const TokenValues& values) {
        const SheetPanel& first = source_.Layout.First;
        const double slotHeight = SlotHeight(SlotsPerPage());
        Play(id, PanelAt(first, slotHeight * slot_ + first.Y), values);
        ++slot_;
    }

    // The strip across the boundary below a form that has another form
    // below it on the sheet.
    void PlayStrip(int32_t slotsPerPage, const TokenValues& values) {
        if (sheet_.strip.empty() || slot_ >= slotsPerPage) return;
        const SheetPanel& strip = source_.Layout.Strip;
        Play(sheet_.strip, PanelAt(strip, SlotHeight(slotsPerPage) * slot_ - strip.Y), values);
    }

    // A sheet the copy left part-filled gets empty forms in its free slots.
    void FillSheet() {
        if (const OverlayCountLayout* counted =
                FindOverlayCountLayout(source_.Layout.ByOverlayCount, dialog_.OverlayList())) {
            if (!counted->FillsLastSheet || !canvas_ || printedInJob_ == 0) return;
            const std::vector<std::string> ids = dialog_.OverlayList();
            const TokenValues blank = [](std::string_view) { return std::optional<std::string>(std::string()); };
            while (slot_ > 0 && slot_ < counted->PerSheet) PlayCounted(*counted, ids, blank);
            return;
        }
        if (!sheet_.trailingBlank || sheet_.images != SheetImages::One || sheet_.pressureSealImages > 0) return;
        const int32_t slotsPerPage = SlotsPerPage();
        const std::vector<std::string>& ids = dialog_.OverlayList();
        if (!canvas_ || printedInJob_ == 0 || ids.empty() || slot_ == 0 || slot_ >= slotsPerPage) return;
        const TokenValues blank = [](std::string_view) { return std::optional<std::string>(std::string()); };
        while (slot_ < slotsPerPage) PlayInSlot(ids[0], blank);
    }

    int32_t SlotsPerPage() const { return source_.Layout.SlotsPerPage > 0 ? source_.Layout.SlotsPerPage : 1; }

    // The cut line between a form and its second page.
    void DottedLine(int32_t left, int32_t right, int32_t y) {
        platform::print::PrinterCanvas& canvas = *canvas_;
        const int32_t dot = std::max<int32_t>(1, source_.Fields.PixelsPerInchX / 50);
        canvas.SetPen(0x000000, 1);
        for (int32_t x = left; x < right; x += 2 * dot) {
            canvas.MoveTo(x, y);
            canvas.LineTo(std::min(x + dot, right), y);
        }
        canvas.SetPen(0x000000, 1);
    }

    ReturnPrintChoices& dialog_;
    const FormPrintJobServices& services_;
    FormPrintSource& source_;
    const int32_t copiesLeft_;
    const std::string title_;
    // The pages of a form with detail rows; nullptr: none.
    const DetailCopyPages* detail_;
    // The copy's sheet, and its paper and orientation held for the copy's
    // jobs.
    const CopySheet sheet_;
    PrintJobPaper paper_;
    PrintJobOrientation orientation_;
    // The returns the run's warning log named already.
    std::set<int32_t>* warned_;
    std::unique_ptr<platform::print::PrinterCanvas> canvas_;
    std::unique_ptr<FormPrinter> printer_;
    int32_t slot_ = 0;
    int32_t printedCount_ = 0;
    // Returns on the open job's pages.
    int32_t printedInJob_ = 0;
    int32_t pagesInBatch_ = 0;
    int32_t jobNumber_ = 0;
    // The returns of the open job that the last copy marks printed.
    std::vector<platform::TBookmark> toMark_;
    // The copy's form images, each loaded once for the run.
    FormImageCache images_{services_.LoadImage};
};

void PrintJobSetWindowPrinting(FormPrintSource& source, bool printing) {
    if (source.SetWindowPrinting) source.SetWindowPrinting(printing);
}

// The transmittal alone, as one job: the summary's images when the form
// draws them and the dialog lists them, else the form's transmittal.
void PrintJobTransmittal(ReturnPrintChoices& dialog, const FormPrintJobServices& services, FormPrintSource& source) {
    // The summary's own step first; then a summary drawn from images takes
    // the summary's list.
    if (source.SummaryTokens && source.BeforeSummary && !source.BeforeSummary()) throw platform::EAbort();
    if (source.SummaryTokens) dialog.PrepareNextCopy();
    const bool images = source.SummaryTokens && !source.Layout.SummaryPanels.empty() && !dialog.OverlayList().empty();
    if (!images && !source.PrintTransmittal) {
        dialog.SetStatusText(kNothingToPrintText);
        return;
    }
    const std::string name = source.SummaryName.empty() ? std::string(kDefaultSummaryName) : source.SummaryName;
    const SummaryPrintTexts* texts = images ? source.SummaryTexts : nullptr;
    dialog.SetStatusText(texts != nullptr ? std::string(texts->Preparing)
                                          : std::string(kPreparingTransmittalPrefix) + name);
    source.Fields.ColNudge = dialog.SummaryColOffset();
    source.Fields.RowNudge = dialog.SummaryRowOffset();
    const std::string title = source.Caption + " " + name;
    const std::string file = shell::PrintJobFile(services.Program, dialog.IsPdfPrinter(), title);
    platform::print::PrinterCanvas canvas(services.Printer, file, title, kPrintJobExistingFile);
    FormPrinter printer(canvas, source.Fields, services.Program, services.MainWindow);
    printer.SetPrinterFont(kPrintJobFontSize);
    dialog.SetPrinting(true);
    PrintJobSetWindowPrinting(source, true);
    try {
        if (images) {
            TokenValues values;
            try {
                values = source.SummaryTokens();
            } catch (...) {
                // Its totals could not be made: nothing of it prints.
                if (texts != nullptr) dialog.SetStatusText(texts->Failed);
                throw;
            }
            const std::vector<std::string> ids = dialog.OverlayList();
            for (const PlacedImage& image :
                 PlacePanels(source.Layout.SummaryPanels, ids, source.Fields, 0, 0, canvas.ClipRect()))
                ReplayFormImage(services.LoadImage, canvas, image.OverlayId, image.Rect, values);
        } else {
            source.PrintTransmittal(printer);
        }
    } catch (...) {
        dialog.SetPrinting(false);
        PrintJobSetWindowPrinting(source, false);
        throw;
    }
    dialog.SetPrinting(false);
    PrintJobSetWindowPrinting(source, false);
    canvas.EndDoc();
    if (services.JobPrinted) services.JobPrinted(canvas.File());
    dialog.SetStatusText(texts != nullptr
                             ? std::string(texts->Done)
                             : std::string(kTransmittalPrintingPrefix) + name + std::string(kTransmittalPrintingSuffix));
}

// The documents of a form's own transmittal (detail_return_printer.h):
// each a job of its own on the printer's paper, turned for a landscape
// one; what the form drew is ended and written whatever ends it.
class PrintJobTransmittalPages final : public TransmittalPages {
public:
    PrintJobTransmittalPages(const ReturnPrintChoices& dialog, const FormPrintJobServices& services)
        : dialog_(dialog), services_(services) {}
    ~PrintJobTransmittalPages() override = default;
    PrintJobTransmittalPages(const PrintJobTransmittalPages&) = delete;
    PrintJobTransmittalPages& operator=(const PrintJobTransmittalPages&) = delete;

    void Begin(const std::string& title, bool landscape) override {
        End();
        orientation_.emplace(services_.Printer, landscape);
        ++jobNumber_;
        const std::string file = shell::PrintJobFile(services_.Program, dialog_.IsPdfPrinter(), title, jobNumber_);
        canvas_ = std::make_unique<platform::print::PrinterCanvas>(services_.Printer, file, title,
                                                                   kPrintJobExistingFile);
    }
    void NewPage() override {
        if (canvas_) canvas_->NewPage();
    }
    void Play(const PageImage& image, const TokenValues& values) override {
        if (!canvas_) return;
        ReplayFormImage(services_.LoadImage, *canvas_, image.OverlayId,
                        PrintJobImageRect(*canvas_, image.Placement, dialog_.GetHorzNudge(), dialog_.GetVertNudge()),
                        values);
    }
    void End() override {
        if (canvas_) {
            std::unique_ptr<platform::print::PrinterCanvas> canvas = std::move(canvas_);
            canvas->EndDoc();
            if (services_.JobPrinted) services_.JobPrinted(canvas->File());
        }
        orientation_.reset();
    }

private:
    const ReturnPrintChoices& dialog_;
    const FormPrintJobServices& services_;
    std::optional<PrintJobOrientation> orientation_;
    std::unique_ptr<platform::print::PrinterCanvas> canvas_;
    int32_t jobNumber_ = 0;
};

// A form's own transmittal with Summary checked.
void PrintJobDetailTransmittal(ReturnPrintChoices& dialog, const FormPrintJobServices& services,
                               FormPrintSource& source) {
    PrintJobTransmittalPages pages(dialog, services);
    dialog.SetPrinting(true);
    PrintJobSetWindowPrinting(source, true);
    std::string text;
    try {
        text = source.Detail->PrintTransmittal(dialog, pages);
    } catch (...) {
        // The pages drawn so far print.
        try {
            pages.End();
        } catch (...) {
            // The first failure is the one reported.
        }
        dialog.SetPrinting(false);
        PrintJobSetWindowPrinting(source, false);
        throw;
    }
    pages.End();
    dialog.SetPrinting(false);
    PrintJobSetWindowPrinting(source, false);
    if (!text.empty()) dialog.SetStatusText(text);
}

// The GDI print dialog as the run's choices.
class PrintJobDialogChoices final : public ReturnPrintChoices {
public:
    explicit PrintJobDialogChoices(TGDIDlg& dialog) : dialog_(dialog) {}

    bool SummaryChecked() const override { return dialog_.SummaryChecked(); }
    float SummaryColOffset() const override { return dialog_.SummaryColOffset(); }
    float SummaryRowOffset() const override { return dialog_.SummaryRowOffset(); }
    float CopyAColOffset() const override { return dialog_.CopyAColOffset(); }
    float CopyARowOffset() const override { return dialog_.CopyARowOffset(); }
    int32_t CountCheckedCopies() const override { return dialog_.CountCheckedCopies(); }
    void PrepareNextCopy() override { dialog_.PrepareNextCopy(); }
    void UncheckPrintedCopy() override { dialog_.UncheckPrintedCopy(); }
    const std::string& CopyLabel() const override { return dialog_.CopyLabel(); }
    const CopySheet& Sheet() const override { return dialog_.Sheet(); }
    const std::vector<std::string>& OverlayList() const override { return dialog_.OverlayList(); }
    bool PdfPerCopy() const override { return dialog_.PdfPerCopy(); }
    int32_t SingleRecordCounter() const override { return dialog_.SingleRecordCounter(); }
    bool IsRecordSelected(int32_t counter) const override { return dialog_.IsRecordSelected(counter); }
    bool MarkPrintedChecked() const override { return dialog_.MarkPrintedChecked(); }
    bool TruncateTINs() const override { return dialog_.TruncateTINs(); }
    bool SequenceChecked() const override { return dialog_.SequenceChecked(); }
    float GetHorzNudge() const override { return dialog_.GetHorzNudge(); }
    float GetVertNudge() const override { return dialog_.GetVertNudge(); }
    bool IsPdfPrinter() const override { return dialog_.IsPdfPrinter(); }
    const std::string& PdfNameField() const override { return dialog_.PdfNameField(); }
    bool PdfEncrypted() const override { return dialog_.PdfEncrypted(); }
    bool PdfCombine() const override { return dialog_.PdfCombine(); }
    // The dialog's Cancel and countdown reach the run through the event
    // loop; the dialog is modal, and the gate keeps out what reaches the
    // other windows and the dialog's other controls all the same.
    void Poll() override { platform::ui::LetEventsThrough(dialog_.CancelButton()); }
    bool Cancelled() const override { return dialog_.Cancelled(); }
    void SetMeterTotal(int32_t total) override { dialog_.SetMeterTotal(total); }
    void StepMeter() override { dialog_.StepMeter(); }
    void SetStatusText(std::string_view text) override { dialog_.SetStatusText(text); }
    void ClearStatusText() override { dialog_.ClearStatusText(); }
    void SetPrinting(bool busy) override { dialog_.SetPrinting(busy); }
    void WaitBetweenJobs() override { dialog_.WaitBetweenJobs(); }
    bool ForceChecked() const override { return dialog_.BInstructionsChecked(); }
    bool FirstCopyChecked() const override { return dialog_.Box(GdiBox::A).isChecked(); }
    bool InfoCopyChecked() const override { return dialog_.InfoCopyChecked(); }

private:
    TGDIDlg& dialog_;
};

} // namespace

void PrintReturns(ReturnPrintChoices& dialog, const FormPrintJobServices& services, FormPrintSource& source) {
    services.MainWindow.ClearStatusMessage();
    dialog.ClearStatusText();
    if (source.Pdf != nullptr) {
        // One output file without a preset name or security, and no list
        // of protected files yet.
        source.Pdf->Output.ClearIndex();
        source.Pdf->Output.SetupPdfOutput(dialog.IsPdfPrinter(), false, {}, {}, {}, false, false);
    }
    // The choice of the copies that offer two, asked before anything
    // prints.
    int32_t detailChoice = 0;
    if (source.Detail != nullptr) {
        const std::optional<int32_t> choice = source.Detail->CopyChoice(dialog);
        if (!choice) throw platform::EAbort();
        detailChoice = *choice;
    }
    if (dialog.SummaryChecked() && source.Detail != nullptr && source.Detail->HasTransmittal()) {
        PrintJobDetailTransmittal(dialog, services, source);
        return;
    }
    if (dialog.SummaryChecked()) {
        PrintJobTransmittal(dialog, services, source);
        return;
    }
    if (source.BeforeWalk && !source.BeforeWalk()) throw platform::EAbort();
    source.Fields.ColNudge = dialog.CopyAColOffset();
    source.Fields.RowNudge = dialog.CopyARowOffset();
    int32_t copiesLeft = dialog.CountCheckedCopies();
    int32_t lastPrinted = 0;
    std::set<int32_t> warned;
    {
        // The host's hourglass for the walk, however it ends.
        struct Walking {
            const std::function<void(bool)>& told;
            explicit Walking(const std::function<void(bool)>& walking) : told(walking) {
                if (told) told(true);
            }
            ~Walking() {
                if (told) told(false);
            }
            Walking(const Walking&) = delete;
            Walking& operator=(const Walking&) = delete;
        } walking(source.Walking);
        dialog.SetPrinting(true);
        PrintJobSetWindowPrinting(source, true);
        platform::TDataSet& returns = source.Returns;
        while (copiesLeft > 0) {
            dialog.PrepareNextCopy();
            if (!dialog.Cancelled()) dialog.SetStatusText(std::string(kPrintingCopyText) + dialog.CopyLabel());
            PrintJobCopy copy(dialog, services, source, copiesLeft, detailChoice, &warned);
            returns.DisableControls();
            try {
                copy.Walk();
                dialog.UncheckPrintedCopy();
                copiesLeft = copy.PrintedCount() > 0 ? dialog.CountCheckedCopies() : 0;
                lastPrinted = copy.PrintedCount();
                copy.Close();
            } catch (...) {
                // A cancelled or failed run leaves no part of its open job:
                // no file (jobs the run completed before stay whole) and no
                // return marked for pages never written.
                copy.Drop();
                returns.EnableControls();
                if (returns.State() == platform::dsEdit) returns.Cancel();
                dialog.SetPrinting(false);
                PrintJobSetWindowPrinting(source, false);
                throw;
            }
            returns.EnableControls();
            if (returns.State() == platform::dsEdit) returns.Cancel();
        }
    }
    services.Dialogs.Beep(platform::ui::DialogBeep::Default);
    dialog.SetStatusText(lastPrinted == 0 ? std::string(kNothingToPrintText)
                                          : std::string(kReturnsPrintedText) + std::to_string(lastPrinted));
    dialog.SetPrinting(false);
    PrintJobSetWindowPrinting(source, false);
    if (FormPrintPdf* pdf = source.Pdf; pdf != nullptr && !dialog.PdfNameField().empty()) {
        pdf->Output.WritePdfIndex(dialog.IsPdfPrinter(), dialog.PdfEncrypted(), pdf->FormName, pdf->ClientId,
                                  pdf->Folder, pdf->Now ? pdf->Now() : platform::TDateTime{});
        if (pdf->ResetWriter) pdf->ResetWriter();
    }
}

void RunFormPrintJob(TGDIDlg& dialog, const FormPrintJobServices& services, FormPrintSource& source) {
    PrintJobDialogChoices choices(dialog);
    PrintReturns(choices, services, source);
}

} // namespace formkit
