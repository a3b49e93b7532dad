// The auxiliary-item frame in the book host form on the in-process server
// of a temporary account set: the record after InitFrame, item types the
// list does not offer, the account filter of the item type and of the
// frozen box, the periods, loaded conditions, and the item entry (typed
// texts with their look-ups and dialogs, the drop-down lists, the type
// change, districts by dialog and by text).

#include "modules/glqueryframes/FinGLItemSBalanceIfDBFrame.h"
#include "modules/glqueryframes/tests/ItemFrameCase.h"

namespace {

using namespace itemframetest;

// Binds the shared fixture to this frame and gives the suite its name; everything else comes from
// the base class.
class ItemSBalanceFrame : public ItemFrameCase<TFinGLItemSBalanceIfDBFrame> {};

// Pins what the frame holds straight after SetUp, before any test input: the record, the table
// names, the lists and the period editors.
TEST_P(ItemSBalanceFrame, InitFrameGivesTheDefaultsAndTheLists)
{
    EXPECT_EQ(Value("DataType").ToInt(), 1001);
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("ALLCUR"));
    EXPECT_EQ(Text("BeginCurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(Text("ItemType"), QStringLiteral("C")) << "the first of C, S, D, E the list holds";
    EXPECT_EQ(Text("ItemAcctType"), QStringLiteral("C"));
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(Text("BeginFullName"), kAll);
    EXPECT_TRUE(Value("DetailType").IsNull()) << "no detail type until conditions are loaded";
    EXPECT_TRUE(Value("OnlyIsNode").ToBool());
    EXPECT_TRUE(Value("DueTag").ToBool());
    EXPECT_TRUE(Value("Frozen").ToBool());
    EXPECT_EQ(Value("EndLevels").ToInt(), 100);
    EXPECT_EQ(frame->SourceTableName, QStringLiteral("#TAcctItemSource"));
    EXPECT_EQ(frame->BalanceTableName, QStringLiteral("#TGLItemBalance"));

    const QStringList types = Values(*frame->cdsItemType, QStringLiteral("ItemType"));
    // These types are kept out of the offered list although the frame can still work with them
    // once a packet brings them in.
    for (const char* hidden : {"W", "P", "OG", "PO", "SO", "SYS:PG", "SYS:PM", "SYS:PC"})
        EXPECT_FALSE(types.contains(QLatin1String(hidden))) << hidden;
    EXPECT_TRUE(types.contains(QStringLiteral("SYS:CQ")));
    EXPECT_EQ(Values(*frame->cdsDetailType, QStringLiteral("ItemType")).first(), QStringLiteral("A"))
        << "the account row, ID 0, first by ID";
    // Taking types out of the list must not leave pending changes in the dataset.
    EXPECT_EQ(frame->cdsItemType->ChangeCount(), 0);
    EXPECT_EQ(Values(*frame->cdsCur, QStringLiteral("CurrCode")).first(), QStringLiteral("ALLCUR"));
    // Customer accounts and the all-accounts row; 2203 is frozen but shown.
    EXPECT_EQ(Values(*frame->cdsAccount, QStringLiteral("AcctCode")),
              (QStringList{QString(), QStringLiteral("1122"), QStringLiteral("2203")}));
    EXPECT_EQ(frame->lbItemName->text(), QStringLiteral("客户"));
    EXPECT_EQ(frame->edItemCode->DisplayText(), kAll);
    EXPECT_EQ(frame->Periods().BeginPeriod(), 3);
    EXPECT_EQ(frame->Periods().EndPeriod(), 3);

    ASSERT_TRUE(book().Render(QStringLiteral("item-frame.png")));
    // The account popup: the filtered rows, "code - full name".
    frame->edBeginAcctCode->DropDown();
    // Lets Qt handle the pending show and paint events, so that the popup is really up when it is
    // queried and grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(frame->edBeginAcctCode->IsDroppedDown());
    EXPECT_TRUE(frame->plAcctPopop->grab().save(QStringLiteral("item-frame-accounts.png")));
    frame->edBeginAcctCode->CloseUp(false);
}

// Loads one packet per type and checks that editor, level box, caption, account list and SQL
// fragment all follow, although the user could not have picked the type.
TEST_P(ItemSBalanceFrame, TypesTheListLacksWorkWhenLoaded)
{
    // One row per type. A null filter means that the SQL fragment is not checked for that type.
    struct Case {
        const char* type;
        const char* editor;      // the visible item editor
        bool levels;             // the level editors shown
        QStringList accounts;    // the account list
        const char* filter;      // the SQL of the item dimension
    } const cases[] = {
        {"W", "edItemCode", false, {QString(), QStringLiteral("1405")}, "WHCode IS NOT NULL"},
        {"P", "edItemCode", false, {QString(), QStringLiteral("1405")}, "PartID IS NOT NULL"},
        {"OG", "edOGCode", false, {QString()}, "OGCode IS NOT NULL"},
        {"SYS:PM", "edItemCode", true, {QString(), QStringLiteral("1405")}, nullptr},
        {"SYS:PG", "edMCa", false, {QString(), QStringLiteral("1405")}, nullptr},
    };
    for (const Case& c : cases) {
        const QString type = QLatin1String(c.type);
        // Item type and detail type get the same value, so both must accept a type that the list
        // does not offer. The cases run on one frame, so each load also has to undo the editor
        // choice of the previous one.
        frame->LoadConditions(QStringLiteral("O"), Packet({{"ItemType", type}, {"DetailType", type}}));
        EXPECT_EQ(Text("ItemType"), type);
        EXPECT_EQ(Text("DetailType"), type);
        EXPECT_EQ(frame->VisibleItemEditor()->objectName(), QLatin1String(c.editor)) << c.type;
        // isVisibleTo asks whether the widget would show if the frame did, so the check does not
        // depend on the window being on screen.
        EXPECT_EQ(frame->edItemLevels->isVisibleTo(frame), c.levels) << c.type;
        EXPECT_FALSE(frame->lbItemName->text().isEmpty()) << c.type;
        // 1405 carries 'P:Y;W:Y;' and is listed for the stock types. No account names OG, so there
        // just the all-accounts row with its empty code is left.
        EXPECT_EQ(Values(*frame->cdsAccount, QStringLiteral("AcctCode")), c.accounts) << c.type;
        if (c.filter) {
            EXPECT_EQ(frame->GetItemFilter(QStringLiteral("Item")), QLatin1String(c.filter)) << c.type;
        }
    }
    // The loop ended on SYS:PG, so this is the caption of that type.
    EXPECT_EQ(frame->lbItemName->text(), QStringLiteral("存货物料组")) << "the caption read before the list lost it";
}

// Follows one account selection through three events: a type change, the frozen box and a refused
// entry. Whenever the selected account drops out of the filtered list, the record must fall back
// to all accounts.
TEST_P(ItemSBalanceFrame, TheItemTypeAndTheFrozenBoxFilterTheAccounts)
{
    SetItemType(QStringLiteral("S"));
    ASSERT_TRUE(frame->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("2202"))));
    // Takes the row under the list's cursor, which is why each call follows a Locate. Begin and
    // end of the account range both get this one account.
    frame->TakeAccount();
    EXPECT_EQ(Value("BeginAcctID").ToInt(), 2);
    EXPECT_EQ(Value("EndAcctID").ToInt(), 2);
    EXPECT_EQ(Text("BeginFullName"), QStringLiteral("2202 - 应付账款"));
    // The record keeps code and name together, while the editor shows the name alone.
    EXPECT_EQ(frame->edBeginAcctCode->DisplayText(), QStringLiteral("应付账款"));

    // The customer type hides the supplier account: back to all accounts.
    SetItemType(QStringLiteral("C"));
    EXPECT_TRUE(Value("BeginAcctID").IsNull());
    EXPECT_TRUE(Value("EndAcctID").IsNull());
    EXPECT_EQ(Text("BeginAcctName"), kAll);
    EXPECT_EQ(Text("BeginFullName"), kAll);
    EXPECT_EQ(frame->edBeginAcctCode->DisplayText(), kAll);

    // Clearing "显示封存科目" refilters at once; the all-accounts row stays.
    ASSERT_TRUE(frame->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("2203"))));
    frame->TakeAccount();
    // The box starts checked, so one click clears it. Account 2203 has Frozen = 1 and was just
    // selected, so it has to leave both the list and the record.
    frame->ckFrozen->click();
    EXPECT_FALSE(Value("Frozen").ToBool());
    EXPECT_EQ(Values(*frame->cdsAccount, QStringLiteral("AcctCode")), (QStringList{QString(), QStringLiteral("1122")}));
    EXPECT_TRUE(Value("BeginAcctID").IsNull()) << "the frozen account left the list";

    // A typed code outside the list is refused; the record keeps its account.
    frame->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("1122")));
    frame->TakeAccount();
    // Account 2202 exists in the account set, but it takes suppliers and the type is now C, so it
    // is not in the filtered list.
    Variant typed(QStringLiteral("2202"));
    QString message;
    bool error = false;
    // Called directly with its output arguments, so the refusal can be read from error and message
    // without an editor in between.
    frame->edBeginAcctCodePropertiesValidate(typed, message, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(message, QStringLiteral("输入科目代码无效。"));
    EXPECT_EQ(Value("BeginAcctID").ToInt(), 1);
}

// Goes from the coupling of begin and end in the editors to their resolution into period IDs in
// the record. The steps build on each other, so their order cannot be changed freely.
TEST_P(ItemSBalanceFrame, PeriodsCoupleAndResolve)
{
    glqueryframes::PeriodInputs& p = frame->Periods();
    // Begin 2009/3 and end 2008: the end year follows; with equal years an
    // end period 2 becomes 3.
    p.edBeginYear->setText(QStringLiteral("2009"));
    // The text alone couples nothing; the Validate call takes it over and adjusts the other side.
    p.ValidateBeginYear();
    p.edBeginPeriod->setText(QStringLiteral("3"));
    p.ValidateBeginPeriod();
    // End 2008 lies below begin 2009. The side just edited wins, so the begin year drops to 2008.
    p.edEndYear->setText(QStringLiteral("2008"));
    p.ValidateEndYear();
    EXPECT_EQ(p.BeginYear(), 2008) << "an end year below the begin year moves the begin year";
    // The mirror case: begin 2009 now lies above end 2008, and the end year is pulled up.
    p.edBeginYear->setText(QStringLiteral("2009"));
    p.ValidateBeginYear();
    EXPECT_EQ(p.EndYear(), 2009);
    // Both years are 2009 and the begin period is 3, so an end period of 2 takes the begin period
    // down to 2.
    p.edEndPeriod->setText(QStringLiteral("2"));
    p.ValidateEndPeriod();
    EXPECT_EQ(p.EndPeriod(), 2);
    EXPECT_EQ(p.BeginPeriod(), 2) << "the side not edited takes the edited side's period";

    // "0" and nothing give the session's year.
    const int year = QXDllExport::GetSysDate().Date().year();
    for (const char* text : {"0", ""}) {
        p.edBeginYear->setText(QLatin1String(text));
        p.ValidateBeginYear();
        EXPECT_EQ(p.BeginYear(), year) << text;
    }

    // Period 1 lies before the ledger's start (2): resolved to it. The
    // grouping names follow the layout.
    p.SetBegin(2026, 1);
    p.SetEnd(2026, 4);
    Where().Edit();
    Where().FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("A"));
    // Run turns a failure inside the call into a false result and leaves its text in
    // book().message.
    ASSERT_TRUE(book().Run([&] { frame->ResolvePeriods(); })) << book().message.toStdString();
    EXPECT_EQ(Value("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Value("EndPeriodID").ToInt(), 4);
    // Resolving also writes back to the editor, so that what the user sees matches the record.
    EXPECT_EQ(p.BeginPeriod(), 2);
    EXPECT_EQ(Text("ItemTypeField"), QStringLiteral("ItemName"));
    EXPECT_EQ(Text("DetailTypeField"), QStringLiteral("FullName"));

    // Setting the editors reports nothing. The refusal comes when the periods are resolved, and it
    // names the begin period.
    p.SetBegin(2030, 1);
    EXPECT_FALSE(book().Run([&] { frame->ResolvePeriods(); }));
    EXPECT_EQ(book().message, QStringLiteral("输入开始会计期间无效。"));
}

// Three loads in a row on one frame: a full packet, one that lacks a field, and one that cannot be
// read. The later two are judged against what the earlier ones left in the record.
TEST_P(ItemSBalanceFrame, LoadConditionsTakesWhatThePacketHas)
{
    // A packet from another form: its fields by name, the unknown one
    // skipped; mode "O" moves the period editors.
    frame->LoadConditions(QStringLiteral("O"),
                          Packet({{"ItemType", QStringLiteral("S")},
                                  {"DetailType", QStringLiteral("A")},
                                  {"ItemID", 7},
                                  {"ItemCode", QStringLiteral("S001")},
                                  {"ItemDesc", QStringLiteral("华东钢材")},
                                  {"BeginPeriodID", 2},
                                  {"EndPeriodID", 5},
                                  {"CurrCode", QStringLiteral("USD")},
                                  {"RefMCode", QStringLiteral("FAGL")},
                                  {"Unknown", QStringLiteral("x")}},
                                 {}, {QStringLiteral("Unknown")}));
    EXPECT_EQ(Text("ItemType"), QStringLiteral("S"));
    EXPECT_EQ(Text("DetailType"), QStringLiteral("A"));
    EXPECT_EQ(Value("ItemID").ToInt(), 7) << "copied after the type change cleared the item";
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("华东钢材"));
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("USD"));
    EXPECT_EQ(Text("RefMCode"), QStringLiteral("FAGL"));
    // Period IDs 2 and 5 reach the editors as periods 2 and 5 of the year.
    EXPECT_EQ(frame->Periods().BeginPeriod(), 2);
    EXPECT_EQ(frame->Periods().EndPeriod(), 5);
    EXPECT_EQ(frame->edItemCode->DisplayText(), QStringLiteral("华东钢材"));
    // The frame marks itself busy while it works; a flag left set after a load would linger into
    // later user actions.
    EXPECT_FALSE(frame->Busy());

    // Without DetailType: the type and every other field are taken.
    frame->LoadConditions(QString(), Packet({{"ItemType", QStringLiteral("D")}, {"CurrCode", QStringLiteral("HKD")}},
                                            {QStringLiteral("DetailType")}));
    EXPECT_EQ(Text("ItemType"), QStringLiteral("D"));
    EXPECT_EQ(Text("DetailType"), QStringLiteral("A")) << "kept, not in the packet";
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("HKD"));

    // A packet that does not decode changes nothing and says so.
    env().frame.calls.clear();
    frame->LoadConditions(QStringLiteral("O"), QStringLiteral("<not a packet"));
    EXPECT_EQ(Text("ItemType"), QStringLiteral("D"));
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("HKD"));
    EXPECT_TRUE(env().frame.calls.join(u'\n').contains(QStringLiteral("W 传入的查询条件无效"))) << env().frame.calls.join(u'\n').toStdString();
    EXPECT_FALSE(frame->Busy());
}

// Covers the three outcomes of an ambiguous or short text: dialog cancelled, dialog answered, and
// a single match that needs no dialog.
TEST_P(ItemSBalanceFrame, TwoSuppliersOpenTheDialogWithTheText)
{
    SetItemType(QStringLiteral("S"));
    book().refreshes = 0;
    // Cancelled: the record keeps its item, the editor shows it again and
    // the book is asked to refresh.
    QString search;
    {
        // The step has to be in place before the text is typed, because the dialog runs its own
        // event loop inside TypeItem and this code does not go on until it closes.
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         // The search text is read before the dialog closes. It
                                         // must hold what was typed, so the user can go on from
                                         // there.
                                         search = static_cast<TSelListForm&>(d).edValue->text();
                                         d.reject();
                                     }}};
        TypeItem(QStringLiteral("华东"));
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(search, QStringLiteral("华东"));
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(frame->edItemCode->DisplayText(), kAll);
    // A cancelled dialog still asks for one refresh, unlike a refused text, which asks for none.
    EXPECT_EQ(book().refreshes, 1);
    EXPECT_FALSE(frame->Busy());

    // Chosen in the dialog: its row.
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelListForm&>(d);
                                         // Accepting takes the row under the picker's cursor, so
                                         // S002 with ID 8 must be located first.
                                         picker.cdsData->Locate(QStringLiteral("SuppCode"), Variant(QStringLiteral("S002")));
                                         d.accept();
                                     }}};
        TypeItem(QStringLiteral("华东"));
    }
    EXPECT_EQ(Value("ItemID").ToInt(), 8);
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S002"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("华东铝材"));

    // One match is taken without a dialog.
    TypeItem(QStringLiteral("T1"));
    EXPECT_EQ(Value("ItemID").ToInt(), 9);
    EXPECT_EQ(frame->edItemCode->DisplayText(), QStringLiteral("北方木业"));
}

// Checks the frame's WHERE fragment and period IDs by running them on the server and counting
// rows, not by comparing SQL text.
TEST_P(ItemSBalanceFrame, TheBookRunsItsBatchWithTheFragments)
{
    // Two rows match account 2 in period 3, one matches it in period 4, and the last belongs to
    // account 1 and must never be counted.
    env().server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, CurrCode, SupplierID) VALUES "
                                "(3, 2, 'RMB', 7), (3, 2, 'RMB', 8), (4, 2, 'RMB', 8), (3, 1, 'RMB', NULL)"));
    // The count goes to a session table that a provider of the session reads.
    env().GrantRight(2101);
    // The @ names are placeholders that Fill replaces in the text before it is sent. The table is
    // dropped first because the batch runs three times in one session. DataType carries the count,
    // and the other columns stay NULL.
    const QString batch = QStringLiteral(
        "if object_id('tempdb..#TAcctCBalance') is not null drop table #TAcctCBalance\n"
        "CREATE TABLE #TAcctCBalance (DataType int NULL, ItemDesc nvarchar(32) NULL, DC nvarchar(8) NULL, "
        "Value numeric(19, 6) NULL, ValueFC numeric(19, 6) NULL, Qty numeric(19, 6) NULL)\n"
        "INSERT INTO #TAcctCBalance (DataType) SELECT COUNT(*) FROM T0211008 WHERE PeriodID >= @BeginPeriodID AND "
        "PeriodID <= @EndPeriodID AND @BalanceWhere");
    ClientDataSet result;
    // A # table exists just for the session that made it, so the provider has to be reached
    // through the same server connection.
    result.SetRemoteServer(QXDllExport::AppServer);
    result.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    // Resolves the periods, runs the filled batch and reads the count back through the provider.
    // It returns -1 if the periods fail, a value that no count can take.
    const auto run = [&] {
        // Has to come first: the period IDs used below are written into the record here, so a
        // change made in the editors counts only after this step.
        if (!book().Run([&] { frame->ResolvePeriods(); })) {
            ADD_FAILURE() << book().message.toStdString();
            return -1;
        }
        const QString text = glframetest::Fill(batch, {{QStringLiteral("@BeginPeriodID"), Text("BeginPeriodID")},
                                                       {QStringLiteral("@EndPeriodID"), Text("EndPeriodID")},
                                                       {QStringLiteral("@BalanceWhere"), frame->GetBalanceWhere()}});
        EXPECT_TRUE(book().Run(nullptr, {text})) << book().message.toStdString() << ' ' << text.toStdString();
        // An open dataset would keep the rows of the previous run; closing and opening it fetches
        // the new table.
        result.Close();
        result.Open();
        return result.FieldByName(QStringLiteral("DataType")).AsInteger();
    };
    frame->LoadConditions(QStringLiteral("O"), Packet({{"ItemType", QStringLiteral("S")},
                                                       {"DetailType", QStringLiteral("A")},
                                                       {"BeginPeriodID", 3},
                                                       {"EndPeriodID", 3}}));
    // Account 2202 has ID 2, which the fragment has to turn into a condition on AcctID.
    frame->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("2202")));
    frame->TakeAccount();
    // Supplier 7 with account 2 in period 3 matches a single row.
    TypeItem(QStringLiteral("S001"));
    EXPECT_EQ(run(), 1);
    // The empty text takes the supplier out of the fragment, so suppliers 7 and 8 both count.
    TypeItem(QString());
    EXPECT_EQ(run(), 2) << "every supplier of the account in period 3";
    // The wider range adds the row of period 4 to the two of period 3.
    frame->Periods().SetEnd(2026, 4);
    EXPECT_EQ(run(), 3);
}

// Runs one typed text per row through the look-up of its type. An accepted text fills the item
// fields and refreshes once; a refused one reports its own message and refreshes nothing.
TEST_P(ItemSBalanceFrame, TypedTextsOfTheOtherTypes)
{
    tallytest::AccountSetDb& db = env().server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (21, 'D01', '财务部')"));
    // The two classes differ in GroupID, which separates the types: M1 lies in group 10, is found
    // for SYS:PM and is refused for SYS:PC.
    db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, LevelCode, Levels) VALUES "
                              "(31, 10, 'M1', '原料', '原料', '01', 1), (32, 20, 'M2', '包装', '包装', '01', 1)"));
    // The class hangs on ACheckID 3, so K1 is found for LEVEL:3 and unknown for LEVEL:4.
    db.Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvFullName, "
                              "DacvLevelCode, DacvLevels) VALUES (41, 3, 'K1', '华南', '华南区', '001', 1)"));
    // X0 begins both codes, but X02 belongs to ACheckID 4. For DEF:3 this leaves the one match
    // X01, and the name starting with 乙 is not found.
    db.Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES "
                              "(51, 3, 'X01', '甲项目'), (52, 4, 'X02', '乙项目')"));
    // For a refused text only the type, the text and the message are used; the remaining
    // expectations are not looked at.
    struct Case {
        const char* type;
        const char* text;
        int id;               // ItemID, 0 for none
        const char* code;     // ItemCode
        const char* level;    // ItemLevelCode
        const char* desc;     // ItemDesc; nullptr: refused
        const char* message;  // the refusal
    } const cases[] = {
        {"D", "D0", 21, "D01", nullptr, "财务部", nullptr},
        {"D", "D9", 0, nullptr, nullptr, nullptr, "未找到指定部门编号记录！"},
        {"P", "P9", 0, nullptr, nullptr, nullptr, "未找到指定存货编码记录！"},
        {"SYS:PM", "原料", 31, "M1", "01", "原料", nullptr},
        {"SYS:PC", "M1", 0, nullptr, nullptr, nullptr, "输入存货分类无效。"},
        {"LEVEL:3", "K1", 41, "K1", "001", "华南区", nullptr},
        {"LEVEL:4", "K1", 0, nullptr, nullptr, nullptr, "未找到指定辅助核算项分类记录！"},
        {"DEF:3", "X0", 51, "X01", nullptr, "甲项目", nullptr},
        {"DEF:3", "乙", 0, nullptr, nullptr, nullptr, "未找到指定核销项编码记录！"},
    };
    for (const Case& c : cases) {
        // The second D row and the second DEF:3 row set the type that the record already has, and
        // still expect the item to read 全部 after the refusal.
        SetItemType(QLatin1String(c.type));
        // A new recorder per row keeps the messages of one case out of the next.
        ErrorRecorder errors;
        // Set to zero after the type change, so that only what the typed text causes is counted.
        book().refreshes = 0;
        TypeItem(QString::fromUtf8(c.text));
        if (!c.desc) {
            EXPECT_EQ(errors.texts, QStringList{QString::fromUtf8(c.message)}) << c.type << ' ' << c.text;
            EXPECT_EQ(Text("ItemDesc"), kAll) << c.type;
            EXPECT_EQ(book().refreshes, 0) << c.type;
        } else {
            EXPECT_TRUE(errors.texts.isEmpty()) << c.type << ' ' << errors.texts.join(u' ').toStdString();
            EXPECT_EQ(Value("ItemID").ToInt(), c.id) << c.type;
            EXPECT_EQ(Text("ItemCode"), QString::fromUtf8(c.code)) << c.type;
            // A null level in the table stands for a field that reads as empty text.
            EXPECT_EQ(Text("ItemLevelCode"), c.level ? QString::fromUtf8(c.level) : QString()) << c.type;
            // For the class K1 this is its full name 华南区, not its short name 华南.
            EXPECT_EQ(Text("ItemDesc"), QString::fromUtf8(c.desc)) << c.type;
            EXPECT_EQ(book().refreshes, 1) << c.type;
        }
        EXPECT_FALSE(frame->Busy()) << c.type;
    }
}

// Picks a class in the middle of a tree through the dialog, then steps to its neighbour with the
// arrow buttons.
TEST_P(ItemSBalanceFrame, ACheckItemClassFromItsTree)
{
    env().server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvFullName, "
                                "DacvLevelCode, PDacvLevelCode, DacvLevels, DacvIsNode) VALUES "
                                "(41, 3, 'K1', '华南', '华南', '001', NULL, 1, 0), "
                                "(42, 3, 'K2', '广州', '华南-广州', '001001', '001', 2, 1), "
                                "(43, 3, 'K3', '华北', '华北', '002', NULL, 1, 1)"));
    // The description goes in before the type, because the type change takes the caption of the
    // item from it.
    Where().Edit();
    Where().FieldByName(QStringLiteral("ItemTypeDesc")).SetAsString(QStringLiteral("区域"));
    SetItemType(QStringLiteral("LEVEL:3"));
    EXPECT_EQ(frame->lbItemName->text(), QStringLiteral("区域"));
    EXPECT_TRUE(frame->edItemLevels->isVisibleTo(frame));
    QString title;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelCheckItemClassForm"), [&](QDialog& d) {
                                         auto& tree = static_cast<TSelCheckItemClassForm&>(d);
                                         // The dialog is titled with the same description as the
                                         // frame's caption; it is stored here and compared once
                                         // the dialog has closed.
                                         title = tree.Title;
                                         // With this off, a class that has children can be chosen,
                                         // as 001 is here although K2 lies under it.
                                         EXPECT_FALSE(tree.LeafOnly);
                                         tree.cdsData->Locate(QStringLiteral("DacvLevelCode"), Variant(QStringLiteral("001")));
                                         tree.Choose();
                                     }}};
        frame->edItemCodePropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(title, QStringLiteral("区域"));
    EXPECT_EQ(Value("ItemID").ToInt(), 41) << "an inner class";
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("K1"));
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001"));
    // Holds the classes on the level of the chosen one: K1 and K3. K2 has the parent 001 and stays
    // out.
    EXPECT_EQ(frame->cdsItem->RecordCount(), 2) << "the top classes";
    EXPECT_TRUE(frame->btnNextNext->isVisibleTo(frame));
    // Moves from K1 to K3, the last of the two, so the next button goes and the prior button
    // appears.
    frame->btnNextNextClick();
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("K3"));
    EXPECT_FALSE(frame->btnNextNext->isVisibleTo(frame));
    EXPECT_TRUE(frame->btnPriorItem->isVisibleTo(frame));
}

// After a refusal the frame must be fully usable again, which the currency change and the second
// entry show.
TEST_P(ItemSBalanceFrame, ARejectedTextLeavesTheBusyFlagClear)
{
    SetItemType(QStringLiteral("S"));
    ErrorRecorder errors;
    book().refreshes = 0;
    // No supplier starts like this. The quote inside the text must not matter either: the answer
    // is the ordinary message for a wrong code.
    TypeItem(QStringLiteral("不存在的'供应商"));
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("输入供应商代码错误。")});
    EXPECT_FALSE(frame->Busy());
    EXPECT_EQ(book().refreshes, 0);

    // The currency change that follows still refreshes.
    frame->edCur->SetEditValue(Variant(QStringLiteral("RMB")));
    // The handler is called by hand after the value is set. Both steps together must come to
    // exactly one refresh.
    frame->edCurPropertiesEditValueChanged();
    EXPECT_EQ(book().refreshes, 1);

    // An empty text clears the item and refreshes.
    TypeItem(QStringLiteral("T1"));
    TypeItem(QString());
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
}

// Covers item types chosen from a drop-down list instead of typed, including the arrow buttons at
// the end of the list and the project, which is stored in its own field.
TEST_P(ItemSBalanceFrame, DropDownsAllAndTheProject)
{
    // Customer groups: a group, then the row "全部" with its empty key.
    SetItemType(QStringLiteral("SYS:CG"));
    ASSERT_EQ(frame->VisibleItemEditor(), frame->edCustGroup);
    EXPECT_EQ(Values(*frame->cdsCustGroup, QStringLiteral("CustGroupName")),
              (QStringList{QStringLiteral("批发"), QStringLiteral("零售"), kAll}));
    EXPECT_EQ(frame->cdsCustGroup->ChangeCount(), 0) << "the row belongs to the data";
    // Zeroed after the type change, so the count below belongs to the choice of the group.
    book().refreshes = 0;
    frame->edCustGroup->SetEditValue(Variant(2));
    frame->DropDownValueChanged(frame->edCustGroup);
    EXPECT_EQ(Value("ItemID").ToInt(), 2);
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("零售"));
    EXPECT_EQ(book().refreshes, 1);
    // Group 2 is the middle one of the three rows, so there is a way to go in both directions.
    EXPECT_TRUE(frame->btnPriorItem->isVisibleTo(frame));
    EXPECT_TRUE(frame->btnNextNext->isVisibleTo(frame));
    // The next row is 全部. Its key is empty, so ItemID becomes null and not 0.
    frame->btnNextNextClick();
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    frame->btnNextNextClick();
    EXPECT_EQ(Text("ItemDesc"), kAll) << "nothing after the last row";

    // A project: its key into Project, its code into ItemCode, no ItemID.
    ClientDataSet& projects = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Project"));
    // The values go in by position: key, code, name. The project is added before the type change
    // that brings up its list.
    projects.AppendRecord({Variant(5), Variant(QStringLiteral("P-05")), Variant(QStringLiteral("新厂房"))});
    SetItemType(QStringLiteral("PJ"));
    ASSERT_EQ(frame->VisibleItemEditor(), frame->edProject);
    // A leftover ItemID is planted here, so that the null expected below must come from the choice
    // of the project. Writing the field works without another Edit because SetItemType left the
    // record in edit mode.
    Where().FieldByName(QStringLiteral("ItemID")).SetAsInteger(99);
    frame->edProject->SetEditValue(Variant(5));
    frame->DropDownValueChanged(frame->edProject);
    EXPECT_EQ(Text("Project"), QStringLiteral("5"));
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("P-05"));
    EXPECT_TRUE(Value("ItemID").IsNull());
}

// Shows what a new item type takes along: the item is emptied, a detail type that equalled the old
// item type follows it, and any account filter is rebuilt.
TEST_P(ItemSBalanceFrame, ATypeChangeEmptiesTheItemAndFollowsIntoTheDetailType)
{
    SetItemType(QStringLiteral("S"));
    TypeItem(QStringLiteral("T1"));
    ASSERT_EQ(Value("ItemID").ToInt(), 9);
    // Detail type and item type are both S now, which is the condition for the detail type to go
    // along to C.
    Where().FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("S"));
    SetItemType(QStringLiteral("C"));
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_TRUE(Value("ItemCode").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(Text("DetailType"), QStringLiteral("C"));
    EXPECT_EQ(Text("ItemAcctType"), QStringLiteral("C"));
    // Without a chosen item there is no neighbour to step to.
    EXPECT_FALSE(frame->btnPriorItem->isVisibleTo(frame));
    EXPECT_FALSE(frame->Busy());

    // The detail type "A" stays.
    Where().FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("A"));
    SetItemType(QStringLiteral("DEF:3"));
    EXPECT_EQ(Text("DetailType"), QStringLiteral("A"));
    // For DEF:3 the account type is the number after the colon, and it matches account 5001
    // through 'DR1:Y=3;'.
    EXPECT_EQ(Text("ItemAcctType"), QStringLiteral("3"));
    EXPECT_EQ(Values(*frame->cdsAccount, QStringLiteral("AcctCode")), (QStringList{QString(), QStringLiteral("5001")}));
}

// The same field ItemCode is filled in two ways: the dialog gives 310104, the district's own code,
// while a typed name gives a level code such as 001001.
TEST_P(ItemSBalanceFrame, ADistrictByDialogGivesItsCodeAndByTextItsLevelCode)
{
    SetItemType(QStringLiteral("SYS:CQ"));
    EXPECT_TRUE(frame->edItemLevels->isVisibleTo(frame));
    // The levels: a spin value above 0 is the depth, 0 the lowest level.
    EXPECT_EQ(frame->edItemLevels->DisplayText(), QStringLiteral("最低级"));
    // Changing the spin box writes the record and the shown text at once; no separate post is
    // needed.
    frame->sbItemLevels->setValue(2);
    EXPECT_EQ(Value("ItemLevels").ToInt(), 2);
    EXPECT_EQ(frame->edItemLevels->DisplayText(), QStringLiteral("2"));
    // An empty text means no depth: the field becomes null, the spin box returns to 0 and the
    // editor shows 最低级 again.
    frame->edItemLevels->SetEditText(QString());
    frame->edItemLevels->PostEditValue();
    EXPECT_TRUE(Value("ItemLevels").IsNull());
    EXPECT_EQ(frame->sbItemLevels->value(), 0);
    EXPECT_EQ(frame->edItemLevels->DisplayText(), QStringLiteral("最低级"));
    {
        tallytest::ModalSteps steps{{QStringLiteral("DefDistrictForm"), [&](QDialog& d) {
                                         auto& tree = static_cast<TDefDistrictForm&>(d);
                                         // When the form serves as a picker, its toolbar is
                                         // hidden.
                                         EXPECT_FALSE(tree.plModuleToolbar->isVisibleTo(&tree));
                                         tree.cdsData->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("001002")));
                                         tree.Choose();
                                     }}};
        frame->edItemCodePropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("310104"));
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001002"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("上海徐汇区"));
    // cdsItem: the siblings, on the chosen one.
    EXPECT_EQ(frame->cdsItem->RecordCount(), 2);
    EXPECT_TRUE(frame->btnPriorItem->isVisibleTo(frame));
    frame->btnPriorItemClick();
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("310101"));

    // An inner district can be chosen too.
    {
        tallytest::ModalSteps steps{{QStringLiteral("DefDistrictForm"), [&](QDialog& d) {
                                         auto& tree = static_cast<TDefDistrictForm&>(d);
                                         // 001 has IsLeaf 0 and two children, and the dialog
                                         // accepts it all the same.
                                         tree.cdsData->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("001")));
                                         tree.Choose();
                                     }}};
        frame->edItemCodePropertiesButtonClick();
    }
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001"));

    // Typed: the level code in ItemCode too.
    TypeItem(QStringLiteral("黄浦"));
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("001001"));
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001001"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("上海黄浦区"));
    // Installed just before the refused text, so it records that one message and nothing earlier.
    ErrorRecorder errors;
    TypeItem(QStringLiteral("北京"));
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("输入城市与区域无效。")});
    // A refused text leaves the district taken before it in the record.
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("001001"));
    ASSERT_TRUE(book().Render(QStringLiteral("item-frame-district.png")));
}

// Runs the whole suite once per backend. GoogleTest puts the returned text into the test name, so
// it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ItemSBalanceFrame, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<tallytest::Backend>& backend) {
                             return tallytest::BackendText(backend.param);
                         });

} // namespace
