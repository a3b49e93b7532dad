// The cost carry-forward's routines, put into the routine registry when
// the server core is loaded:
//
//   P0105920 @BeginDate, @EndDate, @Kinds   the account assignment of the
//            movement lines (server/routines/StockCarryForward.h); dates
//            'yyyy-MM-dd', kinds the ticked document kinds 1 … 9 ('1,4,9')
//   P0105923 @PeriodID, @PostingFrom, @PostingTo   opens the voucher run
//            in the caller's transaction: locks, due period, its post id
//   P0105924 @PostID, then @JrnlID, @ObjType, @DocEntries of each voucher
//            marks the headers each voucher (or zero group, -1) took
//   P0105921 @PostID   the run's back-links into the source documents
//            (VoucherHooks::LinkPostingRun, the inverse of the posting-run
//            release P0105922)
//
// Only a session with the full right on the carry-forward (object type
// 3496) runs them; they work in the caller's transaction (the assignment
// runs before the voucher run's, the completion inside it, so the run's
// vouchers, header marks and back-links commit or roll back together).

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/hooks/VoucherHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/StockCarryForward.h"
#include "server/routines/StockPeriodEnd.h"
#include "server/routines/StockPeriodEndParts.h"

#include "ledger/rules/LockRows.h"
#include "platform/sql/Connection.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>

namespace {

void CheckRight()
{
    if (DocumentHooks::SessionLevel(StockCarryForward::ObjectType) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
}

// The voucher run's opening (P0105923), first in the caller's transaction
// (refused outside one): the period-end lock (the statement of glbalance's LockStatement,
// the costing's and the ledger runs' lock), then the voucher lock row
// (LockRows::Voucher, which every posting run's PostID take and every
// DocIndex take hold), in that order; then the due period is read again
// and a period that is not it, or dates that are not its first and last
// day, are refused with "显示会计期间不可进行存货核算。". Under the locks
// the run's post id, the largest T0101058.PostID + 1, is the caller's
// until it commits; it is returned.
int OpenRun(platform::sql::Connection& connection, int periodID, const QDate& from, const QDate& to)
{
    if (!connection.InTransaction())
        throw platform::DataError(QStringLiteral("期末成本结转凭证必须在服务器事务中制作。"));
    StockPeriodEnd::parts::TakePeriodEndLock(connection);
    LockRows::Take(connection, LockRows::Voucher);
    using namespace StockPeriodEnd::parts;
    const Options options = ReadOptions(connection);
    const int dueID = DuePeriodID(connection, options);
    const std::optional<Period> period = ReadPeriod(connection, periodID);
    if (options.glStart == 0 || dueID == 0 || periodID != dueID || !period || !SameDates(*period, from, to))
        throw platform::DataError(StockPeriodEnd::CostingRefusal());
    const platform::Variant last = connection.QueryValue(QStringLiteral("SELECT MAX(PostID) FROM T0101058"));
    return (last.IsEmpty() ? 0 : last.ToInt()) + 1;
}

QString MarkRefusal()
{
    return QStringLiteral("收发存单据已被其他期末成本结转处理，请重新执行期末成本结转。");
}

// One voucher's marks (P0105924 takes one or more): the headers of objType
// named by entries get PostID postID, JrnlID jrnlID (-1 for a group that
// gave no voucher, else a stored voucher) and PostTag 1.
struct VoucherMarks {
    int jrnlID = 0;
    int objType = 0;
    QList<int> entries;
};

// The marks of a run's vouchers, in one UPDATE per document type (the
// voucher id chosen by the header): each named header still uncarried
// (PostTag 0) is marked. It refuses the whole run as marking the vouchers
// one after another would, with the text of the first voucher that fails:
// a voucher that is not stored, or fewer rows changed than headers named
// (another run marked one, one is gone, or two vouchers name one header).
void MarkHeaders(platform::sql::Connection& connection, int postID, const QList<VoucherMarks>& marks)
{
    // The first voucher that is not stored; the marks before it are made.
    qsizetype missing = marks.size();
    {
        QSet<int> vouchers;
        for (const VoucherMarks& m : marks)
            if (m.jrnlID != -1)
                vouchers.insert(m.jrnlID);
        if (!vouchers.isEmpty()) {
            QStringList ids;
            for (int id : vouchers)
                ids << QString::number(id);
            QSet<int> stored;
            platform::sql::Statement st = connection.Query(
                QStringLiteral("SELECT DocEntry FROM T0210100 WHERE DocEntry IN (%1)").arg(ids.join(u',')));
            while (st.Next())
                stored.insert(st.Value(0).ToInt());
            for (qsizetype i = 0; i < marks.size() && missing == marks.size(); ++i)
                if (marks[i].jrnlID != -1 && !stored.contains(marks[i].jrnlID))
                    missing = i;
        }
    }
    // The headers by type: entry → (the voucher naming it, its id).
    std::map<int, std::map<int, std::pair<qsizetype, int>>> byType;
    qint64 named = 0;
    bool twice = false;
    for (qsizetype i = 0; i < missing; ++i) {
        std::map<int, std::pair<qsizetype, int>>& headers = byType[marks[i].objType];
        for (int e : marks[i].entries) {
            const auto [at, added] = headers.emplace(e, std::pair{i, marks[i].jrnlID});
            if (added)
                ++named;
            else if (at->second.first != i)
                twice = true;   // the later voucher would find it marked
        }
    }
    qint64 changed = 0;
    for (const auto& [objType, headers] : byType) {
        if (headers.empty())
            continue;
        const int firstVoucher = headers.begin()->second.second;
        const bool oneVoucher = std::all_of(headers.begin(), headers.end(),
                                            [&](const auto& h) { return h.second.second == firstVoucher; });
        QStringList ids, cases;
        for (const auto& [entry, voucher] : headers) {
            ids << QString::number(entry);
            if (!oneVoucher)
                cases << QStringLiteral("WHEN %1 THEN %2").arg(entry).arg(voucher.second);
        }
        const QString jrnl = oneVoucher ? QString::number(firstVoucher)
                                        : QStringLiteral("CASE DocEntry ") + cases.join(u' ') + QStringLiteral(" END");
        changed += connection.Execute(QStringLiteral("UPDATE T0101058 SET PostID = ?, JrnlID = %1, PostTag = 1 WHERE "
                                                     "ObjType = ? AND PostTag = 0 AND DocEntry IN (%2)")
                                          .arg(jrnl, ids.join(u',')),
                                      {platform::Variant(postID), platform::Variant(objType)});
    }
    if (twice || changed != named)
        throw platform::DataError(MarkRefusal());
    if (missing < marks.size())
        throw platform::DataError(QStringLiteral("凭证 %1 不存在，不能标记收发存单据。").arg(marks[missing].jrnlID));
}

platform::sql::RoutineResult AssignAccounts(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    CheckRight();
    const auto text = [&](int i) { return params.size() > i ? params[i].value.ToString().trimmed() : QString(); };
    const QDate from = StockPeriodEnd::DateArgument(text(0));
    const QDate to = StockPeriodEnd::DateArgument(text(1));
    QList<int> kinds;
    bool ok = from.isValid() && to.isValid();
    for (const QString& part : text(2).split(u',', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const int kind = part.trimmed().toInt(&isNumber);
        ok = ok && isNumber && kind >= 1 && kind <= 9;
        kinds.append(kind);
    }
    if (!ok)
        throw platform::SqlError(QStringLiteral("Procedure or function 'P0105920' expects @BeginDate and @EndDate "
                                                "('yyyy-MM-dd') and @Kinds, document kinds 1 to 9 ('1,4,9')."));
    StockCarryForward::AssignAccounts(connection, from, to, kinds);
    return {};
}

platform::sql::RoutineResult CompleteRun(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    CheckRight();
    bool ok = false;
    const int postID = params.isEmpty() || params.front().value.IsEmpty()
                           ? 0
                           : params.front().value.ToString().trimmed().toInt(&ok);
    if (!ok || postID <= 0)
        throw platform::SqlError(
            QStringLiteral("Procedure or function 'P0105921' expects parameter '@PostID', a run number above 0."));
    VoucherHooks::LinkPostingRun(connection, postID);
    return {};
}

platform::sql::RoutineResult BeginRun(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    CheckRight();
    const auto text = [&](int i) { return params.size() > i ? params[i].value.ToString().trimmed() : QString(); };
    bool ok = false;
    const int periodID = text(0).toInt(&ok);
    const QDate from = StockPeriodEnd::DateArgument(text(1));
    const QDate to = StockPeriodEnd::DateArgument(text(2));
    if (!ok || !from.isValid() || !to.isValid())
        throw platform::SqlError(QStringLiteral("Procedure or function 'P0105923' expects @PeriodID, @PostingFrom and "
                                                "@PostingTo ('yyyy-MM-dd')."));
    platform::sql::RoutineResult result;
    platform::sql::ResultColumn column;
    column.name = QStringLiteral("PostID");
    column.type = platform::FieldType::Integer;
    result.columns.append(column);
    result.rows.push_back({platform::Variant(OpenRun(connection, periodID, from, to))});
    return result;
}

// P0105924 @PostID, then @JrnlID, @ObjType, @DocEntries for each voucher
// (one or more).
platform::sql::RoutineResult Mark(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    CheckRight();
    const auto number = [&](int i, bool& ok) {
        return params.size() > i ? params[i].value.ToString().trimmed().toInt(&ok) : (ok = false, 0);
    };
    bool ok = false;
    const int postID = number(0, ok);
    ok = ok && postID > 0 && params.size() >= 4 && (params.size() - 1) % 3 == 0;
    QList<VoucherMarks> marks;
    for (int at = 1; ok && at + 2 < params.size(); at += 3) {
        bool okJrnl = false, okType = false;
        VoucherMarks m;
        m.jrnlID = number(at, okJrnl);
        m.objType = number(at + 1, okType);
        ok = okJrnl && okType && (m.jrnlID == -1 || m.jrnlID > 0);
        for (const QString& part : params[at + 2].value.ToString().split(u',', Qt::SkipEmptyParts)) {
            bool isNumber = false;
            m.entries.append(part.trimmed().toInt(&isNumber));
            ok = ok && isNumber;
        }
        ok = ok && !m.entries.isEmpty();
        marks.append(std::move(m));
    }
    if (!ok)
        throw platform::SqlError(QStringLiteral("Procedure or function 'P0105924' expects @PostID, then @JrnlID (a "
                                                "voucher or -1), @ObjType and @DocEntries ('10,11') of each voucher."));
    MarkHeaders(connection, postID, marks);
    return {};
}

[[maybe_unused]] const bool registered = [] {
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105920"), AssignAccounts);
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105921"), CompleteRun);
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105923"), BeginRun);
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105924"), Mark);
    return true;
}();

} // namespace
