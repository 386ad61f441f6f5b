// The MIME encodings of an outgoing message (RFC 2045, 2047, 2231): base64
// and quoted-printable bodies in lines of at most 76 characters ended by
// CR LF, encoded words for non-ASCII header text, and the file-name
// parameter of an attachment. Pure functions; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform::mail {

// `bytes` in base64, 76 characters a line, each line ended by CR LF; an
// empty input gives an empty string.
std::string EncodeBase64Lines(std::span<const unsigned char> bytes);

// `text` in quoted-printable: line ends (LF, CR LF or a lone CR) become
// CR LF hard breaks; '=', control bytes, bytes above 126 and a space or tab
// before a line end are written as =XX; lines longer than 76 characters
// are broken with soft breaks ("=" CR LF) outside any =XX. The output ends
// with a hard break only when `text` ends with a line end, so decoding it
// gives `text` back with CR LF line ends.
std::string EncodeQuotedPrintable(std::string_view text);

// The value of an unstructured header (Subject) starting after "Name: ",
// where `nameLength` counts the "Name: ". Printable ASCII that fits in one
// 78-character line goes as it is; anything else becomes UTF-8 "B" encoded
// words of at most 75 characters, never splitting a UTF-8 character,
// folded with CR LF and a space.
std::string EncodeHeaderText(std::string_view text, std::size_t nameLength);

// The parameter that names an attachment, e.g. `filename="a.txt"`:
// a quoted value for printable ASCII without '"' or '\\', otherwise the
// RFC 2231 form `filename*=UTF-8''<percent-encoded bytes>`. A value longer
// than 60 characters is cut into RFC 2231 continuations
// (`filename*0="..."` or `filename*0*=UTF-8''...`, then `filename*1...`),
// joined by ";" CR LF and a space, so that each fits a folded header line
// that starts with a space. `parameter` is "filename" or "name".
std::string EncodeFileNameParameter(std::string_view parameter, std::string_view fileName);

} // namespace platform::mail
