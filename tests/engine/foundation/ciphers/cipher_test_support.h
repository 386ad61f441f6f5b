// Shared helpers of the cipher core tests: hex conversion, coding one block
// through a core, deterministic random bytes, and readers for the published
// known-answer files that Debian packages install (NIST response files and
// the column files of the Crypto++ test data). A test that needs a file
// which is not installed skips itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zod::cipher_test {

using Bytes = std::vector<uint8_t>;

inline constexpr const char* kNistVectorDir = "/usr/lib/python3/dist-packages/cryptography_vectors/ciphers/";
inline constexpr const char* kCryptoppDataDir = "/usr/share/crypto++/TestData/";

inline Bytes Hex(std::string_view text) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        ADD_FAILURE() << "bad hex digit '" << c << "'";
        return 0;
    };
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(nibble(text[i]) * 16 + nibble(text[i + 1])));
    }
    return out;
}

inline std::string ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// Codes every whole block of `data` in place (ECB) and returns it.
template <typename Core>
Bytes Encode(const Core& core, Bytes data) {
    for (std::size_t at = 0; at + Core::BlockSize <= data.size(); at += Core::BlockSize) {
        core.EncodeBlock(data.data() + at);
    }
    return data;
}

template <typename Core>
Bytes Decode(const Core& core, Bytes data) {
    for (std::size_t at = 0; at + Core::BlockSize <= data.size(); at += Core::BlockSize) {
        core.DecodeBlock(data.data() + at);
    }
    return data;
}

template <typename Core>
Core Keyed(std::span<const uint8_t> key) {
    Core core;
    core.Init(key);
    return core;
}

// A fixed-seed byte source, so that every run sees the same "random" cases.
class RandomBytes {
public:
    explicit RandomBytes(uint32_t seed) : engine_(seed) {}
    Bytes Next(std::size_t size) {
        Bytes out(size);
        for (auto& b : out) {
            b = static_cast<uint8_t>(engine_() & 0xff);
        }
        return out;
    }
    std::size_t Below(std::size_t bound) { return engine_() % bound; }

private:
    std::mt19937 engine_;
};

// One record of a NIST response file: its section ("ENCRYPT"/"DECRYPT")
// and its NAME = VALUE lines (names upper-cased as in the file).
struct RspRecord {
    std::string section;
    std::map<std::string, std::string> fields;
};

// Reads a NIST .rsp file; an empty result means the file is missing.
inline std::vector<RspRecord> ReadRsp(const std::string& path) {
    std::vector<RspRecord> records;
    std::ifstream in(path);
    std::string line;
    std::string section;
    RspRecord current;
    auto flush = [&] {
        if (!current.fields.empty()) {
            current.section = section;
            records.push_back(current);
            current.fields.clear();
        }
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            flush();
            continue;
        }
        if (line[0] == '[') {
            flush();
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t") + 1);
            return s;
        };
        current.fields[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    flush();
    return records;
}

// Reads a whitespace-separated column file; an empty result means the file
// is missing.
inline std::vector<std::vector<std::string>> ReadColumns(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) {
            row.push_back(w);
        }
        if (!row.empty()) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Checks one known answer in both directions.
template <typename Core>
void ExpectKnownAnswer(const Bytes& key, const Bytes& plain, const Bytes& cipher, const std::string& where) {
    const Core core = Keyed<Core>(key);
    EXPECT_EQ(ToHex(Encode(core, plain)), ToHex(cipher)) << where << " encrypt, key " << ToHex(key);
    EXPECT_EQ(ToHex(Decode(core, cipher)), ToHex(plain)) << where << " decrypt, key " << ToHex(key);
}

} // namespace zod::cipher_test
