// The Intelligent Mail barcode of a recipient's address, as the form
// images print it: the program's barcode ids and the address's ZIP code
// parts are padded into the tracking and routing codes, which the USPS
// encoding turns into the bar letters of the barcode font. Pure functions;
// safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The two codes the barcode encodes.
struct MailBarcodeCodes {
    std::string TrackingCode; // barcode id (2) + service type (3) + mailer id + serial number: 20 characters
    std::string RoutingCode;  // ZIP (5) + ZIP extension (4) + delivery point (2): 11 characters
};

// The codes for these parts, or two empty codes when the parts are refused:
// a foreign address, any part blank after trimming, or a mailer id that is
// not exactly 6 or 9 characters long. Otherwise each part is zero-filled
// on the left to its width (barcode id 2, service type 3, ZIP 5, extension
// 4, delivery point 2), a longer part keeping its rightmost characters;
// the serial number is 9 zeros after a 6-character mailer id, 6 zeros
// after a 9-character one. The codes are not checked for digits here.
MailBarcodeCodes IntelligentMailCodes(std::string_view barcodeId, std::string_view serviceType,
                                      std::string_view mailerId, std::string_view zip, std::string_view zipExt,
                                      std::string_view deliveryPoint, bool foreign);

// Sets `bars` to the 65 bar letters ("A", "D", "F", "T") of the codes that
// IntelligentMailCodes makes of the parts, or to empty when the parts are
// refused, when a code holds anything but digits "0" to "9", or when the
// encoding refuses the codes (a barcode id whose second digit is above 4).
// The caller then prints no barcode. Never raises.
void EncodeIntelligentMailBarcode(std::string_view barcodeId, std::string_view serviceType,
                                  std::string_view mailerId, std::string_view zip, std::string_view zipExt,
                                  std::string_view deliveryPoint, bool foreign, std::string& bars);

} // namespace shell
