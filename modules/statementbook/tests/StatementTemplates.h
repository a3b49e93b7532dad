/*
 * Turns plain structs into rows of the five statement-template tables. A test fills a Template and
 * hands it to Seed, which writes the header with its caption packets first, then items, account
 * terms, subtotals and constants. The lists are linked by item id only, and nothing here checks
 * that an id used in a term exists among the items. Rows go directly to the database object, so
 * what a test finds at its start does not depend on the store commands it exercises.
 */
#pragma once
// Statement templates for the tests and the bench: a template row with its
// value-column and group-caption packets, items (level code, group, kinds),
// account formula, subtotal and constant rows, written straight into an
// account set.

#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/TestServer.h"

#include <QList>
#include <QString>

namespace statementtest {

using platform::Variant;

// The place in Template::columns gives the column number, the first entry being column 1.
struct ValueColumn {
    QString caption, captionFC, valueSource = QStringLiteral("C"), constSource = QStringLiteral("L");
};
struct GroupCaption {
    QString caption, captionFC, rowCaption, rowCaptionFC;
    bool hideRN = false;
};
// levelCode comes without the template id but with its trailing dot: 01.01. in template 3 is
// stored as 3.01.01. Levels and leaf are written as given, so the caller keeps them in step with
// the codes.
struct ItemRow {
    int id;
    QString levelCode;
    int group;
    QString name, nameFC;
    int lineNum = 0;
    bool textTitle = false, subtotal = false, dummyTitle = false, isConst = false;
    // Stored in IsNode, where true means an item without children.
    bool leaf = true;
    int levels = 1;
};
// acct fills both AcctID and, as text, ItemAcctCode, so the two agree until a test changes one.
struct AcctRow {
    int item, column, idNum, acct;
    QString valueType, sumType = QStringLiteral("+");
};
struct SumRow {
    int item, column, idNum, sumItem;
    QString sumType = QStringLiteral("+");
};
struct ConstRow {
    int item, constType, year, period, column;
    QString value;
};

// valueCount is written as it stands and not counted from columns, so a caller sets both.
struct Template {
    int id = 1;
    int type = 1;
    QString desc;
    int valueCount = 2;
    QList<ValueColumn> columns;
    QList<GroupCaption> groups;
    QList<ItemRow> items;
    QList<AcctRow> acct;
    QList<SumRow> sums;
    QList<ConstRow> constants;
};

// The packet has ten rows whatever the number of columns. With one column, row 1 is filled and
// rows 2 to 10 carry just their RowID.
inline QString ValuePacket(const QList<ValueColumn>& cols)
{
    platform::ClientDataSet ds;
    ds.AddField(QStringLiteral("RowID"), platform::FieldType::Integer, 0);
    ds.AddField(QStringLiteral("ColNum"), platform::FieldType::Integer, 0);
    ds.AddField(QStringLiteral("Caption"), platform::FieldType::WideString, 120);
    ds.AddField(QStringLiteral("CaptionFC"), platform::FieldType::WideString, 128);
    ds.AddField(QStringLiteral("ValueSource"), platform::FieldType::WideString, 16);
    ds.AddField(QStringLiteral("ConstSource"), platform::FieldType::WideString, 16);
    ds.AddField(QStringLiteral("ValueDefault"), platform::FieldType::WideString, 32);
    ds.CreateDataSet();
    for (int r = 1; r <= 10; ++r) {
        if (r <= cols.size()) {
            const ValueColumn& c = cols[r - 1];
            ds.AppendRecord({Variant(r), Variant(r), Variant(c.caption), Variant(c.captionFC), Variant(c.valueSource),
                             Variant(c.constSource), Variant(QStringLiteral("Y"))});
        } else {
            ds.AppendRecord({Variant(r)});
        }
    }
    ds.MergeChangeLog();
    return ds.XMLData();
}

// Unlike ValuePacket it adds no blank rows. For an empty list Seed does not call it and stores
// NULL.
inline QString GroupPacket(const QList<GroupCaption>& groups)
{
    platform::ClientDataSet ds;
    ds.AddField(QStringLiteral("RowID"), platform::FieldType::Integer, 0);
    ds.AddField(QStringLiteral("ColNum"), platform::FieldType::Integer, 0);
    ds.AddField(QStringLiteral("Caption"), platform::FieldType::WideString, 120);
    ds.AddField(QStringLiteral("CaptionFC"), platform::FieldType::WideString, 128);
    ds.AddField(QStringLiteral("RowCaption"), platform::FieldType::WideString, 64);
    ds.AddField(QStringLiteral("RowCaptionFC"), platform::FieldType::WideString, 64);
    ds.AddField(QStringLiteral("HideRN"), platform::FieldType::Boolean, 0);
    ds.CreateDataSet();
    for (int r = 1; r <= groups.size(); ++r) {
        const GroupCaption& g = groups[r - 1];
        ds.AppendRecord({Variant(r), Variant(r), Variant(g.caption), Variant(g.captionFC), Variant(g.rowCaption),
                         Variant(g.rowCaptionFC), Variant(g.hideRN)});
    }
    ds.MergeChangeLog();
    return ds.XMLData();
}

inline void Seed(tallytest::AccountSetDb& db, const Template& t)
{
    db.Execute(QStringLiteral("INSERT INTO T0200096 (TempID, TempType, TempDesc, TempValueCount, TempValueCaption, "
                              "TempCoteCaption) VALUES (?, ?, ?, ?, ?, ?)"),
               {Variant(t.id), Variant(t.type), Variant(t.desc), Variant(t.valueCount), Variant(ValuePacket(t.columns)),
                t.groups.isEmpty() ? Variant() : Variant(GroupPacket(t.groups))});
    for (const ItemRow& i : t.items) {
        const QString code = QString::number(t.id) + u'.' + i.levelCode;
        // Starting at size - 2 skips the trailing dot: in 3.01.01. the search begins at index 6,
        // finds the dot at 4, and left(5) gives 3.01. A top item 3.01. gets the template's root
        // code 3. as its parent.
        const QString parent = code.left(code.lastIndexOf(u'.', code.size() - 2) + 1);
        // Two ideographic spaces for each level below the first, so four at level 3. IndentCharact
        // stores the same number.
        const QString indent(qsizetype(2 * (i.levels - 1)), QChar(0x3000));
        // ConstType is a literal 1, so a test that needs another type updates the row afterwards.
        db.Execute(QStringLiteral("INSERT INTO T0200097 (TempID, ItemID, ItemLevelCode, PItemLevelCode, ItemLevels, IsNode, "
                                  "ItemName, ItemNameFC, IndentCharact, ItemDesc, ItemDescFC, CoteNum, LineNum, TextTitle, "
                                  "Subtotal, DummyTitle, [Const], ConstType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, 1)"),
                   {Variant(t.id), Variant(i.id), Variant(code), Variant(parent), Variant(i.levels), Variant(i.leaf),
                    Variant(i.name), Variant(i.nameFC), Variant(2 * (i.levels - 1)), Variant(indent + i.name),
                    Variant(indent + i.nameFC), Variant(i.group), i.lineNum > 0 ? Variant(i.lineNum) : Variant(),
                    Variant(i.textTitle), Variant(i.subtotal), Variant(i.dummyTitle), Variant(i.isConst)});
    }
    // The count runs on from the account rows into the subtotals: with two of each, the subtotals
    // get RowID 3 and 4.
    int row = 0;
    for (const AcctRow& a : t.acct)
        db.Execute(QStringLiteral("INSERT INTO T0200098 (TempID, ItemID, RowID, AcctID, ItemAcctCode, ColNum, IDNum, SumType, "
                                  "AcctValueType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {Variant(t.id), Variant(a.item), Variant(++row), Variant(a.acct), Variant(QString::number(a.acct)),
                    Variant(a.column), Variant(a.idNum), Variant(a.sumType), Variant(a.valueType)});
    for (const SumRow& s : t.sums)
        db.Execute(QStringLiteral("INSERT INTO T0200099 (TempID, ItemID, ColNum, RowID, IDNum, SumType, SumItemID) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?)"),
                   {Variant(t.id), Variant(s.item), Variant(s.column), Variant(++row), Variant(s.idNum), Variant(s.sumType),
                    Variant(s.sumItem)});
    for (const ConstRow& c : t.constants)
        db.Execute(QStringLiteral("INSERT INTO T0200095 (TempID, ItemID, ConstType, YearNo, PeriodID, ColNum, ConstValue) "
                                  "VALUES (%1, %2, %3, %4, %5, %6, %7)")
                       .arg(t.id)
                       .arg(c.item)
                       .arg(c.constType)
                       .arg(c.year)
                       .arg(c.period)
                       .arg(c.column)
                       .arg(c.value));
}

} // namespace statementtest
