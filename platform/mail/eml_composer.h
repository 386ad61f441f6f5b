// Composing the bytes of one .eml file (RFC 5322 with MIME, RFC 2045-2047)
// from a message whose attachments are already read. The layout:
//
//   X-Unsent: 1                       mail programs open the file as a draft
//   Date: <RFC 5322 date in UTC>
//   To: <addresses, comma separated>  folded after a comma past 78 columns;
//   Cc: <addresses>                   each only when there are any
//   Subject: <text or encoded words>  see EncodeHeaderText
//   MIME-Version: 1.0
//   Content-Type: multipart/mixed; boundary="<boundary>"
//   <empty line, a preamble line>
//   --<boundary>                      the body: text/plain; charset=UTF-8,
//                                     quoted-printable
//   --<boundary>                      per attachment: application/octet-stream
//                                     with its name, attachment disposition
//                                     with its file name, base64
//   --<boundary>--
//
// Every line ends with CR LF. Pure function; any thread.
#pragma once

#include "platform/mail/mail_message.h"

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::mail {

struct EmlAttachment {
    std::string fileName;
    std::vector<unsigned char> bytes;
};

// The .eml text of `message` (its attachment paths are not used; the
// attachments come from `attachments`, in order). `boundary` must not occur
// in any encoded part: "=_" followed by letters and digits never does, as
// quoted-printable and base64 never write "=_". Raises platform::Exception
// "The address \"...\" holds a line break or a control character" for an
// address that would break the headers.
std::string ComposeEml(const MailMessage& message, std::span<const EmlAttachment> attachments,
                       std::string_view boundary, std::chrono::system_clock::time_point date);

} // namespace platform::mail
