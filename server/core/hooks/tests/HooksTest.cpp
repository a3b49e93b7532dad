// Document, line and operation hooks, named procedures, the planning-run
// reset and partner balances.

#include "server/core/tests/ServicesFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/sql/RoutineRegistry.h"
#include "server/core/hooks/DocumentHooks.h"

using namespace servertest;
using platform::remote::FailureChannel;
using platform::sql::Connection;

namespace {

// TearDown removes handlers for exactly these two type numbers. A test that registers a handler
// under another number has to add that number to TearDown, and to SetUp if the hook needs the
// write right.
constexpr int TestObjectType = 9901;
constexpr int PlanningRun = 6105;

// Each test calls the hooks through a client of the in-process server s, and reads or prepares
// rows directly through s.Db(). GoogleTest builds a new fixture object per test, so s is
// constructed anew each time. The registered handlers are not part of s and have to be removed
// separately.
class HooksTest : public ::testing::Test {
protected:
    // Handlers in these tests capture locals such as ran, seen, line and op by reference. One left
    // registered would write through dangling references when a later test calls a hook of the
    // same type.
    void TearDown() override
    {
        DocumentHooks::Unregister(TestObjectType);
        DocumentHooks::Unregister(PlanningRun);
        DocumentHooks::UnregisterLine(TestObjectType);
        DocumentHooks::UnregisterOperation(TestObjectType);
    }
    // Type 1 is listed for the test without handlers, which calls every hook with it. With a
    // RightValue of 2 or 0 the hooks return -1, so the tests of accepted calls depend on these
    // rows.
    void SetUp() override
    {
        // The user's group may write the types the hooks run for.
        for (int type : {1, TestObjectType, PlanningRun})
            s.Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, ?, 1)"),
                           {Variant(type)});
    }
    CallOutcome Doc(const char* method, int objectType, int docEntry, int ctrQty, const QString& errorText = {})
    {
        // Index 3 marks ErrorText as the parameter that comes back. Its returned value is the
        // first and only entry of o.out, which is why the tests read out[0].
        return s.Call(method, {Variant(objectType), Variant(docEntry), Variant(ctrQty), Variant(errorText)}, {3});
    }
    // Opens the client's transaction and saves one row in it, as a document
    // save does before its after-hooks.
    void SaveInTransaction(int empID = 900)
    {
        // The transaction is still open on return, because the after-hooks must run inside it. The
        // caller has to end it with CommitTrans or RollbackTrans.
        s.Call("BeginTrans", {});
        platform::ClientDataSet cds;
        cds.SetRemoteServer(s.client.get());
        cds.SetProviderName(QStringLiteral("QX_TestBatchT0100025"));
        // The condition matches nothing, so the data set opens empty but with its fields, and the
        // delta holds just the row appended below.
        cds.SetCommandText(QStringLiteral("WHERE 1=0"));
        cds.Open();
        cds.Append();
        cds.FieldByName(QStringLiteral("EmpID")).SetValue(Variant(empID));
        cds.FieldByName(QStringLiteral("EmpCode")).SetValue(Variant(QStringLiteral("E%1").arg(empID)));
        cds.Post();
        ASSERT_EQ(cds.ApplyUpdates(0), 0);
    }

    ServicesServer s{Backend::SQLite};
};

// The hooks of a type run for a session that may write it; the after-hooks
// only in its transaction after a saved delta, whatever a client sends.
TEST_F(HooksTest, HooksNeedTheWriteRightAndAfterHooksASavedDelta)
{
    int ran = 0;
    int levelSeen = -1;
    const auto count = [&](Connection&, const DocumentHooks::DocumentArgs& a, QString&) {
        ++ran;
        levelSeen = DocumentHooks::SessionLevel(a.objectType);
    };
    // One counter serves as both before- and after-handler, so ran shows whether either of them
    // was reached.
    DocumentHooks::Register(TestObjectType, count, count);
    const QString refusal = QStringLiteral("操作权限限制！");

    // The after-hook alone, outside a transaction or in one without a delta.
    CallOutcome o = Doc("DocAfterUpdates", TestObjectType, 1, 0);
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_EQ(o.out[0].ToString(), refusal);
    s.Call("BeginTrans", {});
    // An open transaction alone is not enough: no delta has been applied in it yet, so the refusal
    // is the same as outside a transaction.
    EXPECT_EQ(Doc("DocAfterUpdates", TestObjectType, 1, 0).result, Variant(-1));
    // No line handler is registered for the type. A hook without a handler gives 0 for an empty
    // text once a delta is saved, so this -1 comes from the missing delta and not from a handler.
    EXPECT_EQ(s.Call("DocItAfterUpdates", {Variant(TestObjectType), Variant(1), Variant(1), Variant("")}, {3}).result,
              Variant(-1));
    s.Call("RollbackTrans", {});
    EXPECT_EQ(ran, 0);

    SaveInTransaction();
    EXPECT_EQ(Doc("DocAfterUpdates", TestObjectType, 1, 0).result, Variant(0));
    s.Call("RollbackTrans", {});
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(levelSeen, 1) << "the handler reads the session's level";
    EXPECT_EQ(DocumentHooks::SessionLevel(TestObjectType), 0) << "outside a hook call";

    // Read only or no right: no hook runs.
    for (int value : {2, 0}) {
        s.Db().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = ? WHERE UserGroup = 0 AND ObjType = ?"),
                       {Variant(value), Variant(TestObjectType)});
        // The method is called directly on a module obtained after the UPDATE of this pass, so
        // text itself is the ErrorText argument and no call result has to be unpacked.
        auto m = s.Module();
        QString text;
        EXPECT_EQ(m->DocBeforeUpdates(TestObjectType, 1, 0, text), -1) << value;
        EXPECT_EQ(text, refusal);
    }
    // The count still stems from the one accepted after-hook above; neither refused before-hook
    // reached the handler.
    EXPECT_EQ(ran, 1);
}

TEST_F(HooksTest, WithoutAHandlerTheHooksAcceptAndKeepAnIncomingText)
{
    const QString incoming = QStringLiteral("客户端的文字");
    struct Case {
        const char* method;
        VariantArray args;   // ErrorText last
    };
    const std::vector<Case> cases{
        {"DocBeforeUpdates", {Variant(1), Variant(2), Variant(1)}},
        {"DocAfterUpdates", {Variant(1), Variant(2), Variant(1)}},
        {"DocItBeforeUpdates", {Variant(1), Variant(2), Variant(3)}},
        {"DocItAfterUpdates", {Variant(1), Variant(2), Variant(3)}},
        {"TrnsBefore", {Variant(1), Variant(2), Variant(3), Variant(4), Variant("a"), Variant("b"), Variant("c")}},
        {"TrnsAfter", {Variant(1), Variant(2), Variant(3), Variant(4), Variant("a"), Variant("b"), Variant("c")}},
    };
    // The after-hooks among the cases would be refused without a saved delta. One save covers all
    // twelve calls, six methods with two texts each.
    SaveInTransaction();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        for (const QString& text : {QString(), incoming}) {
            VariantArray args = c.args;
            args.append(Variant(text));
            // ErrorText has a different position per method: index 3 for the document and line
            // hooks, index 7 for TrnsBefore and TrnsAfter.
            const int last = int(args.size()) - 1;
            const CallOutcome o = s.Call(c.method, args, {last});
            EXPECT_EQ(o.channel, std::nullopt) << o.message.toStdString();
            // The result follows from the text alone: an empty one gives 0, while a text the
            // client sent along counts as a refusal and gives -1, even though no handler set it.
            EXPECT_EQ(o.result, Variant(text.isEmpty() ? 0 : -1));
            EXPECT_EQ(o.out[0].ToString(), text);
        }
    }
    s.Call("RollbackTrans", {});
    EXPECT_EQ(s.LastError(), QString());
}

TEST_F(HooksTest, HandlersGetTheParametersAndRefuseWithAText)
{
    std::vector<DocumentHooks::DocumentArgs> seen;
    // Only the before-handler is given; the empty second argument leaves the after-hook of the
    // type without one.
    DocumentHooks::Register(
        TestObjectType,
        [&](Connection&, const DocumentHooks::DocumentArgs& a, QString& errorText) {
            seen.push_back(a);
            if (a.docEntry == 13)
                errorText = QStringLiteral("库存不足，不能保存。");
        },
        {});
    CallOutcome o = Doc("DocBeforeUpdates", TestObjectType, 12, 2);
    EXPECT_EQ(o.result, Variant(0));
    o = Doc("DocBeforeUpdates", TestObjectType, 13, 1);
    // The handler returned normally for entry 13; setting the text is what turned the result into
    // -1.
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_EQ(o.out[0].ToString(), QStringLiteral("库存不足，不能保存。"));
    ASSERT_EQ(seen.size(), 2u);
    // The client's integer reaches the handler as a flag: 2 arrives as false here, and 1 arrives
    // as true in the second call.
    EXPECT_EQ((std::tuple{seen[0].objectType, seen[0].docEntry, seen[0].ctrQty}), (std::tuple{TestObjectType, 12, false}));
    EXPECT_TRUE(seen[1].ctrQty);
    // The after-hook of the type has no handler.
    SaveInTransaction();
    // Entry 13 is the one the before-handler refuses, so a 0 here also shows that the after-hook
    // does not fall back to that handler.
    EXPECT_EQ(Doc("DocAfterUpdates", TestObjectType, 13, 1).result, Variant(0));

    DocumentHooks::LineArgs line;
    DocumentHooks::RegisterLine(TestObjectType, {}, [&](Connection&, const DocumentHooks::LineArgs& a, QString&) {
        line = a;
    });
    // This runs in the transaction opened for the document after-hook above: one saved delta
    // admits more than one after-hook.
    o = s.Call("DocItAfterUpdates", {Variant(TestObjectType), Variant(20), Variant(3), Variant("")}, {3});
    EXPECT_EQ(o.result, Variant(0));
    EXPECT_EQ((std::tuple{line.objectType, line.docEntry, line.docIt}), (std::tuple{TestObjectType, 20, 3}));
    s.Call("RollbackTrans", {});

    DocumentHooks::OperationArgs op;
    DocumentHooks::RegisterOperation(TestObjectType, [&](Connection&, const DocumentHooks::OperationArgs& a, QString& e) {
        op = a;
        // The third string is returned as the refusal, so one call checks both that it arrived and
        // that the text travels back.
        e = a.paramStr[2];
    }, {});
    // The transaction was rolled back just before, so this call also shows that a before-hook
    // needs neither a transaction nor a delta. The order is type, three integers, three strings,
    // then ErrorText at index 7.
    o = s.Call("TrnsBefore", {Variant(TestObjectType), Variant(1), Variant(2), Variant(3), Variant("甲"), Variant("乙"),
                              Variant("已结账"), Variant("")},
               {7});
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_EQ(o.out[0].ToString(), QStringLiteral("已结账"));
    EXPECT_EQ((std::tuple{op.paramInt[0], op.paramInt[1], op.paramInt[2]}), (std::tuple{1, 2, 3}));
    EXPECT_EQ(op.paramStr[0], QStringLiteral("甲"));
    EXPECT_EQ(s.LastError(), QString());
}

TEST_F(HooksTest, ARaisingHandlerGivesItsMessageAndAFailedPlanningRunIsReset)
{
    s.Db().Execute(QStringLiteral("INSERT INTO T0610500 (CalID, CalStatus, StartTime, StopTime) "
                                  "VALUES (42, 'Y', '20130105 08:00:00', '20130105 09:00:00')"));
    // Run 43 is the control: its status has to stay 'Y' through the failures that must not reset a
    // run, until Cancelmrprun is called for it.
    s.Db().Execute(QStringLiteral("INSERT INTO T0610500 (CalID, CalStatus, StartTime) VALUES (43, 'Y', '20130106')"));
    // The exception does not reach the client as a failure: the call has no failure channel,
    // returns -1 and carries the message in ErrorText.
    const auto raise = [](Connection&, const DocumentHooks::DocumentArgs&, QString&) {
        throw platform::SqlError(QStringLiteral("计划运算的结果已被引用。"));
    };
    DocumentHooks::Register(PlanningRun, {}, raise);
    DocumentHooks::Register(TestObjectType, {}, raise);

    // This save is committed further down, so employee 900 stays stored and the next save uses
    // 901.
    SaveInTransaction();
    CallOutcome o = Doc("DocAfterUpdates", PlanningRun, 42, 0);
    // The client commits although the hook refused. The run is read only afterwards, so the checks
    // see what remains once the transaction has ended.
    s.Call("CommitTrans", {});
    EXPECT_EQ(o.channel, std::nullopt);
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_EQ(o.out[0].ToString(), QStringLiteral("计划运算的结果已被引用。"));
    EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT CalStatus FROM T0610500 WHERE CalID = 42")).ToString(), QStringLiteral("N"));
    EXPECT_TRUE(s.Db().Value(QStringLiteral("SELECT StartTime FROM T0610500 WHERE CalID = 42")).IsNull());
    EXPECT_TRUE(s.Db().Value(QStringLiteral("SELECT StopTime FROM T0610500 WHERE CalID = 42")).IsNull());

    // Another type's failure, or a refusal by text, resets nothing.
    SaveInTransaction(901);
    // The entry number 43 belongs to an existing run, so a reset that ignored the object type
    // would show in its status.
    EXPECT_EQ(Doc("DocAfterUpdates", TestObjectType, 43, 0).result, Variant(-1));
    // Registering the type again replaces the raising handler. If that one still ran, run 43 would
    // be reset to 'N'.
    DocumentHooks::Register(PlanningRun, {}, [](Connection&, const DocumentHooks::DocumentArgs&, QString& e) {
        e = QStringLiteral("不能保存。");
    });
    EXPECT_EQ(Doc("DocAfterUpdates", PlanningRun, 43, 0).result, Variant(-1));
    s.Call("CommitTrans", {});
    EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT CalStatus FROM T0610500 WHERE CalID = 43")).ToString(), QStringLiteral("Y"));

    // Cancelmrprun itself; an unknown run is no failure.
    o = s.Call("Cancelmrprun", {Variant(43)});
    EXPECT_EQ(o.channel, std::nullopt);
    EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT CalStatus FROM T0610500 WHERE CalID = 43")).ToString(), QStringLiteral("N"));
    EXPECT_EQ(s.Call("Cancelmrprun", {Variant(99)}).channel, std::nullopt);
    EXPECT_EQ(s.LastError(), QString());
}

TEST_F(HooksTest, HandlersWorkInsideTheClientsTransaction)
{
    DocumentHooks::Register(
        TestObjectType,
        [](Connection& c, const DocumentHooks::DocumentArgs& a, QString&) {
            // The insert goes through the connection handed to the handler, which is what puts it
            // under the client's transaction and lets the rollback below remove it.
            c.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (?, 'E')"), {Variant(a.docEntry)});
        },
        {});
    s.Call("BeginTrans", {});
    EXPECT_EQ(Doc("DocBeforeUpdates", TestObjectType, 5, 0).result, Variant(0));
    s.Call("RollbackTrans", {});
    // The whole table can be counted because this test stores no employee of its own; a row
    // surviving the rollback would make it 1.
    EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(), 0);
}

TEST_F(HooksTest, ExeStoredProcRunsRegisteredRoutinesOnly)
{
    platform::sql::RoutineParams received;
    platform::sql::RoutineRegistry::Global()->Register(
        QStringLiteral("P9990001"), [&](Connection&, platform::sql::RoutineParams& params) {
            // The copy is taken before the loop changes @ErrorText, so received holds the
            // parameters as they were passed in.
            received = params;
            for (auto& p : params)
                if (p.name == u"@ErrorText" && p.value.ToString().isEmpty())
                    p.value = Variant(QStringLiteral("单据已审核"));
            return platform::sql::RoutineResult{};
        });
    CallOutcome o = s.Call("ExeStoredProc", {Variant("P9990001"), Variant(6105), Variant(7), Variant(8), Variant(2),
                                             Variant("")},
                           {5});
    EXPECT_EQ(o.channel, std::nullopt);
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_EQ(o.out[0].ToString(), QStringLiteral("单据已审核"));
    // Of the values sent, 7, 8, 2 and the text become parameters; the 6105 after the routine name
    // is not among them.
    ASSERT_EQ(received.size(), 4);
    EXPECT_EQ(received[0].name, QStringLiteral("@DocEntry"));
    EXPECT_EQ(received[0].value, Variant(7));
    EXPECT_EQ(received[1].value, Variant(8));
    EXPECT_EQ(received[2].name, QStringLiteral("@CtrQty"));
    // Unlike the document hooks, which turn this value into a flag, a routine run by name gets the
    // client's integer 2 unchanged.
    EXPECT_EQ(received[2].value.Type(), platform::VariantType::Integer);
    EXPECT_EQ(received[2].value, Variant(2));

    // No such routine, a name that already carries ";1", a name that is no
    // name: a database-like failure on the automation channel.
    for (const char* name : {"P9990002", "P9990001;1", "P9990001 --", "../P9990001"}) {
        SCOPED_TRACE(name);
        o = s.Call("ExeStoredProc", {Variant(name), Variant(0), Variant(0), Variant(0), Variant(0), Variant("")}, {5});
        EXPECT_EQ(o.channel, FailureChannel::Automation);
        EXPECT_TRUE(o.message.contains(QStringLiteral("Could not find stored procedure"))) << o.message.toStdString();
    }
    // The document hooks' routine lacks @ObjectType when run by name: the
    // execution fails and the message comes back as the hook's text.
    o = s.Call("ExeStoredProc", {Variant("P0011001"), Variant(1), Variant(0), Variant(0), Variant(0), Variant("")}, {5});
    // The 1 sent after the name is not forwarded, just as 6105 was not above, so @ObjectType is
    // missing. An existing routine that fails gives -1 and a text, whereas an unknown name fails
    // on the automation channel.
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_TRUE(o.out[0].ToString().contains(QStringLiteral("@ObjectType")));
    EXPECT_EQ(s.LastError(), QString());
}

// Unknown partners and ids that are not numbers have balance 0 (a
// customer's balance from its documents: SettlementTest).
TEST_F(HooksTest, BalancesOfUnknownPartnersAreZero)
{
    for (const char* method : {"GetCustBalance", "GetSuppBalance"}) {
        SCOPED_TRACE(method);
        const CallOutcome o = s.Call(method, {Variant(17), Variant(1)});
        EXPECT_EQ(o.channel, std::nullopt);
        EXPECT_EQ(o.result, Variant(0.0));
        // An id that cannot be read as a number gives 0 as well, not a conversion failure.
        EXPECT_EQ(s.Call(method, {Variant("客户"), Variant(0)}).result, Variant(0.0));
    }
    EXPECT_EQ(s.LastError(), QString());
}

} // namespace
