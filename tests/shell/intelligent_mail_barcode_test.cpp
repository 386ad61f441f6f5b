// The recipient's Intelligent Mail barcode: which parts make which tracking
// and routing codes (padding, serial number, refusals), and that the bars
// are those of the codes or empty. The bars of given codes are checked
// against the USPS published examples in the barcode library's own tests.
#include "shell/intelligent_mail_barcode.h"

#include "platform/barcode/intelligent_mail.h"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

struct ImbCase {
    const char* what;
    const char* barcodeId;
    const char* serviceType;
    const char* mailerId;
    const char* zip;
    const char* zipExt;
    const char* deliveryPoint;
    bool foreign;
    const char* tracking; // "" when the parts are refused
    const char* routing;
    bool bars; // whether the codes make a barcode
};

const ImbCase kImbCases[] = {
    {"6-digit mailer id: 9-zero serial", "00", "700", "123456", "02134", "1234", "56", false,
     "00700123456000000000", "02134123456", true},
    {"9-digit mailer id: 6-zero serial", "00", "700", "901234567", "02134", "1234", "56", false,
     "00700901234567000000", "02134123456", true},
    {"short ids and delivery point padded", "1", "23", "567094", "12345", "6789", "1", false,
     "01023567094000000000", "12345678901", true},
    {"short ZIP and extension padded", "00", "040", "567094", "2134", "1", "00", false,
     "00040567094000000000", "02134000100", true},
    {"longer ids keep their rightmost digits", "140", "1700", "567094", "02134", "0001", "200", false,
     "40700567094000000000", "02134000100", true},
    {"longer ZIP keeps its rightmost 5", "00", "700", "567094", "002134", "00001", "02", false,
     "00700567094000000000", "02134000102", true},
    {"barcode id with second digit 5", "05", "700", "567094", "02134", "0001", "02", false,
     "05700567094000000000", "02134000102", false},
    {"7-digit mailer id", "00", "700", "1234567", "02134", "0001", "02", false, "", "", false},
    {"10-digit mailer id", "00", "700", "9012345678", "02134", "0001", "02", false, "", "", false},
    {"5-digit mailer id", "00", "700", "12345", "02134", "0001", "02", false, "", "", false},
    {"foreign address", "00", "700", "567094", "02134", "0001", "02", true, "", "", false},
    {"letter in the ZIP", "00", "700", "567094", "0213A", "0001", "02", false,
     "00700567094000000000", "0213A000102", false},
    {"blank inside the mailer id", "00", "700", "5670 4", "02134", "0001", "02", false,
     "007005670 4000000000", "02134000102", false},
    {"blank barcode id", " ", "700", "567094", "02134", "0001", "02", false, "", "", false},
    {"blank service type", "00", "", "567094", "02134", "0001", "02", false, "", "", false},
    {"blank mailer id", "00", "700", "      ", "02134", "0001", "02", false, "", "", false},
    {"blank ZIP", "00", "700", "567094", "     ", "0001", "02", false, "", "", false},
    {"blank extension", "00", "700", "567094", "02134", "", "02", false, "", "", false},
    {"blank delivery point", "00", "700", "567094", "02134", "0001", "  ", false, "", "", false},
};

TEST(IntelligentMailBarcode, MakesTheCodesAndBarsOfTheParts) {
    for (const ImbCase& c : kImbCases) {
        SCOPED_TRACE(c.what);
        const MailBarcodeCodes codes = IntelligentMailCodes(c.barcodeId, c.serviceType, c.mailerId, c.zip,
                                                            c.zipExt, c.deliveryPoint, c.foreign);
        EXPECT_EQ(codes.TrackingCode, c.tracking);
        EXPECT_EQ(codes.RoutingCode, c.routing);

        std::string bars = "left over from the last address";
        EncodeIntelligentMailBarcode(c.barcodeId, c.serviceType, c.mailerId, c.zip, c.zipExt, c.deliveryPoint,
                                     c.foreign, bars);
        if (c.bars) {
            EXPECT_EQ(bars.size(), 65u);
            EXPECT_EQ(bars, platform::barcode::IntelligentMailBars(c.tracking, c.routing));
        } else {
            EXPECT_EQ(bars, "");
        }
    }
}

// The published example's routing code 01234567891 and its tracking code's
// leading fields (barcode id 01, service type 234, mailer id 567094) come
// out of the parts as the USPS lays them out.
TEST(IntelligentMailBarcode, LaysOutThePublishedExampleFields) {
    const MailBarcodeCodes codes = IntelligentMailCodes("01", "234", "567094", "01234", "5678", "91", false);
    EXPECT_EQ(codes.TrackingCode, "01234567094000000000");
    EXPECT_EQ(codes.RoutingCode, "01234567891");
    std::string bars;
    EncodeIntelligentMailBarcode("1", "234", "567094", "1234", "5678", "91", false, bars);
    EXPECT_EQ(bars, platform::barcode::IntelligentMailBars("01234567094000000000", "01234567891"));
    EXPECT_NE(bars, platform::barcode::IntelligentMailBars("01234567094000000000", ""));
}

} // namespace
} // namespace shell
