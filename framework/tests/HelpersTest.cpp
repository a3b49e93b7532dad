// The shell access helpers and the object-type table, on a recording
// server connection (what is sent, and what must not be).

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/Field.h"
#include "platform/remote/Protocol.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

using frameworktest::ErrorOf;
using frameworktest::RecordingServer;
using frameworktest::ServerScope;
using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using platform::VariantArray;
using platform::remote::FailureChannel;
using platform::remote::RemoteError;
using namespace QXDllExport;

// The cases cover three kinds of answer: a module code of letters, a code that is the number
// itself as text (2209, 2309), and an empty string for types such as 0 and 9999 that have no code.
TEST(Helpers, ObjectTypeTable)
{
    const std::pair<int, const char*> cases[] = {
        {3306, "SPFC"}, {2209, "2209"}, {2309, "2309"}, {8108, ""}, {9999, ""}, {1001, "PRTB"},
        {3301, "PUOC"}, {3526, "WHLO"}, {7101, "AP01"}, {8113, "SPII"}, {8112, "SPID"}, {0, ""},
    };
    // The object type is streamed into the failure text, as the compared strings alone would not
    // tell which case broke.
    for (const auto& [objType, code] : cases)
        EXPECT_EQ(ObjTypeToModuleCode(objType), QLatin1String(code)) << objType;
    // The size is pinned, so a row added to or dropped from the table shows up here even when none
    // of the cases above touches it.
    EXPECT_EQ(ObjTypeTableSize(), 61);
}

// FormatByName reads the library's global settings, so they are filled first. Names match in lower
// and upper case (qty, PERCENT), RowCur has no format here and gives an empty string, and a text
// that is a format already comes back as it is.
TEST(Helpers, FormatByName)
{
    SysDecimal.QuantitiesFormat = QStringLiteral("#,##0.000");
    SysDecimal.PercentFormat = QStringLiteral("0.00%");
    SysDecimal.RatesFormat = QStringLiteral("0.000000");
    SysValues.CurFormat = QStringLiteral("#,##0.00");
    const std::pair<const char*, QString> cases[] = {
        {"qty", QStringLiteral("#,##0.000")},    {"SysCur", QStringLiteral("#,##0.00")},
        {"RowCur", QString()},                   {"PERCENT", QStringLiteral("0.00%")},
        {"rate", QStringLiteral("0.000000")},    {"#,##0.00", QStringLiteral("#,##0.00")},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(FormatByName(QLatin1String(name)), format) << name;
}

TEST(Helpers, AnswersWithoutTheServerWhereNothingIsToAsk)
{
    RecordingServer server;
    // The scope puts the library's shell and connection pointers back when the test ends, also
    // when it ends early.
    ServerScope scope(server);   // and no shell: a shell call would throw
    SysValues.SysCur = QStringLiteral("RMB");
    SysValues.CurRates = 1.0;
    // The system currency itself needs no lookup; its rate is known without a call.
    EXPECT_EQ(GetCurrencyFixRate(QStringLiteral("RMB")), 1.0);
    // The conversion has three ways out before the server: a quantity of 0 gives 0, equal units
    // give the quantity back, and so does a missing unit on either side, here 3.5 each time.
    EXPECT_EQ(ConvertUnitQty(5, QStringLiteral("箱"), QStringLiteral("个"), 0), 0);
    EXPECT_EQ(ConvertUnitQty(5, QStringLiteral("箱"), QStringLiteral("箱"), 3.5), 3.5);
    EXPECT_EQ(ConvertUnitQty(5, QString(), QStringLiteral("个"), 3.5), 3.5);
    EXPECT_EQ(ConvertUnitQty(5, QStringLiteral("箱"), QString(), 3.5), 3.5);
    // A series of 0 gives an empty number instead of a request or an error.
    EXPECT_EQ(GetNextDocNum(3301, 0, true, platform::DateTime()), QString());
    // One check covers all the calls above; on failure it prints what was sent.
    EXPECT_TRUE(server.calls.isEmpty()) << server.calls.join(u'\n').toStdString();
    // The currency code compares exactly.
    EXPECT_FALSE(ErrorOf([] { GetCurrencyFixRate(QStringLiteral("rmb")); }).isEmpty());
}

TEST(Helpers, ServerCallsSendTheirArgumentsInOrder)
{
    RecordingServer server;
    ServerScope scope(server);
    // Each method gets an answer of the type its wrapper expects: a double for the quantity, a
    // string for the numbers, an integer for the id. Other calls, such as BeginTrans, get an empty
    // Variant.
    server.answer = [](const QString& method, VariantArray&) -> Variant {
        if (method == QLatin1String("UnitConvert"))
            return Variant(48.0);
        if (method == QLatin1String("GetDocNum") || method == QLatin1String("GetExDocNum"))
            return Variant(QStringLiteral("PO0001"));
        if (method == QLatin1String("GetEntityID"))
            return Variant(17);
        return Variant();
    };
    const platform::DateTime day = platform::DateTime::FromDate(QDate(2026, 3, 1));
    EXPECT_EQ(ConvertUnitQty(5, QStringLiteral("箱"), QStringLiteral("个"), 4), 48.0);
    EXPECT_EQ(GetNextDocNum(3301, 2, true, day), QStringLiteral("PO0001"));
    EXPECT_EQ(GetChangedDocNum(3301, 2, 1, day, day, QStringLiteral("PO0000"), false), QStringLiteral("PO0001"));
    EXPECT_EQ(GetNewEntityID(QStringLiteral("Order"), true), 17);
    ServerBeginTrans();
    // The recorder turns arguments into text with the same Variant conversion, so the expectation
    // does not depend on how a date is written.
    const QString date = Variant(day).ToString();
    // Flags travel as 1 and 0. GetExDocNum does not keep the wrapper's order: the closing false is
    // sent third, as 0, and the 1 given third is sent fifth, between the two dates. BeginTrans
    // ends in a space because the recorder writes one before the arguments even when there are
    // none.
    EXPECT_EQ(server.calls,
              (QStringList{QStringLiteral("UnitConvert 5,箱,个,4"), QStringLiteral("GetDocNum 3301,2,1,") + date,
                           QStringLiteral("GetExDocNum 3301,2,0,%1,1,%1,PO0000").arg(date),
                           QStringLiteral("GetEntityID Order,1"), QStringLiteral("BeginTrans ")}));
}

TEST(Helpers, NumberAndIdFailuresCarryTheServersText)
{
    RecordingServer server;
    ServerScope scope(server);
    // Failures arrive in three forms: a value that means failure (-1 or an empty number) with the
    // reason left in GetLastErrorInfo, an exception from CommitTrans, and an exception for every
    // other call, which here is GetExDocNum.
    server.answer = [](const QString& method, VariantArray&) -> Variant {
        if (method == QLatin1String("GetLastErrorInfo"))
            return Variant(QStringLiteral("没有定义编号规则"));
        if (method == QLatin1String("GetEntityID"))
            return Variant(-1);
        if (method == QLatin1String("GetDocNum"))
            return Variant(QString());
        if (method == QLatin1String("CommitTrans"))
            throw RemoteError(FailureChannel::Automation, QStringLiteral("没有打开的事务"));
        throw RemoteError(FailureChannel::LastError, QStringLiteral("编号已用完"), Variant(QString()));
    };
    const platform::DateTime day = platform::DateTime::FromDate(QDate(2026, 3, 1));
    // An empty number or an id of -1 makes the wrapper fetch the last error and raise its text.
    EXPECT_EQ(ErrorOf([&] { GetNextDocNum(3301, 1, true, day); }), QStringLiteral("没有定义编号规则"));
    EXPECT_EQ(ErrorOf([&] { GetNewEntityID(QStringLiteral("Order"), true); }), QStringLiteral("没有定义编号规则"));
    // Here the call itself throws, and its own message reaches the caller, not the text that
    // GetLastErrorInfo would give.
    EXPECT_EQ(ErrorOf([&] { GetChangedDocNum(3301, 1, 1, day, day, QString(), true); }),
              QStringLiteral("编号已用完"));
    // Raised again as a plain error.
    try {
        // ErrorOf yields just the message, so the type of the error is checked with handlers of
        // its own. The RemoteError handler stands first to catch that type before the general one.
        ServerCommitTrans();
        ADD_FAILURE();
    } catch (const RemoteError&) {
        ADD_FAILURE() << "a plain error was expected";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("没有打开的事务"));
    }
}

// A batch's SQL failure arrives only as the server's last error: the
// wrapper reads it after every batch it sends and raises it; a blank batch
// is not sent, so an earlier call's error is not taken for its own.
TEST(Helpers, ExecuteBatchRaisesTheServersLastError)
{
    RecordingServer server;
    ServerScope scope(server);
    QString lastError;
    // Plays the server's last error: reading it leaves it as it is, and any other call sets it
    // anew, to a text for a batch that names T9 and to empty otherwise. The recorder appends a
    // call before asking for its answer, so calls.last() is the call being answered.
    server.answer = [&](const QString& method, VariantArray&) -> Variant {
        if (method == QLatin1String("GetLastErrorInfo"))
            return Variant(lastError);
        lastError = method == QLatin1String("ExecuteBatch") && server.calls.last().contains(u"T9") ? QStringLiteral("对象名 'T9' 无效。") : QString();
        return Variant();
    };
    // Spaces and line breaks alone count as blank.
    ExecuteBatch(QStringLiteral("  \r\n "));
    EXPECT_TRUE(server.calls.isEmpty());
    ExecuteBatch(QStringLiteral("DELETE T0000080 WHERE DocEntry = 5"));
    EXPECT_EQ(ErrorOf([] { ExecuteBatch(QStringLiteral("DELETE T9")); }), QStringLiteral("对象名 'T9' 无效。"));
    // Each batch is followed by one read of the last error, the successful one too, since its
    // return value does not tell success from failure. The blank batch left no trace.
    EXPECT_EQ(server.calls, (QStringList{QStringLiteral("ExecuteBatch DELETE T0000080 WHERE DocEntry = 5"),
                                         QStringLiteral("GetLastErrorInfo "), QStringLiteral("ExecuteBatch DELETE T9"),
                                         QStringLiteral("GetLastErrorInfo ")}));
}

TEST(Helpers, DocumentHooksAnswerTheirRefusalText)
{
    RecordingServer server;
    ServerScope scope(server);
    // The refusal is written into the fourth argument, while the return value is 0 either way. The
    // wrapper therefore has to read the argument back after the call.
    server.answer = [](const QString& method, VariantArray& args) -> Variant {
        if (method == QLatin1String("DocBeforeUpdates") && args[1].ToInt() == 9)
            args[3] = Variant(QStringLiteral("库存不足，不能出库。"));
        return Variant(0);
    };
    EXPECT_EQ(RunDocumentHook(QStringLiteral("DocBeforeUpdates"), 3521, 9, 1), QStringLiteral("库存不足，不能出库。"));
    // An argument the server left alone gives an empty string, which means the hook did not
    // refuse.
    EXPECT_EQ(RunDocumentHook(QStringLiteral("DocAfterUpdates"), 3521, 9, 0), QString());
    // The fourth argument is recorded as empty in both calls because the recorder notes the
    // arguments before the answer changes them.
    EXPECT_EQ(server.calls, (QStringList{QStringLiteral("DocBeforeUpdates 3521,9,1,"),
                                         QStringLiteral("DocAfterUpdates 3521,9,0,")}));
}

TEST(Helpers, QueryFieldMaxValueReplacesANullMaximum)
{
    RecordingServer server;
    ServerScope scope(server);
    Variant answer = Variant::Null();
    // The answer is captured by reference, so the test can change it between calls.
    server.answer = [&](const QString&, VariantArray&) { return answer; };
    // A null maximum, as for a table without rows, becomes the start value of the wanted kind: an
    // empty string for S and an integer 0 for I.
    EXPECT_EQ(QueryFieldMaxValue(QStringLiteral("T1"), QStringLiteral("DocNum"), QString(), QStringLiteral("S")),
              Variant(QString()));
    const Variant zero = QueryFieldMaxValue(QStringLiteral("T1"), QStringLiteral("ID"), QString(), QStringLiteral("I"));
    EXPECT_EQ(zero.Type(), platform::VariantType::Integer);
    EXPECT_EQ(zero.ToInt(), 0);
    answer = Variant(41);
    // A maximum that is there passes unchanged: 41 stays 41 even though S was asked for.
    EXPECT_EQ(QueryFieldMaxValue(QStringLiteral("T1"), QStringLiteral("ID"), QStringLiteral("A = 1"),
                                 QStringLiteral("S")).ToInt(),
              41);
    // The kind letter stays on the client; the server gets table, field and condition.
    EXPECT_EQ(server.calls.last(), QStringLiteral("GetFieldMaxValue T1,ID,A = 1"));
}

namespace {

// One order as if just read from the server. Merging the change log makes the appended row count
// as unchanged; without that, the tests of ApplyUpdatesChecked would start with a pending insert.
std::unique_ptr<ClientDataSet> Orders()
{
    auto ds = std::make_unique<ClientDataSet>(QStringLiteral("cdsOrders"));
    ds->AddField(QStringLiteral("DocEntry"), FieldType::Integer);
    ds->AddField(QStringLiteral("DocNum"), FieldType::WideString, 20);
    ds->CreateDataSet();
    ds->AppendRecord({Variant(1), Variant(QStringLiteral("PO1"))});
    ds->MergeChangeLog();
    ds->SetProviderName(QStringLiteral("QX_PUOrder"));
    return ds;
}

} // namespace

TEST(Helpers, ApplyUpdatesChecked)
{
    RecordingServer server;
    ServerScope scope(server);
    auto ds = Orders();
    // Nothing changed: nothing is sent.
    ApplyUpdatesChecked(*ds, true);
    EXPECT_TRUE(server.calls.isEmpty());

    // A pending edit is posted and sent without an error limit.
    ds->Edit();
    ds->FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("PO2"));
    ApplyUpdatesChecked(*ds, false);
    // One changed record makes two delta rows, its old and its new values. The -1 is the error
    // limit passed to the provider.
    EXPECT_EQ(server.calls, QStringList{QStringLiteral("AS_ApplyUpdates QX_PUOrder 2 rows -1")});
    EXPECT_EQ(ds->ChangeCount(), 1);   // the caller settles it
    // The change is still in the log, so it is sent once more. This time the helper merges the log
    // after the success, and nothing is left pending.
    ApplyUpdatesChecked(*ds, true);
    EXPECT_EQ(ds->ChangeCount(), 0);

    // A failed row raises its reason and keeps the change log.
    ds->Edit();
    ds->FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("PO3"));
    ds->Post();
    platform::UpdateError failure;
    failure.recordNo = 1;
    failure.updateKind = platform::rsModified;
    failure.message = QStringLiteral("单据已被他人修改");
    // The error count tells the helper that the update failed; the packet only supplies the
    // reason. Both are set so that the first message comes from the failed row.
    server.applyErrorCount = 1;
    server.applyResult = platform::EncodeUpdateErrors(ds->Delta().fields, {failure});
    EXPECT_EQ(ErrorOf([&] { ApplyUpdatesChecked(*ds, true); }), QStringLiteral("单据已被他人修改"));
    // The rejected change stays pending even though merging was asked for, so the user's edit is
    // not lost.
    EXPECT_EQ(ds->ChangeCount(), 1);
    // Without a row's reason: the session's last error text.
    server.applyResult = platform::DataPacket();
    // The error count is still 1 but the packet is empty, so the helper has to ask the server for
    // a text. This answer serves whatever method it calls.
    server.answer = [](const QString&, VariantArray&) { return Variant(QStringLiteral("触发器拒绝保存")); };
    EXPECT_EQ(ErrorOf([&] { ApplyUpdatesChecked(*ds, true); }), QStringLiteral("触发器拒绝保存"));
}

TEST(Helpers, CopyRecordAppendsOrLeavesTheTargetEditing)
{
    auto source = Orders();
    ClientDataSet target;
    // The target has the same fields in the opposite order, so values must be matched by field
    // name and not by position. DocEntry is read-only to show that the copy can still fill it.
    target.AddField(QStringLiteral("DocNum"), FieldType::WideString, 20);
    target.AddField(QStringLiteral("DocEntry"), FieldType::Integer).SetReadOnly(true);
    target.CreateDataSet();

    // With false and true the row is appended and posted, and the source keeps its row, which is
    // edited next.
    CopyRecord(*source, target, false, true);
    EXPECT_EQ(target.State(), platform::dsBrowse);
    EXPECT_EQ(target.RecordCount(), 1);
    EXPECT_EQ(target.FieldByName(QStringLiteral("DocEntry")).AsInteger(), 1);   // made writable
    EXPECT_EQ(target.FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("PO1"));

    source->Edit();
    source->FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("PO9"));
    source->Post();
    // With true and false the values go over the target's current row, which stays in edit for the
    // caller to finish, and the row is gone from the source. The record count of 1 shows that
    // nothing was appended.
    CopyRecord(*source, target, true, false);
    EXPECT_EQ(target.State(), platform::dsEdit);
    EXPECT_EQ(target.FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("PO9"));
    EXPECT_EQ(target.RecordCount(), 1);
    EXPECT_EQ(source->RecordCount(), 0);
}

TEST(Helpers, CopyGridColumnsMakesTheMissingColumns)
{
    auto orders = Orders();
    // The target's dataset knows DocNum alone, so it can carry one of the two source columns.
    ClientDataSet other;
    other.AddField(QStringLiteral("DocNum"), FieldType::WideString, 20);
    other.CreateDataSet();
    platform::ui::GridView source;
    source.SetDataSet(orders.get());
    platform::ui::GridColumn* entry = source.CreateColumn(QStringLiteral("DocEntry"));
    platform::ui::GridColumn* num = source.CreateColumn(QStringLiteral("DocNum"));
    entry->SetCaption(QStringLiteral("内码"));
    num->SetCaption(QStringLiteral("单号"));
    // Width, visibility and tag all get values of their own, so that a property the copy leaves
    // out shows up in the checks below.
    num->SetWidth(140);
    num->SetVisible(false);
    num->SetIndex(0);
    QXFrame::SetTag(num, 7);

    platform::ui::GridView target;
    target.setObjectName(QStringLiteral("tvCopy"));
    // The dataset has to be set before the copy, because its fields decide which columns are made.
    target.SetDataSet(&other);
    CopyGridColumns(source, target);
    // DocEntry has no field in the target's dataset: no column.
    ASSERT_EQ(target.ColumnCount(), 1);
    platform::ui::GridColumn* copied = target.ColumnByFieldName(QStringLiteral("DocNum"));
    // A missing column ends the test here, before the pointer is used.
    ASSERT_NE(copied, nullptr);
    // A new column is named after the view and the field: tvCopy and DocNum give tvCopyDocNum.
    EXPECT_EQ(copied->objectName(), QStringLiteral("tvCopyDocNum"));
    EXPECT_EQ(copied->Caption(), QStringLiteral("单号"));
    EXPECT_EQ(copied->Width(), 140);
    EXPECT_FALSE(copied->Visible());
    EXPECT_EQ(QXFrame::Tag(copied), 7);
}

TEST(Helpers, AServerTransactionLeftWithoutItsCommitIsRolledBack)
{
    RecordingServer server;
    ServerScope scope(server);
    bool rollbackFails = false;
    // Just the rollback can fail, and the flag is read at each call, so one answer serves the
    // committed, rolled back and failing cases.
    server.answer = [&](const QString& method, VariantArray&) -> Variant {
        if (method == QLatin1String("RollbackTrans") && rollbackFails)
            throw RemoteError(FailureChannel::Automation, QStringLiteral("连接已断开"));
        return Variant();
    };
    // Returns the method names sent since the last look and empties the list, so each step below
    // is checked on its own. The part before the first space is the name.
    const auto sent = [&] {
        QStringList methods;
        for (const QString& call : std::exchange(server.calls, {}))
            methods << call.section(u' ', 0, 0);
        return methods.join(u' ');
    };
    // Committed: nothing more is sent when the block ends.
    {
        ServerTransaction transaction;
        transaction.Commit();
        // After the commit the transaction no longer counts as open, which is what keeps its
        // destructor from sending a rollback.
        EXPECT_FALSE(transaction.Open());
    }
    EXPECT_EQ(sent(), QStringLiteral("BeginTrans CommitTrans"));
    // A failure leaving the block rolls back, and the failure is the one
    // the caller sees, also when the rollback fails too.
    for (const bool failing : {false, true}) {
        rollbackFails = failing;
        const QString error = ErrorOf([&] {
            // The throw leaves the block before Commit, and unwinding destroys the transaction,
            // which sends the rollback. In the second round that rollback fails while the first
            // error is still on its way; an exception leaving the destructor then would end the
            // program, so it has to be swallowed there.
            ServerTransaction transaction;
            throw platform::Error(QStringLiteral("记录已被其他用户修改"));
            transaction.Commit();
        });
        EXPECT_EQ(error, QStringLiteral("记录已被其他用户修改")) << failing;
        EXPECT_EQ(sent(), QStringLiteral("BeginTrans RollbackTrans")) << failing;
    }
    // A read transaction; an explicit rollback raises its own failure.
    rollbackFails = true;
    {
        // A read transaction differs in its begin call; it ends with the same RollbackTrans.
        ServerTransaction transaction(ServerTransaction::Read);
        EXPECT_EQ(ErrorOf([&] { transaction.Rollback(); }), QStringLiteral("连接已断开"));
        // Even a failed rollback closes the transaction. The destructor therefore sends no second
        // one, and the list below holds a single RollbackTrans.
        EXPECT_FALSE(transaction.Open());
    }
    EXPECT_EQ(sent(), QStringLiteral("BeginReadTrans RollbackTrans"));
    // A begin that fails leaves nothing to roll back.
    server.answer = [](const QString& method, VariantArray&) -> Variant {
        if (method == QLatin1String("BeginTrans"))
            throw RemoteError(FailureChannel::Automation, QStringLiteral("已在事务中"));
        return Variant();
    };
    // The constructor throws, so the object never comes to exist and its destructor does not run.
    // BeginTrans stays the only call sent.
    EXPECT_EQ(ErrorOf([] { ServerTransaction transaction; }), QStringLiteral("已在事务中"));
    EXPECT_EQ(sent(), QStringLiteral("BeginTrans"));
}
