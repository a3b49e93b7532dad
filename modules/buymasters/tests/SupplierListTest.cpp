// The supplier list against an in-process server on SQLite and
// PostgreSQL, as far as it differs from the customer list: the search by
// containment on name, English name and address, the question before the
// toggle and its rule both ways, the usage check (the list's providers and
// the server's table inside the delete), the delete with its dependent
// rows, the new-supplier box, the payables list, and the list opened by
// BDSU.

#include "modules/buymasters/DefSupplierMForm.h"
#include "modules/buymasters/SupplierListForm.h"
#include "modules/buymasters/tests/BuyMastersFixture.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using buymasterstest::Messages;
using buymasterstest::Values;

class SupplierList : public buymasterstest::Fixture {
protected:
    std::unique_ptr<TSupplierListForm> OpenList()
    {
        auto form = std::make_unique<TSupplierListForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }
};

// Containment on name, English name and address; prefix on code,
// telephone and contact; a quote matches literally.
TEST_P(SupplierList, SearchFields)
{
    Db().Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, LastPurDate, Address, LinkMan) "
                                "VALUES (9, 'X09', '奥''凯', 'AC', '2026-01-01', '北京市朝阳', '刘备')"));
    auto form = OpenList();
    EXPECT_EQ(Values(*form->cdsData, "SupplierID"), QStringList({"5", "6", "9"}));
    const struct {
        const char* text;
        QStringList ids;
    } cases[] = {{"钢铁", {"5"}},      // inside the name
                 {"Tools", {"6"}},     // inside the English name
                 {"朝阳", {"9"}},      // inside the address
                 {"'", {"9"}},         // a quote, literally
                 {"S0000", {"5", "6"}}, // code prefix
                 {"0000", {}},         // not inside the code
                 {"022", {"5"}},       // telephone prefix
                 {"2888", {}},         // not inside the telephone
                 {"刘", {"9"}},        // contact prefix
                 {"备", {}}};          // not inside the contact
    for (const auto& c : cases) {
        form->ApplyFind(QString::fromUtf8(c.text));
        EXPECT_EQ(Values(*form->cdsData, "SupplierID"), c.ids) << c.text;
    }
}

// The question names the supplier; no changes nothing; "AC" → "CL" and
// back; a refused toggle is cancelled.
TEST_P(SupplierList, ToggleAsksFirst)
{
    auto form = OpenList();
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Locate(QStringLiteral("SupplierID"), Variant(5)));
    form->UpdateState();
    EXPECT_EQ(form->Button("sbDelete")->text(), QStringLiteral("禁用"));
    {
        Messages m;
        m.answer = 2;
        form->ToggleStatus();
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("question 确定禁用供应商华北钢铁？")}));
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT SuppStatus FROM T0103010 WHERE SupplierID = 5")), QStringLiteral("AC"));
    {
        Messages m;
        form->ToggleStatus();
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT SuppStatus FROM T0103010 WHERE SupplierID = 5")), QStringLiteral("CL"));
    EXPECT_EQ(form->Button("sbDelete")->text(), QStringLiteral("启用"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SuppStatus")).DisplayText(), QStringLiteral("禁用"));
    // Any status but "AC" becomes "AC".
    Db().Execute(QStringLiteral("UPDATE T0103010 SET SuppStatus = 'XX' WHERE SupplierID = 6"));
    form->LoadData(true);
    ASSERT_TRUE(ds.Locate(QStringLiteral("SupplierID"), Variant(6)));
    {
        Messages m;
        form->ToggleStatus();
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("question 确定启用供应商南方五金？")}));
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT SuppStatus FROM T0103010 WHERE SupplierID = 6")), QStringLiteral("AC"));
    Db().Execute(QStringLiteral("DELETE FROM T0103010 WHERE SupplierID = 6"));
    {
        Messages m;
        form->ToggleStatus();
        EXPECT_EQ(m.seen.last(), QStringLiteral("warning 数据已被使用，或其他用户已修改数据。"));
    }
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SuppStatus")).AsString(), QStringLiteral("AC"));
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// A purchase receipt names supplier 5: the list answers before the
// question, and a delete that skips the list is refused by the server
// inside the delete's transaction. Supplier 6 goes with every dependent row.
TEST_P(SupplierList, DeleteChecksUsageAndTakesDependents)
{
    EXPECT_EQ(TSupplierListForm::UsageProviders().size(), 21);
    EXPECT_EQ(TSupplierListForm::UsageProviders().first(), QStringLiteral("QX_BMListPurSource"));
    EXPECT_EQ(TSupplierListForm::UsageProviders().last(), QStringLiteral("QX_INVDocSuppOut"));
    Db().Execute(QStringLiteral("INSERT INTO T0330200 (DocEntry, DocNum, SupplierID, DocStatus) VALUES (31, 'PR01', 5, 'CG')"));
    auto form = OpenList();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("SupplierID"), Variant(5)));
    {
        Messages m;
        EXPECT_FALSE(form->DeleteSupplier());
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("warning 供应商\"华北钢铁\"已经被使用，不可以被删除。")}));
    }
    // A delete that skips the list's check: the server refuses it inside
    // the transaction, and nothing of the supplier goes.
    {
        ClientDataSet direct;
        direct.SetRemoteServer(QXDllExport::ShellConnection);
        direct.SetProviderName(QStringLiteral("QX_DMSupplier"));
        direct.SetCommandText(QStringLiteral("WHERE SupplierID = 5"));
        direct.Open();
        direct.Delete();
        EXPECT_NE(frameworktest::ErrorOf([&] { QXDllExport::ApplyUpdatesChecked(direct); }).indexOf(QStringLiteral("供应商已被使用")),
                  -1);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0103010 WHERE SupplierID = 5")), 1);

    Db().Execute(QStringLiteral("INSERT INTO T0100096 (LinkManID, SupplierID, FirstName, ShowName) VALUES (61, 6, '林', '林')"));
    Db().Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, SupplierID, Relation) VALUES (601, 6, '门店')"));
    Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, BeStatus) VALUES "
                                "('{A6}', 1310, 6, 1, '合同', 'Y'), ('{C6}', 1810, 6, 1, '客户的', 'Y')"));
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Locate(QStringLiteral("SupplierID"), Variant(6)));
    {
        frameworktest::DesignScope design(true);
        Messages m;
        EXPECT_TRUE(form->DeleteSupplier());
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("question 确定删除供应商\"南方五金\"？")}));
    }
    for (const char* sql : {"SELECT COUNT(*) FROM T0103010 WHERE SupplierID = 6", "SELECT COUNT(*) FROM T0100096 WHERE SupplierID = 6",
                            "SELECT COUNT(*) FROM T0100095 WHERE SupplierID = 6",
                            "SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1310 AND EntryID = 6"})
        EXPECT_EQ(Count(QLatin1String(sql)), 0) << sql;
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1810 AND EntryID = 6")), 1);
    EXPECT_EQ(Values(ds, "SupplierID"), QStringList({"5"}));
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

// New ticks "保存后连续创建供应商", edit clears it; a cancelled dialog
// leaves the row as it was.
TEST_P(SupplierList, RecordDialogBoxAndCancel)
{
    auto form = OpenList();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("SupplierID"), Variant(5)));
    QStringList ticked;
    const auto answer = [&] {
        QTimer::singleShot(50, [&] {
            TDefSupplierMForm* d = form->Dialog();
            ticked << (d->ckSaveToNew->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear"));
            d->reject();
        });
    };
    answer();
    EXPECT_NE(form->OpenRecord(true), QDialog::Accepted);
    answer();
    EXPECT_NE(form->OpenRecord(false), QDialog::Accepted);
    EXPECT_EQ(ticked, QStringList({"ticked", "clear"}));
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("SuppName")).AsString(), QStringLiteral("华北钢铁"));
}

// The payables button follows the purchase invoice plug-in's presence and
// hands it the focused supplier.
TEST_P(SupplierList, PayablesOfTheFocusedSupplier)
{
    auto saved = TSupplierListForm::PayablesOpener();
    QStringList opened;
    TSupplierListForm::PayablesOpener() = [] { return TSupplierListForm::PayablesOpenerFn(); };
    auto form = OpenList();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("SupplierID"), Variant(5)));
    form->UpdateState();
    EXPECT_FALSE(form->Button("btnPayable")->isEnabled());
    TSupplierListForm::PayablesOpener() = [&opened] {
        return [&opened](int id, const QString& code, const QString& name) {
            opened << QString::number(id) + u' ' + code + u' ' + name;
        };
    };
    form->UpdateState();
    EXPECT_TRUE(form->Button("btnPayable")->isEnabled());
    form->OpenPayables();
    EXPECT_EQ(opened, QStringList({QStringLiteral("5 S00005 华北钢铁")}));
    TSupplierListForm::PayablesOpener() = saved;
}

// BDSU opens the list in the plug-in; the neighbours follow 1311 and 1312.
TEST_P(SupplierList, OpenedByBDSU)
{
    LogIn({{1310, 1}, {1311, -1}, {1312, 2}});
    env->modules << tallytest::ModuleRow{QStringLiteral("BDSU"), QStringLiteral("buymasters.dll"),
                                         QStringLiteral("TSupplierListForm")};
    const int list = env->Open(QStringLiteral("BDSU"), 0, QStringLiteral("B"));
    ASSERT_GT(list, 0);
    QWidget* form = env->Form(list);
    EXPECT_EQ(QByteArray(form->metaObject()->className()), QByteArray("TSupplierListForm"));
    auto* suppliers = static_cast<TSupplierListForm*>(form);
    EXPECT_EQ(suppliers->cdsData->RecordCount(), 2);
    EXPECT_FALSE(suppliers->Button("sbPO")->isEnabled());
    EXPECT_TRUE(suppliers->Button("sbBuyer")->isEnabled());
    form->resize(1100, 420);
    form->show();
    QApplication::processEvents();
    form->grab().save(QStringLiteral("SupplierListForm.png"));
    EXPECT_EQ(env->Library(QStringLiteral("BDSU")).Plugin().CloseForm(list), 0);
}

BUYMASTERS_BACKENDS(SupplierList);

} // namespace
