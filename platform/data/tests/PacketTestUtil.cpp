/*
 * Builds the sample packet the packet tests share and puts the first difference between two
 * packets into words. Difference starts a walk in which SamePacket and SameRows call each other to
 * go down through detail packets; the first mismatch writes its text into one shared string and
 * ends the walk with false. The prefix handed down grows at every level, so the text leads back to
 * the row and detail it came from. FullPacket takes no input, so every call gives the same
 * content.
 */
#include "PacketTestUtil.h"

#include <sstream>

namespace packettest {

namespace {

// Puts the type name first, so that the number 5 and the text "5" read differently in a message.
// Null and Unassigned have nothing after the name. An array shows only its element count, so two
// arrays of equal length with different elements look the same here.
std::string Show(const Variant& v)
{
    std::ostringstream out;
    out << v.TypeName().toStdString();
    switch (v.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        break;
    // Hex keeps zero and unprintable bytes readable: the bytes 0, 1 and 255 show as ":0001ff".
    case VariantType::Bytes:
        out << ":" << v.ToBytes().toHex().toStdString();
        break;
    case VariantType::Array:
        out << "[" << v.ToArray().size() << "]";
        break;
    default:
        out << ":" << v.ToString().toStdString();
    }
    return out.str();
}

// Declared ahead because SamePacket and SameRows call each other.
bool SameRows(const std::vector<PacketRow>& a, const std::vector<PacketRow>& b, std::string& why,
              const std::string& where);

// Compares fields, then params, attributes and rows, and stops at the first mismatch, so a field
// difference hides any difference in the rows. The text in why is written only when the result is
// false.
bool SamePacket(const DataPacket& a, const DataPacket& b, std::string& why, const std::string& where)
{
    // The counts have to agree before the loop below, which uses one index for both lists.
    if (a.fields.size() != b.fields.size()) {
        why = where + "field count " + std::to_string(a.fields.size()) + " vs " + std::to_string(b.fields.size());
        return false;
    }
    for (qsizetype i = 0; i < a.fields.size(); ++i) {
        // Equality of the whole description decides; the text then prints the pairs side by side.
        // The figure after "attributes" is 1 when they are equal and 0 when not. The detailFields
        // are not printed.
        if (!(a.fields[i] == b.fields[i])) {
            const FieldDesc& x = a.fields[i];
            const FieldDesc& y = b.fields[i];
            std::ostringstream out;
            out << where << "field " << x.name.toStdString() << ": name " << y.name.toStdString() << " type "
                << int(x.type) << "/" << int(y.type) << " size " << x.size << "/" << y.size << " precision "
                << x.precision << "/" << y.precision << " required " << x.required << "/" << y.required
                << " readOnly " << x.readOnly << "/" << y.readOnly << " provFlags " << int(x.provFlags) << "/"
                << int(y.provFlags) << " origin " << x.origin.toStdString() << "/" << y.origin.toStdString()
                << " attributes " << (x.attributes == y.attributes);
            why = out.str();
            return false;
        }
    }
    if (!(a.params == b.params)) {
        why = where + "params differ";
        return false;
    }
    if (!(a.attributes == b.attributes)) {
        std::ostringstream out;
        out << where << "attributes differ:";
        // Goes by the names in a and lists equal values too, each as a's value, a slash and b's
        // value under the same name.
        for (const auto& [n, v] : a.attributes.Items())
            out << " " << n.toStdString() << "=" << Show(v) << "/" << Show(b.attributes.Value(n));
        why = out.str();
        return false;
    }
    return SameRows(a.rows, b.rows, why, where);
}

bool SameRows(const std::vector<PacketRow>& a, const std::vector<PacketRow>& b, std::string& why,
              const std::string& where)
{
    if (a.size() != b.size()) {
        why = where + "row count " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
        return false;
    }
    for (std::size_t r = 0; r < a.size(); ++r) {
        // Rows, values and details count from 1 in the text, while the code counts from 0. A
        // mismatch in a nested line reads for example "row 1: detail 1: row 2: value 3 ...",
        // because this prefix is passed on to SamePacket.
        const std::string at = where + "row " + std::to_string(r + 1) + ": ";
        if (a[r].state != b[r].state) {
            why = at + "state " + std::to_string(a[r].state) + " vs " + std::to_string(b[r].state);
            return false;
        }
        if (a[r].Size() != b[r].Size()) {
            why = at + "width differs";
            return false;
        }
        // Each value is put alone into a fresh row, so that the comparison is the one PacketRow
        // itself uses. Both fresh rows have the same default state, so only the value can make
        // them differ.
        for (qsizetype c = 0; c < a[r].Size(); ++c) {
            PacketRow x, y;
            x.SetValues({a[r].Value(c)});
            y.SetValues({b[r].Value(c)});
            if (!(x == y)) {
                why = at + "value " + std::to_string(c + 1) + " " + Show(a[r].Value(c)) + " vs " +
                      Show(b[r].Value(c));
                return false;
            }
        }
        if (a[r].details.size() != b[r].details.size()) {
            why = at + "detail count differs";
            return false;
        }
        for (std::size_t d = 0; d < a[r].details.size(); ++d) {
            // The nested call has already written why with the full prefix, so nothing is added
            // here.
            if (!SamePacket(a[r].details[d], b[r].details[d], why, at + "detail " + std::to_string(d + 1) + ": "))
                return false;
        }
    }
    return true;
}

} // namespace

// Gives "none" only when the walk finds nothing and operator== agrees. If the walk finds nothing
// but operator== says the packets differ, the text says so, which checks the operator along with
// the packets.
std::string Difference(const DataPacket& a, const DataPacket& b)
{
    std::string why;
    if (SamePacket(a, b, why, ""))
        return a == b ? "none" : "operator== differs";
    return why;
}

// The order of p.fields is also the order of the values in every row. A new field needs a value at
// the same place in full, and the fixed indexes used further down (1, 2, 4, 11 and 13) must still
// point at the fields they mean. The nested field has to stay last, because the row of nulls
// treats width - 1 as its place.
DataPacket FullPacket()
{
    DataPacket p;
    FieldDesc id = Field("ID", FieldType::Integer);
    id.required = true;
    id.provFlags = pfInUpdate | pfInWhere | pfInKey;
    id.origin = "VOUCHER.ID";
    FieldDesc code = Field("Code", FieldType::String, 20);
    code.attributes.Set("DisplayLabel", "编码");
    // The length is given because the first byte is zero; taken as a C string the value would be
    // empty.
    code.attributes.Set("FIELDPROPS", QByteArray("\x00\x01\xff", 3));
    FieldDesc autoinc = Field("Auto", FieldType::AutoInc);
    autoinc.readOnly = true;
    autoinc.attributes.Set("SERVER_CALC", true);
    FieldDesc hidden = Field("Hidden", FieldType::Float);
    hidden.provFlags = pfHidden;
    // One list serves both as the nested field's description and as the source of the fields in
    // every detail packet, so the two cannot drift apart.
    auto lines = std::make_shared<QList<FieldDesc>>(QList<FieldDesc>{
        Field("LineNo", FieldType::Integer), Field("Item", FieldType::String, 10), Field("Qty", FieldType::Float)});
    FieldDesc nested = Field("Lines", FieldType::DataSet);
    nested.detailFields = lines;

    p.fields = {id,
                code,
                Field("Fixed", FieldType::FixedChar, 4),
                Field("Wide", FieldType::WideString, 30),
                Field("Memo", FieldType::Memo),
                Field("WMemo", FieldType::WideMemo),
                Field("Small", FieldType::SmallInt),
                Field("Word", FieldType::Word),
                Field("Big", FieldType::LargeInt),
                autoinc,
                Field("Flag", FieldType::Boolean),
                Field("Rate", FieldType::Float),
                Field("Money", FieldType::Currency),
                Field("Amount", FieldType::BCD, 4, 19),
                Field("Fmt", FieldType::FMTBcd, 6, 24),
                Field("Day", FieldType::Date),
                Field("Clock", FieldType::Time),
                Field("Stamp", FieldType::DateTime),
                Field("Pic", FieldType::Blob),
                Field("Raw", FieldType::Bytes, 8),
                Field("VRaw", FieldType::VarBytes, 16),
                Field("Key", FieldType::Guid, 38),
                hidden,
                nested};

    const int width = int(p.fields.size());
    // Makes a row with one detail packet that has fields but no rows yet, for the single DataSet
    // field. The width check reports a value list that is out of step with p.fields.
    auto row = [&](std::uint8_t state, QList<Variant> values) {
        PacketRow r;
        r.state = state;
        r.SetValues(std::move(values));
        EXPECT_EQ(r.Size(), width);
        DataPacket detail;
        detail.fields = *lines;
        r.details.push_back(detail);
        return r;
    };
    // One value for each of the 24 fields. Only ID, Code, Auto, Flag and Rate depend on n: n = 3
    // gives 3, "A3 码", 30, false and 3.1. The rest are fixed edge values, such as trailing blanks,
    // line breaks, the limits of the 16-bit types, empty bytes and a negative zero. The last value
    // stays Unassigned because the lines are kept in the row's details.
    auto full = [&](int n) -> QList<Variant> {
        return {n,
                QString("A%1 码").arg(n),
                "AB  ",
                "宽字符 wide",
                "first line\nsecond line\twith tab",
                "多行\r\n文本",
                -32768,
                65535,
                (long long)(1) << 53,
                n * 10,
                n % 2 == 0,
                0.1 + n,
                Currency::FromUnits(123456),
                Currency::FromUnits(123456789012345LL),
                1.234567,
                Variant(Date(2013, 1, 5)),
                Variant(DateTime::FromMSecs(((10 * 60 + 20) * 60 + 30) * 1000 + 5)),
                Variant(Date(1899, 12, 29, 23, 59, 59, 999)),
                QByteArray("\x00\x01\x02\xfe\xff", 5),
                QByteArray("12345678"),
                QByteArray(),
                "{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
                -0.0,
                Variant()};
    };

    // The only row whose detail packet has attributes and params of its own. LineCount is 2 to
    // match the two lines added below, whose Qty values are 1.5 and 3.
    PacketRow first = row(rsUnmodified, full(1));
    first.details[0].attributes.Set("TABLE_NAME", "VoucherLine");
    PacketParam lineParam;
    lineParam.name = "LineCount";
    lineParam.type = FieldType::Integer;
    lineParam.value = 2;
    first.details[0].params.append(lineParam);
    for (int i = 1; i <= 2; ++i) {
        PacketRow line;
        line.SetValues({i, QString("Item%1").arg(i), i * 1.5});
        first.details[0].rows.push_back(line);
    }
    p.rows.push_back(first);

    QList<Variant> nulls(width, Variant::Null());
    // The nested field is Unassigned here as in full, not Null.
    nulls[width - 1] = Variant();
    p.rows.push_back(row(rsUnmodified, nulls));

    p.rows.push_back(row(rsOriginal, full(3)));
    // The change follows directly after its original row. Unassigned marks a field left alone,
    // Null one that is set to null: Code becomes "B3", Memo becomes Null, Amount becomes -5 and
    // the other 21 stay Unassigned.
    QList<Variant> changed(width, Variant());
    changed[1] = "B3";
    changed[4] = Variant::Null();
    changed[13] = Currency::FromInteger(-5);
    p.rows.push_back(row(rsModified, changed));

    p.rows.push_back(row(rsInserted, full(5)));
    p.rows.push_back(row(rsDeleted, full(6)));

    PacketRow withDetails = row(rsDetailUpdates, full(7));
    PacketRow insertedLine;
    insertedLine.state = rsInserted;
    // Item is Null and Qty Unassigned, so both marks also occur inside a detail row.
    insertedLine.SetValues({3, Variant::Null(), Variant()});
    withDetails.details[0].rows.push_back(insertedLine);
    p.rows.push_back(withDetails);

    // Fixed and Rate are Unassigned in a row that otherwise has its values, so the marks fall
    // between values and not only at the end.
    QList<Variant> partly = full(8);
    partly[2] = Variant();
    partly[11] = Variant();
    p.rows.push_back(row(rsUnmodified, partly));

    PacketParam p1;
    p1.name = "P1";
    p1.type = FieldType::Integer;
    p1.value = 5;
    PacketParam p2;
    p2.name = "P2";
    p2.type = FieldType::String;
    p2.direction = ParamDirection::Output;
    p2.size = 50;
    p2.value = Variant::Null();
    PacketParam p3;
    p3.name = "P3";
    p3.direction = ParamDirection::InputOutput;
    // Arrays within an array, one of them empty, with mixed element types; the type of this param
    // is left at its default.
    p3.value = VariantArray{1, "a", VariantArray{2.5, Variant::Null()}, VariantArray{}};
    PacketParam p4;
    p4.name = "P4";
    p4.type = FieldType::DateTime;
    p4.direction = ParamDirection::Result;
    p.params = {p1, p2, p3, p4};

    p.attributes.Set("TABLE_NAME", "Voucher");
    p.attributes.Set("DATASET_DELTA", 1);
    p.attributes.Set("LCID", "2052");
    p.attributes.Set("Change", Currency::FromUnits(-15));
    p.attributes.Set("Stamp", Variant(Date(2024, 2, 29, 8, 0, 1)));
    p.attributes.Set("Blob", QByteArray("\x7f", 1));
    p.attributes.Set("Ratio", 2.5);
    p.attributes.Set("Flag", false);
    // The cast comes before the shift so that it is done in 64 bits; the result, -1099511627776,
    // does not fit a 32-bit integer.
    p.attributes.Set("Big", (long long)(-1) << 40);
    p.attributes.Set("Nothing", Variant::Null());
    p.attributes.Set("Unset", Variant());
    p.attributes.Set("has space", "text");
    // The escape ends before the z, which is no hex digit, so the text has three characters with a
    // control character in the middle.
    p.attributes.Set("Control", QString("a\x01z"));
    return p;
}

} // namespace packettest
