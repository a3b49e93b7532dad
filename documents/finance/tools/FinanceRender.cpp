// Pictures of the chart-of-accounts and check-item dialogs for
// scripts/render-ui, over a temporary server's account set with a small
// chart, one check-item type with items and categories.
// The settings go to a private folder, so nothing of the user's changes.

#include "documents/finance/FinAccountingACItemMForm.h"
#include "documents/finance/FinAccountingCheckItemClassMForm.h"
#include "documents/finance/FinAccountingCheckItemDefMForm.h"
#include "documents/finance/FinAccountingCheckItemMForm.h"
#include "documents/finance/FinAccountingEntryMForm.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"

#include <QFrame>
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Gives the pictures one running plugin and one set of demo rows. The constructor hands the plugin
// the fixture's shell and then writes the rows with plain SQL, bypassing the dialogs. Each render
// callback calls TheSession() before it creates its form, so the form finds both the plugin and
// its data in place.
struct Session {
    Session()
    {
        // The member has no initializer and the destructor tests it, so it starts as null in case
        // CreatePlugin leaves it unset.
        plugin = nullptr;
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        // The rows depend on each other through level codes: a child's PLevelCode repeats its
        // parent's LevelCode. Account 100201 has '1.02.01.' under '1.02.', which is 1002, and 1002
        // therefore has IsNode 0 while the accounts without children have 1. The categories follow
        // the same pattern, with A1 and A2 under '12.01.'. The items' DacvLevel values 2, 3 and 4
        // are the keys of the childless categories A1, A2 and B.
        const char* statements[] = {
            "INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC) VALUES (1, '1', '资产', 'D'), "
            "(2, '2', '负债', 'C')",
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, "
            "IsNode, DC, CurrCode) VALUES (1, '1001', '库存现金', 1, 1, '1.01.', '1.', '库存现金', 1, 1, 'D', 'RMB'), "
            "(2, '1002', '银行存款', 1, 1, '1.02.', '1.', '银行存款', 1, 0, 'D', 'RMB'), "
            "(3, '100201', '工行', 1, 2, '1.02.01.', '1.02.', '银行存款 - 工行', 1, 1, 'D', 'RMB'), "
            "(4, '100202', '建行', 1, 2, '1.02.02.', '1.02.', '银行存款 - 建行', 1, 1, 'D', 'RMB')",
            "INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (12, '001', '项目', 0), "
            "(13, '002', '合同', 0)",
            "INSERT INTO T0102052 (ACheckID, FieldName, RowID, NumID, FieldDesc, FieldType, Fieldlength, FieldIndex, "
            "FieldWidth, IsEnter, IsShow) VALUES (12, 'DacvCode', 1, 1, '项目编号', 'S', 20, 1, 90, 1, 1), "
            "(12, 'DacvName', 2, 2, '项目名称', 'S', 129, 2, 220, 1, 1), "
            "(12, 'DacvLevel', 3, 3, '项目分类', 'S', 50, 3, 200, 1, 1), "
            "(12, 'DacvSField1', 4, 4, '负责人', 'S', 60, 4, 100, 0, 1), "
            "(12, 'DacvDField1', 5, 5, '开始日期', 'D', 10, 5, 100, 0, 1)",
            "INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvClassDesc, DacvFullName, "
            "DacvInFull, DacvLevels, DacvLevelCode, PDacvLevelCode, DacvIsNode) VALUES "
            "(1, 12, 'A', '研发', 'A - 研发', '研发', 1, 1, '12.01.', '12.', 0), "
            "(2, 12, 'A1', '软件', 'A1 - 软件', '研发 - 软件', 1, 2, '12.01.01.', '12.01.', 1), "
            "(3, 12, 'A2', '硬件', 'A2 - 硬件', '研发 - 硬件', 1, 2, '12.01.02.', '12.01.', 1), "
            "(4, 12, 'B', '市场', 'B - 市场', '市场', 1, 1, '12.02.', '12.', 1)",
            "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvSField1, DacvDField1) VALUES "
            "(20, 12, 'P01', '财务系统一期', 2, '张三', '2026-01-05'), (21, 12, 'P02', '门店终端', 3, '李四', NULL), "
            "(22, 12, 'P03', '华东推广', 4, '王五', '2026-03-01')",
        };
        // Statements run in array order, so types come before accounts and categories before the
        // items that refer to them.
        for (const char* sql : statements)
            db.Execute(QString::fromUtf8(sql));
    }
    ~Session()
    {
        // A destructor's body runs before its members are destroyed, so the plugin is released
        // while the fixture's shell still exists.
        if (plugin)
            plugin->Release();
    }
    // The constructor's body uses the shell and the server, and both come from this member, which
    // is built before the body runs.
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin;
};

Session& TheSession()
{
    // Built on the first call and reused by later pictures, so the server starts and the rows are
    // inserted once per run. The constructor reads the application instance and the primary
    // screen, so the first call has to wait until an application object exists.
    static Session session;
    return session;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    // Set before Run, so that it is in place before any form or server starts. The folder itself
    // lasts until main returns.
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    return platform::ui::render::Run(
        argc, argv,
        {{QStringLiteral("FinAccountingEntryMForm"),
          [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TFinAccountingEntryMForm>();
              form->AcctID = 0;
              // The new account goes below 1002 银行存款, which already has the children '1.02.01.'
              // and '1.02.02.'.
              form->DefaultPLevelCode = QStringLiteral("1.02.");
              form->SetTitle(QStringLiteral(" 会计科目：添加"));
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("FinAccountingACItemMForm"),
          [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TFinAccountingACItemMForm>();
              form->SlotLocks[0] = true;
              form->LoadFormat(QStringLiteral("[C:Y;D:Y;DR1:Y=12;E:N]"));
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("FinAccountingCheckItemDefMForm"),
          [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TFinAccountingCheckItemDefMForm>();
              // The item form whose lists the editor edits (freed with it).
              auto* owner = TQXCustomForm::Create<TFinAccountingCheckItemMForm>(form);
              // Loaded before the next call, which passes two of this form's datasets to the
              // editor.
              owner->LoadItems();
              form->SetOwnerLists(owner->cdsClass, owner->cdsDefFields);
              form->PrepareEdit(12);
              form->AppendColumn();
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("FinAccountingCheckItemMForm"),
          [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TFinAccountingCheckItemMForm>();
              // Type 12 is the one with seeded columns, categories and items; type 13 has only its
              // own row.
              form->SetTypeID(12);
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("FinAccountingCheckItemMForm_categories"),
          [] {
              TheSession();
              // The category popup of the item form, drawn in a frame of its
              // own; the hidden form goes with the frame.
              auto* frame = new QWidget;
              auto* form = TQXCustomForm::Create<TFinAccountingCheckItemMForm>(frame);
              form->SetTypeID(12);
              // Called directly because this form itself is not shown here, only its popup.
              form->LoadItems();
              form->cdsCheckLevels->Last();
              QFrame* popup = form->plClassPopop;
              // The frame is what gets drawn, so it takes the popup's size to fit it exactly.
              frame->resize(popup->size());
              // The Qt::Widget flag makes the popup an ordinary child of the frame instead of a
              // window of its own. Changing the parent also hides a widget, which is why show()
              // has to follow.
              popup->setParent(frame, Qt::Widget);
              popup->move(0, 0);
              popup->show();
              return frame;
          }},
         {QStringLiteral("FinAccountingCheckItemClassMForm"), [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TFinAccountingCheckItemClassMForm>();
              form->TypeID = 12;
              // Category 3 is A2 硬件, a second-level row, so it has the parent A 研发.
              form->CategoryID = 3;
              return static_cast<QWidget*>(form);
          }}});
}
