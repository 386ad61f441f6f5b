// What the program knows of one printer: its names and attributes as the
// print spooler reports them, and the device facts the form printing needs
// (resolution, default paper, unprintable margins). Also the device
// settings ("device mode") of a selected printer with the paper codes and
// field flags the program uses. Plain value types; no thread rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::print {

// Printer attribute bits, as the spooler reports them.
inline constexpr uint32_t kPrinterAttributeQueued = 0x1;
inline constexpr uint32_t kPrinterAttributeDirect = 0x2;
inline constexpr uint32_t kPrinterAttributeDefault = 0x4;
inline constexpr uint32_t kPrinterAttributeShared = 0x8;

// Paper codes of the device settings.
inline constexpr int16_t DMPAPER_LETTER = 1; // 8.5 x 11 inches
inline constexpr int16_t DMPAPER_LEGAL = 5;  // 8.5 x 14 inches

// Orientation codes of the device settings.
inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2; // the paper's long side across

// Field flags of the device settings: which fields the caller has set.
inline constexpr uint32_t DM_ORIENTATION = 0x1;
inline constexpr uint32_t DM_PAPERSIZE = 0x2;

// The device settings of the selected printer. A new selection starts from
// the printer's defaults; a re-selection applies them as they stand.
struct DeviceMode {
    int16_t Orientation = DMORIENT_PORTRAIT;
    int16_t PaperSize = DMPAPER_LETTER;
    uint32_t Fields = 0;
};

// The printer the PDF writer stands behind; always installed. The name is
// the key of its stored settings (settings sections, INI keys, its port).
inline constexpr const char* kPdfPrinterName = "RODURID";
// What the user is shown for the PDF printer in printer lists and labels.
inline constexpr std::string_view kPdfPrinterCaption = "PDF file";

// The name the user is shown for the printer named `name`:
// kPdfPrinterCaption for the PDF printer (any case, blanks around it
// ignored), `name` itself for any other.
std::string_view PrinterCaption(std::string_view name);

struct PrinterDescription {
    std::string Name;
    std::string ServerName; // empty for a printer of this machine
    std::string ShareName;
    std::string Comment;
    std::string Location;
    std::string DriverName;
    std::string PortName;
    uint32_t Attributes = 0; // kPrinterAttribute... bits

    int32_t DotsPerInchX = 300;
    int32_t DotsPerInchY = 300;
    int16_t DefaultPaper = DMPAPER_LETTER; // DMPAPER_LETTER or DMPAPER_LEGAL
    // The unprintable margins in device dots: the left and top ones are the
    // physical offsets of the printable area from the paper's corner.
    int32_t OffsetLeft = 0;
    int32_t OffsetTop = 0;
    int32_t MarginRight = 0;
    int32_t MarginBottom = 0;
    // The printer takes no legal paper: settings asking for legal paper
    // print on letter, the paper in it.
    bool LetterOnly = false;

    friend bool operator==(const PrinterDescription&, const PrinterDescription&) = default;
};

} // namespace platform::print
