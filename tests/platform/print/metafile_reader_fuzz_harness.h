// One run of arbitrary bytes through the form-image reader and player,
// shared by the libFuzzer target (fuzz/metafile_reader_fuzz.cpp) and the
// test that replays its corpus (corpus/metafile_reader/ beside this file).
//
// The bytes are walked by the reader, then loaded as an image and given to
// MetafileTexts and PlayMetafile (onto a page of a PDF job that is never
// finished). Refusing damaged bytes with EMetafileError is a result. A
// problem is any other exception, a refusal without "Form image is
// damaged: ", the three readings disagreeing (about whether the bytes are
// damaged, about the texts, about what the filter was shown), or the job's
// cairo context left in an error state.
// Not thread-safe: one run at a time (the job is shared).
#pragma once

#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"
#include "platform/print/metafile_reader.h"
#include "platform/print/print_document.h"
#include "platform/text/code_page.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace platform::print::testing {

// The job the runs draw on: a fresh page each run, a fresh job every few
// hundred runs (a job keeps what it needs of every page until it ends).
inline PrintDocument& MetafileFuzzJob() {
    // The scratch folder goes at the end of the process, after the job
    // (made later, so ended first) has removed its file.
    struct Scratch {
        Scratch() {
            std::string pattern = (std::filesystem::temp_directory_path() / "qy-metafile-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) std::abort();
            folder = pattern;
        }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
        std::filesystem::path folder;
    };
    static const Scratch scratch;
    const std::filesystem::path& folder = scratch.folder;
    static std::unique_ptr<PrintDocument> job;
    if (!job || job->PageCount() >= 200) {
        job.reset();
        job = std::make_unique<PrintDocument>(DocumentKind::Pdf, (folder / "fuzz.pdf").string(), "fuzz");
    } else {
        job->NewPage();
    }
    return *job;
}

inline std::string RunMetafileReader(std::span<const uint8_t> input) {
    // A heap block of exactly the input's size: a read past it is caught.
    const size_t size = input.size();
    const std::unique_ptr<uint8_t[]> exact = std::make_unique<uint8_t[]>(std::max<size_t>(size, 1));
    std::copy(input.begin(), input.end(), exact.get());
    const std::span<const uint8_t> bytes(exact.get(), size);
    const auto isDamage = [](const EMetafileError& e) {
        return std::string_view(e.what()).starts_with("Form image is damaged: ");
    };
    try {
        std::vector<std::string> texts;
        bool damaged = false;
        try {
            MetafileReader reader(bytes);
            while (std::optional<MetafileRecord> record = reader.Next()) {
                if (const auto* text = std::get_if<MetafileTextRecord>(&record->Item))
                    texts.push_back(WideToAnsi(text->Text));
            }
        } catch (const EMetafileError& e) {
            if (!isDamage(e)) return std::string("refusal without the damage message: ") + e.what();
            damaged = true;
        }

        TMetafile image;
        try {
            image.LoadFromBytes(bytes);
        } catch (const EMetafileError&) {
            return damaged ? "" : "the loader refuses what the reader reads";
        }
        try {
            if (MetafileTexts(image) != texts) return "MetafileTexts differs from the reader's texts";
            if (damaged) return "MetafileTexts reads what the reader refuses";
        } catch (const EMetafileError& e) {
            if (!isDamage(e)) return std::string("refusal without the damage message: ") + e.what();
            if (!damaged) return "MetafileTexts refuses what the reader reads";
        }

        PrintDocument& job = MetafileFuzzJob();
        std::vector<std::string> shown;
        const auto filter = [&shown](std::string_view text) {
            shown.emplace_back(text);
            return std::string(text) + "#";
        };
        bool playRefused = false;
        try {
            PlayMetafile(job, image, PageRect{10, 20, 300, 400}, filter);
        } catch (const EMetafileError& e) {
            if (!isDamage(e)) return std::string("refusal without the damage message: ") + e.what();
            playRefused = true;
        }
        if (playRefused != damaged) return "PlayMetafile disagrees with the reader about damage";
        // Damaged or not, the filter sees the texts the reader read before
        // it stopped.
        if (shown != texts) return "the filter was shown other texts than the reader's";
        if (cairo_status(job.Context()) != CAIRO_STATUS_SUCCESS)
            return std::string("the job's drawing failed: ") + cairo_status_to_string(cairo_status(job.Context()));
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

} // namespace platform::print::testing
