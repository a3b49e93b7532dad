// Pictures of the pickers for scripts/render-ui, each over a temporary
// server's account set with a few rows of its own.
// The settings go to a private folder, so nothing of the user's changes.

#include "framework/QXDllExport.h"
#include "framework/common/SelDeptForm.h"
#include "framework/common/SelEmployeeForm.h"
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
         {QStringLiteral("SelWHForm"), [] {
              TheSession();
              return static_cast<QWidget*>(TQXCustomForm::Create<TSelWHForm>());
          }}});
}
