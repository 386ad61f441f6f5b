// The W-9 requests and first B-notices of a bulk TIN matching response: the
// response window's "Print &W-9". The user picks the rows in TfmW9Options
// (w9_options_dialog.h): the selected recipient alone, each as a print job
// of its own, or a batch over the rows the window shows, in its order, as
// one job. Each row's return is looked up (its account and address), its
// client found (the filer's address block), and its forms are drawn from
// the form images: a W-9 ("W9"), or for a recipient of a form whose
// description asks for it (the student forms) the two-page W-9S ("W9S1",
// "W9S2"); with "First B-Notice", for a row answered
// with code 3 on a form that has B-notices, the two-page notice ("B11",
// "B12"). After each printed return its W9DATE and/or B1DATE are stamped.
//
// Qt's user-interface thread only (the printer, the dialog).
#pragma once

#include "formkit/window/form_image_replay.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/window/w9_options_dialog.h"
#include "platform/datetime/date_time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform {
class Clock;
} // namespace platform

namespace platform::print {
class Printer;
} // namespace platform::print

namespace formkit {

class FormCatalog;
struct BulkTinPrintContext;
struct TaxChildFields;

// The values of the tokens of the W-9, W-9S and first B-notice images for
// one response row.
struct BulkTinNoticeTokens {
    std::array<std::string, 5> Filer;
    std::string Telephone, Fax;
    std::array<std::string, 6> Recipient;
    std::string Account;      // of the looked-up return
    std::string TaxpayerID;   // the row's TIN formatted for its type
    std::string ClientId;     // CLIENTID
    std::string FormDesc;     // the registry's form name
    int32_t BulkTinId = 0;    // BULKTINID
    std::string Tin;          // the row's TIN as sent
    std::string Description;  // "3: TIN does not match IRS records"
    std::string TrackingDigits;
    platform::TDateTime Now = 0;   // "~TID"
    platform::TDateTime Today = 0; // "~DATE"
};

// "~F.1".."~F.5", "~R.1".."~R.6", "~PHONE", "~FAX", "~ACCT", "~TIN",
// "~NAME" (the recipient's first line), "~CLIENT", "~FORM", "~DATE" (the
// first weekday from 30 days after today), "~TID" (now as
// "MM/DD/YYYY HH:MM", a blank and the tracking digits), "~REF" (client id,
// form and BULKTINID joined by "-") and "~REASON" ("** " and the
// description without its code, or "BAD OR MISSING TAXPAYER ID (TIN)" for
// the TINs "000000000" and "123456789"); values upper-cased.
std::optional<std::string> BulkTinNoticeTokenValue(const BulkTinNoticeTokens& values, std::string_view token);

// Whether the recipient of a return of the form named `formDesc` (the
// registry's name) is asked for a W-9S rather than a W-9: what the form's
// description in `catalog` says (filing.w9s); a W-9 for a form the catalog
// does not describe.
bool BulkTinTakesW9s(const FormCatalog& catalog, std::string_view formDesc);

// A TIN the IRS cannot have matched: every row with it gets a W-9.
bool BulkTinPlaceholderTin(std::string_view tin);

// What PrintBulkTinNotices needs beyond the window's context.
struct BulkTinNoticeServices {
    platform::print::Printer& Printer;
    const datamodel::ProgramValues& Program;
    // The forms' descriptions: which TIN request each form's recipients get.
    const FormCatalog& Catalog;
    // The date and time the notices carry.
    platform::Clock& Clock;
    // The form images (empty: the data module's forms-overlay database).
    FormImageLoader Loader = {};
    // The options dialog's message window and forms ordering.
    W9OptionsHooks OptionsHooks = {};
    // Tells the open form windows that returns changed (the dates).
    std::function<void()> RefreshFormWindows = {};
    // Asks the options (empty: TfmW9Options over the window).
    std::function<std::optional<W9NoticeChoice>(const BulkTinPrintContext&)> AskOptions = {};
};

// What a print run did.
struct BulkTinNoticeRun {
    int32_t FormsPrinted = 0; // a W-9S and a B-notice count once each
    std::vector<std::string> Files; // the PDF files written
    bool Aborted = false;
};

// The print run of `choice` on the printer as selected, with the geometry
// (PixelsPerInchX/Y, PhysicalOffsetX/Y) of `fields`. The selected
// recipient (the table's current row) when choice.SelectedOnly: a client
// or return not found raises the error box and platform::EAbort; else the
// batch, which skips rows whose client or return is not found. Leaves the
// table on the row it stood on and the Client table on its row and index.
BulkTinNoticeRun RunBulkTinNotices(const BulkTinPrintContext& context, const BulkTinNoticeServices& services,
                                   const W9NoticeChoice& choice, const TaxChildFields& fields);

// The window's "Print &W-9": the options asked, the forms printer chosen
// (Cancel of either stops silently), then RunBulkTinNotices.
void PrintBulkTinNotices(const BulkTinPrintContext& context, const BulkTinNoticeServices& services);

} // namespace formkit
