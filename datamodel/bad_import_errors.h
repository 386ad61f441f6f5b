// EBadImportFile and EBadImportData: the two failures of a text import's
// checking pass, raised before anything is written and caught by the import
// command itself, which reports them:
//   - EBadImportFile: the first line does not have the layout's number of
//     fields, so the file is not an import file of this kind at all (shown
//     with string resource 1010, "File specification ... is not a valid %s
//     import file!");
//   - EBadImportData: a later line has the wrong number of fields ("Bad
//     schema", resource 1022) or a value the layout refuses (shown with
//     resource 1011, "Bad or missing import data!" with the message and
//     the line number).
// The client import (clients/client_text_import.h) and the form windows'
// text imports raise them. Neither carries anything but its message.
//
// Thread-safe to construct and throw, as every platform::Exception.
#pragma once

#include "platform/base/exception.h"

namespace datamodel {

class EBadImportFile : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class EBadImportData : public platform::Exception {
public:
    using platform::Exception::Exception;
};

} // namespace datamodel
