// The shelf-life expiry query on both backends: 30 days at start with or
// without stock, a day limit with the stock test (applied at the next
// load), a negative limit, a cleared limit keeping the stock test.

#include "modules/stockplus/LapseDaysBForm.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include <QDate>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

using stockplustest::Rows;

class LapseDays : public stockplustest::Fixture {
protected:
    void SeedBatches()
    {
        const auto day = [](int offset) {
            return QStringLiteral("'%1'").arg(QDate::currentDate().addDays(offset).toString(Qt::ISODate));
        };
        Execute(QStringLiteral("INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, "
                               "WHCode, BatchNo, LapseDate) VALUES "
                               "(1, 1, 'A01', 5, 5, 'PCS', 'F1', 'W1', 'B1', %1), "
                               "(2, 1, 'A01', 4, 0, 'PCS', 'F1', 'W1', 'B2', %1), "
                               "(3, 1, 'A01', 3, 3, 'PCS', 'F1', 'W1', 'B3', %2), "
                               "(4, 1, 'B01', 2, 2, 'PCS', 'F1', 'W1', 'B4', %3), "
                               "(5, 1, 'B01', 1, 1, 'PCS', 'F1', 'W1', 'B5', NULL)")
                    .arg(day(10), day(40), day(-20)));
    }
    std::unique_ptr<TLapseDaysBForm> OpenList()
    {
        SeedBatches();
        return OpenDefinitionList<TLapseDaysBForm>("W003;QX_InvLapseDaysList");
    }
    static QStringList Batches(TLapseDaysBForm& form)
    {
        return Rows(*form.cdsData, {QStringLiteral("BatchNo"), QStringLiteral("LapseDays")});
    }
    static void TypeDays(TLapseDaysBForm& form, const QString& text)
    {
        form.edDays->setText(text);
        form.DaysValidated();
    }
};

TEST_P(LapseDays, DayLimitsAndTheStockTest)
{
    auto form = OpenList();
    EXPECT_EQ(form->TopCount, 200);
    EXPECT_EQ(form->edDays->text(), QStringLiteral("30"));
    // At start: 30 days, stock or not (B2 has none); B3 is 40 days away.
    EXPECT_EQ(Batches(*form), QStringList({"B4|-20", "B1|10", "B2|10"}));

    stockplustest::Render(*form, QStringLiteral("stockplus-lapsedays"));
    // A limit applies at the next load only, with the stock test.
    TypeDays(*form, QStringLiteral("30"));
    EXPECT_EQ(Batches(*form).size(), 3);
    form->btnRefresh->click();
    EXPECT_EQ(Batches(*form), QStringList({"B4|-20", "B1|10"}));

    // Past their expiry by at least 10 days.
    TypeDays(*form, QStringLiteral("-10"));
    form->btnRefresh->click();
    EXPECT_EQ(Batches(*form), QStringList({"B4|-20"}));

    // Cleared: no day limit, the stock test stays.
    TypeDays(*form, QString());
    EXPECT_EQ(form->FixedWhereText, QStringLiteral("OpenQty > 0 "));
    form->btnRefresh->click();
    EXPECT_EQ(Batches(*form), QStringList({"B4|-20", "B1|10", "B3|40"}));
    EXPECT_EQ(reportedErrors, QStringList());
}

STOCKPLUS_BACKENDS(LapseDays);

} // namespace
