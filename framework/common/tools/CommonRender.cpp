// Pictures of the pickers for scripts/render-ui, each over a temporary
// server's account set with a few rows of its own.
// The settings go to a private folder, so nothing of the user's changes.

#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/CodeTableForm.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "framework/common/doctools/PayInfoForm.h"
#include "framework/common/doctools/DataRowImportForm.h"
#include "framework/common/doctools/DocSetupForm.h"
#include "framework/common/doctools/EnterPartForm.h"
#include "framework/common/doctools/EnterPartPropForm.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "framework/common/pickers/SelPartGForm.h"
#include "framework/common/doctools/ShowItNameForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/masterdata/CusBalanceLForm.h"
#include "framework/common/masterdata/SupBalanceLForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/TreePopupEdit.h"
#include "platform/ui/tools/RenderMain.h"
#include "framework/common/masterdata/DefDistrictForm.h"
#include "framework/common/masterdata/DefExplanationForm.h"
#include "framework/common/levels/DefLevelForm.h"
#include "framework/common/masterdata/DefMCaseForm.h"
#include "framework/common/levels/DefLevelMForm.h"
#include "framework/common/levels/DefLevelMoveToForm.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

// Customers, suppliers, districts, payables and receipts of the partner pickers.
template <class Db>
void AddPartnerRows(Db& db)
{
    // The template parameter lets the function take the test server's database object without
    // naming its type. PLevelCode repeats the parent's LevelCode, trailing dot included: '01.01.'
    // hangs under '01.', and top-level rows carry NULL. Summary texts and voucher classes go into
    // this same table later, so GroupID 10 is what keeps the districts apart from groups 20 and
    // 21.
    db.Execute(QStringLiteral(
        "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) VALUES "
        "('{D1}', 10, 12, '01', '上海市', '上海市', '01.', NULL, 1, 0), "
        "('{D2}', 10, 14, '01.01', '浦东新区', '上海市浦东新区', '01.01.', '01.', 2, 1), "
        "('{D3}', 10, 14, '01.02', '徐汇区', '上海市徐汇区', '01.02.', '01.', 2, 1), "
        "('{D4}', 10, 12, '02', '江苏省', '江苏省', '02.', NULL, 1, 0), "
        "('{D5}', 10, 13, '02.01', '南京市', '江苏省南京市', '02.01.', '02.', 2, 1)"));
    // An address names its district twice, by ID and by LevelCode, and the two must agree: '{D2}'
    // goes with '01.01.' and '{D5}' with '02.01.'. Customer 3 below has no address row, and its
    // AddressID is NULL.
    db.Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, DistrictID, DistrictCode) VALUES "
                              "(1, 1, '{D2}', '01.01.'), (2, 2, '{D5}', '02.01.')"));
    // The balance columns agree with the document rows inserted further down. Customer 1 owes
    // 12500.5 on SI0012 and has 3000 in delivery SD0031; customer 2 has 860 in SD0032 and an
    // advance of 2000 from SK0004; customer 3 owes 4200 on SI0019. Change a document and its
    // customer together, or the picker and the balance list will tell different stories.
    db.Execute(QStringLiteral(
        "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, CustBalance, DlvBalance, Advance, "
        "LastSalDate, LinkMan, Telephone, Fax, Address, AddressID, Remark) VALUES "
        "(1, 'C001', '上海东方贸易有限公司', 'AC', 12500.5, 3000, 0, '2026-12-01', '陈经理', '021-5888001', "
        "'021-5888002', '上海市浦东新区世纪大道100号', 1, '重点客户'), "
        "(2, 'C002', '南京华联商厦', 'AC', 0, 860, 2000, '2026-11-20', '刘女士', '025-8433100', NULL, "
        "'江苏省南京市中山路8号', 2, NULL), "
        "(3, 'C003', '杭州湖滨百货', 'AC', 4200, 0, 0, '2026-10-05', '王先生', '0571-8701234', NULL, "
        "'浙江省杭州市湖滨路5号', NULL, NULL)"));
    // Supplier 1's 56000 is the sum of the open amounts on its two bills, 36000 and 20000, and its
    // 1200 is the open receipt PR0003. Supplier 2 has an advance of 5000 but no documents, so it
    // suits the picker and not the balance list.
    db.Execute(QStringLiteral(
        "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, SuppBalance, DlvBalance, Advance, "
        "LastPurDate, LinkMan, Telephone, Address) VALUES "
        "(1, 'S001', '苏州精工机械厂', 'AC', 56000, 1200, 0, '2026-12-10', '周工', '0512-6520001', '江苏省苏州市'), "
        "(2, 'S002', '宁波海天包装', 'AC', 0, 0, 5000, '2026-09-18', '吴经理', '0574-8712000', '浙江省宁波市')"));
    // PI0001 is wholly open, while PI0007 is partly settled: of its total of 25000, 20000 remains.
    // The foreign-currency columns repeat the same figures because both bills are in RMB.
    db.Execute(QStringLiteral(
        "INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, RefNum, DocDate, FixDate, DocCur, DocTotal, DocTotalFC, "
        "DocBalance, DocBalanceFC, FreeTxt, SupplierID) VALUES "
        "(1, 3303, 'PU', 'PI0001', '2026-11-02', '2026-12-02', 'RMB', 36000, 36000, 36000, 36000, '采购账单', 1), "
        "(2, 3303, 'PU', 'PI0007', '2026-12-05', '2027-01-05', 'RMB', 25000, 25000, 20000, 20000, '采购账单', 1)"));
    // This open receipt is the row behind the receipts side of supplier 1's balance list. DocTotal
    // and OpenDlvBalance are both 1200, so none of it has been billed yet.
    db.Execute(QStringLiteral(
        "INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocStatus, StatusDesc, DocDate, SupplierID, DocSuppName, "
        "DocTotal, OpenDlvBalance, UpdOpening, Remark) VALUES "
        "(1, 3302, 'PR0003', 'AC', '已审核', '2026-12-08', 1, '苏州精工机械厂', 1200, 1200, '0', '十二月收货')"));
    // The customers' balances come from their documents: open invoices,
    // deliveries not yet invoiced and advance money.
    db.Execute(QStringLiteral(
        "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DueDate, CustomerID, DocStatus, DocCur, DocTotal, "
        "DocTotalFC, DocBalance, DocBalanceFC, Remark) VALUES "
        "(1, 8103, 'SI0012', '2026-11-15', '2026-12-15', 1, 'AC', 'RMB', 15000, 15000, 12500.5, 12500.5, '十一月账单'), "
        "(2, 8103, 'SI0019', '2026-10-05', '2026-11-05', 3, 'AC', 'RMB', 4200, 4200, 4200, 4200, NULL)"));
    // Each delivery has one line in the next statement, and the line's ItTotal equals the header's
    // DocTotal: 3000 for SD0031 and 860 for SD0032.
    db.Execute(QStringLiteral(
        "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, CustomerID, DocCustName, DocStatus, StatusDesc, "
        "DocTotal, OpenDlvBalance, UpdOpening, Remark) VALUES "
        "(1, 8102, 'SD0031', '2026-12-01', 1, '上海东方贸易有限公司', 'AC', '已审核', 3000, 3000, '0', '十二月发货'), "
        "(2, 8102, 'SD0032', '2026-11-20', 2, '南京华联商厦', 'AC', '已审核', 860, 860, '0', NULL)"));
    // OpenQty equals Qty on both lines, 10 of 10 and 2 of 2, which matches headers whose whole
    // amount is still open.
    db.Execute(QStringLiteral("INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES "
                              "(1, 1, 10, 10, 3000), (2, 1, 2, 2, 860)"));
    // The advance needs a header and a line. The line's ItBalance of 2000 equals both its own
    // total and the header's, so the advance is entirely unused.
    db.Execute(QStringLiteral("INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, CustomerID, DocStatus, DocTotal) "
                              "VALUES (1, 2302, 'SK0004', '2026-11-18', 2, 'AC', 2000)"));
    db.Execute(QStringLiteral("INSERT INTO T0230220 (DocEntry, DocIt, ItCase, ItTotal, ItBalance, ItBalanceFC) "
                              "VALUES (1, 1, 12, 2000, 2000, 2000)"));
}

// Declared ahead because the callbacks below call TheSession() before Session is defined. They
// ignore the reference it returns, so the incomplete type is enough here; code that reaches into
// fixture has to stand after the full definition.
struct Session;
Session& TheSession();

// The pickers of customers and suppliers and the supplier balance list.
QList<platform::ui::render::Sample> PartnerSamples()
{
    // Building this list opens no form and starts no session, as each entry holds just a name and
    // a callback. The work happens when a callback is called, and its first act is to make sure
    // that the session exists, because the forms rely on the logged-in shell and its data.
    return {{QStringLiteral("SelCustomerForm"),
             [] {
                 TheSession();
                 return static_cast<QWidget*>(TQXCustomForm::Create<TSelCustomerForm>());
             }},
            {QStringLiteral("SelCustomerForm-ModeI"),
             [] {
                 TheSession();
                 auto* form = TQXCustomForm::Create<TSelCustomerForm>();
                 form->SetMode(QStringLiteral("I"));
                 return static_cast<QWidget*>(form);
             }},
            {QStringLiteral("SelSupplierForm-ModeD"),
             [] {
                 TheSession();
                 auto* form = TQXCustomForm::Create<TSelSupplierForm>();
                 form->SetMode(QStringLiteral("D"));
                 return static_cast<QWidget*>(form);
             }},
            {QStringLiteral("SelCustomerForm-Districts"),
             [] {
                 TheSession();
                 // The district pop-up's tree as it drops down (the popup
                 // window itself is not part of the form's picture).
                 auto* form = TQXCustomForm::Create<TSelCustomerForm>();
                 // Nothing drops the box down here, so its data set is given a condition and
                 // opened by hand. GroupID=10 selects the group under which the districts were
                 // inserted. Ordering by LevelCode puts a parent ahead of its children: '01.',
                 // '01.01.', '01.02.', '02.', '02.01.'.
                 form->cdsDistrict->SetCommandText(QStringLiteral("WHERE GroupID=10 ORDER BY LevelCode"));
                 form->cdsDistrict->Open();
                 platform::ui::DataTreeView* tree = form->edDistrict->Tree();
                 // The tree is expanded after the data set is open, when the nodes are there to
                 // expand; otherwise the picture would miss the second level.
                 tree->expandAll();
                 // Without a parent the tree becomes a top-level widget that can be shown by
                 // itself. Qt hides a widget when its parent changes, so it has to be shown again
                 // afterwards, and the form no longer deletes it as a child.
                 tree->setParent(nullptr);
                 tree->resize(280, 200);
                 return static_cast<QWidget*>(tree);
             }},
            {QStringLiteral("SupBalanceLForm"),
             [] {
                 TheSession();
                 auto* form = TQXCustomForm::Create<TSupBalanceLForm>();
                 // The number and the caption are set separately, so they must be kept in step: 1
                 // is the supplier whose seeded name is written into the label.
                 form->SetSupplier(1);
                 form->lbSuppName->setText(QStringLiteral("苏州精工机械厂"));
                 return static_cast<QWidget*>(form);
             }},
            {QStringLiteral("CusBalanceLForm"),
             [] {
                 TheSession();
                 auto* form = TQXCustomForm::Create<TCusBalanceLForm>();
                 // Customer 1 has an open invoice as well as an open delivery, so the same
                 // customer serves this picture and the next one. The list depends on the two
                 // rights granted when the session is built.
                 form->SetCustomerID(1);
                 form->lbCustName->setText(QStringLiteral("上海东方贸易有限公司"));
                 return static_cast<QWidget*>(form);
             }},
            {QStringLiteral("CusBalanceLForm-Deliveries"),
             [] {
                 TheSession();
                 auto* form = TQXCustomForm::Create<TCusBalanceLForm>();
                 form->SetCustomerID(1);
                 form->lbCustName->setText(QStringLiteral("上海东方贸易有限公司"));
                 // In Qt, setChecked() emits toggled() but not clicked(), so the form's switch to
                 // the deliveries must hang on the toggle for this to have an effect. The customer
                 // is set beforehand, so the number is known when the switch happens.
                 form->rbTwo->setChecked(true);
                 return static_cast<QWidget*>(form);
             }},
            {QStringLiteral("SupBalanceLForm-Receipts"), [] {
                 TheSession();
                 auto* form = TQXCustomForm::Create<TSupBalanceLForm>();
                 form->SetSupplier(1);
                 form->lbSuppName->setText(QStringLiteral("苏州精工机械厂"));
                 // The button is checked once the supplier is known, as in the customer's
                 // deliveries picture. The receipt to be seen is PR0003.
                 form->rbReceipt->setChecked(true);
                 return static_cast<QWidget*>(form);
             }}};
}

// The in-process server, the logged-in shell and this program's framework.
struct Session {
    // The fixture member is already complete when this body starts, so its shell and server can be
    // used at once. The plugin comes before the rows, and the rows before any form.
    Session()
    {
        // Cleared first so that the destructor's test has a defined value to look at even if
        // CreatePlugin leaves the pointer untouched.
        plugin = nullptr;
        // Both the application object and the primary screen are null until a QApplication exists.
        // The session must therefore first be asked for from a sample's callback, and not while
        // main is still putting its list together.
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
        // The seeding functions ask for the same set, "demo", so the rows they add later join
        // these and may refer to their keys.
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        // Two departments belong to plant F1 and one to F2, which gives the picker more than one
        // plant to show. The employees below refer to DeptID 1 and 2, so these numbers must not
        // change alone.
        db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode, BsAllPhone, Prin, Remark) "
                                  "VALUES (1, '01', '财务部', 'F1', '010-6001', '张三', '总部三楼'), "
                                  "(2, '02', '销售部', 'F1', '010-6002', '李四', NULL), "
                                  "(3, '03', '仓储部', 'F2', NULL, '王五', '二号库')"));
        db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, FTCode, DeptID, EmpTitle, BsAllPhone, "
                                  "BsEmail, EmpDate) VALUES "
                                  "(1, 'E01', '张三', 'F1', 1, '会计', '010-6001', 'zs@example.com', '2020-03-01'), "
                                  "(2, 'E02', '李四', 'F1', 2, '业务员', '010-6002', NULL, '2023-05-01')"));
        // The second warehouse is locked and its remark says that it is being counted, so the
        // picker shows a locked and an unlocked row side by side.
        db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName, Lock, WhDate, Remark) VALUES "
                                  "(1, 'F1', 'W01', '成品库', 0, '2020-01-01', NULL), "
                                  "(2, 'F1', 'W02', '原料库', 1, '2020-01-01', '盘点中')"));
        // The partners and districts go in together with the session. Samples that need nothing
        // else just call TheSession(), and the later UPDATE statements for the master data count
        // on customer 1, supplier 1 and address 1 being here.
        AddPartnerRows(db);
        // The customer balance list reads under the receivable lists' and
        // the deliveries' rights.
        fixture.GrantRight(2381);
        fixture.GrantRight(8102);
    }
    ~Session()
    {
        // The plugin was given a bare pointer to the fixture's shell, so it has to be released
        // while the shell still lives. That holds because members are destroyed after this body
        // has run.
        if (plugin)
            plugin->Release();
    }
    // Left accessible so that the seeding functions can reach the server through TheSession().
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin;
};

Session& TheSession()
{
    // A local static is built on the first call, which keeps the start-up out of program
    // initialisation, and later calls get the same object. All samples thus work on one server and
    // see the rows that earlier samples added.
    static Session session;
    return session;
}

// Items, classes, stock at site F1, units and property values for the item pickers.
void SeedItemPickers()
{
    // Several samples call this function, yet the session keeps its rows, so a second run would
    // insert the same keys again. The flag is set before the statements, which means that a run
    // cut short by an error is not repeated. The other seeding functions follow the same pattern.
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    auto& db = TheSession().fixture.server.Set(QStringLiteral("demo"));
    // These level codes have no trailing dot, unlike those of the districts: the class '01.01' has
    // the parent '01'. The items below refer to MCID, and item 2 sits directly in class 1, which
    // is not a leaf.
    db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PLevelCode, Levels, IsLeaf) "
                              "VALUES (1, 10, '01', '电子', '01', NULL, 1, 0), (2, 10, '0101', '手机', '01.01', '01', 2, 1), "
                              "(3, 10, '02', '食品', '02', NULL, 1, 1)"));
    // Items 1 and 3 name BOX as a second unit and item 2 has none, so the lists show both cases.
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, Marque, MCID, PartStatus, IsSale, IsBuy, "
                              "UMCode, CuxUM, LastDate, Remark) VALUES "
                              "(1, 'A001', '智能手机', 'X-10', 2, 'AC', 1, 1, 'PC', 'BOX', '2026-01-10', '主打'), "
                              "(2, 'A002', '液晶电视', '55 寸', 1, 'AC', 1, 1, 'PC', NULL, '2026-02-01', NULL), "
                              "(3, 'B001', '苏打饼干', '500 克', 3, 'AC', 1, 1, 'PC', 'BOX', '2026-03-01', NULL)"));
    // Item 3 has no sales row here and item 2 has no purchase row in the next statement, so each
    // kind of price has one item without a value.
    db.Execute(QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, LastSalPric, LastSalDate) VALUES "
                              "(1, 'PC', 1999, '2026-03-05'), (2, 'PC', 3299, '2026-03-10')"));
    db.Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, PurUM, LastPurPric, LastPurDate) VALUES "
                              "(1, 'PC', 1500, '2026-02-01'), (3, 'PC', 4.5, '2026-03-15')"));
    // The figures fit together. Item 1 has 120 pieces in 10 boxes, hence 12 to a box, and 120 less
    // the 20 allocated leaves 100 usable; the 50 on order are not counted in. Item 3 has 480
    // pieces in 40 boxes, again 12 each. Item 2 has no stock row.
    db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTPackUM, FTCurr, FTCurrPack, FTAllocated, "
                              "FTInOrder, FTUsable) VALUES (1, 'F1', 'PC', 'BOX', 120, 10, 20, 50, 100), "
                              "(3, 'F1', 'PC', 'BOX', 480, 40, 0, 0, 480)"));
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'B'), "
                              "('PACK', '包', 'B')"));
    // Rows with a NULL PartID are general units, while 101 and 102 belong to item 1. Gene is Denom
    // divided by Mole: 12 / 1 = 12 pieces for item 1's box, and 1 / 2 = 0.5 box for a pack. The 12
    // must also match the box size implied by the stock rows.
    db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, "
                              "Gene) VALUES (1, NULL, 'BOX', '箱', 'B', 1, 1, 'BOX', 'B', 1), "
                              "(2, NULL, 'PACK', '包', 'B', 2, 1, 'BOX', 'B', 0.5), "
                              "(101, 1, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1), (102, 1, 'BOX', '箱', 'B', 1, 12, 'PC', 'Q', 12)"));
    // Two values have PartID 0 and so belong to no particular item. The third is tied to item 1,
    // and its remark says that it is for this model alone.
    db.Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue, PropRemark) "
                              "VALUES (1, 0, 0, 0, '01', '红色', NULL), (2, 0, 0, 0, '02', '蓝色', NULL), "
                              "(3, 0, 0, 1, '09', '定制金', '仅此型号')"));
    // The shell read its unit list at log-in, before these units existed.
    platform::ClientDataSet& units = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_UM"));
    units.Close();
    units.Open();
}

QWidget* SalPartPicker()
{
    // The seeding comes before Create so that whatever the form reads while it is being built
    // already includes these rows. It also starts the session when this is the first sample to
    // run.
    SeedItemPickers();
    auto* form = TQXCustomForm::Create<TSelSalPartForm>();
    // F1 is the plant that the seeded stock rows belong to; with another plant there would be no
    // stock figures to show.
    form->SetCondition(QStringLiteral("F1"));
    return form;
}

QWidget* BuyPartPicker()
{
    SeedItemPickers();
    auto* form = TQXCustomForm::Create<TSelBuyPartForm>();
    form->SetCondition(QStringLiteral("F1"));
    return form;
}

QWidget* PartPicker()
{
    SeedItemPickers();
    return TQXCustomForm::Create<TSelPartForm>();
}

QWidget* PartUnitPicker()
{
    SeedItemPickers();
    auto* form = TQXCustomForm::Create<TSelPartUnitForm>();
    // Item 1 is the one with units of its own, the piece and the box of 12.
    form->SetPart(1);
    return form;
}

QWidget* PropValuePicker()
{
    SeedItemPickers();
    auto* form = TQXCustomForm::Create<TSelPropValueForm>();
    // Set between creation and showing, so the form knows its item when it appears. Item 1 has a
    // property value of its own besides the two general ones.
    form->PartID = 1;
    return form;
}

// The class box's tree as it drops down (the popup window is not part of
// the form's picture).
QWidget* PartClassTree()
{
    // Unlike the district tree, this one has no data set opened by hand. It is expanded just as
    // Create leaves it, so the classes must already be on the server when the form is made.
    SeedItemPickers();
    auto* form = TQXCustomForm::Create<TSelPartForm>();
    platform::ui::DataTreeView* tree = form->edMCName->Tree();
    tree->expandAll();
    // Detached for the same reason as the district tree: the class tree alone is the picture, and
    // the form that made it is not returned.
    tree->setParent(nullptr);
    tree->resize(240, 160);
    return tree;
}

QList<platform::ui::render::Sample> ItemPickerSamples()
{
    return {{QStringLiteral("SelSalPartForm"), SalPartPicker},
            {QStringLiteral("SelBuyPartForm"), BuyPartPicker},
            {QStringLiteral("SelPartForm"), PartPicker},
            {QStringLiteral("SelPartForm-Classes"), PartClassTree},
            {QStringLiteral("SelPartUnitForm"), PartUnitPicker},
            {QStringLiteral("SelPropValueForm"), PropValuePicker}};
}

// A chart of accounts with types, and two check classes with their items.
void SeedAccountRows()
{
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    auto& db = TheSession().fixture.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc) VALUES "
                              "(1, '1', '资产'), (2, '2', '负债'), (3, '3', '权益'), (4, '4', '成本'), (5, '5', '损益')"));
    // LevelCode begins with the account type and gains a part for each level, while AcctCode gains
    // two digits: 1002 with '1.02.', 100201 with '1.02.01.', 10020101 with '1.02.01.01.'. IsNode
    // is 0 on 1002 and 100201, which have children here, and 1 on the seven accounts without any.
    // A new account has to keep all these columns in agreement.
    db.Execute(QStringLiteral(
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, DC, "
        "CurrCode, ACItemDesc, IsControl) VALUES "
        "(1, '1001', '现金', '现金', 1, 1, '1.01.', 1, 0, 'D', 'RMB', '无辅助核算项', 0), "
        "(2, '1002', '银行存款', '银行存款', 1, 1, '1.02.', 0, 0, 'D', NULL, NULL, 0), "
        "(3, '100201', '工商银行', '银行存款－工商银行', 1, 2, '1.02.01.', 0, 0, 'D', NULL, NULL, 0), "
        "(4, '10020101', '基本户', '银行存款－工商银行－基本户', 1, 3, '1.02.01.01.', 1, 0, 'D', 'RMB', NULL, 0), "
        "(5, '10020102', '美元户', '银行存款－工商银行－美元户', 1, 3, '1.02.01.02.', 1, 0, 'D', 'USD', NULL, 0), "
        "(6, '1122', '应收账款', '应收账款', 1, 1, '1.03.', 1, 0, 'D', 'RMB', '客户', 1), "
        "(7, '2202', '应付账款', '应付账款', 2, 1, '2.01.', 1, 0, 'C', 'RMB', '供应商', 1), "
        "(8, '4001', '实收资本', '实收资本', 3, 1, '3.01.', 1, 0, 'C', 'RMB', NULL, 0), "
        "(9, '6001', '主营业务收入', '主营业务收入', 5, 1, '5.01.', 1, 0, 'C', 'RMB', '部门', 0)"));
    db.Execute(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName) VALUES (20, '020', '客户')"));
    // These rows describe the columns of the check item list: field, caption, order and width.
    // Each FieldName must be a real column of T0102055, the table that is filled with items below.
    db.Execute(QStringLiteral("INSERT INTO T0102052 (ACheckID, FieldName, FieldDesc, FieldIndex, FieldWidth, IsShow) "
                              "VALUES (20, 'DacvCode', '客户编号', 1, 80, 1), (20, 'DacvName', '客户名称', 2, 160, 1), "
                              "(20, 'DacvLevel', '地区', 3, 90, 1), (20, 'DacvSField1', '联系电话', 4, 110, 1)"));
    // The items point to these rows through DacvLevel, 5 or 6. The level codes start with the
    // number of the check class, so '20.01.' lies under class 20.
    db.Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvClassDesc, "
                              "DacvLevelCode) VALUES (5, 20, '01', '华东', '华东区', '20.01.'), "
                              "(6, 20, '02', '华北', '华北区', '20.02.')"));
    db.Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvSField1) VALUES "
                              "(101, 20, 'K001', '上海东方贸易', 5, '021-5888001'), "
                              "(102, 20, 'K002', '北京华远商贸', 6, '010-6511000'), "
                              "(103, 20, 'K003', '南京华联商厦', 5, '025-8433100')"));
}

QWidget* AccountPicker()
{
    SeedAccountRows();
    return TQXCustomForm::Create<TSelAccountingForm>();
}

QWidget* AccountPickerLeaves()
{
    SeedAccountRows();
    auto* form = TQXCustomForm::Create<TSelAccountingForm>();
    // Checked after creation, so the form itself handles the change as it would for a user. The
    // bank account 1002 and its child 100201 are the two that have children of their own.
    form->ckOnlyLeaf->setChecked(true);
    return form;
}

QWidget* CheckItemPicker()
{
    SeedAccountRows();
    auto* form = TQXCustomForm::Create<TSelAccountingCheckItemForm>();
    // 20 is the check class seeded above, the one that has column descriptions and items.
    form->SetCheckClass(20);
    return form;
}

// The item set of customer 1 as the trade documents prepare it.
QWidget* CustItemSetPicker()
{
    SeedItemPickers();
    static bool prepared = false;
    // The table stays for the whole session, so a second CREATE TABLE would fail on the existing
    // name.
    if (!prepared) {
        prepared = true;
        // This goes through the framework's ExecuteBatch and not through the server object that
        // the other rows use. In SQL Server's dialect a # table is visible to the connection that
        // created it, so it has to be made on the side from which the form will query.
        QXDllExport::ExecuteBatch(QStringLiteral("CREATE TABLE #TCustMarque (CustomerID int, PartID int)\n"
                                                 "INSERT INTO #TCustMarque (CustomerID, PartID) VALUES (1, 1), (1, 2), (1, 3)"));
    }
    // one row marked once the list is loaded
    struct Marked : TSelCustPartGForm {
        void showEvent(QShowEvent* event) override
        {
            // The base class goes first because it loads the list; before that there would be no
            // second row to mark.
            TSelCustPartGForm::showEvent(event);
            // Spontaneous show events come from the window system, for instance when a minimised
            // window is restored. Toggling on those would take the mark off again. At least two
            // records are needed for the move to row 2.
            if (!event->spontaneous() && cdsData->RecordCount() > 1) {
                cdsData->SetRecNo(2);
                ToggleRow();
                // The cursor returns to the first row, so the picture shows the marked row apart
                // from the current one.
                cdsData->First();
            }
        }
    };
    return TQXCustomForm::Create<Marked>();
}

QWidget* PartPropEntry()
{
    SeedItemPickers();
    // This record is shared by the whole session. The count is set before the form is created
    // because the form's rows exist as soon as Create returns, as the First and Edit calls below
    // show. The value 3 stays in force for samples that run later.
    platform::ClientDataSet& info = *QXDllExport::SysInitInfoData;
    info.Edit();
    info.FieldByName(QStringLiteral("PartPropCount")).SetAsInteger(3);
    info.Post();
    auto* form = TQXCustomForm::Create<TEnterPartPropForm>();
    form->cdsData->First();
    form->cdsData->Edit();
    // The value is one of the general property values seeded for the item pickers, so the filled
    // row looks like a real choice and the others stay empty.
    form->cdsData->FieldByName(QStringLiteral("Value")).SetAsString(QStringLiteral("红色"));
    form->cdsData->Post();
    return form;
}

QWidget* LayoutName()
{
    TheSession();
    auto* form = TQXCustomForm::Create<TShowItNameForm>();
    form->edShowName->setText(QStringLiteral("月末核对"));
    return form;
}

// Item sources of customer 1 and supplier 1 for the batch entry twins.
void SeedSources()
{
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    // The sources refer to items 1 to 3, so the items have to be there first. Calling this here
    // spares the two entry samples a second call.
    SeedItemPickers();
    auto& db = TheSession().fixture.server.Set(QStringLiteral("demo"));
    // BusiTotal is Qty times Price: 120 × 1999 = 239880, 6 × 3299 = 19794 and 960 × 4.8 = 4608.
    // Only the first row carries a property value.
    db.Execute(QStringLiteral("INSERT INTO T0360020 (SourceID, CustomerID, PartID, PartIndex, PartNum, CustPDesc, Price, "
                              "Source, AskDate, FixLead, VarLead, Qty, BusiTotal, CurrStock, DefProp0) VALUES "
                              "(1, 1, 1, 0, 'DF-X10', '东方定制手机', 1999, 1, '2026-11-28', 3, 1, 120, 239880, 15, '红色'), "
                              "(2, 1, 2, 0, 'DF-TV55', '会议室电视', 3299, 1, '2026-10-02', 7, 2, 6, 19794, 2, NULL), "
                              "(3, 1, 3, 0, 'DF-BS', '员工零食', 4.8, 1, '2026-12-01', 1, 0, 960, 4608, 100, NULL)"));
    // The totals follow the same rule, 300 × 1500 = 450000 and 2400 × 4.5 = 10800. Item 2 has no
    // supplier source, which fits its missing purchase price.
    db.Execute(QStringLiteral("INSERT INTO T0360010 (SourceID, SupplierID, PartID, PartIndex, PartNum, SuppPDesc, Price, "
                              "Source, AskDate, Qty, BusiTotal) VALUES "
                              "(1, 1, 1, 0, 'SZ-01', '手机整机 X10', 1500, 1, '2026-11-01', 300, 450000), "
                              "(2, 1, 3, 0, 'SZ-09', '饼干 500 克装', 4.5, 1, '2026-12-05', 2400, 10800)"));
}

QWidget* CustPartEntry()
{
    SeedSources();
    auto* form = TQXCustomForm::Create<TEnterCustPartForm>();
    // Customer 1 is the one that all three customer sources belong to, so another number would
    // leave the list empty.
    form->SetFixedCondition(1);
    return form;
}

QWidget* SuppPartEntry()
{
    SeedSources();
    auto* form = TQXCustomForm::Create<TEnterSuppPartForm>();
    form->SetFixedCondition(1);
    return form;
}

// A workbook of three lines read into the import dialog; the second has
// no item and shows red.
QWidget* RowImport()
{
    SeedItemPickers();
    // Static, so the workbook stays on disk after this function returns and the folder is removed
    // when the program ends. A local object would delete the file while the form is still in use.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.xlsx"));
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Row 0 holds field names, and the data starts in row 1; the library counts rows and columns
    // from 0. The order of this array fixes the column numbers used below: 1 is Qty, 2 the unit
    // name, 3 Price and 4 FreeTxt.
    const char* headers[] = {"PartCode", "Qty", "PackUMName", "Price", "FreeTxt"};
    for (int c = 0; c < 5; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c], nullptr);
    // The unit is given by its name, 箱, which is how the seeded BOX is called. Cells that are not
    // written stay empty, as the note does in this row.
    worksheet_write_string(sheet, 1, 0, "A001", nullptr);
    worksheet_write_number(sheet, 1, 1, 24, nullptr);
    worksheet_write_string(sheet, 1, 2, "箱", nullptr);
    worksheet_write_number(sheet, 1, 3, 1999, nullptr);
    // No seeded item has the code Z999, which is what makes this the faulty line. Adding such an
    // item to the seed rows would turn the picture's red line into an ordinary one.
    worksheet_write_string(sheet, 2, 0, "Z999", nullptr);
    worksheet_write_number(sheet, 2, 1, 3, nullptr);
    worksheet_write_string(sheet, 2, 4, "未建档存货", nullptr);
    worksheet_write_string(sheet, 3, 0, "B001", nullptr);
    worksheet_write_number(sheet, 3, 1, 480, nullptr);
    worksheet_write_number(sheet, 3, 3, 4.5, nullptr);
    // libxlsxwriter writes the file when the workbook is closed and frees the book and its sheet
    // with it. This must come before the form reads the path, and neither pointer may be used
    // afterwards.
    workbook_close(book);
    auto* form = TQXCustomForm::Create<TDataRowImportForm>();
    form->show();
    // The form's file dialog is a replaceable static function, and this one answers with the
    // workbook at once. The path is captured by value because the function stays installed after
    // RowImport returns.
    TDataRowImportForm::RunOpenDialog = [path](QWidget*) { return path; };
    // Nothing refers to this object after its definition; it does its work by being alive. It must
    // be in scope while BrowseFile runs, or the notice shown by the import would wait for someone
    // to close it.
    struct Closes : tallytest::MessageDialogScript {
        int Answered(const QString&, const QString&) override { return QDialog::Accepted; }
    } closesTheNotice;
    form->BrowseFile();
    return form;
}

// A stock bill's line grid with an internal column, and its header.
struct DocSample {
    // The data sets are declared before the grid, so the grid is destroyed first and does not
    // outlive the lines it displays. view points to a view created by the grid and is not deleted
    // here.
    platform::ClientDataSet header;
    platform::ClientDataSet lines;
    platform::ui::Grid grid;
    platform::ui::GridView* view = nullptr;
    DocSample()
    {
        for (const char* f : {"StatusDesc", "Maker", "MakeDate", "Ratifier", "ApproveDate", "Modifier", "ModifiyDate"})
            header.AddField(QLatin1String(f), platform::FieldType::WideString, 20);
        header.AddField(QStringLiteral("Printed"), platform::FieldType::Boolean);
        header.CreateDataSet();
        header.Append();
        // Modifier and ModifiyDate get no value, so the header is that of a bill confirmed but not
        // changed since. Field names are plain Latin-1, while the values are Chinese and have to
        // be decoded as UTF-8 to stay readable.
        for (auto [f, v] : {std::pair{"StatusDesc", "已确认"}, {"Maker", "张会计"}, {"MakeDate", "2026-12-01"},
                            {"Ratifier", "李主管"}, {"ApproveDate", "2026-12-02"}})
            header.FieldByName(QLatin1String(f)).SetAsString(QString::fromUtf8(v));
        header.FieldByName(QStringLiteral("Printed")).SetAsBoolean(true);
        header.Post();
        // No rows are fetched through this provider here: the fields are added by hand and
        // CreateDataSet makes an empty set from them.
        lines.SetProviderName(QStringLiteral("QX_BMStockBillLine"));
        view = grid.CreateView();
        QXFrame::SetTag(view, 1);
        // The third value is the column's tag. Columns with 0 are visible, and LineID with -1 is
        // the hidden internal one, which lets the setup dialog meet both kinds.
        for (auto [f, caption, tag] : {std::tuple{"PartCode", "存货编码", 0}, {"ItDesc", "存货名称", 0},
                                       {"UMName", "单位", 0}, {"Qty", "数量", 0}, {"Price", "单价", 0},
                                       {"ItTotal", "金额", 0}, {"WHName", "仓库", 0}, {"LineID", "行号", -1}}) {
            // The field and the grid column get the same name, which ties them together. Even
            // quantities and amounts are text fields, which is enough because the lines hold no
            // rows and only the columns matter.
            lines.AddField(QLatin1String(f), platform::FieldType::WideString, 20);
            platform::ui::GridColumn* c = view->CreateColumn(QLatin1String(f));
            c->SetCaption(QString::fromUtf8(caption));
            c->SetWidth(80);
            QXFrame::SetTag(c, tag);
            c->SetVisible(tag == 0);
        }
        // The set is created once all fields have been added, and the view is connected last, when
        // both sides are complete.
        lines.CreateDataSet();
        view->SetDataSet(&lines);
    }
};

TDocSetupForm* DocSetup(int page)
{
    TheSession();
    // The form receives pointers to the header and the lines, so the sample must live as long as
    // the form; a local object would leave them dangling on return. Both pages' pictures share
    // this one sample.
    static DocSample sample;
    auto* form = TQXCustomForm::Create<TDocSetupForm>();
    form->SetDataSet(&sample.header);
    form->LineDataSet = &sample.lines;
    form->ObjTypeCode = QStringLiteral("3501");
    // The data sets and the object type are in place before the columns are loaded. LoadColumns
    // supplies the rows that are looked up below by ColumnName, so those lookups cannot come
    // earlier.
    form->LoadColumns(sample.view);
    platform::ClientDataSet* rows = form->cdsShowData();
    // Locate moves the cursor to the row and reports whether it was found. Editing only on success
    // keeps a renamed column from changing whichever row happens to be current.
    if (rows->Locate(QStringLiteral("ColumnName"), platform::Variant(QStringLiteral("Qty")))) {
        rows->Edit();
        rows->FieldByName(QStringLiteral("SumCase")).SetAsString(QStringLiteral("SUM"));
        rows->Post();
    }
    if (rows->Locate(QStringLiteral("ColumnName"), platform::Variant(QStringLiteral("WHName")))) {
        rows->Edit();
        rows->FieldByName(QStringLiteral("SumTag")).SetAsBoolean(true);
        // The text in brackets is the caption of the ItDesc column in the sample grid, so the two
        // have to be changed together.
        rows->FieldByName(QStringLiteral("SumNullToDesc")).SetAsString(QStringLiteral("[存货名称]"));
        rows->Post();
    }
    rows->First();
    // Page 0 is used for the plain sample and page 1 for the one named after the header.
    form->Pages()->setCurrentIndex(page);
    return form;
}

QList<platform::ui::render::Sample> AccountAndItemSetSamples()
{
    return {{QStringLiteral("SelAccountingForm"), AccountPicker},
            {QStringLiteral("SelAccountingForm-Leaves"), AccountPickerLeaves},
            {QStringLiteral("SelAccountingCheckItemForm"), CheckItemPicker},
            {QStringLiteral("SelCustPartGForm"), CustItemSetPicker},
            {QStringLiteral("EnterPartPropForm"), PartPropEntry},
            {QStringLiteral("ShowItNameForm"), LayoutName},
            {QStringLiteral("EnterCustPartForm"), CustPartEntry},
            {QStringLiteral("EnterSuppPartForm"), SuppPartEntry},
            {QStringLiteral("DataRowImportForm"), RowImport},
            {QStringLiteral("DocSetupForm"), [] { return static_cast<QWidget*>(DocSetup(0)); }},
            {QStringLiteral("DocSetupForm-Header"), [] { return static_cast<QWidget*>(DocSetup(1)); }}};
}

// Voucher template classes: two top-level classes, one passing its name on.
TDefLevelForm* LevelTree()
{
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        // InFull is 1 on '费用类', so its children's full names start with it: '费用类 - 差旅费'. '收入类' has
        // 0, and its child's full name is simply '销售收入'. GroupID 21 separates these rows from the
        // districts in the same table.
        TheSession().fixture.server.Set(QStringLiteral("demo")).Execute(QStringLiteral(
            "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf, "
            "InFull, Frozen) VALUES ('{L1}', 21, 0, '01', '费用类', '费用类', '01.', NULL, 1, 0, 1, 0), "
            "('{L2}', 21, 0, '01.01', '差旅费', '费用类 - 差旅费', '01.01.', '01.', 2, 1, 0, 0), "
            "('{L3}', 21, 0, '01.02', '办公费', '费用类 - 办公费', '01.02.', '01.', 2, 1, 0, 0), "
            "('{L4}', 21, 0, '02', '收入类', '收入类', '02.', NULL, 1, 0, 0, 0), "
            "('{L5}', 21, 0, '02.01', '销售收入', '销售收入', '02.01.', '02.', 2, 1, 0, 0)"));
    }
    auto* form = TQXCustomForm::Create<TDefLevelForm>();
    // The group, title and starting row are set on the new form before it loads anything. Callers
    // that want one of its dialogs call Prepare() themselves afterwards, so these values are known
    // by then.
    form->GroupID = 21;
    form->Title = QStringLiteral("凭证模板分类");
    form->InitialID = QStringLiteral("{L2}");
    return form;
}

// The session's districts (上海市 > 浦东新区, 徐汇区; 江苏省 > 南京市).
void SeedDistricts()
{
    // Nothing needs inserting, because the session puts the districts in along with the partners.
    // Starting the session is therefore all the district samples need.
    TheSession();
}

// Summary texts: a heading passing its name on with two texts, one naming
// the session's cash account.
void SeedSummaries()
{
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    auto& db = TheSession().fixture.server.Set(QStringLiteral("demo"));
    // ID and ExplanationID carry the same value in each row. The account for '{S2}' is looked up
    // as the lowest AcctID present at this moment, so it depends on which accounts exist by then;
    // on an empty table MIN gives NULL and the row simply has no account.
    db.Execute(QStringLiteral("INSERT INTO T0110100 (ID, ExplanationID, GroupID, TypeID, Code, Name, FullName, LevelCode, "
                              "PLevelCode, Levels, IsLeaf, InFull, Frozen, AcctID) VALUES "
                              "('{S1}', '{S1}', 20, 0, '01', '收款', '收款', '01.', NULL, 1, 0, 1, 0, NULL), "
                              "('{S2}', '{S2}', 20, 0, '01.01', '收现金', '收款 - 收现金', '01.01.', '01.', 2, 1, 0, 0, "
                              "(SELECT MIN(AcctID) FROM T0102010)), "
                              "('{S3}', '{S3}', 20, 0, '01.02', '收货款', '收款 - 收货款', '01.02.', '01.', 2, 1, 0, 0, NULL), "
                              "('{S4}', '{S4}', 20, 0, '02', '提现', '提现', '02.', NULL, 1, 1, 0, 0, NULL)"));
}

QList<platform::ui::render::Sample> LevelTreeSamples()
{
    return {{QStringLiteral("DefLevelForm"), [] { return static_cast<QWidget*>(LevelTree()); }},
            {QStringLiteral("DefLevelMForm"),
             [] {
                 TDefLevelForm* tree = LevelTree();
                 // The dialog is taken from a tree form that is itself not shown, so Prepare has
                 // to be called by hand before the dialog is asked for.
                 tree->Prepare();
                 TDefLevelMForm* dialog = tree->EditDialog();
                 // EditMode holds the ID of the row to edit, here the same child that LevelTree
                 // chose as its starting row.
                 dialog->EditMode = QStringLiteral("{L2}");
                 // Detaching lets the dialog be shown without its tree. The window flags are
                 // passed along because setParent with one argument would drop the window type
                 // and, with it, the dialog's own frame.
                 dialog->setParent(nullptr, dialog->windowFlags());
                 return static_cast<QWidget*>(dialog);
             }},
            {QStringLiteral("DefDistrictForm"),
             [] {
                 SeedDistricts();
                 auto* form = TQXCustomForm::Create<TDefDistrictForm>();
                 // The trailing dot belongs to the code: '01.01.' is how 浦东新区 was inserted, and
                 // '01.01' would match no district.
                 form->InitialLevelCode = QStringLiteral("01.01.");
                 return static_cast<QWidget*>(form);
             }},
            {QStringLiteral("DefDistrictMForm"),
             [] {
                 SeedDistricts();
                 auto* tree = TQXCustomForm::Create<TDefDistrictForm>();
                 tree->InitialLevelCode = QStringLiteral("01.01.");
                 tree->Prepare();
                 auto* dialog = static_cast<TDefDistrictMForm*>(tree->EditDialog());
                 // No district has the ID -1, so unlike the '{L2}' sample this dialog does not
                 // point at an existing row.
                 dialog->EditMode = QStringLiteral("-1");
                 dialog->setParent(nullptr, dialog->windowFlags());
                 return static_cast<QWidget*>(dialog);
             }},
            {QStringLiteral("DefMCaseForm"),
             [] {
                 SeedItemPickers();
                 auto* form = TQXCustomForm::Create<TDefMCaseForm>();
                 // The seeded item classes belong to group 10. The number is the same as that of
                 // the districts, but the classes live in a table of their own.
                 form->GroupID = 10;
                 form->Title = QStringLiteral("存货主分类");
                 return static_cast<QWidget*>(form);
             }},
            {QStringLiteral("DefMCaseEnterForm"),
             [] {
                 SeedItemPickers();
                 auto* tree = TQXCustomForm::Create<TDefMCaseForm>();
                 tree->GroupID = 10;
                 tree->Title = QStringLiteral("存货主分类");
                 tree->Prepare();
                 // This dialog is created on its own and not obtained from the tree, so the data
                 // set, group and title have to be handed over one by one. It works on the tree's
                 // data set, which means that the tree form must stay alive as long as the dialog.
                 auto* dialog = TQXCustomForm::Create<TDefMCaseEnterForm>();
                 dialog->TreeDataSet = tree->cdsData;
                 dialog->GroupID = 10;
                 dialog->Title = tree->Title;
                 dialog->EditMode = QStringLiteral("-1");
                 return static_cast<QWidget*>(dialog);
             }},
            {QStringLiteral("DefExplanationForm"),
             [] {
                 SeedSummaries();
                 return static_cast<QWidget*>(TQXCustomForm::Create<TDefExplanationForm>());
             }},
            {QStringLiteral("DefExplanationMForm"),
             [] {
                 SeedSummaries();
                 auto* tree = TQXCustomForm::Create<TDefExplanationForm>();
                 tree->Prepare();
                 // The cursor is put on the same row that EditMode names below, so the tree's
                 // current record and the dialog agree. '{S2}' is the text with an account, so
                 // that field can be filled as well.
                 tree->cdsData->Locate(QStringLiteral("ID"), platform::Variant(QStringLiteral("{S2}")));
                 auto* dialog = tree->EditDialog();
                 dialog->EditMode = QStringLiteral("{S2}");
                 dialog->setParent(nullptr, dialog->windowFlags());
                 return static_cast<QWidget*>(dialog);
             }},
            {QStringLiteral("DefLevelMoveToForm"), [] {
                 TDefLevelForm* tree = LevelTree();
                 tree->Prepare();
                 TDefLevelMoveToForm* dialog = tree->MoveToDialog();
                 dialog->setParent(nullptr, dialog->windowFlags());
                 return static_cast<QWidget*>(dialog);
             }}};
}


// ---- master-data code tables, payment details, date frame and partner files

void SeedMasterData()
{
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    auto& db = TheSession().fixture.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0100005 (EKindCode, EKindDesc, EKindCa) VALUES ('01', '国有企业', 0), "
                              "('02', '民营企业', 0), ('03', '外资企业', 0)"));
    // The numbers restate the descriptions. Term 3 promises 2% off before the 10th, hence DiscDays
    // 10 and DiscPrcnt 2; term 2 falls due after 30 days and gives no discount.
    db.Execute(QStringLiteral("INSERT INTO T0100043 (PayTerm, TermDesc, PayTermCase, DiscDays, DueDays, DiscPrcnt, FeePrcnt) "
                              "VALUES (1, '货到付款', 1, 0, 0, 0, 0), (2, '30天到期', 3, 10, 30, 0, 0), "
                              "(3, '当月月底前付清；10号前减2%', 4, 10, 31, 2, 0.5)"));
    // PayMethod and PayCase are separate numbers: the credit card is method 3 but case 4. The
    // payment samples pass the method, 2 for the cheque and 3 for the card.
    db.Execute(QStringLiteral("INSERT INTO T0100044 (PayMethod, PayCase, PayMthDesc) VALUES (1, 1, '现金'), "
                              "(2, 2, '转账支票'), (3, 4, '信用卡')"));
    db.Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName) VALUES ('S1', '华东销售部')"));
    db.Execute(QStringLiteral("INSERT INTO T0108120 (SPID, SOCode) VALUES (2, 'S1')"));
    db.Execute(QStringLiteral("INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (1, '批发客户')"));
    db.Execute(QStringLiteral("INSERT INTO T0103011 (SuppGroupID, SuppGroupName) VALUES (1, '原料供应商')"));
    db.Execute(QStringLiteral("INSERT INTO T0100007 (InduCode, InduDesc) VALUES ('01', '商业零售')"));
    // Customer 1 already exists from the session, so the row is completed and not inserted again.
    // An UPDATE that finds no row changes nothing and raises no error, so the session's rows must
    // come first. The codes point to rows of this function, such as group 1, sales office 'S1' and
    // pay term '3'; LinkManID 1 is the contact inserted further down.
    db.Execute(QStringLiteral("UPDATE T0108010 SET CustEName = 'Shanghai Dongfang Trading', CustSName = '东方贸易', "
                              "DocCur = 'RMB', ShopCard = '310115000123456', EnterpriseKind = '02', DealInCase = '02', "
                              "Industry = '01', WebPage = 'www.dongfang-trade.cn', CustGroupID = 1, SOCode = 'S1', SpID = 2, "
                              "JuriPers = '陈东方', RegDate = '2008-05-01', RegAsset = 500, FactoryArea = 3200, "
                              "PayMethod = '2', PayTerm = '3', CreditLevel = 'A', CreditValue = 200000, PLCode = 1, "
                              "DiscCode = 1, LinkManID = 1 WHERE CustomerID = 1"));
    db.Execute(QStringLiteral("UPDATE T0103010 SET SuppSName = '精工', EnterpriseKind = '01', KnownBreed = '精工牌', "
                              "SuppGroupID = 1, PayMethod = '2', PayTerm = '2' WHERE SupplierID = 1"));
    // The first contact has every field filled, and the second leaves most of them NULL, so the
    // contacts page shows a full and a sparse row.
    db.Execute(QStringLiteral(
        "INSERT INTO T0100096 (LinkManID, CustomerID, FirstName, LastName, ShowName, SexCa, JobTitle, BsPhone, BsExt, Mobph, "
        "EMail, Fax, IsTemp, Remark) VALUES (1, 1, '陈', '东方', '陈经理', 'M', '经理', '021-5888001', '801', '13900000001', "
        "'chen@dongfang-trade.cn', '021-5888002', 0, '负责华东区的采购与对账'), (2, 1, '李', '华', '李华', 'W', '职员', "
        "'021-5888003', NULL, NULL, NULL, NULL, 1, NULL)"));
    db.Execute(QStringLiteral("UPDATE T0100095 SET Relation = '总部', AddPhone = '021-5888001', Postcode = '200120', "
                              "DistrictDesc = '上海市浦东新区', AddrDesc = '世纪大道100号' WHERE AddressID = 1"));
    // The session already uses AddressID 1 and 2, the latter for another customer, so customer 1's
    // second address gets 3.
    db.Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, Relation, AddPhone, DistrictDesc, AddrDesc) VALUES "
                              "(3, 1, '仓库', '021-5888100', '上海市浦东新区', '外高桥保税区5号')"));
    db.Execute(QStringLiteral("INSERT INTO T0100048 (Project, ProjCode, ProjTitle, Remark) VALUES "
                              "(10000, '0001', '新厂房建设', NULL), (10001, '0002', '华东市场推广', '二期')"));
    db.Execute(QStringLiteral("INSERT INTO T0100041 (BizTerm, BizTermCode, BizTermDesc) VALUES (10000, 'FOB', '离岸价'), "
                              "(10001, 'CIF', '到岸价')"));
    db.Execute(QStringLiteral("INSERT INTO T0100042 (TrnspCode, TrnspDesc) VALUES (10000, '汽运'), (10001, '快递')"));
    db.Execute(QStringLiteral("INSERT INTO T0108102 (DCCode, DCName, Status) VALUES ('01', '直销', 1), ('02', '经销', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0108103 (SAID, SACode, SAName, Status) VALUES (10000, '01', '华东区', 1), "
                              "(10001, '02', '华南区', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0100007 (InduCode, InduDesc) VALUES ('02', '机械制造')"));
    db.Execute(QStringLiteral("INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (2, '零售客户')"));
    db.Execute(QStringLiteral("INSERT INTO T0103011 (SuppGroupID, SuppGroupName) VALUES (2, '包装供应商')"));
    // The shell's lists read the new rows.
    for (const char* tag : {"SalSO", "POCode", "PayMethod", "PayTerm", "Trnsp", "BizTerm", "Project", "Plant", "DocCur"}) {
        // Closing and reopening makes a list fetch its rows again. DataSetByName raises an error
        // for a name it does not know, so each tag here must be one of the session's lists once
        // "CDS_" is put in front.
        platform::ClientDataSet& list = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_") + QLatin1String(tag));
        list.Close();
        list.Open();
    }
}

// A partner file on one of its pages.
template <class Form>
Form* PartnerFile(int id, int page)
{
    SeedMasterData();
    auto* form = TQXCustomForm::Create<Form>();
    // The partner is set before show(), so the form has its number when it appears. The page is
    // chosen after show(), so that nothing done on showing can replace the choice.
    form->PartnerToShow = id;
    form->show();
    form->pcData->setCurrentIndex(page);
    return form;
}

// The payment details of one row paid by method.
TShowPayInfoForm* PayInfo(int method)
{
    SeedMasterData();
    platform::ClientDataSet& methods = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_PayMethod"));
    methods.Close();
    methods.Open();
    auto* form = TQXCustomForm::Create<TShowPayInfoForm>();
    platform::ClientDataSet& ds = *form->cdsPayInfo;
    // The condition matches no record, so opening yields the fields without any rows. The single
    // row appended next exists on the client, and nothing in this function sends it to the server.
    ds.SetCommandText(QStringLiteral("WHERE 1=-1"));
    ds.Open();
    ds.Append();
    ds.FieldByName(QStringLiteral("PayID")).SetAsString(QStringLiteral("{PAY-1}"));
    ds.FieldByName(QStringLiteral("PayMethod")).SetAsInteger(method);
    // Cheque and card details are filled in whatever the method is. The same row thus serves both
    // payment pictures, and the difference between them comes from the method alone.
    ds.FieldByName(QStringLiteral("ChequeNo")).SetAsString(QStringLiteral("XII 004521"));
    ds.FieldByName(QStringLiteral("CreditNo")).SetAsString(QStringLiteral("6222 0210 0011 2233"));
    ds.FieldByName(QStringLiteral("CreditName")).SetAsString(QStringLiteral("工商银行"));
    ds.FieldByName(QStringLiteral("PayRemark")).SetAsString(QStringLiteral("十二月货款"));
    ds.Post();
    form->SetEditMode(3);
    // The method was written straight into the data set and not picked in the form, so the form is
    // told of the change explicitly before it is shown.
    form->PayMethodChanged();
    form->show();
    return form;
}

template <class Form>
platform::ui::render::Sample CodeTableSample(const QString& name)
{
    // The callback captures nothing; the form type is fixed by the template argument. Any form
    // that Create can build and that needs no more than show() fits here, and the seeding waits
    // until the callback is called.
    return {name, [] {
                SeedMasterData();
                auto* form = TQXCustomForm::Create<Form>();
                form->show();
                return static_cast<QWidget*>(form);
            }};
}

QList<platform::ui::render::Sample> MasterDataSamples()
{
    return {CodeTableSample<TDefEnterpriseKindForm>(QStringLiteral("DefEnterpriseKindForm")),
            CodeTableSample<TDefProjectForm>(QStringLiteral("DefProjectForm")),
            CodeTableSample<TDefPayTermForm>(QStringLiteral("DefPayTermForm")),
            CodeTableSample<TDefPayMethodForm>(QStringLiteral("DefPayMethodForm")),
            CodeTableSample<TDefDealInCaseForm>(QStringLiteral("DefDealInCaseForm")),
            CodeTableSample<TDefIndustryForm>(QStringLiteral("DefIndustryForm")),
            CodeTableSample<TDefBizTermForm>(QStringLiteral("DefBizTermForm")),
            CodeTableSample<TDefCustGroupForm>(QStringLiteral("DefCustGroupForm")),
            CodeTableSample<TDefTrnspCodeForm>(QStringLiteral("DefTrnspCodeForm")),
            CodeTableSample<TDefSalDCForm>(QStringLiteral("DefSalDCForm")),
            CodeTableSample<TDefSalSAForm>(QStringLiteral("DefSalSAForm")),
            CodeTableSample<TDefSuppGroupForm>(QStringLiteral("DefSuppGroupForm")),
            {QStringLiteral("DateifFrame"), [] {
                 SeedMasterData();
                 // This is a frame and not a form, so it is made with new and has no parent to
                 // delete it. The height is taken from its size hint after Init, when its contents
                 // are set up; the width is fixed.
                 auto* frame = new TDateifFrame;
                 frame->Init(QStringLiteral("M"));
                 frame->resize(520, frame->sizeHint().height());
                 return static_cast<QWidget*>(frame);
             }},
            {QStringLiteral("ShowPayInfoForm"), [] { return static_cast<QWidget*>(PayInfo(2)); }},
            {QStringLiteral("ShowPayInfoForm-Card"), [] { return static_cast<QWidget*>(PayInfo(3)); }},
            {QStringLiteral("ShowCustInfoForm"), [] { return static_cast<QWidget*>(PartnerFile<TShowCustInfoForm>(1, 0)); }},
            {QStringLiteral("ShowCustInfoForm-Trade"), [] { return static_cast<QWidget*>(PartnerFile<TShowCustInfoForm>(1, 1)); }},
            {QStringLiteral("ShowCustInfoForm-Contacts"), [] { return static_cast<QWidget*>(PartnerFile<TShowCustInfoForm>(1, 2)); }},
            {QStringLiteral("ShowCustInfoForm-Addresses"), [] { return static_cast<QWidget*>(PartnerFile<TShowCustInfoForm>(1, 3)); }},
            {QStringLiteral("ShowCustInfoForm-Files"), [] {
                 auto* form = PartnerFile<TShowCustInfoForm>(1, 0);
                 // The files page is the last one, so it is found by count and not by a fixed
                 // index. Pages added in front of it do not disturb this sample.
                 form->pcData->setCurrentIndex(form->pcData->count() - 1);
                 return static_cast<QWidget*>(form);
             }},
            {QStringLiteral("ShowSuppInfoForm"), [] { return static_cast<QWidget*>(PartnerFile<TShowSuppInfoForm>(1, 0)); }},
            {QStringLiteral("ShowSuppInfoForm-Trade"), [] { return static_cast<QWidget*>(PartnerFile<TShowSuppInfoForm>(1, 1)); }},
            {QStringLiteral("LinkmanInfoForm"), [] {
                 SeedMasterData();
                 auto* form = TQXCustomForm::Create<TLinkmanInfoForm>();
                 // Kind and number are both set before show(), so the form knows whose details to
                 // load when it appears.
                 form->ContactKind = QStringLiteral("C");
                 form->ContactID = 1;
                 form->show();
                 return static_cast<QWidget*>(form);
             }}};
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    // The variable has to be set before Run, because the forms and the session come into being
    // inside its callbacks. The folder lives until main returns and is then deleted with whatever
    // was saved in it.
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    QList<platform::ui::render::Sample> samples{
        {QStringLiteral("SelDeptForm"),
          [] {
              TheSession();
              return static_cast<QWidget*>(TQXCustomForm::Create<TSelDeptForm>());
          }},
         {QStringLiteral("SelEmployeeForm"),
          [] {
              TheSession();
              return static_cast<QWidget*>(TQXCustomForm::Create<TSelEmployeeForm>());
          }},
         {QStringLiteral("SelWHForm"),
          [] {
              TheSession();
              return static_cast<QWidget*>(TQXCustomForm::Create<TSelWHForm>());
          }}};
    // Rows and settings added by one callback remain for those that run after it. SeedMasterData,
    // for example, completes customer 1 and supplier 1, who also appear in the partner pickers, so
    // the order of running can show in the pictures.
    samples += PartnerSamples();
    samples += ItemPickerSamples();
    samples += AccountAndItemSetSamples();
    samples += LevelTreeSamples();
    samples += MasterDataSamples();
    // No QApplication is made in main; the command line is handed on here, and the session looks
    // for the application object once the first callback runs.
    return platform::ui::render::Run(argc, argv, samples);
}
