#pragma once
// A data packet: a self-describing record set (field metadata, rows with
// their row states, parameters and attributes). It is what crosses the wire
// between client and server and what datasets save to and load from files.
//
// Two encodings round-trip a packet without loss:
//   - binary: our own compact, versioned format (the default on the wire and
//     in files);
//   - XML: the DATAPACKET Version="2.0" layout (METADATA/FIELDS/FIELD,
//     PARAMS, ROWDATA/ROW with RowState), used where packets are kept as text.
// Decoders check every length and count before using it and throw
// FormatError naming what is wrong; they never allocate from an unchecked size.
//
// Packets compare exactly: the same variant type and value everywhere
// (doubles by their bits), attributes in any order. The binary encoding keeps
// every variant type; XML gives back each value as the variant type its field
// type holds (String for texts and memos, Integer for SmallInt, Integer, Word
// and AutoInc, Int64 for LargeInt, Double for Float, Currency and FMTBcd,
// Currency for BCD, DateTime for dates and times, Bytes for binary fields).

#include "platform/core/Variant.h"
#include "platform/data/FieldType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

struct DataPacket;

// Named values attached to a packet or a field (for example TABLE_NAME,
// DATASET_DELTA, SERVER_CALC, FIELDPROPS). Names keep their spelling;
// lookups ignore case.
class AttributeList {
public:
    const Variant& Value(const QString& name) const;   // Unassigned when missing
    bool Contains(const QString& name) const;
    void Set(const QString& name, const Variant& value);
    void Remove(const QString& name);
    const QList<std::pair<QString, Variant>>& Items() const { return m_items; }
    bool IsEmpty() const { return m_items.isEmpty(); }
    friend bool operator==(const AttributeList& a, const AttributeList& b);

private:
    QList<std::pair<QString, Variant>> m_items;
};

struct FieldDesc {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;        // characters of a text, bytes of Bytes/VarBytes, scale of BCD/FMTBcd
    int precision = 0;   // digits of BCD/FMTBcd
    bool required = false;
    bool readOnly = false;
    std::uint8_t provFlags = 0;   // ProviderFlag bits
    QString origin;               // "TABLE.FIELD" the value comes from
    AttributeList attributes;     // SERVER_CALC, FIELDPROPS, display attributes ...
    std::shared_ptr<const QList<FieldDesc>> detailFields;   // fields of a DataSet field

    friend bool operator==(const FieldDesc& a, const FieldDesc& b);
};

// Row states as the change log and deltas record them.
enum RowState : std::uint8_t {
    rsUnmodified = 0,
    rsOriginal = 1,        // the original values of a modified row (precedes its rsModified row)
    rsDeleted = 2,
    rsInserted = 4,
    rsModified = 8,        // new values; unchanged fields are Unassigned
    rsDetailUpdates = 64,  // unchanged row whose nested details changed
};

struct PacketRow {
    std::uint8_t state = rsUnmodified;
    QList<Variant> values;   // one per field, in field order; DataSet fields hold Unassigned
    // Nested detail packets, one per DataSet field in field order (empty when the
    // metadata has no DataSet field).
    std::vector<DataPacket> details;

    friend bool operator==(const PacketRow& a, const PacketRow& b);
};

enum class ParamDirection : std::uint8_t { Unknown, Input, Output, InputOutput, Result };

struct PacketParam {
    QString name;
    FieldType type = FieldType::Unknown;
    ParamDirection direction = ParamDirection::Input;
    int size = 0;
    Variant value;

    friend bool operator==(const PacketParam& a, const PacketParam& b);
};

struct DataPacket {
    QList<FieldDesc> fields;
    std::vector<PacketRow> rows;
    QList<PacketParam> params;
    AttributeList attributes;

    int FieldIndex(const QString& name) const;   // -1 when missing; ignores case
    friend bool operator==(const DataPacket& a, const DataPacket& b);
};

// Field names must be shorter than this many characters.
constexpr int MaxFieldNameLength = 32;

// Binary encoding.
QByteArray EncodeBinaryPacket(const DataPacket& packet);
DataPacket DecodeBinaryPacket(const QByteArray& bytes);
bool LooksLikeBinaryPacket(const QByteArray& bytes);

// The binary encoding of a packet of flat rows (no DataSet field), written
// one row at a time, so that a large result goes from its source to the
// bytes without being held as PacketRows first. Finish gives exactly the
// bytes EncodeBinaryPacket gives for the same fields, rows, parameters and
// attributes, and checks what that checks.
class BinaryRowsWriter {
public:
    // Throws FormatError for a DataSet field.
    explicit BinaryRowsWriter(const QList<FieldDesc>& fields);
    ~BinaryRowsWriter();
    BinaryRowsWriter(const BinaryRowsWriter&) = delete;
    BinaryRowsWriter& operator=(const BinaryRowsWriter&) = delete;

    // A row: BeginRow, then one value per field, then EndRow (which throws
    // FormatError when the row does not have a value per field).
    void BeginRow(std::uint8_t state = rsUnmodified);
    void Value(const Variant& value);
    // A text value given as UTF-8 bytes: the same bytes as
    // Value(QString::fromUtf8(utf8, size)), copied as they are when they
    // are ASCII.
    void Utf8Text(const char* utf8, std::size_t size);
    // The same bytes as Value(Variant::Null()), Value(Variant(v)).
    void Null();
    void Integer(int v);
    void Double(double v);
    void Boolean(bool v);
    void EndRow();
    std::size_t RowCount() const;

    // The whole packet; the writer is empty afterwards.
    QByteArray Finish(const AttributeList& attributes, const QList<PacketParam>& params);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// XML encoding (UTF-8).
QByteArray EncodeXmlPacket(const DataPacket& packet);
DataPacket DecodeXmlPacket(const QByteArray& xml);

// Decodes either encoding, recognised by content.
DataPacket DecodePacket(const QByteArray& bytes);

// Checks field names (not empty, shorter than MaxFieldNameLength, no
// duplicates ignoring case), field and parameter types, row widths, row
// states and detail packets (one per DataSet field, with its fields);
// throws FormatError. Both encoders run it first.
void ValidatePacketShape(const DataPacket& packet);

} // namespace platform
