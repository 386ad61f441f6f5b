// The PDF file operations on qpdf: the file is read into a QPDF object,
// changed there, written to memory, and the bytes go through
// platform::ReplacingFileWriter to take the target's place.
#include "platform/pdf/pdf_files.h"

#include "platform/files/replacing_file_writer.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <utility>

namespace platform::pdf {
namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Opens `path` with `password`, turning qpdf's errors into ours.
std::unique_ptr<QPDF> OpenPdf(const std::string& path, std::string_view password) {
    auto pdf = std::make_unique<QPDF>();
    // Without this, qpdf prints its warnings about damaged but readable files to standard error.
    pdf->setSuppressWarnings(true);
    // qpdf takes a C string, and a string_view need not end in a null character, hence the copy.
    const std::string owned(password);
    try {
        pdf->processFile(path.c_str(), owned.c_str());
    } catch (const QPDFExc& error) {
        // QPDFExc is itself a std::exception, so its handler must stand before the general one, or
        // a wrong password could no longer be told from an unreadable file.
        if (error.getErrorCode() == qpdf_e_password)
            throw EPdfPasswordError("The password does not open the PDF file " + Quoted(path) + ".");
        // The detail is qpdf's reason alone; what() would name the file a second time.
        throw EPdfError("Cannot read PDF file " + Quoted(path) + ". " + error.getMessageDetail());
    } catch (const std::exception& error) {
        throw EPdfError("Cannot read PDF file " + Quoted(path) + ". " + error.what());
    }
    return pdf;
}

// Writes `writer`'s output (set to memory) to `target` through a temporary
// file beside it.
void WriteThroughTemporary(QPDFWriter& writer, const std::string& target) {
    std::shared_ptr<Buffer> bytes;
    // qpdf reads objects from the input file as it needs them, and that file may be `target`
    // itself. The output is therefore completed in memory before the target is replaced.
    try {
        writer.write();
        bytes = writer.getBufferSharedPointer();
    } catch (const std::exception& error) {
        throw EPdfError("Cannot write PDF file " + Quoted(target) + ". " + error.what());
    }
    // This stands outside the try block, so errors from the file writer keep their own type
    // instead of becoming EPdfError.
    ReplacingFileWriter file(target);
    const unsigned char* data = bytes->getBuffer();
    size_t left = bytes->getSize();
    while (left > 0) {
        // Write is given an int32_t count, so larger output goes in pieces: 3000000000 bytes as
        // 2147483647 and then 852516353.
        const auto chunk = static_cast<int32_t>(std::min<size_t>(left, std::numeric_limits<int32_t>::max()));
        file.Write(data, chunk);
        data += chunk;
        left -= static_cast<size_t>(chunk);
    }
    file.Commit();
}

} // namespace

void ProtectPdfFile(const std::string& path, std::string_view userPassword) {
    if (userPassword.empty()) throw EPdfError("A PDF file cannot be protected with an empty password: " + Quoted(path));
    // A file with a user password already fails here, with the message about the password. One
    // that has only an owner password opens with the empty one and is caught by the isEncrypted
    // check.
    auto pdf = OpenPdf(path, {});
    if (pdf->isEncrypted()) throw EPdfPasswordError("The PDF file " + Quoted(path) + " is already protected.");
    const std::string password(userPassword);
    QPDFWriter writer(*pdf);
    writer.setOutputMemory();
    // The six flags allow accessibility, extraction, assembly, annotation, form filling and other
    // changes; printing is allowed in full, and the last flag encrypts the metadata too.
    writer.setR6EncryptionParameters(password.c_str(), password.c_str(), true, true, true, true, true, true,
                                     qpdf_r3p_full, true);
    WriteThroughTemporary(writer, path);
}

void AppendPdfFile(const std::string& target, const std::string& addition, std::string_view targetPassword,
                   std::string_view additionPassword) {
    // The addition is opened first, so an unreadable one or a wrong password for it fails before
    // the target is looked at. `source` must live until the write at the end, as qpdf may fetch
    // stream data of copied pages only then.
    auto source = OpenPdf(addition, additionPassword);
    std::error_code ignored;
    if (!std::filesystem::exists(target, ignored)) {
        // A QPDFWriter with no encryption settings keeps those of its input, which is how the copy
        // stays protected. `targetPassword` plays no part in this branch.
        QPDFWriter writer(*source);
        writer.setOutputMemory();
        WriteThroughTemporary(writer, target);
        return;
    }
    auto destination = OpenPdf(target, targetPassword);
    try {
        QPDFPageDocumentHelper pages(*destination);
        // The false means "not at the front", so each page goes to the end and the addition's
        // order is kept.
        for (auto& page : QPDFPageDocumentHelper(*source).getAllPages()) pages.addPage(page, false);
    } catch (const std::exception& error) {
        throw EPdfError("Cannot append " + Quoted(addition) + " to PDF file " + Quoted(target) + ". " + error.what());
    }
    QPDFWriter writer(*destination);
    writer.setOutputMemory();
    WriteThroughTemporary(writer, target);
}

bool PdfOpensWith(const std::string& path, std::string_view password) {
    try {
        auto pdf = OpenPdf(path, password);
        // An unprotected file opens with any password; only an empty one
        // counts as opening it.
        return pdf->isEncrypted() || password.empty();
    } catch (const std::exception&) {
        return false;
    }
}

bool PdfIsProtected(const std::string& path) {
    try {
        // A file that opens with the empty password can still be encrypted, with an owner password
        // only, and counts as protected.
        return OpenPdf(path, {})->isEncrypted();
    } catch (const EPdfPasswordError&) {
        // Only the password error means "protected"; any other EPdfError passes on to the caller.
        return true;
    }
}

int PdfPageCount(const std::string& path, std::string_view password) {
    // Opening stays outside the try block so that a password error keeps its type. The handler
    // below is for a page tree that proves damaged only when it is walked.
    auto pdf = OpenPdf(path, password);
    try {
        return static_cast<int>(QPDFPageDocumentHelper(*pdf).getAllPages().size());
    } catch (const std::exception& error) {
        throw EPdfError("Cannot read PDF file " + Quoted(path) + ". " + error.what());
    }
}

} // namespace platform::pdf
