// The batch and serial records of a document's lines (documents/
// BatchSerialRecords.h), for the stock bills and the trade documents.
//
// Quantities are exact decimals: batch records in the stock unit CuxUM,
// serial records in the base unit BaseUM, converted by the server. A record
// whose converted quantity is 0 has the price 0 (its cost is kept).
//
// Safety under concurrent sessions: the stock-in, serial-number and
// counter providers update with every old value in the condition, so of
// two saves that consume the same OpenQty, unit or counter the later one
// fails ("其他用户已修改凭证。") and its whole save rolls back; a stock-in
// record whose OpenQty is no longer the one the allocation read, or that
// would go below zero, fails the save with the same text. Within one
// save an allocation counts what earlier lines of the same bill already
// took from a stock-in record, and only the allocations made by this save
// lower the stock-in records (a re-saved bill's older allocations were
// subtracted when they were made). A serial issue takes only units of the
// line's plant and warehouse; a number held elsewhere is skipped like one
// not in stock. Every text enters a condition as a quoted literal. A
// serial list naming a number twice, and a receipt of a number the item
// holds in stock already, are refused with the number named.

#include "documents/entry/BatchSerialRecords.h"

#include "controls/QXUtils.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

struct TBatchSerialRecords::Sets {
    ClientDataSet batchDoc{QStringLiteral("cdsBatchDoc")};
    ClientDataSet batchIn{QStringLiteral("cdsBatchIn")};
    ClientDataSet batchOut{QStringLiteral("cdsBatchOut")};
    ClientDataSet batchSelect{QStringLiteral("cdsBatchSelect")};
    ClientDataSet serialDoc{QStringLiteral("cdsSerialDoc")};
    ClientDataSet serialIn{QStringLiteral("cdsSerialIn")};
    ClientDataSet serialNo{QStringLiteral("cdsSerialNo")};
    ClientDataSet serialCheck{QStringLiteral("cdsSerialCheck")};
    bool batchMade = false;
    bool serialMade = false;
    // The item codes of the serial document records of this save.
    QHash<int, QString> serialPartCodes;
    // The OpenQty of each stock-in record as the allocation read it.
    QHash<int, Decimal> selectedOpen;
};

namespace {

// "-1=1" followed by " OR <field> = <id>" for every id.
QString IdCondition(const QString& field, const QList<int>& ids)
{
    QString condition = QStringLiteral("-1=1");
    for (int id : ids)
        condition += QStringLiteral(" OR %1 = %2").arg(field).arg(id);
    return condition;
}

void Reopen(ClientDataSet& ds, const QString& command)
{
    ds.Close();
    ds.SetCommandText(command);
    ds.Open();
}

void MakeSet(ClientDataSet& ds, const char* provider)
{
    ds.SetRemoteServer(QXDllExport::AppServer);
    ds.SetProviderName(QLatin1String(provider));
}

QString Text(const ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsString();
}

int Int(const ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsInteger();
}

Decimal Exact(const ClientDataSet& ds, const char* field)
{
    return PartLineRules::Exact(&ds.FieldByName(QLatin1String(field)));
}

void Store(ClientDataSet& ds, const char* field, const Decimal& value)
{
    PartLineRules::Store(ds.FieldByName(QLatin1String(field)), value);
}

void Set(ClientDataSet& ds, const char* field, const Variant& value)
{
    ds.FieldByName(QLatin1String(field)).SetValue(value);
}

void PostIfEditing(ClientDataSet& ds)
{
    if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Post();
}

// The partner a record names: SourceName, else DocCustName, else
// DocSuppName (the first the header has).
Variant TargetName(const ClientDataSet& header)
{
    for (const char* name : {"SourceName", "DocCustName", "DocSuppName"}) {
        if (const Field* f = header.FindField(QLatin1String(name)))
            return f->Value();
    }
    return Variant::Null();
}

// Moves to the document record of the line (ItID, PartID, FTCode, WHCode);
// false when there is none.
bool FindLineRecord(ClientDataSet& docs, const ClientDataSet& line)
{
    const int itID = Int(line, "DocIt");
    const int partID = Int(line, "PartID");
    const QString plant = Text(line, "FTCode");
    const QString warehouse = Text(line, "WHCode");
    for (docs.First(); !docs.Eof(); docs.Next()) {
        if (Int(docs, "ItID") == itID && Int(docs, "PartID") == partID && Text(docs, "FTCode") == plant &&
            Text(docs, "WHCode") == warehouse)
            return true;
    }
    return false;
}

// The line's quantity converted from its unit into unit (the server's
// UnitConvert), exact to the server's six decimals.
Decimal ConvertedQty(const ClientDataSet& line, const QString& unit)
{
    const Decimal qty = Exact(line, "Qty");
    if (qty.IsZero())
        return qty;
    return Decimal::FromDouble(
               QXDllExport::ConvertUnitQty(Int(line, "PartID"), Text(line, "UMCode"), unit, qty.ToDouble()))
        .Round(6);
}

// The cost field and the price of a record that has ItTotal: the line's
// amount and amount / quantity at 6 decimals (0 when the quantity is 0).
void StoreCost(ClientDataSet& record, const ClientDataSet& line, const char* costField)
{
    if (!record.FindField(QLatin1String(costField)) || !line.FindField(QStringLiteral("ItTotal")))
        return;
    const Decimal cost = Exact(line, "ItTotal");
    Store(record, costField, cost);
    Store(record, "Price", PartLineRules::SafeQuotient(cost, Exact(record, "OpenQty"), 6));
}

// The fields every new document record takes from the bill and its line.
void StartRecord(ClientDataSet& record, const ClientDataSet& header, const ClientDataSet& line, int objType,
                 const QString& unit)
{
    Set(record, "PartID", line.FieldByName(QStringLiteral("PartID")).Value());
    record.FieldByName(QStringLiteral("ObjType")).SetAsInteger(objType);
    Set(record, "EntryID", header.FieldByName(QStringLiteral("DocEntry")).Value());
    Set(record, "DocNum", header.FieldByName(QStringLiteral("DocNum")).Value());
    Set(record, "DocDate", header.FieldByName(QStringLiteral("DocDate")).Value());
    Set(record, "TargetName", TargetName(header));
    Set(record, "ItID", line.FieldByName(QStringLiteral("DocIt")).Value());
    record.FieldByName(QStringLiteral("UMCode")).SetAsString(unit);
}

// The fields every save writes into a document record.
void FillRecord(ClientDataSet& record, const ClientDataSet& header, const ClientDataSet& line, const QString& bearing)
{
    Set(record, "FTCode", line.FieldByName(QStringLiteral("FTCode")).Value());
    Set(record, "WHCode", line.FieldByName(QStringLiteral("WHCode")).Value());
    record.FieldByName(QStringLiteral("Bearing")).SetAsString(bearing);
    Set(record, "State", header.FieldByName(QStringLiteral("DocStatus")).Value());
    Set(record, "RefType", line.FieldByName(QStringLiteral("BaseType")).Value());
    Set(record, "RefEntryID", line.FieldByName(QStringLiteral("BaseEntry")).Value());
    Set(record, "RefItID", line.FieldByName(QStringLiteral("BaseIt")).Value());
}

// A quantity taken as a whole number of units (rounded half away).
qint64 Units(const Decimal& qty)
{
    return static_cast<qint64>(qty.Round(0).ToDouble());
}

// The document records' "Qty := Qty - OpenQty" (what was matched before)
// and their ids.
QList<int> KeepMatchedParts(ClientDataSet& docs, const char* keyField)
{
    QList<int> ids;
    for (docs.First(); !docs.Eof(); docs.Next()) {
        ids << Int(docs, keyField);
        docs.Edit();
        Store(docs, "Qty", Exact(docs, "Qty") - Exact(docs, "OpenQty"));
        docs.Post();
    }
    return ids;
}

// The bill's document records reopened, keeping their matched parts;
// answers their ids.
QList<int> LoadBillRecords(ClientDataSet& docs, const char* keyField, int objType, int docEntry)
{
    Reopen(docs, QStringLiteral("WHERE ObjType = %1 AND EntryID = %2").arg(objType).arg(docEntry));
    return KeepMatchedParts(docs, keyField);
}

// Neither a receipt ("A") nor a movement without stock records ("+").
bool Allocates(const QString& bearing)
{
    return bearing != QLatin1String("A") && bearing != QLatin1String("+");
}

} // namespace

TBatchSerialRecords::TBatchSerialRecords() = default;
TBatchSerialRecords::~TBatchSerialRecords() = default;

TBatchSerialRecords::Sets& TBatchSerialRecords::Data()
{
    if (!m_sets)
        m_sets = std::make_unique<Sets>();
    return *m_sets;
}

void TBatchSerialRecords::Forget()
{
    m_batchLoaded = false;
    m_serialLoaded = false;
}

QStringList TBatchSerialRecords::SerialNumbers(const QString& text, QString* duplicate)
{
    QStringList numbers;
    QSet<QString> seen;
    if (duplicate)
        duplicate->clear();
    for (const QString& part : text.split(u';')) {
        const QString number = part.trimmed();
        if (number.isEmpty())
            continue;
        if (seen.contains(number)) {
            if (duplicate && duplicate->isEmpty())
                *duplicate = number;
            continue;
        }
        seen.insert(number);
        numbers << number;
    }
    return numbers;
}

// ------------------------------------------------------------------ batches

void TBatchSerialRecords::LoadBatches(int objType, int docEntry, const QString& bearing)
{
    Sets& sets = Data();
    if (!sets.batchMade) {
        MakeSet(sets.batchDoc, "QX_INVBatchDoc");
        MakeSet(sets.batchIn, "QX_INVBatchIn");
        MakeSet(sets.batchOut, "QX_INVBatchOut");
        MakeSet(sets.batchSelect, "QX_INVBatchIn");
        sets.batchMade = true;
    }
    sets.batchIn.Close();
    sets.batchOut.Close();
    sets.selectedOpen.clear();
    const QList<int> ids = LoadBillRecords(sets.batchDoc, "BatchDocID", objType, docEntry);
    if (Allocates(bearing))
        Reopen(sets.batchOut, QStringLiteral("WHERE ") + IdCondition(QStringLiteral("BatchOutDoc"), ids));
    else
        Reopen(sets.batchIn, QStringLiteral("WHERE ") + IdCondition(QStringLiteral("BatchDocID"), ids));
    m_batchLoaded = true;
}

void TBatchSerialRecords::WriteBatch(const Scope& scope)
{
    if (!m_batchLoaded)
        LoadBatches(scope.objType, scope.docEntry, scope.bearing);
    Sets& sets = Data();
    ClientDataSet& doc = sets.batchDoc;
    const ClientDataSet& line = scope.line;
    const QString& bearing = scope.bearing;
    const QString stockUnit = Text(line, "CuxUM");
    if (!FindLineRecord(doc, line)) {
        doc.Append();
        doc.FieldByName(QStringLiteral("BatchDocID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("BatchDoc"), true));
        StartRecord(doc, scope.header, line, scope.objType, stockUnit);
    } else {
        doc.Edit();
    }
    const Decimal qty = ConvertedQty(line, stockUnit);
    Store(doc, "Qty", qty);
    Store(doc, "OpenQty", qty);
    StoreCost(doc, line, "BatchCost");
    FillRecord(doc, scope.header, line, bearing);
    for (const char* name : {"BatchNo", "BatchBegin", "BatchEnd", "BatchDays"})
        Set(doc, name, line.FieldByName(QLatin1String(name)).Value());
    doc.Post();

    const QString batchNo = Text(line, "BatchNo");
    const int docID = Int(doc, "BatchDocID");
    if (batchNo.isEmpty())
        return;
    if (bearing == QLatin1String("A")) {
        ClientDataSet& in = sets.batchIn;
        if (in.Locate(QStringLiteral("BatchDocID"), Variant(docID)))
            return;
        in.Append();
        in.FieldByName(QStringLiteral("BatchRecID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("BatchRec"), true));
        in.FieldByName(QStringLiteral("BatchDocID")).SetAsInteger(docID);
        Set(in, "PartCode", line.FieldByName(QStringLiteral("PartCode")).Value());
        Store(in, "Qty", Exact(doc, "OpenQty"));
        Store(in, "OpenQty", Exact(doc, "OpenQty"));
        in.FieldByName(QStringLiteral("UMCode")).SetAsString(stockUnit);
        for (const char* name : {"FTCode", "WHCode", "Price", "BatchNo", "BatchDays"})
            Set(in, name, doc.FieldByName(QLatin1String(name)).Value());
        in.FieldByName(QStringLiteral("RecState")).SetAsString(bearing);
        Set(in, "MakeDate", doc.FieldByName(QStringLiteral("BatchBegin")).Value());
        Set(in, "LapseDate", doc.FieldByName(QStringLiteral("BatchEnd")).Value());
        in.Post();
        doc.Edit();
        Store(doc, "OpenQty", Decimal());
        doc.Post();
        return;
    }
    if (bearing != QLatin1String("D"))
        return;
    ClientDataSet& out = sets.batchOut;
    // What this save already allocated, per stock-in record (two lines of
    // one bill may draw on the same batch); a line is allocated only once.
    QHash<int, Decimal> taken;
    for (out.First(); !out.Eof(); out.Next()) {
        if (Int(out, "BatchOutDoc") == docID)
            return;
        if (out.GetUpdateStatus() == platform::usInserted)
            taken[Int(out, "BatchRecID")] += Exact(out, "OutQty");
    }
    ClientDataSet& select = sets.batchSelect;
    Reopen(select, QStringLiteral("WHERE FTCode = %1 AND WHCode = %2 AND PartID = %3 AND BatchNo = %4 AND OpenQty > 0 "
                                  "AND Bearing = 'A' AND DocState <> 'CG' ORDER BY MakeDate, BatchNo, BatchRecID")
                       .arg(EntryData::Quoted(Text(doc, "FTCode")), EntryData::Quoted(Text(doc, "WHCode")))
                       .arg(Int(doc, "PartID"))
                       .arg(EntryData::Quoted(batchNo)));
    Decimal need = Exact(doc, "OpenQty");
    for (select.First(); !select.Eof() && need > Decimal(); select.Next()) {
        const int recID = Int(select, "BatchRecID");
        if (!sets.selectedOpen.contains(recID))
            sets.selectedOpen.insert(recID, Exact(select, "OpenQty"));
        const Decimal available = sets.selectedOpen.value(recID) - taken.value(recID);
        if (!(available > Decimal()))
            continue;
        const Decimal outQty = std::min(available, need);
        out.Append();
        out.FieldByName(QStringLiteral("BatchRecID")).SetAsInteger(recID);
        Set(out, "BatchDocID", select.FieldByName(QStringLiteral("BatchDocID")).Value());
        out.FieldByName(QStringLiteral("BatchOutDoc")).SetAsInteger(docID);
        Store(out, "OutQty", outQty);
        out.Post();
        need = need - outQty;
    }
    select.Close();
    doc.Edit();
    Store(doc, "OpenQty", need);
    doc.Post();
}

// ------------------------------------------------------------------ serial numbers

void TBatchSerialRecords::LoadSerials(int objType, int docEntry, const QString& bearing)
{
    Sets& sets = Data();
    if (!sets.serialMade) {
        MakeSet(sets.serialDoc, "QX_INVSerialDoc");
        MakeSet(sets.serialIn, "QX_INVSerialIn");
        MakeSet(sets.serialNo, "QX_INVSerialNo");
        sets.serialMade = true;
    }
    sets.serialIn.Close();
    sets.serialNo.Close();
    sets.serialPartCodes.clear();
    const QList<int> ids = LoadBillRecords(sets.serialDoc, "SeriDocID", objType, docEntry);
    if (Allocates(bearing))
        sets.serialIn.SetCommandText(QStringLiteral("WHERE ") + IdCondition(QStringLiteral("OutSeriDocID"), ids));
    else
        Reopen(sets.serialIn, QStringLiteral("WHERE ") + IdCondition(QStringLiteral("SeriDocID"), ids));
    m_serialLoaded = true;
}

void TBatchSerialRecords::WriteSerial(const Scope& scope)
{
    const ClientDataSet& line = scope.line;
    QString duplicate;
    SerialNumbers(Text(line, "SerialNum"), &duplicate);
    if (!duplicate.isEmpty())
        throw platform::Error(QStringLiteral("第%1行的序列号“%2”重复。").arg(line.RecNo()).arg(duplicate));
    if (!m_serialLoaded)
        LoadSerials(scope.objType, scope.docEntry, scope.bearing);
    Sets& sets = Data();
    ClientDataSet& doc = sets.serialDoc;
    const QString& bearing = scope.bearing;
    const QString baseUnit = Text(line, "BaseUM");
    if (!FindLineRecord(doc, line)) {
        doc.Append();
        doc.FieldByName(QStringLiteral("SeriDocID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("SerialDoc"), true));
        StartRecord(doc, scope.header, line, scope.objType, baseUnit);
        Set(doc, "SerialNum", line.FieldByName(QStringLiteral("SerialNum")).Value());
    } else {
        doc.Edit();
    }
    const Decimal qty = ConvertedQty(line, baseUnit);
    Store(doc, "Qty", qty);
    Store(doc, "OpenQty", qty);
    StoreCost(doc, line, "DocCost");
    FillRecord(doc, scope.header, line, bearing);
    doc.Post();
    sets.serialPartCodes.insert(Int(doc, "SeriDocID"), Text(line, "PartCode"));
}

// ------------------------------------------------------------------ sending

void TBatchSerialRecords::Send(const QString& bearing)
{
    // The next save loads the records again, whatever happens here.
    struct ForgetAtEnd {
        TBatchSerialRecords& records;
        ~ForgetAtEnd() { records.Forget(); }
    } forget{*this};
    Sets& sets = Data();
    if (sets.batchMade && sets.batchDoc.Active()) {
        ClientDataSet& doc = sets.batchDoc;
        doc.First();
        while (!doc.Eof()) {
            if (Exact(doc, "Qty").IsZero())
                doc.Delete();
            else
                doc.Next();
        }
        QXDllExport::ApplyUpdatesChecked(doc);
        ClientDataSet& out = sets.batchOut;
        ClientDataSet& in = sets.batchIn;
        if (out.Active()) {
            // Only the allocations of this save lower their stock-in records.
            QList<std::pair<int, Decimal>> made;
            QList<int> ids;
            for (out.First(); !out.Eof(); out.Next()) {
                if (out.GetUpdateStatus() != platform::usInserted)
                    continue;
                made.append({Int(out, "BatchRecID"), Exact(out, "OutQty")});
                ids << Int(out, "BatchRecID");
            }
            QXDllExport::ApplyUpdatesChecked(out);
            Reopen(in, QStringLiteral("WHERE ") + IdCondition(QStringLiteral("BatchRecID"), ids));
            // A stock-in record that another save changed since it was
            // allocated, or that would go below zero, fails the save (the
            // update itself compares every old value as well).
            for (in.First(); !in.Eof(); in.Next()) {
                const int recID = Int(in, "BatchRecID");
                if (sets.selectedOpen.contains(recID) && Exact(in, "OpenQty") != sets.selectedOpen.value(recID))
                    throw platform::Error(QStringLiteral("其他用户已修改凭证。"));
            }
            for (const auto& [recID, outQty] : made) {
                if (!in.Locate(QStringLiteral("BatchRecID"), Variant(recID)))
                    throw platform::Error(QStringLiteral("其他用户已修改凭证。"));
                const Decimal left = Exact(in, "OpenQty") - outQty;
                if (left < Decimal())
                    throw platform::Error(QStringLiteral("其他用户已修改凭证。"));
                in.Edit();
                Store(in, "OpenQty", left);
                in.Post();
            }
        }
        if (in.Active())
            QXDllExport::ApplyUpdatesChecked(in);
    }

    if (!sets.serialMade || !sets.serialDoc.Active())
        return;
    ClientDataSet& doc = sets.serialDoc;
    ClientDataSet& units = sets.serialIn;
    ClientDataSet& counters = sets.serialNo;
    QList<int> partIDs;
    QList<int> docIDs;
    QStringList numberConditions;
    QStringList itemNumberConditions;   // (number, item) in stock anywhere
    doc.First();
    while (!doc.Eof()) {
        if (Units(Exact(doc, "Qty")) == 0) {
            doc.Delete();
            continue;
        }
        partIDs << Int(doc, "PartID");
        docIDs << Int(doc, "SeriDocID");
        for (const QString& number : SerialNumbers(Text(doc, "SerialNum"))) {
            itemNumberConditions << QStringLiteral("(SeriNo = %1 AND PartID = %2)")
                                        .arg(EntryData::Quoted(number))
                                        .arg(Int(doc, "PartID"));
            numberConditions << QStringLiteral("(SeriNo = %1 AND PartID = %2 AND FTCode = %3 AND WHCode = %4)")
                                    .arg(EntryData::Quoted(number))
                                    .arg(Int(doc, "PartID"))
                                    .arg(EntryData::Quoted(Text(doc, "FTCode")), EntryData::Quoted(Text(doc, "WHCode")));
        }
        doc.Next();
    }
    if (bearing == QLatin1String("D") && !numberConditions.isEmpty()) {
        Reopen(units, QStringLiteral("WHERE (%1) OR ((%2) AND OutTag = 0)")
                          .arg(IdCondition(QStringLiteral("OutSeriDocID"), docIDs), numberConditions.join(QStringLiteral(" OR "))));
        for (doc.First(); !doc.Eof(); doc.Next()) {
            const QStringList numbers = SerialNumbers(Text(doc, "SerialNum"));
            if (!(Exact(doc, "OpenQty") > Decimal()) || numbers.isEmpty())
                continue;
            const int partID = Int(doc, "PartID");
            const QString plant = Text(doc, "FTCode");
            const QString warehouse = Text(doc, "WHCode");
            for (const QString& number : numbers) {
                if (Exact(doc, "OpenQty") < Decimal::FromInteger(1))
                    break;
                bool found = false;
                for (units.First(); !units.Eof() && !found; units.Next()) {
                    found = !units.FieldByName(QStringLiteral("OutTag")).AsBoolean() && Int(units, "PartID") == partID &&
                            Text(units, "SeriNo") == number && Text(units, "FTCode") == plant &&
                            Text(units, "WHCode") == warehouse;
                    if (!found)
                        continue;
                    units.Edit();
                    units.FieldByName(QStringLiteral("OutTag")).SetAsBoolean(true);
                    Set(units, "OutSeriDocID", doc.FieldByName(QStringLiteral("SeriDocID")).Value());
                    units.Post();
                    doc.Edit();
                    Store(doc, "OpenQty", Exact(doc, "OpenQty") - Decimal::FromInteger(1));
                    doc.Post();
                    break;
                }
            }
        }
    } else if (bearing == QLatin1String("A")) {
        // A typed number the item holds in stock already (other than on
        // this document's own units) is refused.
        if (!itemNumberConditions.isEmpty()) {
            ClientDataSet& check = sets.serialCheck;
            if (check.ProviderName().isEmpty())
                MakeSet(check, "QX_INVSerialIn");
            Reopen(check, QStringLiteral("WHERE OutTag = 0 AND (%1) AND NOT (%2)")
                              .arg(itemNumberConditions.join(QStringLiteral(" OR ")),
                                   IdCondition(QStringLiteral("SeriDocID"), docIDs)));
            if (!check.IsEmpty()) {
                check.First();
                const QString text = QStringLiteral("存货“%1”的序列号“%2”已在库存中。").arg(Text(check, "PartCode"), Text(check, "SeriNo"));
                check.Close();
                throw platform::Error(text);
            }
            check.Close();
        }
        Reopen(counters, QStringLiteral("WHERE ") + IdCondition(QStringLiteral("PartID"), partIDs));
        if (!units.Active())
            Reopen(units, QStringLiteral("WHERE ") + IdCondition(QStringLiteral("SeriDocID"), docIDs));
        for (doc.First(); !doc.Eof(); doc.Next()) {
            const int docID = Int(doc, "SeriDocID");
            const int partID = Int(doc, "PartID");
            if (!counters.Locate(QStringLiteral("PartID"), Variant(partID))) {
                counters.Append();
                counters.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
                counters.FieldByName(QStringLiteral("SeriStr")).SetAsString(QStringLiteral("A"));
                counters.FieldByName(QStringLiteral("SeriNo")).SetAsInteger(1);
                counters.FieldByName(QStringLiteral("SeriLength")).SetAsInteger(8);
                counters.Post();
            }
            QList<int> records;   // record numbers of the document's units, in order
            for (units.First(); !units.Eof(); units.Next()) {
                if (Int(units, "SeriDocID") == docID)
                    records << units.RecNo();
            }
            const qint64 wanted = Units(Exact(doc, "Qty"));
            while (records.size() < wanted) {
                counters.Edit();
                const qint64 next = counters.FieldByName(QStringLiteral("SeriNo")).AsInteger();
                units.Append();
                units.FieldByName(QStringLiteral("SeriRecID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("SerialRec"), true));
                units.FieldByName(QStringLiteral("SeriDocID")).SetAsInteger(docID);
                units.FieldByName(QStringLiteral("PartCode")).SetAsString(sets.serialPartCodes.value(docID));
                units.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
                units.FieldByName(QStringLiteral("InnerNo"))
                    .SetAsString(Text(counters, "SeriStr") + QXUtils::IntToPaddedStr(next, Int(counters, "SeriLength"), u'0', true));
                for (const char* name : {"FTCode", "WHCode", "Price"})
                    Set(units, name, doc.FieldByName(QLatin1String(name)).Value());
                units.FieldByName(QStringLiteral("RecState")).SetAsString(QStringLiteral("A"));
                units.FieldByName(QStringLiteral("OutTag")).SetAsBoolean(false);
                units.Post();
                records << units.RecNo();
                counters.FieldByName(QStringLiteral("SeriNo")).SetAsInteger(static_cast<int>(next + 1));
                counters.Post();
            }
            const QStringList numbers = SerialNumbers(Text(doc, "SerialNum"));
            for (int i = 0; i < numbers.size() && i < records.size(); ++i) {
                units.SetRecNo(records[i]);
                units.Edit();
                units.FieldByName(QStringLiteral("SeriNo")).SetAsString(numbers[i]);
                units.Post();
            }
            doc.Edit();
            Store(doc, "OpenQty", Decimal());
            doc.Post();
        }
    }
    PostIfEditing(doc);
    QXDllExport::ApplyUpdatesChecked(doc);
    if (units.Active())
        QXDllExport::ApplyUpdatesChecked(units);
    if (counters.Active())
        QXDllExport::ApplyUpdatesChecked(counters);
}
