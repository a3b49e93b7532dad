// The item list and the site maintenance against an in-process server on
// SQLite and PostgreSQL: the search and class conditions as the server
// reads them, the rights on the list (buttons, an empty list at level 0
// also on the server), the status toggle and a refused one, the list and
// the site dialog opened by their module codes.

#include "modules/itemcatalog/MaterielListForm.h"

#include "framework/QXDllExport.h"
#include "framework/common/masterdata/CodeTableForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/TreePopupEdit.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

using catalogtest::Messages;

// The texts of the search conditions, as written.
TEST(MaterielListText, SearchAndClassConditions)
{
    const QString quoted = TMaterielListForm::FindCondition(QStringLiteral("O'K"));
    EXPECT_EQ(quoted, QStringLiteral("PartCode Like 'O''K%' OR PartDesc Like '%O''K%' OR EANCode = 'O''K' OR "
                                     "EANCode2 = 'O''K' OR EANCode3 = 'O''K' OR SWWData Like 'O''K%' OR SearchKey "
                                     "Like 'O''K%' OR MCCode = 'O''K' OR MCName = 'O''K' OR DefWHName = 'O''K'"));
    EXPECT_TRUE(TMaterielListForm::FindCondition(QString()).isEmpty());
    EXPECT_TRUE(TMaterielListForm::FindCondition(QStringLiteral("50%")).startsWith(QStringLiteral("PartCode Like '50%%'")));
    EXPECT_EQ(TMaterielListForm::ClassCondition(QStringLiteral("0'1.")), QStringLiteral("MCLevelCode Like '0''1.%'"));
}

class MaterielList : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        // Two classes ("01" and its sibling "010", the child "0101"), a
        // site, a warehouse and four items, one of them disabled.
        const struct {
            int id;
            const char* code;
            const char* name;
            const char* level;
            const char* parent;
        } classes[] = {{1, "01", "原料", "01.", nullptr}, {2, "0101", "钢材", "01.01.", "01."}, {3, "010", "辅料", "02.", nullptr}};
        for (const auto& c : classes)
            Db().Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PLevelCode, Levels, "
                                        "IsLeaf) VALUES (?, 10, ?, ?, ?, ?, 1, 1)"),
                         {Variant(c.id), Variant(QLatin1String(c.code)), Variant(QString::fromUtf8(c.name)),
                          Variant(QLatin1String(c.level)),
                          c.parent ? Variant(QLatin1String(c.parent)) : Variant::Null()});
        Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, 'F1', 'W1', '成品库')"));
        const struct {
            int id;
            const char* code;
            const char* desc;
            int mc;
            const char* status;
            const char* date;
        } items[] = {{1, "A001", "钢板 O'K", 2, "AC", "2026-03-01"},
                     {2, "A002", "螺丝", 1, "AC", "2026-05-01"},
                     {3, "B001", "胶水 50%", 3, "CL", "2026-04-01"},
                     {4, "C001", "油漆", 3, "AC", "2026-01-01"}};
        for (const auto& i : items)
            Db().Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, PartStatus, LotBatch, "
                                        "PartFTCode, PartWHCode, LastDate) VALUES (?, ?, ?, ?, ?, 'N', 'F1', 'W1', '%1')")
                             .arg(QLatin1String(i.date)),
                         {Variant(i.id), Variant(QLatin1String(i.code)), Variant(QString::fromUtf8(i.desc)), Variant(i.mc),
                          Variant(QLatin1String(i.status))});
    }
    // The fixture's user with a stored right on the item list (-1: none),
    // on the sites and on the warehouses.
    void LogIn(int itemRight, int plantRight = 1)
    {
        Fixture::LogIn({{1110, itemRight}, {1015, plantRight}, {1030, plantRight}});
    }
    std::unique_ptr<TMaterielListForm> OpenList() { return Prepared<TMaterielListForm>(); }
    static QStringList Codes(TMaterielListForm& f) { return catalogtest::Values(*f.cdsData, QStringLiteral("PartCode")); }
    QString StoredStatus(int partID)
    {
        return Db().Value(QStringLiteral("SELECT PartStatus FROM T0101010 WHERE PartID = ?"), {Variant(partID)}).ToString();
    }
};

// Searches and class picks as the server reads them: newest first, a quote
// and a percent sign found as text, a class with its sub-classes but not
// its sibling "010", an empty class code clearing the search, and the row
// limit 0 listing every item.
TEST_P(MaterielList, SearchesClassesAndRowLimit)
{
    LogIn(1);
    auto form = OpenList();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("存货档案"));
    EXPECT_EQ(Codes(*form), (QStringList{"A002", "B001", "A001", "C001"}));
    form->cdsData->First();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DefWHName")).AsString(), QStringLiteral("成品库"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("PartStatus")).DisplayText(), QStringLiteral("可用"));
    form->cdsData->Next();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("PartStatus")).DisplayText(), QStringLiteral("禁用"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("LotBatch")).DisplayText(), QStringLiteral("否"));

    const struct {
        const char* text;
        QStringList codes;
    } finds[] = {{"O'K", {"A001"}}, {"50%", {"B001"}}, {"A00", {"A002", "A001"}}, {"成品库", {"A002", "B001", "A001", "C001"}}};
    for (const auto& f : finds) {
        form->ApplyFind(QString::fromUtf8(f.text));
        EXPECT_EQ(Codes(*form), f.codes) << f.text;
    }
    form->ApplyFind(QString());
    EXPECT_TRUE(form->WhereText.isEmpty());
    EXPECT_EQ(Codes(*form).size(), 4);

    // The class "01" lists its items and those of "0101", never "010"'s.
    ClientDataSet& tree = *form->cdsTree;
    ASSERT_TRUE(tree.Locate(QStringLiteral("MCCode"), Variant(QStringLiteral("01"))));
    form->PickClass();
    EXPECT_EQ(Codes(*form), (QStringList{"A002", "A001"}));
    EXPECT_EQ(form->edValue->text(), QStringLiteral("原料"));
    EXPECT_EQ(form->cdsMC->FieldByName(QStringLiteral("MCName")).AsString(), QStringLiteral("原料"));
    ASSERT_TRUE(tree.Locate(QStringLiteral("MCCode"), Variant(QStringLiteral("0101"))));
    form->PickClass();
    EXPECT_EQ(Codes(*form), QStringList{"A001"});
    ASSERT_TRUE(tree.Locate(QStringLiteral("MCCode"), Variant(QStringLiteral("010"))));
    tree.Edit();
    tree.FieldByName(QStringLiteral("MCCode")).SetAsString(QString());
    tree.Post();
    form->PickClass();
    EXPECT_TRUE(form->WhereText.isEmpty());

    form->ApplyTop(1);
    EXPECT_EQ(Codes(*form), QStringList{"A002"});
    form->ApplyTop(0);
    EXPECT_EQ(Codes(*form).size(), 4);
    form->grab().save(QDir::current().filePath(QStringLiteral("MaterielListForm.png")));
}

// Rights: full toggles; read-only lists without write buttons; none gives
// an empty list, and the server gives no rows to a level-0 read.
TEST_P(MaterielList, RightsOnTheList)
{
    const struct {
        int stored;   // T0010021 value: 1 full, 3 draft, 2 read only, -1 none
        int level;
        bool toggles;
        int rows;
    } cases[] = {{1, 1, true, 4}, {3, 2, true, 4}, {2, 3, false, 4}, {-1, 0, false, 0}};
    for (const auto& c : cases) {
        LogIn(c.stored, c.stored);
        auto form = OpenList();
        EXPECT_EQ(form->Level(), c.level) << c.stored;
        EXPECT_EQ(form->Button("sbDelete")->isEnabled(), c.toggles) << c.stored;
        EXPECT_EQ(form->cdsData->RecordCount(), c.rows) << c.stored;
        EXPECT_EQ(form->Button("btnPlant")->isEnabled(), c.level != 0) << c.stored;
        EXPECT_EQ(form->Button("sbWH")->isEnabled(), c.level != 0) << c.stored;
        EXPECT_FALSE(form->Button("btnDrfl")->isVisibleTo(form.get()));
        EXPECT_EQ(form->Button("sbNew")->isEnabled(), c.level == 1 || c.level == 2) << c.stored;
        EXPECT_EQ(form->Button("sbEdit")->isEnabled(), c.toggles) << c.stored;
        EXPECT_EQ(form->Button("btnPropValue")->isEnabled(), c.toggles) << c.stored;
        EXPECT_EQ(form->Button("sbMEdit")->isEnabled(), c.toggles) << c.stored;
        EXPECT_EQ(form->Button("btnInport")->isEnabled(), c.level == 1 || c.level == 2) << c.stored;
        ClientDataSet direct;
        direct.SetRemoteServer(QXDllExport::ShellConnection);
        direct.SetProviderName(QStringLiteral("QX_DMMateriel"));
        direct.Open();
        EXPECT_EQ(direct.RecordCount(), c.rows) << c.stored;
    }
}

// "禁用" twice returns the item to "AC"; a toggle the server refuses is
// cancelled: the row shows the stored status, the warning is shown, and
// a later toggle sends nothing of it.
TEST_P(MaterielList, ToggleTwiceAndRefused)
{
    LogIn(1);
    auto form = OpenList();
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Locate(QStringLiteral("PartID"), Variant(1)));
    {
        Messages m;
        QXDllExport::SysValues.DesignModule = true;
        form->ToggleStatus();
        QXDllExport::SysValues.DesignModule = false;
        EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    }
    EXPECT_EQ(StoredStatus(1), QStringLiteral("CL"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PartStatus")).AsString(), QStringLiteral("CL"));
    form->ToggleStatus();
    EXPECT_EQ(StoredStatus(1), QStringLiteral("AC"));
    EXPECT_EQ(ds.ChangeCount(), 0);

    // Another session deletes the item: the update finds no row.
    Db().Execute(QStringLiteral("DELETE FROM T0101010 WHERE PartID = 1"));
    {
        Messages m;
        form->ToggleStatus();
        ASSERT_EQ(m.seen.size(), 1);
        EXPECT_EQ(m.seen.front(), QStringLiteral("warning 数据已被使用，或其他用户已修改数据。"));
    }
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PartStatus")).AsString(), QStringLiteral("AC"));
    EXPECT_EQ(ds.ChangeCount(), 0);
    ASSERT_TRUE(ds.Locate(QStringLiteral("PartID"), Variant(2)));
    form->ToggleStatus();
    EXPECT_EQ(StoredStatus(2), QStringLiteral("CL"));
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

// BDMT and DMFT by their module codes in the plug-in: the list opens; the
// site dialog runs modally, takes a site and refuses an empty code.
TEST_P(MaterielList, OpenedByModuleCodes)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("BDMT"), QStringLiteral("itemcatalog.dll"),
                                         QStringLiteral("TMaterielListForm")}
                 << tallytest::ModuleRow{QStringLiteral("DMFT"), QStringLiteral("itemcatalog.dll"),
                                         QStringLiteral("TDefPlantModuleForm")}
                 << tallytest::ModuleRow{QStringLiteral("BDWH"), QStringLiteral("itemcatalog.dll"),
                                         QStringLiteral("TDefWareHouseForm")};
    LogIn(1);
    const int list = env->Open(QStringLiteral("BDMT"), 0, QStringLiteral("B"));
    ASSERT_GT(list, 0);
    EXPECT_EQ(QByteArray(env->Form(list)->metaObject()->className()), QByteArray("TMaterielListForm"));
    const int warehouses = env->Open(QStringLiteral("BDWH"), list, QStringLiteral("B"));
    ASSERT_GT(warehouses, 0);
    EXPECT_EQ(QByteArray(env->Form(warehouses)->metaObject()->className()), QByteArray("TDefWareHouseForm"));
    EXPECT_EQ(env->Library(QStringLiteral("BDWH")).Plugin().CloseForm(warehouses), 0);

    QString refused;
    QTimer::singleShot(0, [&] {
        // The plug-in's own copy of the dialog class, the same code as the test's.
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ADD_FAILURE() << box->text().toStdString();
            box->reject();
            return;
        }
        ASSERT_EQ(QByteArray(modal->metaObject()->className()), QByteArray("TDefPlantForm"));
        auto* dialog = static_cast<TCodeTableForm*>(modal);
        EXPECT_EQ(dialog->cdsData->RecordCount(), 1);
        // "+" posts a blank row; a name without a code is refused, and so
        // is the blank row at the save.
        dialog->NewRow();
        try {
            dialog->SaveAndClose();
        } catch (const platform::Error& e) {
            refused = e.Message();
        }
        dialog->cdsData->Edit();
        dialog->cdsData->FieldByName(QStringLiteral("FTName")).SetAsString(QStringLiteral("分厂"));
        try {
            dialog->cdsData->Post();
        } catch (const platform::Error& e) {
            refused += e.Message();
        }
        dialog->cdsData->FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("F2"));
        dialog->cdsData->FieldByName(QStringLiteral("FTName")).SetAsString(QStringLiteral("分厂"));
        dialog->SaveAndClose();
    });
    EXPECT_EQ(env->Open(QStringLiteral("DMFT"), list, QStringLiteral("B")), 0);
    EXPECT_EQ(refused, QStringLiteral("场所代码不能为空。场所代码不能为空。"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT FTName FROM T0100015 WHERE FTCode = 'F2'")).ToString(),
              QStringLiteral("分厂"));
    EXPECT_EQ(env->Library(QStringLiteral("BDMT")).Plugin().CloseForm(list), 0);
}

CATALOG_BACKENDS(MaterielList);

} // namespace
