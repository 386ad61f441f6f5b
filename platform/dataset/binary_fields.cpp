// Byte and BLOB fields.
#include "platform/dataset/binary_fields.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/database_error.h"
#include "platform/dataset/variant_values.h"

#include <cstring>

namespace platform {

// ---- TBytesField ------------------------------------------------------------

void TBytesField::CheckSize(int size) const {
    // The upper limit is also the largest count that the 16-bit length of a VarBytes value can
    // hold.
    if (size < 1 || size > 65535) DatabaseError(db_text::kInvalidFieldSize, DataSet());
}

std::vector<uint8_t> TBytesField::AsBytes() const {
    std::vector<uint8_t> raw(static_cast<size_t>(DataSize()));
    // A null field reads as an empty vector, as does a VarBytes value of length 0.
    if (!GetData(raw.data())) return {};
    if (DataType() != ftVarBytes) return raw;
    uint16_t length = 0;
    std::memcpy(&length, raw.data(), 2);
    // Capping the stored length keeps the copy inside raw, which holds Size() + 2 bytes. With Size
    // 16 and a stored length of 40, 16 bytes are returned.
    length = std::min<uint16_t>(length, static_cast<uint16_t>(Size()));
    return std::vector<uint8_t>(raw.begin() + 2, raw.begin() + 2 + length);
}

void TBytesField::SetAsBytes(std::span<const uint8_t> value) {
    if (value.size() > static_cast<size_t>(Size())) DatabaseError(db_text::kInvalidFieldSize, DataSet());
    // The buffer covers the field's whole space in the record and starts as zeros, which gives the
    // padding: with Size 4, the bytes AB CD are stored as AB CD 00 00, or in a VarBytes field as
    // the length 2 followed by those four.
    std::vector<uint8_t> raw(static_cast<size_t>(DataSize()), 0);
    if (DataType() == ftVarBytes) {
        const auto length = static_cast<uint16_t>(value.size());
        std::memcpy(raw.data(), &length, 2);
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!value.empty()) std::memcpy(raw.data() + 2, value.data(), value.size());
    } else if (!value.empty()) {
        std::memcpy(raw.data(), value.data(), value.size());
    }
    SetData(raw.data());
}

std::string TBytesField::AsString() const {
    const std::vector<uint8_t> bytes = AsBytes();
    return std::string(bytes.begin(), bytes.end());
}

void TBytesField::SetAsString(std::string_view value) {
    SetAsBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(value.data()), value.size()));
}

// IsNull is asked first because AsString returns empty text for a null field and for an empty
// value alike.
Variant TBytesField::AsVariant() const { return IsNull() ? Variant::Null() : Variant::FromString(AsString()); }

void TBytesField::SetAsVariant(const Variant& value) {
    if (VarIsNullOrEmpty(value))
        Clear();
    else
        SetAsString(VarToText(value));
}

// ---- TBlobField -------------------------------------------------------------

void TBlobField::CheckSize(int size) const {
    if (size < 0) DatabaseError(db_text::kInvalidFieldSize, DataSet());
}

std::vector<uint8_t> TBlobField::AsBytes() const {
    if (DataSet() == nullptr) DatabaseError(db_text::kNotApplicable);
    // A data set without a current record (an empty table) has no value to
    // read: an editor bound to the field shows nothing.
    if (DataSet()->State() == dsBrowse && DataSet()->IsEmpty()) return {};
    // CreateBlobStream takes a field it may change, hence the cast; the stream is opened for
    // reading only.
    std::unique_ptr<TStream> stream = DataSet()->CreateBlobStream(const_cast<TBlobField&>(*this), bmRead);
    if (!stream) DatabaseError(db_text::kNotApplicable, DataSet());
    std::vector<uint8_t> bytes(static_cast<size_t>(stream->GetSize()));
    // The whole content is wanted, wherever the stream stood when it was handed over.
    stream->SetPosition(0);
    if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void TBlobField::SetAsBytes(std::span<const uint8_t> value) {
    if (DataSet() == nullptr) DatabaseError(db_text::kNotApplicable);
    // The stream is opened even for an empty value, to which nothing is then written. It is
    // destroyed when this method returns.
    std::unique_ptr<TStream> stream = DataSet()->CreateBlobStream(*this, bmWrite);
    if (!stream) DatabaseError(db_text::kNotApplicable, DataSet());
    if (!value.empty()) stream->WriteBuffer(value.data(), static_cast<int32_t>(value.size()));
}

std::string TBlobField::AsString() const {
    const std::vector<uint8_t> bytes = AsBytes();
    return std::string(bytes.begin(), bytes.end());
}

void TBlobField::SetAsString(std::string_view value) {
    SetAsBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(value.data()), value.size()));
}

Variant TBlobField::AsVariant() const { return IsNull() ? Variant::Null() : Variant::FromString(AsString()); }

void TBlobField::SetAsVariant(const Variant& value) {
    if (VarIsNullOrEmpty(value))
        Clear();
    else
        SetAsString(VarToText(value));
}

// Writes at the target's current position and adds no length, so a reader has to know where the
// content ends.
void TBlobField::SaveToStream(TStream& stream) const {
    const std::vector<uint8_t> bytes = AsBytes();
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TBlobField::LoadFromStream(TStream& stream) {
    // Takes what lies between the current position and the end: a stream of 100 bytes standing at
    // 30 gives 70. SetAsBytes gets them in one piece, after the read has succeeded.
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize() - stream.GetPosition()));
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    SetAsBytes(bytes);
}

} // namespace platform
