// SHA-256 through libcrypto's EVP digest interface, and the streamed digest
// of a file read with the system's open/read calls (see sha256.h).
#include "platform/hash/sha256.h"

#include "platform/base/exception.h"

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

struct Sha256::Context {
    struct Free {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx;
};

namespace {

[[noreturn]] void Sha256Failed() { throw Exception("Could not compute the SHA-256 digest"); }

std::string Sha256FileError(std::string_view action, const std::string& fileName, int errorCode) {
    std::string text(action);
    text += " \"";
    text += fileName;
    text += "\". ";
    text += std::generic_category().message(errorCode);
    return text;
}

// Closes a file descriptor when the digest is done or has failed.
class Sha256FileDescriptor {
public:
    explicit Sha256FileDescriptor(int fd) : fd_(fd) {}
    ~Sha256FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Sha256FileDescriptor(const Sha256FileDescriptor&) = delete;
    Sha256FileDescriptor& operator=(const Sha256FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    context_->ctx.reset(EVP_MD_CTX_new());
    if (!context_->ctx || EVP_DigestInit_ex(context_->ctx.get(), EVP_sha256(), nullptr) != 1) Sha256Failed();
}

Sha256::~Sha256() = default;

void Sha256::Update(std::span<const std::uint8_t> bytes) {
    if (finished_) Sha256Failed();
    if (bytes.empty()) return;
    if (EVP_DigestUpdate(context_->ctx.get(), bytes.data(), bytes.size()) != 1) Sha256Failed();
}

void Sha256::Update(std::string_view bytes) {
    Update(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string Sha256::FinishHex() {
    if (finished_) Sha256Failed();
    finished_ = true;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->ctx.get(), digest, &length) != 1) Sha256Failed();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    Sha256 digest;
    digest.Update(bytes);
    return digest.FinishHex();
}

std::string Sha256Hex(std::string_view bytes) {
    Sha256 digest;
    digest.Update(bytes);
    return digest.FinishHex();
}

std::string FileSha256Hex(const std::string& fileName) {
    int fd;
    do {
        fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw Exception(Sha256FileError("Could not open file", fileName, errno));
    const Sha256FileDescriptor file(fd);

    Sha256 digest;
    std::vector<std::uint8_t> buffer(kSha256FileBufferSize);
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Exception(Sha256FileError("Could not read file", fileName, errno));
        }
        if (n == 0) break;
        digest.Update(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
    }
    return digest.FinishHex();
}

} // namespace platform
