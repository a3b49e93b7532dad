// The open-item pickers of the settlement documents on the in-process
// server: the receipt's conditions over QX_FINListReceivable, several rows
// selected and read back by RowID, OK with none selected, the warning on
// an empty list, a quote in the search text, the same search text
// reading nothing again, and the supplier twin's columns.

#include "framework/common/pickers/SelForSettleItForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

namespace {

struct SeenMessages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return QDialog::Accepted;
    }
};

class SelForSettleIt : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(SelForSettleIt, ReceiptPickerListsTheCustomersOpenBillsAndHandsBackTheSelection)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    for (const char* sql :
         {"INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C001', 'O''K 商贸'), (2, 'C002', '华南商贸')",
          "INSERT INTO T0810300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, "
          "DocBalance, DocBalanceFC, Remark) VALUES "
          "(1, 'SI1', '2026-03-01', 1, 'AC', 'RMB', 1, 100, 100, 100, 100, '三月货款'), "
          "(2, 'SI2', '2026-03-02', 1, 'AC', 'RMB', 1, 50, 50, -5, 5, NULL), "
          "(3, 'SI3', '2026-03-03', 1, 'AC', 'RMB', 1, 70, 70, 0, 0, NULL), "
          "(4, 'SI4', '2026-03-04', 1, 'CG', 'RMB', 1, 70, 70, 70, 70, NULL), "
          "(5, 'SI5', '2026-03-05', 2, 'AC', 'RMB', 1, 90, 90, 90, 90, NULL)",
          "INSERT INTO T0811300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, "
          "DocBalance, DocBalanceFC) VALUES (6, 'SO6', '2026-01-01', 1, 'AC', 'RMB', 1, 80, 80, 80, 80)"})
        db.Execute(QString::fromUtf8(sql));
    SeenMessages messages;
    env.GrantRight(2302);

    std::unique_ptr<TSelForGatheringItForm> picker(TQXCustomForm::Create<TSelForGatheringItForm>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("从清单选择"));
    EXPECT_EQ(picker->cdsData->ProviderName(), QStringLiteral("QX_FINListReceivable"));
    picker->lbTitle->setText(QStringLiteral(" 待收款销售账单行"));
    picker->SetFixedWhere(QStringLiteral(" DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 8113 OR "
                                         "BaseType = 8103 OR BaseType = 8101) "));
    picker->ExtraWhereText = QStringLiteral("(CustomerID = 1 OR ISNULL(PCustomerID,0) = 1)");
    picker->show();
    platform::ClientDataSet& ds = *picker->cdsData;
    const auto refs = [&] {
        QStringList r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName(QStringLiteral("RefNum")).AsString();
        return r.join(u',').toStdString();
    };
    EXPECT_EQ(picker->lbSelCount->text(), QStringLiteral("无"));
    EXPECT_EQ(refs(), "SO6,SI1,SI2");
    EXPECT_EQ(picker->tvData->ColumnByFieldName(QStringLiteral("DocBalance"))->SummaryText(), QStringLiteral("175"));

    QImage shot = picker->grab().toImage();
    shot.save(QStringLiteral("SelForGatheringItForm.png"));

    // All rows selected, then none: the caller reads the RowIDs in view order.
    picker->btnSelectAll->click();
    EXPECT_EQ(picker->lbSelCount->text(), QStringLiteral("3"));
    EXPECT_EQ(picker->tvData->SelectedValues(QStringLiteral("RowID")).size(), 3);
    picker->btnUnSelectAll->click();
    EXPECT_EQ(picker->lbSelCount->text(), QStringLiteral("无"));
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_TRUE(picker->KeyValue.IsNull());

    // A quote in the search text is a literal; no match leaves the list
    // empty and OK warns and stays open.
    picker->show();
    picker->edValue->setText(QStringLiteral("O'K"));
    picker->ApplySearch();
    EXPECT_EQ(refs(), "SO6,SI1,SI2");
    picker->edValue->setText(QStringLiteral("三月"));
    picker->ApplySearch();
    EXPECT_EQ(refs(), "SI1");
    // The box finishing again with the same text (it loses the focus as
    // the dialog closes) reads nothing: a bill that matches since stays
    // out and the selection stays.
    db.Execute(QStringLiteral("UPDATE T0810300 SET Remark = '三月尾款' WHERE DocEntry = 2"));
    picker->btnSelectAll->click();
    emit picker->edValue->editingFinished();
    EXPECT_EQ(refs(), "SI1");
    EXPECT_EQ(picker->lbSelCount->text(), QStringLiteral("1"));
    EXPECT_EQ(picker->tvData->SelectedRowCount(), 1);
    picker->edValue->setText(QStringLiteral("无此单据'"));
    picker->ApplySearch();
    EXPECT_TRUE(ds.IsEmpty());
    picker->setResult(0);
    picker->Choose();
    EXPECT_EQ(picker->result(), 0);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须选择待付款行。")});
}

// The supplier twin: its defaults and partner columns.
TEST(SelForSettleItForms, SupplierPickerNamesItsOwnColumns)
{
    std::unique_ptr<TSelForPaymentItForm> picker(TQXCustomForm::Create<TSelForPaymentItForm>());
    EXPECT_EQ(picker->lbTitle->text(), QStringLiteral(" 待退款贷项账单行"));
    EXPECT_EQ(picker->cdsData->ProviderName(), QStringLiteral("QX_FINPayrefSource"));
    EXPECT_EQ(picker->tvData->ColumnByFieldName(QStringLiteral("DocBalance"))->Caption(), QStringLiteral("结欠余额"));
    for (const char* field : {"SuppCode", "SuppName", "POCode", "BuyerName"})
        EXPECT_NE(picker->tvData->ColumnByFieldName(QString::fromLatin1(field)), nullptr) << field;
    EXPECT_EQ(picker->tvData->ColumnByFieldName(QStringLiteral("CustCode")), nullptr);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, SelForSettleIt, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
