// The item sources of suppliers and customers against an in-process server
// on SQLite and PostgreSQL: the dialog's party and item look-ups (one, none
// and two matches, typed quotes, the side's item condition), PartIndex and
// ids at the save, checked and unchecked properties, deleting the last row,
// the list's search, filters, invalidate twice, a conflict and delete, and
// read-only rights (browse mode, nothing written); the pickers behind the
// buttons; batch entry; which failures the fixed save text tells.

#include "modules/originsbook/SourceEntryForm.h"
#include "modules/originsbook/SourceListForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "framework/common/tests/PartFormsTestUtil.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelPartGForm.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

using Messages = tallytest::RecordedMessages;

class SourceForms : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        Exec("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsBuy, IsSale, EANCode, LastDate) VALUES "
             "(1, 'A100', '螺栓', 'PCS', 1, 1, '690001', '2026-01-01'), "
             "(2, 'A200', '螺母', 'PCS', 1, 0, NULL, '2026-01-01'), "
             "(3, 'B300', '垫片', 'PCS', 0, 1, NULL, '2026-01-01'), "
             "(4, 'C400', 'O''B 套件', 'PCS', 1, 1, NULL, '2026-01-01')");
        Exec("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, LastPurDate) VALUES (7, 'S01', '东方五金', '2026-03-01'), (8, 'S02', '西城机电', '2026-02-01')");
        Exec("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (5, 'C01', '南方商贸')");
        Exec("INSERT INTO T0100045 (UMCode, UMName) VALUES ('PCS', '个')");
        env->GrantRight(3611);
        env->GrantRight(3612);
        Relogin();
    }
    void Relogin()
    {
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    }
    void Exec(const char* sql) { env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql)); }
    int Stored(const char* sql) { return env->server.Set(QStringLiteral("demo")).Value(QString::fromUtf8(sql)).ToInt(); }
    QString StoredText(const char* sql)
    {
        return env->server.Set(QStringLiteral("demo")).Value(QString::fromUtf8(sql)).ToString();
    }
    template <class Dialog>
    std::unique_ptr<Dialog> NewDialog(int mode = TQXCustomForm::emInsert)
    {
        std::unique_ptr<Dialog> d(TQXCustomForm::Create<Dialog>());
        d->SetEditMode(mode);
        d->ShowRows();
        return d;
    }
    static QString Field(ClientDataSet& ds, const char* name) { return ds.FieldByName(QLatin1String(name)).AsString(); }
    // The message a call raises, empty when it passes.
    static QString Raised(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }
};

// A supplier by its typed code, items by code, description and bar code:
// one match fills the row, none is refused, two are not taken, a sale-only
// item is no purchasable one; two rows of one item get PartIndex 0 and 1
// and ids of the class at the save.
TEST_P(SourceForms, SupplierDialogLooksUpAndSaves)
{
    Messages messages;
    auto d = NewDialog<TSuppSourceEForm>();
    EXPECT_FALSE(d->edPartyCode->ReadOnly());
    EXPECT_EQ(Raised([&] { d->NewRow(); }), QStringLiteral("必须输入供应商。"));
    d->PartyTyped(QStringLiteral("S9"));   // no such supplier: nothing changes
    EXPECT_EQ(d->PartyID, 0);
    d->PartyTyped(QStringLiteral("S0"));
    ASSERT_EQ(d->PartyID, 7);
    EXPECT_EQ(d->edPartyName->text(), QStringLiteral("东方五金"));
    EXPECT_TRUE(d->edPartyCode->ReadOnly());
    ClientDataSet& ds = *d->cdsData;
    ASSERT_EQ(ds.State(), platform::dsInsert);   // a new row of the supplier
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SourceID")).AsInteger(), -1);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Source")).AsBoolean());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Price")).AsFloat(), 0.0);

    // A100 has stock rows at both sites of the session: its two list rows
    // are one item, and the look-up still sees the second item behind them.
    Exec("INSERT INTO T0101015 (FTPartID, FTFTCode) VALUES (1, 'P1'), (1, 'P2')");
    partformstest::SetPlantList({QStringLiteral("P1"), QStringLiteral("P2")});
    const struct {
        const char* typed;
        const char* refused;   // nullptr: the row is filled
        const char* partCode;
    } cases[] = {{"Z", "未找到指定存货编码记录！", nullptr},
                 {"B300", "未找到指定存货编码记录！", nullptr},   // not purchasable
                 {"O'B", nullptr, "C400"},                      // the quote stays text
                 {"A1", nullptr, "A100"},                       // one item at two sites
                 {"690001", nullptr, "A100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString error = Raised([&] { d->ItemTyped(QString::fromUtf8(c.typed)); });
        if (c.refused) {
            EXPECT_EQ(error, QString::fromUtf8(c.refused));
        } else {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(Field(ds, "PartCode"), QLatin1String(c.partCode));
        }
    }
    // Two matches: the purchase item picker lists them under the typed
    // text; a pick (here after the user's own search) fills the row, a
    // cancel empties the cell, and the next showing lists both again.
    int listed = -1;
    QString searched;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelBuyPartForm"), [&](QDialog& picker) {
                                         auto& p = static_cast<TSelBuyPartForm&>(picker);
                                         listed = p.cdsData->RecordCount();
                                         searched = p.edValue->text();
                                         p.edValue->setText(QStringLiteral("A2"));
                                         p.ApplySearch();
                                         p.Choose();
                                     }}};
        EXPECT_EQ(Raised([&] { d->ItemTyped(QStringLiteral("A")); }), QString());
        ASSERT_TRUE(steps.Finished());
    }
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(searched, QStringLiteral("A"));
    EXPECT_EQ(Field(ds, "PartCode"), QStringLiteral("A200"));
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelBuyPartForm"), [&](QDialog& picker) {
                                         listed = static_cast<TSelBuyPartForm&>(picker).cdsData->RecordCount();
                                         picker.reject();
                                     }}};
        d->ItemTyped(QStringLiteral("A"));
        ASSERT_TRUE(steps.Finished());
    }
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(Field(ds, "PartCode"), QString());
    d->ItemTyped(QStringLiteral("690001"));
    EXPECT_EQ(Field(ds, "PartNum"), QStringLiteral("A100"));
    EXPECT_EQ(Field(ds, "SuppPDesc"), QStringLiteral("螺栓"));
    EXPECT_EQ(Field(ds, "UMName"), QStringLiteral("个"));
    // Temporary keys come from a decreasing counter: a row deleted in
    // between does not make the next new row repeat a key still in use.
    d->NewRow();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SourceID")).AsInteger(), -2);
    d->ItemTyped(QStringLiteral("A200"));
    d->NewRow();
    d->ItemTyped(QStringLiteral("A200"));
    ds.Post();
    ASSERT_TRUE(ds.Locate(QStringLiteral("SourceID"), Variant(-2)));
    d->DeleteRow();
    d->NewRow();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SourceID")).AsInteger(), -4);
    d->ItemTyped(QStringLiteral("A100"));
    ds.Post();
    d->resize(900, 360);
    d->grab().save(QDir::current().filePath(QStringLiteral("SuppSourceEForm.png")));
    d->SaveRows();
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0360010 WHERE SupplierID = 7"), 3);
    EXPECT_EQ(Stored("SELECT MAX(PartIndex) FROM T0360010 WHERE PartID = 1"), 1);
    EXPECT_EQ(Stored("SELECT MIN(PartIndex) FROM T0360010 WHERE PartID = 1"), 0);
    EXPECT_EQ(Stored("SELECT PartIndex FROM T0360010 WHERE PartID = 2"), 0);
    EXPECT_GE(Stored("SELECT MIN(SourceID) FROM T0360010"), 10000);
    EXPECT_EQ(Stored("SELECT COUNT(DISTINCT SourceID) FROM T0360010"), 3);

    // Shown again on a saved row: the party stays locked; deleting every
    // row leaves one empty new row.
    d->SourceID = Stored("SELECT MIN(SourceID) FROM T0360010");
    d->ShowRows();
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_TRUE(d->edPartyCode->ReadOnly());
    for (int i = 0; i < 3; ++i)
        d->DeleteRow();
    ASSERT_EQ(ds.State(), platform::dsInsert);
    EXPECT_LT(ds.FieldByName(QStringLiteral("SourceID")).AsInteger(), 0);
    EXPECT_EQ(Raised([&] { d->SaveRows(); }), QStringLiteral("必须输入存货。"));
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0360010"), 3);   // nothing written
}

// The buttons: the supplier picker sets and locks the party and loads its
// rows; the item picker lists purchasable items and fills the row; the
// property value picker fills the cell.
TEST_P(SourceForms, SupplierDialogPickers)
{
    Messages messages;
    Exec("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) VALUES (1, 0, 0, 0, 'R', '红色')");
    auto d = NewDialog<TSuppSourceEForm>();
    d->PickItem();   // no party yet: nothing to fill
    EXPECT_EQ(d->cdsData->RecordCount(), 0);
    // Nor can the grid be entered: the focus goes back to the party code.
    d->show();
    d->activateWindow();
    d->View()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(d->edPartyCode->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == d->edPartyCode);
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& picker) {
                                         auto& p = static_cast<TSelSupplierForm&>(picker);
                                         ASSERT_TRUE(p.cdsData->Locate(QStringLiteral("SupplierID"), Variant(8)));
                                         p.Choose();
                                     }}};
        d->PickParty();
        ASSERT_TRUE(steps.Finished());
    }
    ASSERT_EQ(d->PartyID, 8);
    EXPECT_EQ(d->edPartyName->text(), QStringLiteral("西城机电"));
    EXPECT_TRUE(d->edPartyCode->ReadOnly());
    ClientDataSet& ds = *d->cdsData;
    ASSERT_EQ(ds.State(), platform::dsInsert);
    QStringList listed;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelBuyPartForm"), [&](QDialog& picker) {
                                         auto& p = static_cast<TSelBuyPartForm&>(picker);
                                         for (p.cdsData->First(); !p.cdsData->Eof(); p.cdsData->Next())
                                             listed << Field(*p.cdsData, "PartCode");
                                         p.cdsData->Locate(QStringLiteral("PartID"), Variant(4));
                                         p.Choose();
                                     }}};
        d->PickItem();
        ASSERT_TRUE(steps.Finished());
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"A100", "A200", "C400"}));   // B300 is not bought
    EXPECT_EQ(Field(ds, "PartCode"), QStringLiteral("C400"));
    EXPECT_EQ(Field(ds, "SuppPDesc"), QStringLiteral("O'B 套件"));
    QString title;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelPropValueForm"), [&](QDialog& picker) {
                                         auto& p = static_cast<TSelPropValueForm&>(picker);
                                         title = p.lbTitle->text();
                                         p.Choose();
                                     }}};
        d->PickProperty(0);
        ASSERT_TRUE(steps.Finished());
    }
    EXPECT_EQ(title, QStringLiteral(" 存货属性：") + d->View()->ColumnByFieldName(QStringLiteral("DefProp0"))->Caption());
    EXPECT_EQ(Field(ds, "DefProp0"), QStringLiteral("红色"));
    d->SaveRows();
    EXPECT_EQ(StoredText("SELECT DefProp0 FROM T0360010 WHERE SupplierID = 8 AND PartID = 4"), QStringLiteral("红色"));
}

// The customer side: its typed codes take saleable items only; a property
// checked by the item refuses a value not in its list, an unchecked one
// keeps it with a warning, a listed one takes the list's value.
TEST_P(SourceForms, CustomerItemsAndProperties)
{
    Messages messages;
    Exec("UPDATE T0101010 SET PartDefCheck = '0100000000' WHERE PartID = 1");
    Exec("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) VALUES (1, 0, 0, 0, 'R', '红色')");
    platform::ClientDataSet& info = *QXDllExport::SysInitInfoData;
    info.Edit();
    info.FieldByName(QStringLiteral("PartPropCount")).SetAsInteger(3);
    info.Post();
    auto d = NewDialog<TCustSourceEForm>();
    // The properties in use are shown, under the account set's names.
    for (int i = 0; i < 10; ++i) {
        const platform::ui::GridColumn* column = d->View()->ColumnByFieldName(QStringLiteral("DefProp%1").arg(i));
        EXPECT_EQ(column->Visible(), i < 3) << i;
        const QString name = QXDllExport::PartCustomData->FieldByName(QStringLiteral("DefProp%1").arg(i)).AsString();
        if (!name.isEmpty()) {
            EXPECT_EQ(column->Caption(), name) << i;
        }
    }
    d->PartyTyped(QStringLiteral("C01"));
    ASSERT_EQ(d->PartyID, 5);
    EXPECT_EQ(Raised([&] { d->ItemTyped(QStringLiteral("A200")); }), QStringLiteral("未找到指定存货编码记录！"));
    d->ItemTyped(QStringLiteral("A100"));
    // The new row knows at once that the item checks its property 0.
    EXPECT_EQ(Field(*d->cdsData, "PartDefCheck"), QStringLiteral("0100000000"));
    EXPECT_NE(Raised([&] { d->PropertyTyped(0, QStringLiteral("蓝色")); }), QString());
    d->SaveRows();
    ASSERT_EQ(Stored("SELECT COUNT(*) FROM T0360020 WHERE CustomerID = 5"), 1);
    EXPECT_EQ(StoredText("SELECT CustPDesc FROM T0360020"), QStringLiteral("螺栓"));

    d->SourceID = Stored("SELECT SourceID FROM T0360020");
    d->ShowRows();
    const QString caption0 = d->View()->ColumnByFieldName(QStringLiteral("DefProp0"))->Caption();
    EXPECT_EQ(Raised([&] { d->PropertyTyped(0, QStringLiteral("蓝色")); }),
              QStringLiteral("输入") + caption0 + QStringLiteral("“蓝色”无效。"));
    d->PropertyTyped(0, QStringLiteral("R"));
    EXPECT_EQ(Field(*d->cdsData, "DefProp0"), QStringLiteral("红色"));
    d->PropertyTyped(1, QStringLiteral("加长"));
    EXPECT_EQ(Field(*d->cdsData, "DefProp1"), QStringLiteral("加长"));
    // A property bound to a check-item class takes that class's items by
    // code or name, typed or picked, and refuses any other text.
    platform::ClientDataSet& custom = *QXDllExport::PartCustomData;
    custom.Edit();
    custom.FieldByName(QStringLiteral("CheckID2")).SetAsString(QStringLiteral("31"));
    custom.Post();
    Exec("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES (900, 31, 'K1', '甲级'), (901, 32, 'K2', '乙级')");
    d->PropertyTyped(2, QStringLiteral("K1"));
    EXPECT_EQ(Field(*d->cdsData, "DefProp2"), QStringLiteral("甲级"));
    const QString caption2 = d->View()->ColumnByFieldName(QStringLiteral("DefProp2"))->Caption();
    EXPECT_EQ(Raised([&] { d->PropertyTyped(2, QStringLiteral("乙级")); }),   // another class's item
              QStringLiteral("输入") + caption2 + QStringLiteral("“乙级”无效。"));
    d->PropertyTyped(2, QString());
    EXPECT_TRUE(d->cdsData->FieldByName(QStringLiteral("DefProp2")).IsNull());
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelAccountingCheckItemForm"), [&](QDialog& picker) {
                                         static_cast<TSelAccountingCheckItemForm&>(picker).Choose();
                                     }}};
        d->PickProperty(2);
        ASSERT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Field(*d->cdsData, "DefProp2"), QStringLiteral("甲级"));
    d->SaveRows();
    EXPECT_EQ(StoredText("SELECT DefProp0 FROM T0360020"), QStringLiteral("红色"));
    EXPECT_EQ(StoredText("SELECT DefProp1 FROM T0360020"), QStringLiteral("加长"));
    EXPECT_EQ(StoredText("SELECT DefProp2 FROM T0360020"), QStringLiteral("甲级"));

    // Batch entry: the customer's linked items are offered (another
    // customer's are not); each marked one becomes a new row with the
    // property values given in the picker, and the items linked already
    // get the next PartIndex at the save.
    Exec("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (6, 'C02', '北方百货')");
    Exec("INSERT INTO T0360020 (SourceID, CustomerID, PartID, PartIndex, PartNum, CustPDesc, Source) VALUES "
         "(20001, 5, 3, 0, 'G-3', '垫片', 1), (20002, 6, 4, 0, 'H-4', '套件', 1)");
    d->SourceID = -1;
    d->PartyID = 5;
    d->ShowRows();
    QList<int> offered;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelCustPartGForm"), [&](QDialog& picker) {
                                         auto& p = static_cast<TSelCustPartGForm&>(picker);
                                         for (p.cdsData->First(); !p.cdsData->Eof(); p.cdsData->Next())
                                             offered << p.cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
                                         p.MarkAll(true);
                                         ClientDataSet given(QStringLiteral("given"));
                                         given.GetFieldDefs().Add(QStringLiteral("ID"), platform::FieldType::Integer);
                                         given.GetFieldDefs().Add(QStringLiteral("Desc"), platform::FieldType::WideString, 40);
                                         given.GetFieldDefs().Add(QStringLiteral("Value"), platform::FieldType::WideString, 40);
                                         given.CreateDataSet();
                                         for (const auto& [id, value] : {std::pair{2, "加长"}, std::pair{3, ""}}) {
                                             given.Append();
                                             given.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
                                             given.FieldByName(QStringLiteral("Value")).SetAsString(QString::fromUtf8(value));
                                             given.Post();
                                         }
                                         p.TakeProperties(given);
                                         p.accept();
                                     }}};
        d->BatchEntry();
        ASSERT_TRUE(steps.Finished());
    }
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (QList<int>{1, 3}));
    d->resize(900, 360);
    d->grab().save(QDir::current().filePath(QStringLiteral("CustSourceEForm.png")));
    d->SaveRows();
    for (const int part : {1, 3}) {
        SCOPED_TRACE(part);
        const std::string where = " FROM T0360020 WHERE CustomerID = 5 AND PartID = " + std::to_string(part);
        EXPECT_EQ(Stored(("SELECT COUNT(*)" + where).c_str()), 2);
        EXPECT_EQ(Stored(("SELECT MAX(PartIndex)" + where).c_str()), 1);
        EXPECT_EQ(StoredText(("SELECT DefProp1" + where + " AND PartIndex = 1").c_str()), QStringLiteral("加长"));
        EXPECT_EQ(StoredText(("SELECT DefProp2" + where + " AND PartIndex = 1").c_str()), QString());
    }
    // The customer list: every row of both customers, the party's filter.
    auto list = std::make_unique<TCustSourceBForm>();
    bool canShow = true;
    list->PrepareModule(canShow);
    EXPECT_EQ(list->GetTitle(), QStringLiteral("客户存货"));
    EXPECT_EQ(list->cdsData->RecordCount(), 5);
    ASSERT_TRUE(list->cdsData->Locate(QStringLiteral("SourceID"), Variant(20002)));
    list->FilterBy(QStringLiteral("CustomerID"));
    EXPECT_EQ(list->cdsData->RecordCount(), 1);
    list->Search(QStringLiteral("南方"));
    EXPECT_EQ(list->cdsData->RecordCount(), 4);
    list->resize(900, 300);
    list->grab().save(QDir::current().filePath(QStringLiteral("CustSourceBForm.png")));
}

// The list: search by a quoted text, the party filter, invalidate twice,
// delete; read-only rights disable the commands and open the dialog in
// browse mode, where saving only closes it.
TEST_P(SourceForms, SupplierList)
{
    Messages messages;
    Exec("INSERT INTO T0360010 (SourceID, SupplierID, PartID, PartIndex, PartNum, SuppPDesc, Source) VALUES "
         "(10000, 7, 1, 0, 'X-1', '东方螺栓', 1), (10001, 8, 2, 0, 'Y-2', '西城螺母', 1), (10002, 8, 4, 0, 'Y-4', '套件', 1)");
    auto form = std::make_unique<TSuppSourceBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    EXPECT_EQ(form->GetTitle(), QStringLiteral("供应商存货"));
    ASSERT_EQ(form->cdsData->RecordCount(), 3);
    form->Search(QStringLiteral("西城"));
    EXPECT_EQ(form->cdsData->RecordCount(), 2);
    form->Search(QStringLiteral("O'B"));
    EXPECT_EQ(form->cdsData->RecordCount(), 1);
    form->Search(QString());
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
    form->cdsData->Locate(QStringLiteral("SourceID"), Variant(10001));
    form->FilterBy(QStringLiteral("SupplierID"));
    EXPECT_EQ(form->cdsData->RecordCount(), 2);

    form->cdsData->Locate(QStringLiteral("SourceID"), Variant(10001));
    form->ToggleValid();
    EXPECT_EQ(Stored("SELECT Source FROM T0360010 WHERE SourceID = 10001"), 0);
    form->ToggleValid();
    EXPECT_EQ(Stored("SELECT Source FROM T0360010 WHERE SourceID = 10001"), 1);
    // Another session invalidated a row meanwhile: the toggle meets an
    // apply conflict, told in the fixed text; the stored row stays.
    Exec("UPDATE T0360010 SET Source = 0 WHERE SourceID = 10002");
    form->cdsData->Locate(QStringLiteral("SourceID"), Variant(10002));
    EXPECT_EQ(Raised([&] { form->ToggleValid(); }), QStringLiteral("删除记录已经被使用。"));
    EXPECT_EQ(Stored("SELECT Source FROM T0360010 WHERE SourceID = 10002"), 0);
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
    form->cdsData->Locate(QStringLiteral("SourceID"), Variant(10001));
    form->DeleteRow();
    EXPECT_EQ(messages.seen.last(), QStringLiteral("question 是否删除选择记录行？"));
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0360010 WHERE SourceID = 10001"), 0);

    Exec("DELETE FROM T0010021 WHERE ObjType = 3611 AND UserGroup <> 0");
    env->GrantRight(3611, 2);   // stored 2: read only
    Relogin();
    auto readOnly = std::make_unique<TSuppSourceBForm>();
    readOnly->PrepareModule(canShow);
    EXPECT_EQ(readOnly->Level(), 3);
    EXPECT_EQ(readOnly->cdsData->RecordCount(), 2);
    for (const char* b : {"sbNew", "sbEdit", "sbDelete", "sbLapse"})
        EXPECT_FALSE(readOnly->Button(b)->isEnabled()) << b;
    // Opened from the list (a double-click) in browse mode: no new rows,
    // the party locked, "保存" only closes.
    int rows = -1;
    bool newEnabled = true, partyOpen = true, appended = true;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SuppSourceEForm"), [&](QDialog& dialog) {
                                         auto& e = static_cast<TSuppSourceEForm&>(dialog);
                                         rows = e.cdsData->RecordCount();
                                         newEnabled = e.sbNew->isEnabled();
                                         partyOpen = !e.edPartyCode->ReadOnly();
                                         appended = e.cdsData->State() == platform::dsInsert;
                                         e.btnOk->click();
                                     }}};
        ASSERT_TRUE(readOnly->cdsData->Locate(QStringLiteral("SourceID"), Variant(10002)));
        readOnly->EditRow();
        ASSERT_TRUE(steps.Finished());
    }
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(newEnabled);
    EXPECT_FALSE(partyOpen);
    EXPECT_FALSE(appended);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0360010"), 2);
    form->resize(900, 300);
    form->grab().save(QDir::current().filePath(QStringLiteral("SuppSourceBForm.png")));
}

// Which failures the fixed text tells: an apply conflict always, a
// reference only when the save deleted a row; the rest as they stand, and
// everything as it stands in design mode.
TEST(SourceSaveFailure, FixedTextOnlyForConflictsAndReferences)
{
    const QString conflict = QStringLiteral("Record not found or changed by another user");
    const QString referenced = QStringLiteral("存货组已被使用（T0101010），不能删除。");
    const QString rights = QStringLiteral("操作权限限制！");
    const QString fixed = QStringLiteral("删除记录已经被使用。");
    const struct {
        QString message;
        bool deleted;
        bool design;
        QString shown;
    } cases[] = {{conflict, false, false, fixed},       {conflict, true, false, fixed},
                 {referenced, true, false, fixed},      {referenced, false, false, referenced},
                 {rights, true, false, rights},         {rights, false, false, rights},
                 {conflict, true, true, conflict},      {referenced, true, true, referenced}};
    const bool design = QXDllExport::SysValues.DesignModule;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + (c.deleted ? " deleted" : "") + (c.design ? " design" : ""));
        QXDllExport::SysValues.DesignModule = c.design;
        EXPECT_EQ(originsbook::SaveFailureText(c.message, c.deleted), c.shown);
    }
    QXDllExport::SysValues.DesignModule = design;
}

INSTANTIATE_TEST_SUITE_P(Backends, SourceForms,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
