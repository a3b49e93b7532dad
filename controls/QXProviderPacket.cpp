// Packet datasets and the packet writer of the provider unit.

#include "controls/QXProvider.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <QSet>

using platform::DataPacket;
using platform::FieldDesc;
using platform::FieldType;
using platform::Variant;
using platform::VariantType;

// ======================================================================= TQXPacketDataSet

void TQXPacketDataSet::SetPacket(DataPacket packet)
{
    m_packet = std::move(packet);
    m_view = nullptr;
    // The records hold row numbers into the packet, so they must be rebuilt whenever the packet is
    // replaced.
    IndexRecords();
}

// Keeps only a pointer to the caller's packet. That packet must outlive the view and keep its rows
// in place, unless a write makes OwnPacket take a copy first.
void TQXPacketDataSet::ViewPacket(const DataPacket& packet)
{
    m_packet = {};
    m_view = &packet;
    IndexRecords();
}

DataPacket& TQXPacketDataSet::OwnPacket()
{
    // Copies the viewed packet on the first write, so the caller's one is never altered. Row
    // numbers in m_records stay valid because the copy has the same rows in the same order.
    // Pointers handed out earlier by OldRow or NewValueIn still point into the viewed packet.
    if (m_view) {
        m_packet = *m_view;
        m_view = nullptr;
    }
    return m_packet;
}

void TQXPacketDataSet::IndexRecords()
{
    m_records.clear();
    m_pos = 0;
    const DataPacket& packet = Packet();
    const int n = int(packet.rows.size());
    for (int i = 0; i < n; ++i) {
        Record r;
        const std::uint8_t state = packet.rows[size_t(i)].state;
        // A changed record takes two rows, the original followed directly by the modified one, and
        // they become one record. States original, modified, inserted give two records: the first
        // with original 0 and row 1, the second with row 2 alone. An original row with no modified
        // row behind it stands as its own record.
        if (state == platform::rsOriginal && i + 1 < n && packet.rows[size_t(i + 1)].state == platform::rsModified) {
            r.original = i;
            r.row = i + 1;
            ++i;
        } else {
            r.row = i;
        }
        m_records.push_back(std::move(r));
    }
}

std::uint8_t TQXPacketDataSet::UpdateStatus() const
{
    const std::uint8_t state = Packet().rows[size_t(Current().row)].state;
    // The state is tested as bits, and the order decides when several are set: a row that is both
    // inserted and modified counts as inserted. A plain original row has none of the three and
    // ends as unmodified.
    if (state & platform::rsInserted)
        return platform::rsInserted;
    if (state & platform::rsDeleted)
        return platform::rsDeleted;
    if (state & platform::rsModified)
        return platform::rsModified;
    return platform::rsUnmodified;
}

Variant TQXPacketDataSet::OldValue(int field) const
{
    const Record& r = Current();
    // Inserted records have no old value. Modified ones read it from their original row and give
    // unassigned when there is none. For deleted and unmodified records the row itself holds the
    // old values.
    switch (UpdateStatus()) {
    case platform::rsInserted: return Variant();
    case platform::rsModified: return r.original >= 0 ? Packet().rows[size_t(r.original)].Value(field) : Variant();
    default: return Packet().rows[size_t(r.row)].Value(field);
    }
}

// Makes the same choice as OldValue without copying the Variant, with nullptr in place of
// unassigned. The pointer leads into the packet, so it must not be kept past a change of the
// packet.
const Variant* TQXPacketDataSet::OldValueIn(int field) const
{
    const Record& r = Current();
    switch (UpdateStatus()) {
    case platform::rsInserted: return nullptr;
    case platform::rsModified: return r.original >= 0 ? &Packet().rows[size_t(r.original)].Value(field) : nullptr;
    default: return &Packet().rows[size_t(r.row)].Value(field);
    }
}

Variant TQXPacketDataSet::NewValue(int field) const
{
    switch (UpdateStatus()) {
    case platform::rsInserted:
    case platform::rsModified: return Packet().rows[size_t(Current().row)].Value(field);
    // Deleted and unmodified records have no new values. In a modified row a single field can be
    // unassigned too, which means it was not changed.
    default: return Variant();
    }
}

// A nullptr says that the record has no new row at all. The value pointed to may still be
// unassigned, so callers must test for both.
const Variant* TQXPacketDataSet::NewValueIn(int field) const
{
    switch (UpdateStatus()) {
    case platform::rsInserted:
    case platform::rsModified: return &Packet().rows[size_t(Current().row)].Value(field);
    default: return nullptr;
    }
}

const platform::PacketRow* TQXPacketDataSet::OldRow() const
{
    const Record& r = Current();
    switch (UpdateStatus()) {
    case platform::rsInserted: return nullptr;
    case platform::rsModified: return r.original >= 0 ? &Packet().rows[size_t(r.original)] : nullptr;
    default: return &Packet().rows[size_t(r.row)];
    }
}

const platform::PacketRow* TQXPacketDataSet::NewRow() const
{
    switch (UpdateStatus()) {
    case platform::rsInserted:
    case platform::rsModified: return &Packet().rows[size_t(Current().row)];
    default: return nullptr;
    }
}

void TQXPacketDataSet::SetNewValue(int field, const Variant& value)
{
    OwnPacket().rows[size_t(Current().row)].Set(field, value);
}

void TQXPacketDataSet::SetOldValue(int field, const Variant& value)
{
    Record& r = Current();
    // Follows the same choice of row as OldValue. A record without an old row, inserted or
    // modified with no original, is left as it is and no error is raised.
    switch (UpdateStatus()) {
    case platform::rsInserted: break;
    case platform::rsModified:
        if (r.original >= 0)
            OwnPacket().rows[size_t(r.original)].Set(field, value);
        break;
    default: OwnPacket().rows[size_t(r.row)].Set(field, value); break;
    }
}

Variant TQXPacketDataSet::Value(int field) const
{
    // The new value wins over the old. If QTY went from 5 to 7 and NAME was untouched, this gives
    // 7 and the original NAME. A field changed to Null comes back as Null, since only unassigned
    // falls back to the old value.
    const Variant v = NewValue(field);
    return v.IsUnassigned() ? OldValue(field) : v;
}

Variant TQXPacketDataSet::FieldValue(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw platform::DataError(QStringLiteral("Field '%1' not found").arg(name));
    return Value(i);
}

Variant TQXPacketDataSet::CurValue(int field) const
{
    const Record& r = Current();
    // The list stays empty until a current value is set, so a field beyond its end reads as
    // unassigned.
    return field < r.current.size() ? r.current[field] : Variant();
}

void TQXPacketDataSet::SetCurValue(int field, const Variant& value)
{
    Record& r = Current();
    if (r.current.size() != FieldCount())
        r.current = QList<Variant>(FieldCount());
    // Null replaces unassigned so that HasCurValues counts the field as supplied.
    r.current[field] = value.IsUnassigned() ? Variant::Null() : value;
}

void TQXInternalPacketDataSet::SetCurValue(int field, const Variant& value)
{
    Record& r = Current();
    if (r.current.size() != FieldCount())
        r.current = QList<Variant>(FieldCount());
    // Unlike the TQXPacketDataSet version, this keeps an unassigned value as it is, and
    // HasCurValues does not count that field.
    r.current[field] = value;
}

bool TQXPacketDataSet::HasCurValues() const
{
    const Record& r = Current();
    return std::any_of(r.current.begin(), r.current.end(), [](const Variant& v) { return !v.IsUnassigned(); });
}

QList<Variant> TQXPacketDataSet::CurValues() const
{
    return HasCurValues() ? Current().current : QList<Variant>();
}

void TQXPacketDataSet::ClearCurValues()
{
    Current().current.clear();
}

// ======================================================================= packet writer

void TQXCustomPacketWriter::CheckFieldName(const QString& name)
{
    // A name of exactly MaxFieldNameLength is already refused, hence the minus one in the message.
    if (name.size() >= platform::MaxFieldNameLength)
        throw QXEDSWriter(QStringLiteral("Field name cannot be longer then %1 characters.  Try setting ObjectView "
                                         "to True on the dataset")
                              .arg(platform::MaxFieldNameLength - 1),
                          1);
}

namespace {

// Type of an untyped expression column, from the value of the first row.
void InferType(FieldDesc& d, const Variant& v)
{
    switch (v.Type()) {
    case VariantType::Boolean: d.type = FieldType::Boolean; break;
    case VariantType::Integer: d.type = FieldType::Integer; break;
    case VariantType::Int64: d.type = FieldType::LargeInt; break;
    case VariantType::Double: d.type = FieldType::Float; break;
    case VariantType::Currency: d.type = FieldType::BCD; d.precision = 19; d.size = 4; break;
    case VariantType::DateTime: d.type = FieldType::DateTime; break;
    case VariantType::Bytes: d.type = FieldType::Blob; break;
    // Texts end here, and so does a Null, whether from the first row or passed in because the
    // result is empty.
    default: d.type = FieldType::WideMemo; break;
    }
}

// The value as its field type holds it.
Variant Canonical(FieldType type, Variant v)
{
    // No cell leaves here unassigned, because in a packet that would read as a field that was not
    // changed.
    if (v.IsEmpty())
        return v.IsUnassigned() ? Variant::Null() : v;
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
        return v.Type() == VariantType::Integer ? v : Variant(int(v.ToInt()));
    case FieldType::LargeInt:
        return v.Type() == VariantType::Int64 ? v : Variant(static_cast<long long>(v.ToInt64()));
    case FieldType::Float:
    case FieldType::FMTBcd:
        return v.Type() == VariantType::Double ? v : Variant(v.ToDouble());
    case FieldType::Currency:
        return v.Type() == VariantType::Currency ? v : Variant(v.ToCurrency());
    default:
        return v;
    }
}

// Canonical leaves a text of this field type as it is.
bool KeepsText(FieldType type)
{
    // Must name the same types that Canonical converts. A type added there but not here would have
    // its text cells written unconverted by the binary WriteRows.
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::FMTBcd: return false;
    default: return true;
    }
}

} // namespace

QList<FieldDesc> TQXDataPacketWriter::Metadata(platform::sql::GatewayQuery& query)
{
    QList<FieldDesc> fields;
    QSet<QString> names;
    const QList<platform::sql::ResultColumn>& columns = query.Columns();
    for (int i = 0; i < columns.size(); ++i) {
        const platform::sql::ResultColumn& c = columns[i];
        // Duplicate names of a join get a number, as a dataset names its fields.
        QString name = c.name;
        // Names are compared without regard to case, and each try starts again from the column's
        // own name. Columns ID, Id, ID become ID, Id_1, ID_2.
        for (int k = 1; names.contains(name.toLower()); ++k)
            name = c.name + QStringLiteral("_%1").arg(k);
        names.insert(name.toLower());
        // Checked after the numbering, since the suffix makes the name longer.
        TQXCustomPacketWriter::CheckFieldName(name);
        fields.append(ColumnMetadata(query, i, name));
    }
    return fields;
}

FieldDesc TQXDataPacketWriter::ColumnMetadata(platform::sql::GatewayQuery& query, int index, const QString& name)
{
    const platform::sql::ResultColumn& c = query.Columns()[index];
    FieldDesc d;
    d.name = name;
    d.type = c.type;
    // For these two types size carries the scale, the digits after the point, and not a width.
    if (c.type == FieldType::BCD || c.type == FieldType::FMTBcd) {
        d.size = c.scale;
        d.precision = c.precision;
    } else {
        d.size = c.size;
    }
    // Looks at the query's current row without moving on, so the metadata must be taken before
    // WriteRows consumes the rows.
    if (d.type == FieldType::Unknown)
        InferType(d, query.Eof() ? Variant::Null() : query.Value(index));
    if (!c.originTable.isEmpty() && !c.originColumn.isEmpty())
        d.origin = c.originTable + u'.' + c.originColumn;
    d.provFlags = platform::pfInUpdate | platform::pfInWhere;
    return d;
}

void TQXDataPacketWriter::WriteRows(platform::sql::GatewayQuery& query, const QList<FieldDesc>& fields, int count,
                                    int& recsOut, DataPacket& packet)
{
    recsOut = 0;
    const int n = int(fields.size());
    if (count > 0)
        packet.rows.reserve(packet.rows.size() + size_t(count));
    // A negative count takes all remaining rows, zero takes none. The query stops on the first row
    // not written, so another call carries on from there.
    while (!query.Eof() && (count < 0 || recsOut < count)) {
        platform::PacketRow row;
        row.Reserve(n);
        // Field i is paired with column i, so the fields must be in column order, as Metadata
        // builds them.
        for (int i = 0; i < n; ++i)
            row.Append(Canonical(fields[i].type, query.Value(i)));
        packet.rows.push_back(std::move(row));
        ++recsOut;
        query.Next();
    }
}

void TQXDataPacketWriter::WriteRows(platform::sql::GatewayQuery& query, const QList<FieldDesc>& fields, int count,
                                    int& recsOut, platform::BinaryRowsWriter& out)
{
    recsOut = 0;
    const int n = int(fields.size());
    // How each column's cells are written without a Variant, chosen once
    // from the field's type: the kinds Canonical leaves as they are for that
    // type (texts stay texts except in number fields; a Boolean field keeps
    // texts too). A null is null for every type; any other cell goes
    // through Value and Canonical.
    enum class Fast : std::uint8_t { Text, Int32, Real, TextOrBoolean, ViaValue };
    std::vector<Fast> fast(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const FieldType type = fields[i].type;
        Fast& f = fast[size_t(i)];
        // LargeInt and Currency are the types that end up as ViaValue: no branch here takes them
        // and KeepsText refuses them.
        if (type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Word ||
            type == FieldType::AutoInc)
            f = Fast::Int32;
        else if (type == FieldType::Float || type == FieldType::FMTBcd)
            f = Fast::Real;
        else if (type == FieldType::Boolean)
            f = Fast::TextOrBoolean;
        else
            f = KeepsText(type) ? Fast::Text : Fast::ViaValue;
    }
    using platform::sql::CellRef;
    std::vector<CellRef> cells(static_cast<std::size_t>(n));
    while (!query.Eof() && (count < 0 || recsOut < count)) {
        out.BeginRow();
        query.ReadCells(cells.data(), n);
        for (int i = 0; i < n; ++i) {
            const CellRef& cell = cells[size_t(i)];
            // A null first: the commonest cell of a wide row, null in
            // every column type.
            if (cell.kind == CellRef::Null) {
                out.Null();
                continue;
            }
            // A continue in this switch moves on to the next column, its cell already written. A
            // break drops to the Value call below. Each cell must be written exactly once, or the
            // later cells of the row would shift.
            switch (fast[size_t(i)]) {
            case Fast::Text:
                if (cell.kind == CellRef::Utf8Text) {
                    out.Utf8Text(cell.text, cell.size);
                    continue;
                }
                break;
            case Fast::Int32:
                if (cell.kind == CellRef::Int32) {
                    out.Integer(int(cell.whole));
                    continue;
                }
                break;
            case Fast::Real:
                if (cell.kind == CellRef::Double) {
                    out.Double(cell.real);
                    continue;
                }
                break;
            case Fast::TextOrBoolean:
                if (cell.kind == CellRef::Utf8Text) {
                    out.Utf8Text(cell.text, cell.size);
                    continue;
                }
                if (cell.kind == CellRef::Boolean) {
                    out.Boolean(cell.whole != 0);
                    continue;
                }
                break;
            case Fast::ViaValue: break;
            }
            // Takes the cells whose kind does not match their field. An Int32 cell of 5 in a Float
            // field is not a Double, so Canonical turns it into 5.0, the value the DataPacket
            // overload would store.
            out.Value(Canonical(fields[i].type, query.Value(i)));
        }
        out.EndRow();
        ++recsOut;
        query.Next();
    }
}

// ======================================================================= local tables

QList<FieldDesc> TQXDataPacketWriter::Metadata(const platform::ClientDataSet& dataSet, bool fieldProps,
                                               bool constraints)
{
    static const QString serverCalc = QStringLiteral("SERVER_CALC");
    static const QString props = QStringLiteral("FIELDPROPS");
    QList<FieldDesc> fields;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const platform::Field& f = dataSet.Fields(i);
        TQXCustomPacketWriter::CheckFieldName(f.FieldName());
        FieldDesc d;
        d.name = f.FieldName();
        d.type = f.DataType();
        d.size = f.Size();
        d.precision = f.Precision();
        if (constraints) {
            d.required = f.Required();
            d.readOnly = f.ReadOnly();
        }
        d.provFlags = f.ProviderFlags();
        d.origin = f.Origin();
        d.attributes = f.Attributes();
        // Both marks are dropped from the copied attributes and set again only where they apply
        // now. Otherwise an old one would survive on a field that is no longer calculated, or when
        // fieldProps is off.
        d.attributes.Remove(serverCalc);
        d.attributes.Remove(props);
        if (f.IsCalculated())
            d.attributes.Set(serverCalc, Variant(true));
        if (fieldProps) {
            const QString text = TQXPropWriter::Write(f);
            if (!text.isEmpty())
                d.attributes.Set(props, Variant(text));
        }
        fields.append(std::move(d));
    }
    return fields;
}

// Starts at the dataset's current row and leaves the cursor after the last row written. Callers
// who need all rows, or their place kept, must move the cursor themselves.
void TQXDataPacketWriter::WriteRows(platform::ClientDataSet& dataSet, int count, int& recsOut, DataPacket& packet)
{
    recsOut = 0;
    const int n = dataSet.FieldCount();
    while (!dataSet.Eof() && (count < 0 || recsOut < count)) {
        platform::PacketRow row;
        row.Reserve(n);
        for (int i = 0; i < n; ++i) {
            const Variant v = dataSet.Fields(i).Value();
            row.Append(v.IsUnassigned() ? Variant::Null() : v);
        }
        packet.rows.push_back(std::move(row));
        ++recsOut;
        dataSet.Next();
    }
}

// ======================================================================= field properties

namespace {

// Write puts one property on each line, so a line break inside a value has to become a backslash
// and a letter. The backslash itself is doubled, so a text that already holds a backslash followed
// by n is not mistaken for a break.
QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace

QString TQXPropWriter::Write(const platform::Field& field)
{
    QStringList lines;
    auto add = [&](const char* name, const QString& value) {
        lines.append(QString::fromLatin1(name) + u'=' + Escape(value));
    };
    // Written only when it was set and differs from the default of the type, right for numbers and
    // left for the rest. An Integer field set to Right adds nothing; set to Left it adds
    // Alignment=taLeftJustify.
    if (field.AlignmentSet() &&
        field.GetAlignment() != (platform::IsNumericType(field.DataType()) ? platform::Alignment::Right
                                                                           : platform::Alignment::Left)) {
        switch (field.GetAlignment()) {
        case platform::Alignment::Left: add("Alignment", QStringLiteral("taLeftJustify")); break;
        case platform::Alignment::Right: add("Alignment", QStringLiteral("taRightJustify")); break;
        case platform::Alignment::Center: add("Alignment", QStringLiteral("taCenter")); break;
        }
    }
    // This and the properties below are added only when they differ from their defaults. A plain
    // field gives an empty text, and Metadata then sets no attribute.
    if (field.DisplayLabel() != field.FieldName())
        add("DisplayLabel", field.DisplayLabel());
    if (field.DisplayWidthSet())
        add("DisplayWidth", QString::number(field.DisplayWidth()));
    if (!field.Visible())
        add("Visible", QStringLiteral("False"));
    if (!field.EditMask().isEmpty())
        add("EditMask", field.EditMask());
    if (!field.DisplayFormat().isEmpty())
        add("DisplayFormat", field.DisplayFormat());
    if (!field.EditFormat().isEmpty())
        add("EditFormat", field.EditFormat());
    // MinValue, MaxValue, currency and DisplayValues: our fields have none of them.
    return lines.join(u'\n');
}

QList<std::pair<QString, QString>> TQXPropReader::Read(const QString& text)
{
    // The parsing is the platform's, so a change to the line format or the escapes in Write has to
    // be matched there.
    return platform::ParseFieldProperties(text);
}
