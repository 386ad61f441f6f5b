// The MIME encodings against the tests' own reader: every input comes back
// byte for byte, and every encoded line keeps the limits mail programs rely
// on (76 characters, CR LF, no raw 8-bit bytes, words of at most 75).
#include "platform/mail/mime_encoding.h"

#include "tests/platform/mail/mime_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qy_mail_tests {
namespace {

using namespace platform::mail;

std::string WithCrLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string AllByteValues() {
    std::string out;
    for (int i = 0; i < 256; ++i) out += static_cast<char>(i);
    return out;
}

TEST(MimeBase64, RoundTripsEverySizeAroundTheLineAndGroupEdges) {
    const std::string source = AllByteValues() + AllByteValues();
    for (const std::size_t size : {0u, 1u, 2u, 3u, 4u, 56u, 57u, 58u, 114u, 512u}) {
        const std::string input = source.substr(0, size);
        const std::string encoded =
            EncodeBase64Lines({reinterpret_cast<const unsigned char*>(input.data()), input.size()});
        ExpectMimeLines(encoded, "base64");
        EXPECT_EQ(DecodeBase64Test(encoded), input) << size;
        if (size == 0) {
            EXPECT_EQ(encoded, "");
        }
        if (size == 57) {
            EXPECT_EQ(encoded.size(), 78u) << "57 bytes fill exactly one line";
        }
    }
}

TEST(MimeBase64, MatchesPublishedVectors) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"f", "Zg==\r\n"}, {"fo", "Zm8=\r\n"}, {"foo", "Zm9v\r\n"}, {"foobar", "Zm9vYmFy\r\n"}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(EncodeBase64Lines({reinterpret_cast<const unsigned char*>(input.data()), input.size()}), expected);
    }
}

TEST(MimeQuotedPrintable, RoundTripsTextWithCrLfLineEnds) {
    const std::vector<std::string> cases = {
        "",
        "plain ASCII",
        "a=b and 100% \"quoted\"",
        "trailing space \nand tab\t\r\nend  ",
        "Unix\nWindows\r\nOld Mac\rmixed\n\n",
        "caf\xC3\xA9 \xE2\x82\xAC 5 \xF0\x9F\x93\x84",
        std::string(200, 'x'),
        std::string(75, 'y') + "=" + std::string(10, 'z'),
        std::string(74, 'q') + " \n" + std::string(76, 'r') + "\n" + std::string(77, 's'),
        std::string(300, '='),
        AllByteValues(),
    };
    for (const std::string& input : cases) {
        const std::string encoded = EncodeQuotedPrintable(input);
        const std::string lined = encoded.empty() || encoded.ends_with("\r\n") ? encoded : encoded + "\r\n";
        ExpectMimeLines(lined, "quoted-printable");
        EXPECT_EQ(DecodeQuotedPrintableTest(encoded), WithCrLf(input)) << input;
        for (std::size_t at = encoded.find("\r\n"); at != std::string::npos; at = encoded.find("\r\n", at + 2)) {
            if (at > 0) {
                EXPECT_NE(encoded[at - 1], ' ') << "a space before a line end in " << encoded;
            }
        }
    }
}

TEST(MimeQuotedPrintable, LeavesPlainLinesAsTheyAre) {
    EXPECT_EQ(EncodeQuotedPrintable("Dear client,\nsee attached.\n"), "Dear client,\r\nsee attached.\r\n");
    EXPECT_EQ(EncodeQuotedPrintable(std::string(76, 'a')), std::string(76, 'a'));
    EXPECT_EQ(EncodeQuotedPrintable(std::string(77, 'a')), std::string(75, 'a') + "=\r\naa");
}

TEST(MimeHeaderText, PlainWhenItFitsEncodedWordsOtherwise) {
    struct Case {
        std::string text;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"RIRIDE for 2024", true},
        {std::string(69, 'a'), true},
        {std::string(70, 'a'), false},
        {"looks =?like?= a word", false},
        {"Stra\xC3\x9F"
         "e",
         false},
        {"line\r\nbreak", false},
        {"\xE2\x82\xAC" + std::string(60, 'x') + "\xF0\x9F\x93\x84\xF0\x9F\x93\x84\xF0\x9F\x93\x84", false},
    };
    for (const Case& c : cases) {
        const std::string encoded = EncodeHeaderText(c.text, 9);
        EXPECT_EQ(encoded == c.text, c.plain) << c.text;
        const MimeTestEntity entity = ParseMimeEntity("Subject: " + encoded + "\r\n\r\n");
        EXPECT_EQ(DecodeHeaderWordsTest(entity.Header("Subject")), c.text);
    }
}

TEST(MimeHeaderText, NeverSplitsAUtf8Character) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "\xE2\x82\xAC"; // three bytes each
    const std::string encoded = EncodeHeaderText(text, 9);
    const MimeTestEntity entity = ParseMimeEntity("Subject: " + encoded + "\r\n\r\n");
    std::size_t start = 0;
    while ((start = encoded.find("=?UTF-8?B?", start)) != std::string::npos) {
        const std::size_t end = encoded.find("?=", start + 10);
        const std::string piece = DecodeBase64Test(encoded.substr(start + 10, end - start - 10));
        EXPECT_EQ(piece.size() % 3, 0u) << "a word ends inside a character";
        start = end;
    }
    EXPECT_EQ(DecodeHeaderWordsTest(entity.Header("Subject")), text);
}

TEST(MimeFileName, QuotedPercentEncodedOrContinued) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"RIRIDE.IRS", "filename=\"RIRIDE.IRS\""},
        {"two words.txt", "filename=\"two words.txt\""},
        {"say \"hi\".txt", "filename*=UTF-8''say%20%22hi%22.txt"},
        {"back\\slash", "filename*=UTF-8''back%5Cslash"},
        {"r\xC3\xA9sum\xC3\xA9.pdf", "filename*=UTF-8''r%C3%A9sum%C3%A9.pdf"},
        {std::string(60, 'a'), "filename=\"" + std::string(60, 'a') + "\""},
        {std::string(61, 'a'), "filename*0=\"" + std::string(60, 'a') + "\";\r\n filename*1=\"a\""},
        {"UTF-8''" + std::string(53, 'b') + "\xC3\xA9", "filename*0*=UTF-8''UTF-8%27%27" + std::string(42, 'b') +
                                                            ";\r\n filename*1*=" + std::string(11, 'b') + "%C3%A9"},
        {std::string(51, 'c') + "\xC3\xA9" + std::string(10, 'd'),
         "filename*0*=UTF-8''" + std::string(51, 'c') + ";\r\n filename*1*=%C3%A9" + std::string(10, 'd')},
    };
    for (const auto& [name, expected] : cases) {
        const std::string encoded = EncodeFileNameParameter("filename", name);
        EXPECT_EQ(encoded, expected);
        const MimeTestEntity entity = ParseMimeEntity("Content-Disposition: attachment;\r\n " + encoded + "\r\n\r\n");
        EXPECT_EQ(entity.Parameter("Content-Disposition", "filename"), name);
    }
}

} // namespace
} // namespace qy_mail_tests
