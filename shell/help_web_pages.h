// The web pages the Help menu, the about window and the status bar open:
// one constant per page. Pages stored without a scheme get the secure one
// when they are opened (WebPageAddress). The query key "FilterText" of the
// forms ordering and FAQ pages is fixed; hosts and paths are ours.
// Constant data; any thread.
#pragma once

#include "quillory/tax_year.h"

#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view kHomePage = "www.quillory.example";
inline constexpr std::string_view kFormsOrderingPage = "forms.quillory.example/catalog";
inline constexpr std::string_view kFaqPage = "www.quillory.example/faq";
inline constexpr std::string_view kSupportPage = "www.quillory.example/support";
inline constexpr std::string_view kQuickStartGuidePrefix = "www.quillory.example/docs/QuickStart";
inline constexpr std::string_view kQuickStartGuideSuffix = ".pdf";
inline constexpr std::string_view kQuickStartGuide =
    quillory::kJoined<kQuickStartGuidePrefix, quillory::kTaxYear, kQuickStartGuideSuffix>;
inline constexpr std::string_view kMailingListPage = "www.quillory.example/mailing-list";
inline constexpr std::string_view kPdfReaderPage = "get.adobe.com/reader/";
inline constexpr std::string_view kPostalServicePage = "www.usps.com";
inline constexpr std::string_view kAcaTccApplicationPage = "www.irs.gov/e-file-providers/aca-application-for-tcc";
inline constexpr std::string_view kAcaTestScenarioGuide = "www.quillory.example/docs/ACATestScenarioUpload.pdf";
inline constexpr std::string_view kAcaEFileInstructions = "www.quillory.example/docs/ACAEFileInstructions.pdf";
inline constexpr std::string_view kAcaCorrectionInstructions =
    "www.quillory.example/docs/ACACorrectionInstructions.pdf";
inline constexpr std::string_view kIrsApplicationsLogin = "www.irs.gov/e-services";
// The SSA Business Services Online page the SSA e-file options dialogs open.
inline constexpr std::string_view kSsaBusinessServicesOnlinePage = "www.ssa.gov/bso/bsowelcome.htm";
// The State of Idaho's withholding page, where the Idaho reconciliation's
// interest hint sends the user for the daily interest rate.
inline constexpr std::string_view kIdahoWithholdingPage = "tax.idaho.gov/taxes/income-tax/withholding";
// The public NAICS code search the Maryland reconciliation's lookup opens.
inline constexpr std::string_view kNaicsLookupPage = "www.census.gov/naics/";
// The Pennsylvania Department of Revenue's online service (myPATH), opened
// from the REV-1667 reconciliation window.
inline constexpr std::string_view kPennsylvaniaMyPathPage = "mypath.pa.gov";
inline constexpr std::string_view kSocialMediaPage = "social.quillory.example/quillory";
// The address of technical support shown in the support item's hint.
inline constexpr std::string_view kSupportAddress = "support@quillory.example";

// The query key of the forms ordering and FAQ searches.
inline constexpr std::string_view kFilterTextQuery = "?FilterText=";

// `page` with "https://" in front when it names no scheme.
std::string WebPageAddress(std::string_view page);

} // namespace shell
