// Printing of the general and the detailed ledger offscreen on the book
// fixture (posted and closed through 2026-12 by the real runs), with a
// recording stand-in of "PRTB" and the range dialog answered through
// GLPrintRange::SetRangeAsker: the single detailed ledger as one group; the
// batch print before a first refresh and after a cancel; the general
// ledger's batch (one computation, split by account) against one run of the
// ledger per account; the detailed ledger's batch over accounts with lines,
// without lines and a zero opening, without lines and an opening, and over
// inner accounts with their children, each group against that account's
// own ledger; failures of a batch; the user's ledger on the screen after
// every run.

#include "modules/ledgerbooks/FinGLBForm.h"
#include "modules/ledgerbooks/FinGLDetailedBForm.h"
#include "ledger/GLLedgerBatches.h"
#include "modules/ledgerbooks/GLPrintRange.h"
#include "modules/bookbase/LedgerSession.h"
#include "modules/bookbase/tests/LedgerFormCase.h"
#include "modules/bookbase/tests/LedgerShellFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinGLDetailedIfDBFrame.h"
#include "modules/glqueryframes/FinGLIfDBFrame.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using ledgertest::LedgerBook;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using tallytest::Backend;
using periodtest::Messages;

const QStringList kPrintFields = {QStringLiteral("PrintAcctName"), QStringLiteral("PrintAcctCode"),
                                  QStringLiteral("PrintGroup"), QStringLiteral("DocEntry")};

// What the shell's stand-in of "PRTB" (handle 41) was opened with and handed.
struct PrintStandIn {
    QStringList opened;   // "code kind caption value"
    QStringList handed;   // "handle kind name"
    ClientDataSet data, where;
    QString keyField;
    void Install(tallytest::PluginFixture& env)
    {
        env.frame.openModule = [this](const QString& code, int, const QString& kind, const QString& caption,
                                      const Variant& value) {
            opened << QStringLiteral("%1 %2 %3 %4").arg(code, kind, caption, value.ToString());
            return code == u"PRTB" ? 41 : 0;
        };
        env.frame.setFormParams = [this](int handle, const QString& kind, const QString& name, const Variant& value) {
            handed << QStringLiteral("%1 %2 %3").arg(handle).arg(kind, name);
            if (name == u"DATA")
                data.SetData(value.ToBytes());
            else if (name == u"WHERE")
                where.SetData(value.ToBytes());
            else
                keyField = value.ToString();
        };
    }
    void Clear()
    {
        opened.clear();
        handed.clear();
        data.Close();
        where.Close();
    }
};

// A cell as text, numbers by their exact value.
QString Cell(ClientDataSet& ds, int row, const QString& field)
{
    const platform::Field* f = ds.FindField(field);
    if (!f)
        return QStringLiteral("<none>");
    const Variant v = ds.ValueAt(row, f->Index());
    if (v.IsEmpty())
        return QString();
    return v.IsNumeric() ? Decimal::FromVariant(v).ToString() : v.ToString();
}

// Every row of ds as its cells joined (the print fields left out).
QStringList Rows(ClientDataSet& ds, int from = 0, int count = -1)
{
    QStringList out;
    const int end = count < 0 ? ds.RecordCount() : from + count;
    for (int r = from; r < end; ++r) {
        QStringList cells;
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (!kPrintFields.contains(ds.Fields(i).FieldName()))
                cells << ds.Fields(i).FieldName() + u'=' + Cell(ds, r, ds.Fields(i).FieldName());
        out << cells.join(u'|');
    }
    return out;
}

// Equal row lists, or the first row that differs (both sides) and the counts.
::testing::AssertionResult SameRows(const QStringList& printed, const QStringList& own)
{
    if (printed == own)
        return ::testing::AssertionSuccess();
    int i = 0;
    while (i < printed.size() && i < own.size() && printed[i] == own[i])
        ++i;
    return ::testing::AssertionFailure()
           << printed.size() << " rows printed, " << own.size() << " in the own ledger; row " << i << ":\n  printed "
           << printed.value(i).toStdString() << "\n  own     " << own.value(i).toStdString();
}

// The groups of a handed-over DATA: per group "code name n" and its rows.
struct Group {
    QString label;
    int first = 0, count = 0;
};
QList<Group> Groups(ClientDataSet& data)
{
    QList<Group> out;
    for (int r = 0; r < data.RecordCount(); ++r) {
        const QString group = Cell(data, r, QStringLiteral("PrintGroup"));
        EXPECT_EQ(Cell(data, r, QStringLiteral("DocEntry")), group);
        const QString label = Cell(data, r, QStringLiteral("PrintAcctCode")) + u' ' +
                              Cell(data, r, QStringLiteral("PrintAcctName")) + u' ' + group;
        if (out.isEmpty() || out.last().label != label)
            out.append({label, r, 0});
        ++out.last().count;
    }
    return out;
}

// The dialog's answer: the accounts from..to (by id), levels, periods and boxes.
GLPrintRange::Range RangeOf(LedgerBook& book, int from, int to, int beginLevels, int endLevels, int beginPeriod,
                       int endPeriod, bool onlyIsNode, bool ck1, bool ck2)
{
    GLPrintRange::Range r;
    const ledgertest::Account* a = LedgerBook::Find(from);
    const ledgertest::Account* b = LedgerBook::Find(to);
    r.beginLevels = beginLevels;
    r.endLevels = endLevels;
    r.beginAcctID = from;
    r.beginCode = QString::fromLatin1(a->code);
    r.beginLevelCode = QString::fromLatin1(a->levelCode);
    r.endAcctID = to;
    r.endCode = QString::fromLatin1(b->code);
    r.endLevelCode = QString::fromLatin1(b->levelCode);
    auto period = [&book](int id, int& year, int& no, int& outId, platform::DateTime& date, QString& code) {
        const auto rows = book.Db().Rows(
            QStringLiteral("SELECT [Year], [No], PeriodCode, PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(id));
        ASSERT_EQ(rows.size(), 1);
        year = rows[0][0].ToInt();
        no = rows[0][1].ToInt();
        code = rows[0][2].ToString();
        date = rows[0][3].ToDateTime();
        outId = id;
    };
    period(beginPeriod, r.beginYear, r.beginPeriod, r.beginPeriodID, r.beginDate, r.beginPeriodCode);
    period(endPeriod, r.endYear, r.endPeriod, r.endPeriodID, r.endDate, r.endPeriodCode);
    r.onlyIsNode = onlyIsNode;
    r.noMovement = ck1;
    r.noMovementNoBalance = !ck1 && ck2;
    return r;
}

// The dialog stand-in: records the proposals and answers with range (or cancels).
struct RangeAnswer {
    QList<GLPrintRange::Proposal> proposals;
    GLPrintRange::Range range;
    bool ok = true;
    RangeAnswer()
    {
        GLPrintRange::SetRangeAsker([this](QWidget*, const GLPrintRange::Proposal& p, GLPrintRange::Range& out) {
            proposals.append(p);
            if (ok)
                out = range;
            return ok;
        });
    }
    ~RangeAnswer() { GLPrintRange::SetRangeAsker({}); }
};

// A batch runner that runs every batch on the session but fails the k-th.
std::unique_ptr<BookBatch::BatchRunner> FailingRunner(int k, int& calls)
{
    auto real = std::make_shared<BookBatch::BatchRunner>();
    return std::make_unique<BookBatch::BatchRunner>(
        [real, k, &calls](const QString& text) {
            if (++calls == k)
                throw platform::Error(QStringLiteral("与应用服务器的连接中断"));
            real->Run(text, {}, BookBatch::BatchRunner::Check::Ignore);
        },
        [] { return QXDllExport::GetServerErrorText(); });
}

// ---- the general ledger ---------------------------------------------------------------

class GLBatchPrint : public ledgertest::LedgerFormCase<TFinGLBForm> {
protected:
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        ledger = std::make_unique<LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledgertest::OpenShellOnLedger(*env, *ledger, {2061});
        if (HasFatalFailure())
            return;
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
        prtb.Install(*env);
    }
    // One account as both ends of the record (as a run for that account sets it).
    void SingleAccount(int id)
    {
        const ledgertest::Account* a = LedgerBook::Find(id);
        for (const char* side : {"Begin", "End"}) {
            const QString s = QLatin1String(side);
            Set((s + "AcctID").toLatin1().constData(), Variant(id));
            Set((s + "AcctType").toLatin1().constData(), Variant(a->type));
            Set((s + "LevelCode").toLatin1().constData(), Variant(QString::fromUtf8(a->levelCode)));
            Set((s + "AcctCode").toLatin1().constData(), Variant(QString::fromUtf8(a->code)));
            Set((s + "AcctName").toLatin1().constData(), Variant(QString::fromUtf8(a->name)));
            Set((s + "FullName").toLatin1().constData(), Variant(LedgerBook::FullName(*a)));
        }
    }
    // The ledger of one account as a run of the ledger for it alone computes
    // it: the record's account, the periods and options of the job, the
    // names' base level, the batches with the frame's account fragment, the
    // ledger's own level filter, the list read and its client pass.
    QStringList OwnLedger(int acct, const GLPrintRange::Range& r)
    {
        SingleAccount(acct);
        Set("BeginPeriodID", Variant(r.beginPeriodID));
        Set("EndPeriodID", Variant(r.endPeriodID));
        Set("BeingTag", Variant(r.noMovement));
        Set("BeingBalanceTag", Variant(r.noMovementNoBalance));
        Set("OnlyIsNode", Variant(r.onlyIsNode));
        form->BaseLevel = r.beginLevels;
        form->OnlyLeafAccounts = r.onlyIsNode;
        form->Batches().Run(GLLedgerBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        const glqueryframes::FrameConditions conditions = form->QueryFrame->Conditions();
        GLLedgerBatches::RunBatch(form->Batches(), ledger::LedgerConditions(conditions.query, bookbase::LedgerSession()));
        form->FixedWhereText = QStringLiteral("DataType > 0 AND ") + conditions.levelWhere;
        form->LoadList();
        return Rows(*form->cdsData);
    }
    // The accounts of the range in the dialog's order.
    QList<int> Accounts(const GLPrintRange::Range& r)
    {
        QList<int> out;
        for (const auto& row :
             ledger->Db().Rows(QStringLiteral("SELECT AcctID FROM T0102010 ") + r.AccountCommandText()))
            out << row[0].ToInt();
        return out;
    }

    PrintStandIn prtb;
};

// Before a first refresh: the note and no dialog. Cancel changes nothing.
// The proposal: period 1 to the ledger's end period in its begin year,
// levels 1 to 1, the record's leaf option.
TEST_P(GLBatchPrint, BeforeARefreshAndCancel)
{
    Messages messages;
    RangeAnswer answer;
    TFinGLBForm& f = Form();
    f.btnDocPrint->Click();
    EXPECT_TRUE(answer.proposals.isEmpty());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("information:批量打印前需要先刷新一次数据。")});
    messages.texts.clear();

    Set("OnlyIsNode", Variant(true));
    Load(2027, 1, 2027, 3);
    ASSERT_GT(f.cdsData->RecordCount(), 0);
    const QStringList shown = Rows(*f.cdsData);
    const QString memo = f.Batches().Memo();
    answer.ok = false;
    f.btnDocPrint->Click();
    ASSERT_EQ(answer.proposals.size(), 1);
    const GLPrintRange::Proposal& p = answer.proposals[0];
    EXPECT_EQ(QStringLiteral("%1-%2 %3/%4-%5/%6 %7")
                  .arg(p.beginLevels)
                  .arg(p.endLevels)
                  .arg(p.beginYear)
                  .arg(p.beginPeriod)
                  .arg(p.endYear)
                  .arg(p.endPeriod)
                  .arg(p.onlyIsNode),
              QStringLiteral("1-1 2027/1-2027/3 1"));
    EXPECT_TRUE(prtb.opened.isEmpty());
    EXPECT_EQ(Rows(*f.cdsData), shown);
    EXPECT_EQ(f.Batches().Memo(), memo);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// The batch holds, account by account in the dialog's order, exactly the
// rows a run of the ledger for that account alone gives; the groups are
// numbered from 1, an account without rows takes its number unless
// "不打印无发生额的科目"; afterwards the user's ledger is shown again.
TEST_P(GLBatchPrint, BatchEqualsOneRunPerAccount)
{
    struct Case {
        const char* name;
        int from, to, beginLevels, endLevels, beginPeriod, endPeriod;
        bool onlyIsNode, ck1, ck2;
        int withoutRows;   // accounts printed without rows (their numbers used up)
    };
    const Case cases[] = {
        // Closed and open periods, every account of levels 1 and 2, no box.
        {"all-levels-1-2", 1001, 2202, 1, 2, 12, 13, false, false, false, 0},
        // Ending below 1122: 1122's totals still take in 112202, past the
        // range's end; accounts without movement left out.
        {"end-below-a-parent", 1001, 112201, 1, 2, 13, 14, false, true, false, 0},
        // Leaf accounts only, periods without movement and balance left out:
        // 乙公司 (no balance before 2027-02) has no rows and still takes its number.
        {"leaves-no-zero-periods", 1001, 2202, 1, 3, 12, 13, true, false, true, 1},
    };
    Messages messages;
    RangeAnswer answer;
    TFinGLBForm& f = Form();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(2026, 12, 2027, 2);
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        const QStringList shown = Rows(*f.cdsData);
        const QString record = Where().XMLData();
        const int baseLevel = f.BaseLevel;
        answer.range = RangeOf(*ledger, c.from, c.to, c.beginLevels, c.endLevels, c.beginPeriod, c.endPeriod,
                               c.onlyIsNode, c.ck1, c.ck2);
        prtb.Clear();
        f.btnDocPrint->Click();
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        ASSERT_EQ(prtb.opened, QStringList{QStringLiteral("PRTB O 总分类账 2061")});
        EXPECT_EQ(prtb.handed, (QStringList{"41 D DATA", "41 D WHERE", "41 R KeyFieldName"}));
        EXPECT_EQ(prtb.keyField, QStringLiteral("RowID"));
        // The user's conditions, as "WHERE" and on the screen.
        EXPECT_EQ(prtb.where.FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), 12);
        EXPECT_EQ(prtb.where.FieldByName(QStringLiteral("BeingTag")).AsBoolean(), false);
        EXPECT_EQ(Where().XMLData(), record);
        EXPECT_EQ(Rows(*f.cdsData), shown);
        EXPECT_EQ(f.BaseLevel, baseLevel);
        EXPECT_FALSE(f.cdsPrint->Active());
        EXPECT_FALSE(f.BatchPrinting);
        EXPECT_FALSE(f.SilentLoad);

        const QList<Group> groups = Groups(prtb.data);
        const QStringList data = Rows(prtb.data);
        int n = 0;
        int g = 0;
        int withoutRows = 0;
        for (int acct : Accounts(answer.range)) {
            const ledgertest::Account* a = LedgerBook::Find(acct);
            const QStringList own = OwnLedger(acct, answer.range);
            if (own.isEmpty() && c.ck1)
                continue;
            ++n;
            SCOPED_TRACE(a->code);
            const QString label = QStringLiteral("%1 %2 %3").arg(QLatin1String(a->code), LedgerBook::FullName(*a)).arg(n);
            if (own.isEmpty()) {
                ++withoutRows;
                EXPECT_TRUE(std::none_of(groups.begin(), groups.end(), [&](const Group& x) { return x.label == label; }));
                continue;
            }
            ASSERT_LT(g, groups.size());
            EXPECT_EQ(groups[g].label, label);
            EXPECT_EQ(data.mid(groups[g].first, groups[g].count), own);
            ++g;
        }
        EXPECT_EQ(g, groups.size());
        EXPECT_EQ(withoutRows, c.withoutRows);
        EXPECT_GT(n, 3);
        if (&c == cases) {
            // The ledger after a batch, with its "批量打印".
            Where().SetXMLData(record);
            f.LoadData(true);
            Render(QStringLiteral("general-ledger-batch"));
        }
        // The record back for the next case.
        Where().SetXMLData(record);
    }
}

// Only an account without rows (乙公司 before 2027-02, zero periods left
// out): it is printed, so the empty ledger goes over with its columns.
TEST_P(GLBatchPrint, AnAccountWithoutRowsHandsOverTheEmptyLedger)
{
    Messages messages;
    RangeAnswer answer;
    TFinGLBForm& f = Form();
    Load(2027, 1, 2027, 1);
    answer.range = RangeOf(*ledger, 11220102, 11220102, 1, 3, 12, 13, true, false, true);
    f.btnDocPrint->Click();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(prtb.handed, (QStringList{"41 D DATA", "41 D WHERE", "41 R KeyFieldName"}));
    EXPECT_EQ(prtb.data.RecordCount(), 0);
    EXPECT_TRUE(prtb.data.FindField(QStringLiteral("RowID")));
    EXPECT_TRUE(prtb.data.FindField(QStringLiteral("PrintGroup")));
}

// A failure of the one computation: nothing collected, so the note, then the
// error; the user's conditions and ledger are back.
TEST_P(GLBatchPrint, FailureRestoresTheLedger)
{
    Messages messages;
    RangeAnswer answer;
    TFinGLBForm& f = Form();
    Load(2027, 1, 2027, 1);
    const QStringList shown = Rows(*f.cdsData);
    const QString record = Where().XMLData();
    answer.range = RangeOf(*ledger, 1001, 2202, 1, 1, 13, 14, false, false, false);
    int calls = 0;
    // Batches: drop, simulated posting, ledger (fails), ...
    f.SetBatchRunner(FailingRunner(3, calls));
    f.btnDocPrint->Click();
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("information:选择科目范围内没有需要打印的内容。"),
                                           QStringLiteral("error:与应用服务器的连接中断")}));
    EXPECT_TRUE(prtb.opened.isEmpty());
    EXPECT_EQ(Where().XMLData(), record);
    EXPECT_EQ(Rows(*f.cdsData), shown);
    EXPECT_FALSE(f.QueryFrame->Initializing);
    EXPECT_FALSE(f.BatchPrinting);
}

// ---- the detailed ledger --------------------------------------------------------------

class DetailedBatchPrint : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        {
            platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
            key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
            key.Flush();
        }
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        book = std::make_unique<LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledgertest::OpenShellOnLedger(*env, *book, {2062, 2061});
        if (HasFatalFailure())
            return;
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
        prtb.Install(*env);
        form.reset(TQXCustomForm::Create<TFinGLDetailedBForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        ASSERT_TRUE(canShow);
        form->resize(1400, 640);
    }
    void TearDown() override
    {
        form.reset();
        in.reset();
        env.reset();
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }
    ClientDataSet& Where() { return *form->frame->cdsWhere; }
    // The ledger of an account as another module opens it.
    void Show(int acct, int from, int to, bool offsetting = false)
    {
        ClientDataSet record;
        record.SetXMLData(Where().XMLData());
        record.Edit();
        record.FieldByName(QStringLiteral("BeginAcctID")).SetValue(Variant(acct));
        record.FieldByName(QStringLiteral("IsOffsetting")).SetValue(Variant(offsetting));
        record.FieldByName(QStringLiteral("BeginPeriodID")).SetValue(Variant(from));
        record.FieldByName(QStringLiteral("EndPeriodID")).SetValue(Variant(to));
        record.Post();
        record.MergeChangeLog();
        form->SetModuleParams(QStringLiteral("O:GL"), QStringLiteral("GL"), Variant(record.XMLData()));
    }
    QString Text(ClientDataSet& ds, const char* field) { return ds.FieldByName(QLatin1String(field)).AsString(); }

    QTemporaryDir dataFolder;
    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<LedgerBook> book;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<TFinGLDetailedBForm> form;
    PrintStandIn prtb;
};

// The ledger on screen: every row group 1, "WHERE" the conditions of the
// last refresh (not an edit made since).
TEST_P(DetailedBatchPrint, SingleLedgerIsOneGroup)
{
    Messages messages;
    Show(1001, 2, 3);
    ASSERT_EQ(form->cdsData->RecordCount(), 4);
    form->frame->cdsWhere->Edit();
    form->frame->cdsWhere->FieldByName(QStringLiteral("EndPeriodID")).SetValue(Variant(9));
    form->frame->cdsWhere->Post();
    form->Print();
    EXPECT_EQ(prtb.opened, QStringList{QStringLiteral("PRTB O 明细分类账 2062")});
    EXPECT_EQ(prtb.handed, (QStringList{"41 D DATA", "41 D WHERE", "41 R KeyFieldName"}));
    const QList<Group> groups = Groups(prtb.data);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].label, QStringLiteral("1001 库存现金 1"));
    EXPECT_EQ(Rows(prtb.data), Rows(*form->cdsData));
    EXPECT_EQ(prtb.where.FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 3);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// Before a first refresh: the note and no dialog; a cancel changes nothing.
// The proposal: period 1 of the begin year to the end period, levels 1 to
// 2, leaf accounts.
TEST_P(DetailedBatchPrint, BeforeARefreshAndCancel)
{
    Messages messages;
    RangeAnswer answer;
    form->btnDocPrint->Click();
    EXPECT_TRUE(answer.proposals.isEmpty());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("information:批量打印前需要先刷新一次数据。")});
    messages.texts.clear();
    Show(1001, 3, 14);
    const QStringList shown = Rows(*form->cdsData);
    answer.ok = false;
    form->btnDocPrint->Click();
    ASSERT_EQ(answer.proposals.size(), 1);
    const GLPrintRange::Proposal& p = answer.proposals[0];
    EXPECT_EQ(QStringLiteral("%1-%2 %3/%4-%5/%6 %7")
                  .arg(p.beginLevels)
                  .arg(p.endLevels)
                  .arg(p.beginYear)
                  .arg(p.beginPeriod)
                  .arg(p.endYear)
                  .arg(p.endPeriod)
                  .arg(p.onlyIsNode),
              QStringLiteral("1-2 2026/1-2027/2 1"));
    EXPECT_TRUE(prtb.opened.isEmpty());
    EXPECT_EQ(Rows(*form->cdsData), shown);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// 2026-05: 112202 (A) has a line, 11220102 (B) none and a zero opening,
// 11220101 (C) none and an opening of 800; listed C, B, A. No box: three
// groups; "不打印无发生额的科目": A alone; "不打印无发生额且余额为零的科目": C
// and A. Each group is that account's own ledger (its own balance side), the
// user's ledger (a credit account) is back afterwards.
TEST_P(DetailedBatchPrint, AccountsWithAndWithoutLines)
{
    struct Case {
        const char* name;
        bool ck1, ck2;
        QStringList groups;
    };
    const Case cases[] = {
        {"no-box", false, false, {"11220101 应收账款-华东客户-甲公司 1", "11220102 应收账款-华东客户-乙公司 2",
                                  "112202 应收账款-华北客户 3"}},
        {"no-movement", true, false, {"112202 应收账款-华北客户 1"}},
        {"no-movement-no-balance", false, true, {"11220101 应收账款-华东客户-甲公司 1", "112202 应收账款-华北客户 2"}},
    };
    Messages messages;
    RangeAnswer answer;
    // The own ledgers, each as its own refresh shows it.
    QMap<QString, QStringList> own;
    for (int acct : {11220101, 11220102, 112202}) {
        Show(acct, 5, 5);
        own[QString::number(acct)] = Rows(*form->cdsData);
    }
    EXPECT_EQ(own.value(QStringLiteral("112202")).size(), 4);
    EXPECT_EQ(own.value(QStringLiteral("11220102")).size(), 3);
    Show(2202, 12, 13);
    ASSERT_EQ(form->Direction(), QStringLiteral("C"));
    const QStringList shown = Rows(*form->cdsData);
    const QString record = Where().XMLData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer.range = RangeOf(*book, 11220101, 112202, 1, 3, 5, 5, true, c.ck1, c.ck2);
        prtb.Clear();
        form->btnDocPrint->Click();
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        ASSERT_EQ(prtb.opened, QStringList{QStringLiteral("PRTB O 明细分类账 2062")});
        const QList<Group> groups = Groups(prtb.data);
        QStringList labels;
        for (const Group& g : groups) {
            labels << g.label;
            EXPECT_EQ(Rows(prtb.data, g.first, g.count), own.value(g.label.section(u' ', 0, 0))) << g.label.toStdString();
        }
        EXPECT_EQ(labels, c.groups);
        // "WHERE" and the screen: the user's conditions and ledger.
        EXPECT_EQ(prtb.where.FieldByName(QStringLiteral("BeginAcctID")).AsInteger(), 2202);
        EXPECT_EQ(Where().XMLData(), record);
        EXPECT_EQ(Rows(*form->cdsData), shown);
        EXPECT_EQ(form->Direction(), QStringLiteral("C"));
        EXPECT_FALSE(form->frame->Loading);
        EXPECT_FALSE(form->SilentLoad);
    }
    // The ledger after a batch, with its "批量打印".
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QDir::current().filePath(
        QStringLiteral("detailed-ledger-batch-%1.png").arg(QString::fromStdString(tallytest::BackendText(GetParam()))))));
    // Nothing qualifies: the note, no hand-over.
    answer.range = RangeOf(*book, 11220102, 11220102, 1, 3, 5, 5, true, true, false);
    prtb.Clear();
    form->btnDocPrint->Click();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("information:选择科目范围内没有需要打印的内容。")});
    EXPECT_TRUE(prtb.opened.isEmpty());
    EXPECT_EQ(Rows(*form->cdsData), shown);
}

// An inner account and its children in one range (1002 with 100201 and the
// USD account 100202; 1122 with 112201, its two children, and 112202): a
// line belongs to the ledger of its account and of every listed ancestor.
// Each group is that account's own ledger (its own balance side and book
// currency), over a range from a closed period into the next year, over
// one after the current period (the opening from the vouchers), and in the
// offsetting view.
TEST_P(DetailedBatchPrint, InnerAccountsAndTheirChildren)
{
    struct Case {
        const char* name;
        int from, to;
        bool offsetting;
    };
    const Case cases[] = {{"closed to next year", 2, 14, false},
                          {"after the current period", 14, 15, false},
                          {"offsetting view", 2, 14, true}};
    const int accounts[] = {1002, 100201, 100202, 1122, 112201, 11220101, 11220102, 112202};
    Messages messages;
    RangeAnswer answer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        QMap<QString, QStringList> own;
        for (int acct : accounts) {
            Show(acct, c.from, c.to, c.offsetting);
            own[QString::number(acct)] = Rows(*form->cdsData);
            expected << QStringLiteral("%1 %2 %3")
                            .arg(acct)
                            .arg(Text(Where(), "BeginAcctName"))
                            .arg(expected.size() + 1);
        }
        EXPECT_GT(own.value(QStringLiteral("1122")).size(), own.value(QStringLiteral("112202")).size());
        Show(2202, 12, 13, c.offsetting);
        answer.range = RangeOf(*book, 1002, 112202, 1, 3, c.from, c.to, false, false, false);
        prtb.Clear();
        form->btnDocPrint->Click();
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        QStringList labels;
        for (const Group& g : Groups(prtb.data)) {
            labels << g.label;
            EXPECT_TRUE(SameRows(Rows(prtb.data, g.first, g.count), own.value(g.label.section(u' ', 0, 0))))
                << g.label.toStdString();
        }
        EXPECT_EQ(labels, expected);
    }
}

// The range's opening batch failing: nothing is handed over, the error is
// shown after the note, and the user's conditions and ledger are back.
TEST_P(DetailedBatchPrint, FailureRestoresTheLedger)
{
    Messages messages;
    RangeAnswer answer;
    Show(1001, 2, 3);
    const QStringList shown = Rows(*form->cdsData);
    const QString record = Where().XMLData();
    answer.range = RangeOf(*book, 11220101, 112202, 1, 3, 5, 5, true, false, false);
    int calls = 0;
    form->SetBatchRunner(FailingRunner(1, calls));
    form->btnDocPrint->Click();
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("information:选择科目范围内没有需要打印的内容。"),
                                           QStringLiteral("error:与应用服务器的连接中断")}));
    EXPECT_TRUE(prtb.opened.isEmpty());
    EXPECT_EQ(Where().XMLData(), record);
    EXPECT_EQ(Rows(*form->cdsData), shown);
    EXPECT_FALSE(form->frame->Loading);
    EXPECT_FALSE(form->BatchPrinting);
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return tallytest::BackendText(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, GLBatchPrint, ::testing::ValuesIn(tallytest::Backends()), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, DetailedBatchPrint, ::testing::ValuesIn(tallytest::Backends()), BackendName);

} // namespace
