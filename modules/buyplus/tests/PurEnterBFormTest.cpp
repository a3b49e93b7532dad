// The purchase document list on both backends: every kind newest first by
// the kind's name, the state boxes, the value box (a supplier code found
// inside), an empty list, no Enter step in edTop, no access and the
// plug-in's registration.

#include "modules/buyplus/PurEnterBForm.h"
#include "modules/buyplus/tests/BuyPlusFixture.h"
#include "modules/querykit/tests/GroupQueryHelpers.h"

#include "controls/forms/QXFrameSettings.h"
#include "platform/core/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QKeyEvent>
#include <QToolButton>

namespace {

using buyplustest::Values;
using platform::ClientDataSet;

class PurEnterList : public buyplustest::Fixture {
protected:
    std::unique_ptr<TPurEnterBForm> OpenList() { return querykittest::Prepared<TPurEnterBForm>(); }
};

// Every kind's header once, its name and module code, a stable RowID; the
// order "DocDate Desc, ObjName" and the state boxes.
TEST_P(PurEnterList, KindsOrderAndStates)
{
    auto form = OpenList();
    EXPECT_EQ(form->ObjType(), 3398);
    EXPECT_EQ(form->cdsData->CommandText(),
              QStringLiteral("TOP %1 WHERE DocStatus = 'CG' OR DocStatus = 'AC' ORDER BY DocDate Desc, ObjName")
                  .arg(QXFrame::CFindTopCount));
    form->ckDocState3->click();   // all three: every state
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "DocNum"),
              QStringList({"PR006", "RC003", "PI010", "PI009", "PI005", "CN008", "PO002", "PI004", "PO001", "RQ007"}));
    EXPECT_EQ(Values(ds, "ObjName").mid(3, 3), QStringList({"采购账单", "采购账单", "贷项账单"}));
    EXPECT_EQ(Values(ds, "ObjCode").mid(3, 3), QStringList({"PUIC", "PUIC", "PULC"}));
    EXPECT_EQ(Values(ds, "ClerkName").mid(3, 3), QStringList({"李四", "李四", "张三"}));
    EXPECT_EQ(Values(ds, "POName").mid(3, 3), QStringList({"采购二部", "采购二部", "采购一部"}));
    const QStringList ids = Values(ds, "RowID");
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "RowID"), ids);

    const struct {
        bool draft, approved, closed;
        QStringList docs;
    } cases[] = {{false, false, false, Values(ds, "DocNum")},
                 {false, false, true, {"PR006", "PI005"}},
                 {true, false, false, {"PI010", "PO001"}}};
    for (const auto& c : cases) {
        form->ckDocState1->setChecked(c.draft);
        form->ckDocState2->setChecked(c.approved);
        form->ckDocState3->setChecked(c.closed);
        form->LoadData(true);
        EXPECT_EQ(Values(ds, "DocNum"), c.docs) << c.draft << c.approved << c.closed;
    }
}

// Every value-box column but DocNum compares as a substring; a quote
// matches literally; no rows disable btnShow.
TEST_P(PurEnterList, ValueBox)
{
    auto form = OpenList();
    form->ckDocState3->click();
    const struct {
        const char* value;
        QStringList docs;
    } cases[] = {{"PI", {"PI010", "PI009", "PI005", "PI004"}},   // number prefix
                 {"I00", {}},                                     // not inside the number
                 {"11", {"PI010", "PI009"}},                      // inside the supplier code V11
                 {"V0", {"PR006", "RC003", "PI005", "CN008", "PO002", "PI004", "PO001", "RQ007"}},
                 {"凯五", {"PI005", "PO002", "RQ007"}},          // inside the name
                 {"二部", {"PI010", "PI009", "PI005", "PO002", "RQ007"}},
                 {"李", {"PI010", "PI009", "PI005", "PO002", "RQ007"}},
                 {"贷项", {"CN008"}},
                 {"关闭", {"PI005"}},
                 {"奥'凯", {"PI005", "PO002", "RQ007"}}};
    for (const auto& c : cases) {
        form->edValue->setText(QString::fromUtf8(c.value));
        form->ValueValidated();
        EXPECT_EQ(Values(*form->cdsData, "DocNum"), c.docs) << c.value;
    }
    form->edValue->setText(QStringLiteral("无此凭证"));
    form->ValueValidated();
    ASSERT_TRUE(form->cdsData->IsEmpty());
    EXPECT_FALSE(form->btnShow->isEnabled());
    form->edValue->clear();
    form->ValueValidated();
    EXPECT_EQ(form->cdsData->RecordCount(), 10);
    EXPECT_TRUE(form->btnShow->isEnabled());
}

// Enter in edTop applies the row limit and does not move on to edValue.
TEST_P(PurEnterList, NoEnterStepInTop)
{
    auto form = OpenList();
    form->resize(900, 400);
    form->show();
    QApplication::setActiveWindow(form.get());
    form->edTop->setFocus();
    QApplication::processEvents();
    if (!form->edTop->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    form->edTop->setValue(2);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->edTop, &press);
    QApplication::processEvents();
    EXPECT_EQ(form->cdsData->RecordCount(), 2);
    EXPECT_FALSE(form->edValue->hasFocus()) << "Enter does not move on to the value box";
}

// Without access the guarded provider reads no rows, not even for a
// command text of its own.
TEST_P(PurEnterList, NoAccessReadsNoRows)
{
    LogIn(-1);
    auto form = OpenList();
    EXPECT_TRUE(form->cdsData->IsEmpty());
    auto crafted = Read(QStringLiteral("QX_PUREnter"), QStringLiteral("TOP 10 WHERE 1=1 OR -1=1"));
    EXPECT_TRUE(crafted->IsEmpty());
}

// The classes register in the plug-in's order, once; again is refused.
TEST_P(PurEnterList, RegistrationOrder)
{
    EXPECT_EQ(QXDllExport::PluginObject->FormClassNames(),
              QStringList({"TPURENTERBFORM", "TPURGENERALBFORM", "TPURDETAILBFORM", "TPURWAITDLVBFORM",
                           "TPURWAITINVOICEBFORM", "TPURWAITPAYMENTBFORM", "TPURPAYMENTBFORM",
                           "TPURPAYMENTCHECKBFORM"}));
    ASSERT_TRUE(QXDllExport::RegisterFormsProc);
    QString refusal;
    try {
        QXDllExport::RegisterFormsProc();
    } catch (const platform::Error& error) {
        refusal = error.Message();
    }
    EXPECT_EQ(refusal, QStringLiteral("动态库内注册模块号 TPurEnterBForm 错误"));
}

BUYPLUS_BACKENDS(PurEnterList);

} // namespace
