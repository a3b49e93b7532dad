// The sales entry form's print command: the save question first (No prints
// nothing, the sales checks refuse with their message), the summary built,
// then the header, lines, fee lines and summary handed to the printing
// module; a shell without the printing module shows its error.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/TestSales.h"
#include "platform/core/Errors.h"
#include "testing/PrintProbe.h"

#include <gtest/gtest.h>

namespace {

using platform::Variant;
using salestest::TTestSalDM;
using salestest::TTestSalForm;

class SalEntryForm : public salestest::SalesFixture {
protected:
    // A delivery for customer C01 with two priced lines, not saved.
    std::unique_ptr<TTestSalForm> MakeDelivery()
    {
        auto form = std::make_unique<TTestSalForm>(8102);
        TTestSalDM& dm = form->DM();
        dm.SetMinRowCount(6);
        dm.NewDocument();
        dm.SelectCustomerByID(9);
        for (int part : {2, 3}) {
            dm.cdsItem.SetRecNo(dm.LineCount() + 1);
            dm.AddItemLine(part);
            QString text;
            bool error = false;
            Variant qty(QStringLiteral("4"));
            dm.QtyChanged(qty, text, error);
            Variant price(QStringLiteral("2.5"));
            dm.PriceChanged(price, text, error);
        }
        return form;
    }
};

TEST_P(SalEntryForm, PrintAsksToSaveThenHandsFivePackets)
{
    auto form = MakeDelivery();
    TTestSalDM& dm = form->DM();
    formtest::ShowAndRender(*form, QStringLiteral("sal_entry_form.png"));
    QStringList printed;
    int sumRows = -1;
    formtest::CapturePrinting(*env, printed, [&sumRows](const QString& name, const Variant& value) {
        if (name == QLatin1String("Sum")) {
            platform::ClientDataSet packet;
            packet.SetXMLData(value.ToString());
            sumRows = packet.RecordCount();
        }
    });
    billtest::Warnings w;
    w.Answer({7});   // No: nothing printed
    form->ChildFormIntf()->Print();
    EXPECT_TRUE(printed.isEmpty());

    // Yes with a line the sales checks refuse: the message, nothing saved.
    dm.SetLine(2, "WHCode", Variant::Null());
    w.Answer({6, 1});
    form->ChildFormIntf()->Print();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(w.texts.value(2), QStringLiteral("warning:需要指定第2行垫圈存货的发货仓库。"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810400")).ToInt(), 0);

    dm.SetLine(2, "WHCode", Variant(QStringLiteral("W1")));
    w.Answer({6});
    form->ChildFormIntf()->Print();
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810420")).ToInt(), 2);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("open PRTD O 8102"), QStringLiteral("77 D Entry 1"),
                                    QStringLiteral("77 D Item 1"), QStringLiteral("77 D Expns 1"),
                                    QStringLiteral("77 D Sum 1"), QStringLiteral("77 R  0")}));
    EXPECT_EQ(sumRows, 0);   // no summary layout: an empty summary
    EXPECT_EQ(dm.cdsItem.RecordCount(), 6);   // padded again
}

// A shell without the printing module refuses to open it (its module
// table answers error 1001): the print command shows that error and hands
// nothing over.
TEST_P(SalEntryForm, PrintWithoutPrintingModuleShowsTheShellsError)
{
    auto form = MakeDelivery();
    ASSERT_TRUE(form->DM().SaveDocument());
    int handed = 0;
    env->frame.openModule = [](const QString& code, int, const QString&, const QString&, const Variant&) -> int {
        throw platform::Error(QStringLiteral("系统错误1001: 模块号 %1 的事务没有定义").arg(code));
    };
    env->frame.setFormParams = [&handed](int, const QString&, const QString&, const Variant&) { ++handed; };
    billtest::Warnings w;
    form->ChildFormIntf()->Print();
    EXPECT_EQ(handed, 0);
    ASSERT_EQ(w.texts.size(), 1);
    EXPECT_EQ(w.texts.value(0), QStringLiteral("warning:系统错误1001: 模块号 PRTD 的事务没有定义"));
}

// With the real printing module (bin/Lib/printbay.so): the delivery's
// header and lines reach the document print form, whose preview shows them
// with the object type's template.
TEST_P(SalEntryForm, PrintShowsTheDeliveryInThePrintForm)
{
    env->AddModules({{QStringLiteral("PRTD"), QStringLiteral("printbay.dll"), QStringLiteral("TPrtDocChildForm")}});
    platform::report::Report report =
        tallytest::RowReport(QStringLiteral("frxDBItem"), QStringLiteral("[<frxDBItem.\"PartCode\">]"));
    platform::report::Band title = report.Definition().bands.value(0);
    title.type = platform::report::BandType::ReportTitle;
    title.dataSet.clear();
    title.objects[0].text = QStringLiteral("[<frxDBEntry.\"DocNum\">]");
    report.Definition().bands.prepend(title);
    tallytest::AddPrintTemplate(*env, QStringLiteral("{3C0D1E2F-4444-4B2C-9D3E-000000000001}"), 8102, 1,
                                QStringLiteral("发货单"), report);
    auto form = MakeDelivery();
    TTestSalDM& dm = form->DM();
    ASSERT_TRUE(dm.SaveDocument());
    QStringList expected{dm.cdsEntry.FieldByName(QStringLiteral("DocNum")).AsString()};
    for (dm.cdsItem.First(); !dm.cdsItem.Eof(); dm.cdsItem.Next())
        if (!dm.cdsItem.FieldByName(QStringLiteral("PartCode")).AsString().isEmpty())
            expected << dm.cdsItem.FieldByName(QStringLiteral("PartCode")).AsString();
    ASSERT_EQ(expected.size(), 3);
    int handle = 0;
    tallytest::RecordOpenedHandle(*env, handle);
    form->ChildFormIntf()->Print();
    ASSERT_GT(handle, 0);
    // The padded empty lines are left out by the print form's clean-up.
    EXPECT_EQ(tallytest::PreviewTexts(tallytest::FormOf(handle)), expected);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalEntryForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
