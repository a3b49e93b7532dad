#include "platform/data/ColumnValues.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/FieldType.h"
#include "platform/data/RowReader.h"

#include <string>

namespace platform {

void ColumnTexts(ClientDataSet& ds, const Field& field, std::vector<QStringView>& out)
{
    ds.TextViewsAt(field.Index(), out);
}

void RowsWithTextPrefix(ClientDataSet& ds, const Field& field, const QStringList& prefixes, std::vector<int>& out)
{
    out.clear();
    std::vector<QStringView> texts;
    ds.TextViewsAt(field.Index(), texts);
    // The texts' characters lie in the rows' blocks, apart from one another:
    // they are asked for a few rows ahead of their test (a prefetch never
    // faults, a null view's included), so a row's test does not wait on its
    // first touch of them.
    constexpr int CharsAhead = 8;
    const int n = int(texts.size());
    for (int r = 0; r < n; ++r) {
        if (r + CharsAhead < n)
            __builtin_prefetch(texts[size_t(r + CharsAhead)].data());
        if (StartsWithAnyPrefix(prefixes, texts[size_t(r)]))
            out.push_back(r);
    }
}

namespace {

// Every row's value of one column, as `make` turns it, into out (empty for
// a closed data set).
template <typename T, typename Make>
void ReadColumn(ClientDataSet& ds, const Field& field, std::vector<T>& out, Make make)
{
    out.clear();
    if (!ds.Active())
        return;
    const RowReader rows(ds);
    const int n = rows.RowCount();
    const int index = field.Index();
    out.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        out.push_back(make(rows.Value(r, index)));
}

} // namespace

void ColumnIntegers(ClientDataSet& ds, const Field& field, std::vector<int>& out)
{
    ReadColumn(ds, field, out, [](const Variant& v) { return v.IsEmpty() ? 0 : v.ToInt(); });
}

void ColumnValues(ClientDataSet& ds, const Field& field, std::vector<Variant>& out)
{
    ReadColumn(ds, field, out, [](const Variant& v) { return v; });
}

DataPacket PacketMetadata(const ClientDataSet& ds)
{
    if (!ds.Active())
        return DataPacket();
    if (ds.ChangeCount() != 0) {
        // A copy of the rows and the log, emptied.
        ClientDataSet empty;
        empty.RestoreSnapshot(ds.TakeSnapshot());
        empty.KeepRowsInOrder({});
        return empty.Data();
    }
    // No row is copied: a cursor on the rows reopened empty keeps their
    // packet attributes and parameters; the columns are described by ds's
    // own fields, as its empty delta gives them (the delta's mark is the
    // only attribute that delta adds, and it is not taken).
    ClientDataSet empty;
    empty.CloneCursor(const_cast<ClientDataSet&>(ds), true);
    empty.ReopenEmpty();
    DataPacket packet = empty.Data();
    packet.fields = ds.Delta().fields;
    return packet;
}

namespace {

// text as UTF-8 into buffer; false when it holds a surrogate, the byte
// order mark or a noncharacter (left to QString's own conversion, which
// handles unpaired surrogates, and the writer's UTF-8 path would read the
// others differently).
bool ToUtf8(QStringView text, std::string& buffer, std::size_t& size)
{
    if (buffer.size() < 3 * std::size_t(text.size()))
        buffer.resize(3 * std::size_t(text.size()));
    char* out = buffer.data();
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF || (c >= 0xFDD0 && c <= 0xFDEF) || c >= 0xFFFE) {
            return false;
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    size = std::size_t(out - buffer.data());
    return true;
}

// A value of a column other than text: the writer's own calls for the
// common kinds (the same bytes as Value gives them), Value for the rest.
void WriteNonText(BinaryRowsWriter& writer, const Variant& v)
{
    switch (v.Type()) {
    case VariantType::Null: writer.Null(); return;
    case VariantType::Integer: writer.Integer(v.ToInt()); return;
    case VariantType::Double: writer.Double(v.ToDouble()); return;
    case VariantType::Boolean: writer.Boolean(v.ToBool()); return;
    default: writer.Value(v); return;
    }
}

} // namespace

bool EncodeUnchangedRows(const ClientDataSet& ds, QByteArray& out)
{
    if (!ds.Active() || ds.ChangeCount() != 0)
        return false;
    // The rows read through a cursor of their own: its fields are the
    // stored columns and its view the natural order, as in the packet,
    // whatever filter, index or extra fields ds has. (A clone only joins
    // the rows' list of cursors; nothing of ds or its rows changes.)
    ClientDataSet rows;
    rows.CloneCursor(const_cast<ClientDataSet&>(ds), true);
    // The columns as ds's fields describe them (a field's flags changed
    // after the read are part of its packet), the rows from the cursor.
    const DataPacket metadata = PacketMetadata(ds);
    const int width = rows.FieldCount();
    if (metadata.fields.size() != width)
        return false;
    std::vector<std::uint8_t> text(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) {
        const FieldType type = metadata.fields[i].type;
        if (type == FieldType::DataSet)
            return false;
        text[size_t(i)] = IsTextType(type);
    }
    BinaryRowsWriter writer(metadata.fields);
    std::string utf8;
    const RowReader reader(rows);
    const int n = reader.RowCount();
    for (int r = 0; r < n; ++r) {
        const RowReader::Row row = reader.At(r);
        writer.BeginRow();
        for (int i = 0; i < width; ++i) {
            if (!text[size_t(i)]) {
                WriteNonText(writer, row.Value(i));
                continue;
            }
            const QStringView t = row.Text(i);
            if (t.isNull())
                writer.Null();
            else if (std::size_t size = 0; ToUtf8(t, utf8, size))
                writer.Utf8Text(utf8.data(), size);
            else
                writer.Value(Variant(t.toString()));
        }
        writer.EndRow();
    }
    out = writer.Finish(metadata.attributes, metadata.params);
    return true;
}

} // namespace platform
