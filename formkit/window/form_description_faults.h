// The faults of one form description that no compiler finds: names of
// columns that its table (or the client table) lacks, check-box pairs that
// do not name each other, and box captions too wide for their cells. The
// catalog tests run these over every described form; each fault is one
// text naming the part of the description it was found in.
//
// DescriptionColumnFaults: constant data read only; any thread.
// CaptionsCutAt: Qt's user-interface thread; a QGuiApplication must exist.
#pragma once

#include "formkit/description/form_description.h"

#include <string>
#include <vector>

namespace formkit {

// The columns `form` names beyond its boxes' own fields that are not
// columns of the table they are read from, and the pairs that do not hold:
//  - each column of the text-import layout (its fields and the fields of
//    its codes) in the form's return table, or in the detail table for a
//    detail layout (its master key in both, its links' master side in the
//    return table);
//  - each column of the second address block;
//  - a check box's exclusive partner: a Boolean check box of the form whose
//    partner is this box;
//  - a computed box's `from` columns in the return table;
//  - a client-column box's column in the client table, and the client
//    column that shows a box a Boolean column of it.
// One text per fault, in description order; empty for a sound form.
std::vector<std::string> DescriptionColumnFaults(const FormDescription& form);

// The boxes of `form` whose caption's first line (the line the box paints)
// the box would shorten at display scale `scale` (1, 1.5): measured in the
// box's caption font at the smallest size the box's fitting reaches, the
// line is as wide as the box or wider. One text per box: its caption.
std::vector<std::string> CaptionsCutAt(const FormDescription& form, double scale);

} // namespace formkit
