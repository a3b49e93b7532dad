// Pictures of the pickers for scripts/render-ui, each over a temporary
// server's account set with a few rows of its own.
// The settings go to a private folder, so nothing of the user's changes.

#include "client/QXListData_DM.h"
#include "framework/QXDllExport.h"
#include "framework/common/SelDeptForm.h"
#include "framework/common/SelEmployeeForm.h"
#include "framework/common/SelPartForm.h"
#include "framework/common/SelPartUnitForm.h"
#include "framework/common/SelPropValueForm.h"
#include "framework/common/SelTradePartForm.h"
#include "framework/common/SelWHForm.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// The in-process server, the logged-in shell and this program's framework.
struct Session {
    Session()
    {
        plugin = nullptr;
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode, BsAllPhone, Prin, Remark) "
                                  "VALUES (1, '01', '财务部', 'F1', '010-6001', '张三', '总部三楼'), "
                                  "(2, '02', '销售部', 'F1', '010-6002', '李四', NULL), "
                                  "(3, '03', '仓储部', 'F2', NULL, '王五', '二号库')"));
        db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, FTCode, DeptID, EmpTitle, BsAllPhone, "
                                  "BsEmail, EmpDate) VALUES "
                                  "(1, 'E01', '张三', 'F1', 1, '会计', '010-6001', 'zs@example.com', '2020-03-01'), "
                                  "(2, 'E02', '李四', 'F1', 2, '业务员', '010-6002', NULL, '2023-05-01')"));
        db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName, Lock, WhDate, Remark) VALUES "
                                  "(1, 'F1', 'W01', '成品库', 0, '2020-01-01', NULL), "
                                  "(2, 'F1', 'W02', '原料库', 1, '2020-01-01', '盘点中')"));
    }
    ~Session()
    {
        if (plugin)
            plugin->Release();
    }
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin;
};

Session& TheSession()
{
    static Session session;
    return session;
}

// Items, classes, stock at site F1, units and property values for the item pickers.
void SeedItemPickers()
{
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    auto& db = TheSession().fixture.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PLevelCode, Levels, IsLeaf) "
                              "VALUES (1, 10, '01', '电子', '01', NULL, 1, 0), (2, 10, '0101', '手机', '01.01', '01', 2, 1), "
                              "(3, 10, '02', '食品', '02', NULL, 1, 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, Marque, MCID, PartStatus, IsSale, IsBuy, "
                              "UMCode, CuxUM, LastDate, Remark) VALUES "
                              "(1, 'A001', '智能手机', 'X-10', 2, 'AC', 1, 1, 'PC', 'BOX', '2026-01-10', '主打'), "
                              "(2, 'A002', '液晶电视', '55 寸', 1, 'AC', 1, 1, 'PC', NULL, '2026-02-01', NULL), "
                              "(3, 'B001', '苏打饼干', '500 克', 3, 'AC', 1, 1, 'PC', 'BOX', '2026-03-01', NULL)"));
    db.Execute(QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, LastSalPric, LastSalDate) VALUES "
                              "(1, 'PC', 1999, '2026-03-05'), (2, 'PC', 3299, '2026-03-10')"));
    db.Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, PurUM, LastPurPric, LastPurDate) VALUES "
                              "(1, 'PC', 1500, '2026-02-01'), (3, 'PC', 4.5, '2026-03-15')"));
    db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTPackUM, FTCurr, FTCurrPack, FTAllocated, "
                              "FTInOrder, FTUsable) VALUES (1, 'F1', 'PC', 'BOX', 120, 10, 20, 50, 100), "
                              "(3, 'F1', 'PC', 'BOX', 480, 40, 0, 0, 480)"));
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'B'), "
                              "('PACK', '包', 'B')"));
    db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, "
                              "Gene) VALUES (1, NULL, 'BOX', '箱', 'B', 1, 1, 'BOX', 'B', 1), "
                              "(2, NULL, 'PACK', '包', 'B', 2, 1, 'BOX', 'B', 0.5), "
                              "(101, 1, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1), (102, 1, 'BOX', '箱', 'B', 1, 12, 'PC', 'Q', 12)"));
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
    SeedItemPickers();
    auto* form = TQXCustomForm::Create<TSelSalPartForm>();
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
    form->SetPart(1);
    return form;
}

QWidget* PropValuePicker()
{
    SeedItemPickers();
    auto* form = TQXCustomForm::Create<TSelPropValueForm>();
    form->PartID = 1;
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    return platform::ui::render::Run(
        argc, argv,
        {{QStringLiteral("SelDeptForm"),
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
          }},
         {QStringLiteral("SelSalPartForm"), SalPartPicker},
         {QStringLiteral("SelBuyPartForm"), BuyPartPicker},
         {QStringLiteral("SelPartForm"), PartPicker},
         {QStringLiteral("SelPartUnitForm"), PartUnitPicker},
         {QStringLiteral("SelPropValueForm"), PropValuePicker}});
}
