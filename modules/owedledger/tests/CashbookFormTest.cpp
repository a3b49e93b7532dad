// The expenditure and income entry forms offscreen on the in-process
// server, both backends: the header check in its order with the focus on
// the failing editor, the partner kind switching the code editor and the
// contact row, the currency lock of the account, "DataRowAppend" off, the
// partner's documents found with a quote in the code, and an expenditure
// entered through the form's editors and cells, saved and approved, its
// picture left in the working folder.

#include "documents/finance/FinCashbookMForm.h"
#include "modules/owedledger/tests/CashbookFixture.h"
#include "documents/tests/MoneyFormSteps.h"

#include "documents/dialogs/KeyFindForm.h"
#include "platform/ui/Editors.h"
#include "testing/ModalSteps.h"

#include <QApplication>
#include <QDir>

using namespace cashbooktest;
using moneyformtest::Set;
using FormKind = TFinCashbookMForm::FormKind;

namespace {

class CashbookForms : public Cashbook {
protected:
    TFinCashbookMForm& Open(const FormKind& kind)
    {
        form.reset(TQXCustomForm::Create<TFinCashbookMForm>(kind, nullptr));
        return moneyformtest::ShowOnNewDocument(*form);
    }
    void TearDown() override
    {
        form.reset();
        Cashbook::TearDown();
    }
    std::unique_ptr<TFinCashbookMForm> form;
};

const FormKind* FormKinds[] = {&FormKind::Payout(), &FormKind::Income()};

} // namespace

// One failing check at a time, in the order of the check: its warning and
// the focus on its editor. A negative margin (more given than the lines)
// passes; a positive one is refused.
TEST_P(CashbookForms, HeaderCheckOrderAndFocus)
{
    for (const FormKind* kind : FormKinds) {
        SCOPED_TRACE(kind->caption.toStdString());
        const bool payout = kind == &FormKind::Payout();
        TFinCashbookMForm& f = Open(*kind);
        Set(f, "EmpCode", Variant(QStringLiteral("E01")));
        Set(f, "PayMethod", Variant(QStringLiteral("现金")));
        Set(f, "DocTotalFC", Variant(100));
        Set(f, "PayMarginFC", Variant(-20));
        // A currency put back recounts the sums: the amount and margin are
        // set again.
        moneyformtest::ExpectHeaderRefusals(
            f,
            {
                {"DocCur", Variant(), f.edDocCur, "没有选择币种！"},
                {"EmpCode", Variant(QStringLiteral(" ")), f.edSourceCode, payout ? "没有选择收款人！" : "没有选择付款人！"},
                {"DocNum", Variant(QStringLiteral("  ")), f.edDocNum, "没有输入凭证编号！"},
                {"DocDate", Variant(), f.edDocDate, "没有输入凭证日期！"},
                {"PayMethod", Variant(), f.edPayMethod, payout ? "需要选择支付方法。" : "需要选择付款方法。"},
                {"DocTotalFC", Variant(), f.edDocTotal, payout ? "必须输入支出金额！" : "必须输入收款金额！"},
                {"PayMarginFC", Variant(20), f.edDocTotal, payout ? "支出金额结算不平衡！" : "收款金额结算不平衡！"},
            },
            [&] { return f.CheckHeader(); },
            [&] {
                Set(f, "DocTotalFC", Variant(100));
                Set(f, "PayMarginFC", Variant(-20));
            });
    }
}

// The kind box: "S" and "C" bind the code editor to the partner's code and
// show the contact row, "E" the employee's and hides it; the partner is
// cleared. The currency box is locked by an account with a currency and
// free for "ALLCUR". The shell's "DataRowAppend" stays off.
TEST_P(CashbookForms, PartnerKindsCurrencyLockAndRowAppend)
{
    TFinCashbookMForm& f = Open(FormKind::Income());
    EXPECT_EQ(f.cdsSourceType->RecordCount(), 3);
    f.cdsSourceType->First();
    QStringList kinds;
    for (; !f.cdsSourceType->Eof(); f.cdsSourceType->Next())
        kinds << f.cdsSourceType->FieldByName(QStringLiteral("SourceTypeDesc")).AsString();
    EXPECT_EQ(kinds.join(u' '), QStringLiteral("职员 客户 供应商"));
    EXPECT_FALSE(f.plLinkMan->isVisible());
    struct Step {
        const char* kind;
        const char* field;
        bool contacts;
    };
    for (const Step& s : {Step{"C", "CustCode", true}, Step{"S", "SuppCode", true}, Step{"E", "EmpCode", false}}) {
        Warnings w;
        Set(f, "SourceType", Variant(QString::fromUtf8(s.kind)));
        f.SourceTypeChanged();
        EXPECT_EQ(f.edSourceCode->DataField(), QLatin1String(s.field));
        EXPECT_EQ(f.plLinkMan->isVisible(), s.contacts) << s.kind;
        EXPECT_EQ(f.DM().cdsEntry.FieldByName(QStringLiteral("SourceName")).AsString(), QString());
    }
    // A new document after a supplier's: the employee's code again.
    {
        Warnings w;
        Set(f, "SourceType", Variant(QStringLiteral("S")));
        f.SourceTypeChanged();
    }
    f.DM().NewBill();
    f.UpdateState();
    EXPECT_EQ(f.edSourceCode->DataField(), QStringLiteral("EmpCode"));
    EXPECT_FALSE(f.plLinkMan->isVisible());
    f.DM().FieldGuard = true;
    f.DM().LineEventGuard = true;
    // Without an account the currency stays locked (a payment's is free).
    moneyformtest::ExpectCurrencyLockByAccount(f, true);

    f.UpdateShellActions();
    EXPECT_FALSE(Actions().value(QStringLiteral("DataRowAppend"), true));
}

// "收款人支出" / "付款人收款" with the customer C'01 lists that customer's
// documents in every state: the quote does not end the condition.
// "帐户支出" / "帐户收款" lists the documents of the header's account.
// Without a partner or an account nothing opens.
TEST_P(CashbookForms, PartnersAndAccountsDocumentsWithAQuote)
{
    for (const FormKind* kind : FormKinds) {
        SCOPED_TRACE(kind->caption.toStdString());
        const bool payout = kind == &FormKind::Payout();
        const QString table = payout ? QStringLiteral("T0220400") : QStringLiteral("T0230400");
        env->server.Set(QStringLiteral("demo")).Execute(
            QStringLiteral("INSERT INTO %1 (DocEntry, DocNum, DocStatus, SourceType, CustomerID, CustCode, DocAcctID) VALUES "
                           "(91, 'D91', 'CA', 'C', 1, 'C''01', 1), (92, 'D92', 'AC', 'C', 1, 'C''01', 6), "
                           "(93, 'D93', 'AC', 'E', NULL, NULL, 6)")
                .arg(table));
        TFinCashbookMForm& f = Open(*kind);
        {
            Warnings w;
            f.ListForPartner();
            EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:需要选择") + kind->partnerWord + u'！'});
        }
        {
            Warnings w;
            f.ListForAccount();
            EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:需要选择帐户！")});
        }
        {
            Warnings w;
            Set(f, "SourceType", Variant(QStringLiteral("C")));
            f.SourceTypeChanged();
        }
        Set(f, "CustCode", Variant(QStringLiteral("C'01")));
        Set(f, "AcctCode", Variant(QStringLiteral("1001")));
        Set(f, "DocAcctID", Variant(6));
        const QString finder = payout ? QStringLiteral("FinPayoutFindForm") : QStringLiteral("FinIncomeFindForm");
        const auto listed = [&](void (TFinCashbookMForm::*list)()) {
            QStringList numbers;
            tallytest::ModalSteps steps{{finder, [&](QDialog& d) {
                                             auto& found = static_cast<TKeyFindForm&>(d);
                                             for (found.cdsData->First(); !found.cdsData->Eof(); found.cdsData->Next())
                                                 numbers << found.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
                                             found.reject();
                                         }}};
            (f.*list)();
            EXPECT_TRUE(steps.Finished());
            numbers.sort();
            return numbers.join(u' ');
        };
        EXPECT_EQ(listed(&TFinCashbookMForm::ListForPartner), QStringLiteral("D91 D92"));
        EXPECT_EQ(listed(&TFinCashbookMForm::ListForAccount), QStringLiteral("D92 D93"));
        form.reset();
    }
}

// An expenditure typed through the form: the employee in the code editor,
// two line accounts and amounts in the cells, the amount by the footer's
// fill, saved and approved.
TEST_P(CashbookForms, ExpenditureThroughTheFormIsSavedAndApproved)
{
    TFinCashbookMForm& f = Open(FormKind::Payout());
    TFinCashbookDM& dm = f.DM();
    f.edSourceCode->SetEditText(QStringLiteral("E01"));
    f.edSourceCode->PostEditValue();
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("SourceName")).AsString(), QStringLiteral("张三"));
    f.edAcctCode->SetEditText(QStringLiteral("1001"));
    f.edAcctCode->PostEditValue();
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("AcctName")).AsString(), QStringLiteral("现金"));
    Set(f, "PayMethod", Variant(QStringLiteral("现金")));
    ClientDataSet& l = dm.cdsItem;
    for (auto [row, code, amount] : {std::tuple{1, "6602", "80"}, std::tuple{2, "660202", "40.5"}}) {
        l.SetRecNo(row);
        // The entry row after the lines, as the grid keeps it.
        if (l.RecordCount() <= dm.LineCount()) {
            l.Last();
            l.Append();
            l.Post();
        }
        l.SetRecNo(row);
        l.FieldByName(QStringLiteral("ItAcctCode")).SetText(QString::fromUtf8(code));
        l.SetRecNo(row);
        l.FieldByName(QStringLiteral("ItTotalFC")).SetText(QString::fromUtf8(amount));
    }
    EXPECT_EQ(dm.LineCount(), 2);
    dm.FillDocTotalFromNet();
    f.UpdateState();
    QApplication::processEvents();
    EXPECT_EQ(Head(dm, {"NetTotalFC", "DocTotalFC", "PayMarginFC", "JrnlMemo"}),
              QStringLiteral("NetTotalFC=120.5 DocTotalFC=120.5 PayMarginFC=0 JrnlMemo=支出 - 张三"));
    {
        Warnings w;
        f.Save();
        ASSERT_GT(dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(), 0) << w.texts.join(u'|').toStdString();
    }
    {
        Warnings w;
        w.Answer({1});
        f.Audit();
        EXPECT_EQ(dm.StateCode(), 3) << w.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0220420")).ToInt(), 2);
    EXPECT_EQ(posted.size(), 1);
    QApplication::processEvents();
    f.grab().save(QDir::current().filePath(QStringLiteral("FinPayoutMForm.png")));
}

INSTANTIATE_TEST_SUITE_P(Backends, CashbookForms,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });
