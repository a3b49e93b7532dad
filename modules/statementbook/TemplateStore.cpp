/*
 * Stores statement templates on the server: gives out ids, deletes, saves and copies templates,
 * carries them to and from exchange files, and rebuilds the formula texts of their items.
 * Deleting, saving and importing follow one pattern: open a server transaction, take the template
 * lock, change client datasets, apply them, then commit. A caller's dataset merges its change log
 * only after the commit, so a failure before it can still be undone on the client. Copy and import
 * give every item a new id and pass the old-to-new map on to the formula rows. The batch builders
 * only return SQL text; their callers run it.
 */
#include "modules/statementbook/TemplateStore.h"

#include "modules/statementbook/TemplateItemTree.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/rules/LockRows.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace statementbook {

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Put in front of the batches built here. The line break matters: without it the first statement
// would become part of the SQL comment.
const QString kRights = QStringLiteral("-- rights: 2090\n");

// An empty table yields no largest value and so the id 1. The number is not reserved by reading
// it, so the template lock has to be held until the new row is committed.
int MaxPlusOne(const QString& table, const QString& field)
{
    const Variant largest = QXDllExport::QueryFieldMaxValue(table, field, QString(), QStringLiteral("I"));
    return (largest.IsEmpty() || largest.IsNull() ? 0 : largest.ToInt()) + 1;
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
    // The target's fields lead: a field the source lacks keeps what Append gave it, and a source
    // field unknown to the target is dropped.
    target.Append();
    for (int i = 0; i < target.FieldCount(); ++i) {
        platform::Field& field = target.Fields(i);
        if (field.ReadOnly())
            continue;
        // An override wins over the source's value, even when it is null. Its key must match the
        // field name exactly, including case.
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

// Call it inside an open transaction, as the functions below do; otherwise nothing keeps the lock
// beyond the batch itself.
void TakeTemplateLock()
{
    QXDllExport::ExecuteBatch(TemplateLockBatch());
}

int NextTemplateID()
{
    // The lock comes before the query. In the other order two sessions could read the same largest
    // id and both use the next one.
    TakeTemplateLock();
    return MaxPlusOne(QStringLiteral("T0200096"), QStringLiteral("TempID"));
}

int NextItemID()
{
    // The query sees stored rows only. A caller that needs several ids asks once and counts on by
    // itself.
    TakeTemplateLock();
    return MaxPlusOne(QStringLiteral("T0200097"), QStringLiteral("ItemID"));
}

// Finds its rows by the absence of their item, in all templates, so it has to run after the item
// deletions have been applied.
QString OrphanRowsBatch()
{
    return kRights + QStringLiteral("DELETE T0200098 WHERE ItemID NOT IN (SELECT ItemID FROM T0200097)\n"
                                    "DELETE T0200099 WHERE ItemID NOT IN (SELECT ItemID FROM T0200097)\n"
                                    "DELETE T0200095 WHERE ItemID NOT IN (SELECT ItemID FROM T0200097)");
}

QString TemplateRowsBatch(int tempID)
{
    // One arg call replaces all four %1. The template's own row in T0200096 is not touched here;
    // DeleteTemplate removes that through its dataset.
    const QString id = QString::number(tempID);
    return kRights + QStringLiteral("DELETE T0200097 WHERE TempID = %1\n"
                                    "DELETE T0200098 WHERE TempID = %1\n"
                                    "DELETE T0200099 WHERE TempID = %1\n"
                                    "DELETE T0200095 WHERE TempID = %1")
                         .arg(id);
}

QString RelinkAccountsBatch()
{
    // The IS NOT NULL in the subquery is needed: a single null in a NOT IN list keeps the
    // condition from ever being true, and no unknown code would be cleared. The second statement
    // sets the id by code and needs each code to belong to one account, as its subquery may return
    // one value only. Both statements cover the whole table, not one template.
    return kRights + QStringLiteral("UPDATE T0200098 SET AcctID = NULL WHERE ItemAcctCode IS NULL OR ItemAcctCode NOT IN "
                                    "(SELECT AcctCode FROM T0102010 WHERE AcctCode IS NOT NULL)\n"
                                    "UPDATE T0200098 SET AcctID = (SELECT a.AcctID FROM T0102010 a WHERE a.AcctCode = "
                                    "T0200098.ItemAcctCode) WHERE ItemAcctCode IN (SELECT AcctCode FROM T0102010)");
}

// Removes an item with its descendants and renumbers the siblings left behind. The set must hold
// all items of the template, as the new numbers are worked out from its rows.
void DeleteItemTree(ClientDataSet& items, int itemID)
{
    // Remembered outside the try so that the handler can restore it too.
    const bool filtered = items.Filtered();
    try {
        QXDllExport::ServerTransaction transaction;
        TakeTemplateLock();
        // Filtered-out rows would be missing from the tree, and the renumbering would ignore them.
        items.SetFiltered(false);
        QList<ItemRow> tree = ItemRows(items);
        const QList<int> removed = RemoveItem(tree, itemID);
        WriteItemRows(items, tree, removed);
        items.SetFiltered(filtered);
        QXDllExport::ApplyUpdatesChecked(items, false);
        // The formula rows of the removed items lose their owner only once the deletions above are
        // applied.
        QXDllExport::ExecuteBatch(OrphanRowsBatch());
        transaction.Commit();
        // Merged after the commit, because merging empties the change log that CancelUpdates needs
        // in the handler.
        items.MergeChangeLog();
    } catch (const std::exception&) {
        // WriteItemRows may have failed between Edit and Post; the open edit is dropped before the
        // log is undone. CancelUpdates reverts every pending change of the set, including any the
        // caller had made earlier.
        if (items.State() != platform::dsBrowse)
            items.Cancel();
        items.CancelUpdates();
        items.SetFiltered(filtered);
        throw;
    }
}

void DeleteTemplate(ClientDataSet& templates, int tempID)
{
    try {
        QXDllExport::ServerTransaction transaction;
        TakeTemplateLock();
        // When the set does not hold the template, the batch below still clears its dependent
        // rows.
        if (templates.Locate(QStringLiteral("TempID"), Variant(tempID)))
            templates.Delete();
        QXDllExport::ApplyUpdatesChecked(templates, false);
        QXDllExport::ExecuteBatch(TemplateRowsBatch(tempID));
        transaction.Commit();
        templates.MergeChangeLog();
    } catch (const std::exception&) {
        templates.CancelUpdates();
        throw;
    }
}

// Saves the current template and returns its id. With a sourceID above 0, the items, account rows
// and subtotal rows of that template are copied under it in the same transaction, so the template
// and its copied content are stored together or not at all.
int SaveTemplate(ClientDataSet& templates, int sourceID)
{
    // Stands before the try: if this Post fails, the handler does not run and the user's edit
    // stays open.
    if (templates.State() != platform::dsBrowse)
        templates.Post();
    // Kept from before the id is assigned, since the handler has to know whether to take it back.
    const bool isNew = templates.FieldByName(QStringLiteral("TempID")).AsInteger() <= 0;
    try {
        QXDllExport::ServerTransaction transaction;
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
            // A condition that is never true opens the set with its fields but no rows, ready for
            // appending.
            OpenSet(items, QStringLiteral("QX_StatementBookTempletItem"), QStringLiteral("WHERE 1 = -1"));
            OpenSet(acct, QStringLiteral("QX_StatementBookTempletForAcctDef"), QStringLiteral("WHERE 1 = -1"));
            OpenSet(sums, QStringLiteral("QX_StatementBookTempletForSUM"), QStringLiteral("WHERE 1 = -1"));
            QHash<int, int> newIDs;
            // Asked once and counted up locally, because the copies are not stored yet. With 40 as
            // the largest stored id, three items get 41, 42 and 43. An empty source needs no id.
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
            // An id outside the copied items keeps its old value, so a subtotal that refers to
            // another template's item still points there. The map must be complete before the
            // first call, as a subtotal may refer to any item of the template.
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
            // Without a copy no item id is requested, so the lock is taken here for a plain save
            // as well.
            TakeTemplateLock();
        }
        // The template goes first, then its items, then the formula rows that refer to them.
        QXDllExport::ApplyUpdatesChecked(templates, false);
        if (sourceID > 0) {
            QXDllExport::ApplyUpdatesChecked(items, false);
            QXDllExport::ApplyUpdatesChecked(acct, false);
            QXDllExport::ApplyUpdatesChecked(sums, false);
        }
        transaction.Commit();
        templates.MergeChangeLog();
        return tempID;
    } catch (const std::exception&) {
        // Unlike the deletions, this handler leaves the posted changes in the log, so the user's
        // input survives and can be saved again.
        if (templates.State() != platform::dsBrowse)
            templates.Cancel();
        if (isNew) {
            // The server gives a rolled-back id again: the row waits as new.
            templates.Edit();
            // Any id of 0 or less makes the next SaveTemplate treat the row as new and request a
            // fresh id.
            templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
            templates.Post();
        }
        throw;
    }
}

} // namespace statementbook

namespace statementbook {

namespace {

const QString kItems = QStringLiteral("QX_StatementBookTempletItem");
const QString kAcct = QStringLiteral("QX_StatementBookTempletForAcctDef");
const QString kSums = QStringLiteral("QX_StatementBookTempletForSUM");
const QString kTemplates = QStringLiteral("QX_StatementBookTemplet");

// The rest is appended as it stands and must begin with a space: Where(12, " ORDER BY ItemID")
// gives "WHERE TempID = 12 ORDER BY ItemID".
QString Where(int tempID, const QString& rest = QString())
{
    return QStringLiteral("WHERE TempID = ") + QString::number(tempID) + rest;
}

// The outer packet of an exchange file: one record per part, with the part's own data packet as
// text in the XMLData memo.
void MakeExchangeSet(ClientDataSet& ds)
{
    ds.AddField(QStringLiteral("VerNO"), platform::FieldType::WideString, 32);
    ds.AddField(QStringLiteral("XMLName"), platform::FieldType::WideString, 64);
    ds.AddField(QStringLiteral("XMLData"), platform::FieldType::WideMemo, 0);
    ds.CreateDataSet();
}

// Every text of source's rows fits the same-named field of target.
void CheckWidths(ClientDataSet& source, const ClientDataSet& target, const QString& part)
{
    // Checks against the fields as the server describes them, so that an overlong text is reported
    // with its part and field name before a transaction starts. Only sized string fields are
    // checked; memos, read-only fields and fields the file lacks are passed over. The cursor of
    // source is left at the end.
    for (source.First(); !source.Eof(); source.Next())
        for (int i = 0; i < target.FieldCount(); ++i) {
            const platform::Field& field = target.Fields(i);
            const platform::Field* from = source.FindField(field.FieldName());
            if (!from || field.ReadOnly() || field.Size() <= 0 ||
                (field.DataType() != platform::FieldType::WideString && field.DataType() != platform::FieldType::String))
                continue;
            if (from->AsString().size() > field.Size())
                throw platform::Error(QStringLiteral("报表模板文件的“%1”中字段 %2 的内容超过 %3 个字符，不能导入。")
                                          .arg(part, field.FieldName())
                                          .arg(field.Size()));
        }
}

} // namespace

QString ExportPacket(int tempID)
{
    ClientDataSet temp, items, acct, sums;
    // Delete moves the cursor to the following record by itself, so Next is called only for a
    // record that stays; calling both would skip one.
    OpenSet(temp, kTemplates, QString());
    // The template's own row only (the provider reads every template).
    for (temp.First(); !temp.Eof();) {
        if (temp.FieldByName(QStringLiteral("TempID")).AsInteger() != tempID)
            temp.Delete();
        else
            temp.Next();
    }
    // Without the merge the deleted templates would remain in the change log and travel along in
    // the packet.
    temp.MergeChangeLog();
    OpenSet(items, kItems, Where(tempID, QStringLiteral(" ORDER BY ItemLevelCode")));
    OpenSet(acct, kAcct, Where(tempID, QStringLiteral(" ORDER BY ItemID, IDNum")));
    OpenSet(sums, kSums, Where(tempID, QStringLiteral(" ORDER BY ItemID, IDNum")));
    ClientDataSet xml;
    MakeExchangeSet(xml);
    // The names are the keys ImportPacket looks up, so both lists have to stay the same.
    const std::pair<const char*, ClientDataSet*> parts[] = {{"Temp", &temp}, {"Item", &items}, {"Acct", &acct}, {"Sum", &sums}};
    for (const auto& [name, ds] : parts)
        xml.AppendRecord({Variant(QStringLiteral("2013")), Variant(QString::fromLatin1(name)), Variant(ds->XMLData())});
    xml.MergeChangeLog();
    return xml.XMLData();
}

void WriteExchangeFile(const QString& fileName, int tempID)
{
    // ImportPacket trims the closing line break before it parses the text.
    const QByteArray bytes = ExportPacket(tempID).toUtf8() + "\r\n";
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::Error(QStringLiteral("不能写入报表模板文件“%1”：%2").arg(fileName, file.errorString()));
}

int ImportExchangeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("不能读取报表模板文件“%1”：%2").arg(fileName, file.errorString()));
    return ImportPacket(file.readAll());
}

// Creates a new template from an exchange packet and returns its id; an existing template is never
// overwritten. The sets are local, so a failure needs no clean-up on the client and the exception
// goes straight to the caller.
int ImportPacket(const QByteArray& packet)
{
    // Every check before anything is written.
    ClientDataSet xml;
    // Parts are found by name, so their order in the file is free; of two parts with one name the
    // later counts.
    QHash<QString, QString> parts;
    try {
        // Both a text that is no packet and a packet without the two fields end in the same
        // message.
        xml.SetXMLData(QString::fromUtf8(packet.trimmed()));
        for (xml.First(); !xml.Eof(); xml.Next())
            parts.insert(xml.FieldByName(QStringLiteral("XMLName")).AsString(),
                         xml.FieldByName(QStringLiteral("XMLData")).AsString());
    } catch (const std::exception&) {
        throw platform::Error(QStringLiteral("所选文件不是报表模板文件。"));
    }
    ClientDataSet fileTemp, fileItems, fileAcct, fileSums;
    const std::pair<const char*, ClientDataSet*> named[] = {
        {"Temp", &fileTemp}, {"Item", &fileItems}, {"Acct", &fileAcct}, {"Sum", &fileSums}};
    for (const auto& [name, ds] : named) {
        const QString key = QString::fromLatin1(name);
        if (!parts.contains(key))
            throw platform::Error(QStringLiteral("报表模板文件缺少“%1”部分，不能导入。").arg(key));
        try {
            ds->SetXMLData(parts.value(key));
        } catch (const std::exception&) {
            throw platform::Error(QStringLiteral("报表模板文件的“%1”部分不是数据包，不能导入。").arg(key));
        }
    }
    // ExportPacket produces such a file when the template id does not exist.
    if (fileTemp.IsEmpty())
        throw platform::Error(QStringLiteral("报表模板文件没有报表，不能导入。"));
    // The copy loop reads these fields by name, so they are checked while nothing has been
    // written.
    for (const char* field : {"ItemID", "ItemLevelCode", "PItemLevelCode"})
        if (!fileItems.FindField(QString::fromLatin1(field)))
            throw platform::Error(QStringLiteral("报表模板文件的“Item”部分缺少字段 %1，不能导入。").arg(QLatin1String(field)));
    ClientDataSet templates, items, acct, sums;
    OpenSet(templates, kTemplates, QStringLiteral("WHERE 1 = -1"));
    OpenSet(items, kItems, QStringLiteral("WHERE 1 = -1"));
    OpenSet(acct, kAcct, QStringLiteral("WHERE 1 = -1"));
    OpenSet(sums, kSums, QStringLiteral("WHERE 1 = -1"));
    CheckWidths(fileTemp, templates, QStringLiteral("Temp"));
    CheckWidths(fileItems, items, QStringLiteral("Item"));
    CheckWidths(fileAcct, acct, QStringLiteral("Acct"));
    CheckWidths(fileSums, sums, QStringLiteral("Sum"));

    QXDllExport::ServerTransaction transaction;
    const int tempID = NextTemplateID();
    // Only the first template record is taken, and all items are attached to it.
    fileTemp.First();
    AppendCopy(fileTemp, templates, {{QStringLiteral("TempID"), Variant(tempID)}});
    QHash<int, int> newIDs;
    // As in SaveTemplate, one request gives the first id and the loop counts on; the lock from
    // NextTemplateID is already held by this transaction.
    int next = fileItems.IsEmpty() ? 0 : NextItemID();
    for (fileItems.First(); !fileItems.Eof(); fileItems.Next()) {
        const int newID = next++;
        newIDs.insert(fileItems.FieldByName(QStringLiteral("ItemID")).AsInteger(), newID);
        AppendCopy(fileItems, items,
                   {{QStringLiteral("TempID"), Variant(tempID)},
                    {QStringLiteral("ItemID"), Variant(newID)},
                    {QStringLiteral("ItemLevelCode"),
                     Variant(RebaseCode(fileItems.FieldByName(QStringLiteral("ItemLevelCode")).AsString(), tempID))},
                    {QStringLiteral("PItemLevelCode"),
                     Variant(RebaseCode(fileItems.FieldByName(QStringLiteral("PItemLevelCode")).AsString(), tempID))}});
    }
    // A formula row of an item the file does not hold is left out.
    const auto mapped = [&](const ClientDataSet& ds, const QString& field) {
        const platform::Field* f = ds.FindField(field);
        return f && newIDs.contains(f->AsInteger()) ? Variant(newIDs.value(f->AsInteger())) : Variant::Null();
    };
    for (fileAcct.First(); !fileAcct.Eof(); fileAcct.Next())
        if (const Variant item = mapped(fileAcct, QStringLiteral("ItemID")); !item.IsNull())
            AppendCopy(fileAcct, acct, {{QStringLiteral("TempID"), Variant(tempID)}, {QStringLiteral("ItemID"), item}});
    // A subtotal row needs its own item to be taken over. If only the item it refers to is
    // unknown, the row is kept with a null SumItemID, which RebuildFormulaTexts skips.
    for (fileSums.First(); !fileSums.Eof(); fileSums.Next())
        if (const Variant item = mapped(fileSums, QStringLiteral("ItemID")); !item.IsNull())
            AppendCopy(fileSums, sums,
                       {{QStringLiteral("TempID"), Variant(tempID)},
                        {QStringLiteral("ItemID"), item},
                        {QStringLiteral("SumItemID"), mapped(fileSums, QStringLiteral("SumItemID"))}});
    // Templates and items are applied before the formula rows that refer to them.
    for (ClientDataSet* ds : {&templates, &items, &acct, &sums})
        QXDllExport::ApplyUpdatesChecked(*ds, false);
    // Works on stored rows, so it follows the apply. The AcctID values copied from the file are
    // replaced by those that belong to the same account codes here.
    QXDllExport::ExecuteBatch(RelinkAccountsBatch());
    transaction.Commit();
    return tempID;
}

// Writes ItemValueDesc anew for all items of a template. The formula rows are first gathered per
// item, then FormulaText builds each text and only differing ones are stored. The filter of items
// is off afterwards.
void RebuildFormulaTexts(ClientDataSet& items, int tempID, const QString& valueCaption)
{
    QList<FormulaColumn> columns;
    if (!valueCaption.isEmpty()) {
        ClientDataSet table;
        table.SetXMLData(valueCaption);
        for (table.First(); !table.Eof(); table.Next()) {
            // The first row without a column number ends the list; rows after it are not read.
            if (table.FieldByName(QStringLiteral("ColNum")).IsNull())
                break;
            columns.append({table.FieldByName(QStringLiteral("ColNum")).AsInteger(),
                            table.FieldByName(QStringLiteral("Caption")).AsString(),
                            table.FieldByName(QStringLiteral("ValueSource")).AsString()});
        }
    }
    ClientDataSet acct, sums, consts;
    // The order by IDNum decides the order of the terms in the text.
    OpenSet(acct, kAcct, Where(tempID, QStringLiteral(" ORDER BY ItemID, IDNum")));
    OpenSet(sums, kSums, Where(tempID, QStringLiteral(" ORDER BY ItemID, IDNum")));
    OpenSet(consts, QStringLiteral("QX_StatementBookTempletForConst"),
            Where(tempID, QStringLiteral(" AND YearNo = 0 AND PeriodID = 0 ORDER BY ItemID,YearNo,PeriodID,ColNum")));
    // A subtotal may refer to any item, so the places below have to be collected from all of them,
    // not just the visible ones.
    items.SetFiltered(false);
    QHash<int, std::pair<int, QString>> places;   // item → group, line
    for (items.First(); !items.Eof(); items.Next())
        places.insert(items.FieldByName(QStringLiteral("ItemID")).AsInteger(),
                      {items.FieldByName(QStringLiteral("CoteNum")).AsInteger(),
                       items.FieldByName(QStringLiteral("LineNum")).AsString()});
    QHash<int, ItemFormula> formulas;
    for (acct.First(); !acct.Eof(); acct.Next())
        formulas[acct.FieldByName(QStringLiteral("ItemID")).AsInteger()].accounts.append(
            {acct.FieldByName(QStringLiteral("ColNum")).AsInteger(), acct.FieldByName(QStringLiteral("SumType")).AsString(),
             acct.FieldByName(QStringLiteral("AcctValueType")).AsString(),
             acct.FieldByName(QStringLiteral("ItemAcctCode")).AsString()});
    for (sums.First(); !sums.Eof(); sums.Next()) {
        // A null reference also reads as 0 and gives no term.
        const int ref = sums.FieldByName(QStringLiteral("SumItemID")).AsInteger();
        if (ref == 0)
            continue;
        const auto place = places.value(ref);
        formulas[sums.FieldByName(QStringLiteral("ItemID")).AsInteger()].subtotals.append(
            {sums.FieldByName(QStringLiteral("ColNum")).AsInteger(), sums.FieldByName(QStringLiteral("SumType")).AsString(),
             place.first, place.second});
    }
    for (consts.First(); !consts.Eof(); consts.Next())
        if (consts.FieldByName(QStringLiteral("ConstType")).AsInteger() == 3)
            formulas[consts.FieldByName(QStringLiteral("ItemID")).AsInteger()].fixed.append(
                {consts.FieldByName(QStringLiteral("ColNum")).AsInteger(),
                 platform::Decimal::FromVariant(consts.FieldByName(QStringLiteral("ConstValue")).Value())});
    const QString format = QXDllExport::FormatByName(QStringLiteral("SYSCUR"));
    const auto amount = [&](const platform::Decimal& d) { return platform::FieldFormat::FormatFloat(format, d.ToDouble()); };
    try {
        for (items.First(); !items.Eof(); items.Next()) {
            // An item without formula rows gets an empty formula; its constant flags, read from
            // the item itself, can still produce a term.
            ItemFormula f = formulas.value(items.FieldByName(QStringLiteral("ItemID")).AsInteger());
            f.coteNum = items.FieldByName(QStringLiteral("CoteNum")).AsInteger();
            f.lineNum = items.FieldByName(QStringLiteral("LineNum")).AsString();
            f.isConst = items.FieldByName(QStringLiteral("Const")).AsBoolean();
            f.constType = items.FieldByName(QStringLiteral("ConstType")).AsInteger();
            const QString text = FormulaText(columns, f, amount);
            platform::Field& desc = items.FieldByName(QStringLiteral("ItemValueDesc"));
            // Texts are compared together with their null state, so an unchanged item causes no
            // update, while a stored empty string is still turned into null.
            if (desc.AsString() == text && desc.IsNull() == text.isEmpty())
                continue;
            items.Edit();
            desc.SetValue(text.isEmpty() ? Variant::Null() : Variant(text));
            items.Post();
        }
        QXDllExport::ApplyUpdatesChecked(items, true);
    } catch (const std::exception&) {
        // Undoes all rewritten texts at once, so the set does not show a mixture of old and new
        // ones. The cause is replaced by one general message.
        if (items.State() != platform::dsBrowse)
            items.Cancel();
        items.CancelUpdates();
        throw platform::Error(QStringLiteral("刷新全部项目取值公式失败。"));
    }
}

// Brings the list of account value types and the template lock row up to the state the module
// expects, and returns whether anything was changed. Every step tests first, so a repeated call on
// a complete database changes nothing.
bool MendValueTypes()
{
    ClientDataSet types;
    types.SetRemoteServer(QXDllExport::ShellConnection);
    types.SetProviderName(QStringLiteral("QX_BMListProperty"));
    types.SetCommandText(QStringLiteral("WHERE (PropType = 'AcctValueType') ORDER BY PropType, SortNo"));
    types.Open();
    struct Rename {
        const char* value;
        QStringList old;
        QString remark;
    };
    const Rename renames[] = {
        {"FL", {QStringLiteral("本年累计发生额")}, QStringLiteral("年度累计发生额")},
        {"JL", {QStringLiteral("本年累计借方发生额"), QStringLiteral("本年借方累计发生额")}, QStringLiteral("年度累计借方发生额")},
        {"DL", {QStringLiteral("本年累计贷方发生额"), QStringLiteral("本年贷方累计发生额")}, QStringLiteral("年度累计贷方发生额")}};
    bool changed = false;
    // A remark is replaced only when it is one of the listed old texts, so a wording entered by
    // the user stays. The new text is not in the list, which keeps a second run from editing
    // again.
    for (const Rename& r : renames)
        if (types.Locate(QStringLiteral("PropValue"), Variant(QString::fromLatin1(r.value))) &&
            r.old.contains(types.FieldByName(QStringLiteral("Remark")).AsString())) {
            types.Edit();
            types.FieldByName(QStringLiteral("Remark")).SetAsString(r.remark);
            types.Post();
            changed = true;
        }
    struct Added {
        const char* value;
        int propID, sortNo;
        QString remark;
    };
    const Added added[] = {{"SY", 305, 15, QStringLiteral("利润表期间实际发生额")},
                           {"SL", 306, 16, QStringLiteral("利润表年度实际发生额")}};
    for (const Added& a : added) {
        // The value decides, not the id or the remark: an entry that exists under another id is
        // left alone.
        if (types.Locate(QStringLiteral("PropValue"), Variant(QString::fromLatin1(a.value))))
            continue;
        int propID = a.propID;
        const Variant largest = QXDllExport::QueryFieldMaxValue(QStringLiteral("T0100006"), QStringLiteral("PropID"),
                                                                QString(), QStringLiteral("I"));
        if (QXDllExport::QueryFieldMaxValue(QStringLiteral("T0100006"), QStringLiteral("PropID"),
                                            QStringLiteral("PropID = %1").arg(propID), QStringLiteral("I"))
                .ToInt() == propID)
            propID = largest.ToInt() + 1;
        types.Append();
        types.FieldByName(QStringLiteral("PropID")).SetAsInteger(propID);
        types.FieldByName(QStringLiteral("PropType")).SetAsString(QStringLiteral("AcctValueType"));
        types.FieldByName(QStringLiteral("PropValue")).SetAsString(QString::fromLatin1(a.value));
        types.FieldByName(QStringLiteral("FixTag")).SetAsBoolean(true);
        types.FieldByName(QStringLiteral("SortNo")).SetAsInteger(a.sortNo);
        types.FieldByName(QStringLiteral("Remark")).SetAsString(a.remark);
        types.Post();
        changed = true;
    }
    if (changed)
        QXDllExport::ApplyUpdatesChecked(types, true);
    // Sets made before the lock row came with the module's data.
    if (QXDllExport::CheckRight(TemplateObjType) == 1 &&
        QXDllExport::QueryFieldMaxValue(QStringLiteral("T0000039"), QStringLiteral("LockName"),
                                        QStringLiteral("LockName = 'StatementTemplet'"), QStringLiteral("S"))
            .ToString() != QLatin1String("StatementTemplet")) {
        QXDllExport::ExecuteBatch(kRights + QStringLiteral("-- writes: T0000039\n"
                                                           "INSERT INTO T0000039 (LockName, Remark) VALUES "
                                                           "('StatementTemplet', '财务报表模板与报表项编号')"));
        changed = true;
    }
    return changed;
}

} // namespace statementbook
