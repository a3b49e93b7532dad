#include "modules/bookbase/BookPrintJob.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/bookbase/BookSnapshot.h"
#include "modules/bookbase/GLBookForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QLabel>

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

// The values of one source row, in field order.
QList<Variant> RowValues(ClientDataSet& source, int row)
{
    QList<Variant> values;
    const int n = source.FieldCount();
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values.append(source.ValueAt(row, source.Fields(i).Index()));
    return values;
}

} // namespace

// ---- groups -------------------------------------------------------------------

PrintGroups::PrintGroups(ClientDataSet& print) : m_print(print)
{
}

void PrintGroups::Clear()
{
    m_print.Close();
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

int PrintGroups::Add(ClientDataSet& source, const QList<int>& rows, const QString& acctCode, const QString& acctName,
                     const RowEdit& edit)
{
    const int group = ++m_count;
    if (rows.isEmpty() || !source.Active())
        return group;
    const int from = m_print.Active() ? m_print.RecordCount() : 0;
    if (m_print.Active())
        Append(source, rows, edit);
    else
        Start(source, rows, edit);
    Stamp(from, acctCode, acctName, group);
    return group;
}

// cdsPrint := the source's packet (its metadata) with the group's rows,
// every field writable.
void PrintGroups::Start(ClientDataSet& source, const QList<int>& rows, const RowEdit& edit)
{
    platform::DataPacket packet = source.Data();
    packet.rows.clear();
    packet.rows.reserve(rows.size());
    for (int row : rows) {
        platform::PacketRow out;
        out.values = RowValues(source, row);
        if (edit)
            edit(row, out.values);
        packet.rows.push_back(std::move(out));
    }
    for (platform::FieldDesc& field : packet.fields)
        field.readOnly = false;
    m_print.SetData(packet);
    for (int i = 0; i < m_print.FieldCount(); ++i)
        m_print.Fields(i).SetReadOnly(false);
}

// The rows appended field by field in position order (converted by
// cdsPrint's fields), without a change log.
void PrintGroups::Append(ClientDataSet& source, const QList<int>& rows, const RowEdit& edit)
{
    const bool logging = m_print.LogChanges();
    m_print.SetLogChanges(false);
    struct Restore {
        ClientDataSet& ds;
        bool logging;
        ~Restore() { ds.SetLogChanges(logging); }
    } restore{m_print, logging};
    const int n = std::min(source.FieldCount(), m_print.FieldCount());
    platform::VariantArray values;
    for (int row : rows) {
        QList<Variant> from = RowValues(source, row);
        if (edit)
            edit(row, from);
        values.clear();
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(from.value(i));
        m_print.AppendRecord(values);
    }
}

void PrintGroups::Stamp(int from, const QString& acctCode, const QString& acctName, int group)
{
    QList<Field*> fields;
    QList<Variant> stamp;
    auto add = [&](const char* name, const Variant& value) {
        if (Field* f = m_print.FindField(QLatin1String(name))) {
            fields.append(f);
            stamp.append(value);
        }
    };
    add("PrintAcctName", Variant(acctName));
    add("PrintAcctCode", Variant(acctCode));
    add("PrintGroup", Variant(group));
    add("DocEntry", Variant(group));
    if (!fields.isEmpty()) {
        const bool logging = m_print.LogChanges();
        m_print.SetLogChanges(false);
        m_print.SetFieldsInRows(fields, [&](int row, QList<Variant>& values) {
            if (row < from)
                return false;
            values = stamp;
            return true;
        });
        m_print.SetLogChanges(logging);
    }
    m_print.MergeChangeLog();
    m_print.First();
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
        else
            book.HandOverPrint(target.objType, target.caption, &where, target.keyField);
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
