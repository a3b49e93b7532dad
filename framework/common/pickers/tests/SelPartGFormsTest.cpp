// The item-set pickers over the session tables of a partner's items, the
// item property entry and the layout name dialog, on the in-process server
// of a temporary account set.

#include "framework/common/doctools/EnterPartPropForm.h"
#include "framework/common/pickers/SelPartGForm.h"
#include "framework/common/doctools/ShowItNameForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    // The kind and the text are joined by one blank, so a test compares a whole entry such as
    // "warning 需要输入显示名称". Accepting at once lets the calling form go on.
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return QDialog::Accepted;
    }
};

// Reads one column from top to bottom by moving the dataset's own cursor, then puts the cursor
// back, since the tests go on to use the current row. A null becomes "<null>" so that it can't
// pass for an empty string.
QStringList Values(platform::ClientDataSet& ds, const QString& field)
{
    QStringList out;
    const int at = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next())
        out << (ds.FieldByName(field).IsNull() ? QStringLiteral("<null>") : ds.FieldByName(field).AsString());
    // Record numbers start at 1; with no current record, as in an empty set, there is no row to go
    // back to.
    if (at > 0)
        ds.SetRecNo(at);
    return out;
}

// The codes deliberately run against the IDs: P01 is part 12 and P02 is part 11, so a list sorted
// by code reads 12, 11, 13 and can't be confused with ID order. P03 has no category, and P02 has a
// quote in its description for the search test.
void AddItems(tallytest::AccountSetDb& db)
{
    db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, MCCode, MCName, LevelCode) VALUES (1, 'M1', '五金', '1.')"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, Marque, MCID) VALUES "
                              "(11, 'P02', '螺栓 O''K', 'M8', 1), (12, 'P01', '螺母', 'M8', 1), "
                              "(13, 'P03', '垫圈', NULL, NULL), (14, 'P04', '扳手', NULL, 1)"));
}

// What the trade documents do before showing the pickers.
void PrepareSets()
{
    // Goes through QXDllExport, not through the database object that AddItems uses, because
    // temporary tables belong to the session that made them. Parts 11 to 13 are the customer's and
    // part 14 is the supplier's alone, so a picker reading the wrong table shows at once.
    QXDllExport::ExecuteBatch(QStringLiteral("CREATE TABLE #TCustMarque (CustomerID int, PartID int)\n"
                                "INSERT INTO #TCustMarque (CustomerID, PartID) VALUES (7, 11), (7, 12), (7, 13)\n"
                                "CREATE TABLE #TSuppMarque (SupplierID int, PartID int)\n"
                                "INSERT INTO #TSuppMarque (SupplierID, PartID) VALUES (8, 14)"));
}

// Sets the account set's property count and check classes for a test.
class PropertyDefinitions {
public:
    // Overwrites the settings in place, so it must exist before the form that reads them is
    // created. Name each property once in checkClasses: old values go back in list order, and a
    // second entry for the same property would restore the first one's override.
    PropertyDefinitions(int count, const QList<std::pair<int, int>>& checkClasses = {})
        : m_info(*QXDllExport::SysInitInfoData), m_custom(*QXDllExport::PartCustomData)
    {
        m_count = m_info.FieldByName(QStringLiteral("PartPropCount")).Value();
        m_info.Edit();
        m_info.FieldByName(QStringLiteral("PartPropCount")).SetAsInteger(count);
        m_info.Post();
        for (const auto& [property, checkClass] : checkClasses) {
            const QString field = QStringLiteral("CheckID") + QString::number(property);
            // The old value is taken before the edit. For the pair {1, 20} this saves CheckID1,
            // which then becomes "20".
            m_classes.append({field, m_custom.FieldByName(field).Value()});
            m_custom.Edit();
            m_custom.FieldByName(field).SetAsString(QString::number(checkClass));
            m_custom.Post();
        }
    }
    // Runs also when a test leaves early, so the changed count and check classes don't stay behind
    // in the shared data.
    ~PropertyDefinitions()
    {
        m_info.Edit();
        m_info.FieldByName(QStringLiteral("PartPropCount")).SetValue(m_count);
        m_info.Post();
        for (const auto& [field, value] : m_classes) {
            m_custom.Edit();
            m_custom.FieldByName(field).SetValue(value);
            m_custom.Post();
        }
    }

private:
    // References to shared datasets, not copies. The tests declare this object after the fixture
    // and the plugin, so it is destroyed before them and restores while both still exist.
    platform::ClientDataSet& m_info;
    platform::ClientDataSet& m_custom;
    Variant m_count;
    QList<std::pair<QString, Variant>> m_classes;
};

// Turns a refusal into text that can be compared; an empty result means nothing was thrown.
// Exceptions other than platform::Error pass through and fail the test.
QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::Error& e) {
        return e.Message();
    }
    return {};
}

} // namespace

class SelPartGOnServer : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(SelPartGOnServer, RowsAreMarkedByClicksAndAllAtOnce)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    AddItems(env.server.Set(QStringLiteral("demo")));
    PrepareSets();
    Messages messages;
    std::unique_ptr<TSelCustPartGForm> picker(TQXCustomForm::Create<TSelCustPartGForm>());
    platform::ClientDataSet& ds = *picker->cdsData;
    picker->show();
    // With no search text the condition is the always true 1=1, so the session table alone limits
    // the rows: P04 is not among them.
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000   WHERE 1=1 ORDER BY PartCode"));
    EXPECT_EQ(Values(ds, QStringLiteral("PartCode")), (QStringList{"P01", "P02", "P03"}));
    // unmarked at first, and shown so
    EXPECT_TRUE(picker->MarkedPartIDs().isEmpty());
    EXPECT_EQ(picker->tvData->Model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // P03 has no category but must still be listed, with a null name.
    EXPECT_EQ(Values(ds, QStringLiteral("MCName")), (QStringList{"五金", "五金", "<null>"}));
    // the form narrows to its columns, never below 400
    EXPECT_LT(picker->width(), 660);
    EXPECT_GE(picker->width(), 400);

    // a click marks a row, a second click unmarks it
    ds.SetRecNo(2);
    picker->ToggleRow();
    EXPECT_EQ(picker->MarkedPartIDs(), QList<int>{11});
    const QModelIndex check = picker->tvData->Model()->index(1, 0);
    EXPECT_EQ(check.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // an empty mark counts as unmarked
    ds.Edit();
    // A null mark is a third state besides true and false. Toggling must take it as unmarked and
    // mark the row; the next toggle then writes false, not null.
    ds.FieldByName(QStringLiteral("SelTag")).Clear();
    ds.Post();
    picker->ToggleRow();
    EXPECT_EQ(picker->MarkedPartIDs(), QList<int>{11});
    picker->ToggleRow();
    EXPECT_TRUE(picker->MarkedPartIDs().isEmpty());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SelTag")).AsBoolean(), false);
    // a click on the grid toggles the row under it
    const QRect cell = picker->tvData->visualRect(picker->tvData->Model()->index(2, 1));
    emit picker->tvData->clicked(picker->tvData->indexAt(cell.center()));
    EXPECT_EQ(picker->MarkedPartIDs(), QList<int>{13});
    // a double-click with the check column shown does not close
    emit picker->tvData->doubleClicked(picker->tvData->indexAt(cell.center()));
    EXPECT_TRUE(picker->isVisible());

    // all at once, back on the row that was current
    ds.SetRecNo(2);
    picker->btnSelAll->click();
    EXPECT_EQ(picker->MarkedPartIDs(), (QList<int>{12, 11, 13}));
    EXPECT_EQ(ds.RecNo(), 2);
    picker->btnUnSelAll->click();
    EXPECT_TRUE(picker->MarkedPartIDs().isEmpty());
    picker->btnSelAll->click();
    // With rows marked, Choose closes the form, and the marks can still be read afterwards by the
    // caller.
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_EQ(picker->MarkedPartIDs(), (QList<int>{12, 11, 13}));

    // the next showing reloads with no marks; a quote in the search breaks nothing
    picker->show();
    EXPECT_TRUE(picker->MarkedPartIDs().isEmpty());
    picker->edValue->setText(QStringLiteral("O'K"));
    picker->ApplySearch();
    // Each quote is doubled inside the literals. Code and search key match from the start, the
    // description anywhere, the category only as a whole; P02 is found here through its
    // description "螺栓 O'K".
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000   WHERE (PartCode LIKE 'O''K%' OR SWWData LIKE 'O''K%' OR "
                                               "SearchKey LIKE 'O''K%' OR PartDesc LIKE '%O''K%' OR EANCode = 'O''K' "
                                               "OR MCCode = 'O''K' OR MCName = 'O''K')  ORDER BY PartCode"));
    EXPECT_EQ(Values(ds, QStringLiteral("PartCode")), QStringList{"P02"});
    // Matches the whole category name, so P03, which has no category, drops out.
    picker->edValue->setText(QStringLiteral("五金"));
    picker->ApplySearch();
    EXPECT_EQ(Values(ds, QStringLiteral("PartCode")), (QStringList{"P01", "P02"}));

    // an empty list: the message, and the picker stays open
    picker->edValue->setText(QStringLiteral("无此货"));
    picker->ApplySearch();
    picker->Choose();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须选择客户存货型号。")});
    EXPECT_TRUE(picker->isVisible());

    // the supplier twin reads its own session table
    std::unique_ptr<TSelSuppPartGForm> supplier(TQXCustomForm::Create<TSelSuppPartGForm>());
    EXPECT_EQ(supplier->lbTitle->text(), QStringLiteral(" 供应商存货：型号"));
    supplier->show();
    EXPECT_EQ(Values(*supplier->cdsData, QStringLiteral("PartCode")), QStringList{"P04"});
    EXPECT_NE(supplier->cdsData->FindField(QStringLiteral("SupplierID")), nullptr);
    supplier->edValue->setText(QStringLiteral("无此货"));
    supplier->ApplySearch();
    supplier->Choose();
    // Looks at the last entry because the customer picker's warning is already in the list.
    EXPECT_EQ(messages.seen.last(), QStringLiteral("warning 必须选择供应商存货型号。"));
}

TEST_P(SelPartGOnServer, PropertyEntryTakesCodesNamesAndCheckItems)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    // Only the first row fits property 0 for all items. B belongs to part 11, G has another
    // PropType, and X'L is filed under property 2, so each of these differs from the first row in
    // one key column.
    db.Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) VALUES "
                              "(1, 0, 0, 0, 'R', '红色'), (2, 0, 0, 11, 'B', '蓝色'), (3, 1, 0, 0, 'G', '绿色'), "
                              "(4, 0, 2, 0, 'X''L', '加大')"));
    db.Execute(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName) VALUES (20, '020', '产地')"));
    db.Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES "
                              "(101, 20, 'C01', '上海'), (102, 20, 'C02', '天津')"));
    // Three properties, with property 1 bound to check class 20, whose items are C01 and C02. This
    // comes before the form is created, since its rows are there without a show.
    PropertyDefinitions properties(3, {{1, 20}});
    Messages messages;

    std::unique_ptr<TEnterPartPropForm> entry(TQXCustomForm::Create<TEnterPartPropForm>());
    platform::ClientDataSet& ds = *entry->cdsData;
    // Row IDs count from 1 but property numbers from 0: row 2 is property 1, described by DefProp1
    // and checked by CheckID1.
    EXPECT_EQ(Values(ds, QStringLiteral("ID")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Values(ds, QStringLiteral("Desc")),
              (QStringList{QXDllExport::PartCustomData->FieldByName(QStringLiteral("DefProp0")).AsString(),
                           QXDllExport::PartCustomData->FieldByName(QStringLiteral("DefProp1")).AsString(),
                           QXDllExport::PartCustomData->FieldByName(QStringLiteral("DefProp2")).AsString()}));
    EXPECT_EQ(ds.ChangeCount(), 0) << "the rows start as unchanged";
    // The field follows the current record, so the same reference serves every row below.
    platform::Field& value = ds.FieldByName(QStringLiteral("Value"));
    const QString name0 = ds.FieldByName(QStringLiteral("Desc")).AsString();

    // property 0 takes the free values common to all items, by code or name
    ds.First();
    struct Case {
        const char16_t* typed;
        const char16_t* value;   // null: refused
    } const free[] = {{u"R", u"红色"}, {u"红色", u"红色"}, {u"B", nullptr}, {u"G", nullptr}, {u"O'K", nullptr}};
    for (const Case& c : free) {
        const QString typed = QString::fromUtf16(c.typed);
        ds.Edit();
        // SetText looks the typed text up and stores the name found: "R" becomes "红色". Text
        // without a match throws, and the message repeats it after the property's description.
        const QString error = ErrorOf([&] { value.SetText(typed); });
        if (c.value) {
            EXPECT_EQ(error, QString()) << typed.toStdString();
            EXPECT_EQ(value.AsString(), QString::fromUtf16(c.value));
        } else {
            EXPECT_EQ(error, QStringLiteral("输入") + name0 + QStringLiteral("“") + typed + QStringLiteral("”无效。"));
        }
        // Drops the edit, so no case sees a value left by the one before.
        ds.Cancel();
    }
    ds.Edit();
    value.SetText(QStringLiteral("R"));
    ds.Post();
    // property 1 takes the items of its check class, by code or name
    ds.SetRecNo(2);
    ds.Edit();
    value.SetText(QStringLiteral("C02"));
    EXPECT_EQ(value.AsString(), QStringLiteral("天津"));
    value.SetText(QStringLiteral("上海"));
    EXPECT_EQ(value.AsString(), QStringLiteral("上海"));
    // "R" is valid for property 0 only. The refusal leaves "上海" in the field, which the list after
    // Confirm relies on.
    EXPECT_NE(ErrorOf([&] { value.SetText(QStringLiteral("R")); }), QString());
    ds.Post();
    // a quote in a code is found; an emptied value is Null
    ds.SetRecNo(3);
    ds.Edit();
    value.SetText(QStringLiteral("X'L"));
    EXPECT_EQ(value.AsString(), QStringLiteral("加大"));
    // Empty text is not looked up, so it clears the value instead of raising the error for an
    // invalid entry.
    value.SetText(QString());
    EXPECT_TRUE(value.IsNull());
    ds.Post();

    // no rows are added or deleted
    EXPECT_ANY_THROW(ds.Append());
    EXPECT_ANY_THROW(ds.Delete());
    EXPECT_EQ(ds.RecordCount(), 3);

    // "确认" posts the pending edit and closes; the customer picker takes the rows
    entry->show();
    ds.SetRecNo(3);
    ds.Edit();
    // Left unposted on purpose: "加大" can only appear in the rows below if Confirm posts it.
    value.SetText(QStringLiteral("X'L"));
    entry->Confirm();
    EXPECT_EQ(entry->result(), mrOk);
    EXPECT_EQ(Values(ds, QStringLiteral("Value")), (QStringList{"红色", "上海", "加大"}));
    std::unique_ptr<TSelCustPartGForm> picker(TQXCustomForm::Create<TSelCustPartGForm>());
    // Taken twice to show that the rows replace the earlier ones; appending would give six.
    picker->TakeProperties(ds);
    picker->TakeProperties(ds);
    EXPECT_EQ(Values(*picker->cdsProp, QStringLiteral("ID")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Values(*picker->cdsProp, QStringLiteral("Value")), (QStringList{"红色", "上海", "加大"}));
    EXPECT_TRUE(messages.seen.isEmpty());
}

TEST_P(SelPartGOnServer, PropertyEntryWithoutPropertiesStaysOpen)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    // A count of 0 gives the form no rows, and Confirm then warns and stays open, as the customer
    // picker does with an empty list.
    PropertyDefinitions properties(0);
    Messages messages;
    std::unique_ptr<TEnterPartPropForm> entry(TQXCustomForm::Create<TEnterPartPropForm>());
    EXPECT_TRUE(entry->cdsData->IsEmpty());
    entry->show();
    entry->Confirm();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须选择客户存货型号。")});
    EXPECT_TRUE(entry->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Backends, SelPartGOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The text becomes part of the test name, so it has to be unique for
                             // each backend and made of letters, digits and underscores.
                             return tallytest::BackendText(backendInfo.param);
                         });

TEST(ShowItNameForm, BlankNamesAreRefusedAndSurroundingBlanksKept)
{
    Messages messages;
    std::unique_ptr<TShowItNameForm> dialog(TQXCustomForm::Create<TShowItNameForm>());
    dialog->show();
    // Showing the dialog sets an empty string, not a null.
    EXPECT_EQ(dialog->ResultValue.ToString(), QString());
    EXPECT_FALSE(dialog->ResultValue.IsNull());
    // Nothing, plain spaces and the full-width space U+3000 all count as blank, and each gives one
    // warning.
    for (const char16_t* blank : {u"", u"   ", u"\u3000"}) {
        dialog->edShowName->setText(QString::fromUtf16(blank));
        dialog->Confirm();
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(messages.seen.size(), 3);
    EXPECT_EQ(messages.seen.value(0), QStringLiteral("warning 需要输入显示名称"));
    // Blanks matter only when deciding whether the name is empty; an accepted name is returned
    // exactly as typed, with its outer and inner blanks.
    dialog->edShowName->setText(QStringLiteral("  月末 布局 "));
    dialog->Confirm();
    EXPECT_EQ(dialog->result(), mrOk);
    EXPECT_EQ(dialog->ResultValue.ToString(), QStringLiteral("  月末 布局 "));
    // A second show clears the result, so an earlier name can't be taken for a new answer.
    dialog->show();
    EXPECT_EQ(dialog->ResultValue.ToString(), QString());
}
