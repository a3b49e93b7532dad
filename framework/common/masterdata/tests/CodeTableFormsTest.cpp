// The master-data code tables on the in-process server of a temporary
// account set: zero-filled codes, temporary and server keys, the business
// mode's id taken at once, the returned values, a save that fails whole on
// a duplicate code, and the payment terms' description and day texts.

#include "framework/common/masterdata/CodeTableForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/masterdata/PayTermRules.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

// Drives the real dialogs end to end: SQL through Db() seeds the tables, Shown() opens a form that
// loads them, NewRow and field writes change its dataset, and SaveAndClose sends the changes. The
// outcome is then read on both sides, from the table through Stored() and from the form's
// ResultValue. Seeding has to come before Shown(), because a form reads its rows when it is shown.
// The two plain TESTs need no server and check pure functions. PrintTo stands in the global
// namespace, where QString lives, so that gtest finds it and prints failing texts readably.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class CodeTables : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        // Granted before StartFramework, so the right is in place when the framework starts.
        env->GrantRight(1810); // the code tables write with a level on customers or suppliers
        StartFramework();
    }
    // The same account set that the forms work on, so a test can seed rows behind a form and check
    // what a save really stored.
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    QString Stored(const QString& sql) { return Db().Value(sql).ToString(); }
    // The form has no parent, so the unique_ptr is its sole owner. Rows inserted after this call
    // are not in cdsData until the form is shown again.
    template <class Form>
    std::unique_ptr<Form> Shown()
    {
        std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
        form->show();
        return form;
    }
};

// Reads as text so that leading zeros count: "01" and "1" must not compare equal.
QString Text(platform::ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsString();
}

} // namespace

TEST(CodeTableCodes, ZeroFilledToTheWidthAndNeverCut)
{
    // The first argument is the number of rows already there, not the code wanted: 0 rows give 1,
    // padded to "01". The width is a minimum, so 120 rows give "121" even at width 2.
    EXPECT_EQ(TCodeTableForm::ZeroFilledCode(0, 2), QStringLiteral("01"));
    EXPECT_EQ(TCodeTableForm::ZeroFilledCode(9, 2), QStringLiteral("10"));
    EXPECT_EQ(TCodeTableForm::ZeroFilledCode(120, 2), QStringLiteral("121"));
    EXPECT_EQ(TCodeTableForm::ZeroFilledCode(3, 4), QStringLiteral("0004"));
}

TEST_P(CodeTables, NewRowsTakeTheNextCodeAndTheirDefaults)
{
    // Nine rows, "01" to "09", so that the next code is the first to fill both digits without
    // padding.
    for (int i = 1; i <= 9; ++i)
        Db().Execute(QStringLiteral("INSERT INTO T0100005 (EKindCode, EKindDesc) VALUES (?, ?)"),
                     {Variant(QString::number(i).rightJustified(2, u'0')), Variant(QStringLiteral("类型%1").arg(i))});
    // The keys 101 to 103 lie far from the codes 0001 to 0003, which shows that neither the next
    // code nor the temporary key is derived from an existing key.
    for (int i = 1; i <= 3; ++i)
        Db().Execute(QStringLiteral("INSERT INTO T0100048 (Project, ProjCode, ProjTitle) VALUES (?, ?, ?)"),
                     {Variant(100 + i), Variant(QStringLiteral("000%1").arg(i)), Variant(QStringLiteral("项目%1").arg(i))});
    auto kinds = Shown<TDefEnterpriseKindForm>();
    ASSERT_EQ(kinds->cdsData->RecordCount(), 9);
    kinds->NewRow();
    EXPECT_EQ(Text(*kinds->cdsData, "EKindCode"), QStringLiteral("10"));
    EXPECT_FALSE(kinds->cdsData->FieldByName(QStringLiteral("EKindCa")).AsBoolean());
    EXPECT_EQ(kinds->cdsData->State(), platform::dsEdit);   // posted and put back into edit

    auto projects = Shown<TDefProjectForm>();
    projects->NewRow();
    EXPECT_EQ(Text(*projects->cdsData, "ProjCode"), QStringLiteral("0004"));
    // Temporary keys are negative and follow the row count: three rows loaded, so the new one gets
    // -(3 + 1) = -4.
    EXPECT_EQ(projects->cdsData->FieldByName(QStringLiteral("Project")).AsInteger(), -4);

    auto areas = Shown<TDefSalSAForm>();
    areas->NewRow();
    EXPECT_EQ(Text(*areas->cdsData, "SACode"), QStringLiteral("01"));
    EXPECT_TRUE(areas->cdsData->FieldByName(QStringLiteral("Status")).AsBoolean());
}

TEST_P(CodeTables, TemporaryKeysBecomeConsecutiveServerIdsInOneSave)
{
    // Key 7 is the highest one stored, so the server has to continue with 8 although the table
    // holds a single row.
    Db().Execute(QStringLiteral("INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (7, '老客户')"));
    auto groups = Shown<TDefCustGroupForm>();
    groups->NewRow();
    EXPECT_EQ(groups->cdsData->FieldByName(QStringLiteral("CustGroupID")).AsInteger(), -2);
    groups->cdsData->FieldByName(QStringLiteral("CustGroupName")).SetAsString(QStringLiteral("批发"));
    groups->NewRow();
    // The unsaved row counts too: two rows are present now, hence -3, and the temporary keys stay
    // distinct within one save.
    EXPECT_EQ(groups->cdsData->FieldByName(QStringLiteral("CustGroupID")).AsInteger(), -3);
    groups->cdsData->FieldByName(QStringLiteral("CustGroupName")).SetAsString(QStringLiteral("零售"));
    groups->SaveAndClose();
    EXPECT_EQ(groups->result(), QDialog::Accepted);
    // Ids are given in the order the rows were added: -2 becomes 8 and -3 becomes 9.
    EXPECT_EQ(Stored(QStringLiteral("SELECT CustGroupID FROM T0108011 WHERE CustGroupName = '批发'")), QStringLiteral("8"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT CustGroupID FROM T0108011 WHERE CustGroupName = '零售'")), QStringLiteral("9"));
    // After the save the dataset holds the server's key in place of the temporary one, and the
    // caller receives that same key.
    EXPECT_EQ(groups->ResultValue.ToInt(), groups->cdsData->FieldByName(QStringLiteral("CustGroupID")).AsInteger());
    EXPECT_GT(groups->ResultValue.ToInt(), 0);
}

TEST_P(CodeTables, TheBusinessModeTakesItsIdAtOnceAndCancelKeepsItTaken)
{
    auto modes = Shown<TDefDealInCaseForm>();
    EXPECT_EQ(modes->cdsData->CommandText(), QStringLiteral("WHERE (PropType = 'DealInCase')  ORDER BY SortNo, PropValue"));
    // The number of modes present at the start is not fixed here, so the expectations below are
    // relative to it: with 4 rows the new code would be "05" and SortNo 5.
    const int rows = modes->cdsData->RecordCount();
    modes->NewRow();
    const int first = modes->cdsData->FieldByName(QStringLiteral("PropID")).AsInteger();
    // Positive already before any save, unlike the negative temporary keys of the other tables.
    EXPECT_GT(first, 0);
    EXPECT_EQ(Text(*modes->cdsData, "PropValue"), TCodeTableForm::ZeroFilledCode(rows, 2));
    EXPECT_EQ(Text(*modes->cdsData, "PropType"), QStringLiteral("DealInCase"));
    EXPECT_EQ(modes->cdsData->FieldByName(QStringLiteral("SortNo")).AsInteger(), rows + 1);
    modes->reject();
    modes->hide();
    modes->show();   // the next showing reloads; the unsaved row is gone
    EXPECT_EQ(modes->cdsData->RecordCount(), rows);
    modes->NewRow();
    // The cancelled row used up its id, so the next row gets the following one. The code, in
    // contrast, comes from the row count and is used again.
    EXPECT_EQ(modes->cdsData->FieldByName(QStringLiteral("PropID")).AsInteger(), first + 1);
    modes->cdsData->FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("贸易"));
    modes->SaveAndClose();
    // This dialog returns the code text, not PropID.
    EXPECT_EQ(modes->ResultValue.ToString(), TCodeTableForm::ZeroFilledCode(rows, 2));
    EXPECT_EQ(Stored(QStringLiteral("SELECT Remark FROM T0100006 WHERE PropID = %1").arg(first + 1)), QStringLiteral("贸易"));
}

TEST_P(CodeTables, SavingAnEmptyTableCancelsAndThePaymentMethodReturnsItsLastRow)
{
    auto terms = Shown<TDefBizTermForm>();
    ASSERT_TRUE(terms->cdsData->IsEmpty());
    terms->SaveAndClose();
    // With no row to return, the save ends as a cancel and leaves ResultValue null, so a caller
    // must look at the result before using the value.
    EXPECT_EQ(terms->result(), mrCancel);
    EXPECT_TRUE(terms->ResultValue.IsNull());

    Db().Execute(QStringLiteral("INSERT INTO T0100044 (PayMethod, PayCase, PayMthDesc) VALUES (1, 1, '现金'), (2, 2, '支票')"));
    auto methods = Shown<TDefPayMethodForm>();
    methods->NewRow();
    methods->cdsData->FieldByName(QStringLiteral("PayMthDesc")).SetAsString(QStringLiteral("信用卡"));
    methods->cdsData->FieldByName(QStringLiteral("PayCase")).SetAsInteger(4);
    // The value returned must be that of the row added last, so the cursor is moved away from it
    // before saving.
    methods->cdsData->First();   // another row current
    methods->SaveAndClose();
    EXPECT_EQ(methods->result(), QDialog::Accepted);
    EXPECT_EQ(methods->ResultValue.ToString(), Stored(QStringLiteral("SELECT PayMethod FROM T0100044 WHERE PayMthDesc = '信用卡'")));
    // Keys 1 and 2 are taken, so the new method is stored as 3.
    EXPECT_EQ(methods->ResultValue.ToInt(), 3);
    // No deleting at all in the payment method dialog.
    EXPECT_FALSE(methods->btnDelete->isVisibleTo(methods.get()));
    methods->cdsData->First();
    // The dataset itself refuses, so deleting is blocked even where the hidden button is bypassed,
    // and all three rows remain.
    EXPECT_ANY_THROW(methods->cdsData->Delete());
    EXPECT_EQ(methods->cdsData->RecordCount(), 3);
}

TEST_P(CodeTables, ADuplicateCodeFailsTheWholeSave)
{
    Db().Execute(QStringLiteral("INSERT INTO T0100048 (Project, ProjCode, ProjTitle) VALUES (10000, '0001', '一期')"));
    // Both passes must start from the single project 10000. The first ends with a successful save
    // and then removes its rows, so that the second finds the same state.
    for (bool design : {false, true}) {
        // Read anew in each pass, since the successful save at the end of the first may change it.
        // A failed save must leave it as it was.
        const QString entity = Stored(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'Project'"));
        // Set before the form is created and used, as it decides which error text a failed save
        // reports.
        QXDllExport::SysValues.DesignModule = design;
        auto projects = Shown<TDefProjectForm>();
        projects->NewRow();
        projects->cdsData->FieldByName(QStringLiteral("ProjTitle")).SetAsString(QStringLiteral("二期"));
        projects->NewRow();
        // The first new row keeps its proposed code 0002; only this second one clashes with the
        // stored 0001.
        projects->cdsData->FieldByName(QStringLiteral("ProjCode")).SetAsString(QStringLiteral("0001"));
        QString message;
        try {
            projects->SaveAndClose();
        } catch (const platform::Error& e) {
            message = e.Message();
        }
        // With DesignModule set, some other, non-empty text is reported in place of the general
        // one about data in use or changed.
        if (design) {
            EXPECT_FALSE(message.isEmpty());
            EXPECT_NE(message, QStringLiteral("数据已被使用，或其他用户已修改数据。"));
        } else {
            EXPECT_EQ(message, QStringLiteral("数据已被使用，或其他用户已修改数据。"));
        }
        // The valid row 0002 must not be stored either: one bad row undoes the whole save.
        EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0100048")), QStringLiteral("1")) << design;
        EXPECT_EQ(Stored(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'Project'")), entity) << design;
        EXPECT_GT(projects->cdsData->ChangeCount(), 0);   // the changes stay for another try
        EXPECT_TRUE(projects->isVisible());
        // The rows keep their temporary keys, so a mended save numbers them again.
        ASSERT_TRUE(projects->cdsData->Locate(QStringLiteral("ProjCode"), Variant(QStringLiteral("0002"))));
        EXPECT_EQ(projects->cdsData->FieldByName(QStringLiteral("Project")).AsInteger(), -2);
        if (!design) {
            // Key -3 is the clashing row. Giving it the free code 0003 is all that is needed for
            // the same form to save.
            ASSERT_TRUE(projects->cdsData->Locate(QStringLiteral("Project"), Variant(-3)));
            projects->cdsData->Edit();
            projects->cdsData->FieldByName(QStringLiteral("ProjCode")).SetAsString(QStringLiteral("0003"));
            projects->SaveAndClose();
            // The ids follow directly on 10000, so the failed attempt used none up.
            EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0100048 WHERE Project IN (10001, 10002)")),
                      QStringLiteral("2"));
            Db().Execute(QStringLiteral("DELETE FROM T0100048 WHERE Project <> 10000"));
        }
    }
    // SysValues outlives the forms and this test, so the flag is put back for the tests that
    // follow.
    QXDllExport::SysValues.DesignModule = false;
}

TEST(PayTermTexts, TheDescriptionFollowsTheRuleLimitsAndDiscount)
{
    // Rule 1 ignores days and discount altogether. From rule 3 to 6 a due day of 0 gives a general
    // text without the discount, and a percentage of 0 drops only the discount part. Day 31 reads
    // as the month's end under rules 4 and 6, which name a day of the month, but stays a plain
    // count under rule 3.
    struct Case {
        int rule, due, disc;
        double percent;
        const char* text;
    } const cases[] = {
        {1, 30, 10, 2, "货到付款"},
        {2, 0, 0, 0, "预缴"},
        {3, 0, 0, 0, "于某日内付款"},
        {3, 30, 10, 0, "30天到期"},
        {3, 30, 10, 2.5, "30天到期；10天内减2.5%"},
        {4, 0, 0, 2, "于当月某日前付款"},
        {4, 31, 10, 2, "当月月底前付清；10号前减2%"},
        {4, 15, 31, 1, "当月15号前付清；当月月底前减1%"},
        {4, 15, 10, 0, "当月15号前付清"},
        {5, 0, 0, 0, "于当月结后某日内付款"},
        {5, 20, 5, 0.75, "月结后20天内付清；5天内减0.75%"},
        {5, 20, 5, 0, "月结后20天内付清"},
        {6, 0, 0, 0, "于下月某日前付款"},
        {6, 31, 31, 3, "下月月底前付清；下月月底前减3%"},
        {6, 10, 5, 3, "下月10号前付清；5号前减3%"},
        {7, 10, 5, 3, "未知"},
    };
    // The streamed values name the failing row of the table, as the loop itself would not.
    for (const Case& c : cases)
        EXPECT_EQ(PayTermRules::BuildTermDesc(c.rule, c.due, c.disc, c.percent), QString::fromUtf8(c.text))
            << c.rule << ' ' << c.due << ' ' << c.disc << ' ' << c.percent;
    EXPECT_EQ(PayTermRules::DayText(4, 31), QStringLiteral("月底"));
    EXPECT_EQ(PayTermRules::DayText(6, 31), QStringLiteral("月底"));
    EXPECT_EQ(PayTermRules::DayText(6, 5), QStringLiteral("5号"));
    EXPECT_EQ(PayTermRules::DayText(3, 31), QStringLiteral("31天"));
    EXPECT_EQ(PayTermRules::DayText(0, 31), QStringLiteral("31天"));   // an empty rule counts as 1
}

TEST_P(CodeTables, PaymentTermEditsRebuildTheDescriptionAndShowDays)
{
    auto terms = Shown<TDefPayTermForm>();
    terms->NewRow();
    platform::ClientDataSet& ds = *terms->cdsData;
    EXPECT_EQ(Text(ds, "TermDesc"), QStringLiteral("货到付款"));
    // Each write rebuilds the description, so no call in between is needed. After the four writes
    // the inputs equal the case {4, 31, 10, 2} of the table above.
    ds.FieldByName(QStringLiteral("PayTermCase")).SetAsInteger(4);
    ds.FieldByName(QStringLiteral("DueDays")).SetAsInteger(31);
    ds.FieldByName(QStringLiteral("DiscDays")).SetAsInteger(10);
    ds.FieldByName(QStringLiteral("DiscPrcnt")).SetAsFloat(2);
    EXPECT_EQ(Text(ds, "TermDesc"), QStringLiteral("当月月底前付清；10号前减2%"));
    // Only the display changes with the rule; the field still holds 31, as the switch to rule 3
    // below shows.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DueDays")).DisplayText(), QStringLiteral("月底"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DiscDays")).DisplayText(), QStringLiteral("10号"));
    ds.FieldByName(QStringLiteral("DiscPrcnt")).Clear();   // an emptied number is stored as 0
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DiscPrcnt")).AsFloat(), 0);
    EXPECT_EQ(Text(ds, "TermDesc"), QStringLiteral("当月月底前付清"));
    ds.FieldByName(QStringLiteral("PayTermCase")).SetAsInteger(3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DueDays")).DisplayText(), QStringLiteral("31天"));
    terms->SaveAndClose();
    // The description is stored with the row. DiscDays is still 10, but the cleared percentage
    // keeps the discount out of the text.
    EXPECT_EQ(Stored(QStringLiteral("SELECT TermDesc FROM T0100043")), QStringLiteral("31天到期"));
}

// Runs every TEST_P of the fixture once per backend and puts the backend's name into the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, CodeTables, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
