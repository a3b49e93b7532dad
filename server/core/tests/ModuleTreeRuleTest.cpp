// Who may write the module tree: a user his own rows, a manager the public
// ones, any user the personal folder's caption alone; the fixed nodes stay
// in place and no public row lies under the personal folder. A refused row
// makes the whole delta fail and nothing of it is written.

#include "ProviderFixture.h"

#include "platform/data/ClientDataSet.h"

using namespace servertest;
using platform::ClientDataSet;
using platform::remote::ClientConnection;

namespace {

// The tests use three existing top-level nodes that SetUp does not insert. Their rows have an
// empty parent and an empty user, as the rows expected at the end of AllowedChanges show.
const QString Personal = QStringLiteral("{5C30F43F-10B2-404F-AAC3-2974162C0FB1}");
const QString SystemNode = QStringLiteral("{E9E9AEA1-3BE0-48E2-B653-438D89803FF7}");
const QString PublicFolder = QStringLiteral("{A1C0CBD5-5864-48CC-9407-E25777839D4D}");   // 基础资料

// The refusal texts are compared whole with the server's last error, so a changed character on
// either side fails the cases that expect them.
const QString NotOwn = QStringLiteral("只能修改自己的模块节点，公共节点只有系统管理员可以修改。");
const QString FixedDelete = QStringLiteral("固定节点不能删除。");
const QString FixedMove = QStringLiteral("固定节点不能移动到其他节点下。");
const QString PublicUnderPersonal = QStringLiteral("“我的模块”目录下只能建立个人节点。");

// Each test builds a delta in a ClientDataSet through the helpers, sends it with Apply as 张三 or
// the manager, and then reads the table past the provider with Stored to see what was really
// written.
class ModuleTreeRule : public ::testing::Test {
protected:
    // Only U02 and U03 are added here; 张三 (U01) has to come with the ProviderFixture, or his
    // log-in below fails.
    void SetUp() override
    {
        p.f.AddUser(QStringLiteral("demo"), QStringLiteral("U02"), QStringLiteral("李四"), Variant("secret"), 8);
        p.f.AddUser(QStringLiteral("demo"), QStringLiteral("U03"), QStringLiteral("王五"), Variant("secret"), 9);
        // U03 is a manager only through this flag; the asManager cases and the public edits in
        // AllowedChanges depend on it.
        p.Db().Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 'U03'"));
        // 张三's three nodes under the personal folder, 李四's one.
        Node(QStringLiteral("{A-1}"), Personal, QStringLiteral("U01"), QStringLiteral("甲一"), 1);
        Node(QStringLiteral("{A-2}"), Personal, QStringLiteral("U01"), QStringLiteral("甲二"), 2);
        Node(QStringLiteral("{A-3}"), Personal, QStringLiteral("U01"), QStringLiteral("甲三"), 3);
        Node(QStringLiteral("{B-1}"), Personal, QStringLiteral("U02"), QStringLiteral("乙一"), 1);
        p.f.StartServer();
        zhang = p.f.Connect();
        // googletest does not run the test body after a fatal failure in SetUp, so the tests can
        // use both clients without checking them.
        ASSERT_EQ(p.f.Login(*zhang, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
        manager = p.f.Connect();
        ASSERT_EQ(p.f.Login(*manager, QStringLiteral("王五"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
    }

    // Inserts straight into the table, past the provider and its rules, so rows of any owner can
    // be prepared. An empty user is stored as NULL, which makes the row public.
    void Node(const QString& id, const QString& parent, const QString& user, const QString& desc, int sort)
    {
        p.system->Execute(QStringLiteral("INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, Sort) VALUES (?, ?, ?, ?, ?)"),
                          {Variant(id), Variant(parent), user.isEmpty() ? Variant::Null() : Variant(user), Variant(desc),
                           Variant(sort)});
    }

    // Every row of the table, "NodeID parent user desc sort", in key order.
    QStringList Stored()
    {
        // An empty field still gets its separators: a top-level public row reads "{id}   desc
        // sort" with three spaces, a public row under a folder has two before its caption. The
        // expected strings in AllowedChanges rely on this.
        QStringList list;
        auto rows = p.system->Query(
            QStringLiteral("SELECT NodeID, ParentID, UserID, NodeDesc, Sort FROM T0000111 ORDER BY NodeID"));
        while (rows.Next())
            list.append(QStringList{rows.Value(0).ToString(), rows.Value(1).ToString(), rows.Value(2).ToString(),
                                    rows.Value(3).ToString(), rows.Value(4).ToString()}
                            .join(u' '));
        return list;
    }

    // Closes first, so one dataset can be reopened for another client or other rows. The text
    // passed as where must be a whole WHERE clause, because only the ORDER BY is added to it.
    static void Open(ClientDataSet& cds, ClientConnection& client, const QString& where)
    {
        cds.Close();
        cds.SetRemoteServer(&client);
        cds.SetProviderName(QStringLiteral("SYS_SMModuleTree"));
        // This order decides which row First, Next and Delete reach in the tests.
        cds.SetCommandText(where + QStringLiteral(" ORDER BY ParentID, Sort, NodeID"));
        cds.Open();
        cds.OnReconcileError = [](ClientDataSet&, const platform::ReconcileError&, platform::UpdateKind,
                                  platform::ReconcileAction& action) { action = platform::raCancel; };
    }
    static void Append(ClientDataSet& cds, const QString& id, const QString& parent, const QString& user, int sort)
    {
        cds.Append();
        cds.FieldByName(QStringLiteral("NodeID")).SetAsString(id);
        cds.FieldByName(QStringLiteral("ParentID")).SetAsString(parent);
        // A public row leaves UserID untouched instead of setting it to an empty string.
        if (!user.isEmpty())
            cds.FieldByName(QStringLiteral("UserID")).SetAsString(user);
        cds.FieldByName(QStringLiteral("NodeDesc")).SetAsString(QStringLiteral("新节点"));
        cds.FieldByName(QStringLiteral("Sort")).SetAsInteger(sort);
        cds.Post();
    }
    // Changes one field of the current row; the caller has to be on the right row first.
    static void Set(ClientDataSet& cds, const char* field, const Variant& value)
    {
        cds.Edit();
        cds.FieldByName(QLatin1String(field)).SetValue(value);
        cds.Post();
    }
    // The apply's last error; empty when it was accepted.
    static QString Apply(ClientDataSet& cds, ClientConnection& client)
    {
        // Zero errors are tolerated. The last error is read only after a failed apply, so a text
        // left from an earlier call cannot make an accepted delta look refused.
        return cds.ApplyUpdates(0) == 0 ? QString() : ServerFixture::LastError(client);
    }

    // Declared before the clients, so it is destroyed after them: members go in reverse order.
    ProviderFixture p;
    std::unique_ptr<ClientConnection> zhang;
    std::unique_ptr<ClientConnection> manager;
};

TEST_F(ModuleTreeRule, RefusedDeltasChangeNothing)
{
    struct Case {
        const char* what;
        bool asManager;
        // '{X}' matches none of the rows set up here; it opens an empty dataset for the cases that
        // only append.
        QString where;   // the rows opened
        std::function<void(ClientDataSet&)> change;
        QString refusal;
    };
    // Both the old and the new owner count: giving {A-1} to U02 is refused although the row is
    // 张三's own before the change.
    const Case cases[] = {
        {"another user's row", false, QStringLiteral("WHERE NodeID = '{B-1}'"),
         [](ClientDataSet& c) { Set(c, "NodeDesc", Variant(QStringLiteral("改"))); }, NotOwn},
        {"deleting another user's row", false, QStringLiteral("WHERE NodeID = '{B-1}'"),
         [](ClientDataSet& c) { c.Delete(); }, NotOwn},
        {"giving an own row away", false, QStringLiteral("WHERE NodeID = '{A-1}'"),
         [](ClientDataSet& c) { Set(c, "UserID", Variant(QStringLiteral("U02"))); }, NotOwn},
        {"making an own row public", false, QStringLiteral("WHERE NodeID = '{A-1}'"),
         [](ClientDataSet& c) { Set(c, "UserID", Variant::Null()); }, NotOwn},
        {"a public row from a non-manager", false, QStringLiteral("WHERE NodeID = '{X}'"),
         [](ClientDataSet& c) { Append(c, QStringLiteral("{N-1}"), PublicFolder, {}, 1); }, NotOwn},
        {"a row for another user", false, QStringLiteral("WHERE NodeID = '{X}'"),
         [](ClientDataSet& c) { Append(c, QStringLiteral("{N-1}"), Personal, QStringLiteral("U02"), 4); }, NotOwn},
        {"a public folder renamed by a non-manager", false, QStringLiteral("WHERE NodeID = '") + PublicFolder + u'\'',
         [](ClientDataSet& c) { Set(c, "NodeDesc", Variant(QStringLiteral("改"))); }, NotOwn},
        {"the personal folder's caption and its place", false, QStringLiteral("WHERE NodeID = '") + Personal + u'\'',
         [](ClientDataSet& c) {
             // AllowedChanges has the same user change this caption alone and succeed; here Sort
             // also goes from 10 to 1 in the same row update, and that refuses it.
             c.Edit();
             c.FieldByName(QStringLiteral("NodeDesc")).SetAsString(QStringLiteral("改"));
             c.FieldByName(QStringLiteral("Sort")).SetAsInteger(1);
             c.Post();
         },
         NotOwn},
        {"deleting the personal folder", true, QStringLiteral("WHERE NodeID = '") + Personal + u'\'',
         [](ClientDataSet& c) { c.Delete(); }, FixedDelete},
        {"deleting the system node", true, QStringLiteral("WHERE NodeID = '") + SystemNode + u'\'',
         [](ClientDataSet& c) { c.Delete(); }, FixedDelete},
        {"moving the system node", true, QStringLiteral("WHERE NodeID = '") + SystemNode + u'\'',
         [](ClientDataSet& c) { Set(c, "ParentID", Variant(PublicFolder)); }, FixedMove},
        {"a public row under the personal folder", true, QStringLiteral("WHERE NodeID = '{X}'"),
         [](ClientDataSet& c) { Append(c, QStringLiteral("{N-1}"), Personal, {}, 5); }, PublicUnderPersonal},
        {"a public folder moved under the personal folder", true, QStringLiteral("WHERE NodeID = '") + PublicFolder + u'\'',
         [](ClientDataSet& c) { Set(c, "ParentID", Variant(Personal)); }, PublicUnderPersonal},
    };
    // Taken once for all cases, since each of them must leave the table exactly as it found it.
    const QStringList before = Stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientConnection& client = c.asManager ? *manager : *zhang;
        // A new dataset for each case keeps a refused delta from being sent again with the next
        // one.
        ClientDataSet cds;
        Open(cds, client, c.where);
        c.change(cds);
        // An allowed row in the same delta is not written either.
        Append(cds, QStringLiteral("{A-9}"), Personal, c.asManager ? QStringLiteral("U03") : QStringLiteral("U01"), 9);
        EXPECT_EQ(Apply(cds, client), c.refusal);
        EXPECT_EQ(Stored(), before);
    }
}

TEST_F(ModuleTreeRule, AllowedChanges)
{
    ClientDataSet cds;
    // Own rows under the personal folder: added, renamed, moved, deleted.
    Open(cds, *zhang, QStringLiteral("WHERE UserID = 'U01'"));
    Append(cds, QStringLiteral("{A-4}"), Personal, QStringLiteral("U01"), 4);
    ASSERT_EQ(Apply(cds, *zhang), QString());
    // The walk follows the loaded order: {A-1} goes from Sort 1 to 2, {A-2} from 2 to 1, {A-3} is
    // deleted. {A-4}, appended last, is not reached.
    cds.First();
    Set(cds, "Sort", Variant(2));
    cds.Next();
    Set(cds, "Sort", Variant(1));
    cds.Next();
    cds.Delete();
    ASSERT_EQ(Apply(cds, *zhang), QString());

    // Any user renames the personal folder; the manager writes public rows.
    Open(cds, *zhang, QStringLiteral("WHERE NodeID = '") + Personal + u'\'');
    Set(cds, "NodeDesc", Variant(QStringLiteral("个人模块")));
    EXPECT_EQ(Apply(cds, *zhang), QString());
    Open(cds, *manager, QStringLiteral("WHERE NodeID = '") + PublicFolder + u'\'');
    // The rename comes before the append, which makes the new row the current one.
    Set(cds, "NodeDesc", Variant(QStringLiteral("基础设置")));
    Append(cds, QStringLiteral("{P-1}"), PublicFolder, {}, 1);
    EXPECT_EQ(Apply(cds, *manager), QString());
    Open(cds, *manager, QStringLiteral("WHERE NodeID = '") + SystemNode + u'\'');
    // Fixed nodes are barred from deletion and moving, not from a new caption by the manager.
    Set(cds, "NodeDesc", Variant(QStringLiteral("系统模块")));
    EXPECT_EQ(Apply(cds, *manager), QString());

    const QStringList stored = Stored();
    for (const char* row : {"{5C30F43F-10B2-404F-AAC3-2974162C0FB1}   个人模块 10",
                            "{A-1} {5C30F43F-10B2-404F-AAC3-2974162C0FB1} U01 甲一 2",
                            "{A-2} {5C30F43F-10B2-404F-AAC3-2974162C0FB1} U01 甲二 1",
                            "{A-4} {5C30F43F-10B2-404F-AAC3-2974162C0FB1} U01 新节点 4",
                            "{A1C0CBD5-5864-48CC-9407-E25777839D4D}   基础设置 9",
                            "{E9E9AEA1-3BE0-48E2-B653-438D89803FF7}   系统模块 1",
                            "{P-1} {A1C0CBD5-5864-48CC-9407-E25777839D4D}  新节点 1"})
        EXPECT_TRUE(stored.contains(QString::fromUtf8(row))) << row << "\n" << stored.join(u'\n').toStdString();
}

TEST_F(ModuleTreeRule, ADeleteWhoseThirdRowFailsLeavesTheTreeAsItWas)
{
    // With its Sort of 1, {B-1} would tie with {A-1} and load second by NodeID. Sort 5 puts it
    // behind {A-2}, so two permitted deletes precede the refused one.
    p.system->Execute(QStringLiteral("UPDATE T0000111 SET Sort = 5 WHERE NodeID = '{B-1}'"));
    // Has to follow the UPDATE above, or the final comparison would differ in {B-1}'s Sort.
    const QStringList before = Stored();
    ClientDataSet cds;
    Open(cds, *zhang, QStringLiteral("WHERE NodeID IN ('{A-1}', '{A-2}', '{B-1}')"));
    // 张三 can read {B-1}; the rule acts only when the delta is applied.
    ASSERT_EQ(cds.RecordCount(), 3);
    // {A-1}, {A-2} (张三's) and then {B-1} (李四's).
    cds.First();
    // Each delete removes the first remaining row, so going back to First reaches the next in
    // order.
    cds.Delete();
    cds.First();
    cds.Delete();
    cds.First();
    cds.Delete();
    EXPECT_EQ(Apply(cds, *zhang), NotOwn);
    // Both of 张三's own rows must be back too, although their deletes alone would be allowed.
    EXPECT_EQ(Stored(), before);
}

} // namespace
