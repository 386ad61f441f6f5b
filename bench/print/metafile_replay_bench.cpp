// Replaying a form image onto PDF pages: a one-page image with 60 tokens
// (the sample form of the print tests), each filled by the filter with a
// value of its own, replayed onto 5,000 pages of one PDF job, beside cairo
// drawing the same primitives straight onto 5,000 pages of another job in
// the same run (see bench/support/beside_peer.h for the counters; the ratio
// is replay time / direct time). Both jobs are written in full (fonts
// embedded) and then removed. Counters: pages_per_s of the replay and
// peer_pages_per_s of the direct drawing.
//
// The PDF files go under $QY_BENCH_DIR (default: the system's temporary
// folder). Run a Release build: build-rel/bench/platform_print_bench.
#include "bench/support/beside_peer.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"
#include "platform/print/print_document.h"
#include "platform/text/code_page.h"
#include "tests/platform/print/sample_form_image.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {

using platform::print::testing::SampleForm;
using platform::print::testing::SampleFormLayout;

constexpr int kReplayPages = 5000;
constexpr int kReplayTokens = 60;
// Reference pixels to points.
constexpr double kReplayPointsPerPixel = 72.0 / 1000.0;

std::filesystem::path ReplayFolder() {
    const char* base = std::getenv("QY_BENCH_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
        ("qy-replay-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The value of every token: "~T7" -> "VALUE 7 ...", of varied lengths; the
// barcode token gets 65 bar letters.
std::unordered_map<std::string, std::string> ReplayValues() {
    std::unordered_map<std::string, std::string> values;
    for (int token = 0; token < kReplayTokens; ++token)
        values["~T" + std::to_string(token)] = "VALUE " + std::to_string(token) + std::string(token % 12, 'X');
    std::string bars;
    for (int i = 0; i < 65; ++i) bars.push_back("ADFT"[i * 7 % 4]);
    values["~ADFT"] = bars;
    return values;
}

// The direct drawing: what the replay draws for the sample form, in cairo
// calls made by hand (outline fonts by family, the tax-form boxes and the
// bars as paths).
class DirectForm {
public:
    DirectForm(const SampleForm& form, const std::unordered_map<std::string, std::string>& values)
        : form_(form), values_(values) {}

    void Draw(cairo_t* cr) const {
        cairo_save(cr);
        cairo_scale(cr, kReplayPointsPerPixel, kReplayPointsPerPixel);
        for (const auto& r : form_.rects) {
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            if (r.filled) {
                cairo_set_source_rgb(cr, 224 / 255.0, 224 / 255.0, 224 / 255.0);
                cairo_fill_preserve(cr);
            }
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, r.width);
            cairo_stroke(cr);
        }
        for (const auto& l : form_.lines) {
            cairo_move_to(cr, l.x1, l.y1);
            cairo_line_to(cr, l.x2, l.y2);
            cairo_set_line_width(cr, l.width);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
        for (const auto& t : form_.texts) DrawText(cr, t);
        cairo_restore(cr);
    }

private:
    void DrawText(cairo_t* cr, const platform::print::testing::SampleFormText& t) const {
        const std::string text = platform::WideToAnsi(t.text);
        const auto found = values_.find(text);
        const std::string value = found == values_.end() ? text : found->second;
        const auto& font = form_.fonts[t.font];
        const double em = -font.height;
        cairo_set_source_rgb(cr, 0, 0, 0);
        if (font.face == u"USPS4CB") {
            const double pitch = 1000.0 / 22.0;
            for (size_t i = 0; i < value.size(); ++i)
                cairo_rectangle(cr, t.x + i * pitch, t.y - em * 0.65, 20, em * 0.65);
            cairo_fill(cr);
            return;
        }
        if (font.face == u"ZelmTaxFont") {
            cairo_set_line_width(cr, em / 15);
            cairo_rectangle(cr, t.x, t.y - em, em, em);
            cairo_stroke(cr);
            return;
        }
        cairo_select_font_face(cr, font.face == u"Arial" ? "Liberation Sans" : "Liberation Mono",
                               CAIRO_FONT_SLANT_NORMAL,
                               font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, em);
        const std::string utf8 = platform::AnsiToUtf8(value);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, utf8.c_str(), &extents);
        cairo_font_extents_t fontExtents;
        cairo_font_extents(cr, &fontExtents);
        double x = t.x;
        if ((t.align & 6) == 6) {
            x -= extents.x_advance / 2;
        } else if ((t.align & 6) == 2) {
            x -= extents.x_advance;
        }
        double y = t.y + fontExtents.ascent;
        if ((t.align & 24) == 24) {
            y = t.y;
        } else if ((t.align & 24) == 8) {
            y = t.y - fontExtents.descent;
        }
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, utf8.c_str());
        cairo_new_path(cr);
    }

    const SampleForm& form_;
    const std::unordered_map<std::string, std::string>& values_;
};

void BM_FormImageReplayBesideDirectCairo(benchmark::State& state) {
    const SampleForm form = SampleFormLayout(kReplayTokens);
    platform::print::TMetafile image;
    image.LoadFromBytes(platform::print::testing::SampleFormImage(form));
    const std::unordered_map<std::string, std::string> values = ReplayValues();
    const DirectForm direct(form, values);
    const std::filesystem::path folder = ReplayFolder();
    const std::string replayFile = (folder / "replay.pdf").string();
    const std::string directFile = (folder / "direct.pdf").string();
    const platform::print::MetafileTextFilter filter = [&values](std::string_view text) {
        const auto found = values.find(std::string(text));
        return found == values.end() ? std::string(text) : found->second;
    };
    qy_bench::TimeBesidePeer(
        state, kReplayPages,
        [&] {
            platform::print::PrintDocument job(platform::print::DocumentKind::Pdf, replayFile, "replay");
            for (int page = 0; page < kReplayPages; ++page) {
                if (page > 0) job.NewPage();
                platform::print::PlayMetafile(job, image, platform::print::PageRect{0, 0, 612, 792}, filter);
            }
            job.Finish();
        },
        [&] {
            platform::print::PrintDocument job(platform::print::DocumentKind::Pdf, directFile, "direct");
            for (int page = 0; page < kReplayPages; ++page) {
                if (page > 0) job.NewPage();
                direct.Draw(job.Context());
            }
            job.Finish();
        });
    state.counters["pages_per_s"] = 1e9 / state.counters["ns"];
    state.counters["peer_pages_per_s"] = 1e9 / state.counters["peer_ns"];
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_FormImageReplayBesideDirectCairo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
