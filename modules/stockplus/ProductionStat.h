#pragma once
// The production statistics engine: one grouped report over production
// lines, two sets of values (StatKind): the material usage report
// TInvYLTJBForm (production issues, 3592, #TInvYLTJB) and the output report
// TInvCLTJBForm (production receipts, 3591, #TInvCLTJB). The whole grouping
// runs on the server in one batch (GroupBatch) that fills the session table
// #TInv…; the report's provider then reads it.
//
// The batch, in order:
//   1. the source table dropped; the empty result table made again from the
//      line and header tables (InitText, "WHERE -1=1" fixes the columns) and
//      its columns made nullable with their types (AlterText): text
//      nvarchar(size), small integer, integer, bit; amounts numeric(19, 2),
//      every other number (quantities, factors, average price, share)
//      numeric(19, 6), so sums of 0.125 stay exact and the share keeps its 4
//      decimals;
//   2. the source #TInv…Source: SELECT * from the source provider entered as
//      the right map's token "(#QX_…#)", so its read check and access
//      filter apply, under the form's WHERE text, with UMRate and DocQuarter
//      added;
//   3. every quantity converted into the item's stock unit and every pack
//      quantity into its pack unit CuxUM (dbo.ConvertUM; items with dynamic
//      units keep pack rate 1); the quarter from the month; blank
//      properties "-";
//   4. per level i = 1..L: title rows (-i, i < L, titles chosen), sum rows
//      (i < L with subtotals chosen: DataType i; i = L: 0), grouped by the
//      keys of levels 1..i;
//   5. codes appended to ItemCode (" - " code per level, months two digits),
//      names filled from the master tables; "Z" after subtotal keys; the
//      total row (1000, "ZZZZZZZZ-") when the table has rows; ValuePercent
//      (share of the total amount, 4 decimals) and AvgPrice (amount per
//      unit, 2 decimals) where the amount is not zero;
//   6. labels: the name column of level i reads "小计" on the subtotals of
//      level i - 1, the name column of level 1 "累计" on the total (0 and -1
//      in the numeric columns of the date and document-type levels);
//   7. zero sums emptied.
// The document-type level ObjType appends " - " and the type to ItemCode and
// is labelled like the date levels. A property level appends its value on
// every row that carries it.

#include "platform/data/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class ClientDataSet;
}

namespace stockplus {

struct StatKind {
    const char* objectName;   // "InvYLTJBForm"
    const char* caption;      // "生产用料统计表"
    const char* title;        // "生产用料统计"
    int objType;              // 3592
    const char* table;        // "TInvYLTJB" (the session table without '#')
    const char* provider;     // "QX_InvYLTJB"
    const char* source;       // "QX_INVInnerLineUseList"
    const char* lineTable;    // "T0352620"
    const char* headerTable;  // "T0352600"
    const char* showCaption;  // "出库明细"
    const char* showHint;     // "显示出库明细"
};

// Production issues (3526) and production receipts (3517).
extern const StatKind UsageStat;
extern const StatKind OutputStat;

// A field of the empty result table (cdsSource).
struct StatField {
    QString name;
    platform::FieldType type = platform::FieldType::Unknown;
    int size = 0;
};
QList<StatField> FieldsOf(const platform::ClientDataSet& data);

// The level keys and name column of a grouping code.
struct LevelKeys {
    QString keys;   // "FTCode, WHCode"
    QString name;   // "WHName"
    bool numeric;   // DocYear, DocMonth, DocQuarter, ObjType: labels 0 and -1
};
LevelKeys KeysOf(const QString& code);

// cmClearTable: the source and result tables dropped.
QString ClearText(const StatKind& kind);
// cmInit: the empty result table.
QString InitText(const StatKind& kind);
// InitText led by the report's declaration "-- rights: <objType>" (the
// batch run at prepare).
QString DeclaredInitText(const StatKind& kind);
// cmExecSQL: InitText and the column alterations of the fields.
QString AlterText(const StatKind& kind, const QList<StatField>& fields);
// The summed columns: float, currency and decimal fields but ValuePercent,
// AvgPrice and AvgPriceFC.
QStringList SummedColumns(const QList<StatField>& fields);

struct StatRun {
    QStringList levels;    // TypeCodes, level 1 first (at least one)
    bool titles = false;   // ckTitleVisible
    bool sums = false;     // ckSumVisible
    QString whereText;     // "WHERE …" (TChildBrowseForm::GetWhereText)
};
// The whole batch, led by its declaration "-- rights: <objType>".
QString GroupBatch(const StatKind& kind, const QList<StatField>& fields, const StatRun& run);

} // namespace stockplus
