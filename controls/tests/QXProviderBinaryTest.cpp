// Rows written straight into their binary encoding (GetRecordsBinary): the
// bytes equal those of the packet GetRecords gives for the same rows, in one
// packet or in pieces, with metadata only, with dataset properties, and when
// OnGetData makes the provider go through the packet.

#include "controls/tests/QXProviderFixture.h"
#include "platform/data/DataPacket.h"

namespace {

using platform::Variant;

const QString kItems = QStringLiteral(
    "SELECT DocEntry, LineNum, ItemCode, Qty, Memo, ItemCode + '-' + Memo AS Label, LineNum * 2 AS Twice "
    "FROM T0810120 ORDER BY DocEntry, LineNum");

class Binary : public qxtest::BackendTest {
protected:
    void SetUp() override
    {
        qxtest::BackendTest::SetUp();
        if (!s)
            return;
        // ASCII and Chinese texts, an empty text, nulls, whole and decimal quantities.
        s->Run(QStringLiteral(
            "INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) VALUES (1, 1, 'A-01', 3, 'plain');\n"
            "INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) VALUES (1, 2, N'螺丝钉', 2.5, N'备注：加急');\n"
            "INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) VALUES (2, 1, 'B', NULL, NULL);\n"
            "INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) VALUES (2, 2, '', 0.125, '');\n"
            "INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) VALUES (3, 1, 'C ', -7, 'x''y');\n"));
        for (auto* p : {&viaPacket, &viaBytes}) {
            p->SetDataSet(p == &viaPacket ? s->query.get() : second());
            p->SQLText = kItems;
        }
    }

    platform::sql::GatewayQuery* second()
    {
        secondQuery = std::make_unique<platform::sql::GatewayQuery>(*s->conn, *s->rewriter);
        return secondQuery.get();
    }

    // The packets of both forms for the same calls, compared byte for byte.
    void ExpectSameBytes(int count, int options, int calls)
    {
        for (int call = 0; call < calls; ++call) {
            SCOPED_TRACE(call);
            Variant params, ownerA, ownerB;
            int recsA = -1, recsB = -1;
            const QByteArray expected = platform::EncodeBinaryPacket(
                viaPacket.GetRecords(count, recsA, call == 0 ? options : 0, QString(), params, ownerA));
            const QByteArray bytes =
                viaBytes.GetRecordsBinary(count, recsB, call == 0 ? options : 0, QString(), params, ownerB);
            EXPECT_EQ(recsB, recsA);
            EXPECT_EQ(bytes.toHex().toStdString(), expected.toHex().toStdString());
        }
    }

    std::unique_ptr<platform::sql::GatewayQuery> secondQuery;
    TQXDataSetProvider viaPacket{QStringLiteral("prvPacket")};
    TQXDataSetProvider viaBytes{QStringLiteral("prvBytes")};
};

TEST_P(Binary, BytesEqualThoseOfThePacket)
{
    ASSERT_TRUE(viaBytes.WritesRecordsBinary());
    const int all = platform::grMetaData | platform::grReset;
    {
        SCOPED_TRACE("all rows");
        ExpectSameBytes(-1, all, 1);
    }
    {
        SCOPED_TRACE("two rows at a time: 2, 2, 1, then none");
        ExpectSameBytes(2, all, 4);
    }
    {
        SCOPED_TRACE("metadata only");
        ExpectSameBytes(0, all, 1);
    }
    // The decoded packet holds the values as the database gave them.
    Variant params, owner;
    int recs = 0;
    const platform::DataPacket packet = platform::DecodeBinaryPacket(viaBytes.GetRecordsBinary(-1, recs, all, QString(), params, owner));
    ASSERT_EQ(packet.rows.size(), 5u);
    EXPECT_EQ(packet.rows[1].Value(2).ToString(), QStringLiteral("螺丝钉"));
    EXPECT_EQ(packet.rows[1].Value(5).ToString(), QStringLiteral("螺丝钉-备注：加急"));
    EXPECT_TRUE(packet.rows[2].Value(3).IsNull());
    EXPECT_EQ(packet.rows[4].Value(4).ToString(), QStringLiteral("x'y"));
}

TEST_P(Binary, EveryKindOfValueGivesTheSameBytes)
{
    s->Run(QStringLiteral(
        "CREATE TABLE TKinds (ID int NOT NULL, I int NULL, B bigint NULL, S smallint NULL, T tinyint NULL, "
        "F bit NULL, D float NULL, R real NULL, N numeric(19,6) NULL, M money NULL, W nvarchar(20) NULL, "
        "V varchar(10) NULL, X ntext NULL, DT datetime NULL, BL image NULL);\n"
        "INSERT INTO TKinds VALUES (1, 7, 1099511627776, -3, 200, 1, 2.5, 0.25, 12.125, 3.5, N'螺丝 M8', 'abc', "
        "N'备注' + N'\U0001F4B0', '2024-02-29 08:30:00', NULL);\n"
        "INSERT INTO TKinds VALUES (2, -2147483648, 0, 0, 0, 0, -0.0, -1, 0, 0, N'', '', N'', NULL, NULL);\n"
        "INSERT INTO TKinds (ID) VALUES (3);\n"));
    s->conn->Execute(QStringLiteral("UPDATE TKinds SET BL = ? WHERE ID = 1"), {Variant(QByteArray("ab"))});
    if (!IsPg()) {
        // Values stored under another class than the column's, and texts
        // whose bytes are no well-formed UTF-8 or hold a byte order mark.
        s->conn->Execute(QStringLiteral(
            "INSERT INTO TKinds VALUES (4, 2.5, 5000000000, 7, 1, 'yes', 7, 3, 5, 42, 42, 2.5, "
            "X'00', 'not a date', 'text')"));
        s->conn->Execute(QStringLiteral(
            "INSERT INTO TKinds (ID, B, W, V, X) VALUES (5, -5000000000, CAST(X'C3' AS TEXT), "
            "CAST(X'EFBBBF41' AS TEXT), CAST(X'EDA080' AS TEXT))"));
    }
    for (auto* p : {&viaPacket, &viaBytes})
        p->SQLText = QStringLiteral("SELECT K.*, I + 1 AS E1, 'x' AS E2, NULL AS E3, 1.5 AS E4 FROM TKinds K ORDER BY ID");
    ExpectSameBytes(-1, platform::grMetaData | platform::grReset, 1);
    Variant params, owner;
    int recs = 0;
    const platform::DataPacket packet =
        platform::DecodeBinaryPacket(viaBytes.GetRecordsBinary(-1, recs, platform::grMetaData | platform::grReset,
                                                               QString(), params, owner));
    ASSERT_EQ(packet.rows.size(), IsPg() ? 3u : 5u);
    EXPECT_EQ(packet.rows[0].Value(10).ToString(), QStringLiteral("螺丝 M8"));
    EXPECT_EQ(packet.rows[1].Value(1).ToInt(), -2147483647 - 1);
    EXPECT_TRUE(packet.rows[2].Value(10).IsNull());
}

TEST_P(Binary, PropertiesAndGetDataGiveTheSameBytes)
{
    const auto properties = [](TQXDataSetProvider&, platform::sql::GatewayQuery*, Variant& out) {
        out = Variant(platform::VariantArray{Variant(platform::VariantArray{Variant("LCID"), Variant(2052)}),
                                             Variant(platform::VariantArray{Variant("标题"), Variant("明细")})});
    };
    viaPacket.OnGetDataSetProperties = properties;
    viaBytes.OnGetDataSetProperties = properties;
    ExpectSameBytes(-1, platform::grMetaData | platform::grReset, 1);

    // OnGetData changes the rows: the bytes come from the changed packet.
    const auto getData = [](TQXBaseProvider&, TQXPacketDataSet& data) {
        data.First();
        data.SetNewValue(data.FieldIndex(QStringLiteral("Memo")), Variant("已改"));
    };
    viaPacket.OnGetData = getData;
    viaBytes.OnGetData = getData;
    EXPECT_FALSE(viaBytes.WritesRecordsBinary());
    ExpectSameBytes(-1, platform::grMetaData | platform::grReset, 1);
}

// Each open describes the columns the statement gives now, after the
// table gained a column or came back with other types under the same names.
TEST_P(Binary, FieldsFollowTheTableFromOpenToOpen)
{
    s->Run(QStringLiteral("CREATE TABLE TGrow (K int NOT NULL PRIMARY KEY, A nvarchar(10) NULL);\n"
                          "INSERT INTO TGrow VALUES (1, N'甲');\n"));
    viaBytes.SQLText = QStringLiteral("SELECT * FROM TGrow");
    const auto fields = [&] {
        Variant params, owner;
        int recs = 0;
        const platform::DataPacket packet = platform::DecodeBinaryPacket(
            viaBytes.GetRecordsBinary(-1, recs, platform::grMetaData | platform::grReset, QString(), params, owner));
        EXPECT_EQ(recs, 1);
        QStringList out;
        for (const platform::FieldDesc& f : packet.fields)
            out.append(QStringLiteral("%1:%2").arg(f.name).arg(int(f.type)));
        return out;
    };
    const auto field = [](const char* name, platform::FieldType type) {
        return QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(int(type));
    };
    const QStringList first = fields();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[1], field("A", platform::FieldType::WideString));
    EXPECT_EQ(fields(), first);

    s->Run(QStringLiteral("ALTER TABLE TGrow ADD B numeric(19,6) NULL"));
    const QStringList grown = fields();
    ASSERT_EQ(grown.size(), 3);
    EXPECT_EQ(grown[2], field("B", platform::FieldType::FMTBcd));

    s->Run(QStringLiteral("DROP TABLE TGrow;\n"
                          "CREATE TABLE TGrow (K int NOT NULL PRIMARY KEY, A int NULL, B nvarchar(5) NULL);\n"
                          "INSERT INTO TGrow VALUES (1, 2, N'乙');\n"));
    const QStringList retyped = fields();
    ASSERT_EQ(retyped.size(), 3);
    EXPECT_EQ(retyped[1], field("A", platform::FieldType::Integer));
    EXPECT_EQ(retyped[2], field("B", platform::FieldType::WideString));
}

// The session's providers share one query: each read, whole or in its two
// halves with other reads' halves between them (their statements sent
// together on PostgreSQL), gives what a provider of its own gives — also a
// provider reading with the parameters of its last read after another
// provider read with its own.
TEST_P(Binary, ProvidersSharingAQueryReadWhatTheirOwnQueryReads)
{
    const QString byDoc = QStringLiteral("SELECT DocEntry, LineNum, ItemCode FROM T0810120 WHERE DocEntry = @D");
    const QString byLine = QStringLiteral("SELECT DocEntry, Memo FROM T0810120 WHERE LineNum = @L");
    const auto params = [](const char* name, int value) {
        platform::Params p;
        p.CreateParam(platform::FieldType::Integer, QString::fromLatin1(name), platform::ParamDirection::Input)
            .SetValue(Variant(value));
        return p.Pack();
    };
    struct Read {
        TQXDataSetProvider* provider;
        const QString* sql;
        const char* param;
        int value;
    };
    TQXDataSetProvider a{QStringLiteral("prvA")}, b{QStringLiteral("prvB")};
    a.SetDataSet(s->query.get());
    b.SetDataSet(s->query.get());
    a.SQLText = byDoc;
    b.SQLText = byLine;
    // What a provider on a query of its own gives.
    const auto alone = [&](const Read& r) {
        platform::sql::GatewayQuery own(*s->conn, *s->rewriter);
        TQXDataSetProvider p{QStringLiteral("prvOwn")};
        p.SetDataSet(&own);
        p.SQLText = *r.sql;
        Variant in = params(r.param, r.value), owner;
        int recs = -1;
        const QByteArray bytes =
            p.GetRecordsBinary(-1, recs, platform::grMetaData | platform::grReset, QString(), in, owner);
        return QString::number(recs) + u'/' + QString::fromLatin1(bytes.toHex());
    };
    const auto whole = [&](const Read& r) {
        Variant in = params(r.param, r.value), owner;
        int recs = -1;
        const QByteArray bytes =
            r.provider->GetRecordsBinary(-1, recs, platform::grMetaData | platform::grReset, QString(), in, owner);
        return QString::number(recs) + u'/' + QString::fromLatin1(bytes.toHex());
    };
    const std::vector<Read> reads{{&a, &byDoc, "D", 1}, {&b, &byLine, "L", 2}, {&a, &byDoc, "D", 1},
                                  {&b, &byLine, "L", 1}, {&a, &byDoc, "D", 2}, {&a, &byDoc, "D", 2}};
    for (std::size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(whole(reads[i]).toStdString(), alone(reads[i]).toStdString());
    }
    // The halves: every statement first, then the packets.
    s->conn->BeginTrans();
    std::vector<TQXRecordsRead> started(reads.size());
    QList<platform::sql::Statement*> statements;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        Variant in = params(reads[i].param, reads[i].value), owner;
        reads[i].provider->StartRecordsBinary(-1, platform::grMetaData | platform::grReset, QString(), in, owner,
                                              started[i]);
        ASSERT_TRUE(started[i].statement.has_value());
        statements.append(&*started[i].statement);
    }
    s->conn->RunTogether(statements);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        Variant owner;
        int recs = -1;
        const QByteArray bytes = reads[i].provider->FinishRecordsBinary(started[i], recs, owner);
        EXPECT_EQ((QString::number(recs) + u'/' + QString::fromLatin1(bytes.toHex())).toStdString(),
                  alone(reads[i]).toStdString());
    }
    s->conn->CommitTrans();
}

// A provider keeps the plan of its read (the composed text, the rendering
// for its parameters' names and types) from read to read: a read after the
// table was made again with other types, after the provider's SQL changed
// (to one of the same length too), or with a parameter of another type or
// name on the same text gives what a first read gives — whole, in its two
// halves, and as a packet.
TEST_P(Binary, AKeptReadPlanFollowsTheSchemaTheDefinitionAndTheParameters)
{
    s->Run(QStringLiteral("CREATE TABLE TPlan (K int NOT NULL PRIMARY KEY, A int NULL, B int NULL);\n"
                          "INSERT INTO TPlan VALUES (1, 1, 2);\n"));
    const auto param = [](platform::FieldType type, const char* name, const Variant& value) {
        platform::Params p;
        p.CreateParam(type, QString::fromLatin1(name), platform::ParamDirection::Input).SetValue(value);
        return p.Pack();
    };
    const Variant key = param(platform::FieldType::Integer, "K", Variant(1));
    constexpr int options = platform::grMetaData | platform::grReset;
    // The bytes a provider of its own, on a query of its own, gives at its
    // first read (its fields' types too).
    const auto fresh = [&](const Variant& params, const QString& where) {
        platform::sql::GatewayQuery own(*s->conn, *s->rewriter);
        TQXDataSetProvider p{QStringLiteral("prvFresh")};
        p.SetDataSet(&own);
        p.SQLText = viaBytes.SQLText;
        Variant in = params, owner;
        int recs = -1;
        return p.GetRecordsBinary(-1, recs, options, where, in, owner);
    };
    // "recs:value" of the first row from each path ("≠" after it when its
    // bytes differ from a first read's); the error text instead when a path
    // fails.
    const auto read = [&](const Variant& params, const QString& where = QStringLiteral("WHERE K = @K")) {
        QStringList out;
        for (int path = 0; path < 3; ++path) {
            Variant in = params, owner;
            int recs = -1;
            try {
                QByteArray bytes;
                if (path == 0) {
                    bytes = platform::EncodeBinaryPacket(viaPacket.GetRecords(-1, recs, options, where, in, owner));
                } else if (path == 1) {
                    bytes = viaBytes.GetRecordsBinary(-1, recs, options, where, in, owner);
                } else {
                    TQXRecordsRead started;
                    viaBytes.StartRecordsBinary(-1, options, where, in, owner, started);
                    bytes = viaBytes.FinishRecordsBinary(started, recs, owner);
                }
                const platform::DataPacket packet = platform::DecodeBinaryPacket(bytes);
                out.append(QStringLiteral("%1:%2%3")
                               .arg(recs)
                               .arg(packet.rows.empty() ? QStringLiteral("-")
                                                        : packet.rows.front().Value(0).ToString())
                               .arg(bytes == fresh(params, where) ? QString() : QStringLiteral("≠")));
            } catch (const std::exception& e) {
                out.append(QString::fromUtf8(e.what()));
            }
        }
        return out.join(u'|').toStdString();
    };
    const auto setSql = [&](const char* sql) {
        for (auto* p : {&viaPacket, &viaBytes})
            p->SQLText = QString::fromLatin1(sql);
    };
    setSql("SELECT A + B AS V, K FROM TPlan");
    EXPECT_EQ(read(key), "1:3|1:3|1:3");
    EXPECT_EQ(read(key), "1:3|1:3|1:3");

    // The same text on a table made again with text columns: "+" joins them.
    s->Run(QStringLiteral("DROP TABLE TPlan;\n"
                          "CREATE TABLE TPlan (K int NOT NULL PRIMARY KEY, A nvarchar(5) NULL, B nvarchar(5) NULL);\n"
                          "INSERT INTO TPlan VALUES (1, N'1', N'2');\n"));
    EXPECT_EQ(read(key), "1:12|1:12|1:12");

    // Another definition of the provider, of the same length and of another.
    setSql("SELECT B + A AS V, K FROM TPlan");
    EXPECT_EQ(read(key), "1:21|1:21|1:21");
    setSql("SELECT A AS V, K FROM TPlan");
    EXPECT_EQ(read(key), "1:1|1:1|1:1");

    // A parameter of another type on the same text: the value's type makes "+".
    setSql("SELECT @K + @K AS V, K FROM TPlan");
    const QString first = QStringLiteral("WHERE K = 1");
    EXPECT_EQ(read(key, first), "1:2|1:2|1:2");
    EXPECT_EQ(read(param(platform::FieldType::WideString, "K", Variant(QStringLiteral("1"))), first),
              "1:11|1:11|1:11");
    EXPECT_EQ(read(key, first), "1:2|1:2|1:2");

    // A parameter of another name: no value for the text's, as on a first read.
    const std::string undeclared =
        "Must declare the scalar variable \"@K\" at line 1, column 23: \"@K + @K AS V, K FROM TPlan ) DERIVEDTBL\"";
    EXPECT_EQ(read(param(platform::FieldType::Integer, "J", Variant(1)), first),
              undeclared + '|' + undeclared + '|' + undeclared);
    EXPECT_EQ(read(key, first), "1:2|1:2|1:2");
}

QX_BACKEND_SUITE(Binary);

} // namespace
