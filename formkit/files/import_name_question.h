// The name question of a text import: a person's full name that a line
// gives without its first or last name is split by the program's
// name-parsing dialog (name_parse_dialog.h). The dialog is cleared once,
// before the first name it splits, so that the name format chosen for one
// line holds for the rest of the import; a name the parser splits with
// confidence in that format is taken without a word, any other is shown
// for the user to choose the format and check the parts. Abort ends the
// import.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/description/name_parser.h"
#include "platform/base/exception.h"

#include <functional>
#include <string_view>

namespace formkit {

class TfmParse;

inline constexpr std::string_view kTextImportAborted = "Import aborted";

// The user ended the import from the name-parsing dialog.
class ETextImportAborted : public platform::Exception {
public:
    ETextImportAborted();
};

// The split of one import's names over the dialog `dialog` answers, asked
// for at the first name to split (std::logic_error when it answers none).
// Each call takes the line's parts and full name in and gives the parts to
// store back; raises ETextImportAborted when the dialog is left any way but
// Accept.
std::function<void(NameParts&)> ImportNameQuestion(std::function<TfmParse*()> dialog);

} // namespace formkit
