// The plug-in entry and the plug-in object: the test plug-in library
// loaded as the client loads it, and the test program's own copy of the
// framework where a test reads the library state.

#include "client/FormHandles.h"
#include "client/IQXChildForm.h"
#include "client/QXListDataDM.h"
#include "framework/QXCustomChildForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/testplugin/TestForms.h"
#include "platform/data/Field.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

using frameworktest::ErrorOf;
using frameworktest::InProcessPlugin;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// A shell whose version check refuses every plug-in.
class OldShell : public TChildShell {
public:
    int CheckVersion(const QString&, const QString&) override { return -1; }
};

const QString O = QStringLiteral("O");

} // namespace

TEST(PluginEntry, OpensAFormByModuleCodeWithItsParameters)
{
    PluginFixture env;
    const int parent = env.Open(QStringLiteral("TST1"));
    const int handle = env.Open(QStringLiteral("tst2"), parent, O, QStringLiteral("Doc"), Variant(7));
    ASSERT_GT(handle, parent);
    ASSERT_NE(env.Form(handle), nullptr);
    EXPECT_EQ(env.Value(handle, QStringLiteral("Params")).ToString(), QStringLiteral("O|Doc|7"));
    EXPECT_EQ(env.Value(handle, QStringLiteral("ClassName")).ToString(), QStringLiteral("TTestEntryForm"));
    EXPECT_EQ(env.Value(handle, QStringLiteral("ParentHandle")).ToInt(), parent);
    EXPECT_EQ(env.Value(handle, QStringLiteral("Tag")).ToInt(), parent);
    EXPECT_TRUE(env.Value(handle, QStringLiteral("SettingParams")).ToBool());
    EXPECT_EQ(env.Value(handle, QStringLiteral("GridUpdateCount")).ToInt(), 0);
    // The form's interface is found from its handle.
    EXPECT_NE(FormHandles::ChildForm(handle), nullptr);
    // The form is kept hidden and without parent for the frame to embed.
    EXPECT_FALSE(env.Form(handle)->isVisible());
    EXPECT_EQ(env.Form(handle)->parentWidget(), nullptr);
    // A later hand-over is no first one.
    env.Library(QStringLiteral("TST2")).Plugin().SetFormParams(handle, QStringLiteral("R"), QStringLiteral("X"),
                                                               Variant(1));
    EXPECT_EQ(env.Value(handle, QStringLiteral("Params")).ToString(), QStringLiteral("O|Doc|7;R|X|1"));
}

TEST(PluginEntry, ReportsModuleCodesWithoutARegisteredClass)
{
    PluginFixture env;
    env.AddModules({{QStringLiteral("TSTX"), tallytest::TestPluginDllFile, QStringLiteral("TNoSuchForm")}});
    IQXPlugin& plugin = env.Library(QStringLiteral("TST1")).Plugin();
    EXPECT_EQ(ErrorOf([&] { plugin.CreateModuleForm(QStringLiteral("TSTX"), 0, O, {}, Variant()); }),
              QStringLiteral("系统错误1020: 动态库内没有注册 TSTX 类错误"));
    // A code the module table does not hold has no class either.
    EXPECT_EQ(ErrorOf([&] { plugin.CreateModuleForm(QStringLiteral("NONE"), 0, O, {}, Variant()); }),
              QStringLiteral("系统错误1020: 动态库内没有注册 NONE 类错误"));
}

TEST(PluginEntry, FormsThatDoNotStayOpenGiveNoHandle)
{
    PluginFixture env;
    IQXPlugin& plugin = env.Library(QStringLiteral("TST1")).Plugin();
    const int before = env.Open(QStringLiteral("TST1"));
    // TST3 does its work in SetModuleParams and clears ShowAsForm.
    EXPECT_EQ(env.Open(QStringLiteral("TST3"), 0, O, QStringLiteral("Job")), 0);
    EXPECT_TRUE(env.frame.calls.contains(QStringLiteral("I 已处理：Job ")));
    // TST4 cannot show (PrepareModule).
    EXPECT_EQ(env.Open(QStringLiteral("TST4")), 0);
    // ShowModule refusing: the form is freed as well.
    EXPECT_EQ(env.Open(QStringLiteral("TST1"), 0, O, QStringLiteral("CanShow"), Variant(false)), 0);
    // None of them left a form behind: the handles after `before` are gone.
    for (int h = before + 1; h < before + 4; ++h)
        EXPECT_EQ(FormHandles::Widget(h), nullptr) << h;
    // A failing hand-over frees the form and passes the message on.
    EXPECT_EQ(ErrorOf([&] { plugin.CreateModuleForm(QStringLiteral("TST1"), 0, O, QStringLiteral("Fail"),
                                                   Variant(QStringLiteral("单据不存在"))); }),
              QStringLiteral("单据不存在"));
    EXPECT_EQ(FormHandles::Widget(before + 4), nullptr);
    // Only the first form is open.
    Variant v;
    EXPECT_NO_THROW(plugin.GetFormValue(before, QStringLiteral("Handle"), v));
    EXPECT_EQ(v.ToInt(), before);
}

TEST(PluginEntry, ShowFormHandsOverParametersOrDeclines)
{
    PluginFixture env;
    IQXPlugin& plugin = env.Library(QStringLiteral("TST1")).Plugin();
    const int handle = env.Open(QStringLiteral("TST1"));
    EXPECT_EQ(plugin.ShowForm(handle, QStringLiteral("S"), QString(), Variant::Null()), handle);
    EXPECT_TRUE(env.Form(handle)->isVisible());
    EXPECT_EQ(env.Value(handle, QStringLiteral("Kind")).ToString(), QStringLiteral("S"));
    // Declining to show keeps the form open and registered.
    EXPECT_EQ(plugin.ShowForm(handle, O, QStringLiteral("CanShow"), Variant(false)), -1);
    EXPECT_NE(env.Form(handle), nullptr);
    EXPECT_EQ(env.Value(handle, QStringLiteral("Name")).ToString(), QStringLiteral("CanShow"));

    const QString unknown = QStringLiteral("显示模块 999999 窗体错误，模块窗体未创建");
    Variant v;
    EXPECT_EQ(ErrorOf([&] { plugin.ShowForm(999999, O, {}, Variant()); }), unknown);
    EXPECT_EQ(ErrorOf([&] { plugin.SetFormParams(999999, O, {}, Variant()); }), unknown);
    EXPECT_EQ(ErrorOf([&] { plugin.GetFormValue(999999, {}, v); }), unknown);
    EXPECT_EQ(ErrorOf([&] { plugin.CloseForm(999999); }), unknown);
    EXPECT_NE(env.Form(handle), nullptr);
}

TEST(PluginEntry, CloseFormAsksTheFormOnceUnlessTheFrameHasAsked)
{
    PluginFixture env;
    IQXPlugin& plugin = env.Library(QStringLiteral("TST1")).Plugin();
    const int refusing = env.Open(QStringLiteral("TST1"), 0, O, QStringLiteral("CanClose"), Variant(false));
    const int asked = env.Open(QStringLiteral("TST2"));
    const int approved = env.Open(QStringLiteral("TST2"), 0, O, QStringLiteral("CanClose"), Variant(false));

    EXPECT_EQ(plugin.CloseForm(refusing), -1);
    EXPECT_NE(env.Form(refusing), nullptr);
    EXPECT_EQ(env.Value(refusing, QStringLiteral("CloseQueries")).ToInt(), 1);

    QPointer<QWidget> askedForm = env.Form(asked);
    EXPECT_EQ(plugin.CloseForm(asked), 0);
    EXPECT_TRUE(askedForm.isNull());

    // A close the main window has just been granted counts, once.
    plugin.SetFormParams(approved, O, QStringLiteral("CanClose"), Variant(true));
    bool canClose = false;
    FormHandles::ChildForm(approved)->CloseQuery(canClose);
    ASSERT_TRUE(canClose);
    QPointer<QWidget> approvedForm = env.Form(approved);
    EXPECT_EQ(plugin.CloseForm(approved), 0);
    EXPECT_TRUE(approvedForm.isNull());
}

TEST(PluginState, AGrantedCloseIsNotAskedAgainUntilTheFormIsUsed)
{
    PluginFixture env;
    InProcessPlugin in(*env.shell);
    const int handle = in.plugin->CreateModuleForm(QStringLiteral("TST1"), 0, O, {}, Variant());
    auto* form = static_cast<TTestModuleForm*>(static_cast<TQXCustomChildForm*>(FormHandles::Widget(handle)));
    IQXChildForm* intf = FormHandles::ChildForm(handle);
    bool canClose = false;
    intf->CloseQuery(canClose);
    ASSERT_TRUE(canClose);
    // Shown again: the form is asked afresh and now refuses.
    in.plugin->ShowForm(handle, QStringLiteral("S"), {}, Variant());
    form->SetCanClose(false);
    EXPECT_EQ(in.plugin->CloseForm(handle), -1);
    // Activated again after a grant: asked afresh.
    form->SetCanClose(true);
    intf->CloseQuery(canClose);
    form->SetCanClose(false);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form, &activate);
    EXPECT_EQ(in.plugin->CloseForm(handle), -1);
    // Granted and untouched: freed without a second question.
    form->SetCanClose(true);
    intf->CloseQuery(canClose);
    form->SetCanClose(false);
    const int queries = form->CloseQueries();
    QPointer<QWidget> alive = form;
    EXPECT_EQ(in.plugin->CloseForm(handle), 0);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(queries, 5);   // three through the interface, two by CloseForm above
}

TEST(PluginEntry, AFormThatFreesItselfLeavesTheOpenForms)
{
    PluginFixture env;
    IQXPlugin& plugin = env.Library(QStringLiteral("TST1")).Plugin();
    const int handle = env.Open(QStringLiteral("TST1"));
    plugin.SetFormParams(handle, O, QStringLiteral("FreeSelf"), Variant());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FormHandles::Widget(handle), nullptr);
    EXPECT_FALSE(ErrorOf([&] { plugin.ShowForm(handle, QStringLiteral("S"), {}, Variant()); }).isEmpty());
    // The module opens again.
    EXPECT_GT(env.Open(QStringLiteral("TST1")), handle);
}

TEST(PluginEntry, ReloadSystemInfoKeepsOrFreesTheForms)
{
    PluginFixture env;
    IQXPlugin& plugin = env.Library(QStringLiteral("TST1")).Plugin();
    const int a = env.Open(QStringLiteral("TST1"));
    const int b = env.Open(QStringLiteral("TST2"));
    plugin.ReloadSystemInfo(false);
    EXPECT_NE(env.Form(a), nullptr);
    EXPECT_NE(env.Form(b), nullptr);
    plugin.ReloadSystemInfo(true);
    EXPECT_EQ(env.Form(a), nullptr);
    EXPECT_EQ(env.Form(b), nullptr);
    EXPECT_EQ(plugin.CloseAllForms(), 0);
    EXPECT_GT(env.Open(QStringLiteral("TST1")), b);
}

TEST(PluginEntry, CloseAllFormsFreesEveryFormWithoutAsking)
{
    PluginFixture env;
    IQXPlugin& plugin = env.Library(QStringLiteral("TST1")).Plugin();
    const int a = env.Open(QStringLiteral("TST1"), 0, O, QStringLiteral("CanClose"), Variant(false));
    const int b = env.Open(QStringLiteral("TST2"), a);
    EXPECT_EQ(plugin.CloseAllForms(), 0);
    EXPECT_EQ(env.Form(a), nullptr);
    EXPECT_EQ(env.Form(b), nullptr);
}

TEST(PluginEntry, AVersionTheShellRefusesLoadsNothing)
{
    PluginFixture env;
    OldShell old;
    EXPECT_EQ(ErrorOf([&] { tallytest::PluginLibrary library(old); }),
              QStringLiteral("装载库文件失败，使用的库文件版本检查错误。"));
}

// ---- the library state, in the test program's own copy of the framework

TEST(PluginState, CreatePluginReadsTheSessionValuesAndCaptions)
{
    PluginFixture env;
    // The account set names its items "物料"; the description caption is empty.
    platform::ClientDataSet& info = env.shell->GetListData().DataSetByName(QStringLiteral("CDS_SysInitInfo"));
    info.Edit();
    info.FieldByName(QStringLiteral("CaptionPartName")).SetAsString(QStringLiteral("物料"));
    info.FieldByName(QStringLiteral("CaptionPartDesc")).SetAsString(QString());
    info.Post();
    QXDllExport::SysValues = {};
    InProcessPlugin in(*env.shell);
    ASSERT_NE(in.plugin, nullptr);

    using namespace QXDllExport;
    EXPECT_EQ(ShellIntf, env.shell.get());
    EXPECT_EQ(ShellConnection, &env.shell->GetConnection());
    EXPECT_EQ(ListData, &env.shell->GetListData());
    EXPECT_EQ(ListData->Connection(), ShellConnection);
    EXPECT_EQ(SysInitInfoData, &info);
    ASSERT_NE(PartCustomData, nullptr);
    EXPECT_TRUE(PartCustomData->Active());   // the set's custom-column packet
    EXPECT_EQ(QXFrame::PartNameCaption, QStringLiteral("物料"));
    EXPECT_EQ(QXFrame::PartDescCaption, QStringLiteral("存货名称"));
    EXPECT_EQ(QXFrame::PartCodeCaption, QStringLiteral("存货编码"));
    EXPECT_EQ(SysValues.SysCur, env.shell->Var(QStringLiteral("SYSCUR")).ToString());
    EXPECT_FALSE(SysValues.SysCur.isEmpty());
    EXPECT_EQ(SysValues.CurDigit, env.shell->Var(QStringLiteral("CURDIGIT")).ToInt());
    EXPECT_EQ(SysDecimal.QuantitiesFormat, env.shell->Var(QStringLiteral("QUANTITIESFORMAT")).ToString());
    EXPECT_EQ(SysValues.Language, QStringLiteral("CH"));
    EXPECT_EQ(QXFrame::UISettingsRegPath, TChildShell::ClientRegPath);

    // Each library keeps its own plug-in object.
    IQXPlugin& library = env.Library(QStringLiteral("TST1")).Plugin();
    EXPECT_NE(static_cast<IQXPlugin*>(PluginObject), &library);

    // ReloadSystemInfo reads the values again into the same records.
    SysValues.SysCur = QStringLiteral("XXX");
    in.plugin->ReloadSystemInfo(false);
    EXPECT_EQ(SysValues.SysCur, env.shell->Var(QStringLiteral("SYSCUR")).ToString());
}

TEST(PluginState, ThePluginObjectLivesWhileTheShellHoldsIt)
{
    PluginFixture env;
    QPointer<QWidget> form;
    qsizetype classes = 0;
    {
        InProcessPlugin first(*env.shell);
        EXPECT_EQ(static_cast<IQXPlugin*>(QXDllExport::PluginObject), first.plugin);
        classes = QXDllExport::PluginObject->FormClassNames().size();
        EXPECT_EQ(QXDllExport::PluginObject->FormClassNames().first(), QStringLiteral("TTESTMAINFORM"));
        const int own = first.plugin->CreateModuleForm(QStringLiteral("TST1"), 0, O, {}, Variant());
        form = FormHandles::Widget(own);
        ASSERT_FALSE(form.isNull());
    }
    // The last release freed the object and its forms.
    EXPECT_EQ(QXDllExport::PluginObject, nullptr);
    EXPECT_TRUE(form.isNull());
    // The next CreatePlugin makes and fills a new one.
    InProcessPlugin second(*env.shell);
    EXPECT_GT(classes, 0);
    EXPECT_EQ(QXDllExport::PluginObject->FormClassNames().size(), classes);
}

TEST(PluginState, ClassNamesDifferingInCaseCollide)
{
    TQXPlugin plugin;
    plugin.RegisterFormClass<TTestListForm>();
    EXPECT_EQ(ErrorOf([&] {
                  plugin.RegisterFormClass(QStringLiteral("ttestlistFORM"), [] { return nullptr; });
              }),
              QStringLiteral("动态库内注册模块号 ttestlistFORM 错误"));
    EXPECT_EQ(plugin.FormClassNames(), QStringList{QStringLiteral("TTESTLISTFORM")});
}
