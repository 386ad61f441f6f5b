// What the ACA forms do that their descriptions cannot say (FormHooks and
// DetailHooks, formkit/description/form_hooks.h): the 1095-C employee's post (its
// required texts, the unique record ID of a corrected return, the monthly
// grid's rules) and the plan start and ZIP codes as stored; the 1095-B
// responsible individual's post, months of coverage and Part II texts; the
// covered individuals' start values, months and checks of both forms; and
// the operations the AIR file and printing run on a return.
//
// Constant objects shared by every window and run; the thread that owns
// the database session.
#pragma once

#include "formkit/description/form_hooks.h"
#include "forms/aca/offer_grid.h"
#include "forms/aca/sponsor_part_two.h"

#include <optional>
#include <string>
#include <string_view>

namespace forms::aca {

extern const formkit::FormHooks& k1095CHooks;
extern const formkit::FormHooks& k1095BHooks;
extern const formkit::DetailHooks& k1095CCoveredIndividualHooks;
extern const formkit::DetailHooks& k1095BCoveredIndividualHooks;

// The employee's name: first name, middle initial, last name and suffix
// joined by blanks.
std::string PersonName(const formkit::RecordView& record);

// The 13 rows of the 1095-C employee `employee` (LoadOfferAndCoverage of
// offer_grid.h over its grid and name).
OfferAndCoverageRows LoadOfferAndCoverage(const formkit::RecordView& employee);

// The sponsor row `id` names in table Sponsor of the year database;
// std::nullopt when there is none (or no table).
std::optional<SponsorRow> FindSponsor(std::string_view id);

// The responsible individual's Part II value `text` trimmed when Part II
// applies to `record` (its sponsor found in table Sponsor of the year
// database and its origin code A, B or D), else empty.
std::string TextIfSponsorApplies(const formkit::RecordView& record, std::string_view text);

// The first refusal of the 1095-C employee post, before the unique record
// ID question: the SSN, then the required texts.
std::optional<formkit::EntryCheckFailure> EmployeeTextFailure(const formkit::RecordView& record);
// The first refusal of the 1095-B responsible individual's post.
std::optional<formkit::EntryCheckFailure> ResponsibleIndividualFailure(const formkit::RecordView& record);
// The first refusal of a covered individual's post.
std::optional<formkit::DetailCheckFailure> CoveredIndividualFailure(const formkit::RecordView& row);

} // namespace forms::aca
