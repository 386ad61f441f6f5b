// What the raw print jobs of the form windows (dot-matrix, PCL) share
// around their walk of the returns: the dialog and the window busy while a
// job prints, the table's controls off during the walk, and the marking of
// the returns a job printed once it reached the printer whole, and the walk
// itself.
//
// User-interface thread only.
#pragma once

#include "platform/dataset/data_set.h"

#include <functional>
#include <span>
#include <string_view>

namespace formkit {

class RawPrintDialog;
struct RoleColumns;

// The dialog printing and the window's Printing flag set (`setWindow` may
// be empty) for the guard's life, whatever ends the job.
class RawJobBusy {
public:
    RawJobBusy(RawPrintDialog& dialog, const std::function<void(bool printing)>& setWindow);
    ~RawJobBusy();
    RawJobBusy(const RawJobBusy&) = delete;
    RawJobBusy& operator=(const RawJobBusy&) = delete;

private:
    RawPrintDialog& dialog_;
    const std::function<void(bool printing)>& setWindow_;
};

// The data-aware controls of `returns` off for the guard's life; a return
// left in edit is cancelled at its end.
class ReturnControlsOff {
public:
    explicit ReturnControlsOff(platform::TDataSet& returns);
    ~ReturnControlsOff();
    ReturnControlsOff(const ReturnControlsOff&) = delete;
    ReturnControlsOff& operator=(const ReturnControlsOff&) = delete;

private:
    platform::TDataSet& returns_;
};

// Sets `printedColumn` of each return of `printed`, with the controls off;
// a return deleted meanwhile by another user is passed over with its error
// on `warn` (may be empty), as is a post that fails (mark_printed.h).
void MarkPrintedReturns(platform::TDataSet& returns, std::span<const platform::TBookmark> printed,
                        std::string_view printedColumn, const std::function<void(std::string_view line)>& warn);

// Walks `returns` from the first to the last: pending events with only the
// dialog's Cancel taking a click, a cancel raising platform::EAbort, then
// `step` (may be empty) for each return; each return selected in the
// dialog, neither printed nor void by `roles` and let through by `matches`
// (may be empty) goes to `print`. With a single return chosen the walk
// ends at it.
void WalkPrintableReturns(RawPrintDialog& dialog, platform::TDataSet& returns, const RoleColumns& roles,
                          const std::function<bool()>& matches, const std::function<void()>& print,
                          const std::function<void()>& step = {});

} // namespace formkit
