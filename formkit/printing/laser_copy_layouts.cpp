// The copies of the PCL print dialog for a form (see
// laser_copy_layouts.h): the common boxes, then the form's row.
#include "formkit/printing/laser_copy_layouts.h"

#include <initializer_list>
#include <utility>

namespace formkit {
namespace {

constexpr std::string_view kLclNotAvailable = "N/A";

// Collects one LaserCopySetup. Box and Drawn return the builder itself so calls can be chained.
// The folder is kept as a view, so the text passed to the constructor must outlive the builder;
// the hints copy it into strings of their own.
class LclBuilder {
public:
    // Known is set here because a default LaserCopySetup has it false, which the dialog takes as
    // "change nothing".
    explicit LclBuilder(std::string_view folder) : folder_(folder) { setup_.Known = true; }

    LclBuilder& Box(LaserBox box, std::string_view caption, std::string_view file = {}) {
        LaserBoxLayout& layout = setup_.Boxes[LaserBoxIndex(box)];
        layout.Caption = std::string(caption);
        // With folder "forms" and file "b.pcl" the hint is "forms/b.pcl|". Without a file it must
        // be wholly empty, not the bare folder, since the dialog enables B to 4-up by a non-empty
        // hint.
        layout.Hint = file.empty() ? std::string() : std::string(folder_) + "/" + std::string(file) + "|";
        return *this;
    }
    // A and Summary: drawn black, the overlay file shown on a right click.
    LclBuilder& Drawn(LaserBox box) {
        setup_.Boxes[LaserBoxIndex(box)].Red = false;
        setup_.Boxes[LaserBoxIndex(box)].OverlayDisplay = true;
        return *this;
    }
    LaserCopySetup& Setup() { return setup_; }

private:
    std::string_view folder_;
    LaserCopySetup setup_;
};

// What every form starts from: A preprinted, Summary the 1096, the other
// copies not available.
LclBuilder LclCommon(std::string_view form, std::string_view folder) {
    LclBuilder builder(folder);
    for (LaserBox box : {LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two, LaserBox::FourUp})
        builder.Box(box, kLclNotAvailable);
    builder.Box(LaserBox::Instructions, kLaserDesignCaptions[LaserBoxIndex(LaserBox::Instructions)]);
    builder.Box(LaserBox::A, "Preprinted " + std::string(form));
    builder.Box(LaserBox::Summary, "&Summary 1096");
    builder.Setup().Boxes[LaserBoxIndex(LaserBox::A)].Red = true;
    builder.Setup().Boxes[LaserBoxIndex(LaserBox::Summary)].Red = true;
    return builder;
}

} // namespace

LaserCopySetup LayoutLaserCopies(std::string_view formName, const LaserFormCopies& copies,
                                 std::string_view overlayFolder) {
    LclBuilder builder = LclCommon(formName, overlayFolder);
    const std::pair<LaserBox, const LaserCopyEntry*> entries[] = {
        {LaserBox::A, &copies.A},   {LaserBox::B, &copies.B},       {LaserBox::Instructions, &copies.Instructions},
        {LaserBox::C, &copies.C},   {LaserBox::D, &copies.D},       {LaserBox::One, &copies.One},
        {LaserBox::Two, &copies.Two}, {LaserBox::FourUp, &copies.FourUp}, {LaserBox::Summary, &copies.Summary},
    };
    // An empty caption skips the entry whole, its File included, so the common caption and the
    // empty hint stay.
    for (const auto& [box, entry] : entries)
        if (!entry->Caption.empty()) builder.Box(box, entry->Caption, entry->File);
    if (copies.DrawnA) builder.Drawn(LaserBox::A);
    if (copies.DrawnSummary) builder.Drawn(LaserBox::Summary);
    LaserCopySetup& setup = builder.Setup();
    setup.InstructionsAvailable = copies.InstructionsAvailable;
    setup.NoPreprintedFourUp = copies.NoPreprintedFourUp;
    setup.FedCopyAHidden = copies.FedCopyAHidden;
    setup.SuppressTinCaption = std::string(copies.SuppressTinCaption);
    // setup is a reference into the local builder, so without the move the return would copy the
    // strings.
    return std::move(setup);
}

} // namespace formkit
