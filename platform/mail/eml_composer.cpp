// Composing an .eml file's bytes from a message and its attachments (see
// eml_composer.h for the layout).
#include "platform/mail/eml_composer.h"

#include "platform/base/exception.h"
#include "platform/mail/mime_encoding.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace platform::mail {

namespace {

// "Mon, 14 Dec 2026 19:35:23 +0000".
std::string EmlDateText(std::chrono::system_clock::time_point date) {
    // The trailing +0000 is fixed text, so the time has to be broken down in UTC here; local time
    // would be off by the zone's offset.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    std::array<char, 64> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%a, %d %b %Y %H:%M:%S +0000", &parts);
    return std::string(text.data(), length);
}

// "Name: a, b" with a fold after a comma where the line would pass 78
// columns.
void AppendEmlAddressHeader(std::string& out, std::string_view name, const std::vector<std::string>& addresses) {
    // Every address is checked before the first byte is appended, so a refusal leaves `out` as it
    // was. The cast keeps UTF-8 bytes (128 and up) from looking negative, and so below 32, where
    // char is signed.
    for (const std::string& address : addresses) {
        const bool clean = std::none_of(address.begin(), address.end(),
                                        [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
        if (!clean) {
            throw platform::Exception("The address \"" + address + "\" holds a line break or a control character");
        }
    }
    out += name;
    out += ": ";
    // The 2 counts the ": ", so for "To" the first address starts at column 4.
    std::size_t column = name.size() + 2;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (i > 0) {
            out += ',';
            ++column;
            // The comma is already in `column`; the 1 is the space to come. After "To: " and a
            // 40-character address the column is 45, so a second address of 32 characters still
            // fits (45 + 1 + 32 = 78) and one of 33 folds. The first address never folds, and none
            // is ever cut.
            if (column + 1 + addresses[i].size() > 78) {
                out += "\r\n";
                column = 0;
            }
            // After a fold this same space opens the new line, which is what marks it as a
            // continuation of the header.
            out += ' ';
            ++column;
        }
        out += addresses[i];
        column += addresses[i].size();
    }
    out += "\r\n";
}

} // namespace

std::string ComposeEml(const MailMessage& message, std::span<const EmlAttachment> attachments,
                       std::string_view boundary, std::chrono::system_clock::time_point date) {
    std::string out;
    out += "X-Unsent: 1\r\n";
    out += "Date: " + EmlDateText(date) + "\r\n";
    if (!message.to.empty()) AppendEmlAddressHeader(out, "To", message.to);
    if (!message.cc.empty()) AppendEmlAddressHeader(out, "Cc", message.cc);
    // 9 is the length of "Subject: ", which shares the first line with the text.
    out += "Subject: " + EncodeHeaderText(message.subject, 9) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"";
    out += boundary;
    out += "\"\r\n\r\nThis is a message in MIME format.\r\n";

    // The leading CR LF belongs to the delimiter, not to the part before it. A body without a
    // final line end therefore still gets its boundary on a line of its own, and decodes without
    // an extra line end.
    const std::string delimiter = "\r\n--" + std::string(boundary);
    out += delimiter + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    out += EncodeQuotedPrintable(message.body);
    for (const EmlAttachment& attachment : attachments) {
        out += delimiter + "\r\n";
        out += "Content-Type: application/octet-stream;\r\n " + EncodeFileNameParameter("name", attachment.fileName) +
               "\r\n";
        out +=
            "Content-Disposition: attachment;\r\n " + EncodeFileNameParameter("filename", attachment.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        // The base64 ends with its own CR LF, so the next delimiter leaves an empty line, which
        // decoders skip. An empty attachment adds nothing here and remains a part with headers
        // only.
        out += EncodeBase64Lines(attachment.bytes);
    }
    out += delimiter + "--\r\n";
    return out;
}

} // namespace platform::mail
