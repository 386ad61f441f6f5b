// The SSA wage file's submitter and employer inputs read from the year
// database's rows: the transmitter row (Transmitter table) and the active
// client's row (Client table), as FillEfw2W2Inputs takes them.
//
// Any thread that owns the data sets.
#pragma once

#include "efile/efw2_w2_inputs.h"

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// The transmitter row's submitter values (trimmed; a column the data set
// lacks reads empty).
efile::Efw2TransmitterValues Efw2TransmitterOf(const platform::TDataSet& transmitter);

// The client row's employer values (trimmed; a column the data set lacks
// reads empty or clear).
efile::Efw2ClientValues Efw2ClientOf(const platform::TDataSet& client);

} // namespace formkit
