// Document numbers (templates, date buckets, counters, limits), numbers of
// changed documents, entity ids, and numbers and ids taken by concurrent
// sessions, on both backends.

#include "NumberingFixture.h"

#include "ledger/rules/LockRows.h"
#include "server/core/hooks/DocumentHooks.h"
#include "server/core/hooks/VoucherHooks.h"
#include "server/core/rights/RightMap.h"

#include <QSet>

#include <chrono>
#include <thread>

using namespace servertest;
using platform::DateTime;
using platform::remote::FailureChannel;

namespace {

constexpr int Obj = 1101;

class Numbering : public NumberingFixture {
protected:
    void SetUp() override
    {
        NumberingFixture::SetUp();
        if (IsSkipped())
            return;
        GrantDrafts(Obj);
        // Period 3 of 2013 is March; nothing covers April.
        Db().Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo) "
                                    "VALUES (3, 2013, 3, '2013-03-01', '2013-03-31')"));
        Db().Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo) "
                                    "VALUES (12, 2013, 12, '2013-12-01', '2013-12-31')"));
    }

    void Define(int numCa, const QString& dateType, const QString& numFormat, int fristNum = 1, int lastNum = 0)
    {
        Db().Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, DateType, FristNum, LastNum, NumFormat, "
                                    "NextNum) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {Variant(Obj), Variant(numCa), Variant(dateType), Variant(fristNum), Variant(lastNum),
                      Variant(numFormat), Variant(fristNum)});
    }
    Variant Counter(int numCa, const QString& bucket)
    {
        return Db().Value(QStringLiteral("SELECT NextNum FROM T0000031 WHERE ObjType = ? AND NumCa = ? AND DateStr = ?"),
                          {Variant(Obj), Variant(numCa), Variant(bucket)});
    }
    qint64 CounterRows() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000031")).ToInt64(); }
};

TEST_P(Numbering, TemplatesDatesAndBuckets)
{
    // Each definition is numbered from its first number on; rows of one
    // number class run in order and share its counters.
    Define(1, QStringLiteral("M"), QStringLiteral("[C:PO][D:YYMM][N:0000]"), 7);
    Define(2, QStringLiteral("Y"), QStringLiteral("[V:BMH][C:-][N:000]"), 12);
    Define(3, QStringLiteral("X"), QStringLiteral("[N:000]"), 12345);
    Define(4, QStringLiteral("D"), QString(), 5);
    Define(5, QStringLiteral("P"), QStringLiteral("  [C:X][N:00]  "));
    Define(6, QStringLiteral("Y"), QStringLiteral("x[C:A][N:0]tail"));
    Define(7, QStringLiteral("D"), QStringLiteral("[D:YYYYMMDD][Z:zz][C:][N:0]"));
    Define(8, QStringLiteral("M"), QStringLiteral("[V:RYM][V:RYH][V:BMM][V:DOC][N:0]"));
    Define(9, QString(), QStringLiteral("[C:Q][N:0]"));

    struct Case {
        int numCa;
        DateTime date;
        const char* number;
        const char* bucket;
    };
    const DateTime mar5 = Date(2013, 3, 5);
    const Case cases[] = {
        {1, mar5, "PO13030007", "201303"},
        {1, Date(2013, 3, 31), "PO13030008", "201303"},
        {1, Date(2013, 4, 1), "PO13040007", "201304"},
        {2, mar5, "D01-012", "2013"},
        {2, Date(2014, 1, 2), "D01-012", "2014"},
        {3, mar5, "12345", "00000000"},
        {3, Date(2020, 6, 1), "12346", "00000000"},
        {4, mar5, "5", "20130305"},
        {4, DateTime::FromParts(QDate(2013, 3, 5), QTime(18, 30)), "6", "20130305"},
        {4, Date(2013, 3, 6), "5", "20130306"},
        {4, mar5, "7", "20130305"},
        {5, mar5, "X01", "201303"},
        {5, DateTime::FromParts(QDate(2013, 3, 31), QTime(23, 59)), "X02", "201303"},
        {5, Date(2013, 12, 1), "X01", "201312"},
        {5, Date(2013, 4, 15), "X01", "00000000"},   // outside every period
        {6, mar5, "1", "2013"},                        // text before "[" spoils its item
        {7, mar5, "201303051", "20130305"},
        {8, mar5, "张三E01销售部1", "201303"},
        {9, mar5, "Q1", "00000000"},
    };
    auto m = Module();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numCa) + " " + c.date.ToString().toStdString());
        EXPECT_EQ(m->GetDocNum(Obj, c.numCa, 1, c.date), QString::fromUtf8(c.number)) << m->GetLastErrorInfo().toStdString();
        EXPECT_FALSE(Counter(c.numCa, QString::fromLatin1(c.bucket)).IsEmpty());
    }
    EXPECT_EQ(Counter(4, QStringLiteral("20130305")).ToInt(), 8);
    EXPECT_EQ(Counter(5, QStringLiteral("00000000")).ToInt(), 2);
}

TEST_P(Numbering, FailuresAnswerAnEmptyNumberAndWriteNothing)
{
    Define(1, QStringLiteral("Y"), QStringLiteral("[C:A][V:XYZ][N:000]"));
    Define(2, QStringLiteral("Y"), QStringLiteral("[N:000]"), 1, 999);
    Db().Execute(QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (?, 2, '2013', 1000)"),
                 {Variant(Obj)});
    auto m = Module();
    struct Case {
        int numCa;
        QString message;
    };
    const Case cases[] = {
        {1, QStringLiteral("定义凭证格式错误")},
        {2, QStringLiteral("产生凭证序列号大于定义的最大序列号！")},
        {3, QStringLiteral("没有对象类型为1101序号为3的定义")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numCa);
        const Outcome o = Invoke(*m, "GetDocNum", {Variant(Obj), Variant(c.numCa), Variant(1), Variant(Date(2013, 3, 5))});
        EXPECT_EQ(o.channel, FailureChannel::LastError);
        EXPECT_EQ(o.result, Variant(QString()));
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(m->GetLastErrorInfo(), c.message);
    }
    EXPECT_EQ(CounterRows(), 1);
    EXPECT_EQ(Counter(2, QStringLiteral("2013")).ToInt(), 1000);
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT PreDate FROM T0000030 WHERE NumCa = 2")).IsNull());

    // Inside a client transaction the failure undoes only its own work.
    m->BeginTrans();
    EXPECT_EQ(m->GetDocNum(Obj, 2, 1, Date(2014, 1, 1)), QStringLiteral("001"));
    EXPECT_EQ(m->GetDocNum(Obj, 2, 1, Date(2013, 1, 1)), QString());
    EXPECT_EQ(m->GetDocNum(Obj, 2, 1, Date(2014, 1, 1)), QStringLiteral("002"));
    m->CommitTrans();
    EXPECT_EQ(Counter(2, QStringLiteral("2014")).ToInt(), 3);
    EXPECT_EQ(Counter(2, QStringLiteral("2013")).ToInt(), 1000);
}

// A date outside the years 1 to 9999 (here the extremes of the 64-bit
// range, which a caller in process can still hand over) takes no number and
// leaves the definition as it was, so the next good call numbers normally.
TEST_P(Numbering, DatesOutsideTheYears1To9999AreRefused)
{
    Define(1, QStringLiteral("M"), QStringLiteral("[D:YYMM][N:000]"));
    auto m = Module();
    const Variant bad[] = {Variant(DateTime::FromMSecs(std::numeric_limits<std::int64_t>::min())),
                           Variant(DateTime::FromMSecs(std::numeric_limits<std::int64_t>::max())),
                           Variant(DateTime::FromMSecs(DateTime::MaxMSecs + 1))};
    const Variant good(Date(2013, 3, 5));
    for (const Variant& date : bad) {
        SCOPED_TRACE(date.ToDateTime().MSecs());
        for (const auto& [method, args] :
             {std::pair{"GetDocNum", VariantArray{Variant(Obj), Variant(1), Variant(1), date}},
              std::pair{"GetExDocNum", VariantArray{Variant(Obj), Variant(1), Variant(1), date, Variant(1), good,
                                                    Variant(QStringLiteral("1303001"))}},
              std::pair{"GetExDocNum", VariantArray{Variant(Obj), Variant(1), Variant(1), good, Variant(1), date,
                                                    Variant(QStringLiteral("1303001"))}}}) {
            const Outcome o = Invoke(*m, method, args);
            EXPECT_EQ(o.channel, FailureChannel::LastError);
            EXPECT_EQ(o.result, Variant(QString()));
            EXPECT_TRUE(o.message.contains(QStringLiteral("超出了允许的范围"))) << o.message.toStdString();
        }
    }
    EXPECT_EQ(CounterRows(), 0);
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT PreDate FROM T0000030 WHERE NumCa = 1")).IsNull());
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, Date(2013, 3, 5)), QStringLiteral("1303001"));
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, Date(9999, 12, 31)), QStringLiteral("9912001"));
}

TEST_P(Numbering, PreviewsTakeNothingAndTransactionsRollBack)
{
    Define(1, QStringLiteral("M"), QStringLiteral("[N:000]"));
    auto m = Module();
    const DateTime mar5 = Date(2013, 3, 5);
    EXPECT_EQ(m->GetDocNum(Obj, 1, 0, mar5), QStringLiteral("001"));
    EXPECT_EQ(m->GetDocNum(Obj, 1, 0, mar5), QStringLiteral("001"));
    EXPECT_EQ(CounterRows(), 0);
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT PreDate FROM T0000030 WHERE ObjType = 1101")).IsNull());

    // The definition follows the latest date numbered.
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, mar5), QStringLiteral("001"));
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, Date(2013, 2, 1)), QStringLiteral("001"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT PreDate FROM T0000030 WHERE ObjType = 1101")).ToDateTime(), mar5);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT NextNum FROM T0000030 WHERE ObjType = 1101")).ToInt(), 2);
    EXPECT_EQ(m->GetDocNum(Obj, 1, 0, mar5), QStringLiteral("002"));

    // A number taken in a client transaction that is rolled back is given again.
    m->BeginTrans();
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, mar5), QStringLiteral("002"));
    m->RollbackTrans();
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, mar5), QStringLiteral("002"));
}

// A new document's preview in one call: the id and number GetEntityID and
// GetDocNum preview, the server's time; nothing is taken, and a failure of
// either part is the call's error.
TEST_P(Numbering, NewEntryPreviewTakesNothing)
{
    Define(1, QStringLiteral("M"), QStringLiteral("[N:000]"));
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', '1101', 0, 700)"));
    auto m = Module();
    const DateTime mar5 = Date(2013, 3, 5);
    for (int round = 0; round < 2; ++round) {
        const Outcome o = Invoke(*m, "PreviewNewEntry", {Variant(Obj), Variant(1), Variant(mar5)});
        ASSERT_FALSE(o.channel) << o.message.toStdString();
        const VariantArray answer = o.result.ToArray();
        ASSERT_EQ(answer.size(), 3);
        EXPECT_EQ(answer[0].ToInt(), 700);
        EXPECT_EQ(answer[1].ToString(), QStringLiteral("001"));
        EXPECT_TRUE(answer[2].ToDateTime().IsInRange());
        EXPECT_GT(answer[2].ToDateTime().Date().year(), 2000);
    }
    EXPECT_EQ(CounterRows(), 0);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '1101'")).ToInt(), 700);

    // No numbering category: no number, no numbering read.
    Outcome o = Invoke(*m, "PreviewNewEntry", {Variant(Obj), Variant(0), Variant(mar5)});
    ASSERT_FALSE(o.channel) << o.message.toStdString();
    EXPECT_TRUE(o.result.ToArray()[1].ToString().isEmpty());

    // A category without a definition, a date out of range: the call fails with the text.
    o = Invoke(*m, "PreviewNewEntry", {Variant(Obj), Variant(9), Variant(mar5)});
    EXPECT_EQ(o.channel, FailureChannel::Automation);
    EXPECT_FALSE(o.message.isEmpty());
    o = Invoke(*m, "PreviewNewEntry", {Variant(Obj), Variant(1), Variant(DateTime::FromMSecs(DateTime::MaxMSecs + 1))});
    EXPECT_TRUE(o.message.contains(QStringLiteral("超出了允许的范围"))) << o.message.toStdString();
    EXPECT_EQ(o.channel, FailureChannel::Automation);
    EXPECT_EQ(CounterRows(), 0);

    // After takes the preview answers what the next takes give: the
    // counter of the date's own bucket, not another month's.
    EXPECT_EQ(m->GetEntityID(QStringLiteral("1101"), 1), 700);
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, mar5), QStringLiteral("001"));
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, mar5), QStringLiteral("002"));
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, Date(2013, 4, 1)), QStringLiteral("001"));
    for (const auto& [date, number] : {std::pair{mar5, "003"}, std::pair{Date(2013, 4, 9), "002"},
                                       std::pair{Date(2013, 5, 9), "001"}}) {
        const Outcome taken = Invoke(*m, "PreviewNewEntry", {Variant(Obj), Variant(1), Variant(date)});
        ASSERT_FALSE(taken.channel) << taken.message.toStdString();
        EXPECT_EQ(taken.result.ToArray()[0].ToInt(), 701);
        EXPECT_EQ(taken.result.ToArray()[1].ToString().toStdString(), number);
    }
}

// Ids of a counted document class taken inside a transaction are new
// entries: the voucher before-hook of an id's first save knows without a
// read that nothing is stored; a second save of the entry in the
// transaction is checked against what the first stored (here a voucher
// stored as posted in the transaction: its change is refused).
TEST_P(Numbering, TakenIdsAreNewEntriesForTheirFirstSaveOnly)
{
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, 2101, 1)"));
    auto m = Module();
    platform::sql::Connection& c = *m->AccountSetConnection();
    const auto isNew = [&](int id) { return c.FindHold(DocumentHooks::NewEntryHold(2101, id)) != nullptr; };
    const int outside = m->GetEntityIDs(QStringLiteral("2101"), 1);
    ASSERT_GT(outside, 0) << m->GetLastErrorInfo().toStdString();
    m->BeginTrans();
    EXPECT_FALSE(isNew(outside));   // taken outside a transaction: nothing noted
    const int first = m->GetEntityIDs(QStringLiteral("2101"), 3);
    ASSERT_EQ(first, outside + 1) << m->GetLastErrorInfo().toStdString();
    const int single = m->GetEntityID(QStringLiteral("2101"), 1);
    EXPECT_EQ(single, first + 3);
    for (int id = first; id <= single; ++id)
        EXPECT_TRUE(isNew(id)) << id;
    EXPECT_FALSE(isNew(single + 1));
    c.Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocStatus, ApproveTag, DueTag) "
                             "VALUES (?, 1, 'P1', 1, 'AC', 1, 1)"),
              {Variant(first)});
    const auto fresh = VoucherHooks::ReadStored(c, first, nullptr);
    const auto again = VoucherHooks::ReadStored(c, first, nullptr);
    c.Execute(QStringLiteral("UPDATE T0210100 SET PeriodID = 2 WHERE DocEntry = ?"), {Variant(first)});
    VoucherHooks::Session session;
    session.level = RightMap::FullLevel;
    session.userID = QStringLiteral("U01");
    session.userName = QStringLiteral("张三");
    const QString posted = QStringLiteral("凭证已经登帐，不能继续处理！");
    QString text;
    VoucherHooks::CheckSave(c, first, again.get(), session, text, nullptr);
    EXPECT_EQ(text.toStdString(), posted.toStdString());
    text.clear();
    VoucherHooks::CheckSave(c, first, fresh.get(), session, text, nullptr);
    EXPECT_NE(text.toStdString(), posted.toStdString());
    m->RollbackTrans();
}

// A look reads the counter and a counted class's largest id in the
// definition's own statement: every look answers what the next take gives,
// and a counter or a definition another session changed is what the next
// look uses (also a class moved to another table, and one whose table was
// dropped meanwhile).
TEST_P(Numbering, LooksUseWhatOtherSessionsChanged)
{
    Define(1, QStringLiteral("M"), QStringLiteral("[N:000]"));
    Define(2, QStringLiteral("Y"), QStringLiteral("[N:000]"), 5);
    Define(3, QStringLiteral("D"), QStringLiteral("[N:000]"));
    Define(4, QStringLiteral("X"), QStringLiteral("[N:000]"));
    Define(5, QStringLiteral("P"), QStringLiteral("[N:000]"));
    auto m = Module();
    const DateTime mar5 = Date(2013, 3, 5);
    for (int numCa = 1; numCa <= 5; ++numCa)
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::to_string(numCa) + " " + std::to_string(round));
            const QString look = m->GetDocNum(Obj, numCa, 0, mar5);
            EXPECT_FALSE(look.isEmpty()) << m->GetLastErrorInfo().toStdString();
            EXPECT_EQ(m->GetDocNum(Obj, numCa, 1, mar5), look);
        }
    const auto other = [&](const char* sql) { Db().Execute(QString::fromLatin1(sql), {Variant(Obj)}); };
    other("UPDATE T0000031 SET NextNum = 41 WHERE ObjType = ? AND NumCa = 1 AND DateStr = '201303'");
    EXPECT_EQ(m->GetDocNum(Obj, 1, 0, mar5), QStringLiteral("041"));
    other("UPDATE T0000030 SET DateType = 'Y' WHERE ObjType = ? AND NumCa = 1");
    other("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (?, 1, '2013', 77)");
    EXPECT_EQ(m->GetDocNum(Obj, 1, 0, mar5), QStringLiteral("077"));
    other("UPDATE T0000030 SET DateType = 'X' WHERE ObjType = ? AND NumCa = 1");
    EXPECT_EQ(m->GetDocNum(Obj, 1, 0, mar5), QStringLiteral("001"));
    other("UPDATE T0000030 SET DateType = 'P', NumFormat = '[C:P][N:00]' WHERE ObjType = ? AND NumCa = 1");
    EXPECT_EQ(m->GetDocNum(Obj, 1, 0, mar5), QStringLiteral("P41")) << "the period's bucket is 201303";
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, mar5), QStringLiteral("P41"));

    // The employees' ids: 7 is stored.
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                "VALUES ('QX', 'Emp', 'T0100025', 'EmpID', 1, 0)"));
    const auto look = [&] { return m->GetEntityID(QStringLiteral("Emp"), 0); };
    EXPECT_EQ(look(), 8);
    Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (20, 'E20', 0)"));
    EXPECT_EQ(look(), 21);
    Db().Execute(QStringLiteral("UPDATE T0000040 SET EntryName = 'T0100020', FieldName = 'DeptID' WHERE EntryTag = 'Emp'"));
    EXPECT_EQ(look(), 4) << "department 3 is the largest";
    Db().Execute(QStringLiteral("CREATE TABLE TKeptIds (KeptID INT)"));
    Db().Execute(QStringLiteral("INSERT INTO TKeptIds (KeptID) VALUES (50)"));
    Db().Execute(QStringLiteral("UPDATE T0000040 SET EntryName = 'TKeptIds', FieldName = 'KeptID' WHERE EntryTag = 'Emp'"));
    EXPECT_EQ(look(), 51);
    Db().Execute(QStringLiteral("UPDATE T0000040 SET EntryName = 'T0100025', FieldName = 'EmpID' WHERE EntryTag = 'Emp'"));
    Db().Execute(QStringLiteral("DROP TABLE TKeptIds"));
    EXPECT_EQ(look(), 21) << m->GetLastErrorInfo().toStdString();
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 21);
    EXPECT_EQ(look(), 22);
    // A take of a class the session read before moves it in one statement
    // while it names the same table: moved elsewhere, or to a table that is
    // dropped, the take follows the row.
    Db().Execute(QStringLiteral("CREATE TABLE TMoreIds (MoreID INT)"));
    Db().Execute(QStringLiteral("INSERT INTO TMoreIds (MoreID) VALUES (500)"));
    Db().Execute(QStringLiteral("UPDATE T0000040 SET EntryName = 'TMoreIds', FieldName = 'MoreID' WHERE EntryTag = 'Emp'"));
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 501);
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 502);
    Db().Execute(QStringLiteral("UPDATE T0000040 SET EntryName = 'T0100025', FieldName = 'EmpID' WHERE EntryTag = 'Emp'"));
    Db().Execute(QStringLiteral("DROP TABLE TMoreIds"));
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 503) << m->GetLastErrorInfo().toStdString();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'Emp'")).ToInt(), 504);
}

// The right on a class bound to an object type is asked with the class's
// definition: a right another session takes away refuses the next take,
// which takes nothing, also for a bound class without a definition.
TEST_P(Numbering, ARightTakenAwayRefusesTheNextTake)
{
    Db().Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName) VALUES (?, '测试单')"), {Variant(Obj)});
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', '1101', 0, 700), "
                                "('QX', '1102', 0, 900)"));
    auto m = Module();
    EXPECT_EQ(m->GetEntityID(QStringLiteral("1101"), 1), 700) << m->GetLastErrorInfo().toStdString();
    Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = ?"), {Variant(Obj)});
    f->core->RightsChanged();   // what a session's committed write of the rights publishes
    EXPECT_EQ(m->GetEntityID(QStringLiteral("1101"), 1), -1);
    EXPECT_EQ(m->GetLastErrorInfo(), RightMap::RefusalText());
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '1101'")).ToInt(), 701);
    EXPECT_EQ(m->GetEntityID(QStringLiteral("1101"), 0), 701) << "a look needs no right";
    EXPECT_EQ(m->GetEntityID(QStringLiteral("1102"), 1), 900) << "no object type 1102: a free class";
    Db().Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = '1101'"));
    EXPECT_EQ(m->GetEntityID(QStringLiteral("1101"), 1), -1);
    EXPECT_EQ(m->GetLastErrorInfo(), RightMap::RefusalText());
    EXPECT_EQ(m->GetEntityID(QStringLiteral("1101"), 0), -1);
    EXPECT_EQ(m->GetLastErrorInfo(), QStringLiteral("没有定义实体类别号［1101］"));
}

TEST_P(Numbering, ChangedDocumentsKeepTheirNumberInTheSameBucket)
{
    Define(1, QStringLiteral("M"), QStringLiteral("[C:A][N:00]"));
    Define(2, QStringLiteral("M"), QStringLiteral("[C:B][N:00]"));
    auto m = Module();
    const DateTime mar5 = Date(2013, 3, 5);
    const auto ex = [&](int numCa, DateTime date, int oldNumCa, DateTime oldDate) {
        return m->GetExDocNum(Obj, numCa, 1, date, oldNumCa, oldDate, QStringLiteral("OLD-9"));
    };
    EXPECT_EQ(ex(1, Date(2013, 3, 30), 1, mar5), QStringLiteral("OLD-9"));
    EXPECT_EQ(CounterRows(), 0);
    EXPECT_EQ(ex(1, Date(2013, 4, 2), 1, mar5), QStringLiteral("A01"));
    EXPECT_EQ(ex(2, mar5, 1, mar5), QStringLiteral("B01"));
    EXPECT_EQ(m->GetExDocNum(Obj, 2, 0, mar5, 1, mar5, QStringLiteral("OLD-9")), QStringLiteral("B02"));
    EXPECT_EQ(Counter(2, QStringLiteral("201303")).ToInt(), 2);

    const Outcome o = Invoke(*m, "GetExDocNum",
                             {Variant(Obj), Variant(5), Variant(1), Variant(mar5), Variant(5), Variant(mar5),
                              Variant("OLD-9")});
    EXPECT_EQ(o.channel, FailureChannel::LastError);
    EXPECT_EQ(o.result, Variant(QString()));
    EXPECT_EQ(o.message, QStringLiteral("没有对象类型为1101序号为5的定义"));
}

TEST_P(Numbering, EntityIds)
{
    // Counter classes, and an AutoTag class over the employees.
    const char* const rows[] = {
        "INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', '1810', 0, 500)",
        "INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', '8102', 0, 40)",
        "INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', '3302', 0, 70)",
        "INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('SYS', 'PG', 0, 3)",
        "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
        "VALUES ('QX', 'Emp', 'T0100025', 'EmpID', 1, 0)",
        "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
        "VALUES ('QX', 'Bad', 'T0100025; DROP TABLE T0100025', 'EmpID', 1, 0)",
        "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
        "VALUES ('QX', 'NoCol', 'T0100025', 'NoSuchColumn', 1, 0)",
    };
    for (const char* row : rows)
        Db().Execute(QString::fromLatin1(row));
    Db().Execute(QStringLiteral("DELETE FROM T0100025"));
    auto m = Module();

    struct Case {
        const char* tag;
        int changed;
        int id;
    };
    const Case cases[] = {
        {"1810", 0, 500}, {"1810", 0, 500}, {"QX_1810", 1, 500}, {"1810", 1, 501}, {"1810", 0, 502},
        {"8112", 1, 40},  {"8102", 0, 41},  {"3312", 1, 70},     {"SYS_PG", 1, 3},
        {"Emp", 0, 10000},  // AutoTag on an empty table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.changed));
        EXPECT_EQ(m->GetEntityID(QString::fromLatin1(c.tag), c.changed), c.id) << m->GetLastErrorInfo().toStdString();
    }

    Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (10017, 'E17', 0)"));
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 0), 10018);
    // A taken AutoTag id is not given again before its row is stored.
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 10018);
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 10019);
    Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (10030, 'E30', 0)"));
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 10031);

    Outcome o = Invoke(*m, "GetEntityID", {Variant("nope"), Variant(1)});
    EXPECT_EQ(o.channel, FailureChannel::LastError);
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_EQ(o.message, QStringLiteral("没有定义实体类别号［nope］"));

    // Class rows naming what the schema does not have fail on the declared
    // channel (-1 and the last error) and change nothing.
    for (const char* tag : {"Bad", "NoCol"}) {
        SCOPED_TRACE(tag);
        o = Invoke(*m, "GetEntityID", {Variant(tag), Variant(1)});
        EXPECT_EQ(o.channel, FailureChannel::LastError);
        EXPECT_EQ(o.result, Variant(-1));
        EXPECT_EQ(m->GetLastErrorInfo(), o.message);
        EXPECT_TRUE(o.message.contains(QStringLiteral("不存在"))) << o.message.toStdString();
    }
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(), 2);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'Bad'")).ToInt(), 0);

    // The last id of the range is given; the next take is refused and
    // leaves the class as it was.
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', 'Full', 0, "
                                "2147483646)"));
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Full"), 1), 2147483646);
    o = Invoke(*m, "GetEntityID", {Variant("Full"), Variant(1)});
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_EQ(o.message, QStringLiteral("实体类别［Full］的编号已超出范围。"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'Full'")).ToInt(), 2147483647);
}

// A block of ids is taken in one call: the first is answered, the class
// moves past the last; a count out of 1 … 1,000,000 or a block past the
// range takes nothing.
TEST_P(Numbering, EntityIdBlocks)
{
    for (const char* row : {"INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', '1810', 0, 500)",
                            "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                            "VALUES ('QX', 'Emp', 'T0100025', 'EmpID', 1, 0)",
                            "INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', 'Full', 0, "
                            "2147483640)"})
        Db().Execute(QString::fromLatin1(row));
    Db().Execute(QStringLiteral("DELETE FROM T0100025"));
    Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (10017, 'E17', 0)"));
    auto m = Module();
    const auto entryID = [&](const char* tag) {
        return Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '%1'").arg(QLatin1String(tag))).ToInt();
    };

    EXPECT_EQ(m->GetEntityIDs(QStringLiteral("1810"), 5), 500) << m->GetLastErrorInfo().toStdString();
    EXPECT_EQ(m->GetEntityID(QStringLiteral("1810"), 1), 505);
    EXPECT_EQ(m->GetEntityIDs(QStringLiteral("Emp"), 3), 10018);   // after the stored column's largest
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 10021);

    struct Refused {
        const char* tag;
        int count;
        const char* text;
    };
    for (const Refused& r : {Refused{"1810", 0, "无效"}, Refused{"1810", 1000001, "无效"}, Refused{"Full", 8, "超出范围"},
                             Refused{"nope", 2, "没有定义实体类别号"}}) {
        SCOPED_TRACE(std::string(r.tag) + " " + std::to_string(r.count));
        const int before = entryID(r.tag);
        const Outcome o = Invoke(*m, "GetEntityIDs", {Variant(r.tag), Variant(r.count)});
        EXPECT_EQ(o.channel, FailureChannel::LastError);
        EXPECT_EQ(o.result, Variant(-1));
        EXPECT_TRUE(o.message.contains(QString::fromUtf8(r.text))) << o.message.toStdString();
        EXPECT_EQ(entryID(r.tag), before);
    }
    // The block ending on the last id of the range is given.
    EXPECT_EQ(m->GetEntityIDs(QStringLiteral("Full"), 7), 2147483640);
    EXPECT_EQ(entryID("Full"), 2147483647);
}

// A block of numbers for one date is what as many single takes would give,
// on an existing counter and on a new one; a block past the limit, or of
// no numbers, takes nothing.
TEST_P(Numbering, DocNumBlocks)
{
    Define(1, QStringLiteral("M"), QStringLiteral("[C:PO][D:YYMM][N:0000]"), 7);
    Define(2, QStringLiteral("Y"), QStringLiteral("[N:000]"), 1, 5);
    auto m = Module();
    const DateTime mar5 = Date(2013, 3, 5);
    const auto texts = [](const platform::VariantArray& numbers) {
        QStringList out;
        for (const Variant& n : numbers)
            out << n.ToString();
        return out.join(u' ');
    };
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, mar5), QStringLiteral("PO13030007"));
    EXPECT_EQ(texts(m->GetDocNums(Obj, 1, mar5, 3)), QStringLiteral("PO13030008 PO13030009 PO13030010"));
    EXPECT_EQ(m->GetDocNum(Obj, 1, 1, mar5), QStringLiteral("PO13030011"));
    EXPECT_EQ(texts(m->GetDocNums(Obj, 1, Date(2013, 4, 2), 2)), QStringLiteral("PO13040007 PO13040008"));
    EXPECT_EQ(Counter(1, QStringLiteral("201304")).ToInt(), 9);

    EXPECT_EQ(texts(m->GetDocNums(Obj, 2, mar5, 3)), QStringLiteral("001 002 003"));
    struct Refused {
        int numCa;
        int year;
        int count;
        const char* text;
    };
    for (const Refused& r : {Refused{2, 2013, 3, "产生凭证序列号大于定义的最大序列号！"},
                             Refused{2, 2014, 6, "产生凭证序列号大于定义的最大序列号！"},
                             Refused{2, 2013, 0, "无效"}, Refused{3, 2013, 2, "没有对象类型为1101序号为3的定义"}}) {
        SCOPED_TRACE(std::to_string(r.year) + " " + std::to_string(r.count));
        try {
            m->GetDocNums(Obj, r.numCa, Date(r.year, 3, 5), r.count);
            ADD_FAILURE() << "the block was given";
        } catch (const platform::Error& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(r.text))) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(Counter(2, QStringLiteral("2013")).ToInt(), 4);
    EXPECT_TRUE(Counter(2, QStringLiteral("2014")).IsEmpty());
    // The block ending on the limit is given.
    EXPECT_EQ(texts(m->GetDocNums(Obj, 2, mar5, 2)), QStringLiteral("004 005"));
}

// Sessions on their own connections take numbers and ids at once.
TEST_P(Numbering, ConcurrentSessionsNeverShareANumberOrAnId)
{
    constexpr int Sessions = 20;
    constexpr int Takes = 100;
    Define(1, QStringLiteral("M"), QStringLiteral("[N:0000]"));
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', '1810', 0, 1)"));
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                "VALUES ('QX', 'Emp', 'T0100025', 'EmpID', 1, 0)"));
    f->StartServer();

    std::vector<QStringList> numbers(Sessions);
    std::vector<QList<int>> ids(Sessions);
    std::vector<QList<int>> autoIds(Sessions);
    std::vector<std::string> failures(Sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < Sessions; ++s)
        threads.emplace_back([&, s] {
            try {
                auto client = f->Connect();
                if (f->Login(*client, QStringLiteral("张三"), QString(), QStringLiteral("demo")) != 0)
                    throw platform::Error(QStringLiteral("log-in failed"));
                // A failed take (the last error's -1 or empty number) ends
                // the session with its message.
                const auto take = [&](const char* method, VariantArray args) {
                    return client->Call(QString::fromLatin1(method), std::move(args));
                };
                for (int i = 0; i < Takes; ++i) {
                    // Half the takes of each kind inside a client transaction.
                    const bool inTransaction = i % 4 >= 2;
                    if (inTransaction)
                        take("BeginTrans", {});
                    numbers[s].append(
                        take("GetDocNum", {Variant(Obj), Variant(1), Variant(1), Variant(Date(2013, 3, 5))}).ToString());
                    // Ids of both kinds of class.
                    if (i % 2 == 0)
                        ids[s].append(take("GetEntityID", {Variant("1810"), Variant(1)}).ToInt());
                    else
                        autoIds[s].append(take("GetEntityID", {Variant("Emp"), Variant(1)}).ToInt());
                    if (inTransaction)
                        take("CommitTrans", {});
                }
            } catch (const std::exception& e) {
                failures[s] = e.what();
            }
        });
    for (std::thread& t : threads)
        t.join();

    QSet<QString> allNumbers;
    QSet<int> allIds;
    QSet<int> allAutoIds;
    for (int s = 0; s < Sessions; ++s) {
        EXPECT_EQ(failures[s], "") << "session " << s;
        for (const QString& n : numbers[s])
            allNumbers.insert(n);
        for (int id : ids[s])
            allIds.insert(id);
        for (int id : autoIds[s])
            allAutoIds.insert(id);
    }
    EXPECT_EQ(allNumbers.size(), Sessions * Takes);
    EXPECT_FALSE(allNumbers.contains(QString()));
    EXPECT_TRUE(allNumbers.contains(QStringLiteral("0001")) && allNumbers.contains(QStringLiteral("2000")));
    EXPECT_EQ(allIds.size(), Sessions * Takes / 2);
    EXPECT_TRUE(allIds.contains(1) && allIds.contains(Sessions * Takes / 2));
    EXPECT_EQ(allAutoIds.size(), Sessions * Takes / 2);
    // The greatest employee id is the fixture's 7.
    EXPECT_TRUE(allAutoIds.contains(8) && allAutoIds.contains(8 + Sessions * Takes / 2 - 1));
    EXPECT_EQ(Counter(1, QStringLiteral("201303")).ToInt(), Sessions * Takes + 1);
}

// Inside a transaction ids come from blocks the connection holds: every
// take still answers an id no other take of the transaction had, a
// savepoint rolled back past a reservation gives up its block with the
// row's update, a row stored with an id of its own is never given its id
// again, and what a committed transaction left of its block is a gap.
TEST_P(Numbering, IdsInATransactionComeFromBlocks)
{
    for (const char* row : {"INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', '1810', 0, 500)",
                            "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                            "VALUES ('QX', 'Emp', 'T0100025', 'EmpID', 1, 0)"})
        Db().Execute(QString::fromLatin1(row));
    auto m = Module();
    platform::sql::Connection& c = *m->AccountSetConnection();
    const auto take = [&](const char* tag, int changed = 1) { return m->GetEntityID(QString::fromLatin1(tag), changed); };
    const auto entryID = [&] { return Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '1810'")).ToInt(); };

    m->BeginTrans();
    EXPECT_EQ(take("1810"), 500);
    EXPECT_EQ(take("1810"), 501);   // reserves 501, 502
    c.Savepoint(QStringLiteral("sp"));
    EXPECT_EQ(take("1810"), 502);   // from the block
    EXPECT_EQ(take("1810", 0), 503);
    EXPECT_EQ(take("1810"), 503);   // reserves 503 … 506, undone below
    EXPECT_EQ(take("1810"), 504);
    c.RollbackToSavepoint(QStringLiteral("sp"));
    c.ReleaseSavepoint(QStringLiteral("sp"));
    // The counter row is back at 503; the outer block is used up (502 was
    // handed out inside the savepoint and is not given again).
    EXPECT_EQ(take("1810"), 503);
    EXPECT_EQ(take("1810"), 504);
    // Three at once do not fit in what is left (505, 506): a new block of
    // eight is reserved past it.
    EXPECT_EQ(m->GetEntityIDs(QStringLiteral("1810"), 3), 507);
    EXPECT_EQ(take("1810"), 510);
    m->CommitTrans();
    const int end = entryID();
    EXPECT_EQ(end, 515);
    EXPECT_EQ(take("1810"), end);   // outside a transaction: from the row, as stored
    EXPECT_EQ(entryID(), end + 1);

    // A rolled-back transaction gives up its reservations whole.
    m->BeginTrans();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(take("1810"), end + 1 + i);
    m->RollbackTrans();
    EXPECT_EQ(entryID(), end + 1);
    EXPECT_EQ(take("1810"), end + 1);

    // A class over a column: a row stored in the transaction with an id of
    // its own inside the block is never given that id.
    Db().Execute(QStringLiteral("DELETE FROM T0100025"));
    m->BeginTrans();
    EXPECT_EQ(take("Emp"), 10000);
    EXPECT_EQ(take("Emp"), 10001);   // reserves 10001, 10002
    c.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (10002, 'E2', 0)"));
    EXPECT_EQ(take("Emp", 0), 10003);
    EXPECT_EQ(take("Emp"), 10003);
    m->RollbackTrans();
}

// Numbers taken in a transaction are those the counter statement would
// give one by one (PostgreSQL counts on in the connection's hold and writes
// the count back at the commit): a savepoint rolled back gives its numbers
// again, a later date moves the definition's date, a rolled-back
// transaction gives its numbers again, a counter written by other work in
// the transaction is counted on from, and other sessions wait for the
// transaction's end.
TEST_P(Numbering, NumbersInATransactionStayGapless)
{
    Define(1, QStringLiteral("M"), QStringLiteral("[N:000]"));
    auto m = Module();
    auto other = Module();
    platform::sql::Connection& c = *m->AccountSetConnection();
    other->AccountSetConnection()->SetBusyTimeout(300);
    const DateTime mar5 = Date(2013, 3, 5);
    const DateTime mar20 = Date(2013, 3, 20);
    const auto take = [&](const DateTime& day, int changed = 1) { return m->GetDocNum(Obj, 1, changed, day); };
    const auto definition = [&](const char* column) {
        return Db().Value(QStringLiteral("SELECT %1 FROM T0000030 WHERE ObjType = 1101 AND NumCa = 1").arg(QLatin1String(column)));
    };

    m->BeginTrans();
    EXPECT_EQ(take(mar5), QStringLiteral("001"));
    EXPECT_EQ(take(mar5), QStringLiteral("002"));
    EXPECT_EQ(take(mar5, 0), QStringLiteral("003"));
    c.Savepoint(QStringLiteral("sp"));
    EXPECT_EQ(take(mar5), QStringLiteral("003"));
    EXPECT_EQ(m->GetDocNums(Obj, 1, mar5, 2).value(1).ToString(), QStringLiteral("005"));
    c.RollbackToSavepoint(QStringLiteral("sp"));
    c.ReleaseSavepoint(QStringLiteral("sp"));
    EXPECT_EQ(take(mar5), QStringLiteral("003"));
    EXPECT_EQ(take(mar20), QStringLiteral("004"));   // the definition's date moves
    EXPECT_EQ(take(mar5), QStringLiteral("005"));
    EXPECT_EQ(other->GetDocNum(Obj, 1, 1, mar5), QString()) << "the other session waits for the transaction";
    m->CommitTrans();
    EXPECT_EQ(Counter(1, QStringLiteral("201303")).ToInt(), 6);
    EXPECT_EQ(definition("PreDate").ToDateTime(), mar20);
    EXPECT_EQ(definition("NextNum").ToInt(), 5);
    EXPECT_EQ(other->GetDocNum(Obj, 1, 1, mar5), QStringLiteral("006")) << other->GetLastErrorInfo().toStdString();

    m->BeginTrans();
    EXPECT_EQ(take(mar5), QStringLiteral("007"));
    EXPECT_EQ(take(mar5), QStringLiteral("008"));
    m->RollbackTrans();
    EXPECT_EQ(Counter(1, QStringLiteral("201303")).ToInt(), 7);

    m->BeginTrans();
    EXPECT_EQ(take(mar5), QStringLiteral("007"));
    EXPECT_EQ(take(mar5), QStringLiteral("008"));
    c.Execute(QStringLiteral("UPDATE T0000031 SET NextNum = 20 WHERE ObjType = 1101 AND NumCa = 1 AND DateStr = '201303'"));
    EXPECT_EQ(take(mar5, 0), QStringLiteral("020"));
    EXPECT_EQ(take(mar5), QStringLiteral("020"));
    EXPECT_EQ(take(mar5), QStringLiteral("021"));
    m->CommitTrans();
    EXPECT_EQ(Counter(1, QStringLiteral("201303")).ToInt(), 22);
}

// A session runs its number and id takes again and again (SQLite keeps
// their statements): a change of the tables' schema between two takes, and
// a transaction rolled back after one, leave the next take where the stored
// rows say.
TEST_P(Numbering, TakesFollowASchemaChangeAndARollBack)
{
    Define(1, QStringLiteral("M"), QStringLiteral("[N:000]"));
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                "VALUES ('QX', 'Emp', 'T0100025', 'EmpID', 1, 0)"));
    auto m = Module();
    const DateTime mar5 = Date(2013, 3, 5);
    const auto take = [&] {
        const QString number = m->GetDocNum(Obj, 1, 1, mar5);
        const int id = m->GetEntityID(QStringLiteral("Emp"), 1);
        EXPECT_FALSE(number.isEmpty()) << m->GetLastErrorInfo().toStdString();
        return std::pair{number, id};
    };
    EXPECT_EQ(take(), std::pair(QStringLiteral("001"), 8)) << "employee 7 is stored";
    EXPECT_EQ(take(), std::pair(QStringLiteral("002"), 9));
    for (const char* table : {"T0000030", "T0000031", "T0000040"})
        Db().Execute(QStringLiteral("ALTER TABLE %1 ADD KeptTakeProbe INT").arg(QLatin1String(table)));
    EXPECT_EQ(take(), std::pair(QStringLiteral("003"), 10));
    m->BeginTrans();
    EXPECT_EQ(take(), std::pair(QStringLiteral("004"), 11));
    m->RollbackTrans();
    EXPECT_EQ(take(), std::pair(QStringLiteral("004"), 11));
    EXPECT_EQ(Counter(1, QStringLiteral("201303")).ToInt(), 5);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'Emp'")).ToInt(), 12);
}

// A class's key is case-blind: takes go on, gapless, whatever case its row's
// key is stored in, also when another session changes that case between
// takes (the one-statement take names the row by its key as last read).
TEST_P(Numbering, AClassKeyStoredInAnotherCaseIsTakenAlike)
{
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                "VALUES ('qx', 'emp', 'T0100025', 'EmpID', 1, 0)"));
    auto m = Module();
    const auto take = [&] { return m->GetEntityID(QStringLiteral("Emp"), 1); };
    const auto rename = [&](const char* sysTag, const char* entryTag) {
        Db().Execute(QStringLiteral("UPDATE T0000040 SET SysTag = ?, EntryTag = ? WHERE EntryTag = 'emp'"),
                     {Variant(QString::fromLatin1(sysTag)), Variant(QString::fromLatin1(entryTag))});
    };
    EXPECT_EQ(take(), 8) << "employee 7 is stored; " << m->GetLastErrorInfo().toStdString();
    EXPECT_EQ(take(), 9);
    rename("QX", "Emp");
    EXPECT_EQ(take(), 10) << m->GetLastErrorInfo().toStdString();
    EXPECT_EQ(take(), 11);
    rename("qX", "EMP");
    m->BeginTrans();
    EXPECT_EQ(take(), 12) << m->GetLastErrorInfo().toStdString();
    m->CommitTrans();
    EXPECT_EQ(take(), 13);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'emp'")).ToInt(), 14);
}

// An id taken outside a transaction is the one its own UPDATE moved past,
// whatever the class's row holds right after it: there the UPDATE commits at
// once, and another session may take the next ids before any read of the
// row. A trigger stands in for that session (it moves the row on by 50 after
// each take); an answer read back from the row would give ids of its block.
TEST_P(Numbering, AnIdTakenOutsideATransactionIsItsOwnUpdates)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "the take's UPDATE answers its row itself on PostgreSQL (RETURNING, one statement)";
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                "VALUES ('QX', 'Emp', 'T0100025', 'EmpID', 1, 0)"));
    auto m = Module();
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 8) << "employee 7 is stored";
    platform::sql::ConnectionDescriptor d;
    d.database = QDir(f->settings.DataPath).filePath(QStringLiteral("demo.db"));
    platform::sql::Connection::Open(d)->Execute(
        QStringLiteral("CREATE TRIGGER tally_test_other_take AFTER UPDATE OF EntryID ON T0000040 WHEN NEW.EntryTag = "
                       "'Emp' BEGIN UPDATE T0000040 SET EntryID = NEW.EntryID + 50 WHERE SysTag = NEW.SysTag AND "
                       "EntryTag = NEW.EntryTag; END"));
    // 9 moves the row to 10, the other session to 60; the next take 60.
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 9);
    EXPECT_EQ(m->GetEntityID(QStringLiteral("Emp"), 1), 60);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'Emp'")).ToInt(), 111);
}

// Two sessions taking ids of one counted class in turn: alone, in
// transactions that commit and in ones that roll back, with the table
// vacuumed between, and one take waiting for the other session's
// transaction. A take names the class's row by the version its own last
// take left (PostgreSQL), which the other session's takes, a roll-back and
// a VACUUM (its slot then given to another row's version) make stale:
// every id a committed take gave is given once, each is past all given
// before, and a rolled-back take's id is the next one given.
TEST_P(Numbering, TwoSessionsTakingInTurnShareNoId)
{
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                "VALUES ('QX', 'Emp', 'T0100025', 'EmpID', 1, 0)"));
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', '1810', 0, 500)"));
    std::unique_ptr<TZarnServiceNWA> sessions[] = {Module(), Module()};
    const auto take = [&](int s) {
        const int id = sessions[s]->GetEntityID(QStringLiteral("Emp"), 1);
        EXPECT_GT(id, 0) << sessions[s]->GetLastErrorInfo().toStdString();
        return id;
    };
    enum How { Alone, Commit, Rollback, Vacuum, OtherClass };
    struct Step {
        int session;
        How how;
    };
    const Step steps[] = {{0, Alone},  {1, Alone},    {0, Alone},  {1, Commit},     {0, Commit},   {0, Vacuum},
                          {1, Alone},  {0, Rollback}, {0, Alone},  {1, Rollback},   {0, Alone},    {1, Alone},
                          {0, Vacuum}, {0, OtherClass}, {1, Alone}, {0, Commit},    {1, Vacuum},   {1, Commit},
                          {0, Alone},  {1, Alone}};
    QSet<int> given;
    int last = 0;
    std::optional<int> undone;   // the id of the take rolled back last
    int otherClass = 500;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(&step - steps));
        if (step.how == Vacuum) {
            // SQLite keeps no row versions (nor lets a session vacuum).
            if (GetParam() == Backend::PostgreSQL)
                sessions[0]->AccountSetConnection()->Execute(QStringLiteral("VACUUM T0000040"));
            continue;
        }
        if (step.how == OtherClass) {
            EXPECT_EQ(sessions[step.session]->GetEntityID(QStringLiteral("1810"), 1), otherClass++);
            continue;
        }
        if (step.how != Alone)
            sessions[step.session]->BeginTrans();
        const int id = take(step.session);
        if (undone) {
            EXPECT_EQ(id, *undone) << "a rolled-back id is given again";
        }
        EXPECT_GT(id, last);
        EXPECT_FALSE(given.contains(id)) << id;
        undone.reset();
        if (step.how == Rollback) {
            sessions[step.session]->RollbackTrans();
            undone = id;
            continue;
        }
        if (step.how == Commit)
            sessions[step.session]->CommitTrans();
        given.insert(id);
        last = id;
    }

    // A take waiting for the other session's transaction, which holds the
    // row it names, takes the id after that transaction's.
    sessions[1]->BeginTrans();
    const int first = take(1);
    int second = 0;
    std::thread waiting([&] { second = take(0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sessions[1]->CommitTrans();
    waiting.join();
    EXPECT_GT(first, last);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'Emp'")).ToInt(), second + 1);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '1810'")).ToInt(), otherClass);
}

// The voucher lock row is taken once per transaction; a savepoint rolled
// back past the take releases it (PostgreSQL) and the next take takes it
// again, so another session waits once more.
TEST_P(Numbering, LockRowTakesFollowSavepoints)
{
    if (Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000039 WHERE LockName = 'Voucher'")).ToInt() == 0)
        Db().Execute(QStringLiteral("INSERT INTO T0000039 (LockName) VALUES ('Voucher')"));
    auto m = Module();
    auto other = Module();
    platform::sql::Connection& c = *m->AccountSetConnection();
    platform::sql::Connection& o = *other->AccountSetConnection();
    o.SetBusyTimeout(300);
    // Whether the other session can take the row now (rolled back at once).
    const auto otherTakes = [&] {
        bool taken = true;
        try {
            o.BeginTrans();   // SQLite: takes the file's write lock itself
            LockRows::Take(o, LockRows::Voucher);
        } catch (const platform::Error&) {
            taken = false;
        }
        o.RollbackTrans();
        return taken;
    };

    c.BeginTrans();
    c.Savepoint(QStringLiteral("sp"));
    LockRows::Take(c, LockRows::Voucher);
    EXPECT_TRUE(LockRows::Held(c, LockRows::Voucher));
    EXPECT_FALSE(otherTakes());
    c.RollbackToSavepoint(QStringLiteral("sp"));
    c.ReleaseSavepoint(QStringLiteral("sp"));
    EXPECT_FALSE(LockRows::Held(c, LockRows::Voucher));
    if (GetParam() == Backend::PostgreSQL) {
        EXPECT_TRUE(otherTakes()) << "the savepoint's roll-back released the row";
    }
    LockRows::Take(c, LockRows::Voucher);
    EXPECT_TRUE(LockRows::Held(c, LockRows::Voucher));
    EXPECT_FALSE(otherTakes());
    // Released savepoints keep the take for the transaction.
    c.Savepoint(QStringLiteral("sp"));
    LockRows::Take(c, LockRows::Voucher);
    c.ReleaseSavepoint(QStringLiteral("sp"));
    EXPECT_TRUE(LockRows::Held(c, LockRows::Voucher));
    c.CommitTrans();
    EXPECT_FALSE(LockRows::Held(c, LockRows::Voucher));
    EXPECT_TRUE(otherTakes());
}

INSTANTIATE_TEST_SUITE_P(Backends, Numbering, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

} // namespace
