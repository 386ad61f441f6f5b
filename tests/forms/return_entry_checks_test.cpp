// The checks before a return's post as pure functions: tables of records
// and window contexts against the first check that fails, its message,
// caption and the control that takes the focus, for 1099-NEC and for a
// made-up form that requires other texts; which work the busy flags skip;
// the duplicate-TIN condition; the TIN-match key; the stored delivery
// point; the TaxpayerID display and the range of the TIN-matching ids; and
// the address defaults a posted return leaves for the next.
#include "formkit/description/form_description.h"
#include "formkit/description/return_entry_checks.h"
#include "formkit/window/tax_child_entry.h"
#include "forms/catalog/program_form_catalog.h"
#include "tests/formkit/map_return_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace formkit::testing {
namespace {

// Takes form type 1 from the program's own catalogue, so the tables below follow its real required
// texts. The lookup is dereferenced unchecked, so type 1 has to stay in the catalogue.
const FormDescription& ChecksNec() { return *forms::ProgramFormCatalog().ByType(1); }

// Both readers hold the record by reference, so it must outlive the view. A temporary such as
// ChecksWith(...) works inside one call, because it lives until the end of that full expression; a
// view kept in a variable would be left dangling.
EntryRecordView ChecksViewOf(const ReturnValues& values) {
    return {[&values](std::string_view field) {
                const auto found = values.find(field);
                // A field missing from the record reads as empty text, so a blank entry and an
                // absent one look the same to the checks.
                return found != values.end() ? found->second : std::string();
            },
            [&values](std::string_view field) {
                const auto found = values.find(field);
                // Only the exact text "True" sets a flag. A missing field, an empty one or "true"
                // reads as not set.
                return found != values.end() && found->second == "True";
            }};
}

// Jane's return as the acceptance enters it.
ReturnValues ChecksJane() {
    // Holds neither Foreign nor CorrectedG nor CorrectedC, so she counts as domestic and
    // uncorrected until a case adds the flag.
    return {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"},  {"Street", "1 MAIN ST"},
            {"City", "SACRAMENTO"}, {"State", "CA"},   {"Zip", "95814"},       {"ZipExt", "1234"}};
}

// Works on its own copy, so one changed record can be the base of another. A change replaces the
// field or adds it; changing to "" keeps the field in the map, but the view reads it as if it were
// absent.
ReturnValues ChecksWith(ReturnValues values, std::initializer_list<std::pair<const std::string, std::string>> changes) {
    for (const auto& [field, value] : changes) values[field] = value;
    return values;
}

// These texts are written out again instead of taken from the code under test, so a changed word
// fails the table. The text for a TIN that is too short is the exception: it is compared through
// the shared constant kEntryTinTooShortText.
constexpr std::string_view kChecksTaxpayerIdError = "Taxpayer ID Error!";
constexpr std::string_view kChecksTinNotAvailable = "If the taxpayer id is not available, select a TIN Type of N/A.";
constexpr std::string_view kChecksTinTypeRequired = "A TIN Type of SSN or EIN is required when the taxpayer id is known.";
constexpr std::string_view kChecksSpecifyCorrection = "You must specify either a type \"G\" or type \"C\" correction";

TEST(ReturnEntryChecks, TheFirstFailingCheckNamesItsMessageAndTheControlToCorrect) {
    struct Case {
        const char* name;
        ReturnValues record;
        // What the TIN edit and the TIN-type combo show.
        const char* tinText;
        // Kept apart from the record because the checks get the window's texts through the
        // context. A case about the TIN type therefore changes both the record's TINType and this
        // text.
        const char* tinTypeText;
        bool correctionClient;
        // No value means the record passes; the text, caption, focus and dropDown of that case are
        // then never compared.
        std::optional<EntryCheck> check;
        std::string_view text;
        std::string_view caption;
        std::string_view focus;
        bool dropDown;
    };
    // Several cases fail more than one check, and these fix the order: G or C for a correction
    // client, then the TIN with its type, then the required texts in the order of the description.
    // With an empty TIN edit and no name, for instance, the answer is TinMissing, and for a
    // correction client without a flag it is CorrectionType.
    const Case cases[] = {
        {"a complete return passes", ChecksJane(), "412345678", "SSN", false, std::nullopt, "", "", "", false},
        {"no TIN with SSN", ChecksWith(ChecksJane(), {{"TIN", ""}}), "", "SSN", false, EntryCheck::TinMissing, kChecksTinNotAvailable,
         kChecksTaxpayerIdError, "TIN", false},
        {"blanks only count as no TIN", ChecksWith(ChecksJane(), {{"TIN", ""}}), "   ", "EIN", false, EntryCheck::TinMissing,
         kChecksTinNotAvailable, kChecksTaxpayerIdError, "TIN", false},
        {"no TIN with N/A passes", ChecksWith(ChecksJane(), {{"TIN", ""}, {"TINType", "N/A"}}), "", "N/A", false, std::nullopt,
         "", "", "", false},
        {"a TIN with N/A drops the type list down", ChecksWith(ChecksJane(), {{"TINType", "N/A"}}), "412345678", "N/A", false,
         EntryCheck::TinTypeNeeded, kChecksTinTypeRequired, kChecksTaxpayerIdError, "TINType", true},
        {"a TIN of eight digits", ChecksWith(ChecksJane(), {{"TIN", "41234567"}}), "41234567", "SSN", false,
         EntryCheck::TinTooShort, kEntryTinTooShortText, kChecksTaxpayerIdError, "TIN", false},
        {"a TIN of one digit", ChecksWith(ChecksJane(), {{"TIN", "4"}}), "4", "EIN", false, EntryCheck::TinTooShort,
         kEntryTinTooShortText, kChecksTaxpayerIdError, "TIN", false},
        // The edit's text decides, not what the field held before the post.
        {"the TIN edit's text counts", ChecksJane(), "", "SSN", false, EntryCheck::TinMissing, kChecksTinNotAvailable,
         kChecksTaxpayerIdError, "TIN", false},
        {"no name", ChecksWith(ChecksJane(), {{"Name1", " "}}), "412345678", "SSN", false, EntryCheck::RequiredText,
         "Field \"Name Line 1\" requires input", "", "Name1", false},
        {"no street", ChecksWith(ChecksJane(), {{"Street", ""}}), "412345678", "SSN", false, EntryCheck::RequiredText,
         "Field \"Street Address\" requires input", "", "Street", false},
        {"no state, domestic", ChecksWith(ChecksJane(), {{"State", ""}}), "412345678", "SSN", false, EntryCheck::RequiredText,
         "Field \"State\" requires input", "", "State", false},
        {"no state, foreign passes", ChecksWith(ChecksJane(), {{"State", ""}, {"Foreign", "True"}}), "412345678", "SSN", false,
         std::nullopt, "", "", "", false},
        {"name before street", ChecksWith(ChecksJane(), {{"Name1", ""}, {"Street", ""}}), "412345678", "SSN", false,
         EntryCheck::RequiredText, "Field \"Name Line 1\" requires input", "", "Name1", false},
        {"the TIN before the required texts", ChecksWith(ChecksJane(), {{"Name1", ""}}), "", "SSN", false,
         EntryCheck::TinMissing, kChecksTinNotAvailable, kChecksTaxpayerIdError, "TIN", false},
        {"a correction client needs G or C first", ChecksWith(ChecksJane(), {{"Name1", ""}}), "", "SSN", true,
         EntryCheck::CorrectionType, kChecksSpecifyCorrection, "", "CorrectedG", false},
        {"a correction client needs no texts", ChecksWith(ChecksJane(), {{"Name1", ""}, {"Street", ""}, {"State", ""},
                                                            {"CorrectedC", "True"}}),
         "412345678", "SSN", true, std::nullopt, "", "", "", false},
        {"but its TIN is checked", ChecksWith(ChecksJane(), {{"CorrectedG", "True"}}), "", "SSN", true, EntryCheck::TinMissing,
         kChecksTinNotAvailable, kChecksTaxpayerIdError, "TIN", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryCheckContext context;
        context.TinText = c.tinText;
        context.TinTypeText = c.tinTypeText;
        context.CorrectionClient = c.correctionClient;
        // The whole table runs as for a new return.
        context.Inserting = true;
        const std::optional<EntryCheckFailure> failure = FirstFailingCheck(ChecksNec(), ChecksViewOf(c.record), context);
        // An ASSERT, because the lines below dereference both optionals. A mismatch ends the test,
        // so the cases after it don't run.
        ASSERT_EQ(failure.has_value(), c.check.has_value());
        if (!failure) continue;
        EXPECT_EQ(failure->Check, *c.check);
        EXPECT_EQ(failure->Text, c.text);
        EXPECT_EQ(failure->Caption, c.caption);
        // The message kind follows from the caption: the TIN checks carry "Taxpayer ID Error!" and
        // use the taxpayer id box, while the required texts and the correction type have no
        // caption and go out as ErrorAbort.
        EXPECT_EQ(failure->Message, c.caption.empty() ? EntryMessage::ErrorAbort : EntryMessage::TaxpayerIdBox);
        EXPECT_EQ(failure->FocusField, c.focus);
        EXPECT_EQ(failure->DropDown, c.dropDown);
    }
}

TEST(ReturnEntryChecks, TheMessagesKeepTheirResourceNumbers) {
    struct Case {
        ReturnValues record;
        const char* tinText;
        const char* tinTypeText;
        bool correctionClient;
        int32_t resource;
    };
    // The first two rows differ only in the correction client. Both have an empty TIN edit, but
    // the correction check comes first and gives 1046 in place of 517.
    const Case cases[] = {
        {ChecksJane(), "", "SSN", true, 1046},
        {ChecksJane(), "", "SSN", false, 517},
        {ChecksJane(), "412345678", "N/A", false, 518},
        {ChecksWith(ChecksJane(), {{"Street", ""}}), "412345678", "SSN", false, 1006},
        {ChecksJane(), "4123", "SSN", false, 0}, // our own text
    };
    for (const Case& c : cases) {
        // The flags not named here keep their defaults. No busy flag is set, so the checks run.
        EntryCheckContext context{.TinText = c.tinText, .TinTypeText = c.tinTypeText,
                                  .CorrectionClient = c.correctionClient};
        const std::optional<EntryCheckFailure> failure = FirstFailingCheck(ChecksNec(), ChecksViewOf(c.record), context);
        ASSERT_TRUE(failure.has_value()) << c.resource;
        EXPECT_EQ(failure->Resource, c.resource);
    }
}

// A form that requires other texts than 1099-MISC and 1099-NEC: the checks
// follow its description.
TEST(ReturnEntryChecks, TheRequiredTextsComeFromTheDescription) {
    // The third value marks a text that only a domestic return needs, as the last expectation of
    // this test shows for City. Account leaves it out and is required either way.
    constexpr RequiredText kRequired[] = {{"Account", "Account Number"}, {"City", "City", true}};
    const FormDescription form{.formType = 99, .className = "TqlTEST", .recordNoun = "payee", .required = kRequired};
    EntryCheckContext context{.TinText = "412345678", .TinTypeText = "SSN"};
    // Jane has no account, and the name and street of this form are not
    // required.
    const ReturnValues noName = ChecksWith(ChecksJane(), {{"Name1", ""}, {"Street", ""}});
    // Account isn't in Jane's record, so it reads as empty and fails as the first entry of the
    // list. The empty Name1 and Street would stop a 1099-NEC but mean nothing to this form.
    std::optional<EntryCheckFailure> failure = FirstFailingCheck(form, ChecksViewOf(noName), context);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Text, "Field \"Account Number\" requires input");
    EXPECT_EQ(failure->FocusField, "Account");
    // With Account filled, the search moves on to the second entry and stops at the empty City.
    failure = FirstFailingCheck(form, ChecksViewOf(ChecksWith(noName, {{"Account", "A1"}, {"City", ""}})), context);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->FocusField, "City");
    // The same record passes once Foreign is set, which lifts the need for City.
    EXPECT_FALSE(FirstFailingCheck(form, ChecksViewOf(ChecksWith(noName, {{"Account", "A1"}, {"City", ""}, {"Foreign", "True"}})),
                                   context)
                     .has_value());
}

TEST(ReturnEntryChecks, BusyFlagsSkipTheChecksAndTheSearchSkipsTheStampsToo) {
    struct Case {
        const char* name;
        EntryCheckContext context;
        // Everything runs checks and stamps, StampsOnly leaves out the checks, and Nothing leaves
        // out both.
        PostWork work;
    };
    const Case cases[] = {
        {"nothing busy", {}, PostWork::Everything},
        {"locating", {.Locating = true}, PostWork::Nothing},
        {"updating indicators", {.Updating = true}, PostWork::Nothing},
        {"importing", {.Importing = true}, PostWork::StampsOnly},
        {"printing", {.Printing = true}, PostWork::StampsOnly},
        {"updating wins over importing", {.Updating = true, .Importing = true}, PostWork::Nothing},
    };
    const ReturnValues blank; // would fail the TIN check
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BeforePostWork(c.context), c.work);
        // The checks look at the busy flags themselves: with one set they report no failure even
        // for the blank record. Only the row with nothing busy may fail, which also proves that
        // the blank record is a bad one.
        EXPECT_EQ(FirstFailingCheck(ChecksNec(), ChecksViewOf(blank), c.context).has_value(), c.work == PostWork::Everything);
    }
}

TEST(ReturnEntryChecks, OnlyANewReturnWithATinAndTheAlertAsksAboutADuplicate) {
    struct Case {
        const char* name;
        bool alert;
        bool inserting;
        const char* tinText;
        bool correctedC;
        bool asks;
    };
    // The first row meets every condition, and each later row breaks just one of them, so a wrong
    // answer points to a single condition.
    const Case cases[] = {
        {"new return, alert set", true, true, "412345678", false, true},
        {"alert not set", false, true, "412345678", false, false},
        {"editing a stored return", true, false, "412345678", false, false},
        {"no TIN typed", true, true, "  ", false, false},
        {"a CORR (C) return", true, true, "412345678", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record keeps Jane's TIN in every row. The row with a blank edit therefore shows that
        // the edit's text decides, not the stored field.
        const ReturnValues record = c.correctedC ? ChecksWith(ChecksJane(), {{"CorrectedC", "True"}}) : ChecksJane();
        EntryCheckContext context{.TinText = c.tinText, .TinTypeText = "SSN", .Inserting = c.inserting};
        EXPECT_EQ(AsksDuplicateTin(ChecksNec(), ChecksViewOf(record), context, c.alert), c.asks);
    }
}

TEST(ReturnEntryChecks, TheTinMatchKeyChangesWithTinTypeTinAndNameLineOneOnly) {
    const std::string key = TinMatchKey(ChecksViewOf(ChecksJane()));
    // TIN type, TIN and the first name line are joined without separators.
    EXPECT_EQ(key, "SSN412345678JANE DOE");
    // Blanks around the name or after the TIN don't count: " JANE DOE  " and "412345678 " give the
    // same key.
    EXPECT_EQ(TinMatchKey(ChecksViewOf(ChecksWith(ChecksJane(), {{"Name1", " JANE DOE  "}, {"TIN", "412345678 "}}))), key);
    EXPECT_EQ(TinMatchKey(ChecksViewOf(ChecksWith(ChecksJane(), {{"Name2", "DBA JANE'S"}, {"Street", "2 ELM"}}))), key);
    // From here on each line changes one of the three parts, and each change alone has to give
    // another key.
    EXPECT_NE(TinMatchKey(ChecksViewOf(ChecksWith(ChecksJane(), {{"Name1", "JANE DOE JR"}}))), key);
    EXPECT_NE(TinMatchKey(ChecksViewOf(ChecksWith(ChecksJane(), {{"TINType", "EIN"}}))), key);
    EXPECT_NE(TinMatchKey(ChecksViewOf(ChecksWith(ChecksJane(), {{"TIN", "412345679"}}))), key);
}

TEST(ReturnEntryChecks, TheDeliveryPointIsStoredWithTwoDigits) {
    // One digit gets a leading zero, and of three the last two stay, so "123" becomes "23". An
    // empty entry stays empty instead of turning into zeros, and two blanks are already two
    // characters and stay as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "07"}, {"07", "07"}, {"12", "12"}, {"123", "23"}, {"", ""}, {"  ", "  "},
    };
    for (const auto& [typed, stored] : cases) EXPECT_EQ(StoredDeliveryPoint(typed), stored) << typed;
}

TEST(ReturnEntryChecks, TheTaxpayerIdShowsDashesMaskedOrAsStored) {
    struct Case {
        const char* type;
        const char* tin;
        bool truncate;
        bool suppressDashes;
        const char* shown;
    };
    // An SSN is split 3-2-4 and an EIN 2-7. Truncating masks the first five digits of the SSN and
    // keeps the last four, and an empty TIN shows nothing, not bare dashes.
    const Case cases[] = {
        {"SSN", "412345678", false, false, "412-34-5678"}, {"EIN", "271234567", false, false, "27-1234567"},
        {"SSN", "412345678", true, false, "XXX-XX-5678"},  {"SSN", "412345678", false, true, "412345678"},
        {"N/A", "", false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaxpayerIdText(c.type, c.tin, c.truncate, c.suppressDashes), c.shown) << c.tin << c.truncate;
}

TEST(ReturnEntryChecks, TinMatchingIdsLieFromOneToNineMillionNineHundredNinetyNineThousandNineHundredNinetyNine) {
    // The three points fit a remainder by 9999999 plus one: 0 gives 1, 9999998 gives 9999999, and
    // 9999999 wraps round to 1. Zero is never an id.
    EXPECT_EQ(BulkTinIdFrom(0), 1);
    EXPECT_EQ(BulkTinIdFrom(9999998), 9999999);
    EXPECT_EQ(BulkTinIdFrom(9999999), 1);
    // The reduction has to come before the narrowing to 32 bits. Narrowed first, this value would
    // be -1, and its remainder plus one would give 0, outside the range.
    const int32_t largest = BulkTinIdFrom(std::numeric_limits<uint64_t>::max());
    EXPECT_GE(largest, 1);
    EXPECT_LE(largest, 9999999);
}

TEST(ReturnEntryChecks, AFollowingReturnRepeatsTheLastDomesticAddressAndTheLastForeignLine) {
    EntryAddressDefaults defaults;
    // The record is a temporary that is gone after this statement, so the defaults must keep their
    // own texts. Street3 is filled to show that a domestic return doesn't pass it on as the
    // foreign line.
    defaults.RememberFrom(ChecksViewOf(ChecksWith(ChecksJane(), {{"City", "SPRINGFIELD"}, {"State", "IL"}, {"Zip", "62701"},
                                               {"ZipExt", ""}, {"Street3", "OLD LINE"}})));
    EXPECT_EQ(defaults.TinType, "SSN");
    EXPECT_EQ(defaults.City, "SPRINGFIELD");
    EXPECT_EQ(defaults.State, "IL");
    EXPECT_EQ(defaults.Zip, "62701");
    EXPECT_EQ(defaults.ForeignLine, ""); // a domestic return leaves the foreign line alone
    // Foreign decides which half is taken over: here Street3 becomes the foreign line, and the
    // City and State of the record are passed over. The TIN type is taken from either kind of
    // return.
    defaults.RememberFrom(ChecksViewOf({{"TINType", "EIN"}, {"Foreign", "True"}, {"Street3", "TORONTO ON M5V 2T6 CANADA"},
                                  {"City", "IGNORED"}, {"State", "ZZ"}}));
    EXPECT_EQ(defaults.TinType, "EIN");
    EXPECT_EQ(defaults.ForeignLine, "TORONTO ON M5V 2T6 CANADA");
    // The domestic address still comes from the first return, so a foreign return in between
    // doesn't cost the user the last city, state and zip.
    EXPECT_EQ(defaults.City, "SPRINGFIELD");
    EXPECT_EQ(defaults.State, "IL");
    EXPECT_EQ(defaults.Zip, "62701");
}

} // namespace
} // namespace formkit::testing
