// Intelligent Mail bars from zint's 4-state symbol (see intelligent_mail.h).
//
// zint lays the symbol out as three rows of 129 modules: a bar in every
// even column, a gap in every odd one. Row 0 holds the ascending parts,
// row 1 the tracker (set for every bar) and row 2 the descending parts,
// so a bar's letter follows from rows 0 and 2 of its column.
#include "platform/barcode/intelligent_mail.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace platform::barcode {
namespace {

constexpr int kImailBars = 65;

struct ZintSymbolDeleter {
    void operator()(zint_symbol* symbol) const noexcept { ZBarcode_Delete(symbol); }
};

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ValidCodes(std::string_view tracking, std::string_view routing) {
    if (tracking.size() != 20 || !AllDigits(tracking) || tracking[1] > '4') return false;
    const size_t n = routing.size();
    return (n == 0 || n == 5 || n == 9 || n == 11) && AllDigits(routing);
}

// Whether module (row, column) is dark; zint packs eight modules a byte,
// the first in the lowest bit.
bool ModuleIsSet(const zint_symbol& symbol, int row, int column) {
    return ((symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0;
}

} // namespace

std::string IntelligentMailBars(std::string_view trackingCode, std::string_view routingCode) {
    if (!ValidCodes(trackingCode, routingCode)) return {};

    std::string input(trackingCode);
    if (!routingCode.empty()) {
        input += '-';
        input += routingCode;
    }
    std::unique_ptr<zint_symbol, ZintSymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) return {};
    symbol->symbology = BARCODE_USPS_IMAIL;
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(input.data()),
                                   static_cast<int>(input.size()));
    if (rc >= ZINT_ERROR || symbol->rows != 3 || symbol->width != 2 * kImailBars - 1) return {};

    std::string bars;
    bars.reserve(kImailBars);
    for (int bar = 0; bar < kImailBars; ++bar) {
        const bool ascends = ModuleIsSet(*symbol, 0, 2 * bar);
        const bool descends = ModuleIsSet(*symbol, 2, 2 * bar);
        bars += ascends ? (descends ? 'F' : 'A') : (descends ? 'D' : 'T');
    }
    return bars;
}

} // namespace platform::barcode
