// The byte fields: TBytesField (Size bytes in the record), TVarBytesField
// (a 16-bit length then up to Size bytes), and the BLOB fields TBlobField,
// TMemoField and TGraphicField, whose contents live outside the record
// buffer and are read and written through the data set's CreateBlobStream.
// Byte contents travel as std::string (bytes) in text accessors and
// Variants.
#pragma once

#include "platform/base/stream.h"
#include "platform/dataset/field.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class TBytesField : public TField {
public:
    explicit TBytesField(int size = 16) : TBytesField(ftBytes, size) {}

    std::vector<uint8_t> AsBytes() const;
    // More than Size bytes raise "Invalid field size"; fewer are padded
    // with zeros (Bytes) or kept at their length (VarBytes).
    void SetAsBytes(std::span<const uint8_t> value);
    std::string AsString() const override;
    void SetAsString(std::string_view value) override;
    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;

protected:
    TBytesField(TFieldType type, int size) : TField(type, size) {}
    int GetDataSize() const override { return DataType() == ftVarBytes ? Size() + 2 : Size(); }
    void CheckSize(int size) const override;
};

class TVarBytesField : public TBytesField {
public:
    explicit TVarBytesField(int size = 16) : TBytesField(ftVarBytes, size) {}
};

class TBlobField : public TField {
public:
    TBlobField() : TBlobField(ftBlob) {}

    bool IsBlob() const override { return true; }
    // The whole content; a null field reads empty. Raise EDatabaseError
    // "Operation not applicable" when the data set offers no BLOB stream.
    std::vector<uint8_t> AsBytes() const;
    void SetAsBytes(std::span<const uint8_t> value);
    std::string AsString() const override;
    void SetAsString(std::string_view value) override;
    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;
    // Copies the field's content into / from a stream (from its position).
    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

    // Set when the content was written through a stream since the record
    // was read.
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }

protected:
    explicit TBlobField(TFieldType type) : TField(type, 0) {}
    int GetDataSize() const override { return 0; }
    // Bytes of the content kept in the record buffer: any size >= 0.
    void CheckSize(int size) const override;

private:
    bool modified_ = false;
};

class TMemoField : public TBlobField {
public:
    TMemoField() : TBlobField(ftMemo) {}
};

class TGraphicField : public TBlobField {
public:
    TGraphicField() : TBlobField(ftGraphic) {}
};

} // namespace platform
