// Stock keepers against an in-process server on SQLite and PostgreSQL: a
// site's first warehouse taken when the site changes, a keeper on a typed
// employee code, a new employee without department or site, the same
// employee twice in one warehouse refused, and leaving the post.

#include "modules/itemcatalog/DefCustosForm.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"

#include "framework/QXDllExportHelpers.h"

#include <QApplication>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using catalogtest::Messages;

// Each test starts from two sites with one warehouse each and a single employee, K01. The tests
// work through the keeper dialog and list, then read the tables back with SQL.
class Custos : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this override has to
        // stop itself before it touches the database.
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName, WhDate) VALUES "
                                    "(5, 'F1', 'W1', '原料库', '2026-01-01'), (6, 'F2', 'W7', '分厂库', '2026-01-01')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, EmpTitle, EmpStatus) VALUES "
                                    "(1, 'K01', '王五', '职员', 'AC')"));
        LogIn({{1031, 1}, {1030, 1}});
    }
    int Count(const QString& sql) { return Db().Value(sql).ToInt(); }
    static void Set(ClientDataSet& ds, const char* field, const Variant& value)
    {
        // A dataset already inserting or editing keeps its state, so fields can be set one after
        // another on a new record.
        if (ds.State() == platform::dsBrowse)
            ds.Edit();
        ds.FieldByName(QLatin1String(field)).SetValue(value);
    }
};

TEST_P(Custos, KeepersOfWarehouses)
{
    std::unique_ptr<TDefCustosDForm> d(TQXCustomForm::Create<TDefCustosDForm>());
    d->NewRecord();
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("FTCode")).AsString(), QStringLiteral("F1"));
    // The new record starts on F1, so this is a real change of site; W7 is the only warehouse
    // seeded for F2.
    Set(*d->cdsData, "FTCode", Variant(QStringLiteral("F2")));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("WHCode")).AsString(), QStringLiteral("W7"));
    // "K" is just the start of K01, yet it resolves to employee 1.
    d->EmpCodeEntered(QStringLiteral("K"));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("CustosID")).AsInteger(), 1);
    Messages m;
    d->btnSaveClick();
    ASSERT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100031 WHERE CustosID = 1 AND EmpID = 1 AND WHCode = 'W7'")), 1);
    // The same employee in the same warehouse; then a new employee.
    d->NewRecord();
    Set(*d->cdsData, "FTCode", Variant(QStringLiteral("F2")));
    d->EmpCodeEntered(QStringLiteral("K01"));
    d->btnSaveClick();
    EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 在指定仓库内已经存在此保管员！")});
    // K02 matches no stored employee, so saving the same open record now has to add the employee
    // as well as the keeper.
    d->EmpCodeEntered(QStringLiteral("K02"));
    Set(*d->cdsData, "EmpName", Variant(QStringLiteral("赵六")));
    // The collector keeps adding messages, so the refusal is cleared before the next save is
    // checked for silence.
    m.seen.clear();
    d->btnSaveClick();
    ASSERT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    const int id = d->SavedKey;
    ASSERT_GT(id, 1);
    // The keeper is at F2, but the new employee's own site stays NULL and the department 0.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpID = %1 AND EmpCode = 'K02' AND "
                                   "EmpStatus = 'AC' AND DeptID = 0 AND FTCode IS NULL").arg(id)),
              1);

    auto list = Prepared<TDefCustosForm>();
    // K01 and K02 in W7; the refused duplicate left no row.
    ASSERT_EQ(list->cdsData->RecordCount(), 2);
    list->TogglePost();
    // The last save was silent, so the single message is the question from TogglePost.
    ASSERT_EQ(m.seen.size(), 1);
    EXPECT_TRUE(m.seen[0].startsWith(QStringLiteral("question 确认库管员 \""))) << m.seen[0].toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100031 WHERE EndDate IS NOT NULL")), 1);
    EXPECT_EQ(list->Button("sbIsStop")->text(), QStringLiteral("上岗"));
}

// The keeper dialog and list as pictures (Custos-*.png beside the test).
TEST_P(Custos, Pictures)
{
    // The file names are fixed, so a second backend would overwrite the pictures.
    if (GetParam() != platform::sql::Backend::SQLite)
        GTEST_SKIP() << "pictures are taken once";
    Db().Execute(QStringLiteral("INSERT INTO T0100031 (CustosID, EmpID, FTCode, WHCode, BeginDate) VALUES "
                                "(1, 1, 'F1', 'W1', '2026-01-02')"));
    for (const char* name : {"CDS_Plant"})
        env->shell->ReopenListDataSet(QLatin1String(name));
    auto list = Prepared<TDefCustosForm>();
    list->resize(900, 300);
    list->show();
    // Pending show and layout events must run before the grab.
    QApplication::processEvents();
    EXPECT_TRUE(list->grab().save(QStringLiteral("Custos-list.png")));
    std::unique_ptr<TDefCustosDForm> d(TQXCustomForm::Create<TDefCustosDForm>());
    d->NewRecord();
    d->show();
    QApplication::processEvents();
    EXPECT_TRUE(d->grab().save(QStringLiteral("Custos-keeper.png")));
}

// TEST_P bodies run only when instantiated; GetParam() gets its backend here.
CATALOG_BACKENDS(Custos);

} // namespace
