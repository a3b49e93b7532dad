#include "modules/statementbook/TemplateStore.h"

#include "modules/statementbook/TemplateItemTree.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/rules/LockRows.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>

namespace statementbook {

using platform::ClientDataSet;
using platform::Variant;

namespace {

const QString kRights = QStringLiteral("-- rights: 2090\n");

int MaxPlusOne(const QString& table, const QString& field)
{
    const Variant largest = QXDllExport::QueryFieldMaxValue(table, field, QString(), QStringLiteral("I"));
    return (largest.IsEmpty() || largest.IsNull() ? 0 : largest.ToInt()) + 1;
}

void Rollback()
{
    try {
        QXDllExport::ServerRollbackTrans();
    } catch (const std::exception&) {
        // The first failure is the one to report.
    }
}

void OpenSet(ClientDataSet& ds, const QString& provider, const QString& commandText)
{
    ds.SetRemoteServer(QXDllExport::AppServer);
    ds.SetProviderName(provider);
    ds.SetCommandText(commandText);
    ds.Open();
}

// Appends a copy of source's current row to target (same-named writable
// fields), then the overrides; posted.
void AppendCopy(const ClientDataSet& source, ClientDataSet& target, const QHash<QString, Variant>& overrides)
{
    target.Append();
    for (int i = 0; i < target.FieldCount(); ++i) {
        platform::Field& field = target.Fields(i);
        if (field.ReadOnly())
            continue;
        if (const auto it = overrides.constFind(field.FieldName()); it != overrides.cend())
            field.SetValue(*it);
        else if (const platform::Field* from = source.FindField(field.FieldName()))
            field.SetValue(from->Value());
    }
    target.Post();
}

} // namespace

QString TemplateLockBatch()
{
    return kRights + QStringLiteral("-- writes: T0000039\n") + LockRows::Statement(LockRows::StatementTemplet);
}

void TakeTemplateLock()
{
    QXDllExport::ExecuteBatch(TemplateLockBatch());
}

int NextTemplateID()
{
    TakeTemplateLock();
    return MaxPlusOne(QStringLiteral("T0200096"), QStringLiteral("TempID"));
}

int NextItemID()
{
    TakeTemplateLock();
    return MaxPlusOne(QStringLiteral("T0200097"), QStringLiteral("ItemID"));
}

QString OrphanRowsBatch()
{
    return kRights + QStringLiteral("DELETE T0200098 WHERE ItemID NOT IN (SELECT ItemID FROM T0200097)\n"
                                    "DELETE T0200099 WHERE ItemID NOT IN (SELECT ItemID FROM T0200097)\n"
                                    "DELETE T0200095 WHERE ItemID NOT IN (SELECT ItemID FROM T0200097)");
}

QString TemplateRowsBatch(int tempID)
{
    const QString id = QString::number(tempID);
    return kRights + QStringLiteral("DELETE T0200097 WHERE TempID = %1\n"
                                    "DELETE T0200098 WHERE TempID = %1\n"
                                    "DELETE T0200099 WHERE TempID = %1\n"
                                    "DELETE T0200095 WHERE TempID = %1")
                         .arg(id);
}

QString RelinkAccountsBatch()
{
    return kRights + QStringLiteral("UPDATE T0200098 SET AcctID = NULL WHERE ItemAcctCode IS NULL OR ItemAcctCode NOT IN "
                                    "(SELECT AcctCode FROM T0102010 WHERE AcctCode IS NOT NULL)\n"
                                    "UPDATE T0200098 SET AcctID = (SELECT a.AcctID FROM T0102010 a WHERE a.AcctCode = "
                                    "T0200098.ItemAcctCode) WHERE ItemAcctCode IN (SELECT AcctCode FROM T0102010)");
}

void DeleteItemTree(ClientDataSet& items, int itemID)
{
    const bool filtered = items.Filtered();
    QXDllExport::ServerBeginTrans();
    try {
        TakeTemplateLock();
        items.SetFiltered(false);
        QList<ItemRow> tree = ItemRows(items);
        const QList<int> removed = RemoveItem(tree, itemID);
        WriteItemRows(items, tree, removed);
        items.SetFiltered(filtered);
        QXDllExport::ApplyUpdatesChecked(items, false);
        QXDllExport::ExecuteBatch(OrphanRowsBatch());
        QXDllExport::ServerCommitTrans();
        items.MergeChangeLog();
    } catch (const std::exception&) {
        Rollback();
        if (items.State() != platform::dsBrowse)
            items.Cancel();
        items.CancelUpdates();
        items.SetFiltered(filtered);
        throw;
    }
}

void DeleteTemplate(ClientDataSet& templates, int tempID)
{
    QXDllExport::ServerBeginTrans();
    try {
        TakeTemplateLock();
        if (templates.Locate(QStringLiteral("TempID"), Variant(tempID)))
            templates.Delete();
        QXDllExport::ApplyUpdatesChecked(templates, false);
        QXDllExport::ExecuteBatch(TemplateRowsBatch(tempID));
        QXDllExport::ServerCommitTrans();
        templates.MergeChangeLog();
    } catch (const std::exception&) {
        Rollback();
        templates.CancelUpdates();
        throw;
    }
}

int SaveTemplate(ClientDataSet& templates, int sourceID)
{
    if (templates.State() != platform::dsBrowse)
        templates.Post();
    const bool isNew = templates.FieldByName(QStringLiteral("TempID")).AsInteger() <= 0;
    QXDllExport::ServerBeginTrans();
    try {
        int tempID = templates.FieldByName(QStringLiteral("TempID")).AsInteger();
        if (isNew) {
            tempID = NextTemplateID();
            templates.Edit();
            templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(tempID);
            templates.Post();
        }
        ClientDataSet items, acct, sums;
        if (sourceID > 0) {
            ClientDataSet fromItems, fromAcct, fromSums;
            const QString source = QString::number(sourceID);
            OpenSet(fromItems, QStringLiteral("QX_StatementBookTempletItem"),
                    QStringLiteral("WHERE TempID = ") + source + QStringLiteral(" ORDER BY ItemLevelCode"));
            OpenSet(fromAcct, QStringLiteral("QX_StatementBookTempletForAcctDef"),
                    QStringLiteral("WHERE TempID = ") + source + QStringLiteral(" ORDER BY ItemID, IDNum"));
            OpenSet(fromSums, QStringLiteral("QX_StatementBookTempletForSUM"),
                    QStringLiteral("WHERE TempID = ") + source + QStringLiteral(" ORDER BY ItemID, IDNum"));
            OpenSet(items, QStringLiteral("QX_StatementBookTempletItem"), QStringLiteral("WHERE 1 = -1"));
            OpenSet(acct, QStringLiteral("QX_StatementBookTempletForAcctDef"), QStringLiteral("WHERE 1 = -1"));
            OpenSet(sums, QStringLiteral("QX_StatementBookTempletForSUM"), QStringLiteral("WHERE 1 = -1"));
            QHash<int, int> newIDs;
            int next = fromItems.IsEmpty() ? 0 : NextItemID();
            for (fromItems.First(); !fromItems.Eof(); fromItems.Next()) {
                const int newID = next++;
                newIDs.insert(fromItems.FieldByName(QStringLiteral("ItemID")).AsInteger(), newID);
                AppendCopy(fromItems, items,
                           {{QStringLiteral("TempID"), Variant(tempID)},
                            {QStringLiteral("ItemID"), Variant(newID)},
                            {QStringLiteral("ItemLevelCode"),
                             Variant(RebaseCode(fromItems.FieldByName(QStringLiteral("ItemLevelCode")).AsString(), tempID))},
                            {QStringLiteral("PItemLevelCode"),
                             Variant(RebaseCode(fromItems.FieldByName(QStringLiteral("PItemLevelCode")).AsString(), tempID))}});
            }
            const auto mapped = [&](const ClientDataSet& ds, const QString& field) {
                const int old = ds.FieldByName(field).AsInteger();
                return newIDs.contains(old) ? Variant(newIDs.value(old)) : ds.FieldByName(field).Value();
            };
            for (fromAcct.First(); !fromAcct.Eof(); fromAcct.Next())
                AppendCopy(fromAcct, acct,
                           {{QStringLiteral("TempID"), Variant(tempID)},
                            {QStringLiteral("ItemID"), mapped(fromAcct, QStringLiteral("ItemID"))}});
            for (fromSums.First(); !fromSums.Eof(); fromSums.Next())
                AppendCopy(fromSums, sums,
                           {{QStringLiteral("TempID"), Variant(tempID)},
                            {QStringLiteral("ItemID"), mapped(fromSums, QStringLiteral("ItemID"))},
                            {QStringLiteral("SumItemID"), mapped(fromSums, QStringLiteral("SumItemID"))}});
        } else {
            TakeTemplateLock();
        }
        QXDllExport::ApplyUpdatesChecked(templates, false);
        if (sourceID > 0) {
            QXDllExport::ApplyUpdatesChecked(items, false);
            QXDllExport::ApplyUpdatesChecked(acct, false);
            QXDllExport::ApplyUpdatesChecked(sums, false);
        }
        QXDllExport::ServerCommitTrans();
        templates.MergeChangeLog();
        return tempID;
    } catch (const std::exception&) {
        Rollback();
        if (templates.State() != platform::dsBrowse)
            templates.Cancel();
        if (isNew) {
            // The server gives a rolled-back id again: the row waits as new.
            templates.Edit();
            templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
            templates.Post();
        }
        throw;
    }
}

} // namespace statementbook
