#pragma once
// The test bill: fixture tables TTestBill (header) and TTestBillIt (lines)
// in the set "demo" behind the providers QX_TestBill and QX_TestBillIt,
// bill providers of 3521 and 3522 under the server's state rule; the
// numbering categories of 3521 ("OI" + YYMM + 3 digits) and 3522, the id
// counters (3521 from 100, 3522 from 500) and full rights of the fixture's
// group on both. The test bill keeps the type 3521 for what the bill base
// does by type (the stock movement record, posting on approval, the
// title); it replaces the set's own numbering, id class and document types
// of 3521 and 3522 (initial data) with the fixture's, so its numbers and
// ids stay those the tests expect. Its bills are not in T0352100, so the
// server's 3521 approval hook moves no stock for them. Used by the module
// and form tests and the benchmarks.

#include "documents/entry/BillEntryDM.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QDate>
#include <tuple>

namespace billtest {

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

constexpr int BillType = 3521;   // a stock issue: writes a movement record when approved

class TTestBillDM : public TBillEntryDM {
public:
    explicit TTestBillDM(int objType = BillType, QObject* owner = nullptr)
        : TBillEntryDM(owner, objType)
    {
        cdsEntry.SetProviderName(QStringLiteral("QX_TestBill"));
        cdsItem.SetProviderName(QStringLiteral("QX_TestBillIt"));
        cdsNavigation.SetProviderName(QStringLiteral("QX_TestBill"));
    }
    void SetLineCount(int count) { m_lineCount = count; }
    void SetStateCode(int code) { m_stateCode = code; }
    void SetAccess(int level) { m_accessLevel = level; }
    // A new bill with lines of item 7, saved.
    bool SaveDraft(int lines = 1)
    {
        NewBill();
        for (int i = 0; i < lines; ++i)
            AddLine(7, "1");
        return SaveBill();
    }
    // Types a line into the entry row (or a new row) and counts it.
    void AddLine(int partID, const char* qty)
    {
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Post();
        if (cdsItem.RecordCount() > m_lineCount) {
            cdsItem.SetRecNo(m_lineCount + 1);
            cdsItem.Edit();
        } else {
            cdsItem.Append();
        }
        cdsItem.FieldByName(QStringLiteral("DocEntry")).SetValue(cdsEntry.FieldByName(QStringLiteral("DocEntry")).Value());
        cdsItem.FieldByName(QStringLiteral("DocIt")).SetAsInteger(m_lineCount + 1);
        cdsItem.FieldByName(QStringLiteral("ItNum")).SetAsInteger(m_lineCount + 1);
        cdsItem.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
        cdsItem.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(qty));
        cdsItem.Post();
        ++m_lineCount;
    }
    void SetHeader(const char* field, const Variant& value)
    {
        if (cdsEntry.State() == platform::dsBrowse)
            cdsEntry.Edit();
        cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
        cdsEntry.Post();
    }
    QString Header(const char* field) const { return cdsEntry.FieldByName(QLatin1String(field)).AsString(); }
};

inline Variant Day(int month, int day)
{
    return Variant(platform::DateTime::FromDate(QDate(2026, month, day)));
}

// A bill provider QX_<tag> of 3521 and 3522 reading the whole table and
// writing it by keys, in the role ("header" or "lines:TTestBill"); the
// server's state rule applies. Before a log-in.
inline void AddBillProvider(PluginFixture& env, const QString& tag, const QString& table, const QString& keys,
                            const QString& role)
{
    env.server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                             "RightTypes, RightRead, BillRole) VALUES ('QX', ?, 0, ?, 0, '3521,3522', "
                                             "'guarded', ?)"),
                              {Variant(tag), Variant(QStringLiteral("SELECT * FROM ") + table), Variant(role)});
    env.server.SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, "
                                             "KeyFieldList) VALUES ('QX', ?, ?, 0, ?)"),
                              {Variant(tag), Variant(table), Variant(keys)});
}

// A line table of the test bill (keys DocEntry, DocIt) behind QX_<tag>.
inline void AddBillLines(PluginFixture& env, const QString& tag, const QString& table)
{
    AddBillProvider(env, tag, table, QStringLiteral("DocEntry,DocIt"), QStringLiteral("lines:TTestBill"));
}

// The provider QX_<tag> reads select in place of its own statement (a
// stand-in for a look-up's tables). Before a log-in.
inline void ReplaceProviderSql(PluginFixture& env, const QString& tag, const QString& select)
{
    env.server.SystemExecute(QStringLiteral("DELETE FROM T0000120 WHERE SysTag = 'QX' AND SqlTag = ?"), {Variant(tag)});
    env.server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, SqlSelect) VALUES ('QX', ?, ?)"),
                              {Variant(tag), Variant(select)});
}

// Adds the tables, providers, numbering and rights; before the log-in
// (sessions build their providers when they start).
inline void AddTestBill(PluginFixture& env)
{
    auto& set = env.server.Set(QStringLiteral("demo"));
    set.Execute(QStringLiteral(
        "CREATE TABLE TTestBill (DocEntry int NOT NULL PRIMARY KEY, ObjType int NULL, DocNum nvarchar(30) NULL, "
        "NumCa int NULL, DocType nvarchar(2) NULL, DocDate datetime NULL, DocStatus nvarchar(2) NULL, "
        "StatusDesc nvarchar(30) NULL, HandWrtten bit NULL, Printed bit NULL, UserDocID int NULL, "
        "Maker nvarchar(50) NULL, MakerID nvarchar(20) NULL, MakeDate datetime NULL, Modifier nvarchar(50) NULL, "
        "ModifierID nvarchar(20) NULL, ModifiyDate datetime NULL, FTCode nvarchar(10) NULL, "
        "WHCode nvarchar(10) NULL, CustosID int NULL, Ratifier nvarchar(50) NULL, RatifierID nvarchar(20) NULL, "
        "ApproveDate datetime NULL, PayID nvarchar(38) NULL, PayMethod nvarchar(10) NULL, BizNum nvarchar(30) NULL, "
        "PayRemark nvarchar(60) NULL, JrnlID int NULL)"));
    set.Execute(QStringLiteral(
        "CREATE TABLE TTestBillIt (DocEntry int NOT NULL, DocIt int NOT NULL, ItNum int NULL, PartID int NULL, "
        "Qty numeric(19,6) NULL, FTCode nvarchar(10) NULL, WHCode nvarchar(10) NULL)"));
    for (const char* table : {"T0000030", "T0000051"})
        set.Execute(QStringLiteral("DELETE FROM %1 WHERE ObjType IN (3521, 3522)").arg(QLatin1String(table)));
    set.Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag IN ('3521', '3522')"));
    set.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, NumFormat, "
                               "NextNum) VALUES (3521, 1, '出', 0, 1, 'M', '[C:OI][D:YYMM][N:000]', 1)"));
    set.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, NumFormat, "
                               "NextNum) VALUES (3522, 1, '销', 0, 1, 'M', '[C:OC][N:000]', 1)"));
    set.Execute(QStringLiteral("INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3521, '01', '领用')"));
    for (int type : {3521, 3522}) {
        // The two types share the fixture's tables: ids 100... and 500...
        set.Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                   "VALUES ('QX', ?, NULL, NULL, 0, ?)"),
                    {Variant(QString::number(type)), Variant(type == 3521 ? 100 : 500)});
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'bill', 1)"),
                    {Variant(PluginFixture::UserGroup), Variant(type)});
    }
    AddBillProvider(env, QStringLiteral("TestBill"), QStringLiteral("TTestBill"), QStringLiteral("DocEntry"),
                    QStringLiteral("header"));
    AddBillLines(env, QStringLiteral("TestBillIt"), QStringLiteral("TTestBillIt"));
}

} // namespace billtest
