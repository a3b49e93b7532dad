// The payment and refund entry forms offscreen on the in-process server,
// both backends: the header check in its order with the focus on the
// failing editor, the currency lock, the hand numbering, the pick gate
// without a message, the finders' conditions with quotes, and a payment
// entered end to end through the form (picked, paid, saved, approved),
// its picture left in the working folder.

#include "modules/owedledger/FinPaymentMForm.h"
#include "modules/owedledger/PayFinders.h"
#include "modules/owedledger/tests/PaymentFixture.h"
#include "documents/tests/MoneyFormSteps.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"

#include <QApplication>
#include <QDir>

using namespace paymenttest;
using billtest::Warnings;
using moneyformtest::Set;

namespace {

class PaymentForms : public Payables {
protected:
    TFinSettleMForm& Open(bool refund = false)
    {
        form.reset(refund ? static_cast<TFinSettleMForm*>(TQXCustomForm::Create<TFinPayrefMForm>())
                          : TQXCustomForm::Create<TFinPaymentMForm>());
        return moneyformtest::ShowOnNewDocument(*form);
    }
    std::unique_ptr<TFinSettleMForm> form;
};

} // namespace

// One failing test at a time, in the order of the check: its warning, and
// the focus on its editor; a difference of 0.01 either way is refused with
// the focus on the paid amount. The refund form runs the same checks.
TEST_P(PaymentForms, HeaderCheckOrderAndFocus)
{
    for (bool refund : {false, true}) {
        SCOPED_TRACE(refund ? "refund" : "payment");
        TFinSettleMForm& f = Open(refund);
        Set(f, "PayMethod", Variant(QStringLiteral("电汇")));
        Set(f, "DocTotalFC", Variant(100));
        Set(f, "PayMarginFC", Variant(0));
        // A currency put back recounts the sums (the form follows every
        // change of DocCur): the difference is set to 0 again.
        moneyformtest::ExpectHeaderRefusals(
            f,
            {
                {"DocCur", Variant(), f.edDocCur, "没有选择币种！"},
                {"DocNum", Variant(QStringLiteral("  ")), f.edDocNum, "没有输入凭证编号！"},
                {"DocDate", Variant(), f.edDocDate, "没有输入凭证日期！"},
                {"PayMethod", Variant(), f.edPayMethod, "需要选择结算方式。"},
                {"DocTotalFC", Variant(), f.edDocTotal, "必须输入结算金额！"},
                {"JrnlMemo", Variant(), f.edJrnlMemo, "必须输入记账摘要。"},
                {"PayMarginFC", Variant(0.01), f.edDocTotal, "结算差额必须等于零！"},
                {"PayMarginFC", Variant(-0.01), f.edDocTotal, "结算差额必须等于零！"},
            },
            [&] { return f.ValidateInput(); }, [&] { Set(f, "PayMarginFC", Variant(0)); });
    }
}

// The currency is locked while the paying account has a currency of its
// own; "ALLCUR" leaves it free, and so does a payment without an account
// (a cash bill's stays locked: CashbookForms). Hand numbering hides the category and
// lets the number be typed. Picking items first needs the header: the
// first empty editor takes the focus and nothing is said.
TEST_P(PaymentForms, CurrencyLockNumberingAndPickGate)
{
    TFinSettleMForm& f = Open();
    moneyformtest::ExpectCurrencyLockByAccount(f, false);

    EXPECT_TRUE(f.edNumCa->isVisibleTo(&f));
    Set(f, "HandWrtten", Variant(true));
    f.HandNumberClicked();
    EXPECT_FALSE(f.edNumCa->isVisibleTo(&f));
    Set(f, "HandWrtten", Variant(false));
    f.HandNumberClicked();
    EXPECT_TRUE(f.edNumCa->isVisibleTo(&f));

    Warnings w;
    Set(f, "PayMethod", Variant());
    f.PickOpenBills();
    QApplication::processEvents();
    QWidget* focused = f.focusWidget();
    EXPECT_TRUE(focused && (focused == f.edPayMethod || f.edPayMethod->isAncestorOf(focused)));
    EXPECT_EQ(f.DM().OpenBillPicker(), nullptr);
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(TFinSettleMForm::LineStatusText(QStringLiteral("Y")), QStringLiteral("部分冲销"));
    EXPECT_EQ(TFinSettleMForm::LineStatusText(QStringLiteral("C")), QStringLiteral("已关闭"));
}

// QuoteSqlText doubles every quote; the finders' searches take typed texts
// only as quoted literals; the supplier's documents are asked for in every
// state (the condition replaces the default filter).
TEST_P(PaymentForms, FindersQuoteTypedTexts)
{
    for (auto [in, out] : {std::pair{"'", "''"}, std::pair{"''", "''''"}, std::pair{"a'b", "a''b"}, std::pair{"", ""}})
        EXPECT_EQ(PayFinders::QuoteSqlText(QString::fromUtf8(in)), QString::fromUtf8(out));
    const QString search = TKeyFindForm::SearchCondition(FinFinderDialog(FinFinderKind::Payment), QStringLiteral("O'B"));
    EXPECT_EQ(search, QStringLiteral("DocSuppName LIKE '%O''B%' OR DocNum LIKE '%O''B%' OR BizNum = 'O''B' OR AcctCode = 'O''B' "
                                     "OR AcctName LIKE '%O''B%' OR StatusDesc LIKE '%O''B%' OR JrnlMemo LIKE '%O''B%' "
                                     "OR Remark LIKE '%O''B%'"));
    EXPECT_EQ(FinFinderDialog(FinFinderKind::Payment).where, QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'"));
    EXPECT_EQ(FinFinderDialog(FinFinderKind::Payref).order, QStringLiteral("DocDate Desc, DocEntry Desc"));

    Execute("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus) VALUES (9, 'O''B', '欧''比', 'AC')");
    Execute("INSERT INTO T0220200 (DocEntry, DocNum, DocStatus, SupplierID, SuppCode, DocSuppName) VALUES "
            "(91, 'FK91', 'CA', 9, 'O''B', '欧''比'), (92, 'FK92', 'AC', 9, 'O''B', '欧''比'), (93, 'FK93', 'AC', 1, 'S001', 'x')");
    TFinSettleMForm& f = Open();
    Set(f, "SuppCode", Variant(QStringLiteral("O'B")));
    QStringList listed;
    tallytest::ModalSteps steps{{QStringLiteral("FinPaymentFindForm"), [&](QDialog& d) {
                                     auto& finder = static_cast<TKeyFindForm&>(d);
                                     for (finder.cdsData->First(); !finder.cdsData->Eof(); finder.cdsData->Next())
                                         listed << finder.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
                                     finder.reject();
                                 }}};
    f.ListForPartner();
    EXPECT_TRUE(steps.Finished());
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("FK91"), QStringLiteral("FK92")}));
}

// A payment through the form: the supplier, two invoices picked, the paid
// amount by a double-click's fill, saved and approved; the items settle.
// The blank rows under the lines are never current: focusing one goes back
// to the last line. The account cell shows the full name while "科目名称"
// is hidden. The lines' supplier picker opens only while the header's
// supplier is writable. After the approval the lines read "已关闭" (closed:
// settled in full), the paid amount shows the currency's decimals.
TEST_P(PaymentForms, PaymentThroughTheFormIsSavedAndApproved)
{
    TFinSettleMForm& f = Open();
    TypeSupplier(f.DM(), "S001");
    Pick(f.DM(), {QStringLiteral("PI001"), QStringLiteral("PI002")});
    ASSERT_EQ(f.DM().LineCount(), 2);
    f.DM().FillDocTotalFromNet();
    f.UpdateState();
    QApplication::processEvents();
    f.grab().save(QDir::current().filePath(QStringLiteral("FinPaymentMForm.png")));

    ClientDataSet& lines = f.DM().cdsItem;
    // The supplier's balance on the line in the session's amount format.
    const auto cell = [&](int row, const char* field) {
        const int column = f.tvItem->ColumnByFieldName(QLatin1String(field))->Index();
        return f.tvItem->Model()->data(f.tvItem->Model()->index(row, column)).toString();
    };
    EXPECT_EQ(cell(0, "ItSuppBalance"), QStringLiteral("1,140.00"));
    // The settled bill's amounts in the bill currency's format.
    EXPECT_EQ(cell(1, "BaseTotalFC"), QStringLiteral("50.00"));
    f.DM().SetVisibleRowCount(8);
    ASSERT_GT(lines.RecordCount(), 3);
    lines.SetRecNo(2);
    f.tvItem->selectionModel()->setCurrentIndex(f.tvItem->Model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    f.tvItem->selectionModel()->setCurrentIndex(f.tvItem->Model()->index(lines.RecordCount() - 1, 0),
                                                QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(lines.RecNo(), 2);

    platform::ui::GridColumn* name = f.tvItem->ColumnByFieldName(QStringLiteral("ItAcctDesc"));
    const platform::Field& acct = lines.FieldByName(QStringLiteral("ItAcctCode"));
    EXPECT_EQ(acct.DisplayText(), QStringLiteral("2202"));
    name->SetVisible(false);
    EXPECT_EQ(acct.DisplayText(), QStringLiteral("应付账款"));
    EXPECT_EQ(acct.AsString(), QStringLiteral("2202"));
    name->SetVisible(true);

    // The line's supplier picker: shut while the header's supplier is
    // read-only, open while it is writable.
    for (bool readOnly : {true, false}) {
        f.edPartner->SetReadOnly(readOnly);
        lines.SetRecNo(1);
        tallytest::ModalSteps picker{{QStringLiteral("SelSupplierForm"), [](QDialog& d) { d.reject(); }}};
        emit f.tvItem->ColumnByFieldName(QStringLiteral("SuppCode"))->ButtonClick(0);
        EXPECT_EQ(picker.Finished(), !readOnly) << readOnly;
    }

    {
        Warnings w;
        f.Save();
        ASSERT_GT(f.DM().cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(), 0) << w.texts.join(u'|').toStdString();
    }
    {
        Warnings w;
        w.Answer({1});
        f.Audit();
        EXPECT_EQ(f.DM().StateCode(), 3) << w.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(Items(), QStringLiteral("0/0 0/0 80/80 60/60 200/200 700/100"));
    QApplication::processEvents();
    lines.SetRecNo(1);
    EXPECT_EQ(lines.FieldByName(QStringLiteral("ItStatus")).DisplayText(), QStringLiteral("已关闭"));
    EXPECT_EQ(f.edDocTotal->DisplayText(), QStringLiteral("420.00"));

}

INSTANTIATE_TEST_SUITE_P(Backends, PaymentForms, ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });
