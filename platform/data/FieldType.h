#pragma once
// Field data types shared by datasets, packets and the SQL layer.

#include <QString>
#include <cstdint>

namespace platform {

enum class FieldType : std::uint8_t {
    Unknown,
    String,      // text of at most Size characters
    FixedChar,   // text of exactly Size characters (blank padded)
    WideString,  // text of at most Size characters
    Memo,        // long text
    WideMemo,
    SmallInt,    // 16-bit
    Integer,     // 32-bit
    Word,        // unsigned 16-bit
    LargeInt,    // 64-bit
    AutoInc,     // 32-bit, assigned by the database
    Boolean,
    Float,       // double
    Currency,    // double shown as money
    BCD,         // decimal, Precision and Size (= scale) given; value kept as Currency
    FMTBcd,      // decimal of any precision; value kept as Double rounded to the scale
    Date,
    Time,
    DateTime,
    Blob,
    Bytes,       // fixed length binary
    VarBytes,
    Guid,        // text of 38 characters "{...}"
    DataSet,     // nested detail rows
};

// Provider flags of a field.
enum ProviderFlag : std::uint8_t {
    pfInUpdate = 0x01,
    pfInWhere = 0x02,
    pfInKey = 0x04,
    pfHidden = 0x08,
};

QString FieldTypeName(FieldType type);
bool IsTextType(FieldType type);     // String, FixedChar, WideString, Memo, WideMemo, Guid
bool IsNumericType(FieldType type);  // integers, Float, Currency, BCD, FMTBcd
bool IsBlobType(FieldType type);     // Memo, WideMemo, Blob

} // namespace platform
