// The "other users logged in" error of the commands that need the year
// database alone.
#include "shell/others_logged_in.h"

#include "platform/base/exception.h"

namespace shell {

std::string OthersLoggedInMessage(std::string_view action, const std::vector<datamodel::SessionPresenceOwner>& others) {
    std::string message = "Unable to ";
    message += action;
    message += " right now!\r\n"
               "There are other users currently logged in.\r\n";
    for (const datamodel::SessionPresenceOwner& other : others) {
        message += "    ";
        message += other.User;
        message += other.Machine.empty() ? std::string(" (machine not known)") : " on " + other.Machine;
        message += "\r\n";
    }
    message += "Have all users exit Quillory and try again.\r\n\r\n"
               "See \"Logged Users\" on the \"Module\" menu";
    return message;
}

void RaiseOthersLoggedIn(std::string_view action, const std::vector<datamodel::SessionPresenceOwner>& others) {
    throw platform::Exception(OthersLoggedInMessage(action, others));
}

} // namespace shell
