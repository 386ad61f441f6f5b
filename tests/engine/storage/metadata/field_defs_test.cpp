// Field definitions and their list: data types and sizes, the two record
// layouts, look-ups by name and ID, copying, and the default expression
// that the default-expression parser handed to them makes of a default.
#include "engine/storage/metadata/field_defs.h"

#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zod {
namespace field_defs_test {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// Covers field definitions from a single data type up to whole lists: the sizes derived from a
// type, the offsets of the record buffer and of the stored record, look-ups, editing and copying.
// Sizes are set by SetDataType, while offsets appear only after CalculateOffsets has run over the
// finished list, so tests add the fields first and calculate afterwards. Assign copies with a
// check for duplicate names, AssignDistinct without it. A fake parser then shows when a default
// text becomes an expression, which parser made it and when it is freed.
TZODFieldDef& AddField(TZODFieldDefs& defs, const std::string& name, uint8_t advancedType, int32_t size = 0) {
    TZODFieldDef& def = defs.AddFieldDef();
    def.Name = name;
    def.SetDataType(advancedType, size);
    return def;
}

TEST(TZODFieldDef, Defaults) {
    // ObjectID -1 means that no ID has been given yet. The largest 64-bit value as the
    // autoincrement maximum leaves the counter practically without a limit.
    TZODFieldDef def;
    EXPECT_EQ(def.ObjectID, -1);
    EXPECT_EQ(def.BlobBlockSize, 102400);
    EXPECT_EQ(def.AutoincIncrement, 1);
    EXPECT_EQ(def.AutoincInitialValue, 0);
    EXPECT_EQ(def.AutoincMinValue, 0);
    EXPECT_EQ(def.AutoincMaxValue, INT64_C(9223372036854775807));
    EXPECT_FALSE(def.AutoincCycled);
    EXPECT_TRUE(def.DefaultValue.IsNull());
    EXPECT_EQ(def.DefaultExpression, nullptr);
}

TEST(TZODFieldDef, SetDataTypeDerivesTheBaseType) {
    TZODFieldDef def;
    // An autoincrement type is stored like the plain integer of the same width; only AdvancedType
    // keeps the difference.
    def.SetDataType(adtAutoIncSmallInt, 0);
    EXPECT_EQ(def.BaseType, bdtSmallInt);
    EXPECT_EQ(def.MemoryDataSize, 2);
    def.SetDataType(adtGuid, 38);
    EXPECT_EQ(def.BaseType, bdtChar);
    // Character data takes one byte more than its size, for the closing zero: 38 + 1.
    EXPECT_EQ(def.MemoryDataSize, 39);

    EXPECT_EQ(EngineErrorMessage([&] { def.SetDataType(77, 0); }),
              "Unsupported data type 'Unknown' - Native error: 30007");
    // A caller that catches the error is left with a changed definition and must set a valid type
    // before using it.
    EXPECT_EQ(def.AdvancedType, 77) << "the type is stored before it is refused";
}

TEST(TZODFieldDef, SizesThatWouldOverflowAreRefused) {
    TZODFieldDef def;
    def.Name = "Notes";
    // A wide string needs 2 * (size + 1) bytes: 1073741823 would give 2147483648, one more than a
    // signed 32-bit integer holds. VarBytes needs only size + 1, but the same limit applies to it.
    for (int32_t size : {-1, -100, 1073741823, 2147483647}) {
        EXPECT_EQ(EngineErrorCode([&] { def.SetDataType(adtWideString, size); }), 10593) << size;
        EXPECT_EQ(EngineErrorCode([&] { def.SetDataType(adtVarBytes, size); }), 10593) << size;
    }
    // The largest size accepted: 2 * 1073741823 = 2147483646.
    def.SetDataType(adtWideString, 1073741822);
    EXPECT_EQ(def.MemoryDataSize, 2147483646);
    // The size of a fixed-size type is not used, so it is not checked.
    def.SetDataType(adtInteger, -5);
    EXPECT_EQ(def.MemoryDataSize, 4);
}

TEST(TZODFieldDefs, NineFieldsTakeTwoBytesOfNullFlags) {
    TZODFieldDefs defs;
    for (int i = 0; i < 9; ++i) AddField(defs, "F" + std::to_string(i), adtByte);
    defs.CalculateOffsets();
    // There is one null flag bit for each field, rounded up to whole bytes, so the ninth field
    // starts a second byte. The flags come first in the record: the fields begin at offset 2, the
    // ninth is at 2 + 8 = 10, and the record ends at 11.
    EXPECT_EQ(defs.GetNullFlagsSize(), 2);
    EXPECT_EQ(defs.GetItem(0).MemoryOffset, 2);
    EXPECT_EQ(defs.GetItem(0).DataOffset, 2);
    EXPECT_EQ(defs.GetItem(8).MemoryOffset, 10);
    EXPECT_EQ(defs.GetRecordBufferSize(), 11);

    TZODFieldDefs eight;
    for (int i = 0; i < 8; ++i) AddField(eight, "F" + std::to_string(i), adtByte);
    // The flag size follows from the number of fields alone; CalculateOffsets has not been called
    // on this list.
    EXPECT_EQ(eight.GetNullFlagsSize(), 1);
    // A list without fields needs no flag bytes either.
    EXPECT_EQ(TZODFieldDefs().GetRecordBufferSize(), 0);
}

// One field of every base type, worked out by hand: 24 fields give 3 bytes
// of null flags; BLOB fields take 10 bytes in the buffer and 6 stored.
TEST(TZODFieldDefs, OffsetsOfEveryBaseType) {
    struct Row {
        uint8_t advanced;
        int32_t size;
        int32_t memorySize, dataSize, memoryOffset, dataOffset;
    };
    // Each offset is the previous offset plus the previous size, starting at 3 after the flags.
    // The two layouts agree up to the first BLOB field at 98; from there the buffer moves on by 10
    // and the stored record by 6, so the next offsets are 108 and 104.
    const std::vector<Row> rows = {
        {adtChar, 10, 11, 11, 3, 3},         {adtWideChar, 4, 10, 10, 14, 14},
        {adtString, 5, 6, 6, 24, 24},        {adtWideString, 3, 8, 8, 30, 30},
        {adtShortInt, 0, 1, 1, 38, 38},      {adtSmallInt, 0, 2, 2, 39, 39},
        {adtInteger, 0, 4, 4, 41, 41},       {adtLargeInt, 0, 8, 8, 45, 45},
        {adtByte, 0, 1, 1, 53, 53},          {adtWord, 0, 2, 2, 54, 54},
        {adtCardinal, 0, 4, 4, 56, 56},      {adtSingle, 0, 4, 4, 60, 60},
        {adtFloat, 0, 8, 8, 64, 64},         {adtExtended, 0, 10, 10, 72, 72},
        {adtDate, 0, 4, 4, 82, 82},          {adtTime, 0, 4, 4, 86, 86},
        {adtDateTime, 0, 8, 8, 90, 90},      {adtBlob, 0, 10, 6, 98, 98},
        {adtMemo, 0, 10, 6, 108, 104},       {adtWideMemo, 0, 10, 6, 118, 110},
        {adtLogical, 0, 2, 2, 128, 116},     {adtCurrency, 0, 8, 8, 130, 118},
        {adtBytes, 3, 4, 4, 138, 126},       {adtVarBytes, 2, 3, 3, 142, 130},
    };
    TZODFieldDefs defs;
    for (size_t i = 0; i < rows.size(); ++i) AddField(defs, "F" + std::to_string(i), rows[i].advanced, rows[i].size);
    defs.CalculateOffsets();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TZODFieldDef& def = defs.GetItem(static_cast<int32_t>(i));
        SCOPED_TRACE(GetAdvancedTypeName(rows[i].advanced));
        EXPECT_EQ(def.MemoryDataSize, rows[i].memorySize);
        EXPECT_EQ(def.DataSize, rows[i].dataSize);
        EXPECT_EQ(def.MemoryOffset, rows[i].memoryOffset);
        EXPECT_EQ(def.DataOffset, rows[i].dataOffset);
    }
    // The last field ends at 142 + 3 = 145 in the buffer and at 130 + 3 = 133 in the stored
    // record. The difference of 12 comes from the three BLOB fields, 4 bytes each.
    EXPECT_EQ(defs.GetRecordBufferSize(), 145);
    EXPECT_EQ(defs.GetRecordDataSize(), 133);
}

TEST(TZODFieldDefs, LayoutsBeyondASigned32BitSizeAreRefused) {
    TZODFieldDefs defs;
    AddField(defs, "A", adtString, 1073741822);
    AddField(defs, "B", adtString, 1000000000);
    AddField(defs, "C", adtString, 10);
    // Three fields still fit: 1 + 1073741823 + 1000000001 + 11 = 2073741836. The fourth adds
    // 1073741823 and takes the sum past 2147483647.
    defs.CalculateOffsets();
    AddField(defs, "D", adtString, 1073741822);
    EXPECT_EQ(EngineErrorCode([&] { defs.CalculateOffsets(); }), 10594);
    // The size query adds up the fields for itself and must refuse the same list, not return a sum
    // that has wrapped round.
    EXPECT_EQ(EngineErrorCode([&] { defs.GetRecordBufferSize(); }), 10594);
    EXPECT_EQ(defs.GetItem(2).MemoryOffset, 1 + 1073741823 + 1000000001) << "offsets stay as they were";
}

TEST(TZODFieldDefs, LookUpsByNameAndID) {
    TZODFieldDefs defs;
    AddField(defs, "Name", adtString, 10).ObjectID = 7;
    // The literal is split because a hex escape takes in every hex digit that follows it, and the
    // 'e' would be read as one.
    AddField(defs, "Stra\xDF" "e", adtString, 10).ObjectID = 9; // ß has no upper case
    AddField(defs, "\xC9t\xE9", adtInteger).ObjectID = 11;       // Été

    for (const char* name : {"Name", "NAME", "name", "nAmE"}) EXPECT_EQ(defs.IndexOfName(name), 0) << name;
    EXPECT_EQ(defs.IndexOfName("\xE9T\xC9"), 2) << "Windows-1252 letters compare without case";
    EXPECT_EQ(defs.IndexOfName("STRA\xDF" "E"), 1);
    // A look-up compares the whole name, so a prefix finds nothing.
    EXPECT_EQ(defs.IndexOfName("Nam"), -1);
    EXPECT_EQ(defs.IndexOfName(""), -1);
    EXPECT_EQ(defs.FindByName("NAME"), &defs.GetItem(0));
    EXPECT_EQ(defs.FindByName("Other"), nullptr);

    EXPECT_EQ(defs.IndexOfID(11), 2);
    EXPECT_EQ(defs.IndexOfID(8), -1);
    EXPECT_EQ(defs.GetByID(9), &defs.GetItem(1));
    // -1 is also the ObjectID of a definition that has none, but no field in this list has been
    // left without an ID.
    EXPECT_EQ(defs.GetByID(-1), nullptr);
}

TEST(TZODFieldDefs, ListEditingChecksPositions) {
    TZODFieldDefs defs;
    AddField(defs, "A", adtInteger);
    AddField(defs, "B", adtInteger);
    AddField(defs, "C", adtInteger);
    // The target is the position the item has afterwards: A, B, C becomes B, C, A.
    defs.Move(0, 2);
    EXPECT_EQ(defs.GetItem(0).Name, "B");
    EXPECT_EQ(defs.GetItem(2).Name, "A");
    // This removes C from the middle and leaves B, A.
    defs.Delete(1);
    EXPECT_EQ(defs.Count(), 2);
    EXPECT_EQ(defs.IndexOfName("C"), -1);
    auto inserted = std::make_unique<TZODFieldDef>();
    inserted->Name = "Z";
    // Inserting at Count() is allowed and appends the item.
    defs.Insert(2, std::move(inserted));
    EXPECT_EQ(defs.GetItem(2).Name, "Z");

    EXPECT_EQ(EngineErrorMessage([&] { defs.GetItem(3); }), "List index out of bounds (3) - Native error: 10592");
    EXPECT_EQ(EngineErrorCode([&] { defs.GetItem(-1); }), 10592);
    EXPECT_EQ(EngineErrorCode([&] { defs.Delete(3); }), 10592);
    // Move needs an existing position as its target, so 3 is refused in a list of three, where
    // Insert would still accept it.
    EXPECT_EQ(EngineErrorCode([&] { defs.Move(0, 3); }), 10592);
    EXPECT_EQ(EngineErrorCode([&] { defs.Insert(4, std::make_unique<TZODFieldDef>()); }), 10592);
    EXPECT_EQ(EngineErrorCode([&] { defs.Add(nullptr); }), 10596);
    // None of the refused calls has changed the list.
    EXPECT_EQ(defs.Count(), 3);
}

TEST(TZODFieldDefs, AssignCopiesEveryFieldButTheVisibleFieldNumber) {
    TZODFieldDefs source;
    TZODFieldDef& def = AddField(source, "Notes", adtMemo);
    def.ObjectID = 4;
    def.BlobCompressionAlgorithm = 2;
    def.BlobCompressionMode = 9;
    def.BlobBlockSize = 4096;
    def.AutoincIncrement = 3;
    def.AutoincInitialValue = 4;
    def.AutoincMinValue = 5;
    def.AutoincMaxValue = 6;
    def.AutoincCycled = true;
    // Set to something other than 0 so that the check on the copy can tell that Assign left it
    // out.
    def.TableFieldNo = 12;
    def.DefaultValue.SetAsString("abc");
    source.CalculateOffsets();

    TZODFieldDefs copy;
    AddField(copy, "Old", adtInteger);
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 1);
    const TZODFieldDef& c = copy.GetItem(0);
    EXPECT_EQ(c.Name, "Notes");
    EXPECT_EQ(c.ObjectID, 4);
    EXPECT_EQ(c.BaseType, bdtMemo);
    EXPECT_EQ(c.AdvancedType, adtMemo);
    EXPECT_EQ(c.MemoryDataSize, 10);
    EXPECT_EQ(c.DataSize, 6);
    // One field needs one byte of null flags, so its offset is 1. The copy has it although the
    // test calculates offsets only on the source.
    EXPECT_EQ(c.MemoryOffset, 1);
    EXPECT_EQ(c.BlobCompressionAlgorithm, 2);
    EXPECT_EQ(c.BlobCompressionMode, 9);
    EXPECT_EQ(c.BlobBlockSize, 4096);
    EXPECT_EQ(c.AutoincIncrement, 3);
    EXPECT_EQ(c.AutoincInitialValue, 4);
    EXPECT_EQ(c.AutoincMinValue, 5);
    EXPECT_EQ(c.AutoincMaxValue, 6);
    EXPECT_TRUE(c.AutoincCycled);
    EXPECT_EQ(c.TableFieldNo, 0);
    EXPECT_EQ(c.DefaultValue.GetAsString(), "abc");
    EXPECT_NE(c.DefaultValue.Data(), def.DefaultValue.Data()) << "the default is copied, not shared";

    // Assign clears the target before it copies, so without a test for this case the list would
    // lose its own contents.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 1) << "assigning a list to itself keeps it";
}

TEST(TZODFieldDefs, AssignRefusesDuplicateNames) {
    TZODFieldDefs source;
    AddField(source, "A", adtInteger);
    AddField(source, "a", adtInteger);
    TZODFieldDefs copy;
    EXPECT_EQ(EngineErrorMessage([&] { copy.Assign(source); }), "Duplicate field name a - Native error: 10424");
    // The copy stops at the duplicate and keeps what came before it. The message names the later
    // field as it is written there, 'a' and not 'A'.
    EXPECT_EQ(copy.Count(), 1);

    // Unnamed definitions are not duplicates of each other (constraints are
    // named only after they are copied into a table).
    TZODFieldDefs unnamed;
    unnamed.AddFieldDef();
    unnamed.AddFieldDef();
    // The item left by the failed copy above is replaced too, so the count is 2 and not 3.
    copy.Assign(unnamed);
    EXPECT_EQ(copy.Count(), 2);
}

// A stand-in for the SQL engine's default parser: texts with a parenthesis
// are expressions. Its expressions count themselves, so that a test sees
// each one freed through the base class's virtual destructor.
class FakeParser : public TZODDefaultExpressionParser {
public:
    class Expression : public TZODStorageExpression {
    public:
        // Remembers the parser that made it, so that a test can tell whether a copy used its own
        // parser or the source's.
        Expression(std::string text, const FakeParser* by) : Text(std::move(text)), By(by) { ++live; }
        ~Expression() override { --live; }
        // The three overrides only satisfy the interface; these tests look at the text, the maker
        // and the lifetime of an expression and never evaluate it.
        TZODScanNode* GetScanRoot() const override { return nullptr; }
        std::unique_ptr<TZODScanNode> ReplaceScanRoot(std::unique_ptr<TZODScanNode>) override { return nullptr; }
        void BindToCursor(TZODCursor*, TZODAOColumns*, TZODCursor*) override {}

        const std::string Text;
        const FakeParser* const By;
    };

    // The call is counted before the text is examined, so calls that end in a literal count as
    // well. A nullptr answer means that the default is a plain value.
    TZODExpressionPtr Parse(const TZODVariant& value) const override {
        ++calls;
        const std::string text = value.GetAsString();
        if (text.find('(') == std::string::npos) return nullptr;
        return std::make_unique<Expression>(text, this);
    }

    // The cast is unchecked: the pointer must not be null and must come from a FakeParser.
    static const Expression& Of(const TZODExpressionPtr& p) { return static_cast<const Expression&>(*p); }

    // Mutable because Parse is const in the interface.
    mutable int calls = 0;
    // Shared by every FakeParser, since a test may use two of them and their expressions must all
    // be gone at the end.
    static inline int live = 0;
};

class DefaultExpressionTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, when its local lists and definitions are already
    // destroyed, so any expression still counted was leaked.
    void TearDown() override { EXPECT_EQ(FakeParser::live, 0) << "every expression was freed"; }

    FakeParser parser_;
};

TEST_F(DefaultExpressionTest, OnlyTextDefaultsAreOfferedToTheParser) {
    TZODFieldDef def(&parser_);
    def.SetDataType(adtDate, 0);
    // The field is a date, but its default is held as text. The type of the default value, not
    // that of the field, decides whether the parser is asked.
    def.DefaultValue.SetAsString("CURRENT_DATE()");
    def.PrepareDefaultExpression();
    ASSERT_NE(def.DefaultExpression, nullptr);
    EXPECT_EQ(FakeParser::Of(def.DefaultExpression).Text, "CURRENT_DATE()");

    // The parser is asked again and answers nullptr, which must replace the earlier expression;
    // otherwise the field would go on using CURRENT_DATE().
    def.DefaultValue.SetAsString("12");
    def.PrepareDefaultExpression();
    EXPECT_EQ(def.DefaultExpression, nullptr) << "a literal default keeps no expression";
    EXPECT_EQ(FakeParser::live, 0) << "the old expression is freed";

    const int before = parser_.calls;
    // A NULL of text type: the type alone would qualify, so this shows that NULL is ruled out
    // before the parser is called.
    def.DefaultValue.Clear(bdtString);
    def.PrepareDefaultExpression();
    def.DefaultValue.Clear(bdtInteger);
    def.DefaultValue.SetAsInteger(5);
    def.PrepareDefaultExpression();
    EXPECT_EQ(parser_.calls, before) << "NULL and non-text defaults are literals";
}

// The parser reaches the definitions through the list that makes them:
// added, loaded from the stored form, or copied.
TEST_F(DefaultExpressionTest, TheListHandsItsParserToItsDefinitions) {
    TZODFieldDefs source(&parser_);
    AddField(source, "Stamp", adtDateTime).DefaultValue.SetAsString("NOW()");
    AddField(source, "Code", adtString, 4).DefaultValue.SetAsString("AB");
    // Setting a default does not parse it; until this call a definition has no expression, even if
    // its list has a parser.
    source.GetItem(0).PrepareDefaultExpression();
    source.GetItem(1).PrepareDefaultExpression();
    ASSERT_NE(source.GetItem(0).DefaultExpression, nullptr);
    EXPECT_EQ(source.GetItem(1).DefaultExpression, nullptr);

    platform::TMemoryStream stream;
    source.SaveToStream(stream);
    stream.SetPosition(0);
    TZODFieldDefs loaded(&parser_);
    loaded.LoadFromStream(stream);
    // The stream holds only the default's text. Loading prepares the expression by itself, without
    // a further call from the test.
    ASSERT_NE(loaded.GetItem(0).DefaultExpression, nullptr);
    EXPECT_EQ(FakeParser::Of(loaded.GetItem(0).DefaultExpression).Text, "NOW()");
    EXPECT_EQ(loaded.GetItem(1).DefaultExpression, nullptr);

    stream.SetPosition(0);
    // The same bytes load without a parser too, and the text is kept unchanged.
    TZODFieldDefs loadedWithout;
    loadedWithout.LoadFromStream(stream);
    EXPECT_EQ(loadedWithout.GetItem(0).DefaultExpression, nullptr) << "without a parser defaults are literals";
    EXPECT_EQ(loadedWithout.GetItem(0).DefaultValue.GetAsString(), "NOW()");
}

TEST_F(DefaultExpressionTest, AssignRebuildsTheExpressionWithTheTargetsParser) {
    TZODFieldDefs source(&parser_);
    AddField(source, "Stamp", adtDateTime).DefaultValue.SetAsString("NOW()");
    source.GetItem(0).PrepareDefaultExpression();

    // A copy without a parser of its own takes the source's.
    TZODFieldDefs copy;
    copy.Assign(source);
    ASSERT_NE(copy.GetItem(0).DefaultExpression, nullptr);
    EXPECT_NE(copy.GetItem(0).DefaultExpression.get(), source.GetItem(0).DefaultExpression.get());
    // One expression belongs to the source and one to the copy: the text was parsed again and the
    // object is not shared.
    EXPECT_EQ(FakeParser::live, 2);

    // A copy with its own parser keeps it.
    FakeParser other;
    // The parser is declared before the list that is given its address, so it is destroyed after
    // it.
    TZODFieldDefs target(&other);
    target.Assign(source);
    ASSERT_NE(target.GetItem(0).DefaultExpression, nullptr);
    EXPECT_EQ(FakeParser::Of(target.GetItem(0).DefaultExpression).By, &other);
}

TEST(TZODFieldDefExpression, WithoutAParserDefaultsStayLiterals) {
    TZODFieldDef def;
    def.DefaultValue.SetAsString("NOW()");
    def.PrepareDefaultExpression();
    // The missing parser is no error: the call simply leaves the field with its text as a literal.
    EXPECT_EQ(def.DefaultExpression, nullptr);
}

// Long lists and names that differ only in the case of Windows-1252
// letters: the first name equal to an earlier one (ignoring case) is
// refused, wherever it stands, and the copies before it stay.
TEST(TZODFieldDefs, AssignFindsDuplicatesAnywhereInLongLists) {
    std::vector<std::string> numbered;
    for (int i = 0; i < 40; ++i) numbered.push_back("Field" + std::to_string(i));
    // Takes the names by value, so each case adds its extra name to a fresh copy and the 40
    // numbered names stay as they are.
    const auto with = [&](std::vector<std::string> names, const std::string& extra) {
        names.push_back(extra);
        return names;
    };
    // Upper and lower case are not a fixed distance apart in Windows-1252: E9 and C9 differ by
    // 0x20, 9A and 8A by 0x10, FF and 9F by 0x60. The cases take one pair of each kind, so a fold
    // that only changes one bit would fail. In the last case the two empty names pass and 'a'
    // collides with 'A', leaving 3 copies.
    const struct {
        const char* Label;
        std::vector<std::string> Names;
        std::string Duplicate; // empty: all copied
        int32_t Copied;
    } cases[] = {
        {"distinct", numbered, "", 40},
        {"first repeated at the end", with(numbered, "FIELD0"), "FIELD0", 40},
        {"middle repeated at the end", with(numbered, "field17"), "field17", 40},
        {"prefix is not a duplicate", with(numbered, "Field1x"), "", 41},
        {"accented letters fold", {"Caf\xE9", "CAF\xC9"}, "CAF\xC9", 1},
        {"s caron folds", {"\x9A", "\x8A"}, "\x8A", 1},
        {"y diaeresis folds", {"x\xFF", "X\x9F"}, "X\x9F", 1},
        {"different accents differ", {"\xE0", "\xE1", "\xC2"}, "", 3},
        {"unnamed among named", {"", "A", "", "a"}, "a", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TZODFieldDefs source;
        // The list accepts equal names while it is being filled, because the name is set after the
        // item is added; Assign is where they are refused.
        for (const std::string& name : c.Names) source.AddFieldDef().Name = name;
        TZODFieldDefs copy;
        if (c.Duplicate.empty()) {
            copy.Assign(source);
        } else {
            EXPECT_EQ(EngineErrorMessage([&] { copy.Assign(source); }),
                      "Duplicate field name " + c.Duplicate + " - Native error: 10424");
        }
        ASSERT_EQ(copy.Count(), c.Copied);
        // The surviving copies must be the leading names in their original order.
        for (int32_t i = 0; i < c.Copied; ++i) EXPECT_EQ(copy.GetItem(i).Name, c.Names[static_cast<size_t>(i)]);
    }
}

// The check-free copy a cursor makes of definitions that just passed
// Assign's check: it must give exactly what Assign gives, replace what the
// list held, keep a list assigned to itself, and still copy (not share)
// the defaults.
TEST(TZODFieldDefs, AssignDistinctGivesTheSameDefinitionsAsAssign) {
    TZODFieldDefs source;
    TZODFieldDef& id = AddField(source, "ID", adtInteger);
    id.ObjectID = 1;
    // Assign leaves this number out, so both lists compared below are expected to hold 0 and not
    // 7.
    id.TableFieldNo = 7;
    TZODFieldDef& name = AddField(source, "Name", adtString, 30);
    name.ObjectID = 2;
    name.DefaultValue.SetAsString("none");
    TZODFieldDef& notes = AddField(source, "Notes", adtMemo);
    notes.ObjectID = 3;
    notes.BlobBlockSize = 4096;
    // An unnamed field is included because it, too, must come through both ways of copying.
    AddField(source, "", adtInteger);
    source.CalculateOffsets();

    TZODFieldDefs checked;
    // AssignDistinct does not look for duplicates, so its source must already have passed this
    // check.
    checked.Assign(source);
    TZODFieldDefs distinct;
    AddField(distinct, "Old", adtInteger);
    distinct.AssignDistinct(checked);
    ASSERT_EQ(distinct.Count(), checked.Count());
    for (int32_t i = 0; i < checked.Count(); ++i) {
        const TZODFieldDef& a = checked.GetItem(i);
        const TZODFieldDef& b = distinct.GetItem(i);
        EXPECT_EQ(b.Name, a.Name) << i;
        EXPECT_EQ(b.ObjectID, a.ObjectID) << i;
        EXPECT_EQ(b.BaseType, a.BaseType) << i;
        EXPECT_EQ(b.AdvancedType, a.AdvancedType) << i;
        EXPECT_EQ(b.Size, a.Size) << i;
        EXPECT_EQ(b.DataSize, a.DataSize) << i;
        EXPECT_EQ(b.MemoryDataSize, a.MemoryDataSize) << i;
        EXPECT_EQ(b.MemoryOffset, a.MemoryOffset) << i;
        EXPECT_EQ(b.BlobBlockSize, a.BlobBlockSize) << i;
        EXPECT_EQ(b.TableFieldNo, a.TableFieldNo) << i;
        EXPECT_EQ(b.DefaultValue.IsNull(), a.DefaultValue.IsNull()) << i;
    }
    EXPECT_EQ(distinct.GetItem(1).DefaultValue.GetAsString(), "none");
    EXPECT_NE(distinct.GetItem(1).DefaultValue.Data(), checked.GetItem(1).DefaultValue.Data())
        << "the default is copied, not shared";
    EXPECT_EQ(distinct.IndexOfName("Old"), -1) << "the earlier contents are replaced";

    // As with Assign, copying a list onto itself must not clear it first.
    distinct.AssignDistinct(distinct);
    EXPECT_EQ(distinct.Count(), 4) << "assigning a list to itself keeps it";
}

} // namespace
} // namespace field_defs_test
} // namespace zod
