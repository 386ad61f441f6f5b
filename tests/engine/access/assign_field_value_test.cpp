// AssignFieldValue's copy rules, one row per rule (and the null cases),
// between two in-memory data sets of the platform's tests.
#include "engine/access/assign_field_value.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace zod::testing {
namespace assign_field_value_test {
namespace {

using platform::Variant;
using platform::testing::ColumnSpec;
using platform::testing::VectorDataSet;

// Building from the iterator pair keeps zero bytes: Bytes({'A', 0, 'b', 0}) is four characters
// long, where a plain C string would end after the 'A'.
std::string Bytes(std::initializer_list<uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// A stored graphic: the 8-byte header, then the picture bytes.
std::string GraphicWithHeader(const std::string& picture) {
    // The header starts as eight zero bytes and is filled by three copies: kind at offset 0,
    // marker at 2 and length at 4, each in the host's byte order.
    std::string bytes(8, '\0');
    const uint16_t kind = 1;
    const uint16_t marker = 0x0100;
    // The length counts the picture only, not the header. "PIXELS" gives 6 in a string of 14
    // bytes. The row with a wrong length appends "x" afterwards, so 7 bytes follow a header that
    // says 6, and all 15 must arrive unchanged.
    const auto length = static_cast<uint32_t>(picture.size());
    std::memcpy(bytes.data(), &kind, 2);
    std::memcpy(bytes.data() + 2, &marker, 2);
    std::memcpy(bytes.data() + 4, &length, 4);
    return bytes + picture;
}

// One row describes both fields, how the source is filled and what the destination must hold.
// checkDest is called without a test, so a row must supply it; calling an empty std::function
// throws.
struct AssignCase {
    const char* rule;
    platform::TFieldType sourceType;
    int sourceSize;
    platform::TFieldType destType;
    int destSize;
    std::function<void(platform::TField&)> setSource;      // nullptr: leave null
    std::function<void(platform::TField&)> checkDest;
};

TEST(AssignFieldValue, RulesTable) {
    using namespace platform;
    // The values are picked so that a wrong path shows. 1 << 40 has no bit in its low 32, so a
    // copy through a 32-bit integer would lose it entirely. 5000000000 is also beyond 32 bits, yet
    // a double holds it exactly, which allows the plain equality check.
    const AssignCase cases[] = {
        {"1 varbytes to varbytes", ftVarBytes, 8, ftVarBytes, 8,
         [](TField& f) { static_cast<TBytesField&>(f).SetAsBytes(std::vector<uint8_t>{1, 2, 3}); },
         [](TField& f) { EXPECT_EQ(static_cast<TBytesField&>(f).AsBytes(), (std::vector<uint8_t>{1, 2, 3})); }},
        {"1 null varbytes clears", ftVarBytes, 8, ftVarBytes, 8, nullptr,
         [](TField& f) { EXPECT_TRUE(f.IsNull()); }},
        {"2 largeint to largeint keeps 64 bits", ftLargeint, 0, ftLargeint, 0,
         [](TField& f) { f.SetAsLargeInt(int64_t{1} << 40); },
         [](TField& f) { EXPECT_EQ(f.AsLargeInt(), int64_t{1} << 40); }},
        {"2 null largeint clears", ftLargeint, 0, ftInteger, 0, nullptr,
         [](TField& f) { EXPECT_TRUE(f.IsNull()); }},
        {"2 largeint to float generically", ftLargeint, 0, ftFloat, 0, [](TField& f) { f.SetAsLargeInt(5000000000); },
         [](TField& f) { EXPECT_EQ(f.AsFloat(), 5000000000.0); }},
        {"3 blob to blob", ftBlob, 0, ftBlob, 0, [](TField& f) { f.SetAsString(Bytes({9, 8, 7})); },
         [](TField& f) { EXPECT_EQ(f.AsString(), Bytes({9, 8, 7})); }},
        {"3 graphic header skipped", ftBlob, 0, ftBlob, 0,
         [](TField& f) { f.SetAsString(GraphicWithHeader("PIXELS")); },
         [](TField& f) { EXPECT_EQ(f.AsString(), "PIXELS"); }},
        {"3 a wrong length keeps the header", ftBlob, 0, ftBlob, 0,
         [](TField& f) { f.SetAsString(GraphicWithHeader("PIXELS") + "x"); },
         [](TField& f) { EXPECT_EQ(f.AsString(), GraphicWithHeader("PIXELS") + "x"); }},
        {"4 widestring to blob as UTF-16", ftWideString, 10, ftBlob, 0,
         [](TField& f) { f.SetAsVariant(Variant::FromOleStr(u"Ab")); },
         [](TField& f) { EXPECT_EQ(f.AsString(), Bytes({'A', 0, 'b', 0})); }},
        {"5 blob to widestring", ftBlob, 0, ftWideString, 10, [](TField& f) { f.SetAsString(Bytes({'H', 0, 'i', 0})); },
         [](TField& f) { EXPECT_EQ(f.AsVariant(), Variant::FromOleStr(u"Hi")); }},
        {"6 integer to largeint", ftInteger, 0, ftLargeint, 0, [](TField& f) { f.SetAsInteger(-42); },
         [](TField& f) { EXPECT_EQ(f.AsLargeInt(), -42); }},
        {"6 float to largeint as 32-bit integer", ftFloat, 0, ftLargeint, 0, [](TField& f) { f.SetAsFloat(7); },
         [](TField& f) { EXPECT_EQ(f.AsLargeInt(), 7); }},
        {"7 string to integer generically", ftString, 10, ftInteger, 0, [](TField& f) { f.SetAsString("123"); },
         [](TField& f) { EXPECT_EQ(f.AsInteger(), 123); }},
        {"7 null string clears", ftString, 10, ftString, 10, nullptr, [](TField& f) { EXPECT_TRUE(f.IsNull()); }},
    };
    for (const AssignCase& c : cases) {
        // The checks are lambdas inside the table, so the rule text in the trace is what ties a
        // failure to its row.
        SCOPED_TRACE(c.rule);
        // Both data sets are built anew for each row, because the field type and size change and
        // no value may carry over.
        VectorDataSet source({{"S", c.sourceType, c.sourceSize}});
        VectorDataSet dest({{"D", c.destType, c.destSize}});
        source.Open();
        dest.Open();
        source.Append();
        // An empty std::function tests false, so the null rows post a record whose field was never
        // set.
        if (c.setSource) c.setSource(source.Fields()[0]);
        source.Post();
        dest.Append();
        // A value that the copy must replace (or clear).
        if (c.destType != ftBlob) dest.Fields()[0].SetAsString(c.destType == ftVarBytes ? "zz" : "1");
        AssignFieldValue(source.Fields()[0], dest.Fields()[0]);
        // Posting first means that the check reads the value from the posted record, not from one
        // still being edited.
        dest.Post();
        c.checkDest(dest.Fields()[0]);
    }
}

} // namespace
} // namespace assign_field_value_test
} // namespace zod::testing
