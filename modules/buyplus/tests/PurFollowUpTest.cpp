// The purchase follow-up lists on both backends: the orders waiting for
// receipt, the receipts not invoiced and the payables list (conditions of
// their check boxes as one table, levels, labels, sums to the fen, eight
// level rows, the name columns at the first load), the supplier payment
// records (sums, buyer texts, state boxes, group rows open nothing) and the
// supplier statement (row sets, opening row, running balance of what is
// owed, switches, the supplier look-up, the packet of another module).

#include "modules/buyplus/PurFollowUpForms.h"
#include "modules/buyplus/PurPaymentBForm.h"
#include "modules/buyplus/PurPaymentCheckBForm.h"
#include "modules/buyplus/tests/PurFollowUpFixture.h"
#include "modules/querykit/tests/GroupQueryHelpers.h"
#include "modules/querykit/tests/StatementTextCheck.h"

#include "framework/QXDllExport.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace {

using platform::ClientDataSet;
using platform::Variant;
using purfollowuptest::Values;

class PurFollowUp : public purfollowuptest::Fixture {
protected:
    template <class Form>
    std::unique_ptr<Form> Open(const QDate& end = QDate(2026, 3, 31))
    {
        auto form = querykittest::Prepared<Form>();
        form->edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(end)));
        return form;
    }
    static void Choose(TFollowUpListForm& form, const QStringList& codes)
    {
        for (int i = 0; i < codes.size(); ++i)
            form.LevelBox->SetLevel(i + 1, codes[i]);
        form.LevelBox->Close();
    }
    std::unique_ptr<TPurPaymentBForm> Records()
    {
        auto form = querykittest::Prepared<TPurPaymentBForm>();
        form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
        form->LoadData(true);
        return form;
    }
    std::unique_ptr<TPurPaymentCheckBForm> Statement(int supplier = 1)
    {
        auto form = querykittest::Prepared<TPurPaymentCheckBForm>();
        form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
        form->PartnerID = supplier;
        form->LoadData(true);
        return form;
    }
    // The form as the user sees it, kept beside the test for a look.
    static void Picture(QWidget& form, const char* name)
    {
        form.resize(1280, 520);
        form.grab().save(QLatin1String(name) + QStringLiteral(".png"));
    }
    static QString Text(ClientDataSet& ds, int row, const char* field)
    {
        ds.SetRecNo(row);
        return ds.FieldByName(QLatin1String(field)).AsString();
    }
};

// Each list with its check boxes: without ckDocState only approved (AC)
// and closed (CL) documents (CG, CH, CA out); the payables list's receipts
// (3302), returns (3304) and opening receipts (3312) only with ckDlv.
TEST_P(PurFollowUp, ConditionsOfTheLists)
{
    using Make = std::function<std::unique_ptr<TFollowUpListForm>()>;
    const Make waitDlv = [this] { return std::unique_ptr<TFollowUpListForm>(Open<TPurWaitdlvBForm>()); };
    const Make waitInvoice = [this] { return std::unique_ptr<TFollowUpListForm>(Open<TPurWaitInvoiceBForm>()); };
    const Make payables = [this] { return std::unique_ptr<TFollowUpListForm>(Open<TPurWaitPaymentBForm>()); };
    const struct {
        const char* name;
        const Make& make;
        bool docState, dlv;
        QStringList docs;
    } cases[] = {
        {"waiting", waitDlv, false, false, {"PO1", "PO4", ""}},
        {"waiting, drafts", waitDlv, true, false, {"PO1", "PO4", "PO2", "PO3", ""}},
        {"not invoiced", waitInvoice, false, false, {"RC4", "RC1", ""}},
        {"not invoiced, drafts", waitInvoice, true, false, {"RC3", "RC4", "RC1", ""}},
        {"payables", payables, false, false, {"OP1", "BL1", "BL2", "BL3", "CN1", ""}},
        {"payables, drafts", payables, true, false, {"OP1", "BL1", "BL2", "BL4", "BL3", "CN1", ""}},
        {"payables, receipts", payables, false, true, {"OP1", "BL1", "BL2", "RC4", "RC1", "RT1", "BL3", "CN1", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = c.make();
        form->ckDocState->setChecked(c.docState);
        if (form->ckDlv)
            form->ckDlv->setChecked(c.dlv);
        form->LoadData(true);
        EXPECT_EQ(Values(*form->cdsData, "DocNum"), c.docs);
        if (QLatin1String(c.name) == QLatin1String("not invoiced, drafts"))
            Picture(*form, "PurWaitInvoiceBForm");
        const QString command = form->cdsData->CommandText();
        EXPECT_EQ(command.contains(QStringLiteral(" AND (DocStatus = 'AC' OR DocStatus = 'CL')")), !c.docState);
        if (form->ckDlv) {
            EXPECT_EQ(command.contains(QStringLiteral(" AND (ObjType <> 3302 AND ObjType <> 3304 AND ObjType <> 3312)")),
                      !c.dlv);
        }
    }
}

// Orders waiting for receipt: the total without levels in PartDesc; no
// focus rules, so an item below an empty level row takes no part; the red
// types are those of the purchase side.
TEST_P(PurFollowUp, WaitingForReceipt)
{
    auto form = Open<TPurWaitdlvBForm>();
    form->LoadData(true);
    form->cdsData->Last();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("PartDesc")).AsString(), QStringLiteral("累计"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("OpenQty")).AsFloat(), 9.0);
    EXPECT_FALSE(form->LevelBox->FocusRules);
    EXPECT_EQ(form->LevelBox->RowCount(), 11);
    form->LevelBox->SetLevel(1, QStringLiteral("SuppCode"));
    form->LevelBox->SetLevel(2, QStringLiteral("WHCode"));
    form->LevelBox->SetLevel(5, QStringLiteral("BuyerCode"));
    form->LevelBox->Close();
    EXPECT_EQ(form->LevelBox->ChosenLevels(), QStringList({"SuppCode", "WHCode"}));
    EXPECT_EQ(form->LevelBox->Text(), QStringLiteral("供应商;仓库"));

    Choose(*form, {"SuppCode"});
    form->ckTitleVisible->setChecked(true);
    form->ckSumVisible->click();
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"", "PO1", "小计", "", "PO4", "小计", ""}));
    EXPECT_EQ(Values(*form->cdsData, "DocSuppName").last(), QStringLiteral("累计"));
    EXPECT_EQ(Values(*form->cdsData, "OpenQty").last(), QStringLiteral("9"));
    Picture(*form, "PurWaitdlvBForm");
}

// The payables list: sums to the fen, eight level rows, StateName hidden
// at the first load; supplier then month: the supplier's subtotal holds 0
// in DocMonth (小计); with the month first the total holds -1 (累计).
TEST_P(PurFollowUp, Payables)
{
    auto form = Open<TPurWaitPaymentBForm>();
    EXPECT_EQ(form->LevelBox->RowCount(), 8);
    form->grdData->ColumnByFieldName(QStringLiteral("StateName"))->SetVisible(true);
    form->LoadData(true);
    EXPECT_FALSE(form->grdData->ColumnByFieldName(QStringLiteral("StateName"))->Visible());
    EXPECT_EQ(Values(*form->cdsData, "PurZG").last(), QStringLiteral("200.1"));
    EXPECT_EQ(Values(*form->cdsData, "DocDK").last(), QStringLiteral("260.1"));
    EXPECT_EQ(Values(*form->cdsData, "PurZT").last(), QStringLiteral("60"));
    EXPECT_EQ(Values(*form->cdsData, "DocSuppName").last(), QStringLiteral("累计"));

    Choose(*form, {"SuppCode", "DocMonth"});
    form->ckMGroupBy->setChecked(true);
    form->ckSumVisible->click();
    EXPECT_EQ(Values(*form->cdsData, "DocMonth"), QStringList({"1", "1", "2", "2", "2", "3", "3", "3", "0", ""}));
    form->cdsData->SetRecNo(9);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DocMonth")).DisplayText(), QStringLiteral("小计"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("PurZG")).AsString(), QStringLiteral("200.1"));
    form->cdsData->SetRecNo(2);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("PurZG")).AsString(), QStringLiteral("20"));
    Picture(*form, "PurWaitPaymentBForm");
    form->LevelBox->Reset(8);
    Choose(*form, {"DocMonth"});
    form->LoadData(true);
    form->cdsData->Last();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DocMonth")).DisplayText(), QStringLiteral("累计"));
}

// Opened by module code in the shell.
TEST_P(PurFollowUp, OpenedByModuleCode)
{
    const struct {
        const char* code;
        const char* className;
    } modules[] = {{"P004", "TPurWaitdlvBForm"},
                   {"P005", "TPurWaitInvoiceBForm"},
                   {"P006", "TPurWaitPaymentBForm"},
                   {"P007", "TPurPaymentBForm"},
                   {"P039", "TPurPaymentCheckBForm"}};
    for (const auto& m : modules)
        env->modules << tallytest::ModuleRow{QLatin1String(m.code), QStringLiteral("buyplus.dll"),
                                             QLatin1String(m.className)};
    for (const auto& m : modules) {
        const int handle = env->Open(QLatin1String(m.code), 0, QStringLiteral("B"));
        ASSERT_GT(handle, 0) << m.code;
        EXPECT_EQ(QByteArray(env->Form(handle)->metaObject()->className()), QByteArray(m.className));
    }
}

// Payment records by supplier: 300 + 200 - 50 = 450; by buyer the titles
// and subtotals name the buyer; a group row opens nothing; closed alone.
TEST_P(PurFollowUp, PaymentRecords)
{
    QStringList opened;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString& name, const Variant& value) {
        opened << code + u' ' + kind + u' ' + name + u' ' + value.ToString();
        return 0;
    };
    auto form = Records();
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"", "PY1", "PY2", "RF1", "", "", "PY5", "", ""}));
    EXPECT_EQ(Text(ds, 5, "DocTotal"), QStringLiteral("450"));
    EXPECT_EQ(form->RowText(), QStringLiteral("　S01 - 小　　计"));
    EXPECT_EQ(Text(ds, 9, "DocTotal"), QStringLiteral("475"));
    ds.SetRecNo(1);
    form->UpdateState();
    form->ShowDocument();
    ds.SetRecNo(5);
    form->UpdateState();
    form->ShowDocument();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u';').toStdString();

    form->SetGrouping(QStringLiteral("BuyerCode"));
    form->LoadData(true);
    ds.SetRecNo(1);
    EXPECT_EQ(form->RowText(), QStringLiteral("B01 - 周八"));
    ds.SetRecNo(2);
    EXPECT_EQ(form->RowText(), QStringLiteral("　S01 - 华北钢材"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("DataType"), Variant(-1)));
    EXPECT_EQ(form->RowText(), QStringLiteral("　B01 - 周八 - 小　　计"));
    Picture(*form, "PurPaymentBForm");

    form->SetGrouping(QStringLiteral("SuppCode"));
    form->ckDocState1->setChecked(false);
    form->ckDocState2->setChecked(false);
    form->ckDocState3->setChecked(true);
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"", "PY5", "", ""}));
}

// The statement of S01 for March: the opening row first (equal earlier
// payments both counted), a bill's total as credit and its payment at once
// as debit, the running balance credit - debit to the fen; the last
// balance = opening + credits - debits.
TEST_P(PurFollowUp, Statement)
{
    auto form = Statement();
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "DocNum"),
              QStringList({"", "RC1", "RT1", "BL3", "CN1", "PY1", "PY2", "RF1", "WO1", "WP1"}));
    EXPECT_EQ(Text(ds, 1, "ItExplanation"), QStringLiteral("期初余额"));
    EXPECT_EQ(Text(ds, 1, "DocDebit"), QStringLiteral("60"));
    EXPECT_EQ(Text(ds, 1, "DocCredit"), QStringLiteral("220"));
    EXPECT_EQ(Text(ds, 1, "SuppBalance"), QStringLiteral("160"));
    EXPECT_EQ(Text(ds, 4, "DocCredit"), QStringLiteral("50.1"));
    EXPECT_EQ(Text(ds, 4, "DocDebit"), QStringLiteral("20"));
    EXPECT_EQ(Text(ds, 4, "SuppBalance"), QStringLiteral("215.1"));
    EXPECT_EQ(Values(ds, "SuppBalance"),
              QStringList({"160", "190", "185", "215.1", "205.1", "-94.9", "-294.9", "-244.9", "-249.9", "-246.9"}));
    EXPECT_EQ(Values(ds, "SuppBalanceFC").last(), QStringLiteral("-246.9"));
    // Each row's display format is its currency's: the opening row the
    // supplier's currency, the documents theirs, the payment lines none.
    const QString rmb = QStringLiteral(",0.00####;-,0.00####");
    EXPECT_EQ(Values(ds, "FormatStr"), QStringList({rmb, rmb, rmb, rmb, rmb, "", "", "", "", ""}));
    EXPECT_EQ(Values(ds, "SuppCode"), QStringList(10, QStringLiteral("S01")));
    Picture(*form, "PurPaymentCheckBForm");

    form->ckDlv->setChecked(false);
    form->LoadData(true);
    EXPECT_FALSE(Values(ds, "ObjType").contains(QStringLiteral("3302")));
    EXPECT_FALSE(Values(ds, "ObjType").contains(QStringLiteral("3304")));
    EXPECT_EQ(Values(ds, "SuppBalance").last(), QStringLiteral("-271.9"));

    auto other = Statement(3);
    EXPECT_EQ(Values(*other->cdsData, "DocNum"), QStringList({"BL5"})) << "no earlier row, no opening row";
}

// The shared statement text with the supplier side's names: all filled,
// rights 3339, the reads line the tables it reads.
TEST_P(PurFollowUp, StatementTextOfTheSupplierSide)
{
    auto form = querykittest::Prepared<TPurPaymentCheckBForm>();
    querykittest::ExpectStatementText(form->DataTemplate(), TPurPaymentCheckBForm::FormObjType);
    EXPECT_TRUE(form->DataTemplate().contains(QStringLiteral("INSERT INTO #TPurPaymentCheck")));
}

// The supplier look-up: one match loads, none is refused, two open the
// picker with the same condition.
TEST_P(PurFollowUp, SupplierLookUp)
{
    auto form = querykittest::Prepared<TPurPaymentCheckBForm>();
    QString error;
    EXPECT_TRUE(form->PartnerEntered(QStringLiteral("S03"), error));
    EXPECT_EQ(form->PartnerID, 3);
    EXPECT_FALSE(form->PartnerEntered(QStringLiteral("XYZ"), error));
    EXPECT_EQ(error, QStringLiteral("输入供应商代码错误。"));
    EXPECT_TRUE(form->PartnerEntered(QStringLiteral("奥'林"), error));
    EXPECT_EQ(form->PartnerID, 2);
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelSupplierForm&>(d);
                                         EXPECT_EQ(picker.edValue->text(), QStringLiteral("华北"));
                                         EXPECT_TRUE(picker.WhereText.contains(QStringLiteral("SuppName LIKE '%华北%'")));
                                         EXPECT_FALSE(picker.ckOpen->isChecked());
                                         d.reject();
                                     }}};
        EXPECT_TRUE(form->PartnerEntered(QStringLiteral("华北"), error));
        EXPECT_TRUE(steps.Finished());
    }
}

// Another module opens the statement by "P039" with a packet of supplier
// and dates, as the balance table sends it.
TEST_P(PurFollowUp, StatementOpenedWithAPacket)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("P039"), QStringLiteral("buyplus.dll"),
                                         QStringLiteral("TPurPaymentCheckBForm")};
    ClientDataSet packet;
    packet.AddField(QStringLiteral("SupplierID"), platform::FieldType::Integer);
    packet.AddField(QStringLiteral("SuppName"), platform::FieldType::String, 100);
    packet.AddField(QStringLiteral("BeginDate"), platform::FieldType::DateTime);
    packet.AddField(QStringLiteral("EndDate"), platform::FieldType::DateTime);
    packet.CreateDataSet();
    packet.AppendRecord({Variant(1), Variant(QStringLiteral("华北钢材")),
                         Variant(platform::DateTime::FromDate(QDate(2026, 3, 1))),
                         Variant(platform::DateTime::FromDate(QDate(2026, 3, 31)))});
    const int handle = env->Open(QStringLiteral("P039"), 0, QStringLiteral("O"), QStringLiteral("Params"),
                                 Variant(packet.XMLData()));
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TPurPaymentCheckBForm*>(env->Form(handle));
    EXPECT_EQ(form->PartnerID, 1);
    EXPECT_EQ(form->edItemCode->EditText(), QStringLiteral("华北钢材"));
    form->LoadData(true);
    EXPECT_EQ(Values(*form->cdsData, "SuppBalance").last(), QStringLiteral("-246.9"));
}

// Without a right on the statement's type the statement is empty.
TEST_P(PurFollowUp, NoRightNoStatement)
{
    LogIn(1, 3339);
    auto form = Statement();
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());
}

PURFOLLOWUP_BACKENDS(PurFollowUp);

} // namespace
