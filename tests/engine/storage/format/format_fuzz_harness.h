// One run of arbitrary bytes through the decoders of a database file's
// stored bytes, shared by the libFuzzer target (fuzz/database_format_fuzz.cpp)
// and the test that replays its corpus (corpus/ beside this file).
//
// The bytes are a whole file: the signature search, the opening of the
// header area with and without a password (every check of the opening),
// the decoders of the fixed blocks and page headers, and the reading and
// decryption of the first pages that the header area describes. Engine
// errors are expected results; anything else is a finding.
// Not thread-safe: one run at a time.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/format/file_image.h"
#include "engine/storage/format/internal_file_header.h"
#include "engine/storage/format/page_data_coding.h"
#include "engine/storage/format/page_header.h"
#include "engine/storage/format/page_types.h"
#include "engine/storage/format/signature_search.h"
#include "tests/support/fuzz_input.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

inline std::string RunDatabaseFormat(std::span<const uint8_t> file) {
    try {
        (void)FindSignature(file);
        if (file.size() >= TZODPageHeader::StoredSize)
            (void)TZODPageHeader::Decode(file.first<TZODPageHeader::StoredSize>());
        if (file.size() >= kInternalFileHeaderSize)
            (void)TZODInternalFileHeader::Decode(file.first<kInternalFileHeaderSize>());
        for (const TZODPassword& password : {TZODPassword{}, TZODPassword{"Tax2024", 4}}) {
            try {
                const TZODHeaderArea area = ReadHeaderArea(file, password);
                const int32_t pageSize = area.Header.PageSize;
                if (pageSize < 40 || pageSize > 65536) continue;
                std::vector<uint8_t> page(static_cast<size_t>(pageSize));
                for (int32_t pageNo = 0; pageNo < 3; ++pageNo) {
                    if (ReadPageBytes(file, area.Layout, pageSize, pageNo, page) == 0) break;
                    (void)page_header::GetPageType(page);
                    if (area.Header.Encrypted)
                        DecryptPageData(page, area.Password.Password, pageNo, true);
                }
            } catch (const EZODException&) {
            }
        }
    } catch (const EZODException&) {
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

// Files made by the format's own encoders: a plain one-page file, an
// encrypted one with an encrypted page, and the plain file behind other
// bytes.
inline std::vector<FuzzInput> DatabaseFormatSeeds() {
    std::vector<FuzzInput> seeds;
    for (const bool encrypted : {false, true}) {
        constexpr int16_t pageSize = 128;
        TZODDatabaseHeader header = TZODDatabaseHeader::ForNewFile(pageSize, 8, encrypted);
        header.TotalPageCount = 2;
        const TZODPassword password{"Tax2024", 4};
        const TZODPasswordCheckBlock checkBlock = encrypted ? MakeCheckBlock(password) : TZODPasswordCheckBlock{};
        FuzzInput file(kDefaultHeaderAreaSize + 2 * pageSize);
        EncodeHeaderArea(header, checkBlock, TZODReservedBlock{}, 5,
                         std::span<uint8_t, kDefaultHeaderAreaSize>(file.data(), kDefaultHeaderAreaSize));
        for (int32_t pageNo = 0; pageNo < 2; ++pageNo) {
            const std::span<uint8_t> page(file.data() + kDefaultHeaderAreaSize + pageNo * pageSize, pageSize);
            page_header::Init(page);
            page_header::SetPageType(page, pageNo == 0 ? ptPFS : ptTableIndex);
            for (int i = 40; i < pageSize; ++i) page[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7);
            if (encrypted) EncryptPageData(page, password.Algorithm, password.Password, pageNo);
        }
        seeds.push_back(file);
        if (!encrypted) {
            FuzzInput shifted(100, 0x5A);
            shifted.insert(shifted.end(), file.begin(), file.end());
            seeds.push_back(shifted);
        }
    }
    return seeds;
}

} // namespace zod::testing
