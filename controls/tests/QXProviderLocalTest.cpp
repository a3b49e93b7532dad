// A provider over a local table: packets from its rows, field properties,
// server-calculated fields, and deltas written through the table.

#include "controls/QXProvider.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::DataPacket;
using platform::FieldType;
using platform::Variant;
using platform::VariantArray;

// Views of a local layout store: key ID, a name, an optional note, and a
// calculated caption.
class LocalTable : public ::testing::Test {
protected:
    // Fields and the calculation hook are in place before CreateDataSet builds the dataset from
    // them. Each test starts from the same three rows, with notes null, "n2" and null.
    void SetUp() override
    {
        table.AddField(QStringLiteral("ID"), FieldType::Integer)
            .SetProviderFlags(platform::pfInKey | platform::pfInWhere | platform::pfInUpdate);
        table.AddField(QStringLiteral("Name"), FieldType::WideString, 20).SetRequired(true);
        table.AddField(QStringLiteral("Note"), FieldType::WideString, 40);
        table.AddCalculatedField(QStringLiteral("Caption"), FieldType::WideString, 70);
        // Caption is derived from the two stored fields, so ID 2 with name "乙" reads "2:乙". The
        // tests use this to tell a computed value from one that was written.
        table.OnCalcFields = [](ClientDataSet& ds) {
            ds.FieldByName(QStringLiteral("Caption"))
                .SetAsString(ds.FieldByName(QStringLiteral("ID")).AsString() + u':' +
                             ds.FieldByName(QStringLiteral("Name")).AsString());
        };
        table.CreateDataSet();
        table.AppendRecord({1, QStringLiteral("甲"), Variant::Null()});
        table.AppendRecord({2, QStringLiteral("乙"), QStringLiteral("n2")});
        table.AppendRecord({3, QStringLiteral("丙"), Variant::Null()});
        // The three appended rows are folded into the base data here; otherwise they would remain
        // in the table's change log as pending inserts.
        table.MergeChangeLog();
    }
    // A client dataset reading the table through the in-process server.
    void OpenClient()
    {
        // The provider name and the server have to be set before Open, because Open fetches its
        // rows through them.
        client.SetProviderName(QStringLiteral("prvLocal"));
        client.SetRemoteServer(&server);
        client.Open();
    }
    QString NameOf(int id)
    {
        const Variant v = table.Lookup(QStringLiteral("ID"), id, QStringLiteral("Name"));
        return v.IsEmpty() ? QStringLiteral("<none>") : v.ToString();
    }

    // Declaration order matters: server is constructed from table, and client is later pointed at
    // server. Members are destroyed in reverse, so the client goes first and the table last.
    ClientDataSet table;
    TQXLocalAppServer server{table};
    ClientDataSet client;
};

// Fetches the table in pieces. The first call takes 2 rows, the second asks for 5 without grReset,
// continues after row 2 and gets the 1 row left, ID 3. The position is thus kept by the server
// side between calls.
TEST_F(LocalTable, GetRecordsPacksRowsAndMarksCalculatedFields)
{
    int recsOut = 0;
    Variant params, owner;
    const DataPacket first = server.AS_GetRecords({}, 2, recsOut, platform::grMetaData, {}, params, owner);
    EXPECT_EQ(recsOut, 2);
    const DataPacket rest = server.AS_GetRecords({}, 5, recsOut, 0, {}, params, owner);
    EXPECT_EQ(recsOut, 1);
    ASSERT_EQ(rest.rows.size(), 1u);
    EXPECT_EQ(rest.rows[0].Value(0).ToInt(), 3);

    ASSERT_EQ(first.fields.size(), 4);
    const int caption = first.FieldIndex(QStringLiteral("Caption"));
    EXPECT_TRUE(first.fields[caption].attributes.Value(QStringLiteral("SERVER_CALC")).ToBool());
    EXPECT_FALSE(first.fields[first.FieldIndex(QStringLiteral("Name"))].attributes.Contains(QStringLiteral("SERVER_CALC")));
    EXPECT_EQ(first.rows[1].Value(caption).ToString(), QStringLiteral("2:乙"));
    EXPECT_EQ(first.fields[0].provFlags, platform::pfInKey | platform::pfInWhere | platform::pfInUpdate);

    // Constraints decide whether required goes into the packet.
    EXPECT_TRUE(first.fields[1].required);
    // The cast is unchecked: it holds only as long as the server's provider is a
    // TQXDataSetProvider.
    auto& provider = static_cast<TQXDataSetProvider&>(server.Provider());
    provider.Constraints = false;
    // The earlier calls have already read to the end, so grReset is needed to start again from the
    // first row; -1 then asks for all of them, giving 3.
    const DataPacket loose = server.AS_GetRecords({}, -1, recsOut, platform::grMetaData | platform::grReset, {},
                                                  params, owner);
    EXPECT_EQ(recsOut, 3);
    EXPECT_FALSE(loose.fields[1].required);
}

// Puts one modification, one deletion and one insertion into a single delta. The table ends with 3
// - 1 + 1 = 3 rows, so the count alone proves little and each row is looked up as well.
TEST_F(LocalTable, ResolveToDataSetAppliesThroughTheTable)
{
    OpenClient();
    ASSERT_EQ(client.RecordCount(), 3);
    ASSERT_TRUE(client.Locate(QStringLiteral("ID"), 1));
    client.Edit();
    client.FieldByName(QStringLiteral("Note")).SetAsString(QStringLiteral("改"));
    client.Post();
    ASSERT_TRUE(client.Locate(QStringLiteral("ID"), 2));
    client.Delete();
    // Only three values are given for four fields; Caption is left for the calculation to fill.
    client.AppendRecord({4, QStringLiteral("丁"), QStringLiteral("new")});

    EXPECT_EQ(client.ApplyUpdates(0), 0);
    // ApplyUpdates returned 0 errors, and the client's change log is then empty, so a second apply
    // would have nothing to send.
    EXPECT_EQ(client.ChangeCount(), 0);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.Lookup(QStringLiteral("ID"), 1, QStringLiteral("Note")).ToString(), QStringLiteral("改"));
    EXPECT_EQ(NameOf(2), QStringLiteral("<none>"));
    EXPECT_EQ(NameOf(4), QStringLiteral("丁"));
    // The calculated field is not written: the table computes its own.
    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), 4));
    EXPECT_EQ(table.FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("4:丁"));
}

// The client must be opened before the table is edited, so that it holds a null note for row 3
// while the table holds "other". The client never touches that note, yet its edit of Name still
// fails, because the old note is part of the comparison.
TEST_F(LocalTable, RowChangedInTheTableFailsAndTooManyFailuresRestoreIt)
{
    OpenClient();
    // Row 3 changes in the table behind the client's back (upWhereAll
    // compares every field, the null note included).
    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), 3));
    table.Edit();
    table.FieldByName(QStringLiteral("Note")).SetAsString(QStringLiteral("other"));
    table.Post();

    ASSERT_TRUE(client.Locate(QStringLiteral("ID"), 1));
    client.Edit();
    client.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("甲2"));
    client.Post();
    ASSERT_TRUE(client.Locate(QStringLiteral("ID"), 3));
    client.Edit();
    client.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("丙2"));
    client.Post();

    QStringList messages;
    QString current;
    // The callback records the message and the note the server now holds, which arrives as
    // CurValue. raSkip keeps the change pending, which lets the second ApplyUpdates below send it
    // again.
    client.OnReconcileError = [&](ClientDataSet& ds, const platform::ReconcileError& e, platform::UpdateKind,
                                  platform::ReconcileAction& action) {
        messages << e.message;
        current = ds.FieldByName(QStringLiteral("Note")).CurValue().ToString();
        action = platform::raSkip;
    };
    // Maximum 0: the good row is undone with the failed one.
    EXPECT_EQ(client.ApplyUpdates(0), 1);
    // Two rows were undone but only one message arrives: the good row is not reported as an error
    // of its own.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Record not found or changed by another user")});
    EXPECT_EQ(current, QStringLiteral("other"));
    EXPECT_EQ(NameOf(1), QStringLiteral("甲"));
    EXPECT_EQ(NameOf(3), QStringLiteral("丙"));
    // Row 1 succeeded before the roll-back, yet its change is still pending together with row 3's,
    // so nothing the user typed is lost.
    EXPECT_EQ(client.ChangeCount(), 2);

    // No limit: the good row stays written.
    EXPECT_EQ(client.ApplyUpdates(-1), 1);
    EXPECT_EQ(NameOf(1), QStringLiteral("甲2"));
    EXPECT_EQ(NameOf(3), QStringLiteral("丙"));
    // Of the 2 pending changes, row 1's was accepted and leaves the log; row 3's failed again and
    // stays.
    EXPECT_EQ(client.ChangeCount(), 1);
}

// The inserted row leaves the client with a null note, the table's BeforePost turns it into "auto"
// while the resolver posts it, and the option brings that value back. ChangeCount stays 0, so the
// returned value is not logged as a new edit by the client.
TEST_F(LocalTable, PropagatedChangesReachTheClient)
{
    // The table fills the note of every new row itself.
    table.BeforePost = [](ClientDataSet& ds) {
        if (ds.FieldByName(QStringLiteral("Note")).IsNull())
            ds.FieldByName(QStringLiteral("Note")).SetAsString(QStringLiteral("auto"));
    };
    server.Provider().Options |= poPropogateChanges;
    OpenClient();
    client.AppendRecord({5, QStringLiteral("戊"), Variant::Null()});
    EXPECT_EQ(client.ApplyUpdates(0), 0);
    ASSERT_TRUE(client.Locate(QStringLiteral("ID"), 5));
    EXPECT_EQ(client.FieldByName(QStringLiteral("Note")).AsString(), QStringLiteral("auto"));
    EXPECT_EQ(client.ChangeCount(), 0);
}

// ResolveToDataSet and the update tables exclude each other, and the resolver object follows
// whichever was set last. Resolver pointers must not be kept across these setters, since switching
// replaces the object.
TEST_F(LocalTable, SettersOfResolveToDataSetAndUpdateTables)
{
    TQXDataSetProvider provider(QStringLiteral("prvRules"));
    provider.SetDataSet(&table);
    EXPECT_NE(dynamic_cast<TQXSQLResolver*>(provider.Resolver()), nullptr);

    provider.UpdateTables().AddUpdateTable().SetTableName(QStringLiteral("T1"));
    provider.SetResolveToDataSet(true);   // frees the resolver, empties the update tables
    EXPECT_EQ(provider.UpdateTables().Count(), 0);
    EXPECT_NE(dynamic_cast<TQXDataSetResolver*>(provider.Resolver()), nullptr);

    TQXUpdateTables empty;
    // Assigning an empty list leaves ResolveToDataSet on; only a list with at least one table, as
    // below, turns it off and brings the SQL resolver back.
    provider.SetUpdateTables(empty);
    EXPECT_TRUE(provider.ResolveToDataSet());
    TQXUpdateTables tables;
    tables.AddUpdateTable().SetTableName(QStringLiteral("T2"));
    provider.SetUpdateTables(tables);
    EXPECT_FALSE(provider.ResolveToDataSet());
    ASSERT_EQ(provider.UpdateTables().Count(), 1);
    EXPECT_EQ(provider.UpdateTables().Items(0).TableName(), QStringLiteral("T2"));
    EXPECT_NE(dynamic_cast<TQXSQLResolver*>(provider.Resolver()), nullptr);

    // Without ResolveToDataSet a local table cannot take generated SQL.
    int errors = 0;
    Variant owner;
    DataPacket delta;
    delta.fields = TQXDataPacketWriter::Metadata(table, false, true);
    // A hand-built insert of ID 9 whose Note and Caption are unassigned, not null. The field list
    // comes from the table's own metadata, so the four values line up with its fields.
    delta.rows.push_back({platform::rsInserted, {9, QStringLiteral("x"), Variant(), Variant()}, {}});
    const QList<platform::UpdateError> failed =
        platform::DecodeUpdateErrors(provider.ApplyUpdates(delta, 0, errors, owner));
    // The refusal does not escape as an exception: it is counted in errors and carried as one row
    // in the returned packet.
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].message.contains(QStringLiteral("ResolveToDataSet"))) << failed[0].message.toStdString();
    EXPECT_EQ(NameOf(9), QStringLiteral("<none>"));
}

// Follows display settings from the table's fields into the FIELDPROPS attribute, through XML into
// an update tree, and separately into a client dataset.
TEST_F(LocalTable, FieldPropertiesGoIntoThePacketAndBackIntoTheDelta)
{
    platform::Field& name = table.FieldByName(QStringLiteral("Name"));
    name.SetDisplayLabel(QStringLiteral("名称"));
    name.SetDisplayWidth(30);
    name.SetAlignment(platform::Alignment::Center);
    // The mask deliberately contains a backslash, a line break and an equals sign, which a textual
    // list of names and values could confuse with its own separators. It must come back unchanged.
    name.SetEditMask(QStringLiteral("a\\b\nc=d"));
    table.FieldByName(QStringLiteral("Note")).SetVisible(false);
    table.FieldByName(QStringLiteral("ID")).SetDisplayFormat(QStringLiteral("#,##0"));
    // Set to its default: nothing to store.
    table.FieldByName(QStringLiteral("Caption")).SetAlignment(platform::Alignment::Left);

    auto& provider = static_cast<TQXDataSetProvider&>(server.Provider());
    int recsOut = 0;
    Variant params, owner;
    DataPacket plain = server.AS_GetRecords({}, -1, recsOut, platform::grMetaData, {}, params, owner);
    // Without poIncFieldProps the attribute is absent even though the fields have been customised.
    EXPECT_FALSE(plain.fields[1].attributes.Contains(QStringLiteral("FIELDPROPS")));

    provider.Options |= poIncFieldProps;
    const DataPacket packet = server.AS_GetRecords({}, -1, recsOut, platform::grMetaData, {}, params, owner);
    const platform::AttributeList& attrs = packet.fields[1].attributes;
    ASSERT_TRUE(attrs.Contains(QStringLiteral("FIELDPROPS")));
    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("Alignment"), QStringLiteral("taCenter")},
        {QStringLiteral("DisplayLabel"), QStringLiteral("名称")},
        {QStringLiteral("DisplayWidth"), QStringLiteral("30")},
        {QStringLiteral("EditMask"), QStringLiteral("a\\b\nc=d")},
    };
    // List equality covers order too: Alignment is expected first although it was set after the
    // label and the width.
    EXPECT_EQ(TQXPropReader::Read(attrs.Value(QStringLiteral("FIELDPROPS")).ToString()), expected);
    EXPECT_EQ(TQXPropReader::Read(packet.fields[2].attributes.Value(QStringLiteral("FIELDPROPS")).ToString()),
              (QList<std::pair<QString, QString>>{{QStringLiteral("Visible"), QStringLiteral("False")}}));
    EXPECT_FALSE(packet.fields[3].attributes.Contains(QStringLiteral("FIELDPROPS")));

    // The attribute survives both encodings and the delta tree reads it back.
    DataPacket delta = platform::DecodeXmlPacket(platform::EncodeXmlPacket(packet));
    // Only the field descriptions of the decoded packet are wanted here; its rows are replaced by
    // a single insert.
    delta.rows.clear();
    delta.rows.push_back({platform::rsInserted, {9, QStringLiteral("x"), Variant(), Variant()}, {}});
    TQXUpdateTree tree(delta, provider.ResultFields());
    EXPECT_EQ(tree.Fields()[1].properties, expected);
    EXPECT_EQ(tree.Fields()[3].tag, 1);   // SERVER_CALC

    // A client dataset opened on the packet shows the fields as the server set them.
    ClientDataSet view;
    // SetData opens the view straight from the packet, with no server or provider behind it, so
    // the settings checked below can only come from the packet.
    view.SetData(packet);
    const platform::Field& shown = view.FieldByName(QStringLiteral("Name"));
    EXPECT_EQ(shown.DisplayLabel(), QStringLiteral("名称"));
    EXPECT_EQ(shown.DisplayWidth(), 30);
    EXPECT_EQ(shown.GetAlignment(), platform::Alignment::Center);
    EXPECT_EQ(shown.EditMask(), QStringLiteral("a\\b\nc=d"));
    EXPECT_FALSE(view.FieldByName(QStringLiteral("Note")).Visible());
    EXPECT_EQ(view.FieldByName(QStringLiteral("ID")).DisplayFormat(), QStringLiteral("#,##0"));
    EXPECT_EQ(view.FieldByName(QStringLiteral("Caption")).GetAlignment(), platform::Alignment::Left);
}

// The request row carries key 2 with an outdated name and a null note. A refresh finds the stored
// row and returns "乙" and "n2", whereas a details request hands back "old" because it does not
// reread the row's own fields.
TEST_F(LocalTable, RowRequests)
{
    auto& provider = static_cast<TQXDataSetProvider&>(server.Provider());
    DataPacket row;
    row.fields = provider.ResultFields();
    row.rows.push_back({platform::rsUnmodified, {2, QStringLiteral("old"), Variant::Null(), Variant()}, {}});
    Variant owner;

    const DataPacket refreshed = server.AS_RowRequest({}, row, platform::xrpRefresh, owner);
    ASSERT_EQ(refreshed.rows.size(), 1u);
    EXPECT_EQ(refreshed.rows[0].Value(1).ToString(), QStringLiteral("乙"));
    EXPECT_EQ(refreshed.rows[0].Value(2).ToString(), QStringLiteral("n2"));

    // Flat sets: the details of a row are the row itself with no nested sets.
    const DataPacket details = server.AS_RowRequest({}, row, platform::xrpFetchDetails, owner);
    ASSERT_EQ(details.rows.size(), 1u);
    EXPECT_EQ(details.rows[0].Value(1).ToString(), QStringLiteral("old"));
    EXPECT_TRUE(details.rows[0].details.empty());
    // The returned packet must still be well formed although the row has no nested sets.
    EXPECT_NO_THROW(platform::ValidatePacketShape(details));
}

} // namespace
