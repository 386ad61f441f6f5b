// TZODMetaObjectDef: the common part of every table metadata definition
// (field, index, constraint): its name and the object ID the storage engine
// hands out. Definitions are plain values owned by their list; they are
// copied with Assign, never with the copy constructor.
//
// Stream form of the common part (little-endian, no padding), the start of
// every stored definition:
//   offset 0      1 byte   L, the length of Name (at most 255)
//   offset 1      L bytes  Name
//   offset 1+L    4 bytes  ObjectID, signed
//
// Not thread-safe: the owner's lock (table or cursor) covers its use.
#pragma once

#include "platform/base/stream.h"

#include <cstdint>
#include <string>

namespace zod {

class TZODMetaObjectDef {
public:
    TZODMetaObjectDef() = default;
    virtual ~TZODMetaObjectDef() = default;
    TZODMetaObjectDef(const TZODMetaObjectDef&) = delete;
    TZODMetaObjectDef& operator=(const TZODMetaObjectDef&) = delete;

    // The class's name, for messages.
    virtual const char* ClassName() const { return "TZODMetaObjectDef"; }

    // Copies every field that this object's class shares with `source`'s
    // class (at least Name and ObjectID). Raises nothing of its own.
    virtual void Assign(const TZODMetaObjectDef& source);

    // Writes (reads) the definition in its stream form. The common part
    // uses codes 10158..10160 for writing and 10161..10163 for reading, with
    // the messages of the checked stream routines; a Name longer than 255
    // characters is written cut to 255. A failed read leaves the fields read
    // so far.
    virtual void SaveToStream(platform::TStream& stream) const;
    virtual void LoadFromStream(platform::TStream& stream);

    std::string Name;
    int32_t ObjectID = -1;
};

} // namespace zod
