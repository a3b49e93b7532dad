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

} // namespace

// ---- groups -------------------------------------------------------------------

// The print data being collected: the first group's packet metadata (every
// field writable), the fields that convert values to its types, the rows.
struct PrintGroups::Collected {
    platform::DataPacket packet;
    ClientDataSet types;   // the packet's fields, for Convert
    int iName = -1, iCode = -1, iGroup = -1, iEntry = -1;
    bool finished = false;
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
    for (platform::FieldDesc& field : packet.fields)
        field.readOnly = false;
    m_rows->types.SetData(packet);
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
    ClientDataSet& types = c.types;
    const int n = std::min(source.FieldCount(), types.FieldCount());
    QList<int> sourceIndex;
    sourceIndex.reserve(n);
    for (int i = 0; i < n; ++i)
        sourceIndex.append(source.Fields(i).Index());
    const Variant name(acctName), code(acctCode), number(group);
    c.packet.rows.reserve(c.packet.rows.size() + size_t(rows.size()));
    for (int row : rows) {
        QList<Variant> values;
        values.reserve(types.FieldCount());
        for (int i = 0; i < n; ++i)
            values.append(source.ValueAt(row, sourceIndex[i]));
        if (edit)
            edit(row, values);
        for (int i = 0; i < n; ++i)
            values[i] = types.Fields(i).Convert(values[i]);
        while (values.size() < types.FieldCount())
            values.append(Variant());
        if (c.iName >= 0)
            values[c.iName] = name;
        if (c.iCode >= 0)
            values[c.iCode] = code;
        if (c.iGroup >= 0)
            values[c.iGroup] = number;
        if (c.iEntry >= 0)
            values[c.iEntry] = number;
        platform::PacketRow out;
        out.values = std::move(values);
        c.packet.rows.push_back(std::move(out));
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
