// The form images of one copy's print run: each overlay id loaded from the
// forms-overlay database once, at its first panel, and replayed from
// memory onto every later panel of the run, so that a sheet of three forms
// and two strips does not open the database five times.
//
// Header only (the print run keeps one per copy). User-interface thread
// (the print run's).
#pragma once

#include "formkit/window/form_image_replay.h"
#include "platform/print/metafile.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace formkit {

class FormImageCache {
public:
    explicit FormImageCache(FormImageLoader loader) : loader_(std::move(loader)) {}

    // As ReplayFormImage, the image of `overlayId` loaded only when the run
    // has not loaded it yet; an image the loader does not find is asked
    // for again (and refused again) at its next panel.
    void Replay(platform::print::PrinterCanvas& canvas, std::string_view overlayId,
                const platform::print::PrinterCanvas::Rect& rect, const TokenValues& values) {
        auto found = images_.find(overlayId);
        if (found == images_.end()) {
            platform::print::TMetafile image;
            try {
                if (!loader_(overlayId, image) || image.Empty())
                    throw EFormImageError(MissingFormImageText(overlayId));
            } catch (const platform::print::EMetafileError& error) {
                throw EFormImageError(DamagedFormImageText(overlayId, error.Message()));
            }
            found = images_.emplace(std::string(overlayId), std::move(image)).first;
        }
        ReplayLoadedFormImage(canvas, overlayId, found->second, rect, values);
    }

    // The number of images loaded so far.
    std::size_t Loaded() const noexcept { return images_.size(); }

private:
    FormImageLoader loader_;
    std::map<std::string, platform::print::TMetafile, std::less<>> images_;
};

} // namespace formkit
