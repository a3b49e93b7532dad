// Date conditions of the filter dialog against a live account set: the
// rows they select on SQLite and on PostgreSQL (dates stored as ISO text
// on one, as timestamps on the other).

#include "framework/SetWhereForm.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/TestServer.h"

#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;
using platform::sql::Backend;
using tallytest::ConnectionKind;
using tallytest::TestServer;

namespace {

// Has no state of its own; the parameter makes the same conditions run once per database backend.
class FilterDates : public ::testing::TestWithParam<Backend> {};

TEST_P(FilterDates, SelectTheRightRows)
{
    // Without a configured cluster the PostgreSQL run is skipped, so a machine that has just
    // SQLite still passes.
    if (GetParam() == Backend::PostgreSQL && tallytest::PgText().isEmpty())
        GTEST_SKIP() << "no PostgreSQL test cluster";
    TestServer server(GetParam());
    tallytest::AccountSetDb& db = server.AddAccountSet(QStringLiteral("demo"));
    server.AddUser(QStringLiteral("demo"), QStringLiteral("u-1"), QStringLiteral("张三"), Variant(QStringLiteral("secret")));
    // Removes the periods already there, so the ids 1 to 4 below are the whole table and the
    // expected lists can be complete.
    db.Execute(QStringLiteral("DELETE FROM T0102000"));
    // Rows 2 and 3 share a day and differ in the time, which shows whether a condition without a
    // time means midnight or the whole day.
    const std::pair<int, const char*> periods[] = {
        {1, "2013-05-02 00:00:00"}, {2, "2013-05-03 00:00:00"}, {3, "2013-05-03 10:30:00"}, {4, "2013-06-01 00:00:00"}};
    // The parse result is dereferenced unchecked, so a new entry must be a text that
    // DateTime::Parse accepts.
    for (const auto& [id, from] : periods)
        db.Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo) "
                                  "VALUES (?, 2013, ?, ?, ?)"),
                   {Variant(id), Variant(id), Variant(*platform::DateTime::Parse(QString::fromLatin1(from))),
                    Variant(*platform::DateTime::Parse(QString::fromLatin1(from)))});
    auto connection = server.Connect(ConnectionKind::Local);
    ASSERT_EQ(server.Login(*connection, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);

    ClientDataSet list;
    list.SetRemoteServer(connection.get());
    list.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    list.Open();
    ASSERT_EQ(list.RecordCount(), 4);
    platform::ui::GridView view;
    view.SetDataSet(&list);
    view.CreateColumn(QStringLiteral("PeriodID"));
    view.CreateColumn(QStringLiteral("PostingFrom"));

    TSetWhereForm form(nullptr, connection.get());
    form.ListDataSet = &list;
    form.ListGridView = &view;
    // The live catalogue has no search columns for this list: the grid's.
    form.PrepareShow();
    ASSERT_EQ(form.cdsViewCol()->RecordCount(), 2);

    // A value without a time stands for midnight: "=" with 2013/5/3 finds row 2 and not row 3 at
    // 10:30, while ">=" finds both. Slashes and single-digit months are accepted like the ISO
    // form.
    const std::pair<const char*, QList<int>> cases[] = {
        {">=|2013/5/3", {2, 3, 4}}, {"<|2013-05-03", {1}},    {"=|2013/5/3", {2}},
        {"=|2013-05-03 10:30", {3}}, {"<=|2013/5/3 10:30:00", {1, 2, 3}}, {"<>|2013-06-01", {1, 2, 3}},
        {">|2013/05/31", {4}},
    };
    // The view was needed to supply the columns in PrepareShow. It is detached before the loop
    // closes and reopens the list again and again.
    view.SetDataSet(nullptr);
    for (const auto& [condition, ids] : cases) {
        const QStringList parts = QString::fromUtf8(condition).split(u'|');
        ClientDataSet* d = form.cdsData();
        // The first row is overwritten for each case and the others stay empty, so the text holds
        // exactly one condition.
        d->First();
        d->Edit();
        d->FieldByName(QStringLiteral("FieldName")).SetAsString(QStringLiteral("PostingFrom"));
        d->FieldByName(QStringLiteral("IFValue")).SetAsString(parts.at(0));
        d->FieldByName(QStringLiteral("Value")).SetAsString(parts.at(1));
        d->Post();
        form.BuildWhereText();
        // The list is closed before its command text changes, so that the next Open fetches the
        // rows of the new condition.
        list.Close();
        // The ids are compared as an ordered list, so the order must not be left to the database.
        list.SetCommandText(QStringLiteral("WHERE ") + form.WhereText + QStringLiteral(" ORDER BY PeriodID"));
        list.Open();
        QList<int> got;
        for (list.First(); !list.Eof(); list.Next())
            got << list.FieldByName(QStringLiteral("PeriodID")).AsInteger();
        EXPECT_EQ(got, ids) << condition << " " << form.WhereText.toStdString();
    }
}

// The name generator puts the backend's text into the test name, so a failure tells which database
// it came from.
INSTANTIATE_TEST_SUITE_P(Backends, FilterDates, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return tallytest::BackendText(backendInfo.param); });

} // namespace
