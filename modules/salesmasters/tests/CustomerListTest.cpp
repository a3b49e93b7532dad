// The customer list against an in-process server on SQLite and PostgreSQL:
// the search and district conditions as the server reads them, the toggle
// without a question, the rights on the list, the delete refused for a
// used customer (also by the server inside the delete's transaction, and a
// usage table naming a table the set lacks), the delete of a customer with
// every dependent row, the list opened by SDCU.

#include "modules/salesmasters/CustomerListForm.h"
#include "modules/salesmasters/DefCustomerSMForm.h"
#include "modules/salesmasters/tests/SalesMastersFixture.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using salesmasterstest::Messages;
using salesmasterstest::Values;

TEST(CustomerListText, SearchAndDistrictConditions)
{
    EXPECT_EQ(TCustomerListForm::FindCondition(QStringLiteral("O'K")),
              QStringLiteral("CustCode LIKE 'O''K%' OR CustName LIKE '%O''K%' OR CustEName LIKE 'O''K%' OR Address LIKE "
                             "'O''K%' OR Telephone LIKE 'O''K%' OR LinkMan LIKE 'O''K%'"));
    EXPECT_EQ(TCustomerListForm::FindCondition(QString()), QString());
    EXPECT_EQ(TCustomerListForm::DistrictCondition(QStringLiteral("上海市"), QStringLiteral("01"), true),
              QStringLiteral("(Address LIKE '上海市%' OR DistrictCode = '01')"));
    EXPECT_EQ(TCustomerListForm::DistrictCondition(QStringLiteral("上海市"), QStringLiteral("01"), false),
              QStringLiteral("(Address LIKE '上海市%' OR DistrictCode LIKE '01%')"));
}

class CustomerList : public salesmasterstest::Fixture {
protected:
    std::unique_ptr<TCustomerListForm> OpenList()
    {
        auto form = std::make_unique<TCustomerListForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }
};

// Texts with a quote match it literally; the default order is the last
// sale first; a district leaf and a district with sub-districts.
TEST_P(CustomerList, SearchesDistrictsAndRowLimit)
{
    Db().Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, LastSalDate, Address) "
                                "VALUES (9, 'O''K01', '奥''凯', 'AC', '2026-01-01', '北京市')"));
    // Districts: 01 上海市 with 0101 浦东; 702 lies in 嘉定 (0102), 701 in 浦东.
    Db().Execute(QStringLiteral("INSERT INTO T0110100 (ID, GroupID, TypeID, LevelCode, PLevelCode, Name, FullName, IsLeaf) VALUES "
                                "(1, 10, 2, '01', NULL, '上海市', '上海市', 0), (2, 10, 3, '0101', '01', '浦东', '上海市浦东', 1), "
                                "(3, 10, 3, '0102', '01', '嘉定', '上海市嘉定', 1)"));
    Db().Execute(QStringLiteral("UPDATE T0100095 SET DistrictID = 2 WHERE AddressID = 701"));
    auto form = OpenList();
    EXPECT_EQ(Values(*form->cdsData, "CustomerID"), QStringList({"7", "8", "9"}));
    form->ApplyFind(QStringLiteral("O'K"));
    EXPECT_EQ(Values(*form->cdsData, "CustomerID"), QStringList({"9"}));
    form->ApplyFind(QStringLiteral("商贸"));   // a name containing it
    EXPECT_EQ(Values(*form->cdsData, "CustomerID"), QStringList({"7"}));
    form->ApplyFind(QStringLiteral("020"));    // a telephone beginning with it
    EXPECT_EQ(Values(*form->cdsData, "CustomerID"), QStringList({"8"}));
    form->ApplyFind(QString());
    EXPECT_EQ(form->cdsData->RecordCount(), 3);

    form->cdsDistrict->Open();
    ASSERT_TRUE(form->cdsDistrict->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("0101"))));
    form->PickDistrict();   // leaf: its code, or an address beginning with its full name
    EXPECT_EQ(Values(*form->cdsData, "CustomerID"), QStringList({"7"}));
    EXPECT_EQ(form->edValue->text(), QStringLiteral("上海市浦东"));
    ASSERT_TRUE(form->cdsDistrict->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("0102"))));
    form->PickDistrict();
    EXPECT_TRUE(form->cdsData->IsEmpty());
    ASSERT_TRUE(form->cdsDistrict->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("01"))));
    form->PickDistrict();   // a node: the whole sub-tree
    EXPECT_EQ(Values(*form->cdsData, "CustomerID"), QStringList({"7"}));

    form->ApplyFind(QString());
    form->ApplyTop(1);
    EXPECT_EQ(Values(*form->cdsData, "CustomerID"), QStringList({"7"}));
    form->ApplyTop(0);
    EXPECT_EQ(form->edTop->text(), QStringLiteral("全部记录"));
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
}

// Rights 1, 2 (draft), 3 (read only) and none.
TEST_P(CustomerList, RightsOnTheList)
{
    const struct {
        int stored;
        int level;
        bool writes;
        int rows;
    } cases[] = {{1, 1, true, 2}, {3, 2, true, 2}, {2, 3, false, 2}, {-1, 0, false, 0}};
    for (const auto& c : cases) {
        LogIn({{1810, c.stored}, {1804, -1}});
        auto form = OpenList();
        EXPECT_EQ(form->Level(), c.level) << c.stored;
        EXPECT_EQ(form->cdsData->RecordCount(), c.rows) << c.stored;
        for (const char* name : {"sbNew", "sbEdit", "sbDelete", "btnDelete", "btnPropValue"})
            EXPECT_EQ(form->Button(name)->isEnabled(), c.writes) << name << ' ' << c.stored;
        EXPECT_EQ(form->Button("btnInport")->isEnabled(), c.writes) << c.stored;
        EXPECT_FALSE(form->Button("sbSO")->isEnabled());
        EXPECT_EQ(form->Button("sbSP")->isEnabled(), true);
    }
}

// The toggle asks nothing; "CL" reads "启用"; a refused toggle is cancelled.
TEST_P(CustomerList, ToggleWithoutQuestion)
{
    auto form = OpenList();
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Locate(QStringLiteral("CustomerID"), Variant(8)));
    form->UpdateState();
    EXPECT_EQ(form->Button("sbDelete")->text(), QStringLiteral("启用"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CustStatus")).DisplayText(), QStringLiteral("禁用"));
    {
        Messages m;
        form->ToggleStatus();
        EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT CustStatus FROM T0108010 WHERE CustomerID = 8")), QStringLiteral("AC"));
    EXPECT_EQ(form->Button("sbDelete")->text(), QStringLiteral("禁用"));
    Db().Execute(QStringLiteral("DELETE FROM T0108010 WHERE CustomerID = 8"));
    {
        Messages m;
        form->ToggleStatus();
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("warning 数据已被使用，或其他用户已修改数据。")}));
    }
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CustStatus")).AsString(), QStringLiteral("AC"));
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// A quotation names customer 7: the list's check refuses; a crafted delete
// that skips the list's check is refused by the server inside the
// transaction. Customer 8 goes with every dependent row.
TEST_P(CustomerList, DeleteChecksUsageAndTakesDependents)
{
    Db().Execute(QStringLiteral("INSERT INTO T0810500 (DocEntry, DocNum, CustomerID, DocStatus) VALUES (51, 'SQ01', 7, 'CG')"));
    auto form = OpenList();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("CustomerID"), Variant(7)));
    // Without a right on quotations the list's check sees none; the
    // server's check inside the delete refuses it.
    {
        Messages m;
        EXPECT_FALSE(form->DeleteCustomer());
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("question 确定删除客户\"华东商贸\"？"),
                                       QStringLiteral("warning 客户\"华东商贸\"已经被使用，不可以被删除。")}));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100096 WHERE CustomerID = 7")), 1);
    // With the right the list answers before the question.
    LogIn({{1810, 1}, {8105, 1}});
    form = OpenList();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("CustomerID"), Variant(7)));
    {
        Messages m;
        EXPECT_FALSE(form->DeleteCustomer());
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("warning 客户\"华东商贸\"已经被使用，不可以被删除。")}));
    }
    {
        ClientDataSet direct;
        direct.SetRemoteServer(QXDllExport::ShellConnection);
        direct.SetProviderName(QStringLiteral("QX_DMCustomer"));
        direct.SetCommandText(QStringLiteral("WHERE CustomerID = 7"));
        direct.Open();
        direct.Delete();
        EXPECT_NE(frameworktest::ErrorOf([&] { QXDllExport::ApplyUpdatesChecked(direct); }).indexOf(QStringLiteral("客户已被使用")),
                  -1);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108010 WHERE CustomerID = 7")), 1);

    // Customer 8 with a contact, an address, an attachment row and a fee price.
    Db().Execute(QStringLiteral("INSERT INTO T0100096 (LinkManID, CustomerID, FirstName, ShowName) VALUES (81, 8, '林', '林')"));
    Db().Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, Relation) VALUES (801, 8, '门店')"));
    Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, BeStatus) VALUES "
                                "('{A8}', 1810, 8, 1, '合同', 'Y'), ('{X8}', 1110, 8, 1, '存货的', 'Y')"));
    Db().Execute(QStringLiteral("INSERT INTO T0108150 (FeeID, CustomerID, PropType, PropID, PropIndex, PropValue, FeeDate, "
                                "FeePrice, PartID) VALUES (3, 8, 0, 0, 1, '蓝', '2026-01-01', 1, -1)"));
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Locate(QStringLiteral("CustomerID"), Variant(8)));
    {
        Messages m;
        m.answer = 2;   // not confirmed
        EXPECT_FALSE(form->DeleteCustomer());
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108010 WHERE CustomerID = 8")), 1);
    {
        frameworktest::DesignScope design(true);   // a failure shows the server's text
        Messages m;
        EXPECT_TRUE(form->DeleteCustomer());
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("question 确定删除客户\"南方百货\"？")}));
    }
    for (const char* sql : {"SELECT COUNT(*) FROM T0108010 WHERE CustomerID = 8", "SELECT COUNT(*) FROM T0100096 WHERE CustomerID = 8",
                            "SELECT COUNT(*) FROM T0100095 WHERE CustomerID = 8", "SELECT COUNT(*) FROM T0108150 WHERE CustomerID = 8",
                            "SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1810 AND EntryID = 8"})
        EXPECT_EQ(Count(QLatin1String(sql)), 0) << sql;
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1110 AND EntryID = 8")), 1);
    EXPECT_EQ(Values(ds, "CustomerID"), QStringList({"7"}));
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

// A table of the server's usage table that the set lacks names nothing:
// the delete passes.
TEST_P(CustomerList, AbsentUsageTableCountsAsNoUse)
{
    Db().Execute(QStringLiteral("DROP TABLE T0352200"));
    ClientDataSet direct;
    direct.SetRemoteServer(QXDllExport::ShellConnection);
    direct.SetProviderName(QStringLiteral("QX_DMCustomer"));
    direct.SetCommandText(QStringLiteral("WHERE CustomerID = 8"));
    direct.Open();
    direct.Delete();
    QXDllExport::ApplyUpdatesChecked(direct);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108010 WHERE CustomerID = 8")), 0);
}

// SDCU opens the list in the plug-in.
TEST_P(CustomerList, OpenedBySDCU)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("SDCU"), QStringLiteral("salesmasters.dll"),
                                         QStringLiteral("TCustomerListForm")};
    const int list = env->Open(QStringLiteral("SDCU"), 0, QStringLiteral("B"));
    ASSERT_GT(list, 0);
    QWidget* form = env->Form(list);
    EXPECT_EQ(QByteArray(form->metaObject()->className()), QByteArray("TCustomerListForm"));
    auto* customers = static_cast<TCustomerListForm*>(form);
    EXPECT_EQ(customers->cdsData->RecordCount(), 2);
    form->resize(1000, 420);
    form->show();
    QApplication::processEvents();
    form->grab().save(QStringLiteral("CustomerListForm.png"));
    EXPECT_EQ(env->Library(QStringLiteral("SDCU")).Plugin().CloseForm(list), 0);
}

SALESMASTERS_BACKENDS(CustomerList);

} // namespace
