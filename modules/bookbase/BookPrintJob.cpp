#include "modules/bookbase/BookPrintJob.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/BookSnapshot.h"
#include "modules/bookbase/GLBookForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/ColumnValues.h"
#include "platform/data/Field.h"
#include "platform/data/FieldType.h"
#include "platform/data/RowReader.h"

#include <QLabel>

#include <exception>
#include <thread>
#include <system_error>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace bookbase {
namespace {

bool Editing(const ClientDataSet& ds)
{
    return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
}

QString Message(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return error->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

// ---- groups -------------------------------------------------------------------

namespace {

// How a value reaches the print field's type. Most values already have the
// type the field stores (the groups come from loads of the same ledger), and
// Field::Convert gives such a value back unchanged; only values of another
// type, or ones the field would round, pad or refuse, go through Convert.
enum class Pass : std::uint8_t {
    Int32,      // Integer, AutoInc: any 32-bit integer
    Int16,      // SmallInt: a 32-bit integer in its range
    Word,       // Word: a 32-bit integer in its range
    Int64,      // LargeInt
    Boolean,
    Double,     // Float, Currency: a finite double
    Text,       // String, WideString, Guid: a text within the size
    FixedText,  // FixedChar: a text of exactly the size (shorter ones are padded)
    Memo,       // Memo, WideMemo: any text
    Decimal,    // BCD without rounding or digit limit
    DateTime,   // DateTime
    Convert,    // everything else
};

Pass PassOf(const Field& f)
{
    switch (f.DataType()) {
    case platform::FieldType::Integer:
    case platform::FieldType::AutoInc: return Pass::Int32;
    case platform::FieldType::SmallInt: return Pass::Int16;
    case platform::FieldType::Word: return Pass::Word;
    case platform::FieldType::LargeInt: return Pass::Int64;
    case platform::FieldType::Boolean: return Pass::Boolean;
    case platform::FieldType::Float: return Pass::Double;
    case platform::FieldType::Currency: return Pass::Decimal;
    case platform::FieldType::String:
    case platform::FieldType::WideString:
    case platform::FieldType::Guid: return Pass::Text;
    case platform::FieldType::FixedChar: return Pass::FixedText;
    case platform::FieldType::Memo:
    case platform::FieldType::WideMemo: return Pass::Memo;
    case platform::FieldType::BCD: {
        const int scale = f.Size(), digits = f.Precision();
        const bool rounds = scale >= 0 && scale < 4;
        const bool limited = digits > 0 && digits - std::max(scale, 0) < 15;
        return rounds || limited ? Pass::Convert : Pass::Decimal;
    }
    case platform::FieldType::DateTime: return Pass::DateTime;
    default: return Pass::Convert;
    }
}

// True when Field::Convert would give value back as it is.
bool Unchanged(Pass pass, int size, const Variant& value)
{
    using platform::VariantType;
    const VariantType t = value.Type();
    switch (pass) {
    case Pass::Int32: return t == VariantType::Integer;
    case Pass::Int16: return t == VariantType::Integer && value.ToInt() >= -32768 && value.ToInt() <= 32767;
    case Pass::Word: return t == VariantType::Integer && value.ToInt() >= 0 && value.ToInt() <= 65535;
    case Pass::Int64: return t == VariantType::Int64;
    case Pass::Boolean: return t == VariantType::Boolean;
    case Pass::Double: return t == VariantType::Double && std::isfinite(value.ToDouble());
    case Pass::Text: return t == VariantType::String && (size <= 0 || value.StringRef().size() <= size);
    case Pass::FixedText: return t == VariantType::String && (size <= 0 || value.StringRef().size() == size);
    case Pass::Memo: return t == VariantType::String;
    case Pass::Decimal: return t == VariantType::Currency;
    case Pass::DateTime: return t == VariantType::DateTime;
    case Pass::Convert: return false;
    }
    return false;
}


// Whether every value of source's rows is what Field::Convert of the print
// field gives back unchanged, the columns being the same (names, types and
// sizes): the rows' blocks can then be shared as they are. Only the columns
// whose field may change a value of its own type are read.
bool KeptAsTheyAre(ClientDataSet& source, const ClientDataSet& types, const std::vector<Pass>& passes,
                   const QList<int>& rows)
{
    struct Check {
        int field;    // of types
        int column;   // of source
        Pass pass;
        int size;
        bool text;   // a text's length only
    };
    std::vector<Check> checks;
    for (int i = 0; i < types.FieldCount(); ++i) {
        const Pass pass = passes[size_t(i)];
        const int size = types.Fields(i).Size();
        if ((pass == Pass::Text && size > 0) || pass == Pass::FixedText)
            checks.push_back({i, source.Fields(i).Index(), pass, size, true});
        else if (pass == Pass::Double || pass == Pass::Convert)
            checks.push_back({i, source.Fields(i).Index(), pass, size, false});
    }
    if (checks.empty())
        return true;
    // Row by row: each row's block is read once for all its checked columns.
    const platform::RowReader reader(source);
    for (int r : rows) {
        const platform::RowReader::Row row = reader.At(r);
        for (const Check& check : checks) {
            if (check.text) {
                const QStringView t = row.Text(check.column);
                if (!t.isNull() && (check.pass == Pass::Text ? t.size() > check.size : t.size() != check.size))
                    return false;
                continue;
            }
            const Variant v = row.Value(check.column);
            if (v.IsEmpty() || Unchanged(check.pass, check.size, v))
                continue;
            if (check.pass == Pass::Double)
                return false;
            const Field& field = types.Fields(check.field);
            Variant converted;
            try {
                converted = field.Convert(v);
            } catch (const std::exception&) {
                return false;   // the copy path reports it
            }
            if (converted.Type() != v.Type() || converted != v)
                return false;
            if (v.Type() == platform::VariantType::Double &&
                std::bit_cast<std::uint64_t>(v.ToDouble()) != std::bit_cast<std::uint64_t>(converted.ToDouble()))
                return false;
        }
    }
    return true;
}

// Every row of ds's view (none when it is closed).
QList<int> AllRows(ClientDataSet& ds)
{
    QList<int> rows;
    if (ds.Active()) {
        const int n = ds.RecordCount();
        rows.reserve(n);
        for (int r = 0; r < n; ++r)
            rows.append(r);
    }
    return rows;
}

// True when source's fields are the print data's columns: the same stored
// columns, and as many fields of the same names in the same order (no
// calculated or lookup field among them), so field i is column i.
bool SameFields(const ClientDataSet& print, const ClientDataSet& source)
{
    if (source.FieldCount() != print.FieldCount() || !print.SameColumns(source))
        return false;
    for (int i = 0; i < print.FieldCount(); ++i) {
        if (source.Fields(i).FieldName().compare(print.Fields(i).FieldName(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// Fields made optional while rows are shared in or written (rows of the
// ledgers have empty values in fields their metadata marks required, and
// a print job never checked them), then required again, so the handed-over
// metadata is the ledger's.
class OptionalScope {
public:
    explicit OptionalScope(ClientDataSet& ds)
    {
        for (int i = 0; i < ds.FieldCount(); ++i) {
            Field& f = ds.Fields(i);
            if (f.Required()) {
                f.SetRequired(false);
                m_fields.push_back(&f);
            }
        }
    }
    ~OptionalScope()
    {
        for (Field* f : m_fields)
            f->SetRequired(true);
    }
    OptionalScope(const OptionalScope&) = delete;
    OptionalScope& operator=(const OptionalScope&) = delete;

private:
    std::vector<Field*> m_fields;
};

} // namespace

// The print data being collected: a dataset of the first group's packet
// metadata (every field writable), its fields' passes, the rows so far
// (shared from the groups' datasets where their values stay as they are,
// else converted), and per run of rows its group. Groups go into a small
// dataset first, moved on into the print data a few thousand rows at a
// time: appending to a dataset looks through its view, which would make
// the collection of many groups grow with the square of the rows.
struct PrintGroups::Collected {
    ClientDataSet rows;    // the print data; its fields convert values to its types
    ClientDataSet recent;  // the latest groups, not yet in rows
    QList<platform::FieldDesc> fields;   // the metadata of both
    std::vector<Pass> passes;   // per field of rows
    std::vector<PrintGroups::Forecast::Shape> shapes;   // per field of rows
    int iName = -1, iCode = -1, iGroup = -1, iEntry = -1;
    // Rows from first on belong to the group: shared ones still want their
    // print fields, converted ones have them.
    struct Run {
        int first;
        int group;
        bool shared;
        Variant name, code;
        bool numbered = false;   // shared rows found holding their print fields
    };
    std::vector<Run> runs;
    int numbered = 0;   // rows whose print fields are written
    bool finished = false;

    static constexpr int RecentRows = 4096;

    int Count() const { return rows.RecordCount() + recent.RecordCount(); }
    // from's rows after the others (from has the print data's columns).
    void Append(ClientDataSet& from, const QList<int>& list)
    {
        OptionalScope optional(recent);
        recent.AppendRowsFrom(from, list);
        if (recent.RecordCount() >= RecentRows)
            MoveRecent();
    }
    void MoveRecent()
    {
        if (recent.RecordCount() == 0)
            return;
        {
            OptionalScope optional(rows);
            rows.AppendRowsFrom(recent, AllRows(recent));
        }
        recent.KeepRowsInOrder({});
    }
    // value in the type of the print field i.
    void Store(int i, Variant& value) const
    {
        if (value.Type() == platform::VariantType::Null)
            return;
        if (value.Type() == platform::VariantType::Unassigned) {
            value = Variant::Null();
            return;
        }
        const Field& field = rows.Fields(i);
        if (!Unchanged(passes[size_t(i)], field.Size(), value))
            value = field.Convert(value);
    }
    // The print fields of the shared rows not yet numbered.
    void Number();
    // Writes the given print fields of the shared rows from numbered on:
    // value(run, k) is the value of fields[k]; only rows where one of them
    // changes are written.
    void Write(const QList<Field*>& fields, const std::function<Variant(const Run&, int)>& value);
};

void PrintGroups::Collected::Write(const QList<Field*>& fields, const std::function<Variant(const Run&, int)>& value)
{
    if (fields.isEmpty())
        return;
    // Read first (no row is built or handed over): mostly every shared row
    // holds its values already, and nothing is written.
    {
        const platform::RowReader reader(rows);
        const int total = reader.RowCount();
        size_t run = 0;
        std::vector<Variant> wanted(size_t(fields.size()));
        size_t wantedRun = size_t(-1);
        bool differs = false;
        for (int row = numbered; row < total && !differs; ++row) {
            while (run + 1 < runs.size() && runs[run + 1].first <= row)
                ++run;
            const Run& r = runs[run];
            if (!r.shared || r.numbered)
                continue;
            if (wantedRun != run) {
                for (int k = 0; k < fields.size(); ++k)
                    wanted[size_t(k)] = fields[k]->Convert(value(r, k));
                wantedRun = run;
            }
            const platform::RowReader::Row values = reader.At(row);
            for (int k = 0; k < fields.size() && !differs; ++k) {
                const Variant v = values.Value(fields[k]->Index());
                const Variant& w = wanted[size_t(k)];
                differs = !(v.Type() == w.Type() && v == w);
            }
        }
        if (!differs)
            return;
    }
    OptionalScope optional(rows);
    size_t run = 0;
    // The run's values as the fields store them, to compare with the rows'.
    std::vector<Variant> wanted(size_t(fields.size()));
    size_t wantedRun = size_t(-1);
    rows.SetFieldsInRows(fields, [&](int row, QList<Variant>& values) {
        if (row < numbered)
            return false;
        while (run + 1 < runs.size() && runs[run + 1].first <= row)
            ++run;
        const Run& r = runs[run];
        if (!r.shared || r.numbered)
            return false;
        if (wantedRun != run) {
            for (int k = 0; k < fields.size(); ++k)
                wanted[size_t(k)] = fields[k]->Convert(value(r, k));
            wantedRun = run;
        }
        bool changed = false;
        for (int k = 0; k < fields.size(); ++k) {
            const Variant& v = wanted[size_t(k)];
            if (!(values[k].Type() == v.Type() && values[k] == v)) {
                values[k] = v;
                changed = true;
            }
        }
        return changed;
    });
}

void PrintGroups::Collected::Number()
{
    MoveRecent();
    const int total = rows.RecordCount();
    if (numbered >= total)
        return;
    // Nothing to read when every shared run from numbered on was found
    // numbered when it was added (converted runs have their print fields).
    bool unchecked = false;
    for (size_t k = 0; k < runs.size() && !unchecked; ++k) {
        const int end = k + 1 < runs.size() ? runs[k + 1].first : total;
        unchecked = end > numbered && runs[k].shared && !runs[k].numbered;
    }
    if (!unchecked) {
        numbered = total;
        return;
    }
    // The numbers: fixed-width columns, written in every row.
    QList<Field*> numbers;
    for (const int i : {iGroup, iEntry}) {
        if (i >= 0)
            numbers.append(&rows.Fields(i));
    }
    Write(numbers, [](const Run& r, int) { return Variant(r.group); });
    // The account's code and name, often there already (the ledger's pass
    // writes them): read as views first, written only where one differs.
    QList<Field*> texts;
    QList<bool> isName;
    bool differs = false;
    std::vector<QStringView> views;
    for (const int i : {iName, iCode}) {
        if (i < 0)
            continue;
        Field& f = rows.Fields(i);
        texts.append(&f);
        isName.append(i == iName);
        if (differs)
            continue;
        if (!platform::IsTextType(f.DataType())) {
            differs = true;
            continue;
        }
        platform::ColumnTexts(rows, f, views);
        size_t run = 0;
        for (int row = numbered; row < total && !differs; ++row) {
            while (run + 1 < runs.size() && runs[run + 1].first <= row)
                ++run;
            const Run& r = runs[run];
            const QString& wanted = (i == iName ? r.name : r.code).StringRef();
            differs = r.shared && !r.numbered && (views[size_t(row)].isNull() || views[size_t(row)] != wanted);
        }
    }
    if (differs)
        Write(texts, [&isName](const Run& r, int k) { return isName[k] ? r.name : r.code; });
    numbered = total;
}

PrintGroups::PrintGroups(ClientDataSet& print) : m_print(print)
{
}

PrintGroups::~PrintGroups() = default;

void PrintGroups::Clear()
{
    m_print.Close();
    m_rows.reset();
    m_count = 0;
}

int PrintGroups::AddAll(ClientDataSet& source, const QString& acctCode, const QString& acctName)
{
    return AddRows(source, AllRows(source), acctCode, acctName, {}, nullptr);
}

int PrintGroups::AddAll(ClientDataSet& source, const QString& acctCode, const QString& acctName,
                        const Forecast& forecast)
{
    return AddRows(source, AllRows(source), acctCode, acctName, {}, &forecast);
}

namespace {

// The index of the field named name the way the packet's metadata finds it
// (-1 without one).
int FieldIndexOf(const ClientDataSet& ds, const QString& name)
{
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const QString& f = ds.Fields(i).FieldName();
        if (f.size() == name.size() && f.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::vector<PrintGroups::Forecast::Shape> ShapesOf(const ClientDataSet& ds)
{
    std::vector<PrintGroups::Forecast::Shape> shapes;
    shapes.reserve(size_t(ds.FieldCount()));
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const Field& f = ds.Fields(i);
        shapes.push_back({int(f.DataType()), f.Size(), f.Precision()});
    }
    return shapes;
}

// True when every row of source holds the print fields of group: the
// numbers as the fields store the group, the texts as given (the checks
// Finish makes of a shared run, in its terms).
bool HoldsPrintFields(ClientDataSet& source, const PrintGroups::Forecast& f)
{
    const platform::RowReader reader(source);
    const int n = reader.RowCount();
    for (const int i : {f.iGroup, f.iEntry}) {
        if (i < 0)
            continue;
        Variant wanted;
        try {
            wanted = source.Fields(i).Convert(Variant(f.group));
        } catch (const std::exception&) {
            return false;
        }
        for (int r = 0; r < n; ++r) {
            const Variant v = reader.Value(r, source.Fields(i).Index());
            if (!(v.Type() == wanted.Type() && v == wanted))
                return false;
        }
    }
    for (const int i : {f.iName, f.iCode}) {
        if (i < 0)
            continue;
        const Field& field = source.Fields(i);
        if (!platform::IsTextType(field.DataType()))
            return false;
        const QString& wanted = i == f.iName ? f.acctName : f.acctCode;
        for (int r = 0; r < n; ++r) {
            const QStringView t = reader.Text(r, field.Index());
            if (t.isNull() || t != wanted)
                return false;
        }
    }
    return true;
}

} // namespace

PrintGroups::Forecast PrintGroups::Foresee(ClientDataSet& source, int group, const QString& acctCode,
                                           const QString& acctName)
{
    Forecast f;
    f.group = group;
    f.acctCode = acctCode;
    f.acctName = acctName;
    if (!source.Active())
        return f;
    f.rows = source.RecordCount();
    f.shapes = ShapesOf(source);
    f.iName = FieldIndexOf(source, QStringLiteral("PrintAcctName"));
    f.iCode = FieldIndexOf(source, QStringLiteral("PrintAcctCode"));
    f.iGroup = FieldIndexOf(source, QStringLiteral("PrintGroup"));
    f.iEntry = FieldIndexOf(source, QStringLiteral("DocEntry"));
    // The check Add makes against the print data's fields, made against
    // source's own: the same shapes give the same passes and conversions.
    std::vector<Pass> passes;
    passes.reserve(size_t(source.FieldCount()));
    for (int i = 0; i < source.FieldCount(); ++i)
        passes.push_back(PassOf(source.Fields(i)));
    f.kept = KeptAsTheyAre(source, source, passes, AllRows(source));
    f.numbered = f.kept && HoldsPrintFields(source, f);
    return f;
}

void PrintGroups::Start(ClientDataSet& source)
{
    m_rows = std::make_unique<Collected>();
    // The metadata of the ledger's packet, without its rows.
    platform::DataPacket packet = platform::PacketMetadata(source);
    // A ledger with changes not yet merged names its changed rows in the
    // packet's change log; without the rows that log would refuse the packet.
    packet.attributes.Remove(QStringLiteral("CHANGE_LOG"));
    for (platform::FieldDesc& field : packet.fields)
        field.readOnly = false;
    m_rows->fields = packet.fields;
    ClientDataSet& rows = m_rows->rows;
    rows.SetData(packet);
    rows.SetLogChanges(false);
    m_rows->recent.SetData(packet);
    m_rows->recent.SetLogChanges(false);
    m_rows->passes.reserve(size_t(rows.FieldCount()));
    for (int i = 0; i < rows.FieldCount(); ++i)
        m_rows->passes.push_back(PassOf(rows.Fields(i)));
    m_rows->shapes = ShapesOf(rows);
    m_rows->iName = packet.FieldIndex(QStringLiteral("PrintAcctName"));
    m_rows->iCode = packet.FieldIndex(QStringLiteral("PrintAcctCode"));
    m_rows->iGroup = packet.FieldIndex(QStringLiteral("PrintGroup"));
    m_rows->iEntry = packet.FieldIndex(QStringLiteral("DocEntry"));
}

int PrintGroups::Add(ClientDataSet& source, const QList<int>& rows, const QString& acctCode, const QString& acctName,
                     const RowEdit& edit)
{
    return AddRows(source, rows, acctCode, acctName, edit, nullptr);
}

int PrintGroups::AddRows(ClientDataSet& source, const QList<int>& rows, const QString& acctCode,
                         const QString& acctName, const RowEdit& edit, const Forecast* forecast)
{
    const int group = ++m_count;
    if (!source.Active())
        return group;
    // The first printed account gives the print data its fields, also
    // without rows (the hand-over then carries the ledger's empty packet).
    if (!m_rows)
        Start(source);
    if (rows.isEmpty())
        return group;
    Collected& c = *m_rows;
    c.finished = false;
    const Variant name(acctName), code(acctCode), number(group);
    const int first = c.Count();

    // The rows as they are when nothing of them changes: their blocks
    // shared, the print fields written when the collection is finished
    // through the fields (which then have to take the given texts and
    // numbers as the rows would store them: the same value, in the
    // field's type).
    auto keeps = [&c](int i, const Variant& v) {
        if (i < 0)
            return true;
        try {
            return c.rows.Fields(i).Convert(v) == v;
        } catch (const std::exception&) {
            return false;
        }
    };
    bool shared = !edit && SameFields(c.rows, source) && keeps(c.iName, name) && keeps(c.iCode, code) &&
                  keeps(c.iGroup, number) && keeps(c.iEntry, number);
    // A forecast of every row of source still standing for this group
    // (see Foresee) answers for the rows' check and, when the print fields
    // are found where the print data has them, for Finish's too.
    const bool foreseen = shared && forecast && forecast->group == group && forecast->acctCode == acctCode &&
                          forecast->acctName == acctName && forecast->rows == source.RecordCount() &&
                          rows.size() == forecast->rows && forecast->shapes == c.shapes;
    bool numbered = false;
    if (foreseen) {
        shared = forecast->kept;
        numbered = forecast->numbered && forecast->iName == c.iName && forecast->iCode == c.iCode &&
                   forecast->iGroup == c.iGroup && forecast->iEntry == c.iEntry;
    } else if (shared) {
        const int count = source.RecordCount();
        for (int r : rows) {
            if (r < 0 || r >= count)
                throw platform::RangeError(QStringLiteral("Row %1 out of range").arg(r));
        }
        shared = KeptAsTheyAre(source, c.rows, c.passes, rows);
    }
    if (shared) {
        c.Append(source, rows);
        c.runs.push_back({first, group, true, name, code, numbered});
        return group;
    }

    // Else every value converted to the print field's type, the rows added
    // through a dataset of the print's fields.
    const int width = c.rows.FieldCount();
    const int n = std::min(source.FieldCount(), width);
    QList<int> sourceIndex;
    sourceIndex.reserve(n);
    for (int i = 0; i < n; ++i)
        sourceIndex.append(source.Fields(i).Index());
    platform::DataPacket packet;
    packet.fields = c.fields;
    packet.rows.reserve(size_t(rows.size()));
    // The rows converted before a value is refused stay collected.
    auto addConverted = [&] {
        if (packet.rows.empty())
            return;
        ClientDataSet converted;
        converted.SetData(packet);
        c.Append(converted, AllRows(converted));
        c.runs.push_back({first, group, false, name, code});
    };
    try {
        for (int row : rows) {
            QList<Variant> values;
            values.reserve(width);
            for (int i = 0; i < n; ++i)
                values.append(source.ValueAt(row, sourceIndex[i]));
            if (edit)
                edit(row, values);
            for (int i = 0; i < n; ++i)
                c.Store(i, values[i]);
            while (values.size() < width)
                values.append(Variant());
            if (c.iName >= 0)
                values[c.iName] = name;
            if (c.iCode >= 0)
                values[c.iCode] = code;
            if (c.iGroup >= 0)
                values[c.iGroup] = number;
            if (c.iEntry >= 0)
                values[c.iEntry] = number;
            packet.rows.emplace_back().SetValues(std::move(values));
        }
    } catch (...) {
        addConverted();
        throw;
    }
    addConverted();
    return group;
}

void PrintGroups::Finish()
{
    if (!m_rows || m_rows->finished) {
        if (!m_rows)
            m_print.Close();
        return;
    }
    m_rows->Number();
    // cdsPrint shows the collected rows themselves (a cursor of its own on them).
    m_print.Close();
    m_print.CloneCursor(m_rows->rows, true);
    for (int i = 0; i < m_print.FieldCount(); ++i)
        m_print.Fields(i).SetReadOnly(false);
    m_print.First();
    m_rows->finished = true;
}

// ---- the run ------------------------------------------------------------------

bool NeverLoaded(const TGLBookForm& book, const QString& prompt)
{
    const QLabel* hint = book.NoDataLabel();
    if (!hint || hint->isHidden() || hint->text() != prompt)
        return false;
    QXUtils::ShowInformation(QStringLiteral("批量打印前需要先刷新一次数据。"));
    return true;
}

bool RunBatchPrint(TGLBookForm& book, ClientDataSet& where, const PrintTarget& target, const BatchSteps& steps)
{
    QXDllExport::WaitScope wait;
    QString failure;
    auto attempt = [&failure](const std::function<void()>& step) {
        if (!step)
            return;
        try {
            step();
        } catch (const std::exception& e) {
            if (failure.isEmpty())
                failure = Message(e);
        }
    };

    // 1. What the run changes and puts back.
    if (Editing(where))
        where.Post();
    where.MergeChangeLog();
    const platform::DataSetSnapshot keptWhere = where.TakeSnapshot();
    const QString keptWhereText = book.WhereText;
    const QString keptFixedWhere = book.FixedWhereText;
    if (steps.keep)
        steps.keep();

    // 2. Suspended.
    book.SilentLoad = true;
    book.BatchPrinting = true;
    book.BeginGridUpdate();
    book.cdsData->DisableControls();
    where.DisableControls();
    if (steps.frameLoading)
        steps.frameLoading(true);

    // 3. The accounts.
    PrintGroups groups(*book.cdsPrint);
    groups.Clear();
    bool collected = false;
    attempt([&] {
        ReadSnapshot snapshot;
        if (steps.collect)
            steps.collect(groups);
        snapshot.Commit();
        collected = true;
    });

    // 4. The user's conditions back, the book unfrozen.
    if (steps.frameLoading)
        attempt([&] { steps.frameLoading(false); });
    attempt([&] {
        if (Editing(where))
            where.Cancel();
        where.RestoreSnapshot(keptWhere);
    });
    book.WhereText = keptWhereText;
    book.FixedWhereText = keptFixedWhere;
    attempt(steps.restore);
    book.SilentLoad = false;
    where.EnableControls();
    book.cdsData->EnableControls();
    book.EndGridUpdate();

    // 5. The user's ledger (its own failures show their own message).
    // Meanwhile the collected rows are finished and encoded for the
    // hand-over on a thread of their own: the encoding only reads the
    // print data (rows no ledger shares any more: the ledgers and the
    // list are gone, the blocks' counts atomic), which nothing of the
    // reload touches, and the shell is handed the bytes after the reload
    // as before. A failure of Finish is thrown where Finish was called.
    const bool reloadNow = failure.isEmpty();
    std::exception_ptr finishFailure;
    bool finished = false;
    struct Encoding {
        std::thread thread;
        Variant packet;
        std::exception_ptr failure;
        ~Encoding()
        {
            if (thread.joinable())
                thread.join();   // never outlives the print data
        }
        Variant Take()
        {
            thread.join();
            if (failure)
                std::rethrow_exception(failure);
            return std::move(packet);
        }
    } encoding;
    if (reloadNow && steps.reload && groups.Count() > 0 && QXDllExport::ShellIntf) {
        try {
            groups.Finish();
            finished = true;
        } catch (...) {
            finishFailure = std::current_exception();
        }
        ClientDataSet& print = *book.cdsPrint;
        if (finished && print.Active() && print.ChangeCount() == 0) {
            try {
                encoding.thread = std::thread([&print, &encoding] {
                    try {
                        encoding.packet = TChildBrowseForm::PacketWithoutChangeLog(print);
                    } catch (...) {
                        encoding.failure = std::current_exception();
                    }
                });
            } catch (const std::system_error&) {
                // No thread to be had: encoded at the hand-over.
            }
        }
    }
    if (reloadNow)
        attempt(steps.reload);

    // 6. The final part.
    attempt([&] {
        if (groups.Count() == 0)
            QXUtils::ShowInformation(QStringLiteral("选择科目范围内没有需要打印的内容。"));
        else {
            if (finishFailure)
                std::rethrow_exception(finishFailure);
            if (!finished)
                groups.Finish();
            if (encoding.thread.joinable()) {
                const Variant packet = encoding.Take();
                book.HandOverPrint(target.objType, target.caption, &where, target.keyField, &packet);
            } else {
                book.HandOverPrint(target.objType, target.caption, &where, target.keyField);
            }
        }
    });
    if (encoding.thread.joinable())
        encoding.thread.join();   // a hand-over that failed before it took the bytes
    book.cdsPrint->Close();
    book.BatchPrinting = false;

    // 7. The error after the final part, then the user's ledger.
    if (!failure.isEmpty()) {
        QXUtils::ShowErrorInfo(failure);
        if (!reloadNow && steps.reload) {
            try {
                steps.reload();
            } catch (const std::exception& e) {
                QXUtils::ShowErrorInfo(Message(e));
            }
        }
    }
    return collected;
}

} // namespace bookbase
