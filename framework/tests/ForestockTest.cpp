// The forecast stock dialog on the in-process server, over test providers
// QX_BMListFTMateriel and QX_BMListForestock: unit conversion through the
// server, the running stock, requisitions left out, rows below zero drawn
// green, and the browse form's ForecastStock command.

#include "controls/widgets/QXCtrls.h"
#include "framework/ForestockListForm.h"
#include "framework/QXBrowseForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/DateTime.h"
#include "platform/data/Field.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <memory>

using frameworktest::InProcessPlugin;
using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// The server cases run on SQLite and, with a test cluster, on PostgreSQL.
class ForecastStock : public ::testing::TestWithParam<platform::sql::Backend> {};


// One server with its test tables and the framework started on it. Members are destroyed in
// reverse order, so the framework in `in` is released while the shell of `env` still exists; keep
// `env` declared first.
struct ForecastEnv {
    PluginFixture env;
    std::unique_ptr<InProcessPlugin> in;

    explicit ForecastEnv(platform::sql::Backend backend)
        : env(tallytest::ConnectionKind::Local, backend)
    {
        auto& set = env.server.Set(QStringLiteral("demo"));
        // The two tables stand in for the selects behind the providers. The stock table answers
        // one row per site and item, the forecast table one row per expected movement.
        set.Execute(QStringLiteral("CREATE TABLE TTestFTStock (FTFTCode nvarchar(10) NOT NULL, FTPartID int NOT NULL, "
                                   "PartCode nvarchar(20) NULL, PartDesc nvarchar(60) NULL, FTCurr numeric(19,6) NULL, "
                                   "FTUMName nvarchar(10) NULL)"));
        set.Execute(QStringLiteral(
            "CREATE TABLE TTestForecast (FTCode nvarchar(10) NOT NULL, PartID int NOT NULL, PartCode nvarchar(20) NULL, "
            "ItDesc nvarchar(60) NULL, SKind nvarchar(2) NULL, ItStatus nvarchar(1) NULL, ForeDate datetime NULL, "
            "ForeQty numeric(19,6) NULL, UMCode nvarchar(8) NULL, FTUM nvarchar(8) NULL, FTUMName nvarchar(10) NULL, "
            "FTCurr numeric(19,6) NULL, Bearing nvarchar(1) NULL, FreeTxt nvarchar(60) NULL, MCName nvarchar(20) NULL)"));
        // Item 1 counts in pieces; a box holds 12.
        set.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')"));
        set.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')"));
        set.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, "
                                   "Gene) VALUES (1, 1, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1)"));
        set.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, "
                                   "Gene) VALUES (2, 1, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)"));
        // The site code is A'1; the doubled quote is SQL escaping. A quote in the code makes a
        // condition built without escaping fail here. Item 2 has stock but gets no forecast rows,
        // which the empty-grid case relies on.
        set.Execute(QStringLiteral("INSERT INTO TTestFTStock VALUES ('A''1', 1, 'P-1', '螺栓', 10, '个'), "
                                   "('A''1', 2, 'P-2', '垫圈', 5, '个')"));
        // The seven parameters are SKind, ItStatus, ForeDate, ForeQty, UMCode, Bearing and
        // FreeTxt, in the table's column order. Every row carries the same stock of 10 in FTCurr,
        // so any other value read from the dialog was worked out after the rows were fetched.
        const QString row = QStringLiteral("INSERT INTO TTestForecast VALUES ('A''1', 1, 'P-1', '螺栓', ?, ?, ?, ?, ?, "
                                           "'PCS', '个', 10, ?, ?, '五金')");
        // The rows are not in date order, while the expected lists are. The last three must drop
        // out: one for its zero quantity, one for kind CD, one for status 0. The 99s would change
        // the running stock plainly if they were counted.
        const struct {
            const char* kind;
            const char* status;
            const char* date;
            double qty;
            const char* unit;
            const char* bearing;
            const char* text;
        } rows[] = {
            {"SO", "1", "2026-03-05", 8, "PCS", "-", "销售"},
            {"PO", "1", "2026-03-01", 1, "BOX", "+", "采购一箱"},   // 12 pieces
            {"PQ", "1", "2026-03-03", 20, "PCS", "+", "请购"},
            {"WI", "1", "2026-03-08", 30, "PCS", "-", "领料"},
            {"WO", "1", "2026-03-10", 25, "PCS", "+", "完工"},
            {"SO", "1", "2026-03-09", 0, "PCS", "-", "零数量"},
            {"CD", "1", "2026-03-02", 99, "PCS", "+", "建议"},
            {"SO", "0", "2026-03-04", 99, "PCS", "-", "未确认"},
        };
        // Kind, status, date, unit and bearing are plain ASCII; the free text is UTF-8 and needs
        // fromUtf8 to arrive intact.
        for (const auto& r : rows)
            set.Execute(row, {Variant(QLatin1String(r.kind)), Variant(QLatin1String(r.status)),
                              Variant(platform::DateTime::FromParts(QDate::fromString(QLatin1String(r.date), Qt::ISODate), QTime())),
                              Variant(r.qty), Variant(QLatin1String(r.unit)),
                              Variant(QLatin1String(r.bearing)), Variant(QString::fromUtf8(r.text))});
        for (auto [tag, sql] : {std::pair{"BMListFTMateriel", "SELECT * FROM TTestFTStock"},
                                std::pair{"BMListForestock", "SELECT * FROM TTestForecast"}}) {
            // A row already stored for the tag is removed first, so that the test's select is the
            // one the provider gets.
            env.server.SystemExecute(QStringLiteral("DELETE FROM T0000120 WHERE SysTag = 'QX' AND SqlTag = ?"),
                                     {Variant(QLatin1String(tag))});
            env.server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                                                    "VALUES ('QX', ?, 0, ?, 0)"),
                                     {Variant(QLatin1String(tag)), Variant(QLatin1String(sql))});
        }
        // The session builds its providers at log-in.
        env.shell->Logout();
        // gtest's ASSERT macros cannot be used in a constructor, so a refused log-in (any answer
        // but 0) throws and ends the case before the framework starts.
        if (env.Login(PluginFixture::User, PluginFixture::Password) != 0)
            throw platform::Error(QStringLiteral("log-in failed"));
        in = std::make_unique<InProcessPlugin>(*env.shell);
    }

    // Answers "kind quantity stock" per row as the grid would show it. DisplayText is read instead
    // of the stored value, so PO must come out as its Chinese name and 12.000000 as 12.
    static QStringList Rows(TForestockListForm& d)
    {
        QStringList out;
        ClientDataSet& ds = *d.cdsData();
        for (ds.First(); !ds.Eof(); ds.Next())
            out << QStringList{ds.FieldByName(QStringLiteral("SKind")).DisplayText(),
                               ds.FieldByName(QStringLiteral("ForeQty")).DisplayText(),
                               ds.FieldByName(QStringLiteral("FTCurr")).DisplayText()}
                       .join(u' ');
        // The loop moves the dialog's own cursor. Putting it back on the first row lets a caller
        // read that row's fields directly afterwards.
        ds.First();
        return out;
    }
};

} // namespace

// The condition and the texts come from static functions, so no server or dialog is needed. The
// condition is compared as a whole string: the order of its parts counts, as does the doubled
// quote in the site code.
TEST(Forestock, Condition)
{
    EXPECT_EQ(TForestockListForm::BuildCondition(QStringLiteral("A'1"), 7, true, true, false),
              QStringLiteral("FTCode='A''1' and ForeQty <> 0 and PartID = 7 and ItStatus <> '0' and SKind <> 'CD'"));
    EXPECT_EQ(TForestockListForm::BuildCondition(QStringLiteral("01"), 7, false, false, true),
              QStringLiteral("FTCode='01' and ForeQty <> 0 and PartID = 7 and SKind <> 'PQ'"));
    EXPECT_EQ(TForestockListForm::KindText(QStringLiteral("PQ")), QStringLiteral("采购申请"));
    // A kind the table does not know is shown as its own code.
    EXPECT_EQ(TForestockListForm::KindText(QStringLiteral("ZZ")), QStringLiteral("ZZ"));
    EXPECT_EQ(TForestockListForm::StatusText(QStringLiteral("0")), QStringLiteral("未确认"));
    // Status 2 reads as confirmed just like status 1, which agrees with the condition's test for
    // anything but '0'.
    EXPECT_EQ(TForestockListForm::StatusText(QStringLiteral("2")), QStringLiteral("已确认"));
}

TEST_P(ForecastStock, RunningStockWithConversionRequisitionsAndGreenRows)
{
    ForecastEnv e(GetParam());
    std::unique_ptr<TForestockListForm> d(TQXCustomForm::Create<TForestockListForm>());
    // Site and item must be set before LoadForecast, which takes both from the dialog.
    d->FTCode = QStringLiteral("A'1");
    d->PartID = 1;
    d->LoadForecast();
    EXPECT_EQ(d->lbPartCode()->text(), QStringLiteral("P-1"));
    EXPECT_EQ(d->lbPartDesc()->text(), QStringLiteral("螺栓"));
    EXPECT_EQ(d->lbCurrent()->text(), QStringLiteral("10 个"));
    // Unconfirmed, suggested and zero rows are never listed; the box is 12
    // pieces; requisitions count while their box is unticked.
    EXPECT_EQ(ForecastEnv::Rows(*d), (QStringList{"采购订单 12 22", "采购申请 20 42", "销售订单 8 34", "生产用料 30 4",
                                                  "生产订单 25 29"}));
    EXPECT_EQ(d->cdsData()->FieldByName(QStringLiteral("ItStatus")).DisplayText(), QStringLiteral("已确认"));
    // Writing the converted quantities and the running stock into the rows must not leave them as
    // pending changes.
    EXPECT_EQ(d->cdsData()->ChangeCount(), 0);

    // Without requisitions the stock drops below zero at the issue and
    // rises again with the production order.
    d->cbNoRequisitions()->click();
    // The click alone has to renew the list; LoadForecast is not called again here. Without the 20
    // requested pieces the stock runs 22, 22-8=14, 14-30=-16, -16+25=9.
    EXPECT_EQ(ForecastEnv::Rows(*d),
              (QStringList{"采购订单 12 22", "销售订单 8 14", "生产用料 30 -16", "生产订单 25 9"}));
    QList<bool> green;
    for (int row = 0; row < 4; ++row)
        green << d->RowDrawnNegative(row);
    // Row 2 stands at -16. The row after it is back at 9 and is drawn normally, so the colour
    // follows the row's own stock and not an earlier shortage.
    EXPECT_EQ(green, (QList<bool>{false, false, true, false}));
    // The same rule is checked once more at the view's model, where the painted colour comes from:
    // row 2 has the green brush, row 1 has not.
    const QModelIndex cell = d->gdbDataView()->model()->index(2, 1);
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 128, 0));
    EXPECT_NE(d->gdbDataView()->model()->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 128, 0));

    d->show();
    // Pending layout and paint events are handled before the window is grabbed. The picture has a
    // fixed name, so a run on a second backend replaces it.
    QApplication::processEvents();
    const QString dir = QDir::temp().filePath(QStringLiteral("tally-render"));
    QDir().mkpath(dir);
    EXPECT_TRUE(d->grab().save(QDir(dir).filePath(QStringLiteral("forecaststock.png"))));

    // An item without movements: the title shows its stock, the grid is empty.
    d->PartID = 2;
    d->LoadForecast();
    // With no forecast row to take them from, code, description and stock must come from the stock
    // provider.
    EXPECT_EQ(d->lbPartCode()->text(), QStringLiteral("P-2"));
    EXPECT_EQ(d->lbCurrent()->text(), QStringLiteral("5 个"));
    EXPECT_EQ(d->cdsData()->RecordCount(), 0);
}

namespace {

// A list of items at sites.
class ItemSiteList : public TChildBrowseForm {
public:
    // The site and item fields here are what ForecastStock needs from a list. The rows are local,
    // so the list itself asks the server for nothing.
    ItemSiteList()
    {
        rows.AddField(QStringLiteral("FTCode"), platform::FieldType::WideString, 10);
        rows.AddField(QStringLiteral("PartID"), platform::FieldType::Integer);
        rows.CreateDataSet();
        rows.AppendRecord({Variant(QStringLiteral("A'1")), Variant(1)});
        rows.AppendRecord({Variant(QStringLiteral("A'1")), Variant(2)});
        SetMainDataSet(&rows);
    }
    // `rows` belongs to the derived class and is destroyed before the base form. Detaching it here
    // keeps the base from holding a pointer to a dead dataset.
    ~ItemSiteList() override { SetMainDataSet(nullptr); }
    ClientDataSet rows{QStringLiteral("cdsItems")};
};

} // namespace

TEST_P(ForecastStock, TheBrowseFormKeepsOneDialogForTheFocusedRow)
{
    ForecastEnv e(GetParam());
    std::unique_ptr<ItemSiteList> list(TQXCustomForm::Create<ItemSiteList>());
    QStringList seen;
    QList<TForestockListForm*> dialogs;
    // ForecastStock blocks in the modal dialog's own event loop, so the answer has to be queued
    // before the call. The zero timer then fires inside that loop, notes what the dialog shows and
    // closes it.
    const auto answer = [&] {
        QTimer::singleShot(0, [&] {
            // Without an open dialog the callback does nothing, which is what the last part of the
            // test expects.
            auto* d = qobject_cast<TForestockListForm*>(QApplication::activeModalWidget());
            if (!d)
                return;
            dialogs << d;
            seen << d->windowTitle() + u' ' + d->lbPartCode()->text() + u' ' +
                        QString::number(d->cdsData()->RecordCount());
            // Closing ends the modal loop and lets ForecastStock return to the test.
            d->btnClose()->click();
        });
    };
    list->rows.First();
    answer();
    list->ForecastStock();
    list->rows.Next();
    answer();
    list->ForecastStock();
    // Item 1 lists five movements because requisitions count while their box is unticked; item 2
    // has none. The second entry also shows that the kept dialog was reloaded for the new row.
    EXPECT_EQ(seen, (QStringList{"存货预测库存量查询 P-1 5", "存货预测库存量查询 P-2 0"}));
    ASSERT_EQ(dialogs.size(), 2);
    // Equal addresses mean the second call reused the first dialog.
    EXPECT_EQ(dialogs[0], dialogs[1]);

    // A list without PartID offers nothing.
    list->rows.Close();
    // The dataset is closed before its fields are replaced, then created anew with the site code
    // alone.
    list->rows.ClearFields();
    list->rows.AddField(QStringLiteral("FTCode"), platform::FieldType::WideString, 10);
    list->rows.CreateDataSet();
    answer();
    list->ForecastStock();
    // No dialog opened, so the queued callback has not run yet. It runs here, while the variables
    // it refers to still exist; had a dialog been left open, it would add a third entry.
    QApplication::processEvents();
    EXPECT_EQ(seen.size(), 2);
}

// Each backend the test set-up offers gets its own run of both cases, with the backend's text in
// the test name.
INSTANTIATE_TEST_SUITE_P(Backends, ForecastStock, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
