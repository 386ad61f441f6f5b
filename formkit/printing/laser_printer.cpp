// TLaserPrinter: PCL 5 commands, overlays and the font pack over the raw
// text printer's checked sink (see laser_printer.h).
#include "formkit/printing/laser_printer.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "formkit/description/form_amounts.h"
#include "formkit/printing/pcl_overlay_file.h"
#include "platform/base/exception.h"
#include "platform/base/float_text.h"
#include "platform/base/stream.h"
#include "platform/files/file_stream.h"
#include "platform/print/raw_sink.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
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

// The texts of the rows and dots last written, by the single-precision
// value they come from: a W-2 page moves to the same few dozen places as
// the page before, and the general format is costly to work out. Direct-
// mapped; a slot holds the value's kind and bits, and its text.
class PclNumberTexts {
public:
    enum class Kind : uint64_t { Row = 0, Dots = 1 };

    // Appends the text of `value` (a row, or a column in tenths of an inch
    // made dots) to `out`.
    void Append(std::string& out, Kind kind, float value) {
        const uint64_t key = (static_cast<uint64_t>(kind) << 32) | std::bit_cast<uint32_t>(value);
        Slot& slot = slots_[(key ^ (key >> 7) ^ (key >> 17)) % kSlots];
        if (slot.Key != key) {
            std::string text;
            const long double exact = static_cast<long double>(value);
            AppendPclNumber(text, kind == Kind::Row ? exact : exact * kDotsPerTenthInch);
            if (text.size() > sizeof slot.Text) {
                out += text;
                return;
            }
            slot.Key = key;
            slot.Length = static_cast<uint8_t>(text.size());
            std::memcpy(slot.Text, text.data(), text.size());
        }
        out.append(slot.Text, slot.Length);
    }

private:
    static constexpr size_t kSlots = 128;
    struct Slot {
        uint64_t Key = ~uint64_t{0}; // no kind has all bits set
        uint8_t Length = 0;
        char Text[31] = {};
    };
    Slot slots_[kSlots];
};

// One table per thread: the texts depend on the values alone.
PclNumberTexts& NumberTexts() {
    thread_local PclNumberTexts texts;
    return texts;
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
    if (doIt) Send("\x1b" "E");
}

void TLaserPrinter::MoveTo(float row, float column) {
    if (!HasOverlayFile()) {
        // Single-precision sums, as the values are held.
        row = row + RowOffset;
        column = column + ColOffset;
    }
    // One command buffer for the run's moves (one thread prints).
    thread_local std::string command;
    command.assign("\x1b&a");
    PclNumberTexts& texts = NumberTexts();
    texts.Append(command, PclNumberTexts::Kind::Row, row);
    command += "R\x1b*p";
    texts.Append(command, PclNumberTexts::Kind::Dots, column);
    command += 'X';
    Send(command);
}

void TLaserPrinter::SelectCourier12() { Send("\x1b(11U\x1b(s0p12h12v0s0b3T"); }

void TLaserPrinter::SelectCompressedFont() { Send("\x1b(8U\x1b(s0p16.67h8.5v0s0b0T"); }

void TLaserPrinter::InitPage(bool fourUp) {
    if (fourUp)
        Send("\x1b" "E\x1b&l1x-90u2a0o0e66f6C\x1b&a0L");
    else
        Send("\x1b" "E\x1b&l1x2a0o0e66F\x1b&a0L\x1b&l8C");
}

void TLaserPrinter::PrintAmount(std::string_view format, platform::Currency amount) {
    Send(FormatAmount(AmountZeroRules{SuppressZeros, PrintCorrected}, format, amount));
}

void TLaserPrinter::SendOverlayFile() {
    if (!HasOverlayFile()) return;
    // Every page of a copy sends the same overlay: it is read once, and
    // only looked at (size and time) for the pages after.
    std::error_code sizeError;
    std::error_code timeError;
    const uint64_t size = std::filesystem::file_size(OverlayFile, sizeError);
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(OverlayFile, timeError);
    const bool known = !sizeError && !timeError;
    const int64_t ticks = known ? static_cast<int64_t>(modified.time_since_epoch().count()) : 0;
    if (!known || overlay_.Path != OverlayFile || overlay_.Scrambled != OverlayScrambled || overlay_.Size != size ||
        overlay_.Modified != ticks) {
        overlay_.Path.clear();
        // A file that is missing or cannot be read raises here.
        ReadWholeFile(OverlayFile, overlay_.Bytes);
        const size_t count = UnscrambleOverlayInPlace(
            std::span(reinterpret_cast<uint8_t*>(overlay_.Bytes.data()), overlay_.Bytes.size()), OverlayScrambled);
        overlay_.Bytes.resize(count);
        if (known) {
            overlay_.Path = OverlayFile;
            overlay_.Scrambled = OverlayScrambled;
            overlay_.Size = size;
            overlay_.Modified = ticks;
        }
    }
    Send(overlay_.Bytes);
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
