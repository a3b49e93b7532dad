// Connection::RunTogether: several statements run in order, their results
// handed back in order, each failing alone as it would on its own.
#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Errors.h"
#include "platform/sql/Collation.h"
#include "platform/sql/HoldBack.h"
#include "platform/sql/SendAlong.h"

#include <functional>

using namespace platform;
using namespace platform::sql;
using platform::sql::testing::BackendTest;

namespace {

class PipelineTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || !conn)
            return;
        conn->Execute(QStringLiteral("CREATE TABLE T0102010 (AcctID %1 PRIMARY KEY, AcctCode %2 NOT NULL, "
                                     "AcctName %3, Balance NUMERIC(19,6))")
                          .arg(Type("INTEGER", "integer"), TextTypeSql(Kind(), FieldType::String, 20),
                               TextTypeSql(Kind(), FieldType::WideString, 40)));
        conn->Execute(QStringLiteral("CREATE UNIQUE INDEX IX_AcctCode ON T0102010 (AcctCode)"));
        conn->Execute(QStringLiteral("INSERT INTO T0102010 VALUES (1, '1001', '现金', 10.5)"));
    }

    static PipelineStatement Insert(int id, const QString& code)
    {
        return {QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName) VALUES (?, ?, ?)"),
                {id, code, QStringLiteral("科目") + code}, {}};
    }
    static PipelineStatement CountOf(const QString& where)
    {
        return {QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE ") + where, {}, {}};
    }
    static QString ErrorOf(Statement& s)
    {
        try {
            s.Execute();
        } catch (const SqlError& e) {
            return e.Message();
        }
        return {};
    }
    static qint64 One(Statement& s)
    {
        EXPECT_TRUE(s.Next());
        const qint64 v = s.Value(0).ToInt64();
        EXPECT_FALSE(s.Next());
        return v;
    }
};

// Reads and writes mixed: each statement sees what the ones before it
// wrote; a unique violation in the middle fails alone with the text it has
// alone, the statements around it keep their effects, and the transaction
// goes on. Outside a transaction each statement stands alone as well.
TEST_P(PipelineTest, StatementsRunInOrderAndAFailingOneFailsAlone)
{
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        conn->Execute(QStringLiteral("DELETE FROM T0102010 WHERE AcctID > 1"));
        if (inTransaction)
            conn->BeginTrans();
        std::vector<Statement> r = conn->RunTogether({
            Insert(2, QStringLiteral("1002")),
            CountOf(QStringLiteral("AcctID >= 1")),
            Insert(3, QStringLiteral("1001")),   // duplicate code
            {QStringLiteral("UPDATE T0102010 SET Balance = 7 WHERE AcctID <= ?"), {2}, {}},
            {QStringLiteral("SELECT AcctID, AcctCode, Balance FROM T0102010 ORDER BY AcctID"), {}, {}},
            Insert(4, QStringLiteral("1004")),
        });
        ASSERT_EQ(r.size(), 6u);
        EXPECT_EQ(r[0].Execute(), 1);
        EXPECT_EQ(One(r[1]), 2);
        const QString message = ErrorOf(r[2]);
        ASSERT_FALSE(message.isEmpty());
        EXPECT_EQ(r[3].Execute(), 2);
        QList<int> ids;
        while (r[4].Next()) {
            ids.append(r[4].Value(0).ToInt());
            EXPECT_EQ(r[4].Value(2).ToCurrency(), Currency::FromUnits(70000));
        }
        EXPECT_EQ(ids, (QList<int>{1, 2}));
        EXPECT_EQ(r[4].Column(1).name, QStringLiteral("AcctCode"));
        EXPECT_EQ(r[5].Execute(), 1);
        EXPECT_EQ(conn->TransDepth(), inTransaction ? 1 : 0);
        // The failing statement alone fails with the same text.
        try {
            conn->Execute(Insert(3, QStringLiteral("1001")).sql, Insert(3, QStringLiteral("1001")).params);
            ADD_FAILURE() << "the duplicate code was stored";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.Message(), message);
        }
        if (inTransaction)
            conn->CommitTrans();
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 3);
    }
}

// A text the database refuses (a table that is not there, a syntax error)
// fails as its own statement; so does a failing first or last statement.
TEST_P(PipelineTest, RefusedTextsAndFailuresAtEitherEndFailAlone)
{
    conn->BeginTrans();
    std::vector<Statement> r = conn->RunTogether({
        Insert(5, QStringLiteral("1001")),
        {QStringLiteral("SELECT * FROM T9999999"), {}, {}},
        CountOf(QStringLiteral("1 = 1")),
        {QStringLiteral("SELECT 1 FROM WHERE"), {}, {}},
        Insert(6, QStringLiteral("1006")),
        Insert(7, QStringLiteral("1006")),
    });
    ASSERT_EQ(r.size(), 6u);
    EXPECT_FALSE(ErrorOf(r[0]).isEmpty());
    EXPECT_FALSE(ErrorOf(r[1]).isEmpty());
    EXPECT_EQ(One(r[2]), 1);
    EXPECT_FALSE(ErrorOf(r[3]).isEmpty());
    EXPECT_EQ(r[4].Execute(), 1);
    EXPECT_FALSE(ErrorOf(r[5]).isEmpty());
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 2);
}

// Every kind of value a parameter takes comes back as a statement of its
// own gives it, positional and named.
TEST_P(PipelineTest, ParametersOfEveryKindAsAStatementAlone)
{
    const QString sql = QStringLiteral("SELECT ?, ?, ?, ?, ?, ?, ?, ?");
    const QList<Variant> values{Variant(QStringLiteral("a'b \"引号\" ;--")), Variant(-42), Variant(qint64(1) << 40),
                                Variant(0.1), Variant(Currency::FromUnits(-1234567)), Variant(true),
                                Variant(DateTime::FromParts(QDate(2026, 12, 31), QTime(23, 59, 58, 125))),
                                Variant::Null()};
    const QString named = QStringLiteral("SELECT :code, :n, :code");
    const NamedParams params{{QStringLiteral("code"), Variant(QStringLiteral("1001"))}, {QStringLiteral(":n"), 3}};
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        if (inTransaction)
            conn->BeginTrans();
        std::vector<Statement> r = conn->RunTogether({{sql, values, {}}, {named, {}, params}});
        Statement alone = conn->Query(sql, values);
        ASSERT_TRUE(alone.Next());
        ASSERT_TRUE(r[0].Next());
        ASSERT_EQ(r[0].ColumnCount(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r[0].IsNull(i), alone.IsNull(i));
            EXPECT_EQ(r[0].Value(i), alone.Value(i));
        }
        EXPECT_FALSE(r[0].Next());
        alone.Reset();
        ASSERT_TRUE(r[1].Next());
        EXPECT_EQ(r[1].Value(0).ToString(), QStringLiteral("1001"));
        EXPECT_EQ(r[1].Value(1).ToInt(), 3);
        EXPECT_EQ(r[1].Value(2).ToString(), QStringLiteral("1001"));
        if (inTransaction)
            conn->CommitTrans();
    }
}

// Inside a savepoint that is rolled back the statements' effects go with
// it; the transaction goes on.
TEST_P(PipelineTest, ASavepointRolledBackUndoesThePipeline)
{
    conn->BeginTrans();
    conn->Savepoint(QStringLiteral("before"));
    std::vector<Statement> r = conn->RunTogether({Insert(8, QStringLiteral("1008")),
                                                  {QStringLiteral("DELETE FROM T0102010 WHERE AcctID = 1"), {}, {}}});
    EXPECT_EQ(r[0].Execute(), 1);
    EXPECT_EQ(r[1].Execute(), 1);
    conn->RollbackToSavepoint(QStringLiteral("before"));
    conn->ReleaseSavepoint(QStringLiteral("before"));
    r = conn->RunTogether({Insert(9, QStringLiteral("1009")), CountOf(QStringLiteral("AcctID IN (1, 8, 9)"))});
    EXPECT_EQ(r[0].Execute(), 1);
    EXPECT_EQ(One(r[1]), 2);
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 2);
}

// Statements kept by the caller run again from their start, pipeline after
// pipeline (prepared from their second run), with new bindings; a column
// added between two runs is in the next result.
TEST_P(PipelineTest, KeptStatementsRunAgainAndSeeSchemaChanges)
{
    Statement read = conn->Prepare(QStringLiteral("SELECT * FROM T0102010 WHERE AcctID <= ? ORDER BY AcctID"));
    Statement update = conn->Prepare(QStringLiteral("UPDATE T0102010 SET Balance = Balance + 1 WHERE AcctID = ?"));
    conn->BeginTrans();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        read.BindAll({Variant(1)});
        update.BindAll({Variant(1)});
        conn->RunTogether(QList<Statement*>{&update, &read});
        EXPECT_EQ(update.Execute(), 1);
        ASSERT_TRUE(read.Next());
        EXPECT_EQ(read.Value(3).ToCurrency(), Currency::FromUnits(105000 + 10000 * (round + 1)));
        EXPECT_FALSE(read.Next());
    }
    conn->CommitTrans();
    conn->Execute(QStringLiteral("ALTER TABLE T0102010 ADD Memo %1").arg(TextTypeSql(Kind(), FieldType::String, 10)));
    conn->BeginTrans();
    std::vector<Statement> r =
        conn->RunTogether({{QStringLiteral("SELECT * FROM T0102010 WHERE AcctID <= ? ORDER BY AcctID"), {1}, {}}});
    ASSERT_TRUE(r[0].Next());
    EXPECT_EQ(r[0].ColumnCount(), 5);
    EXPECT_TRUE(r[0].IsNull(4));
    conn->CommitTrans();
}

// Client-composed statements checked beforehand (CheckReadsNow) run
// together with the answer their check gave then, in the scope it was
// asked in; a refusal there is the run's; bound again, a statement is
// checked again at its run (SQLite checks when it prepares).
TEST_P(PipelineTest, ReadsCheckedBeforehandRunTogetherUnderTheirCheck)
{
    conn->Execute(QStringLiteral("CREATE TABLE Guarded (ID %1)").arg(Type("INTEGER", "integer")));
    bool refusing = false;
    conn->SetReadCheck([&](const QString& table) {
        return refusing && table.compare(u"t0102010", Qt::CaseInsensitive) == 0 ? QStringLiteral("无权读取") : QString();
    });
    conn->SetClientStatements(true);
    conn->BeginTrans();
    Statement code = conn->Prepare(QStringLiteral("SELECT AcctCode FROM T0102010 WHERE AcctID = ?"));
    code.BindAll({Variant(1)});
    Statement count = conn->Prepare(QStringLiteral("SELECT COUNT(*) FROM T0102010"));
    Statement other = conn->Prepare(QStringLiteral("SELECT COUNT(*) FROM Guarded"));
    conn->CheckReadsNow(code);
    conn->CheckReadsNow(count);
    refusing = true;   // the scope the checks answered in is left
    conn->RunTogether(QList<Statement*>{&code, &count});
    ASSERT_TRUE(code.Next());
    EXPECT_EQ(code.Value(0).ToString(), u"1001");
    EXPECT_EQ(One(count), 1);
    // With a statement not checked beforehand among them: each as alone.
    refusing = false;
    code.BindAll({Variant(1)});
    conn->CheckReadsNow(code);
    refusing = true;
    conn->RunTogether(QList<Statement*>{&other, &code});
    EXPECT_EQ(One(other), 0);
    ASSERT_TRUE(code.Next());
    EXPECT_EQ(code.Value(0).ToString(), u"1001");
    if (IsPg()) {
        EXPECT_THROW(conn->CheckReadsNow(count), AccessError);
        code.BindAll({Variant(1)});
        EXPECT_THROW(code.Next(), AccessError) << "bound again: checked at its run";
    }
    conn->CommitTrans();
    conn->SetClientStatements(false);
    conn->SetReadCheck({});
}

// A pipeline that fails is undone whole and the statements around the
// failing one are sent again a statement at a time: a write before it
// counts once, the failing one is not run again, and statements prepared in
// the undone pipeline run prepared again, round after round, whether a
// round fails or not.
TEST_P(PipelineTest, AFailureUndoesThePipelineOnceAndKeepsItsPreparedStatements)
{
    Statement add = conn->Prepare(QStringLiteral("UPDATE T0102010 SET Balance = Balance + 1 WHERE AcctID = ?"));
    Statement insert = conn->Prepare(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode) VALUES (?, ?)"));
    Statement read = conn->Prepare(QStringLiteral("SELECT Balance FROM T0102010 WHERE AcctID = ?"));
    conn->BeginTrans();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const bool failing = round % 2 == 1;   // the code 1001 is taken
        add.BindAll({Variant(1)});
        insert.BindAll({Variant(10 + round), Variant(failing ? QStringLiteral("1001") : QString::number(2000 + round))});
        read.BindAll({Variant(1)});
        conn->RunTogether(QList<Statement*>{&add, &insert, &read});
        EXPECT_EQ(add.Execute(), 1);
        EXPECT_EQ(ErrorOf(insert).isEmpty(), !failing);
        ASSERT_TRUE(read.Next());
        EXPECT_EQ(read.Value(0).ToCurrency(), Currency::FromUnits(105000 + 10000 * (round + 1)));
    }
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 3);
    if (!IsPg())
        return;
    // The failing statement itself runs once (a sequence is not undone by
    // a roll-back): its failure is the one it had, its text its own.
    conn->Execute(QStringLiteral("CREATE SEQUENCE Pipeline_Seq"));
    const QString failing = QStringLiteral("SELECT nextval('pipeline_seq') / 0");
    conn->BeginTrans();
    std::vector<Statement> r = conn->RunTogether({CountOf(QStringLiteral("1 = 1")), {failing, {}, {}},
                                                  CountOf(QStringLiteral("1 = 1"))});
    EXPECT_EQ(One(r[0]), 3);
    const QString message = ErrorOf(r[1]);
    EXPECT_EQ(One(r[2]), 3);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT nextval('pipeline_seq')")).ToInt(), 2);
    try {
        conn->QueryValue(failing);
        ADD_FAILURE() << "divided by zero";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    conn->RollbackTrans();
}

// Statements handed to SendAlong go with the next RunTogether of the
// transaction, after its own statements and under their own time-out (the
// session's again after them), each failing alone; their results stand
// until anything else is sent. Outside a transaction, and on SQLite, they
// never go: the caller runs them.
TEST_P(PipelineTest, StatementsSentAlongGoWithTheNextPipelineAndStandUntilMoreIsSent)
{
    const QString timeoutSql = IsPg() ? QStringLiteral("SELECT current_setting('statement_timeout')")
                                      : QStringLiteral("SELECT 'none'");
    Statement count = conn->Prepare(QStringLiteral("SELECT COUNT(*) FROM T0102010"));
    Statement timeout = conn->Prepare(timeoutSql);
    Statement duplicate = conn->Prepare(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode) VALUES (9, '1001')"));
    conn->BeginTrans();
    {
        platform::sql::SendAlong along(*conn, {&count, &timeout, &duplicate}, 4321);
        EXPECT_FALSE(along.Sent());
        std::vector<Statement> r = conn->RunTogether({Insert(2, QStringLiteral("1002")), {timeoutSql, {}, {}}});
        EXPECT_EQ(r[0].Execute(), 1);
        ASSERT_TRUE(r[1].Next());
        const QString session = r[1].Value(0).ToString();
        EXPECT_EQ(along.Sent(), IsPg());
        EXPECT_EQ(along.Answered(), IsPg());
        if (IsPg()) {
            EXPECT_EQ(One(count), 2) << "after the pipeline's own insert";
            ASSERT_TRUE(timeout.Next());
            EXPECT_EQ(timeout.Value(0).ToString(), u"4321ms");
            EXPECT_FALSE(ErrorOf(duplicate).isEmpty());
            // The session's time-out again for what comes next; then the
            // results no longer stand.
            EXPECT_EQ(conn->QueryValue(timeoutSql).ToString(), session);
            EXPECT_FALSE(along.Answered());
        }
    }
    // Gone with the SendAlong: the next pipeline runs its own statements only.
    count.Reset();
    conn->RunTogether(QList<Statement*>{&count});
    EXPECT_EQ(One(count), 2);
    conn->CommitTrans();
    {
        platform::sql::SendAlong along(*conn, {&count});
        conn->RunTogether({CountOf(QStringLiteral("1 = 1"))});
        EXPECT_FALSE(along.Sent()) << "outside a transaction";
    }
}

// A statement with rows held back (HoldBack::HoldRead) goes first in the
// next pipeline, or alone before the next statement sent, and keeps its
// rows for its owner; a roll-back drops it unsent. SQLite holds nothing.
TEST_P(PipelineTest, AReadHeldBackGoesFirstOrAloneAndKeepsItsRows)
{
    const auto held = [&](int balance) {
        auto s = std::make_shared<Statement>(
            conn->Prepare(IsPg() ? QStringLiteral("UPDATE T0102010 SET Balance = ? WHERE AcctID = 1 RETURNING Balance")
                                 : QStringLiteral("UPDATE T0102010 SET Balance = ? WHERE AcctID = 1")));
        s->BindAll({Variant(balance)});
        return s;
    };
    conn->BeginTrans();
    auto first = held(20);
    if (!IsPg()) {
        EXPECT_FALSE(HoldBack::HoldRead(*conn, *first, first));
        conn->RollbackTrans();
        return;
    }
    ASSERT_TRUE(HoldBack::HoldRead(*conn, *first, first));
    EXPECT_TRUE(HoldBack::Holds(*conn, *first));
    Statement count = conn->Prepare(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE Balance = 20"));
    conn->RunTogether(QList<Statement*>{&count});
    EXPECT_FALSE(HoldBack::Holds(*conn, *first));
    EXPECT_EQ(One(count), 1) << "the held statement ran first";
    ASSERT_TRUE(first->Next());
    EXPECT_EQ(first->Value(0).ToInt(), 20);
    // Alone, before a statement of its own.
    auto second = held(30);
    ASSERT_TRUE(HoldBack::HoldRead(*conn, *second, second));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT Balance FROM T0102010 WHERE AcctID = 1")).ToInt(), 30);
    ASSERT_TRUE(second->Next());
    EXPECT_EQ(second->Value(0).ToInt(), 30);
    conn->CommitTrans();
    // Dropped by the roll-back: never run.
    conn->BeginTrans();
    auto third = held(40);
    ASSERT_TRUE(HoldBack::HoldRead(*conn, *third, third));
    conn->RollbackTrans();
    EXPECT_FALSE(HoldBack::Holds(*conn, *third));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT Balance FROM T0102010 WHERE AcctID = 1")).ToInt(), 30);
}

// A client statement's read check run ahead (CheckReadsNow) leaves a held
// statement held when the check's answer is kept from an earlier run of the
// text (the check asks the server nothing): it still goes first in the
// pipeline the client statement runs in, which sees what it wrote. A check
// that must ask the server sends it first.
TEST_P(PipelineTest, AReadCheckRunAheadLeavesTheHeldStatementInThePipeline)
{
    if (!IsPg())
        GTEST_SKIP() << "SQLite holds nothing back";
    QStringList checked;
    conn->SetReadCheck([&](const QString& table) {
        checked.append(table.toLower());
        return QString();
    });
    const auto clientRead = [&] {
        conn->SetClientStatements(true);
        Statement s = conn->Prepare(QStringLiteral("SELECT Balance FROM T0102010 WHERE AcctID = 1"));
        conn->SetClientStatements(false);
        return s;
    };
    conn->BeginTrans();
    for (const int balance : {20, 30}) {
        SCOPED_TRACE(balance == 20 ? "the check asks the server" : "the check kept");
        auto held = std::make_shared<Statement>(
            conn->Prepare(QStringLiteral("UPDATE T0102010 SET Balance = ? WHERE AcctID = 1 RETURNING Balance")));
        held->BindAll({Variant(balance)});
        ASSERT_TRUE(HoldBack::HoldRead(*conn, *held, held));
        Statement read = clientRead();
        checked.clear();
        conn->CheckReadsNow(read);
        EXPECT_EQ(checked, QStringList{QStringLiteral("t0102010")});
        EXPECT_EQ(HoldBack::Holds(*conn, *held), balance == 30);
        conn->RunTogether(QList<Statement*>{&read});
        EXPECT_FALSE(HoldBack::Holds(*conn, *held));
        EXPECT_EQ(checked.size(), 1) << "not checked again by its run";
        EXPECT_EQ(One(read), balance) << "the held statement ran before the read";
        ASSERT_TRUE(held->Next());
        EXPECT_EQ(held->Value(0).ToInt(), balance);
    }
    conn->CommitTrans();
    conn->SetReadCheck({});
}

// The first pipeline of a write transaction runs without a savepoint of its
// own: when one of its statements fails, the transaction is begun again and
// the others run each alone, as after any failing pipeline. Their effects
// stand once, the failing one's are undone, and a time-out set for the
// transaction holds after the new beginning. A read transaction keeps one
// snapshot across such a failure.
TEST_P(PipelineTest, AFailureInTheTransactionsFirstPipelineUndoesOnlyThatStatement)
{
    if (!IsPg())
        GTEST_SKIP() << "SQLite runs the statements one after another";
    conn->Execute(QStringLiteral("CREATE SEQUENCE First_Seq"));
    conn->SetStatementTimeout(150);
    conn->BeginTrans();
    std::vector<Statement> r = conn->RunTogether({
        {QStringLiteral("UPDATE T0102010 SET Balance = Balance + 1 WHERE AcctID = 1"), {}, {}},
        {QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode) VALUES (nextval('first_seq') + 10, '1001')"), {}, {}},
        Insert(3, QStringLiteral("1003")),
        {QStringLiteral("SELECT 1 FROM pg_sleep(2)"), {}, {}},
    });
    EXPECT_EQ(r[0].Execute(), 1);
    const QString duplicate = ErrorOf(r[1]);
    EXPECT_FALSE(duplicate.isEmpty());
    EXPECT_EQ(r[2].Execute(), 1);
    EXPECT_THROW(r[3].Next(), SqlError) << "the time-out holds after the transaction began again";
    conn->SetStatementTimeout(0);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 3 FROM pg_sleep(0.3)")).ToInt(), 3);
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT Balance FROM T0102010 WHERE AcctID = 1")).ToCurrency(),
              Currency::FromUnits(115000));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 2);
    // The failing statement ran once (a sequence is not undone).
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT nextval('first_seq')")).ToInt(), 2);

    // A read transaction: what another session commits after its first
    // statement stays unseen, also after a failure in its first pipeline.
    auto other = Connection::Open(conn->Descriptor());
    conn->BeginReadTrans();
    std::vector<Statement> read = conn->RunTogether(
        {CountOf(QStringLiteral("1 = 1")), {QStringLiteral("SELECT 1 / 0"), {}, {}}});
    EXPECT_EQ(One(read[0]), 2);
    EXPECT_FALSE(ErrorOf(read[1]).isEmpty());
    other->Execute(Insert(4, QStringLiteral("1004")).sql, Insert(4, QStringLiteral("1004")).params);
    EXPECT_EQ(conn->QueryValue(CountOf(QStringLiteral("1 = 1")).sql).ToInt(), 2);
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(CountOf(QStringLiteral("1 = 1")).sql).ToInt(), 3);
}

// A pipelined statement's rows come whole (one result for all of them):
// a large result reads row for row as the same statement alone, which
// streams. A statement that fails after some of its rows fails with the
// text it has alone; read whole, its rows before the failure are not
// handed out: its first Next throws. Alone and not yet known as small, it
// streams and hands out the rows before the failure first.
TEST_P(PipelineTest, WholeResultsReadRowForRowAndAFailureAfterSomeRows)
{
    if (!IsPg())
        GTEST_SKIP() << "SQLite steps its rows";
    const QString large = QStringLiteral("SELECT i AS n, 'row ' || i AS t, i * 0.25 AS q, CASE WHEN i % 7 = 0 THEN NULL ELSE i END AS m "
                                         "FROM generate_series(1, 200000) AS g(i) ORDER BY 1");
    const QString failing = QStringLiteral("SELECT 1000 / (500 - i) FROM generate_series(1, 1000) AS i");
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        if (inTransaction)
            conn->BeginTrans();
        std::vector<Statement> r = conn->RunTogether(
            {{large, {}, {}}, {failing, {}, {}}, CountOf(QStringLiteral("1 = 1"))});
        Statement alone = conn->Query(large);
        qint64 rows = 0;
        while (r[0].Next()) {
            ASSERT_TRUE(alone.Next());
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(r[0].Value(c), alone.Value(c)) << "row " << rows << " column " << c;
            ++rows;
        }
        EXPECT_FALSE(alone.Next());
        EXPECT_EQ(rows, 200000);
        EXPECT_EQ(r[0].Column(1).name, alone.Column(1).name);
        QString message;
        try {
            r[1].Next();
            ADD_FAILURE() << "divided by zero";
        } catch (const SqlError& e) {
            message = e.Message();
        }
        EXPECT_EQ(One(r[2]), 1);
        // Alone: the rows before the failure, then the same text.
        Statement streamed = conn->Query(failing);
        int before = 0;
        try {
            while (streamed.Next())
                ++before;
            ADD_FAILURE() << "divided by zero";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_EQ(before, 499);
        if (inTransaction) {
            EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 2")).ToInt(), 2) << "the transaction goes on";
            conn->CommitTrans();
        }
    }
}

// A time-out set inside a transaction is the transaction's: its end, a
// commit or a roll-back, brings back the session's, and one still wanted
// when it commits holds after it; a long read is stopped under either.
TEST_P(PipelineTest, ATimeOutSetInATransactionEndsWithItUnlessStillWanted)
{
    if (!IsPg())
        GTEST_SKIP() << "SQLite stops a statement by its steps, not its time";
    const QString slow = QStringLiteral("SELECT 1 FROM pg_sleep(2)");
    const QString setting = QStringLiteral("SELECT current_setting('statement_timeout')");
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "roll-back");
        conn->BeginTrans();
        conn->SetStatementTimeout(150);
        EXPECT_THROW(conn->QueryValue(slow), SqlError);
        conn->SetStatementTimeout(0);
        EXPECT_EQ(conn->QueryValue(setting).ToString(), u"0");
        conn->SetStatementTimeout(150);
        EXPECT_EQ(conn->QueryValue(setting).ToString(), u"150ms");
        conn->SetStatementTimeout(0);
        commit ? conn->CommitTrans() : conn->RollbackTrans();
        EXPECT_EQ(conn->QueryValue(setting).ToString(), u"0");
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 3 FROM pg_sleep(0.3)")).ToInt(), 3);
    }
    // A read sent along under its own time-out is stopped by it; the
    // statements after it run under the session's again.
    conn->BeginTrans();
    {
        Statement sleeper = conn->Prepare(slow);
        platform::sql::SendAlong along(*conn, {&sleeper}, 150);
        std::vector<Statement> r = conn->RunTogether({Insert(2, QStringLiteral("1002"))});
        EXPECT_EQ(r[0].Execute(), 1);
        EXPECT_TRUE(along.Sent());
        EXPECT_THROW(sleeper.Next(), SqlError);
    }
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 3 FROM pg_sleep(0.3)")).ToInt(), 3);
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(setting).ToString(), u"0");
    // Still wanted as the transaction commits: the session's from then on.
    conn->BeginTrans();
    conn->SetStatementTimeout(150);
    EXPECT_EQ(conn->QueryValue(setting).ToString(), u"150ms");
    conn->CommitTrans();
    EXPECT_THROW(conn->QueryValue(slow), SqlError);
    conn->BeginTrans();
    conn->RollbackTrans();
    EXPECT_EQ(conn->QueryValue(setting).ToString(), u"150ms");
    conn->SetStatementTimeout(0);
    EXPECT_EQ(conn->QueryValue(setting).ToString(), u"0");
}

// Outside a transaction a changed time-out goes with the next read or
// write, in its round trip: a statement that fails undoes it with itself
// and one left before its end may have, so the next statement sets it
// again; none runs under a time-out it did not ask for.
TEST_P(PipelineTest, ATimeOutChangedOutsideATransactionGoesWithTheNextStatement)
{
    if (!IsPg())
        GTEST_SKIP() << "SQLite stops a statement by its steps, not its time";
    const QString setting = QStringLiteral("SELECT current_setting('statement_timeout')");
    const QString slow = QStringLiteral("SELECT 1 FROM pg_sleep(2)");
    conn->SetStatementTimeout(150);
    EXPECT_THROW(conn->QueryValue(slow), SqlError);
    EXPECT_EQ(conn->QueryValue(setting).ToString(), u"150ms");
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a statement that fails", [&] { EXPECT_THROW(conn->QueryValue(QStringLiteral("SELECT 1 / 0")), SqlError); }},
        {"a read left before its end",
         [&] {
             Statement many = conn->Query(QStringLiteral("SELECT generate_series(1, 5)"));
             ASSERT_TRUE(many.Next());
         }},
        {"a write", [&] { EXPECT_EQ(conn->Execute(QStringLiteral("UPDATE T0102010 SET AcctCode = AcctCode")), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn->SetStatementTimeout(0);
        c.run();
        EXPECT_EQ(conn->QueryValue(setting).ToString(), u"0");
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 3 FROM pg_sleep(0.3)")).ToInt(), 3);
        conn->SetStatementTimeout(150);
        c.run();
        EXPECT_EQ(conn->QueryValue(setting).ToString(), u"150ms");
        EXPECT_THROW(conn->QueryValue(slow), SqlError);
    }
    conn->SetStatementTimeout(0);
    EXPECT_EQ(conn->QueryValue(setting).ToString(), u"0");
}

// The last writes of a transaction with its COMMIT in one round trip: a
// write that changes another count than asked, or fails, keeps the COMMIT
// from running (its Execute gives the rows it changed, or its own error as
// it has it alone) and the roll-back leaves nothing of the transaction; a
// COMMIT that fails ends the transaction. SQLite, a nested transaction and
// a counted statement that answers rows send nothing.
TEST_P(PipelineTest, TheLastWritesGoWithTheCommitUnlessACountIsWrong)
{
    using Outcome = Connection::CommitOutcome;
    // As a caller that undoes its whole transaction on any failure.
    conn->SetStatementSavepoints(false);
    auto other = db->Open();
    const auto stored = [&] { return other->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(); };
    const auto prepared = [&](const QString& sql, const QList<Variant>& values) {
        Statement st = conn->Prepare(sql);
        st.BindAll(values);
        return st;
    };
    const QString insert = QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode) VALUES (?, ?)");
    const QString update = QStringLiteral("UPDATE T0102010 SET Balance = 1 WHERE AcctID >= ?");
    if (!IsPg()) {
        conn->BeginTrans();
        Statement w = prepared(insert, {2, QStringLiteral("1002")});
        EXPECT_EQ(conn->CommitTogether({&w}, {1}), Outcome::NotSent);
        conn->RollbackTrans();
        return;
    }
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QList<Variant>>> writes;
        QList<qint64> counts;
        Outcome outcome;
        QList<qint64> changed;   // each write's Execute up to the first failing one
        QString error;           // the failing write's own error, as it has it alone
    };
    const QString duplicate = [&] {
        conn->BeginTrans();
        Statement alone = prepared(insert, {3, QStringLiteral("1001")});
        const QString text = ErrorOf(alone);
        conn->RollbackTrans();
        return text;
    }();
    ASSERT_FALSE(duplicate.isEmpty());
    const std::vector<Case> cases{
        {"every count as asked", {{insert, {2, QStringLiteral("1002")}}, {update, {2}}, {update, {9}}}, {1, 2, -1},
         Outcome::Committed, {1, 2, 0}, {}},
        {"the same again, by the kept forms", {{insert, {2, QStringLiteral("1002")}}, {update, {2}}, {update, {9}}},
         {1, 2, -1}, Outcome::Committed, {1, 2, 0}, {}},
        {"an update finds none", {{insert, {2, QStringLiteral("1002")}}, {update, {9}}, {update, {1}}}, {1, 1, -1},
         Outcome::NotCommitted, {1, 0}, {}},
        {"an update changes more", {{update, {1}}, {insert, {2, QStringLiteral("1002")}}}, {1, 1},
         Outcome::NotCommitted, {2}, {}},
        {"a write fails", {{update, {1}}, {insert, {3, QStringLiteral("1001")}}, {update, {1}}}, {-1, 1, -1},
         Outcome::NotCommitted, {2}, duplicate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->Execute(QStringLiteral("DELETE FROM T0102010 WHERE AcctID > 1"));
        conn->Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode) VALUES (5, '1005')"));   // with 1
        const int before = stored();
        conn->BeginTrans();
        std::vector<Statement> writes;
        for (const auto& [sql, values] : c.writes)
            writes.push_back(prepared(sql, values));
        QList<Statement*> list;
        for (Statement& w : writes)
            list.append(&w);
        ASSERT_EQ(conn->CommitTogether(list, c.counts), c.outcome);
        for (qsizetype i = 0; i < c.changed.size(); ++i)
            EXPECT_EQ(writes[size_t(i)].Execute(), c.changed[i]) << i;
        if (!c.error.isEmpty()) {
            EXPECT_EQ(ErrorOf(writes[size_t(c.changed.size())]), c.error);
        }
        if (c.outcome == Outcome::Committed) {
            EXPECT_FALSE(conn->InTransaction());
            EXPECT_EQ(stored(), before + 1);
            EXPECT_EQ(other->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE Balance = 1")).ToInt(), 2);
        } else {
            EXPECT_TRUE(conn->InTransaction());
            conn->RollbackTrans();
            EXPECT_EQ(stored(), before);
        }
        // The connection goes on as before.
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), stored());
    }

    // Nothing is sent inside a nested transaction, nor for a counted write
    // that answers rows, nor under statement savepoints (a failing
    // statement would not end the transaction there).
    conn->BeginTrans();
    conn->BeginTrans();
    Statement w = prepared(insert, {6, QStringLiteral("1006")});
    EXPECT_EQ(conn->CommitTogether({&w}, {1}), Outcome::NotSent);
    conn->CommitTrans();
    Statement returning = prepared(insert + QStringLiteral(" RETURNING AcctID"), {7, QStringLiteral("1007")});
    EXPECT_EQ(conn->CommitTogether({&returning}, {1}), Outcome::NotSent);
    conn->SetStatementSavepoints(true);
    EXPECT_EQ(conn->CommitTogether({&w}, {1}), Outcome::NotSent);
    conn->SetStatementSavepoints(false);
    conn->RollbackTrans();

    // A write held back goes first, counted as held: as asked it commits;
    // another count throws its count text after telling its holder, and
    // the roll-back leaves nothing.
    for (const bool asHeld : {true, false}) {
        SCOPED_TRACE(asHeld ? "the held count" : "another count");
        const int before = stored();
        conn->BeginTrans();
        auto held = std::make_shared<Statement>(prepared(update, {1}));
        bool told = false;
        ASSERT_TRUE(HoldBack::Hold(*conn, *held, held, asHeld ? 2 : 1, QStringLiteral("counted"), [&] { told = true; }));
        Statement next = prepared(insert, {8, QStringLiteral("1008")});
        if (asHeld) {
            EXPECT_EQ(conn->CommitTogether({&next}, {1}), Outcome::Committed);
            EXPECT_FALSE(told);
            EXPECT_EQ(stored(), before + 1);
            conn->Execute(QStringLiteral("DELETE FROM T0102010 WHERE AcctID = 8"));
            continue;
        }
        try {
            conn->CommitTogether({&next}, {1});
            ADD_FAILURE() << "committed";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.Message(), u"counted");
        }
        EXPECT_TRUE(told);
        EXPECT_TRUE(conn->InTransaction());
        conn->RollbackTrans();
        EXPECT_EQ(stored(), before);
    }

    // A COMMIT that fails (a deferred check) ends the transaction.
    conn->Execute(QStringLiteral("CREATE TABLE tally_deferred (id integer, CONSTRAINT tally_deferred_id UNIQUE (id) "
                                 "DEFERRABLE INITIALLY DEFERRED)"));
    conn->BeginTrans();
    Statement twice = prepared(QStringLiteral("INSERT INTO tally_deferred (id) VALUES (?), (?)"), {1, 1});
    EXPECT_THROW(conn->CommitTogether({&twice}, {2}), SqlError);
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(other->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tally_deferred")).ToInt(), 0);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), stored());
}

TALLY_BACKEND_TEST_SUITE(PipelineTest);

} // namespace
