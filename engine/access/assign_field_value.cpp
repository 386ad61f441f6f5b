// AssignFieldValue: the field-to-field copy rules (see the header).
#include "engine/access/assign_field_value.h"

#include "platform/dataset/binary_fields.h"
#include "platform/dataset/data_set.h"

#include <cstring>
#include <string>
#include <vector>

namespace zod {

namespace {

bool IsLargeint(const platform::TField& field) { return field.DataType() == platform::ftLargeint; }

// The whole content of a BLOB field.
std::vector<uint8_t> BlobBytes(platform::TField& field) {
    return static_cast<platform::TBlobField&>(field).AsBytes();
}

void WriteBlob(platform::TField& field, const uint8_t* data, size_t size) {
    static_cast<platform::TBlobField&>(field).SetAsBytes(std::span<const uint8_t>(data, size));
}

// Whether `bytes` start with the 8-byte header of a stored graphic.
bool HasGraphicHeader(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8) return false;
    uint16_t kind = 0;
    uint16_t marker = 0;
    uint32_t length = 0;
    std::memcpy(&kind, bytes.data(), 2);
    std::memcpy(&marker, bytes.data() + 2, 2);
    std::memcpy(&length, bytes.data() + 4, 4);
    return kind == 1 && marker == 0x0100 && length == bytes.size() - 8;
}

} // namespace

void AssignFieldValue(platform::TField& source, platform::TField& dest) {
    using namespace platform;
    if (source.DataType() == ftVarBytes) {
        const Variant value = source.AsVariant();
        if (value == dest.AsVariant()) return;
        if (auto* bytes = dynamic_cast<TBytesField*>(&dest); bytes != nullptr && !source.IsNull())
            bytes->SetAsBytes(static_cast<TBytesField&>(source).AsBytes());
        else
            dest.SetAsVariant(value);
        return;
    }
    if (IsLargeint(source)) {
        if (source.IsNull())
            dest.Clear();
        else if (IsLargeint(dest))
            dest.SetAsLargeInt(source.AsLargeInt());
        else
            dest.SetAsVariant(source.AsVariant());
        return;
    }
    if (source.IsBlob() && dest.IsBlob()) {
        const std::vector<uint8_t> bytes = BlobBytes(source);
        const size_t skip = HasGraphicHeader(bytes) ? 8 : 0;
        WriteBlob(dest, bytes.data() + skip, bytes.size() - skip);
        return;
    }
    if (source.DataType() == ftWideString && dest.IsBlob()) {
        const Variant value = source.AsVariant();
        const std::u16string text = source.IsNull() ? std::u16string() : value.OleStr();
        WriteBlob(dest, reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(char16_t));
        return;
    }
    if (source.IsBlob() && dest.DataType() == ftWideString) {
        const std::vector<uint8_t> bytes = BlobBytes(source);
        std::u16string text(bytes.size() / 2, u'\0');
        if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
        dest.SetAsVariant(Variant::FromOleStr(std::move(text)));
        return;
    }
    if (IsLargeint(dest)) {
        if (source.IsNull())
            dest.Clear();
        else
            dest.SetAsInteger(source.AsInteger());
        return;
    }
    dest.SetAsVariant(source.AsVariant());
}

} // namespace zod
