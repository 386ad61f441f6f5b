// RaiseOthersLoggedIn: the error of the commands that need the year
// database for themselves (reallocation, backup, restore) when other users
// are still logged in. The message tells the user what to do and where to
// see who is logged in, and names the users and machines found. Any thread may build the message; the error is
// meant to leave a menu command on the user-interface thread.
#pragma once

#include "datamodel/session_presence.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// "Unable to <action> right now!", CR LF, "There are other users currently
// logged in.", CR LF, one line per session of `others` ("<user> on
// <machine>", or "<user> (machine not known)"), "Have all users exit
// Quillory and try again.", CR LF CR LF, "See "Logged Users" on the
// "Module" menu".
std::string OthersLoggedInMessage(std::string_view action,
                                  const std::vector<datamodel::SessionPresenceOwner>& others = {});

// Raises platform::Exception with OthersLoggedInMessage(action, others). It
// is not the silent abort: the message loop shows it in the error dialog
// when it leaves the command, and the command ends there.
[[noreturn]] void RaiseOthersLoggedIn(std::string_view action,
                                      const std::vector<datamodel::SessionPresenceOwner>& others = {});

} // namespace shell
