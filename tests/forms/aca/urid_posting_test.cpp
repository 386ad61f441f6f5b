// Posting the unique record IDs of an XREF file into the 1095 returns, on a
// real year database: a table of (XREF lines, returns -> rows changed,
// warnings) for both forms (a TIN with dashes matches its nine digits, a
// 1095-B line without TIN matches by birth date and names, several matches
// or none are warned once and not posted, only matched returns lose Mag and
// get Printed); the checks that refuse a file before anything changes; and
// a failure in the middle that leaves every return as it was.
#include "forms/aca/urid_posting.h"

#include "datamodel/data_module.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "tests/forms/aca/aca_dialog_fixture.h"

#include <QDialog>

#include <stdexcept>
#include <string>
#include <vector>

namespace forms::aca::testing {
namespace {

constexpr const char* kReceipt = "1094C-24-00012345";

std::string Urid(int record) { return std::string(kReceipt) + "|1|" + std::to_string(record); }

struct PostingReturn {
    std::string Tin;
    std::string First, Middle, Last, Suffix;
    int BirthYear = 0; // 0: no birth date
};

// A return after the posting: its unique record ID and indicators.
struct PostedState {
    std::string Urid;
    bool Mag = true;
    bool Printed = false;
    bool operator==(const PostedState&) const = default;
};

struct PostingCase {
    const char* name;
    char form;
    std::vector<PostingReturn> returns;
    std::vector<std::string> lines; // data lines; the header goes first
    std::vector<std::string> posted; // per return: the ID stored, "" unchanged
    std::vector<std::string> warnings;
};

const std::string kHeaderC = "\"Unique Record ID\",SSN,First,M,Last,Suffix";
const std::string kHeaderB = "\"Unique Record ID\",SSN,DOB,First,M,Last,Suffix";

const std::vector<PostingReturn> kEmployees = {
    {"412345678", "JANE", "", "DOE", ""},
    {"512345678", "JOHN", "", "SMITH", "JR"},
    {"612345678", "ANN", "", "LEE", ""},
    {"612345678", "ANN", "", "LEE", ""},
    {"712345678", "TOM", "", "KIM", ""},
};

const std::vector<PostingCase>& PostingCases() {
    static const std::vector<PostingCase> cases = {
        {"a TIN with dashes matches its digits; others stay as they were",
         'C', kEmployees,
         {Urid(1) + ",412-34-5678,JANE,,DOE,"},
         {Urid(1), "", "", "", ""},
         {}},
        {"error columns are ignored; a later line for the return wins",
         'C', kEmployees,
         {Urid(2) + ",512-34-5678,JOHN,,SMITH,JR,\"AIRSH100 [2]\",1", Urid(7) + ",512345678,JOHN,,SMITH,JR,X,2"},
         {"", Urid(7), "", "", ""},
         {}},
        {"two matching returns: warned once, neither posted",
         'C', kEmployees,
         {Urid(3) + ",612-34-5678,ANN,,LEE,,E1,1", Urid(3) + ",612-34-5678,ANN,,LEE,,E2,2",
          Urid(1) + ",412345678,JANE,,DOE,"},
         {Urid(1), "", "", "", ""},
         {Urid(3) + ": Not Posted. Found 2 matching recipients."}},
        {"no matching return, and a 1095-C line without TIN",
         'C', kEmployees,
         {Urid(8) + ",999-99-9999,NOBODY,,HERE,", Urid(9) + ",,TOM,,KIM,", Urid(8) + ",999999999,NOBODY,,HERE,"},
         {"", "", "", "", ""},
         {Urid(8) + ": Not Posted. Failed to find a matching recipient.",
          Urid(9) + ": Not Posted. Failed to find a matching recipient."}},
        {"1095-B without TIN matches by birth date and upper-cased names",
         'B',
         {{"", "Mary", "", "Roe", "", 1980}, {"", "PAT", "Q", "ROE", "", 1990}, {"", "PAT", "Q", "ROE", "", 1990},
          {"812345678", "SAM", "", "ROE", "", 1970}},
         {Urid(1) + ",,1980-01-02,mary,,roe,", Urid(2) + ",,1990-01-02,PAT,Q,ROE,",
          Urid(4) + ",812-34-5678,1970-01-02,SAM,,ROE,", Urid(5) + ",,1981-01-02,MARY,,ROE,"},
         {Urid(1), "", "", Urid(4)},
         {Urid(2) + ": Not Posted. Found 2 matching recipients.",
          Urid(5) + ": Not Posted. Failed to find a matching recipient."}},
    };
    return cases;
}

class UridPostingTest : public AcaDialogTest<QDialog> {
protected:
    std::unique_ptr<QDialog> MakeDialog(shell::TqlMain&) override { return nullptr; }

    // The return table of `form` for a client of its own, with `returns`
    // (each marked for e-file, not printed); its name.
    std::string MakeReturns(char form, const std::string& client, const std::vector<PostingReturn>& returns) {
        const std::string prefix = std::string("T5") + form + "M";
        if (!dm_->EnsureFormTable(prefix, client)) throw std::logic_error("no table");
        const std::string name = prefix + client;
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(name);
        table.Open();
        for (const PostingReturn& r : returns) {
            table.Append();
            table.FieldByName("TIN").SetAsString(r.Tin);
            table.FieldByName("FirstName").SetAsString(r.First);
            table.FieldByName("MiddleInitial").SetAsString(r.Middle);
            table.FieldByName("LastName").SetAsString(r.Last);
            table.FieldByName("Suffix").SetAsString(r.Suffix);
            if (r.BirthYear != 0) table.FieldByName("BirthDate").SetAsDateTime(platform::EncodeDate(r.BirthYear, 1, 2));
            table.FieldByName("Mag").SetAsBoolean(true);
            table.FieldByName("Printed").SetAsBoolean(false);
            table.Post();
        }
        table.Close();
        return name;
    }

    static std::vector<PostedState> States(const std::string& table) {
        zod::TZODQuery query;
        query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        query.SetSQL("SELECT CORRECTEDRECORDID, MAG, PRINTED FROM " + table + " ORDER BY COUNTER");
        query.Open();
        std::vector<PostedState> states;
        for (query.First(); !query.Eof(); query.Next()) {
            const platform::TField& urid = query.FieldByName("CORRECTEDRECORDID");
            states.push_back({urid.IsNull() ? "" : platform::TrimStr(urid.AsString()),
                              query.FieldByName("MAG").AsBoolean(), query.FieldByName("PRINTED").AsBoolean()});
        }
        return states;
    }
};

TEST_F(UridPostingTest, PostsOnlyTheReturnsOneLineMatches) {
    int client = 0;
    for (const PostingCase& c : PostingCases()) {
        const std::string table = MakeReturns(c.form, "P" + std::to_string(++client), c.returns);
        std::vector<std::string> lines = {c.form == 'B' ? kHeaderB : kHeaderC};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const UridPostingResult result = PostUniqueRecordIds(*dm_, table, c.form, lines);
        std::vector<PostedState> expected;
        int32_t posted = 0;
        for (const std::string& urid : c.posted) {
            expected.push_back(urid.empty() ? PostedState{} : PostedState{urid, false, true});
            if (!urid.empty()) ++posted;
        }
        const std::vector<PostedState> states = States(table);
        ASSERT_EQ(states.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(states[i].Urid, expected[i].Urid) << c.name << " return " << i + 1;
            EXPECT_EQ(states[i].Mag, expected[i].Mag) << c.name << " return " << i + 1;
            EXPECT_EQ(states[i].Printed, expected[i].Printed) << c.name << " return " << i + 1;
        }
        EXPECT_EQ(result.Warnings, c.warnings) << c.name;
        EXPECT_LE(result.Posted, static_cast<int32_t>(c.lines.size())) << c.name;
        if (posted > 0) {
            EXPECT_GE(result.Posted, posted) << c.name;
        }
    }
}

TEST_F(UridPostingTest, AFailureInTheMiddleLeavesEveryReturnAsItWas) {
    const std::string table = MakeReturns('C', "F1", kEmployees);
    const std::vector<std::string> lines = {kHeaderC, Urid(1) + ",412345678,JANE,,DOE,",
                                            Urid(2) + ",512345678,JOHN,,SMITH,JR", Urid(5) + ",712345678,TOM,,KIM,"};
    const auto failAtThird = [](int32_t line) {
        if (line == 3) throw platform::Exception("interrupted");
    };
    EXPECT_THROW(PostUniqueRecordIds(*dm_, table, 'C', lines, failAtThird), platform::Exception);
    for (const PostedState& state : States(table)) EXPECT_EQ(state, PostedState{});
    // The same file posts whole afterwards.
    EXPECT_EQ(PostUniqueRecordIds(*dm_, table, 'C', lines).Posted, 3);
    EXPECT_EQ(States(table)[4], (PostedState{Urid(5), false, true}));
}

TEST_F(UridPostingTest, ChecksRefuseTheFileBeforeAnyChange) {
    struct CheckCase {
        char form;
        std::vector<std::string> lines;
        std::string error;
    };
    const std::string path = "/data/AIR/1094C-24-00012345.csv";
    const std::vector<CheckCase> cases = {
        {'C', {}, path + "\r\n\r\nInvalid Format."},
        {'C', {kHeaderC}, path + "\r\n\r\nInvalid Format."},
        {'C',
         {kHeaderC, Urid(1) + ",412345678,JANE,,DOE,", "1094C-24-99999999|1|2,512345678,JOHN,,SMITH,JR"},
         "XREF File = 1094C-24-00012345.csv\r\n\r\nReceipt ID (1094C-24-00012345) not found on record 2"},
        {'C', {kHeaderC, Urid(1) + ",412345678,JANE,,DOE"},
         "XREF File = 1094C-24-00012345.csv\r\n\r\nBad column count record 1"},
        {'B', {kHeaderB, Urid(1) + ",412345678,JANE,,DOE,"},
         "XREF File = 1094C-24-00012345.csv\r\n\r\nBad column count record 1"},
    };
    for (const CheckCase& c : cases) {
        std::string shown = c.error;
        if (shown.back() != '.') shown += '.';
        ExpectError(shown);
        EXPECT_THROW(CheckXrefForPosting(dialogs_, path, kReceipt, c.form, c.lines), platform::EAbort) << c.error;
        dialogs_.Verify();
    }
    // Eight fields of a 1095-C file with errors, and seven of a 1095-B, pass.
    CheckXrefForPosting(dialogs_, path, kReceipt, 'C', std::vector<std::string>{kHeaderC, Urid(1) + ",1,A,,B,,E,1"});
    CheckXrefForPosting(dialogs_, path, kReceipt, 'B', std::vector<std::string>{kHeaderB, Urid(1) + ",1,,A,,B,"});
    dialogs_.Verify();
}

} // namespace
} // namespace forms::aca::testing
