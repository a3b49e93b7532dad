// The three check-item books opening each other the way the shell runs
// them: every module is opened by its code from its plug-in library
// (bin/Lib/balancegrids.so for F076/F076S, bin/Lib/ledgerbooks.so for
// F066/F066S and F067/F067S), and every OpenModule a form makes goes to
// the plug-in fixture's Open, which creates the target in its library and
// hands it the packet (CreateModuleForm: PrepareModule, SetModuleParams).
// On the check-item seed (nothing posted, the GL at 2026-02, unposted
// vouchers counted) over 2026-02..03:
// - the linked chain F076S → F067S → F076S (statistic view, departments
//   with their customers);
// - the own chains F066 → F067 → F066 (detail "A") and F076 → F067 → F076.
// Each form is drawn once with rows into the working folder.

#include "modules/balancegrids/FinGLItemBalanceBForm.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/tests/ItemBookFormCase.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/glqueryframes/FinGLItemEnterIfDBFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

// The object type of a module outside the books that opens the linked twins.
constexpr int kCaller = 3001;

const QList<tallytest::ModuleRow> kBooks = {
    {QStringLiteral("F066"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLItemBForm")},
    {QStringLiteral("F066S"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLItemSBForm")},
    {QStringLiteral("F067"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLItemDetailedBForm")},
    {QStringLiteral("F067S"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLItemSDetailedBForm")},
    {QStringLiteral("F076"), QStringLiteral("balancegrids.dll"), QStringLiteral("TFinGLItemBalanceBForm")},
    {QStringLiteral("F076S"), QStringLiteral("balancegrids.dll"), QStringLiteral("TFinGLItemSBalanceBForm")},
};

class ItemBookChain : public itemtest::ItemBookFormCase<TGLItemBookForm> {
protected:
    ItemBookChain() { rights = {2066, 2067, 2076, kCaller}; }

    void SetUp() override
    {
        ItemBookFormCase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->AddModules(kBooks);
        // The accounts' check items as their voucher lines carry them: the
        // query frames offer (and keep from a packet) only the accounts of
        // the chosen item type.
        for (const auto& [acct, format] : {std::pair{1001, "[D:Y;E:Y]"}, std::pair{100201, "[PJ:Y]"},
                                           std::pair{11220101, "[C:Y;D:Y;SO:Y]"}, std::pair{11220102, "[C:Y;D:Y;SO:Y]"},
                                           std::pair{2202, "[S:Y;PJ:Y]"}})
            ledger->Db().Execute(QStringLiteral("UPDATE T0102010 SET ACItemFormat = ? WHERE AcctID = ?"),
                                 {Variant(QLatin1String(format)), Variant(acct)});
        env->shell->ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
        // The shell: the module opens in its plug-in library with the
        // packet; the call is recorded.
        env->frame.openModule = [this](const QString& code, int parent, const QString& kind, const QString& name,
                                       const Variant& value) {
            calls.append({code, kind, name, value, parent});
            const int handle = env->Open(code, parent, kind, name, value);
            handles << handle;
            return handle == 0 ? -1 : handle;
        };
        env->frame.setFormParams = [this](int handle, const QString& kind, const QString& name, const Variant& value) {
            env->PluginOf(handle).SetFormParams(handle, kind, name, value);
        };
    }

    // The form of a handle as the plug-in made it: the library's copy of the
    // class, the same code as the test program's.
    template <class T>
    T* FormOf(int handle, const char* className)
    {
        QWidget* widget = handle > 0 ? env->Form(handle) : nullptr;
        EXPECT_NE(widget, nullptr) << className;
        if (!widget)
            return nullptr;
        EXPECT_STREQ(widget->metaObject()->className(), className);
        if (QByteArray(widget->metaObject()->className()) != className)
            return nullptr;
        widget->resize(1500, 620);
        widget->show();
        QApplication::processEvents();
        return static_cast<T*>(widget);
    }

    // The detailed ledger's item picker, found by its name: the ledger-book
    // plug-in's forms are read through the check-item base (each plug-in
    // carries its own copy of the frames' meta-objects, so no qobject_cast).
    static TFinGLItemEnterIfDBFrame& Picker(TGLItemBookForm& detailed)
    {
        auto* picker = detailed.findChild<QWidget*>(QStringLiteral("FinGLItemEnterIfDBFrame"));
        EXPECT_NE(picker, nullptr);
        return *static_cast<TFinGLItemEnterIfDBFrame*>(picker);
    }

    // An own book as the navigator opens it (no mode), with an item type,
    // a detail object (when the book has one) and the range 2026-02..03,
    // loaded as "刷新数据" does.
    template <class T>
    T* OpenOwn(const char* code, const char* className, const char* itemType, const char* detailType)
    {
        T* form = FormOf<T>(env->Open(QLatin1String(code), 0, QString()), className);
        if (!form)
            return nullptr;
        SetField(*form, "ItemType", Variant(QLatin1String(itemType)));
        if (detailType)
            SetField(*form, "DetailType", Variant(QLatin1String(detailType)));
        Settle();
        form->QueryFrame->Periods().SetBegin(2026, 2);
        form->QueryFrame->Periods().SetEnd(2026, 3);
        form->LoadData(true);
        Settle();
        return form;
    }

    static void SetField(TGLItemBookForm& form, const char* field, const Variant& value)
    {
        ClientDataSet& w = *form.QueryFrame->cdsWhere;
        if (w.State() != platform::dsEdit && w.State() != platform::dsInsert)
            w.Edit();
        w.FieldByName(QLatin1String(field)).SetValue(value);
        w.Post();
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // The last OpenModule: "code kind name", its handle and its packet.
    QString LastCall() const
    {
        return calls.isEmpty() ? QString() : calls.last().code + u' ' + calls.last().kind + u' ' + calls.last().name;
    }
    std::unique_ptr<ClientDataSet> LastPacket() const { return ReadPacket(calls.last().value); }

    static QString Text(const ClientDataSet& ds, const char* field)
    {
        const platform::Field* f = ds.FindField(QLatin1String(field));
        if (!f)
            return QStringLiteral("<none>");
        const Variant v = f->Value();
        if (v.IsEmpty())
            return QString();
        return v.IsNumeric() ? Decimal::FromVariant(v).ToString() : v.ToString().trimmed();
    }
    static Decimal Amount(const ClientDataSet& ds, const char* field)
    {
        const Variant v = ds.FieldByName(QLatin1String(field)).Value();
        return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v);
    }
    // The list as one text per row of the fields' values joined by '/'.
    static QStringList RowsOf(ClientDataSet& ds, std::initializer_list<const char*> fields)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList row;
            for (const char* f : fields)
                row << Text(ds, f);
            out << row.join(u'/');
        }
        ds.First();
        return out;
    }
    // Focuses the first row whose fields have the texts.
    static bool Focus(ClientDataSet& ds, std::initializer_list<std::pair<const char*, const char*>> match)
    {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            bool all = true;
            for (const auto& [field, text] : match)
                all = all && Text(ds, field) == QString::fromUtf8(text);
            if (all)
                return true;
        }
        return false;
    }

    // The detailed ledger's voucher lines (DataType 0) as
    // "doc/stat/item/account/debit/credit/DC/balance", and the sums of
    // their movements.
    struct Lines {
        QStringList rows;
        Decimal debit, credit;
        QString lastBalance;   // "DC balance" of the last line
        QString subtotal;      // "DC balance" of the (single) subtotal
    };
    static Lines LinesOf(ClientDataSet& ds)
    {
        Lines out;
        int subtotals = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int kind = ds.FieldByName(QStringLiteral("DataType")).AsInteger();
            const QString balance = Text(ds, "DC") + u' ' + Text(ds, "Balance");
            if (kind == 0) {
                out.rows << QStringList{Text(ds, "DocEntry"), Text(ds, "StatCode"), Text(ds, "ItemCode"),
                                        Text(ds, "AcctCode"), Text(ds, "Debit"), Text(ds, "Credit"), balance}
                                .join(u'/');
                out.debit = out.debit + Amount(ds, "Debit");
                out.credit = out.credit + Amount(ds, "Credit");
                out.lastBalance = balance;
            } else if (Text(ds, "Explanation") == u"小计") {
                out.subtotal = balance;
                ++subtotals;
            }
        }
        EXPECT_EQ(subtotals, 1) << "one group";
        ds.First();
        return out;
    }

    void Picture(QWidget* form, const QString& name)
    {
        Settle();
        const QString path = QDir::current().filePath(
            name + u'-' + QString::fromStdString(tallytest::BackendText(GetParam())) + QStringLiteral(".png"));
        EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
    }

    QList<itemtest::ModuleRecorder::Call> calls;
    QList<int> handles;
};

INSTANTIATE_TEST_SUITE_P(Backends, ItemBookChain, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

// A caller outside the books opens F076S with mode "O" and its conditions
// (departments with their customers, RefDataType the detailed ledger's
// object type). The row D12/C20 (opening 300, +500, −120) opens F067S with
// the object types swapped and RefMCode "F076S"; its lines are those of
// D12 and C20 and run to the row's closing balance; its "总账" opens F076S
// again with its own conditions, which shows the row as before.
TEST_P(ItemBookChain, LinkedTableToDetailedLedgerAndBack)
{
    // The caller's condition record: a linked table's record as the user
    // set it, then handed over as a packet.
    auto* blank = FormOf<TFinGLItemSBalanceBForm>(env->Open(QStringLiteral("F076S"), 0, QString()),
                                                  "TFinGLItemSBalanceBForm");
    ASSERT_NE(blank, nullptr);
    SetField(*blank, "ItemType", Variant(QStringLiteral("D")));
    SetField(*blank, "DetailType", Variant(QStringLiteral("C")));
    Settle();
    ClientDataSet copy;
    copy.SetData(blank->QueryFrame->cdsWhere->Data());
    copy.Edit();
    copy.FieldByName(QStringLiteral("DataType")).SetAsInteger(kCaller);
    copy.FieldByName(QStringLiteral("RefDataType")).SetAsInteger(2067);
    copy.FieldByName(QStringLiteral("BeginPeriodID")).SetAsInteger(2);
    copy.FieldByName(QStringLiteral("EndPeriodID")).SetAsInteger(3);
    copy.Post();
    copy.MergeChangeLog();

    auto* table = FormOf<TFinGLItemSBalanceBForm>(
        env->Open(QStringLiteral("F076S"), 0, QStringLiteral("O"), QStringLiteral("O"), Variant(copy.XMLData())),
        "TFinGLItemSBalanceBForm");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->DrillRight, 1);
    const std::initializer_list<const char*> fields = {"DataType", "StatCode", "ItemCode", "InitBalance", "Debit",
                                                       "Credit",   "DC",       "Balance"};
    const QStringList before = RowsOf(*table->cdsData, fields);
    EXPECT_TEXT(before, (QStringList{"0/D12/C20/300/500/120/D/680", "0/D12/C21//300//D/300",
                                     "-10/合计//300/800/120/D/980"}));
    Picture(table, QStringLiteral("chain-F076S"));

    ASSERT_TRUE(Focus(*table->cdsData, {{"StatCode", "D12"}, {"ItemCode", "C20"}}));
    table->UpdateState();
    ASSERT_TRUE(table->btnShow->isEnabled());
    table->btnShow->Click();
    ASSERT_EQ(LastCall(), QStringLiteral("F067S O O"));
    EXPECT_EQ(calls.last().parent, table->Handle());
    {
        auto packet = LastPacket();
        EXPECT_EQ(Text(*packet, "DataType"), QStringLiteral("2067"));
        EXPECT_EQ(Text(*packet, "RefDataType"), QString::number(kCaller));
        EXPECT_EQ(Text(*packet, "RefMCode"), QStringLiteral("F076S"));
        EXPECT_EQ(Text(*packet, "ItemCode"), QStringLiteral("D12"));
        EXPECT_EQ(Text(*packet, "DetailCode"), QStringLiteral("C20"));
    }
    auto* detailed = FormOf<TGLItemBookForm>(handles.last(), "TFinGLItemSDetailedBForm");
    ASSERT_NE(detailed, nullptr);
    const Lines lines = LinesOf(*detailed->cdsData);
    EXPECT_TEXT(lines.rows, (QStringList{"2601/D12/C20/11220101/500//D 800", "3603/D12/C20/11220101//120/D 680"}));
    EXPECT_EQ(lines.lastBalance, QStringLiteral("D 680"));
    EXPECT_EQ(lines.subtotal, QStringLiteral("D 680"));
    // The picker shows the customer the lines are of.
    EXPECT_EQ(Picker(*detailed).edItemCode->DisplayText(), QStringLiteral("甲客户"));
    Picture(detailed, QStringLiteral("chain-F067S"));

    // "总账" goes back to the caller's own module with the ledger's conditions.
    detailed->UpdateState();
    ASSERT_TRUE(detailed->btnShow->isEnabled());
    detailed->btnShow->Click();
    ASSERT_EQ(LastCall(), QStringLiteral("F076S O O"));
    EXPECT_EQ(Text(*LastPacket(), "RefMCode"), QStringLiteral("F076S"));
    auto* back = FormOf<TFinGLItemSBalanceBForm>(handles.last(), "TFinGLItemSBalanceBForm");
    ASSERT_NE(back, nullptr);
    // The ledger's conditions carry the row's department and customer: the
    // row as before, and a total of it.
    EXPECT_TEXT(RowsOf(*back->cdsData, fields), (QStringList{before[0], "-10/合计//300/500/120/D/680"}));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts;
}

// F066 → F067 → F066: the period row of D12 in 2026-03 (+300 on 11220102,
// −120 on 11220101) opens the detailed ledger of D12 and that period, whose
// lines add up to the row's movement; its "总账" (detail object "A") opens
// the general ledger with that item and period, whose period row is the same.
TEST_P(ItemBookChain, LedgerToDetailedLedgerAndBack)
{
    auto* gl = OpenOwn<TGLItemBookForm>("F066", "TFinGLItemBForm", "D", nullptr);
    ASSERT_NE(gl, nullptr);
    const std::initializer_list<const char*> fields = {"ItemCode", "PeriodID", "DataType", "Debit",
                                                       "Credit",   "DC",       "Balance"};
    ASSERT_TRUE(Focus(*gl->cdsData, {{"ItemCode", "D12"}, {"PeriodID", "3"}, {"DataType", "2"}}))
        << RowsOf(*gl->cdsData, fields);
    const Decimal debit = Amount(*gl->cdsData, "Debit"), credit = Amount(*gl->cdsData, "Credit");
    EXPECT_EQ(debit.ToString(), QStringLiteral("300"));
    EXPECT_EQ(credit.ToString(), QStringLiteral("120"));
    const QString row = QStringList(RowsOf(*gl->cdsData, fields)).filter(QStringLiteral("D12/3/2/")).join(u'|');
    ASSERT_TRUE(Focus(*gl->cdsData, {{"ItemCode", "D12"}, {"PeriodID", "3"}, {"DataType", "2"}}));
    Picture(gl, QStringLiteral("chain-F066"));
    gl->UpdateState();
    ASSERT_TRUE(gl->btnShow->isEnabled());
    gl->btnShow->Click();
    ASSERT_EQ(LastCall(), QStringLiteral("F067 O O"));
    {
        auto packet = LastPacket();
        EXPECT_EQ(Text(*packet, "DataType"), QStringLiteral("2066"));
        EXPECT_EQ(Text(*packet, "BeginPeriodID"), QStringLiteral("3"));
        EXPECT_EQ(Text(*packet, "EndPeriodID"), QStringLiteral("3"));
        EXPECT_EQ(Text(*packet, "ItemCode"), QStringLiteral("D12"));
        EXPECT_EQ(Text(*packet, "DetailType"), QStringLiteral("A"));
    }
    auto* detailed = FormOf<TGLItemBookForm>(handles.last(), "TFinGLItemDetailedBForm");
    ASSERT_NE(detailed, nullptr);
    // Detail "A": one group per item and account, so the sums go over all of them.
    Decimal lineDebit, lineCredit;
    QStringList docs;
    ClientDataSet& ds = *detailed->cdsData;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (ds.FieldByName(QStringLiteral("DataType")).AsInteger() != 0)
            continue;
        EXPECT_EQ(Text(ds, "ItemCode"), QStringLiteral("D12"));
        EXPECT_EQ(Text(ds, "PeriodID"), QStringLiteral("3"));
        docs << Text(ds, "DocEntry");
        lineDebit = lineDebit + Amount(ds, "Debit");
        lineCredit = lineCredit + Amount(ds, "Credit");
    }
    docs.sort();
    EXPECT_TEXT(docs, (QStringList{"3601", "3603"}));
    EXPECT_EQ(lineDebit.ToString(), debit.ToString());
    EXPECT_EQ(lineCredit.ToString(), credit.ToString());
    Picture(detailed, QStringLiteral("chain-F067"));

    detailed->UpdateState();
    ASSERT_TRUE(detailed->btnShow->isEnabled());
    detailed->btnShow->Click();
    ASSERT_EQ(LastCall(), QStringLiteral("F066 O O"));
    auto* back = FormOf<TGLItemBookForm>(handles.last(), "TFinGLItemBForm");
    ASSERT_NE(back, nullptr);
    const QStringList backRows = RowsOf(*back->cdsData, fields);
    EXPECT_TEXT(backRows.filter(QStringLiteral("D12/3/2/")).join(u'|'), row);
    for (const QString& r : backRows)
        EXPECT_TRUE(r.startsWith(QStringLiteral("D12/3/"))) << r;

    // The linked twin opened by a caller with the first ledger's conditions
    // shows its rows.
    ClientDataSet copy;
    copy.SetData(gl->cdsOpenWhere->Data());
    copy.Edit();
    copy.FieldByName(QStringLiteral("DataType")).SetAsInteger(kCaller);
    copy.FieldByName(QStringLiteral("RefDataType")).SetAsInteger(2067);
    copy.Post();
    copy.MergeChangeLog();
    auto* linked = FormOf<TGLItemBookForm>(
        env->Open(QStringLiteral("F066S"), 0, QStringLiteral("O"), QStringLiteral("O"), Variant(copy.XMLData())),
        "TFinGLItemSBForm");
    ASSERT_NE(linked, nullptr);
    EXPECT_TEXT(RowsOf(*linked->cdsData, fields), RowsOf(*gl->cdsData, fields));
    Picture(linked, QStringLiteral("chain-F066S"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts;
}

// F076 → F067 → F076: departments by account (detail object = item type);
// the row 11220101/D12 opens the detailed ledger of that account and
// department, whose lines run to the row's closing balance; its "总账" (a
// detail object other than "A") opens the balance table again on that row.
TEST_P(ItemBookChain, BalanceTableToDetailedLedgerAndBack)
{
    auto* table = OpenOwn<TFinGLItemBalanceBForm>("F076", "TFinGLItemBalanceBForm", "D", "D");
    ASSERT_NE(table, nullptr);
    const std::initializer_list<const char*> fields = {"DataType", "AcctCode", "ItemCode", "InitBalance",
                                                       "Debit",    "Credit",   "DC",       "Balance"};
    const QStringList before = RowsOf(*table->cdsData, fields);
    EXPECT_TEXT(before, (QStringList{"0/1001/D11/1000/120//D/1120", "0/11220101/D12/300/500/120/D/680",
                                     "0/11220102/D12//300//D/300", "-10/合计//1300/920/120/D/2100"}));
    Picture(table, QStringLiteral("chain-F076"));
    ASSERT_TRUE(Focus(*table->cdsData, {{"AcctCode", "11220101"}, {"ItemCode", "D12"}}));
    table->UpdateState();
    ASSERT_TRUE(table->btnShow->isEnabled());
    table->btnShow->Click();
    ASSERT_EQ(LastCall(), QStringLiteral("F067 O O"));
    {
        auto packet = LastPacket();
        EXPECT_EQ(Text(*packet, "DataType"), QStringLiteral("2076"));
        EXPECT_EQ(Text(*packet, "BeginAcctID"), QStringLiteral("11220101"));
        EXPECT_EQ(Text(*packet, "ItemCode"), QStringLiteral("D12"));
    }
    auto* detailed = FormOf<TGLItemBookForm>(handles.last(), "TFinGLItemDetailedBForm");
    ASSERT_NE(detailed, nullptr);
    const Lines lines = LinesOf(*detailed->cdsData);
    EXPECT_TEXT(lines.rows, (QStringList{"2601//D12/11220101/500//D 800", "3603//D12/11220101//120/D 680"}));
    EXPECT_EQ(lines.subtotal, QStringLiteral("D 680"));

    detailed->UpdateState();
    ASSERT_TRUE(detailed->btnShow->isEnabled());
    detailed->btnShow->Click();
    ASSERT_EQ(LastCall(), QStringLiteral("F076 O O"));
    auto* back = FormOf<TFinGLItemBalanceBForm>(handles.last(), "TFinGLItemBalanceBForm");
    ASSERT_NE(back, nullptr);
    const QStringList backRows = RowsOf(*back->cdsData, fields);
    ASSERT_FALSE(backRows.isEmpty());
    EXPECT_TEXT(backRows.first(), before[1]);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts;
}

} // namespace
