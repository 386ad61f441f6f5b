// The check of an electronic filing file that already lies in the
// destination folder before a run appends to it: the federal information
// return file (750-character records numbered in positions 500-507, ending
// with its F record, one C record per A record), the SSA wage file (ending
// with RF, as many RT as RE records) and the SSA correction file (ending
// with RCF, as many RCT as RCE records). Pure functions over the file's
// text; reading the file and writing the side copy is the caller's
// (TTaxChild::VerifyExistingTransmittal). Any thread.
#pragma once

#include "formkit/description/efile_kind.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

// The kinds of output file a run appends to.
enum class TransmittalKind { Irs, W2, W2c };

// The file a run of e-file kind `kind` appends to: the federal information
// return file for FIRE, the wage file for EFW2, the correction file for
// EFW2C; std::nullopt for AIR, whose files are not appended to.
std::optional<TransmittalKind> TransmittalKindOf(EfileKind kind);

// The lines of `contents` as a text file is read: each ends at CR LF, LF
// or a lone CR; text after the last line end is a last line of its own; no
// line is made of a final line end.
std::vector<std::string> SplitTransmittalLines(std::string_view contents);

// The lines joined again, each ended by CR LF.
std::string JoinTransmittalLines(std::span<const std::string> lines);

// Why the file of `lines` must not be appended to; std::nullopt when it is
// intact. An empty file is intact. The reasons: "F-Rec not found", "Index
// <n> not found" (record n, counted from 1, does not carry n in positions
// 500-507, or no number there), "A-Rec Count <> C-Rec Count"; "RF-Rec not
// found", "RE Count <> RT Count"; "RCF-Rec not found", "RCE Count <> RCT
// Count".
std::optional<std::string> CheckTransmittalLines(std::span<const std::string> lines, TransmittalKind kind);

// The same check over a file fed in pieces as it is read: the lines split
// as SplitTransmittalLines splits them (a CR LF cut between two pieces is
// one line end), whatever the pieces' sizes. Of each line it keeps only
// its first characters and its sequence number field, so a file of any
// size costs no more memory than its pieces.
class TransmittalScan {
public:
    explicit TransmittalScan(TransmittalKind kind) noexcept : kind_(kind) {}

    // The next bytes of the file. `side`, when given, gets the side copy's
    // bytes of them appended: for the federal file the lines, each ended
    // by CR LF (JoinTransmittalLines); for the SSA files the bytes as they
    // are.
    void Feed(std::string_view bytes, std::string* side = nullptr);
    // One whole line, without its end.
    void AddLine(std::string_view line);
    // The end of the file: why it must not be appended to, as
    // CheckTransmittalLines answers; `side` gets the end of an unended last
    // line of the federal file.
    std::optional<std::string> Finish(std::string* side = nullptr);
    // The side copy of what was fed (and, after Finish, of the whole file)
    // is the same bytes as the file: always for the SSA files; for the
    // federal file while every line ends in CR LF.
    bool Verbatim() const noexcept { return kind_ != TransmittalKind::Irs || verbatim_; }

private:
    void LinePart(std::string_view part);
    void LineEnd();

    // The longest record type the checks compare ("RCF").
    static constexpr std::size_t kHeadWidth = 3;

    TransmittalKind kind_;
    // The line under way: its length so far, its first characters and
    // what it holds of the sequence number field.
    int64_t column_ = 0;
    std::string head_;
    std::string sequence_;
    // A CR ended the last piece: an LF that starts the next one belongs
    // to the same line end.
    bool afterCr_ = false;
    // Every line end so far is CR LF.
    bool verbatim_ = true;
    // The lines seen, the first characters of the last one, the counts of
    // the two record types compared and the first line whose sequence
    // number is wrong (0: none).
    int64_t lines_ = 0;
    std::string lastHead_;
    int64_t opening_ = 0;
    int64_t closing_ = 0;
    int64_t badIndex_ = 0;
};

// The error text shown for the file `fileName` that failed with `reason`.
std::string CorruptTransmittalMessage(std::string_view fileName, std::string_view reason);

// `fileName` with its extension (from the last "." of its last part on)
// replaced by ".DO_NOT_FILE", or that added when it has none.
std::string SideFileName(std::string_view fileName);

} // namespace formkit
