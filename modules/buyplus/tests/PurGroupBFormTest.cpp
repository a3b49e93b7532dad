// The purchase condition frame and the purchase detail and summary queries
// on both backends, over the fixture's documents of March 2026.

#include "modules/querykit/PurBaseIfFrame.h"
#include "modules/buyplus/PurGroupBForm.h"
#include "modules/buyplus/tests/BuyPlusFixture.h"

#include "modules/querykit/tests/GroupQueryHelpers.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include "framework/BrowseSetupForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

using buyplustest::Values;
using platform::ClientDataSet;
using querykittest::ChooseLevels;
using querykittest::Kinds;
using querykittest::Month;
using querykittest::Prepared;
using platform::Variant;

// Adds two reading helpers to the fixture. Both work on the data set the form shows, so they see
// what a user would see after the last load.
class PurGroupQuery : public buyplustest::Fixture {
protected:
    // Reads the current record's amount as whole hundredths, so that sums can be compared exactly:
    // 0.07 * 100 may come out a hair beside 7 as a double, and llround makes it 7. The caller
    // places the cursor.
    static qint64 Fen(ClientDataSet& ds, const char* field)
    {
        return std::llround(ds.FieldByName(QLatin1String(field)).AsFloat() * 100);
    }
    // The DataType column's text of every row.
    static QStringList Texts(ClientDataSet& ds)
    {
        QStringList texts;
        // Walks the whole set and leaves the cursor on the first row, so a caller that stood
        // elsewhere must move again. DisplayText is used because the column's words are made for
        // display and differ from the stored kind.
        for (ds.First(); !ds.Eof(); ds.Next())
            texts << ds.FieldByName(QStringLiteral("DataType")).DisplayText();
        ds.First();
        return texts;
    }
};

// The frame's cases, one frame each: the host's switches, then the
// steps, then what the frame shows.
TEST_P(PurGroupQuery, FrameCases)
{
    // Asked from the frame instead of written as a literal, because the item's caption is a
    // setting; the end of this test empties it.
    const QString item = TQueryIfFrame::ItemCaption();
    const struct {
        const char* name;
        bool stock;
        bool defaultToItem;
        std::function<void(TPurBaseIfFrame&)> steps;
        QStringList levels;
        QString text;
        int items;   // cdsType rows, the empty one included
        int rows;    // cdsTypes rows
    } cases[] = {
        {"new frame", false, false, [](TPurBaseIfFrame&) {}, {}, QStringLiteral("没有分组"), 7, 7},
        {"new detail frame", true, false, [](TPurBaseIfFrame&) {}, {}, QStringLiteral("没有分组"), 10, 9},
        {"repeat removed", false, false,
         [](TPurBaseIfFrame& f) { ChooseLevels(f, {QStringLiteral("SuppCode"), QStringLiteral("SuppCode")}); },
         {"SuppCode"}, QStringLiteral("供应商"), 7, 7},
        {"level 2 of 3 cleared", true, false,
         [](TPurBaseIfFrame& f) {
             // Clearing the middle level must not leave a gap: SuppCode, POCode, PartCode becomes
             // SuppCode, PartCode, with PartCode moved up to level 2.
             ChooseLevels(f, {QStringLiteral("SuppCode"), QStringLiteral("POCode"), QStringLiteral("PartCode")});
             f.SetLevel(2, QString());
             f.LevelsClosed();
         },
         {"SuppCode", "PartCode"}, QStringLiteral("供应商;") + item, 10, 9},
        {"default to item", true, true,
         [](TPurBaseIfFrame& f) {
             // With DefaultToItem the last level cannot be cleared away: taking out BuyerCode
             // leaves PartCode instead of an empty grouping.
             ChooseLevels(f, {QStringLiteral("BuyerCode")});
             f.SetLevel(1, QString());
             f.LevelsClosed();
         },
         {"PartCode"}, item, 10, 9},
        {"sources changed", true, false,
         [](TPurBaseIfFrame& f) {
             // Returns to "O" after the other sources, so an item list that grew with each change
             // would show here as more than 10 items or as a repeated code.
             for (const char* s : {"O", "D", "I", "O"})
                 f.SetSource(QLatin1String(s));
         },
         {}, QStringLiteral("没有分组"), 10, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPurBaseIfFrame frame;
        // The host's order: switches first, then InitConditions, all under Initializing.
        // WithStockItems has to be set before the lists are filled, since it decides between 7 and
        // 10 items.
        frame.Initializing = true;
        frame.WithStockItems = c.stock;
        frame.DefaultToItem = c.defaultToItem;
        frame.InitConditions();
        frame.Initializing = false;
        EXPECT_EQ(Values(*frame.cdsFor, "ForCode"), QStringList({"O", "I", "D"}));
        // The bills are the starting source although "O" comes first in the list; the forms'
        // starting object types below follow from this.
        EXPECT_EQ(frame.Source(), QStringLiteral("I"));
        // ALLCUR is the choice for all currencies in local money. The look-up shows that it is a
        // row of the currency list with its own name, not just a preset code.
        EXPECT_EQ(frame.Currency(), QStringLiteral("ALLCUR"));
        EXPECT_EQ(frame.cdsCur->Lookup(QStringLiteral("CurrCode"), Variant(QStringLiteral("ALLCUR")), QStringLiteral("CurrName")).ToString(),
                  QStringLiteral("(综合本位币)"));
        c.steps(frame);
        EXPECT_EQ(frame.Levels(), c.levels);
        // Levels, GroupCount, GetGroupFields and TypeText are four views of one choice and have to
        // agree: two levels give the count 2, "SuppCode,PartCode" and two captions joined by ";".
        // No level gives 0 and an empty field list.
        EXPECT_EQ(frame.GroupCount, c.levels.size());
        EXPECT_EQ(frame.GetGroupFields(), c.levels.join(u','));
        EXPECT_EQ(frame.TypeText(), c.text);
        const QStringList codes = Values(*frame.cdsType, "TypeCode");
        EXPECT_EQ(codes.size(), c.items);
        EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size()) << "no item twice";
        EXPECT_EQ(frame.cdsTypes->RecordCount(), c.rows);
        if (c.stock) {
            EXPECT_EQ(codes.mid(0, 5), QStringList({"", "PartCode", "MCCode", "WHCode", "SuppCode"}));
        }
    }
    // No InitConditions here: the mapping from a code field to the field with its name does not
    // depend on the filled lists. A field without a separate name, such as DocYear, maps to
    // itself.
    TPurBaseIfFrame frame;
    EXPECT_EQ(frame.GroupNameField(QStringLiteral("SuppCode")), QStringLiteral("DocSuppName"));
    EXPECT_EQ(frame.GroupNameField(QStringLiteral("BuyerCode")), QStringLiteral("Buyer"));
    EXPECT_EQ(frame.GroupNameField(QStringLiteral("PartCode")), QStringLiteral("PartDesc"));
    EXPECT_EQ(frame.GroupNameField(QStringLiteral("DocYear")), QStringLiteral("DocYear"));
    EXPECT_EQ(frame.GroupNameField(QStringLiteral("DefProp0")), QStringLiteral("DefProp0"));

    // An empty CaptionPartName reads "存货".
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    // The assertion ends the test before info is used if the set-up data is absent or closed.
    ASSERT_TRUE(info && info->Active());
    if (platform::Field* caption = info->FindField(QStringLiteral("CaptionPartName"))) {
        info->Edit();
        caption->SetAsString(QString());
        info->Post();
    }
    // A new frame, made after the caption was emptied, so that its InitConditions builds the list
    // from the changed setting. The class caption is the item's caption with 分类 added, so it
    // follows the same fallback.
    TPurBaseIfFrame plain;
    plain.WithStockItems = true;
    plain.InitConditions();
    EXPECT_EQ(plain.cdsType->Lookup(QStringLiteral("TypeCode"), Variant(QStringLiteral("PartCode")), QStringLiteral("TypeDesc")).ToString(),
              QStringLiteral("存货"));
    EXPECT_EQ(plain.cdsType->Lookup(QStringLiteral("TypeCode"), Variant(QStringLiteral("MCCode")), QStringLiteral("TypeDesc")).ToString(),
              QStringLiteral("存货分类"));
}

// One form is taken through all steps, and each builds on the state left by the one before: the
// March dates, the levels and the check boxes stay set when the source changes at the end.
TEST_P(PurGroupQuery, DetailQuery)
{
    // A form that is only constructed reports the orders' type; Prepared brings it to the starting
    // source, the bills, and with that to 3368.
    EXPECT_EQ(TPurDetailBForm().ObjType(), 3367);
    auto form = Prepared<TPurDetailBForm>();
    EXPECT_EQ(form->ObjType(), 3368);
    EXPECT_TRUE(form->cdsData->Active());
    EXPECT_TRUE(form->cdsData->IsEmpty()) << "the first pass lists nothing";
    EXPECT_EQ(form->GetNoDataHint(), QString::fromUtf8(TGroupBForm::NoDataHint));

    // Bills of March, approved and closed: PI004 (two lines), PI005, PI009.
    Month(*form);
    // The reference stays good for the whole test, since loads and source changes work on the
    // form's same data set; only its provider, command and rows change.
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(form->cdsData->ProviderName(), QStringLiteral("QX_PurDetailForPayout"));
    // The empty last entry is the total row, which has no document number and is listed even
    // without levels or subtotals.
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"PI004", "PI004", "PI005", "PI009", QString()}));
    // No levels: the item's code and name, "累　　计" on the total.
    QStringList texts = Texts(ds);
    EXPECT_EQ(texts.mid(2), QStringList({"A01 - 螺栓", "B01 - 垫片", "累　　计"}));
    // The two lines of PI004 share date and number, so their order is not fixed. They are compared
    // as a set, and only the rows from the third on by position.
    EXPECT_EQ(QSet<QString>(texts.begin(), texts.begin() + 2), QSet<QString>({"A01 - 螺栓", "B01 - 垫片"}));
    // The status letter "Y" reads "部分执行".
    QStringList statuses;
    for (ds.First(); !ds.Eof(); ds.Next())
        statuses << ds.FieldByName(QStringLiteral("PartCode")).AsString() + u' ' +
                        ds.FieldByName(QStringLiteral("ItStatus")).DisplayText();
    EXPECT_TRUE(statuses.contains(QStringLiteral("B01 部分执行"))) << statuses.join(u',').toStdString();
    EXPECT_TRUE(statuses.contains(QStringLiteral("A01 已完成")));

    // The item alone: the supplier's code and name, one full-width space in.
    ChooseLevels(*form->Frame, {QStringLiteral("PartCode")});
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "PartCode").first(), QStringLiteral("A01"));
    EXPECT_EQ(Texts(ds).first(), QStringLiteral("　V01 - 华东钢铁"));

    // Supplier and item, titles and subtotals: the contact on detail rows,
    // the level-2 title one space in, its subtotal two.
    ChooseLevels(*form->Frame, {QStringLiteral("SuppCode"), QStringLiteral("PartCode")});
    // There is no LoadData after these steps: the clicks themselves have to reload the list with
    // the levels just chosen.
    form->ckTitleVisible->click();
    form->ckSumVisible->click();
    // The sign and size of DataType give the row's kind: -2 is the title of level 2, 0 a detail
    // row, 2 the subtotal of level 2, and 1000 the total.
    EXPECT_EQ(Kinds(ds).mid(0, 3), QList<int>({-2, 0, 2}));
    texts = Texts(ds);
    EXPECT_EQ(texts.mid(0, 3), QStringList({"　A01 - 螺栓", "　　王工 - 111", "　　A01 - 螺栓 - 小　　计"}));
    EXPECT_EQ(texts.last(), QStringLiteral("累　　计"));
    // Group rows clear IncludeTax; only the total clears PreInvoice too.
    ds.First();
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("IncludeTax")).AsBoolean());
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("PreInvoice")).IsNull());
    ds.Last();
    // IsNull is checked beside AsBoolean so that the false is known to be a stored value and not
    // just how a null reads.
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("IncludeTax")).IsNull());
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("IncludeTax")).AsBoolean());
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("PreInvoice")).IsNull());
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("PreInvoice")).AsBoolean());
    // The buttons are off on group rows.
    ds.First();
    // The cursor is moved by code, so the test calls UpdateState itself before it looks at the
    // buttons, which depend on the current row.
    form->UpdateState();
    EXPECT_FALSE(form->btnShowRef->isEnabled());
    EXPECT_FALSE(form->btnShow->isEnabled());
    ds.Next();
    form->UpdateState();
    EXPECT_TRUE(form->btnShowRef->isEnabled());
    EXPECT_FALSE(form->btnShow->isEnabled()) << "no voucher (JrnlID 0)";

    // Orders: 3367, their provider, the filter cleared, the order reset.
    form->WhereText = QStringLiteral("DocNum = 'X'");
    form->Frame->SetSource(QStringLiteral("O"));
    EXPECT_EQ(form->ObjType(), 3367);
    EXPECT_EQ(ds.ProviderName(), QStringLiteral("QX_PurDetailForOrder"));
    EXPECT_TRUE(form->WhereText.isEmpty());
    // The levels survive the change of source and lead the sort, followed by date and number.
    // Either spacing after the first comma is accepted, since it means the same to the database.
    EXPECT_TRUE(ds.CommandText().endsWith(QStringLiteral("ORDER BY SuppCode,PartCode, DocDate, DocNum")) ||
                ds.CommandText().endsWith(QStringLiteral("ORDER BY SuppCode, PartCode, DocDate, DocNum")))
        << ds.CommandText().toStdString();
    // ckDocState lets the draft PO001 in.
    EXPECT_FALSE(Values(ds, "DocNum").contains(QStringLiteral("PO001")));
    form->ckDocState->click();
    EXPECT_TRUE(Values(ds, "DocNum").contains(QStringLiteral("PO001")));
}

// DataType read as text: empty, blank, NULL or not a number is a detail row.
TEST_P(PurGroupQuery, DataTypeAsText)
{
    // Text and integers have to give the same kinds: "-2" reads as a level-2 title just as the
    // integer 1000 reads as the total.
    const struct {
        Variant value;
        int kind;
    } cases[] = {{Variant(QString()), 0},       {Variant(QStringLiteral(" ")), 0}, {Variant::Null(), 0},
                 {Variant(QStringLiteral("-2")), -2}, {Variant(1000), 1000},         {Variant(QStringLiteral("x")), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(querykit::RowKind(c.value), c.kind) << c.value.ToString().toStdString();
}

// Supplier groups 2 and 10 break as numbers; each subtotal equals its rows
// to the fen and the total all of them.
TEST_P(PurGroupQuery, SubtotalsBySupplierGroup)
{
    auto form = Prepared<TPurDetailBForm>();
    form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
    ChooseLevels(*form->Frame, {QStringLiteral("SuppGroupID")});
    form->ckSumVisible->click();
    ClientDataSet& ds = *form->cdsData;
    // Group 2 has one row and group 10 three, so the first subtotal comes after a single row.
    // Sorted as text, "10" would stand before "2" and the three rows would come first.
    EXPECT_EQ(Kinds(ds), QList<int>({0, 1, 0, 0, 0, 1, 1000}));
    EXPECT_EQ(Values(ds, "SuppGroupID").mid(0, 2), QStringList({"2", "2"}));
    // group starts again after each subtotal, while all runs through to the end. This relies on a
    // subtotal standing directly below the rows it sums.
    qint64 group = 0;
    qint64 all = 0;
    QList<qint64> subtotals;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int kind = ds.FieldByName(QStringLiteral("DataType")).AsInteger();
        if (kind == 0) {
            group += Fen(ds, "ItTotal");
            all += Fen(ds, "ItTotal");
        } else if (kind == 1) {
            EXPECT_EQ(Fen(ds, "ItTotal"), group);
            subtotals << group;
            group = 0;
        } else {
            EXPECT_EQ(Fen(ds, "ItTotal"), all);
        }
    }
    // 0.07 for group 2 and 33.36 for group 10. Together they make 33.43, the 3343 that
    // SummaryQuery expects for the same month.
    EXPECT_EQ(subtotals, QList<qint64>({7, 3336}));
    // Group rows never red; a 3307 detail row red only while ckRed is on.
    EXPECT_TRUE(form->IsRedRow(3307));
    EXPECT_TRUE(form->IsRedRow(3304));
    EXPECT_FALSE(form->IsRedRow(8104));
    // The box starts checked, so one click turns it off, and the same type that was red before is
    // no longer red.
    form->ckRed->click();
    EXPECT_FALSE(form->IsRedRow(3307));
}

TEST_P(PurGroupQuery, ForeignCurrency)
{
    Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, CurrName, FormatStr) VALUES ('USD', '美元', '$,0.000')"));
    // The local total 21 and the foreign total 3 (2 pieces at 1.5) differ on purpose of the check
    // below: a grid showing the wrong one of the two columns could not display $3.000.
    Execute(QStringLiteral("INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, "
                           "DocSuppName, DocCur, UpdOpening) VALUES (40, 3303, 'PX040', '2026-03-20', 'AC', 2, 'V02', '外商', 'USD', 'N')"));
    Execute(QStringLiteral("INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartID, PartCode, Qty, Price, ItTotal, "
                           "ItTotalFC) VALUES (40, 1, 1, 1, 'A01', 2, 1.5, 21, 3)"));
    auto form = Prepared<TPurDetailBForm>();
    // The currency list is closed first so that InitConditions fills it again, now with the USD
    // row inserted above; its format is needed for AmountFormat.
    form->Frame->cdsCur->Close();
    form->Frame->InitConditions();
    Month(*form);
    EXPECT_TRUE(form->LocalAmounts());
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("ItTotal"))->Visible());
    EXPECT_FALSE(form->grdData->ColumnByFieldName(QStringLiteral("ItTotalFC"))->Visible());
    // Choosing a currency does three things at once without a LoadData call: it limits the rows to
    // that currency, swaps the local amount column for the foreign one and takes over the
    // currency's format.
    form->Frame->SetCurrency(QStringLiteral("USD"));
    EXPECT_EQ(form->AmountFormat(), QStringLiteral("$,0.000"));
    EXPECT_FALSE(form->LocalAmounts());
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("ItTotalFC"))->Visible());
    EXPECT_FALSE(form->grdData->ColumnByFieldName(QStringLiteral("ItTotal"))->Visible());
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"PX040", QString()}));
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItTotalFC")).DisplayText(), QStringLiteral("$3.000"));
}

// The counterpart of DetailQuery with one row per document, so PI004 appears once here and not
// once for each of its two lines. The later steps reuse the same form and its column states.
TEST_P(PurGroupQuery, SummaryQuery)
{
    EXPECT_EQ(TPurGeneralBForm().ObjType(), 3362);
    auto form = Prepared<TPurGeneralBForm>();
    EXPECT_EQ(form->ObjType(), 3363);
    Month(*form);
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(ds.ProviderName(), QStringLiteral("QX_PurGeneralForPayout"));
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"PI004", "PI005", "PI009", QString()}));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), 1000);
    // In this query the total's label stands in the supplier name column, without the wide spaces
    // that DataType's text has in the detail query.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocSuppName")).AsString(), QStringLiteral("累计"));
    EXPECT_EQ(Fen(ds, "DocTotal"), 3343);
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UpdOpening")).DisplayText(), QStringLiteral("部分执行"));
    ds.Next();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UpdOpening")).DisplayText(), QStringLiteral("已完成"));
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("SuppCode"))->Index(), 0);
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("DocSuppName"))->Index(), 1);
    EXPECT_EQ(form->btnShowRef->text(), QStringLiteral("采购凭证"));

    // StateName hidden when recorded stays hidden with StateCode visible,
    // and comes back on close.
    platform::ui::GridColumn* stateCode = form->grdData->ColumnByFieldName(QStringLiteral("StateCode"));
    platform::ui::GridColumn* stateName = form->grdData->ColumnByFieldName(QStringLiteral("StateName"));
    stateCode->SetVisible(true);
    form->LoadData(true);
    EXPECT_FALSE(stateName->Visible());
    // Undoes what the load did to the name columns, so that the user's own choice of a visible
    // StateName is what remains when the form closes.
    form->RestoreNameColumns(false, PurchaseGroupSide().closeCodes);
    EXPECT_TRUE(stateName->Visible());
    stateName->SetVisible(false);
    stateCode->SetVisible(false);

    // The column set-up dialog, even cancelled, records the choices anew:
    // Buyer hidden stays hidden unless BuyerCode is shown or is a level.
    form->grdData->ColumnByFieldName(QStringLiteral("Buyer"))->SetVisible(false);
    bool dialogShown = false;
    // Queued before Setup, because Setup does not return while the modal dialog is open; the timer
    // fires inside the dialog's event loop. ASSERT_NE leaves only the lambda, so dialogShown tells
    // the test itself that the dialog was found.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TBrowseSetupForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialogShown = true;
        dialog->btnCancel()->click();
    });
    form->Setup();
    EXPECT_TRUE(dialogShown);
    form->LoadData(true);
    EXPECT_FALSE(form->grdData->ColumnByFieldName(QStringLiteral("Buyer"))->Visible());
    // With BuyerCode as a level the name column is needed to read the groups, so the load shows
    // Buyer although the recorded choice is hidden.
    ChooseLevels(*form->Frame, {QStringLiteral("BuyerCode")});
    form->LoadData(true);
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("Buyer"))->Visible());

    // Receipts: 3364, their provider, the filter cleared.
    form->WhereText = QStringLiteral("DocNum = 'X'");
    form->Frame->SetSource(QStringLiteral("D"));
    EXPECT_EQ(form->ObjType(), 3364);
    EXPECT_EQ(ds.ProviderName(), QStringLiteral("QX_PurGeneralForReceipt"));
    EXPECT_TRUE(form->WhereText.isEmpty());
    EXPECT_TRUE(Values(ds, "DocNum").contains(QStringLiteral("RC003")));
}

// A group without 3367 reads no order lines, from the form nor from the
// provider; the bills' right still reads.
TEST_P(PurGroupQuery, RightsPerSource)
{
    // The second argument is the type whose right is withheld; the other types stay readable.
    LogIn(1, 3367);
    auto form = Prepared<TPurDetailBForm>();
    form->Frame->SetSource(QStringLiteral("O"));
    Month(*form);
    // Without the right there is not even a total row, unlike a permitted load.
    EXPECT_EQ(Kinds(*form->cdsData), QList<int>());
    // Reads past the form with a condition that excludes nothing, so an empty answer can only come
    // from the provider's own check of the right. The same read on the bills shows that the
    // provider path does return rows.
    EXPECT_TRUE(Read(QStringLiteral("QX_PurDetailForOrder"), QStringLiteral("WHERE (1=1)"))->IsEmpty());
    EXPECT_FALSE(Read(QStringLiteral("QX_PurDetailForPayout"), QStringLiteral("WHERE (1=1)"))->IsEmpty());
}

// TEST_P bodies run only through an instantiation of their suite, so a new test in this class
// needs no entry of its own here.
BUYPLUS_BACKENDS(PurGroupQuery);

} // namespace
