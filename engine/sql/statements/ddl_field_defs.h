// The parsed forms of the DDL statements' column and index definitions:
// TSQLFieldDef (one column, every attribute with a "given" flag so that
// ALTER TABLE MODIFY changes only what the statement names), the owning
// list TSQLFieldDefs, and TZODIndex / TZODIndexField (an index of a CREATE
// TABLE or ALTER TABLE element list, or the columns of CREATE INDEX).
//
// Plain values; not thread-safe.
#pragma once

#include "engine/foundation/types/zod_variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zod {

class TSQLFieldDef {
public:
    TSQLFieldDef() = default;
    TSQLFieldDef(const TSQLFieldDef&) = delete;
    TSQLFieldDef& operator=(const TSQLFieldDef&) = delete;

    std::string Name;
    bool IfNotExists = false;
    bool TypeGiven = false;
    uint8_t DataType = 0; // advanced data type
    bool SizeGiven = false;
    int32_t Size = 0;
    bool NullabilityGiven = false;
    bool Required = false;
    bool IncrementGiven = false;
    int64_t Increment = 1;
    bool InitialValueGiven = false;
    int64_t InitialValue = 0;
    bool SequenceMinValueGiven = false;
    int64_t SequenceMinValue = 0;
    bool SequenceMaxValueGiven = false;
    int64_t SequenceMaxValue = 0;
    bool CycledGiven = false;
    bool Cycled = false;
    bool BlobBlockSizeGiven = false;
    int32_t BlobBlockSize = 0;
    bool BlobCompressionAlgorithmGiven = false;
    uint8_t BlobCompressionAlgorithm = 0;
    bool BlobCompressionModeGiven = false;
    uint8_t BlobCompressionMode = 0;
    bool DefaultGiven = false;
    TZODVariant DefaultValue;
    bool MinValueGiven = false;
    TZODVariant MinValue;
    bool MaxValueGiven = false;
    TZODVariant MaxValue;
};

class TSQLFieldDefs {
public:
    // Creates, appends and answers a new column definition.
    TSQLFieldDef& Add() {
        items_.push_back(std::make_unique<TSQLFieldDef>());
        return *items_.back();
    }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    TSQLFieldDef& Items(int32_t index) { return *items_.at(static_cast<size_t>(index)); }
    const TSQLFieldDef& Items(int32_t index) const { return *items_.at(static_cast<size_t>(index)); }

private:
    std::vector<std::unique_ptr<TSQLFieldDef>> items_;
};

// The storage layer's index object is zod::TZODIndex; the parsed index
// definition lives in zod::ddl under the statements' own name.
namespace ddl {

struct TZODIndexField {
    std::string Name;
    bool Descending = false;
    bool CaseInsensitive = false;
};

struct TZODIndex {
    std::string Name; // empty: generated from the kind and the columns
    bool Unique = false;
    bool Primary = false;
    std::vector<TZODIndexField> Fields;
};

} // namespace ddl

} // namespace zod
