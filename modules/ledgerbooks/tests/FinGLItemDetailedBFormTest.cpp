// The check-item detailed ledger and its linked twin offscreen on the item
// seed (tests/ItemLedgerSeed.h: periods 2 and 3 posted and closed, 4
// current): the three views with their groups, columns and running
// balances, hidden detail rows, the detail-object change (a tree type asks
// for the level; cancelling keeps it and still reloads), the condition
// packet that keeps or clears the list, the "总账" targets, the linked
// twin's level panel and its way back, the begin-period guard, pictures.

#include "modules/ledgerbooks/FinGLItemDetailedB_Frm.h"
#include "modules/ledgerbooks/tests/ItemLedgerSeed.h"

#include "client/QXListData_DM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/FinGLItemBalanceLevelForm.h"
#include "modules/glqueryframes/FinGLItemEnterIfDB_Frm.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "modules/bookbase/BookBatch.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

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
using tallytest::PluginFixture;

const QString kPrompt = QStringLiteral("请指定辅助核算项目明细账查询条件后，单击刷新数据按钮！");

class ItemDetailedForm : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        env = std::make_unique<PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        book = std::make_unique<LedgerBook>(env->server.Set(QStringLiteral("demo")));
        book->SeedLedger();
        ledgertest::SeedItems(*book);
        {
            auto admin = env->server.Connect(tallytest::ConnectionKind::Local);
            ASSERT_EQ(env->server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
            ASSERT_EQ(book->PostAndClose(*admin, 3), 4);
        }
        for (int right : {2067, 2066, 2076})
            env->GrantRight(right);
        env->shell->Logout();
        ASSERT_EQ(env->Login(PluginFixture::User, PluginFixture::Password), 0);
        env->shell->ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_DocCur"));
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
        env->frame.openModule = [this](const QString& code, int, const QString& kind, const QString& title,
                                       const Variant& value) {
            opened << QStringLiteral("%1 %2 %3").arg(code, kind, title);
            openedValue = value;
            return 0;
        };
    }
    void TearDown() override
    {
        EXPECT_EQ(messages.texts, expectedMessages);
        form.reset();
        in.reset();
        env.reset();
    }

    template <class TForm = TFinGLItemDetailedBForm>
    TFinGLItemDetailedBForm& Open()
    {
        form.reset(TQXCustomForm::Create<TForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        EXPECT_TRUE(canShow);
        form->resize(1300, 600);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    ClientDataSet& Where() { return *form->Where(); }
    void Set(const char* field, const Variant& value)
    {
        ClientDataSet& w = Where();
        if (w.State() == platform::dsBrowse)
            w.Edit();
        w.FieldByName(QLatin1String(field)).SetValue(value);
        w.Post();
        QApplication::processEvents();
    }
    // Item type and detail object as the user chooses them, the periods of
    // 2026, then a load.
    void Load(const char* itemType, const char* detailType, int from = 2, int to = 3)
    {
        Set("ItemType", QString::fromLatin1(itemType));
        Set("DetailType", QString::fromLatin1(detailType));
        form->QueryFrame->Periods().SetBegin(2026, from);
        form->QueryFrame->Periods().SetEnd(2026, to);
        form->LoadData(true);
        QApplication::processEvents();
    }
    // The record as another book hands it over.
    QString Packet(const std::function<void(ClientDataSet&)>& edit)
    {
        ClientDataSet record;
        record.SetXMLData(Where().XMLData());
        record.Edit();
        edit(record);
        record.Post();
        record.MergeChangeLog();
        return record.XMLData();
    }
    static void SetIn(ClientDataSet& r, const char* field, const Variant& v) { r.FieldByName(QLatin1String(field)).SetValue(v); }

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
    int Rows() const { return form->cdsData->Active() ? form->cdsData->RecordCount() : 0; }
    bool Shown(const char* field) const { return form->Column(QLatin1String(field))->Visible(); }

    // Walks the list as shown: every group starts at its opening (or at 0
    // on its first line), every line's balance is the one before plus its
    // movement, the subtotal closes with the last line's balance, the total
    // comes last. Returns the group keys in order ("key" of the group's
    // first row) and the kinds as a compact text per group.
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
        for (int r = 0; r < Rows(); ++r) {
            const int kind = Kind(r);
            const QString k = keyOf(r);
            if (kind == -10) {
                EXPECT_EQ(r, Rows() - 1) << "the total sorts last";
                EXPECT_EQ(Value(r, "Explanation"), QStringLiteral("合计"));
                open = false;
                continue;
            }
            if (kind == 1 || kind == 2 || (kind == 0 && (!open || k != key))) {
                w.groups << k;
                w.shapes << QString();
                key = k;
                open = true;
                run = kind == 0 ? Decimal() : signedBalance(r);
                if (kind != 0) {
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

    void Render(const QString& name)
    {
        QApplication::processEvents();
        const QString path = QDir::current().filePath(name + u'-' + QString::fromStdString(tallytest::BackendText(GetParam())) +
                                                      QStringLiteral(".png"));
        EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
    }

    periodtest::Messages messages;
    QStringList expectedMessages;
    std::unique_ptr<PluginFixture> env;
    std::unique_ptr<LedgerBook> book;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<TFinGLItemDetailedBForm> form;
    QStringList opened;
    Variant openedValue;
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
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + "/" + c.detail);
        Load(c.item, c.detail);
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
            Render(QStringLiteral("item-detailed-statistic"));
    }
    // A debit line of a credit balance shows the balance without sign, "贷".
    Load("S", "A");
    EXPECT_EQ(WalkList([&](int r) { return ItemAcct(r); }).groups, (QStringList{"S07/2202", "S08/2202"}));
    EXPECT_EQ(Value(0, "Balance") + Value(0, "DC"), QStringLiteral("10000C"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DC")).DisplayText(), QStringLiteral("贷"));
    EXPECT_EQ(form->Band(2)->Caption(), QStringLiteral("供应商"));
    Render(QStringLiteral("item-detailed"));
}

// Hidden detail rows: one group per collecting key (the item with detail
// "A"), opened by DataType 2 and closed by -2; the item columns shown and
// the account columns hidden.
TEST_P(ItemDetailedForm, HiddenDetailRowsGroupByTheCollectingKey)
{
    Open();
    Set("HideDetail", true);
    Load("D", "A");
    const Walk w = WalkList([&](int r) { return Value(r, "ItemCode"); });
    EXPECT_EQ(w.groups, (QStringList{"D11", "D12"}));
    EXPECT_EQ(w.shapes, (QStringList{"OLS", "OLLLS"}));
    for (int r = 0; r < Rows(); ++r)
        EXPECT_TRUE(Kind(r) == 0 || Kind(r) == 2 || Kind(r) == -2 || Kind(r) == -10) << r;
    EXPECT_TRUE(Shown("ItemName"));
    EXPECT_FALSE(Shown("AcctName"));
    EXPECT_FALSE(form->Band(3)->Visible());
}

// A tree type as detail object asks for the level before it reloads;
// cancelling keeps the level and still reloads. A plain type reloads at
// once, without asking.
TEST_P(ItemDetailedForm, ATreeDetailObjectAsksForTheLevelAndCancelKeepsIt)
{
    Open();
    Load("C", "C");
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
    Open();
    Load("S", "A");
    const int rows = Rows();
    ASSERT_GT(rows, 0);
    form->SetModuleParams(QStringLiteral("Q"), QString(), Variant(Packet([](ClientDataSet&) {})));
    EXPECT_EQ(Rows(), rows);
    form->SetModuleParams(QStringLiteral("Q"), QString(), Variant(Packet([](ClientDataSet& r) {
                              SetIn(r, "DetailType", QStringLiteral("S"));
                          })));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(form->GetNoDataHint(), kPrompt);
    EXPECT_FALSE(form->btnShow->isEnabled());

    // "O": two sales offices of one department stay two groups.
    form->SetModuleParams(QStringLiteral("O"), QString(), Variant(Packet([](ClientDataSet& r) {
                              SetIn(r, "ItemType", QStringLiteral("D"));
                              SetIn(r, "DetailType", QStringLiteral("SO"));
                              SetIn(r, "DetailTypeDesc", QStringLiteral("销售办事处"));
                          })));
    const Walk w = WalkList([&](int r) { return Value(r, "StatCode") + u'|' + Value(r, "ItemLevelCode"); });
    EXPECT_EQ(w.groups.size(), 2);
    EXPECT_TRUE(form->picker->isVisible());
    EXPECT_TRUE(form->btnShow->isEnabled());
}

// "总账": the balance table for a detail object other than "A", the
// general ledger for "A", with the conditions of the last load.
TEST_P(ItemDetailedForm, TheLedgerButtonOpensByTheDetailObject)
{
    Open();
    Load("S", "A");
    ASSERT_TRUE(form->btnShow->isEnabled());
    form->btnShowClick();
    Load("D", "D");
    form->btnShowClick();
    EXPECT_EQ(opened, (QStringList{"F066 O O", "F076 O O"}));
    ClientDataSet packet;
    packet.SetXMLData(openedValue.ToString());
    EXPECT_EQ(packet.FieldByName(QStringLiteral("DetailType")).AsString(), QStringLiteral("D"));
    EXPECT_EQ(packet.FieldByName(QStringLiteral("TableCaption")).AsString(), QStringLiteral("部门科目明细账"));

    // A voucher line opens its voucher.
    opened.clear();
    form->cdsData->First();
    while (!form->cdsData->Eof() && form->cdsData->FieldByName(QStringLiteral("DataType")).AsInteger() != 0)
        form->cdsData->Next();
    form->UpdateState();
    ASSERT_TRUE(form->btnShowDoc->isEnabled());
    form->btnShowDocClick();
    EXPECT_EQ(opened, (QStringList{"FAVC O DocEntry"}));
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
    Open<TFinGLItemSDetailedBForm>();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("定制核算项目明细账"));
    EXPECT_FALSE(form->edDetailType->isVisible());
    form->QueryFrame->Periods().SetBegin(2026, 2);
    form->QueryFrame->Periods().SetEnd(2026, 3);
    const auto packet = [this](const char* detail) {
        return Variant(Packet([detail](ClientDataSet& r) {
            SetIn(r, "ItemType", QStringLiteral("C"));
            SetIn(r, "DetailType", QString::fromLatin1(detail));
            SetIn(r, "DetailLevels", 1);
            SetIn(r, "BeginPeriodID", 2);
            SetIn(r, "EndPeriodID", 3);
            SetIn(r, "RefDataType", 2076);
            SetIn(r, "RefMCode", QStringLiteral("F076S"));
        }));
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
    EXPECT_EQ(opened, (QStringList{"F076S O O"}));
    Render(QStringLiteral("item-detailed-linked"));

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
    Open();
    Load("S", "A");
    ASSERT_GT(Rows(), 0);
    ClientDataSet& sys = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
    sys.Edit();
    sys.FieldByName(QStringLiteral("GLStartPeriodID")).SetAsInteger(99);
    sys.Post();
    form->Batches().ClearMemo();
    form->LoadData(true);
    expectedMessages << QStringLiteral("error:开始期间不能小于总账启用期间！");
    EXPECT_TRUE(form->Batches().Memo().isEmpty());
    EXPECT_FALSE(form->QueryBusy);
    EXPECT_FALSE(form->Querying);
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemDetailedForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
