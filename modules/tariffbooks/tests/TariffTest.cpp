// The sales pricing plug-in on a logged-in shell of the in-process server,
// on both backends: the price list's defaults, line pricing, rounding
// method and breaks, its save (keys, code, number) and the base list shown
// read-only; the discount's defaults, pricing, target switch and price
// list choice; the base price editor's save carried into the master, the
// other lists and the discounts, all or nothing; the state rules checked
// by the server.

#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/tariffbooks/PriceBaseListForm.h"
#include "modules/tariffbooks/PriceDiscDM.h"
#include "modules/tariffbooks/PriceDiscMForm.h"
#include "modules/tariffbooks/PriceListAllForm.h"
#include "modules/tariffbooks/PriceListDM.h"
#include "modules/tariffbooks/PriceListFindForm.h"
#include "modules/tariffbooks/PriceListMForm.h"
#include "modules/tariffbooks/TariffBreakForm.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "controls/QXPriceRules.h"
#include "controls/widgets/QXCtrls.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class Tariffs : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Execute("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')");
        Execute("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'V13', '增值税', 13), (2, 'V0', '免税', 0)");
        Execute("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale, PartStatus) VALUES "
                "(1, 'A001', '螺钉', 'PC', 1, 'AC'), (2, 'A002', '螺母', 'PC', 1, 'AC'), (3, 'A003', '垫圈', 'PC', 1, 'AC')");
        Execute("INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID, LastSalDate) VALUES "
                "(1, 'PC', 10, 2, '2026-01-03'), (2, 'PC', 100, 2, '2026-01-02'), (3, 'PC', 200, 2, '2026-01-01')");
        Execute("INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, MaxQty, PLItem, ItNum, FlucRat, UMCode, Price, "
                "TaxID, TaxPrcnt, TaxPrice) VALUES (1, 1, 1, 'N', 0, 1, 1, 1, 'PC', 10, 2, 0, 10), "
                "(1, 2, 1, 'N', 0, 2, 2, 1, 'PC', 100, 2, 0, 100), (1, 3, 1, 'N', 0, 3, 3, 1, 'PC', 200, 2, 0, 200)");
        Grant(1);
        UseTwoDecimals();
        QXDllExport::SysDecimal.Percent = 4;
    }
    void Execute(const char* sql) { env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql)); }
    // The fixture group's right on the three pricing types, from a new log-in.
    void Grant(int rightValue)
    {
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType IN (8020, 8021, 8030)"),
                    {Variant(tallytest::PluginFixture::UserGroup)});
        for (int type : {8020, 8021, 8030})
            if (rightValue != 0)
                set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'p', ?)"),
                            {Variant(tallytest::PluginFixture::UserGroup), Variant(type), Variant(rightValue)});
        Relogin();
    }
    template <class Form>
    std::unique_ptr<Form> Open(const char* kind = "C", const Variant& value = Variant())
    {
        std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QLatin1String(kind), QString(), value);
        return form;
    }
    // The form as the user sees it, kept in the test's folder.
    void Picture(QWidget* form, const char* name)
    {
        form->resize(form->size().expandedTo(QSize(900, 520)));
        form->show();
        QApplication::processEvents();
        const QString path = QDir::current().filePath(QLatin1String(name) + u'-' +
                                                      QString::fromStdString(tallytest::BackendText(GetParam())) +
                                                      QStringLiteral(".png"));
        EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
        form->hide();
    }
    QString S(const QByteArray& sql) { return Stored(QString::fromUtf8(sql)).ToString(); }
    static QString Text(const ClientDataSet& ds, const char* field)
    {
        return FieldText(ds, field);
    }
    // The item into the current blank line, as the picker leaves it.
    static void Pick(TTariffEntryDM& dm, int partID)
    {
        dm.cdsItem.Last();
        dm.PickItem(partID);
        dm.cdsItem.Post();
    }
    static void Typed(const std::function<void(Variant&, QString&, bool&)>& step, const Variant& value,
                      QString* errorText = nullptr)
    {
        Variant v = value;
        QString text;
        bool error = false;
        step(v, text, error);
        if (errorText)
            *errorText = error ? text : QString();
    }
    // A saved price list 2 with factor 0.9 on item 2 (no breaks).
    void SeedList()
    {
        Execute("INSERT INTO T0108130 (PLCode, PLName, PLDesc, BasePL, PLDisc, RndMthd, ExpireTag, DocStatus, StatusDesc, "
                "StartDate) VALUES (2, '0002', '批发', 1, 0.9, 'N', 0, 'AC', '正文', '2026-01-01')");
        Execute("INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, MaxQty, PLItem, ItNum, FlucRat, UMCode, Price, "
                "TaxID, TaxPrcnt, TaxPrice) VALUES (2, 2, 0.9, 'Y', 10, 1, 1, 1, 'PC', 90, 2, 0, 90)");
        Execute("INSERT INTO T0108132 (PLCode, PartID, MinQty, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice, PLItem, ItNum, "
                "SalPrice, MaxQty) VALUES (2, 2, 10, 5, 'PC', 85.5, 0, 85.5, 1, 1, 90, 0)");
        Execute("INSERT INTO T0108140 (DiscCode, DiscName, DiscDesc, PLCode, DiscObj, DocStatus, StatusDesc, DiscRat, Comb) "
                "VALUES (2, 'D2', '批发折扣', 2, 'A', 'AC', '正文', 10, 'H')");
        Execute("INSERT INTO T0108141 (DiscCode, PartID, DiscRat, SubDisc, MaxQty, BasePrice, UMCode, SalPrice, Price, "
                "TaxPrcnt, TaxPrice, DiscItem, ItNum) VALUES (2, 2, 10, 'N', 0, 0, 'PC', 90, 81, 0, 81, 1, 1)");
    }
};

// A new list's defaults; the line of an item at factor 1.2 on base 10;
// a typed price back to a factor; a cleared price recomputed; a cleared
// factor from the header; a price typed on a zero base refused.
TEST_P(Tariffs, PriceListLinePricing)
{
    auto form = Open<TPriceListMForm>();
    TPriceListDM& dm = form->DM();
    const ClientDataSet& e = dm.cdsEntry;
    EXPECT_GT(e.FieldByName(QStringLiteral("PLCode")).AsInteger(), 1);
    EXPECT_EQ(Text(e, "PLDisc"), QStringLiteral("1"));
    EXPECT_EQ(Text(e, "RndMthd"), QStringLiteral("N"));
    EXPECT_EQ(Text(e, "DocStatus"), QStringLiteral("CG"));
    EXPECT_EQ(dm.StatusWord(), QStringLiteral("草稿"));
    EXPECT_EQ(form->EditMode(), 3);
    EXPECT_FALSE(e.FieldByName(QStringLiteral("StartDate")).IsNull());
    // The rounding methods offered, "N" first, each one the pricing reads.
    ASSERT_GT(dm.cdsRndMthd.RecordCount(), 1);
    dm.cdsRndMthd.First();
    EXPECT_EQ(Text(dm.cdsRndMthd, "RndMthdDesc"), QStringLiteral("不舍入"));
    for (; !dm.cdsRndMthd.Eof(); dm.cdsRndMthd.Next())
        EXPECT_NO_THROW(QXUtils::RoundByMethod(Text(dm.cdsRndMthd, "RndMthd"), platform::Decimal::FromDouble(12.34)))
            << Text(dm.cdsRndMthd, "RndMthd").toStdString();

    dm.cdsEntry.FieldByName(QStringLiteral("PLDisc")).SetValue(Variant(1.2));
    dm.FieldGuard = dm.LineEventGuard = true;
    Pick(dm, 1);
    ClientDataSet& line = dm.cdsItem;
    line.First();
    EXPECT_EQ(Text(line, "DiscRat"), QStringLiteral("1.2"));
    EXPECT_EQ(Text(line, "Price"), QStringLiteral("12"));
    EXPECT_EQ(Text(line, "PLCode"), Text(e, "PLCode"));

    const auto price = [&dm](Variant& v, QString& t, bool& x) { dm.PriceEntered(v, t, x); };
    const auto factor = [&dm](Variant& v, QString& t, bool& x) { dm.FactorEntered(v, t, x); };
    Typed(price, Variant(15));
    EXPECT_EQ(Text(line, "DiscRat"), QStringLiteral("1.5"));
    Typed(price, Variant::Null());
    EXPECT_EQ(Text(line, "Price"), QStringLiteral("15"));
    Typed(factor, Variant::Null());
    EXPECT_EQ(Text(line, "DiscRat"), QStringLiteral("1.2"));
    EXPECT_EQ(Text(line, "Price"), QStringLiteral("12"));

    // A new tax code: the line's tax percent and price with tax.
    dm.TaxChanged(Variant(1));
    EXPECT_EQ(FieldTexts(line, {"TaxPrcnt", "TaxPrice"}), QStringLiteral("TaxPrcnt=13 TaxPrice=13.56"));

    line.Edit();
    line.FieldByName(QStringLiteral("SalBasePrice")).SetValue(Variant(0));
    QString refused;
    Typed(price, Variant(20), &refused);
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(Text(line, "DiscRat"), QStringLiteral("1.2"));
}

// Breaks at 10, 50 and 100 chain to MaxQty 50, 100 and 0 with the line's
// MaxQty 10; a break of 5 % on 200 is 190, a typed 180 is 10 %; a method
// change re-prices lines and breaks, a factor change nothing; a repeated
// quantity is refused.
TEST_P(Tariffs, PriceListBreaksAndRounding)
{
    auto form = Open<TPriceListMForm>();
    TPriceListDM& dm = form->DM();
    dm.FieldGuard = dm.LineEventGuard = true;
    Pick(dm, 3);
    dm.cdsItem.First();
    EXPECT_EQ(Text(dm.cdsItem, "Price"), QStringLiteral("200"));

    TPriceListSubMForm editor;
    editor.Setup(dm.cdsEntry, dm.cdsItem, dm.cdsSubItem, false);
    for (int qty : {50, 10, 100}) {
        editor.AddBreak();
        Typed([&](Variant& v, QString& t, bool& x) { editor.MinQtyEntered(v, t, x); }, Variant(qty));
        editor.cdsSubItem.Post();
    }
    editor.cdsSubItem.First();
    EXPECT_EQ(Text(editor.cdsSubItem, "SalPrice"), QStringLiteral("200"));
    Typed([&](Variant& v, QString& t, bool& x) { editor.PercentEntered(v, t, x); }, Variant(5));
    EXPECT_EQ(Text(editor.cdsSubItem, "Price"), QStringLiteral("190"));
    Typed([&](Variant& v, QString& t, bool& x) { editor.PriceEntered(v, t, x); }, Variant(180));
    EXPECT_EQ(Text(editor.cdsSubItem, "DiscRat"), QStringLiteral("10"));
    QString zero;
    Typed([&](Variant& v, QString& t, bool& x) { editor.MinQtyEntered(v, t, x); }, Variant(0), &zero);
    EXPECT_EQ(zero, QStringLiteral("折扣数量不能等于零！"));
    ASSERT_TRUE(editor.Confirm());

    QStringList chain;
    for (int r = 1; r <= editor.cdsSubItem.RecordCount(); ++r) {
        editor.cdsSubItem.SetRecNo(r);
        chain << FieldTexts(editor.cdsSubItem, {"ItNum", "MinQty", "MaxQty"});
    }
    EXPECT_EQ(chain, (QStringList{QStringLiteral("ItNum=1 MinQty=10 MaxQty=50"), QStringLiteral("ItNum=2 MinQty=50 MaxQty=100"),
                            QStringLiteral("ItNum=3 MinQty=100 MaxQty=0")}));
    EXPECT_EQ(FieldTexts(dm.cdsItem, {"MaxQty", "SubDisc"}), QStringLiteral("MaxQty=10 SubDisc=Y"));
    Picture(&editor, "tariff-breaks");
    Picture(form.get(), "tariff-pricelist");

    // Rounding method "0": 200 x 1.005 = 201 whole; the breaks follow.
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("DiscRat")).SetValue(Variant(1.0025));
    dm.RecalcLinePrice();
    dm.cdsItem.Post();
    dm.SetRoundingMethod(QStringLiteral("0"));
    dm.cdsItem.First();
    EXPECT_EQ(Text(dm.cdsItem, "Price"), QStringLiteral("201"));
    const QList<int> rows = dm.BreakRowsOf(3);
    ASSERT_EQ(rows.size(), 3);
    dm.cdsSubItem.SetRecNo(rows.first());
    EXPECT_EQ(Text(dm.cdsSubItem, "SalPrice"), QStringLiteral("201"));
    dm.cdsEntry.FieldByName(QStringLiteral("PLDisc")).SetValue(Variant(2));
    EXPECT_EQ(Text(dm.cdsItem, "Price"), QStringLiteral("201"));

    editor.Setup(dm.cdsEntry, dm.cdsItem, dm.cdsSubItem, false);
    editor.AddBreak();
    Typed([&](Variant& v, QString& t, bool& x) { editor.MinQtyEntered(v, t, x); }, Variant(50));
    Warnings warnings;
    EXPECT_FALSE(editor.Confirm());
    editor.Discard();
    EXPECT_EQ(dm.BreakRowsOf(3).size(), 3);
}

// A saved list keeps its lines and breaks; deleting a middle line and
// adding one gives distinct keys; the number of (8020, 1) is taken once;
// the base list opens read-only as "基准报价".
TEST_P(Tariffs, PriceListSaveKeysAndBaseList)
{
    const QString before = S("SELECT NextNum FROM T0000030 WHERE ObjType = 8020 AND NumCa = 1");
    auto form = Open<TPriceListMForm>();
    TPriceListDM& dm = form->DM();
    dm.cdsEntry.FieldByName(QStringLiteral("PLName")).SetAsString(QStringLiteral("批发-01"));
    dm.cdsEntry.FieldByName(QStringLiteral("PLDesc")).SetAsString(QStringLiteral("批发价"));
    dm.FieldGuard = dm.LineEventGuard = true;
    for (int part : {1, 2, 3})
        Pick(dm, part);
    Warnings warnings;
    form->Save();
    const int code = dm.cdsEntry.FieldByName(QStringLiteral("PLCode")).AsInteger();
    ASSERT_EQ(S(QString("SELECT COUNT(*) FROM T0108131 WHERE PLCode = %1").arg(code).toUtf8()), QStringLiteral("3"))
        << warnings.texts.join(u'|').toStdString();
    EXPECT_EQ(S("SELECT NextNum FROM T0000030 WHERE ObjType = 8020 AND NumCa = 1").toInt(), before.toInt() + 1);

    dm.FieldGuard = dm.LineEventGuard = true;
    dm.cdsItem.SetRecNo(2);
    dm.cdsItem.Delete();
    dm.CountLines();
    Pick(dm, 2);
    form->Save();
    EXPECT_EQ(S(QString("SELECT COUNT(DISTINCT PLItem) FROM T0108131 WHERE PLCode = %1").arg(code).toUtf8()),
              QStringLiteral("3"));

    auto base = Open<TPriceListMForm>("O", Variant(1));
    EXPECT_EQ(base->DM().StatusWord(), QStringLiteral("基准报价"));
    EXPECT_EQ(base->EditMode(), 0);
    EXPECT_FALSE(base->DM().CanEditNow());
}

// The line grid steers the focus: entered with a blank code the code
// editor takes it; a numbered line without an item takes the item code
// column; a filler row below the entry row sends the cursor back.
TEST_P(Tariffs, LineGridSteersTheFocus)
{
    auto form = Open<TPriceListMForm>();
    TPriceListDM& dm = form->DM();
    form->resize(900, 520);
    form->show();
    form->activateWindow();
    form->tvItem->setFocus();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == form->edPLName || form->edPLName->isAncestorOf(focus)));

    dm.cdsEntry.FieldByName(QStringLiteral("PLName")).SetAsString(QStringLiteral("零售-01"));
    dm.cdsEntry.FieldByName(QStringLiteral("PLDesc")).SetAsString(QStringLiteral("零售价"));
    form->tvItem->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form->tvItem->isAncestorOf(QApplication::focusWidget()) || form->tvItem->hasFocus());

    dm.FieldGuard = dm.LineEventGuard = true;
    Pick(dm, 1);
    dm.SetVisibleRowCount(6);
    dm.RefreshItemView();
    ClientDataSet& lines = dm.cdsItem;
    ASSERT_GE(lines.RecordCount(), 3) << "the grid pads filler rows below the entry row";
    // Line 1 holds the item, line 2 is the numbered entry row, 3 a filler.
    lines.SetRecNo(2);
    ASSERT_FALSE(lines.FieldByName(QStringLiteral("ItNum")).IsNull());
    platform::ui::GridView& view = *form->tvItem;
    const auto cell = [&view](int row, const char* field) {
        int column = 0;
        while (column < view.ColumnCount() && view.Columns(column)->FieldName() != QLatin1String(field))
            ++column;
        return static_cast<QAbstractItemView&>(view).model()->index(row, column);
    };
    lines.SetRecNo(1);
    view.setCurrentIndex(cell(1, "DiscRat"));
    QApplication::processEvents();
    EXPECT_EQ(lines.RecNo(), 2);
    EXPECT_EQ(view.FocusedColumn()->FieldName(), QStringLiteral("PartCode"));

    view.setCurrentIndex(cell(2, "DiscRat"));
    QApplication::processEvents();
    EXPECT_EQ(lines.RecNo(), 2) << "a filler row sends the cursor back";
    form->hide();
}

// The required header fields in their order: each blank one stops the
// save with its own text.
TEST_P(Tariffs, PriceListNeedsItsHeaderFields)
{
    auto form = Open<TPriceListMForm>();
    ClientDataSet& e = form->DM().cdsEntry;
    e.FieldByName(QStringLiteral("PLName")).SetAsString(QStringLiteral("批发-01"));
    e.FieldByName(QStringLiteral("PLDesc")).SetAsString(QStringLiteral("批发价"));
    for (const auto& [field, text] : {std::pair{"PLName", u"需要输入价目表代码。"}, std::pair{"PLDesc", u"需要输入价目表名称。"},
                                      std::pair{"PLDisc", u"需要输入定价因子。"}, std::pair{"RndMthd", u"需要输入舍入方法。"},
                                      std::pair{"StartDate", u"需要输入生效日期。"}}) {
        platform::Field& f = e.FieldByName(QLatin1String(field));
        const Variant kept = f.Value();
        f.SetValue(Variant::Null());
        Warnings warnings;
        EXPECT_FALSE(form->ValidateInput()) << field;
        EXPECT_EQ(warnings.texts.value(0).section(u':', 1), QString::fromUtf16(text)) << field;
        f.SetValue(kept);
    }
    Warnings warnings;
    EXPECT_TRUE(form->ValidateInput()) << warnings.texts.join(u'|').toStdString();
}

// The finders search their fields through the providers and never offer
// list 1 or discount 1; a quote in the text is only text.
TEST_P(Tariffs, FindersSearchTheirFields)
{
    SeedList();
    Execute("UPDATE T0108130 SET Remark = '华东地区' WHERE PLCode = 2");
    const auto found = [](TKeyFindForm& finder, const char* key, const QString& text) {
        finder.edValue->setText(text);
        finder.Search();
        QStringList keys;
        for (int r = 1; r <= finder.cdsData->RecordCount(); ++r) {
            finder.cdsData->SetRecNo(r);
            keys << finder.cdsData->FieldByName(QLatin1String(key)).AsString();
        }
        return keys.join(u',');
    };
    std::unique_ptr<TPriceListFindForm> listFinder(TQXCustomForm::Create<TPriceListFindForm>());
    std::unique_ptr<TPriceDiscFindForm> discountFinder(TQXCustomForm::Create<TPriceDiscFindForm>());
    TKeyFindForm& lists = *listFinder;
    TKeyFindForm& discounts = *discountFinder;
    struct Case {
        TKeyFindForm* finder;
        const char* key;
        const char16_t* text;
        const char* keys;
    };
    for (const Case& c : {Case{&lists, "PLCode", u"000", "2"}, Case{&lists, "PLCode", u"批", "2"},
                          Case{&lists, "PLCode", u"东地", "2"}, Case{&lists, "PLCode", u"发", ""},
                          Case{&lists, "PLCode", u"x'y", ""}, Case{&discounts, "DiscCode", u"D2", "2"},
                          Case{&discounts, "DiscCode", u"0002", "2"}, Case{&discounts, "DiscCode", u"001", ""},
                          Case{&discounts, "DiscCode", u"x'y", ""}})
        EXPECT_EQ(found(*c.finder, c.key, QString::fromUtf16(c.text)), QLatin1String(c.keys)) << QString::fromUtf16(c.text).toStdString();
}

// The catalogue prices every base-list item under the list: items of the
// list with their own factor, the others with the header's; the special
// rows alone on request; at most the row limit.
TEST_P(Tariffs, CatalogueShowsTheListsPrices)
{
    auto form = Open<TPriceListMForm>();
    TPriceListDM& dm = form->DM();
    dm.cdsEntry.FieldByName(QStringLiteral("PLDisc")).SetValue(Variant(0.5));
    dm.FieldGuard = dm.LineEventGuard = true;
    Pick(dm, 2);
    dm.cdsItem.First();
    Typed([&dm](Variant& v, QString& t, bool& x) { dm.FactorEntered(v, t, x); }, Variant(0.8));
    TPriceListAllForm catalogue;
    catalogue.Setup(dm.cdsEntry, dm.cdsItem, dm.cdsSubItem);
    QStringList rows;
    for (int r = 1; r <= catalogue.cdsData.RecordCount(); ++r) {
        catalogue.cdsData.SetRecNo(r);
        rows << FieldTexts(catalogue.cdsData, {"PartCode", "DiscRat", "Price"});
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("PartCode=A001 DiscRat=0.5 Price=5"), QStringLiteral("PartCode=A002 DiscRat=0.8 Price=80"),
                           QStringLiteral("PartCode=A003 DiscRat=0.5 Price=100")}));
    Picture(&catalogue, "tariff-catalogue");
    catalogue.SetSpecialOnly(true);
    EXPECT_EQ(catalogue.cdsData.RecordCount(), 1);
    catalogue.SetSpecialOnly(false);
    catalogue.SetTop(2);
    EXPECT_EQ(catalogue.cdsData.RecordCount(), 2);
}

// The proposed code passes over the base list's "0001" and carries the
// scope, "N" for each blank part.
TEST_P(Tariffs, ProposedCodeSkipsTheBaseListsCode)
{
    auto form = Open<TPriceListMForm>();
    TPriceListDM& dm = form->DM();
    dm.cdsEntry.FieldByName(QStringLiteral("DCCode")).SetAsString(QStringLiteral("01"));
    form->ProposeCode();
    EXPECT_EQ(Text(dm.cdsEntry, "PLName"), QStringLiteral("0002-(N-01-N-N)"));
}

// Two sessions' new lists take distinct codes.
TEST_P(Tariffs, NewListsTakeDistinctCodes)
{
    auto first = Open<TPriceListMForm>();
    auto second = Open<TPriceListMForm>();
    EXPECT_NE(first->DM().cdsEntry.FieldByName(QStringLiteral("PLCode")).AsInteger(),
              second->DM().cdsEntry.FieldByName(QStringLiteral("PLCode")).AsInteger());
}

// A new discount's defaults; an item at factor 1.1 of its list on base 100
// at 10 % is 110 less 10 % = 99; a typed price back to the percent; the
// target switch empties the other target's fields; the list is locked by
// lines; a draft list's code is refused.
TEST_P(Tariffs, DiscountPricingTargetAndList)
{
    SeedList();
    Execute("UPDATE T0108131 SET DiscRat = 1.1 WHERE PLCode = 1 AND PartID = 2");
    Execute("INSERT INTO T0108130 (PLCode, PLName, PLDesc, BasePL, PLDisc, RndMthd, ExpireTag, DocStatus) "
            "VALUES (3, '0003', '草稿表', 1, 1, 'N', 0, 'CG')");
    auto form = Open<TPriceDiscMForm>();
    TPriceDiscDM& dm = form->DM();
    const ClientDataSet& e = dm.cdsEntry;
    EXPECT_EQ(FieldTexts(e, {"PLCode", "PLName", "PLDesc", "DiscObj", "Comb", "DiscRat"}),
              QStringLiteral("PLCode=1 PLName=001(N-N-N-N) PLDesc=基准价目表 DiscObj=A Comb=H DiscRat=0"));

    QString refused;
    const auto listCode = [&dm](Variant& v, QString& t, bool& x) { dm.PriceListNameEntered(v, t, x); };
    Typed(listCode, Variant(QStringLiteral("0003")), &refused);
    EXPECT_EQ(refused, QStringLiteral("输入价目表代码错误。"));
    Typed(listCode, Variant(QStringLiteral("0001")), &refused);
    EXPECT_EQ(refused, QString());
    EXPECT_EQ(Text(e, "PLCode"), QStringLiteral("1"));

    dm.cdsEntry.FieldByName(QStringLiteral("DiscRat")).SetValue(Variant(10));
    dm.FieldGuard = dm.LineEventGuard = true;
    Pick(dm, 2);
    dm.cdsItem.First();
    EXPECT_EQ(FieldTexts(dm.cdsItem, {"SalPrice", "DiscRat", "Price"}), QStringLiteral("SalPrice=110 DiscRat=10 Price=99"));
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("SalPrice")).SetValue(Variant(100));
    Typed([&dm](Variant& v, QString& t, bool& x) { dm.PriceEntered(v, t, x); }, Variant(90));
    EXPECT_EQ(Text(dm.cdsItem, "DiscRat"), QStringLiteral("10"));

    Picture(form.get(), "tariff-discount");
    Typed(listCode, Variant(QStringLiteral("0002")), &refused);
    EXPECT_EQ(refused, dm.ListLockedText());
    EXPECT_EQ(Text(e, "PLCode"), QStringLiteral("1"));

    dm.cdsEntry.FieldByName(QStringLiteral("DiscObj")).SetAsString(QStringLiteral("C"));
    dm.cdsEntry.FieldByName(QStringLiteral("CustGroupID")).SetValue(Variant(5));
    form->TargetChanged();
    EXPECT_TRUE(e.FieldByName(QStringLiteral("CustGroupID")).IsNull());
    EXPECT_FALSE(form->edCustGroup->isVisibleTo(form.get()));
    dm.cdsEntry.FieldByName(QStringLiteral("CustCode")).SetAsString(QStringLiteral("C01"));
    dm.cdsEntry.FieldByName(QStringLiteral("DiscObj")).SetAsString(QStringLiteral("A"));
    form->TargetChanged();
    EXPECT_TRUE(e.FieldByName(QStringLiteral("CustCode")).IsNull());

    dm.cdsEntry.FieldByName(QStringLiteral("DiscObj")).SetAsString(QStringLiteral("C"));
    dm.cdsEntry.FieldByName(QStringLiteral("DiscDesc")).SetAsString(QStringLiteral("大客户"));
    Warnings warnings;
    EXPECT_FALSE(form->ValidateInput());
    EXPECT_EQ(warnings.texts.value(0).section(u':', 1), QStringLiteral("需要选择具体客户代码。"));

    // Discount 1 opens read-only.
    auto first = Open<TPriceDiscMForm>("O", Variant(1));
    EXPECT_EQ(first->EditMode(), 0);
    EXPECT_FALSE(first->DM().CanEditNow());
}

// A new discount saved with a line and a break: the header, the line with
// its price under the list and the break with the discount's key.
TEST_P(Tariffs, DiscountSavesWithLinesAndBreaks)
{
    auto form = Open<TPriceDiscMForm>();
    TPriceDiscDM& dm = form->DM();
    dm.cdsEntry.FieldByName(QStringLiteral("DiscDesc")).SetAsString(QStringLiteral("全部客户九折"));
    dm.cdsEntry.FieldByName(QStringLiteral("DiscRat")).SetValue(Variant(10));
    dm.FieldGuard = dm.LineEventGuard = true;
    Pick(dm, 2);
    dm.cdsItem.First();
    TPriceDiscSubMForm editor;
    editor.Setup(dm.cdsEntry, dm.cdsItem, dm.cdsSubItem, false);
    editor.AddBreak();
    EXPECT_EQ(FieldTexts(editor.cdsSubItem, {"SalPrice", "DiscRat", "Price"}), QStringLiteral("SalPrice=100 DiscRat=10 Price=90"));
    Typed([&](Variant& v, QString& t, bool& x) { editor.MinQtyEntered(v, t, x); }, Variant(20));
    Typed([&](Variant& v, QString& t, bool& x) { editor.PercentEntered(v, t, x); }, Variant(15));
    ASSERT_TRUE(editor.Confirm());
    Warnings warnings;
    form->Save();
    const int code = dm.cdsEntry.FieldByName(QStringLiteral("DiscCode")).AsInteger();
    ASSERT_GT(code, 1) << warnings.texts.join(u'|').toStdString();
    const QByteArray where = QByteArray::number(code);
    EXPECT_EQ(S("SELECT COUNT(*) FROM T0108140 WHERE DiscCode = " + where + " AND DocStatus = 'CG'"), QStringLiteral("1"))
        << warnings.texts.join(u'|').toStdString();
    EXPECT_EQ(S("SELECT Price FROM T0108141 WHERE PartID = 2 AND DiscCode = " + where).toDouble(), 90.0);
    EXPECT_EQ(S("SELECT MaxQty FROM T0108141 WHERE PartID = 2 AND DiscCode = " + where).toDouble(), 20.0);
    EXPECT_EQ(S("SELECT Price FROM T0108142 WHERE PartID = 2 AND MinQty = 20 AND DiscCode = " + where).toDouble(), 85.0);
}

// A base price 100 -> 120 updates the item's sales base price, list 2's
// line at factor 0.9 to 108 and its break, and the discount line, exact;
// saving the same price again writes no other list; a failure in the
// save leaves everything as it was.
TEST_P(Tariffs, BasePriceCarriesIntoTheOtherLists)
{
    SeedList();
    auto browse = Open<TPriceBaseListForm>("B");
    ClientDataSet& rows = *browse->cdsData;
    ASSERT_TRUE(rows.Locate(QStringLiteral("PartID"), Variant(2)));
    TPriceBaseListMForm editor(browse.get());
    editor.Open(rows, false);
    editor.BasePriceEntered(Variant(120));
    Picture(&editor, "tariff-baseprice");
    ASSERT_TRUE(editor.SaveItem()) << editor.FailureText().toStdString();
    Picture(browse.get(), "tariff-baselist");
    EXPECT_EQ(S("SELECT SalBasePrice FROM T0101012 WHERE SalPartID = 2").toDouble(), 120.0);
    EXPECT_EQ(S("SELECT Price FROM T0108131 WHERE PLCode = 2 AND PartID = 2").toDouble(), 108.0);
    EXPECT_EQ(S("SELECT SalPrice FROM T0108132 WHERE PLCode = 2 AND PartID = 2").toDouble(), 108.0);
    EXPECT_EQ(S("SELECT Price FROM T0108132 WHERE PLCode = 2 AND PartID = 2").toDouble(), 102.6);
    EXPECT_EQ(S("SELECT SalPrice FROM T0108141 WHERE DiscCode = 2 AND PartID = 2").toDouble(), 108.0);
    EXPECT_EQ(S("SELECT Price FROM T0108141 WHERE DiscCode = 2 AND PartID = 2").toDouble(), 97.2);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Price")).AsFloat(), 120.0);

    // The same price again: list 2 is not written (its stored price stays
    // what was put there by hand).
    Execute("UPDATE T0108131 SET Price = 1 WHERE PLCode = 2 AND PartID = 2");
    editor.Open(rows, false);
    editor.BasePriceEntered(Variant(120));
    ASSERT_TRUE(editor.SaveItem());
    EXPECT_EQ(S("SELECT Price FROM T0108131 WHERE PLCode = 2 AND PartID = 2").toDouble(), 1.0);

    // A break the key constraint refuses (two of quantity 10 in the table)
    // fails the save whole.
    Execute("INSERT INTO T0108132 (PLCode, PartID, MinQty, DiscRat, Price, TaxPrcnt, TaxPrice, SalPrice, MaxQty) "
            "VALUES (1, 2, 10, 5, 114, 0, 114, 120, 0)");
    editor.Open(rows, false);
    editor.BasePriceEntered(Variant(150));
    editor.AddBreak();
    Typed([&](Variant& v, QString& t, bool& x) { editor.MinQtyEntered(v, t, x); }, Variant(20));
    editor.cdsSubItem.Post();
    Execute("INSERT INTO T0108132 (PLCode, PartID, MinQty, DiscRat, Price, TaxPrcnt, TaxPrice, SalPrice, MaxQty) "
            "VALUES (1, 2, 20, 0, 150, 0, 150, 150, 0)");
    {
        Warnings warnings;
        EXPECT_FALSE(editor.SaveItem());
        EXPECT_FALSE(warnings.texts.value(0).contains(QStringLiteral("其他用户已修改"))) << "a refused row keeps its own text";
    }
    EXPECT_EQ(S("SELECT SalBasePrice FROM T0101012 WHERE SalPartID = 2").toDouble(), 120.0);
    EXPECT_EQ(S("SELECT Price FROM T0108131 WHERE PLCode = 1 AND PartID = 2").toDouble(), 120.0);
    EXPECT_EQ(S("SELECT Price FROM T0108131 WHERE PLCode = 2 AND PartID = 2").toDouble(), 1.0);

    // The line changed by another user since the editor read it: the
    // fixed text, nothing written.
    Execute("DELETE FROM T0108132 WHERE PLCode = 1 AND PartID = 2");
    editor.Open(rows, false);
    Execute("UPDATE T0108131 SET Price = 130 WHERE PLCode = 1 AND PartID = 2");
    editor.BasePriceEntered(Variant(140));
    Warnings stale;
    EXPECT_FALSE(editor.SaveItem());
    EXPECT_EQ(stale.texts.value(0).section(u':', 1), QStringLiteral("数据已被使用，或其他用户已修改数据。"))
        << stale.texts.join(u'|').toStdString();
    EXPECT_EQ(S("SELECT SalBasePrice FROM T0101012 WHERE SalPartID = 2").toDouble(), 120.0);
}

// At the draft level (3) an approved list's lines change and save; an
// approval at that level and a delete of an approved list are refused by
// the server.
TEST_P(Tariffs, StateRulesHoldOnTheServer)
{
    SeedList();
    Grant(3);
    auto form = Open<TPriceListMForm>("O", Variant(2));
    TPriceListDM& dm = form->DM();
    EXPECT_EQ(dm.StatusWord(), QStringLiteral("正文"));
    EXPECT_EQ(form->EditMode(), 2);
    dm.FieldGuard = dm.LineEventGuard = true;
    dm.cdsItem.First();
    Typed([&dm](Variant& v, QString& t, bool& x) { dm.FactorEntered(v, t, x); }, Variant(0.8));
    dm.cdsItem.Post();
    Warnings warnings;
    form->Save();
    EXPECT_EQ(S("SELECT DiscRat FROM T0108131 WHERE PLCode = 2 AND PartID = 2").toDouble(), 0.8)
        << warnings.texts.join(u'|').toStdString();

    // Crafted: the head's status written by hand at the draft level.
    ClientDataSet head;
    head.SetRemoteServer(QXDllExport::AppServer);
    head.SetProviderName(QStringLiteral("QX_DefPriceList"));
    head.SetCommandText(QStringLiteral("WHERE PLCode = 2"));
    head.Open();
    head.Edit();
    head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    head.Post();
    EXPECT_THROW(QXDllExport::ApplyUpdatesChecked(head), std::exception);
    head.CancelUpdates();
    head.Delete();
    EXPECT_THROW(QXDllExport::ApplyUpdatesChecked(head), std::exception);
    EXPECT_EQ(S("SELECT DocStatus FROM T0108130 WHERE PLCode = 2"), QStringLiteral("AC"));
}

// A read-only user sees "查阅", a read-only header and a browse-only break
// editor; the base price editor opens in browse mode.
TEST_P(Tariffs, ReadOnlyUsersOnlyView)
{
    SeedList();
    Grant(2);
    auto form = Open<TPriceListMForm>("O", Variant(2));
    TPriceListDM& dm = form->DM();
    EXPECT_EQ(dm.StatusWord(), QStringLiteral("查阅"));
    EXPECT_EQ(form->EditMode(), 1);
    EXPECT_FALSE(dm.CanEditNow());
    dm.cdsItem.First();
    TPriceListSubMForm editor;
    editor.Setup(dm.cdsEntry, dm.cdsItem, dm.cdsSubItem, !dm.MayEdit());
    editor.AddBreak();
    EXPECT_EQ(editor.cdsSubItem.RecordCount(), 1);
    EXPECT_FALSE(editor.btnAdd->isEnabled());

    auto browse = Open<TPriceBaseListForm>("B");
    ASSERT_TRUE(browse->cdsData->Locate(QStringLiteral("PartID"), Variant(2)));
    TPriceBaseListMForm base(browse.get());
    base.Open(*browse->cdsData, true);
    EXPECT_FALSE(base.btnOk->isEnabled());
}

// The base list shows its prices; a user whose price display is limited
// sees them hidden.
TEST_P(Tariffs, BaseListHidesPricesOnlyWhenLimited)
{
    for (int limit : {0, 1}) {
        Execute(QStringLiteral("UPDATE T0010010 SET PriceShowLimit = %1").arg(limit).toUtf8().constData());
        Relogin();
        auto browse = Open<TPriceBaseListForm>("B");
        for (const char* field : {"Price", "TaxPrice"})
            EXPECT_EQ(browse->tvData->ColumnByFieldName(QLatin1String(field))->Visible(), limit == 0) << field << limit;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Tariffs,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL));

} // namespace
