// The small lists of the item record on SQLite and PostgreSQL: item
// groups with their accounts, input and output taxes, and the custom
// property values (new indexes, cleared rows, two users, a new item's
// final id).

#include "modules/itemcatalog/DefItemListForms.h"
#include "modules/itemcatalog/DefMaterielSMForm.h"
#include "modules/itemcatalog/DefPropInitValueMForm.h"
#include "framework/common/masterdata/DefPropValueMForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using catalogtest::Messages;

class ItemLists : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode, LevelCode) VALUES "
                                    "(50, '1405', '库存商品', '库存商品', 1, '1405.'), "
                                    "(51, '2221', '应交税金', '应交税金', 1, '2221.')"));
        Db().Execute(QStringLiteral("INSERT INTO T0101000 (MCa, MCaDesc, MCaSort) VALUES (3, '原料', 1), (4, '成品', 2)"));
        Db().Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, MCa, PartProp11) VALUES (100, 'P100', 3, '蓝')"));
        Db().Execute(QStringLiteral("UPDATE T0100000 SET PartPropCount = 2, PartFixcolCount = 12"));
        previous = platform::ui::SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        Fixture::LogIn({{1110, 1}, {1006, 1}});
        if (ClientDataSet* info = TCatalogListForm::ShellList(QStringLiteral("SysInitInfo"))) {
            info->Close();
            info->Open();
        }
    }
    void TearDown() override
    {
        platform::ui::SetErrorHandler(previous);
        Fixture::TearDown();
    }
    template <class Form>
    std::unique_ptr<Form> Shown()
    {
        std::unique_ptr<Form> f(TQXCustomForm::Create<Form>());
        QShowEvent show;
        QApplication::sendEvent(f.get(), &show);
        return f;
    }
    int Number(const QString& sql) { return Db().Value(sql).ToInt(); }

    QStringList errors;
    platform::ui::ErrorHandler previous;
};

// A group without accounts is stored with PartAcctID null and no account
// row; with an account chosen (typed code) it gets its row; a code that is
// no account is refused; a group items use cannot be deleted; deleting
// every group that may go ends with cancel.
TEST_P(ItemLists, GroupsAndTheirAccounts)
{
    auto f = Shown<TDefMCaForm>();
    ASSERT_EQ(f->cdsData->RecordCount(), 2);
    f->NewRow();
    f->cdsData->FieldByName(QStringLiteral("MCaDesc")).SetAsString(QStringLiteral("空组"));
    EXPECT_EQ(f->cdsData->FieldByName(QStringLiteral("MCaSort")).AsInteger(), 3);
    EXPECT_LT(f->cdsData->FieldByName(QStringLiteral("PartAcctID")).AsInteger(), 0);   // a local account row
    f->NewRow();
    f->cdsData->FieldByName(QStringLiteral("MCaDesc")).SetAsString(QStringLiteral("有科目"));
    f->cdsData->Post();
    {
        Messages m;
        EXPECT_FALSE(f->SetAccountCode(QStringLiteral("Stock"), QStringLiteral("9999")));
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 输入会计科目不存在")});
    }
    EXPECT_TRUE(f->SetAccountCode(QStringLiteral("Stock"), QStringLiteral("1405")));
    EXPECT_EQ(f->AccountNames[QStringLiteral("Stock")]->text(), QStringLiteral("库存商品"));
    f->SaveAndClose();
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101000 WHERE MCaDesc = '空组' AND PartAcctID IS NULL")), 1);
    const int link = Number(QStringLiteral("SELECT PartAcctID FROM T0101000 WHERE MCaDesc = '有科目'"));
    EXPECT_GT(link, 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0102029 WHERE PartAcctID = %1 AND Stock = 50").arg(link)), 1);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0102029")), 1);
    EXPECT_GT(Number(QStringLiteral("SELECT MIN(MCa) FROM T0101000 WHERE MCaDesc IN ('空组', '有科目')")), 4);
    f->show();   // reloads the stored groups
    f->cdsData->Last();
    QApplication::processEvents();
    f->grab().save(QDir::current().filePath(QStringLiteral("DefMCaForm.png")));
    f->hide();

    // Every group deleted: group 3 is used by item 100, so nothing goes.
    QShowEvent show;
    QApplication::sendEvent(f.get(), &show);
    while (!f->cdsData->IsEmpty())
        f->cdsData->Delete();
    f->btnOkClick();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("数据已被使用，或其他用户已修改数据。"));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101000")), 4);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0102029")), 1);
    // Without the used group the rest go, their account row with them.
    Db().Execute(QStringLiteral("UPDATE T0101010 SET MCa = NULL"));
    f->SaveAndClose();
    EXPECT_NE(f->result(), int(QDialog::Accepted));   // cancel
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101000")), 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0102029")), 0);
}

// New taxes take "J0", "J1" (output "X0"); a row without description is
// refused before anything is sent; a tax an item uses cannot be deleted.
TEST_P(ItemLists, Taxes)
{
    auto pur = Shown<TDefPurTaxForm>();
    pur->NewRow();
    EXPECT_EQ(pur->cdsData->FieldByName(QStringLiteral("Tax")).AsString(), QStringLiteral("J0"));
    pur->cdsData->FieldByName(QStringLiteral("TaxDesc")).SetAsString(QStringLiteral("进项17"));
    pur->cdsData->FieldByName(QStringLiteral("TaxRate")).SetAsFloat(17);
    EXPECT_THROW(pur->cdsData->FieldByName(QStringLiteral("TaxAcctCode")).SetAsString(QStringLiteral("99")),
                 std::exception);   // typed: no such account
    EXPECT_TRUE(pur->SetAccountCode(QStringLiteral("2221")));
    pur->NewRow();
    EXPECT_EQ(pur->cdsData->FieldByName(QStringLiteral("Tax")).AsString(), QStringLiteral("J1"));
    pur->btnOkClick();
    EXPECT_EQ(errors, QStringList{QStringLiteral("请输入记录的完整数据!")});
    EXPECT_EQ(pur->cdsData->RecNo(), 2);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0100110")), 0);
    pur->cdsData->Edit();
    pur->cdsData->FieldByName(QStringLiteral("TaxDesc")).SetAsString(QStringLiteral("进项13"));
    pur->SaveAndClose();
    EXPECT_EQ(pur->result(), int(QDialog::Accepted));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0100110 WHERE TaxType = 'J' AND Tax IN ('J0', 'J1')")), 2);
    EXPECT_EQ(Number(QStringLiteral("SELECT TaxAcctID FROM T0100110 WHERE Tax = 'J0'")), 51);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT TaxName FROM T0100110 WHERE Tax = 'J1'")).ToString(), QStringLiteral("进项13"));
    pur->show();   // reloads the stored taxes
    QApplication::processEvents();
    pur->grab().save(QDir::current().filePath(QStringLiteral("DefPurTaxForm.png")));
    pur->hide();

    auto sal = Shown<TDefSalTaxForm>();
    EXPECT_TRUE(sal->cdsData->IsEmpty());   // the output list only
    sal->NewRow();
    EXPECT_EQ(sal->cdsData->FieldByName(QStringLiteral("Tax")).AsString(), QStringLiteral("X0"));
    EXPECT_EQ(sal->cdsData->FieldByName(QStringLiteral("TaxType")).AsString(), QStringLiteral("X"));

    // A used input tax.
    const int used = Number(QStringLiteral("SELECT TaxID FROM T0100110 WHERE Tax = 'J0'"));
    Db().Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, PartPurTaxID) VALUES (100, ?)"), {Variant(used)});
    errors.clear();
    QShowEvent show;
    QApplication::sendEvent(pur.get(), &show);
    ASSERT_TRUE(pur->cdsData->Locate(QStringLiteral("TaxID"), Variant(used)));
    pur->cdsData->Delete();
    pur->btnOkClick();
    EXPECT_EQ(errors, QStringList{QStringLiteral("数据已被使用，或其他用户已修改数据。")});
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0100110")), 2);
}

// Column 11 lists the values of PropID 10 (the category fixed); values
// of PartID 0 show for every item; an unused value is deleted, a used one
// refused; two users saving at once get distinct indexes.
TEST_P(ItemLists, PropertyValues)
{
    Db().Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) VALUES "
                                "(1, 1, 10, 0, 'B', '蓝'), (2, 1, 10, 0, 'R', '红'), (3, 1, 10, 7, 'Y', '黄'), "
                                "(4, 1, 0, 0, 'Z', '其他')"));
    const auto editor = [](int part) {
        std::unique_ptr<TDefPropValueMForm> d(TQXCustomForm::Create<TDefPropValueMForm>());
        d->PropType = 1;
        d->UseSessionSetup();
        d->PartID = part;
        d->InitialCategory = 10;   // the field PartProp11
        d->PickOnly = true;
        QShowEvent show;
        QApplication::sendEvent(d.get(), &show);
        return d;
    };
    auto a = editor(100);
    EXPECT_EQ(a->Category(), 10);
    EXPECT_FALSE(a->edProp->isEnabled());
    EXPECT_EQ(catalogtest::Values(*a->cdsData, QStringLiteral("PropValue")), (QStringList{"蓝", "红"}));
    auto b = editor(100);
    a->AppendValue();
    a->cdsData->Edit();
    a->cdsData->FieldByName(QStringLiteral("PropCode")).SetAsString(QStringLiteral("G"));
    a->cdsData->FieldByName(QStringLiteral("PropValue")).SetAsString(QStringLiteral("绿"));
    a->cdsData->Post();
    b->AppendValue();
    b->cdsData->Edit();
    b->cdsData->FieldByName(QStringLiteral("PropCode")).SetAsString(QStringLiteral("W"));
    b->cdsData->FieldByName(QStringLiteral("PropValue")).SetAsString(QStringLiteral("白"));
    b->cdsData->Post();
    EXPECT_TRUE(a->Save());
    EXPECT_EQ(a->Result, QStringLiteral("绿"));
    EXPECT_TRUE(b->Save());
    EXPECT_EQ(Number(QStringLiteral("SELECT PropIndex FROM T0101020 WHERE PropValue = '绿' AND PartID = 100 AND PropID = 10")), 5);
    EXPECT_EQ(Number(QStringLiteral("SELECT PropIndex FROM T0101020 WHERE PropValue = '白' AND PartID = 100")), 6);

    // Deleting "红" (unused) goes, and so does "绿" once its code and value
    // are cleared; deleting "蓝" (item 100's value) is refused and nothing
    // of that save is kept.
    auto c = editor(100);
    ASSERT_TRUE(c->cdsData->Locate(QStringLiteral("PropValue"), Variant(QStringLiteral("红"))));
    c->cdsData->Delete();
    ASSERT_TRUE(c->cdsData->Locate(QStringLiteral("PropValue"), Variant(QStringLiteral("绿"))));
    c->cdsData->Edit();
    c->cdsData->FieldByName(QStringLiteral("PropCode")).SetAsString(QString());
    c->cdsData->FieldByName(QStringLiteral("PropValue")).SetAsString(QStringLiteral(" "));
    c->cdsData->Post();
    EXPECT_TRUE(c->Save());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101020 WHERE PropIndex IN (2, 5)")), 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101020 WHERE PropIndex = 6")), 1);
    auto d = editor(100);
    ASSERT_TRUE(d->cdsData->Locate(QStringLiteral("PropValue"), Variant(QStringLiteral("蓝"))));
    d->cdsData->Delete();
    EXPECT_FALSE(d->Save());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("已被存货使用"))) << errors[0].toStdString();
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101020 WHERE PropIndex = 1")), 1);

    // Without a property the save stops with its warning.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET PartFixcolCount = 0"));
    if (ClientDataSet* info = TCatalogListForm::ShellList(QStringLiteral("SysInitInfo"))) {
        info->Close();
        info->Open();
    }
    auto none = editor(100);
    Messages m;
    EXPECT_FALSE(none->Save());
    EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 必须指定自定义属性类别。")});
}

// A new item's value editor first takes the item's final PartID: its
// values never name another user's item.
TEST_P(ItemLists, NewItemTakesItsIdBeforeItsValues)
{
    std::unique_ptr<TDefMaterielSMForm> d(TQXCustomForm::Create<TDefMaterielSMForm>());
    d->FPartID = -1;
    d->OpenRecord();
    const int provisional = d->cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<TDefPropValueMForm*>(w); editor && editor->isVisible())
                editor->reject();
    });
    d->PartPropButtonClick(11);
    const int final = d->cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    EXPECT_EQ(final, provisional);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("PlanPartID")).AsInteger(), final);
    // Taken: the next read gives the next id.
    EXPECT_EQ(QXDllExport::GetNewEntityID(QStringLiteral("Materiel"), false), final + 1);
}

// The input-item defaults: ten rows, the stored packet read back in
// order, rows past PartPropCount (2 here) not editable, the packet of all
// ten rows as the result.
TEST_P(ItemLists, InputItemDefaults)
{
    std::unique_ptr<TDefPropInitValueMForm> d(TQXCustomForm::Create<TDefPropInitValueMForm>());
    d->PartID = 100;
    d->LoadRows();
    ASSERT_EQ(d->cdsData->RecordCount(), 10);
    EXPECT_EQ(d->InputCount, 2);
    d->cdsData->First();
    d->cdsData->Edit();
    d->cdsData->FieldByName(QStringLiteral("DefPropValue")).SetAsString(QStringLiteral("蓝"));
    d->cdsData->FieldByName(QStringLiteral("DefPropAddPrice")).SetAsFloat(1.5);
    d->cdsData->Post();
    d->cdsData->SetRecNo(3);
    EXPECT_THROW(d->cdsData->Edit(), std::exception);
    d->btnOkClick();
    ASSERT_FALSE(d->Result.isEmpty());

    std::unique_ptr<TDefPropInitValueMForm> again(TQXCustomForm::Create<TDefPropInitValueMForm>());
    again->DefInfo = d->Result;
    again->LoadRows();
    again->cdsData->First();
    EXPECT_EQ(again->cdsData->FieldByName(QStringLiteral("DefPropValue")).AsString(), QStringLiteral("蓝"));
    EXPECT_DOUBLE_EQ(again->cdsData->FieldByName(QStringLiteral("DefPropAddPrice")).AsFloat(), 1.5);
    again->cdsData->SetRecNo(10);
    EXPECT_EQ(again->cdsData->FieldByName(QStringLiteral("DefProp")).AsInteger(), 9);
}

CATALOG_BACKENDS(ItemLists);

} // namespace
