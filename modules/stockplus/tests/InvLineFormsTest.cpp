// The receipt and issue details (W006) and the price entry (W007) with its
// filter dialog on both backends: the zero-amount filters, the cell entry,
// the save with P0001059, the refusals and their kept edits, the batch
// update and the save question, read-only access.

#include "modules/stockplus/EnterInvifForm.h"
#include "modules/stockplus/InvCollectDetailsBForm.h"
#include "modules/stockplus/InvEnterPriceMForm.h"
#include "modules/stockplus/tests/MovementFixture.h"

#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "platform/core/Errors.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using namespace stockplustest;

// Serves both line forms, which share PrepareModule, DateFrame and LoadData. The range is set
// before the load, and the caller owns the form.
template <class Form>
std::unique_ptr<Form> OpenLines()
{
    auto form = std::make_unique<Form>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->DateFrame->SetDates(QDate(2026, 12, 1), QDate(2026, 12, 31));
    form->LoadData(true);
    return form;
}

// Line reads the stored table while Locate works on the form's dataset, so a test can tell an edit
// still held in the form from one that was saved.
class InvLineForms : public MovementFixture {
protected:
    // Reads the given columns of one line from the database and joins them with a bar. An empty
    // value prints as "-", so an unpriced line reads "-|-|-"; numbers go through Decimal to get a
    // uniform text.
    QString Line(int id, const char* columns = "InPrice, InTotal, EnterID")
    {
        QStringList out;
        for (const QList<Variant>& r : Db().Rows(QStringLiteral("SELECT %1 FROM T0101059 WHERE InOutID = %2")
                                                     .arg(QLatin1String(columns))
                                                     .arg(id)))
            for (const Variant& v : r)
                out << (v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString());
        return out.join(u'|');
    }
    // Moves the cursor to the line and leaves it there, because Edit and the field assignments act
    // on the current row. On false the cursor stands at the end, so the callers assert the result
    // before editing.
    static bool Locate(platform::ClientDataSet& ds, int id)
    {
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(QStringLiteral("InOutID")).AsInteger() == id)
                return true;
        return false;
    }
};

TEST_P(InvLineForms, DetailsZeroAmountFilters)
{
    auto form = OpenLines<TInvCollectDetailsBForm>();
    // Reads the dataset anew on each call, so it shows the rows of the latest load.
    const auto ids = [&] { return Rows(*form->cdsData, {QStringLiteral("InOutID")}).join(u','); };
    EXPECT_EQ(ids(), QStringLiteral("1,2,3,4,5,6"));   // costing order
    form->ck1->setChecked(true);
    form->LoadData(true);
    EXPECT_EQ(ids(), QStringLiteral("1,5,6"));
    Execute(QStringLiteral("UPDATE T0101059 SET OutTotal = NULL WHERE InOutID = 4"));
    form->ck1->setChecked(false);
    form->ck2->setChecked(true);
    form->LoadData(true);
    EXPECT_EQ(ids(), QStringLiteral("4"));
    // Both boxes together widen the list: 1,5,6 and 4 give 1,4,5,6. Requiring both conditions at
    // once would leave nothing, as the two sets share no line.
    form->ck1->setChecked(true);
    form->LoadData(true);
    EXPECT_EQ(ids(), QStringLiteral("1,4,5,6"));
    Render(*form, QStringLiteral("InvCollectDetailsBForm"));
}

// Cell entry as one table: an amount sets the price, a price the amount,
// the wrong side is refused with its text, a cleared price clears its
// amount; every entry marks the line.
TEST_P(InvLineForms, CellEntryAndSave)
{
    auto form = OpenLines<TInvEnterPriceMForm>();
    platform::ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Rows(ds, {QStringLiteral("InOutID")}).join(u','), QStringLiteral("1,6"));   // no price, not carried
    // Kept because the save takes a new number, while the edited lines must carry this one.
    const int n = form->EntryNumber();
    ASSERT_GT(n, 0);
    ASSERT_TRUE(Locate(ds, 1));
    ds.Edit();
    ds.FieldByName(QStringLiteral("InTotal")).SetAsFloat(100);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("InPrice")).AsString(), QStringLiteral("33.33"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("InTotal")).AsString(), QStringLiteral("100"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("EnterID")).AsInteger(), n);
    struct Case {
        const char* field;
        const char* refusal;
    };
    for (const Case& c : {Case{"OutPrice", "入库记录不可以输入出库单价。"}, Case{"OutTotal", "入库记录不可以输入出库金额。"}}) {
        try {
            ds.FieldByName(QLatin1String(c.field)).SetAsFloat(1);
            // Reached only when the assignment did not throw.
            ADD_FAILURE() << c.field;
        } catch (const platform::Error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.refusal));
        }
    }
    ds.Post();
    ASSERT_TRUE(Locate(ds, 6));
    ds.Edit();
    ds.FieldByName(QStringLiteral("InPrice")).SetAsFloat(2.5);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("InTotal")).AsString(), QStringLiteral("5"));
    ds.FieldByName(QStringLiteral("InPrice")).Clear();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("InTotal")).IsNull());
    // Clearing the price is an entry too, so the mark stays although price and amount are empty.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("EnterID")).AsInteger(), n);
    ds.FieldByName(QStringLiteral("InPrice")).SetAsFloat(3);
    ds.Post();
    ASSERT_TRUE(form->SavePrices());
    EXPECT_EQ(Line(1), QStringLiteral("33.33|100|%1").arg(n));
    EXPECT_EQ(Line(6), QStringLiteral("3|6|%1").arg(n));
    // The save must also reach the stock value kept per item and warehouse, not just the lines
    // themselves.
    EXPECT_EQ(Cell(QStringLiteral("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'")),
              QStringLiteral("160"));
    // The saved lines leave the list; a new entry number was taken.
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_GT(form->EntryNumber(), n);
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(u'\n').toStdString();
}

// A line carried forward by another session after the load: the save is
// refused naming the document, rolled back, and the edits stay.
TEST_P(InvLineForms, CarriedForwardAfterTheLoadRefusesTheSave)
{
    auto form = OpenLines<TInvEnterPriceMForm>();
    platform::ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(Locate(ds, 6));
    ds.Edit();
    ds.FieldByName(QStringLiteral("InPrice")).SetAsFloat(4);
    ds.Post();
    ASSERT_TRUE(Locate(ds, 1));
    ds.Edit();
    ds.FieldByName(QStringLiteral("InPrice")).SetAsFloat(4);
    ds.Post();
    // Written straight to the database after the form has loaded its rows, so the form's own data
    // does not show the change.
    Execute(QStringLiteral("UPDATE T0101058 SET PostTag = 1 WHERE ObjType = 3511 AND DocEntry = 5"));
    EXPECT_FALSE(form->SavePrices());
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors[0].contains(QStringLiteral("QR003"))) << reportedErrors[0].toStdString();
    // Both edited lines are read back, so a save applied to just one of them would be noticed.
    EXPECT_EQ(Line(1), QStringLiteral("-|-|-"));
    EXPECT_EQ(Line(6), QStringLiteral("-|-|-"));
    EXPECT_GT(ds.ChangeCount(), 0);
}

TEST_P(InvLineForms, BatchUpdateAndTheSaveQuestion)
{
    auto form = OpenLines<TInvEnterPriceMForm>();
    platform::ClientDataSet& ds = *form->cdsData;
    QStringList asked;
    int answer = 2;   // 取消
    // Stands in for the message box and records the question. The answer is captured by reference,
    // so changing the variable later changes the reply.
    form->AskSave = [&](const QString& text) {
        asked << text;
        return answer;
    };
    // Replaces the modal dialog: it fills in price and warehouse and returns true as if the user
    // had confirmed.
    form->ShowFilter = [](TEnterInvifForm& dialog) {
        dialog.edPrice->setText(QStringLiteral("1.5"));
        dialog.edFrom[TEnterInvifForm::Warehouse]->setText(QStringLiteral("W3"));
        return true;
    };
    // Leaves a posted but unsaved edit, without which BatchEnter would have nothing to ask about.
    ASSERT_TRUE(Locate(ds, 1));
    ds.Edit();
    ds.FieldByName(QStringLiteral("InPrice")).SetAsFloat(9);
    ds.Post();
    // 取消 keeps the list and runs nothing.
    form->BatchEnter();
    EXPECT_EQ(asked, QStringList({QStringLiteral("记录单价已修改，是否保存？")}));
    EXPECT_GT(ds.ChangeCount(), 0);
    EXPECT_EQ(Line(6), QStringLiteral("-|-|-"));
    // 否 discards the edit; the batch prices the W3 line; its reload asks
    // nothing.
    answer = 7;
    // Read before the batch, since this is the number the priced line must carry.
    const int n = form->EntryNumber();
    form->BatchEnter();
    EXPECT_EQ(asked.size(), 2);
    // The batch price 1.5 times the quantity 2 gives the amount 3.
    EXPECT_EQ(Line(6), QStringLiteral("1.5|3|%1").arg(n));
    EXPECT_EQ(Line(1), QStringLiteral("-|-|-"));
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(Rows(ds, {QStringLiteral("InOutID")}).join(u','), QStringLiteral("1"));
    // The dialog's condition text: from–to, from only, to only, a quote.
    TEnterInvifForm& dialog = *form->filter;
    // The warehouse filled in by ShowFilter would otherwise add its own condition to the expected
    // text.
    dialog.edFrom[TEnterInvifForm::Warehouse]->clear();
    dialog.edFrom[TEnterInvifForm::ItemClass]->setText(QStringLiteral("M1"));
    dialog.edTo[TEnterInvifForm::ItemClass]->setText(QStringLiteral("M2"));
    dialog.edFrom[TEnterInvifForm::Item]->setText(QStringLiteral("C'01"));
    dialog.edTo[TEnterInvifForm::Customer]->setText(QStringLiteral("C9"));
    dialog.edObjType->setCurrentIndex(dialog.edObjType->findData(3511));
    // Both ends give a range, a lone "from" an equality and a lone "to" an upper bound. The quote
    // in C'01 is doubled so that it stays inside its SQL literal.
    EXPECT_EQ(dialog.Condition(),
              QStringLiteral("AND DocDate >= '2026-12-01' AND DocDate <= '2026-12-31' AND ObjType = 3511"
                             " AND (ISNULL(InPrice,0)=0 AND ISNULL(OutPrice,0)=0) AND MCCode >= 'M1' AND MCCode <= 'M2'"
                             " AND PartCode = 'C''01' AND CustCode <= 'C9'"));
    dialog.edPrice->setText(QStringLiteral("-1"));
    QString message;
    EXPECT_FALSE(dialog.PriceValid(&message));
    EXPECT_EQ(message, QStringLiteral("单价不可为负数。"));
    Render(*form, QStringLiteral("InvEnterPriceMForm"));
    dialog.resize(520, 420);
    dialog.grab().save(QStringLiteral("EnterInvifForm.png"));
}

TEST_P(InvLineForms, ReadOnlyAccessCannotEnterPrices)
{
    // The right value 2 means read only.
    LogInWith({{PriceEntryType, 2}});
    auto form = OpenLines<TInvEnterPriceMForm>();
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_FALSE(form->btnBatchEnter->isEnabled());
    // The disabled buttons are not the sole guard: calling the methods directly must throw as
    // well.
    EXPECT_THROW(form->SavePrices(), platform::Error);
    EXPECT_THROW(form->BatchEnter(), platform::Error);
    ASSERT_FALSE(form->cdsData->IsEmpty());
    // Edit itself is let through; the refusal comes with the assignment, and Cancel then leaves
    // the edit state.
    form->cdsData->Edit();
    EXPECT_ANY_THROW(form->cdsData->FieldByName(QStringLiteral("InPrice")).SetAsFloat(1));
    form->cdsData->Cancel();
}

// The property rows follow PartPropCount; a property value with "包含"
// matches every line containing it, without it only equal values.
TEST_P(InvLineForms, FilterDialogPropertyRows)
{
    // The option is set before the dialog is constructed, so the dialog is built with three
    // properties in force.
    platform::ClientDataSet& info = *QXDllExport::SysInitInfoData;
    info.Edit();
    info.FieldByName(QStringLiteral("PartPropCount")).SetAsInteger(3);
    info.Post();
    TEnterInvifForm dialog;
    EXPECT_EQ(dialog.PropertyCount(), 3);
    // The dialog is never shown, so isVisible would be false for every row; isVisibleTo tells
    // whether a row would appear with it.
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(dialog.propRows[j]->isVisibleTo(&dialog), j < 3) << j;
    // No form opens the dialog here, so the test supplies the document kinds and dates itself.
    dialog.SetKinds(TInvEnterPriceMForm::Kinds());
    dialog.SetDates(QDate(2026, 12, 1), QDate(2026, 12, 31));
    dialog.edPartProd[1]->setText(QStringLiteral("红"));
    dialog.ckPartProp[1]->setChecked(true);
    dialog.edPartProd[2]->setText(QStringLiteral("大"));
    EXPECT_TRUE(dialog.Condition().endsWith(QStringLiteral(" AND DefProp1 LIKE '%红%' AND DefProp2 = '大'")))
        << dialog.Condition().toStdString();
    Execute(QStringLiteral("UPDATE T0101059 SET DefProp1 = '深红色', DefProp2 = '大' WHERE InOutID = 6"));
    Execute(QStringLiteral("UPDATE T0101059 SET DefProp1 = '红', DefProp2 = '大号' WHERE InOutID = 1"));
    dialog.edPrice->setText(QStringLiteral("7"));
    QXDllExport::ServerBeginTrans();
    // The 21 is the entry number written to the priced lines, by which the query below finds them.
    QXDllExport::ExecuteBatch(dialog.BatchCall(21));
    QXDllExport::ServerCommitTrans();
    EXPECT_EQ(Cell(QStringLiteral("SELECT InOutID FROM T0101059 WHERE EnterID = 21")), QStringLiteral("6"));
    // A property without a check-item class picks from its values.
    Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) "
                           "VALUES (1, 0, 0, 0, 'R', '红色')"));
    {
        // The step is set up before PickProperty, because the modal picker blocks until something
        // inside it makes the choice.
        tallytest::ModalSteps steps{{QStringLiteral("SelPropValueForm"),
                                     [](QDialog& picker) { static_cast<TSelPropValueForm&>(picker).Choose(); }}};
        dialog.PickProperty(0);
        // Proves that the picker really opened and the step ran.
        ASSERT_TRUE(steps.Finished());
    }
    // The field receives the property's value, not its code R.
    EXPECT_EQ(dialog.edPartProd[0]->text(), QStringLiteral("红色"));
}

STOCKPLUS_BACKENDS(InvLineForms);

} // namespace
