// The recipient's Intelligent Mail barcode (see intelligent_mail_barcode.h).
#include "shell/intelligent_mail_barcode.h"

#include "datamodel/text_routines.h"
#include "platform/barcode/intelligent_mail.h"

#include <algorithm>
#include <initializer_list>

namespace shell {
namespace {

bool ImbAllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

MailBarcodeCodes IntelligentMailCodes(std::string_view barcodeId, std::string_view serviceType,
                                      std::string_view mailerId, std::string_view zip, std::string_view zipExt,
                                      std::string_view deliveryPoint, bool foreign) {
    if (foreign) return {};
    for (std::string_view part : {barcodeId, serviceType, mailerId, zip, zipExt, deliveryPoint}) {
        if (!datamodel::HasText(part)) return {};
    }
    if (mailerId.size() != 6 && mailerId.size() != 9) return {};

    using datamodel::PadLeftZeros;
    MailBarcodeCodes codes;
    const std::string serial = mailerId.size() == 6 ? "000000000" : "000000";
    codes.TrackingCode = PadLeftZeros(2, barcodeId) + PadLeftZeros(3, serviceType) + std::string(mailerId) + serial;
    codes.RoutingCode = PadLeftZeros(5, zip) + PadLeftZeros(4, zipExt) + PadLeftZeros(2, deliveryPoint);
    return codes;
}

void EncodeIntelligentMailBarcode(std::string_view barcodeId, std::string_view serviceType,
                                  std::string_view mailerId, std::string_view zip, std::string_view zipExt,
                                  std::string_view deliveryPoint, bool foreign, std::string& bars) {
    bars.clear();
    const MailBarcodeCodes codes =
        IntelligentMailCodes(barcodeId, serviceType, mailerId, zip, zipExt, deliveryPoint, foreign);
    if (codes.TrackingCode.empty()) return;
    if (!ImbAllDigits(codes.TrackingCode) || !ImbAllDigits(codes.RoutingCode)) return;
    bars = platform::barcode::IntelligentMailBars(codes.TrackingCode, codes.RoutingCode);
}

} // namespace shell
