// The check of an electronic filing file that already lies in the
// destination folder, read from the disk block by block: each block goes
// through the running check (TransmittalScan, existing_transmittal_check.h)
// as it is read, so neither the file nor its lines are ever held whole,
// and the caller's step between two blocks can show progress and stop the
// check. An intact file whose side copy (".DO_NOT_FILE") would hold its
// very bytes gets the side name as a second name of the same file (a run
// replaces the file by a new one, never writes into it), so the copy costs
// nothing whatever the file's size; where the side copy differs (line ends
// other than CR LF in the federal file) or the file system has no such
// names, the side copy is written beside its name and takes it at the
// end. A corrupt, unreadable or cancelled check leaves an earlier side
// copy, and the file itself, as they were. Any thread (the step is the
// caller's).
#pragma once

#include "formkit/efile/existing_transmittal_check.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace formkit {

// How many bytes of the file one step reads.
inline constexpr std::size_t kTransmittalBlockBytes = 256 * 1024;

// Called before each block with the bytes read so far and the file's size;
// answers whether the check goes on (false: cancel).
using TransmittalCheckStep = std::function<bool(int64_t done, int64_t total)>;

struct ExistingTransmittal {
    enum class End {
        // No file of that name.
        Missing,
        // Intact: its side copy was made.
        Intact,
        // Corrupt: Reason says why (CheckTransmittalLines' reasons).
        Corrupt,
        // The file could not be read: Reason is the system's error text.
        Unreadable,
        // The step answered false.
        Cancelled,
    };
    End Result = End::Missing;
    std::string Reason;
};

// Runs the side copy's last step (flushed to the disk and renamed into
// place), which cannot stop half way: the caller may run it aside, its
// window drawn meanwhile (LongOperation::RunAside); empty: at once.
using TransmittalAside = std::function<void(const std::function<void()>& work)>;

// Checks the file `fileName` that a run of kind `kind` appends to, and
// makes its side copy (SideFileName) when it is intact. A failure to
// write the side copy raises platform::EInOutError (nothing replaced).
ExistingTransmittal CheckExistingTransmittal(const std::string& fileName, TransmittalKind kind,
                                             const TransmittalCheckStep& step = {},
                                             std::size_t blockBytes = kTransmittalBlockBytes,
                                             const TransmittalAside& aside = {});

} // namespace formkit
