// The check-item detailed ledger and its linked twin offscreen on the item
// seed (tests/ItemLedgerSeed.h: periods 2 and 3 posted and closed, 4
// current): the three views with their groups, columns and running
// balances, hidden detail rows, the detail-object change (a tree type asks
// for the level; cancelling keeps it and still reloads), the condition
// packet that keeps or clears the list, the "总账" targets, the linked
// twin's level panel and its way back, the begin-period guard, pictures.

#include "modules/ledgerbooks/FinGLItemDetailedBForm.h"
#include "modules/bookbase/tests/ItemBookFormCase.h"

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/FinGLItemBalanceLevelForm.h"
#include "modules/glqueryframes/FinGLItemEnterIfDBFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "ledger/BookBatch.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ClusterSkip.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>


namespace {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using tallytest::Backend;

class ItemDetailedForm : public itemtest::ItemBookFormCase<TFinGLItemDetailedBForm> {
protected:
    // 2026-02 and 03 posted and closed, 04 current: the range 02..03 reads
    // the balance table's rows.
    ItemDetailedForm() { closeThrough = 3; }
    void SetUp() override
    {
        ItemBookFormCase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The vouchers' word and number as a saved voucher carries them.
        for (const auto& r : ledger->Db().Rows(QStringLiteral("SELECT DocEntry, NumDesc, DocNum FROM T0210100")))
            ledger->Db().Execute(QStringLiteral("UPDATE T0210100 SET DocSNum = ? WHERE DocEntry = ?"),
                                 {Variant(r[1].ToString().trimmed() + u'-' + r[2].ToString().trimmed()), r[0]});
    }

    void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Item type and detail object as the user chooses them, then a load of
    // 2026-02..03.
    void LoadView(const char* itemType, const char* detailType)
    {
        SetItemType(itemType);
        Set("DetailType", QString::fromLatin1(detailType));
        Settle();
        Load(2026, 2, 2026, 3);
        Settle();
    }
    // The form wide enough for the balance columns, drawn.
    void Picture(const QString& name)
    {
        form->resize(1640, 560);
        Render(name);
        form->resize(1200, 640);
    }
    QString Snapshot(const char* field) { return form->cdsOpenWhere->FieldByName(QLatin1String(field)).AsString(); }

    QString Value(int row, const char* name) const
    {
        const platform::Field* f = form->cdsData->FindField(QLatin1String(name));
        if (!f)
            return QStringLiteral("<none>");
        const Variant v = form->cdsData->ValueAt(row, f->Index());
        if (v.IsEmpty())
            return QString();
        return v.IsNumeric() ? Decimal::FromVariant(v).ToString() : v.ToString().trimmed();
    }
    Decimal Amount(int row, const char* name) const
    {
        const QString v = Value(row, name);
        return v.isEmpty() ? Decimal() : Decimal::FromString(v).value_or(Decimal());
    }
    int Kind(int row) const { return Value(row, "DataType").toInt(); }
    int RowCount() const { return form->cdsData->Active() ? form->cdsData->RecordCount() : 0; }
    bool Shown(const char* field) const { return form->Column(QLatin1String(field))->Visible(); }

    // Walks the list as shown: every group starts at its opening (or at 0
    // on its first line), every line's balance is the one before plus its
    // movement, the subtotal closes with the last line's balance, the total
    // comes last. Gives the group keys in order (keyOf of the group's first
    // row) and each group's rows as letters (O opening, L line, S subtotal).
    struct Walk {
        QStringList groups;
        QStringList shapes;
    };
    Walk WalkList(const std::function<QString(int row)>& keyOf)
    {
        Walk w;
        Decimal run;
        QString key;
        bool open = false;
        const auto signedBalance = [this](int row) {
            const Decimal b = Amount(row, "Balance");
            return Value(row, "DC") == u"C" ? Decimal() - b : b;
        };
        for (int r = 0; r < RowCount(); ++r) {
            const int kind = Kind(r);
            const QString k = keyOf(r);
            if (kind == -10) {
                EXPECT_EQ(r, RowCount() - 1) << "the total sorts last";
                EXPECT_EQ(Value(r, "Explanation"), QStringLiteral("合计"));
                open = false;
                continue;
            }
            if (kind > 0 || (kind == 0 && (!open || k != key))) {
                w.groups << k;
                w.shapes << QString();
                key = k;
                open = true;
                run = kind == 0 ? Decimal() : signedBalance(r);
                if (kind > 0) {
                    EXPECT_EQ(Value(r, "Explanation"), QStringLiteral("期初余额")) << r;
                    w.shapes.last() += u'O';
                    continue;
                }
            }
            EXPECT_EQ(k, key) << "row " << r << " belongs to the group above";
            if (kind == 0) {
                run = run + Amount(r, "Debit") - Amount(r, "Credit");
                EXPECT_EQ(signedBalance(r).ToString(), run.ToString()) << "running balance of row " << r;
                w.shapes.last() += u'L';
            } else {
                EXPECT_EQ(Value(r, "Explanation"), QStringLiteral("小计")) << r;
                EXPECT_EQ(signedBalance(r).ToString(), run.ToString()) << "subtotal of row " << r;
                w.shapes.last() += u'S';
                open = false;
            }
        }
        return w;
    }
    QString ItemAcct(int r) const { return Value(r, "ItemCode") + u'/' + Value(r, "AcctCode"); }
    QString StatItem(int r) const { return Value(r, "StatCode") + u'|' + Value(r, "ItemCode"); }
    QStringList Opened() const
    {
        QStringList out;
        for (const auto& call : modules.opened)
            out << call.code + u' ' + call.kind + u' ' + call.name;
        return out;
    }
};

// The three views over departments, in 2026-02..03: D11 on 1001 (opening
// 1 000, +120), D12 on 11220101 (opening 300, +500, −120) and on 11220102
// (+300). By account (detail "A") the item comes first, with the detail
// object equal to the item type the account comes first, and in the
// statistic view (customers by department) the accounts are summed away.
TEST_P(ItemDetailedForm, TheThreeViewsGroupTheirRowsAndLayTheirColumns)
{
    struct Case {
        const char* item;
        const char* detail;
        const char* title;
        QStringList groups;
        QStringList shapes;
        const char* shown;   // StatName AcctName ItemName
        bool itemBeforeAccount;
    };
    const Case cases[] = {
        {"D", "A", "部门明细账", {"D11/1001", "D12/11220101", "D12/11220102"}, {"OLS", "OLLS", "LS"}, "011", true},
        {"D", "D", "部门科目明细账", {"D11/1001", "D12/11220101", "D12/11220102"}, {"OLS", "OLLS", "LS"}, "011", false},
        {"C", "D", "部门客户明细账", {"C20|D12", "C21|D12"}, {"OLLS", "LS"}, "101", false},
    };
    Form();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + "/" + c.detail);
        LoadView(c.item, c.detail);
        const bool statistic = QLatin1String(c.detail) == u"D" && QLatin1String(c.item) == u"C";
        const Walk w = WalkList([&](int r) {
            return statistic ? Value(r, "StatCode") + u'|' + Value(r, "ItemCode") : ItemAcct(r);
        });
        EXPECT_EQ(w.groups, c.groups);
        EXPECT_EQ(w.shapes, c.shapes);
        EXPECT_EQ(form->GetTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(QString(QChar(Shown("StatName") ? '1' : '0')) + (Shown("AcctName") ? '1' : '0') +
                      (Shown("ItemName") ? '1' : '0'),
                  QLatin1String(c.shown));
        EXPECT_EQ(form->Band(4)->Index() < form->Band(3)->Index(), c.itemBeforeAccount);
        EXPECT_EQ(form->picker->isVisible(), statistic);
        EXPECT_EQ(form->Band(4)->Caption(), QStringLiteral("部门"));
        if (statistic)
            Picture(QStringLiteral("item-detailed-statistic"));
    }
    // A debit line of a credit balance shows the balance without sign, "贷".
    LoadView("S", "A");
    EXPECT_EQ(WalkList([&](int r) { return ItemAcct(r); }).groups, (QStringList{"S07/2202", "S08/2202"}));
    EXPECT_EQ(Value(0, "Balance") + Value(0, "DC"), QStringLiteral("10000C"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DC")).DisplayText(), QStringLiteral("贷"));
    EXPECT_EQ(form->Band(2)->Caption(), QStringLiteral("供应商"));
    Picture(QStringLiteral("item-detailed"));
}

// Hidden detail rows: one group per collecting key (the item with detail
// "A"), opened by DataType 2 and closed by -2; the item columns shown and
// the account columns hidden.
TEST_P(ItemDetailedForm, HiddenDetailRowsGroupByTheCollectingKey)
{
    Form();
    Set("HideDetail", true);
    LoadView("D", "A");
    const Walk w = WalkList([&](int r) { return Value(r, "ItemCode"); });
    EXPECT_EQ(w.groups, (QStringList{"D11", "D12"}));
    EXPECT_EQ(w.shapes, (QStringList{"OLS", "OLLLS"}));
    for (int r = 0; r < RowCount(); ++r)
        EXPECT_TRUE(Kind(r) == 0 || Kind(r) == 2 || Kind(r) == -2 || Kind(r) == -10) << r;
    EXPECT_TRUE(Shown("ItemName"));
    EXPECT_FALSE(Shown("AcctName"));
    EXPECT_FALSE(form->Band(3)->Visible());
    Picture(QStringLiteral("item-detailed-hidden"));
}

// The picker's value filters the statistic view: a typed department
// reloads with its code in the condition (D12 has both customers' lines,
// D11 none in 2026-02..03); "全部" comes back with the detail object's change.
TEST_P(ItemDetailedForm, ThePickersValueFiltersTheStatisticView)
{
    Form();
    LoadView("C", "D");
    const auto type = [this](const char* text) {
        Variant value(QString::fromUtf8(text));
        QString message;
        bool error = false;
        form->picker->edItemCodePropertiesValidate(value, message, error);
        EXPECT_FALSE(error) << message.toStdString();
        Settle();
    };
    type("D12");
    EXPECT_EQ(Snapshot("DetailCode"), QStringLiteral("D12"));
    EXPECT_EQ(Snapshot("DetailDesc"), QStringLiteral("销售部"));
    EXPECT_EQ(WalkList([&](int r) { return StatItem(r); }).groups, (QStringList{"C20|D12", "C21|D12"}));
    type("D11");
    EXPECT_EQ(Snapshot("DetailCode"), QStringLiteral("D11"));
    EXPECT_EQ(RowCount(), 0);
}

// The amount columns follow the currency and the quantity box: a foreign
// currency shows its columns with the base amounts split under "本位币";
// quantities split them under "金额"; neither puts both into "发生".
TEST_P(ItemDetailedForm, CurrencyAndQuantitiesPlaceTheAmountColumns)
{
    Form();
    const auto placed = [this] {
        return QStringLiteral("%1 %2 %3|%4").arg(Captions({"Debit", "Credit", "Balance"}))
            .arg(Col("Debit")->Band() == form->Band(6) && Col("Credit")->Band() == form->Band(7) ? "split" : "one")
            .arg(form->Band(8)->Visible() ? "8" : "67")
            .arg(Visible({"DebitFC", "CreditFC", "BalanceFC", "UMName", "Price", "DebitQty", "CreditQty", "BalanceQty"}));
    };
    EXPECT_EQ(placed(), QStringLiteral("借方|贷方|金额 one 8|00000000"));
    Set("CurrCode", QStringLiteral("USD"));
    LoadView("D", "A");
    EXPECT_EQ(placed(), QStringLiteral("本位币|本位币|本位币 split 67|11100000"));
    form->ckShowQty->click();
    EXPECT_EQ(placed(), QStringLiteral("本位币|本位币|本位币 split 67|11111111"));
    Set("CurrCode", QStringLiteral("ALLCUR"));
    Load(2026, 2, 2026, 3);
    EXPECT_EQ(placed(), QStringLiteral("金额|金额|金额 split 67|00011111"));
    form->ckShowQty->click();
    EXPECT_EQ(placed(), QStringLiteral("借方|贷方|金额 one 8|00000000"));
}

// A tree type as detail object asks for the level before it reloads;
// cancelling keeps the level and still reloads. A plain type reloads at
// once, without asking.
TEST_P(ItemDetailedForm, ATreeDetailObjectAsksForTheLevelAndCancelKeepsIt)
{
    Form();
    LoadView("C", "C");
    Set("DetailLevels", 2);
    const QString before = form->Batches().Memo();
    {
        tallytest::ModalSteps steps{{QStringLiteral("FinGLItemBalanceLevelForm"), [](QDialog& d) {
                                         static_cast<TFinGLItemBalanceLevelForm&>(d).btnCancelClick();
                                     }}};
        form->edDetailType->SetEditValue(Variant(QStringLiteral("SYS:CQ")));
        for (int i = 0; i < 50 && form->cdsOpenWhere->FieldByName(QStringLiteral("DetailType")).AsString() != u"SYS:CQ"; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Where().FieldByName(QStringLiteral("DetailLevels")).AsInteger(), 2);
    EXPECT_EQ(form->cdsOpenWhere->FieldByName(QStringLiteral("DetailType")).AsString(), QStringLiteral("SYS:CQ"));
    EXPECT_EQ(form->cdsOpenWhere->FieldByName(QStringLiteral("DetailDesc")).AsString(), QStringLiteral("全部"));
    EXPECT_TRUE(form->picker->isVisible());
    EXPECT_TRUE(form->btnDetailLevels->isVisible());
    EXPECT_EQ(form->GetTitle(), QStringLiteral("客户城市与区域客户明细账"));
    Picture(QStringLiteral("item-detailed-levels"));

    // Departments: no level, a reload at once.
    form->edDetailType->SetEditValue(Variant(QStringLiteral("D")));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(form->cdsOpenWhere->FieldByName(QStringLiteral("DetailType")).AsString(), QStringLiteral("D"));
    EXPECT_FALSE(form->btnDetailLevels->isVisible());
    EXPECT_NE(form->Batches().Memo(), before);
}

// Conditions handed over in a mode other than "O": the same item type and
// detail object keep the list shown; another detail object clears it and
// shows the prompt. Mode "O" runs the query at once.
TEST_P(ItemDetailedForm, APacketKeepsOrClearsTheListByItemTypeAndDetailObject)
{
    Form();
    LoadView("S", "A");
    const int rows = RowCount();
    ASSERT_GT(rows, 0);
    form->SetModuleParams(QStringLiteral("Q"), QString(), Variant(Packet()));
    EXPECT_EQ(RowCount(), rows);
    form->SetModuleParams(QStringLiteral("Q"), QString(), Variant(Packet({{"DetailType", QStringLiteral("S")}})));
    EXPECT_EQ(RowCount(), 0);
    // The prompt names the title of the moment (the last query's).
    EXPECT_EQ(form->GetNoDataHint(), QStringLiteral("请指定供应商明细账查询条件后，单击刷新数据按钮！"));
    EXPECT_FALSE(form->btnShow->isEnabled());

    // "O": two sales offices of one department stay two groups.
    form->SetModuleParams(QStringLiteral("O"), QString(), Variant(Packet({{"ItemType", QStringLiteral("D")},
                                                                    {"DetailType", QStringLiteral("SO")},
                                                                    {"DetailTypeDesc", QStringLiteral("销售办事处")}})));
    const Walk w = WalkList([&](int r) { return Value(r, "StatCode") + u'|' + Value(r, "ItemLevelCode"); });
    EXPECT_EQ(w.groups.size(), 2);
    EXPECT_TRUE(form->picker->isVisible());
    EXPECT_TRUE(form->btnShow->isEnabled());
}

// "总账": the balance table for a detail object other than "A", the
// general ledger for "A", with the conditions of the last load.
TEST_P(ItemDetailedForm, TheLedgerButtonOpensByTheDetailObject)
{
    Form();
    LoadView("S", "A");
    ASSERT_TRUE(form->btnShow->isEnabled());
    form->btnShowClick();
    LoadView("D", "D");
    form->btnShowClick();
    EXPECT_EQ(Opened(), (QStringList{"F066 O O", "F076 O O"}));
    const auto packet = ReadPacket(modules.opened.last().value);
    EXPECT_EQ(packet->FieldByName(QStringLiteral("DetailType")).AsString(), QStringLiteral("D"));
    EXPECT_EQ(packet->FieldByName(QStringLiteral("TableCaption")).AsString(), QStringLiteral("部门科目明细账"));

    // A voucher line opens its voucher.
    modules.opened.clear();
    form->cdsData->First();
    while (!form->cdsData->Eof() && form->cdsData->FieldByName(QStringLiteral("DataType")).AsInteger() != 0)
        form->cdsData->Next();
    form->UpdateState();
    ASSERT_TRUE(form->btnShowDoc->isEnabled());
    form->btnShowDocClick();
    EXPECT_EQ(Opened(), (QStringList{"FAVC O DocEntry"}));
    form->cdsData->First();
    form->UpdateState();
    EXPECT_FALSE(form->btnShowDoc->isEnabled()) << "an opening row has no voucher";
}

// The linked twin: the detail object comes with the packet (no chooser),
// its label shows the type beside the picker, a tree type shows the level
// panel, whose edits change only the condition; "总账" goes back to the
// caller by RefMCode, enabled by the caller's right from RefDataType.
TEST_P(ItemDetailedForm, TheLinkedTwinTakesItsDetailObjectAndGoesBackToItsCaller)
{
    Form<TFinGLItemSDetailedBForm>();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("定制核算项目明细账"));
    EXPECT_FALSE(form->edDetailType->isVisible());
    form->QueryFrame->Periods().SetBegin(2026, 2);
    form->QueryFrame->Periods().SetEnd(2026, 3);
    const auto packet = [this](const char* detail) {
        return Variant(Packet({{"ItemType", QStringLiteral("C")},
                               {"DetailType", QString::fromLatin1(detail)},
                               {"DetailLevels", 1},
                               {"BeginPeriodID", 2},
                               {"EndPeriodID", 3},
                               {"RefDataType", 2076},
                               {"RefMCode", QStringLiteral("F076S")}}));
    };
    form->SetModuleParams(QStringLiteral("O"), QString(), packet("D"));
    QApplication::processEvents();
    EXPECT_EQ(WalkList([&](int r) { return Value(r, "StatCode") + u'|' + Value(r, "ItemCode"); }).groups,
              (QStringList{"C20|D12", "C21|D12"}));
    EXPECT_TRUE(form->picker->isVisible());
    EXPECT_TRUE(form->Label12->isVisible());
    EXPECT_EQ(form->Label12->text(), QStringLiteral("部门"));
    EXPECT_FALSE(form->plDetailLevels->isVisible());
    EXPECT_EQ(form->ckHideDetail->text(), QStringLiteral("隐藏明细项"));
    EXPECT_EQ(form->btnShowDoc->Caption(), QStringLiteral("查阅凭证"));
    ASSERT_TRUE(form->btnShow->isEnabled()) << "the right on 2076 from RefDataType";
    form->btnShowClick();
    EXPECT_EQ(Opened(), (QStringList{"F076S O O"}));
    Picture(QStringLiteral("item-detailed-linked"));

    // A tree type: the level panel, whose edits change only the condition.
    form->SetModuleParams(QStringLiteral("O"), QString(), packet("SYS:CQ"));
    QApplication::processEvents();
    EXPECT_TRUE(form->plDetailLevels->isVisible());
    EXPECT_EQ(form->Label12->text(), QStringLiteral("客户城市与区域"));
    EXPECT_EQ(form->edDetailLevels->DisplayText(), QStringLiteral("1"));
    const QString memo = form->Batches().Memo();
    form->sbDetailLevels->setValue(3);
    EXPECT_EQ(Where().FieldByName(QStringLiteral("DetailLevels")).AsInteger(), 3);
    form->sbDetailLevels->setValue(0);
    EXPECT_TRUE(Where().FieldByName(QStringLiteral("DetailLevels")).IsNull());
    EXPECT_EQ(form->edDetailLevels->DisplayText(), QStringLiteral("最低级"));
    EXPECT_EQ(form->Batches().Memo(), memo) << "a level edit does not reload";
}

// A begin period before the GL start period stops the query before any
// batch: the message, the flags cleared. (The frame floors the begin at the
// start period when that period exists; a start period the period table
// lacks leaves the guard to the book.)
TEST_P(ItemDetailedForm, ABeginPeriodBeforeTheGLStartRunsNothing)
{
    Form();
    LoadView("S", "A");
    ASSERT_GT(RowCount(), 0);
    ClientDataSet& sys = *QXDllExport::SysInitInfoData;
    sys.Edit();
    sys.FieldByName(QStringLiteral("GLStartPeriodID")).SetAsInteger(99);
    sys.Post();
    form->Batches().ClearMemo();
    form->LoadData(true);
    EXPECT_EQ(messages.texts, (QStringList{"error:开始期间不能小于总账启用期间！"}));
    EXPECT_TRUE(form->Batches().Memo().isEmpty());
    EXPECT_FALSE(form->QueryBusy);
    EXPECT_FALSE(form->Querying);
}

// "包含未登帐凭证" reloads at once: 2026-05 is still open, so its voucher
// (S08 debit 700) counts only while the box is ticked.
TEST_P(ItemDetailedForm, TheUnpostedBoxReloadsWithOrWithoutTheOpenVouchers)
{
    Form();
    LoadView("S", "A");
    Load(2026, 2, 2026, 5);
    Settle();
    const auto s08Lines = [this] {
        QStringList out;
        for (int r = 0; r < RowCount(); ++r)
            if (Kind(r) == 0 && Value(r, "ItemCode") == u"S08")
                out << Value(r, "PeriodID") + u':' + Value(r, "Debit");
        return out;
    };
    EXPECT_EQ(s08Lines(), (QStringList{"2:400", "5:700"}));
    form->ckDueTag->click();
    Settle();
    EXPECT_EQ(Snapshot("DueTag"), QStringLiteral("False"));
    EXPECT_EQ(s08Lines(), (QStringList{"2:400"}));
    WalkList([&](int r) { return ItemAcct(r); });
}

// Rights: without a right on the ledger itself the list stays empty;
// without one on the general ledger and on the balance table "总账" stays
// off.
class ItemDetailedRights : public ItemDetailedForm {};

TEST_P(ItemDetailedRights, TheLedgersOwnRightGivesTheRowsTheOthersGiveTheLedgerButton)
{
    struct Case {
        QList<int> rights;
        bool rows;
        bool ledgerButton;
    };
    for (const Case& c : {Case{{2066, 2076}, false, false}, Case{{2067}, true, false}, Case{{2067, 2076}, true, true}}) {
        SCOPED_TRACE(QString::number(c.rights.size()).toStdString());
        TearDown();
        rights = c.rights;
        SetUp();
        Form();
        LoadView("S", "A");
        EXPECT_EQ(RowCount() > 0, c.rows);
        EXPECT_EQ(form->btnShow->isEnabled(), c.ledgerButton);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemDetailedRights, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

// ---- the plug-in library

class ItemDetailedPlugin : public ::testing::TestWithParam<Backend> {};

// Both twins open by their module codes from bin/Lib/ledgerbooks.so,
// prepared with their titles.
TEST_P(ItemDetailedPlugin, OpensBothTwinsByTheirCodes)
{
    if (tallytest::SkippedWithoutCluster(GetParam()))
        return;
    const QList<tallytest::ModuleRow> books = {
        {QStringLiteral("F067"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLItemDetailedBForm")},
        {QStringLiteral("F067S"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLItemSDetailedBForm")},
    };
    tallytest::PluginFixture env(tallytest::ConnectionKind::Local, GetParam(), books);
    struct Book {
        const char* code;
        const char* className;
        const char* title;
    };
    for (const Book& b : {Book{"F067", "TFinGLItemDetailedBForm", "辅助核算项目明细账"},
                          Book{"F067S", "TFinGLItemSDetailedBForm", "定制核算项目明细账"}}) {
        SCOPED_TRACE(b.code);
        env.frame.title.clear();
        const int handle = env.Open(QLatin1String(b.code));
        ASSERT_GT(handle, 0);
        QWidget* opened = env.Form(handle);
        ASSERT_NE(opened, nullptr);
        EXPECT_STREQ(opened->metaObject()->className(), b.className);
        EXPECT_TRUE(env.frame.title.startsWith(QString::fromUtf8(b.title))) << env.frame.title.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemDetailedPlugin, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

INSTANTIATE_TEST_SUITE_P(Backends, ItemDetailedForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
