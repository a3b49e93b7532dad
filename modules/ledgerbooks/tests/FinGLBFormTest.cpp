// The general ledger form on the in-process server of a temporary account
// set: the ledger of LedgerBookFixture.h posted and closed through 2026-12
// by the posting and close runs (2027-01 is the current period). The first
// open with its prompt, a load with its opening, period and year rows, the
// names of the opening rows, the display texts, the currency and quantity
// columns with their bands, the full-name display, the option boxes, the
// detailed ledger and the printing module opened on recording stand-ins of
// the shell, and the level 0 of the ledger's type. The name and text rules
// are also tested without a server.

#include "modules/ledgerbooks/FinGLBForm.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "modules/bookbase/tests/LedgerFormCase.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinGLIfDBFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QChar kIndent(0x3000);

// ---- the rules without a server ------------------------------------------------------

TEST(GLLedgerRules, OpeningNames)
{
    struct Case {
        const char* code;
        const char* acctName;
        const char* fullName;
        int levels;
        int baseLevel;
        bool onlyLeaf;
        QString wantAcctName;
        QString wantFullName;
    };
    const QString in(kIndent);
    const Case cases[] = {
        // At or above the base level: the code goes in front unless the name has it.
        {"1001", "库存现金", "库存现金", 1, 1, false, "库存现金", "1001 - 库存现金"},
        {"1001", "1001 库存现金", "库存现金", 1, 1, false, "1001 库存现金", "库存现金"},
        {"112201", "华东客户", "应收账款-华东客户", 2, 2, false, "华东客户", "112201 - 应收账款-华东客户"},
        // One level below: the full name, indented once.
        {"112201", "华东客户", "应收账款-华东客户", 2, 1, false, "华东客户", in + "112201 - 应收账款-华东客户"},
        // Further below: the own name, indented per level.
        {"11220101", "甲公司", "应收账款-华东客户-甲公司", 3, 1, false, "甲公司", in + in + "11220101 - 甲公司"},
        {"11220101", "11220101甲公司", "应收账款-华东客户-甲公司", 3, 1, false, "11220101甲公司",
         in + in + "11220101甲公司"},
        // Leaf accounts only: the full name in both, the code in front of the full name.
        {"11220101", "甲公司", "应收账款-华东客户-甲公司", 3, 1, true, "应收账款-华东客户-甲公司",
         "11220101 - 应收账款-华东客户-甲公司"},
        {"1001", "库存现金", "1001库存现金", 1, 1, true, "1001库存现金", "1001库存现金"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const TFinGLBForm::RowNames names =
            TFinGLBForm::OpeningNames(QString::fromUtf8(c.code), QString::fromUtf8(c.acctName),
                                      QString::fromUtf8(c.fullName), c.levels, c.baseLevel, c.onlyLeaf);
        EXPECT_EQ(names.acctName, c.wantAcctName);
        EXPECT_EQ(names.fullName, c.wantFullName);
    }
}

TEST(GLLedgerRules, DisplayTexts)
{
    EXPECT_EQ(TFinGLBForm::DataTypeText(QStringLiteral("1"), 1), QStringLiteral("年初余额"));
    EXPECT_EQ(TFinGLBForm::DataTypeText(QStringLiteral("1"), 2), QStringLiteral("期初余额"));
    EXPECT_EQ(TFinGLBForm::DataTypeText(QStringLiteral("2"), 1), QStringLiteral("本日合计"));
    EXPECT_EQ(TFinGLBForm::DataTypeText(QStringLiteral("3"), 1), QStringLiteral("本期合计"));
    EXPECT_EQ(TFinGLBForm::DataTypeText(QStringLiteral("4"), 12), QStringLiteral("本年累计"));
    EXPECT_EQ(TFinGLBForm::DataTypeText(QStringLiteral("7"), 1), QStringLiteral("7"));
    EXPECT_EQ(TFinGLBForm::DirectionText(QStringLiteral("D")), QStringLiteral("借"));
    EXPECT_EQ(TFinGLBForm::DirectionText(QStringLiteral("C")), QStringLiteral("贷"));
    EXPECT_EQ(TFinGLBForm::DirectionText(QStringLiteral("E")), QStringLiteral("平"));
    EXPECT_EQ(TFinGLBForm::DirectionText(QStringLiteral("P")), QStringLiteral("平"));
    EXPECT_EQ(TFinGLBForm::DirectionText(QString()), QStringLiteral("平"));
}

// ---- the form on the server ----------------------------------------------------------

// Every message box recorded as "kind:text" and closed.
using periodtest::Messages;

// What the shell's stand-ins for "PRTB" (handle 41) and "F062" (42) got.
struct ModuleStandIns {
    struct Call {
        QString code, kind, name;
        Variant value;
    };
    QList<Call> opened;
    QList<Call> handed;
    int printHandle = 41;
    void Install(tallytest::PluginFixture& env)
    {
        env.frame.openModule = [this](const QString& code, int, const QString& kind, const QString& name,
                                      const Variant& value) {
            opened.append({code, kind, name, value});
            return code == QLatin1String("PRTB") ? printHandle : 42;
        };
        env.frame.setFormParams = [this](int handle, const QString& kind, const QString& name, const Variant& value) {
            handed.append({QString::number(handle), kind, name, value});
        };
    }
};

QStringList Column(ClientDataSet& ds, const char* field)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(QLatin1String(field)).AsString();
    return out;
}

class GLLedgerForm : public ledgertest::LedgerFormCase<TFinGLBForm> {
protected:
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        ledger = std::make_unique<ledgertest::LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledger->SeedLedger();
        ledger->SeedVouchers();
        env->server.Set(QStringLiteral("demo")).Execute(
            QStringLiteral("UPDATE T0100035 SET FormatStr = '#,##0.00' WHERE CurrCode = 'USD'"));
        {
            auto admin = env->server.Connect(tallytest::ConnectionKind::Local);
            ASSERT_EQ(env->server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
            ASSERT_EQ(ledger->PostAndClose(*admin, 12), 13);
        }
        if (withRight)
            env->GrantRight(2061);
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
        // The GL start and current period as the seeding and closing left them.
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
    }
    // One account as both ends of the range.
    void SingleAccount(int id)
    {
        const ledgertest::Account* a = ledgertest::LedgerBook::Find(id);
        ASSERT_NE(a, nullptr);
        const QString full = ledgertest::LedgerBook::FullName(*a);
        for (const char* side : {"Begin", "End"}) {
            const QString s = QLatin1String(side);
            Set((s + "AcctID").toLatin1().constData(), Variant(id));
            Set((s + "AcctType").toLatin1().constData(), Variant(a->type));
            Set((s + "LevelCode").toLatin1().constData(), Variant(QString::fromUtf8(a->levelCode)));
            Set((s + "AcctCode").toLatin1().constData(), Variant(QString::fromUtf8(a->code)));
            Set((s + "AcctName").toLatin1().constData(), Variant(QString::fromUtf8(a->name)));
            Set((s + "FullName").toLatin1().constData(), Variant(full));
        }
    }
    // The rows of an account as "PeriodID/kind text/DC text/Balance" and
    // the row's FullName for its opening row.
    QStringList Rows(int acct)
    {
        ClientDataSet& ds = *form->cdsData;
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(QStringLiteral("AcctID")).AsInteger() == acct)
                out << QStringLiteral("%1/%2/%3/%4")
                           .arg(ds.FieldByName(QStringLiteral("PeriodID")).AsString(),
                                ds.FieldByName(QStringLiteral("DataType")).DisplayText(),
                                ds.FieldByName(QStringLiteral("DC")).DisplayText(),
                                ds.FieldByName(QStringLiteral("Balance")).AsString());
        return out;
    }
    bool Locate(int acct, int period, int kind)
    {
        return form->cdsData->Locate(QStringLiteral("AcctID;PeriodID;DataType"),
                                     Variant(platform::VariantArray{Variant(acct), Variant(period), Variant(kind)}));
    }
    int BandOf(const char* field)
    {
        for (int i = 0; i < 8; ++i)
            if (Col(field)->Band() == form->Band(i))
                return i;
        return -1;
    }
    QString BandsShown()
    {
        QString out;
        for (int i = 0; i < 8; ++i)
            out += form->Band(i)->Visible() ? u'1' : u'0';
        return out;
    }
};

// The first open: the columns without rows, the prompt, amounts in band
// "发生", no currency or quantity columns; option clicks load from then on.
TEST_P(GLLedgerForm, PrepareShowsTheEmptyGridWithThePrompt)
{
    Messages messages;
    TFinGLBForm& f = Form();
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_TRUE(f.cdsData->FindField(QStringLiteral("RowID")));
    EXPECT_EQ(f.GetNoDataHint(), QStringLiteral("请指定总分类账查询条件后，单击刷新数据按钮！"));
    EXPECT_EQ(Visible({"DebitFC", "CreditFC", "BalanceFC", "DebitQty", "CreditQty", "BalanceQty"}), QStringLiteral("000000"));
    EXPECT_EQ(BandsShown(), QStringLiteral("11100110"));
    EXPECT_EQ(Captions({"Debit", "Credit", "Balance"}), QStringLiteral("借方|贷方|金额"));
    EXPECT_EQ(f.Band(1)->Caption(), f.QueryFrame->periods->edBeginYear->text() + QStringLiteral("年"));
    EXPECT_FALSE(f.btnShow->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();

    // An option box now loads with the record's new value.
    f.QueryFrame->periods->SetBegin(2027, 1);
    f.QueryFrame->periods->SetEnd(2027, 1);
    f.ckBeingTag->click();
    EXPECT_TRUE(Where().FieldByName(QStringLiteral("BeingTag")).AsBoolean());
    EXPECT_GT(f.cdsData->RecordCount(), 0) << messages.texts.join(u'|').toStdString();
    EXPECT_TRUE(f.cdsOpenWhere->FieldByName(QStringLiteral("BeingTag")).AsBoolean());
}

// Option clicks before the first open start nothing.
TEST_P(GLLedgerForm, OptionsBeforeTheFirstOpenDoNothing)
{
    form.reset(TQXCustomForm::Create<TFinGLBForm>());
    EXPECT_TRUE(form->Querying);
    form->ckDueTag->click();
    form->ckShowQty->click();
    EXPECT_TRUE(form->Batches().Memo().isEmpty());
    EXPECT_FALSE(Col("DebitQty")->Visible());
}

// A load over closed and open periods: per account an opening row at its
// first period, then the period and year rows; the names of the opening
// rows indented below the first level shown; the display texts.
TEST_P(GLLedgerForm, LoadShowsOpeningPeriodAndYearRows)
{
    Messages messages;
    TFinGLBForm& f = Form();
    Load(2026, 12, 2027, 1);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    Render(QStringLiteral("general-ledger"));
    // The first row is focused and after the GL start: its detailed ledger can be opened.
    EXPECT_EQ(f.cdsData->RecNo(), 1);
    EXPECT_TRUE(f.btnShow->isEnabled());
    EXPECT_EQ(f.GetTitle(), QStringLiteral("总分类账"));
    // 1001: 1 200 at the start of 2026-12, +1 000 in it; 2027-01 +257 (记1~25 and 收3 unposted, included).
    EXPECT_EQ(Rows(1001), (QStringList{QStringLiteral("12/期初余额/借/1200"), QStringLiteral("12/本期合计/借/2200"),
                                       QStringLiteral("12/本年累计/借/2200"), QStringLiteral("13/本期合计/借/2457"),
                                       QStringLiteral("13/本年累计/借/2457")}));
    // 2202 is a credit account; 11220102 has no balance (平, blank).
    ASSERT_TRUE(Locate(2202, 13, 3));
    EXPECT_EQ(Shown("DC"), QStringLiteral("贷"));
    ASSERT_TRUE(Locate(11220102, 13, 3));
    EXPECT_EQ(Shown("DC"), QStringLiteral("平"));
    EXPECT_TRUE(f.cdsData->FieldByName(QStringLiteral("Balance")).IsNull());

    // The voucher numbers of the period row.
    ASSERT_TRUE(Locate(1001, 13, 3));
    EXPECT_EQ(Text("DocNumStr"), QStringLiteral("记1~25、收3"));
    EXPECT_EQ(Shown("AcctCode"), QString());
    EXPECT_EQ(Text("FullName"), QString());

    // Names of the opening rows: level 1 with the code in front, level 2
    // the full name once indented, level 3 the own name twice indented.
    ASSERT_TRUE(Locate(1001, 12, 1));
    EXPECT_EQ(Text("FullName"), QStringLiteral("1001 - 库存现金"));
    EXPECT_EQ(Shown("AcctCode"), QStringLiteral("1001"));
    EXPECT_EQ(Shown("AcctName"), QStringLiteral("库存现金"));
    ASSERT_TRUE(Locate(112201, 12, 1));
    EXPECT_EQ(Text("FullName"), QString(kIndent) + QStringLiteral("112201 - 应收账款-华东客户"));
    ASSERT_TRUE(Locate(11220101, 12, 1));
    EXPECT_EQ(Text("FullName"), QString(kIndent) + kIndent + QStringLiteral("11220101 - 甲公司"));

    // Rows of one account and period share an IID; the next group has the next.
    ASSERT_TRUE(Locate(1001, 12, 3));
    const int iid12 = f.cdsData->FieldByName(QStringLiteral("IID")).AsInteger();
    ASSERT_TRUE(Locate(1001, 12, 1));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("IID")).AsInteger(), iid12);
    ASSERT_TRUE(Locate(1001, 13, 4));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("IID")).AsInteger(), iid12 + 1);
    EXPECT_EQ(f.cdsData->ChangeCount(), 0);

    // A range that starts at a first period says 年初余额.
    Load(2027, 1, 2027, 1);
    ASSERT_TRUE(Locate(1001, 13, 1));
    EXPECT_EQ(Shown("DataType"), QStringLiteral("年初余额"));
    EXPECT_EQ(f.Band(1)->Caption(), QStringLiteral("2027年"));

    // A period that does not exist: the frame's message, and no row of the
    // last load stays to be opened or printed.
    Load(2030, 1, 2030, 1);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("输入开始会计期间无效。"))) << messages.texts[0].toStdString();
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_FALSE(f.btnShow->isEnabled());
}

// One account as both ends: the title names it; without unposted vouchers
// the open period shows the posted balance carried forward.
TEST_P(GLLedgerForm, SingleAccountTitleAndUnpostedVouchers)
{
    Messages messages;
    TFinGLBForm& f = Form();
    SingleAccount(1001);
    Set("DueTag", Variant(false));
    Load(2027, 1, 2027, 1);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_TRUE(f.SingleAccount);
    EXPECT_EQ(f.GetTitle(), QStringLiteral("库存现金总账"));
    EXPECT_EQ(Rows(1001), (QStringList{QStringLiteral("13/年初余额/借/2200"), QStringLiteral("13/本期合计/借/2200"),
                                       QStringLiteral("13/本年累计/借/2200")}));
    // The option box loads again, now with the unposted vouchers.
    f.ckDueTag->click();
    EXPECT_TRUE(Where().FieldByName(QStringLiteral("DueTag")).AsBoolean());
    EXPECT_EQ(Rows(1001).value(1), QStringLiteral("13/本期合计/借/2457"));
}

// A foreign currency shows its columns with "本位币" and the amounts in
// bands 3 and 4; the system currency and all currencies hide them again.
// The quantity box shows the quantities and moves the amounts likewise.
TEST_P(GLLedgerForm, CurrencyAndQuantityColumns)
{
    Messages messages;
    TFinGLBForm& f = Form();
    Set("CurrCode", Variant(QStringLiteral("USD")));
    Load(2026, 12, 2026, 12);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(Visible({"DebitFC", "CreditFC", "BalanceFC"}), QStringLiteral("111"));
    EXPECT_EQ(Captions({"Debit", "Credit", "Balance"}), QStringLiteral("本位币|本位币|本位币"));
    EXPECT_EQ(BandOf("Debit"), 3);
    EXPECT_EQ(BandOf("Credit"), 4);
    EXPECT_EQ(BandsShown(), QStringLiteral("11111010"));
    // 1403 (USD, 吨): 200 + 20 dollars, 11 tons, 1 540 yuan.
    ASSERT_TRUE(Locate(1403, 12, 3));
    EXPECT_EQ(Text("Balance"), QStringLiteral("1540"));
    // In the currency's own format.
    EXPECT_EQ(Text("FormatStr"), QStringLiteral("#,##0.00"));
    EXPECT_EQ(Shown("BalanceFC"), QStringLiteral("220.00"));

    f.ckShowQty->click();
    EXPECT_EQ(Visible({"DebitQty", "CreditQty", "BalanceQty"}), QStringLiteral("111"));
    EXPECT_EQ(Captions({"Debit", "Credit", "Balance"}), QStringLiteral("本位币|本位币|本位币"));
    EXPECT_EQ(Text("BalanceQty"), QStringLiteral("11"));
    Render(QStringLiteral("general-ledger-usd"));

    Set("CurrCode", Variant(QStringLiteral("ALLCUR")));
    f.LoadData(true);
    EXPECT_EQ(Visible({"DebitFC", "CreditFC", "BalanceFC"}), QStringLiteral("000"));
    EXPECT_EQ(Captions({"Debit", "Credit", "Balance"}), QStringLiteral("金额|金额|金额"));
    EXPECT_EQ(BandOf("Debit"), 3);
    f.ckShowQty->click();
    EXPECT_EQ(Visible({"DebitQty", "CreditQty", "BalanceQty"}), QStringLiteral("000"));
    EXPECT_EQ(Captions({"Debit", "Credit", "Balance"}), QStringLiteral("借方|贷方|金额"));
    EXPECT_EQ(BandOf("Debit"), 5);
    EXPECT_EQ(BandOf("Credit"), 5);
    EXPECT_EQ(BandsShown(), QStringLiteral("11100110"));

    // The system currency itself shows no foreign columns either.
    Set("CurrCode", Variant(QStringLiteral("RMB")));
    f.LoadData(true);
    EXPECT_EQ(Visible({"DebitFC", "CreditFC", "BalanceFC"}), QStringLiteral("000"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// The looks of the rows that have not the focus: groups alternate on the
// info-tip background, inner accounts in navy lightened by level, a balance
// on the side opposite to the account's own underlined; a single account
// is not coloured by level.
TEST_P(GLLedgerForm, RowLooks)
{
    Messages messages;
    TFinGLBForm& f = Form();
    Load(2027, 2, 2027, 2);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    ClientDataSet& ds = *f.cdsData;
    auto style = [&](int acct, int kind, const char* field) -> platform::ui::GridStyle* {
        if (!Locate(acct, 14, kind))
            return nullptr;
        const int row = ds.RecNo() - 1;
        // Away from the row, which keeps its own colours while focused.
        ds.SetRecNo(row == 0 ? 2 : 1);
        return f.grdData->OnGetContentStyle(row, Col(field));
    };
    auto even = [&](int acct) {
        EXPECT_TRUE(Locate(acct, 14, 3));
        return ds.FieldByName(QStringLiteral("IID")).AsInteger() % 2 == 0;
    };
    const QColor info = QXCommon::ToQColor(clInfoBk);
    const QColor level1 = QXCommon::ToQColor(QXCommon::LighterColor(QXCommon::RGB(0, 0, 70), 30));
    const QColor level2 = QXCommon::ToQColor(QXCommon::LighterColor(QXCommon::RGB(0, 0, 70), 60));

    platform::ui::GridStyle* parent = style(1122, 3, "Debit");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->TextColor(), level1);
    // The focused row keeps its own colours.
    EXPECT_EQ(f.grdData->OnGetContentStyle(ds.RecNo() - 1, Col("Debit")), nullptr);
    platform::ui::GridStyle* middle = style(112201, 3, "Debit");
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->TextColor(), level2);
    EXPECT_EQ(parent->HasColor(), even(1122));
    if (parent->HasColor()) {
        EXPECT_EQ(parent->Color(), info);
    }
    // A leaf: no text colour, a style only for the background.
    platform::ui::GridStyle* leaf = style(1001, 3, "Debit");
    EXPECT_EQ(leaf != nullptr, even(1001));
    if (leaf) {
        EXPECT_FALSE(leaf->HasTextColor());
    }
    // 乙公司 (a debit account) ends on the credit side: its balance is
    // underlined, its other cells are not; 2202 (credit, 贷) is not.
    platform::ui::GridStyle* opposite = style(11220102, 3, "Balance");
    ASSERT_NE(opposite, nullptr);
    EXPECT_TRUE(opposite->Font().underline());
    platform::ui::GridStyle* other = style(11220102, 3, "Debit");
    EXPECT_TRUE(!other || !other->HasFont() || !other->Font().underline());
    platform::ui::GridStyle* credit = style(2202, 3, "Balance");
    EXPECT_TRUE(!credit || !credit->HasFont() || !credit->Font().underline());

    SingleAccount(1122);
    f.LoadData(true);
    ASSERT_TRUE(f.SingleAccount);
    platform::ui::GridStyle* single = style(1122, 4, "Debit");
    EXPECT_TRUE(!single || !single->HasTextColor());
    Render(QStringLiteral("general-ledger-looks"));
}

// "科目分级显示": the full name in place of code and name, with their width.
TEST_P(GLLedgerForm, FullNameDisplay)
{
    TFinGLBForm& f = Form();
    const int width = Col("AcctCode")->Width() + Col("AcctName")->Width();
    EXPECT_FALSE(f.ckFullName->isChecked());
    f.ckFullName->click();
    EXPECT_EQ(Visible({"AcctCode", "AcctName", "FullName"}), QStringLiteral("001"));
    EXPECT_EQ(Col("FullName")->Width(), width);
    f.ckFullName->click();
    EXPECT_EQ(Visible({"AcctCode", "AcctName", "FullName"}), QStringLiteral("110"));
    // Neither shown: nothing changes.
    Col("AcctCode")->SetVisible(false);
    f.ckFullName->click();
    EXPECT_EQ(Visible({"AcctCode", "AcctName", "FullName"}), QStringLiteral("010"));
    // A load keeps the box in line with the column.
    Col("FullName")->SetVisible(true);
    Load(2026, 12, 2026, 12);
    EXPECT_TRUE(f.ckFullName->isChecked());
}

// "明细账" opens F062 with the conditions of the last load, the row's
// account and period set; printing hands the rows, the conditions and the
// key field to "PRTB".
TEST_P(GLLedgerForm, DetailedLedgerAndPrinting)
{
    Messages messages;
    ModuleStandIns standIns;
    standIns.Install(*env);
    TFinGLBForm& f = Form();
    Set("CurrCode", Variant(QStringLiteral("RMB")));
    Load(2026, 12, 2027, 1);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    ASSERT_TRUE(Locate(100201, 13, 3));
    f.UpdateState();
    ASSERT_TRUE(f.btnShow->isEnabled());
    // Edits after the load are not what the load showed.
    Set("BeingTag", Variant(true));
    f.btnShow->Click();
    ASSERT_EQ(standIns.opened.size(), 1);
    EXPECT_EQ(standIns.opened[0].code, QStringLiteral("F062"));
    EXPECT_EQ(standIns.opened[0].kind, QStringLiteral("O:GL"));
    EXPECT_EQ(standIns.opened[0].name, QStringLiteral("GL"));
    ClientDataSet passed;
    passed.SetXMLData(standIns.opened[0].value.ToString());
    ASSERT_EQ(passed.RecordCount(), 1);
    EXPECT_EQ(passed.FieldCount(), Where().FieldCount());
    EXPECT_EQ(passed.FieldByName(QStringLiteral("BeginAcctID")).AsInteger(), 100201);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), 13);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 13);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("EndAcctID")).AsInteger(), 0);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("RMB"));
    EXPECT_EQ(passed.FieldByName(QStringLiteral("CurrName")).AsString(), f.QueryFrame->edCur->DisplayText());
    EXPECT_TRUE(passed.FieldByName(QStringLiteral("DueTag")).AsBoolean());
    EXPECT_FALSE(passed.FieldByName(QStringLiteral("BeingTag")).AsBoolean());
    EXPECT_EQ(passed.FieldByName(QStringLiteral("BeginLevels")).AsInteger(),
              Where().FieldByName(QStringLiteral("BeginLevels")).AsInteger());

    // A double click opens it too.
    standIns.opened.clear();
    emit f.grdData->doubleClicked(f.grdData->Model()->index(f.cdsData->RecNo() - 1, 0));
    EXPECT_EQ(standIns.opened.size(), 1);

    // Printing.
    standIns.opened.clear();
    f.Print();
    ASSERT_EQ(standIns.opened.size(), 1);
    EXPECT_EQ(standIns.opened[0].code, QStringLiteral("PRTB"));
    EXPECT_EQ(standIns.opened[0].kind, QStringLiteral("O"));
    EXPECT_EQ(standIns.opened[0].name, QStringLiteral("总分类账"));
    EXPECT_EQ(standIns.opened[0].value.ToInt(), 2061);
    ASSERT_EQ(standIns.handed.size(), 3);
    QStringList names;
    for (const auto& c : standIns.handed)
        names << c.code + u' ' + c.kind + u' ' + c.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("41 D DATA"), QStringLiteral("41 D WHERE"),
                                  QStringLiteral("41 R KeyFieldName")}));
    ClientDataSet rows;
    rows.SetData(standIns.handed[0].value.ToBytes());
    EXPECT_EQ(rows.RecordCount(), f.cdsData->RecordCount());
    const int n = rows.RecordCount();
    EXPECT_EQ(Column(rows, "PrintGroup"), QStringList(n, QStringLiteral("1")));
    EXPECT_EQ(Column(rows, "DocEntry"), QStringList(n, QStringLiteral("1")));
    EXPECT_EQ(Column(rows, "PrintAcctCode"), QStringList(n, f.cdsOpenWhere->FieldByName(QStringLiteral("BeginAcctCode")).AsString()));
    EXPECT_EQ(Column(rows, "PrintAcctName"), QStringList(n, f.cdsOpenWhere->FieldByName(QStringLiteral("BeginAcctName")).AsString()));
    const QStringList ids = Column(rows, "RowID");
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), n);
    ClientDataSet where;
    where.SetData(standIns.handed[1].value.ToBytes());
    EXPECT_EQ(where.FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 13);
    EXPECT_EQ(standIns.handed[2].value.ToString(), QStringLiteral("RowID"));
}

// A condition record passed with a mode beginning with "O" loads at once
// (as the detailed ledger hands one back); other modes and an empty value
// are ignored. Closing the form drops its result table.
TEST_P(GLLedgerForm, ModuleParamsLoadAndClosingDropsTheResult)
{
    Messages messages;
    TFinGLBForm& sender = Form();
    SingleAccount(1001);
    Load(2026, 12, 2026, 12);
    ASSERT_GT(sender.cdsData->RecordCount(), 0);
    const QString packet = sender.cdsOpenWhere->XMLData();
    const int senderRows = sender.cdsData->RecordCount();

    TFinGLBForm& f = Form();
    const QString prepared = f.Batches().Memo();
    f.SetModuleParams(QStringLiteral("E"), QString(), Variant(packet));
    f.SetModuleParams(QStringLiteral("O"), QString(), Variant());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_EQ(f.Batches().Memo(), prepared);
    f.SetModuleParams(QStringLiteral("O:GL"), QStringLiteral("GL"), Variant(packet));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(f.cdsData->RecordCount(), senderRows);
    EXPECT_EQ(f.GetTitle(), QStringLiteral("库存现金总账"));
    EXPECT_EQ(Where().FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 12);

    form.reset();
    try {
        QXDllExport::ExecuteBatch(QStringLiteral("SELECT COUNT(*) FROM #TGLBalance"));
        ADD_FAILURE() << "#TGLBalance is still there";
    } catch (const platform::Error&) {
    }
}

// A row before the first GL period opens nothing; an empty list neither.
TEST_P(GLLedgerForm, DetailedLedgerOnlyFromTheFirstPeriodOn)
{
    TFinGLBForm& f = Form();
    Load(2026, 1, 2026, 2);
    ASSERT_GT(f.cdsData->RecordCount(), 0);
    f.cdsData->First();
    f.UpdateState();
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("PeriodID")).AsInteger(), ledgertest::kStart);
    EXPECT_TRUE(f.btnShow->isEnabled());
    f.ClearList();
    f.UpdateState();
    EXPECT_FALSE(f.btnShow->isEnabled());
}

class GLLedgerFormNoRight : public GLLedgerForm {
protected:
    void SetUp() override
    {
        withRight = false;
        GLLedgerForm::SetUp();
    }
};

// Without a right on 2061 the list stays empty and nothing opens.
TEST_P(GLLedgerFormNoRight, EmptyListAndNoDetailedLedger)
{
    Messages messages;
    TFinGLBForm& f = Form();
    EXPECT_EQ(f.AccessLevel(), 0);
    Load(2026, 12, 2027, 1);
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_FALSE(f.btnShow->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

std::string BackendName(const ::testing::TestParamInfo<platform::sql::Backend>& info)
{
    return tallytest::BackendText(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, GLLedgerForm, ::testing::ValuesIn(tallytest::Backends()), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, GLLedgerFormNoRight, ::testing::ValuesIn(tallytest::Backends()), BackendName);

} // namespace
