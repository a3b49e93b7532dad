// The consignment delivery's pickers, take-over and entry form on a
// logged-in shell of the in-process server, on both backends: what differs
// from the delivery (orders offered whatever their delivery progress, only
// orders and stock issues, an order line's open quantity even when
// production reported less, the box "已部分开票", no instalment box and no
// exchange columns), a clerk with a level on it alone reading the orders,
// and a whole consignment delivery opened by its module
// code SPFE: taken over, saved, approved (the open delivery amount is
// NetTotal, the order written back, the lines started).

#include "client/DocPosting.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/TestSales.h"
#include "modules/salesconsign/SalBlanketCForm.h"
#include "modules/salesconsign/SalBlanketDM.h"
#include "modules/salesconsign/SalBlanketPickers.h"
#include "framework/QXDllExport.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
using salestest::ChooseCustomer;

using platform::Variant;

enum Kind { Order = 0, StockIssue = 1 };

class SalBlanketForm : public salestest::PostingSalesFixture {
protected:
    void SetUp() override
    {
        PostingSalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Customer 9's orders: 80 open, 81 wholly delivered (DlvStatus "C")
        // but not yet invoiced, so its follow-up is not complete.
        Execute(QStringLiteral(
            "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "UpdOpening, DlvStatus, DocCur) VALUES "
            "(80, 8101, 'SO80', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'N', 'RMB'), "
            "(81, 8101, 'SO81', '2026-03-02', 'AC', '正文', 9, 'C01', '华东贸易', 'Y', 'C', 'RMB')"));
        // Order line 80/1 of 50 has 30 reported from production; 81's line
        // has nothing left open, 80/2 has 6.
        Execute(QStringLiteral(
            "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FixPrice, "
            "Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, MakeEnter, Factor1) VALUES "
            "(80, 1, 1, 2, 'A002', '螺母', 'PC', '个', 50, 50, 5, 5, 0, 250, 250, 1, 13, 'N', '01', 'W1', 30, 2), "
            "(80, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 6, 6, 2, 2, 0, 12, 12, 1, 13, 'N', '01', 'W1', 0, 3), "
            "(81, 1, 1, 2, 'A002', '螺母', 'PC', '个', 4, 0, 5, 5, 0, 20, 20, 1, 13, 'C', '01', 'W1', NULL, NULL)"));
        Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1 WHERE PartID IN (2, 3)"));
    }
    static std::unique_ptr<TSalBlanketCForm> NewForm() { return NewEntryForm<TSalBlanketCForm>(); }
    // A take-over of every document of the kind; the kinds' captions and
    // the documents' numbers offered, the lines listed.
    bool TakeOver(TSalBlanketDM& dm, int kind, QStringList* kinds = nullptr, QStringList* offered = nullptr,
                  int* listed = nullptr)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                     [kind, kinds, offered](QDialog& d) {
                                         auto& picker = static_cast<TSelRefDocForm&>(d);
                                         if (kinds)
                                             for (QRadioButton* r : picker.radios)
                                                 *kinds << r->text().trimmed();
                                         picker.SetCheckedIndex(kind);
                                         picker.Load();
                                         if (offered)
                                             for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                                 *offered << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
                                         picker.tvData->SelectAllRows();
                                         picker.Choose();
                                     }},
                                    {QStringLiteral("SelRefitForm"), [listed](QDialog& d) {
                                         auto& picker = static_cast<TSelRefItForm&>(d);
                                         if (listed)
                                             *listed = picker.cdsData->RecordCount();
                                         picker.Choose();
                                     }}};
        return dm.CopyFromSources(0);
    }
    static QString Line(TSalBlanketDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldText(dm.cdsItem, field);
    }
};

// Orders and stock issues only; order 81, wholly delivered but not
// complete, is offered, its line with nothing open is not; the line
// reported from production takes its open 50 with its factor, not 30.
TEST_P(SalBlanketForm, TakeOverOffersOrdersWhateverTheirDeliveryProgress)
{
    auto form = NewForm();
    TSalBlanketDM& dm = form->DM();
    ChooseCustomer(dm);
    QStringList kinds, offered;
    int listed = 0;
    ASSERT_TRUE(TakeOver(dm, Order, &kinds, &offered, &listed));
    EXPECT_EQ(kinds, (QStringList{"销售订单", "销售出仓"}));
    EXPECT_EQ(offered, (QStringList{"SO80", "SO81"}));
    EXPECT_EQ(listed, 2);
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("50"));
    EXPECT_EQ(Line(dm, 1, "Factor1"), QStringLiteral("2"));
    EXPECT_EQ(Line(dm, 1, "BaseType"), QStringLiteral("8101"));
    EXPECT_EQ(Line(dm, 1, "BaseItPrice"), QStringLiteral("5"));
    EXPECT_EQ(Line(dm, 2, "Qty"), QStringLiteral("6"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("基于 销售订单 SO80, SO81, "));
    EXPECT_EQ(dm.SourceLineProvider(8103), QString());
    EXPECT_EQ(dm.SourceLineProvider(3522), QStringLiteral("QX_INVDocCustOutList"));
    // The line rate reads as it is, also a rate of 1 (the family shows 0).
    dm.cdsItem.SetRecNo(1);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("ExchRate")).SetAsString(QStringLiteral("1"));
    const QString format = QXDllExport::SysDecimal.RatesFormat;
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("ExchRate")).DisplayText(),
              format.isEmpty() ? QStringLiteral("1") : platform::FieldFormat::FormatFloat(format, 1.0));
}

// A clerk with a level on the consignment delivery only (none on orders,
// deliveries, invoices or stock issues) still reads the orders its picker
// offers and takes their lines.
TEST_P(SalBlanketForm, AConsignmentClerkReadsTheOrdersItTakesFrom)
{
    env->server.Set(QStringLiteral("demo")).Execute(
        QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType IN (3522, 8101, 8102, 8103, 8104)"),
        {Variant(tallytest::PluginFixture::UserGroup)});
    Relogin();
    auto form = NewForm();
    TSalBlanketDM& dm = form->DM();
    ChooseCustomer(dm);
    QStringList offered;
    int listed = 0;
    ASSERT_TRUE(TakeOver(dm, Order, nullptr, &offered, &listed));
    EXPECT_EQ(offered, (QStringList{"SO80", "SO81"}));
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(dm.LineCount(), 2);
}

// The form's differences: "批入行" in the toolbar, no instalment box, no
// exchange columns, the boxes "已部分开票" / "完成开票", the rounding not
// formatted by a currency change.
TEST_P(SalBlanketForm, FormDifferences)
{
    auto form = NewForm();
    TSalBlanketDM& dm = form->DM();
    EXPECT_TRUE(form->btnMEnter);
    EXPECT_FALSE(form->ckInstalment);
    EXPECT_EQ(form->ckImmStocks->text(), QStringLiteral("直接出仓"));
    EXPECT_FALSE(form->tvItem->ColumnByFieldName(QStringLiteral("RefReturn")));
    EXPECT_TRUE(form->tvItem->ColumnByFieldName(QStringLiteral("WaitQty")));
    for (const char* field : {"BaseType", "BaseRef"})
        EXPECT_TRUE(form->tvItem->ColumnByFieldName(QLatin1String(field))->ReadOnly()) << field;
    const struct {
        const char* state;
        bool checked;
        const char* invoiced;
    } states[] = {{"Y", true, "已部分开票"}, {"C", true, "完成开票"}, {"N", false, "完成开票"}};
    for (const auto& s : states) {
        dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QStringLiteral("UpdOpening")).SetAsString(QLatin1String(s.state));
        form->UpdateState();
        EXPECT_EQ(form->ckInvoStatus->isChecked(), s.checked) << s.state;
        EXPECT_EQ(form->ckInvoStatus->text(), QString::fromUtf8(s.invoiced)) << s.state;
    }
    // A currency change formats the footer's totals, not the rounding.
    const QString rounding = form->edRounding->DisplayFormat();
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("DocCur")).SetAsString(QStringLiteral("USD"));
    form->CurrencyChanged();
    EXPECT_EQ(form->edDocTotal->DisplayFormat(), QStringLiteral(",0.00"));
    EXPECT_EQ(form->edNetTotal->DisplayFormat(), QStringLiteral(",0.00"));
    EXPECT_EQ(form->edRounding->DisplayFormat(), rounding);
    // The orders' open delivery amount "未清存货"; stock issues have none.
    std::unique_ptr<TSelRefdocForm> picker(TQXCustomForm::Create<TSelRefdocForm>(nullptr));
    for (const int kind : {StockIssue, Order}) {
        picker->SetCheckedIndex(kind);
        picker->Load();
        platform::ui::GridColumn* open = picker->tvData->ColumnByFieldName(QStringLiteral("OpenDlvBalance"));
        ASSERT_TRUE(open);
        EXPECT_EQ(open->Visible(), kind == Order) << kind;
        EXPECT_EQ(open->Caption(), QStringLiteral("未清存货"));
    }
}

// A whole consignment delivery from the shell: SPFE opens the plug-in's
// form; order 80's lines are taken, saved and approved: the open amount is
// NetTotal (the lines' net, not the total with tax), the order lines are
// lowered, the lines read "N"; cancel leaves it as it is.
TEST_P(SalBlanketForm, FullCycleOpenedBySPFE)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("SPFE"), QStringLiteral("salesconsign.dll"),
                                         QStringLiteral("TSalBlanketCForm")};
    const int handle = env->Open(QStringLiteral("SPFE"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TSalBlanketCForm*>(env->Form(handle));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->metaObject()->className(), QByteArray("TSalBlanketCForm"));
    TSalBlanketDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(TakeOver(dm, Order));
    ASSERT_EQ(dm.LineCount(), 2);
    FillRequiredHeader(dm);
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
    }
    const int entry = dm.CurrentEntry();
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
        ASSERT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810600 WHERE DocEntry = %1").arg(entry)).ToString(),
                  QStringLiteral("AC"))
            << w.texts.join(u'|').toStdString();
    }
    form->grab().save(QDir::current().filePath(QStringLiteral("SalBlanketCForm.png")));
    const double net = Stored(QStringLiteral("SELECT NetTotal FROM T0810600 WHERE DocEntry = %1").arg(entry)).ToDouble();
    const double total = Stored(QStringLiteral("SELECT DocTotal FROM T0810600 WHERE DocEntry = %1").arg(entry)).ToDouble();
    EXPECT_GT(net, 0);
    EXPECT_NE(net, total);
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenDlvBalance FROM T0810600 WHERE DocEntry = %1").arg(entry)).ToDouble(), net);
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DeliveryQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 50);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810620 WHERE DocEntry = %1 AND ItStatus = 'N'").arg(entry)).ToInt(), 2);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DlvStatus FROM T0810100 WHERE DocEntry = 80")).ToString(), QStringLiteral("C"));
    dm.CancelDocument();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810600 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"));
    EXPECT_EQ(env->Library(QStringLiteral("SPFE")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalBlanketForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
