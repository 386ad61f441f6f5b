// PrintDocument on cairo (see print_document.h).
//
// A PDF job streams one cairo PDF surface into a temporary file; a PNG job
// draws each page on an image surface of the job's resolution and writes it
// to a temporary file of its own when the page ends. Finish flushes every
// temporary file to the disk and only then renames it over its target, so
// a target is either the old file or the complete new one. The temporary
// files lie beside their targets (a rename never crosses file systems) and
// are removed by whoever owns them when the job ends without Finish.
#include "platform/print/print_document.h"

#include "platform/base/format.h"
#include "platform/files/file_errors.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/files/temp_files.h"
#include "platform/text/code_page.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::print {
// Named rather than anonymous: PrintDocument::Impl holds these types.
namespace print_doc {

constexpr double kDocPointsPerInch = 72.0;

[[noreturn]] void DocRaise(std::string_view action, const std::string& file, int errorCode) {
    throw EPrintError(Format("%s \"%s\". %s", std::string(action), file, SystemErrorMessage(errorCode)));
}

std::string DocFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// One temporary file beside `target`, open for writing. The first failure
// of a write is remembered (its errno) and reported by Close; the file is
// removed on destruction unless Commit renamed it.
class DocTempFile {
public:
    explicit DocTempFile(std::string target) : target_(std::move(target)) {
        try {
            path_ = GetTempFileName(DocFolderOf(target_), ".~qy");
        } catch (const EInOutError& e) {
            DocRaise("Cannot create file", target_, e.ErrorCode());
        }
        do {
            fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) {
            const int error = errno;
            ::unlink(path_.c_str());
            DocRaise("Cannot create file", target_, error);
        }
    }
    ~DocTempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_) ::unlink(path_.c_str());
    }
    DocTempFile(const DocTempFile&) = delete;
    DocTempFile& operator=(const DocTempFile&) = delete;

    // Appends bytes; false (and the errno kept) once a write has failed.
    bool Write(const unsigned char* data, size_t length) {
        while (length > 0 && error_ == 0) {
            const ssize_t n = ::write(fd_, data, length);
            if (n < 0) {
                if (errno != EINTR) error_ = errno;
                continue;
            }
            data += n;
            length -= static_cast<size_t>(n);
        }
        return error_ == 0;
    }
    int Error() const noexcept { return error_; }
    const std::string& Target() const noexcept { return target_; }

    // Flushes and closes the file. Raises EPrintError "Cannot write file
    // "<target>". <system text>" for the first failed write, flush or close.
    void Close() {
        if (fd_ < 0) return;
        // The data must be on the disk before Commit's rename makes the new
        // name point at it, or a crash could leave an empty target.
        if (error_ == 0 && ::fdatasync(fd_) != 0) error_ = errno;
        if (::close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
        fd_ = -1;
        if (error_ != 0) DocRaise("Cannot write file", target_, error_);
    }

    // Puts the closed file in the target's place; with ExistingFile::Keep
    // an existing target stays and the file takes the next free name,
    // which becomes the target.
    void Commit(ExistingFile existing = ExistingFile::Replace) {
        Close();
        if (existing == ExistingFile::Keep) {
            try {
                target_ = MoveToFreeName(path_, target_);
            } catch (const EInOutError& e) {
                DocRaise("Cannot create file", target_, e.ErrorCode());
            }
            committed_ = true;
            return;
        }
        if (::rename(path_.c_str(), target_.c_str()) != 0) DocRaise("Cannot create file", target_, errno);
        committed_ = true;
        // The rename itself reaches the disk with the folder.
        const int dir = ::open(DocFolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

cairo_status_t DocWriteToTemp(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<DocTempFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

struct DocSurfaceDeleter {
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct DocContextDeleter {
    void operator()(cairo_t* c) const noexcept { cairo_destroy(c); }
};
using DocSurface = std::unique_ptr<cairo_surface_t, DocSurfaceDeleter>;
using DocContext = std::unique_ptr<cairo_t, DocContextDeleter>;

// Raises EPrintError for a failed cairo surface: the write's errno when
// the failure came from writing `out`, else cairo's own text.
void DocCheck(cairo_status_t status, const DocTempFile& out) {
    if (status == CAIRO_STATUS_SUCCESS) return;
    if (out.Error() != 0) DocRaise("Cannot write file", out.Target(), out.Error());
    throw EPrintError(
        Format("Cannot write file \"%s\". %s", out.Target(), std::string(cairo_status_to_string(status))));
}

} // namespace print_doc

struct PrintDocument::Impl {
    DocumentKind kind;
    std::string file;
    PageSize size;
    double dotsPerInch;
    ExistingFile existing = ExistingFile::Replace;
    int32_t pages = 0;
    bool finished = false;
    uint32_t color = 0; // 0xRRGGBB of what is drawn
    // Declared before the cairo objects: a PDF surface still writes into
    // its temporary file while it is destroyed.
    std::vector<std::unique_ptr<print_doc::DocTempFile>> outputs; // PDF: one; PNG: one a page
    print_doc::DocSurface surface;
    print_doc::DocContext cr;

    // Makes a fresh context on `surface` with the settings every page
    // shares: black ink, points as the unit, metrics free of hinting so
    // that widths are the same in PDF and in pictures.
    void StartContext() {
        cr.reset(cairo_create(surface.get()));
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr.get(), options);
        cairo_font_options_destroy(options);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
    }

    void BeginPngPage() {
        outputs.push_back(std::make_unique<print_doc::DocTempFile>(PngPageFile(file, pages + 1)));
        const double scale = dotsPerInch / print_doc::kDocPointsPerInch;
        const int width = static_cast<int>(std::lround(size.Width * scale));
        const int height = static_cast<int>(std::lround(size.Height * scale));
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        StartContext();
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        ApplyColor();
        cairo_scale(cr.get(), scale, scale);
        ++pages;
    }

    // Writes the current picture into the last page's temporary file.
    void EndPngPage() {
        print_doc::DocTempFile& out = *outputs.back();
        cairo_surface_flush(surface.get());
        print_doc::DocCheck(cairo_surface_write_to_png_stream(surface.get(), print_doc::DocWriteToTemp, &out), out);
        out.Close();
    }

    void ApplyColor() {
        cairo_set_source_rgb(cr.get(), ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                             (color & 0xFF) / 255.0);
    }

    void SelectFont(const CanvasFont& font) {
        cairo_select_font_face(cr.get(), AnsiToUtf8(font.Family).c_str(),
                               font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr.get(), font.Size);
    }
};

PrintDocument::PrintDocument(DocumentKind kind, std::string file, std::string_view title, PageSize size,
                             double dotsPerInch, ExistingFile existing)
    : impl_(std::make_unique<Impl>()) {
    impl_->kind = kind;
    impl_->existing = existing;
    impl_->file = std::move(file);
    impl_->size = size;
    impl_->dotsPerInch = dotsPerInch;
    if (kind == DocumentKind::Png) {
        impl_->BeginPngPage();
        return;
    }
    impl_->outputs.push_back(std::make_unique<print_doc::DocTempFile>(impl_->file));
    print_doc::DocTempFile& out = *impl_->outputs.back();
    impl_->surface.reset(cairo_pdf_surface_create_for_stream(print_doc::DocWriteToTemp, &out, size.Width, size.Height));
    print_doc::DocCheck(cairo_surface_status(impl_->surface.get()), out);
    cairo_pdf_surface_set_metadata(impl_->surface.get(), CAIRO_PDF_METADATA_TITLE, AnsiToUtf8(title).c_str());
    impl_->StartContext();
    impl_->pages = 1;
}

PrintDocument::~PrintDocument() = default;

const PageSize& PrintDocument::Size() const noexcept { return impl_->size; }

int32_t PrintDocument::PageCount() const noexcept { return impl_->pages; }

void PrintDocument::NewPage() {
    if (impl_->finished) return;
    if (impl_->kind == DocumentKind::Png) {
        impl_->EndPngPage();
        impl_->BeginPngPage();
        return;
    }
    cairo_show_page(impl_->cr.get());
    print_doc::DocCheck(cairo_surface_status(impl_->surface.get()), *impl_->outputs.back());
    ++impl_->pages;
}

cairo_t* PrintDocument::Context() noexcept { return impl_->cr.get(); }

void PrintDocument::DrawText(double x, double baseline, std::string_view text, const CanvasFont& font) {
    impl_->SelectFont(font);
    cairo_move_to(impl_->cr.get(), x, baseline);
    cairo_show_text(impl_->cr.get(), AnsiToUtf8(text).c_str());
}

double PrintDocument::TextWidth(std::string_view text, const CanvasFont& font) {
    impl_->SelectFont(font);
    cairo_text_extents_t extents;
    cairo_text_extents(impl_->cr.get(), AnsiToUtf8(text).c_str(), &extents);
    return extents.x_advance;
}

FontMetrics PrintDocument::Metrics(const CanvasFont& font) {
    impl_->SelectFont(font);
    cairo_font_extents_t extents;
    cairo_font_extents(impl_->cr.get(), &extents);
    return FontMetrics{extents.ascent, extents.descent, extents.height};
}

void PrintDocument::DrawLine(double x1, double y1, double x2, double y2, double width) {
    cairo_t* cr = impl_->cr.get();
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void PrintDocument::DrawRectangle(double x, double y, double width, double height, double lineWidth, bool filled) {
    cairo_t* cr = impl_->cr.get();
    cairo_rectangle(cr, x, y, width, height);
    if (filled) {
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    }
}

void PrintDocument::SetColor(uint32_t rgb) {
    impl_->color = rgb & 0xFFFFFF;
    impl_->ApplyColor();
}

void PrintDocument::Finish() {
    if (impl_->finished) return;
    impl_->finished = true;
    try {
        if (impl_->kind == DocumentKind::Png) {
            impl_->EndPngPage();
        } else {
            // The last page is emitted even when nothing was drawn on it
            // (cairo would drop a blank last page on its own).
            cairo_show_page(impl_->cr.get());
            cairo_surface_finish(impl_->surface.get());
            print_doc::DocCheck(cairo_surface_status(impl_->surface.get()), *impl_->outputs.back());
        }
        for (auto& out : impl_->outputs) out->Close();
        for (auto& out : impl_->outputs)
            out->Commit(impl_->kind == DocumentKind::Pdf ? impl_->existing : ExistingFile::Replace);
        if (impl_->kind == DocumentKind::Pdf) impl_->file = impl_->outputs.back()->Target();
    } catch (...) {
        // Nothing of the job is left behind. The surface is finished first
        // so that it never writes into a temporary file again; drawing on
        // it from now on does nothing.
        cairo_surface_finish(impl_->surface.get());
        impl_->outputs.clear();
        throw;
    }
}

const std::string& PrintDocument::File() const noexcept { return impl_->file; }

std::string PngPageFile(std::string_view file, int32_t page) {
    // The extension is the last "." of the name itself, not of a folder,
    // and never its first character (".hidden" has none).
    const size_t separator = file.find_last_of("/\\");
    const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    size_t dot = file.find_last_of('.');
    if (dot == std::string_view::npos || dot <= nameStart) dot = file.size();
    return std::string(file.substr(0, dot)) + "-" + std::to_string(page) + std::string(file.substr(dot));
}

} // namespace platform::print

// Leak checking: fontconfig keeps its configuration, and cairo 1.16 the
// font pattern of each family it resolves through fontconfig, in places the
// leak checker cannot see, once per process. Stacks through fontconfig
// (built without frame pointers) end in it, so the library as a whole is
// named; this program calls fontconfig only through cairo. The hook is read
// by LeakSanitizer in sanitizer builds and is never called otherwise.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
