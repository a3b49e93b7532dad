// The query kit without a server: the command text of a list, the value
// box's OR-list, the state letters, the full-width indent, the scroll
// debounce on a timer driven by hand, the moving buttons' state and the
// red rows; the payment records' grouping.

#include "modules/querykit/PaymentRecordForm.h"
#include "modules/querykit/QueryBrowseForm.h"
#include "modules/querykit/QueryTexts.h"

#include "framework/ListFormBars.h"
#include "platform/core/TextCodec.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

using querykit::Match;

TEST(QueryCommandText, FilterFixedTopAndOrders)
{
    const struct {
        const char* filter;
        const char* fixed;
        int top;
        const char* sort;
        const char* order;
        int level;
        const char* text;
    } cases[] = {
        // The list of the sales documents at start.
        {"", "DocStatus = 'CG' OR DocStatus = 'AC'", 2000, "", "ORDER BY DocDate Desc, ObjType", 1,
         "TOP 2000 WHERE DocStatus = 'CG' OR DocStatus = 'AC' ORDER BY DocDate Desc, ObjType"},
        // A cleared row limit sends none.
        {"", "", 0, "", "ORDER BY DocDate", 1, "WHERE (1=1)  ORDER BY DocDate"},
        {"", "", 50, "", "", 1, "TOP 50 WHERE (1=1)"},
        {"A = 1", "B = 2", 0, "", "", 1, "WHERE (A = 1) AND (B = 2)"},
        {"A = 1", "", 0, "", "", 1, "WHERE A = 1"},
        // A sort already in lower-case "order by" gets no second one.
        {"", "", 0, "order by CustCode", "", 1, "WHERE (1=1)  order by CustCode"},
        // The sort before the default order, which loses its "ORDER BY".
        {"", "", 10, "CustCode", "ORDER BY DocDate, DocNum", 1, "TOP 10 WHERE (1=1) ORDER BY CustCode, DocDate, DocNum"},
        {"", "", 10, "CustCode", "DocDate", 1, "TOP 10 WHERE (1=1) ORDER BY CustCode,DocDate"},
        // No access: an empty list whatever the conditions.
        {"A = 1", "B = 2", 2000, "", "ORDER BY DocDate", 0, "WHERE -1=1 ORDER BY DocDate"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQueryBrowseForm::QueryCommandText(QString::fromUtf8(c.filter), QString::fromUtf8(c.fixed), c.top,
                                                     QString::fromUtf8(c.sort), QString::fromUtf8(c.order), c.level),
                  QString::fromUtf8(c.text))
            << c.text;
}

TEST(QueryTexts, ValueConditionDoublesQuotesAndKeepsWildcards)
{
    const querykit::ValueTerm terms[] = {{"DocNum", Match::Prefix}, {"CustCode", Match::Equal}, {"Name", Match::Contains}};
    EXPECT_EQ(querykit::ValueCondition(terms, QStringLiteral("O'B")),
              QStringLiteral("DocNum Like 'O''B%' OR CustCode = 'O''B' OR Name Like '%O''B%'"));
    EXPECT_EQ(querykit::ValueCondition(terms, QStringLiteral("5%_")),
              QStringLiteral("DocNum Like '5%_%' OR CustCode = '5%_' OR Name Like '%5%_%'"));
}

TEST(QueryTexts, StateLettersAndFullWidthSpaces)
{
    const struct {
        const char* letter;
        const char* text;
    } cases[] = {{"Y", "已执行"}, {"C", "已完成"}, {"A", "已撤销"}, {"N", "未执行"}, {"0", "未执行"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(querykit::StatusLetterText(QString::fromUtf8(c.letter)), QString::fromUtf8(c.text)) << c.letter;
    EXPECT_EQ(querykit::StatusLetterText(QStringLiteral("Y"), QStringLiteral("部分执行")), QStringLiteral("部分执行"));

    EXPECT_TRUE(querykit::FullWidthSpaces(-1).isEmpty());
    EXPECT_TRUE(querykit::FullWidthSpaces(0).isEmpty());
    const QString three = querykit::FullWidthSpaces(3);
    EXPECT_EQ(three, QString(3, QChar(0x3000)));
    EXPECT_EQ(platform::ToGbk(three), QByteArray("\xA1\xA1\xA1\xA1\xA1\xA1"));
}

// A timer the test fires.
class HandTimer : public querykit::ScrollTimer {
public:
    bool IsActive() const override { return active; }
    void Start(int msec) override
    {
        active = true;
        starts << msec;
    }
    void Stop() override { active = false; }
    void Fire()
    {
        if (active && OnTimeout)
            OnTimeout();
    }
    bool active = false;
    QList<int> starts;
};

class CountingForm : public TQueryBrowseForm {
public:
    CountingForm()
    {
        auto* layout = new QHBoxLayout(this);
        ListFormBars::AddArrowButtons(this, layout, [] {}, [] {}, [] {}, [] {});
    }
    void UpdateState() override
    {
        ++updates;
        UpdateMoveButtons(data);
    }
    int updates = 0;
    platform::ClientDataSet* data = nullptr;
};

TEST(QueryBrowse, ScrollsAreDebouncedAndMoveButtonsFollowTheCursor)
{
    CountingForm form;
    auto owned = std::make_unique<HandTimer>();
    HandTimer& timer = *owned;
    form.SetScrollTimer(std::move(owned));
    platform::ClientDataSet ds;
    ds.GetFieldDefs().Add(QStringLiteral("N"), platform::FieldType::Integer);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        ds.AppendRecord({platform::Variant(i)});
    form.data = &ds;

    // The first scroll updates at once and starts the timer; the next ones
    // only restart it; the timer's end updates once more and stops it.
    ds.First();
    form.DataScrolled();
    EXPECT_EQ(form.updates, 1);
    form.DataScrolled();
    form.DataScrolled();
    EXPECT_EQ(form.updates, 1);
    EXPECT_EQ(timer.starts, (QList<int>{200, 200, 200}));
    timer.Fire();
    EXPECT_EQ(form.updates, 2);
    EXPECT_FALSE(timer.active);

    const auto enabled = [&form](const char* name) { return form.Control(name)->isEnabled(); };
    const struct {
        int recNo;
        bool back, forward;
    } cases[] = {{1, false, true}, {2, true, true}, {3, true, false}};
    for (const auto& c : cases) {
        ds.SetRecNo(c.recNo);
        form.UpdateState();
        EXPECT_EQ(enabled("sbFrist"), c.back) << c.recNo;
        EXPECT_EQ(enabled("sbPrior"), c.back) << c.recNo;
        EXPECT_EQ(enabled("sbNext"), c.forward) << c.recNo;
        EXPECT_EQ(enabled("sbLast"), c.forward) << c.recNo;
    }
    ds.EmptyDataSet();
    form.UpdateState();
    for (const char* name : {"sbFrist", "sbPrior", "sbNext", "sbLast"})
        EXPECT_FALSE(enabled(name)) << name;
}

TEST(QueryBrowse, AnEmptiedTopBoxCountsAsAll)
{
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    QSpinBox* box = ListFormBars::AddTopBox(&host, layout);
    box->setGroupSeparatorShown(true);
    TQueryBrowseForm::ShowTop(box, 200);
    EXPECT_EQ(TQueryBrowseForm::TopOf(box), 200);
    box->clear();
    EXPECT_EQ(TQueryBrowseForm::TopOf(box), 0);
    TQueryBrowseForm::ShowTop(box, 0);
    EXPECT_EQ(box->text(), QStringLiteral("全部记录"));
    TQueryBrowseForm::ShowTop(box, 2000);
    EXPECT_EQ(box->text(), QStringLiteral("前 2,000 条记录"));
}

// With ckRed checked the rows of the form's red types are red, the focused
// row keeps the window colours; unchecked, or a type the form does not
// name, draws plain.
TEST(QueryBrowse, RedRowsFollowTheBoxAndTheFormsTypes)
{
    TQueryBrowseForm form;
    platform::ClientDataSet ds;
    ds.GetFieldDefs().Add(QStringLiteral("ObjType"), platform::FieldType::Integer);
    ds.CreateDataSet();
    for (int type : {8101, 8107, 2303, 8102})
        ds.AppendRecord({platform::Variant(type)});
    ds.First();
    platform::ui::Grid grid(&form);
    platform::ui::GridView* view = grid.CreateView();
    view->SetDataSet(&ds);
    QCheckBox ckRed;
    ckRed.setChecked(true);
    form.AttachRedRows(view, &ds, &ckRed);
    const auto red = [&](int row) {
        const platform::ui::GridStyle* style = view->OnGetContentStyle(row, nullptr);
        return style && style->HasTextColor() && style->TextColor() == QColor(Qt::red);
    };
    ds.SetRecNo(4);
    EXPECT_EQ((QList<bool>{red(0), red(1), red(2), red(3)}), (QList<bool>{false, true, true, false}));
    // The focused row (8107 here) in the window colours, not red.
    ds.SetRecNo(2);
    EXPECT_FALSE(red(1));
    EXPECT_NE(view->OnGetContentStyle(1, nullptr), nullptr);
    ckRed.setChecked(false);
    EXPECT_FALSE(red(2));
    ckRed.setChecked(true);
    form.RedObjTypes = {8102};
    ds.SetRecNo(1);
    EXPECT_EQ((QList<bool>{red(1), red(2), red(3)}), (QList<bool>{false, false, true}));
}

// The payment records' grouping over a list ordered by the code: a null
// code and an empty one are two groups (as their values compare), the
// second type subtracts, amounts kept as Currency (BCD) and as doubles sum
// exactly, a one-currency group shows its foreign sums in its rows' format,
// a mixed one (and the mixed total) its local sums in the session's.
TEST(PaymentRecords, GroupsByCodeWithNullApartFromEmpty)
{
    using platform::Variant;
    platform::ClientDataSet ds;
    platform::FieldDefs& defs = ds.GetFieldDefs();
    defs.Add(QStringLiteral("RowID"), platform::FieldType::String, 20);
    defs.Add(QStringLiteral("DataType"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("CustCode"), platform::FieldType::String, 20);
    defs.Add(QStringLiteral("ObjType"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("DocCur"), platform::FieldType::String, 10);
    defs.Add(QStringLiteral("FormatStr"), platform::FieldType::String, 20);
    defs.Add(QStringLiteral("DocTotal"), platform::FieldType::BCD, 4);
    defs.Add(QStringLiteral("DocTotalFC"), platform::FieldType::Float);
    ds.CreateDataSet();
    const Variant null = Variant::Null();
    const struct {
        Variant code;
        int type;
        const char* cur;
        qint64 local;   // in ten-thousandths
        double foreign;
    } rows[] = {{Variant(QStringLiteral("A")), 2302, "RMB", 1000, 1}, {Variant(QStringLiteral("A")), 2303, "RMB", 2000, 2},
                {null, 2302, "RMB", 15000, 10},                       {null, 2302, "USD", 22500, 20},
                {Variant(QStringLiteral("")), 2302, "RMB", 30000, 30}};
    for (const auto& r : rows)
        ds.AppendRecord({Variant(QStringLiteral("R")), Variant(0), r.code, Variant(r.type), Variant(QLatin1String(r.cur)),
                         Variant(QLatin1String(r.cur) + u'F'),
                         Variant(platform::Currency::FromUnits(r.local)),
                         Variant(r.foreign)});
    EXPECT_EQ(querykit::GroupPayments(ds, {QStringLiteral("CustCode"), QString()},
                                      {2302, QStringLiteral("S"), {QStringLiteral("DocTotal")}}),
              7);
    QStringList got;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const auto text = [&ds](const char* f) {
            const platform::Field& field = ds.FieldByName(QLatin1String(f));
            return field.IsNull() ? QStringLiteral("null") : field.AsString();
        };
        got << QStringList{text("DataType"), text("CustCode"), text("DocTotal"), text("DocTotalFC"), text("FormatStr")}.join(u' ');
    }
    EXPECT_EQ(got, QStringList({"1 A null null null", "0 A 0.1 1 RMBF", "0 A 0.2 2 RMBF", "-1 A -0.1 -1 RMBF",
                                "1 null null null null", "0 null 1.5 10 RMBF", "0 null 2.25 20 USDF", "-1 null 3.75 3.75 S",
                                "1  null null null", "0  3 30 RMBF", "-1  3 30 RMBF", "-1000 null 6.65 6.65 S"}));
}

} // namespace
