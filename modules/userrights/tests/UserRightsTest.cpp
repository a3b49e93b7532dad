// The user group list and the rights dialog against an in-process server:
// tabs and set-all by RightPos, a new group numbered at save, the rights
// file round trip and its import rules, browse mode, deleting, and the
// server refusing what a draft-level member tries.

#include "modules/userrights/UserGroupForms.h"

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"
#include "modules/userrights/tests/UserListFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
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

class UserRights : public UserListFixture<TSMUGroupForm, 1002> {
protected:
    void SetUp() override
    {
        Start();
        if (IsSkipped())
            return;
        // Objects of three tabs beside the template's user and group lists;
        // 3307 allows no read-only right, 1500 only none and read only.
        Db().Execute(QStringLiteral("DELETE FROM T0000050 WHERE ObjType NOT IN (1001, 1002)"));
        const struct {
            int type;
            const char* name;
            const char* tag;
            const char* pos;
        } objects[] = {{2101, "会计凭证", "G", "1111"},
                       {3302, "采购订单", "P", "1111"},
                       {3307, "贷项账单", "P", "1101"},
                       {1500, "物料查询", "B", "1010"}};
        for (const auto& o : objects)
            Db().Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, ObjDesc, SubTag, RightTag, InTag, "
                                        "RightPos, IndexNo) VALUES (?, ?, ?, ?, 1, 0, ?, ?)"),
                         {Variant(o.type), Variant(QString::fromUtf8(o.name)), Variant(QString::fromUtf8(o.name)),
                          Variant(QLatin1String(o.tag)), Variant(QLatin1String(o.pos)), Variant(o.type)});
        Db().Execute(QStringLiteral("DELETE FROM T0010020 WHERE UserGroup = ?"), {Variant(PluginFixture::UserGroup)});
        Db().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc, Remark) VALUES (?, '测试组', '测试员的组')"),
                     {Variant(PluginFixture::UserGroup)});
    }
    // The (GroupTab-filtered) rows of the dialog: object type → right text.
    static QMap<int, QString> Shown(TSmUserGroupMForm& d)
    {
        QMap<int, QString> rows;
        ClientDataSet* r = d.cdsRight();
        const auto mark = r->GetBookmark();
        for (r->First(); !r->Eof(); r->Next())
            rows.insert(r->FieldByName(QStringLiteral("ObjType")).AsInteger(),
                        r->FieldByName(QStringLiteral("RightVDesc")).AsString());
        r->GotoBookmark(mark);
        return rows;
    }
    QMap<int, int> Stored(int group)
    {
        QMap<int, int> rights;
        for (int type : {1001, 1002, 1500, 2101, 3302, 3307}) {
            const Variant v = Db().Value(QStringLiteral("SELECT RightValue FROM T0010021 WHERE UserGroup = ? AND ObjType = ?"),
                                         {Variant(group), Variant(type)});
            if (!v.IsUnassigned())
                rights.insert(type, v.ToInt());
        }
        return rights;
    }
    static void Focus(TSmUserGroupMForm& d, int objType)
    {
        ASSERT_TRUE(d.cdsRight()->Locate(QStringLiteral("ObjType"), Variant(objType)));
        d.FillChoices();
    }

    Messages messages;
};

const QString Full = QStringLiteral("全部权限");
const QString Draft = QStringLiteral("拟稿权限");
const QString ReadOnly = QStringLiteral("只读权限");
const QString None = QStringLiteral("没有权限");

} // namespace

// Tabs filter by SubTag; set-all only touches the tab's objects whose
// RightPos allows the value; a new group is numbered at save and "none"
// deletes a stored right.
TEST_P(UserRights, TabsAndSetAllFollowRightPosAndANewGroupIsNumberedAtSave)
{
    LogIn(true);
    auto list = OpenList();
    EXPECT_EQ(list->Level(), 1);
    EXPECT_EQ(list->cdsList()->RecordCount(), 2);   // 系统管理员, 测试组
    EXPECT_TRUE(list->Button("btnDelete")->isEnabled());

    TSmUserGroupMForm d(list.get());
    d.ListDataSet = list->cdsList();
    d.EditUserGroup = -1;
    d.LoadGroup();
    QStringList captions;
    for (int i = 0; i < TSmUserGroupMForm::TabPlaces; ++i)
        captions << d.TabLabel(i)->text();
    EXPECT_EQ(captions.first(), QStringLiteral("  账务处理"));
    EXPECT_EQ(captions.at(10), QStringLiteral("  基础数据"));
    EXPECT_EQ(captions.mid(12), (QStringList{"", "", ""}));
    EXPECT_EQ(Shown(d).keys(), QList<int>{2101});
    d.SelectTab(13);   // an empty place
    EXPECT_EQ(d.CurrentTab(), 0);

    d.SelectTab(3);   // purchasing
    EXPECT_EQ(Shown(d).keys(), (QList<int>{3302, 3307}));
    d.SetAll(2);
    EXPECT_EQ(Shown(d), (QMap<int, QString>{{3302, ReadOnly}, {3307, None}}));
    d.SetAll(3);
    EXPECT_EQ(Shown(d), (QMap<int, QString>{{3302, Draft}, {3307, Draft}}));
    Focus(d, 3307);
    EXPECT_EQ(d.Choices(), (QStringList{None, Full, Draft}));
    d.ChooseRight(Full);
    EXPECT_THROW(d.ChooseRight(ReadOnly), platform::Error);
    d.SelectTab(10);   // base data: 1001, 1002 and 1500
    Focus(d, 1500);
    EXPECT_EQ(d.Choices(), (QStringList{None, ReadOnly}));
    d.SetAll(1);
    EXPECT_EQ(Shown(d).value(1500), None) << "1500 allows no full right";
    d.SelectTab(0);
    EXPECT_EQ(Shown(d).value(2101), None) << "another tab is untouched";

    d.edName()->setText(QStringLiteral("  采购员 "));
    ASSERT_TRUE(d.SaveGroup()) << messages.seen.join(u'\n').toStdString();
    const int group = Db().Value(QStringLiteral("SELECT UserGroup FROM T0010020 WHERE UGDesc = '采购员'")).ToInt();
    EXPECT_GT(group, PluginFixture::UserGroup) << "numbered from the entity counter 1020";
    EXPECT_EQ(Stored(group), (QMap<int, int>{{1001, 1}, {1002, 1}, {3302, 3}, {3307, 1}}));
    ASSERT_TRUE(list->cdsList()->Locate(QStringLiteral("UserGroup"), Variant(group)));
    EXPECT_EQ(list->cdsList()->FieldByName(QStringLiteral("UGDesc")).AsString(), QStringLiteral("采购员"));

    // Again: "none" deletes the stored right.
    d.EditUserGroup = group;
    d.LoadGroup();
    EXPECT_EQ(d.edName()->text(), QStringLiteral("采购员"));
    d.SelectTab(3);
    EXPECT_EQ(Shown(d), (QMap<int, QString>{{3302, Draft}, {3307, Full}}));
    Focus(d, 3302);
    d.ChooseRight(None);
    ASSERT_TRUE(d.SaveGroup());
    EXPECT_EQ(Stored(group), (QMap<int, int>{{1001, 1}, {1002, 1}, {3307, 1}}));

    // The same name again: only then "duplicate".
    d.EditUserGroup = -1;
    d.LoadGroup();
    d.edName()->setText(QStringLiteral("采购员"));
    EXPECT_FALSE(d.SaveGroup());
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 保存用户组重复！"))) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(env->shell->WaitCount(), 0);

    // Render the list and the dialog.
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render"));
    QDir().mkpath(dir);
    list->RefreshData();
    list->resize(720, 320);
    list->show();
    list->grab().save(QDir(dir).filePath(QStringLiteral("userrights_list.png")));
    d.EditUserGroup = group;
    d.LoadGroup();
    d.SelectTab(3);
    d.show();
    d.grab().save(QDir(dir).filePath(QStringLiteral("userrights_dialog.png")));
    d.hide();
}

// Export writes the whole list; import takes ObjType and RightValue of the
// file's rows, skips values RightPos forbids (counted) and a file that does
// not read changes nothing.
TEST_P(UserRights, RightsFileRoundTripAndImportRules)
{
    LogIn(true);
    auto list = OpenList();
    QTemporaryDir files;
    const QString crp = files.filePath(QStringLiteral("rights.crp"));
    QString proposed;
    const auto savedExport = TSmUserGroupMForm::ChooseExportFile;
    const auto savedImport = TSmUserGroupMForm::ChooseImportFile;
    TSmUserGroupMForm::ChooseExportFile = [&](QWidget*, const QString& p) {
        proposed = p;
        return crp;
    };
    QString chosen = crp;
    TSmUserGroupMForm::ChooseImportFile = [&](QWidget*, const QString&) { return chosen; };

    TSmUserGroupMForm d(list.get());
    d.ListDataSet = list->cdsList();
    d.EditUserGroup = PluginFixture::UserGroup;
    d.LoadGroup();
    d.SelectTab(3);
    d.SetAll(1);
    d.ExportRights();
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("Doc/测试组.crp"))) << proposed.toStdString();
    ClientDataSet file;
    file.LoadFromFile(crp);
    EXPECT_EQ(file.RecordCount(), 6) << "every tab's objects";

    // A second group takes the file; a forbidden value in it is skipped.
    ASSERT_TRUE(file.Locate(QStringLiteral("ObjType"), Variant(3307)));
    file.Edit();
    file.FieldByName(QStringLiteral("RightValue")).SetAsInteger(2);
    file.Post();
    ASSERT_TRUE(file.Locate(QStringLiteral("ObjType"), Variant(1500)));
    file.Edit();
    file.FieldByName(QStringLiteral("RightValue")).SetAsInteger(2);
    file.Post();
    file.SaveToFile(crp);
    d.EditUserGroup = -1;
    d.LoadGroup();
    d.ImportRights();
    d.SelectTab(3);
    EXPECT_EQ(Shown(d), (QMap<int, QString>{{3302, Full}, {3307, None}}));
    d.SelectTab(10);
    EXPECT_EQ(Shown(d).value(1500), ReadOnly);
    EXPECT_TRUE(messages.seen.filter(QStringLiteral("information 有 1 个功能对象")).size() == 1)
        << messages.seen.join(u'\n').toStdString();

    // A file that is no rights file: the message, nothing changed.
    const QString broken = files.filePath(QStringLiteral("broken.crp"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a dataset");
    f.close();
    chosen = broken;
    d.ImportRights();
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 导入") + broken + QStringLiteral("权限配置文件出错。")));
    EXPECT_EQ(Shown(d).value(1500), ReadOnly);
    TSmUserGroupMForm::ChooseExportFile = savedExport;
    TSmUserGroupMForm::ChooseImportFile = savedImport;
}

// Read-only right on the group list: no add, edit or delete, and the dialog
// opens in browse mode without set-all, import and export.
TEST_P(UserRights, ReadOnlyLevelBrowsesOnly)
{
    LogIn(false, 2);
    auto list = OpenList();
    EXPECT_EQ(list->Level(), 3);
    EXPECT_EQ(list->cdsList()->RecordCount(), 2);
    for (const char* name : {"btnAdd", "btnEdit", "btnDelete"})
        EXPECT_FALSE(list->Button(name)->isEnabled()) << name;
    EXPECT_FALSE(list->Button("btnUsers")->isEnabled());

    QStringList enabled;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TSmUserGroupMForm*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        for (const char* name : {"btnAll", "btnDraft", "btnRead", "btnNone", "btnImport", "btnExport", "btnSave", "btnClose"})
            if (d->Button(name)->isEnabled())
                enabled << QLatin1String(name);
        d->reject();
    });
    list->EditGroup(false);
    EXPECT_EQ(enabled, QStringList{"btnClose"});
    ASSERT_NE(list->Dialog(), nullptr);
    EXPECT_TRUE(list->Dialog()->BrowseMode());
    EXPECT_TRUE(list->Dialog()->SaveGroup()) << "browse mode saves nothing";
}

// A draft-level member may open the dialog, but the server stores no rights
// for him; the failure is the server's own text, not "duplicate".
TEST_P(UserRights, ADraftLevelMemberCannotStoreRights)
{
    LogIn(false, 3);
    auto list = OpenList();
    EXPECT_EQ(list->Level(), 2);
    EXPECT_TRUE(list->Button("btnAdd")->isEnabled());
    EXPECT_FALSE(list->Button("btnEdit")->isEnabled()) << "changing needs level 1";
    TSmUserGroupMForm d(list.get());
    d.ListDataSet = list->cdsList();
    d.EditUserGroup = -1;
    d.LoadGroup();
    d.SelectTab(0);
    d.SetAll(1);
    d.edName()->setText(QStringLiteral("全权组"));
    EXPECT_FALSE(d.SaveGroup());
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 操作权限限制！"))) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010020 WHERE UGDesc = '全权组'")).ToInt(), 0);
    EXPECT_EQ(d.cdsGroup()->FieldByName(QStringLiteral("UserGroup")).AsInteger(), -1) << "still a new group";
}

// Deleting: a group in use is refused with the message; an unused one goes
// with its rights (the server deletes them in the same transaction).
TEST_P(UserRights, DeletingAUsedGroupIsRefusedAndAnUnusedOneTakesItsRights)
{
    Db().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (20, '临时组')"));
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (20, 2101, 1)"));
    LogIn(true);
    auto list = OpenList();
    ASSERT_TRUE(list->cdsList()->Locate(QStringLiteral("UserGroup"), Variant(PluginFixture::UserGroup)));
    messages.Answer({1});
    list->DeleteGroup();
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 用户权限组已经被使用，不可以被删除。")))
        << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(list->cdsList()->RecordCount(), 3);

    ASSERT_TRUE(list->cdsList()->Locate(QStringLiteral("UserGroup"), Variant(20)));
    messages.Answer({2});   // no
    list->DeleteGroup();
    EXPECT_EQ(list->cdsList()->RecordCount(), 3);
    messages.Answer({1});
    list->DeleteGroup();
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("question 确定删除“临时组”用户权限组？")));
    EXPECT_EQ(list->cdsList()->RecordCount(), 2);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010020 WHERE UserGroup = 20")).ToInt(), 0);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010021 WHERE UserGroup = 20")).ToInt(), 0);
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, UserRights,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });
