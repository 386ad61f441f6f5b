// The fields every payee record "B" of a FIRE file shares, positions 1 to
// 507, as IRS Publication 1220 (2024) places them, written from the
// publication (not from the writer), for the tests that read FIRE files
// field by field; each test adds its form's own positions 508 to 750.
#pragma once

namespace qytest::fire_positions {

// A field of a record: its name, 1-based start and length.
struct PubField {
    const char* name;
    int start;
    int length;
};

constexpr PubField kRecordType{"record type", 1, 1};
constexpr PubField kPaymentYear{"payment year", 2, 4};
constexpr PubField kCorrected{"corrected return indicator", 6, 1};
constexpr PubField kNameControl{"name control", 7, 4};
constexpr PubField kTinType{"type of TIN", 11, 1};
constexpr PubField kTin{"payee TIN", 12, 9};
constexpr PubField kAccount{"payer's account number for payee", 21, 20};
constexpr PubField kOfficeCode{"payer's office code", 41, 4};
constexpr PubField kBlank45{"blank", 45, 10};
// Payment amounts 1-9, A-H and J: twelve positions each from 55.
constexpr PubField Amount(int slot) { return {"payment amount", 55 + 12 * (slot - 1), 12}; }
constexpr PubField kBlank271{"blank", 271, 16};
constexpr PubField kForeign{"foreign country indicator", 287, 1};
constexpr PubField kName1{"first payee name line", 288, 40};
constexpr PubField kName2{"second payee name line", 328, 40};
constexpr PubField kAddress{"payee mailing address", 368, 40};
constexpr PubField kBlank408{"blank", 408, 40};
constexpr PubField kCity{"payee city", 448, 40};
constexpr PubField kState{"payee state", 488, 2};
constexpr PubField kZip{"payee ZIP code", 490, 9};
constexpr PubField kBlank499{"blank", 499, 1};
constexpr PubField kSequence{"record sequence number", 500, 8};

} // namespace qytest::fire_positions
