#include "modules/bookbase/BookPrintJob.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/BookSnapshot.h"
#include "modules/bookbase/GLBookForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QLabel>

#include <algorithm>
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

} // namespace

// The print data being collected: the first group's packet metadata (every
// field writable), the fields that convert values to its types, the rows.
struct PrintGroups::Collected {
    platform::DataPacket packet;
    ClientDataSet types;   // the packet's fields, for Convert
    std::vector<Pass> passes;   // per field of types
    int iName = -1, iCode = -1, iGroup = -1, iEntry = -1;
    bool finished = false;

    // value in the type of the print field i.
    void Store(int i, Variant& value) const
    {
        if (value.Type() == platform::VariantType::Null)
            return;
        if (value.Type() == platform::VariantType::Unassigned) {
            value = Variant::Null();
            return;
        }
        const Field& field = types.Fields(i);
        if (!Unchanged(passes[size_t(i)], field.Size(), value))
            value = field.Convert(value);
    }
};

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
    QList<int> rows;
    if (source.Active()) {
        const int n = source.RecordCount();
        rows.reserve(n);
        for (int r = 0; r < n; ++r)
            rows.append(r);
    }
    return Add(source, rows, acctCode, acctName);
}

void PrintGroups::Start(ClientDataSet& source)
{
    m_rows = std::make_unique<Collected>();
    platform::DataPacket& packet = m_rows->packet;
    // The metadata of the ledger's packet, without its rows.
    packet = source.Data();
    packet.rows.clear();
    // A ledger with changes not yet merged names its changed rows in the
    // packet's change log; without the rows that log would refuse the packet.
    packet.attributes.Remove(QStringLiteral("CHANGE_LOG"));
    for (platform::FieldDesc& field : packet.fields)
        field.readOnly = false;
    m_rows->types.SetData(packet);
    m_rows->passes.reserve(size_t(m_rows->types.FieldCount()));
    for (int i = 0; i < m_rows->types.FieldCount(); ++i)
        m_rows->passes.push_back(PassOf(m_rows->types.Fields(i)));
    m_rows->iName = packet.FieldIndex(QStringLiteral("PrintAcctName"));
    m_rows->iCode = packet.FieldIndex(QStringLiteral("PrintAcctCode"));
    m_rows->iGroup = packet.FieldIndex(QStringLiteral("PrintGroup"));
    m_rows->iEntry = packet.FieldIndex(QStringLiteral("DocEntry"));
}

int PrintGroups::Add(ClientDataSet& source, const QList<int>& rows, const QString& acctCode, const QString& acctName,
                     const RowEdit& edit)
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
    const int width = c.types.FieldCount();
    const int n = std::min(source.FieldCount(), width);
    QList<int> sourceIndex;
    sourceIndex.reserve(n);
    for (int i = 0; i < n; ++i)
        sourceIndex.append(source.Fields(i).Index());
    const Variant name(acctName), code(acctCode), number(group);
    // Room for the group's rows, growing geometrically: reserving the exact
    // size for every group would move all rows collected so far each time.
    std::vector<platform::PacketRow>& collected = c.packet.rows;
    const size_t needed = collected.size() + size_t(rows.size());
    if (needed > collected.capacity())
        collected.reserve(std::max(needed, 2 * collected.capacity()));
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
        collected.emplace_back().values = std::move(values);
    }
    return group;
}

void PrintGroups::Finish()
{
    if (!m_rows || m_rows->finished) {
        if (!m_rows)
            m_print.Close();
        return;
    }
    m_print.Close();
    m_print.SetData(m_rows->packet);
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
    const bool reloadNow = failure.isEmpty();
    if (reloadNow)
        attempt(steps.reload);

    // 6. The final part.
    attempt([&] {
        if (groups.Count() == 0)
            QXUtils::ShowInformation(QStringLiteral("选择科目范围内没有需要打印的内容。"));
        else {
            groups.Finish();
            book.HandOverPrint(target.objType, target.caption, &where, target.keyField);
        }
    });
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
