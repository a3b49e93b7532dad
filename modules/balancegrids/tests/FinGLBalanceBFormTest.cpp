// The account balance table on the in-process server of a temporary account
// set: the ledger of LedgerBookFixture.h posted and closed through 2026-12
// (2027-01 is the current period). Its rows and figures against the
// ledger's reference for closed, open and mixed ranges, the hide options,
// one currency against all currencies (columns and captions), the names and
// indentation by the start level, the sides and underlines, the type and
// total rows, the detailed ledger opened on a recording stand-in of the
// shell, and the level 0 of the table's type. The naming rules of the
// balance-table base are tested without a server.

#include "modules/balancegrids/FinGLBalanceBForm.h"
#include "modules/balancegrids/tests/BalanceFormCase.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "modules/bookbase/tests/LedgerFormCase.h"
#include "modules/bookbase/tests/LedgerShellFixture.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinGLIfDBFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kIn(QChar(0x3000));
using Naming = TBalanceTableForm::Naming;
using AboveStart = TBalanceTableForm::AboveStart;

// ---- the naming pass without a server ---------------------------------------------------

TEST(BalanceTableNames, AccountRowsByStartLevelAndRules)
{
    struct Case {
        const char* what;
        const char* code;
        const char* acctName;
        const char* fullName;
        int levels;
        Naming naming;
        QString wantAcctName;
        QString wantFullName;
    };
    const Naming start1{1, false, false, AboveStart::IndentOne, false, false};
    const Naming start3{3, false, false, AboveStart::IndentOne, false, false};
    const Naming start3Begin{3, false, true, AboveStart::IndentOne, false, false};
    const Naming keep{3, false, false, AboveStart::Keep, false, false};
    const Naming codeUnlessInName{3, false, false, AboveStart::CodeUnlessInName, false, false};
    const Naming detail{1, true, false, AboveStart::IndentOne, false, false};
    const Case cases[] = {
        {"start level: one unit, the full name, the code in front", "1001", "库存现金", "库存现金", 1, start1, "库存现金",
         kIn + "1001 - 库存现金"},
        {"a name holding the code keeps it once", "1001", "1001库存现金", "1001库存现金", 1, start1, "1001库存现金",
         kIn + "1001库存现金"},
        {"one level below: two units and the own name", "100201", "工行存款", "银行存款-工行存款", 2, start1, "工行存款",
         kIn + kIn + "100201 - 工行存款"},
        {"two levels below", "11220101", "甲公司", "应收账款-华东客户-甲公司", 3, start1, "甲公司",
         kIn + kIn + kIn + "11220101 - 甲公司"},
        {"above the start level without a begin account: one unit", "1122", "应收账款", "应收账款", 1, start3, "应收账款",
         kIn + "1122 - 应收账款"},
        {"above the start level with a begin account: unchanged", "112201", "华东客户", "应收账款-华东客户", 2,
         start3Begin, "华东客户", "应收账款-华东客户"},
        {"at the start level with a begin account", "11220101", "甲公司", "应收账款-华东客户-甲公司", 3, start3Begin,
         "甲公司", kIn + "11220101 - 应收账款-华东客户-甲公司"},
        {"above the start level, kept", "1122", "应收账款", "应收账款", 1, keep, "应收账款", "应收账款"},
        {"above the start level, the code unless the name holds it", "1122", "应收账款", "应收账款", 1,
         codeUnlessInName, "应收账款", "1122 - 应收账款"},
        {"above the start level, the name holds the code", "1122", "1122应收", "1122应收", 1, codeUnlessInName,
         "1122应收", "1122应收"},
        {"detail only: the full name in both, the code in front", "11220101", "甲公司", "应收账款-华东客户-甲公司", 3,
         detail, "应收账款-华东客户-甲公司", "11220101 - 应收账款-华东客户-甲公司"},
        {"detail only: a full name holding the code", "1001", "库存现金", "1001库存现金", 1, detail, "1001库存现金",
         "1001库存现金"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TBalanceTableForm::RowNames names =
            TBalanceTableForm::AccountNames(QString::fromUtf8(c.code), QString::fromUtf8(c.acctName),
                                            QString::fromUtf8(c.fullName), c.levels, c.naming);
        EXPECT_EQ(names.acctName, c.wantAcctName);
        EXPECT_EQ(names.fullName, c.wantFullName);
    }
}

TEST(BalanceTableNames, DirectionsAndTheFixedCondition)
{
    EXPECT_EQ(TBalanceTableForm::DirectionText(QStringLiteral("D")), QStringLiteral("借"));
    EXPECT_EQ(TBalanceTableForm::DirectionText(QStringLiteral("C")), QStringLiteral("贷"));
    EXPECT_EQ(TBalanceTableForm::DirectionText(QStringLiteral("E")), QStringLiteral("平"));
    EXPECT_EQ(TBalanceTableForm::DirectionText(QString()), QStringLiteral("平"));
    EXPECT_EQ(TBalanceTableForm::FixedRowWhere(QStringLiteral("L"), QString()),
              QStringLiteral("((L) OR (AcctCode IS NULL))"));
    EXPECT_EQ(TBalanceTableForm::FixedRowWhere(QStringLiteral("L"), QStringLiteral("R")),
              QStringLiteral("((L) OR (AcctCode IS NULL AND R))"));
}

// The naming pass over a list filled by hand: the total and type rows, a
// type missing from the account types, the accounts by the table's rules,
// the deletion of type rows and of a total row left alone.
class HandFilledTable : public TBalanceTableForm {
public:
    Naming rules;
    void Fill(const QList<platform::VariantArray>& rows)
    {
        ClientDataSet& ds = *cdsData;
        ds.Close();
        ds.ClearFields();
        ds.AddField(QStringLiteral("AcctID"), platform::FieldType::Integer);
        ds.AddField(QStringLiteral("AcctCode"), platform::FieldType::WideString, 60);
        ds.AddField(QStringLiteral("AcctName"), platform::FieldType::WideString, 128);
        ds.AddField(QStringLiteral("FullName"), platform::FieldType::WideString, 255);
        ds.AddField(QStringLiteral("AcctDC"), platform::FieldType::WideString, 1);
        ds.AddField(QStringLiteral("Levels"), platform::FieldType::Integer);
        ds.CreateDataSet();
        for (const platform::VariantArray& r : rows)
            ds.AppendRecord(r);
        AfterLoadData();
    }
    QStringList Names()
    {
        QStringList out;
        ClientDataSet& ds = *cdsData;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << QStringList{ds.FieldByName(QStringLiteral("AcctCode")).AsString(),
                               ds.FieldByName(QStringLiteral("AcctName")).AsString(),
                               ds.FieldByName(QStringLiteral("FullName")).AsString(),
                               ds.FieldByName(QStringLiteral("AcctDC")).AsString()}
                       .join(u'/');
        return out;
    }

protected:
    Naming NamingRules() const override { return rules; }
};

TEST(BalanceTableNames, ThePassOverTypeTotalAndAccountRows)
{
    std::unique_ptr<HandFilledTable> t(TQXCustomForm::Create<HandFilledTable>());
    ClientDataSet& types = *t->cdsAcctType;
    types.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
    types.AddField(QStringLiteral("AcctTypeDesc"), platform::FieldType::WideString, 40);
    types.AddField(QStringLiteral("AcctTypeDC"), platform::FieldType::WideString, 1);
    types.CreateDataSet();
    types.AppendRecord({Variant(1), Variant(QStringLiteral("资产")), Variant(QStringLiteral("D"))});
    types.AppendRecord({Variant(2), Variant(QStringLiteral("负债")), Variant(QStringLiteral("C"))});
    const Variant none = Variant::Null();
    auto account = [&](int id, const char* code, const char* name, const char* full, int levels) {
        return platform::VariantArray{Variant(id), Variant(QString::fromUtf8(code)), Variant(QString::fromUtf8(name)),
                                      Variant(QString::fromUtf8(full)), Variant(QStringLiteral("D")), Variant(levels)};
    };
    const QList<platform::VariantArray> rows = {
        account(1001, "1001", "库存现金", "库存现金", 1),
        account(100201, "100201", "工行存款", "银行存款-工行存款", 2),
        {Variant(-1), none, none, none, none, Variant(0)},
        {Variant(-7), none, none, none, none, Variant(0)},
        {Variant(0), none, none, none, none, Variant(0)},
    };
    t->rules = {1, false, false, TBalanceTableForm::AboveStart::IndentOne, false, false};
    t->Fill(rows);
    EXPECT_EQ(t->Names(), (QStringList{QStringLiteral("1001/库存现金/") + kIn + QStringLiteral("1001 - 库存现金/D"),
                                       QStringLiteral("100201/工行存款/") + kIn + kIn + QStringLiteral("100201 - 工行存款/D"),
                                       QStringLiteral("1/资产/资产/D"), QStringLiteral("7/7/7/"),
                                       QStringLiteral("合计//合计/")}));
    EXPECT_EQ(t->cdsData->ChangeCount(), 0);

    // The summary's rules: no type rows, accounts of the first shown level
    // without indentation.
    t->rules = {2, false, false, TBalanceTableForm::AboveStart::CodeUnlessInName, true, true};
    t->Fill(rows);
    EXPECT_EQ(t->Names(), (QStringList{QStringLiteral("1001/库存现金/1001 - 库存现金/D"),
                                       QStringLiteral("100201/工行存款/") + kIn + QStringLiteral("100201 - 银行存款-工行存款/D"),
                                       QStringLiteral("合计//合计/")}));
    // A total row alone goes; with type rows kept it stays.
    const QList<platform::VariantArray> totalOnly = {{Variant(-1), none, none, none, none, Variant(0)},
                                                     {Variant(0), none, none, none, none, Variant(0)}};
    t->Fill(totalOnly);
    EXPECT_EQ(t->cdsData->RecordCount(), 0);
    t->rules.dropTypeRows = false;
    t->Fill(totalOnly);
    EXPECT_EQ(t->cdsData->RecordCount(), 2);
}

// ---- the form on the server --------------------------------------------------------------

using periodtest::Messages;

// What the shell's stand-ins for "F062" and "PRTB" got.
struct ModuleStandIns {
    struct Call {
        QString code, kind, name;
        Variant value;
    };
    QList<Call> opened;
    QList<Call> handed;
    void Install(tallytest::PluginFixture& env)
    {
        env.frame.openModule = [this](const QString& code, int, const QString& kind, const QString& name,
                                      const Variant& value) {
            opened.append({code, kind, name, value});
            return 42;
        };
        env.frame.setFormParams = [this](int handle, const QString& kind, const QString& name, const Variant& value) {
            handed.append({QString::number(handle), kind, name, value});
        };
    }
};

// A row's figures, signed (debit positive): opening, debit, credit, year
// debit, year credit, closing; local amounts, foreign amounts, quantities.
struct Figures {
    Decimal v[18]{};
    bool operator==(const Figures& o) const
    {
        for (int i = 0; i < 18; ++i)
            if (v[i] != o.v[i])
                return false;
        return true;
    }
    QString Text() const
    {
        QStringList out;
        for (const Decimal& d : v)
            out << d.ToString();
        return out.join(u' ');
    }
};

class BalanceTableForm : public balancetest::BalanceFormCase<TFinGLBalanceBForm> {
protected:
    void SetUp() override
    {
        if (withRight)
            OpenOnLedger({2071});
        else
            OpenOnLedger({});
    }
    // The begin account of the range (no end account).
    void BeginAccount(int id)
    {
        const ledgertest::Account* a = ledgertest::LedgerBook::Find(id);
        ASSERT_NE(a, nullptr);
        Set("BeginAcctID", Variant(id));
        Set("BeginAcctType", Variant(a->type));
        Set("BeginLevelCode", Variant(QString::fromUtf8(a->levelCode)));
        Set("BeginAcctCode", Variant(QString::fromUtf8(a->code)));
        Set("BeginAcctName", Variant(QString::fromUtf8(a->name)));
        Set("BeginFullName", Variant(ledgertest::LedgerBook::FullName(*a)));
    }
    bool LocateAcct(int acct) { return form->cdsData->Locate(QStringLiteral("AcctID"), Variant(acct)); }
    QList<int> Accounts()
    {
        QList<int> out;
        ClientDataSet& ds = *form->cdsData;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("AcctID")).AsInteger();
        return out;
    }
    Decimal Dec(const char* field)
    {
        const platform::Field& f = form->cdsData->FieldByName(QLatin1String(field));
        return f.IsNull() ? Decimal() : Decimal::FromVariant(f.Value());
    }
    // The current row's figures, signed by its directions.
    Figures RowFigures()
    {
        const Decimal initSign = Text("InitDC") == QLatin1String("C") ? Decimal::FromInteger(-1)
                                                                      : Decimal::FromInteger(1);
        const Decimal sign = Text("DC") == QLatin1String("C") ? Decimal::FromInteger(-1)
                                                             : Decimal::FromInteger(1);
        Figures f;
        const char* const local[] = {"InitBalance", "Debit", "Credit", "YearDebit", "YearCredit", "Balance"};
        const char* const foreign[] = {"InitBalanceFC", "DebitFC", "CreditFC", "YearDebitFC", "YearCreditFC", "BalanceFC"};
        const char* const qty[] = {"InitBalanceQty", "DebitQty", "CreditQty", "YearDebitQty", "YearCreditQty", "BalanceQty"};
        for (int i = 0; i < 6; ++i) {
            const Decimal s = i == 0 ? initSign : i == 5 ? sign : Decimal::FromInteger(1);
            f.v[i] = Dec(local[i]) * s;
            f.v[6 + i] = Dec(foreign[i]) * s;
            f.v[12 + i] = Dec(qty[i]) * s;
        }
        return f;
    }
    // The reference's figures of an account over the periods begin..end
    // (key "acct|cur", or "acct|" for all currencies).
    static Figures Expected(const ledgertest::Table& ref, const QString& key, int begin, int end)
    {
        Figures f;
        auto row = [&](int period) {
            return ref.value(QString::number(period) + u'|' + key);
        };
        // glref::Row: opening 0-2, debit 3-5, credit 6-8, year debit 9-11,
        // year credit 12-14, closing 15-17 (qty, local, foreign each).
        const ledgertest::Row first = row(begin);
        const ledgertest::Row last = row(end);
        for (int k = 0; k < 3; ++k) {
            const int at = k == 0 ? 12 : k == 1 ? 0 : 6;   // qty, local, foreign into v
            f.v[at + 0] = first[k];
            for (int p = begin; p <= end; ++p) {
                f.v[at + 1] += row(p)[3 + k];
                f.v[at + 2] += row(p)[6 + k];
            }
            f.v[at + 3] = last[9 + k];
            f.v[at + 4] = last[12 + k];
            f.v[at + 5] = last[15 + k];
        }
        return f;
    }
    // Every account row against the reference, and every account the
    // reference has figures for listed.
    void ExpectReference(const ledgertest::Table& ref, const QString& cur, int begin, int end)
    {
        QSet<int> listed;
        ClientDataSet& ds = *form->cdsData;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int acct = ds.FieldByName(QStringLiteral("AcctID")).AsInteger();
            if (acct <= 0)
                continue;
            listed.insert(acct);
            SCOPED_TRACE(acct);
            const Figures want = Expected(ref, QString::number(acct) + u'|' + cur, begin, end);
            Figures got = RowFigures();
            // All currencies together add up the foreign amounts too; they
            // stay hidden and mean nothing.
            if (cur.isEmpty())
                for (int i = 6; i < 12; ++i)
                    got.v[i] = Decimal();
            EXPECT_TRUE(got == want) << "got  " << got.Text().toStdString() << "\nwant " << want.Text().toStdString();
            // closing = opening + debit - credit
            EXPECT_EQ(got.v[5], got.v[0] + got.v[1] - got.v[2]);
        }
        for (auto it = ref.cbegin(); it != ref.cend(); ++it) {
            const QStringList k = it.key().split(u'|');
            if (k[2] == cur && k[0].toInt() >= begin && k[0].toInt() <= end) {
                EXPECT_TRUE(listed.contains(k[1].toInt())) << it.key().toStdString();
            }
        }
    }
};

// The first open: the columns without rows and the prompt, no foreign or
// quantity columns, the amount captions; option clicks before it start
// nothing, after it they reload.
TEST_P(BalanceTableForm, FirstOpenShowsThePrompt)
{
    Messages messages;
    {
        std::unique_ptr<TFinGLBalanceBForm> early(TQXCustomForm::Create<TFinGLBalanceBForm>());
        EXPECT_TRUE(early->Querying);
        early->ckDueTag->click();
        early->ckShowQty->click();
        EXPECT_TRUE(early->Batches().Memo().isEmpty());
        EXPECT_FALSE(early->Column(QStringLiteral("DebitQty"))->Visible());
    }
    TFinGLBalanceBForm& f = Form();
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_EQ(f.GetNoDataHint(), QStringLiteral("请指定科目余额表查询条件后，单击刷新数据按钮！"));
    EXPECT_EQ(f.GetTitle(), QStringLiteral("科目余额表"));
    EXPECT_EQ(Where().FieldByName(QStringLiteral("BeginLevels")).AsInteger(), 1);
    EXPECT_EQ(Visible({"DebitFC", "CreditFC", "InitBalanceFC", "BalanceFC", "DebitQty", "BalanceQty", "UMName"}),
              QStringLiteral("0000000"));
    EXPECT_EQ(Captions({"InitBalance", "Debit", "Credit", "YearDebit", "Balance"}),
              QStringLiteral("金额|借方|贷方|借方|金额"));
    EXPECT_FALSE(f.btnShow->isEnabled());
    EXPECT_TRUE(f.ckYearSum->isChecked());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    // Find and sort off; the column set-up only in design mode.
    env->frame.calls.clear();
    f.UpdateShellActions();
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action DataFind 0 1")));
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action sbSortBy 0 1")));
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action BillSetup 0 1")));
    QXDllExport::SysValues.DesignModule = true;
    env->frame.calls.clear();
    f.UpdateShellActions();
    QXDllExport::SysValues.DesignModule = false;
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action BillSetup 1 1")));

    f.QueryFrame->periods->SetBegin(2026, 3);
    f.QueryFrame->periods->SetEnd(2026, 3);
    f.ckBeingTag->click();
    EXPECT_TRUE(Where().FieldByName(QStringLiteral("BeingTag")).AsBoolean());
    EXPECT_GT(f.cdsData->RecordCount(), 0) << messages.texts.join(u'|').toStdString();
    EXPECT_TRUE(f.cdsOpenWhere->FieldByName(QStringLiteral("BeingTag")).AsBoolean());
}

// Ranges wholly closed, wholly open and across the last closed period and
// a year end, all currencies: every account row equals the ledger's
// reference (opening of the first period, movements summed, year and
// closing of the last); parents sum their leaves; the type and total rows
// sum the top-level accounts.
TEST_P(BalanceTableForm, FiguresMatchTheLedger)
{
    Messages messages;
    Form();
    const ledgertest::Table all = ledgertest::LedgerBook::AllCurrencies(ledger->Reference(15, true));
    struct Range {
        int by, bn, ey, en, begin, end;
    };
    for (const Range& r : {Range{2026, 3, 2026, 5, 3, 5}, Range{2027, 1, 2027, 3, 13, 15},
                           Range{2026, 11, 2027, 2, 11, 14}}) {
        SCOPED_TRACE(r.begin);
        Load(r.by, r.bn, r.ey, r.en);
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        ExpectReference(all, QString(), r.begin, r.end);

        // Type rows and the total over the top-level accounts.
        QMap<int, Decimal> typeClosing;
        Decimal total;
        for (const ledgertest::Account& a : ledgertest::Chart())
            if (a.levels == 1) {
                const Decimal c = Expected(all, QString::number(a.id) + u'|', r.begin, r.end).v[5];
                typeClosing[a.type] += c;
                total += c;
            }
        for (int type : {1, 2}) {
            ASSERT_TRUE(LocateAcct(-type));
            EXPECT_EQ(RowFigures().v[5], typeClosing[type]);
        }
        ASSERT_TRUE(LocateAcct(0));
        EXPECT_EQ(RowFigures().v[5], total);
    }
}

// Unposted vouchers count only with "包含未登帐凭证"; without them the open
// periods carry the posted balances forward.
TEST_P(BalanceTableForm, UnpostedVouchersOnRequest)
{
    Messages messages;
    TFinGLBalanceBForm& f = Form();
    f.QueryFrame->periods->SetBegin(2027, 1);
    f.QueryFrame->periods->SetEnd(2027, 2);
    f.ckDueTag->click();   // off: a reload
    ASSERT_FALSE(Where().FieldByName(QStringLiteral("DueTag")).AsBoolean());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    ExpectReference(ledgertest::LedgerBook::AllCurrencies(ledger->Reference(14, false)), QString(), 13, 14);
    ASSERT_TRUE(LocateAcct(1001));
    EXPECT_EQ(Dec("Debit"), Decimal());
    f.ckDueTag->click();   // on
    ExpectReference(ledgertest::LedgerBook::AllCurrencies(ledger->Reference(14, true)), QString(), 13, 14);
    ASSERT_TRUE(LocateAcct(1001));
    EXPECT_EQ(Dec("Debit"), Decimal::FromInteger(257));
}

// "无发生额不显示" keeps the accounts that moved in the range,
// "余额为零且无发生额不显示" also those with a balance; both: the latter.
TEST_P(BalanceTableForm, HideOptions)
{
    Messages messages;
    TFinGLBalanceBForm& f = Form();
    Load(2026, 5, 2026, 5);
    const QList<int> everything = Accounts();
    EXPECT_TRUE(everything.contains(11220102));   // a leaf without balance or movement
    f.ckBeingTag->click();
    auto accounts = [this] {
        QList<int> out;
        for (int a : Accounts())
            if (a > 0)
                out << a;
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(accounts(), (QList<int>{1122, 2202, 112202}));
    f.ckBeingBalanceTag->click();   // both checked
    const QList<int> withBalance = accounts();
    EXPECT_TRUE(withBalance.contains(1001));
    EXPECT_TRUE(withBalance.contains(112202));
    EXPECT_FALSE(withBalance.contains(11220102));
    f.ckBeingTag->click();   // only the balance option
    EXPECT_EQ(accounts(), withBalance);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// One foreign currency: its accounts only, the foreign columns shown and the
// amount captions turned into base-currency captions; all currencies again
// hides them and restores the captions.
TEST_P(BalanceTableForm, ForeignCurrencyColumns)
{
    Messages messages;
    Form();
    Set("CurrCode", Variant(QStringLiteral("USD")));
    Load(2026, 3, 2026, 3);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    ExpectReference(ledger->Reference(15, true), QStringLiteral("USD"), 3, 3);
    QList<int> accounts;
    for (int a : Accounts())
        if (a > 0)
            accounts << a;
    std::sort(accounts.begin(), accounts.end());
    EXPECT_EQ(accounts, (QList<int>{1002, 1403, 100202}));
    EXPECT_EQ(Visible({"DebitFC", "CreditFC", "YearDebitFC", "YearCreditFC", "InitBalanceFC", "BalanceFC",
                       "InitDebitFC", "BalanceDebitFC"}),
              QStringLiteral("11111100"));
    EXPECT_EQ(Captions({"InitBalance", "Debit", "Credit", "YearDebit", "Balance"}),
              QStringLiteral("本位币|借方本位币|贷方本位币|借方本位币|本位币"));
    ASSERT_TRUE(LocateAcct(100202));
    EXPECT_EQ(Shown("BalanceFC"), QStringLiteral("130"));
    Render(QStringLiteral("balance-usd"));

    Set("CurrCode", Variant(QStringLiteral("ALLCUR")));
    form->LoadData(true);
    EXPECT_EQ(Visible({"DebitFC", "CreditFC", "YearDebitFC", "InitBalanceFC", "BalanceFC"}), QStringLiteral("00000"));
    EXPECT_EQ(Captions({"InitBalance", "Debit", "Credit", "Balance"}), QStringLiteral("金额|借方|贷方|金额"));
}

// The names: type rows after the shell's account types, the total "合计",
// accounts indented from the start level; a begin account raises the start
// level (and the row filter by one more), the rows above keep their names.
TEST_P(BalanceTableForm, NamesAndIndentation)
{
    Messages messages;
    TFinGLBalanceBForm& f = Form();
    Load(2026, 12, 2026, 12);
    ASSERT_TRUE(LocateAcct(1001));
    EXPECT_EQ(Text("FullName"), kIn + QStringLiteral("1001 - 库存现金"));
    ASSERT_TRUE(LocateAcct(100201));
    EXPECT_EQ(Text("FullName"), kIn + kIn + QStringLiteral("100201 - 工行存款"));
    ASSERT_TRUE(LocateAcct(-1));
    EXPECT_EQ(Text("FullName"), QStringLiteral("资产"));
    EXPECT_EQ(Text("AcctCode"), QStringLiteral("1"));
    EXPECT_EQ(Text("AcctDC"), QStringLiteral("D"));
    ASSERT_TRUE(LocateAcct(-2));
    EXPECT_EQ(Text("FullName"), QStringLiteral("负债"));
    ASSERT_TRUE(LocateAcct(0));
    EXPECT_EQ(Text("FullName"), QStringLiteral("合计"));
    EXPECT_EQ(Text("AcctCode"), QStringLiteral("合计"));
    EXPECT_EQ(Text("AcctName"), QString());
    // The accounts first in code order, then the types, the total last.
    const QList<int> order = Accounts();
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(order.mid(order.size() - 3), (QList<int>{-1, -2, 0}));
    EXPECT_EQ(order.first(), 1001);

    BeginAccount(112201);
    form->LoadData(true);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(f.StartLevel, 3);
    QList<int> accounts;
    for (int a : Accounts())
        if (a > 0)
            accounts << a;
    EXPECT_EQ(accounts, (QList<int>{112201, 11220101, 11220102}));
    ASSERT_TRUE(LocateAcct(112201));
    EXPECT_EQ(Text("FullName"), QStringLiteral("应收账款-华东客户"));
    ASSERT_TRUE(LocateAcct(11220101));
    EXPECT_EQ(Text("FullName"), kIn + QStringLiteral("11220101 - 应收账款-华东客户-甲公司"));
    EXPECT_TRUE(LocateAcct(-1));
    EXPECT_TRUE(LocateAcct(0));

    // Detail accounts only: full names with the code.
    Set("OnlyIsNode", Variant(true));
    form->LoadData(true);
    ASSERT_TRUE(LocateAcct(11220101));
    EXPECT_EQ(Text("FullName"), QStringLiteral("11220101 - 应收账款-华东客户-甲公司"));
    EXPECT_FALSE(LocateAcct(112201));
}

// A debit account ending on the credit side: "贷", the closing underlined;
// a zero balance "平" and blank; the rows' colours.
TEST_P(BalanceTableForm, SidesUnderlinesAndColours)
{
    Messages messages;
    TFinGLBalanceBForm& f = Form();
    Load(2027, 2, 2027, 2);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    ASSERT_TRUE(LocateAcct(11220102));
    EXPECT_EQ(Text("DC"), QStringLiteral("C"));
    EXPECT_EQ(Shown("DC"), QStringLiteral("贷"));
    EXPECT_EQ(Dec("Balance"), Decimal::FromInteger(50));
    EXPECT_EQ(Shown("InitDC"), QStringLiteral("平"));
    EXPECT_TRUE(f.cdsData->FieldByName(QStringLiteral("InitBalance")).IsNull());
    const int creditRow = f.cdsData->RecNo() - 1;
    ASSERT_TRUE(LocateAcct(0));   // the focus elsewhere: the row is drawn in its own style
    const platform::ui::GridStyle* style = f.grdData->OnGetContentStyle(creditRow, Col("Balance"));
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->Font().underline());
    const platform::ui::GridStyle* debit = f.grdData->OnGetContentStyle(creditRow, Col("Debit"));
    EXPECT_TRUE(!debit || !debit->Font().underline());
    // A credit account on the credit side is not underlined.
    ASSERT_TRUE(LocateAcct(2202));
    const int payable = f.cdsData->RecNo() - 1;
    EXPECT_EQ(Text("DC"), QStringLiteral("C"));
    ASSERT_TRUE(LocateAcct(0));
    const platform::ui::GridStyle* payableStyle = f.grdData->OnGetContentStyle(payable, Col("Balance"));
    EXPECT_TRUE(!payableStyle || !payableStyle->Font().underline());
    // The total row olive, an inner account in navy.
    ASSERT_TRUE(LocateAcct(1001));
    const int totalRow = [&] {
        EXPECT_TRUE(f.cdsData->Locate(QStringLiteral("AcctID"), Variant(0)));
        const int r = f.cdsData->RecNo() - 1;
        LocateAcct(1001);
        return r;
    }();
    const platform::ui::GridStyle* total = f.grdData->OnGetContentStyle(totalRow, Col("FullName"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->TextColor(), QColor(128, 128, 0));
    Render(QStringLiteral("balance-sides"));
}

// Quantities with "显示数量与单价列", the year columns with
// "显示本年累计列", the full name against code and name.
TEST_P(BalanceTableForm, QuantityYearAndNameColumns)
{
    Messages messages;
    TFinGLBalanceBForm& f = Form();
    Load(2026, 3, 2026, 3);
    f.ckShowQty->click();
    EXPECT_EQ(Visible({"UMName", "InitBalanceQty", "InitBalancePrice", "DebitQty", "BalanceQty", "BalancePrice"}),
              QStringLiteral("111111"));
    EXPECT_TRUE(f.BandOf(QStringLiteral("DebitQty"))->Visible());
    EXPECT_TRUE(f.BandOf(QStringLiteral("YearDebitQty"))->Visible());
    EXPECT_EQ(f.BandOf(QStringLiteral("Debit"))->Caption(), QStringLiteral("本期发生金额"));
    EXPECT_EQ(f.BandOf(QStringLiteral("YearDebit"))->Caption(), QStringLiteral("本年累计金额"));
    ASSERT_TRUE(LocateAcct(1403));
    EXPECT_EQ(Shown("BalanceQty"), QStringLiteral("11"));
    EXPECT_EQ(Text("UMName"), QStringLiteral("吨"));
    Render(QStringLiteral("balance-qty"));

    f.ckYearSum->click();   // off
    EXPECT_FALSE(f.BandOf(QStringLiteral("YearDebit"))->Visible());
    EXPECT_FALSE(f.BandOf(QStringLiteral("YearDebitQty"))->Visible());
    EXPECT_EQ(Visible({"YearDebit", "YearCredit", "YearDebitQty"}), QStringLiteral("000"));
    f.ckShowQty->click();   // off
    EXPECT_FALSE(f.BandOf(QStringLiteral("DebitQty"))->Visible());
    EXPECT_EQ(f.BandOf(QStringLiteral("Debit"))->Caption(), QStringLiteral("本期发生"));
    f.ckYearSum->click();   // on again, without quantities
    EXPECT_TRUE(f.BandOf(QStringLiteral("YearDebit"))->Visible());
    EXPECT_FALSE(f.BandOf(QStringLiteral("YearDebitQty"))->Visible());

    // The name columns.
    EXPECT_TRUE(f.ckFullName->isChecked());
    f.ckFullName->click();
    EXPECT_EQ(Visible({"AcctCode", "AcctName", "FullName"}), QStringLiteral("110"));
    f.ckFullName->click();
    EXPECT_EQ(Visible({"AcctCode", "AcctName", "FullName"}), QStringLiteral("001"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// "明细账" on an account row opens F062 with the conditions of the load and
// the row's account; type and total rows, and a begin period before the GL
// start, open nothing.
TEST_P(BalanceTableForm, DetailedLedger)
{
    Messages messages;
    ModuleStandIns standIns;
    standIns.Install(*env);
    TFinGLBalanceBForm& f = Form();
    Set("CurrCode", Variant(QStringLiteral("RMB")));
    Load(2026, 12, 2027, 1);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    ASSERT_TRUE(LocateAcct(100201));
    f.UpdateState();
    ASSERT_TRUE(f.btnShow->isEnabled());
    f.btnShow->Click();
    ASSERT_EQ(standIns.opened.size(), 1);
    EXPECT_EQ(standIns.opened[0].code, QStringLiteral("F062"));
    EXPECT_EQ(standIns.opened[0].kind, QStringLiteral("O:GL"));
    EXPECT_EQ(standIns.opened[0].name, QStringLiteral("GL"));
    ClientDataSet passed;
    passed.SetXMLData(standIns.opened[0].value.ToString());
    ASSERT_EQ(passed.RecordCount(), 1);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("BeginAcctID")).AsInteger(), 100201);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), 12);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 13);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("RMB"));
    EXPECT_EQ(passed.FieldByName(QStringLiteral("CurrName")).AsString(), f.QueryFrame->edCur->DisplayText());

    standIns.opened.clear();
    emit f.grdData->doubleClicked(f.grdData->Model()->index(f.cdsData->RecNo() - 1, 0));
    EXPECT_EQ(standIns.opened.size(), 1);

    // Printing hands the list, the conditions and the key RowID over.
    standIns.opened.clear();
    f.Print();
    ASSERT_EQ(standIns.opened.size(), 1);
    EXPECT_EQ(standIns.opened[0].code, QStringLiteral("PRTB"));
    EXPECT_EQ(standIns.opened[0].name, QStringLiteral("科目余额表"));
    EXPECT_EQ(standIns.opened[0].value.ToInt(), 2071);
    ASSERT_EQ(standIns.handed.size(), 3);
    EXPECT_EQ(standIns.handed[2].name, QStringLiteral("KeyFieldName"));
    EXPECT_EQ(standIns.handed[2].value.ToString(), QStringLiteral("RowID"));
    ClientDataSet printedWhere;
    printedWhere.SetData(standIns.handed[1].value.ToBytes());
    EXPECT_EQ(printedWhere.FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 13);

    for (int row : {-1, 0}) {
        ASSERT_TRUE(LocateAcct(row));
        f.UpdateState();
        EXPECT_FALSE(f.btnShow->isEnabled()) << row;
    }
    standIns.opened.clear();
    emit f.grdData->doubleClicked(f.grdData->Model()->index(f.cdsData->RecNo() - 1, 0));
    EXPECT_TRUE(standIns.opened.isEmpty());

    // A begin period before the GL start (the frame moves a typed one to
    // the start; a record can still hold one).
    ASSERT_TRUE(LocateAcct(1001));
    f.UpdateState();
    EXPECT_TRUE(f.btnShow->isEnabled());
    Set("BeginPeriodID", Variant(ledgertest::kStart - 1));
    f.UpdateState();
    EXPECT_FALSE(f.btnShow->isEnabled());
}

// An end period that is no posting period stops the load with the frame's
// message before any batch; the list is empty.
TEST_P(BalanceTableForm, AnUnknownPeriodRunsNoBatch)
{
    Messages messages;
    TFinGLBalanceBForm& f = Form();
    Load(2026, 3, 2026, 3);
    ASSERT_GT(f.cdsData->RecordCount(), 0);
    const QString memo = f.Batches().Memo();
    Load(2026, 3, 2030, 1);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("输入结束会计期间无效。"))) << messages.texts[0].toStdString();
    EXPECT_EQ(f.Batches().Memo(), memo);
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
}

// Closing the form drops its result table.
TEST_P(BalanceTableForm, ClosingDropsTheResult)
{
    Form();
    Load(2026, 3, 2026, 3);
    ASSERT_GT(form->cdsData->RecordCount(), 0);
    form.reset();
    try {
        QXDllExport::ExecuteBatch(QStringLiteral("SELECT COUNT(*) FROM #TAcctBalance"));
        ADD_FAILURE() << "#TAcctBalance is still there";
    } catch (const platform::Error&) {
    }
}

class BalanceTableFormNoRight : public BalanceTableForm {
protected:
    void SetUp() override
    {
        withRight = false;
        BalanceTableForm::SetUp();
    }
};

// Without a right on 2071 the list stays empty and nothing opens.
TEST_P(BalanceTableFormNoRight, EmptyListAndNoDetailedLedger)
{
    Messages messages;
    TFinGLBalanceBForm& f = Form();
    EXPECT_EQ(f.AccessLevel(), 0);
    Load(2026, 12, 2027, 1);
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_EQ(f.GetNoDataHint(), QStringLiteral("未查询到满足条件的记录！"));
    EXPECT_FALSE(f.btnShow->isEnabled());
}

std::string BackendName(const ::testing::TestParamInfo<platform::sql::Backend>& info)
{
    return tallytest::BackendText(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, BalanceTableForm, ::testing::ValuesIn(tallytest::Backends()), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, BalanceTableFormNoRight, ::testing::ValuesIn(tallytest::Backends()), BackendName);

} // namespace
