// The property value editor against the in-process server: categories and
// fee flags, the value check, empty rows dropped, new keys above the
// largest stored one, and a key taken by another session meanwhile, which
// fails the whole save and leaves the rows for another OK.

#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/common/masterdata/DefPropValueMForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QComboBox>
#include <algorithm>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

using platform::Variant;

namespace {

// Records dialogs as "kind text" and answers 1. An empty list after a save shows that rows were
// dropped without asking the user.
struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return 1;
    }
};

// Another session saves a value with the first key this save takes.
class RacedForm : public TDefPropValueMForm {
public:
    // Runs at most once, between the numbering of the new rows and the end of the save. It stays
    // empty in tests that need no competing session.
    std::function<void()> race;

protected:
    void RowsNumbered() override
    {
        // The exchange empties the member before the call, so a second Save() on the same form
        // meets no competitor and can succeed.
        if (race)
            std::exchange(race, nullptr)();
    }
};

class PropValues : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        // Nothing below runs if the plug-in did not start, and the rights and rows are then not
        // set up.
        if (!StartPlugin())
            return;
        // The values are written under the set-up's type (1006) or the
        // item master's (1110).
        env->GrantRight(1006);
        StartFramework();
        // Key 40 belongs to type 0, category 1, and key 41 to type 1, category 0. The largest key
        // is thus held by a type that a type 0 editor does not list. New keys must still start at
        // 42, so numbering has to look at the whole table.
        Db().Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) "
                                    "VALUES (40, 0, 1, 0, 'R', '红'), (41, 1, 0, 0, 'L', '大')"));
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // Builds the one-row packet of category names, hands over the settings and shows the form. The
    // name fields differ by type: DefProp0 to DefProp2 for type 0, PartProp1 to PartProp3 for type
    // 1. A second call destroys the form of the first, so a reference returned earlier must not be
    // used after it.
    TDefPropValueMForm& Open(int propType, const QString& fees = QString())
    {
        // The object is a RacedForm even though the member has the base type. The cast in the key
        // race test depends on this.
        form.reset(TQXCustomForm::Create<RacedForm>());
        platform::ClientDataSet names;
        for (int i = 0; i < 3; ++i)
            names.AddField(propType == 1 ? QStringLiteral("PartProp") + QString::number(i + 1)
                                         : QStringLiteral("DefProp") + QString::number(i),
                           platform::FieldType::WideString, 20);
        names.CreateDataSet();
        names.AppendRecord({Variant(QStringLiteral("颜色")), Variant(QStringLiteral("尺寸")), Variant(QStringLiteral("材质"))});
        // The properties are set before show(), so the form has its type, names and flags by the
        // time it appears.
        form->PropType = propType;
        form->PropCount = 3;
        form->PropNames = names.Data();
        form->FeeFlags = fees;
        form->show();
        return *form;
    }
    // Adds a row in the current category. With both arguments null the row stays as AppendValue()
    // made it, which is the empty row that a save drops. With one null, that field is set to Null
    // and the row is posted.
    void AddValue(const char* code, const char* value)
    {
        form->AppendValue();
        if (!code && !value)
            return;
        platform::ClientDataSet& ds = *form->cdsData;
        ds.Edit();
        ds.FieldByName(QStringLiteral("PropCode")).SetValue(code ? Variant(QString::fromUtf8(code)) : Variant::Null());
        ds.FieldByName(QStringLiteral("PropValue")).SetValue(value ? Variant(QString::fromUtf8(value)) : Variant::Null());
        ds.Post();
    }
    // Lists the table in key order with single-value queries: each turn takes the smallest key
    // above the last one, so from 0 it finds 40, then 41. This needs positive, distinct keys.
    // PropCode is left out, so a changed code does not show in the comparison.
    QStringList Stored()
    {
        QStringList rows;
        tallytest::AccountSetDb& db = Db();
        const int n = db.Value(QStringLiteral("SELECT COUNT(*) FROM T0101020")).ToInt();
        int key = 0;
        for (int i = 0; i < n; ++i) {
            key = db.Value(QStringLiteral("SELECT MIN(PropIndex) FROM T0101020 WHERE PropIndex > ?"), {Variant(key)}).ToInt();
            QStringList row{QString::number(key)};
            for (const char* column : {"PropType", "PropID", "PartID", "PropValue"})
                row << db.Value(QStringLiteral("SELECT ") + QString::fromLatin1(column) +
                                    QStringLiteral(" FROM T0101020 WHERE PropIndex = ?"),
                                {Variant(key)})
                           .ToString();
            rows << row.join(u' ');
        }
        return rows;
    }

    std::unique_ptr<TDefPropValueMForm> form;
};

TEST_P(PropValues, CategoriesAndFeeFlags)
{
    // The flags hold one character per category, counted from 0, so "010" turns the fee on for
    // category 1 alone.
    TDefPropValueMForm& f = Open(0, QStringLiteral("010"));
    ASSERT_EQ(f.edProp->count(), 3);
    EXPECT_EQ(f.edProp->itemText(1), QStringLiteral("尺寸"));
    // Category 0 is chosen at the start and lists nothing, because the single type 0 value belongs
    // to category 1.
    EXPECT_EQ(f.Category(), 0);
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_FALSE(f.colAddPrice->Visible());
    f.ChooseCategory(1);
    EXPECT_EQ(f.cdsData->RecordCount(), 1);   // the stored value of category 1
    EXPECT_EQ(f.edCalprice->currentData().toString(), QStringLiteral("1"));
    EXPECT_TRUE(f.colAddPrice->Visible());
    f.ChooseCategory(2);
    // Choosing the second entry rewrites the character of the current category: "010" becomes
    // "011" for category 2. The price column follows at once.
    f.edCalprice->setCurrentIndex(1);
    EXPECT_EQ(f.FeeFlags, QStringLiteral("011"));
    EXPECT_TRUE(f.colAddPrice->Visible());

    // This replaces the first form, so f is no longer valid from here on. For type 1 the fee
    // choice is hidden, and changing it in code must not bring up the price column.
    TDefPropValueMForm& items = Open(1);
    EXPECT_EQ(items.edProp->itemText(0), QStringLiteral("颜色"));
    EXPECT_FALSE(items.edCalprice->isVisibleTo(&items));
    EXPECT_EQ(items.cdsData->RecordCount(), 1);
    items.edCalprice->setCurrentIndex(1);
    EXPECT_FALSE(items.colAddPrice->Visible());
}

TEST_P(PropValues, SaveDropsEmptyRowsAndNumbersAfterTheLargest)
{
    Messages messages;
    TDefPropValueMForm& f = Open(0);
    AddValue("B", "蓝");
    AddValue(nullptr, nullptr);   // left empty: dropped at OK
    // New rows carry provisional keys that run downward from 0. 蓝 has 0, so -1 is the empty row
    // added after it.
    ASSERT_TRUE(f.cdsData->Locate(QStringLiteral("PropIndex"), Variant(-1)));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("PartID")).AsInteger(), -1);   // not saved yet
    f.ChooseCategory(2);
    AddValue("W", "木");
    // A value is required once the row is posted by the user.
    f.cdsData->Edit();
    f.cdsData->FieldByName(QStringLiteral("PropValue")).SetValue(Variant::Null());
    f.cdsData->FieldByName(QStringLiteral("PropCode")).SetValue(Variant(QStringLiteral("W2")));
    EXPECT_THROW(f.cdsData->Post(), platform::Error);
    f.cdsData->FieldByName(QStringLiteral("PropValue")).SetValue(Variant(QStringLiteral("木")));
    f.cdsData->Post();

    f.btnOk->click();
    EXPECT_EQ(f.result(), mrOk);
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.seen.join(u'|').toStdString();
    // The largest stored key is 41, so 蓝 gets 42 and 木 gets 43; the dropped row uses up no number.
    // PartID, -1 while the row was new, is stored as 0.
    EXPECT_EQ(Stored(), (QStringList{"40 0 1 0 红", "41 1 0 0 大", "42 0 0 0 蓝", "43 0 2 0 木"}));
}

TEST_P(PropValues, KeyTakenMeanwhileFailsTheWholeSave)
{
    if (GetParam() == platform::sql::Backend::SQLite)
        GTEST_SKIP() << "SQLite serializes the saves: the saving transaction holds the file's write lock";
    Messages messages;
    TDefPropValueMForm& f = Open(0);
    AddValue("B", "蓝");
    f.ChooseCategory(1);
    AddValue("G", "绿");
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("PropIndex")).AsInteger(), -1);   // the new row, not the stored one
    // The competitor takes 42, the number that 蓝 has just been given, since 41 is the largest key
    // stored before the save.
    static_cast<RacedForm&>(f).race = [this] {
        Db().Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropValue) "
                                    "VALUES (42, 0, 3, 0, '他')"));
    };
    // Save() reports the failure through the error handler and returns false instead of throwing.
    // The handler writes to the local list by reference, so the previous one is put back as soon
    // as the save is over.
    QStringList errors;
    const platform::ui::ErrorHandler previous =
        platform::ui::SetErrorHandler([&](QWidget*, const QString& message) { errors << message; });
    EXPECT_FALSE(f.Save());
    platform::ui::SetErrorHandler(previous);
    EXPECT_EQ(errors.size(), 1);
    // 绿 would have had the free key 43, yet it is not stored either: one collision undoes the
    // whole save.
    EXPECT_EQ(Stored(), (QStringList{"40 0 1 0 红", "41 1 0 0 大", "42 0 3 0 他"}));
    // The filter shows the current category only. Without it the three rows of type 0 are visible
    // together: 蓝 with key 0, 绿 with -1 and the stored 40. Key 41 is of type 1 and was not loaded.
    f.cdsData->SetFiltered(false);
    QList<int> keys;
    for (f.cdsData->First(); !f.cdsData->Eof(); f.cdsData->Next())
        keys << f.cdsData->FieldByName(QStringLiteral("PropIndex")).AsInteger();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QList<int>{-1, 0, 40}));   // provisional again
    f.cdsData->SetFiltered(true);

    // The second save numbers the rows afresh. The largest key is now the competitor's 42, so they
    // become 43 and 44.
    EXPECT_TRUE(f.Save());
    EXPECT_EQ(Stored(), (QStringList{"40 0 1 0 红", "41 1 0 0 大", "42 0 3 0 他", "43 0 0 0 蓝", "44 0 1 0 绿"}));
}

TEST_P(PropValues, OkWithoutCategoryWarns)
{
    Messages messages;
    form.reset(TQXCustomForm::Create<TDefPropValueMForm>());
    // With no categories there is none to choose. OK must then warn and leave the form open
    // instead of saving.
    form->PropCount = 0;
    form->show();
    form->btnOk->click();
    EXPECT_EQ(messages.seen, (QStringList{"warning 必须指定自定义属性类别。"}));
    EXPECT_TRUE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Backends, PropValues, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
