// Who may write the data-object catalogue: every session adds the rows it
// lacks (a first layout save builds them), only a manager on the server's
// own machine changes stored rows, and a packet whose fields are not the table's columns in order is
// refused.

#include "ProviderFixture.h"

#include "platform/data/ClientDataSet.h"

using namespace servertest;
using platform::ClientDataSet;
using platform::remote::ClientConnection;
using platform::remote::FailureChannel;
using platform::remote::RemoteError;

namespace {

// Expected when a session without the manager flag changes a stored row; compared whole, so a
// change of wording on the server fails the test.
const QString Refused = QStringLiteral("只有系统管理员可以修改数据对象定义。");

// Holds an ordinary user's session and a manager's session on one server, and a connection of its
// own to the catalogue's database, so that what was written is checked without going through the
// provider.
class DataObjectRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.f.AddUser(QStringLiteral("demo"), QStringLiteral("U02"), QStringLiteral("李四"), Variant("secret"), 8);
        // The flag is set before the server starts and before 李四 logs in, so his session has it
        // from the beginning.
        p.Db().Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 'U02'"));
        p.f.StartServer();
        clerk = p.f.Connect();
        // A failed ASSERT leaves SetUp at once, and the test body is then not run with a missing
        // session.
        ASSERT_EQ(p.f.Login(*clerk, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
        manager = p.f.Connect();
        ASSERT_EQ(p.f.Login(*manager, QStringLiteral("李四"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
        platform::sql::ConnectionDescriptor d;
        d.database = p.f.settings.CommonAppData + QStringLiteral("/env/verize_CH.db");
        env = platform::sql::Connection::Open(d);
    }

    // The catalogue rows of QX_Emp as the provider delivers them.
    void Read(ClientDataSet& cds, ClientConnection& client)
    {
        // The tests read into the same dataset several times, so it is closed before the provider
        // and command text are set again. Ordering by Index makes First() land on the row with the
        // lowest index.
        cds.Close();
        cds.SetRemoteServer(&client);
        cds.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
        cds.SetCommandText(QStringLiteral("WHERE DataObject = 'QX_Emp' AND ShowNo = '0' ORDER BY [Index]"));
        cds.Open();
    }
    // Fills only the columns the tests look at and leaves the others unset. The width is 80 for
    // each added row, so any other width in Stored() comes from an edit.
    static void Add(ClientDataSet& cds, const char* column, int index, const char* caption)
    {
        cds.Append();
        cds.FieldByName(QStringLiteral("DataObject")).SetAsString(QStringLiteral("QX_Emp"));
        cds.FieldByName(QStringLiteral("ShowNo")).SetAsString(QStringLiteral("0"));
        cds.FieldByName(QStringLiteral("ColumnName")).SetAsString(QLatin1String(column));
        cds.FieldByName(QStringLiteral("Index")).SetAsInteger(index);
        cds.FieldByName(QStringLiteral("Caption")).SetAsString(QString::fromUtf8(caption));
        cds.FieldByName(QStringLiteral("IsVisible")).SetAsBoolean(true);
        cds.FieldByName(QStringLiteral("Width")).SetAsInteger(80);
        cds.Post();
    }
    // Returns an empty string when the server accepts the packet, otherwise the text of the
    // refusal. A refusal is also expected to arrive on the Automation channel; exceptions other
    // than RemoteError pass through and fail the test.
    static QString Send(ClientConnection& client, const platform::DataPacket& packet)
    {
        try {
            client.Call(QStringLiteral("UpdatesDataObject"), {Variant(QString::fromUtf8(platform::EncodeXmlPacket(packet)))});
        } catch (const RemoteError& e) {
            EXPECT_EQ(e.Channel(), FailureChannel::Automation);
            return e.Message();
        }
        return {};
    }
    // Lists the whole table as "column=caption/width", for example "EmpID=编号/80". Rows are sorted
    // by column name, not by Index, so EmpCode comes before EmpID.
    QStringList Stored()
    {
        QStringList list;
        auto rows = env->Query(QStringLiteral("SELECT ColumnName, Caption, Width FROM TDataObject ORDER BY ColumnName"));
        while (rows.Next())
            list.append(rows.Value(0).ToString() + u'=' + rows.Value(1).ToString() + u'/' + rows.Value(2).ToString());
        return list;
    }

    // Declared first and so destroyed last: the sessions and the database connection below are
    // released before the fixture that runs the server.
    ProviderFixture p;
    std::unique_ptr<ClientConnection> clerk;
    std::unique_ptr<ClientConnection> manager;
    std::unique_ptr<platform::sql::Connection> env;
};

TEST_F(DataObjectRule, OrdinaryUsersAddRowsOnlyManagersChangeThem)
{
    ClientDataSet cds;
    Read(cds, *clerk);
    ASSERT_TRUE(cds.IsEmpty());
    Add(cds, "EmpID", 0, "编号");
    Add(cds, "EmpCode", 1, "代码");
    // Folds the appended rows into the data, because Send gets the full row set from Data() and
    // not a delta.
    cds.MergeChangeLog();
    // A first save of an ordinary user builds the catalogue.
    EXPECT_EQ(Send(*clerk, cds.Data()), QString());
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("EmpCode=代码/80"), QStringLiteral("EmpID=编号/80")}));

    // The same rows again change nothing and are accepted; a new row among
    // them is added.
    Read(cds, *clerk);
    Add(cds, "EmpName", 2, "姓名");
    cds.MergeChangeLog();
    EXPECT_EQ(Send(*clerk, cds.Data()), QString());
    EXPECT_EQ(Stored().size(), 3);

    // His change of a stored row is refused, and nothing of that packet is
    // written, not even its new row.
    Read(cds, *clerk);
    // The first row is EmpID, with index 0, so the edit raises its stored width from 80 to 120.
    cds.First();
    cds.Edit();
    cds.FieldByName(QStringLiteral("Width")).SetAsInteger(120);
    cds.Post();
    Add(cds, "DeptID", 3, "部门");
    cds.MergeChangeLog();
    EXPECT_EQ(Send(*clerk, cds.Data()), Refused);
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("EmpCode=代码/80"), QStringLiteral("EmpID=编号/80"),
                                     QStringLiteral("EmpName=姓名/80")}));

    // The manager's same packet from another machine is refused as well.
    {
        // Built directly on the server's core with a peer on another machine, so no network
        // connection is needed. Calls on it throw platform::Error itself, not the RemoteError that
        // Send catches.
        TZarnServiceNWA remote(*p.f.core, platform::remote::PeerInfo{QHostAddress(QStringLiteral("192.168.1.20")), 1});
        ASSERT_EQ(p.Login(remote, QStringLiteral("李四")), 0) << remote.GetLastErrorInfo().toStdString();
        try {
            remote.UpdatesDataObject(QString::fromUtf8(platform::EncodeXmlPacket(cds.Data())));
            ADD_FAILURE() << "a change of the catalogue from another machine was written";
        } catch (const platform::Error& e) {
            // The text differs from Refused: this user is a manager, and only the place he logged
            // in from is wrong.
            EXPECT_EQ(e.Message(), QStringLiteral("只有在服务器本机上登录的系统管理员才能修改数据对象定义。"));
        }
        EXPECT_EQ(Stored().size(), 3);
    }

    // The manager's same packet is written.
    EXPECT_EQ(Send(*manager, cds.Data()), QString());
    // The packet is the one refused twice above, so only the sender made the difference: EmpID now
    // has width 120 and DeptID is added.
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("DeptID=部门/80"), QStringLiteral("EmpCode=代码/80"),
                                     QStringLiteral("EmpID=编号/120"), QStringLiteral("EmpName=姓名/80")}));
}

TEST_F(DataObjectRule, APacketWhoseFieldsAreNotTheTablesColumnsInOrderIsRefused)
{
    ClientDataSet cds;
    Read(cds, *manager);
    Add(cds, "EmpID", 0, "编号");
    cds.MergeChangeLog();
    // Kept unchanged as the starting point; each case alters its own copy, so one case's damage
    // does not reach the next.
    const platform::DataPacket good = cds.Data();

    // The change makes a good packet wrong in one way; mentions is a part of the refusal that must
    // name the column concerned.
    struct Case {
        const char* what;
        std::function<void(platform::DataPacket&)> change;
        const char* mentions;
    };
    const Case cases[] = {
        {"two fields swapped",
         [](platform::DataPacket& d) {
             // The values are swapped along with the fields, so each row still matches its own
             // field list and only the order is wrong. The message counts columns from 1: position
             // 4 is reported as column 5.
             std::swap(d.fields[4], d.fields[5]);
             for (auto& row : d.rows) {
                 const Variant moved = row.Value(4);
                 row.Set(4, row.Value(5));
                 row.Set(5, moved);
             }
         },
         "第 5 列应为“DataType”"},
        {"the last field missing",
         [](platform::DataPacket& d) {
             // Rows are shortened with the field list. The table's last column then has no
             // counterpart, and the message shows the packet's name for it as empty.
             d.fields.removeLast();
             for (auto& row : d.rows)
                 row.Resize(row.Size() - 1);
         },
         "“SumNullToDesc”，数据包中是“”"},
        {"a field too many",
         [](platform::DataPacket& d) {
             // Copies the last field's description under a new name and gives each row a null for
             // it, so the surplus field is the only difference.
             platform::FieldDesc extra = d.fields.last();
             extra.name = QStringLiteral("Extra");
             d.fields.append(extra);
             for (auto& row : d.rows)
                 row.Append(Variant::Null());
         },
         "数据包中是“Extra”"},
    };
    for (const Case& c : cases) {
        platform::DataPacket packet = good;
        c.change(packet);
        // Sent by the manager on the server's machine, so a refusal here comes from the fields and
        // not from his rights.
        const QString message = Send(*manager, packet);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.mentions))) << c.what << ": " << message.toStdString();
        EXPECT_TRUE(Stored().isEmpty()) << c.what;
    }
    // Names compare without regard to case.
    platform::DataPacket lower = good;
    // Only the names change; order and values stay, so the packet is accepted and its single row
    // is the first one stored in this test.
    for (auto& f : lower.fields)
        f.name = f.name.toLower();
    EXPECT_EQ(Send(*manager, lower), QString());
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("EmpID=编号/80")});
}

} // namespace
