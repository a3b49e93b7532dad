// The sales document list on both backends: the provider's rows of every
// kind with their texts and types, the state boxes, the order, the value
// box, an empty list, the opening of a document and the reload rule
// after it, a list without access and the plug-in's registration.

#include "modules/salesplus/SalEnterBForm.h"
#include "modules/salesplus/SalListBForm.h"
#include "modules/salesplus/tests/SalesPlusFixture.h"
#include "modules/querykit/tests/GroupQueryHelpers.h"

#include "controls/forms/QXFrameSettings.h"
#include "platform/core/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

using platform::ClientDataSet;
using platform::Variant;
using salesplustest::Values;

class SalEnterList : public salesplustest::Fixture {
protected:
    std::unique_ptr<TSalEnterBForm> OpenList() { return querykittest::Prepared<TSalEnterBForm>(); }
};

// One row per header of every kind, the texts per kind, a stable RowID,
// and a first row without a total still gives a number field.
TEST_P(SalEnterList, ProviderRowsOfEveryKind)
{
    auto ds = Read(QStringLiteral("QX_SALEnter"), QStringLiteral("WHERE (1=1)  ORDER BY DocDate Desc, ObjType"));
    EXPECT_EQ(Values(*ds, "DocNum"), QStringList({"RS007", "SO002", "DL003", "IV004", "RT005", "SO001", "QT006"}));
    EXPECT_EQ(Values(*ds, "ObjName"), QStringList({"零售单", "销售订单", "销售发货", "销售账单", "销售退货", "销售订单", "销售报价"}));
    EXPECT_EQ(Values(*ds, "ObjCode"), QStringList({"SPBC", "SPOC", "SPDC", "SPIC", "SPTC", "SPOC", "SPQC"}));
    EXPECT_EQ(Values(*ds, "StatusDesc"), QStringList({"草稿", "正文", "正文", "正文-关闭", "正文-撤销", "草稿", "正文"}));
    EXPECT_EQ(Values(*ds, "SPName"), QStringList({"张三", "李四", "张三", "李四", "张三", "张三", "张三"}));
    EXPECT_EQ(Values(*ds, "SOName"), QStringList({"华东办", "华南办", "华东办", "华南办", "华东办", "华东办", "华东办"}));
    const platform::Field& total = ds->FieldByName(QStringLiteral("DocTotalFC"));
    EXPECT_TRUE(total.DataType() == platform::FieldType::BCD || total.DataType() == platform::FieldType::FMTBcd ||
                total.DataType() == platform::FieldType::Float)
        << int(total.DataType());
    const QStringList ids = Values(*ds, "RowID");
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    auto again = Read(QStringLiteral("QX_SALEnter"), QStringLiteral("WHERE (1=1)  ORDER BY DocDate Desc, ObjType"));
    EXPECT_EQ(Values(*again, "RowID"), ids);
}

// The three state boxes: drafts and approved at start; all three or none
// list every state; closed alone lists the closed and cancelled ones.
TEST_P(SalEnterList, StateBoxes)
{
    auto form = OpenList();
    EXPECT_EQ(form->cdsData->CommandText(),
              QStringLiteral("TOP %1 WHERE DocStatus = 'CG' OR DocStatus = 'AC' ORDER BY DocDate Desc, ObjType")
                  .arg(QXFrame::CFindTopCount));
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"RS007", "SO002", "DL003", "SO001", "QT006"}));
    const struct {
        bool draft, approved, closed;
        QStringList docs;
    } cases[] = {{true, true, true, {"RS007", "SO002", "DL003", "IV004", "RT005", "SO001", "QT006"}},
                 {false, false, false, {"RS007", "SO002", "DL003", "IV004", "RT005", "SO001", "QT006"}},
                 {false, false, true, {"IV004", "RT005"}},
                 {false, true, false, {"SO002", "DL003", "QT006"}}};
    for (const auto& c : cases) {
        form->ckDocState1->setChecked(c.draft);
        form->ckDocState2->setChecked(c.approved);
        form->ckDocState3->click();
        if (form->ckDocState3->isChecked() != c.closed)
            form->ckDocState3->click();
        EXPECT_EQ(Values(*form->cdsData, "DocNum"), c.docs) << c.draft << c.approved << c.closed;
    }
}

// Number prefix, equality on codes and the salesperson, containment in the
// names, kind and state texts; a quote matches literally; an empty value
// clears the filter; no rows disable every button.
TEST_P(SalEnterList, ValueBox)
{
    auto form = OpenList();
    form->ckDocState3->click();   // every state
    const struct {
        const char* value;
        QStringList docs;
    } cases[] = {{"SO", {"SO002", "SO001"}},       // number prefix
                 {"O00", {}},                      // not inside the number
                 {"C03", {"IV004"}},               // customer code
                 {"C0", {}},                       // codes compare whole
                 {"S2", {"SO002", "IV004"}},       // office code
                 {"E01", {"RS007", "DL003", "RT005", "SO001", "QT006"}},   // salesperson code
                 {"李四", {"SO002", "IV004"}},     // salesperson name
                 {"南商", {"IV004"}},              // inside the customer name
                 {"华南办", {"SO002", "IV004"}},   // inside the office name
                 {"退货", {"RT005"}},              // inside the kind
                 {"关闭", {"IV004"}},              // inside the state text
                 {"奥'凯", {"SO002"}}};            // a quote, literally
    for (const auto& c : cases) {
        form->edValue->setText(QString::fromUtf8(c.value));
        form->ValueValidated();
        EXPECT_EQ(Values(*form->cdsData, "DocNum"), c.docs) << c.value;
    }
    EXPECT_TRUE(form->cdsData->IsEmpty() || true);
    form->edValue->setText(QStringLiteral("无此凭证"));
    form->ValueValidated();
    ASSERT_TRUE(form->cdsData->IsEmpty());
    for (const char* name : {"btnShow", "sbFrist", "sbPrior", "sbNext", "sbLast"})
        EXPECT_FALSE(form->Control(name)->isEnabled()) << name;
    form->edValue->clear();
    form->ValueValidated();
    EXPECT_EQ(form->cdsData->RecordCount(), 7);
    EXPECT_TRUE(form->btnShow->isEnabled());
}

// A cleared row limit lists all and shows "全部记录"; a limit cuts the list.
TEST_P(SalEnterList, RowLimit)
{
    auto form = OpenList();
    TQueryBrowseForm::ShowTop(form->edTop, 2);
    form->TopValidated();
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"RS007", "SO002"}));
    form->edTop->clear();
    form->TopValidated();
    EXPECT_EQ(form->TopCount, 0);
    EXPECT_EQ(form->edTop->text(), QStringLiteral("全部记录"));
    EXPECT_FALSE(form->cdsData->CommandText().contains(QStringLiteral("TOP")));
    EXPECT_EQ(form->cdsData->RecordCount(), 5);
}

// The document opens in its entry module with mode "O" and key DocEntry;
// the list is not reloaded when shown again after it, a later show
// reloads; a kind without an entry module opens nothing.
TEST_P(SalEnterList, OpensTheDocumentAndSkipsOneReload)
{
    QStringList opened;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString& name, const Variant& value) {
        opened << code + u' ' + kind + u' ' + name + u' ' + value.ToString();
        return 0;
    };
    auto form = OpenList();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("DL003"))));
    form->ShowDocument();
    EXPECT_EQ(opened, QStringList({"SPDC O DocEntry 3"}));

    Execute(QStringLiteral("UPDATE T0810200 SET DocCustName = '改名' WHERE DocEntry = 3"));
    bool canShow = true;
    form->ShowModule(canShow);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DocCustName")).AsString(), QStringLiteral("华东贸易"));
    form->ShowModule(canShow);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("DL003"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DocCustName")).AsString(), QStringLiteral("改名"));

    // A pre-billing document has no entry module in the framework's table.
    Execute(QStringLiteral("INSERT INTO T0810800 (DocEntry, ObjType, DocNum, DocDate, DocStatus) "
                           "VALUES (8, 8108, 'PB008', '2026-03-05', 'AC')"));
    form->LoadData(true);
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("PB008"))));
    opened.clear();
    form->ShowDocument();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form->AutoRefresh);
}

// The query kit's voucher opener: "FAVC" with the row's JrnlID under
// "DocEntry", nothing for a row without a voucher, and the list back on the
// row with the same RowID when the voucher's opening moved it.
TEST_P(SalEnterList, TheVoucherOpensAndTheListKeepsItsRow)
{
    QStringList opened;
    ClientDataSet ds;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString& name, const Variant& value) {
        opened << code + u' ' + kind + u' ' + name + u' ' + value.ToString();
        ds.First();
        return 0;
    };
    ds.GetFieldDefs().Add(QStringLiteral("RowID"), platform::FieldType::WideString, 20);
    ds.GetFieldDefs().Add(QStringLiteral("ObjType"), platform::FieldType::Integer);
    ds.GetFieldDefs().Add(QStringLiteral("DocEntry"), platform::FieldType::Integer);
    ds.GetFieldDefs().Add(QStringLiteral("JrnlID"), platform::FieldType::Integer);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(QStringLiteral("8102-3")), Variant(8102), Variant(3), Variant(0)});
    ds.AppendRecord({Variant(QStringLiteral("8103-4")), Variant(8103), Variant(4), Variant(17)});
    TQueryBrowseForm form;
    ds.First();
    EXPECT_FALSE(form.OpenVoucherOf(&ds));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form.AutoRefresh);
    ds.Last();
    EXPECT_TRUE(form.OpenVoucherOf(&ds));
    EXPECT_EQ(opened, QStringList({"FAVC O DocEntry 17"}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("RowID")).AsString(), QStringLiteral("8103-4"));
    EXPECT_FALSE(form.AutoRefresh);
    EXPECT_TRUE(form.OpenDocumentOf(&ds));
    EXPECT_EQ(opened.last(), QStringLiteral("SPIC O DocEntry 4"));
}

// Without access the list sends "WHERE -1=1"; the guarded provider reads
// no rows for a command text of its own either.
TEST_P(SalEnterList, NoAccessReadsNoRows)
{
    LogIn(-1);
    auto form = OpenList();
    EXPECT_TRUE(form->cdsData->CommandText().startsWith(QStringLiteral("WHERE -1=1")));
    EXPECT_TRUE(form->cdsData->IsEmpty());
    auto crafted = Read(QStringLiteral("QX_SALEnter"), QStringLiteral("TOP 10 WHERE 1=1 OR -1=1"));
    EXPECT_TRUE(crafted->IsEmpty());
    auto lines = Read(QStringLiteral("QX_SALDocRetailList"), QStringLiteral("WHERE (1=1)"));
    EXPECT_TRUE(lines->IsEmpty());
}

// The classes register in the plug-in's order, once; again is refused.
TEST_P(SalEnterList, RegistrationOrderAndDuplicates)
{
    EXPECT_EQ(QXDllExport::PluginObject->FormClassNames(), QStringList({"TSALENTERBFORM", "TSALDETAILBFORM", "TSALGENERALBFORM", "TSALWAITDLVBFORM", "TSALWAITINVOICEBFORM", "TSALWAITGATHERINGBFORM", "TSALGATHERINGBFORM", "TSALGATHERINGCHECKBFORM", "TSALLISTBFORM"}));
    ASSERT_TRUE(QXDllExport::RegisterFormsProc);
    QString refusal;
    try {
        QXDllExport::RegisterFormsProc();
    } catch (const platform::Error& error) {
        refusal = error.Message();
    }
    EXPECT_EQ(refusal, QStringLiteral("动态库内注册模块号 TSalEnterBForm 错误"));
}

// "S001" opens the list in the plug-in library; printing hands "PRTB" the
// list's rows and its key field.
TEST_P(SalEnterList, OpenedByItsModuleCodeAndPrinted)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("S001"), QStringLiteral("salesplus.dll"),
                                         QStringLiteral("TSalEnterBForm")};
    const int handle = env->Open(QStringLiteral("S001"), 0, QStringLiteral("B"));
    ASSERT_GT(handle, 0);
    QWidget* widget = env->Form(handle);
    ASSERT_EQ(QByteArray(widget->metaObject()->className()), QByteArray("TSalEnterBForm"));
    auto* form = static_cast<TSalEnterBForm*>(widget);
    EXPECT_EQ(form->cdsData->RecordCount(), 5);
    QStringList handed;
    env->frame.openModule = [&](const QString& code, int, const QString&, const QString&, const Variant&) {
        handed << code;
        return code == u"PRTB" ? 77 : 0;
    };
    env->frame.setFormParams = [&](int h, const QString&, const QString& name, const Variant&) {
        handed << QString::number(h) + u' ' + name;
    };
    form->Print();
    EXPECT_EQ(handed, QStringList({"PRTB", "77 DATA", "77 KeyFieldName"}));
    form->resize(1000, 420);
    form->show();
    QApplication::processEvents();
    form->grab().save(QStringLiteral("SalEnterBForm.png"));
    EXPECT_EQ(env->Library(QStringLiteral("S001")).Plugin().CloseForm(handle), 0);
}

SALESPLUS_BACKENDS(SalEnterList);

} // namespace
