// The register listings of the form windows: one entry per return of the
// window's return table (name control, names, taxpayer ID, street,
// apartment, account; then the status mark, the second name line, the
// TIN-matching text, the city line and the delivery point), under a page
// header with the client and the title with the tax year, closed by the
// number of returns and the hash of their taxpayer IDs.
//
// TrptRegister holds what every register prints (page header, the base
// columns, the summary, the hash); Trpt1099Register adds the information
// returns' columns, the status mark and the three variants (Missing TIN,
// TIN Matching Error, CFSP Exception), each a title and a filter. What one
// form's listing changes of that (captions, the natural-order subtitle,
// the second TIN notice) is data: the form description's registerListing.
//
// A listing walks a cursor of its own on the window's table
// (OpenListingCursor): the variant's filter goes on that cursor, never on
// the window's table, which neither moves nor changes its filter while the
// listing previews. The filter is taken off the cursor again when the
// listing goes.
//
// Definition() hands out the layout with events bound to the object, so the
// object must outlive every report printer made from it.
//
// User-interface thread only (it reads the data module's tables).
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/reports/form_report_header.h"
#include "report/report_definition.h"
#include "report/report_printer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
} // namespace datamodel

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

// A cursor of the listing's own on `windowTable`'s stored table (same
// database, table and index), open on its first return, so that a
// listing's walk and filter leave the window's table as it is. Errors of
// the open pass on.
std::unique_ptr<zod::TZODTable> OpenListingCursor(const zod::TZODTable& windowTable);

// What a form's own register listing (the form description's
// registerReport) is made over, all borrowed as by TrptRegister; `returns`
// is the listing's own cursor (OpenListingCursor), which the Missing TIN
// variant (`missingTin`) filters.
struct RegisterSources {
    zod::TZODTable& Clients;
    const datamodel::ProgramValues& Program;
    zod::TZODTable& Returns;
    std::string Title;
    const FormDescription& Form;
    bool MissingTin = false;
};

class TrptRegister {
public:
    static constexpr std::string_view kSortingPreference = "Sorting Preference";
    static constexpr std::string_view kTotalCaption = "Total recipients recorded:";
    static constexpr std::string_view kHashCaption = "Hash of Taxpayer ID:";
    static constexpr std::string_view kNoRecords = "There are no records to report";
    static constexpr std::string_view kNaturalOrder = "Sorted by Natural Order";
    static constexpr std::string_view kSecondTinNotice = "2nd Notice";
    static constexpr std::string_view kTinErrorPrefix = "TIN ERR = ";

    // Borrows the data module's Client table `clients` (the active client's
    // row is found by its Id), the run's values (the active client, the
    // dash preference) and `returns`, the report's data set; all must
    // outlive the object. `title` is the report's title
    // ("1099-NEC Register Listing"); `form` (which outlives the object
    // too) names the form's correction and VOID columns by role, which
    // make a return's status text ("(G)", "(C)", "VOID"; none for a role
    // the form lacks), and its hooks may add lines to the page header.
    TrptRegister(zod::TZODTable& clients, const datamodel::ProgramValues& program, zod::TZODTable& returns,
                 std::string title, const FormDescription& form);
    virtual ~TrptRegister();
    TrptRegister(const TrptRegister&) = delete;
    TrptRegister& operator=(const TrptRegister&) = delete;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    zod::TZODTable& Returns() const { return returns_; }

    // The running sum of the taxpayer IDs listed in the last generation.
    int64_t TINHash() const { return tinHash_; }

    // The layout with its events bound to this object.
    report::ReportDefinition Definition() const;
    // A report printer over Definition() and the return table; `clock`
    // gives the page header's date and time (empty: the system clock).
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {}) const;

    // After a preview or a print: hides the main window's tray message and,
    // when the return table (under the variant's filter) has no record,
    // shows it with the title and kNoRecords. `mainWindow` may be null.
    void AfterPreview(datamodel::MainWindowServices* mainWindow) const;

    // "converted to an integer": the trimmed text as a signed number, 0
    // when it is not one.
    static int64_t TinNumber(std::string_view tin);
    // The hash as the summary prints it: plain digits up to 15 significant
    // digits, else in exponent form.
    static std::string HashText(int64_t hash);

protected:
    // Adds the TIN of the return being printed to the hash.
    void AddToHash(std::string_view tin) { tinHash_ += TinNumber(tin); }
    // A variant of the listing: the title up to and including its first
    // blank, then `suffix`, over the returns that pass `filter`. The
    // filter comes off the returns again with the report.
    void ApplyVariant(std::string_view suffix, std::string_view filter);

    // The summary's two lines, the count of returns listed and the hash of
    // their taxpayer IDs: where they stand and what they say.
    struct CountAndHashLines {
        std::string_view totalCaption;
        std::string_view hashCaption;
        double captionLeft = 0;
        double captionWidth = 0;
        double valueLeft = 0;
        double countWidth = 0;
        double hashWidth = 0;
        double textHeight = 0;
        report::ReportFont font;
    };
    void AddCountAndHashLines(report::ReportBand& summary, const CountAndHashLines& lines) const;

    // The layout, built by the constructors; descendants relabel and add.
    report::ReportDefinition definition_;
    // The client's line texts, read at the start of every generation.
    FormReportClient client_;
    // The form's columns by role.
    RoleColumns roles_;

private:

    zod::TZODTable& clients_;
    const datamodel::ProgramValues& program_;
    zod::TZODTable& returns_;
    std::string title_;
    int64_t tinHash_ = 0;
    bool variantApplied_ = false;
};

// The register of the information returns (the 1098, 1099, 3921, 3922,
// 5498 and W-2G families).
class Trpt1099Register : public TrptRegister {
public:
    static constexpr std::string_view kMissingTinSuffix = "Missing TIN Register";
    static constexpr std::string_view kTinMatchingSuffix = "TIN Matching Error Register";
    static constexpr std::string_view kCfspSuffix = "CFSP Exception Register";
    static constexpr std::string_view kTinMatchingFilter = "(BULKTINRESULT > '0') AND (BULKTINRESULT <> '5')";
    static constexpr std::string_view kCfspFilter = "CFSP = ''";

    // As TrptRegister, with the form's own listing texts (its
    // registerListing); `returns` is the listing's own cursor
    // (OpenListingCursor), which the variants filter. A return whose VOID
    // column is set adds nothing to the hash; a form without an account
    // column lists no Account column.
    Trpt1099Register(zod::TZODTable& clients, const datamodel::ProgramValues& program, zod::TZODTable& returns,
                     std::string title, const FormDescription& form);

    // Store the flag; True also retitles the report (the title up to and
    // including its first blank, then the variant's suffix) and filters
    // the listing's cursor. Errors of the filter (a table without the column)
    // pass on.
    void SetMissingTIN(bool value);
    void SetTINMatchingError(bool value);
    void SetCFSPException(bool value);
    bool MissingTIN() const { return missingTin_; }
    bool TINMatchingError() const { return tinMatchingError_; }
    bool CFSPException() const { return cfspException_; }

    // The Missing TIN filter: thirteen bracketed equality tests on TIN
    // joined by " or ".
    static std::string MissingTinFilter();
    // `title` up to and including its first blank, then `suffix`.
    static std::string VariantTitle(std::string_view title, std::string_view suffix);
    // The subtitle of the return table's index `indexName` (any case);
    // empty for an index without one (the label keeps its text).
    static std::string_view SubtitleOf(std::string_view indexName);
    // SubtitleOf, then the form's own: kNaturalOrder for IX_DEFAULT when
    // `texts` asks for it, its name subtitle for IX_NAME1.
    static std::string_view SubtitleOf(std::string_view indexName, const RegisterListingTexts& texts);
    // The TIN-matching text of row 2: "TIN ERR = " + `resultCode` in the
    // TIN Matching Error variant, else empty; kSecondTinNotice instead when
    // the form shows second notices and `secondNotice` is set.
    static std::string TinMatchingText(bool tinMatchingVariant, std::string_view resultCode, bool secondNotice,
                                       const RegisterListingTexts& texts);
    // The status text of a return: "(G)", "(C)", "VOID" (a later flag wins).
    static std::string_view StatusText(bool correctedG, bool correctedC, bool isVoid);

private:
    // The form's own type sizes of the lines, the column heads and the
    // last column's long texts, where it sets them.
    void ApplyTypeSizes();

    RegisterListingTexts texts_;
    bool missingTin_ = false;
    bool tinMatchingError_ = false;
    bool cfspException_ = false;
};

} // namespace formkit
