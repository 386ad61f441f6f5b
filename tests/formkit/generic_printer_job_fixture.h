// A fixture for what the dot-matrix paths print: a generic printer over a
// memory sink, zeros suppressed, with a job open; Bytes() are the bytes of
// the open job so far.
#pragma once

#include "formkit/printing/generic_printer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/formkit/memory_raw_sink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace formkit::testing {

class GenericPrinterJobTest : public ::testing::Test {
protected:
    GenericPrinterJobTest() {
        auto sink = std::make_unique<MemoryRawSink>();
        sink_ = sink.get();
        printer_ = std::make_unique<TGenericPrinter>(dialogs_, std::move(sink));
        printer_->SuppressZeros = true;
        printer_->StartJob("test");
    }

    const std::string& Bytes() const { return sink_->OpenBytes(); }

    platform::ui::ScriptedDialogs dialogs_;
    MemoryRawSink* sink_ = nullptr;
    std::unique_ptr<TGenericPrinter> printer_;
};

} // namespace formkit::testing
