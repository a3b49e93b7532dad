// The user list, the user dialog, the access definition dialog and its
// condition builder against an in-process server on SQLite and PostgreSQL:
// saving users (the password only as the server's hash, the account
// condition composed by the server, nothing lost on a refused save), the
// list's delete rules, read-only and no right, the employee, the builder's
// condition text, seeding the column catalogue, a new definition numbered
// at save and the log-in joining two definitions.

#include "modules/userrights/DialogRun.h"
#include "modules/userrights/UserDialogForm.h"
#include "modules/userrights/UserDocForm.h"
#include "modules/userrights/UserDocWhereForm.h"
#include "modules/userrights/UserListForm.h"

#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"
#include "modules/userrights/tests/UserListFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return kind == u"question" ? NextAnswer(1) : 1;
    }
};

// Replaces how the forms run their dialogs for one scope.
struct DialogStep {
    explicit DialogStep(std::function<int(QDialog&)> step) : saved(DialogRun::RunDialog)
    {
        DialogRun::RunDialog = std::move(step);
    }
    ~DialogStep() { DialogRun::RunDialog = saved; }
    std::function<int(QDialog&)> saved;
};

class UserForms : public UserListFixture<TSMUserForm, 1001> {
protected:
    void SetUp() override
    {
        Start();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("DELETE FROM T0010020 WHERE UserGroup = ?"), {Variant(PluginFixture::UserGroup)});
        Db().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (?, '测试组')"),
                     {Variant(PluginFixture::UserGroup)});
        // Three accounts (one with a child) and three employees.
        const struct {
            int id;
            const char* code;
            const char* level;
        } accounts[] = {{1, "1001", "01"}, {2, "1002", "02"}, {3, "100201", "0201"}, {4, "2001", "03"}};
        for (const auto& a : accounts)
            Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode) "
                                        "VALUES (?, ?, ?, 1, 1, ?)"),
                         {Variant(a.id), Variant(QLatin1String(a.code)), Variant(QLatin1String(a.code)),
                          Variant(QLatin1String(a.level))});
        const struct {
            int id;
            const char* code;
            const char* name;
        } employees[] = {{1, "E01", "张会计"}, {2, "E02", "李出纳"}, {3, "F01", "王库管"}};
        for (const auto& e : employees)
            Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, EmpTitle, BsAllPhone, BsEmail) "
                                        "VALUES (?, ?, ?, '职员', '010-1234', 'a@b.cn')"),
                         {Variant(e.id), Variant(QLatin1String(e.code)), Variant(QString::fromUtf8(e.name))});
    }
    Variant Stored(const QString& column, const QString& name)
    {
        return Db().Value(QStringLiteral("SELECT %1 FROM T0010010 WHERE UserName = ?").arg(column), {Variant(name)});
    }
    static void SelectGroup(TSmUserMForm& d, int group)
    {
        QComboBox* c = d.Combo("cbUserGroup");
        c->setCurrentIndex(c->findData(group));
    }
    static QStringList Errors(const std::function<void()>& action)
    {
        QStringList errors;
        try {
            action();
        } catch (const platform::Error& e) {
            errors << e.Message();
        }
        return errors;
    }
    int LoginAs(const QString& name, const QString& password)
    {
        auto c = env->server.Connect(tallytest::ConnectionKind::Local);
        return env->server.Login(*c, name, password, QStringLiteral("demo"));
    }

    Messages messages;
};

const QString RenderDir()
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// A new user through the dialog: the checks before the save, the password
// only as the server's hash (log-in works with it), the account condition
// composed by the server whatever the client sent, and the document total
// switch; Password is in no packet.
TEST_P(UserForms, TheDialogSavesAUserWithAHashedPasswordAndTheServersAccountCondition)
{
    LogIn(true);
    auto list = OpenList();
    EXPECT_EQ(list->Level(), 1);
    EXPECT_EQ(list->cdsList()->RecordCount(), 2);   // Administrator, 测试员
    EXPECT_EQ(list->cdsList()->FindField(QStringLiteral("Password")), nullptr);
    EXPECT_TRUE(list->Button("btnGroups")->isEnabled());

    TSmUserMForm d(list.get());
    d.EditUserID = QStringLiteral("{00000000-0000-0000-0000-00000000AAAA}");
    d.LoadUser();
    EXPECT_TRUE(d.cdsUser()->FieldByName(QStringLiteral("UserID")).AsString().startsWith(u'{'));
    EXPECT_EQ(d.cdsUser()->FieldByName(QStringLiteral("UserDocID")).AsInteger(), 1);
    EXPECT_EQ(d.Edit("edPassword")->text(), QStringLiteral("        "));

    // No name, no group: nothing is sent and no message is shown.
    EXPECT_FALSE(d.SaveUser());
    d.Edit("edUserName")->setText(QStringLiteral("  李会计 "));
    EXPECT_FALSE(d.SaveUser());
    EXPECT_TRUE(messages.seen.isEmpty());
    SelectGroup(d, PluginFixture::UserGroup);

    // The document total needs its limit.
    d.Check("ckCtrDocTotal")->setChecked(true);
    EXPECT_FALSE(d.Edit("edMaxDocTotal")->isReadOnly());
    EXPECT_EQ(Errors([&] { d.SaveUser(); }), QStringList{QStringLiteral("必须输入限制凭证最大总金额。")});
    EXPECT_EQ(d.Pages()->currentIndex(), 1);
    d.Edit("edMaxDocTotal")->setText(QStringLiteral("5,000.50"));
    // Three codes with ";" and ",", one unknown: the known ones and their children are barred.
    d.Edit("edAccountingCaption")->setText(QStringLiteral("1001;1002,9999"));
    d.SetNewPassword(QStringLiteral("s3cret 1"));
    const QString sent = d.cdsUser()->FieldByName(QStringLiteral("NewPassword")).AsString();
    EXPECT_FALSE(sent.isEmpty());
    EXPECT_NE(sent, QStringLiteral("s3cret 1"));
    ASSERT_TRUE(d.SaveUser()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("UserGroup"), QStringLiteral("李会计")).ToInt(), PluginFixture::UserGroup);
    EXPECT_EQ(Stored(QStringLiteral("AccountingLimit"), QStringLiteral("李会计")).ToString(),
              QStringLiteral("LevelCode not like '01%' AND LevelCode not like '02%'"));
    EXPECT_DOUBLE_EQ(Stored(QStringLiteral("MAXDOCTOTAL"), QStringLiteral("李会计")).ToDouble(), 5000.5);
    EXPECT_NE(Stored(QStringLiteral("Password"), QStringLiteral("李会计")).ToString(), QStringLiteral("s3cret 1"));
    EXPECT_EQ(LoginAs(QStringLiteral("李会计"), QStringLiteral("s3cret 1")), 0);
    EXPECT_NE(LoginAs(QStringLiteral("李会计"), QStringLiteral("wrong")), 0);

    // Again: a crafted condition is replaced; unchecking the total empties
    // its limit; codes that all do not exist give an empty condition.
    const QString id = d.SavedUserID();
    d.EditUserID = id;
    d.LoadUser();
    EXPECT_EQ(d.Edit("edMaxDocTotal")->text(), QStringLiteral("5000.50"));
    d.Edit("edAccountingCaption")->setText(QStringLiteral("8888;9999"));
    d.Check("ckCtrDocTotal")->setChecked(false);
    EXPECT_TRUE(d.Edit("edMaxDocTotal")->text().isEmpty());
    EXPECT_TRUE(d.Edit("edMaxDocTotal")->isReadOnly());
    d.cdsUser()->Edit();
    d.cdsUser()->FieldByName(QStringLiteral("AccountingLimit")).SetAsString(QStringLiteral("1=1"));
    ASSERT_TRUE(d.SaveUser()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("AccountingLimit"), QStringLiteral("李会计")).ToString(), QString());
    EXPECT_DOUBLE_EQ(Stored(QStringLiteral("MAXDOCTOTAL"), QStringLiteral("李会计")).ToDouble(), 0);
    EXPECT_EQ(LoginAs(QStringLiteral("李会计"), QStringLiteral("s3cret 1")), 0) << "the stored password stays";

    // An empty new password clears it.
    d.LoadUser();
    d.SetNewPassword(QString());
    ASSERT_TRUE(d.SaveUser());
    EXPECT_TRUE(Stored(QStringLiteral("Password"), QStringLiteral("李会计")).IsEmpty());
    EXPECT_EQ(LoginAs(QStringLiteral("李会计"), QString()), 0);

    // The list goes to the saved user after OK.
    DialogStep none([](QDialog&) { return int(QDialog::Rejected); });
    list->LoadData(true);
    ASSERT_TRUE(list->cdsList()->Locate(QStringLiteral("UserID"), Variant(id)));
    EXPECT_EQ(list->cdsList()->FieldByName(QStringLiteral("UGDesc")).AsString(), QStringLiteral("测试组"));

    list->resize(760, 300);
    list->show();
    list->grab().save(QDir(RenderDir()).filePath(QStringLiteral("userrights_users.png")));
    d.EditUserID = id;
    d.show();
    d.grab().save(QDir(RenderDir()).filePath(QStringLiteral("userrights_user.png")));
    d.Pages()->setCurrentIndex(1);
    d.grab().save(QDir(RenderDir()).filePath(QStringLiteral("userrights_user_control.png")));
    d.hide();
}

// A name another session saved meanwhile: the dialog's check names it (the
// server's guard and unique index refuse it again); the record and its
// edits stay for correction.
TEST_P(UserForms, ANameTakenMeanwhileIsRefusedAndTheEditsStay)
{
    LogIn(true);
    TSmUserMForm d;
    d.EditUserID.clear();
    d.LoadUser();
    d.Edit("edUserName")->setText(QStringLiteral("王五"));
    d.Edit("edRemark")->setText(QStringLiteral("新来的"));
    SelectGroup(d, PluginFixture::UserGroup);
    // Another session saves the name first.
    env->server.AddUser(QStringLiteral("demo"), QStringLiteral("{11111111-2222-3333-4444-555555555555}"),
                        QStringLiteral("王五"), Variant(QString()), 0, PluginFixture::UserGroup);
    EXPECT_EQ(Errors([&] { d.SaveUser(); }), QStringList{QStringLiteral("保存错误，系统已经存在此用户名称。")});
    // A spelling the log-in takes for the same name is the same name.
    d.Edit("edUserName")->setText(QStringLiteral("王五 "));
    EXPECT_EQ(Errors([&] { d.SaveUser(); }), QStringList{QStringLiteral("保存错误，系统已经存在此用户名称。")});
    EXPECT_EQ(d.Edit("edRemark")->text(), QStringLiteral("新来的"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE Remark = '新来的'")).ToInt(), 0);
    d.Edit("edUserName")->setText(QStringLiteral("王六"));
    ASSERT_TRUE(d.SaveUser()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("Remark"), QStringLiteral("王六")).ToString(), QStringLiteral("新来的"));
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

// The reserved user in both spellings, the account set's only user (not
// the list's), a confirmed delete, and the server's refusal in the warning.
TEST_P(UserForms, DeleteKeepsTheReservedAndTheOnlyUser)
{
    EXPECT_TRUE(TSMUserForm::IsReservedUser(QStringLiteral("{CC2F56E1-F4FD-4389-95B5-B9268D4286B2}")));
    EXPECT_TRUE(TSMUserForm::IsReservedUser(QStringLiteral("cc2f56e1-f4fd-4389-95b5-b9268d4286b2")));
    EXPECT_FALSE(TSMUserForm::IsReservedUser(QStringLiteral("{CC2F56E1-F4FD-4389-95B5-B9268D4286B3}")));
    env->server.AddUser(QStringLiteral("demo"), QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}"),
                        QStringLiteral("临时"), Variant(QString()), 0, PluginFixture::UserGroup);
    Db().Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserName = '临时'"));
    LogIn(false, 1);
    auto list = OpenList();
    ASSERT_EQ(list->cdsList()->RecordCount(), 3);
    ASSERT_TRUE(list->cdsList()->Locate(QStringLiteral("UserName"), Variant(QStringLiteral("Administrator"))));
    EXPECT_TRUE(list->Button("btnDelete")->isEnabled());
    list->DeleteUser();
    EXPECT_EQ(messages.seen.value(0), QStringLiteral("warning 此用户为系统保留用户，不可以被删除。"));

    // A manager is not deleted by a non-manager: the server's text.
    messages.seen.clear();
    list->ApplyFind(QStringLiteral("临"));
    ASSERT_EQ(list->cdsList()->RecordCount(), 1) << "a filtered list does not block the delete";
    list->DeleteUser();
    EXPECT_EQ(messages.seen, (QStringList{QStringLiteral("question 是否删除选择记录行？"),
                                          QStringLiteral("warning 删除用户失败，只有超级管理用户可以修改或删除超级管理用户。")}));
    EXPECT_EQ(list->cdsList()->RecordCount(), 1) << "the row comes back";

    // Declined, then confirmed.
    Db().Execute(QStringLiteral("UPDATE T0010010 SET Manager = 0 WHERE UserName = '临时'"));
    messages.seen.clear();
    messages.Answer({2});
    list->DeleteUser();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE UserName = '临时'")).ToInt(), 1);
    messages.Answer({1});
    list->DeleteUser();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE UserName = '临时'")).ToInt(), 0)
        << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(list->cdsList()->RecordCount(), 0);

    // The account set's only user.
    Db().Execute(QStringLiteral("DELETE FROM T0010010 WHERE UserName = 'Administrator'"));
    list->ApplyFind(QString());
    ASSERT_EQ(list->cdsList()->RecordCount(), 1);
    messages.seen.clear();
    list->DeleteUser();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 不可以删除系统中唯一用户。")});
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

// The level: read-only right lists the users, offers no add, edit or
// delete, and a double-click opens a dialog that saves nothing; no right
// lists nothing; the row limit 0 lists all. The reserved user's manager
// flag and group are locked.
TEST_P(UserForms, ReadOnlyRightBrowsesAndNoRightListsNothing)
{
    LogIn(false, 2);
    auto list = OpenList();
    EXPECT_EQ(list->Level(), 3);
    EXPECT_EQ(list->cdsList()->RecordCount(), 2);
    for (const char* name : {"btnAdd", "btnEdit", "btnDelete"})
        EXPECT_FALSE(list->Button(name)->isEnabled()) << name;
    list->ApplyTop(1);
    EXPECT_EQ(list->cdsList()->RecordCount(), 1);
    list->edTop()->setValue(0);
    list->ApplyTop(0);
    EXPECT_EQ(list->edTop()->text(), QStringLiteral("全部记录"));
    EXPECT_EQ(list->cdsList()->RecordCount(), 2);

    ASSERT_TRUE(list->cdsList()->Locate(QStringLiteral("UserName"), Variant(QStringLiteral("Administrator"))));
    QStringList state;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TSmUserMForm*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        state << (d->Button("btnSave")->isEnabled() ? "save" : "no save")
              << (d->Button("btnPassword")->isVisible() ? "password" : "no password")
              << (d->Edit("edUserName")->isReadOnly() ? "read-only" : "editable");
        d->reject();
    });
    list->EditUser(false);
    EXPECT_EQ(state, (QStringList{"no save", "no password", "read-only"}));
    ASSERT_NE(list->Dialog(), nullptr);
    EXPECT_TRUE(list->Dialog()->SaveUser()) << "browse mode saves nothing";

    // The reserved user in an editable dialog.
    LogIn(true);
    TSmUserMForm d;
    d.EditUserID = QStringLiteral("{CC2F56E1-F4FD-4389-95B5-B9268D4286B2}");
    d.LoadUser();
    EXPECT_EQ(d.Edit("edUserName")->text(), QStringLiteral("Administrator")) << "found in either spelling";
    EXPECT_FALSE(d.Check("ckManager")->isEnabled());
    EXPECT_FALSE(d.Combo("cbUserGroup")->isEnabled());
    EXPECT_TRUE(d.Check("ckLock")->isEnabled());

    LogIn(false);
    auto none = OpenList();
    EXPECT_EQ(none->Level(), 0);
    EXPECT_EQ(none->cdsList()->RecordCount(), 0);
}

// The employee: a typed code takes the first employee whose code starts
// with it and replaces the user name; an unknown code is refused; an empty
// one clears the employee; the picker copies the same fields. The account
// picker appends after ",". Definition 1 cannot be edited.
TEST_P(UserForms, EmployeeCodeAndPickersFillTheRecord)
{
    LogIn(true);
    TSmUserMForm d;
    d.EditUserID.clear();
    d.LoadUser();
    d.Edit("edUserName")->setText(QStringLiteral("临时名"));
    d.EmployeeCodeEntered(QStringLiteral("E0"));
    EXPECT_EQ(d.Edit("edEmpCode")->text(), QStringLiteral("E01"));
    EXPECT_EQ(d.Edit("edEmpName")->text(), QStringLiteral("张会计"));
    EXPECT_EQ(d.Edit("edUserName")->text(), QStringLiteral("张会计"));
    EXPECT_EQ(d.Edit("edPhone")->text(), QStringLiteral("010-1234"));
    EXPECT_EQ(d.Edit("edEmail")->text(), QStringLiteral("a@b.cn"));
    EXPECT_EQ(d.cdsUser()->FieldByName(QStringLiteral("EmpID")).AsInteger(), 1);
    EXPECT_EQ(Errors([&] { d.EmployeeCodeEntered(QStringLiteral("X'")); }),
              QStringList{QStringLiteral("未找到指定职员号记录！")});
    d.EmployeeCodeEntered(QString());
    EXPECT_TRUE(d.Edit("edEmpName")->text().isEmpty());
    EXPECT_TRUE(d.Edit("edPhone")->text().isEmpty());
    EXPECT_EQ(d.cdsUser()->FieldByName(QStringLiteral("EmpID")).AsInteger(), 0);

    {
        DialogStep pick([](QDialog& dialog) {
            auto* picker = dynamic_cast<TSelListForm*>(&dialog);
            if (!picker)
                return int(QDialog::Rejected);
            picker->cdsData->SetRemoteServer(QXDllExport::ShellConnection);
            picker->LoadData(false);
            const bool employees = dynamic_cast<TSelEmployeeForm*>(picker) != nullptr;
            picker->cdsData->Locate(employees ? QStringLiteral("EmpCode") : QStringLiteral("AcctCode"),
                                    Variant(employees ? QStringLiteral("F01") : QStringLiteral("1002")));
            return int(QDialog::Accepted);
        });
        d.PickEmployee();
        EXPECT_EQ(d.Edit("edUserName")->text(), QStringLiteral("王库管"));
        d.Edit("edAccountingCaption")->setText(QStringLiteral("1001"));
        d.PickAccount();
        EXPECT_EQ(d.Edit("edAccountingCaption")->text(), QStringLiteral("1001,1002"));
    }
    d.EditAccess(1);
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("information 不可以编辑\"无凭证访问控制\"选项。")});
}

// The builder: a seeded catalogue, the condition text and description of
// the four token forms and the types, invalid values naming their row, rows
// cut to the grid, and the value list by type.
TEST_P(UserForms, TheBuilderComposesTheConditionTextAndSeedsTheCatalogue)
{
    LogIn(true);
    TDefUDocWhereForm b;
    b.SetObjectName(QStringLiteral("职员"));
    b.SetDataObject(QStringLiteral("QX_DMEmployee"));
    EXPECT_EQ(b.lbObject()->text(), QStringLiteral("控制对象:职员"));
    // Seeded: one catalogue row per field, the type numbers kept whole.
    ASSERT_GT(b.cdsCatalogue()->RecordCount(), 5);
    ClientDataSet seeded;
    seeded.SetRemoteServer(QXDllExport::ShellConnection);
    seeded.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    seeded.SetCommandText(QStringLiteral("WHERE DataObject = 'QX_DMEmployee' AND ShowNo = '0' AND ColumnName = 'EmpCode'"));
    seeded.Open();
    ASSERT_EQ(seeded.RecordCount(), 1);
    EXPECT_EQ(seeded.FieldByName(QStringLiteral("DataType")).AsString(), QString::number(b.TypeOf(QStringLiteral("EmpCode"))));
    EXPECT_GE(b.TypeOf(QStringLiteral("EmpCode")), 10) << "a two-digit type number";

    const int capacity = b.RowCapacity();
    ASSERT_GE(capacity, 4);
    b.LoadConditions(QString());
    EXPECT_EQ(b.cdsRows()->RecordCount(), capacity);
    const auto setRow = [&](int row, const QString& field, const QString& relation, const QString& value) {
        b.cdsRows()->SetRecNo(row);
        b.cdsRows()->Edit();
        b.cdsRows()->FieldByName(QStringLiteral("FieldName")).SetAsString(field);
        if (!relation.isEmpty())
            b.cdsRows()->FieldByName(QStringLiteral("IFValue")).SetAsString(relation);
        b.cdsRows()->FieldByName(QStringLiteral("Value")).SetAsString(value);
        b.cdsRows()->Post();
    };
    const struct {
        QString field, relation, value, where, desc;
    } cases[] = {
        {"EmpID", "", "职员ID", "EmpID = [#EMPID#]", "（EmpID 等于 [#职员ID#]）"},
        {"EmpID", ">", " 7 ", "EmpID > 7", "（EmpID 大于 7）"},
        {"EmpCode", "=", "#deptcode#", "EmpCode =  '[#DEPTCODE#]'", "（EmpCode 等于 [#部门号#]）"},
        {"EmpCode", "=", "[#部门号#]", "EmpCode =  '[#DEPTCODE#]'", "（EmpCode 等于 [#部门号#]）"},
        // The provider's text columns are wide texts: "%" on both sides.
        {"EmpCode", "LLike", "E'", "EmpCode Like  '%E''%'", "（EmpCode 左包含 E'）"},
        {"EmpName", "", "  ", "", ""},
    };
    for (const auto& c : cases) {
        b.LoadConditions(QString());
        setRow(1, c.field, c.relation, c.value);
        b.Confirm();
        EXPECT_EQ(b.WhereSQL(), c.where) << c.value.toStdString();
        EXPECT_EQ(b.WhereDesc(), c.desc) << c.value.toStdString();
    }
    // Two rows join with AND; the value list follows the field's type.
    b.LoadConditions(QString());
    setRow(1, QStringLiteral("EmpCode"), QStringLiteral("RLike"), QStringLiteral("1"));
    setRow(3, QStringLiteral("EmpID"), QString(), QStringLiteral("[#EMPID#]"));
    EXPECT_EQ(b.OfferedValues(), (QStringList{"[#职员ID#]", "[#部门ID#]"}));
    b.cdsRows()->SetRecNo(1);
    EXPECT_EQ(b.OfferedValues(), (QStringList{"[#权限码#]", "[#职员号#]", "[#部门号#]", "[#仓库代码#]"}));
    b.Confirm();
    EXPECT_EQ(b.WhereSQL(), QStringLiteral("EmpCode Like  '%1%' AND EmpID = [#EMPID#]"));
    EXPECT_EQ(b.WhereDesc(), QStringLiteral("（EmpCode 右包含 1） 并且 （EmpID 等于 [#职员ID#]）"));
    const QString kept = b.GetConditionXML();

    // Invalid values name their row; the rows stay.
    b.LoadConditions(kept);
    setRow(2, QStringLiteral("EmpID"), QStringLiteral("="), QStringLiteral("abc"));
    EXPECT_EQ(Errors([&] { b.Confirm(); }), QStringList{QStringLiteral("第 2 行筛选值为无效整数。")});
    EXPECT_EQ(b.cdsRows()->RecordCount(), capacity);
    // Reloaded: the kept rows, and rows beyond the grid are cut.
    b.LoadConditions(kept);
    b.cdsRows()->SetRecNo(3);
    EXPECT_EQ(b.cdsRows()->FieldByName(QStringLiteral("FieldName")).AsString(), QStringLiteral("EmpID"));
    {
        // Saved on a taller screen: three rows more than the grid shows.
        ClientDataSet taller;
        taller.SetXMLData(kept);
        while (taller.RecordCount() < capacity + 3) {
            taller.Append();
            taller.FieldByName(QStringLiteral("FieldName")).SetAsString(
                taller.RecordCount() < capacity ? QStringLiteral("EmpCode") : QStringLiteral("EmpName"));
            taller.Post();
        }
        taller.MergeChangeLog();
        b.LoadConditions(taller.XMLData());
    }
    EXPECT_EQ(b.cdsRows()->RecordCount(), capacity);
    b.cdsRows()->Last();
    EXPECT_EQ(b.cdsRows()->FieldByName(QStringLiteral("FieldName")).AsString(), QStringLiteral("EmpCode"));
    // More than 1024 characters of rows.
    b.LoadConditions(QString());
    for (int i = 1; i <= 4; ++i)
        setRow(i, QStringLiteral("EmpName"), QStringLiteral("="), QString(250, u'x'));
    EXPECT_EQ(Errors([&] { b.Confirm(); }), QStringList{QStringLiteral("定义对象访问控制条件太多，系统无法支持。")});
    // Clearing empties every row: an empty condition.
    b.ClearRows();
    b.Confirm();
    EXPECT_TRUE(b.WhereSQL().isEmpty());

    b.LoadConditions(kept);
    b.show();
    b.grab().save(QDir(RenderDir()).filePath(QStringLiteral("userrights_builder.png")));
    b.hide();
}

// A new definition through its dialog, numbered at save from "UserDocID",
// its condition stored as the server composes it; a builder without a
// complete row deletes the object's condition. A user of two definitions
// logs in to the rows both let through.
TEST_P(UserForms, DefinitionsAreNumberedAtSaveAndTheLogInJoinsBoth)
{
    Db().Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, ObjDesc, DataObject, DocTag, SubTag, RightTag, "
                                "InTag, RightPos, IndexNo) VALUES (1100, '职员档案', '职员', 'QX_DMEmployee', 1, 'B', 1, 0, "
                                "'1111', 1100)"));
    LogIn(true);
    // Each builder run fills its first row and confirms.
    QList<std::array<QString, 3>> rows;
    DialogStep builder([&](QDialog& dialog) {
        auto* b = dynamic_cast<TDefUDocWhereForm*>(&dialog);
        if (!b)
            return int(QDialog::Rejected);
        b->ClearRows();
        for (int i = 0; i < int(rows.size()); ++i) {
            b->cdsRows()->SetRecNo(i + 1);
            b->cdsRows()->Edit();
            b->cdsRows()->FieldByName(QStringLiteral("FieldName")).SetAsString(rows[i][0]);
            b->cdsRows()->FieldByName(QStringLiteral("IFValue")).SetAsString(rows[i][1]);
            b->cdsRows()->FieldByName(QStringLiteral("Value")).SetAsString(rows[i][2]);
            b->cdsRows()->Post();
        }
        b->Confirm();
        return int(QDialog::Accepted);
    });
    const auto define = [&](const QString& desc, const QList<std::array<QString, 3>>& conditions) {
        TDefUDocForm d;
        d.EditUserDocID = -1;
        d.LoadDefinition();
        d.SelectTab(10);
        EXPECT_TRUE(d.cdsObjects()->Locate(QStringLiteral("ObjType"), Variant(1100)));
        rows = conditions;
        d.EditObject();
        EXPECT_TRUE(d.cdsObjects()->FieldByName(QStringLiteral("AcceCtrl")).AsBoolean());
        EXPECT_EQ(d.lbObjectDesc()->text(), d.cdsObjects()->FieldByName(QStringLiteral("TempStr")).AsString());
        if (desc.isEmpty()) {
            EXPECT_EQ(Errors([&] { d.Confirm(); }), QStringList{QStringLiteral("必须输入控制描述。")});
            return 0;
        }
        d.edDesc()->setText(desc);
        EXPECT_TRUE(d.Confirm()) << messages.seen.join(u'\n').toStdString();
        return d.SavedUserDocID();
    };
    EXPECT_EQ(define(QString(), {{"EmpCode", "LLike", "E"}}), 0);
    const int first = define(QStringLiteral("E 开头"), {{"EmpCode", "LLike", "E"}});
    const int second = define(QStringLiteral("编号大于 1"), {{"EmpID", ">", "1"}});
    EXPECT_GT(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT AcceWhere FROM T0010031 WHERE UserDocID = ?"), {Variant(first)}).ToString(),
              QStringLiteral("EmpCode Like  '%E%'"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT AcceDesc FROM T0010031 WHERE UserDocID = ?"), {Variant(second)}).ToString(),
              QStringLiteral("（EmpID 大于 1）"));

    // A user of both definitions sees the employees both let through.
    env->server.AddUser(QStringLiteral("demo"), QStringLiteral("{BBBBBBBB-0000-0000-0000-000000000001}"),
                        QStringLiteral("受限"), Variant(QStringLiteral("x")), 0, PluginFixture::UserGroup);
    Db().Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = ?, UserDocID2 = ? WHERE UserName = '受限'"),
                 {Variant(first), Variant(second)});
    {
        auto c = env->server.Connect(tallytest::ConnectionKind::Local);
        ASSERT_EQ(env->server.Login(*c, QStringLiteral("受限"), QStringLiteral("x"), QStringLiteral("demo")), 0);
        ClientDataSet employees;
        employees.SetRemoteServer(c.get());
        employees.SetProviderName(QStringLiteral("QX_DMEmployee"));
        employees.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY EmpCode"));
        employees.Open();
        ASSERT_EQ(employees.RecordCount(), 1);
        EXPECT_EQ(employees.FieldByName(QStringLiteral("EmpCode")).AsString(), QStringLiteral("E02"));
    }

    // Edited again: a builder without a complete row turns control off and
    // deletes the condition row.
    TDefUDocForm d;
    d.EditUserDocID = first;
    d.LoadDefinition();
    EXPECT_EQ(d.edDesc()->text(), QStringLiteral("E 开头"));
    d.SelectTab(10);
    ASSERT_TRUE(d.cdsObjects()->Locate(QStringLiteral("ObjType"), Variant(1100)));
    EXPECT_EQ(d.cdsObjects()->FieldByName(QStringLiteral("TempStr")).AsString(), QStringLiteral("（EmpCode 左包含 E）"));
    d.show();   // reloads on tab 1
    d.SelectTab(10);
    ASSERT_TRUE(d.cdsObjects()->Locate(QStringLiteral("ObjType"), Variant(1100)));
    d.grab().save(QDir(RenderDir()).filePath(QStringLiteral("userrights_definition.png")));
    d.hide();
    rows = {{"EmpCode", "LLike", "  "}};
    d.EditObject();
    EXPECT_FALSE(d.cdsObjects()->FieldByName(QStringLiteral("AcceCtrl")).AsBoolean());
    EXPECT_EQ(d.cdsObjects()->FieldByName(QStringLiteral("TempStr")).AsString(), QStringLiteral("无凭证访问控制"));
    EXPECT_EQ(d.cdsAcce()->RecordCount(), 0);
    ASSERT_TRUE(d.Confirm()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010031 WHERE UserDocID = ?"), {Variant(first)}).ToInt(), 0);
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, UserForms,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });
