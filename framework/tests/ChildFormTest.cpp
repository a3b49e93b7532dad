// The module child form base: access levels from the rights table, titles
// on the shell, layout keys, the account look-up and its interface.

#include "client/FormHandles.h"
#include "client/IQXChildForm.h"
#include "framework/QXCustomChildForm.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/testplugin/TestForms.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QKeyEvent>
#include <QCoreApplication>
#include <memory>

using frameworktest::InProcessPlugin;
using frameworktest::RecordingServer;
using frameworktest::ServerScope;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// The row belongs to the fixture's own user group, the one whose rights count in these tests. The
// five values fill the five placeholders in order; IndexNo is fixed at 0.
void AddRight(PluginFixture& env, int objType, int rightValue)
{
    env.server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) "
                                "VALUES (?, ?, ?, ?, ?, 0)"),
                 {Variant(PluginFixture::UserGroup), Variant(objType), Variant(QStringLiteral("单据")),
                  Variant(rightValue), Variant(QString())});
}

} // namespace

TEST(ChildForm, AccessLevelsFollowTheStoredRights)
{
    PluginFixture env;
    struct Case {
        int objType;
        int rightValue;   // 0: no row
        int level;
    };
    // The level is not the stored value: 1 gives 1, 2 gives 3, 3 gives 2, and 4 gives 0. Type 3305
    // gets no row for this group and so also ends at 0.
    const Case cases[] = {{3301, 1, 1}, {3302, 2, 3}, {3303, 3, 2}, {3304, 4, 0}, {3305, 0, 0}};
    for (const Case& c : cases) {
        if (c.rightValue)
            AddRight(env, c.objType, c.rightValue);
    }
    // A right of another group counts for nobody else.
    env.server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (2, 3305, 1)"));
    InProcessPlugin in(*env.shell);
    for (const Case& c : cases)
        EXPECT_EQ(QXDllExport::CheckRight(c.objType), c.level) << c.objType;

    std::unique_ptr<TTestListForm> form(TQXCustomForm::Create<TTestListForm>());
    EXPECT_EQ(form->AccessLevel(), 0);   // never set: none
    // Setting the type brings the level with it: 3303 is stored with 3, which is level 2.
    form->SetObjType(3303);
    EXPECT_EQ(form->ObjType(), 3303);
    EXPECT_EQ(form->AccessLevel(), 2);
}

TEST(ChildForm, TitlesReachTheShellOnlyWhenTheyChange)
{
    PluginFixture env;
    InProcessPlugin in(*env.shell);
    std::unique_ptr<TTestListForm> form(TQXCustomForm::Create<TTestListForm>());
    form->SetTitle(QStringLiteral("采购订单"));
    EXPECT_EQ(env.frame.title, QStringLiteral("采购订单"));
    // The shell gets one text, title and subtitle joined by a colon.
    form->SetSubTitle(QStringLiteral("清单"));
    EXPECT_EQ(env.frame.title, QStringLiteral("采购订单:清单"));
    // Emptied so that a call caused by the repeated title would stand out. The subtitle is still
    // in place, so the joined text would be the same too.
    env.frame.calls.clear();
    form->SetTitle(QStringLiteral("采购订单"));
    EXPECT_TRUE(env.frame.calls.isEmpty());
    // ShowModule puts the caption and the form's status back on the shell.
    form->SetShellStatus(QStringLiteral("共 3 张单据"), QStringLiteral("O"));
    EXPECT_EQ(env.frame.calls.last(), QStringLiteral("I 共 3 张单据 O"));
    // Starts as false, so the true seen below must have been set by ShowModule.
    bool canShow = false;
    form->ShowModule(canShow);
    EXPECT_TRUE(canShow);
    // The title goes out first, then the status. The status text is repeated but its second part
    // "O" is not, which leaves the blank at the end of the expected string.
    EXPECT_EQ(env.frame.calls.mid(env.frame.calls.size() - 2),
              (QStringList{QStringLiteral("Title 采购订单:清单"), QStringLiteral("I 共 3 张单据 ")}));
}

TEST(ChildForm, LayoutKeyJoinsTypeClassViewAndProvider)
{
    PluginFixture env;
    AddRight(env, 3301, 1);
    InProcessPlugin in(*env.shell);
    std::unique_ptr<TTestListForm> form(TQXCustomForm::Create<TTestListForm>());
    // The view lives on the stack with the form as its parent. Being declared later it is
    // destroyed first and leaves the form's children, so the form does not delete it a second
    // time.
    platform::ui::GridView view(form.get());
    view.setObjectName(QStringLiteral("tvMain"));
    QString key;
    form->GetLayoutKey(&view, QStringLiteral("QX_PUOrderList"), key);
    // The leading 0 is the type of a form on which SetObjType has not been called; after the call
    // below the key starts with 3301, so each type has layouts of its own.
    EXPECT_EQ(key, QStringLiteral("0_TTestListForm_tvMain_QX_PUOrderList"));
    form->SetObjType(3301);
    form->GetLayoutKey(&view, QStringLiteral("QX_PUOrderList"), key);
    EXPECT_EQ(key, QStringLiteral("3301_TTestListForm_tvMain_QX_PUOrderList"));
}

TEST(ChildForm, LookupAccountQuotesTheCodeAndAddsTheCondition)
{
    RecordingServer server;
    // Makes the recording server the one the form uses, as Create is given none here.
    ServerScope scope(server);
    // An answer with a field but no rows. The look-up must still hand back an open data set, so
    // callers tell "not found" by its being empty and not by its being closed.
    platform::ClientDataSet accounts;
    accounts.AddField(QStringLiteral("AcctCode"), platform::FieldType::WideString, 20);
    accounts.CreateDataSet();
    server.records = accounts.Data();
    std::unique_ptr<TTestListForm> form(TQXCustomForm::Create<TTestListForm>());

    platform::ClientDataSet& found = form->LookupAccount(QStringLiteral("O'Brien"));
    EXPECT_TRUE(found.Active());
    EXPECT_EQ(found.ProviderName(), QStringLiteral("QX_BMListAccounting"));
    EXPECT_EQ(server.lastCommandText,
              QStringLiteral("Top 1 WHERE (AcctCode = 'O''Brien' OR AcctName = 'O''Brien') AND IsNode = 1 "
                             "ORDER BY AcctCode"));
    // The extra condition is joined with AND after IsNode = 1 and ahead of ORDER BY. It goes in as
    // written, without quoting or brackets.
    form->LookupAccount(QStringLiteral("1002"), QStringLiteral("CurrCode = 'RMB'"));
    EXPECT_EQ(server.lastCommandText,
              QStringLiteral("Top 1 WHERE (AcctCode = '1002' OR AcctName = '1002') AND IsNode = 1 AND "
                             "CurrCode = 'RMB' ORDER BY AcctCode"));
    // The form has one look-up data set, and both calls return it. A second look-up therefore
    // replaces what a reference from the first one shows.
    EXPECT_EQ(form->LookupDataSet(), &found);
}

TEST(ChildForm, TheInterfaceReachesTheFormsOwnOperations)
{
    RecordingServer server;
    ServerScope scope(server);
    std::unique_ptr<TTestListForm> form(TQXCustomForm::Create<TTestListForm>());
    const int handle = form->Handle();
    IQXChildForm* intf = FormHandles::ChildForm(handle);
    ASSERT_EQ(intf, form->ChildFormIntf());
    void* asked = nullptr;
    // 0 means the interface was found, and the pointer is the same one the handle gives. A random
    // id must return something else.
    EXPECT_EQ(intf->QueryInterface(QUuid::fromString(QLatin1String(IID_IQXChildForm)), &asked), 0);
    EXPECT_EQ(asked, intf);
    EXPECT_NE(intf->QueryInterface(QUuid::createUuid(), &asked), 0);

    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("CanClose"), Variant(false));
    // Starts as true, so the false can only come from the form's CanClose parameter, reached
    // through the interface.
    bool canClose = true;
    intf->CloseQuery(canClose);
    EXPECT_FALSE(canClose);
    // The form's life is not the interface's.
    intf->Release();
    intf->Release();
    EXPECT_EQ(FormHandles::Widget(handle), form.get());
    // The handle number outlives the form, and looking it up afterwards gives null and no dangling
    // pointer.
    form.reset();
    EXPECT_EQ(FormHandles::ChildForm(handle), nullptr);
}

TEST(ChildForm, EscapeLeavesAModuleFormOpen)
{
    RecordingServer server;
    ServerScope scope(server);
    std::unique_ptr<TTestListForm> form(TQXCustomForm::Create<TTestListForm>());
    form->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once and returns when it has been handled, so the checks below
    // see its effect without an event loop.
    QCoreApplication::sendEvent(form.get(), &escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Closing());
}
