// The server side of the current-account write-off on both backends: the
// line list QX_FinGLComeGoCheck, the openings QX_FINGLItemBalanceInit and
// the history QX_FinGLComeGoHistory written in one transaction as the
// write-off form does, the old-value compare that lets only one of two
// sessions clear a line or an opening, the undo P0210191 by date, by
// write-off and from the voucher deletion, and its rights. After every
// step the three invariants hold: per write-off the foreign debit and
// credit history amounts are equal, a line's ItBalance and an opening's
// CheckValue are the sums of their history rows, ComeAndGoTag is set
// exactly on lines cleared in full.

#include "ledger/VoucherDeleteSql.h"
#include "server/routines/tests/RoutinesFixture.h"
#include "testing/ComeGoMusts.h"

#include <thread>

using namespace tallytest;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

// Payables 2202 (AcctID 9001, kept by supplier "S:Y"), suppliers 7 and 8.
// Vouchers (line 1 each on 2202, RMB, debit D / credit C):
//   1 posted  S7 D 100        2 posted S7 C 100     3 draft S7 C 30
//   4 cancelled S7 D 50       5 draft  S7 D 130     6 posted S8 D 100
// Opening of supplier 7 at the start period: credit 100 (InitID read back).
// The first write-off clears 1 against 2 (2026-02-01), the second the
// opening and 3 against 5 (2026-03-01).
class ComeGoWriteOff : public RoutinesFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        Run({
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, DC, AcctType, LevelCode, ComeAndGoCheck, ACItemFormat) "
            "VALUES (9001, '2202', '应付账款', 'C', 2, '2.2202.', 1, 'S:Y')",
            "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (7, 'S07', '甲供应商'), (8, 'S08', '乙供应商')",
            // The administrators' full right on the write-off (system data
            // of the plug-in in a real set).
            "INSERT INTO T0010021 (UserGroup, ObjType, RightValue) SELECT DISTINCT U.UserGroup, 2041, 1 FROM T0010010 U "
            "WHERE U.UserName = 'Administrator' AND NOT EXISTS (SELECT 1 FROM T0010021 R WHERE R.UserGroup = U.UserGroup "
            "AND R.ObjType = 2041)"});
        Voucher(1, "AC", true, 7, "100", "");
        Voucher(2, "AC", true, 7, "", "100");
        Voucher(3, "CG", false, 7, "", "30");
        Voucher(4, "CA", false, 7, "50", "");
        Voucher(5, "CG", false, 7, "130", "");
        Voucher(6, "AC", true, 8, "100", "");
        Run({
            "INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitDC, InitBalance, InitBalanceFC) "
            "VALUES (1, 9001, 0, 'RMB', 7, 'C', 100, 100)"});
        initID = Set().Value(QStringLiteral("SELECT InitID FROM T0211018 WHERE AcctID = 9001")).ToInt();
    }
    void Voucher(int entry, const char* status, bool posted, int supplier, const char* debit, const char* credit)
    {
        Set().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, DocSNum, PeriodID, DocDate, "
                                     "TaxDate, DocStatus, DueTag, AutoTag) VALUES (?, 2101, 1, ?, ?, 1, '2026-01-05', "
                                     "'2026-01-05', ?, ?, 'N')"),
                      {Variant(entry), Variant(QString::number(entry)), Variant(QStringLiteral("记-%1").arg(entry)),
                       Variant(QLatin1String(status)), Variant(posted)});
        const auto amount = [](const char* v) { return *v ? Variant(QByteArray(v).toDouble()) : Variant::Null(); };
        Set().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItCur, ItDebit, ItCredit, "
                                     "ItDebitFC, ItCreditFC, SupplierID) VALUES (?, 1, 1, 9001, 'RMB', ?, ?, ?, ?, ?)"),
                      {Variant(entry), amount(debit), amount(credit), amount(debit), amount(credit), Variant(supplier)});
    }

    // What the write-off form holds between its load and its write-off.
    struct Lists {
        platform::ClientDataSet lines, openings, history;
    };
    // The form's load: supplier `supplier`'s open lines of 2202 up to
    // period 1, unposted included, and its openings.
    static void Load(ServerConnection& c, Lists& l, int supplier)
    {
        OpenOn(l.lines, c, QStringLiteral("QX_FinGLComeGoCheck"),
               QStringLiteral("WHERE AcctComeAndGoCheck = 1 AND PeriodID <= 1 AND ItCur = 'RMB' AND "
                              "ISNULL(ComeAndGoTag,0) = 0 AND AcctType = '2' AND AcctLevelCode Like '2.2202.%' AND "
                              "ISNULL(SupplierID,0) = %1 ORDER BY DocTaxDate, DocSNum, ItNum")
                   .arg(supplier));
        OpenOn(l.openings, c, QStringLiteral("QX_FINGLItemBalanceInit"),
               QStringLiteral("WHERE PeriodID = 1 AND CurrCode = 'RMB' AND AcctID = 9001 AND ISNULL(SupplierID,0) = %1")
                   .arg(supplier));
        OpenOn(l.history, c, QStringLiteral("QX_FinGLComeGoHistory"), QStringLiteral("WHERE -1=1"));
    }
    static QString Text(platform::ClientDataSet& ds, const char* field)
    {
        const Variant v = ds.FieldByName(QLatin1String(field)).Value();
        return v.IsEmpty() ? QString() : v.ToString();
    }
    static double Amount(platform::ClientDataSet& ds, const char* field)
    {
        const Variant v = ds.FieldByName(QLatin1String(field)).Value();
        return v.IsEmpty() ? 0.0 : v.ToDouble();
    }
    static void History(Lists& l, int docEntry, int docIt, bool debit, double local, double foreign, const char* date)
    {
        l.history.Append();
        l.history.FieldByName(QStringLiteral("ComeAndGoCheckID")).SetAsInteger(-1);
        l.history.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
        l.history.FieldByName(QStringLiteral("DocIt")).SetAsInteger(docIt);
        l.history.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("RMB"));
        l.history.FieldByName(QStringLiteral("MakerID")).SetAsString(QStringLiteral("u-admin"));
        l.history.FieldByName(QStringLiteral("MakeDate")).SetAsString(QLatin1String(date));
        l.history.FieldByName(QLatin1String(debit ? "ItDebit" : "ItCredit")).SetAsFloat(local);
        l.history.FieldByName(QLatin1String(debit ? "ItDebitFC" : "ItCreditFC")).SetAsFloat(foreign);
        l.history.FieldByName(QStringLiteral("ItBalance")).SetAsFloat(local);
        l.history.FieldByName(QStringLiteral("ItBalanceFC")).SetAsFloat(foreign);
        l.history.Post();
    }
    // The form's write-off of the listed lines whose voucher is in
    // `entries` (with the opening's remainder when `opening`), made on
    // `date`: the failure text, empty when it committed.
    static QString WriteOff(ServerConnection& c, Lists& l, const QList<int>& entries, bool opening, const char* date)
    {
        if (opening)
            for (l.openings.First(); !l.openings.Eof(); l.openings.Next()) {
                const bool debit = Text(l.openings, "InitDC") == u"D";
                History(l, -1, l.openings.FieldByName(QStringLiteral("InitID")).AsInteger(), debit,
                        Amount(l.openings, "InitBalance") - Amount(l.openings, "CheckValue"),
                        Amount(l.openings, "InitBalanceFC") - Amount(l.openings, "CheckValueFC"), date);
                l.openings.Edit();
                l.openings.FieldByName(QStringLiteral("CheckValue")).SetAsFloat(Amount(l.openings, "InitBalance"));
                l.openings.FieldByName(QStringLiteral("CheckValueFC")).SetAsFloat(Amount(l.openings, "InitBalanceFC"));
                l.openings.Post();
            }
        for (l.lines.First(); !l.lines.Eof(); l.lines.Next()) {
            if (!entries.contains(l.lines.FieldByName(QStringLiteral("DocEntry")).AsInteger()))
                continue;
            const bool debit = Amount(l.lines, "ItDebit") != 0;
            const double local = Amount(l.lines, debit ? "ItDebit" : "ItCredit");
            const double foreign = Amount(l.lines, debit ? "ItDebitFC" : "ItCreditFC");
            History(l, l.lines.FieldByName(QStringLiteral("DocEntry")).AsInteger(),
                    l.lines.FieldByName(QStringLiteral("DocIt")).AsInteger(), debit, local - Amount(l.lines, "ItBalance"),
                    foreign - Amount(l.lines, "ItBalanceFC"), date);
            l.lines.Edit();
            l.lines.FieldByName(QStringLiteral("ItBalance")).SetAsFloat(local);
            l.lines.FieldByName(QStringLiteral("ItBalanceFC")).SetAsFloat(foreign);
            l.lines.FieldByName(QStringLiteral("ComeAndGoTag")).SetAsBoolean(true);
            l.lines.Post();
        }
        c.Call(QStringLiteral("BeginTrans"));
        try {
            const int id = c.Call(QStringLiteral("GetEntityID"), {Variant(QStringLiteral("T0210191")), Variant(1)}).ToInt();
            const int rows = l.history.RecordCount();
            const int first =
                c.Call(QStringLiteral("GetEntityIDs"), {Variant(QStringLiteral("T0210191Record")), Variant(rows)}).ToInt();
            if (id <= 0 || first <= 0)
                throw platform::DataError(LastError(c));
            if (l.lines.ApplyUpdates(0) != 0)
                throw platform::DataError(LastError(c));
            if (opening && l.openings.ApplyUpdates(0) != 0)
                throw platform::DataError(LastError(c));
            int n = 0;
            for (l.history.First(); !l.history.Eof(); l.history.Next()) {
                l.history.Edit();
                l.history.FieldByName(QStringLiteral("ComeAndGoCheckID")).SetAsInteger(id);
                l.history.FieldByName(QStringLiteral("RecordID")).SetAsInteger(first + n++);
                l.history.Post();
            }
            if (l.history.ApplyUpdates(0) != 0)
                throw platform::DataError(LastError(c));
            c.Call(QStringLiteral("CommitTrans"));
            return QString();
        } catch (const std::exception& e) {
            c.Call(QStringLiteral("RollbackTrans"));
            return QString::fromUtf8(e.what()).isEmpty() ? QStringLiteral("failed") : QString::fromUtf8(e.what());
        }
    }
    // The undo batch the form's dialog sends; the server's last error.
    static QString Undo(ServerConnection& c, const QString& exec)
    {
        try {
            c.Call(QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("-- rights: 2041\n") + exec)});
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return LastError(c);
    }

    // "entry:ItBalance/ItBalanceFC/ComeAndGoTag" of every line of 2202, and
    // the opening's "CheckValue/CheckValueFC".
    QString State()
    {
        QStringList out;
        for (const QList<Variant>& r : Set().Rows(QStringLiteral(
                 "SELECT DocEntry, ItBalance, ItBalanceFC, ComeAndGoTag FROM T0210120 WHERE ItAcctID = 9001 ORDER BY DocEntry")))
            out << QStringLiteral("%1:%2/%3/%4")
                       .arg(r[0].ToString(), Num(r[1]), Num(r[2]), r[3].IsEmpty() ? QStringLiteral("0") : QString::number(r[3].ToInt()));
        const QList<Variant> o =
            Set().Rows(QStringLiteral("SELECT CheckValue, CheckValueFC FROM T0211018 WHERE InitID = ?"), {Variant(initID)}).value(0);
        out << QStringLiteral("init:%1/%2").arg(Num(o.value(0)), Num(o.value(1)));
        return out.join(u' ');
    }
    static QString Num(const Variant& v)
    {
        return v.IsEmpty() ? QStringLiteral("0") : QString::number(v.ToDouble(), 'f', 2);
    }
    // The three invariants over the whole set; empty when they hold.
    QString Broken() { return ComeGoMustsBroken(Set()); }

    int HistoryRows() { return Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210191")).ToInt(); }

    // Both write-offs of the comment above, each on a fresh load.
    void WriteOffBoth(ServerConnection& c)
    {
        Lists first, second;
        Load(c, first, 7);
        ASSERT_EQ(WriteOff(c, first, {1, 2}, false, "2026-02-01"), QString());
        Load(c, second, 7);
        ASSERT_EQ(WriteOff(c, second, {3, 5}, true, "2026-03-01"), QString());
    }

    int initID = 0;
    static inline const QString Open = QStringLiteral("1:0/0/0 2:0/0/0 3:0/0/0 4:0/0/0 5:0/0/0 6:0/0/0 init:0/0");
    static inline const QString AfterFirst =
        QStringLiteral("1:100.00/100.00/1 2:100.00/100.00/1 3:0/0/0 4:0/0/0 5:0/0/0 6:0/0/0 init:0/0");
    static inline const QString AfterBoth = QStringLiteral(
        "1:100.00/100.00/1 2:100.00/100.00/1 3:30.00/30.00/1 4:0/0/0 5:130.00/130.00/1 6:0/0/0 init:100.00/100.00");
};

// The list: supplier 7's lines of every voucher but the cancelled one, with
// the columns the form reads; the opening with its cleared amounts.
TEST_P(ComeGoWriteOff, ListsTheOpenLinesOfOneItemWithoutCancelledVouchers)
{
    auto c = Session();
    Lists l;
    Load(*c, l, 7);
    QStringList entries;
    for (l.lines.First(); !l.lines.Eof(); l.lines.Next())
        entries << Text(l.lines, "DocEntry");
    EXPECT_EQ(entries.join(u','), QStringLiteral("1,2,3,5"));
    EXPECT_EQ(Missing(l.lines, QStringLiteral(
                                   "RowID,DocTaxDate,DocSNum,ItNum,ItExplanation,ItDebit,ItDebitFC,ItCredit,ItCreditFC,Price,"
                                   "Qty,ComeAndGoTag,UMCode,UMName,RefInfo1,RefInfo2,ItDesc,DeciDigit,FormatStr,ItBalance,"
                                   "ItBalanceFC,AutoTag,ObjType,DocEntry,DocIt,ItCur,BaseType,BaseEntry,SupplierID,CustomerID,"
                                   "DeptID,EmpID,WHCode,PartID,OGCode,SOCode,POCode,Project")),
              QString());
    l.lines.First();
    EXPECT_EQ(Text(l.lines, "RowID"), QStringLiteral("1.1"));
    EXPECT_EQ(Text(l.lines, "DocSNum"), QStringLiteral("记-1"));
    EXPECT_EQ(l.openings.RecordCount(), 1);
    EXPECT_EQ(Missing(l.openings, QStringLiteral("InitID,InitDC,InitBalance,InitBalanceFC,CheckValue,CheckValueFC")), QString());
}

// Two write-offs: lines only, then the opening with two lines; each
// history row under its write-off's id, the opening's named by -1/InitID.
TEST_P(ComeGoWriteOff, WriteOffStoresLinesOpeningAndHistoryUnderOneID)
{
    auto c = Session();
    WriteOffBoth(*c);
    EXPECT_EQ(State(), AfterBoth);
    EXPECT_EQ(Broken(), QString());
    const QList<QList<Variant>> ids = Set().Rows(QStringLiteral(
        "SELECT ComeAndGoCheckID, COUNT(*), MIN(DocEntry) FROM T0210191 GROUP BY ComeAndGoCheckID ORDER BY ComeAndGoCheckID"));
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0][1].ToInt(), 2);
    EXPECT_EQ(ids[1][1].ToInt(), 3);
    EXPECT_EQ(ids[1][2].ToInt(), -1);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT DocIt FROM T0210191 WHERE DocEntry = -1")).ToInt(), initID);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT ItCredit FROM T0210191 WHERE DocEntry = -1")).ToDouble(), 100.0);
    // Cleared lines leave the open list.
    Lists again;
    Load(*c, again, 7);
    EXPECT_EQ(again.lines.RecordCount(), 0);
}

// Nothing locks the listed lines: of two sessions that loaded the same
// lines (or opening) the second write-off fails whole, leaving the first's.
TEST_P(ComeGoWriteOff, OfTwoSessionsClearingOneLineOrOpeningOnlyOneSucceeds)
{
    struct Case {
        const char* name;
        QList<int> entries;
        bool opening;
        QString after;
        int rows;
    };
    const Case cases[] = {
        {"line", {1, 2}, false, AfterFirst, 2},
        {"opening", {}, true, QStringLiteral("1:0/0/0 2:0/0/0 3:0/0/0 4:0/0/0 5:0/0/0 6:0/0/0 init:100.00/100.00"), 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Run({"DELETE FROM T0210191", "UPDATE T0210120 SET ItBalance = NULL, ItBalanceFC = NULL, ComeAndGoTag = 0",
             "UPDATE T0211018 SET CheckValue = NULL, CheckValueFC = NULL"});
        auto a = Session();
        auto b = Session();
        Lists la, lb;
        Load(*a, la, 7);
        Load(*b, lb, 7);
        EXPECT_EQ(WriteOff(*a, la, k.entries, k.opening, "2026-02-01"), QString());
        EXPECT_NE(WriteOff(*b, lb, k.entries, k.opening, "2026-02-02"), QString());
        EXPECT_EQ(State(), k.after);
        EXPECT_EQ(HistoryRows(), k.rows);
    }
}

// The line list writes the write-off fields only: an edit of a posted
// voucher line's amount or text through it changes nothing stored, and
// neither list adds or removes a voucher line or an opening.
TEST_P(ComeGoWriteOff, ListsNeverChangeVoucherContentOrAddOrRemoveRows)
{
    auto c = Session();
    Change(*c, QStringLiteral("QX_FinGLComeGoCheck"), QStringLiteral("WHERE DocEntry = 1"), [](platform::ClientDataSet& ds) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("ItDebit")).SetAsFloat(1);
        ds.FieldByName(QStringLiteral("ItDebitFC")).SetAsFloat(1);
        ds.FieldByName(QStringLiteral("ItExplanation")).SetAsString(QStringLiteral("改"));
        ds.Post();
    });
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT ItDebit FROM T0210120 WHERE DocEntry = 1")).ToDouble(), 100.0);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT ItDebitFC FROM T0210120 WHERE DocEntry = 1")).ToDouble(), 100.0);
    EXPECT_TRUE(Set().Value(QStringLiteral("SELECT ItExplanation FROM T0210120 WHERE DocEntry = 1")).IsEmpty());

    const auto remove = [](platform::ClientDataSet& ds) { ds.Delete(); };
    const auto add = [](platform::ClientDataSet& ds) {
        ds.Append();
        ds.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(1);
        ds.FieldByName(QStringLiteral("DocIt")).SetAsInteger(9);
        ds.FieldByName(QStringLiteral("ItBalance")).SetAsFloat(5);
        ds.Post();
    };
    const auto move = [](platform::ClientDataSet& ds) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(6);
        ds.FieldByName(QStringLiteral("DocIt")).SetAsInteger(2);
        ds.Post();
    };
    const QString lines = QStringLiteral("QX_FinGLComeGoCheck"), openings = QStringLiteral("QX_FINGLItemBalanceInit");
    for (const QString& text : {Change(*c, lines, QStringLiteral("WHERE DocEntry = 1"), remove),
                                Change(*c, lines, QStringLiteral("WHERE DocEntry = 1"), add),
                                Change(*c, lines, QStringLiteral("WHERE DocEntry = 1"), move),
                                Change(*c, openings, QStringLiteral("WHERE AcctID = 9001"), remove)})
        EXPECT_TRUE(text.contains(QStringLiteral("不能通过它增加、删除或移动数据"))) << text.toStdString();
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = 1")).ToInt(), 1);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210120")).ToInt(), 6);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211018")).ToInt(), 1);
}

// The undo by date takes back the write-offs made on or after it, by id
// one write-off; a date after every write-off changes nothing. The
// invariants hold after each step.
TEST_P(ComeGoWriteOff, UndoByDateAndByIDRestoresLinesAndOpenings)
{
    auto c = Session();
    WriteOffBoth(*c);
    EXPECT_EQ(Undo(*c, QStringLiteral("EXEC P0210191 '2026-03-02', NULL, NULL")), QString());
    EXPECT_EQ(State(), AfterBoth);
    EXPECT_EQ(HistoryRows(), 5);
    EXPECT_EQ(Undo(*c, QStringLiteral("EXEC P0210191 '2026-03-01', NULL, NULL")), QString());
    EXPECT_EQ(State(), AfterFirst);
    EXPECT_EQ(Broken(), QString());
    const int first = Set().Value(QStringLiteral("SELECT MIN(ComeAndGoCheckID) FROM T0210191")).ToInt();
    EXPECT_EQ(Undo(*c, QStringLiteral("EXEC P0210191 NULL, %1, NULL").arg(first)), QString());
    EXPECT_EQ(State(), Open);
    EXPECT_EQ(HistoryRows(), 0);
    // A line cleared again after the undo.
    Lists l;
    Load(*c, l, 7);
    EXPECT_EQ(WriteOff(*c, l, {1, 2}, false, "2026-04-01"), QString());
    EXPECT_EQ(State(), AfterFirst);
    EXPECT_EQ(Broken(), QString());
}

// A line cleared by two write-offs of 0.10 and 0.20 and given back by both
// holds no remainder of their sum's binary rounding: NULL, open.
TEST_P(ComeGoWriteOff, UndoGivesAmountsBackToTheirDecimals)
{
    Run({"UPDATE T0210120 SET ItDebit = 0.3, ItDebitFC = 0.3, ItBalance = 0.3, ItBalanceFC = 0.3, ComeAndGoTag = 1 "
         "WHERE DocEntry = 1",
         "INSERT INTO T0210191 (RecordID, ComeAndGoCheckID, DocEntry, DocIt, MakeDate, ItDebit, ItDebitFC, ItBalance, "
         "ItBalanceFC) VALUES (1, 901, 1, 1, '2026-02-01', 0.1, 0.1, 0.1, 0.1), "
         "(2, 902, 1, 1, '2026-02-02', 0.2, 0.2, 0.2, 0.2)"});
    auto c = Session();
    EXPECT_EQ(Undo(*c, QStringLiteral("EXEC P0210191 '2026-02-01', NULL, NULL")), QString());
    const QList<Variant> line =
        Set().Rows(QStringLiteral("SELECT ItBalance, ItBalanceFC, ComeAndGoTag FROM T0210120 WHERE DocEntry = 1")).value(0);
    EXPECT_TRUE(line.value(0).IsEmpty()) << line.value(0).ToString().toStdString();
    EXPECT_TRUE(line.value(1).IsEmpty()) << line.value(1).ToString().toStdString();
    EXPECT_EQ(line.value(2).ToInt(), 0);
}

// Two sessions undoing the same write-offs at once give them back once:
// the second waits for the first's rows and then fails whole (or finds
// nothing left to undo).
TEST_P(ComeGoWriteOff, TwoSessionsUndoingAtOnceGiveTheAmountsBackOnce)
{
    WriteOffBoth(*Session());
    auto a = Session();
    auto b = Session();
    const QString exec = QStringLiteral("EXEC P0210191 '2026-01-01', NULL, NULL");
    a->Call(QStringLiteral("BeginTrans"));
    ASSERT_EQ(Undo(*a, exec), QString());
    std::thread other([&] { Undo(*b, exec); });
    QThread::msleep(300);
    a->Call(QStringLiteral("CommitTrans"));
    other.join();
    EXPECT_EQ(State(), Open);
    EXPECT_EQ(Broken(), QString());
}

// Level 1 on 2041 undoes by date; level 2 (drafts) or another type's right
// is refused by the routine itself and changes nothing. The voucher
// deletion's form needs the right to write vouchers (level 1 or 2 on 2101).
TEST_P(ComeGoWriteOff, UndoChecksTheCallersRightItself)
{
    WriteOffBoth(*Session());
    Run({"DELETE FROM T0210120 WHERE DocEntry = 5", "DELETE FROM T0210100 WHERE DocEntry = 5"});
    AddClerk();
    const QString byDate = QStringLiteral("EXEC P0210191 '2026-01-01', NULL, NULL");
    const QString byVoucher = QStringLiteral("EXEC P0210191 NULL, NULL, '5'");
    const QString afterVoucher =
        QStringLiteral("1:100.00/100.00/1 2:100.00/100.00/1 3:0/0/0 4:0/0/0 6:0/0/0 init:0/0");
    const QString before = QStringLiteral(
        "1:100.00/100.00/1 2:100.00/100.00/1 3:30.00/30.00/1 4:0/0/0 6:0/0/0 "
        "init:100.00/100.00");
    struct Case {
        int objType, rightValue;
        const QString& exec;
        const QString& after; // `before` when refused
    };
    for (const Case& k : {Case{2041, 3, byDate, before}, Case{2101, 1, byDate, before}, Case{2041, 1, byVoucher, before},
                          Case{2101, 3, byVoucher, afterVoucher}}) {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3").arg(k.objType).arg(k.rightValue).arg(k.exec).toStdString());
        auto clerk = Clerk(k.objType, k.rightValue);
        const QString error = Undo(*clerk, k.exec);
        if (&k.after == &before)
            EXPECT_TRUE(error.contains(QStringLiteral("操作权限限制！"))) << error.toStdString();
        else
            EXPECT_EQ(error, QString());
        EXPECT_EQ(State(), k.after);
    }
    auto full = Clerk(2041, 1);
    EXPECT_EQ(Undo(*full, byDate), QString());
    EXPECT_EQ(State(), QStringLiteral("1:0/0/0 2:0/0/0 3:0/0/0 4:0/0/0 6:0/0/0 init:0/0"));
}

// The voucher deletion's clean-up takes back every write-off of a deleted
// draft, so the other side (the opening, draft 3) is open again; a stored
// posted voucher's write-offs stay.
TEST_P(ComeGoWriteOff, DeletingADraftVoucherRestoresTheOtherSide)
{
    auto c = Session();
    WriteOffBoth(*c);
    const auto remove = [&](int entry, bool deleteVoucher) {
        // The journal deletes the voucher, then runs the clean-up.
        if (deleteVoucher) {
            Set().Execute(QStringLiteral("DELETE FROM T0210120 WHERE DocEntry = ?"), {Variant(entry)});
            Set().Execute(QStringLiteral("DELETE FROM T0210100 WHERE DocEntry = ?"), {Variant(entry)});
        }
        c->Call(QStringLiteral("BeginTrans"));
        c->Call(QStringLiteral("ExecuteBatch"), {Variant(VoucherDeleteSql::Batch(QList<int>{entry}))});
        const QString error = LastError(*c);
        c->Call(QStringLiteral("CommitTrans"));
        return error;
    };
    EXPECT_EQ(remove(1, false), QString());
    EXPECT_EQ(State(), AfterBoth);
    EXPECT_EQ(remove(5, true), QString());
    EXPECT_EQ(State(), QStringLiteral("1:100.00/100.00/1 2:100.00/100.00/1 3:0/0/0 4:0/0/0 6:0/0/0 init:0/0"));
    EXPECT_EQ(HistoryRows(), 2);
    EXPECT_EQ(Broken(), QString());
}

// Parameters that name no single selection are refused with the reason.
TEST_P(ComeGoWriteOff, UndoRefusesBadParameters)
{
    auto c = Session();
    WriteOffBoth(*c);
    for (const char* exec : {"EXEC P0210191 NULL, NULL, NULL", "EXEC P0210191 '2026-13-01', NULL, NULL",
                             "EXEC P0210191 '2026-01-01', 1, NULL", "EXEC P0210191 NULL, 'x', NULL",
                             "EXEC P0210191 NULL, NULL, '5;1'"}) {
        SCOPED_TRACE(exec);
        EXPECT_TRUE(Undo(*c, QString::fromLatin1(exec)).contains(QStringLiteral("P0210191")));
        EXPECT_EQ(State(), AfterBoth);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ComeGoWriteOff, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
