// The customer import against an in-process server on SQLite and
// PostgreSQL: headers by the list's captions and by field names in any
// case, look-ups by code or name (leaf accounts only), a row without a
// contact, the check's refusals (short name, repeated and stored codes),
// every customer stored with one contact and one default address, and a
// failure that stores no customer, contact or address. The supplier side
// shares the engine (buymasters' SupplierImportTest).

#include "modules/salesmasters/CustomerListForm.h"
#include "modules/salesmasters/DefCustImportForm.h"
#include "modules/salesmasters/tests/SalesMastersFixture.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QDir>
#include <QPixmap>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using salesmasterstest::Messages;

QString Sheet(const char* name)
{
    return QStringLiteral(TALLY_WORKBOOK_FIXTURES "/") + QString::fromUtf8(name);
}

class CustomerImport : public salesmasterstest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Db().Execute(QStringLiteral("DELETE FROM T0100035 WHERE CurrCode IN ('RMB', 'USD')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, CurrName) VALUES ('RMB', '人民币'), ('USD', '美元')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100006 (PropID, PropType, PropValue, SortNo, Remark) VALUES "
                                    "(9001, 'DealInCase', 'W', 1, '批发')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100007 (InduCode, InduDesc) VALUES ('M', '制造业')"));
        Db().Execute(QStringLiteral("INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (5, '批发客户')"));
        Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode) VALUES "
                                    "(500, '1122', '应收', '应收', 0), (501, '112201', '应收账款', '应收-应收账款', 1)"));
        list = std::make_unique<TCustomerListForm>();
        bool canShow = true;
        list->PrepareModule(canShow);
        form.reset(static_cast<TPartnerImportForm*>(list->ImportFormClass(nullptr)));
        form->SetReferenceGridView(list->GridView());
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        list.reset();
        Fixture::TearDown();
    }
    QString At(int row, const char* field)
    {
        ClientDataSet& d = *form->cdsData;
        d.First();
        d.MoveBy(row);
        return d.FieldByName(QLatin1String(field)).AsString();
    }
    std::unique_ptr<TCustomerListForm> list;
    std::unique_ptr<TPartnerImportForm> form;
};

TEST_P(CustomerImport, ReadsLooksUpAndChecks)
{
    Messages m;
    ASSERT_TRUE(form->ReadSheet(Sheet("customers.xlsx")));
    ASSERT_EQ(form->cdsData->RecordCount(), 3);
    // The dialog as read, for a look (<build>/modules/salesmasters).
    EXPECT_TRUE(form->grab().save(QDir::current().filePath(QStringLiteral("salesmasters-customer-import.png"))));
    const struct {
        int row;
        const char* field;
        const char* value;
    } cells[] = {{0, "CustCode", "N01"},     {0, "CustName", "华北贸易"}, {0, "CustSName", "华北"},
                 {0, "DocCur", "RMB"},       {1, "DocCur", "USD"},       {0, "SpID", "2"},
                 {0, "DealInCase", "W"},     {0, "Industry", "M"},       {0, "CustGroupID", "5"},
                 {0, "LinkMan", "王五"},     {0, "CustStatus", "AC"},    {0, "CreditDays", "30"},
                 // A parent account's code is not taken; a leaf by name.
                 {0, "DealAcctID", ""},      {1, "DealAcctID", "501"},   {1, "DealAcctCode", "112201"},
                 {1, "DealAcctName", "应收-应收账款"}, {0, "CustomerID", "1"}, {2, "CustomerID", "3"}};
    for (const auto& c : cells)
        EXPECT_EQ(At(c.row, c.field), QString::fromUtf8(c.value)) << c.row << ' ' << c.field;
    // The parent account's code is the one cell not taken.
    EXPECT_EQ(form->SkippedCells(), 1);

    m.seen.clear();
    EXPECT_FALSE(form->Check());
    EXPECT_TRUE(m.seen[0].endsWith(QStringLiteral("必须输入客户字号。")));
    EXPECT_EQ(form->cdsData->RecNo(), 3);
    // A stored code (C00007) is refused with its row.
    form->cdsData->Edit();
    form->cdsData->FieldByName(QStringLiteral("CustSName")).SetAsString(QStringLiteral("西北"));
    form->cdsData->FieldByName(QStringLiteral("CustCode")).SetAsString(QStringLiteral("C00007"));
    form->cdsData->Post();
    m.seen.clear();
    EXPECT_FALSE(form->Check());
    EXPECT_TRUE(m.seen[0].endsWith(QStringLiteral("第3行客户代码“C00007”已存在。"))) << m.seen[0].toStdString();
}

TEST_P(CustomerImport, StoresEveryCustomerWithAContactAndAnAddress)
{
    Messages m;
    ASSERT_TRUE(form->ReadSheet(Sheet("customers.xlsx")));
    form->cdsData->Last();
    form->cdsData->Delete();
    form->Choose();
    ASSERT_EQ(form->result(), int(QDialog::Accepted)) << m.seen.join(u'\n').toStdString();
    EXPECT_TRUE(m.seen.last().endsWith(QStringLiteral("客户档案导入成功。")));
    for (const char* code : {"N01", "N02"}) {
        const QString id = Stored(QStringLiteral("SELECT CustomerID FROM T0108010 WHERE CustCode = '%1'").arg(QLatin1String(code)));
        ASSERT_FALSE(id.isEmpty()) << code;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100096 WHERE CustomerID = %1 AND LinkManID = "
                                       "(SELECT LinkManID FROM T0108010 WHERE CustomerID = %1)").arg(id)), 1) << code;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100095 WHERE CustomerID = %1 AND DefPayTo = 1 AND "
                                       "DefShipTo = 1 AND CtryCode = 'CN' AND AddressID = "
                                       "(SELECT AddressID FROM T0108010 WHERE CustomerID = %1)").arg(id)), 1) << code;
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT ShowName FROM T0100096 WHERE CustomerID = (SELECT CustomerID FROM T0108010 "
                                    "WHERE CustCode = 'N01')")), QStringLiteral("王五"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT AddrDesc FROM T0100095 WHERE CustomerID = (SELECT CustomerID FROM T0108010 "
                                    "WHERE CustCode = 'N02')")), QStringLiteral("广州"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DealAcctID FROM T0108010 WHERE CustCode = 'N02'")), QStringLiteral("501"));
}

// A dialog whose check lets every row pass: the server's unique code
// index is the last guard.
struct UncheckedImport : TDefCustImportForm {
    bool CheckRows() override { return true; }
};

TEST_P(CustomerImport, AFailureStoresNoCustomerContactOrAddress)
{
    Messages m;
    form.reset(TQXCustomForm::Create<UncheckedImport>());
    form->SetReferenceGridView(list->GridView());
    form->show();
    ASSERT_TRUE(form->ReadSheet(Sheet("customers.xlsx")));
    // The third row repeats the first one's code.
    form->cdsData->Last();
    form->cdsData->Edit();
    form->cdsData->FieldByName(QStringLiteral("CustCode")).SetAsString(QStringLiteral("N01"));
    form->cdsData->Post();
    const int contacts = Count(QStringLiteral("SELECT COUNT(*) FROM T0100096"));
    const int addresses = Count(QStringLiteral("SELECT COUNT(*) FROM T0100095"));
    form->Choose();
    EXPECT_NE(form->result(), int(QDialog::Accepted));
    EXPECT_TRUE(m.seen.last().contains(QStringLiteral("客户档案导入失败，失败原因："))) << m.seen.last().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108010 WHERE CustCode LIKE 'N%'")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100096")), contacts);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100095")), addresses);
    // The rows stay as read.
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
    EXPECT_EQ(At(0, "CustomerID"), QStringLiteral("1"));
}

SALESMASTERS_BACKENDS(CustomerImport);

} // namespace
