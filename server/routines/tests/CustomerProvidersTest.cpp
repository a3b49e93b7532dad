// The customer file's writable providers: the customer row, its contacts
// and addresses written by key through QX_DMCustomer / QX_DMCustLinkMan /
// QX_DMCustAddress and the fee prices by their own key, the balances staying computed and unwritable, and the
// rights the customer and code-table providers need (reads stay open for
// pickers and partner dialogs; writes need a level on 1810, the code
// tables on 1810 or 1310); SQLite and PostgreSQL.

#include "RoutinesFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;

namespace tallytest {
namespace {

class CustomerProviders : public RoutinesFixture {};

// A customer with a contact and an address written by the administrator;
// an edit of the customer writes its own columns, and a changed balance
// field is not written (the balances are sums of documents).
TEST_P(CustomerProviders, CustomerContactsAndAddressesAreWrittenByKey)
{
    auto c = Session();
    EXPECT_EQ(Append(*c, "QX_DMCustomer", "CustomerID=10001|CustCode=C00001|CustName=甲公司|CustSName=甲"), QString());
    EXPECT_EQ(Append(*c, "QX_DMCustLinkMan", "LinkManID=20001|CustomerID=10001|FirstName=王|ShowName=王"), QString());
    EXPECT_EQ(Append(*c, "QX_DMCustAddress",
                     "AddressID=30001|CustomerID=10001|AddrDesc=北京路1号|DefPayTo=1|DefShipTo=1"),
              QString());

    ClientDataSet customer;
    OpenOn(customer, *c, QStringLiteral("QX_DMCustomer"), QStringLiteral("WHERE CustomerID = 10001"));
    ASSERT_EQ(customer.RecordCount(), 1);
    EXPECT_EQ(customer.FieldByName(QStringLiteral("CustBalance")).AsString().toDouble(), 0.0);
    customer.Edit();
    customer.FieldByName(QStringLiteral("LinkManID")).SetAsString(QStringLiteral("20001"));
    customer.FieldByName(QStringLiteral("AddressID")).SetAsString(QStringLiteral("30001"));
    customer.FieldByName(QStringLiteral("Address")).SetAsString(QStringLiteral("北京路1号"));
    customer.FieldByName(QStringLiteral("CustBalance")).SetAsString(QStringLiteral("99"));
    customer.Post();
    EXPECT_EQ(customer.ApplyUpdates(0), 0);
    EXPECT_EQ(Stock("LinkManID", "T0108010 WHERE CustomerID = 10001"), QStringLiteral("20001"));
    EXPECT_EQ(Stock("Address", "T0108010 WHERE CustomerID = 10001"), QStringLiteral("北京路1号"));
    EXPECT_EQ(Stock("COUNT(*)", "T0108010 WHERE CustBalance IS NOT NULL"), QStringLiteral("0"));
    EXPECT_EQ(Stock("COUNT(*)", "T0100096 WHERE CustomerID = 10001"), QStringLiteral("1"));
    EXPECT_EQ(Stock("COUNT(*)", "T0100095 WHERE CustomerID = 10001 AND DefPayTo = 1"), QStringLiteral("1"));
}

// Fee-price rows are keyed by their own id: swapping the indexes of two
// rows of one customer and property in one apply goes through.
TEST_P(CustomerProviders, FeePricesRenumberWithoutColliding)
{
    auto c = Session();
    EXPECT_EQ(Append(*c, "QX_DMCustomerFeePrice", "FeeID=1|CustomerID=9|PropIndex=1|PropValue=红|FeePrice=1"), QString());
    EXPECT_EQ(Append(*c, "QX_DMCustomerFeePrice", "FeeID=2|CustomerID=9|PropIndex=2|PropValue=蓝|FeePrice=2"), QString());
    ClientDataSet fees;
    OpenOn(fees, *c, QStringLiteral("QX_DMCustomerFeePrice"), QStringLiteral("WHERE CustomerID = 9 ORDER BY FeeID"));
    ASSERT_EQ(fees.RecordCount(), 2);
    for (const char* index : {"2", "1"}) {
        fees.Edit();
        fees.FieldByName(QStringLiteral("PropIndex")).SetAsString(QString::fromLatin1(index));
        fees.Post();
        fees.Next();
    }
    EXPECT_EQ(fees.ApplyUpdates(0), 0);
    EXPECT_EQ(Stock("PropIndex", "T0108150 WHERE FeeID = 1"), QStringLiteral("2"));
    EXPECT_EQ(Stock("PropIndex", "T0108150 WHERE FeeID = 2"), QStringLiteral("1"));
}

// Who writes what: a crafted delta of a group without 1810 is refused on
// the customer, its contacts and addresses and the code tables; draft and
// full levels write; read-only does not. Reads stay open.
TEST_P(CustomerProviders, WritesNeedALevelOnTheCustomerType)
{
    AddClerk();
    const struct {
        int objType;
        int rightValue; // 1 full, 3 draft, 2 read only
        bool writes;
    } levels[] = {{-1, 0, false}, {8103, 1, false}, {1810, 2, false}, {1810, 3, true}, {1810, 1, true}};
    const struct {
        const char* provider;
        const char* row; // %1: a fresh number
        bool bySupplier; // 1310 writes it too
    } providers[] = {
        {"QX_DMCustomer", "CustomerID=%1|CustCode=K%1|CustName=客户%1", false},
        {"QX_DMCustLinkMan", "LinkManID=%1|CustomerID=1|ShowName=张%1", false},
        {"QX_DMCustAddress", "AddressID=%1|CustomerID=1|AddrDesc=路%1", false},
        {"QX_BMListCustGroup", "CustGroupID=%1|CustGroupName=组%1", true},
        {"QX_DMPayMethod", "PayMethod=%1|PayCase=1|PayMthDesc=方式%1", true},
        {"QX_DMCustomerFeePrice", "FeeID=%1|CustomerID=1|PropIndex=%1|PropValue=红|FeePrice=1", false},
        {"QX_DefSalSA", "SAID=%1|SACode=A%1|SAName=区%1", true},
    };
    int n = 100;
    for (const auto& l : levels) {
        auto c = Clerk(l.objType, l.rightValue);
        for (const auto& p : providers) {
            SCOPED_TRACE(std::to_string(l.objType) + "/" + std::to_string(l.rightValue) + " " + p.provider);
            const QByteArray row = QString::fromUtf8(p.row).arg(++n).toUtf8();
            const QString failure = Append(*c, p.provider, row.constData());
            EXPECT_EQ(failure.isEmpty(), l.writes) << failure.toStdString();
            if (!l.writes) {
                EXPECT_EQ(failure, QStringLiteral("操作权限限制！"));
            }
            ClientDataSet read;
            OpenOn(read, *c, QString::fromLatin1(p.provider), QStringLiteral("WHERE 1=-1"));
            EXPECT_TRUE(read.Active());
        }
    }
    // The supplier type writes the code tables, not customers.
    auto supplier = Clerk(1310, 1);
    for (const auto& p : providers) {
        SCOPED_TRACE(std::string("1310 ") + p.provider);
        const QByteArray row = QString::fromUtf8(p.row).arg(++n).toUtf8();
        EXPECT_EQ(Append(*supplier, p.provider, row.constData()).isEmpty(), p.bySupplier);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CustomerProviders, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
} // namespace tallytest
