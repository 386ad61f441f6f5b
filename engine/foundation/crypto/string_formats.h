// The string codecs of the protection framework: TStringFormat (bytes copied
// unchanged) and its descendants for upper- and lower-case hexadecimal,
// MIME Base 64, UU and XX coding. They turn bytes into printable text and
// back; the registry (string_format_registry.h) finds them by format id.
// The classes hold no state: each has one shared instance (Instance()), and
// any thread may use it.
//
// Bytes and text are both carried in std::string / std::string_view; every
// byte value is allowed in the byte side.
#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zod {

// A text that is not valid for a codec, or an unknown format id.
class EStringFormat : public platform::Exception {
public:
    using Exception::Exception;
};

// Copies input to output both ways; every input is valid.
class TStringFormat {
public:
    virtual ~TStringFormat() = default;

    // The bytes that `text` encodes. Raises EStringFormat "Input is not an
    // valid %s Format." (FormatName) where a codec finds a structural error
    // it cannot skip (the UU/XX line length).
    virtual std::string TextToBytes(std::string_view text) const;
    // The printable text of `data`.
    virtual std::string BytesToText(std::string_view data) const;
    // The display name ("copy Input to Output").
    virtual std::string_view FormatName() const;
    // The registry key (1).
    virtual int32_t FormatId() const;
    // With `toBytes`, whether TextToBytes may be applied to `data`; without,
    // True (every byte string can be encoded).
    virtual bool IsValidInput(std::string_view data, bool toBytes) const;
    // The codec's alphabet followed by the characters it skips; empty here.
    virtual std::string_view CharTable() const;
    // The class name ("TStringFormat").
    virtual std::string_view ClassName() const;

    static const TStringFormat& Instance();
};

// Two upper-case hexadecimal digits per byte, high nibble first. Decoding
// skips blanks and punctuation, takes digits of either case, and restarts
// the output at the first "X" or "$" so that "0x" and "$" prefixes vanish;
// a final lone digit is dropped.
class TStringFormat_HEX : public TStringFormat {
public:
    std::string TextToBytes(std::string_view text) const override;
    std::string BytesToText(std::string_view data) const override;
    std::string_view FormatName() const override;
    int32_t FormatId() const override;
    bool IsValidInput(std::string_view data, bool toBytes) const override;
    std::string_view CharTable() const override;
    std::string_view ClassName() const override;

    static const TStringFormat_HEX& Instance();
};

// The same with lower-case digits.
class TStringFormat_HEXL : public TStringFormat_HEX {
public:
    std::string_view FormatName() const override;
    int32_t FormatId() const override;
    std::string_view CharTable() const override;
    std::string_view ClassName() const override;

    static const TStringFormat_HEXL& Instance();
};

// Base 64 (RFC 2045 alphabet), "=" padding, no line breaks. Decoding drops
// every character outside the 65 coding characters.
class TStringFormat_MIME64 : public TStringFormat_HEX {
public:
    std::string TextToBytes(std::string_view text) const override;
    std::string BytesToText(std::string_view data) const override;
    std::string_view FormatName() const override;
    int32_t FormatId() const override;
    bool IsValidInput(std::string_view data, bool toBytes) const override;
    std::string_view CharTable() const override;
    std::string_view ClassName() const override;

    static const TStringFormat_MIME64& Instance();
};

// UU coding with "`" for 0: lines of up to 45 bytes, each a length
// character and 4 characters per 3 bytes, written one after the other
// without separators.
class TStringFormat_UU : public TStringFormat {
public:
    std::string TextToBytes(std::string_view text) const override;
    std::string BytesToText(std::string_view data) const override;
    std::string_view FormatName() const override;
    int32_t FormatId() const override;
    bool IsValidInput(std::string_view data, bool toBytes) const override;
    std::string_view CharTable() const override;
    std::string_view ClassName() const override;

    static const TStringFormat_UU& Instance();
};

// The UU line structure with the XX alphabet.
class TStringFormat_XX : public TStringFormat_UU {
public:
    std::string_view FormatName() const override;
    int32_t FormatId() const override;
    std::string_view CharTable() const override;
    std::string_view ClassName() const override;

    static const TStringFormat_XX& Instance();
};

} // namespace zod
