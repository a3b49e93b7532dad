// The one-call save's id and number, on both backends: the number a save
// takes is the one GetDocNum would take for the definition's date type
// (the bucket picked from the definition), later takes count on from it,
// a take that fails refuses the save with GetDocNum's text and leaves every
// counter as it was, and the sequence number of a period is read for the
// period the check finds, also when the period of a date changed since
// the session's last save.

#include "NumberingFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/remote/DocumentSave.h"

using namespace servertest;
namespace DocumentSave = platform::remote::DocumentSave;
using platform::ClientDataSet;
using platform::DateTime;
using platform::remote::ServerConnection;

namespace {

constexpr int Obj = 9305;

class SaveNumberTake : public NumberingFixture {
protected:
    void SetUp() override
    {
        NumberingFixture::SetUp();
        if (IsSkipped())
            return;
        GrantDrafts(Obj);
        Db().Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo, Active, Locked) "
                                    "VALUES (3, 2013, 3, '2013-03-01', '2013-03-31', 'Y', 'N'), "
                                    "(12, 2013, 12, '2013-12-01', '2013-12-31', 'Y', 'N')"));
        Db().Execute(QStringLiteral("CREATE TABLE TTakeHead (DocEntry int NOT NULL PRIMARY KEY, DocNum nvarchar(20), "
                                    "PeriodID int, DocIndex int, DocDate datetime)"));
        // Stored before: indexes 2 and 4 in period 3, 9 in period 12.
        Db().Execute(QStringLiteral("INSERT INTO TTakeHead (DocEntry, DocNum, PeriodID, DocIndex) VALUES "
                                    "(1, 'A', 3, 2), (2, 'B', 3, 4), (3, 'C', 12, 9)"));
        // The save's ids: a class counted on the table's column.
        Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                    "VALUES ('QX', ?, 'TTakeHead', 'DocEntry', 1, 0)"),
                     {Variant(QString::number(Obj))});
        f->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                                        "VALUES ('QX', 'TestTakeHead', 0, "
                                        "'SELECT DocEntry, DocNum, PeriodID, DocIndex, DocDate FROM TTakeHead', 0)"));
        f->SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode) "
                                        "VALUES ('QX', 'TestTakeHead', 'TTakeHead', 0)"));
        c = f->Connect(ConnectionKind::Local);
        ASSERT_EQ(f->Login(*c, QStringLiteral("张三"), QString(), QStringLiteral("demo")), 0);
    }

    void Define(int numCa, const Variant& dateType, const QString& format, int first = 1, int last = 0)
    {
        Db().Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, DateType, FristNum, LastNum, NumFormat, NextNum) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 1)"),
                     {Variant(Obj), Variant(numCa), dateType, Variant(first), Variant(last), Variant(format)});
    }

    // A new header of the date, its id and number taken by the save.
    DocumentSave::Request NewHeader(int numCa, const DateTime& date)
    {
        ClientDataSet head;
        head.SetRemoteServer(c.get());
        head.SetProviderName(QStringLiteral("QX_TestTakeHead"));
        head.SetCommandText(QStringLiteral("WHERE 1 = 0"));
        head.Open();
        head.Append();
        head.FieldByName(QStringLiteral("DocEntry")).SetValue(Variant(0));
        head.FieldByName(QStringLiteral("DocDate")).SetValue(Variant(date));
        head.Post();
        DocumentSave::Request request;
        request.objType = Obj;
        request.takeId = true;
        request.keyField = QStringLiteral("DocEntry");
        request.numberField = QStringLiteral("DocNum");
        request.numbering = DocumentSave::Numbering::Next;
        request.numCa = numCa;
        request.docDate = date;
        request.deltas.append({head.ProviderName(), platform::EncodeBinaryPacket(head.Delta()), true, false, QString()});
        return request;
    }

    // The answer, or the failure's text.
    DocumentSave::Answer Save(const DocumentSave::Request& request, QString& failure)
    {
        try {
            return DocumentSave::DecodeAnswer(
                c->Call(QLatin1String(DocumentSave::MethodName), DocumentSave::EncodeRequest(request)));
        } catch (const platform::Error& e) {
            failure = e.Message();
            return {};
        }
    }

    Variant Counter(int numCa, const char* bucket)
    {
        return Db().Value(QStringLiteral("SELECT NextNum FROM T0000031 WHERE ObjType = ? AND NumCa = ? AND DateStr = ?"),
                          {Variant(Obj), Variant(numCa), Variant(QString::fromLatin1(bucket))});
    }
    int Stored() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM TTakeHead")).ToInt(); }

    std::unique_ptr<ServerConnection> c;
};

TEST_P(SaveNumberTake, TheSaveTakesTheNumberOfTheDefinitionsBucket)
{
    Define(1, Variant("M"), QStringLiteral("[C:PO][D:YYMM][N:0000]"), 7);
    Define(2, Variant("Y"), QStringLiteral("[N:000]"));
    Define(3, Variant("D"), QString(), 5);
    Define(4, Variant("P"), QStringLiteral("  [C:X][N:00]  "));
    Define(5, Variant("X"), QStringLiteral("[N:000]"), 12345);
    Define(6, Variant::Null(), QStringLiteral("[C:Q][N:0]"));
    // Only "P" reads the period: another spelling counts in one bucket.
    Define(7, Variant("p"), QStringLiteral("[N:0]"));
    struct Case {
        int numCa;
        DateTime date;
        const char* first;    // the first save's number
        const char* second;   // the next save's
        const char* bucket;
    };
    const DateTime mar5 = Date(2013, 3, 5);
    const Case cases[] = {
        {1, mar5, "PO13030007", "PO13030008", "201303"},
        {2, mar5, "001", "002", "2013"},
        {3, DateTime::FromParts(QDate(2013, 3, 5), QTime(18, 30)), "5", "6", "20130305"},
        {4, mar5, "X01", "X02", "201303"},
        {4, Date(2013, 12, 31), "X01", "X02", "201312"},
        {4, Date(2013, 4, 15), "X01", "X02", "00000000"},   // outside every period
        {5, mar5, "12345", "12346", "00000000"},
        {6, mar5, "Q1", "Q2", "00000000"},
        {7, mar5, "1", "2", "00000000"},
    };
    QSet<int> ids;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.numCa) + " " + k.date.ToString().toStdString());
        for (const char* expected : {k.first, k.second}) {
            QString failure;
            const DocumentSave::Answer answer = Save(NewHeader(k.numCa, k.date), failure);
            ASSERT_EQ(failure.toStdString(), "");
            EXPECT_EQ(answer.docNum.toStdString(), expected);
            EXPECT_EQ(Db().Value(QStringLiteral("SELECT DocNum FROM TTakeHead WHERE DocEntry = ?"), {Variant(answer.docEntry)})
                          .ToString()
                          .toStdString(),
                      expected);
            ids.insert(answer.docEntry);
        }
        // The counter holds what the saves took: a take of its own counts on.
        const Variant third = c->Call(QStringLiteral("GetDocNum"),
                                      {Variant(Obj), Variant(k.numCa), Variant(1), Variant(k.date)});
        EXPECT_FALSE(third.ToString().isEmpty());
        EXPECT_NE(third.ToString().toStdString(), k.second);
        EXPECT_FALSE(Counter(k.numCa, k.bucket).IsEmpty());
    }
    EXPECT_EQ(Counter(1, "201303").ToInt(), 10);
    EXPECT_EQ(Counter(4, "201303").ToInt(), 4);
    EXPECT_EQ(Counter(5, "00000000").ToInt(), 12348);
    EXPECT_EQ(ids.size(), 2 * int(std::size(cases)));
    EXPECT_FALSE(ids.contains(0));
}

TEST_P(SaveNumberTake, AFailedTakeRefusesTheSaveAndLeavesTheCounters)
{
    Define(1, Variant("Y"), QStringLiteral("[N:000]"), 1, 999);
    Db().Execute(QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (?, 1, '2013', 1000)"),
                 {Variant(Obj)});
    Define(2, Variant("Y"), QStringLiteral("[C:A][V:XYZ][N:000]"));
    Define(3, Variant("M"), QStringLiteral("[N:0]"), 5, 3);   // its first number is past its last
    Define(4, Variant("M"), QStringLiteral("[N:0]"));
    struct Case {
        int numCa;
        QString message;
    };
    const Case cases[] = {
        {1, QStringLiteral("产生凭证序列号大于定义的最大序列号！")},
        {2, QStringLiteral("定义凭证格式错误")},
        {3, QStringLiteral("产生凭证序列号大于定义的最大序列号！")},
        {9, QStringLiteral("没有对象类型为%1序号为9的定义").arg(Obj)},
    };
    const int before = Stored();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.numCa);
        QString failure;
        Save(NewHeader(k.numCa, Date(2013, 3, 5)), failure);
        EXPECT_EQ(failure.toStdString(), k.message.toStdString());
        EXPECT_EQ(Stored(), before);
    }
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000031")).ToInt(), 1);
    EXPECT_EQ(Counter(1, "2013").ToInt(), 1000);
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT MAX(PreDate) FROM T0000030")).IsNull());
    // The session saves on: the next save takes the first number.
    QString failure;
    const DocumentSave::Answer answer = Save(NewHeader(4, Date(2013, 3, 5)), failure);
    ASSERT_EQ(failure.toStdString(), "");
    EXPECT_EQ(answer.docNum, QStringLiteral("1"));
    EXPECT_EQ(Counter(4, "201303").ToInt(), 2);
}

TEST_P(SaveNumberTake, TheSequenceIsOfThePeriodTheCheckFinds)
{
    Define(1, Variant("Y"), QStringLiteral("[N:000]"));
    const auto save = [&](const char* what) {
        SCOPED_TRACE(what);
        DocumentSave::Request request = NewHeader(1, Date(2013, 3, 5));
        request.periodCheck = true;
        request.periodField = QStringLiteral("PeriodID");
        request.dateField = QStringLiteral("DocDate");
        request.sequenceByPeriod = true;
        request.sequenceField = QStringLiteral("DocIndex");
        request.sequenceTable = QStringLiteral("TTakeHead");
        QString failure;
        const DocumentSave::Answer answer = Save(request, failure);
        EXPECT_EQ(failure.toStdString(), "");
        return std::pair{Db().Value(QStringLiteral("SELECT PeriodID FROM TTakeHead WHERE DocEntry = ?"),
                                    {Variant(answer.docEntry)})
                             .ToInt(),
                         Db().Value(QStringLiteral("SELECT DocIndex FROM TTakeHead WHERE DocEntry = ?"),
                                    {Variant(answer.docEntry)})
                             .ToInt()};
    };
    EXPECT_EQ(save("first"), std::pair(3, 5));
    EXPECT_EQ(save("same day"), std::pair(3, 6));
    // The day now lies in period 12 (largest index 9), whatever the
    // session saw before.
    Db().Execute(QStringLiteral("UPDATE T0102000 SET PostingFrom = '2013-04-01', PostingTo = '2013-04-30' WHERE PeriodID = 3"));
    Db().Execute(QStringLiteral("UPDATE T0102000 SET PostingFrom = '2013-03-01', PostingTo = '2013-03-31' WHERE PeriodID = 12"));
    EXPECT_EQ(save("moved period"), std::pair(12, 10));
    EXPECT_EQ(save("again"), std::pair(12, 11));
}

// A statement that fails in the middle of a save (the link, after the
// header was written: two link rows would take one id that a unique index
// allows once) fails the save with the database's own text and leaves
// nothing: no header, no counter, the caller's transaction gone with it;
// the number goes to the next save.
TEST_P(SaveNumberTake, AStatementFailingInTheMiddleLeavesNothing)
{
    Define(1, Variant("Y"), QStringLiteral("[N:000]"));
    Db().Execute(QStringLiteral("CREATE TABLE TTakeLink (ObjType int, DocEntry int, JrnlID int)"));
    Db().Execute(QStringLiteral("CREATE UNIQUE INDEX IX_TakeLink ON TTakeLink (JrnlID)"));
    Db().Execute(QStringLiteral("INSERT INTO TTakeLink (ObjType, DocEntry) VALUES (?, 1), (?, 1)"),
                 {Variant(Obj), Variant(Obj)});
    const int before = Stored();
    for (const bool callers : {false, true}) {
        SCOPED_TRACE(callers ? "in the caller's transaction" : "in its own");
        DocumentSave::Request request = NewHeader(1, Date(2013, 3, 5));
        request.linkTables = {QStringLiteral("TTakeLink")};
        request.linkObjType = Obj;
        request.linkDocEntry = 1;
        if (callers)
            c->Call(QStringLiteral("BeginTrans"));
        QString failure;
        Save(request, failure);
        EXPECT_TRUE(failure.contains(QStringLiteral("takelink"), Qt::CaseInsensitive)) << failure.toStdString();
        if (callers)
            c->Call(QStringLiteral("RollbackTrans"));
        EXPECT_EQ(Stored(), before);
        EXPECT_TRUE(Counter(1, "2013").IsEmpty());
    }
    QString failure;
    const DocumentSave::Answer answer = Save(NewHeader(1, Date(2013, 3, 5)), failure);
    ASSERT_EQ(failure.toStdString(), "");
    EXPECT_EQ(answer.docNum, QStringLiteral("001"));
}

// Saves in a transaction of the caller's, between numbers the caller
// takes in it: a take of the transaction's may still be unwritten in the
// counter row (it is written back at the commit), so a save counts on from
// the transaction's numbers, never from the row; each number once.
TEST_P(SaveNumberTake, SavesInTheCallersTransactionCountOnFromItsTakes)
{
    Define(1, Variant("M"), QStringLiteral("[N:0000]"), 7);
    const DateTime mar5 = Date(2013, 3, 5);
    const auto take = [&] {
        return c->Call(QStringLiteral("GetDocNum"), {Variant(Obj), Variant(1), Variant(1), Variant(mar5)}).ToString();
    };
    const auto save = [&] {
        QString failure;
        const DocumentSave::Answer answer = Save(NewHeader(1, mar5), failure);
        EXPECT_EQ(failure.toStdString(), "");
        return answer.docNum;
    };
    QStringList numbers;
    c->Call(QStringLiteral("BeginTrans"));
    numbers << save() << take() << save() << take() << save() << take();
    c->Call(QStringLiteral("CommitTrans"));
    EXPECT_EQ(numbers.join(u' ').toStdString(), "0007 0008 0009 0010 0011 0012");
    EXPECT_EQ(Counter(1, "201303").ToInt(), 13);
    // The next transaction begins with nothing held.
    c->Call(QStringLiteral("BeginTrans"));
    numbers = QStringList{take(), save(), save()};
    c->Call(QStringLiteral("CommitTrans"));
    EXPECT_EQ(numbers.join(u' ').toStdString(), "0013 0014 0015");
    EXPECT_EQ(Counter(1, "201303").ToInt(), 16);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(DISTINCT DocNum) FROM TTakeHead WHERE DocNum LIKE '00%'")).ToInt(), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveNumberTake, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

} // namespace
