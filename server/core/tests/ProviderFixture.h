#pragma once
// A server with one account set "demo" and its user 张三 (U01, employee 7),
// provider definitions written into the test's system database, and
// sessions made in the test's thread or reached through the wire.

#include "ServerFixture.h"

#include "platform/data/DataPacket.h"

#include <optional>

namespace servertest {

struct DefinitionOptions {
    QString groupTag;
    bool storedProc = false;
    QString procName;
    bool initTag = false;
    QString docTag;
    std::optional<int> eventNo;
};

class ProviderFixture {
public:
    explicit ProviderFixture(Backend backend = Backend::SQLite) : f(backend)
    {
        f.AddAccountSet(QStringLiteral("demo"));
        f.AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"), 7);
        system = f.core->OpenSystemDatabase();
    }

    AccountSetDb& Db() { return f.Set(QStringLiteral("demo")); }

    // A row of T0000120.
    void Define(const QString& sysTag, const QString& sqlTag, const QString& sql, const DefinitionOptions& o = {})
    {
        const auto text = [](const QString& v) { return v.isEmpty() ? Variant::Null() : Variant(v); };
        system->Execute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, GroupTag1, StoredProc, StoredProcName, "
                                       "SqlSelect, InitTag, DocTag, EventNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {Variant(sysTag), Variant(sqlTag), text(o.groupTag), Variant(o.storedProc ? 1 : 0),
                         text(o.procName), text(sql), Variant(o.initTag ? 1 : 0), text(o.docTag),
                         o.eventNo ? Variant(*o.eventNo) : Variant::Null()});
    }
    // A row of T0000121.
    void DefineUpdate(const QString& sysTag, const QString& sqlTag, const QString& table, int mode,
                      const QString& updateFields, const QString& keyFields)
    {
        system->Execute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, UpdateFieldList, "
                                       "KeyFieldList) VALUES (?, ?, ?, ?, ?, ?)"),
                        {Variant(sysTag), Variant(sqlTag), Variant(table), Variant(mode), Variant(updateFields),
                         Variant(keyFields)});
    }
    // A row of T0000030.
    void Link(const QString& dataProvider, const QString& toDataProvider)
    {
        system->Execute(QStringLiteral("INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES (?, ?)"),
                        {Variant(dataProvider), Variant(toDataProvider)});
    }
    // An access condition of a filter set on an object type with its data object.
    void Restrict(int userDocID, int objType, const QString& dataObject, const QString& where)
    {
        Db().Execute(QStringLiteral("INSERT INTO T0010031 (UserDocID, ObjType, AcceWhere) VALUES (?, ?, ?)"),
                     {Variant(userDocID), Variant(objType), Variant(where)});
        if (Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000050 WHERE ObjType = ?"), {Variant(objType)}).ToInt() == 0)
            Db().Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, DataObject) VALUES (?, ?)"),
                         {Variant(objType), Variant(dataObject)});
    }

    // A session in this thread, not logged in.
    std::unique_ptr<TZarnServiceNWA> Module()
    {
        f.core->LoadSystemData();
        return std::make_unique<TZarnServiceNWA>(*f.core, platform::remote::PeerInfo{QHostAddress::LocalHost, 1});
    }
    int Login(TZarnServiceNWA& m, const QString& user = QStringLiteral("张三"),
              const QString& language = QStringLiteral("CH"))
    {
        return m.LoginUser(user, QStringLiteral("secret"), f.DBName(QStringLiteral("demo")), ClientTag, {}, {}, {},
                           language);
    }
    // A session in this thread, logged in as 张三.
    std::unique_ptr<TZarnServiceNWA> LoggedIn()
    {
        auto m = Module();
        EXPECT_EQ(Login(*m), 0) << m->GetLastErrorInfo().toStdString();
        return m;
    }

    // All rows of a provider with a command text.
    static platform::DataPacket Records(TQXDataSetProvider& provider, const QString& commandText = {})
    {
        int records = 0;
        Variant params;
        Variant ownerData;
        return provider.GetRecords(-1, records, platform::grMetaData | platform::grReset, commandText, params,
                                   ownerData);
    }
    static platform::DataPacket Records(TZarnServiceNWA& m, const QString& name, const QString& commandText = {})
    {
        TQXDataSetProvider* provider = m.FindSessionProvider(name);
        if (!provider)
            throw platform::DataError(QStringLiteral("no provider ") + name);
        return Records(*provider, commandText);
    }
    // The values of one column of a packet, as texts.
    static QStringList Column(const platform::DataPacket& packet, const QString& field)
    {
        QStringList values;
        const int index = packet.FieldIndex(field);
        for (const platform::PacketRow& row : packet.rows)
            values.append(index < 0 ? QStringLiteral("?") : row.Value(index).ToString());
        return values;
    }

    ServerFixture f;
    std::unique_ptr<platform::sql::Connection> system;
};

} // namespace servertest
