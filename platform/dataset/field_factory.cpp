// Field classes by field type.
#include "platform/dataset/field_factory.h"

#include "platform/base/format.h"
#include "platform/dataset/binary_fields.h"
#include "platform/dataset/boolean_field.h"
#include "platform/dataset/database_error.h"
#include "platform/dataset/date_time_fields.h"
#include "platform/dataset/field_defs.h"
#include "platform/dataset/numeric_fields.h"
#include "platform/dataset/string_fields.h"

namespace platform {

// Maps a field type to a newly made field object, which the caller owns. Sizes a type cannot use
// are replaced by a default rather than refused, and types outside the listed cases end in an
// exception, so the result is never null.
std::unique_ptr<TField> CreateFieldForType(TFieldType type, int size) {
    switch (type) {
    case ftString:
    case ftFixedChar: {
        // A size of 0 or less falls back to 20, while 35 is kept.
        auto f = std::make_unique<TStringField>(size > 0 ? size : 20);
        return f;
    }
    case ftWideString: return std::make_unique<TWideStringField>(size > 0 ? size : 20);
    case ftGuid: return std::make_unique<TGuidField>();
    case ftSmallint: return std::make_unique<TSmallintField>();
    case ftInteger: return std::make_unique<TIntegerField>();
    case ftWord: return std::make_unique<TWordField>();
    case ftAutoInc: return std::make_unique<TAutoIncField>();
    case ftLargeint: return std::make_unique<TLargeintField>();
    case ftFloat: return std::make_unique<TFloatField>();
    case ftCurrency: return std::make_unique<TCurrencyField>();
    // Here 0 is a real size, meaning no decimals, so it is kept; 7 or -1 becomes 4, the most that
    // TBCDField::CheckSize accepts.
    case ftBCD: return std::make_unique<TBCDField>(size >= 0 && size <= 4 ? size : 4);
    case ftBoolean: return std::make_unique<TBooleanField>();
    case ftDate: return std::make_unique<TDateField>();
    case ftTime: return std::make_unique<TTimeField>();
    case ftDateTime: return std::make_unique<TDateTimeField>();
    case ftBytes: return std::make_unique<TBytesField>(size > 0 ? size : 16);
    case ftVarBytes: return std::make_unique<TVarBytesField>(size > 0 ? size : 16);
    case ftBlob:
    case ftTypedBinary:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftOraBlob:
        // These types share one class, and the object made here is not told which of them was
        // asked for.
        return std::make_unique<TBlobField>();
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob:
        return std::make_unique<TMemoField>();
    case ftGraphic: return std::make_unique<TGraphicField>();
    default:
        // DatabaseError raises, so no return follows; ftCursor, ftADT and ftFMTBcd are among the
        // types that land here.
        DatabaseError(Format("Field type %s is not supported", FieldTypeName(type)));
    }
}

} // namespace platform
