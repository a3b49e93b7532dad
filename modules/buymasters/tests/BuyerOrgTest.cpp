// Buyers and purchase organisations against an in-process server on SQLite
// and PostgreSQL: a buyer with a new employee takes the organisation's
// department and site, the same employee twice in one organisation is
// refused; an organisation proposes the site's next code ("01" with nine
// departments: "10") and its save refreshes the shell's list CDS_POCode.

#include "modules/buymasters/DefBuyerForm.h"
#include "modules/buymasters/tests/BuyMastersFixture.h"

#include "framework/QXDllExportHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using buymasterstest::Messages;

class BuyerOrg : public buymasterstest::Fixture {
protected:
    void SetUp() override
    {
        buymasterstest::Fixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F2', '分厂')"));
        // Fills departments 31 to 39 with codes 01 to 09: i = 1 gives (31, '01', '部1'), i = 9
        // gives (39, '09', '部9'). The second arg replaces both places of %2. With 09 taken, the
        // next code has to carry into the tens.
        for (int i = 1; i <= 9; ++i)
            Db().Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (%1, '0%2', '部%2', 'F2')")
                             .arg(30 + i)
                             .arg(i));
        // POCode is the department's id written as text, the same relation the organisation test
        // relies on for a saved row.
        Db().Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName, PODeptID) VALUES ('31', '分厂-部1', 31)"));
    }
    // Changes one field and leaves the row unposted, so several calls can build up one record
    // before the save. Edit is called only from browse state, which keeps a row being inserted in
    // its insert.
    static void Set(ClientDataSet& ds, const char* field, const Variant& value)
    {
        if (ds.State() == platform::dsBrowse)
            ds.Edit();
        ds.FieldByName(QLatin1String(field)).SetValue(value);
    }
};

TEST_P(BuyerOrg, BuyerWithANewEmployee)
{
    std::unique_ptr<TDefBuyerMForm> d(TQXCustomForm::Create<TDefBuyerMForm>());
    d->NewRecord();
    d->EmpCodeEntered(QStringLiteral("B77"));
    // A buyer whose employee does not exist yet carries -1 until the save; the real id is read
    // from SavedKey afterwards.
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("BuyerID")).AsInteger(), -1);
    // Department and site are never entered here: organisation 31 points to department 31, whose
    // site is F2, and the queries after the save look for these values.
    Set(*d->cdsData, "POCode", Variant(QStringLiteral("31")));
    for (auto [field, value] : {std::pair{"EmpName", "周七"}, std::pair{"EmpTitle", "职员"}, std::pair{"SexCa", "W"}})
        Set(*d->cdsData, field, Variant(QString::fromUtf8(value)));
    // Collects messages for both saves: the first must leave the list empty, so the final
    // comparison sees the second save's warning alone.
    Messages m;
    d->btnSaveClick();
    ASSERT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    const int id = d->SavedKey;
    ASSERT_GT(id, 2);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DeptID FROM T0100025 WHERE EmpID = %1").arg(id)), QStringLiteral("31"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT FTCode FROM T0100025 WHERE EmpID = %1").arg(id)), QStringLiteral("F2"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT FTCode FROM T0103021 WHERE BuyerID = %1").arg(id)), QStringLiteral("F2"));
    // The same employee again in the same organisation.
    d->NewRecord();
    // B77 is now a stored employee, so name and title are not entered again and the duplicate is
    // the only thing reported.
    d->EmpCodeEntered(QStringLiteral("B77"));
    Set(*d->cdsData, "POCode", Variant(QStringLiteral("31")));
    Set(*d->cdsData, "SexCa", Variant(QStringLiteral("W")));
    d->btnSaveClick();
    EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 在指定采购部门内已经存在此采购员！")});
}

TEST_P(BuyerOrg, OrganisationsOnDepartments)
{
    // Taken before the save and searched after it, so the new code is found only if this same data
    // set was refreshed.
    ClientDataSet* shell = TOrgRecordForm::ShellList(QStringLiteral("POCode"));
    ASSERT_NE(shell, nullptr);
    TDefPOrganizationForm list;
    bool canShow = true;
    list.PrepareModule(canShow);
    const int before = list.cdsData->RecordCount();
    // Has to be queued before OpenRecord, which returns only once the dialog is closed; the lambda
    // then runs inside the dialog's event loop, while list is still alive.
    QTimer::singleShot(0, [&list] {
        auto* d = static_cast<TDefPOrganizationMForm*>(list.Dialog());
        d->EditRow();
        d->cdsData->FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("F2"));
        d->ProposeCode();
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("DeptCode")).AsString(), QStringLiteral("10"));
        d->cdsData->FieldByName(QStringLiteral("DeptName")).SetAsString(QStringLiteral("采购二部"));
        d->cdsData->FieldByName(QStringLiteral("POName")).SetAsString(QStringLiteral("分厂-采购二部"));
        d->ckEnter->setChecked(false);
        d->btnSaveClick();
        // A refused save leaves the dialog open; closing it here lets OpenRecord return, so the
        // test fails on its checks instead of hanging.
        if (d->isVisible())
            d->reject();
    });
    list.OpenRecord(true);
    EXPECT_EQ(list.cdsData->RecordCount(), before + 1);
    const QString code = Stored(QStringLiteral("SELECT POCode FROM T0103020 WHERE POName = '分厂-采购二部'"));
    ASSERT_FALSE(code.isEmpty());
    // The code is appended as a DeptID, which works because the save stores the new department's
    // id as POCode. The empty check above keeps the statement from ending at the equals sign.
    EXPECT_EQ(Stored(QStringLiteral("SELECT DeptCode FROM T0100020 WHERE DeptID = ") + code), QStringLiteral("10"));
    EXPECT_TRUE(shell->Locate(QStringLiteral("POCode"), Variant(code)));
}

// The buyer and purchase organisation lists open one another by module code.
TEST_P(BuyerOrg, ListsOpenTheirNeighbours)
{
    // Each row reads: module code and form class of the list, the button pressed, then the module
    // code and form class expected to open. The two rows cover both directions.
    partnertest::ExpectNeighboursOpen(*env, QStringLiteral("buymasters.dll"),
                                      {{"BDBY", "TDefBuyerForm", "sbPO", "BDPO", "TDefPOrganizationForm"},
                                       {"BDPO", "TDefPOrganizationForm", "sbBuyer", "BDBY", "TDefBuyerForm"}});
}

// The buyer and purchase organisation dialogs as pictures (BuyerOrg-*.png
// beside the test).
TEST_P(BuyerOrg, Pictures)
{
    // The file names carry no backend, so a second run would overwrite the first one's pictures.
    if (GetParam() != platform::sql::Backend::SQLite)
        GTEST_SKIP() << "pictures are taken once";
    // The fixture's second log-in keeps the shell lists of its first.
    for (const char* name : {"CDS_POCode", "CDS_Plant"})
        env->shell->ReopenListDataSet(QLatin1String(name));
    std::unique_ptr<TDefBuyerMForm> buyer(TQXCustomForm::Create<TDefBuyerMForm>());
    buyer->NewRecord();
    std::unique_ptr<TDefPOrganizationMForm> po(TQXCustomForm::Create<TDefPOrganizationMForm>());
    // 31 is the organisation added in SetUp.
    po->LoadRecord(Variant(31));
    // The first pair spells out QWidget* because the two dialogs have different classes; the
    // second takes its type from it.
    for (auto [dialog, name] : {std::pair<QWidget*, const char*>{buyer.get(), "buyer"}, {po.get(), "organisation"}}) {
        dialog->show();
        // Lets the pending layout and paint events run before the picture is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(QStringLiteral("BuyerOrg-%1.png").arg(QLatin1String(name))));
        dialog->hide();
    }
}

// Instantiates the suite for the backends; without it the TEST_P bodies above would not run.
PARTNER_BACKENDS(BuyerOrg);

} // namespace
