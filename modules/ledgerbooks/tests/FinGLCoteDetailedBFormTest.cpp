// The multi-column detailed ledger form on the in-process server of a
// temporary account set: the ledger of LedgerBookFixture.h with the layouts
// and vouchers of CoteLedgerSeed.h, posted and closed through 2026-12
// (2027-01 is the current period). The first open with its prompt; a load
// with its opening, voucher, period and cumulative rows and the layout's
// columns; the column sides and bands by "无发生额且期初为零栏不显示"; every
// column's closing against the reference ledger; the printed column
// description, also without a server; the hand-over to a recording
// stand-in of "PRTB"; the voucher drill-down; a failed batch; a user
// without the ledger's right; the plug-in's module code.

#include "modules/ledgerbooks/FinGLCoteDetailedBForm.h"
#include "modules/ledgerbooks/GLCoteColumns.h"
#include "ledger/tests/CoteLedgerSeed.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "modules/bookbase/tests/LedgerFormCase.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinGLCoteDetailedIfDBFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/periodclose/tests/MessageLog.h"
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
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using tallytest::Backend;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

namespace seed = ledgertest::coteseed;

// ---- the printed description without a server ---------------------------------------

QString Value(ClientDataSet& ds, const QString& field)
{
    const platform::Field* f = ds.FindField(field);
    return f ? f->AsString() : QStringLiteral("<none>");
}

// Two columns, only the first with debit amounts and only the second with
// credit amounts: with empty sides hidden one debit and one credit group
// (numbered by their columns); with them shown every side; balances only
// with the balance box, named by the column's side.
TEST(CoteDescription, CountsGroupsAndNumbers)
{
    const QList<GLCoteDetailedBatches::Column> columns{{1001, QStringLiteral("现金"), QStringLiteral("D")},
                                        {2202, QStringLiteral("应付"), QStringLiteral("C")}};
    const QList<GLCotePass::ColumnCounts> counts{{1, 0, 1}, {0, 1, 1}};
    struct Case {
        bool hideEmpty, balance;
        int debit, credit, lines;
        QStringList indexes, names;
    };
    const Case cases[] = {
        {true, false, 1, 1, 0, {"1", "2"}, {"现金", "应付"}},
        {false, false, 2, 2, 0, {"1", "2", "1", "2"}, {"现金", "应付", "现金", "应付"}},
        {true, true, 1, 1, 2, {"1", "2", "1", "2"}, {"现金", "应付", "借-现金", "贷-应付"}},
    };
    ClientDataSet ds;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hideEmpty << c.balance);
        const GLCoteColumns::Counts n = GLCoteColumns::BuildDescription(ds, columns, counts, c.hideEmpty, c.balance);
        EXPECT_EQ(n.debit, c.debit);
        ASSERT_EQ(ds.RecordCount(), 1);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DebitCount")).AsInteger(), c.debit);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CreditCount")).AsInteger(), c.credit);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("BalanceCount")).AsInteger(), c.lines);
        const int groups = c.debit + c.credit + c.lines;
        EXPECT_EQ(ds.FieldCount(), 3 + 3 * groups + c.lines);
        QStringList indexes, names;
        for (int j = 0; j < groups; ++j) {
            indexes << Value(ds, QStringLiteral("ColumnIndex%1").arg(j));
            names << Value(ds, QStringLiteral("ColumnName%1").arg(j));
        }
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(ds.FindField(QStringLiteral("ColumnDC0")), nullptr);
        if (c.lines) {
            EXPECT_EQ(Value(ds, QStringLiteral("ColumnDC2")), QStringLiteral("D"));
            EXPECT_EQ(Value(ds, QStringLiteral("ColumnDC3")), QStringLiteral("C"));
        }
    }
    // The credit group of column 2 prints ItemCredit2; the field reference
    // closes before the zero test.
    GLCoteColumns::BuildDescription(ds, columns, counts, true, true);
    const QString f = QStringLiteral("<frxDBData.\"ItemCredit2\">");
    const QString ff = QStringLiteral("FormatFloat('#.00;-#.00',") + f + u')';
    EXPECT_EQ(Value(ds, QStringLiteral("ColumnValue1")),
              QStringLiteral("[IIF(") + f + QStringLiteral("=0,'',Copy(") + ff + QStringLiteral(",1,Pos('.',") + ff +
                  QStringLiteral(")-1) + Copy(") + ff + QStringLiteral(",Pos('.',") + ff + QStringLiteral(")+1,2))]"));
    // The balance of column 2 in group 3: negative when its direction is
    // not the column's.
    const QString b = QStringLiteral("<frxDBData.\"ItemBalance2\">");
    const QString e = QStringLiteral("IIF(<frxDBColumnsName.\"ColumnDC3\">=<frxDBData.\"ItemDC2\">,") + b +
                      QStringLiteral(",0-") + b + u')';
    const QString fe = QStringLiteral("FormatFloat('#.00;-#.00',") + e + u')';
    EXPECT_EQ(Value(ds, QStringLiteral("ColumnValue3")),
              QStringLiteral("[IIF(") + b + QStringLiteral("=0,'',Copy(") + fe + QStringLiteral(",1,Pos('.',") + fe +
                  QStringLiteral(")-1) + Copy(") + fe + QStringLiteral(",Pos('.',") + fe + QStringLiteral(")+1,2))]"));
    // No columns: the three counters, all 0.
    GLCoteColumns::BuildDescription(ds, {}, {}, true, true);
    EXPECT_EQ(ds.FieldCount(), 3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("BalanceCount")).AsInteger(), 0);
}

// ---- the form on the server --------------------------------------------------------------

using periodtest::Messages;

// What the shell's stand-ins for "PRTB" (handle 41) and the other modules (42) got.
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
            return code == QLatin1String("PRTB") ? 41 : 42;
        };
        env.frame.setFormParams = [this](int handle, const QString& kind, const QString& name, const Variant& value) {
            handed.append({QString::number(handle), kind, name, value});
        };
    }
};

class CoteLedgerForm : public ledgertest::LedgerFormCase<TFinGLCoteDetailedBForm> {
protected:
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        ledger = std::make_unique<ledgertest::LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledger->SeedLedger();
        ledger->SeedVouchers();
        seed::SeedCoteVouchers(*ledger);
        seed::SeedCoteLayouts(ledger->Db());
        // The vouchers' word and number as a saved voucher carries them.
        for (const auto& r : ledger->Db().Rows(QStringLiteral("SELECT DocEntry, NumDesc, DocNum FROM T0210100")))
            ledger->Db().Execute(QStringLiteral("UPDATE T0210100 SET DocSNum = ? WHERE DocEntry = ?"),
                                 {Variant(r[1].ToString().trimmed() + u'-' + r[2].ToString().trimmed()), r[0]});
        {
            auto admin = env->server.Connect(tallytest::ConnectionKind::Local);
            ASSERT_EQ(env->server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
            ASSERT_EQ(ledger->PostAndClose(*admin, 12), 13);
        }
        if (withRight)
            env->GrantRight(2063);
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
    }

    // The layout chosen, then a load over the periods.
    void LoadLayout(int layout, int beginYear, int beginNo, int endYear, int endNo)
    {
        Set("CoteDetailedID", Variant(layout));
        Load(beginYear, beginNo, endYear, endNo);
    }
    // Voucher rows as "v", the others by their text; runs of voucher rows
    // as "v×n".
    QStringList Shape()
    {
        ClientDataSet& ds = *form->cdsData;
        QStringList out;
        int run = 0;
        const auto flush = [&] {
            if (run)
                out << QStringLiteral("v×%1").arg(run);
            run = 0;
        };
        for (ds.First(); !ds.Eof(); ds.Next()) {
            if (ds.FieldByName(QStringLiteral("DocEntry")).AsInteger() > 0) {
                ++run;
                continue;
            }
            flush();
            out << Text("Explanation");
        }
        flush();
        return out;
    }
    bool LocateDoc(int doc)
    {
        return form->cdsData->Locate(QStringLiteral("DocEntry"), Variant(doc));
    }
    Decimal Amount(const QString& field)
    {
        return Decimal::FromVariant(form->cdsData->FieldByName(field).Value());
    }
    // '1' per shown column side of the layout's columns, by stem.
    QString SidesShown(const char* stem)
    {
        QString out;
        for (int k = 1; k <= form->VariableColumnCount(); ++k)
            out += Col((QLatin1String(stem) + QString::number(k)).toLatin1().constData())->Visible() ? u'1' : u'0';
        return out;
    }
    QString BandsShown()
    {
        QString out;
        for (int i = 0; i < 9; ++i)
            out += form->Band(i)->Visible() ? u'1' : u'0';
        return out;
    }
};

// The first open: the base columns without rows and the prompt; BeingTag
// set; the foreign columns hidden and out of the set-up; the bands of the
// layout columns hidden; the option boxes right-aligned in their order;
// the description holds the three zero counters; option clicks before a
// layout's load do nothing.
TEST_P(CoteLedgerForm, FirstOpenShowsThePrompt)
{
    Messages messages;
    TFinGLCoteDetailedBForm& f = Form();
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_TRUE(f.cdsData->FindField(QStringLiteral("RowID")));
    EXPECT_FALSE(f.cdsData->FindField(QStringLiteral("ItemDebit1")));
    EXPECT_EQ(f.GetNoDataHint(), QStringLiteral("请指定多栏明细账查询条件后，单击刷新数据按钮！"));
    EXPECT_TRUE(Where().FieldByName(QStringLiteral("BeingTag")).AsBoolean());
    EXPECT_TRUE(Where().FieldByName(QStringLiteral("DueTag")).AsBoolean());
    EXPECT_TRUE(f.ckBeingTag->isChecked());
    EXPECT_EQ(Visible({"DebitFC", "CreditFC", "BalanceFC", "DebitQty", "CreditQty", "BalanceQty", "BalancePrice"}),
              QStringLiteral("0000000"));
    for (const char* fc : {"DebitFC", "CreditFC", "BalanceFC"})
        EXPECT_EQ(QXFrame::Tag(Col(fc)), -1) << fc;
    EXPECT_EQ(BandsShown(), QStringLiteral("111000000"));
    EXPECT_EQ(f.Band(0)->Caption(), f.QueryFrame->periods->edBeginYear->text() + QStringLiteral("年"));
    EXPECT_EQ(f.GetTitle(), QStringLiteral("多栏式明细账"));
    EXPECT_EQ(f.cdsColumnsName->FieldCount(), 3);
    EXPECT_EQ(f.cdsColumnsName->FieldByName(QStringLiteral("DebitCount")).AsInteger(), 0);
    const int qty = f.ckShowQty->geometry().right();
    EXPECT_LT(qty, f.ckShowBanlance->x());
    EXPECT_LT(f.ckShowBanlance->geometry().right(), f.ckBeingTag->x());
    EXPECT_LT(f.ckBeingTag->geometry().right(), f.ckDueTag->x());
    EXPECT_GE(f.ckDueTag->x() - f.ckBeingTag->geometry().right(), 20);
    EXPECT_FALSE(f.btnShowDoc->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();

    // No layout chosen: a refresh runs nothing.
    const QString prepared = f.Batches().Memo();
    Set("CoteDetailedID", Variant());
    f.QueryFrame->edType->Reset();
    f.LoadData(true);
    EXPECT_EQ(f.Batches().Memo(), prepared);
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
}

// A load of the leaf layout over 2027-01..03: the opening row of the year,
// each period's vouchers (one row per voucher: its lines merged) with
// "本月合计" and "累　　计"; the layout's columns made with their captions;
// a credit column shows a debit line negative, a debit column a credit
// line; the title is the layout's name; the rows coloured by their text.
TEST_P(CoteLedgerForm, LoadShowsTheLedgerWithItsColumns)
{
    Messages messages;
    TFinGLCoteDetailedBForm& f = Form();
    LoadLayout(seed::kLeafLayout, 2027, 1, 2027, 3);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(f.GetTitle(), QStringLiteral("现金往来"));
    EXPECT_EQ(Where().FieldByName(QStringLiteral("CoteName")).AsString(), QStringLiteral("现金往来"));
    EXPECT_FALSE(Where().FieldByName(QStringLiteral("CurrName")).AsString().isEmpty());
    EXPECT_EQ(f.Band(0)->Caption(), QStringLiteral("2027年"));
    const QString total = GLCotePass::PeriodTotalText();
    const QString cumulative = GLCotePass::CumulativeText();
    // 13: 记1~25, 收3 and 13701; 14: 14001, 14002, 14701; 15: 15001, 15002.
    EXPECT_EQ(Shape(), (QStringList{QStringLiteral("年初余额"), QStringLiteral("v×27"), total, cumulative,
                                    QStringLiteral("v×3"), total, cumulative, QStringLiteral("v×2"), total,
                                    cumulative}));
    EXPECT_EQ(f.cdsData->ChangeCount(), 0);

    // Eight grid columns per layout column, the foreign and format ones
    // hidden and out of the set-up.
    ASSERT_EQ(f.VariableColumnCount(), 4);
    EXPECT_EQ(Captions({"ItemDebit1", "ItemDebitFC1", "ItemCredit4", "ItemBalance3", "ItemCur2", "ItemDC4"}),
              QStringLiteral("现金|现金(原币)|应付|原材料|工行(格式)|方向"));
    EXPECT_EQ(Visible({"ItemDebitFC1", "ItemCreditFC1", "ItemBalanceFC1", "ItemCur1", "ItemDC1"}), QStringLiteral("00000"));
    EXPECT_EQ(QXFrame::Tag(Col("ItemDebitFC2")), -1);
    EXPECT_EQ(QXFrame::Tag(Col("ItemCur2")), -1);
    EXPECT_EQ(Col("ItemDebit1")->Band(), f.Band(5));
    EXPECT_EQ(Col("ItemCredit1")->Band(), f.Band(6));
    EXPECT_EQ(Col("ItemBalance1")->Band(), f.Band(7));
    EXPECT_EQ(Col("ItemDebit1")->Width(), Col("Debit")->Width());

    // 14002: 2202 debit 50 in the credit column, negative.
    ASSERT_TRUE(LocateDoc(14002));
    EXPECT_EQ(Amount(QStringLiteral("ItemCredit4")), Decimal::FromInteger(-50));
    EXPECT_TRUE(f.cdsData->FieldByName(QStringLiteral("ItemDebit4")).IsNull());
    // 15001: 2202 debit 1 000, 1001 credit 1 000 in one row.
    ASSERT_TRUE(LocateDoc(15001));
    EXPECT_EQ(Amount(QStringLiteral("ItemDebit1")), Decimal::FromInteger(-1000));
    EXPECT_EQ(Amount(QStringLiteral("ItemCredit4")), Decimal::FromInteger(-1000));
    EXPECT_EQ(Amount(QStringLiteral("Debit")), Decimal::FromInteger(1000));
    EXPECT_EQ(Amount(QStringLiteral("Credit")), Decimal::FromInteger(1000));
    // Display texts: directions as words, amounts in the money format.
    EXPECT_TRUE(QStringList({QStringLiteral("借"), QStringLiteral("贷"), QStringLiteral("平")}).contains(Shown("DC")));
    EXPECT_TRUE(QStringList({QStringLiteral("借"), QStringLiteral("贷"), QStringLiteral("平")}).contains(Shown("ItemDC4")));

    // A column's balance shows negative only when its direction is not the
    // column's side (its direction column stays hidden).
    ClientDataSet& ds = *f.cdsData;
    ds.Last();
    EXPECT_EQ(Text("ItemDC4"), QStringLiteral("C"));
    EXPECT_FALSE(Shown("ItemBalance4").startsWith(u'-')) << Shown("ItemBalance4").toStdString();
    ds.FieldByName(QStringLiteral("ItemDC4")).SetReadOnly(false);
    ds.Edit();
    ds.FieldByName(QStringLiteral("ItemDC4")).SetAsString(QStringLiteral("D"));
    ds.Post();
    EXPECT_TRUE(Shown("ItemBalance4").startsWith(u'-')) << Shown("ItemBalance4").toStdString();

    // Row colours by the text, not on the focused row.
    const auto colourOf = [&](int row) -> QColor {
        platform::ui::GridStyle* s = f.grdData->OnGetContentStyle(row, Col("Debit"));
        return s && s->HasTextColor() ? s->TextColor() : QColor();
    };
    ds.Last();
    const int last = ds.RecNo() - 1;
    ds.First();
    EXPECT_EQ(colourOf(last), QColor(0, 128, 0));
    EXPECT_EQ(colourOf(last - 1), QColor(128, 128, 0));
    EXPECT_FALSE(colourOf(0).isValid());   // focused
    ds.Next();
    EXPECT_EQ(colourOf(0), QColor(128, 0, 0));
    EXPECT_FALSE(colourOf(1).isValid());   // focused voucher row
    EXPECT_FALSE(colourOf(2).isValid());   // a voucher row
    ds.First();
    Render(QStringLiteral("cote-ledger"));

    // The opening text by the begin period and the layout's transfer accounts.
    struct Opening {
        int layout, beginNo;
        QString text;
    };
    for (const Opening& o : {Opening{seed::kLeafLayout, 2, QStringLiteral("期初余额")},
                             Opening{seed::kTransferLayout, 1, QStringLiteral("上年结转")},
                             Opening{seed::kTransferLayout, 2, QStringLiteral("期初余额")}}) {
        SCOPED_TRACE(o.layout * 10 + o.beginNo);
        LoadLayout(o.layout, 2027, o.beginNo, 2027, 3);
        ds.First();
        EXPECT_EQ(Text("RowID"), QStringLiteral("0"));
        EXPECT_EQ(Text("Explanation"), o.text);
    }
    // Columns follow the layout: three now, made again.
    EXPECT_EQ(f.VariableColumnCount(), 3);
    EXPECT_EQ(Col("ItemDebit4"), nullptr);
    EXPECT_EQ(f.GetTitle(), QStringLiteral("结转类1"));

    // A layout without columns: no column, no opening row, no band.
    LoadLayout(seed::kEmptyLayout, 2027, 1, 2027, 3);
    EXPECT_EQ(f.VariableColumnCount(), 0);
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_EQ(BandsShown().mid(5), QStringLiteral("0000"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// "无发生额且期初为零栏不显示": on, a column side without any amount (the
// opening included) is hidden and not printed; off, every side shows and
// prints. The bands show where any column has an amount; the balance band
// only with "显示余额栏", which also brings the balances into the
// description.
TEST_P(CoteLedgerForm, ColumnSidesAndBands)
{
    Messages messages;
    TFinGLCoteDetailedBForm& f = Form();
    LoadLayout(seed::kLeafLayout, 2027, 1, 2027, 3);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    // Three debit columns, one credit column (amounts are netted to the side).
    EXPECT_EQ(SidesShown("ItemDebit"), QStringLiteral("1110"));
    EXPECT_EQ(SidesShown("ItemCredit"), QStringLiteral("0001"));
    EXPECT_EQ(SidesShown("ItemBalance"), QStringLiteral("1111"));
    EXPECT_EQ(BandsShown(), QStringLiteral("111001100"));
    ClientDataSet& d = *f.cdsColumnsName;
    EXPECT_EQ(d.FieldByName(QStringLiteral("DebitCount")).AsInteger(), 3);
    EXPECT_EQ(d.FieldByName(QStringLiteral("CreditCount")).AsInteger(), 1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("BalanceCount")).AsInteger(), 0);
    EXPECT_EQ(d.FieldByName(QStringLiteral("ColumnIndex3")).AsString(), QStringLiteral("4"));

    f.ckShowBanlance->click();
    EXPECT_EQ(BandsShown(), QStringLiteral("111001110"));
    EXPECT_EQ(f.cdsColumnsName->FieldByName(QStringLiteral("BalanceCount")).AsInteger(), 4);
    EXPECT_EQ(f.cdsColumnsName->FieldByName(QStringLiteral("ColumnName7")).AsString(), QStringLiteral("贷-应付"));
    f.ckShowQty->click();
    EXPECT_EQ(Visible({"DebitQty", "CreditQty", "BalanceQty", "BalancePrice"}), QStringLiteral("1111"));
    // The picture shows the layout's bands at the right end.
    QApplication::processEvents();
    f.grdData->horizontalScrollBar()->setValue(f.grdData->horizontalScrollBar()->maximum());
    Render(QStringLiteral("cote-ledger-balances"));

    // The box loads again: every side shows and prints.
    f.ckBeingTag->click();
    EXPECT_FALSE(Where().FieldByName(QStringLiteral("BeingTag")).AsBoolean());
    EXPECT_EQ(SidesShown("ItemDebit"), QStringLiteral("1111"));
    EXPECT_EQ(SidesShown("ItemCredit"), QStringLiteral("1111"));
    EXPECT_EQ(f.cdsColumnsName->FieldByName(QStringLiteral("DebitCount")).AsInteger(), 4);
    EXPECT_EQ(f.cdsColumnsName->FieldByName(QStringLiteral("CreditCount")).AsInteger(), 4);
    EXPECT_EQ(f.cdsColumnsName->FieldByName(QStringLiteral("BalanceCount")).AsInteger(), 4);
    // The bands still follow the amounts.
    EXPECT_EQ(BandsShown(), QStringLiteral("111001110"));
    f.ckShowBanlance->click();
    EXPECT_EQ(BandsShown(), QStringLiteral("111001100"));
    EXPECT_EQ(f.cdsColumnsName->FieldByName(QStringLiteral("BalanceCount")).AsInteger(), 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// Every column's balance on the last row is the closing of the accounts it
// covers (the reference ledger, all currencies), and the ledger's balance
// is their sum; for leaf and parent columns, with unposted vouchers and
// with the posted ones only.
TEST_P(CoteLedgerForm, ColumnClosingsMatchTheLedger)
{
    Messages messages;
    TFinGLCoteDetailedBForm& f = Form();
    struct Case {
        int layout;
        bool unposted;
    };
    for (const Case& c : {Case{seed::kLeafLayout, true}, Case{seed::kParentLayout, true}, Case{seed::kLeafLayout, false}}) {
        SCOPED_TRACE(c.layout * 10 + c.unposted);
        if (!c.unposted) {
            // Some of the open period's vouchers posted (记1~10, 收3 and 13701).
            auto admin = env->server.Connect(tallytest::ConnectionKind::Local);
            ASSERT_EQ(env->server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
            ASSERT_EQ(ledgertest::LedgerBook::Post(*admin, 13, QDate(2027, 1, 10)), 12);
        }
        Set("DueTag", Variant(c.unposted));
        LoadLayout(c.layout, 2027, 1, 2027, 3);
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        const ledgertest::Table ref = ledgertest::LedgerBook::AllCurrencies(ledger->Reference(15, c.unposted));
        const seed::CoteLayout& layout = seed::Layout(c.layout);
        ASSERT_EQ(f.VariableColumnCount(), layout.columns.size());
        QList<Decimal> closing(layout.columns.size());
        for (const ledgertest::Account& a : ledgertest::Chart()) {
            const int k = seed::Column(layout, a.id);
            const auto it = ref.constFind(QStringLiteral("15|%1|").arg(a.id));
            if (a.leaf && k > 0 && it != ref.cend())
                closing[k - 1] += it.value()[16];
        }
        f.cdsData->Last();
        ASSERT_EQ(Text("Explanation"), GLCotePass::CumulativeText());
        Decimal ledgerBalance;
        for (int k = 1; k <= closing.size(); ++k) {
            SCOPED_TRACE(k);
            const Decimal want = closing[k - 1];
            const QString dc = Text(QStringLiteral("ItemDC%1").arg(k).toLatin1().constData());
            const Decimal shown = Amount(QStringLiteral("ItemBalance%1").arg(k));
            EXPECT_EQ(dc, want.IsZero() ? QStringLiteral("P") : want < Decimal() ? QStringLiteral("C") : QStringLiteral("D"));
            if (!want.IsZero()) {
                EXPECT_EQ(dc == QLatin1String("C") ? -shown : shown, want);
            }
            ledgerBalance += want;
        }
        const Decimal balance = Amount(QStringLiteral("Balance"));
        EXPECT_EQ(Text("DC") == QLatin1String("C") ? -balance : balance, ledgerBalance);
    }
}

// Print: "PRTB" with mode "O", 2063 and the layout name; the description,
// the rows, the condition record and the key field in that order. Before
// any load the description holds the three zero counters.
TEST_P(CoteLedgerForm, PrintHandsTheDescriptionRowsAndConditions)
{
    Messages messages;
    ModuleStandIns standIns;
    standIns.Install(*env);
    TFinGLCoteDetailedBForm& f = Form();
    const auto names = [&] {
        QStringList out;
        for (const auto& c : standIns.handed)
            out << c.code + u' ' + c.kind + u' ' + c.name;
        return out;
    };
    const QStringList order{QStringLiteral("41 D COLUMNSNAME"), QStringLiteral("41 D DATA"), QStringLiteral("41 D WHERE"),
                            QStringLiteral("41 R KeyFieldName")};
    f.Print();
    ASSERT_EQ(names(), order);
    ClientDataSet description;
    description.SetData(standIns.handed[0].value.ToBytes());
    EXPECT_EQ(description.FieldCount(), 3);
    EXPECT_EQ(description.FieldByName(QStringLiteral("DebitCount")).AsInteger(), 0);

    standIns.opened.clear();
    standIns.handed.clear();
    LoadLayout(seed::kLeafLayout, 2027, 1, 2027, 3);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    f.Print();
    ASSERT_EQ(standIns.opened.size(), 1);
    EXPECT_EQ(standIns.opened[0].code, QStringLiteral("PRTB"));
    EXPECT_EQ(standIns.opened[0].kind, QStringLiteral("O"));
    EXPECT_EQ(standIns.opened[0].name, QStringLiteral("现金往来"));
    EXPECT_EQ(standIns.opened[0].value.ToInt(), 2063);
    ASSERT_EQ(names(), order);
    description.SetData(standIns.handed[0].value.ToBytes());
    EXPECT_EQ(description.FieldByName(QStringLiteral("DebitCount")).AsInteger(), 3);
    EXPECT_EQ(description.FieldByName(QStringLiteral("CreditCount")).AsInteger(), 1);
    EXPECT_EQ(description.FieldByName(QStringLiteral("ColumnName0")).AsString(), QStringLiteral("现金"));
    ClientDataSet rows;
    rows.SetData(standIns.handed[1].value.ToBytes());
    EXPECT_EQ(rows.RecordCount(), f.cdsData->RecordCount());
    EXPECT_TRUE(rows.FindField(QStringLiteral("ItemCredit4")));
    rows.Last();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Explanation")).AsString(), GLCotePass::CumulativeText());
    ClientDataSet where;
    where.SetData(standIns.handed[2].value.ToBytes());
    EXPECT_EQ(where.FieldByName(QStringLiteral("CoteName")).AsString(), QStringLiteral("现金往来"));
    EXPECT_EQ(where.FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 15);
    EXPECT_EQ(standIns.handed[3].value.ToString(), QStringLiteral("RowID"));

    // The module did not open: nothing is handed.
    standIns.handed.clear();
    env->frame.openModule = [](const QString&, int, const QString&, const QString&, const Variant&) { return 0; };
    f.Print();
    EXPECT_TRUE(standIns.handed.isEmpty());
}

// "查阅凭证" (the button, a double click, the shell's voucher action) opens
// the voucher of a line with "FAVC"; the opening and total rows open
// nothing; the shell's actions follow.
TEST_P(CoteLedgerForm, VoucherDrillDown)
{
    Messages messages;
    ModuleStandIns standIns;
    standIns.Install(*env);
    TFinGLCoteDetailedBForm& f = Form();
    LoadLayout(seed::kLeafLayout, 2027, 1, 2027, 3);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    f.cdsData->First();
    f.UpdateState();
    EXPECT_FALSE(f.btnShowDoc->isEnabled());
    f.btnShowDoc->Click();
    f.ShowVoucher();
    EXPECT_TRUE(standIns.opened.isEmpty());

    ASSERT_TRUE(LocateDoc(14002));
    f.UpdateState();
    ASSERT_TRUE(f.btnShowDoc->isEnabled());
    f.btnShowDoc->Click();
    emit f.grdData->doubleClicked(f.grdData->Model()->index(f.cdsData->RecNo() - 1, 0));
    f.ShowVoucher();
    ASSERT_EQ(standIns.opened.size(), 3);
    for (const auto& c : standIns.opened) {
        EXPECT_EQ(c.code, QStringLiteral("FAVC"));
        EXPECT_EQ(c.kind, QStringLiteral("O"));
        EXPECT_EQ(c.name, QStringLiteral("DocEntry"));
        EXPECT_EQ(c.value.ToInt(), 14002);
    }
    // The shell's actions: the voucher action follows the button; find,
    // sort and attachments are off, the set-up only in design mode.
    env->frame.calls.clear();
    f.UpdateShellActions();
    for (const char* action : {"Action sbKJDoc 1 1", "Action DataFind 0 1", "Action sbSortBy 0 1",
                               "Action sbAccessories 0 1", "Action BillSetup 0 1"})
        EXPECT_TRUE(env->frame.calls.contains(QLatin1String(action))) << action;
    f.cdsData->Last();
    env->frame.calls.clear();
    f.UpdateState();
    EXPECT_FALSE(f.btnShowDoc->isEnabled());
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action sbKJDoc 0 1")));
}

// A batch that fails shows the server's text and leaves an empty list with
// an empty description; the next load shows the ledger again.
TEST_P(CoteLedgerForm, FailedBatchEmptiesTheList)
{
    Messages messages;
    TFinGLCoteDetailedBForm& f = Form();
    LoadLayout(seed::kLeafLayout, 2027, 1, 2027, 3);
    const int rows = f.cdsData->RecordCount();
    ASSERT_GT(rows, 0);
    int batches = 0;
    f.SetBatchRunner(std::make_unique<BookBatch::BatchRunner>(
        [&batches](const QString& text) {
            ++batches;
            QXDllExport::ExecuteBatch(text);
        },
        [&batches] { return batches == 3 ? QStringLiteral("多栏账明细表无法生成") : QString(); }));
    f.LoadData(true);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("error:多栏账明细表无法生成")});
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_EQ(f.cdsColumnsName->FieldCount(), 3);
    EXPECT_EQ(BandsShown().mid(5), QStringLiteral("0000"));
    f.UpdateState();
    EXPECT_FALSE(f.btnShowDoc->isEnabled());

    messages.texts.clear();
    f.SetBatchRunner(std::make_unique<BookBatch::BatchRunner>());
    f.LoadData(true);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(f.cdsData->RecordCount(), rows);
}

class CoteLedgerFormNoRight : public CoteLedgerForm {
protected:
    void SetUp() override
    {
        withRight = false;
        CoteLedgerForm::SetUp();
    }
};

// Without a right on 2063 no layout is offered and nothing loads, also
// with a layout's identifier set by hand.
TEST_P(CoteLedgerFormNoRight, SeesNothing)
{
    Messages messages;
    TFinGLCoteDetailedBForm& f = Form();
    EXPECT_EQ(f.AccessLevel(), 0);
    EXPECT_EQ(f.QueryFrame->cdsCote->RecordCount(), 0);
    LoadLayout(seed::kLeafLayout, 2027, 1, 2027, 3);
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_FALSE(f.btnShowDoc->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// The plug-in library opens the ledger by its module code.
class CoteLedgerPlugin : public ::testing::TestWithParam<Backend> {};

TEST_P(CoteLedgerPlugin, OpensByItsCode)
{
    if (tallytest::SkippedWithoutCluster(GetParam()))
        return;
    tallytest::PluginFixture env(tallytest::ConnectionKind::Local, GetParam(),
                                 {{QStringLiteral("F063"), QStringLiteral("ledgerbooks.dll"),
                                   QStringLiteral("TFinGLCoteDetailedBForm")}});
    const int handle = env.Open(QStringLiteral("F063"));
    ASSERT_GT(handle, 0);
    QWidget* opened = env.Form(handle);
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(opened->metaObject()->className(), "TFinGLCoteDetailedBForm");
    EXPECT_TRUE(env.frame.title.startsWith(QStringLiteral("多栏式明细账"))) << env.frame.title.toStdString();
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return tallytest::BackendText(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, CoteLedgerForm, ::testing::ValuesIn(tallytest::Backends()), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, CoteLedgerFormNoRight, ::testing::ValuesIn(tallytest::Backends()), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, CoteLedgerPlugin, ::testing::ValuesIn(tallytest::Backends()), BackendName);

} // namespace
