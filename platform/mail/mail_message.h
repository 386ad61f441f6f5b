// MailMessage: one e-mail as the program hands it to the user's mail
// program for review: recipients, subject, plain-text body and the files
// to attach. A plain value; any thread.
#pragma once

#include <string>
#include <vector>

namespace platform::mail {

struct MailMessage {
    // Addresses as the mail program should show them ("a@b.test" or
    // "Name <a@b.test>"); several go on one header, separated by commas.
    std::vector<std::string> to;
    std::vector<std::string> cc;
    // UTF-8; any length (long or non-ASCII subjects are encoded).
    std::string subject;
    // UTF-8 text; line ends may be LF or CR LF.
    std::string body;
    // Paths of the files to attach, in order; each travels under its own
    // file name (the last part of the path).
    std::vector<std::string> attachments;
};

} // namespace platform::mail
