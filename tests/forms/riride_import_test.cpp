// File > Import > RIRIDE File...: the records of a FIRE file cut alike with
// and without line breaks, tables of payer and payee records against what
// they count or give a return, and the command on a real 1099-NEC,
// 1099-MISC and 1099-B window with the file dialog and every prompt scripted: a file
// the program's own writer made read back field for field, the refusal of a
// file without the window's returns, the options answered, a remembered
// address kept off imported returns, and every return of a run arriving or
// none.
#include "formkit/files/riride_import.h"

#include "efile/fire_records_1099_income.h"
#include "forms/investment/investment_descriptions.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/files/riride_import_dialog.h"
#include "formkit/window/tax_child_entry.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/files/text_import.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/scripted_dialogs.h"
#include "quillory/tax_year.h"
#include "tests/formkit/run_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/window_system_input.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {
namespace riride_import_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Texts = std::vector<std::string>;
using Positions = std::vector<std::pair<int, std::string>>;
using forms::misc_nec::kMiscDescription;
using forms::misc_nec::kNecDescription;

// OpenWindow stores this TIN in the client's own record and Payer writes it at 12 to 20, so the
// two must stay the same text. A payer record with another TIN, such as 111222333 in the tables
// below, contributes nothing.
constexpr const char* kClientTin = "987654321";
// The payment years a payer record may carry, and one it may not.
const std::string kYear(quillory::kTaxYear);
const std::string kPriorYear(quillory::kPriorTaxYear);
// Two years before the tax year, one step past the prior year that still counts. The tables below
// expect such a payer to give neither a payer nor its payees.
const std::string kOlderYear = std::to_string(quillory::kTaxYearNumber - 2);

// A 750-character record: `type` at 1, `fields` at their 1-based
// positions, CR LF at 749-750 unless `lineBreak` is false (blanks there).
std::string Record(char type, const Positions& fields, bool lineBreak = true) {
    std::string record(kRirideRecordLength, ' ');
    record[0] = type;
    // The positions count from 1 and the string from 0, so a name at 288 starts at index 287. The
    // text overwrites as many blanks as it has characters, which keeps the record at 750 as long
    // as it ends inside it. Fields are laid down in order, and a later one wins where two overlap.
    for (const auto& [at, text] : fields) record.replace(static_cast<size_t>(at - 1), text.size(), text);
    // Written last, so the line end stands at 749 and 750 whatever the fields put there.
    if (lineBreak) record.replace(748, 2, "\r\n");
    return record;
}

// The payer record of the test client: payment year, TIN, type of return.
std::string Payer(std::string year = kYear, std::string tin = kClientTin, std::string type = "NE") {
    return Record('A', {{2, year}, {12, tin}, {26, type}});
}

// A payee record with the name at 288 and `fields`.
std::string Payee(const std::string& name, Positions fields = {}) {
    // The defaults go in ahead of the caller's fields, so a caller's field at the same position is
    // written over them. With {11, "1"} given, the TIN type "2" is laid down first and then
    // replaced by "1".
    fields.insert(fields.begin(), {{2, kYear}, {11, "2"}, {12, "412345678"}, {288, name}});
    return Record('B', fields);
}

// Makes a twelve-character money field of whole cents, padded with zeros on the left: 50 gives
// 000000000050. The value must not be negative, as a minus sign would end up behind the zeros
// instead of in the first place, which is why the tests spell negative fields out by hand. More
// than twelve digits would wrap the padding length around.
std::string Amount(int64_t cents) {
    std::string text = std::to_string(cents);
    return std::string(12 - text.size(), '0') + text;
}

// ---- Pure parts.

TEST(RirideRecordsTest, FilesWithAndWithoutLineBreaksCutAlike) {
    const std::string a = Payer();
    const std::string b = Payee("JANE");
    std::string flatA = a;
    std::string flatB = b;
    // Blanks in place of the CR LF keep the length at 750, so in the flat file nothing but the
    // count of characters tells where the payer ends and the payee begins.
    flatA.replace(748, 2, "  ");
    flatB.replace(748, 2, "  ");
    // The expected records keep their line ends: "T1" comes back as four characters, CR LF
    // included. Joining the records gives the file again, apart from the blank lines that are
    // dropped.
    const struct {
        const char* name;
        std::string bytes;
        Texts records;
    } cases[] = {
        {"line breaks", a + b, {a, b}},
        {"none", flatA + flatB, {flatA, flatB}},
        {"short lines", "T1\r\nA23\r\n", {"T1\r\n", "A23\r\n"}},
        // A blank line is no record.
        {"empty line first", "\r\nXY\r\n", {"XY\r\n"}},
        {"a tail without end", a + "F000", {a, "F000"}},
        {"no data", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitRirideRecords(c.bytes), c.records);
    }
}

// The reader's rule one character at a time: the model the splitter is
// held to.
Texts SplitByCharacter(std::string_view bytes) {
    // Walks the bytes once and closes a record either at a line feed or after 750 characters. It
    // is written for plainness, one character and one flag at a time, so that it can be checked by
    // reading and then used as the yardstick for the faster splitter.
    Texts records;
    std::string record;
    bool full = false; // 750 characters read: only a line end may follow
    for (const char ch : bytes) {
        if (full) {
            // After 750 characters a line end still belongs to the record: a line feed, or one
            // carriage return if the record does not already end in one. A record with blanks at
            // 749 and 750 followed by CR LF so becomes 752 characters long, and one whose 750th
            // character is a carriage return takes the line feed as its 751st.
            if (ch == '\n' || (ch == '\r' && !record.ends_with('\r'))) {
                record += ch;
                if (ch == '\n') {
                    records.push_back(std::exchange(record, std::string()));
                    full = false;
                }
                continue;
            }
            // Any other character shows that the full record had no line end of its own. The
            // record is closed without that character, and the code below then takes it as the
            // first of the next record.
            records.push_back(std::exchange(record, std::string()));
            full = false;
        }
        record += ch;
        if (ch == '\n') {
            // A line of nothing but its end is dropped, which keeps a blank line between records
            // from turning into a record. Lines of blanks are kept, as they hold characters.
            if (record != "\n" && record != "\r\n") records.push_back(record);
            record.clear();
        } else {
            // Reached when the character is no line feed. A record with its CR LF at 749 and 750
            // is closed by the branch above on its 750th character and so is never marked full;
            // the mark is for records that reach 750 without a line feed.
            full = record.size() == kRirideRecordLength;
        }
    }
    // What is left at the end of the data counts as a record too, be it a short tail such as F000
    // or a full record without a line end.
    if (!record.empty()) records.push_back(record);
    return records;
}

TEST(RirideRecordsTest, PiecesOfAnySizeCutAsTheCharacterRuleDoes) {
    // A fixed seed gives the same 200 rounds on each run, so a round number shown in a failure can
    // be run again and fail the same way.
    std::mt19937 random(20240101);
    const std::string alphabet = "\r\n\r\nAB ";
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Mostly short lines, now and then one past the record length.
        std::string bytes;
        const int size = static_cast<int>(random() % 4000);
        // About one character in fifty comes from the alphabet, where four of the seven choices
        // are line end characters, and of the rest one in four hundred is a line feed. Lone
        // carriage returns, lone line feeds and pairs thus all turn up, also at the places where a
        // record fills.
        for (int i = 0; i < size; ++i)
            bytes += random() % 50 == 0 ? alphabet[random() % alphabet.size()] : (random() % 400 == 0 ? '\n' : 'x');
        // Every third round scatters whole CR LF pairs over the bytes as well, one for each forty
        // characters drawn: a size of 2000 adds 50 pairs. The place may be the very end, and the
        // added one also keeps the remainder legal when there are no bytes.
        if (round % 3 == 0)
            for (int i = 0; i < size / 40; ++i) bytes.insert(random() % (bytes.size() + 1), "\r\n");
        const Texts expected = SplitByCharacter(bytes);
        EXPECT_EQ(SplitRirideRecords(bytes), expected);
        RirideRecordSplitter splitter;
        Texts pieces;
        std::string_view rest = bytes;
        while (!rest.empty()) {
            // Pieces run from 1 to 900 characters, so some end within a record or between a
            // carriage return and its line feed, and some reach past a whole record. A splitter
            // that forgot its state between pieces would cut differently from the model here.
            std::string_view piece = rest.substr(0, 1 + random() % 900);
            rest.remove_prefix(piece.size());
            while (splitter.Fill(piece)) pieces.push_back(splitter.Take());
        }
        // A record without a line end cannot be known to be finished while more data may follow,
        // so the splitter still holds it after the last piece and it has to be taken out by hand.
        if (!splitter.Empty()) pieces.push_back(splitter.Take());
        EXPECT_EQ(pieces, expected);
    }
}

TEST(RirideRecordsTest, OnlyTheFilersPayeesCount) {
    const RirideFiler nec{kClientTin, "NE"};
    const std::string b = Payee("X");
    // A payee record of 27 characters, one too short to count. With one more character it counts,
    // so in the last case the two payees are the 28-character one and the full one, while the
    // record starting with C neither counts nor ends the payer's group.
    const std::string shortB = "B" + std::string(26, '2');
    const struct {
        const char* name;
        Texts records;
        RirideFiler filer;
        RirideCounts counts;
    } cases[] = {
        {"one payer", {Payer(), b, b}, nec, {1, 2}},
        {"prior and current year", {Payer(kPriorYear), b, b, b, Payer(), b, b, b}, nec, {2, 6}},
        {"an older year", {Payer(kOlderYear), b}, nec, {0, 0}},
        {"another TIN", {Payer(kYear, "111222333"), b}, nec, {0, 0}},
        {"NE in the MISC window", {Payer(), b}, {kClientTin, "A"}, {0, 0}},
        {"MISC type trimmed", {Payer(kYear, kClientTin, "A "), b}, {kClientTin, "A"}, {1, 1}},
        {"before the first payer", {b, Payer(), b}, nec, {1, 1}},
        {"after another payer", {Payer(), b, Payer(kYear, "111222333"), b, b}, nec, {1, 1}},
        {"short and other records", {"T", Payer(), shortB, shortB + "3", "C" + b.substr(1), b}, nec, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter remembers whether the last payer record was the filer's, and a payee is
        // judged by that alone. The records must therefore be given in file order, and each case
        // needs a filter of its own.
        RirideFilerRecords filer(c.filer);
        int64_t payees = 0;
        for (const std::string& record : c.records) payees += filer.IsFilerPayee(record) ? 1 : 0;
        EXPECT_EQ(filer.Counts(), c.counts);
        // The answers given record by record and the totals kept inside must agree, because the
        // options dialog shows the totals and the import takes the records.
        EXPECT_EQ(payees, c.counts.Payees);
    }
    // The two sides of the length limit: a record of 27 characters is skipped whatever its first
    // letter, and one of 28 is read by its kind.
    EXPECT_EQ(RirideRecordKindOf(std::string(27, 'B')), RirideRecordKind::Skipped);
    EXPECT_EQ(RirideRecordKindOf(std::string(28, 'B')), RirideRecordKind::Payee);
}

TEST(RiridePayeeTest, CommonPositions) {
    const struct {
        const char* name;
        Positions fields;
        std::optional<std::string> tinType;
        std::string tin;
    } cases[] = {
        {"EIN", {{11, "1"}, {12, "123456789"}}, "EIN", "123456789"},
        {"SSN", {{11, "2"}}, "SSN", "412345678"},
        {"other type", {{11, "3"}}, std::nullopt, "412345678"},
        {"blank TIN", {{11, "2"}, {12, "         "}}, "N/A", ""},
    };
    // An empty optional means that the record says nothing usable, which is not the same as an
    // empty text: a return then keeps its start value. A blank TIN wins over the type at 11, so
    // "2" with nine blanks gives N/A and no TIN.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RiridePayee payee = ReadRiridePayee(Payee("JANE", c.fields), kNecDescription, true);
        EXPECT_EQ(payee.TINType, c.tinType);
        EXPECT_EQ(payee.TIN, c.tin);
    }
    const std::string domestic = Payee("JANE DOE", {{7, "DOE "},
                                                    {21, "ACCT-1"},
                                                    {328, "DBA JD"},
                                                    {368, "1 MAIN ST"},
                                                    {408, "SUITE 2"},
                                                    {448, "SACRAMENTO"},
                                                    {488, "CA"},
                                                    {490, "958141234"}});
    // The fixed-width fields come back without their trailing blanks, so the name control "DOE "
    // reads as DOE. The nine digits at 490 are split into five for the ZIP and four for its
    // extension.
    RiridePayee payee = ReadRiridePayee(domestic, kNecDescription, true);
    EXPECT_FALSE(payee.Foreign);
    EXPECT_EQ((Texts{payee.Name1, payee.Name2, payee.NameControl, payee.Account, payee.Street, payee.Street2}),
              (Texts{"JANE DOE", "DBA JD", "DOE", "ACCT-1", "1 MAIN ST", "SUITE 2"}));
    EXPECT_EQ(payee.City, "SACRAMENTO");
    EXPECT_EQ(payee.State, "CA");
    EXPECT_EQ(payee.Zip, "95814");
    EXPECT_EQ(payee.ZipExt, "1234");
    EXPECT_EQ(payee.Street3, std::nullopt);
    // A "1" at 287 makes the whole stretch from 448 one free address line. City and ZIP are then
    // left unset instead of being cut out of the middle of that line.
    payee = ReadRiridePayee(Payee("PIERRE", {{287, "1"}, {448, "12 RUE X 75001 PARIS FRANCE"}}), kNecDescription, true);
    EXPECT_TRUE(payee.Foreign);
    EXPECT_EQ(payee.Street3, "12 RUE X 75001 PARIS FRANCE");
    EXPECT_EQ(payee.City, std::nullopt);
    EXPECT_EQ(payee.Zip, std::nullopt);
    // A record cut short (a final CR LF of a shorter line) reads as blanks.
    payee = ReadRiridePayee(Payee("SHORT").substr(0, 300) + "\r\n", kNecDescription, true);
    // The record ends at 302 with its CR LF at 301 and 302, behind the start of the name at 288
    // and ahead of the second name at 328. The line end must not come into the name, and the
    // street at 368 lies past the end and reads as empty.
    EXPECT_EQ(payee.Name1, "SHORT");
    EXPECT_EQ(payee.Street, "");
}

using Flags = std::vector<RiridePayee::Flag>;
using Amounts = std::vector<RiridePayee::Amount>;

platform::Currency Cents(int64_t cents) { return platform::Currency::FromCents(cents); }

TEST(RiridePayeeTest, FormPositionsByForm) {
    // Each indicator has its own set character: "2" for the second TIN notice at 544, "1" for
    // those at 547 and 548. All three are marked for both forms, so the table shows which
    // positions each form reads; the 1099-NEC gives no FATCA flag.
    const Positions marks = {{544, "2"}, {547, "1"}, {548, "1"}};
    const struct {
        const char* name;
        const FormDescription& form;
        bool amounts;
        Flags flags;
    } cases[] = {
        {"NEC with amounts", kNecDescription, true, {{"SecondTINNotice", true}, {"DirectSalesIndicator", true}}},
        {"NEC without", kNecDescription, false, {{"SecondTINNotice", true}, {"DirectSalesIndicator", true}}},
        {"MISC with amounts",
         kMiscDescription,
         true,
         {{"SecondTINNotice", true}, {"DirectSalesIndicator", true}, {"FATCA", true}}},
        {"MISC without: direct sales is part of the amounts",
         kMiscDescription,
         false,
         {{"SecondTINNotice", true}, {"FATCA", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RiridePayee payee = ReadRiridePayee(Payee("X", marks), c.form, c.amounts);
        EXPECT_EQ(payee.Flags, c.flags);
        // No amounts asked for means an empty list and not a list of zeros, so the import has
        // nothing to write to the money columns.
        EXPECT_EQ(payee.Amounts.empty(), !c.amounts);
    }
    // Another character than the set one leaves an indicator clear.
    EXPECT_EQ(ReadRiridePayee(Payee("X", {{544, "1"}, {547, "2"}}), kNecDescription, false).Flags,
              (Flags{{"SecondTINNotice", false}, {"DirectSalesIndicator", false}}));
}

// The state tax withheld reads into the tax column of the form's first
// state line, whatever it is named; a form without state lines reads none.
TEST(RiridePayeeTest, TheStateTaxGoesToTheFormsFirstStateLine) {
    // Static, as the form description holds a pointer to the lines and the lines refer to the
    // columns. The second line is there to show that the tax goes into TaxA alone and leaves TaxB
    // unmentioned.
    static constexpr StateLineColumns kLines[] = {{.state = "StateA", .withheld = "TaxA"},
                                                  {.state = "StateB", .withheld = "TaxB"}};
    static constexpr StateLines kRenamedLines{.columns = kLines};
    // The two variants are copies, so the shared 1099-NEC description that the other tests read is
    // left as it is.
    FormDescription renamed = kNecDescription;
    renamed.frame.stateLines = &kRenamedLines;
    FormDescription withoutLines = kNecDescription;
    withoutLines.frame.stateLines = nullptr;
    const struct {
        const char* name;
        const FormDescription* form;
        Amounts amounts;
    } cases[] = {
        {"renamed", &renamed, {{"Nonemployee", Cents(0)}, {"Federal", Cents(0)}, {"TaxA", Cents(50)}}},
        {"no state lines", &withoutLines, {{"Nonemployee", Cents(0)}, {"Federal", Cents(0)}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadRiridePayee(Payee("X", {{723, Amount(50)}}), *c.form, true).Amounts, c.amounts) << c.name;
}

TEST(RiridePayeeTest, AmountsByCodeAndTheCombinedFilingState) {
    // MISC: code k at 55 + 12 (k - 1); 7 is no MISC code; G (235) still
    // reads into Nonemployee.
    Positions fields;
    // Each code gets its own amount, so a column read from the wrong place shows in its value.
    // Code 4 stands at 91 with 400 cents and reads as 40000, since a currency value counts
    // ten-thousandths; code 16 stands at 235 with 1600 cents and reads as 160000.
    for (int k = 1; k <= 16; ++k) fields.emplace_back(55 + 12 * (k - 1), Amount(100 * k));
    fields.emplace_back(723, Amount(999));
    fields.emplace_back(747, "06");
    const RiridePayee misc = ReadRiridePayee(Payee("X", fields), kMiscDescription, true);
    EXPECT_EQ(misc.CFSP, "CA");
    std::map<std::string, int64_t> read;
    for (const RiridePayee::Amount& amount : misc.Amounts) read[std::string(amount.Field)] = amount.Value.Scaled();
    // The whole map is compared, so a column too many fails as well as one missing. The amounts of
    // codes 7 and 9, which would be 70000 and 90000, stand in no column here.
    const std::map<std::string, int64_t> expected = {
        {"Rents", 10000},          {"Royalties", 20000},    {"Other", 30000},          {"Federal", 40000},
        {"Fishing", 50000},        {"Medical", 60000},      {"Substitute", 80000},     {"CropInsurance", 100000},
        {"ExcessGoldenParachute", 110000}, {"AttorneyFees", 120000}, {"Sec409A", 130000}, {"Nonqual", 140000},
        {"FishPurchased", 150000}, {"Nonemployee", 160000}, {"State1IncomeTax", 99900},
    };
    EXPECT_EQ(read, expected);

    const struct {
        const char* name;
        Positions fields;
        Amounts amounts;
        std::optional<std::string> cfsp;
    } cases[] = {
        {"numbers",
         {{55, Amount(123456)}, {91, Amount(7)}, {723, Amount(50)}, {747, "01"}},
         {{"Nonemployee", Cents(123456)}, {"Federal", Cents(7)}, {"State1IncomeTax", Cents(50)}},
         "AL"},
        {"blanks read as 0",
         {{55, "            "}, {91, "            "}, {723, "            "}},
         {{"Nonemployee", Cents(0)}, {"Federal", Cents(0)}, {"State1IncomeTax", Cents(0)}},
         std::nullopt},
        {"a code no state has",
         {{747, "99"}},
         {{"Nonemployee", Cents(0)}, {"Federal", Cents(0)}, {"State1IncomeTax", Cents(0)}},
         std::nullopt},
    };
    // Blank money fields still give an entry, with the value 0, so the columns are written
    // whenever the amounts are asked for. The filing code works the other way: blank or unknown,
    // it gives no state at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RiridePayee payee = ReadRiridePayee(Payee("X", c.fields), kNecDescription, true);
        EXPECT_EQ(payee.Amounts, c.amounts);
        EXPECT_EQ(payee.CFSP, c.cfsp);
    }
    // The bare lookup answers an empty text where there is no state, while the payee record turns
    // that into an unset value.
    EXPECT_EQ(RirideCfspState("06"), "CA");
    EXPECT_EQ(RirideCfspState(""), "");
}

// A money field is twelve digits of whole cents, or blanks: a point, an
// exponent, a letter, a "+" or a "-" on a form that takes no negative
// amount stops the payee, naming the record and the column; the 1099-B
// (which takes negative amounts) reads a "-" in the first place.
TEST(RiridePayeeTest, MoneyFieldsAreDigitsOnly) {
    const std::string notCents = " is not a whole number of cents";
    const struct {
        const char* name;
        const FormDescription& form;
        Positions fields;
        std::string refusal;
    } cases[] = {
        {"a letter", kNecDescription, {{55, "12345X789012"}},
         "The amount \"12345X789012\" of record 9, column 55" + notCents},
        {"letters in the state tax", kNecDescription, {{723, "ABCDEFGHIJKL"}},
         "The amount \"ABCDEFGHIJKL\" of record 9, column 723" + notCents},
        {"an exponent", kNecDescription, {{55, "9E14        "}},
         "The amount \"9E14        \" of record 9, column 55" + notCents},
        {"a point and an exponent", kNecDescription, {{91, "0000001.5E10"}},
         "The amount \"0000001.5E10\" of record 9, column 91" + notCents},
        {"a minus sign on a 1099-NEC", kNecDescription, {{55, "-00000012345"}},
         "The amount \"-00000012345\" of record 9, column 55" + notCents},
        {"a plus sign on a 1099-B", forms::investment::kBDescription, {{67, "+00000012345"}},
         "The amount \"+00000012345\" of record 9, column 67" + notCents},
        {"a minus sign on a 1099-B", forms::investment::kBDescription, {{67, "-00000012345"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The last argument is the record's number, used for nothing here but the message,
            // which has to say "record 9" together with the column where the field starts.
            const RiridePayee payee = ReadRiridePayee(Payee("X", c.fields), c.form, true, 9);
            // Reached when the reader took the field. For a case with a refusal text this
            // comparison fails, so a bad amount that is quietly accepted does not pass unseen.
            EXPECT_EQ(c.refusal, "");
            std::map<std::string, int64_t> read;
            for (const RiridePayee::Amount& amount : payee.Amounts) read[std::string(amount.Field)] = amount.Value.Scaled();
            // The field at 67 is amount code 2 and lands in Proceeds. If the column were missing,
            // the lookup would add it with 0, and the comparison with minus 123.45 would fail all
            // the same.
            EXPECT_EQ(read["Proceeds"], Cents(-12345).Scaled());
        } catch (const platform::EConvertError& refused) {
            EXPECT_EQ(refused.Message(), c.refusal);
        }
    }
    // Without the amounts nothing of the payment block is read.
    EXPECT_NO_THROW(ReadRiridePayee(Payee("X", {{55, "9E14        "}}), kNecDescription, false, 9));
}

// ---- The command on a real window.

constexpr const char* kNecTable = "T0NEACME";
// A form's returns are stored in a table of their own per client, with the form's code in front
// and the client's id ACME behind. The tests of other forms spell theirs out, as in T00BACME, and
// the name has to fit the form index they open.
constexpr const char* kMiscTable = "T00AACME";

// One payee as the writer takes it.
struct WrittenPayee {
    // The defaults describe a complete domestic payee in California, so a test sets only what it
    // is about. The ZIP is given as nine digits in one piece and comes back from an import as
    // 95814 and 1234.
    std::string name;
    std::string tinType = "SSN";
    std::string tin = "412345678";
    std::string street = "1 MAIN ST";
    std::string city = "SACRAMENTO";
    std::string state = "CA";
    std::string zip = "958141234";
    bool foreign = false;
    std::string foreignAddress;
    std::string account;
    std::string nameControl;
    // Money is given in whole cents here, while the imported columns are compared in
    // ten-thousandths: 500000 cents are checked as 50000000.
    int64_t nonemployeeCents = 0;
    int64_t federalCents = 0;
    int64_t stateTaxCents = 0;
    int32_t cfsfCode = 0;
    bool secondTinNotice = false;
    bool directSales = false;
};

// Opens a real form window for client ACME and runs the import on it with scripted answers. A test
// calls OpenWindow, puts its file in the folder, lays down the answers to the file dialog and the
// options, and then calls Run; the answers must come first, as the import shows its dialogs while
// Run is still inside it.
class RirideImportCommandTest : public testing::TaxChildTest {
protected:
    RirideImportCommandTest() {
        // The import finds its options dialog by object name through this hook. The dialog is
        // looked up at the time of the call, so the hook can be set here although OpenWindow makes
        // the dialog later; any other name finds nothing.
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == TfmRIRIDE::kTexts.ObjectName ? riride_.get() : nullptr;
        };
    }
    // The dialog was made from the base fixture's services and window, so it goes while those
    // still stand.
    ~RirideImportCommandTest() override { riride_.reset(); }

    TTaxChild& OpenWindow(int formIndex = testing::kFormNEC) {
        // Start comes first, as the client table, the services and the main window used below
        // belong to the started program. The form is opened last, once the client has its TIN and
        // the remembered folder is set.
        Start();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TIN").SetAsString(kClientTin);
        client.Post();
        riride_ = std::make_unique<TfmRIRIDE>(ImportDialogServicesOf(Services(), *window_));
        folder_ = AppFolder() + "/IRS/";
        std::filesystem::create_directories(folder_);
        // Makes the file dialog open in this folder, which ExpectOpen checks. The folder exists on
        // disk by now; a remembered folder that does not is replaced by another, as a later test
        // shows.
        program_.PrefRIRIDEDirectory = folder_;
        TTaxChild* form = Open(formIndex);
        // A fatal test assertion cannot be used in a function that returns a value, and there is
        // no window to refer to, so an exception ends the test instead.
        if (form == nullptr) throw std::logic_error("no form window");
        return *form;
    }

    // The federal file the 1099-NEC writer makes of `payees` for the test
    // client (payment year 2024), as its bytes; with `state`, that state's
    // own file.
    std::string WriteNecFile(const std::vector<WrittenPayee>& payees, std::string_view state = {}) {
        efile::TMag1099NEC writer(efile::MagServices{dialogs_, *window_});
        writer.EfileState = std::string(state);
        // The writer is given the folder without its closing slash and sets the file's name
        // itself. For the federal file that name is RIRIDE in this folder, which the first command
        // test counts on when it opens it.
        writer.SetFileName(folder_.substr(0, folder_.size() - 1));
        // Removes what an earlier call may have left, so the bytes returned are those of this call
        // alone. That there is no such file is not an error.
        std::filesystem::remove(writer.FileName);
        writer.Open();
        writer.PaymentYear = kYear;
        writer.TransmitterTIN = "123456789";
        writer.TransmitterControlCode = "12ABC";
        writer.TransmitterName = "HARBOR FILING";
        writer.PayerPaymentYear = kYear;
        writer.PayerTIN = kClientTin;
        writer.PayerName1 = "ACME WIDGETS";
        writer.CombinedFederalState = true;
        writer.WriteARecord();
        // One writer object serves all payees and its fields are plain members, so each of them is
        // assigned for each payee. A field left out here could carry Jane's value, such as her
        // second TIN notice, into John's record.
        for (const WrittenPayee& p : payees) {
            writer.PayeePaymentYear = kYear;
            writer.PayeeTINType = p.tinType;
            writer.PayeeTIN = p.tin;
            writer.PayeeName1 = p.name;
            writer.PayeeNameControl = p.nameControl;
            writer.AccountNumber = p.account;
            writer.PayeeAddress = p.street;
            writer.PayeeForeign = p.foreign;
            writer.PayeeForeignAddress = p.foreignAddress;
            writer.PayeeCity = p.city;
            writer.PayeeState = p.state;
            writer.PayeeZip = p.zip;
            writer.Amounts = {};
            // The index is the amount code, so index 1 is written to 55 and index 4 to 91, the
            // places the reader takes Nonemployee and Federal from.
            writer.Amounts[1] = platform::Currency::FromCents(p.nonemployeeCents);
            writer.Amounts[4] = platform::Currency::FromCents(p.federalCents);
            writer.StateTaxWithheld = platform::Currency::FromCents(p.stateTaxCents);
            writer.CfsfCode = p.cfsfCode;
            writer.SecondTINNotice = p.secondTinNotice;
            writer.DirectSales = p.directSales;
            writer.WriteBRecord();
        }
        // The closing records follow the last payee, and the file is closed before its bytes are
        // read back so that they are complete.
        writer.WriteCRecord();
        writer.WriteKRecords();
        writer.WriteFRecord();
        writer.CloseFile();
        return qytest::ReadFileBytes(writer.FileName);
    }

    std::string SaveFile(const std::string& name, const std::string& bytes) {
        qytest::WriteFileBytes(folder_ + name, bytes);
        return folder_ + name;
    }

    // Jane: combined filing in California with state tax; John: no state.
    static std::vector<WrittenPayee> JaneAndJohn() {
        // Between them the two cover both sides of what depends on the record: Jane has a filing
        // code, state tax, both indicators, an account and a nine-digit ZIP. John has an EIN, a
        // five-digit ZIP and none of the others, so a value that slips from one return to the next
        // shows on him.
        WrittenPayee jane;
        jane.name = "JANE DOE";
        jane.account = "A-1";
        jane.nameControl = "DOE";
        jane.nonemployeeCents = 500000;
        jane.federalCents = 1234;
        jane.stateTaxCents = 15350;
        jane.cfsfCode = 6;
        jane.secondTinNotice = true;
        jane.directSales = true;
        WrittenPayee john;
        john.name = "JOHN ROE";
        john.tinType = "EIN";
        john.tin = "123456789";
        john.city = "AUSTIN";
        john.state = "TX";
        john.zip = "78701";
        john.nonemployeeCents = 70000;
        return {jane, john};
    }

    // Scripts one showing of the file dialog, with its title, folder and filter as they must be
    // asked for. No file stands for the user cancelling the dialog.
    void ExpectOpen(const std::optional<std::string>& file) {
        dialogs_.ExpectOpenFile("Locate the IRS Transmittal for Client \"ACME\"", folder_, "",
                                kTextImportOpenFilter, file);
    }
    void ExpectNoReturns(const std::string& file, const char* form) {
        dialogs_.ExpectMessageBox("File specification\r\r" + file + "\r\rdoes not contain any " + form +
                                      " returns for this filer.",
                                  "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    // Answers "RIRIDE Import Options": the counts it shows are kept; the
    // payment box unchecked unless `amounts`; Begin, or Cancel when
    // `begin` is false.
    // `person`, when given, is started as Begin is pressed.
    void AnswerOptions(bool amounts, bool begin = true, testing::RunWatch* person = nullptr) {
        qytest::AnswerNextModal([this, amounts, begin, person](QWidget* shown) {
            auto* dialog = dynamic_cast<TfmRIRIDE*>(shown);
            // A dialog of another kind is closed and reported, since leaving it open would keep
            // the import waiting in it and hang the test.
            if (dialog == nullptr) {
                ADD_FAILURE() << "no RIRIDE options";
                shown->close();
                return;
            }
            // The counts are read before the dialog is answered and kept for the test to compare
            // after Run. They are what the first pass over the file found, whether or not the
            // import then goes ahead.
            shownCounts_ = {dialog->ARecordCount(), dialog->BRecordCount()};
            // The box has to start out checked, as the single click on the next line would
            // otherwise check it instead of clearing it.
            EXPECT_TRUE(dialog->IncludeBox().isChecked());
            if (!amounts) QTest::mouseClick(&dialog->IncludeBox(), Qt::LeftButton);
            if (person != nullptr) person->Start();
            if (begin) QTest::mouseClick(&dialog->BeginButton(), Qt::LeftButton);
            else dialog->reject();
        });
    }

    // Turns the end of an import into a text: empty for a normal end, which includes a cancelled
    // dialog, "EAbort" for a silent abort, and "other: " with the message for an error. The clause
    // for the abort stands ahead of the general one so that the two stay apart.
    static std::string Run(TTaxChild& form) {
        try {
            ImportRirideFile(form);
            return "";
        } catch (const platform::EAbort&) {
            return "EAbort";
        } catch (const std::exception& error) {
            return std::string("other: ") + error.what();
        }
    }

    // Reads the names through a table object of its own instead of the window's, so the result is
    // what is stored and not what the window still holds. The tests expect the names in the order
    // the returns were added.
    static Texts StoredNames(std::string_view table = kNecTable) {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(std::string(table));
        returns.Open();
        Texts names;
        for (returns.First(); !returns.Eof(); returns.Next()) names.push_back(returns.FieldByName("Name1").AsString());
        returns.Close();
        return names;
    }

    static void GoTo(TTaxChild& form, const std::string& name) {
        // A failed fatal assertion leaves only this function. The calling test goes on with
        // whatever return is current, so the checks that follow a failed search say nothing.
        ASSERT_TRUE(form.GetDataSet().Locate("Name1", platform::Variant::FromString(name), {})) << name;
    }
    static std::string Text(TTaxChild& form, const char* field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }
    static int64_t Money(TTaxChild& form, const char* field) {
        return form.GetDataSet().FieldByName(field).AsCurrency();
    }
    static bool Flag(TTaxChild& form, const char* field) { return form.GetDataSet().FieldByName(field).AsBoolean(); }

    // After any end of an import, good or bad, the data set must not be left in an edit or insert,
    // and the importing mark must be cleared.
    static void ExpectWindowAtRest(TTaxChild& form) {
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_FALSE(form.Busy().Importing);
    }

    std::unique_ptr<TfmRIRIDE> riride_;
    std::string folder_;
    // Set by AnswerOptions when the options dialog is shown, and kept until it is shown again.
    RirideCounts shownCounts_;
};

TEST_F(RirideImportCommandTest, AFileTheWriterMadeComesBackFieldForField) {
    TTaxChild& form = OpenWindow();
    const std::string bytes = WriteNecFile(JaneAndJohn());
    // In the federal file the line end is part of the 750 characters, so the size divides evenly.
    // The flat-file test relies on this when it overwrites the last two characters of each record.
    ASSERT_EQ(bytes.size() % kRirideRecordLength, 0u);
    ExpectOpen(folder_ + "RIRIDE");
    AnswerOptions(true);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(shownCounts_, (RirideCounts{1, 2}));
    ExpectWindowAtRest(form);
    EXPECT_EQ(StoredNames(), (Texts{"JANE DOE", "JOHN ROE"}));
    EXPECT_EQ(program_.PrefRIRIDEDirectory, folder_);

    GoTo(form, "JANE DOE");
    // State1 is in no field of the record: it comes from the filing code 06 together with the
    // state tax. John, who has neither, must end up without one.
    const std::map<std::string, std::string> jane = {
        {"Id", "ACME"},      {"TINType", "SSN"},   {"TIN", "412345678"}, {"NameControl", "DOE"},
        {"Account", "A-1"},  {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"}, {"State", "CA"},
        {"Zip", "95814"},    {"ZipExt", "1234"},   {"Street3", ""},      {"CFSP", "CA"},
        {"State1", "CA"},
    };
    for (const auto& [field, value] : jane) EXPECT_EQ(Text(form, field.c_str()), value) << field;
    EXPECT_EQ(Money(form, "Nonemployee"), 50000000);
    EXPECT_EQ(Money(form, "Federal"), 123400);
    EXPECT_EQ(Money(form, "State1IncomeTax"), 1535000);
    // The record says nothing of Summary and Mag, nor of the void, corrected and printed marks
    // below; these are the values an imported return gets without being told.
    for (const char* field : {"SecondTINNotice", "DirectSalesIndicator", "Summary", "Mag"})
        EXPECT_TRUE(Flag(form, field)) << field;
    for (const char* field : {"Foreign", "Void", "CorrectedG", "CorrectedC", "Printed"})
        EXPECT_FALSE(Flag(form, field)) << field;
    EXPECT_EQ(Text(form, "RGuid").size(), 32u);

    GoTo(form, "JOHN ROE");
    EXPECT_EQ(Text(form, "TINType"), "EIN");
    EXPECT_EQ(Text(form, "TIN"), "123456789");
    EXPECT_EQ(Text(form, "City"), "AUSTIN");
    EXPECT_EQ(Text(form, "Zip"), "78701");
    EXPECT_EQ(Text(form, "CFSP"), "");
    EXPECT_EQ(Text(form, "State1"), "") << "no state tax: no State1";
    EXPECT_EQ(Money(form, "Nonemployee"), 7000000);
    EXPECT_FALSE(Flag(form, "SecondTINNotice"));
}

// A 1099-B file made by hand from the places of IRS Publication 1220:
// the indicators of 545 to 547 give their check boxes, the dates and the
// signed profit come in, and the combined filing code with state tax gives
// the state line.
TEST_F(RirideImportCommandTest, A1099BFileGivesItsIndicatorsDatesAndStateLine) {
    constexpr int kForm1099B = 8;
    TTaxChild& form = OpenWindow(kForm1099B);
    // SALE ONE fills every field that is checked. "2" at 545 sets Noncovered and BasisReported,
    // and "4" at 546 sets LongTerm and Ordinary. The amounts hang together: 10000.00 of proceeds
    // less 12500.50 of cost is the loss of 2500.50 written at 151. The identifier at 556 is padded
    // on the left and must come in without the blanks.
    const std::string file = SaveFile(
        "RIRIDE", Payer(kYear, kClientTin, "B") +
                      Payee("SALE ONE", {{545, "2"},
                                         {546, "4"},
                                         {547, "1"},
                                         {548, "20241231"},
                                         {556, "    037833100"},
                                         {569, "100 SH EXAMPLE CORP"},
                                         {608, "20210104"},
                                         {617, "A"},
                                         {619, "1"},
                                         {67, Amount(1000000)},
                                         {79, Amount(1250050)},
                                         {151, "-00000250050"},
                                         {723, Amount(1500)},
                                         {747, "06"}}) +
                      Payee("SALE TWO", {{545, "1"}, {546, "1"}, {547, "2"}}) +
                      Payee("SALE THREE", {{545, "X"}}) + Payee("SALE FOUR", {{545, " "}}));
    ExpectOpen(file);
    AnswerOptions(true);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(StoredNames("T00BACME"), (Texts{"SALE ONE", "SALE TWO", "SALE THREE", "SALE FOUR"}));
    ExpectWindowAtRest(form);

    GoTo(form, "SALE ONE");
    for (const char* set : {"Noncovered", "BasisReported", "LongTerm", "Ordinary", "Gp", "FATCA"})
        EXPECT_TRUE(Flag(form, set)) << set;
    // The marks that exclude one another are checked on both sides: "4" at 546 must leave
    // ShortTerm clear, and "1" at 547 sets Gp without Gplc. SALE TWO then has the opposite of
    // each.
    for (const char* clear : {"ShortTerm", "Gplc", "Collectibles", "QOF"}) EXPECT_FALSE(Flag(form, clear)) << clear;
    EXPECT_EQ(form.GetDataSet().FieldByName("Disposition").AsDateTime(), platform::EncodeDate(2024, 12, 31));
    EXPECT_EQ(form.GetDataSet().FieldByName("Acquisition").AsDateTime(), platform::EncodeDate(2021, 1, 4));
    EXPECT_EQ(Text(form, "Cusip"), "037833100");
    EXPECT_EQ(Text(form, "Description"), "100 SH EXAMPLE CORP");
    EXPECT_EQ(Text(form, "CB8949"), "A");
    EXPECT_EQ(Money(form, "Proceeds"), 100000000);
    EXPECT_EQ(Money(form, "Cost"), 125005000);
    EXPECT_EQ(Money(form, "Profit"), -25005000);
    // The state tax column is State1Tax on this form and State1IncomeTax on the 1099-NEC, though
    // both read from 723: the column comes from the form's own state line.
    EXPECT_EQ(Money(form, "State1Tax"), 150000);
    EXPECT_EQ(Text(form, "CFSP"), "CA");
    EXPECT_EQ(Text(form, "State1"), "CA");

    GoTo(form, "SALE TWO");
    EXPECT_TRUE(Flag(form, "Noncovered"));
    EXPECT_FALSE(Flag(form, "BasisReported"));
    EXPECT_TRUE(Flag(form, "ShortTerm"));
    EXPECT_FALSE(Flag(form, "Ordinary"));
    EXPECT_TRUE(Flag(form, "Gplc"));
    EXPECT_EQ(Text(form, "State1"), "") << "no state tax: no State1";

    // Any other character at 545 is a noncovered security without its
    // basis reported; a blank is neither.
    GoTo(form, "SALE THREE");
    EXPECT_TRUE(Flag(form, "Noncovered"));
    EXPECT_FALSE(Flag(form, "BasisReported"));
    GoTo(form, "SALE FOUR");
    EXPECT_FALSE(Flag(form, "Noncovered"));
    EXPECT_FALSE(Flag(form, "BasisReported"));
}

// A file of another form finds no 1099-B returns; a 1099-B record whose
// sale date is no date stops the import and none of the file's returns
// stays.
TEST_F(RirideImportCommandTest, A1099BImportRefusesAnotherFormsFileAndABadDate) {
    constexpr int kForm1099B = 8;
    TTaxChild& form = OpenWindow(kForm1099B);
    // Year and TIN are the client's, so the type of return at 26 is the one thing that keeps this
    // payer out.
    const std::string interest = SaveFile("INT", Payer(kYear, kClientTin, "6") + Payee("INTEREST"));
    ExpectOpen(interest);
    ExpectNoReturns(interest, "1099-B");
    EXPECT_EQ(Run(form), "EAbort");

    // The second date has month 13 and day 45. FIRST is sound and comes before it, so an import
    // that kept what it had done up to the error would leave FIRST in the table.
    const std::string bad = SaveFile("BAD", Payer(kYear, kClientTin, "B") + Payee("FIRST", {{548, "20240105"}}) +
                                                Payee("SECOND", {{548, "20241345"}}));
    ExpectOpen(bad);
    // The options are still shown, because counting the records does not look at their dates.
    AnswerOptions(true);
    EXPECT_NE(Run(form), "");
    EXPECT_EQ(StoredNames("T00BACME"), Texts{});
    ExpectWindowAtRest(form);
    // The table on disk is checked above and the window's own count here, as the window must not
    // go on showing returns that were taken back.
    EXPECT_EQ(form.RecordCount(), 0);
}

// The user's way in: File > Import > RIRIDE File... of the window.
TEST_F(RirideImportCommandTest, TheImportMenuItemRunsTheImport) {
    TTaxChild& form = OpenWindow();
    const std::string file = SaveFile("RIRIDE", WriteNecFile(JaneAndJohn()));
    ExpectOpen(file);
    AnswerOptions(true);
    // Called by hand because no menu is really opened; the item's enabled state is looked at after
    // it, as a user would find it.
    form.FileMenuOpened();
    QAction* item = form.Menus().File->findChild<QAction*>(QStringLiteral("muMainFileImportRIRIDE"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    item->trigger();
    // Lets anything the menu item put in the event queue run before the results are looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownCounts_, (RirideCounts{1, 2}));
    EXPECT_EQ(StoredNames(), (Texts{"JANE DOE", "JOHN ROE"}));
    ExpectWindowAtRest(form);
}

TEST_F(RirideImportCommandTest, AFileWithoutLineBreaksGivesTheSameReturns) {
    TTaxChild& form = OpenWindow();
    std::string flat = WriteNecFile(JaneAndJohn());
    // The first step lands on index 748, positions 749 and 750 of the first record, and each later
    // one 750 further. The check below that no line feed is left shows that every record was
    // reached.
    for (size_t at = kRirideRecordLength - 2; at < flat.size(); at += kRirideRecordLength) flat.replace(at, 2, "  ");
    ASSERT_EQ(flat.find('\n'), std::string::npos);
    const std::string file = SaveFile("RIRIDE.FLAT", flat);
    ExpectOpen(file);
    AnswerOptions(true);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(shownCounts_, (RirideCounts{1, 2}));
    EXPECT_EQ(StoredNames(), (Texts{"JANE DOE", "JOHN ROE"}));
    GoTo(form, "JANE DOE");
    EXPECT_EQ(Text(form, "State1"), "CA");
    EXPECT_EQ(Money(form, "Nonemployee"), 50000000);
}

// A state's file ends each 750-character record with a CR LF of its own;
// it reads back as the federal file does.
TEST_F(RirideImportCommandTest, AStateFileWithALineEndAfterEachRecordGivesTheSameReturns) {
    TTaxChild& form = OpenWindow();
    const std::string bytes = WriteNecFile(JaneAndJohn(), "NJ");
    // Each record takes 752 bytes here, its own 750 and a line end outside them. This is the case
    // where a record is already full when its CR LF arrives.
    ASSERT_EQ(bytes.size() % (kRirideRecordLength + 2), 0u);
    ASSERT_EQ(bytes.substr(kRirideRecordLength, 2), "\r\n");
    const std::string file = SaveFile("NJ.STATE", bytes);
    ExpectOpen(file);
    AnswerOptions(true);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(shownCounts_, (RirideCounts{1, 2}));
    ExpectWindowAtRest(form);
    EXPECT_EQ(StoredNames(), (Texts{"JANE DOE", "JOHN ROE"}));
    GoTo(form, "JANE DOE");
    EXPECT_EQ(Text(form, "TIN"), "412345678");
    EXPECT_EQ(Text(form, "Account"), "A-1");
    EXPECT_EQ(Text(form, "Zip"), "95814");
    EXPECT_EQ(Money(form, "Nonemployee"), 50000000);
    EXPECT_EQ(Money(form, "Federal"), 123400);
    GoTo(form, "JOHN ROE");
    EXPECT_EQ(Text(form, "TIN"), "123456789");
    EXPECT_EQ(Money(form, "Nonemployee"), 7000000);
}

// The client's payer of the prior and of the current year, each with three
// payees, around another client's payer whose payees stay out.
TEST_F(RirideImportCommandTest, EveryMatchingPayerOfTheFileContributesItsPayees) {
    TTaxChild& form = OpenWindow();
    // Built to the same 750 characters as the others: one letter, 747 blanks and the line end. The
    // closing C record adds up the same way with 9 and 739 characters, while the last record is a
    // short line.
    std::string bytes = "T" + std::string(747, ' ') + "\r\n";
    bytes += Payer(kPriorYear) + Payee("P1") + Payee("P2") + Payee("P3");
    bytes += Payer(kYear, "111222333") + Payee("OTHER1") + Payee("OTHER2");
    bytes += Payer() + Payee("C1") + Payee("C2") + Payee("C3");
    bytes += "C00000003" + std::string(739, ' ') + "\r\nF\r\n";
    const std::string file = SaveFile("TWOYEARS", bytes);
    ExpectOpen(file);
    AnswerOptions(true);
    EXPECT_EQ(Run(form), "");
    // The two payers are the client's own of both years. The one between them is in neither count,
    // and it must also stop the first payer's group, or OTHER1 and OTHER2 would be taken for the
    // client's.
    EXPECT_EQ(shownCounts_, (RirideCounts{2, 6}));
    EXPECT_EQ(StoredNames(), (Texts{"P1", "P2", "P3", "C1", "C2", "C3"}));
}

TEST_F(RirideImportCommandTest, FilesWithoutTheWindowsReturnsAreRefusedAndWriteNothing) {
    TTaxChild& misc = OpenWindow(testing::kFormMISC);
    const std::string nec = SaveFile("RIRIDE", WriteNecFile(JaneAndJohn()));
    ExpectOpen(nec);
    ExpectNoReturns(nec, "1099-MISC");
    EXPECT_EQ(Run(misc), "EAbort");
    EXPECT_TRUE(StoredNames(kMiscTable).empty());
    ExpectWindowAtRest(misc);
    // Checked here as well as at the end, so that a dialog missed in this part is not put down to
    // the cases below.
    EXPECT_NO_THROW(dialogs_.Verify());

    // Opens a second form for the same client; OpenWindow would start the whole program again.
    TTaxChild* necWindow = Open(testing::kFormNEC);
    ASSERT_NE(necWindow, nullptr);
    // In the third case the client's payer does count, but with no payees, since JANE follows
    // another client's payer. A payer alone is not enough to go on to the options.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"an older year", Payer(kOlderYear) + Payee("JANE")},
        {"another client", Payer(kYear, "111222333") + Payee("JANE")},
        {"a payer without payees", Payer() + Payer(kYear, "111222333") + Payee("JANE")},
        {"only short records", "A2024\r\nB2024\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = SaveFile("CASE", c.bytes);
        ExpectOpen(file);
        ExpectNoReturns(file, "1099-NEC");
        EXPECT_EQ(Run(*necWindow), "EAbort");
        EXPECT_TRUE(StoredNames().empty());
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

TEST_F(RirideImportCommandTest, CancelledDialogsEndWithoutAWord) {
    TTaxChild& form = OpenWindow();
    const std::string file = SaveFile("RIRIDE", WriteNecFile(JaneAndJohn()));
    // Cancelling the file dialog ends the import before the options, so no answer to them is
    // scripted for this run. Either cancel is a normal end and gives an empty text, unlike the
    // refusals, which end in an abort.
    ExpectOpen(std::nullopt);
    EXPECT_EQ(Run(form), "");
    ExpectOpen(file);
    AnswerOptions(true, false);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(shownCounts_, (RirideCounts{1, 2}));
    EXPECT_TRUE(StoredNames().empty());
    ExpectWindowAtRest(form);
}

// Before a first import the remembered folder is the stored default, which
// is no folder here: the file dialog opens in the folder the e-file runs
// write the RIRIDE file to, not wherever the last file dialog was.
TEST_F(RirideImportCommandTest, TheFileDialogOpensInTheEFileFolderBeforeAFirstImport) {
    TTaxChild& form = OpenWindow();
    program_.IrsFolder = folder_;
    // Three ways for the remembered folder to be unusable: the stored default, nothing at all, and
    // a folder that is not there. The dialog is cancelled each time, so no import changes the
    // setting between rounds.
    for (const std::string& remembered : {std::string("C:\\"), std::string(), AppFolder() + "/GONE/"}) {
        SCOPED_TRACE(remembered);
        program_.PrefRIRIDEDirectory = remembered;
        dialogs_.ExpectOpenFile("Locate the IRS Transmittal for Client \"ACME\"", program_.IrsFolder, "",
                                kTextImportOpenFilter, std::nullopt);
        EXPECT_EQ(Run(form), "");
        // An expectation left over would mean that the dialog was not shown, which the empty
        // result of a cancelled run would not tell.
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    }
}

// Without "Include payment amount information": no amount, no state; the
// indicators are read, but 1099-MISC's direct-sales one only comes with
// the amounts.
class RirideWithoutAmountsTest : public RirideImportCommandTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(RirideWithoutAmountsTest, TheAmountsStayZero) {
    const bool nec = GetParam() == testing::kFormNEC;
    TTaxChild& form = OpenWindow(GetParam());
    // The record holds amounts, state tax, a filing code and a state, so everything that stays
    // empty below was left out on purpose. Position 547 is marked for both forms but only sets the
    // flag on the 1099-NEC.
    const std::string file = SaveFile(
        "NOAMOUNT", Payer(kYear, kClientTin, nec ? "NE" : "A") +
                        Payee("JANE", {{55, Amount(100)}, {91, Amount(200)}, {544, "2"}, {547, "1"}, {548, "1"},
                                       {723, Amount(300)}, {747, "06"}, {488, "NV"}}));
    ExpectOpen(file);
    AnswerOptions(false);
    EXPECT_EQ(Run(form), "");
    form.GetDataSet().First();
    EXPECT_EQ(Text(form, "Name1"), "JANE");
    for (const char* field : {nec ? "Nonemployee" : "Rents", "Federal", "State1IncomeTax"})
        EXPECT_EQ(Money(form, field), 0) << field;
    EXPECT_TRUE(Flag(form, "SecondTINNotice"));
    EXPECT_EQ(Flag(form, "DirectSalesIndicator"), nec);
    if (!nec) {
        EXPECT_TRUE(Flag(form, "FATCA"));
    }
    // The filing code does not belong to the amounts and is still read. State1 needs the state
    // tax, which was left out, so it stays empty although both the code and the state NV are
    // there.
    EXPECT_EQ(Text(form, "CFSP"), "CA");
    EXPECT_EQ(Text(form, "State1"), "");
}

INSTANTIATE_TEST_SUITE_P(NecAndMisc, RirideWithoutAmountsTest,
                         ::testing::Values(testing::kFormNEC, testing::kFormMISC));

// The returns an import adds draw their TIN-matching ids past the ids on
// file and past those given earlier in the same import, whether the client
// files normally or files corrections; neither correction indicator is set
// on them. The window's draws come from a script that meets each clash.
class RirideImportIdsTest : public RirideImportCommandTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RirideImportIdsTest, EachReturnGetsAnIdNoOtherReturnHolds) {
    const bool correctionClient = GetParam();
    TTaxChild& form = OpenWindow();
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("CorrectedReturns").SetAsBoolean(correctionClient);
    client.Post();
    // The two ids are put straight into the stored table, behind the window's back, so the window
    // has to be refreshed before it can know of them.
    testing::InsertStoredReturns(kNecTable, testing::kClient,
                                 {{{"TINType", "EIN"}, {"TIN", "111111111"}, {"Name1", "ON FILE"}, {"BulkTinId", "1001"}},
                                  {{"TINType", "EIN"}, {"TIN", "222222222"}, {"Name1", "ALSO ON FILE"},
                                   {"BulkTinId", "1002"}}});
    form.ReturnTable().Refresh();
    // The ids drawn, in turn (a draw of n gives the id n + 1).
    std::deque<uint64_t> draws;
    // Nine draws in all. THIRD uses four: 1004 is SECOND's and 1003 is FIRST's, both given in this
    // run, 1002 is on file, and 1005 is free. An id that were only compared with the table or only
    // with the run would be accepted too early and leave draws over.
    for (const int32_t id : {
             1001, 1002, 1003,       // FIRST: both ids on file met first
             1003, 1004,             // SECOND: FIRST's id met first
             1004, 1002, 1003, 1005, // THIRD: ids of both kinds met first
         })
        draws.push_back(static_cast<uint64_t>(id - 1));
    // Running out of draws is reported as a failure, and 0 is then returned because the caller
    // needs some number.
    form.Entry().Source = [&draws]() -> uint64_t {
        if (draws.empty()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0;
        }
        const uint64_t next = draws.front();
        draws.pop_front();
        return next;
    };
    const std::string file = SaveFile("IDS", Payer() + Payee("FIRST") + Payee("SECOND") + Payee("THIRD"));
    ExpectOpen(file);
    AnswerOptions(true);
    EXPECT_EQ(Run(form), "");
    // The source refers to a local variable of this test, so it is taken away before that variable
    // goes.
    form.Entry().Source = nullptr;
    EXPECT_TRUE(draws.empty()) << draws.size() << " draws left";
    const std::map<std::string, int32_t> expected = {
        {"ON FILE", 1001}, {"ALSO ON FILE", 1002}, {"FIRST", 1003}, {"SECOND", 1004}, {"THIRD", 1005}};
    for (const auto& [name, id] : expected) {
        SCOPED_TRACE(name);
        GoTo(form, name);
        EXPECT_EQ(form.GetDataSet().FieldByName("BulkTinId").AsInteger(), id);
        if (name.find("ON FILE") != std::string::npos) continue;
        EXPECT_FALSE(Flag(form, "CorrectedG"));
        EXPECT_FALSE(Flag(form, "CorrectedC"));
    }
    ExpectWindowAtRest(form);
}

INSTANTIATE_TEST_SUITE_P(NormalAndCorrectionClient, RirideImportIdsTest, ::testing::Bool());

TEST_F(RirideImportCommandTest, StateTaxWithoutACombinedFilingCodeTakesThePayeesState) {
    TTaxChild& form = OpenWindow();
    // The two payees are mirror images: NEVADA has tax but no filing code and falls back on the
    // state in the address, and NO TAX has a code and an address but no tax, which leaves the
    // state line empty.
    const std::string file =
        SaveFile("STATE", Payer() + Payee("NEVADA", {{488, "NV"}, {723, Amount(300)}}) +
                              Payee("NO TAX", {{488, "NV"}, {747, "06"}}));
    ExpectOpen(file);
    AnswerOptions(true);
    EXPECT_EQ(Run(form), "");
    GoTo(form, "NEVADA");
    EXPECT_EQ(Text(form, "State1"), "NV");
    EXPECT_EQ(Money(form, "State1IncomeTax"), 30000);
    GoTo(form, "NO TAX");
    EXPECT_EQ(Text(form, "CFSP"), "CA");
    EXPECT_EQ(Text(form, "State1"), "");
}

// The window remembers the address of the last return for the next one
// typed; an imported return takes only what its record says.
TEST_F(RirideImportCommandTest, AForeignPayeeTakesNoRememberedAddress) {
    TTaxChild& form = OpenWindow();
    program_.PrefRepeatCSZ = true;
    // By TIN, ON FILE comes second. The test makes it current, so a window that merely went back
    // to the first return after the import would be caught.
    testing::InsertStoredReturns(kNecTable, testing::kClient,
                                 {{{"TINType", "SSN"}, {"TIN", "000000001"}, {"Name1", "FIRST ON FILE"}},
                                  {{"TINType", "EIN"}, {"TIN", "111111111"}, {"Name1", "ON FILE"},
                                   {"City", "FRESNO"}, {"State", "CA"}, {"Zip", "93701"}, {"ZipExt", "1111"},
                                   {"Street3", "OLD FOREIGN LINE"}}});
    form.ReturnTable().Refresh();
    form.ReturnTable().SetIndexName("IX_TIN");
    GoTo(form, "ON FILE");
    // Remembers an address with each part filled, the foreign line included. Any of these values
    // turning up on an imported return shows that the import went through the defaults meant for
    // typing.
    form.RememberAddressDefaults();
    const std::string file =
        SaveFile("FOREIGN", Payer() + Payee("PIERRE", {{11, "3"}, {287, "1"}, {448, "12 RUE X PARIS FRANCE"}}) +
                                Payee("DOMESTIC", {{448, "RENO"}, {488, "NV"}}));
    ExpectOpen(file);
    AnswerOptions(true);
    EXPECT_EQ(Run(form), "");
    EXPECT_EQ(Text(form, "Name1"), "ON FILE") << "the return current before is current again";
    EXPECT_EQ(form.ReturnTable().GetIndexName(), "IX_TIN");
    GoTo(form, "PIERRE");
    EXPECT_TRUE(Flag(form, "Foreign"));
    EXPECT_EQ(Text(form, "Street3"), "12 RUE X PARIS FRANCE");
    for (const char* field : {"City", "State", "Zip", "ZipExt"}) EXPECT_EQ(Text(form, field), "") << field;
    EXPECT_EQ(Text(form, "TINType"), "SSN") << "an unknown TIN type keeps the start value";
    GoTo(form, "DOMESTIC");
    // The domestic record has a city and a state but no ZIP, so 93701 must not fill the gap.
    EXPECT_EQ(Text(form, "City"), "RENO");
    EXPECT_EQ(Text(form, "Street3"), "");
    EXPECT_EQ(Text(form, "Zip"), "");
}

// A return the table refuses in the middle of the run: none of the run's
// returns stays.
TEST_F(RirideImportCommandTest, AFailureInTheImportPassLeavesTheTableAsBefore) {
    TTaxChild& form = OpenWindow();
    testing::InsertStoredReturns(kNecTable, testing::kClient, {{{"TINType", "EIN"}, {"TIN", "111111111"},
                                                                {"Name1", "ON FILE"}}});
    form.ReturnTable().Refresh();
    platform::TDataSet& returns = form.GetDataSet();
    // The window's own handler is kept and called after the test's check, so the other returns go
    // through the same steps as they do without the test.
    auto beforePost = returns.BeforePost;
    returns.BeforePost = [beforePost](platform::TDataSet& dataSet) {
        if (dataSet.FieldByName("Name1").AsString() == "REFUSED") throw platform::Exception("Record refused");
        if (beforePost) beforePost(dataSet);
    };
    // FIRST and SECOND are posted before the refusal, so they have to be taken back, and LAST must
    // not be tried after it.
    const std::string file = SaveFile("FAIL", Payer() + Payee("FIRST") + Payee("SECOND") + Payee("REFUSED") +
                                                  Payee("LAST"));
    ExpectOpen(file);
    AnswerOptions(true);
    EXPECT_EQ(Run(form), "other: Record refused");
    EXPECT_EQ(StoredNames(), (Texts{"ON FILE"}));
    ExpectWindowAtRest(form);
    EXPECT_EQ(form.RecordCount(), 1);
    // The return that was current before the import is current again, so the window is not left on
    // a record that no longer exists.
    EXPECT_EQ(Text(form, "Name1"), "ON FILE");
}

// A value a box of the window would not take when typed (the 1099-LTC
// insured's TIN read as letters from 548-556) stops the import at its
// payee record, naming the record, the box and what the box takes; none of
// the file is stored, the return on file kept.
TEST_F(RirideImportCommandTest, AValueABoxWouldNotTakeStopsTheImportAndStoresNothing) {
    TTaxChild& form = OpenWindow(15);
    testing::InsertStoredReturns("T00TACME", testing::kClient,
                                 {{{"TINType", "EIN"}, {"TIN", "111111111"}, {"Name1", "ON FILE"}}});
    form.ReturnTable().Refresh();
    // FIRST has nine digits in the box and would be accepted. The field of the second payee is
    // nine characters wide with a blank at the end, which the message shows without the blank.
    const std::string file = SaveFile("LTC", Payer(kYear, kClientTin, "T") +
                                                 Payee("FIRST", {{547, "1"}, {548, "512345678"}}) +
                                                 Payee("LETTERS", {{547, "2"}, {548, "V0INSTIN "}}));
    ExpectOpen(file);
    AnswerOptions(true);
    // The number counts the payees and not the records of the file: LETTERS is the third record,
    // after the payer and FIRST, but payee record 2.
    EXPECT_EQ(Run(form), "other: Payee record 2: box \"INSURED'S TIN\" takes 9 digits, not \"V0INSTIN\"; nothing "
                         "was imported");
    EXPECT_EQ(StoredNames("T00TACME"), (Texts{"ON FILE"}));
    ExpectWindowAtRest(form);
    EXPECT_EQ(form.RecordCount(), 1);
}

// The 1099-Q and 1099-SA windows read their files all or nothing as well:
// a return refused at its post after others were stored leaves none of
// the file, the returns on file kept; the file whole, each payee arrives.
class QSaRirideImportTest : public RirideImportCommandTest {
protected:
    // Runs two imports on one window, first a file whose second payee is refused and then the same
    // file without it. The second run shows that the first left nothing behind that would disturb
    // the next import. The type, the table and the fields must all belong to the form index given.
    void ExpectAllOrNothing(int formIndex, const std::string& type, const std::string& table,
                            const Positions& fields) {
        TTaxChild& form = OpenWindow(formIndex);
        testing::InsertStoredReturns(table, testing::kClient,
                                     {{{"TINType", "EIN"}, {"TIN", "111111111"}, {"Name1", "ON FILE"}}});
        form.ReturnTable().Refresh();
        platform::TDataSet& returns = form.GetDataSet();
        auto beforePost = returns.BeforePost;
        returns.BeforePost = [beforePost](platform::TDataSet& dataSet) {
            if (dataSet.FieldByName("Name1").AsString() == "REFUSED") throw platform::Exception("Record refused");
            if (beforePost) beforePost(dataSet);
        };
        const std::string payer = Payer(kYear, kClientTin, type);
        const std::string refused =
            SaveFile("FAIL", payer + Payee("FIRST", fields) + Payee("REFUSED", fields) + Payee("LAST", fields));
        ExpectOpen(refused);
        AnswerOptions(true);
        EXPECT_EQ(Run(form), "other: Record refused");
        EXPECT_EQ(StoredNames(table), (Texts{"ON FILE"}));
        ExpectWindowAtRest(form);
        EXPECT_EQ(form.RecordCount(), 1);

        // The refusing handler is still in place, but no payee here has the name it looks for.
        const std::string whole = SaveFile("WHOLE", payer + Payee("FIRST", fields) + Payee("LAST", fields));
        ExpectOpen(whole);
        AnswerOptions(true);
        EXPECT_EQ(Run(form), "");
        EXPECT_EQ(StoredNames(table), (Texts{"ON FILE", "FIRST", "LAST"}));
        ExpectWindowAtRest(form);
    }
};

TEST_F(QSaRirideImportTest, TheQWindowKeepsNoneOfAFileWhoseReturnIsRefused) {
    ExpectAllOrNothing(12, "Q", "T00QACME", {{55, Amount(100000)}, {548, "3"}});
}

TEST_F(QSaRirideImportTest, TheSaWindowKeepsNoneOfAFileWhoseReturnIsRefused) {
    ExpectAllOrNothing(16, "M", "T00MACME", {{55, Amount(50000)}, {545, "1"}, {548, "1"}});
}

// Cancel in the import's progress window once FIRST is posted: the import
// stores none of the file's returns, and the window is at rest.
TEST_F(RirideImportCommandTest, CancelInTheImportPassStoresNoneOfTheFile) {
    TTaxChild& form = OpenWindow();
    testing::InsertStoredReturns(kNecTable, testing::kClient, {{{"TINType", "EIN"}, {"TIN", "111111111"},
                                                                {"Name1", "ON FILE"}}});
    form.ReturnTable().Refresh();
    const std::string file = SaveFile("CANCEL", Payer() + Payee("FIRST") + Payee("SECOND") + Payee("THIRD"));
    ExpectOpen(file);
    // Finds the progress window by its object name among the program's visible top-level windows
    // and gives null when there is none, which is also how the end of the test sees that it has
    // gone. The cast on the last return keeps both returns of one type, as the lambda's result
    // type needs.
    const auto progressWindow = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("LongOperation") && top->isVisible()) return top;
        return static_cast<QWidget*>(nullptr);
    };
    bool cancelled = false;
    // The first function tells the watch when to begin, and the second is called with the number
    // of the pass and answers true to go on watching. Nothing else runs beside the import, so the
    // cancel has to be pressed from within it.
    testing::RunWatch person([&] { return progressWindow() != nullptr; }, [&](int passes) {
        // The first pass shows the window; the next follows FIRST's post.
        if (passes < 2) return true;
        auto* cancel = progressWindow()->findChild<QPushButton*>(QStringLiteral("bCancel"));
        // Without the button the watch stops and the mark stays false, so the check after the run
        // fails with its own message.
        if (cancel == nullptr) return false;
        qytest::PersonClick(*cancel);
        cancelled = true;
        return false;
    });
    AnswerOptions(true, true, &person);
    // A cancel in the middle of the import ends as an abort, while cancelling one of the dialogs
    // before it ends normally.
    EXPECT_EQ(Run(form), "EAbort");
    EXPECT_TRUE(cancelled) << "the import showed no progress window to cancel";
    EXPECT_EQ(StoredNames(), (Texts{"ON FILE"}));
    ExpectWindowAtRest(form);
    EXPECT_EQ(form.RecordCount(), 1);
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(RirideImportCommandTest, AFileThatCannotBeOpenedChangesNothing) {
    TTaxChild& form = OpenWindow();
    // The file is named but not made. No answer to the options is scripted, as the import must
    // fail before it shows them.
    ExpectOpen(folder_ + "MISSING");
    // Only the kind of ending is checked, as the wording of the error is not fixed here.
    EXPECT_NE(Run(form).find("other: "), std::string::npos);
    EXPECT_TRUE(StoredNames().empty());
    ExpectWindowAtRest(form);
}

} // namespace
} // namespace riride_import_test
} // namespace formkit
