// The name question of a text import (see import_name_question.h).
#include "formkit/files/import_name_question.h"

#include "datamodel/message_routines.h"
#include "formkit/window/form_dialogs.h"
#include "formkit/window/name_parse_dialog.h"

#include <memory>
#include <string>
#include <utility>

namespace formkit {

// Splits the names of one text import through a single parsing dialog, which the returned callable
// fetches on its first call and reuses afterwards. Leaving that dialog without accepting throws
// the exception built here.
ETextImportAborted::ETextImportAborted() : platform::Exception(std::string(kTextImportAborted)) {}

std::function<void(NameParts&)> ImportNameQuestion(std::function<TfmParse*()> dialog) {
    // The dialog of this import, cleared when first asked for.
    auto asked = std::make_shared<TfmParse*>(nullptr);
    // Copies of the callable share the pointer in asked, so the dialog is still cleared only once.
    return [dialog = std::move(dialog), asked](NameParts& parts) {
        if (*asked == nullptr) {
            *asked = &RequiredDialog(dialog, "dialog " + std::string(TfmParse::kObjectName));
            (*asked)->ClearNames();
        }
        TfmParse& parse = **asked;
        parse.SetFirstName(parts.First);
        parse.SetMiddleName(parts.Middle);
        parse.SetLastName(parts.Last);
        parse.SetFullName(parts.Full);
        // The throw comes before parts is assigned, so the caller's names stay as they were.
        if (!parse.ParseFullName() && parse.ShowModal() != datamodel::mrOk) throw ETextImportAborted();
        parts = NameParts{.Full = parse.GetFullName(),
                          .First = parse.GetFirstName(),
                          .Middle = parse.GetMiddleName(),
                          .Last = parse.GetLastName()};
    };
}

} // namespace formkit
