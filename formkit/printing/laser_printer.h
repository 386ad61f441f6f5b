// TLaserPrinter: the W-2 laser routine's printer. On top of the raw text
// printer (generic_printer.h) it sends PCL 5 through the raw sink: the
// page set-up, cursor moves in rows and dots, the two fixed-pitch font
// selections, amounts at the cursor, the form overlay of the copy being
// printed (a PCL stream stored with a one-byte shift, pcl_overlay_file.h),
// and the printer font pack, sent once per run as a job of its own.
//
// Every call on the sink is checked as TGenericPrinter checks it: a job
// whose write or end fails is dropped (nothing of it is left behind) and
// the failure is reported through ErrorAbort with "(Writing Job)" or
// "(Ending Job)"; the operation then ends with the silent abort.
//
// PCL sent (ESC is byte 27):
//   MoveTo(row, col)      ESC "&a" <row> "R" ESC "*p" <col x 30> "X"
//                         (general format, 15 significant digits, of the
//                         single-precision values widened)
//   SelectCourier12       ESC "(11U" ESC "(s0p12h12v0s0b3T"
//   SelectCompressedFont  ESC "(8U" ESC "(s0p16.67h8.5v0s0b0T"
//   InitPage(four-up)     ESC "E" ESC "&l1x-90u2a0o0e66f6C" ESC "&a0L"
//   InitPage(otherwise)   ESC "E" ESC "&l1x2a0o0e66F" ESC "&a0L" ESC "&l8C"
//   Reset(true)           ESC "E"
//
// The font pack is the file ZELM_FONTS.PCL in the program's resources
// folder (the build makes it; tools/font_pack_builder). One print run owns
// one printer; user-interface thread only.
#pragma once

#include "formkit/printing/generic_printer.h"
#include "platform/base/currency.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel
namespace platform::print {
class Printer;
class RawSink;
} // namespace platform::print
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

// The name of the printer font pack, as its messages say it.
inline constexpr std::string_view kFontPackName = "ZELM_FONTS";
// The font pack's file in the program's resources folder.
inline constexpr std::string_view kFontPackFileName = "ZELM_FONTS.PCL";

// What a laser printer needs from the program: the Dialogs service for its
// prompts and errors, and the process-wide values (the resources folder of
// the font pack). Callers copy PrefSuppressZero and PrintCorrected into
// the printer's fields as for every raw printer.
struct LaserPrinterServices {
    platform::ui::Dialogs& Dialogs;
    datamodel::ProgramValues& Program;
};

class TLaserPrinter : public TGenericPrinter {
public:
    // Opens the printer selected in `printer` for raw output, as
    // TGenericPrinter does (the W-2 run selected PrefLaserFormPrinter).
    TLaserPrinter(LaserPrinterServices services, platform::print::Printer& printer);
    // Prints into `sink` (tests, and callers that opened the sink
    // themselves).
    TLaserPrinter(LaserPrinterServices services, std::unique_ptr<platform::print::RawSink> sink);

    // Added to every MoveTo when no overlay file is set: tenths of an inch
    // and PCL rows.
    float ColOffset = 0;
    float RowOffset = 0;
    // Full path of the overlay file of the copy being printed; empty for
    // none.
    std::string OverlayFile;
    // The overlay files are stored shifted by kOverlayKey.
    bool OverlayScrambled = true;

    bool HasOverlayFile() const noexcept { return !OverlayFile.empty(); }

    // Sends `text` as it stands inside the open job; Column stays.
    void Send(std::string_view text) { SendBytes(text); }
    // Sends the printer reset when `doIt` is set.
    void Reset(bool doIt);
    // Moves the PCL cursor to `row` (PCL rows, may be fractional) and
    // `column` (tenths of an inch); RowOffset and ColOffset are added
    // first when there is no overlay file.
    void MoveTo(float row, float column);
    void SelectCourier12();
    void SelectCompressedFont();
    // The page set-up of a 4-up sheet (8 lines per inch, shifted left by
    // 90 decipoints) or of a two-form sheet (6 lines per inch).
    void InitPage(bool fourUp);
    // The amount written with `format` (leading zeros blanked) at the
    // cursor; nothing when it is 0, SuppressZeros is set and PrintCorrected
    // is not (the rule of PrintAmountAt).
    void PrintAmount(std::string_view format, platform::Currency amount);
    // Sends the overlay file, restored from its stored form, in one write;
    // nothing without an overlay file. A file that cannot be opened raises
    // the file-open error (platform::EFOpenError) and sends nothing. The
    // restored bytes are kept for the run and sent again while the file's
    // path, size and modification time stay the same (and the scrambling
    // with them); a file that cannot be looked at is read again, so that a
    // missing one still raises.
    void SendOverlayFile();
    // Sends the printer font pack as a job of its own and answers true.
    // Unless `silent`, asks first ("Zelm fonts are about to be downloaded
    // for this session.") and answers false on No. A pack that is missing,
    // cannot be read, or holds no PCL ends through ErrorAbort with
    // "Cannot find ZELM_FONTS?", "Unable to load ZELM_FONTS" or "Unable to
    // lock ZELM_FONTS"; the job is then dropped.
    bool DownloadFonts(bool silent);

private:
    [[noreturn]] void RefuseFontPack(std::string_view message);

    // The overlay last sent, restored, and what it was read from; Path is
    // empty while nothing valid is kept.
    struct KeptOverlay {
        std::string Path;
        bool Scrambled = true;
        uint64_t Size = 0;
        int64_t Modified = 0; // the file clock's ticks
        std::string Bytes;
    };

    datamodel::ProgramValues& program_;
    KeptOverlay overlay_;
};

// The font pack step of the W-2 laser run: when LaserFontsPending is set,
// it becomes not DownloadFonts(PrefAutoDownload). A refusal or a failure
// (which raises) leaves it set.
void DownloadFontsWhenPending(TLaserPrinter& printer, datamodel::ProgramValues& program);

} // namespace formkit
