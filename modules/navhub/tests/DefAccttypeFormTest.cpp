// The account-type dialog: the set's own types or the handed packet, new
// rows numbered row count + 1 with direction "D", the empty-list warning,
// and the rows handed back without anything saved.

#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/DefAccttypeForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>

using platform::Variant;

namespace {

// Keeps each dialog's kind and text as one string, "warning ..." for instance, and answers it with
// 1. The test compares the whole list, so an extra dialog fails it just as a lost one does.
struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return 1;
    }
};

class AccountTypes : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(AccountTypes, NumbersNewRowsWarnsWhenEmptyAndSavesNothing)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
    // The table is emptied first so that the dialog starts with exactly one row, which the count
    // and the numbering below rely on.
    db.Execute(QStringLiteral("DELETE FROM T0102011"));
    db.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust) "
                              "VALUES (1, 'ZC', '资产', 'D', 0)"));
    Messages messages;
    std::unique_ptr<TDefAccttypeForm> form(TQXCustomForm::Create<TDefAccttypeForm>());
    platform::ClientDataSet& ds = *form->cdsData;

    // No packet: the set's own types.
    form->show();
    EXPECT_EQ(form->width(), 350);
    EXPECT_EQ(ds.RecordCount(), 1);
    // Deleting the single row empties the list. OK must then warn and leave the dialog open, so
    // the same form goes on being used below.
    ds.Delete();
    form->btnSave->click();
    EXPECT_EQ(messages.seen, (QStringList{"warning 必须输入科目类别。"}));
    EXPECT_TRUE(form->isVisible());

    // With no rows left the new number is 0 + 1 = 1. The new row comes back in edit state, not
    // insert state, and can be filled in directly.
    form->InsertType();
    EXPECT_EQ(ds.State(), platform::dsEdit);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AcctType")).AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AcctTypeDC")).AsString(), QStringLiteral("D"));
    ds.FieldByName(QStringLiteral("AcctTypeCode")).SetValue(Variant(QStringLiteral("FZ")));
    ds.FieldByName(QStringLiteral("AcctTypeDesc")).SetValue(Variant(QStringLiteral("负债")));
    // Called while row 1 is still being edited. One row exists, so the new one gets 1 + 1 = 2.
    // Deleting it leaves one row again, and the next insertion repeats the number 2.
    form->InsertType();
    ds.Post();
    ASSERT_TRUE(ds.Locate(QStringLiteral("AcctType"), Variant(2)));
    ds.Delete();
    form->InsertType();   // row count + 1, after a deletion too
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AcctType")).AsInteger(), 2);
    ds.FieldByName(QStringLiteral("AcctTypeDesc")).SetValue(Variant(QStringLiteral("损益")));
    ds.FieldByName(QStringLiteral("SYAdjust")).SetValue(Variant(true));
    form->btnSave->click();
    EXPECT_EQ(form->result(), mrOk);
    const platform::DataPacket packet = form->AccttypeData();
    // The dialog holds two rows by now, yet the table still has the one row inserted at the start.
    // The caller gets the edits through the packet alone.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102011")).ToInt(), 1);   // nothing saved

    // The handed packet is listed in place of the set's types.
    std::unique_ptr<TDefAccttypeForm> again(TQXCustomForm::Create<TDefAccttypeForm>());
    // Set before show(), the point at which the first form, having no packet, listed the set's own
    // type. The stored type 资产 does not appear among the listed rows, which shows that the packet
    // replaces the table's rows and is not merged with them.
    again->AccttypePacket = packet;
    again->show();
    platform::ClientDataSet& rows = *again->cdsData;
    QStringList listed;
    for (rows.First(); !rows.Eof(); rows.Next())
        listed << rows.FieldByName(QStringLiteral("AcctType")).AsString() + u' ' +
                      rows.FieldByName(QStringLiteral("AcctTypeDesc")).AsString();
    EXPECT_EQ(listed, (QStringList{"1 负债", "2 损益"}));
}

// Runs the test once per backend that Backends() returns, with the backend's name as the suffix of
// the test name.
INSTANTIATE_TEST_SUITE_P(Backends, AccountTypes, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
