// Print templates and attachments as file packets.

#include "ServicesFixture.h"

#include "platform/core/FileAccess.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "server/core/settings/ServiceConst.h"

#include <QDirIterator>

using namespace servertest;
using platform::DataPacket;

namespace {

// Builds the one-row packet that the file methods take and return, as text because a call passes
// it in a string argument. The values must stand in the order of the fields: FileData first, ID
// second. The field names matter too, since a later test renames FileData in the finished text to
// get a packet without it.
QString FilePacket(const QString& id, const QByteArray& bytes)
{
    DataPacket packet;
    platform::FieldDesc data;
    data.name = QStringLiteral("FileData");
    data.type = platform::FieldType::Blob;
    platform::FieldDesc name;
    name.name = QStringLiteral("ID");
    name.type = platform::FieldType::String;
    name.size = 256;
    packet.fields = {data, name};
    platform::PacketRow row;
    row.SetValues({Variant(bytes), Variant(id)});
    packet.rows.push_back(row);
    return QString::fromUtf8(platform::EncodeXmlPacket(packet));
}

// Returns the marker <missing> when the file can't be opened, so a comparison with the expected
// bytes fails with a readable text and a missing file is never taken for an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Puts a file on disk without going through the server, creating its parent folder first. The
// assertion leaves only this helper when opening fails; the calling test goes on, with the failure
// recorded. The bytes are flushed when the local QFile closes at the end, so a read after the call
// sees them.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file under a folder, relative to it.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    // Hidden and system files are listed as well, so a temporary file left beside the real one
    // would show up in the comparisons. A folder that doesn't exist gives an empty list.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator promises no order, and the tests compare whole lists.
    files.sort();
    return files;
}

// Each test gets a new object of this class and with it a server of its own. The member s is built
// before SetUp runs, so SetUp can write rights rows straight into its database.
class FilesTest : public ::testing::Test {
protected:
    // Small enough to reach both sides of the limit with short arrays: 1000 bytes must be stored,
    // 1001 refused.
    static constexpr qint64 MaxSize = 1000;

    void SetUp() override
    {
        // 张三's group designs 2101 (level 1) and drafts 2102 (level 2).
        for (const auto& [type, value] : {std::pair{2101, 1}, std::pair{2102, 3}}) {
            // Deleting first leaves exactly one row for the group and type, whatever rights the
            // database was created with.
            s.Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = 0 AND ObjType = ?"), {Variant(type)});
            s.Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, ?, ?)"),
                           {Variant(type), Variant(value)});
        }
    }
    // Catalogue rows through ENV_EnvPrintTemplates; the refusal, if any.
    QString AddTemplates(platform::remote::ClientConnection& client, const QList<std::pair<QString, int>>& rows)
    {
        // The rows go through the provider as a client's would, so the server's checks on
        // catalogue changes apply. Open stands outside the try: a failure there ends the test
        // instead of being returned as a refusal.
        platform::ClientDataSet cds;
        cds.SetRemoteServer(&client);
        cds.SetProviderName(QStringLiteral("ENV_EnvPrintTemplates"));
        cds.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY IndexNo"));
        cds.Open();
        for (const auto& [id, type] : rows) {
            cds.Append();
            cds.FieldByName(QStringLiteral("TemplatesID")).SetAsString(id);
            cds.FieldByName(QStringLiteral("ObjType")).SetAsInteger(type);
            cds.FieldByName(QStringLiteral("IndexNo")).SetAsInteger(cds.RecordCount() + 1);
            cds.FieldByName(QStringLiteral("TemplatesName")).SetAsString(QStringLiteral("默认自定义模板"));
            cds.Post();
        }
        try {
            // Three outcomes become one string: empty when no row failed, "errors" when the call
            // reports failed rows, and the message when it throws. Callers compare with an empty
            // string for success.
            return cds.ApplyUpdates(0) == 0 ? QString() : QStringLiteral("errors");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }

    // The path ends in a slash so that tests can append a file name to it directly; AccessoriesDir
    // is used the same way.
    QString Templates() { return s.f.settings.CommonAppData + QStringLiteral("/prtm/"); }
    QString Attachments() { return s.f.settings.AccessoriesDir; }
    // The parent of CommonAppData, because path() cuts off the last part of the name.
    QString Root() { return QFileInfo(s.f.settings.CommonAppData).path(); }

    ServicesServer s{Backend::SQLite, [](ServerSettings& settings) { settings.MaxFileSize = MaxSize; }};
};

TEST_F(FilesTest, TemplatesAndAttachmentsRoundTrip)
{
    // Neither folder exists before the first save, so the later checks can tell a refused save,
    // which leaves none behind, from an accepted one.
    ASSERT_FALSE(QFileInfo::exists(Templates()));
    ASSERT_FALSE(QFileInfo::exists(Attachments()));
    // The length is given because the text starts with a zero byte and would otherwise end there:
    // two control bytes, six letters and 0xff make 9. A blob treated as text anywhere on the way
    // would not come back equal.
    const QByteArray layout("\x00\x01layout\xff", 9);
    // Both ids are in the catalogue with a type the user may design, so the refusal of the first
    // save can come only from the id differing from the packet's.
    ASSERT_EQ(AddTemplates(*s.client, {{QStringLiteral("销售单"), 2101}, {QStringLiteral("其他"), 2101}}), QString());
    // A packet saved only under its own id.
    CallOutcome o = s.Call("SavePrintTemplate", {Variant("其他"), Variant(FilePacket(QStringLiteral("销售单"), layout))});
    EXPECT_TRUE(s.LastError().contains(QStringLiteral("不符"))) << s.LastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Templates()));
    // The same packet under its own id. A refusal would leave the channel empty too, so the last
    // error has to be checked as well.
    o = s.Call("SavePrintTemplate", {Variant("销售单"), Variant(FilePacket(QStringLiteral("销售单"), layout))});
    EXPECT_EQ(o.channel, std::nullopt);
    EXPECT_EQ(s.LastError(), QString());
    EXPECT_EQ(ReadFile(Templates() + QStringLiteral("销售单.prm")), layout);
    EXPECT_FALSE(QFileInfo::exists(Templates() + QStringLiteral("其他.prm")));

    const QString xml = s.Call("GetPrintTemplate", {Variant("销售单")}).result.ToString();
    const DataPacket packet = platform::DecodeXmlPacket(xml.toUtf8());
    ASSERT_EQ(packet.rows.size(), 1u);
    EXPECT_EQ(packet.rows[0].Value(packet.FieldIndex(QStringLiteral("ID"))).ToString(), QStringLiteral("销售单"));
    EXPECT_EQ(packet.rows[0].Value(packet.FieldIndex(QStringLiteral("FileData"))).ToBytes(), layout);

    // A replaced attachment; no extension is added.
    s.Call("SaveAccessories", {Variant(FilePacket(QStringLiteral("合同 2013.pdf"), "old"))});
    // The second save uses the same name and must replace the content; the shorter old text must
    // not remain in any form.
    s.Call("SaveAccessories", {Variant(FilePacket(QStringLiteral("合同 2013.pdf"), "new contract"))});
    EXPECT_EQ(ReadFile(Attachments() + QStringLiteral("合同 2013.pdf")), QByteArray("new contract"));
    const QString attachment = s.Call("GetAccessories", {Variant("合同 2013.pdf")}).result.ToString();
    // Reads by position: the packet from the server has FileData as its first field, as FilePacket
    // does.
    EXPECT_EQ(platform::DecodeXmlPacket(attachment.toUtf8()).rows[0].Value(0).ToBytes(), QByteArray("new contract"));

    // No file: an empty text, not an empty packet; an empty save writes nothing.
    EXPECT_EQ(s.Call("GetPrintTemplate", {Variant("没有")}).result, Variant(QString()));
    EXPECT_EQ(s.Call("GetAccessories", {Variant("没有.pdf")}).result, Variant(QString()));
    EXPECT_EQ(s.Call("SaveAccessories", {Variant("")}).channel, std::nullopt);
    EXPECT_EQ(s.LastError(), QString());
    // One entry in the list proves two things: replacing the attachment left no second file, and
    // the empty save created none.
    EXPECT_EQ(FilesUnder(Attachments()), QStringList{QStringLiteral("合同 2013.pdf")});

    // The folders and files hold account data: their owner's only.
    for (const QString& path : {Templates(), Templates() + QStringLiteral("销售单.prm"), Attachments(),
                                Attachments() + QStringLiteral("合同 2013.pdf")})
        EXPECT_TRUE(platform::IsOwnerOnly(path)) << path.toStdString();
}

TEST_F(FilesTest, NamesWithAFolderPartAreRefused)
{
    // Where "../x" would land from either folder.
    WriteFile(Root() + QStringLiteral("/x"), "outside");
    WriteFile(s.f.settings.CommonAppData + QStringLiteral("/x.prm"), "outside");
    for (const QString& name : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("C:x"),
                                QStringLiteral("/etc/passwd"), QString(), QStringLiteral(".."),
                                QStringLiteral("..\\x"), QStringLiteral("a\nb")}) {
        SCOPED_TRACE(name.toStdString());
        // Checks that a refusal arrives through the last error and not through a failure channel.
        // The batch at the end must succeed, as it resets the last error; without it the next
        // check could pass on the message of the call before.
        const auto refused = [&](const CallOutcome& o) {
            EXPECT_EQ(o.channel, std::nullopt);
            EXPECT_TRUE(s.LastError().contains(QStringLiteral("文件名"))) << s.LastError().toStdString();
            s.Call("ExecuteBatch", {Variant("DELETE FROM T0100025")});   // clears the last error
        };
        CallOutcome o = s.Call("GetPrintTemplate", {Variant(name)});
        EXPECT_EQ(o.result, Variant(QString()));
        refused(o);
        o = s.Call("GetAccessories", {Variant(name)});
        EXPECT_EQ(o.result, Variant(QString()));
        refused(o);
        // The outer id is harmless and the bad name sits in the packet. The id also differs from
        // the packet's and is in no catalogue, yet the message must be the one about the file
        // name, so that check has to come first.
        refused(s.Call("SavePrintTemplate", {Variant("t"), Variant(FilePacket(name, "hostile"))}));
        refused(s.Call("SaveAccessories", {Variant(FilePacket(name, "hostile"))}));
    }
    // The two files placed outside must keep their content, which shows that no save wrote through
    // "../x", with or without the added extension.
    EXPECT_EQ(ReadFile(Root() + QStringLiteral("/x")), QByteArray("outside"));
    EXPECT_EQ(ReadFile(s.f.settings.CommonAppData + QStringLiteral("/x.prm")), QByteArray("outside"));
    EXPECT_EQ(FilesUnder(Templates()), QStringList());
    EXPECT_EQ(FilesUnder(Attachments()), QStringList());
}

TEST_F(FilesTest, TooLargeOrBrokenPacketsLeaveTheOldFile)
{
    ASSERT_EQ(AddTemplates(*s.client, {{QStringLiteral("单据"), 2101}}), QString());
    s.Call("SavePrintTemplate", {Variant("单据"), Variant(FilePacket(QStringLiteral("单据"), "version 1"))});
    const QString path = Templates() + QStringLiteral("单据.prm");
    ASSERT_EQ(ReadFile(path), QByteArray("version 1"));

    // One byte over the limit, 1001 in all.
    const QByteArray tooLarge(MaxSize + 1, 'x');
    // Three kinds of bad packet: too much data, XML that breaks off, and a packet whose FileData
    // field has another name. The last one must stay last, because the check after the loop looks
    // for FileData in the error it leaves.
    for (const QString& xml : {FilePacket(QStringLiteral("单据"), tooLarge), QStringLiteral("<DATAPACKET Version=\"2.0\"><ME"),
                               FilePacket(QStringLiteral("单据"), {}).replace(QStringLiteral("FileData"), QStringLiteral("Other"))}) {
        const CallOutcome o = s.Call("SavePrintTemplate", {Variant("单据"), Variant(xml)});
        EXPECT_EQ(o.channel, std::nullopt);
        EXPECT_FALSE(s.LastError().isEmpty());
        EXPECT_EQ(ReadFile(path), QByteArray("version 1"));
    }
    EXPECT_TRUE(s.LastError().contains(QStringLiteral("FileData"))) << s.LastError().toStdString();
    // A failed save must not leave a partial or temporary file beside the old one.
    EXPECT_EQ(FilesUnder(Templates()), QStringList{QStringLiteral("单据.prm")});

    // Exactly the limit is fine; a larger file is not served.
    EXPECT_EQ(s.Call("SaveAccessories", {Variant(FilePacket(QStringLiteral("a.bin"), QByteArray(MaxSize, 'y')))}).channel,
              std::nullopt);
    EXPECT_EQ(QFileInfo(Attachments() + QStringLiteral("a.bin")).size(), MaxSize);
    // Written straight to disk, since the server would refuse to save 1001 bytes. This reaches the
    // size check on the reading side.
    WriteFile(Attachments() + QStringLiteral("b.bin"), tooLarge);
    EXPECT_EQ(s.Call("GetAccessories", {Variant("b.bin")}).result, Variant(QString()));
    EXPECT_TRUE(s.LastError().contains(QStringLiteral("MaxFileSize"))) << s.LastError().toStdString();
}

// A template is stored only under an id of the catalogue, by a session with
// level 1 on its object type or a manager; a catalogue change needs the same.
TEST_F(FilesTest, TemplateSavesNeedTheCatalogueAndTheDesignRight)
{
    s.f.AddUser(QStringLiteral("demo"), QStringLiteral("U02"), QStringLiteral("李四"), Variant("secret"), 8);
    // The manager flag is set before the log-in. Group 8 gets the same RightValue 3 on type 2102
    // that group 0 has, so only the flag separates this user from 张三 when {B} is saved.
    s.Db().Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 'U02'"));
    s.Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = 8 AND ObjType = 2102"));
    s.Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (8, 2102, 3)"));
    auto manager = s.f.Connect();
    ASSERT_EQ(s.f.Login(*manager, QStringLiteral("李四"), QStringLiteral("secret"), QStringLiteral("demo")), 0);

    ASSERT_EQ(AddTemplates(*s.client, {{QStringLiteral("{A}"), 2101}}), QString());
    EXPECT_NE(AddTemplates(*s.client, {{QStringLiteral("{B}"), 2102}}), QString()) << "level 2 changes no catalogue";
    ASSERT_EQ(AddTemplates(*manager, {{QStringLiteral("{B}"), 2102}}), QString());

    // Sends the id and the packet's id separately so that a case can make them differ, and returns
    // the last error, which is empty when the template was stored.
    const auto save = [&](platform::remote::ClientConnection& client, const char* id, const QString& packetId) {
        CallMethod(client, QStringLiteral("SavePrintTemplate"), {Variant(id), Variant(FilePacket(packetId, "design"))});
        return ServerFixture::LastError(client);
    };
    struct Case {
        const char* what;
        const char* id;
        QString packetId;
        bool byManager;
        const char* refusal;   // a part of the last error; null: stored
    } cases[] = {
        {"another id than the packet's", "{A}", QStringLiteral("{B}"), false, "不符"},
        {"an id not in the catalogue", "{C}", QStringLiteral("{C}"), false, "不在模板目录"},
        {"level 2 on the type", "{B}", QStringLiteral("{B}"), false, "操作权限限制"},
        {"a hostile id", "../x", QStringLiteral("../x"), false, "文件名"},
        {"level 1 on the type", "{A}", QStringLiteral("{A}"), false, nullptr},
        {"a manager", "{B}", QStringLiteral("{B}"), true, nullptr},
    };
    // The refused cases come before the stored ones but share ids with them, so each case is
    // judged by its error and the folder is compared once at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString error = save(c.byManager ? *manager : *s.client, c.id, c.packetId);
        if (c.refusal)
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.refusal))) << error.toStdString();
        else
            EXPECT_EQ(error, QString());
    }
    // Just the two accepted saves have left a file. The extra parentheses keep the commas in the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(FilesUnder(Templates()), (QStringList{QStringLiteral("{A}.prm"), QStringLiteral("{B}.prm")}));
}

TEST(FilesSettings, MaxFileSizeIsAServerSetting)
{
    // This key belongs to the whole machine and not to one test, so it is deleted before the first
    // check and again at the end. The checks are EXPECTs, which don't return early, so a failed
    // one still lets the last deletion run.
    platform::Settings key(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
    key.DeleteKey();
    key.Flush();
    EXPECT_EQ(ServerSettings::Load().MaxFileSize, ServerSettings::DefaultMaxFileSize);
    key.WriteInteger(QStringLiteral("MaxFileSize"), 4096);
    key.Flush();
    EXPECT_EQ(ServerSettings::Load().MaxFileSize, 4096);
    // Zero counts as not set: it gives the default and neither blocks every file nor lifts the
    // limit.
    key.WriteInteger(QStringLiteral("MaxFileSize"), 0);
    key.Flush();
    EXPECT_EQ(ServerSettings::Load().MaxFileSize, ServerSettings::DefaultMaxFileSize);
    key.DeleteKey();
    key.Flush();
}

} // namespace
