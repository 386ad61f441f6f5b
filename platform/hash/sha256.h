// SHA-256 digests (FIPS 180-4) of byte strings and of whole files, as
// lower-case hexadecimal text, on OpenSSL's libcrypto. Files are read in
// pieces of kSha256FileBufferSize bytes, so files of any size are hashed
// without holding them in memory. Any thread may call these; a Sha256 object
// is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Bytes read from a file per step of FileSha256Hex.
inline constexpr std::size_t kSha256FileBufferSize = 64 * 1024;

// An incremental SHA-256 computation: Update any number of times, then
// FinishHex once. Raises platform::Exception "Could not compute the SHA-256
// digest" when libcrypto fails (it does not for a well-formed call sequence).
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::span<const std::uint8_t> bytes);
    void Update(std::string_view bytes);

    // The digest of everything passed to Update, as 64 lower-case
    // hexadecimal digits. The object takes no further input afterwards
    // (Update and FinishHex raise).
    std::string FinishHex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
    bool finished_ = false;
};

// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);
std::string Sha256Hex(std::string_view bytes);

// The digest of the whole file `fileName` as 64 lower-case hexadecimal
// digits. Raises platform::Exception
//   "Could not open file \"<name>\". <system text>" when the file cannot be
//   opened, and
//   "Could not read file \"<name>\". <system text>" when reading it fails.
std::string FileSha256Hex(const std::string& fileName);

} // namespace platform
