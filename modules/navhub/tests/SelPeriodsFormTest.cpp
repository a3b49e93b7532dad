// The period picker: the server's periods with the quick search, a handed
// table of provisional ids with the caller's filter, an empty list, and
// the server again once the handed table is gone.

#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/PeriodsMForm.h"
#include "modules/navhub/SelPeriodsForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using platform::Variant;

namespace {

class SelPeriods : public ::testing::TestWithParam<platform::sql::Backend> {};

platform::DataPacket HandedTable()
{
    platform::ClientDataSet ds;
    TPeriodsMForm::DefineFields(ds);
    for (const PeriodLayout::PeriodRow& r : PeriodLayout::NewTable(2030)) {
        if (r.year > 2031)
            break;
        ds.Append();
        ds.FieldByName(QStringLiteral("PeriodID")).SetValue(Variant(r.periodId));
        ds.FieldByName(QStringLiteral("Year")).SetValue(Variant(r.year));
        ds.FieldByName(QStringLiteral("No")).SetValue(Variant(r.no));
        ds.FieldByName(QStringLiteral("PeriodCode")).SetValue(Variant(r.code));
        ds.FieldByName(QStringLiteral("PeriodName")).SetValue(Variant(r.name));
        ds.FieldByName(QStringLiteral("Active")).SetValue(Variant(r.active));
        ds.Post();
    }
    ds.MergeChangeLog();
    return ds.Data();
}

TEST_P(SelPeriods, ServerListHandedTableAndEmptyList)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TSelPeriodsForm> picker(TQXCustomForm::Create<TSelPeriodsForm>());
    platform::ClientDataSet& ds = *picker->cdsData;

    // The server's periods, searched by code or name (a quote stays text).
    picker->show();
    EXPECT_TRUE(picker->plIf->isVisibleTo(picker.get()));
    EXPECT_EQ(ds.RecordCount(), 12);
    for (const auto& [text, count] : std::initializer_list<std::pair<const char*, int>>{{"2026-1", 3}, {"年第3期", 1}, {"O'x", 0}, {"", 12}}) {
        picker->edValue->setText(QString::fromUtf8(text));
        picker->ApplySearch();
        EXPECT_EQ(ds.RecordCount(), count) << text;
    }
    picker->reject();

    // A handed table: provisional ids, the caller's filter, no search bar.
    picker->SetFixedWhere(QStringLiteral("-1=1"));
    ds.SetFilter(QStringLiteral("PeriodID >= 203011"));
    ds.SetFiltered(true);
    ds.SetIndexFieldNames(QStringLiteral("Year;No"));
    picker->PeriodPacket = HandedTable();
    picker->show();
    EXPECT_FALSE(picker->plIf->isVisibleTo(picker.get()));
    EXPECT_EQ(ds.RecordCount(), 14);
    ASSERT_TRUE(ds.Locate(QStringLiteral("PeriodID"), Variant(203102)));
    picker->btnOk->click();
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_EQ(picker->KeyValue.ToInt(), 203102);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PeriodName")).AsString(), QStringLiteral("2031年第2期"));
    EXPECT_FALSE(picker->PeriodPacket.has_value());

    // Without a table the server is asked again: the fixed condition gives nothing.
    ds.SetFiltered(false);
    picker->show();
    EXPECT_TRUE(picker->plIf->isVisibleTo(picker.get()));
    EXPECT_EQ(ds.RecordCount(), 0);
    picker->btnOk->click();
    EXPECT_EQ(picker->result(), mrCancel);
    EXPECT_TRUE(picker->KeyValue.IsNull());
}

INSTANTIATE_TEST_SUITE_P(Backends, SelPeriods, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
