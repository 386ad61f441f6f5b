// MetafileReader (see metafile_reader.h): the header check and the record
// walk. Every read goes through RecordFields, which knows the record's
// bytes and refuses a field that does not lie inside them; sizes and
// offsets are added in 64 bits so that no sum wraps.
#include "platform/print/metafile_reader.h"

#include "platform/base/format.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <utility>

namespace platform::print {
namespace {

constexpr size_t kReaderRecordHead = 8;
constexpr size_t kReaderHeaderWithMicrometers = 108;
constexpr size_t kReaderFaceNameChars = 32;
constexpr uint32_t kReaderNoRectangle = 0x100;

[[noreturn]] void ReaderDamaged(std::string_view what) {
    throw EMetafileError("Form image is damaged: " + std::string(what));
}

uint32_t ReaderUInt32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The fields of one record: every read is checked against its size.
class RecordFields {
public:
    RecordFields(std::span<const uint8_t> record, uint32_t type, size_t offset)
        : record_(record), type_(type), offset_(offset) {}

    // Raises unless the record holds `size` bytes.
    void Require(uint64_t size) const {
        if (size > record_.size())
            Damaged(Format("it is %d bytes long, too short for its fields (%s bytes)",
                           static_cast<int32_t>(record_.size()), std::to_string(size)));
    }
    uint32_t UInt32(size_t at) const {
        Require(uint64_t{at} + 4);
        return ReaderUInt32(record_, at);
    }
    int32_t Int32(size_t at) const { return static_cast<int32_t>(UInt32(at)); }
    float Float(size_t at) const { return std::bit_cast<float>(UInt32(at)); }
    MetafilePointL Point(size_t at) const { return {Int32(at), Int32(at + 4)}; }
    MetafileRectL Rect(size_t at) const { return {Int32(at), Int32(at + 4), Int32(at + 8), Int32(at + 12)}; }
    MetafileXForm XForm(size_t at) const {
        return {Float(at), Float(at + 4), Float(at + 8), Float(at + 12), Float(at + 16), Float(at + 20)};
    }
    // `count` UTF-16 characters from `at`.
    std::u16string Chars(size_t at, uint64_t count) const {
        std::u16string text;
        text.reserve(static_cast<size_t>(count));
        for (size_t i = 0; i < count; ++i) {
            const size_t p = at + 2 * i;
            text.push_back(static_cast<char16_t>(record_[p] | (record_[p + 1] << 8)));
        }
        return text;
    }
    std::span<const uint8_t> Bytes(size_t at, uint64_t size) const {
        Require(uint64_t{at} + size);
        return record_.subspan(at, static_cast<size_t>(size));
    }
    size_t Size() const noexcept { return record_.size(); }

    [[noreturn]] void Damaged(const std::string& what) const {
        ReaderDamaged(Format("the record of type %d at offset %s: %s", static_cast<int32_t>(type_),
                             std::to_string(offset_), what));
    }

private:
    std::span<const uint8_t> record_;
    uint32_t type_;
    size_t offset_;
};

// An object handle of a select or delete record: a stock object, or an
// index of the handle table.
uint32_t ReaderUsedHandle(const RecordFields& fields, uint16_t handles) {
    const uint32_t handle = fields.UInt32(8);
    if ((handle & kStockObjectBit) != 0) return handle;
    if (handle == 0 || handle >= handles)
        fields.Damaged(Format("object handle %s is outside the image's handles 1 to %d", std::to_string(handle),
                              static_cast<int32_t>(handles) - 1));
    return handle;
}

// The handle a create record fills: an index of the handle table.
uint32_t ReaderCreatedHandle(const RecordFields& fields, uint16_t handles) {
    const uint32_t handle = fields.UInt32(8);
    if (handle == 0 || handle >= handles)
        fields.Damaged(Format("object handle %s is outside the image's handles 1 to %d", std::to_string(handle),
                              static_cast<int32_t>(handles) - 1));
    return handle;
}

MetafilePolylineRecord ReaderPolyline(const RecordFields& fields, bool shortPoints) {
    const uint32_t count = fields.UInt32(24);
    const uint64_t size = uint64_t{count} * (shortPoints ? 4 : 8);
    if (28 + size > fields.Size())
        fields.Damaged(Format("its %s points reach past the record", std::to_string(count)));
    return MetafilePolylineRecord(fields.Bytes(28, size), count, shortPoints);
}

MetafileCreateFontRecord ReaderFont(const RecordFields& fields, uint16_t handles) {
    MetafileCreateFontRecord record;
    record.Handle = ReaderCreatedHandle(fields, handles);
    fields.Require(40);
    MetafileLogFont& font = record.Font;
    font.Height = fields.Int32(12);
    font.Width = fields.Int32(16);
    font.Escapement = fields.Int32(20);
    font.Weight = fields.Int32(28);
    const uint32_t flags = fields.UInt32(32);
    font.Italic = (flags & 0xFF) != 0;
    font.Underline = ((flags >> 8) & 0xFF) != 0;
    font.StrikeOut = ((flags >> 16) & 0xFF) != 0;
    // The face name: what the record holds of its 32 characters, up to the
    // first NUL.
    const size_t available = (fields.Size() - 40) / 2;
    const std::u16string chars = fields.Chars(40, std::min(available, kReaderFaceNameChars));
    font.FaceName = chars.substr(0, chars.find(u'\0'));
    return record;
}

MetafileTextRecord ReaderText(const RecordFields& fields) {
    MetafileTextRecord record;
    fields.Require(56);
    record.Reference = fields.Point(36);
    const uint32_t count = fields.UInt32(44);
    const uint32_t offset = fields.UInt32(48);
    record.Options = fields.UInt32(52);
    fields.Require((record.Options & kReaderNoRectangle) != 0 ? 60 : 76);
    if (count == 0) return record;
    if (offset < kReaderRecordHead || uint64_t{offset} + 2 * uint64_t{count} > fields.Size())
        fields.Damaged(Format("its %s characters at offset %s lie outside the record", std::to_string(count),
                              std::to_string(offset)));
    record.Text = fields.Chars(offset, count);
    return record;
}

MetafileItem ReaderItem(const RecordFields& fields, uint32_t type, uint16_t handles) {
    switch (type) {
    case kEmrPolyline: return ReaderPolyline(fields, false);
    case kEmrPolyline16: return ReaderPolyline(fields, true);
    case kEmrSetBkMode: return MetafileSetBkModeRecord{fields.UInt32(8)};
    case kEmrSetTextAlign: return MetafileSetTextAlignRecord{fields.UInt32(8)};
    case kEmrSetTextColor: return MetafileSetTextColorRecord{fields.UInt32(8)};
    case kEmrSetBkColor: return MetafileSetBkColorRecord{fields.UInt32(8)};
    case kEmrMoveToEx: return MetafileMoveToRecord{fields.Point(8)};
    case kEmrLineTo: return MetafileLineToRecord{fields.Point(8)};
    case kEmrSaveDC: return MetafileSaveDCRecord{};
    case kEmrRestoreDC: return MetafileRestoreDCRecord{fields.Int32(8)};
    case kEmrSetWorldTransform: return MetafileSetWorldTransformRecord{fields.XForm(8)};
    case kEmrModifyWorldTransform: {
        fields.Require(36);
        return MetafileModifyWorldTransformRecord{fields.XForm(8), fields.UInt32(32)};
    }
    case kEmrSelectObject: return MetafileSelectObjectRecord{ReaderUsedHandle(fields, handles)};
    case kEmrDeleteObject: return MetafileDeleteObjectRecord{ReaderUsedHandle(fields, handles)};
    case kEmrCreatePen: {
        fields.Require(28);
        return MetafileCreatePenRecord{ReaderCreatedHandle(fields, handles),
                                       {fields.UInt32(12), fields.Int32(16), fields.UInt32(24)}};
    }
    case kEmrCreateBrushIndirect: {
        fields.Require(24);
        return MetafileCreateBrushRecord{ReaderCreatedHandle(fields, handles),
                                         {fields.UInt32(12), fields.UInt32(16), fields.UInt32(20)}};
    }
    case kEmrRectangle: return MetafileRectangleRecord{fields.Rect(8)};
    case kEmrExtCreateFontIndirectW: return ReaderFont(fields, handles);
    case kEmrExtTextOutW: return ReaderText(fields);
    default: return MetafileUnknownRecord{};
    }
}

} // namespace

double MetafileHeader::HundredthsPerUnitX() const noexcept {
    if (MicrometersX > 0 && MicrometersY > 0) return MicrometersX / 10.0 / DeviceX;
    return MillimetersX * 100.0 / DeviceX;
}

double MetafileHeader::HundredthsPerUnitY() const noexcept {
    if (MicrometersX > 0 && MicrometersY > 0) return MicrometersY / 10.0 / DeviceY;
    return MillimetersY * 100.0 / DeviceY;
}

MetafileReader::MetafileReader(std::span<const uint8_t> bytes) : bytes_(bytes) {
    if (bytes.size() < kMetafileHeaderSize)
        ReaderDamaged(Format("the header is cut off after %s bytes", std::to_string(bytes.size())));
    if (ReaderUInt32(bytes, 0) != kMetafileHeaderRecord) ReaderDamaged("the first record is not the header");
    if (ReaderUInt32(bytes, kMetafileSignatureOffset) != kMetafileSignature)
        ReaderDamaged("the header has no EMF signature");
    const uint32_t size = ReaderUInt32(bytes, 4);
    if (size < kMetafileHeaderSize || size % 4 != 0 || size > bytes.size())
        ReaderDamaged(Format("the header's size %s is not a size of 88 bytes or more, a multiple of 4, "
                             "inside the image",
                             std::to_string(size)));
    const RecordFields fields(bytes.first(size), kEmrHeader, 0);
    header_.Size = size;
    header_.Bounds = fields.Rect(8);
    header_.Frame = fields.Rect(24);
    header_.Handles = static_cast<uint16_t>(fields.UInt32(56) & 0xFFFF);
    header_.DeviceX = fields.Int32(72);
    header_.DeviceY = fields.Int32(76);
    header_.MillimetersX = fields.Int32(80);
    header_.MillimetersY = fields.Int32(84);
    if (size >= kReaderHeaderWithMicrometers) {
        header_.MicrometersX = fields.Int32(100);
        header_.MicrometersY = fields.Int32(104);
    }
    const MetafileRectL& frame = header_.Frame;
    if (int64_t{frame.Right} <= frame.Left || int64_t{frame.Bottom} <= frame.Top)
        ReaderDamaged("the header's frame is empty");
    if (header_.DeviceX <= 0 || header_.DeviceY <= 0) ReaderDamaged("the header's reference device has no size");
    const bool micrometers = header_.MicrometersX > 0 && header_.MicrometersY > 0;
    if (!micrometers && (header_.MillimetersX <= 0 || header_.MillimetersY <= 0))
        ReaderDamaged("the header's reference device has no size in millimetres");
    position_ = size;
}

std::optional<MetafileRecord> MetafileReader::Next() {
    if (ended_) return std::nullopt;
    const size_t at = position_;
    if (at == bytes_.size())
        ReaderDamaged(Format("the image ends at offset %s without its end record", std::to_string(at)));
    if (bytes_.size() - at < kReaderRecordHead)
        ReaderDamaged(Format("the record at offset %s is cut off", std::to_string(at)));
    const uint32_t type = ReaderUInt32(bytes_, at);
    const uint32_t size = ReaderUInt32(bytes_, at + 4);
    if (size < kReaderRecordHead || size % 4 != 0)
        ReaderDamaged(Format("the record of type %s at offset %s has the size %s (8 or more, a multiple of 4)",
                             std::to_string(type), std::to_string(at), std::to_string(size)));
    if (size > bytes_.size() - at)
        ReaderDamaged(Format("the record of type %s at offset %s has the size %s, past the image's end at %s",
                             std::to_string(type), std::to_string(at), std::to_string(size),
                             std::to_string(bytes_.size())));
    const RecordFields fields(bytes_.subspan(at, size), type, at);
    MetafileRecord record{type, at, ReaderItem(fields, type, header_.Handles)};
    position_ = at + size;
    if (type == kEmrEof) {
        ended_ = true;
        return std::nullopt;
    }
    return record;
}

} // namespace platform::print
