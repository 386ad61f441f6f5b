// The text import layouts of the 1095 windows: the 1095-C employees (79
// columns: the person, the plan data and the offer-and-coverage grid of
// all 12 months and January to December, four columns a month), the
// 1095-B responsible individuals (39 columns: the person, the origin of
// coverage, the plan sponsor and the months of coverage), and the covered
// individuals of either (22 columns), each attached to its return by the
// return's Import ID.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::aca {

extern const formkit::TextImportLayout k1095CTextImport;
extern const formkit::TextImportLayout k1095BTextImport;
extern const formkit::TextImportLayout k1095CCoveredIndividualsImport;
extern const formkit::TextImportLayout k1095BCoveredIndividualsImport;

} // namespace forms::aca
