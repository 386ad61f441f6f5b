// The loader of form images: each printed page is drawn over the enhanced
// metafile of its form, read from the forms-overlay database with a
// connection of its own. A missing or damaged database, or a missing image,
// refuses the print run that asked; the program goes on.
#include "datamodel/data_module.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/base/stream.h"
#include "platform/dataset/binary_fields.h"
#include "platform/print/metafile.h"
#include "quillory/tax_year.h"

#include <string>
#include <string_view>

namespace datamodel {
namespace {

constexpr std::string_view kOverlayCrLf2 = "\r\n\r\n";

std::string OverlayOpenFailureText(std::string_view fileName, std::string_view errorMessage) {
    std::string text = "The following error occured while attempting to open ";
    text.append(kOverlayCrLf2).append(fileName).append(kOverlayCrLf2).append(errorMessage).append(kOverlayCrLf2);
    text.append("Contact technical support at ").append(kSupportTelephoneNumber).append(" for assistance.");
    text.append(kOverlayCrLf2).append("Forms cannot be printed until this file is in place.");
    return text;
}

// The question after a missing overlay id, without its question mark
// (AskYesNo adds it).
std::string OverlayMissingQuestion(std::string_view formId) {
    std::string text = "An error has occurred while attempting to load EMF ";
    text.append(formId).append(". It is suggested you cancel this ");
    text.append("print job and contact Zelm technical support at ").append(kSupportTelephoneNumber);
    text.append(" for assistance.").append(kOverlayCrLf2).append("Do you want to cancel this print job");
    return text;
}

// Copies the BLOB value of `field` into `stream`.
void OverlayCopyImage(platform::TField& field, platform::TMemoryStream& stream) {
    if (auto* blob = dynamic_cast<platform::TBlobField*>(&field)) {
        blob->SaveToStream(stream);
        return;
    }
    const std::string bytes = field.AsString();
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

} // namespace

std::string FormsOverlayFileName(std::string_view appFolder) {
    std::string name(appFolder);
    if (!name.empty() && name.back() != '/') name += '/';
    return name + "FORMS/" + std::string(quillory::kTaxYear) + "/GDIFORMS.ZOD";
}

bool TQLDM::LoadFormOverlay(std::string_view formId, platform::print::TMetafile& metafile) {
    zod::TZODDatabase& overlay = *formsOverlay_;
    if (overlay.GetDatabaseFileName().empty()) {
        overlay.SetDatabaseFileName(FormsOverlayFileName(collaborators_.Program.AppFolder));
        overlay.Password = std::string(kCurrentYearPassword);
    }
    zod::TZODTable& forms = *gdiForms_;
    if (!forms.Active()) {
        try {
            forms.Open();
        } catch (const platform::Exception& error) {
            ShowMessageBox(collaborators_.Dialogs, OverlayOpenFailureText(overlay.GetDatabaseFileName(), error.Message()),
                           LoadStr(kStrProgramTitle), 1, 0, 1);
            if (forms.Active()) forms.Close();
            overlay.Close();
            // The user has been told; the print run that asked unwinds.
            throw platform::EAbort();
        }
    }
    forms.SetIndexName("IX_FORMID");
    forms.SetKey();
    forms.FieldByName("FORMID").SetAsString(formId);
    if (!forms.GotoKey()) {
        // Never print this form's values over the image of another form.
        metafile.Clear();
        if (AskYesNo(collaborators_.Dialogs, OverlayMissingQuestion(formId))) {
            overlay.Close();
            // Yes cancels the print run, silently: the user chose it.
            throw platform::EAbort();
        }
        return false;
    }
    try {
        platform::TMemoryStream stream;
        OverlayCopyImage(forms.FieldByName("EMF"), stream);
        stream.SetPosition(0);
        metafile.LoadFromStream(stream);
    } catch (...) {
        overlay.Close();
        throw;
    }
    overlay.Close();
    return true;
}

} // namespace datamodel
