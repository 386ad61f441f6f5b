// TLaserPrinter: PCL 5 commands, overlays and the font pack over the raw
// text printer's checked sink (see laser_printer.h).
#include "formkit/laser_printer.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "formkit/form_amounts.h"
#include "formkit/pcl_overlay_file.h"
#include "platform/base/exception.h"
#include "platform/base/float_text.h"
#include "platform/base/stream.h"
#include "platform/files/file_stream.h"
#include "platform/print/raw_sink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <span>

namespace formkit {
namespace {

constexpr char kEsc = '\x1b';
constexpr int kDotsPerTenthInch = 30; // 300 dots per inch
constexpr int kPclDigits = 15;

// `value` in the general format with 15 significant digits, as
// platform::FloatToTextGeneral writes it. Rows and dots come from
// single-precision values (a product with 30 at most adds five bits), so
// they are exact doubles, and std::to_chars rounds the exact value as the
// platform's formatter does; the values in the range where both write
// fixed notation take this faster path.
void AppendPclNumber(std::string& out, long double value) {
    const auto exact = static_cast<double>(value);
    const double magnitude = std::fabs(exact);
    if (exact == 0) { // -0 too
        out += '0';
        return;
    }
    if (static_cast<long double>(exact) == value && magnitude >= 1e-4 && magnitude < 1e15) {
        char buffer[40];
        const std::to_chars_result result =
            std::to_chars(buffer, buffer + sizeof buffer, exact, std::chars_format::general, kPclDigits);
        if (result.ec == std::errc()) {
            out.append(buffer, result.ptr);
            return;
        }
    }
    out += platform::FloatToTextGeneral(value, kPclDigits);
}

std::string Esc(std::string_view command) {
    std::string text(1, kEsc);
    text += command;
    return text;
}

// The whole file `path` into `bytes`, opened for reading while others may
// not write it.
void ReadWholeFile(const std::string& path, std::string& bytes) {
    platform::TFileStream stream(path, platform::fmOpenRead | platform::fmShareDenyWrite);
    bytes.resize(static_cast<size_t>(stream.GetSize()));
    size_t done = 0;
    while (done < bytes.size()) {
        const auto chunk = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, size_t{1} << 30));
        const int32_t read = stream.Read(bytes.data() + done, chunk);
        if (read <= 0) break;
        done += static_cast<size_t>(read);
    }
    bytes.resize(done);
}

} // namespace

TLaserPrinter::TLaserPrinter(LaserPrinterServices services, platform::print::Printer& printer)
    : TGenericPrinter(services.Dialogs, printer), program_(services.Program) {}

TLaserPrinter::TLaserPrinter(LaserPrinterServices services, std::unique_ptr<platform::print::RawSink> sink)
    : TGenericPrinter(services.Dialogs, std::move(sink)), program_(services.Program) {}

void TLaserPrinter::Reset(bool doIt) {
    if (doIt) Send(Esc("E"));
}

void TLaserPrinter::MoveTo(float row, float column) {
    if (!HasOverlayFile()) {
        // Single-precision sums, as the values are held.
        row = row + RowOffset;
        column = column + ColOffset;
    }
    const long double dots = static_cast<long double>(column) * kDotsPerTenthInch;
    std::string command;
    command.reserve(48);
    command += kEsc;
    command += "&a";
    AppendPclNumber(command, static_cast<long double>(row));
    command += 'R';
    command += kEsc;
    command += "*p";
    AppendPclNumber(command, dots);
    command += 'X';
    Send(command);
}

void TLaserPrinter::SelectCourier12() { Send(Esc("(11U") + Esc("(s0p12h12v0s0b3T")); }

void TLaserPrinter::SelectCompressedFont() { Send(Esc("(8U") + Esc("(s0p16.67h8.5v0s0b0T")); }

void TLaserPrinter::InitPage(bool fourUp) {
    if (fourUp)
        Send(Esc("E") + Esc("&l1x-90u2a0o0e66f6C") + Esc("&a0L"));
    else
        Send(Esc("E") + Esc("&l1x2a0o0e66F") + Esc("&a0L") + Esc("&l8C"));
}

void TLaserPrinter::PrintAmount(std::string_view format, platform::Currency amount) {
    Send(FormatAmount(AmountZeroRules{SuppressZeros, PrintCorrected}, format, amount));
}

void TLaserPrinter::SendOverlayFile() {
    if (!HasOverlayFile()) return;
    // One buffer for every page of the run: the overlay is read per page.
    ReadWholeFile(OverlayFile, overlayBytes_);
    const size_t count = UnscrambleOverlayInPlace(
        std::span(reinterpret_cast<uint8_t*>(overlayBytes_.data()), overlayBytes_.size()), OverlayScrambled);
    Send(std::string_view(overlayBytes_.data(), count));
}

void TLaserPrinter::RefuseFontPack(std::string_view message) {
    AbortJob();
    datamodel::ErrorAbort(Dialogs(), message);
}

bool TLaserPrinter::DownloadFonts(bool silent) {
    if (!silent && !datamodel::ConfirmProceed(Dialogs(), "Zelm fonts are about to be downloaded for this session."))
        return false;
    StartJob("Downloading Zelm fonts");
    const std::string name(kFontPackName);
    const std::filesystem::path path = std::filesystem::path(program_.ResourcesFolder) / std::string(kFontPackFileName);
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) RefuseFontPack("Cannot find " + name + "?");
    std::string pack;
    try {
        ReadWholeFile(path.string(), pack);
    } catch (const platform::Exception&) {
        RefuseFontPack("Unable to load " + name);
    }
    // A pack that does not begin with a PCL command holds nothing to send.
    if (pack.empty() || pack.front() != kEsc) RefuseFontPack("Unable to lock " + name);
    Send(pack);
    EndJob();
    return true;
}

void DownloadFontsWhenPending(TLaserPrinter& printer, datamodel::ProgramValues& program) {
    if (program.LaserFontsPending) program.LaserFontsPending = !printer.DownloadFonts(program.PrefAutoDownload);
}

} // namespace formkit
