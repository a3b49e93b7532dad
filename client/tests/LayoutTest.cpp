// The grid layout store against a logged-in server: the catalogue built on
// first save, widths out of range, rowid, wide fields, restoring from the
// catalogue or from a saved layout, column packets and catalogue copies.

#include "client/ChildShell.h"
#include "client/GUIData.h"
#include "client/tests/ShellTestUtil.h"
#include "testing/ClusterSkip.h"
#include "testing/TestServer.h"

#include "controls/forms/QXFrame.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/Connection.h"
#include "platform/ui/GridView.h"

#include <QFileInfo>
#include <QTemporaryDir>

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;
using platform::ui::BandedGridView;
using platform::ui::GridView;

namespace {

// The test's own table; its columns are spelled in lower case, as
// PostgreSQL names columns of a table created outside the schema sources.
const QString Provider = QStringLiteral("QX_TestWide");

using Param = std::tuple<tallytest::Backend, tallytest::ConnectionKind>;

// Each test gets its own server, client settings, data folder and layout store, so nothing saved
// by one test reaches the next. Members are destroyed in reverse order: the view goes before its
// dataset, and the store and dataset before the connection they were given as a plain pointer.
class Layout : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        // On this path nothing below is built, and server and connection stay null.
        if (tallytest::SkippedWithoutCluster(std::get<0>(GetParam())))
            return;
        server = std::make_unique<tallytest::TestServer>(std::get<0>(GetParam()));
        {
            // The old settings are deleted and flushed by one object before a second one writes,
            // so no value of an earlier test remains.
            platform::Settings key = shelltest::ClientKey();
            key.DeleteKey();
            key.Flush();
        }
        {
            platform::Settings key = shelltest::ClientKey();
            // Sends the layout database into the temporary folder, which is removed together with
            // the fixture.
            key.WriteString(QStringLiteral("LocalAppData"), data.path());
            key.Flush();
        }
        server->AddAccountSet(QStringLiteral("main"));
        // The columns cover the cases the catalogue tells apart: a row id, a short text, a text
        // wider than the largest default width, and a number.
        server->Set(QStringLiteral("main"))
            .Execute(QStringLiteral("CREATE TABLE TTestWide (rowid int NOT NULL, code nvarchar(20) NULL, "
                                    "note nvarchar(300) NULL, amount numeric(19,6) NULL)"));
        server->Set(QStringLiteral("main"))
            .Execute(QStringLiteral("INSERT INTO TTestWide (rowid, code, note, amount) VALUES (1, 'A', 'n', 2.5)"));
        auto system = server->core->OpenSystemDatabase();
        // SysTag and SqlTag joined by an underscore form the provider name: "QX" and "TestWide"
        // give QX_TestWide. The row must exist before the log-in below, as a session learns its
        // providers when it logs in.
        system->Execute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, SqlSelect) VALUES (?, ?, ?)"),
                        {Variant(QStringLiteral("QX")), Variant(QStringLiteral("TestWide")),
                         Variant(QStringLiteral("SELECT * FROM TTestWide"))});
        system.reset();
        server->AddUser(QStringLiteral("main"), QStringLiteral("U1"), QStringLiteral("王"), Variant(QStringLiteral("pw")));
        // The tests change stored catalogue rows, which takes a manager.
        server->Set(QStringLiteral("main")).Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 'U1'"));
        connection = server->Connect(std::get<1>(GetParam()));
        // A failed log-in ends the set-up here, and googletest then doesn't run the test body.
        ASSERT_EQ(server->Login(*connection, QStringLiteral("王"), QStringLiteral("pw"), QStringLiteral("main")), 0);
        store.SetConnection(connection.get());
        store.SetLanguage(QStringLiteral("CH"));

        rows.SetRemoteServer(connection.get());
        rows.SetProviderName(Provider);
        rows.Open();
        // The view's name becomes the first part of the names of columns created on restore, such
        // as "tvListamount".
        view.setObjectName(QStringLiteral("tvList"));
        view.SetDataSet(&rows);
    }

    // Rows of a packet as a dataset.
    static std::unique_ptr<ClientDataSet> Rows(const QString& packet)
    {
        // The dataset is a detached copy. Edits to it reach the store or the server only when its
        // packet is sent back.
        auto ds = std::make_unique<ClientDataSet>();
        ds->SetXMLData(packet);
        return ds;
    }
    std::unique_ptr<ClientDataSet> Catalogue() { return Rows(store.GetDataObjectPacket(Provider)); }
    std::unique_ptr<ClientDataSet> Saved(const QString& objNo = QStringLiteral("F1"))
    {
        return Rows(store.GetViewColumnsPacket(objNo, QStringLiteral("0")));
    }
    // Moves the dataset's cursor to the row it finds. A missing column gives the text "<no row>"
    // instead of the value of whichever row happened to be current.
    static Variant Value(ClientDataSet& ds, const QString& column, const char* field)
    {
        if (!ds.Locate(QStringLiteral("ColumnName"), column, platform::loCaseInsensitive))
            return Variant(QStringLiteral("<no row>"));
        return ds.FieldByName(QLatin1String(field)).Value();
    }

    QTemporaryDir data;
    std::unique_ptr<tallytest::TestServer> server;
    std::unique_ptr<platform::remote::ServerConnection> connection;
    // Stands for the application's settings. Only the currency format and its number of digits
    // have values; other names give an empty text. The restore test expects exactly these two
    // values on a currency column.
    TGUIData store{[](const QString& name) {
        if (name == QLatin1String("CURFORMAT"))
            return Variant(QStringLiteral("#,##0.00"));
        if (name == QLatin1String("CURDIGIT"))
            return Variant(2);
        return Variant(QString());
    }};
    ClientDataSet rows;
    GridView view;
};

TEST_P(Layout, DatabaseIsCopiedFromTheTemplateUnderTheDataFolder)
{
    // The language is part of the file name, so CH gives verize_CH.db in the env folder.
    EXPECT_EQ(store.DatabasePath(), data.filePath(QStringLiteral("env/verize_CH.db")));
    store.GetViewObjectPacket(QStringLiteral("F1"));
    EXPECT_TRUE(QFileInfo(store.DatabasePath()).isFile());
    // The layout file must not be readable by group or others: a mode of 0600 passes, 0640
    // doesn't.
    EXPECT_EQ(QFileInfo(store.DatabasePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // Since the language goes into a file name, a value with path parts has to be refused. The
    // store then keeps the language it had.
    store.SetLanguage(QStringLiteral("../x"));   // not a plain name
    EXPECT_EQ(store.Language(), QStringLiteral("CH"));
}

// One save with two of the provider's four columns in the view has to fill the catalogue, the
// object row, the show row and the layout rows.
TEST_P(Layout, FirstSaveBuildsTheCatalogueAndTheLayoutRows)
{
    view.CreateColumn(QStringLiteral("code"))->SetWidth(90);
    auto* amount = view.CreateColumn(QStringLiteral("amount"));
    // Far above the range the layout accepts; the end of the test shows where the value is kept
    // all the same.
    amount->SetWidth(40000);
    amount->SetCaption(QStringLiteral("金额"));
    store.SaveGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), Provider, &view, true, false);

    // The catalogue: every field of the provider, the view's columns with their values.
    auto catalogue = Catalogue();
    // All four fields of the table have a row, although the view holds only code and amount.
    ASSERT_EQ(catalogue->RecordCount(), 4);
    EXPECT_TRUE(Value(*catalogue, QStringLiteral("rowid"), "BasTag").ToBool());
    EXPECT_FALSE(Value(*catalogue, QStringLiteral("code"), "BasTag").ToBool());
    // The field is 300 characters wide, yet its default width stops at 200. As it isn't in the
    // view, it gets index -1 and is not visible.
    EXPECT_EQ(Value(*catalogue, QStringLiteral("note"), "Width").ToInt(), 200);
    EXPECT_EQ(Value(*catalogue, QStringLiteral("note"), "Index").ToInt(), -1);
    EXPECT_FALSE(Value(*catalogue, QStringLiteral("note"), "IsVisible").ToBool());
    EXPECT_EQ(Value(*catalogue, QStringLiteral("code"), "Width").ToInt(), 90);
    EXPECT_TRUE(Value(*catalogue, QStringLiteral("code"), "FindTag").ToBool());
    // The numeric field is classed as "F" and marked for summing, without the view having asked
    // for it.
    EXPECT_EQ(Value(*catalogue, QStringLiteral("amount"), "DataType").ToString(), QStringLiteral("F"));
    EXPECT_TRUE(Value(*catalogue, QStringLiteral("amount"), "SumTag").ToBool());
    EXPECT_EQ(Value(*catalogue, QStringLiteral("amount"), "Caption").ToString(), QStringLiteral("金额"));

    auto object = Rows(store.GetViewObjectPacket(QStringLiteral("F1")));
    EXPECT_EQ(object->RecordCount(), 1);
    auto show = Rows(store.GetViewShowPacket(QStringLiteral("F1")));
    ASSERT_EQ(show->RecordCount(), 1);
    EXPECT_EQ(show->FieldByName(QStringLiteral("ShowDesc")).AsString(), QStringLiteral("显示样式 - 0"));

    // The layout: a full copy of the catalogue, then the view's own columns.
    auto saved = Saved();
    ASSERT_EQ(saved->RecordCount(), 4);
    // The index is the position in the view, counted from 0: code was created first, amount
    // second.
    EXPECT_EQ(Value(*saved, QStringLiteral("code"), "Index").ToInt(), 0);
    EXPECT_EQ(Value(*saved, QStringLiteral("amount"), "Index").ToInt(), 1);
    EXPECT_EQ(Value(*saved, QStringLiteral("note"), "Width").ToInt(), 200);
    // The catalogue took the view's 40 000; the copied row keeps it, as an
    // out-of-range width leaves an existing row as it is.
    EXPECT_EQ(Value(*catalogue, QStringLiteral("amount"), "Width").ToInt(), 40000);
    EXPECT_EQ(Value(*saved, QStringLiteral("amount"), "Width").ToInt(), 40000);
}

// Takes the column away from an existing database file, lets the store open the file again, and
// then checks that a stored value survives a packet that doesn't carry the column.
TEST_P(Layout, SumCaseIsStoredAndAnOldDatabaseGainsIt)
{
    // A layout database copied before the column existed.
    store.GetViewObjectPacket(QStringLiteral("F1"));
    // The store must let go of the file before the test alters it over a connection of its own.
    store.SetLanguage(QStringLiteral("EN"));   // closes the CH database
    {
        platform::sql::ConnectionDescriptor descriptor;
        descriptor.backend = platform::sql::Backend::SQLite;
        descriptor.database = data.filePath(QStringLiteral("env/verize_CH.db"));
        auto db = platform::sql::Connection::Open(descriptor);
        // Leaves the file as it was before the column came in. The connection closes at the end of
        // the block, before the store returns to CH.
        db->Execute(QStringLiteral("ALTER TABLE TViewObjectCol DROP COLUMN SumCase"));
    }
    store.SetLanguage(QStringLiteral("CH"));
    view.CreateColumn(QStringLiteral("amount"));
    store.SaveGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), Provider, &view, true, true);
    auto saved = Saved();
    ASSERT_TRUE(saved->FindField(QStringLiteral("SumCase")));
    ASSERT_TRUE(saved->Locate(QStringLiteral("ColumnName"), QStringLiteral("amount"), platform::loCaseInsensitive));
    saved->Edit();
    saved->FieldByName(QStringLiteral("SumCase")).SetAsString(QStringLiteral("AVG"));
    saved->Post();
    // Merging turns the edit into plain data, so that the packet carries the changed row itself
    // and not a pending change.
    saved->MergeChangeLog();
    store.SaveGridColumns(QStringLiteral("F1"), QStringLiteral("0"), saved->XMLData(), true);
    EXPECT_EQ(Value(*Saved(), QStringLiteral("amount"), "SumCase").ToString(), QStringLiteral("AVG"));

    // A packet without the column (the list set-up's) keeps the stored value.
    auto rows = Saved();
    ClientDataSet without;
    // Copies name, type and size of each field but SumCase, so the packet differs from a full one
    // in that column alone.
    for (int i = 0; i < rows->FieldCount(); ++i)
        if (rows->Fields(i).FieldName() != QLatin1String("SumCase"))
            without.GetFieldDefs().Add(rows->Fields(i).FieldName(), rows->Fields(i).DataType(), rows->Fields(i).Size());
    without.CreateDataSet();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        without.Append();
        // Values are matched by name, because the positions of fields behind the omitted one have
        // moved down by one.
        for (int i = 0; i < without.FieldCount(); ++i)
            without.Fields(i).SetValue(rows->FieldByName(without.Fields(i).FieldName()).Value());
        without.Post();
    }
    without.MergeChangeLog();
    store.SaveGridColumns(QStringLiteral("F1"), QStringLiteral("0"), without.XMLData(), false);
    EXPECT_EQ(Value(*Saved(), QStringLiteral("amount"), "SumCase").ToString(), QStringLiteral("AVG"));
}

// Rebuilds the three tables with 40-character keys around rows that are already saved. Opening the
// file again must widen the keys, keep the rows and leave no helper tables behind.
TEST_P(Layout, AnOldDatabaseWithNarrowKeysIsWidenedAndKeepsItsRows)
{
    // A layout database of the time keys were 40 characters wide, holding a layout.
    view.CreateColumn(QStringLiteral("code"))->SetWidth(90);
    store.SaveGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), Provider, &view, true, false);
    store.SetLanguage(QStringLiteral("EN"));   // closes the CH database
    {
        platform::sql::ConnectionDescriptor descriptor;
        descriptor.backend = platform::sql::Backend::SQLite;
        descriptor.database = data.filePath(QStringLiteral("env/verize_CH.db"));
        auto db = platform::sql::Connection::Open(descriptor);
        for (const char* table : {"TViewObject", "TViewObjectCol", "TViewShow"}) {
            const QString name = QLatin1String(table);
            QStringList ddl;
            {
                // Descending order puts type "table" before "index", so ddl[0] creates the table
                // and ddl[1] its index. The inner block ends the query before the tables it read
                // about are changed.
                auto q = db->Query(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? ORDER BY type DESC"),
                                   {Variant(name)});
                while (q.Next())
                    ddl << q.Value(0).ToString();
            }
            ASSERT_EQ(ddl.size(), 2) << table;
            // Without this check a changed key width in the template would make the replacement do
            // nothing, and the test would pass on a table that was never narrow.
            ASSERT_TRUE(ddl[0].contains(QLatin1String("(120)")));
            ddl[0].replace(QLatin1String("(120)"), QLatin1String("(40)"));
            // Renaming frees the table's name for the old-style one. The index moves along with
            // the renamed table and keeps its name, so it has to be dropped before ddl[1] can
            // create it again.
            db->Execute(QStringLiteral("ALTER TABLE %1 RENAME TO Old%1").arg(name));
            db->Execute(QStringLiteral("DROP INDEX IX_%1").arg(name));
            db->Execute(ddl[0]);
            db->Execute(ddl[1]);
            // Copies by position, which works because only the key widths differ between the two
            // definitions.
            db->Execute(QStringLiteral("INSERT INTO %1 SELECT * FROM Old%1").arg(name));
            db->Execute(QStringLiteral("DROP TABLE Old%1").arg(name));
        }
    }
    // Opening the CH file again is the step under test: the store meets the narrow tables here.
    store.SetLanguage(QStringLiteral("CH"));
    // The rows saved before stay; a key of 62 characters (form object, class, view
    // and provider) is stored and read back in all three tables.
    EXPECT_EQ(Value(*Saved(), QStringLiteral("code"), "Width").ToInt(), 90);
    const QString longKey = QStringLiteral("3301_TSalesOrderStatisticsForm_tvMain_QX_SalesOrderStatistics");
    // Makes sure that the key is well beyond the old 40 characters, so that storing it says
    // something about the widening.
    ASSERT_GT(longKey.size(), 60);
    view.CreateColumn(QStringLiteral("amount"))->SetWidth(75);
    store.SaveGridLayout(longKey, QStringLiteral("0"), QStringLiteral("0"), Provider, &view, true, false);
    EXPECT_EQ(Value(*Saved(longKey), QStringLiteral("amount"), "Width").ToInt(), 75);
    auto object = Rows(store.GetViewObjectPacket(longKey));
    ASSERT_EQ(object->RecordCount(), 1);
    EXPECT_EQ(object->FieldByName(QStringLiteral("ObjNO")).AsString(), longKey);
    EXPECT_EQ(Rows(store.GetViewShowPacket(longKey))->RecordCount(), 1);
    // Saving under the long key must not have touched the layout of F1.
    EXPECT_EQ(Value(*Saved(), QStringLiteral("code"), "Width").ToInt(), 90);
    // The tables are as the template makes them: wide keys, their unique indexes back.
    platform::sql::ConnectionDescriptor descriptor;
    descriptor.backend = platform::sql::Backend::SQLite;
    descriptor.database = data.filePath(QStringLiteral("env/verize_CH.db"));
    auto db = platform::sql::Connection::Open(descriptor);
    // Counts one table each for TViewObject, TViewObjectCol and TViewShow, so all three must have
    // the wide key, not just the one that holds the columns.
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE tbl_name LIKE 'TView%' AND "
                                            "sql LIKE '%(120)%' AND type = 'table'")).ToInt(), 3);
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'IX_TView%'")).ToInt(), 3);
    // Nothing with "narrow" in its name may be left in the schema.
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%narrow%'")).ToInt(), 0);
}

// The same width of 40000 is given to two columns: one whose row is missing from the layout and
// one whose row exists. The first falls back to 68, the second keeps its earlier 90.
TEST_P(Layout, OutOfRangeWidthIsSavedAs68WhenAddedAndKeptWhenUpdated)
{
    view.CreateColumn(QStringLiteral("code"))->SetWidth(90);
    store.SaveGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), Provider, &view, true, true);
    // A column the layout lacks, added by a later save.
    store.SaveGridColumns(QStringLiteral("F1"), QStringLiteral("0"), store.GetViewColumnsPacket(QStringLiteral("F1"), QStringLiteral("0")), false);
    {
        // Remove Note from the saved layout so that it is added again.
        auto saved = Saved();
        saved->Locate(QStringLiteral("ColumnName"), QStringLiteral("note"));
        saved->Delete();
        saved->MergeChangeLog();
        // With true as the last argument, rows missing from the packet disappear from the layout:
        // four rows less note leave three.
        store.SaveGridColumns(QStringLiteral("F1"), QStringLiteral("0"), saved->XMLData(), true);
        EXPECT_EQ(Saved()->RecordCount(), 3);
    }
    auto* note = view.CreateColumn(QStringLiteral("note"));
    note->SetWidth(40000);
    // This row already exists with width 90 from the first save, so the value out of range is
    // ignored.
    view.ColumnByFieldName(QStringLiteral("code"))->SetWidth(40000);
    store.SaveGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), Provider, &view, true, false);
    auto saved = Saved();
    EXPECT_EQ(Value(*saved, QStringLiteral("note"), "Width").ToInt(), 68);
    EXPECT_EQ(Value(*saved, QStringLiteral("code"), "Width").ToInt(), 90);
}

TEST_P(Layout, RestoreAppliesTheCatalogueFirstAndTheSavedLayoutLater)
{
    // Builds the catalogue without any view or source provider, so the rows hold the defaults
    // before the edits below.
    store.BuildDataObject(Provider, QString());
    {
        // A format tag in the catalogue: money columns take the currency format.
        auto catalogue = Catalogue();
        catalogue->Locate(QStringLiteral("ColumnName"), QStringLiteral("amount"));
        catalogue->Edit();
        catalogue->FieldByName(QStringLiteral("Format")).SetAsString(QStringLiteral("SYSCUR"));
        // InnerTag is set both ways, false for amount and true for rowid, so the outcome doesn't
        // depend on the default of either row.
        catalogue->FieldByName(QStringLiteral("InnerTag")).SetAsBoolean(false);
        catalogue->Post();
        catalogue->Locate(QStringLiteral("ColumnName"), QStringLiteral("rowid"));
        catalogue->Edit();
        catalogue->FieldByName(QStringLiteral("InnerTag")).SetAsBoolean(true);
        catalogue->Post();
        catalogue->MergeChangeLog();
        VariantArray args{Variant(catalogue->XMLData())};
        // The edited catalogue goes straight to the server, past the store, so the restore below
        // has to pick up these rows.
        connection->Call(QStringLiteral("UpdatesDataObject"), args, {});
    }
    // No saved layout: the catalogue's columns, created where the form lacks them.
    store.RestoreGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), &view, true, false);
    // The view began without columns, so all four were created by the restore.
    ASSERT_EQ(view.ColumnCount(), 4);
    auto* amount = view.ColumnByFieldName(QStringLiteral("amount"));
    EXPECT_EQ(amount->Name(), QStringLiteral("tvListamount"));
    // The SYSCUR tag becomes a currency editor. Its two decimals and its display format come from
    // the settings function given to the store.
    EXPECT_EQ(amount->EditorKind(), platform::ui::EditorKind::Currency);
    EXPECT_EQ(amount->Properties().decimalPlaces, 2);
    EXPECT_EQ(amount->DisplayFormat(), QStringLiteral("#,##0.00"));
    auto* rowID = view.ColumnByFieldName(QStringLiteral("rowid"));
    // The row marked InnerTag still becomes a column, but a hidden one with tag -1.
    EXPECT_FALSE(rowID->Visible());
    EXPECT_EQ(QXFrame::Tag(rowID), -1);

    // A banded view uses only the columns it has.
    BandedGridView banded;
    banded.SetDataSet(&rows);
    banded.CreateBand()->setObjectName(QStringLiteral("b"));
    banded.CreateColumn(QStringLiteral("code"))->SetBand(banded.Bands(0));
    // F2 has no saved layout either, so this restore also works from the four catalogue rows. None
    // of the three fields the banded view lacks may be added to it.
    store.RestoreGridLayout(QStringLiteral("F2"), QStringLiteral("0"), QStringLiteral("0"), &banded, true, false);
    EXPECT_EQ(banded.ColumnCount(), 1);

    // Once saved, the layout wins over the catalogue.
    amount->SetWidth(123);
    store.SaveGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), Provider, &view, false, false);
    // A fresh view without columns, so the width of 123 can only have reached it through the
    // store.
    GridView other;
    other.SetDataSet(&rows);
    store.RestoreGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), &other, true, false);
    ASSERT_NE(other.ColumnByFieldName(QStringLiteral("amount")), nullptr);
    EXPECT_EQ(other.ColumnByFieldName(QStringLiteral("amount"))->Width(), 123);
}

TEST_P(Layout, SyncWithTheCatalogueDropsColumnsItLacks)
{
    view.CreateColumn(QStringLiteral("code"));
    store.SaveGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), Provider, &view, true, false);
    auto saved = Saved();
    // Adds a layout row for a field the provider doesn't have. Its three key fields are filled as
    // for the other rows, so it belongs to the same layout.
    saved->Append();
    saved->FieldByName(QStringLiteral("ObjNO")).SetAsString(QStringLiteral("F1"));
    saved->FieldByName(QStringLiteral("ShowNo")).SetAsString(QStringLiteral("0"));
    saved->FieldByName(QStringLiteral("ColumnName")).SetAsString(QStringLiteral("Gone"));
    saved->FieldByName(QStringLiteral("Width")).SetAsInteger(50);
    saved->Post();
    saved->MergeChangeLog();
    // With false as the last argument the packet's new row is added, and the store doesn't compare
    // it with the catalogue: four rows become five.
    store.SaveGridColumns(QStringLiteral("F1"), QStringLiteral("0"), saved->XMLData(), false);
    EXPECT_EQ(Saved()->RecordCount(), 5);
    // Here the last argument asks for the comparison with the catalogue. "Gone" has no row there
    // and is removed, while the four real columns stay.
    store.SaveGridLayout(QStringLiteral("F1"), QStringLiteral("0"), QStringLiteral("0"), Provider, &view, false, true);
    EXPECT_EQ(Saved()->RecordCount(), 4);
}

TEST_P(Layout, QuotesInKeysAreTextAndBuildCopiesIntoAMissingTarget)
{
    // Put into an SQL text as it is, the quote would end the string early. The key must instead be
    // stored and found again unchanged.
    const QString objNo = QStringLiteral("F'1");
    view.CreateColumn(QStringLiteral("code"));
    store.SaveGridLayout(objNo, QStringLiteral("0"), QStringLiteral("0"), Provider, &view, true, false);
    EXPECT_EQ(Saved(objNo)->RecordCount(), 4);
    // The layout went to "F'1" alone; the similar key F1 has no rows.
    EXPECT_EQ(Saved()->RecordCount(), 0);

    // The source's settings, renumbered, for a target that has no catalogue.
    auto catalogue = Catalogue();
    catalogue->Locate(QStringLiteral("ColumnName"), QStringLiteral("note"));
    catalogue->Edit();
    // A caption that differs from the default, so that finding it in the target proves it was
    // copied from the source.
    catalogue->FieldByName(QStringLiteral("Caption")).SetAsString(QStringLiteral("备注"));
    catalogue->Post();
    catalogue->MergeChangeLog();
    VariantArray args{Variant(catalogue->XMLData())};
    connection->Call(QStringLiteral("UpdatesDataObject"), args, {});

    // The target shares two of the source's four fields and has them in the opposite order, so
    // settings must be matched by column name and not by position.
    server->Set(QStringLiteral("main")).Execute(QStringLiteral("CREATE TABLE TTestCopy (note nvarchar(30) NULL, code nvarchar(20) NULL)"));
    // A new provider reaches the session with its next log-in.
    auto system = server->core->OpenSystemDatabase();
    system->Execute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, SqlSelect) VALUES ('QX', 'TestCopy', 'SELECT * FROM TTestCopy')"));
    system.reset();
    ASSERT_EQ(server->Login(*connection, QStringLiteral("王"), QStringLiteral("pw"), QStringLiteral("main")), 0);
    store.BuildDataObject(QStringLiteral("QX_TestCopy"), Provider);
    auto copy = Rows(store.GetDataObjectPacket(QStringLiteral("QX_TestCopy")));
    // Only the target's own fields get rows; rowid and amount of the source are left out.
    ASSERT_EQ(copy->RecordCount(), 2);
    EXPECT_EQ(Value(*copy, QStringLiteral("note"), "Caption").ToString(), QStringLiteral("备注"));
    // The copied settings must be filed under the target's name, not under that of the source.
    EXPECT_EQ(Value(*copy, QStringLiteral("note"), "DataObject").ToString(), QStringLiteral("QX_TestCopy"));
    // code was the view's first column (0), note not shown (-1): code keeps 0.
    EXPECT_EQ(Value(*copy, QStringLiteral("code"), "Index").ToInt(), 0);
    EXPECT_EQ(Value(*copy, QStringLiteral("note"), "Index").ToInt(), -1);
}

// A new catalogue takes its defaults from earlier rows of its own
// data-object number only, and its rows stay in that number.
TEST_P(Layout, DefaultsComeOnlyFromRowsOfTheSameDataObjectNumber)
{
    // Settings of the provider's columns under data-object number "7".
    view.CreateColumn(QStringLiteral("code"))->SetCaption(QStringLiteral("代码"));
    store.SaveGridLayout(QStringLiteral("F7"), QStringLiteral("0"), QStringLiteral("7"), Provider, &view, true, false);
    server->Set(QStringLiteral("main")).Execute(QStringLiteral("CREATE TABLE TTestCopy (note nvarchar(30) NULL, code nvarchar(20) NULL)"));
    auto system = server->core->OpenSystemDatabase();
    system->Execute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, SqlSelect) VALUES ('QX', 'TestCopy', 'SELECT * FROM TTestCopy')"));
    system.reset();
    ASSERT_EQ(server->Login(*connection, QStringLiteral("王"), QStringLiteral("pw"), QStringLiteral("main")), 0);

    // Number "0" has no earlier rows: the plain defaults, in "0"; number
    // "7" takes the earlier row of its number.
    for (auto [number, caption] : {std::pair{"0", "code"}, {"7", "代码"}}) {
        SCOPED_TRACE(number);
        // BuildDataObject takes no number, so this restore is what tells the store which number to
        // work in. It has to come before the build.
        store.RestoreGridLayout(QStringLiteral("F0"), QStringLiteral("0"), QLatin1String(number), &view, false, false);
        store.BuildDataObject(QStringLiteral("QX_TestCopy"), QString());
        auto built = Rows(store.GetDataObjectPacket(QStringLiteral("QX_TestCopy")));
        // Still two rows on the second pass: those built under "0" must not show up in the packet
        // for "7".
        ASSERT_EQ(built->RecordCount(), 2);
        EXPECT_EQ(Value(*built, QStringLiteral("code"), "Caption").ToString(), QString::fromUtf8(caption));
        EXPECT_EQ(Value(*built, QStringLiteral("code"), "ShowNo").ToString(), QLatin1String(number));
    }
}

// Two backends and two kinds of connection make four runs of each test above.
INSTANTIATE_TEST_SUITE_P(Backends, Layout,
                         ::testing::Combine(::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                                            ::testing::Values(tallytest::ConnectionKind::Local,
                                                              tallytest::ConnectionKind::Socket)),
                         [](const auto& param) {
                             // Joins the backend and connection texts, so that each of the four
                             // combinations can be told apart and picked in a test filter.
                             return tallytest::BackendText(std::get<0>(param.param)) +
                                    tallytest::KindText(std::get<1>(param.param));
                         });

} // namespace
