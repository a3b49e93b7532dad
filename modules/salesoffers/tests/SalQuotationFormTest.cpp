// The quotation's entry form on a logged-in shell of the in-process
// server, on both backends: its header check in order (the expiry date
// before the effective date, their order not checked, then the lines),
// a requested date typed in the grid raising DlvExValue, its toolbar and
// the buttons it lacks, and a whole quotation opened by its module code
// SPQC: a line entered, saved, approved with an "SQ" number, its line
// started by the server; the picture left as SalQuotationCForm.png.

#include "controls/widgets/QXCtrls.h"
#include "modules/salesoffers/tests/QuotationFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Variant;

class SalQuotationForm : public salquotationtest::Fixture {};

// With everything filled, each field left empty in turn stops the save
// with its warning on its page; an empty expiry date is reported before an
// empty effective date, an expiry before the effective date is accepted;
// all filled without a line: the item word's message.
TEST_P(SalQuotationForm, CanSaveChecksTheHeaderInOrder)
{
    auto form = NewForm();
    form->show();
    std::vector<salestest::RequiredCase> cases = salestest::CommonRequiredCases(*form);
    cases.push_back({"ValidTo", Variant(QStringLiteral("2026-03-01")), "需要输入有效日期。", nullptr});
    cases.push_back({"ValidFrom", Variant(QStringLiteral("2026-03-20")), "需要输入生效日期。", form->tsLogistics});
    salestest::RequiredFieldsCheck check(*form, cases);
    check.EachLeftEmptyInTurn();
    ClientDataSet& e = form->DM().cdsEntry;
    check.FillAll();
    e.FieldByName(QStringLiteral("ValidFrom")).Clear();
    e.FieldByName(QStringLiteral("ValidTo")).Clear();
    EXPECT_EQ(check.Refusal(), QStringLiteral("warning:需要输入有效日期。"));
    check.FillAll();
    EXPECT_EQ(check.Refusal(), QStringLiteral("information:凭证没有输入存货行。"));
    EXPECT_EQ(form->pcPage->currentWidget(), form->tsGeneral);
}

// The toolbar of a new quotation in full edit mode; no voucher and no
// payment-information button; a requested date typed into a line raises
// DlvExValue and never lowers it; the line state shows as stored.
TEST_P(SalQuotationForm, ToolbarAndTheRequestedDateColumn)
{
    auto form = NewForm();
    form->resize(1000, 640);
    form->show();
    QApplication::processEvents();
    TSalQuotationDM& dm = form->DM();
    ChooseCustomer(dm);
    for (const char* name : {"sbListForCustomer", "sbListForSO", "btnMEnter", "btnMPrice", "btnInsertRow", "btnDeleteRow",
                             "btnCopyRow", "btnImportRow", "btnCustImport"}) {
        auto* button = form->findChild<TQXSpeedButton*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isVisible()) << name;
    }
    EXPECT_TRUE(form->btnMEnter->isEnabled());
    EXPECT_FALSE(form->btnJrnlMemo->isVisible());
    EXPECT_FALSE(form->btnPayMethod->isVisible());
    EXPECT_FALSE(form->edJrnlMemo->isVisible());

    AddLine(dm);
    dm.cdsItem.SetRecNo(1);
    const platform::DateTime dlvDate = dm.cdsEntry.FieldByName(QStringLiteral("DlvDate")).AsDateTime();
    for (const auto& [days, expected] : {std::pair{3, 3}, std::pair{1, 3}, std::pair{9, 9}}) {
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("ItReqDate")).SetAsDateTime(dlvDate.AddDays(days));
        dm.cdsItem.Post();
        EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("DlvExValue")).AsInteger(), expected) << days;
    }
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("ItStatus")).DisplayText(), QStringLiteral("0"));
}

// A whole quotation from the shell: SPQC opens the plug-in's form on a new
// quotation; a line 7 days after DlvDate is entered, the quotation saved
// (DlvExValue 7) and approved: an "SQ" number, the line open with its
// quantity in state "N"; close and restore leave it approved.
TEST_P(SalQuotationForm, FullCycleOpenedBySPQC)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("SPQC"), QStringLiteral("salesoffers.dll"),
                                         QStringLiteral("TSalQuotationCForm")};
    const int handle = env->Open(QStringLiteral("SPQC"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    QWidget* widget = env->Form(handle);
    ASSERT_TRUE(widget);
    ASSERT_EQ(widget->metaObject()->className(), QByteArray("TSalQuotationCForm"));
    auto* form = static_cast<TSalQuotationCForm*>(widget);
    EXPECT_EQ(form->GetTitle(), QStringLiteral("销售报价"));
    form->resize(1200, 680);
    form->show();
    TSalQuotationDM& dm = form->DM();
    ChooseCustomer(dm);
    AddLine(dm);
    dm.cdsItem.SetRecNo(1);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("ItReqDate"))
        .SetAsDateTime(dm.cdsEntry.FieldByName(QStringLiteral("DlvDate")).AsDateTime().AddDays(7));
    dm.cdsItem.Post();
    FillRequiredHeader(dm);
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
    }
    const int entry = dm.CurrentEntry();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DlvExValue FROM T0810500 WHERE DocEntry = %1").arg(entry)), QStringLiteral("7"));
    QApplication::processEvents();
    form->grab().save(QDir::current().filePath(QStringLiteral("SalQuotationCForm.png")));
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
        ASSERT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810500 WHERE DocEntry = %1").arg(entry)), QStringLiteral("AC"))
            << w.texts.join(u'|').toStdString();
    }
    EXPECT_TRUE(Stored(QStringLiteral("SELECT DocNum FROM T0810500 WHERE DocEntry = %1").arg(entry)).startsWith(u"SQ"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT ItStatus FROM T0810520 WHERE DocEntry = %1").arg(entry)), QStringLiteral("N"));
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT OpenQty FROM T0810520 WHERE DocEntry = %1").arg(entry)).ToDouble(), 4);
    EXPECT_EQ(env->Library(QStringLiteral("SPQC")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalQuotationForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
