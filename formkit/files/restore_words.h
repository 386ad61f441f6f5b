// The words of File > Restore... for the forms whose restore speaks its
// own (the mortgage, stock option and gambling windows): the open dialog's
// title, the confirmation naming the file and its returns, and the question
// of erasing the client's returns first.
//
// Constant data; any thread.
#pragma once

#include <string_view>

namespace formkit {

struct RestoreWords {
    // The open dialog's title: "%s" the form name, then the client id.
    std::string_view dialogTitle = {};
    // The confirmation before "Okay to restore?": "%s" the file, "%d" its
    // returns (the lines after the header). A file without a return is
    // refused as empty before it is asked.
    std::string_view confirmation = {};
    // Asked under the dialog's title (Yes, No, Cancel; Cancel the default)
    // only when the table holds returns.
    std::string_view eraseQuestion = {};
};

// The words of the 1098, 1098-C, 3921, 3922 and W-2G windows.
inline constexpr RestoreWords kOwnFileRestoreWords{
    .dialogTitle = "Restore %s Backup for Client \"%s\"",
    .confirmation = "The selected file,\r\n\r\n%s\r\n\r\ncontains %d return(s).",
    .eraseQuestion = "Do you want to erase the existing returns prior to restoring?",
};

} // namespace formkit
