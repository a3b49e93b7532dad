// Session variables (GetVarinfo) and the initial-data packet (QueryInitData).

#include "ProviderFixture.h"

#include "server/core/settings/ServiceConst.h"

#include <QFile>

using namespace servertest;
using platform::DataPacket;
using platform::DateTime;
using platform::remote::FailureChannel;
using platform::remote::RemoteError;

namespace {

// The core is handed this moment in place of the real time, so the date variables have exact
// answers. DATE expects the day alone, while TIME and DATETIME both expect the full 14:25:36.
const DateTime Clock = DateTime::FromParts(QDate(2013, 5, 31), QTime(14, 25, 36));

class Variables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The core is rebuilt around the fixed clock here, before a test body logs in.
        p.f.core = std::make_unique<ServiceCore>(p.f.settings, [] { return Clock; });
        AccountSetDb& db = p.Db();
        // The doubled quotes are SQL escapes, so the stored limit reads AcctCode LIKE '5%'.
        // CTRCREDIT, CTRPRICE, MODIFYLIMIT and PriceShowLimit are not set here, and the table
        // below expects 0 for them.
        db.Execute(QStringLiteral("UPDATE T0010010 SET UserGroup = 3, UserDocID = 11, UserDocID2 = 12, CTRQTY = 1, "
                                  "CTRDOCTOTAL = 1, MAXDISC = 0.25, MAXDOCTOTAL = 9000.5, CostShowLimit = 1, "
                                  "AccountingLimit = 'AcctCode LIKE ''5%''' WHERE UserID = 'U01'"));
        db.Execute(QStringLiteral("INSERT INTO T0100000 (DefID, SysCur, Quantities, QuantitiesFormat, Rates, RatesFormat, "
                                  "Percentv, PercentFormat) VALUES (1, 'RMB', 3, '0.000', 4, '0.0000', 2, '0.00%')"));
        // CurrCode has to equal the SysCur stored above. The expected rounding method R, digit
        // count 2, rate 1.5 and currency format come from this row.
        db.Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr) "
                                  "VALUES ('RMB', 'R', 2, 1.5, '#,##0.00')"));
        db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, FTCode, DeptID) "
                                  "VALUES (7, 'E007', '王五', 'F1', 3)"));
        db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (3, 'D03', '财务部')"));
        // This BeginDate and the next one lie before the fixed clock's day, 2013-05-31.
        db.Execute(QStringLiteral("INSERT INTO T0103021 (BuyerID, POCode, BeginDate) VALUES (7, 'PO1', '20130101')"));
        db.Execute(QStringLiteral("INSERT INTO T0108120 (SPID, SOCode, SGCode, BeginDate) VALUES (7, 'SO1', 'SG1', '20130101')"));
        db.Execute(QStringLiteral("INSERT INTO T0106011 (ProdLineID, ProdLineCode, ProdLineName, FTCode) "
                                  "VALUES (6, 'L6', '六号线', 'F1')"));
        db.Execute(QStringLiteral("INSERT INTO T0106013 (ProdLineID, OperatorID) VALUES (6, 7)"));
    }
    ProviderFixture p;
};

TEST_F(Variables, EveryNameOfTheTableAnswersItsValueAndType)
{
    auto m = p.LoggedIn();
    // The expected Variant carries the type as well as the value, so Variant(2) and Variant(1.5)
    // also state which type the answer must have.
    struct Case {
        const char* name;
        Variant value;
    };
    // The entries "  userid ", "CostShowLimit" and "accountinglimit" are spelled unevenly on
    // purpose of the lookup: case and surrounding blanks must not matter. LOGINID is the one value
    // taken from the session itself, as it is not known beforehand.
    const Case cases[] = {
        {"SYSCUR", Variant("RMB")},
        {"CURRNDMTHD", Variant("R")},
        {"CURDIGIT", Variant(2)},
        {"CURRATES", Variant(1.5)},
        {"CURFORMAT", Variant("#,##0.00")},
        {"QUANTITIES", Variant(3)},
        {"QUANTITIESFORMAT", Variant("0.000")},
        {"RATES", Variant(4)},
        {"RATESFORMAT", Variant("0.0000")},
        {"PERCENT", Variant(2)},
        {"PERCENTFORMAT", Variant("0.00%")},
        {"DATE", Variant(DateTime::FromDate(QDate(2013, 5, 31)))},
        {"TIME", Variant(Clock)},
        {"DATETIME", Variant(Clock)},
        {"LOGINID", Variant(m->LoginInfo().LoginID)},
        {"  userid ", Variant("U01")},
        {"USERNAME", Variant("张三")},
        {"USERGROUP", Variant(3)},
        {"USERDOCID", Variant(11)},
        {"USERDOCID2", Variant(12)},
        {"EMPID", Variant(7)},
        {"EMPCODE", Variant("E007")},
        {"EMPNAME", Variant("王五")},
        {"DEPTID", Variant(3)},
        {"DEPTCODE", Variant("D03")},
        {"DEPTNAME", Variant("财务部")},
        {"FTCODE", Variant("F1")},
        {"SOCODE", Variant("SO1")},
        {"POCODE", Variant("PO1")},
        {"WHCODE", Variant("")},
        {"PLCODE", Variant("L6")},
        {"CTRQTY", Variant(1)},
        {"CTRCREDIT", Variant(0)},
        {"CTRPRICE", Variant(0)},
        {"MAXDISC", Variant(0.25)},
        {"MAXDOCTOTAL", Variant(9000.5)},
        {"CTRDOCTOTAL", Variant(1)},
        {"MODIFYLIMIT", Variant(0)},
        {"CostShowLimit", Variant(1)},
        {"PriceShowLimit", Variant(0)},
        {"accountinglimit", Variant("AcctCode LIKE '5%'")},
        {"VERNO", Variant("2013")},
        {"SYSNAME", Variant(ServiceConst::ProductName)},
    };
    for (const Case& c : cases) {
        Variant value;
        // The names are printed on failure because all cases share these three checks.
        EXPECT_EQ(m->GetVarinfo(QString::fromUtf8(c.name), value), 0) << c.name;
        // The type has its own check, so the test does not depend on how Variant equality treats
        // values of different types.
        EXPECT_EQ(value.Type(), c.value.Type()) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    // Without this, the LOGINID case would also pass if the session had no ID, by comparing empty
    // with empty.
    ASSERT_FALSE(m->LoginInfo().LoginID.isEmpty());

    // An unknown name answers -1 and must leave the caller's variable alone; the preset text shows
    // whether it was written to.
    Variant untouched(QStringLiteral("keep"));
    EXPECT_EQ(m->GetVarinfo(QStringLiteral("PLINEID"), untouched), -1);
    EXPECT_EQ(untouched, Variant(QStringLiteral("keep")));
}

// Repeats one known and one unknown name through a real client connection, where the value travels
// back as an output argument.
TEST_F(Variables, GetVarinfoThroughTheWire)
{
    p.f.StartServer();
    auto client = p.f.Connect();
    ASSERT_EQ(p.f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
    // The {1} in the call names the argument to be returned, so args[1] starts empty and holds D03
    // afterwards.
    platform::VariantArray args{Variant(QStringLiteral(" DeptCode")), Variant()};
    EXPECT_EQ(client->Call(QStringLiteral("GetVarinfo"), args, {1}), Variant(0));
    EXPECT_EQ(args[1], Variant(QStringLiteral("D03")));
    // The 5 must survive the round trip, the remote counterpart of the untouched variable in the
    // test above.
    args = {Variant(QStringLiteral("NOSUCH")), Variant(5)};
    EXPECT_EQ(client->Call(QStringLiteral("GetVarinfo"), args, {1}), Variant(-1));
    EXPECT_EQ(args[1], Variant(5));
}

// Defines two initial-data queries and one ordinary query, then logs a client in over the wire.
// Tests that need other definitions change them while the server is running.
class InitData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the definitions below mark initial data.
        p.system->Execute(QStringLiteral("UPDATE T0000120 SET InitTag = 0"));
        // The true marks the definition as initial data; D1 and 5 come back as DocTag and EventNo
        // of its row.
        p.Define(QStringLiteral("QX"), QStringLiteral("InitUsers"), QStringLiteral("SELECT UserID, UserName FROM T0010010"),
                 DefinitionOptions{{}, false, {}, true, QStringLiteral("D1"), 5});
        // The last two options are left empty, so that DocTag and EventNo of this row can be
        // checked for null.
        p.Define(QStringLiteral("SYS"), QStringLiteral("InitVersion"), QStringLiteral("SELECT DBVer FROM T0000000"),
                 DefinitionOptions{{}, false, {}, true, {}, {}});
        // An ordinary definition as a control: it must not show up in the packet.
        p.Define(QStringLiteral("QX"), QStringLiteral("NotInit"), QStringLiteral("SELECT 1 AS A"));
        p.f.StartServer();
        client = p.f.Connect();
        ASSERT_EQ(p.f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
    }
    // The packet, or the last error on channel E.
    QString Query(QString* error)
    {
        // On success *error is left as it was, so a caller that reuses the variable has to clear
        // it first.
        try {
            return client->Call(QStringLiteral("QueryInitData")).ToString();
        } catch (const RemoteError& e) {
            // A failed call must use the last-error channel and carry an empty result beside the
            // message.
            EXPECT_EQ(e.Channel(), FailureChannel::LastError);
            EXPECT_EQ(e.Result().ToString(), QString());
            *error = e.Message();
            return {};
        }
    }
    ProviderFixture p;
    // Declared after p, so it is destroyed first and the connection is gone before the fixture
    // that holds the server.
    std::unique_ptr<platform::remote::ClientConnection> client;
};

TEST_F(InitData, OneRowPerInitDefinitionReadFromTheAccountSet)
{
    // A failure before is cleared by a successful call.
    Result(*client, QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("SELECT * FROM T9999999"))});
    // Makes sure there is an error to clear; otherwise the empty LastError checked further down
    // would prove nothing.
    ASSERT_FALSE(ServerFixture::LastError(*client).isEmpty());
    QString error;
    const DataPacket packet = platform::DecodeXmlPacket(Query(&error).toUtf8());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(ServerFixture::LastError(*client).isEmpty());
    // The structure file is expected in CommonAppData once the packet has been built.
    EXPECT_TRUE(QFile::exists(p.f.settings.CommonAppData + QStringLiteral("/ldformat.xml")));

    QStringList names;
    for (const platform::FieldDesc& field : packet.fields)
        names.append(field.name);
    EXPECT_EQ(names, (QStringList{"DataTag", "SqlTag", "DocTag", "EventNo", "XMLData"}));
    // DataTag joins kind and name with an underscore, QX and InitUsers giving QX_InitUsers. The
    // exact list also shows that NotInit was left out.
    EXPECT_EQ(ProviderFixture::Column(packet, QStringLiteral("DataTag")), (QStringList{"QX_InitUsers", "SYS_InitVersion"}));
    ASSERT_EQ(packet.rows.size(), 2u);
    EXPECT_EQ(packet.rows[0].Value(1), Variant(QStringLiteral("InitUsers")));
    EXPECT_EQ(packet.rows[0].Value(2), Variant(QStringLiteral("D1")));
    EXPECT_EQ(packet.rows[0].Value(3), Variant(5));
    // Options left empty in the definition arrive as null, not as an empty text or 0.
    EXPECT_TRUE(packet.rows[1].Value(2).IsNull());
    EXPECT_TRUE(packet.rows[1].Value(3).IsNull());
    EXPECT_EQ(packet.rows[0].state, platform::rsUnmodified);

    // XMLData holds a complete packet of its own as text, so it is decoded a second time.
    const DataPacket users = platform::DecodeXmlPacket(packet.rows[0].Value(4).ToString().toUtf8());
    EXPECT_EQ(ProviderFixture::Column(users, QStringLiteral("UserName")), QStringList{QStringLiteral("张三")});
    // Every definition reads the account set, whatever its kind.
    const DataPacket version = platform::DecodeXmlPacket(packet.rows[1].Value(4).ToString().toUtf8());
    EXPECT_EQ(ProviderFixture::Column(version, QStringLiteral("DBVer")), QStringList{QStringLiteral("1110178")});
}

TEST_F(InitData, AFailingDefinitionNamesItsTagAndNoDefinitionGivesNoRows)
{
    // Added after the login, so the running server has to pick it up on the next call. One broken
    // definition fails the whole call, although the other two still work.
    p.Define(QStringLiteral("QX"), QStringLiteral("InitBroken"), QStringLiteral("SELECT * FROM T9999999"),
             DefinitionOptions{{}, false, {}, true, {}, {}});
    QString error;
    EXPECT_TRUE(Query(&error).isEmpty());
    EXPECT_TRUE(error.endsWith(QStringLiteral(";[InitBroken]"))) << error.toStdString();
    // The tag is only a suffix: some error text has to stand in front of it.
    EXPECT_GT(error.size(), QStringLiteral(";[InitBroken]").size());
    EXPECT_EQ(ServerFixture::LastError(*client), error);

    // Takes the mark off the broken definition as well, so the next call succeeds with the five
    // columns and no rows.
    p.system->Execute(QStringLiteral("UPDATE T0000120 SET InitTag = 0"));
    error.clear();
    const DataPacket packet = platform::DecodeXmlPacket(Query(&error).toUtf8());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(packet.fields.size(), 5);
    EXPECT_TRUE(packet.rows.empty());

    // A missing structure file fails before any definition.
    ASSERT_TRUE(QFile::remove(p.f.settings.CommonAppData + QStringLiteral("/ldformat.xml")));
    // Puts back a file that cannot be decoded as a packet. The call then fails on the structure,
    // with no definition to name, and the brackets stay empty.
    QFile broken(p.f.settings.CommonAppData + QStringLiteral("/ldformat.xml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a packet");
    broken.close();
    EXPECT_TRUE(Query(&error).isEmpty());
    EXPECT_TRUE(error.endsWith(QStringLiteral(";[]"))) << error.toStdString();
}

} // namespace
