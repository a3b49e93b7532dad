// The GL journal's commands on the in-process server: the voucher module
// calls of each command with their stops, the deletion of the selected
// drafts with the reset of their source documents, printing, attachments
// and the cash-flow assignment.

#include "modules/voucherdesk/tests/JournalFixture.h"

#include "documents/tests/BillTestFixture.h"
#include "framework/DefAccessoriesForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowMForm.h"
#include "modules/voucherdesk/cashflow/FinVoucherRowFlowMForm.h"
#include "ledger/VoucherDeleteSql.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/DataSetModel.h"
#include "testing/AdminSetTest.h"

#include <QAction>
#include <QDialog>
#include <QItemSelectionModel>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace vouchertest;

namespace {

class JournalCommands : public Journal {
protected:
    void SetUp() override
    {
        Journal::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->frame.openModule = [this](const QString& code, int, const QString& kind, const QString& name,
                                       const Variant& value) {
            opened << QStringLiteral("%1 %2 %3 %4").arg(code, kind, name, value.IsEmpty() ? QStringLiteral("<empty>")
                                                                                          : value.ToString());
            return openAnswer;
        };
    }
    // The dialogs a command showed ("kind:text" joined by "|"); an error it
    // raised (the bound entry shows it in the error dialog) as "error:…".
    std::string Run(const std::function<void()>& command, std::initializer_list<int> answers = {})
    {
        billtest::Warnings w;
        w.Answer(answers);
        try {
            command();
        } catch (const platform::Error& e) {
            w.texts << QStringLiteral("error:") + e.Message();
        }
        return w.texts.join(u'|').toStdString();
    }
    // The list rows of these (DocEntry, ItNum) selected; the cursor stays.
    void Select(const QList<std::pair<int, int>>& rows)
    {
        ClientDataSet& ds = *form->cdsData;
        form->cxgData->ClearSelection();
        const int entry = ds.FieldByName(QStringLiteral("DocEntry")).Index();
        const int itNum = ds.FieldByName(QStringLiteral("ItNum")).Index();
        for (int r = 0; r < ds.RecordCount(); ++r)
            if (rows.contains({ds.ValueAt(r, entry).ToInt(), ds.ValueAt(r, itNum).ToInt()}))
                form->cxgData->selectionModel()->select(form->cxgData->Model()->index(r, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString Value(const QString& sql) { return StoredText(sql); }

    QStringList opened;
    int openAnswer = -1;
};

// Each command opens its module with its mode, value and name; all but the
// copy and the source document mark the list for a reload at the next
// show, the source document leaves that reload out.
TEST_P(JournalCommands, OpenTheVoucherModuleWithTheirModes)
{
    Open();
    const QString source = QXDllExport::ObjTypeToModuleCode(3521);
    ASSERT_FALSE(source.isEmpty());
    // skipsReload: the next show's reload stays left out (set before each).
    struct Case {
        int entry;
        void (TFinVoucherBForm::*command)();
        QString call;
        bool skipsReload;
    };
    const std::vector<Case> cases{
        {1, &TFinVoucherBForm::btnShowClick, QStringLiteral("FAVC B DocEntry 1"), false},
        {3, &TFinVoucherBForm::grdDataCellDblClick, QStringLiteral("FAVC B DocEntry 3"), false},
        {1, &TFinVoucherBForm::btnEditClick, QStringLiteral("FAVC E DocEntry 1"), false},
        {1, &TFinVoucherBForm::menModifyDocClick, QStringLiteral("FAVC E DocEntry 1"), false},
        {1, &TFinVoucherBForm::btnApproveClick, QStringLiteral("FAVC Approve DocEntry 1"), false},
        {3, &TFinVoucherBForm::menUnApproveClick, QStringLiteral("FAVC Approve DocEntry 3"), false},
        {3, &TFinVoucherBForm::menFHClick, QStringLiteral("FAVC Check DocEntry 3"), false},
        {4, &TFinVoucherBForm::menHFHClick, QStringLiteral("FAVC Check DocEntry 4"), false},
        {4, &TFinVoucherBForm::menCashierClick, QStringLiteral("FAVC Cashier DocEntry 4"), false},
        {1, &TFinVoucherBForm::menNewDocClick, QStringLiteral("FAVC C  "), false},
        {3, &TFinVoucherBForm::menCopyDocClick, QStringLiteral("FAVC C Copy 3"), true},
        {3, &TFinVoucherBForm::menRedocClick, QStringLiteral("FAVC C Redoc 3"), false},
        {2, &TFinVoucherBForm::btnRefDocClick, source + QStringLiteral(" O DocEntry 77"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        opened.clear();
        GoTo(c.entry, 1);
        form->UpdateState();
        form->SkipNextShowReload = true;
        EXPECT_EQ(Run([&] { (form.get()->*c.command)(); }), "");
        EXPECT_EQ(opened, QStringList{c.call});
        EXPECT_EQ(form->SkipNextShowReload, c.skipsReload);
    }
}

// The stops: the two access messages, the reversal of a hand-made draft,
// the approver rule (the maker may still unapprove), option 11; a
// system-made draft is reversed.
TEST_P(JournalCommands, StopWhereTheRowForbidsTheCommand)
{
    const QString user = QXDllExport::GetUserID();
    Db().Execute(QStringLiteral("UPDATE T0210100 SET MakerID = ?"), {Variant(user)});
    Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 3521"));
    env->GrantRight(3521, 0);
    Relogin();
    Open();
    struct Case {
        const char* name;
        int entry;
        std::function<void()> setUp;
        void (TFinVoucherBForm::*command)();
        const char* dialogs;
        int calls;
    };
    const std::vector<Case> cases{
        {"no right on the source type", 2, nullptr, &TFinVoucherBForm::btnRefDocClick, "error:没有访问原始凭证的权限！", 0},
        {"a hand-made draft", 1, nullptr, &TFinVoucherBForm::menRedocClick, "information:此凭证未审核，不能冲销。", 0},
        {"a system-made draft", 1, [this] {
             Db().Execute(QStringLiteral("UPDATE T0210100 SET AutoTag = 'Y' WHERE DocEntry = 1"));
             form->ReloadKeepRow();
         },
         &TFinVoucherBForm::menRedocClick, "", 1},
        {"the maker approving", 1, [this] { form->RatifierLimit = true; }, &TFinVoucherBForm::btnApproveClick,
         "warning:审核人与制单人不能为同一人。", 0},
        {"the maker unapproving", 3, [this] { form->RatifierLimit = true; }, &TFinVoucherBForm::menUnApproveClick, "", 1},
        {"option 11 on an approved voucher", 4, [this] { form->FinOptions = QStringLiteral("00000000001"); },
         &TFinVoucherBForm::btnCashierClick, "warning:系统参数控制凭证审核后不允许出纳签字。", 0},
        {"option 11 on a draft", 1, [this] { form->FinOptions = QStringLiteral("00000000001"); },
         &TFinVoucherBForm::btnCashierClick, "", 1},
        // The list stays as it was loaded; the right is read at the command.
        {"no right on vouchers", 1, [this] {
             Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 2101"));
             env->GrantRight(2101, 0);
             Relogin();
         },
         &TFinVoucherBForm::btnShowClick, "error:没有访问记账凭证的权限！", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setUp)
            c.setUp();
        GoTo(c.entry, 1);
        form->UpdateState();
        opened.clear();
        EXPECT_EQ(Run([&] { (form.get()->*c.command)(); }), c.dialogs);
        EXPECT_EQ(opened.size(), c.calls) << opened.join(u';').toStdString();
        form->RatifierLimit = false;
        form->FinOptions.clear();
    }
}

// Printing hands the list's own rows (the last command text, top count
// included) to "PRTB"; the attachments open for 2101 and the entry.
TEST_P(JournalCommands, PrintsTheListedVouchersAndOpensTheAttachments)
{
    Open();
    form->TopCount = 3;
    form->LoadData(true);
    const int listed = form->cdsData->RecordCount();
    EXPECT_EQ(Run([this] { form->btnDocPrintClick(); }), "");
    EXPECT_EQ(opened, QStringList{QStringLiteral("PRTB O 会计凭证 2101")});
    EXPECT_TRUE(env->frame.calls.filter(QStringLiteral("SetFormParams")).isEmpty());   // no printing module yet
    EXPECT_EQ(form->cdsPrintData->RecordCount(), listed);
    EXPECT_EQ(form->cdsPrintData->CommandText(), form->cdsData->CommandText());

    openAnswer = 41;
    env->frame.setFormParams = [](int, const QString&, const QString&, const Variant&) {};
    env->frame.calls.clear();
    form->btnDocPrintClick();
    EXPECT_EQ(env->frame.calls.filter(QStringLiteral("SetFormParams")),
              (QStringList{QStringLiteral("SetFormParams 41 D WHERE"), QStringLiteral("SetFormParams 41 D DATA"),
                           QStringLiteral("SetFormParams 41 R ")}));

    GoTo(1, 2);
    QString shown;
    form->RunAccessoriesDialog = [&](TDefAccessoriesForm& dialog) {
        shown = QStringLiteral("%1/%2").arg(dialog.ObjType()).arg(dialog.EntryID());
    };
    form->Accessories();
    EXPECT_EQ(shown, QStringLiteral("2101/1"));
}

// ---- deletion -------------------------------------------------------------------------

class JournalDelete : public JournalCommands {
protected:
    void SetUp() override
    {
        JournalCommands::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString user = QXDllExport::GetUserID();
        Db().Execute(QStringLiteral("UPDATE T0210100 SET MakerID = ?"), {Variant(user)});
        for (const char* sql : {
                 // Voucher 1 posted two source documents: the other stock
                 // issue 77 and the payment 5 (payment details P-1, settling
                 // receipts 8 and 9, of which 9 has a voucher of its own).
                 "DELETE FROM T0000040 WHERE EntryTag = '3521'",
                 "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                 "VALUES ('QX', '3521', 'T0352100', 'DocEntry', 1, 0)",
                 "INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) VALUES (77, 3521, 'OI77', 1)",
                 "INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) VALUES (78, 3521, 'OI78', 2)",
                 "INSERT INTO T0220200 (DocEntry, ObjType, PayID, JrnlID) VALUES (5, 2202, 'P-1', 1)",
                 "INSERT INTO T0220220 (DocEntry, DocIt, TrnsObjType, TrnsEntry, BaseEntry) VALUES "
                 "(5, 1, 3302, 8, 8), (5, 2, 3302, 8, 8), (5, 3, 3302, 9, 9)",
                 "INSERT INTO T0330200 (DocEntry, SupplierID, JrnlID) VALUES (8, 1, 1), (9, 1, 99)",
                 "INSERT INTO T0000070 (PayID, KeepAccounts) VALUES ('P-1', 1)",
                 "INSERT INTO T0101051 (ObjType, DocEntry, JrnlID) VALUES (3521, 77, 1), (2202, 5, 1), (3521, 78, 2)",
                 "INSERT INTO T0101052 (ObjType, DocEntry, DocIt, JrnlID) VALUES (2202, 5, 1, 1)",
                 "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostTag, PostID, AutoPost) VALUES "
                 "(3521, 77, 1, 1, 6, 0), (2202, 5, 1, 1, 6, 0), (3521, 78, 2, 1, 6, 0)",
                 "INSERT INTO T0211200 (JournalID, DocEntry, DocIt, NumCa, DocNum, PeriodID) VALUES (1, 1, 3, 1, '0001', 3)",
                 "INSERT INTO T0210110 (DocEntry, AcctID, CurrCode, DocIt) VALUES (1, 2, 'RMB', 3)",
                 "INSERT INTO T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID, CollateDocIt, DacvID) VALUES "
                 "(1, 3, 2, 'RMB', 1, 1, 30001)",
             })
            Db().Execute(QString::fromUtf8(sql));
        Open();
    }
    QString State()
    {
        return Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")) + u'/' +
               Value(QStringLiteral("SELECT COUNT(*) FROM T0210120")) + u'/' +
               Value(QStringLiteral("SELECT COUNT(*) FROM T0210111"));
    }
};

// A selection of a draft (all its lines) and an approved voucher deletes
// the draft with its lines and cash-flow rows; its source documents can be
// posted again, what belongs to other vouchers stays.
TEST_P(JournalDelete, DeletesTheDraftsAndResetsTheirSourceDocuments)
{
    Select({{1, 1}, {1, 2}, {1, 3}, {3, 1}});
    EXPECT_EQ(Run([this] { form->menDeleteDocClick(); }), "question:是否删除选中的凭证？");
    EXPECT_EQ(State(), QStringLiteral("3/6/0"));
    EXPECT_EQ(Vouchers(), "2 4 3");
    const struct {
        const char* sql;
        const char* value;
    } expected[] = {
        {"SELECT JrnlID FROM T0352100 WHERE DocEntry = 77", "<null>"},
        {"SELECT JrnlID FROM T0352100 WHERE DocEntry = 78", "2"},
        {"SELECT JrnlID FROM T0220200 WHERE DocEntry = 5", "<null>"},
        {"SELECT JrnlID FROM T0330200 WHERE DocEntry = 8", "<null>"},
        {"SELECT JrnlID FROM T0330200 WHERE DocEntry = 9", "99"},
        {"SELECT KeepAccounts FROM T0000070 WHERE PayID = 'P-1'", "0"},
        {"SELECT COUNT(*) FROM T0101051 WHERE JrnlID IS NULL", "2"},
        {"SELECT JrnlID FROM T0101051 WHERE DocEntry = 78", "2"},
        {"SELECT JrnlID FROM T0101052 WHERE DocEntry = 5", "<null>"},
        {"SELECT COUNT(*) FROM T0101058 WHERE JrnlID IS NULL AND PostTag = 0 AND PostID = 7", "2"},
        {"SELECT PostID FROM T0101058 WHERE DocEntry = 78", "6"},
        {"SELECT COUNT(*) FROM T0211200 WHERE DocEntry IS NULL AND DocNum IS NULL AND PeriodID IS NULL", "1"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Value(QString::fromUtf8(e.sql)), QString::fromUtf8(e.value)) << e.sql;
}

// Nothing to delete: only approved vouchers, or (ModifyLimit) another
// user's draft; "no" sends nothing.
TEST_P(JournalDelete, LeavesWhatMayNotBeDeleted)
{
    Select({{3, 1}, {4, 2}});
    EXPECT_EQ(Run([this] { form->menDeleteDocClick(); }),
              "question:是否删除选中的凭证？|information:选中凭证中没有可被删除的凭证。");
    Select({{1, 1}});
    EXPECT_EQ(Run([this] { form->menDeleteDocClick(); }, {2}), "question:是否删除选中的凭证？");
    Db().Execute(QStringLiteral("UPDATE T0210100 SET MakerID = 'other' WHERE DocEntry = 1"));
    Db().Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = 1"));
    Relogin();
    Open();
    Select({{1, 1}});
    EXPECT_EQ(Run([this] { form->menDeleteDocClick(); }),
              "question:是否删除选中的凭证？|information:选中凭证中没有可被删除的凭证。");
    EXPECT_EQ(State(), QStringLiteral("4/9/1"));
}

// A failing step rolls everything back: the voucher, its lines, the queue
// and the source documents stay as they were.
TEST_P(JournalDelete, RollsBackEverythingOnAFailure)
{
    Db().Execute(QStringLiteral("DROP TABLE T0210192"));
    Select({{1, 1}});
    const std::string shown = Run([this] { form->menDeleteDocClick(); });
    EXPECT_EQ(shown.rfind("question:是否删除选中的凭证？|error:删除凭证失败：", 0), 0u) << shown;
    EXPECT_EQ(State(), QStringLiteral("4/9/1"));
    EXPECT_EQ(Value(QStringLiteral("SELECT JrnlID FROM T0352100 WHERE DocEntry = 77")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0101058 WHERE PostID = 6 AND JrnlID = 1")), QStringLiteral("2"));
    EXPECT_EQ(Vouchers(), "1 2 4 3");
}

// Two sessions deleting at the same time take different posting runs: the
// clean-up batch takes the voucher lock before it reads the largest run.
// The test seeds the runs, then logs its two sessions in.
class JournalDeleteSessions : public tallytest::AdminSetTest {
protected:
    void SetUp() override { SetUpServer(); }
};

TEST_P(JournalDeleteSessions, TakeDifferentPostingRuns)
{
    auto& db = Set();
    db.Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostTag, PostID, AutoPost) VALUES "
                              "(3521, 1, 11, 1, 4, 0), (3521, 2, 12, 1, 4, 0)"));
    auto a = Session();
    auto b = Session();
    QString errors[2];
    const auto remove = [&](platform::remote::ServerConnection& c, int entry, QString& error) {
        c.Call(QStringLiteral("BeginTrans"));
        c.Call(QStringLiteral("ExecuteBatch"), {Variant(VoucherDeleteSql::Batch(QList<int>{entry}))});
        error = c.Call(QStringLiteral("GetLastErrorInfo")).ToString();
        c.Call(QStringLiteral("CommitTrans"));
    };
    std::thread first([&] { remove(*a, 11, errors[0]); });
    std::thread second([&] { remove(*b, 12, errors[1]); });
    first.join();
    second.join();
    EXPECT_EQ(errors[0], QString());
    EXPECT_EQ(errors[1], QString());
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(DISTINCT PostID) FROM T0101058 WHERE JrnlID IS NULL AND PostID IN (5, 6)"))
                  .ToInt(),
              2);
}

// ---- cash flow ------------------------------------------------------------------------

class JournalCashFlow : public JournalCommands {
protected:
    void SetUp() override
    {
        JournalCommands::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Db().Execute(QStringLiteral("UPDATE T0210120 SET AcctIsCashFlow = AcctIsCash + AcctIsBank"));
        Db().Execute(QStringLiteral(
            "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvDC) VALUES "
            "(30001, 0, '0101', '销售商品收到的现金', 20, 'D'), (30002, 0, '0102', '收到的税费返还', 20, 'D')"));
    }
    // Voucher 5 (a draft): its lines as (account, code, cash flow, debit, credit).
    struct Line {
        int acctID;
        const char* code;
        bool cash;
        double debit;
        double credit;
    };
    void Voucher5(const std::vector<Line>& lines)
    {
        Db().Execute(QStringLiteral(
            "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, PeriodID, DocDate, DocStatus, "
            "StatusDesc, ApproveTag, CheckTag, DueTag, MakerID) VALUES (5, 2101, 1, '记', '0020', '记-0020', 3, "
            "'2026-03-25', 'CG', '草稿', 0, 0, 0, 'U9')"));
        int n = 0;
        for (const Line& l : lines) {
            ++n;
            const auto amount = [](double v) { return v == 0 ? Variant::Null() : Variant(v); };
            Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItAcctName, "
                                        "ItDesc, ItExplanation, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItCur, ExchRate, "
                                        "DeciDigit, FormatStr, ItTotalFC, AcctIsCashFlow, AcctDC) VALUES "
                                        "(5, ?, ?, ?, ?, ?, ?, '现金', ?, ?, ?, ?, 'RMB', 1, 2, ',0.00', ?, ?, 'D')"),
                         {Variant(n), Variant(n), Variant(l.acctID), Variant(QString::fromUtf8(l.code)),
                          Variant(QString::fromUtf8(l.code)), Variant(QString::fromUtf8(l.code)), amount(l.debit),
                          amount(l.credit), amount(l.debit), amount(l.credit), Variant(l.debit + l.credit), Variant(l.cash)});
        }
    }
    void Assign(int docIt, int acctID, int rowID, int collateDocIt, int collateAcctID, int dacvID, double amount)
    {
        Db().Execute(QStringLiteral("INSERT INTO T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID, ItNum, CollateDocIt, "
                                    "CollateAcctID, DacvID, ItTotal, ItTotalFC) VALUES (5, ?, ?, 'RMB', ?, ?, ?, ?, ?, ?, ?)"),
                     {Variant(docIt), Variant(acctID), Variant(rowID), Variant(rowID), Variant(collateDocIt),
                      Variant(collateAcctID), Variant(dacvID), Variant(amount), Variant(amount)});
    }
    static QString Rows(ClientDataSet& ds, std::initializer_list<const char*> fields)
    {
        QStringList rows;
        for (int r = 0; r < ds.RecordCount(); ++r) {
            QStringList cells;
            for (const char* f : fields) {
                const Variant v = ds.ValueAt(r, ds.FieldByName(QLatin1String(f)).Index());
                cells << (v.IsEmpty() ? QStringLiteral("-")
                                      : ds.FieldByName(QLatin1String(f)).DataType() == platform::FieldType::WideString ||
                                                ds.FieldByName(QLatin1String(f)).DataType() == platform::FieldType::String
                                            ? v.ToString()
                                            : platform::Decimal::FromVariant(v).ToString());
            }
            rows << cells.join(u',');
        }
        return rows.join(u' ');
    }
    // Runs the command on voucher 5; which dialog opened ("flow", "rows",
    // none) and its answer.
    std::string Command(int answer, const std::function<void()>& inDialog = {})
    {
        form->ReloadKeepRow();
        GoTo(5, 1);
        form->UpdateState();
        dialog.clear();
        form->RunFlowDialog = [&, answer](TFinVoucherFlowMForm& d) {
            dialog = d.ReadOnly ? "flow(read-only)" : "flow";
            if (inDialog)
                inDialog();
            if (answer == QDialog::Accepted)
                d.cdsFlowItem->First();
            return answer;
        };
        form->RunRowFlowDialog = [&, answer](TFinVoucherRowFlowMForm& d) {
            dialog = d.ReadOnly ? "rows(read-only)" : "rows";
            if (inDialog)
                inDialog();
            return answer;
        };
        return Run([this] { form->menFloweClick(); });
    }
    std::string dialog;
};

// The preparation: cash lines netting to 0 drop their account and its
// main-item rows; a net credit shows "C" with a positive amount; a counter
// line whose account changed loses its rows; without cash accounts the
// line dialog opens, a voucher of cash lines only has nothing to explain.
TEST_P(JournalCashFlow, PreparesTheWorkingSetsByTheVoucherRules)
{
    // 100101 nets to 0 (debit 40, credit 40); 1002 nets to a credit of 70.
    Voucher5({{2, "100101", true, 40, 0}, {2, "100101", true, 0, 40}, {3, "1002", true, 0, 70}, {7, "6602", false, 70, 0}});
    Assign(1, 2, 1, 4, 7, 30001, 40);   // the vanishing account's row
    Assign(3, 3, 1, 4, 7, 30001, 50);   // a row of 1002 on line 4
    Assign(3, 3, 2, 4, 6, 30002, 20);   // on line 4 under another account: dropped
    Open();
    EXPECT_EQ(Command(QDialog::Rejected), "");
    EXPECT_EQ(dialog, "flow");
    EXPECT_EQ(Rows(*form->cdsFlow, {"AcctID", "ItDC", "AcctTotal", "ItTotal"}), QStringLiteral("3,C,70,50"));
    EXPECT_EQ(Rows(*form->cdsFlowItem, {"AcctID", "RowID", "CollateDocIt", "DacvID"}), QStringLiteral("3,1,4,30001"));
    EXPECT_EQ(Rows(*form->cdsFlowToAcct, {"DocIt", "ItDC", "AcctTotal", "ItTotal", "AcctDesc"}),
              QStringLiteral("4,D,70,50,4  : 6602     - 6602"));
    EXPECT_EQ(form->cdsItem->RecNo(), 1);

    // Only cash lines that net to nothing: the line dialog; only cash
    // lines that do not: the information.
    Db().Execute(QStringLiteral("DELETE FROM T0210111"));
    Db().Execute(QStringLiteral("UPDATE T0210120 SET ItCredit = 40, ItCreditFC = 40, ItDebit = NULL, ItDebitFC = NULL "
                                "WHERE DocEntry = 5 AND DocIt = 4"));
    Db().Execute(QStringLiteral("UPDATE T0210120 SET AcctIsCashFlow = 0 WHERE DocEntry = 5 AND DocIt = 3"));
    EXPECT_EQ(Command(QDialog::Rejected), "");
    EXPECT_EQ(dialog, "rows");
    Db().Execute(QStringLiteral("UPDATE T0210120 SET AcctIsCashFlow = 1 WHERE DocEntry = 5"));
    Db().Execute(QStringLiteral("UPDATE T0210120 SET ItDebit = 110, ItDebitFC = 110, ItCredit = NULL, ItCreditFC = NULL "
                                "WHERE DocEntry = 5 AND DocIt = 1"));
    EXPECT_EQ(Command(QDialog::Rejected), "information:凭证无法指定现金流量项目的对方科目！");
    EXPECT_EQ(dialog, "");
}

// OK on a draft saves the dialog's rows; an approved voucher opens
// read-only and saves nothing; an approval by another session before the
// save leaves the voucher as it is, with the warning.
TEST_P(JournalCashFlow, SavesOnlyUnpostedDrafts)
{
    Voucher5({{3, "1002", true, 0, 70}, {7, "6602", false, 70, 0}});
    Assign(1, 3, 1, 2, 7, 30001, 70);
    Open();
    // The stale cash-flow row of the account goes on save too (rebuilt),
    // the assignment row stays renumbered as it was.
    EXPECT_EQ(Command(QDialog::Accepted), "");
    EXPECT_EQ(dialog, "flow");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0210110 WHERE DocEntry = 5 AND ItDC = 'C' AND AcctTotal = 70")),
              QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0210111 WHERE DocEntry = 5")), QStringLiteral("1"));

    const auto approve = [this] {
        Db().Execute(QStringLiteral("UPDATE T0210100 SET DocStatus = 'AC', ApproveTag = 1 WHERE DocEntry = 5"));
    };
    Db().Execute(QStringLiteral("DELETE FROM T0210110"));
    EXPECT_EQ(Command(QDialog::Accepted, approve), "warning:保存凭证失败，凭证已被其他用户修改。");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0210110")), QStringLiteral("0"));

    EXPECT_EQ(Command(QDialog::Accepted), "");
    EXPECT_EQ(dialog, "flow(read-only)");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0210110")), QStringLiteral("0"));
}

const auto kBackendName = [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
    return tallytest::BackendText(backendInfo.param);
};
INSTANTIATE_TEST_SUITE_P(Backends, JournalCommands, ::testing::ValuesIn(tallytest::Backends()), kBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, JournalDelete, ::testing::ValuesIn(tallytest::Backends()), kBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, JournalDeleteSessions, ::testing::ValuesIn(tallytest::Backends()), kBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, JournalCashFlow, ::testing::ValuesIn(tallytest::Backends()), kBackendName);

} // namespace
