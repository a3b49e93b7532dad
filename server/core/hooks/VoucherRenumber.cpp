/*
 * Renumbers the vouchers of one accounting period so that within each voucher word (NumCa) the
 * numbers run from 1 without gaps, in the order asked for. Run first refuses a closed period, then
 * takes its locks, gathers the period's words and checks them all before it changes a voucher, so
 * a refused word leaves the vouchers as they were. Each word is then renumbered and its
 * next-number counter set to follow. It opens no transaction itself, so the locks hold only as
 * long as the caller's transaction does.
 */
#include "server/core/hooks/VoucherRenumber.h"

#include "server/core/DocNumFormat.h"
#include "server/core/LockRows.h"
#include "server/core/hooks/VoucherHooks.h"

#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"

#include <QDate>
#include <QList>
#include <QString>

using platform::Variant;
using platform::sql::Connection;
using platform::sql::Statement;

namespace VoucherRenumber {

namespace {

struct Word {
    int numCa = 0;
    qint64 count = 0;
    QString dateType;
    QString numFormat;
    // False when T0000030 has no row for the word; Run then refuses the period.
    bool defined = false;
};

QString TextOf(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

// The zero-padded text of a row number (column `rn`) at width w.
QString Padded(const Connection& connection, int width)
{
    // Either form turns row 7 at width 4 into 0007. PostgreSQL's lpad also cuts longer text down
    // to the width, so the width must hold the largest number.
    if (connection.BackendKind() == platform::sql::Backend::PostgreSQL)
        return QStringLiteral("lpad(CAST(R.rn AS text), %1, '0')").arg(width);
    return QStringLiteral("printf('%0") + QString::number(width) + QStringLiteral("d', R.rn)");
}

} // namespace

void Run(Connection& connection, int periodID, Order order)
{
    int year = 0;
    int no = 0;
    QDate from;
    QDate to;
    {
        Statement st = connection.Query(
            QStringLiteral("SELECT P.Year, P.No, P.PostingFrom, P.PostingTo, P.GLPost, "
                           "(SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1) FROM T0102000 AS P WHERE P.PeriodID = ?"),
            {Variant(periodID)});
        if (!st.Next())
            throw platform::DataError(QStringLiteral("指定会计期间无效。"));
        const bool posted = !st.Value(4).IsEmpty() && st.Value(4).ToBool();
        const int now = st.Value(5).IsEmpty() ? 0 : st.Value(5).ToInt();
        // A period before the current GL period counts as closed even without its own posted mark;
        // with no current period stored, now is 0 and only the mark decides.
        if (posted || periodID < now)
            throw platform::DataError(QStringLiteral("指定会计期间已经登帐，不能对记帐凭证重新编号。"));
        year = st.Value(0).ToInt();
        no = st.Value(1).ToInt();
        from = st.Value(2).ToDateTime().Date();
        to = st.Value(3).ToDateTime().Date();
    }
    // The numbering's lock on every voucher word, then the voucher lock.
    connection.Execute(QStringLiteral("UPDATE T0000030 SET NextNum = NextNum WHERE ObjType = 2101"));
    LockRows::Take(connection, LockRows::Voucher);

    QList<Word> words;
    {
        // The left join keeps words without a definition, with COUNT(D.NumCa) at 0, so that they
        // can be refused by number. Vouchers without a word are left out and keep their numbers.
        Statement st = connection.Query(
            QStringLiteral("SELECT V.NumCa, COUNT(*), MAX(D.DateType), MAX(D.NumFormat), COUNT(D.NumCa) FROM T0210100 AS V "
                           "LEFT JOIN T0000030 AS D ON D.ObjType = 2101 AND D.NumCa = V.NumCa "
                           "WHERE V.PeriodID = ? AND V.NumCa IS NOT NULL GROUP BY V.NumCa ORDER BY V.NumCa"),
            {Variant(periodID)});
        while (st.Next()) {
            Word w;
            w.numCa = st.Value(0).ToInt();
            w.count = st.Value(1).ToInt64();
            w.dateType = TextOf(st.Value(2)).toUpper();
            w.numFormat = TextOf(st.Value(3));
            w.defined = st.Value(4).ToInt64() > 0;
            words.append(w);
        }
    }
    // True when the period is exactly one month: from 1 April, 1 May less a day gives 30 April.
    // Only then does a monthly counter cover the same vouchers as the period.
    const bool calendarMonth = from.isValid() && from.day() == 1 && to == from.addMonths(1).addDays(-1);
    for (const Word& w : words) {
        if (!w.defined)
            throw platform::DataError(QStringLiteral("没有对象类型为2101序号为%1的定义").arg(w.numCa));
        if (w.dateType != u"P" && !(w.dateType == u"M" && calendarMonth))
            throw platform::DataError(
                QStringLiteral("凭证字（序号%1）的编号不按会计期间计数，重排后的凭证号会与以后产生的凭证号重复，不能重排。")
                    .arg(w.numCa));
    }

    const QString orderBy = order == Order::ByNumber ? QStringLiteral("DocNum, DocIndex, DocEntry")
                                                     : QStringLiteral("DocDate, DocIndex, DocEntry");
    for (const Word& w : words) {
        int width = DocNumFormat::NumberWidth(w.numFormat);
        // 12000 vouchers under a four-digit format need width 5.
        const int digits = int(QString::number(w.count).size());
        if (digits > width)
            width = digits;
        const QString number = Padded(connection, width);
        // One arg call fills in both texts, so the %0 of the printf form is not taken for a
        // placeholder. A word without text leaves NumDesc as it was.
        connection.Execute(
            QStringLiteral("UPDATE T0210100 SET DocNum = %1, HandWrtten = ?, "
                           "NumDesc = COALESCE(W.NumDesc, T0210100.NumDesc), "
                           "DocSNum = COALESCE(W.NumDesc, T0210100.NumDesc, '') || '-' || %1 "
                           "FROM (SELECT DocEntry, ROW_NUMBER() OVER (ORDER BY %2) AS rn FROM T0210100 "
                           "WHERE PeriodID = ? AND NumCa = ?) AS R LEFT JOIN T0000030 AS W ON W.ObjType = 2101 AND W.NumCa = ? "
                           "WHERE T0210100.DocEntry = R.DocEntry")
                .arg(number, orderBy),
            {Variant(false), Variant(periodID), Variant(w.numCa), Variant(w.numCa)});
        const QString bucket = w.dateType == u"P" ? DocNumFormat::PeriodBucket(year, no) : DocNumFormat::MonthBucket(from);
        // After 12 vouchers the next number is 13. A bucket without a counter row is not given one
        // here.
        connection.Execute(
            QStringLiteral("UPDATE T0000031 SET NextNum = ? WHERE ObjType = 2101 AND NumCa = ? AND DateStr = ?"),
            {Variant(w.count + 1), Variant(w.numCa), Variant(bucket)});
    }
    // The index runs across all words of the period and by date, whichever order the numbers took.
    // It comes last because the numbering above breaks ties by the old DocIndex.
    if (VoucherHooks::PeriodIndexOption(connection))
        connection.Execute(QStringLiteral("UPDATE T0210100 SET DocIndex = R.rn FROM (SELECT DocEntry, ROW_NUMBER() OVER "
                                          "(ORDER BY DocDate, DocIndex, DocEntry) AS rn FROM T0210100 WHERE PeriodID = ?) "
                                          "AS R WHERE T0210100.DocEntry = R.DocEntry"),
                           {Variant(periodID)});
}

} // namespace VoucherRenumber
