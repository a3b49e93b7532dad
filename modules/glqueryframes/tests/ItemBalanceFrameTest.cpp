// The item books' strip (TFinGLItemBalanceIfDBFrame, the twin of the linked
// strip on one engine) in the book host form: its own field names and
// defaults, the account popup with "全部", an account choice that refreshes
// at once outside a run, the type change, typed suppliers (one match, two,
// a quote), previous/next at the list's ends, loaded conditions by mode, a
// district typed and picked, the fragments under its table names; and the
// detail level chooser with its calling protocol.

#include "modules/glqueryframes/FinGLItemBalanceIfDBFrame.h"
#include "modules/glqueryframes/FinGLItemBalanceLevelForm.h"
#include "modules/glqueryframes/tests/ItemFrameCase.h"

#include "controls/widgets/QXCtrls.h"

#include <QKeyEvent>

namespace {

using namespace itemframetest;

// Fixture for the tests of the strip. The INSTANTIATE_TEST_SUITE_P further down runs each TEST_P
// body once per backend, so an expectation has to hold on all of them and no test may count on
// rows that another one left behind.
class ItemBalanceFrame : public ItemFrameCase<TFinGLItemBalanceIfDBFrame> {
protected:
    // Chooses the supplier of code in the supplier picker opened by the item button.
    void PickSupplier(const QString& code)
    {
        // The step has to be queued before the button handler runs, because the picker is modal
        // and control comes back here only after it has closed. The cast in the step is unchecked,
        // so the dialog name must be that of a TSelListForm.
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelListForm&>(d);
                                         picker.cdsData->Locate(QStringLiteral("SuppCode"), Variant(code));
                                         d.accept();
                                     }}};
        frame->edItemCodePropertiesButtonClick();
        // Catches a picker that never opened; otherwise the caller would go on with the item
        // chosen before.
        EXPECT_TRUE(steps.Finished());
    }
    // isHidden reports only whether the button itself was hidden, whatever its parents do, so the
    // answer also holds while the host form is not on screen.
    bool PriorShown() const { return !frame->btnPriorItem->isHidden(); }
    bool NextShown() const { return !frame->btnNextNext->isHidden(); }
};

TEST_P(ItemBalanceFrame, ItsOwnFieldsDefaultsAndTheAccountPopup)
{
    // Both names are only starting values: TheFragmentsUseItsTableNames assigns others, and the
    // SQL fragments follow them.
    EXPECT_EQ(frame->SourceTable, QStringLiteral("#TAcctItemSource"));
    EXPECT_EQ(frame->BalanceTable, QStringLiteral("#TGLItemBalance"));
    // With this set, the account choice validated further down does not load the book;
    // AnAccountChoiceRefreshesOnlyOutsideARun covers both states.
    EXPECT_TRUE(frame->NoAutoRefresh);
    EXPECT_EQ(Text("ItemType"), QStringLiteral("C")) << "the first of C, S, D, E the list holds";
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(Text("BeginFullName"), kAll);
    EXPECT_TRUE(Value("OnlyIsNode").ToBool());
    EXPECT_EQ(Value("EndLevels").ToInt(), 100);
    // The popup: the all-accounts row first, then the customer leaves.
    ClientDataSet& accounts = *frame->cdsAccount;
    accounts.First();
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("AcctName")).AsString(), kAll);
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("0"));
    // The empty first code belongs to the "全部" row, so the list has three rows for two real
    // accounts.
    EXPECT_EQ(Values(accounts, QStringLiteral("AcctCode")),
              (QStringList{QString(), QStringLiteral("1122"), QStringLiteral("2203")}));
    // Taking the "全部" row is all accounts.
    Variant code(QStringLiteral("1122"));
    QString message;
    bool error = false;
    // The validation handler is called directly, as the editor would call it. It reports through
    // message and error, so both must be variables that outlive the call.
    frame->edBeginAcctCodePropertiesValidate(code, message, error);
    EXPECT_EQ(Value("BeginAcctID").ToInt(), 1);
    // The double click takes the current row of the popup's data, so the cursor must stand on "全部"
    // first. Account 1 was chosen just before so that the reset can be seen.
    accounts.First();
    frame->grdDataDblClick();
    // Any value below 1 counts as all accounts here; the check does not fix whether the field is
    // null, zero or negative.
    EXPECT_LT(Value("BeginAcctID").ToInt(), 1);
    EXPECT_EQ(Text("BeginFullName"), kAll);

    // Visibility and positions are read after the rendering, because isVisible, unlike isHidden,
    // is true only when the whole chain of parents is shown.
    ASSERT_TRUE(book().Render(QStringLiteral("item-books-frame.png")));
    // The class chooser first, the account after the item.
    EXPECT_TRUE(frame->edItemType->isVisible());
    EXPECT_EQ(frame->edItemType->DisplayText(), QStringLiteral("客户"));
    EXPECT_LT(frame->edItemType->x(), frame->edItemCode->x());
    EXPECT_LT(frame->edItemCode->x(), frame->edBeginAcctCode->x());
    EXPECT_EQ(frame->lbAcctCode->text(), QStringLiteral("科目"));
    // The popup needs a round of the event loop before it is painted, hence processEvents ahead of
    // the picture. It is closed again at the end so that it does not stay open into the teardown.
    frame->edBeginAcctCode->DropDown();
    QApplication::processEvents();
    EXPECT_TRUE(book().RenderWithPopup(QStringLiteral("item-books-frame-accounts.png"), frame->plAcctPopop));
    frame->edBeginAcctCode->CloseUp(false);
}

TEST_P(ItemBalanceFrame, AnAccountChoiceRefreshesOnlyOutsideARun)
{
    Variant code(QStringLiteral("1122"));
    QString message;
    bool error = false;
    // The counter is cleared so that only the account choices below are counted, not loads from
    // the set-up.
    book().refreshes = 0;
    frame->edBeginAcctCodePropertiesValidate(code, message, error);
    EXPECT_EQ(book().refreshes, 0) << "NoAutoRefresh is set after InitFrame";
    frame->NoAutoRefresh = false;
    // A different account from the one just taken, so the choice is a real change: 1122 has ID 1
    // and 2203 has ID 3.
    code = Variant(QStringLiteral("2203"));
    frame->edBeginAcctCodePropertiesValidate(code, message, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(Value("BeginAcctID").ToInt(), 3);
    EXPECT_EQ(book().refreshes, 1) << "outside a run an account choice loads at once";
    // An unknown code comes back through error and message and must not load the book, so the
    // counter stays at the 1 reached by the valid choice.
    code = Variant(QStringLiteral("9999"));
    frame->edBeginAcctCodePropertiesValidate(code, message, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(message, QStringLiteral("输入科目代码无效。"));
    EXPECT_EQ(book().refreshes, 1);
}

TEST_P(ItemBalanceFrame, AClassChangeResetsTheItemToAll)
{
    SetItemType(QStringLiteral("S"));
    // A real supplier is needed first, as the reset to "全部" would prove nothing on a strip that
    // already shows all items. S002 is the row with ID 8.
    PickSupplier(QStringLiteral("S002"));
    ASSERT_EQ(Value("ItemID").ToInt(), 8);
    // DetailType is made equal to the item class, the state in which it has to move along: S/S
    // becomes D/D. With "A" it is independent, and the later change from D to C leaves it alone.
    Where().FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("S"));
    SetItemType(QStringLiteral("D"));
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_TRUE(Value("ItemCode").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(frame->edItemCode->DisplayText(), kAll);
    EXPECT_EQ(Text("DetailType"), QStringLiteral("D")) << "the detail class follows the item class";
    // Without a chosen item there is no place in the list to step from, so both arrows are hidden
    // after the change.
    EXPECT_FALSE(PriorShown());
    EXPECT_FALSE(NextShown());
    Where().FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("A"));
    SetItemType(QStringLiteral("C"));
    EXPECT_EQ(Text("DetailType"), QStringLiteral("A")) << "accounts as detail stay";
    EXPECT_EQ(frame->lbItemName->text(), QStringLiteral("客户"));
}

TEST_P(ItemBalanceFrame, TypedSuppliersOneTwoAndAQuote)
{
    // The doubled quote is SQL's way of writing one, so the stored name is O'Neil 贸易. The row gets
    // ID 10, next to the suppliers 7, 8 and 9 that the tests use.
    env().server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (10, 'Q01', 'O''Neil 贸易')"));
    SetItemType(QStringLiteral("S"));
    book().refreshes = 0;
    // One match: taken without a dialog.
    TypeItem(QStringLiteral("T1"));
    // T1 is only the beginning of the code T100, so a part of a code is enough here when a single
    // supplier matches.
    EXPECT_EQ(Value("ItemID").ToInt(), 9);
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("T100"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("北方木业"));
    EXPECT_EQ(book().refreshes, 1);
    // Two matches: the picker with the text, the chosen row taken.
    QString search;
    {
        // 华东 fits both 华东钢材 (7) and 华东铝材 (8), so the strip has to ask. The search text is copied
        // out inside the step, while the picker is open, and compared after it has closed.
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelListForm&>(d);
                                         search = picker.edValue->text();
                                         picker.cdsData->Locate(QStringLiteral("SuppCode"), Variant(QStringLiteral("S001")));
                                         d.accept();
                                     }}};
        TypeItem(QStringLiteral("华东"));
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(search, QStringLiteral("华东"));
    EXPECT_EQ(Value("ItemID").ToInt(), 7);
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("华东钢材"));
    // A quote in the text is part of the text: found as it stands.
    TypeItem(QStringLiteral("O'Neil"));
    // The typed quote reaches the look-up as data: had it ended the SQL literal, supplier 10 could
    // not be found by this text.
    EXPECT_EQ(Value("ItemID").ToInt(), 10);
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("O'Neil 贸易"));
    // No match: refused, the record unchanged, the update mark cleared so
    // that a currency change still refreshes.
    ErrorRecorder errors;
    TypeItem(QStringLiteral("华'东"));
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("输入供应商代码错误。")});
    // Supplier 10 from the look-up before is still there: a refused text neither clears the item
    // nor falls back to "全部".
    EXPECT_EQ(Value("ItemID").ToInt(), 10);
    EXPECT_FALSE(frame->Busy());
    // The count is compared with its value at this point, since the look-ups above have already
    // added refreshes of their own.
    const int before = book().refreshes;
    Where().FieldByName(QStringLiteral("CurrName")).SetAsString(QStringLiteral("美元"));   // the last query's
    // The field was written straight into the record, so the editor's change handler is called by
    // hand to bring about the refresh.
    frame->edCurPropertiesEditValueChanged();
    EXPECT_EQ(book().refreshes, before + 1);
}

TEST_P(ItemBalanceFrame, PriorAndNextStopAtTheListEnds)
{
    SetItemType(QStringLiteral("S"));
    EXPECT_FALSE(PriorShown());
    EXPECT_FALSE(NextShown()) << "no item chosen";
    PickSupplier(QStringLiteral("S001"));   // first of S001, S002, T100
    EXPECT_FALSE(PriorShown());
    EXPECT_TRUE(NextShown());
    book().refreshes = 0;
    // Walks 7, 8, 9 through the list. Each step that moves refreshes once, which gives 2; the
    // third click finds no next row and leaves both the item and the count alone.
    frame->btnNextNextClick();
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S002"));
    EXPECT_TRUE(PriorShown());
    EXPECT_TRUE(NextShown());
    frame->btnNextNextClick();
    EXPECT_EQ(Value("ItemID").ToInt(), 9);
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("北方木业"));
    EXPECT_TRUE(PriorShown());
    EXPECT_FALSE(NextShown()) << "the last row";
    EXPECT_EQ(book().refreshes, 2);
    frame->btnNextNextClick();
    EXPECT_EQ(Value("ItemID").ToInt(), 9) << "nothing past the end";
    EXPECT_EQ(book().refreshes, 2);
    // Two steps back from ID 9 pass 8 and end at 7, the first row, where the previous arrow
    // disappears again.
    frame->btnPriorItemClick();
    frame->btnPriorItemClick();
    EXPECT_EQ(Value("ItemID").ToInt(), 7);
    EXPECT_FALSE(PriorShown());
    // An empty text means all items, so the strip loses its place in the list and hides both
    // arrows.
    TypeItem(QString());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_FALSE(PriorShown());
    EXPECT_FALSE(NextShown());
}

TEST_P(ItemBalanceFrame, LoadConditionsMovesThePeriodsOnlyInModeO)
{
    // The packet's periods 2 to 5 differ from the 3 to 3 that the strip starts with, so it shows
    // at once whether a load has moved them.
    const QString packet = Packet({{"ItemType", QStringLiteral("S")},
                                   {"DetailType", QStringLiteral("A")},
                                   {"ItemID", 8},
                                   {"ItemDesc", QStringLiteral("华东铝材")},
                                   {"BeginPeriodID", 2},
                                   {"EndPeriodID", 5}});
    frame->LoadConditions(QStringLiteral("L"), packet);
    EXPECT_EQ(Value("ItemID").ToInt(), 8);
    EXPECT_EQ(Text("DetailType"), QStringLiteral("A"));
    EXPECT_EQ(frame->Periods().BeginPeriod(), 3) << "another mode only copies fields";
    EXPECT_EQ(frame->Periods().EndPeriod(), 3);
    // The same packet again, so the mode alone explains the different result: the periods go from
    // 3 to 3 to 2 to 5.
    frame->LoadConditions(QStringLiteral("O"), packet);
    EXPECT_EQ(frame->Periods().BeginPeriod(), 2);
    EXPECT_EQ(frame->Periods().EndPeriod(), 5);
    EXPECT_EQ(frame->edItemCode->DisplayText(), QStringLiteral("华东铝材"));
    // Loading must leave the update mark cleared, or later changes in the editors would be taken
    // for part of the load.
    EXPECT_FALSE(frame->Busy());
}

TEST_P(ItemBalanceFrame, ADistrictTypedByNameAgainstPicked)
{
    SetItemType(QStringLiteral("SYS:CQ"));
    EXPECT_FALSE(frame->edItemLevels->isHidden());
    {
        tallytest::ModalSteps steps{{QStringLiteral("DefDistrictForm"), [&](QDialog& d) {
                                         auto& tree = static_cast<TDefDistrictForm&>(d);
                                         tree.cdsData->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("001001")));
                                         // The district is confirmed through the tree's own Choose
                                         // instead of accept, so the form's way of taking the
                                         // current row is exercised too.
                                         tree.Choose();
                                     }}};
        frame->edItemCodePropertiesButtonClick();
    }
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("310101")) << "picked: the district's code";
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001001"));
    // The filter is kept while ItemCode holds 310101 and compared once it holds 001001. It can
    // only stay equal if it is built from ItemLevelCode, which is 001001 both times.
    const QString picked = frame->GetTypeFilter(QStringLiteral("Item"));
    TypeItem(QStringLiteral("黄浦"));
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("001001")) << "typed: its level code";
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001001"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("上海黄浦区"));
    EXPECT_EQ(frame->GetTypeFilter(QStringLiteral("Item")), picked) << "both select the subtree by level code";
    // The pattern takes in the district itself and everything beneath it, because a child's level
    // code begins with its parent's: 001001 lies under 001.
    EXPECT_TRUE(picked.contains(QStringLiteral("LIKE '001001%'")));
    ASSERT_TRUE(book().Render(QStringLiteral("item-books-frame-district.png")));
}

TEST_P(ItemBalanceFrame, TheFragmentsUseItsTableNames)
{
    SetItemType(QStringLiteral("S"));
    PickSupplier(QStringLiteral("S002"));
    Where().FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("A"));
    // The host may rename the tables after the strip is set up; the fragments read the names at
    // each call. The name step uses BalanceTable, the key step SourceTable.
    frame->BalanceTable = QStringLiteral("#TGLItemPeriodBalance");
    EXPECT_EQ(frame->GetBalanceWhere(), QStringLiteral("(SupplierID = 8)"));
    EXPECT_EQ(frame->GetItemNameSQL(),
              QStringLiteral("UPDATE #TGLItemPeriodBalance SET ItemCode = SuppCode, ItemName = SuppName FROM T0103010 "
                             "WHERE #TGLItemPeriodBalance.ItemID = T0103010.SupplierID "));
    frame->SourceTable = QStringLiteral("#TGLItemDetailed");
    EXPECT_EQ(frame->GetItemKeySQL(), QStringLiteral("UPDATE #TGLItemDetailed SET ItemID = SupplierID"));
    // With accounts as detail the grouping needs AcctID beside ItemID, while the collecting
    // fragment keeps to ItemID alone.
    EXPECT_EQ(frame->GetGroupItem(), QStringLiteral("AcctID, ItemID"));
    EXPECT_EQ(frame->GetCollectItem(), QStringLiteral("ItemID"));
    EXPECT_TRUE(frame->GetStatKeySQL().isEmpty());
    // A warehouse without plant, its code with a quote: the plant compared
    // as the key step writes it, the code quoted.
    Where().FieldByName(QStringLiteral("ItemType")).SetAsString(QStringLiteral("W"));
    // The fields are written directly, without a look-up, so a code that no warehouse row has can
    // be used. W'1 must come out as 'W''1' in the SQL.
    Where().FieldByName(QStringLiteral("ItemCode")).SetAsString(QStringLiteral("W'1"));
    Where().FieldByName(QStringLiteral("ItemFTCode")).Clear();
    // Frozen = false adds the condition that leaves out frozen accounts, and the currency code
    // adds one more. Each condition stands in its own parentheses, so they can be joined with AND
    // without changing their meaning.
    Where().FieldByName(QStringLiteral("Frozen")).SetAsBoolean(false);
    Where().FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("USD"));
    EXPECT_EQ(frame->GetDocWhere(),
              QStringLiteral("(ISNULL(FTCode,'') = '' AND WHCode = 'W''1') AND (ItAcctID NOT IN (SELECT AcctID FROM "
                             "T0102010 WHERE Frozen = 1)) AND (ItCur = 'USD')"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemBalanceFrame, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<tallytest::Backend>& backend) {
                             // The backend's text becomes the end of the test name. GoogleTest
                             // requires these names to be unique and made of letters, digits and
                             // underscores.
                             return tallytest::BackendText(backend.param);
                         });

// ---------------------------------------------------------------- the detail level chooser

class DetailLevelChooser : public ::testing::Test {
protected:
    // Stands in for the book's condition record. The chooser reads DetailLevels from it and writes
    // the level back only when the user confirms.
    ClientDataSet where;
    QWidget owner;
    // Starts as null and is filled by ChooseDetailLevels on the first call; later calls show the
    // same dialog again. Its parent is owner, which deletes it, so the fixture must not.
    TFinGLItemBalanceLevelForm* dialog = nullptr;

    // One posted row whose DetailLevels was never set: it is null, the state that means the lowest
    // level.
    void SetUp() override
    {
        where.AddField(QStringLiteral("DetailLevels"), platform::FieldType::Integer);
        where.CreateDataSet();
        where.Append();
        where.Post();
    }
    Variant Levels() const { return where.FieldByName(QStringLiteral("DetailLevels")).Value(); }
    // The level in the dialog's own record, which can differ from the condition, for example after
    // a cancelled edit.
    Variant DialogLevels() const { return dialog->cdsLevels->FieldByName(QStringLiteral("ItemLevels")).Value(); }

    // Shows the chooser through the books' protocol; act runs while it is open.
    bool Choose(const std::function<void(TFinGLItemBalanceLevelForm&)>& act)
    {
        tallytest::ModalSteps steps{{QStringLiteral("FinGLItemBalanceLevelForm"),
                                     [&](QDialog& d) { act(static_cast<TFinGLItemBalanceLevelForm&>(d)); }}};
        // Returns only when the dialog has closed, with act already run inside it. The result is
        // true for a confirmed choice and false for a cancelled one.
        const bool ok = glqueryframes::ChooseDetailLevels(&owner, dialog, where);
        EXPECT_TRUE(steps.Finished());
        return ok;
    }
    static void Type(TFinGLItemBalanceLevelForm& d, const QString& text)
    {
        // Setting the text alone leaves it as an unfinished edit; PostEditValue commits it as the
        // value.
        d.edItemLevels->SetEditText(text);
        d.edItemLevels->PostEditValue();
    }
};

TEST_F(DetailLevelChooser, EmptyIsTheLowestLevelAndConfirmingKeepsIt)
{
    QString shown;
    EXPECT_TRUE(Choose([&](TFinGLItemBalanceLevelForm& d) {
        shown = d.edItemLevels->DisplayText();
        // Some platforms never activate a test window, and then no button can have the focus, so
        // the check counts only for an active dialog.
        EXPECT_TRUE(d.btnOk->hasFocus() || !d.isActiveWindow());
        EXPECT_TRUE(d.grab().save(QStringLiteral("detail-levels.png")));
        d.btnOkClick();
    }));
    EXPECT_EQ(shown, QStringLiteral("最低级"));
    // Confirming an untouched dialog must leave null in the condition and not turn it into a
    // stored 0.
    EXPECT_TRUE(Levels().IsNull());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("明细级次"));
    EXPECT_EQ(dialog->parent(), &owner);
}

TEST_F(DetailLevelChooser, LimitsOfSpinAndTypedLevels)
{
    struct Case {
        const char* typed;   // nullptr: spin to `spin`
        int spin;
        int stored;          // 0: empty ("最低级")
    };
    const Case cases[] = {
        {"3", 0, 3}, {"0", 0, 0}, {"-2", 0, 0}, {"", 0, 0}, {"250", 0, 100}, {"100", 0, 100},
        {nullptr, 1, 1}, {nullptr, 0, 0}, {nullptr, 100, 100},
    };
    // The condition and the dialog carry over from case to case on purpose: "0" comes after a
    // stored 3 and has to clear it. Texts below 1 and the empty text give null, and 250 is cut to
    // 100.
    for (const Case& c : cases) {
        QString shown;
        int spin = -1;
        EXPECT_TRUE(Choose([&](TFinGLItemBalanceLevelForm& d) {
            if (c.typed) {
                Type(d, QLatin1String(c.typed));
            } else {
                // QSpinBox signals only a real change, so setting 0 on a box already at 0 would do
                // nothing. Going through 1 first makes the step down to 0 happen in any case.
                d.sbItemLevels->setValue(c.spin == 0 ? 1 : c.spin);
                d.sbItemLevels->setValue(c.spin);
            }
            // Both are read before the confirmation, so they show that the editor and the spin
            // button agree while the dialog is still open.
            shown = d.edItemLevels->DisplayText();
            spin = d.sbItemLevels->value();
            d.btnOkClick();
        })) << (c.typed ? c.typed : "spin");
        const QString label = QString::fromLatin1(c.typed ? c.typed : "spin") + u' ' + QString::number(c.spin);
        if (c.stored == 0) {
            EXPECT_TRUE(Levels().IsNull()) << label.toStdString();
            EXPECT_EQ(shown, QStringLiteral("最低级")) << label.toStdString();
            EXPECT_EQ(spin, 0) << label.toStdString();
        } else {
            EXPECT_EQ(Levels().ToInt(), c.stored) << label.toStdString();
            EXPECT_EQ(shown, QString::number(c.stored)) << label.toStdString();
        }
    }
    EXPECT_EQ(dialog->sbItemLevels->maximum(), 100);
    EXPECT_EQ(dialog->sbItemLevels->minimum(), 0) << "never below the lowest level";
}

TEST_F(DetailLevelChooser, CancelKeepsTheConditionAndTheNextShowingCopiesItIn)
{
    where.Edit();
    where.FieldByName(QStringLiteral("DetailLevels")).SetAsInteger(2);
    where.Post();
    // The typed 5 reaches the dialog's record but not the condition, which keeps 2.
    EXPECT_FALSE(Choose([&](TFinGLItemBalanceLevelForm& d) {
        Type(d, QStringLiteral("5"));
        d.btnCancelClick();
    }));
    EXPECT_EQ(Levels().ToInt(), 2);
    EXPECT_EQ(DialogLevels().ToInt(), 5) << "the dialog keeps its edit until the next showing";
    EXPECT_FALSE(Choose([&](TFinGLItemBalanceLevelForm& d) {
        Type(d, QStringLiteral("7"));
        // sendEvent delivers the key at once and does not take ownership, so an event on the stack
        // is right here. QDialog turns Escape into a rejection.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &escape);
    })) << "Escape is 取消";
    EXPECT_EQ(Levels().ToInt(), 2);
    QString shown;
    EXPECT_TRUE(Choose([&](TFinGLItemBalanceLevelForm& d) {
        // Must be the 2 of the condition: the 7 typed before Escape is still in the dialog's
        // record until this showing overwrites it.
        shown = d.edItemLevels->DisplayText();
        // The mouse over the spin button starts it from the stored level.
        d.sbItemLevelsMouseMove();
        EXPECT_EQ(d.sbItemLevels->value(), 2);
        d.btnOkClick();
    }));
    EXPECT_EQ(shown, QStringLiteral("2"));
    EXPECT_EQ(Levels().ToInt(), 2);
}

} // namespace
