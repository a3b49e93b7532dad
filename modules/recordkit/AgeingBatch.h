#pragma once
// The main batch of the ageing summary and detail (TAgeingReportForm), as
// a function of the report's names, the bucket fragments and the source
// condition, so that the forms, the tests and the bench send the same text.
//
// Summary: party rows (one per party, its documents' sums), the totals of
// the positive (AZ) and negative (BZ) parties and their share rows (AZZ,
// BZZ, shares filled by the form), parties netting to zero removed, codes
// and names from the party file, zero amounts NULL.
// Detail: subtotal rows per party (DataType 5), totals and shares of group A
// (subtotal >= 0, total over the positive ones) and B (< 0) when the group
// has parties, title rows (0), document rows (6) keyed under their party's
// title, then titles and subtotals kept or deleted by the boxes.
// Keys: ReportTable::GroupKeySql with the marks "0" (title), "1" (the
// documents) and "2" (subtotal) in the detail and "" in the summary.

#include "modules/recordkit/AgeingBuckets.h"
#include "modules/recordkit/RecordParty.h"

#include <QString>

namespace recordkit {

struct AgeingBatchSpec {
    const PartySide* party = nullptr;
    int objType = 0;
    bool detail = false;
    QString table;           // "#TPurGeneralDays"
    QString shapeTable;      // "T0330300"
    QString sourceProvider;  // "QX_PurDaysSource": read through its token
    QString condition;       // the WHERE text over the source's rows (SourceCondition)
    bool titles = false;     // detail: keep the title rows
    bool subtotals = false;  // detail: keep the subtotal rows
};

QString AgeingBatch(const AgeingBatchSpec& spec, const BucketSql& buckets);

// The condition over the source's rows: "WHERE DocDate <= '<cutoff>' AND
// ISNULL(DocBalance,0) <> 0", the currency unless "ALLCUR", the code range
// (both: inclusive; one: that code), and unless allStates only approved
// and closed documents. Texts as quoted literals, quotes doubled.
QString AgeingCondition(const PartySide& party, const QDate& cutoff, const QString& currency, const QString& start,
                        const QString& end, bool allStates);

} // namespace recordkit
