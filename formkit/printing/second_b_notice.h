// The second B-notice: the two-page letter a payer sends to a payee whose
// TIN was found wrong a second time, printed from the notice images "B21"
// and "B22" as a print job of its own. TTaxChild::PrintSecondBNotice
// (second_b_notice.cpp) fills it from the window's current return.
//
// Qt's user-interface thread only (the printer).
#pragma once

#include "formkit/window/form_image_replay.h"
#include "formkit/description/form_image_tokens.h"

#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform::print {
class Printer;
} // namespace platform::print

namespace formkit {

struct TaxChildFields;

// "Second B-Notice - " + `name1` trimmed.
std::string SecondBNoticeTitle(std::string_view name1);

// Prints the notice of `values` on `printer` as its own job titled
// SecondBNoticeTitle(values.Name1): the selection is set to portrait and
// letter paper, then "B21" fills the first page and "B22" the second,
// each loaded with `loader` and placed with the geometry of `fields`
// (form_image_placement.h). The job's PDF goes where shell::PrintJobFile
// puts a job of that title; answers its path. Raises EFormImageError for
// an image that cannot be printed (no file is left) and the print
// document's EPrintError for a file that cannot be written.
std::string PrintSecondBNoticeJob(platform::print::Printer& printer, const datamodel::ProgramValues& program,
                                  const TaxChildFields& fields, const FormImageLoader& loader,
                                  const NoticeTokenValues& values);

} // namespace formkit
