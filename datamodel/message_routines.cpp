// The raise helpers and message boxes of message_routines.h, over the
// dialog service.
#include "datamodel/message_routines.h"

#include "platform/base/exception.h"
#include "platform/ui/dialogs.h"

#include <string>

namespace datamodel {

void ErrorAbort(std::string_view message) {
    std::string text(message);
    if (text.empty() || (text.back() != '!' && text.back() != '.')) text += '.';
    platform::ui::CurrentDialogs().ShowMessageBox(
        {text, "Error", platform::ui::DialogButtons::Ok, 1, platform::ui::DialogIcon::Error});
    throw platform::EAbort();
}

} // namespace datamodel
