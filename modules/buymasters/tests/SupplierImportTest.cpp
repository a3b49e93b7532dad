// The supplier import against an in-process server on SQLite and
// PostgreSQL (the partner import engine's supplier side): the list's
// captions and field names, a buyer by name, purchase organisations by
// name or code, the payable account by name or code bringing its id, code
// and name, no required currency, a row without a contact; one contact and
// one default address per supplier.

#include "modules/buymasters/DefSuppImportForm.h"
#include "modules/buymasters/SupplierListForm.h"
#include "modules/buymasters/tests/BuyMastersFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using buymasterstest::Messages;

class SupplierImport : public buymasterstest::Fixture {};

TEST_P(SupplierImport, ReadsLooksUpAndStores)
{
    Db().Execute(QStringLiteral("UPDATE T0102010 SET FullName = '应付账款' WHERE AcctID = 21"));
    auto list = std::make_unique<TSupplierListForm>();
    bool canShow = true;
    list->PrepareModule(canShow);
    EXPECT_TRUE(list->Button("btnInport")->isEnabled());
    std::unique_ptr<TPartnerImportForm> form(list->ImportFormClass(nullptr));
    form->SetReferenceGridView(list->GridView());
    form->show();
    Messages m;
    ASSERT_TRUE(form->ReadSheet(QStringLiteral(TALLY_WORKBOOK_FIXTURES "/suppliers.xlsx")));
    ClientDataSet& d = *form->cdsData;
    ASSERT_EQ(d.RecordCount(), 2);
    const auto at = [&](int row, const char* field) {
        d.First();
        d.MoveBy(row);
        return d.FieldByName(QLatin1String(field)).AsString();
    };
    const struct {
        int row;
        const char* field;
        const char* value;
    } cells[] = {{0, "SuppCode", "V01"},   {0, "SuppName", "钢铁厂"}, {0, "SuppSName", "钢铁"},
                 {0, "BuyerID", "2"},      {0, "POCode", "P1"},       {1, "POCode", "P1"},
                 {0, "PayAcctID", "21"},   {0, "PayAcctCode", "2121"}, {0, "PayAcctName", "应付账款"},
                 {1, "PayAcctID", "21"},   {0, "SuppCase", "S"},      {0, "SuppGroupID", "2"},
                 {0, "SuppStatus", "AC"}};
    for (const auto& c : cells)
        EXPECT_EQ(at(c.row, c.field), QString::fromUtf8(c.value)) << c.row << ' ' << c.field;

    form->Choose();
    ASSERT_EQ(form->result(), int(QDialog::Accepted)) << m.seen.join(u'\n').toStdString();
    EXPECT_TRUE(m.seen.last().endsWith(QStringLiteral("供应商档案导入成功。")));
    for (const char* code : {"V01", "V02"}) {
        const QString id = Stored(QStringLiteral("SELECT SupplierID FROM T0103010 WHERE SuppCode = '%1'").arg(QLatin1String(code)));
        ASSERT_FALSE(id.isEmpty()) << code;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100096 WHERE SupplierID = %1").arg(id)), 1) << code;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100095 WHERE SupplierID = %1 AND DefPayTo = 1").arg(id)), 1)
            << code;
        EXPECT_EQ(Stored(QStringLiteral("SELECT PayAcctID FROM T0103010 WHERE SupplierID = %1").arg(id)), QStringLiteral("21"));
    }
}

BUYMASTERS_BACKENDS(SupplierImport);

} // namespace
