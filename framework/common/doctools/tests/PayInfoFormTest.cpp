// The payment details dialog on the in-process server of a temporary
// account set: the panel and date caption of each kind of method, the
// remark shared by the panels, the edit modes, cancelling, and the empty
// date filled with the session date.

#include "framework/common/doctools/PayInfoForm.h"
#include "controls/widgets/QXCtrls.h"
#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "testing/PluginFixture.h"

#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString and not in the unnamed one below. A failed comparison then prints the quoted text.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class PayInfo : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        // The inserts below need the server that StartPlugin brings up, so the set-up ends here
        // when it reports failure.
        if (!StartPlugin())
            return;
        StartFramework();
        // PayMethod is the number stored on a payment and PayCase is its kind. Method 6 has kind
        // 9, so the two numbers can't be used for each other.
        env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral(
            "INSERT INTO T0100044 (PayMethod, PayCase, PayMthDesc) VALUES (1, 1, '现金'), (2, 2, '转账支票'), "
            "(3, 3, '储蓄卡'), (4, 4, '信用卡'), (5, 5, '汇票'), (6, 9, '其他类')"));
        // The rows went straight to the server, and a list that is already open would not hold
        // them. Closing and opening it fetches them.
        platform::ClientDataSet& methods = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_PayMethod"));
        methods.Close();
        methods.Open();
    }
    // The dialog on one new payment row, in an edit mode, laid out for its method.
    void Prepare(int mode, const Variant& method = Variant(2))
    {
        // This destroys the form of an earlier Prepare, so editor, dataset and field pointers
        // taken from that form must not be used afterwards.
        form.reset(TQXCustomForm::Create<TShowPayInfoForm>());
        platform::ClientDataSet& ds = *form->cdsPayInfo;
        // The condition is never true, so opening yields the fields and no rows. The row appended
        // next is the only one in the dataset.
        ds.SetCommandText(QStringLiteral("WHERE 1=-1"));
        ds.Open();
        ds.Append();
        ds.FieldByName(QStringLiteral("PayID")).SetAsString(QStringLiteral("{PAY-1}"));
        ds.FieldByName(QStringLiteral("PayMethod")).SetValue(method);
        ds.Post();
        form->SetEditMode(mode);
        form->PayMethodChanged();
    }
    void Choose(int method)
    {
        // Nothing is posted here, so a second call finds the row still in edit state and goes on
        // with the same edit.
        form->cdsPayInfo->Edit();
        form->cdsPayInfo->FieldByName(QStringLiteral("PayMethod")).SetAsInteger(method);
        form->PayMethodChanged();
    }

    std::unique_ptr<TShowPayInfoForm> form;
};

} // namespace

TEST_P(PayInfo, TheMethodsKindChoosesThePanelAndTheDateCaption)
{
    Prepare(3);
    struct Case {
        int method;
        const char* caption;
        const char* panel;
    } const cases[] = {
        {2, "开票日期", "plCheque"}, {4, "消费日期", "plCard"}, {1, "支付日期", "plCash"},
        {3, "消费日期", "plCard"},   {5, "支付日期", "plCash"}, {6, "支付日期", "plCash"},   // kind 9 changes nothing
    };
    // The order of the cases matters. Method 6 leaves the layout as it was, so it expects what
    // method 5 set just before; placed after method 3 it would have to expect plCard and that
    // panel's caption.
    for (const Case& c : cases) {
        Choose(c.method);
        EXPECT_EQ(form->lbPayDate->text(), QString::fromUtf8(c.caption)) << c.method;
        EXPECT_EQ(form->pcPanels->currentWidget()->objectName(), QLatin1String(c.panel)) << c.method;
    }
    // The remark typed on one panel is the remark of every panel.
    form->edChequeRemark->SetEditText(QStringLiteral("月底前兑现"));
    // Posting the editor moves the typed text into the dataset, where the other two remark editors
    // pick it up. Without it they would still show the old value.
    ASSERT_TRUE(form->edChequeRemark->PostEditValue());
    EXPECT_EQ(form->edCardRemark->DisplayText(), QStringLiteral("月底前兑现"));
    EXPECT_EQ(form->edCashRemark->DisplayText(), QStringLiteral("月底前兑现"));
}

TEST_P(PayInfo, EditModesDecideWhatIsWritableAndCancelKeepsTheRow)
{
    // The form doesn't exist until Prepare has run, so the lambda prepares it first and collects
    // the editor pointers afterwards.
    const QList<platform::ui::CustomEdit*> others = [this] {
        Prepare(1);
        return QList<platform::ui::CustomEdit*>{form->edPayMethod, form->edPayDate, form->edChequeNo,
                                               form->edPeriodOfValidity, form->edCreditNo, form->edCreditName,
                                               form->edMailingAddress, form->edIdentityCard, form->edCreditTel};
    }();
    const QList<platform::ui::CustomEdit*> memos{form->edCashRemark, form->edChequeRemark, form->edCardRemark};
    for (platform::ui::CustomEdit* e : others + memos)
        EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
    // The modes widen step by step on one form: 1 locks everything, 2 frees only the three
    // remarks, and 3 frees the other editors as well.
    form->SetEditMode(2);
    for (platform::ui::CustomEdit* e : others)
        EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
    for (platform::ui::CustomEdit* e : memos)
        EXPECT_FALSE(e->ReadOnly()) << e->objectName().toStdString();
    form->SetEditMode(3);
    for (platform::ui::CustomEdit* e : others + memos)
        EXPECT_FALSE(e->ReadOnly()) << e->objectName().toStdString();

    // Prepare never sets ChequeNo, so finding it null after the cancel shows that "No.123" was
    // dropped. The second round makes the same edit but ends with OK, which has to post the row
    // and so leave the browse state.
    form->show();
    form->cdsPayInfo->Edit();
    form->cdsPayInfo->FieldByName(QStringLiteral("ChequeNo")).SetAsString(QStringLiteral("No.123"));
    form->btnCancelClick();
    EXPECT_EQ(form->result(), mrCancel);
    EXPECT_TRUE(form->cdsPayInfo->FieldByName(QStringLiteral("ChequeNo")).IsNull());
    form->show();
    form->cdsPayInfo->Edit();
    form->cdsPayInfo->FieldByName(QStringLiteral("ChequeNo")).SetAsString(QStringLiteral("No.456"));
    form->btnOkClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->cdsPayInfo->State(), platform::dsBrowse);
    EXPECT_EQ(form->cdsPayInfo->FieldByName(QStringLiteral("ChequeNo")).AsString(), QStringLiteral("No.456"));
}

TEST_P(PayInfo, AnEmptyWritableDateTakesTheSessionDate)
{
    const QDate today = QXDllExport::GetSysDate().Date();
    Prepare(1);
    form->show();
    EXPECT_TRUE(form->cdsPayInfo->FieldByName(QStringLiteral("PayDate")).IsNull());   // read only: left empty
    // The form is hidden before Prepare replaces it with one in mode 3, where the date is
    // writable.
    form->hide();
    Prepare(3);
    form->show();
    const platform::Field& date = form->cdsPayInfo->FieldByName(QStringLiteral("PayDate"));
    EXPECT_EQ(date.AsDateTime().Date(), today);
    EXPECT_EQ(date.AsDateTime().ToQDateTime().time(), QTime(0, 0));   // the date without the time
    // A date already given stays.
    form->hide();
    // The date is posted before the form is shown, because showing is the moment when an empty
    // date gets filled. A day far from the session date makes an overwrite visible.
    Prepare(3);
    form->cdsPayInfo->Edit();
    form->cdsPayInfo->FieldByName(QStringLiteral("PayDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2020, 5, 1)));
    form->cdsPayInfo->Post();
    form->show();
    EXPECT_EQ(form->cdsPayInfo->FieldByName(QStringLiteral("PayDate")).AsDateTime().Date(), QDate(2020, 5, 1));
}

// Each test above runs once for every backend in the list, and the backend's text becomes part of
// the test name.
INSTANTIATE_TEST_SUITE_P(Backends, PayInfo, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
