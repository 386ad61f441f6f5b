// The statements the transmission management window runs on the ACA
// transmission log besides browsing it: the count of rows holding a
// receipt ID, the rejected production originals a replacement may
// replace, and the purge of rejected rows tied to a receipt ID. Every
// value is bound as a parameter, never pasted into the text, so that no
// typed or stored text can change a statement. They run on the data
// module's work query, which is closed and emptied again afterwards; the
// engine's errors pass on. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace aca {

// The rows whose ReceiptID equals `receiptId`.
int32_t CountReceiptId(datamodel::TQLDM& dataModule, std::string_view receiptId);

// The receipt IDs of the rejected production originals of `clientId`,
// `taxYear` and `formType` without an original receipt ID of their own,
// sorted, leaving out those that a replacement not rejected already
// replaces.
std::vector<std::string> ReplacementCandidates(datamodel::TQLDM& dataModule, std::string_view formType,
                                               std::string_view clientId, std::string_view taxYear);

// The full paths of the form-data files of the rejected rows whose trimmed
// OReceiptID or ReceiptID is `receiptId`.
std::vector<std::string> RejectedFilesOf(datamodel::TQLDM& dataModule, std::string_view receiptId);
// Deletes those rows; answers how many went.
int32_t DeleteRejectedRowsOf(datamodel::TQLDM& dataModule, std::string_view receiptId);

// The trimmed Name1 of the client `clientId`; empty when there is none.
std::string ClientName(datamodel::TQLDM& dataModule, std::string_view clientId);

} // namespace aca
