// The hosts of our own servers and the codes of this installation: one
// table, so that every command that reaches a server or names the
// installation takes its value from here. Constant data; any thread.
#pragma once

#include <string_view>

namespace shell {

// The server that answers the version check.
inline constexpr std::string_view kVersionCheckHost = "https://www.quillory.example";
// The download area of service packs and overlay files; a path below it
// begins with the tax year.
inline constexpr std::string_view kDownloadArea = "https://download.quillory.example/";
// The forms shop's search page; the forms-ordering window adds the query
// "?FilterText=" and the text searched for.
inline constexpr std::string_view kFormsShop = "https://forms.quillory.example/FormsListItems.php";
// The customer code of this installation: the part of print-and-mail file
// names after the form code, 12 characters without "_" (the service splits
// the names at "_").
inline constexpr std::string_view kCustomerCode = "QLRY00000001";
static_assert(kCustomerCode.size() == 12 && kCustomerCode.find('_') == std::string_view::npos);

// The mailboxes of the filing services, which receive the packages the
// Outsourcing Services commands send, and the page where an ACA filing
// with the service is scheduled.
inline constexpr std::string_view kEFileServiceMailbox = "efile@quillory.example";
inline constexpr std::string_view kTinMatchingServiceMailbox = "tinmatching@quillory.example";
inline constexpr std::string_view kPrintMailServiceMailbox = "printmail@quillory.example";
inline constexpr std::string_view kAcaSchedulingPage = "https://www.quillory.example/services/aca-scheduling";

// The web server of the web-mail requests and its alternate: host names
// only; the web mail window puts "https://" before either and the script
// after it.
inline constexpr std::string_view kWebMailHost = "www.quillory.example";
inline constexpr std::string_view kWebMailAlternateHost = "secure.quillory.example";

// The server of the forms-overlay files (scheme and host, no final "/"),
// and the path below it where the overlays of each product version and
// year lie.
inline constexpr std::string_view kOverlayHost = "https://download.quillory.example";
inline constexpr std::string_view kOverlayBasePath = "/download/overlays/";

// The IRS pages of the ACA filing commands: the AIR program's overview,
// the e-services where the ACA TCC is applied for, and the AIR UI channel
// of the production and the test system.
inline constexpr std::string_view kIrsAirProgramPage =
    "https://www.irs.gov/e-file-providers/affordable-care-act-information-returns-air-program";
inline constexpr std::string_view kIrsAcaServicesPage =
    "https://www.irs.gov/tax-professionals/e-services-online-tools-for-tax-professionals";
inline constexpr std::string_view kAirUiProductionPage = "https://la.www4.irs.gov/airp/aca/";
inline constexpr std::string_view kAirUiTestPage = "https://la.www4.irs.gov/airt/aca/";
// The SSA's AccuWage page.
inline constexpr std::string_view kSsaAccuWagePage = "https://www.ssa.gov/employer/accuwage/";
// The IRS web site; the Recent Changes button adds a form's page name.
inline constexpr std::string_view kIrsPageBase = "https://www.irs.gov/";
// The IRS TIN Matching page, the way into e-Services for bulk TIN matching.
inline constexpr std::string_view kIrsTinMatchingPage =
    "https://www.irs.gov/tax-professionals/taxpayer-identification-number-tin-matching";
// Where XML Notepad is downloaded.
inline constexpr std::string_view kXmlNotepadDownloadPage = "https://microsoft.github.io/XmlNotepad/";

// The IRS FIRE system (production and test) and the SSA's Business
// Services Online, where the transmittals are uploaded.
inline constexpr std::string_view kIrsFireProductionSite = "https://fire.irs.gov/";
inline constexpr std::string_view kIrsFireTestSite = "https://fire.test.irs.gov/";
inline constexpr std::string_view kSsaBusinessServicesOnline = "https://www.ssa.gov/bso/bsowelcome.htm";

} // namespace shell
