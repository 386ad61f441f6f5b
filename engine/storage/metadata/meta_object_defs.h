// TZODMetaObjectDefs: an ordered list that owns metadata definitions, the
// base of the field, index and constraint lists, with the operations they
// share: look-up by position, name (case-insensitive) and object ID, deep
// copy, and the list's stream form. TZODMetaObjectDefList<Def> gives a list
// of one definition class its typed accessors.
//
// Stream form of a list (little-endian): a signed 32-bit count, then that
// many items in the item class's own form (the descendants say which items
// are stored and whether anything precedes each item).
//
// Frozen copies: a list can hand out a frozen copy of itself, made once
// and kept until the list changes (FrozenCopy), and another list can
// borrow such a copy instead of copying the definitions (Borrow). A
// borrowing list reads the frozen definitions; its first change of any
// kind (every non-const access counts as one) replaces them by copies of
// its own, so that what its users see is exactly what a copy would have
// given. A list that gave frozen copies drops them on its first change;
// lists that borrowed them keep theirs.
//
// Not thread-safe: the owner's lock (table or cursor) covers its use. A
// frozen copy is never changed, so lists of several threads may borrow it.
#pragma once

#include "engine/storage/metadata/meta_object_def.h"
#include "platform/base/stream.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zod {

class TZODMetaObjectDefs {
public:
    TZODMetaObjectDefs() = default;
    virtual ~TZODMetaObjectDefs() = default;
    // The definitions of a frozen copy, shared by the lists that borrow it.
    using FrozenItems = std::vector<std::unique_ptr<TZODMetaObjectDef>>;
    using FrozenPtr = std::shared_ptr<const FrozenItems>;

    // Lists are copied with Assign; moving hands the definitions over.
    TZODMetaObjectDefs(const TZODMetaObjectDefs&) = delete;
    TZODMetaObjectDefs& operator=(const TZODMetaObjectDefs&) = delete;
    TZODMetaObjectDefs(TZODMetaObjectDefs&&) noexcept = default;
    TZODMetaObjectDefs& operator=(TZODMetaObjectDefs&&) noexcept = default;

    // The class's name, for messages.
    virtual const char* ClassName() const { return "TZODMetaObjectDefs"; }

    // The number of definitions.
    virtual int32_t GetCount() const { return static_cast<int32_t>(Items().size()); }
    int32_t Count() const { return GetCount(); }

    // Clears the list, reads the signed 32-bit count (code 20169) and then
    // that many items. The read errors of the item classes pass through; a
    // failed read leaves the items read so far, and the caller discards the
    // list.
    virtual void LoadFromStream(platform::TStream& stream);
    // Writes the count of stored items (code 20168) and the items.
    virtual void SaveToStream(platform::TStream& stream) const;

    // Replaces the list by copies of `source`'s definitions, in order.
    // Raises EZODException 10424 "Duplicate field name %s" with the name
    // when a definition's non-empty name is already in the list (compared
    // as IndexOfName does); the copies made so far stay. Assigning a list to
    // itself changes nothing. Descendants raise their own errors for items
    // they cannot copy.
    virtual void Assign(const TZODMetaObjectDefs& source);
    // Assign for a source whose names are already known to be distinct (a
    // list that has just passed Assign's check): the same copies, without
    // the duplicate-name pass.
    void AssignDistinct(const TZODMetaObjectDefs& source);

    // Frees and removes definition `index`; 10592 "List index out of
    // bounds (%d)" for a position outside the list.
    virtual void Delete(int32_t index);
    // Moves definition `curIndex` to position `newIndex`; 10592 when either
    // lies outside the list.
    virtual void Move(int32_t curIndex, int32_t newIndex);
    // Frees every definition.
    virtual void Clear();

    // Definition `index`; 10592 "List index out of bounds (%d)" outside the
    // list.
    // Inline: cursors and operators read definitions by the thousand.
    TZODMetaObjectDef& GetMetaItem(int32_t index) {
        BeforeChange();
        CheckItemIndex(index);
        return *items_[static_cast<size_t>(index)];
    }
    const TZODMetaObjectDef& GetMetaItem(int32_t index) const {
        CheckItemIndex(index);
        return *Items()[static_cast<size_t>(index)];
    }
    // Definition `index` without the bounds check, inline: for hot paths
    // (record copies, field reads) whose index is already known to lie in
    // the list. Precondition: 0 <= index < Count().
    TZODMetaObjectDef& GetMetaItemUnchecked(int32_t index) {
        BeforeChange();
        return *items_[static_cast<size_t>(index)];
    }
    const TZODMetaObjectDef& GetMetaItemUnchecked(int32_t index) const {
        return *Items()[static_cast<size_t>(index)];
    }

    // The position of the first definition whose name equals `name`
    // without regard to case (both sides upper-cased by the Windows-1252
    // table); -1 when there is none. For a field list the position is also
    // the field's bit in a record buffer's null flags.
    int32_t IndexOfName(std::string_view name) const;
    // The position of the first definition with ObjectID `id`; -1 when none.
    int32_t IndexOfID(int32_t id) const;

    // A frozen copy of the list as it is now: copies of its definitions
    // made by CloneItem, kept and answered again until the list changes.
    // Raises what CloneItem raises (the list is unchanged then).
    FrozenPtr FrozenCopy() const;
    // Replaces the list by `frozen` (not null), borrowed: what Assign of
    // the list the copy was made from would give, when CloneItem copies
    // exactly and that list's names are distinct.
    void Borrow(FrozenPtr frozen);
    // Assign for a source whose definitions CloneItem copies exactly (as
    // Assign's copies): borrows the source's frozen copy instead of copying
    // the definitions. The names of a frozen copy are checked once, when it
    // is first lent this way; a repeated name goes to Assign, which raises.
    void AssignShared(const TZODMetaObjectDefs& source);
    // Whether the list is borrowing `frozen` still (it has not changed).
    bool IsBorrowing(const FrozenPtr& frozen) const { return borrowed_ != nullptr && borrowed_ == frozen; }
    // The frozen copy the list borrows (null once it changed, or when it
    // never borrowed).
    const FrozenPtr& BorrowedCopy() const { return borrowed_; }

protected:
    // Creates a definition of the list's own class, appends it and answers
    // it. The base raises EZODException 30339 "The method '%s' not
    // overrided in class '%s'" with "InternalAddCreated" and ClassName().
    virtual TZODMetaObjectDef& InternalAddCreated();
    // Appends a copy of `item` and answers it. The base uses
    // InternalAddCreated and Assign.
    virtual TZODMetaObjectDef& AddCopyOf(const TZODMetaObjectDef& item);
    // Reads one item and appends it. The base uses InternalAddCreated and
    // the item's LoadFromStream.
    virtual void LoadItem(platform::TStream& stream);
    // Whether `item` is written by SaveToStream (and counted); base: all.
    virtual bool IsStoredItem(const TZODMetaObjectDef& item) const;
    // Writes one item; the base writes the item's own form.
    virtual void SaveItem(platform::TStream& stream, const TZODMetaObjectDef& item) const;
    // A copy of `item` equal to it in every field, for frozen copies and
    // for a borrowing list's first change. The base raises EZODException
    // 30339 "The method '%s' not overrided in class '%s'" with
    // "CloneItem" and ClassName().
    virtual std::unique_ptr<TZODMetaObjectDef> CloneItem(const TZODMetaObjectDef& item) const;

    // Ownership-taking primitives of the typed lists. A null definition
    // raises 10596 "Nil pointer occured"; a position outside the list 10592.
    int32_t AddItem(std::unique_ptr<TZODMetaObjectDef> def);
    void InsertItem(int32_t index, std::unique_ptr<TZODMetaObjectDef> def);
    void SetItemAt(int32_t index, std::unique_ptr<TZODMetaObjectDef> def); // frees the replaced item

    // 10592 unless 0 <= index < limit.
    static void CheckIndex(int32_t index, int32_t limit);
    // CheckIndex against Count(), the raising path out of line.
    void CheckItemIndex(int32_t index) const {
        const int32_t count = GetCount();
        if (index < 0 || index >= count) CheckIndex(index, count);
    }

private:
    // The definitions read: the borrowed frozen ones, else the list's own.
    const FrozenItems& Items() const { return borrowed_ ? *borrowed_ : items_; }
    // Before any change: the frozen copy given out is dropped, and a
    // borrowing list takes copies of its own.
    void BeforeChange() {
        if (borrowed_ || frozen_) [[unlikely]]
            PrepareChange();
    }
    void PrepareChange();

    FrozenItems items_;
    // Borrowed instead of items_ (then empty) until the first change.
    FrozenPtr borrowed_;
    // The frozen copy this list gave out, until its first change.
    mutable FrozenPtr frozen_;
    // The frozen copy whose names AssignShared found distinct (held, so
    // that no later copy can take its address).
    mutable FrozenPtr namesChecked_;
};

// The typed face of a list whose items are all of class Def (or derived
// from it): every way into the list takes a Def, so the casts are sound.
template <class Def>
class TZODMetaObjectDefList : public TZODMetaObjectDefs {
public:
    // Definition `index`; 10592 outside the list.
    Def& GetItem(int32_t index) { return static_cast<Def&>(GetMetaItem(index)); }
    const Def& GetItem(int32_t index) const { return static_cast<const Def&>(GetMetaItem(index)); }
    // Definition `index` without the bounds check (GetMetaItemUnchecked).
    Def& GetItemUnchecked(int32_t index) { return static_cast<Def&>(GetMetaItemUnchecked(index)); }
    const Def& GetItemUnchecked(int32_t index) const {
        return static_cast<const Def&>(GetMetaItemUnchecked(index));
    }

    // The first definition named `name` (case-insensitive); nullptr when none.
    Def* FindByName(std::string_view name) {
        const int32_t i = IndexOfName(name);
        return i < 0 ? nullptr : &GetItem(i);
    }
    const Def* FindByName(std::string_view name) const {
        const int32_t i = IndexOfName(name);
        return i < 0 ? nullptr : &GetItem(i);
    }

    // The first definition with ObjectID `id`; nullptr when none.
    Def* GetByID(int32_t id) {
        const int32_t i = IndexOfID(id);
        return i < 0 ? nullptr : &GetItem(i);
    }
    const Def* GetByID(int32_t id) const {
        const int32_t i = IndexOfID(id);
        return i < 0 ? nullptr : &GetItem(i);
    }

    // Appends `def` and answers its position; 10596 for a null definition.
    int32_t Add(std::unique_ptr<Def> def) { return AddItem(std::move(def)); }
    // Inserts `def` before position `index` (0..Count()); 10592, 10596.
    void Insert(int32_t index, std::unique_ptr<Def> def) { InsertItem(index, std::move(def)); }
    // Replaces (and frees) definition `index`; 10592, 10596.
    void SetItem(int32_t index, std::unique_ptr<Def> def) { SetItemAt(index, std::move(def)); }
};

} // namespace zod
