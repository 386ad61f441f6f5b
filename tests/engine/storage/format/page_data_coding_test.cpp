// Encryption and checksum of page data areas: the header stays plain and
// carries the algorithm and the checksum of the plain data; reading checks
// the checksum under the page's own algorithm.
#include "engine/foundation/crypto/page_encryption.h"
#include "engine/foundation/streams/crc32.h"
#include "engine/storage/format/page_data_coding.h"
#include "engine/storage/format/page_header.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zod {
namespace {

using format_test::ExpectZODError;

constexpr int32_t kPageSize = 128; // 88 data bytes: not a whole number of cipher blocks

std::vector<uint8_t> PlainPage() {
    std::vector<uint8_t> page(kPageSize);
    page_header::Init(page);
    page_header::SetPageType(page, 10);
    page_header::SetPageVersion(page, 1234);
    page_header::SetOwnerTableID(page, 17);
    for (int32_t i = 40; i < kPageSize; ++i) page[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 3);
    return page;
}

TEST(PageDataCoding, WriteCodesOnlyTheDataAreaUnderEveryAlgorithm) {
    const std::vector<uint8_t> plain = PlainPage();
    const uint32_t plainCRC = Crc32(0, plain.data() + 40, kPageSize - 40);
    for (uint8_t algorithm = 0; algorithm < kPageEncryptionAlgorithmCount; ++algorithm) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        std::vector<uint8_t> page = plain;
        EncryptPageData(page, algorithm, "pw", 5);

        // Header: plain, with the algorithm and the plain data's checksum.
        std::vector<uint8_t> expectedHeader(plain.begin(), plain.begin() + 40);
        page_header::SetCryptoAlgorithm(expectedHeader, algorithm);
        page_header::SetDataCRC(expectedHeader, plainCRC);
        EXPECT_EQ(std::vector<uint8_t>(page.begin(), page.begin() + 40), expectedHeader);
        // Data: coded, and as page encryption codes it.
        std::vector<uint8_t> expectedData(plain.begin() + 40, plain.end());
        ASSERT_TRUE(EncryptBuffer(algorithm, expectedData, "pw"));
        EXPECT_EQ(std::vector<uint8_t>(page.begin() + 40, page.end()), expectedData);
        EXPECT_NE(expectedData, std::vector<uint8_t>(plain.begin() + 40, plain.end()));

        DecryptPageData(page, "pw", 5, true);
        EXPECT_EQ(std::vector<uint8_t>(page.begin() + 40, page.end()),
                  std::vector<uint8_t>(plain.begin() + 40, plain.end()));
    }
}

TEST(PageDataCoding, ReadUsesThePagesOwnAlgorithm) {
    // Written under algorithm 1; the database may name another algorithm
    // by now, but the page decrypts with the byte in its header.
    std::vector<uint8_t> page = PlainPage();
    EncryptPageData(page, 1, "pw", 9);
    EXPECT_EQ(page_header::GetCryptoAlgorithm(page), 1);
    EXPECT_NO_THROW(DecryptPageData(page, "pw", 9, true));
    EXPECT_EQ(page, [] {
        std::vector<uint8_t> p = PlainPage();
        page_header::SetCryptoAlgorithm(p, 1);
        page_header::SetDataCRC(p, Crc32(0, p.data() + 40, kPageSize - 40));
        return p;
    }());
}

TEST(PageDataCoding, ChecksumFailuresNameThePage) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        const char* password;
    };
    const Case cases[] = {
        {"data byte flipped", [](std::vector<uint8_t>& p) { p[100] ^= 0x40; }, "pw"},
        {"checksum changed",
         [](std::vector<uint8_t>& p) { page_header::SetDataCRC(p, page_header::GetDataCRC(p) + 1); }, "pw"},
        {"algorithm byte changed", [](std::vector<uint8_t>& p) { page_header::SetCryptoAlgorithm(p, 7); }, "pw"},
        {"wrong password", [](std::vector<uint8_t>&) {}, "PW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> page = PlainPage();
        EncryptPageData(page, 0, "pw", 42);
        c.damage(page);
        ExpectZODError([&] { DecryptPageData(page, c.password, 42, true); }, 30446,
                       "Decrypt page error. Check CRC failed. PageNo: 42 - Native error: 30446");
        // With checks off (repair) the same page reads without an error.
        std::vector<uint8_t> again = PlainPage();
        EncryptPageData(again, 0, "pw", 42);
        c.damage(again);
        EXPECT_NO_THROW(DecryptPageData(again, c.password, 42, false));
    }
}

TEST(PageDataCoding, AlgorithmAboveSevenIsNeverWritten) {
    std::vector<uint8_t> page = PlainPage();
    ExpectZODError([&] { EncryptPageData(page, 8, "pw", 3); }, 10478,
                   "Cannot encrypt page. PageNo: 3 - Native error: 10478");
    EXPECT_EQ(page, PlainPage()); // the cached page is left as it was
}

TEST(PageDataCoding, ReadingAnAlgorithmAboveSevenLeavesTheBytes) {
    std::vector<uint8_t> page = PlainPage();
    page_header::SetCryptoAlgorithm(page, 9);
    page_header::SetDataCRC(page, Crc32(0, page.data() + 40, kPageSize - 40));
    const std::vector<uint8_t> before = page;
    EXPECT_NO_THROW(DecryptPageData(page, "pw", 3, true));
    EXPECT_EQ(page, before);
}

} // namespace
} // namespace zod
