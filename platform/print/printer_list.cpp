// The installed printers: the PDF printer and the printers configured in the
// settings store.
#include "platform/print/printer_list.h"

#include "platform/datetime/number_text.h"
#include "platform/print/printer_errors.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

namespace platform::print {
namespace {

using platform::settings::SettingsKey;
using platform::settings::SettingsStore;
using platform::settings::SettingsValue;
using platform::settings::ValueKind;

PrinterDescription PdfPrinterDefaults() {
    PrinterDescription pdf;
    pdf.Name = kPdfPrinterName;
    pdf.Comment = "PDF writer";
    pdf.DriverName = kPdfPrinterName;
    pdf.PortName = kPdfPrinterName;
    pdf.Attributes = kPrinterAttributeQueued;
    pdf.DotsPerInchX = 600;
    pdf.DotsPerInchY = 600;
    return pdf;
}

// Reads the values of a printer's key over `base`. Strict: a value of a
// kind the field cannot take raises EPrinterError 13; lenient: it keeps the
// default.
PrinterDescription ReadPrinterKey(const SettingsKey& key, PrinterDescription base, bool strict) {
    auto invalid = [&]() {
        if (strict) throw EPrinterError(kErrorInvalidData, "The data is invalid.");
    };
    auto text = [&](const char* name, std::string& field) {
        const SettingsValue* value = key.FindValue(name);
        if (!value) return;
        if (value->IsString()) field = value->Text;
        else if (value->Kind == ValueKind::Integer) field = std::to_string(value->Integer);
        else invalid();
    };
    auto integer = [&](const char* name, int32_t& field, int32_t minimum) {
        const SettingsValue* value = key.FindValue(name);
        if (!value) return;
        int32_t number = 0;
        if (value->Kind == ValueKind::Integer) number = value->Integer;
        else if (!value->IsString()) return invalid();
        else if (!TryStrToInt(value->Text, number)) return;
        if (number >= minimum) field = number;
    };
    auto flag = [&](const char* name, uint32_t bit) {
        int32_t on = (base.Attributes & bit) ? 1 : 0;
        integer(name, on, INT32_MIN);
        base.Attributes = on ? (base.Attributes | bit) : (base.Attributes & ~bit);
    };

    text("Server", base.ServerName);
    text("Share", base.ShareName);
    text("Comment", base.Comment);
    text("Location", base.Location);
    text("Driver", base.DriverName);
    text("Port", base.PortName);
    flag("Default", kPrinterAttributeDefault);
    flag("Shared", kPrinterAttributeShared);
    flag("Queued", kPrinterAttributeQueued);
    flag("Direct", kPrinterAttributeDirect);
    integer("ResolutionX", base.DotsPerInchX, 1);
    integer("ResolutionY", base.DotsPerInchY, 1);
    std::string paper;
    text("Paper", paper);
    if (AnsiSameText(paper, "Legal")) base.DefaultPaper = DMPAPER_LEGAL;
    else if (AnsiSameText(paper, "Letter")) base.DefaultPaper = DMPAPER_LETTER;
    integer("OffsetLeft", base.OffsetLeft, 0);
    integer("OffsetTop", base.OffsetTop, 0);
    integer("MarginRight", base.MarginRight, 0);
    integer("MarginBottom", base.MarginBottom, 0);
    int32_t letterOnly = base.LetterOnly ? 1 : 0;
    integer("LetterOnly", letterOnly, INT32_MIN);
    base.LetterOnly = letterOnly != 0;
    return base;
}

const SettingsKey* FindPrinterKey(const SettingsStore& store, std::string_view name) {
    const SettingsKey* printers = store.OpenKey(kPrintersKey);
    return printers && SettingsKey::IsValidKeyName(name) ? printers->FindSubKey(name) : nullptr;
}

PrinterDescription DescribePrinter(const SettingsKey* key, std::string_view name, bool strict) {
    bool pdf = AnsiSameText(name, kPdfPrinterName);
    PrinterDescription base = pdf ? PdfPrinterDefaults() : PrinterDescription{};
    if (!pdf) base.Name = key ? key->Name() : std::string(name);
    return key ? ReadPrinterKey(*key, std::move(base), strict) : base;
}

} // namespace

std::string_view PrinterCaption(std::string_view name) {
    return AnsiSameText(platform::TrimView(name), kPdfPrinterName) ? kPdfPrinterCaption : name;
}

PrinterDescription PrinterConnection::ReadDescription() const {
    const SettingsKey* key = FindPrinterKey(store_, name_);
    if (!key && !AnsiSameText(name_, kPdfPrinterName))
        throw EPrinterError(kErrorInvalidPrinterName, "The printer name is invalid.");
    PrinterDescription description = DescribePrinter(key, name_, true);
    // The default attribute is the spooler's verdict over all printers.
    PrinterList now(store_);
    bool isDefault = AnsiSameText(now.At(now.DefaultIndex()).Name, name_);
    description.Attributes = isDefault ? (description.Attributes | kPrinterAttributeDefault)
                                       : (description.Attributes & ~kPrinterAttributeDefault);
    return description;
}

PrinterList::PrinterList(const SettingsStore& store) : store_(store) { Refresh(); }

void PrinterList::Refresh() {
    printers_.clear();
    printers_.push_back(DescribePrinter(FindPrinterKey(store_, kPdfPrinterName), kPdfPrinterName, false));
    if (const SettingsKey* configured = store_.OpenKey(kPrintersKey)) {
        for (const auto& key : configured->SubKeys())
            if (!AnsiSameText(key->Name(), kPdfPrinterName))
                printers_.push_back(DescribePrinter(key.get(), key->Name(), false));
    }
    defaultIndex_ = 0;
    for (int i = 0; i < Count(); ++i) {
        if (printers_[static_cast<size_t>(i)].Attributes & kPrinterAttributeDefault) {
            defaultIndex_ = i;
            break;
        }
    }
    for (int i = 0; i < Count(); ++i) {
        uint32_t& attributes = printers_[static_cast<size_t>(i)].Attributes;
        attributes = i == defaultIndex_ ? (attributes | kPrinterAttributeDefault) : (attributes & ~kPrinterAttributeDefault);
    }
}

std::vector<std::string> PrinterList::Names() const {
    std::vector<std::string> names;
    names.reserve(printers_.size());
    for (const PrinterDescription& printer : printers_) names.push_back(printer.Name);
    return names;
}

std::vector<std::string> PrinterList::Captions() const {
    std::vector<std::string> captions;
    captions.reserve(printers_.size());
    for (const PrinterDescription& printer : printers_) captions.emplace_back(PrinterCaption(printer.Name));
    return captions;
}

int PrinterList::IndexOf(std::string_view name) const noexcept {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(printers_[static_cast<size_t>(i)].Name, name)) return i;
    return -1;
}

PrinterConnection PrinterList::Open(std::string_view name) const {
    bool installed = AnsiSameText(name, kPdfPrinterName) || FindPrinterKey(store_, name) != nullptr;
    if (!installed) throw EPrinterError(kErrorInvalidPrinterName, "The printer name is invalid.");
    return PrinterConnection(store_, std::string(name));
}

} // namespace platform::print
