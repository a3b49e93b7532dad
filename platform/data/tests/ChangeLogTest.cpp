// The change log: row states, delta shapes, merge, cancel, revert, undo,
// snapshots, and applying through an application server with reconciliation.
#include "DataSetTestUtil.h"

#include "platform/core/Errors.h"
#include "platform/data/Abort.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace platform;
using namespace testutil;

namespace {

// "O:1,M:1" style summary of a delta: state letter and the ID of each row.
QString Shape(const DataPacket& delta)
{
    QStringList parts;
    const int id = delta.FieldIndex("ID");
    for (const PacketRow& row : delta.rows) {
        QString s;
        switch (row.state) {
        case rsOriginal: s = "O"; break;
        case rsModified: s = "M"; break;
        case rsInserted: s = "I"; break;
        case rsDeleted: s = "D"; break;
        default: s = QString::number(row.state); break;
        }
        parts.append(s + ":" + (row.Value(id).IsUnassigned() ? QStringLiteral("-") : row.Value(id).ToString()));
    }
    return parts.join(u',');
}

void EditCode(ClientDataSet& ds, int id, const Variant& code)
{
    ASSERT_TRUE(ds.Locate("ID", id, 0));
    ds.Edit();
    ds.FieldByName("Code").SetValue(code);
    ds.Post();
}

void DeleteId(ClientDataSet& ds, int id)
{
    ASSERT_TRUE(ds.Locate("ID", id, 0));
    ds.Delete();
}

void InsertId(ClientDataSet& ds, int id)
{
    ds.Append();
    ds.FieldByName("ID").SetAsInteger(id);
    ds.FieldByName("Code").SetAsString("N");
    ds.Post();
}

// An application server over one table kept in a dataset, failing the rows
// whose ID is in failIds.
class FakeServer : public AppServer {
public:
    ClientDataSet table;
    std::map<int, QString> failIds;
    QString lastCommand;
    int getRecordsCalls = 0;
    int applied = 0;
    Params lastParams;

    FakeServer()
    {
        DefineItems(table);
        table.CreateDataSet();
        FillItems(table);
        table.MergeChangeLog();
    }

    DataPacket AS_GetRecords(const QString& provider, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData) override
    {
        ++getRecordsCalls;
        lastCommand = commandText;
        lastParams = Params::Unpack(params);
        if (Param* p = lastParams.FindParam("Out"))
            p->SetValue(QStringLiteral("from server"));
        params = lastParams.Pack();
        ownerData = QStringLiteral("owner:") + provider;
        if (options & grReset)
            m_next = 0;
        DataPacket all = table.Data();
        DataPacket out;
        out.fields = all.fields;
        out.attributes.Set("TABLE_NAME", "T_ITEMS");
        const size_t end = count < 0 ? all.rows.size() : std::min(all.rows.size(), m_next + size_t(count));
        for (size_t i = m_next; i < end; ++i)
            out.rows.push_back(all.rows[i]);
        recsOut = int(end - m_next);
        m_next = end;
        return out;
    }

    DataPacket AS_ApplyUpdates(const QString&, const DataPacket& delta, int maxErrors, int& errorCount,
                               Variant& ownerData) override
    {
        lastDelta = delta;
        QList<UpdateError> errors;
        int recordNo = 0;
        const int id = delta.FieldIndex("ID");
        for (size_t i = 0; i < delta.rows.size(); ++i) {
            const PacketRow& row = delta.rows[i];
            if (row.state == rsModified)
                continue;
            ++recordNo;
            const int key = row.Value(id).ToInt();
            auto it = failIds.find(key);
            if (it == failIds.end()) {
                ++applied;
                continue;
            }
            UpdateError e;
            e.recordNo = recordNo;
            e.updateKind = row.state == rsOriginal ? std::uint8_t(rsModified) : row.state;
            e.message = it->second;
            e.errorCode = 547;
            if (table.Locate("ID", key, 0)) {
                for (int f = 0; f < table.FieldCount(); ++f)
                    e.currentValues.append(table.Fields(f).Value());
            }
            errors.append(e);
        }
        errorCount = int(errors.size());
        ownerData = QStringLiteral("applied");
        (void)maxErrors;
        return EncodeUpdateErrors(delta.fields, errors);
    }

    Variant AS_DataRequest(const QString&, const Variant& data) override { return data; }
    Variant AS_GetProviderNames() override { return VariantArray{"QX_Items"}; }
    Variant AS_GetParams(const QString&, Variant&) override
    {
        Params p;
        p.CreateParam(FieldType::Integer, "DocEntry", ParamDirection::Input);
        return p.Pack();
    }
    DataPacket AS_RowRequest(const QString&, const DataPacket& row, int, Variant&) override { return row; }
    void AS_Execute(const QString&, const QString& commandText, Variant& params, Variant&) override
    {
        lastCommand = commandText;
        Params p = Params::Unpack(params);
        p.ParamByName("Result").SetValue(p.ParamByName("In").AsInteger() * 2);
        params = p.Pack();
    }

    DataPacket lastDelta;

private:
    size_t m_next = 0;
};

std::unique_ptr<ClientDataSet> OpenRemote(FakeServer& server, int packetRecords = -1)
{
    auto ds = std::make_unique<ClientDataSet>(QStringLiteral("cdsRemote"));
    ds->SetProviderName("QX_Items");
    ds->SetRemoteServer(&server);
    ds->SetPacketRecords(packetRecords);
    ds->Open();
    return ds;
}

} // namespace

TEST(ChangeLog, RowStateRules)
{
    struct Case {
        const char* name;
        std::function<void(ClientDataSet&)> steps;
        int changeCount;
        const char* delta;
    } cases[] = {
        {"edit", [](ClientDataSet& d) { EditCode(d, 2, "X"); }, 1, "O:2,M:-"},
        {"edit twice", [](ClientDataSet& d) { EditCode(d, 2, "X"); EditCode(d, 2, "Y"); }, 2, "O:2,M:-"},
        {"insert", [](ClientDataSet& d) { InsertId(d, 9); }, 1, "I:9"},
        {"insert then edit stays inserted", [](ClientDataSet& d) { InsertId(d, 9); EditCode(d, 9, "Y"); }, 2, "I:9"},
        {"insert then delete leaves the log", [](ClientDataSet& d) { InsertId(d, 9); DeleteId(d, 9); }, 0, ""},
        {"delete", [](ClientDataSet& d) { DeleteId(d, 3); }, 1, "D:3"},
        {"edit then delete logs the original",
         [](ClientDataSet& d) {
             ASSERT_TRUE(d.Locate("ID", 3, 0));
             d.Edit();
             d.FieldByName("ID").SetAsInteger(30);
             d.Post();
             DeleteId(d, 30);
         },
         2, "D:3"},
        {"first change comes first",
         [](ClientDataSet& d) { EditCode(d, 4, "X"); InsertId(d, 9); EditCode(d, 1, "Y"); EditCode(d, 4, "Z"); },
         4, "O:4,M:-,I:9,O:1,M:-"},
        {"changing a key", [](ClientDataSet& d) {
             ASSERT_TRUE(d.Locate("ID", 1, 0));
             d.Edit();
             d.FieldByName("ID").SetAsInteger(11);
             d.Post();
         }, 1, "O:1,M:11"},
    };
    for (const Case& c : cases) {
        auto ds = MakeItems();
        c.steps(*ds);
        EXPECT_EQ(ds->ChangeCount(), c.changeCount) << c.name;
        EXPECT_EQ(Shape(ds->Delta()), QString::fromLatin1(c.delta)) << c.name;
    }
}

// OnlyInsertedRows answers what a delta of only rsInserted rows over every
// row would, without building the delta.
TEST(ChangeLog, OnlyInsertedRowsWithoutADelta)
{
    struct Case {
        const char* name;
        bool merged;
        std::function<void(ClientDataSet&)> steps;
        bool only;
    } cases[] = {
        {"new rows, edited", false, [](ClientDataSet& d) { EditCode(d, 2, "X"); }, true},
        {"a new row deleted", false, [](ClientDataSet& d) { DeleteId(d, 3); }, true},
        {"no rows", false, [](ClientDataSet& d) { d.EmptyDataSet(); }, true},
        {"stored rows", true, [](ClientDataSet&) {}, false},
        {"stored rows and a new one", true, [](ClientDataSet& d) { InsertId(d, 9); }, false},
        {"every stored row deleted, a new one", true,
         [](ClientDataSet& d) {
             while (!d.IsEmpty())
                 d.Delete();
             InsertId(d, 9);
         },
         false},
    };
    for (const Case& c : cases) {
        auto ds = MakeItems(c.merged);
        c.steps(*ds);
        EXPECT_EQ(ds->OnlyInsertedRows(), c.only) << c.name;
        bool deltaOnlyInserted = ds->ChangeCount() > 0 || ds->IsEmpty();
        for (const PacketRow& row : ds->Delta().rows)
            deltaOnlyInserted = deltaOnlyInserted && row.state == rsInserted;
        EXPECT_EQ(deltaOnlyInserted && int(ds->Delta().rows.size()) == ds->RecordCount(), c.only) << c.name;
    }
}

// Rows that are all new go in the delta in the order they were added, also
// one inserted before the others, with their values (an empty field
// unassigned, so that the database gives its default) and their last edits.
TEST(ChangeLog, DeltaOfNewRowsInTheOrderTheyWereAdded)
{
    auto ds = MakeItems(false);
    ds->First();
    ds->Insert();
    ds->FieldByName("ID").SetAsInteger(9);
    ds->Post();
    EditCode(*ds, 2, "X");
    EditCode(*ds, 3, Variant::Null());
    ASSERT_TRUE(ds->OnlyInsertedRows());
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"9", "1", "2", "3", "4"}));
    const DataPacket delta = ds->Delta();
    EXPECT_EQ(Shape(delta), "I:1,I:2,I:3,I:4,I:9");
    const int code = delta.FieldIndex("Code");
    const int name = delta.FieldIndex("Name");
    const int amount = delta.FieldIndex("Amount");
    struct Want {
        Variant code, name;
    } wants[] = {{"A1", "苹果"}, {"X", "pear"}, {Variant(), "Apple"}, {"C4", Variant()}, {Variant(), Variant()}};
    for (size_t i = 0; i < delta.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const PacketRow& row = delta.rows[i];
        ASSERT_EQ(row.Size(), delta.fields.size());
        EXPECT_TRUE(packet::SameValue(row.Value(code), wants[i].code)) << row.Value(code).ToString().toStdString();
        EXPECT_TRUE(packet::SameValue(row.Value(name), wants[i].name)) << row.Value(name).ToString().toStdString();
    }
    EXPECT_TRUE(packet::SameValue(delta.rows[0].Value(amount), Variant(Currency::FromInteger(10))));
    EXPECT_TRUE(delta.rows[4].Value(amount).IsUnassigned());
}

TEST(ChangeLog, DeltaCarriesUnassignedForUnchangedFieldsAndNullForCleared)
{
    auto ds = MakeItems();
    ds->PacketAttributes().Set("TABLE_NAME", "T_ITEMS");
    ds->FieldByName("Code").SetOrigin("T_ITEMS.Code");
    ds->FieldByName("ID").SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    ASSERT_TRUE(ds->Locate("ID", 2, 0));
    ds->Edit();
    ds->FieldByName("Name").Clear();
    ds->FieldByName("Qty").SetAsFloat(2.0);   // same value: not a change
    ds->FieldByName("Code").SetAsString("Z");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Code").OldValue().ToString(), "B2");
    EXPECT_EQ(ds->FieldByName("Code").NewValue().ToString(), "Z");
    EXPECT_EQ(ds->GetUpdateStatus(), usModified);
    const DataPacket d = ds->Delta();
    EXPECT_EQ(d.attributes.Value("TABLE_NAME").ToString(), "T_ITEMS");
    EXPECT_EQ(d.attributes.Value("DATASET_DELTA").ToInt(), 1);
    EXPECT_EQ(d.fields[d.FieldIndex("Code")].origin, "T_ITEMS.Code");
    EXPECT_EQ(d.fields[d.FieldIndex("ID")].provFlags, pfInUpdate | pfInWhere | pfInKey);
    ASSERT_EQ(d.rows.size(), 2u);
    const PacketRow& orig = d.rows[0];
    const PacketRow& mod = d.rows[1];
    EXPECT_EQ(orig.Value(d.FieldIndex("Name")).ToString(), "pear");
    EXPECT_TRUE(mod.Value(d.FieldIndex("ID")).IsUnassigned());
    EXPECT_TRUE(mod.Value(d.FieldIndex("Qty")).IsUnassigned());
    EXPECT_TRUE(mod.Value(d.FieldIndex("Name")).IsNull());
    EXPECT_EQ(mod.Value(d.FieldIndex("Code")).ToString(), "Z");
    // An inserted row has no old values.
    InsertId(*ds, 9);
    EXPECT_TRUE(ds->FieldByName("Code").OldValue().IsNull());
    EXPECT_EQ(ds->GetUpdateStatus(), usInserted);
}

// A changed row's delta gives each text it changed, whatever else changed:
// a row whose texts all stay (an amount edited) gives none of them, a text
// made empty from none (the same bytes, another null bit) is a change.
TEST(ChangeLog, DeltaOfAChangedRowGivesTheTextsItChanged)
{
    struct Case {
        const char* what;
        int id;
        std::vector<std::pair<const char*, Variant>> edits;
        QString given;   // the fields the changed row gives, of Code, Name, Qty
    };
    const std::vector<Case> cases = {
        {"an amount only", 1, {{"Qty", 9.0}}, "Qty"},
        {"the first text, same length", 1, {{"Code", "Z9"}}, "Code"},
        {"the second text, same length", 1, {{"Name", "香蕉"}}, "Name"},
        {"a text to none", 1, {{"Code", Variant::Null()}, {"Qty", 9.0}}, "Code,Qty"},
        {"none to an empty text", 4, {{"Name", ""}}, "Name"},
        {"a text to itself", 1, {{"Code", "A1"}, {"Qty", 9.0}}, "Qty"},
        {"the same letters swapped", 1, {{"Code", "1A"}}, "Code"},
        {"lengths moved between texts", 1, {{"Code", "A1x"}, {"Name", "苹"}}, "Code,Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ds = MakeItems();
        ASSERT_TRUE(ds->Locate("ID", c.id, 0));
        ds->Edit();
        for (const auto& [field, value] : c.edits)
            ds->FieldByName(field).SetValue(value);
        ds->Post();
        const DataPacket d = ds->Delta();
        ASSERT_EQ(d.rows.size(), 2u);
        QStringList given;
        for (const char* field : {"Code", "Name", "Qty"}) {
            const Variant& value = d.rows[1].Value(d.FieldIndex(field));
            if (!value.IsUnassigned()) {
                given << field;
            } else {
                EXPECT_EQ(d.rows[0].Value(d.FieldIndex(field)), ds->FieldByName(field).Value()) << field;
            }
        }
        EXPECT_EQ(given.join(u','), c.given);
        for (const auto& [field, value] : c.edits) {
            if (given.contains(QLatin1String(field))) {
                EXPECT_EQ(d.rows[1].Value(d.FieldIndex(field)).Type(), ds->FieldByName(field).Value().Type()) << field;
            }
        }
    }
}

// The texts of a delta's rows, original, changed and inserted, are those of
// their rows also where a column repeats the row before's text, changes it
// to one of the same length, to an empty text or to none.
TEST(ChangeLog, DeltaTextsFollowEachRowWhereTheyRepeat)
{
    ClientDataSet ds;
    FieldDefs& defs = ds.GetFieldDefs();
    defs.Add(QStringLiteral("ID"), FieldType::Integer, 0, true);
    defs.Add(QStringLiteral("Name"), FieldType::WideString, 20);
    defs.Add(QStringLiteral("Qty"), FieldType::Integer);
    ds.CreateDataSet();
    const QList<Variant> names = {Variant(QStringLiteral("同名")), Variant(QStringLiteral("同名")), Variant(QString("")),
                                  Variant::Null(), Variant(QStringLiteral("同姓")), Variant(QStringLiteral("同名"))};
    for (int i = 0; i < names.size(); ++i)
        ds.AppendRecord({i + 1, names[i], 0});
    ds.MergeChangeLog();
    // Every row changed (its original texts travel), every other one its name too.
    for (int i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(ds.Locate("ID", i + 1, 0));
        ds.Edit();
        ds.FieldByName("Qty").SetAsInteger(1);
        if (i % 2)
            ds.FieldByName("Name").SetValue(names[names.size() - 1 - i]);
        ds.Post();
    }
    for (int i = 0; i < names.size(); ++i)
        ds.AppendRecord({10 + i, names[i], 0});
    const DataPacket d = ds.Delta();
    const int name = d.FieldIndex("Name");
    const auto same = [](const Variant& got, const Variant& want) {
        return got.Type() == want.Type() && (want.IsNull() || got.ToString() == want.ToString());
    };
    ASSERT_EQ(d.rows.size(), size_t(3 * names.size()));
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        const PacketRow& orig = d.rows[size_t(2 * i)];
        const PacketRow& changed = d.rows[size_t(2 * i + 1)];
        EXPECT_TRUE(same(orig.Value(name), names[i])) << orig.Value(name).ToString().toStdString();
        const Variant& newName = names[names.size() - 1 - i];
        const bool renamed = i % 2 && !same(newName, names[i]);
        if (renamed)
            EXPECT_TRUE(same(changed.Value(name), newName)) << changed.Value(name).ToString().toStdString();
        else
            EXPECT_TRUE(changed.Value(name).IsUnassigned());
        const PacketRow& inserted = d.rows[size_t(2 * names.size() + i)];
        if (names[i].IsNull())
            EXPECT_TRUE(inserted.Value(name).IsUnassigned());
        else
            EXPECT_TRUE(same(inserted.Value(name), names[i])) << inserted.Value(name).ToString().toStdString();
    }
    // A deletion delta of the read rows carries the texts they were read with.
    QList<int> read;
    for (int i = 0; i < names.size(); ++i)
        read << i;
    const DataPacket deletion = ds.DeletionDelta(read);
    ASSERT_EQ(deletion.rows.size(), size_t(names.size()));
    for (int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(same(deletion.rows[size_t(i)].Value(name), names[i])) << i;
}

// A deletion delta of rows of the view: each row once, deleted, with the
// values it was read with (a row changed since: its original values); the
// dataset itself keeps its rows and its change log; rows the read did not
// give, rows given twice and rows outside the view are refused.
TEST(ChangeLog, DeletionDeltaOfViewRows)
{
    auto ds = MakeItems();
    ds->PacketAttributes().Set("TABLE_NAME", "T_ITEMS");
    EditCode(*ds, 2, "Z");
    ds->SetFilter("ID > 1");
    ds->SetFiltered(true);   // the view: 2, 3, 4
    const DataPacket d = ds->DeletionDelta({2, 0});
    EXPECT_EQ(Shape(d), "D:4,D:2");
    EXPECT_EQ(d.attributes.Value("DATASET_DELTA").ToInt(), 1);
    EXPECT_EQ(d.attributes.Value("TABLE_NAME").ToString(), "T_ITEMS");
    EXPECT_EQ(d.rows[1].Value(d.FieldIndex("Code")).ToString(), "B2");
    EXPECT_TRUE(d.rows[0].Value(d.FieldIndex("Name")).IsNull());
    EXPECT_EQ(d.rows[0].Value(d.FieldIndex("Amount")), Variant(Currency::FromInteger(40)));
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(ds->ChangeCount(), 1);
    // The packet is a well-formed delta: it encodes and reads back the same.
    EXPECT_EQ(DecodePacket(EncodeBinaryPacket(d)).rows, d.rows);

    InsertId(*ds, 9);   // view: 2, 3, 4, 9
    EXPECT_THROW(ds->DeletionDelta({3}), DataError);
    EXPECT_THROW(ds->DeletionDelta({1, 1}), DataError);
    // The first fault in the order of the rows is the one reported.
    const auto fault = [&](const QList<int>& rows) {
        try {
            ds->DeletionDelta(rows);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what()).section(QStringLiteral("cdsItems: "), -1).toStdString();
        }
        return std::string();
    };
    EXPECT_EQ(fault({0, 0, 4}), "Row 1 is already deleted");
    EXPECT_EQ(fault({0, 4, 0}), "Row 4 out of range");
    EXPECT_EQ(fault({0, 1, 0, 3}), "Row 1 is already deleted");
    EXPECT_EQ(fault({0, 1, 3, 1}), "Row 4 was added after the read: it cannot be deleted on the server");
    EXPECT_THROW(ds->DeletionDelta({4}), RangeError);
    EXPECT_THROW(ds->DeletionDelta({-1}), RangeError);
    EXPECT_TRUE(ds->DeletionDelta({}).rows.empty());
}

// While its fields are as the packet made them, a dataset's deltas carry
// the packet's own field list (so its check and binary form are found, not
// done again per delta); a field changed since goes as it is now.
TEST(ChangeLog, DeltaFieldsFollowTheFields)
{
    auto ds = MakeItems();
    ds->Close();
    ds->SetData(MakeItems()->Data());
    EditCode(*ds, 1, "X");
    const DataPacket first = ds->Delta();
    EXPECT_EQ(first.fields.constData(), ds->Delta().fields.constData());
    EXPECT_EQ(first.fields, ds->Data().fields);
    ds->FieldByName("ID").SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    const DataPacket changed = ds->Delta();
    EXPECT_NE(changed.fields.constData(), first.fields.constData());
    EXPECT_EQ(changed.fields[changed.FieldIndex("ID")].provFlags, pfInUpdate | pfInWhere | pfInKey);
    EXPECT_EQ(changed.fields[changed.FieldIndex("Code")], first.fields[first.FieldIndex("Code")]);
}

TEST(ChangeLog, MergeCancelRevertAndUndo)
{
    auto ds = MakeItems();
    EditCode(*ds, 1, "X");
    InsertId(*ds, 9);
    DeleteId(*ds, 3);
    EXPECT_EQ(ds->ChangeCount(), 3);

    // Undo goes back one change at a time, newest first.
    EXPECT_TRUE(ds->UndoLastChange(true));
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3) << "follows the restored row";
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1", "2", "3", "4", "9"}));
    EXPECT_TRUE(ds->UndoLastChange(false));
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(ds->UndoLastChange(false));
    ASSERT_TRUE(ds->Locate("ID", 1, 0));
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "A1");
    EXPECT_FALSE(ds->UndoLastChange(false));

    // Revert undoes every change of the current row.
    EditCode(*ds, 2, "X");
    EditCode(*ds, 2, "Y");
    EditCode(*ds, 4, "Z");
    ASSERT_TRUE(ds->Locate("ID", 2, 0));
    EXPECT_TRUE(ds->RevertRecord());
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "B2");
    EXPECT_EQ(ds->GetUpdateStatus(), usUnmodified);
    EXPECT_FALSE(ds->RevertRecord());
    EXPECT_EQ(ds->ChangeCount(), 1);

    // CancelUpdates restores the base; MergeChangeLog makes the current rows the base.
    InsertId(*ds, 9);
    DeleteId(*ds, 1);
    ds->CancelUpdates();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Column(*ds, "Code"), QStringList({"A1", "B2", "a3", "C4"}));
    EditCode(*ds, 4, "Z");
    InsertId(*ds, 9);
    DeleteId(*ds, 1);
    ds->MergeChangeLog();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Shape(ds->Delta()), "");
    EXPECT_EQ(Column(*ds, "Code"), QStringList({"B2", "a3", "Z", "N"}));
    EditCode(*ds, 4, "W");
    ds->CancelUpdates();
    ASSERT_TRUE(ds->Locate("ID", 4, 0));
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "Z") << "the merged value is the new base";
}

TEST(ChangeLog, StatusFilterAndLogChanges)
{
    auto ds = MakeItems();
    EditCode(*ds, 1, "X");
    InsertId(*ds, 9);
    DeleteId(*ds, 3);
    const struct {
        unsigned filter;
        QStringList ids;
    } cases[] = {
        {0, {"1", "2", "4", "9"}},
        {usfDeleted, {"3"}},
        {usfModified | usfInserted, {"1", "9"}},
        {usfUnmodified, {"2", "4"}},
    };
    for (const auto& c : cases) {
        ds->SetStatusFilter(c.filter);
        EXPECT_EQ(Column(*ds, "ID"), c.ids) << c.filter;
    }
    ds->SetStatusFilter(usfDeleted);
    EXPECT_EQ(ds->GetUpdateStatus(), usDeleted);
    EXPECT_THROW(ds->Edit(), DataError);
    EXPECT_TRUE(ds->RevertRecord()) << "a deleted row can be brought back";
    EXPECT_EQ(ds->RecordCount(), 0);
    ds->SetStatusFilter(0);
    EXPECT_EQ(ds->RecordCount(), 5);

    ds->MergeChangeLog();
    ds->SetLogChanges(false);
    EditCode(*ds, 2, "Q");
    InsertId(*ds, 10);
    DeleteId(*ds, 4);
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1", "2", "3", "9", "10"}));
}

TEST(ChangeLog, SnapshotRestoresPendingChanges)
{
    auto ds = MakeItems();
    ds->PacketAttributes().Set("TABLE_NAME", "T_ITEMS");
    EditCode(*ds, 4, "X");
    InsertId(*ds, 9);
    EditCode(*ds, 1, Variant::Null());
    DeleteId(*ds, 2);
    const DataPacket before = ds->Delta();
    const DataPacket snapshot = ds->Data();

    ClientDataSet restored;
    restored.SetData(snapshot);
    EXPECT_TRUE(restored.Active());
    EXPECT_EQ(restored.ChangeCount(), 4);
    EXPECT_TRUE(restored.Delta() == before);
    EXPECT_EQ(Column(restored, "ID"), QStringList({"1", "3", "4", "9"}));
    EXPECT_EQ(restored.PacketAttributes().Value("TABLE_NAME").ToString(), "T_ITEMS");
    EXPECT_FALSE(restored.PacketAttributes().Contains("CHANGE_LOG"));
    ASSERT_TRUE(restored.Locate("ID", 1, 0));
    EXPECT_TRUE(restored.FieldByName("Code").IsNull());
    EXPECT_EQ(restored.FieldByName("Code").OldValue().ToString(), "A1");
    restored.CancelUpdates();
    EXPECT_EQ(Column(restored, "Code"), QStringList({"A1", "B2", "a3", "C4"}));

    // Through both encodings and files.
    QTemporaryDir dir;
    for (auto format : {ClientDataSet::Format::Binary, ClientDataSet::Format::Xml}) {
        const QString file = dir.filePath(format == ClientDataSet::Format::Xml ? "items.xml" : "items.bin");
        ds->SaveToFile(file, format);
        ClientDataSet loaded;
        loaded.LoadFromFile(file);
        EXPECT_TRUE(loaded.Delta() == before);
        EXPECT_TRUE(loaded.Data() == snapshot);
    }
    ClientDataSet viaXml;
    viaXml.SetXMLData(ds->XMLData());
    EXPECT_EQ(viaXml.ChangeCount(), 4);
    EXPECT_TRUE(viaXml.XMLData().startsWith("<?xml"));
}

// TakeSnapshot/RestoreSnapshot give what SetData(Data()) gives, with the
// whole change log kept (undo goes back step by step).
TEST(ChangeLog, TakenSnapshotRestoresRowsAndLog)
{
    auto ds = MakeItems();
    ds->PacketAttributes().Set("TABLE_NAME", "T_ITEMS");
    EditCode(*ds, 4, "X");
    EditCode(*ds, 4, "Y");
    InsertId(*ds, 9);
    DeleteId(*ds, 2);
    const DataPacket data = ds->Data();
    const DataPacket delta = ds->Delta();
    const int changes = ds->ChangeCount();
    const DataSetSnapshot snapshot = ds->TakeSnapshot();

    // Whatever happens next, even a merged log and other rows.
    ds->MergeChangeLog();
    EditCode(*ds, 1, "Z");
    ds->First();
    while (!ds->IsEmpty())
        ds->Delete();
    for (int round = 0; round < 2; ++round) {
        ds->RestoreSnapshot(snapshot);
        EXPECT_TRUE(ds->Data() == data);
        EXPECT_TRUE(ds->Delta() == delta);
        EXPECT_EQ(ds->ChangeCount(), changes);
        EXPECT_EQ(ds->RecNo(), 1);
        EXPECT_EQ(ds->PacketAttributes().Value("TABLE_NAME").ToString(), "T_ITEMS");
    }
    ASSERT_TRUE(ds->UndoLastChange(false));   // the delete of 2
    ASSERT_TRUE(ds->UndoLastChange(false));   // the insert of 9
    ASSERT_TRUE(ds->UndoLastChange(false));   // Y back to X
    ASSERT_TRUE(ds->Locate("ID", 4, 0));
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "X");
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1", "2", "3", "4"}));

    ClientDataSet closed;
    const DataSetSnapshot none = closed.TakeSnapshot();
    EXPECT_TRUE(none.IsEmpty());
    ds->RestoreSnapshot(none);
    EXPECT_EQ(ds->RecordCount(), 4);
}

// One value into every row at once logs, checks and orders the rows as an
// Edit, an assignment and a Post of each row would, without their events.
TEST(ChangeLog, FieldSetInAllRowsAsPerRowPostsWould)
{
    struct Case {
        const char* name;
        const char* field;
        Variant value;
    };
    const Case cases[] = {
        {"fixed width", "Qty", 7.25},
        {"fixed width to null", "Day", Variant::Null()},
        {"text", "Code", "K"},
        {"text to null", "Name", Variant::Null()},
        {"converted", "Flag", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto perRow = MakeItems();
        auto bulk = MakeItems();
        for (ClientDataSet* ds : {perRow.get(), bulk.get()}) {
            EditCode(*ds, 3, "Q");
            InsertId(*ds, 9);
            DeleteId(*ds, 2);
            // A unique order: posting row by row while rows move under the
            // cursor (ties, the field's own order) would skip rows.
            ds->SetIndexFieldNames("ID");
        }
        for (perRow->First(); !perRow->Eof(); perRow->Next()) {
            perRow->Edit();
            perRow->FieldByName(c.field).SetValue(c.value);
            perRow->Post();
        }
        ASSERT_TRUE(bulk->Locate("ID", 4, 0));
        int events = 0;
        bulk->BeforePost = bulk->AfterScroll = bulk->BeforeEdit = [&events](ClientDataSet&) { ++events; };
        bulk->FieldByName(c.field).OnChange = [&events](Field&) { ++events; };
        bulk->SetFieldInAllRows(bulk->FieldByName(c.field), c.value);
        EXPECT_EQ(events, 0);
        EXPECT_EQ(bulk->FieldByName("ID").AsInteger(), 4);
        EXPECT_TRUE(bulk->Delta() == perRow->Delta());
        EXPECT_EQ(bulk->ChangeCount(), perRow->ChangeCount());
        EXPECT_EQ(Column(*bulk, "ID"), Column(*perRow, "ID"));
        EXPECT_EQ(Column(*bulk, c.field), Column(*perRow, c.field));
        // Ordered by the field itself, the view follows the new values.
        bulk->SetIndexFieldNames(c.field);
        bulk->SetFieldInAllRows(bulk->FieldByName("Qty"), 1);
        EXPECT_EQ(bulk->RecordCount(), 4);
        bulk->CancelUpdates();
        bulk->SetIndexFieldNames("ID");
        EXPECT_EQ(Column(*bulk, "Code"), QStringList({"A1", "B2", "a3", "C4"}));
    }
}

// Several fields row by row in one pass log and read as per-row posts of
// the same values would; rows the fill declines stay unchanged; a row that
// breaks a check stops the pass before any row is written.
TEST(ChangeLog, FieldsSetRowByRowAsPerRowPostsWould)
{
    auto perRow = MakeItems();
    auto bulk = MakeItems();
    for (ClientDataSet* ds : {perRow.get(), bulk.get()}) {
        EditCode(*ds, 3, "Q");
        ds->SetIndexFieldNames("ID");
    }
    // Odd rows: Qty := row, Name := null; even rows: left alone.
    const auto change = [](int row, QList<Variant>& values) {
        if (row % 2 == 1)
            return false;
        values.replace(0, Variant(row));
        values.replace(1, Variant::Null());
        return true;
    };
    int row = 0;
    for (perRow->First(); !perRow->Eof(); perRow->Next(), ++row) {
        QList<Variant> values;
        values.append(perRow->FieldByName("Qty").Value());
        values.append(perRow->FieldByName("Name").Value());
        if (!change(row, values))
            continue;
        perRow->Edit();
        perRow->FieldByName("Qty").SetValue(values[0]);
        perRow->FieldByName("Name").SetValue(values[1]);
        perRow->Post();
    }
    int events = 0;
    bulk->BeforePost = bulk->AfterScroll = bulk->BeforeEdit = [&events](ClientDataSet&) { ++events; };
    bulk->SetFieldsInRows({&bulk->FieldByName("Qty"), &bulk->FieldByName("Name")}, change);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(bulk->Delta() == perRow->Delta());
    EXPECT_EQ(bulk->ChangeCount(), perRow->ChangeCount());
    for (const char* field : {"ID", "Qty", "Name", "Code"})
        EXPECT_EQ(Column(*bulk, field), Column(*perRow, field)) << field;

    const DataPacket before = bulk->Data();
    const auto nullIdOnThirdRow = [](int r, QList<Variant>& values) {
        values[0] = r == 2 ? Variant::Null() : Variant(100 + r);
        return true;
    };
    EXPECT_THROW(bulk->SetFieldsInRows({&bulk->FieldByName("ID")}, nullIdOnThirdRow), DataError);   // required
    EXPECT_TRUE(bulk->Data() == before);
}

// A fill that gives only its values: it sees every value unassigned (also
// after a row it declined having set one), a value it leaves so keeps the
// row's column, and the rows log and read as per-row posts of only the
// values given would; Given converts them, GivenConverted stores values
// already converted as they are.
TEST(ChangeLog, FieldsGivenRowByRowWriteOnlyTheValuesGiven)
{
    using RowFill = ClientDataSet::RowFill;
    for (const RowFill mode : {RowFill::Given, RowFill::GivenConverted}) {
        SCOPED_TRACE(mode == RowFill::Given ? "given" : "given converted");
        auto perRow = MakeItems();
        auto bulk = MakeItems();
        for (ClientDataSet* ds : {perRow.get(), bulk.get()}) {
            EditCode(*ds, 3, "Q");
            ds->SetIndexFieldNames("ID");
        }
        const Field& qtyField = bulk->FieldByName("Qty");
        // Qty as a text to convert, or as its field stores it.
        const auto qty = [&](int value) {
            const Variant text(QString::number(value));
            return mode == RowFill::Given ? text : qtyField.Convert(text);
        };
        bool allUnassigned = true;
        // Row 0: Qty; row 1 declined (after setting Name); row 2: Name; row 3: both, Name null.
        const auto give = [&](int row, QList<Variant>& values) {
            for (const Variant& value : values)
                allUnassigned = allUnassigned && value.IsUnassigned();
            switch (row) {
            case 0: values[0] = qty(10); return true;
            case 1: values[1] = Variant(QStringLiteral("declined")); return false;
            case 2: values[1] = Variant(QStringLiteral("n2")); return true;
            default: values[0] = qty(10 + row); values[1] = Variant::Null(); return true;
            }
        };
        int row = 0;
        for (perRow->First(); !perRow->Eof(); perRow->Next(), ++row) {
            QList<Variant> values(2);
            if (!give(row, values))
                continue;
            perRow->Edit();
            if (!values[0].IsUnassigned())
                perRow->FieldByName("Qty").SetValue(values[0]);
            if (!values[1].IsUnassigned())
                perRow->FieldByName("Name").SetValue(values[1]);
            perRow->Post();
        }
        allUnassigned = true;
        bulk->SetFieldsInRows({&bulk->FieldByName("Qty"), &bulk->FieldByName("Name")}, give, mode);
        EXPECT_TRUE(allUnassigned);
        EXPECT_TRUE(bulk->Delta() == perRow->Delta());
        EXPECT_EQ(bulk->ChangeCount(), perRow->ChangeCount());
        for (const char* field : {"ID", "Qty", "Name", "Code"})
            EXPECT_EQ(Column(*bulk, field), Column(*perRow, field)) << field;
    }
    // A value given that its field refuses fails before any row is written.
    auto ds = MakeItems();
    const DataPacket before = ds->Data();
    const auto badQtyOnSecondRow = [](int r, QList<Variant>& values) {
        values[0] = r == 1 ? Variant(QStringLiteral("not a number")) : Variant(r);
        return true;
    };
    EXPECT_THROW(ds->SetFieldsInRows({&ds->FieldByName("Qty")}, badQtyOnSecondRow, ClientDataSet::RowFill::Given),
                 Error);
    EXPECT_TRUE(ds->Data() == before);
}

TEST(ChangeLog, FieldSetInAllRowsRefusesWithoutChangingARow)
{
    auto ds = MakeItems();
    ClientDataSet clone;
    clone.CloneCursor(*ds, true);
    const DataPacket before = ds->Data();
    EXPECT_THROW(ds->SetFieldInAllRows(ds->FieldByName("ID"), Variant::Null()), DataError);   // required
    EXPECT_THROW(ds->SetFieldInAllRows(ds->FieldByName("ID"), "not a number"), Error);
    ds->FieldByName("Code").SetReadOnly(true);
    EXPECT_THROW(ds->SetFieldInAllRows(ds->FieldByName("Code"), "X"), DataError);
    ds->FieldByName("Code").SetReadOnly(false);
    EXPECT_THROW(ds->SetFieldInAllRows(clone.FieldByName("Code"), "X"), DataError);   // another dataset's field
    ds->SetReadOnly(true);
    EXPECT_THROW(ds->SetFieldInAllRows(ds->FieldByName("Code"), "X"), DataError);
    EXPECT_TRUE(ds->Data() == before);

    // A pending edit is posted first; clones see the new values.
    ds->SetReadOnly(false);
    ASSERT_TRUE(ds->Locate("ID", 2, 0));
    ds->Edit();
    ds->FieldByName("Name").SetAsString("edited");
    ds->SetFieldInAllRows(ds->FieldByName("Code"), "X");
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "edited");
    EXPECT_EQ(Column(clone, "Code"), QStringList({"X", "X", "X", "X"}));
}

// Rows copied whole from a dataset of the same columns log and read as
// Append, assignments of every field and Post would; a failing check or a
// dataset of other columns adds no row.
TEST(ChangeLog, RowsAppendedFromAnotherDataSetAsPerRowPostsWould)
{
    auto source = MakeItems();
    source->SetIndexFieldNames("Qty");
    EditCode(*source, 2, "S");   // a pending change of the source is copied as it stands
    const DataPacket sourceData = source->Data();
    auto perRow = MakeItems();
    auto bulk = MakeItems();
    const QList<int> rows = {3, 1, 0};
    for (int row : rows) {
        perRow->Append();
        for (int f = 0; f < perRow->FieldCount(); ++f)
            perRow->Fields(f).SetValue(source->ValueAt(row, f));
        perRow->Post();
    }
    ClientDataSet clone;
    clone.CloneCursor(*bulk, true);
    int events = 0;
    bulk->BeforePost = bulk->AfterScroll = bulk->OnNewRecord = [&events](ClientDataSet&) { ++events; };
    bulk->AppendRowsFrom(*source, rows);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(bulk->Delta() == perRow->Delta());
    EXPECT_EQ(bulk->ChangeCount(), perRow->ChangeCount());
    for (const char* field : {"ID", "Code", "Name", "Qty", "Amount", "Day", "Flag"})
        EXPECT_EQ(Column(*bulk, field), Column(*perRow, field)) << field;
    EXPECT_EQ(bulk->RecNo(), 7);   // on the last row added
    EXPECT_EQ(bulk->FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(clone.RecordCount(), 7);
    // Cancelled, the copies leave without touching the source's rows.
    bulk->CancelUpdates();
    EXPECT_EQ(Column(*bulk, "ID"), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(source->Data() == sourceData);

    // Refusals change nothing.
    const DataPacket before = bulk->Data();
    ClientDataSet nullId;   // the same columns, ID not required there
    DefineItems(nullId);
    nullId.GetFieldDefs()[0].Required = false;
    nullId.CreateDataSet();
    nullId.AppendRecord({10, "N1"});
    nullId.AppendRecord({Variant::Null(), "N2"});
    EXPECT_THROW(bulk->AppendRowsFrom(nullId, {0, 1}), DataError);   // ID is required here
    EXPECT_THROW(bulk->AppendRowsFrom(*source, {0, 4}), Error);       // no such row
    ClientDataSet other;
    DefineItems(other);
    other.GetFieldDefs().Add(QStringLiteral("Extra"), FieldType::Integer);
    other.CreateDataSet();
    other.AppendRecord({9, "Z9"});
    EXPECT_FALSE(bulk->SameColumns(other));
    EXPECT_TRUE(bulk->SameColumns(*source));
    EXPECT_THROW(bulk->AppendRowsFrom(other, {0}), DataError);
    bulk->SetReadOnly(true);
    EXPECT_THROW(bulk->AppendRowsFrom(*source, {0}), DataError);
    EXPECT_TRUE(bulk->Data() == before);
}

// Rows of the view kept in a new order, in place: the order given, the
// current values of changed rows, no change log, the others gone (a deleted
// row too), the same fields and bookmarks; clones follow; a bad or repeated
// row changes nothing.
TEST(ChangeLog, RowsKeptInOrderInPlace)
{
    auto ds = MakeItems();
    ClientDataSet clone;
    clone.CloneCursor(*ds, true);
    EditCode(*ds, 2, "S");
    InsertId(*ds, 9);
    DeleteId(*ds, 4);   // view: 1, 2, 3, 9
    ASSERT_TRUE(ds->Locate("ID", 3, 0));
    const Bookmark three = ds->GetBookmark();
    const Field* code = &ds->FieldByName("Code");
    const DataPacket before = ds->Data();
    EXPECT_THROW(ds->KeepRowsInOrder({3, 0, 3}), DataError);
    EXPECT_THROW(ds->KeepRowsInOrder({1, 4}), RangeError);
    EXPECT_TRUE(ds->Data() == before);

    ds->KeepRowsInOrder({3, 1, 2});
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"9", "2", "3"}));
    EXPECT_EQ(Column(*ds, "Code"), QStringList({"N", "S", "a3"}));
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_TRUE(ds->Delta().rows.empty());
    EXPECT_EQ(&ds->FieldByName("Code"), code);
    ds->GotoBookmark(three);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    EXPECT_EQ(Column(clone, "ID"), QStringList({"9", "2", "3"}));
    // An index orders the kept rows again.
    ds->SetIndexFieldNames("ID");
    ds->KeepRowsInOrder({2, 0});
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"2", "9"}));
}

TEST(ChangeLog, BadDataLeavesTheDataSetAsItWas)
{
    auto ds = MakeItems();
    EditCode(*ds, 2, "X");
    const DataPacket kept = ds->Data();
    DataPacket modifiedWithoutOriginal = kept;
    modifiedWithoutOriginal.rows.erase(modifiedWithoutOriginal.rows.begin() + 1);   // the rsOriginal row
    DataPacket wrongWidth = kept;
    wrongWidth.rows[0].Resize(wrongWidth.rows[0].Size() - 1);
    DataPacket badValue = kept;
    badValue.rows[0].Set(0, "not a number");
    DataPacket badLog = kept;
    badLog.attributes.Set("CHANGE_LOG", "0");   // row 0 is not changed
    for (const DataPacket* p : {&modifiedWithoutOriginal, &wrongWidth, &badValue, &badLog})
        EXPECT_THROW(ds->SetData(*p), FormatError);
    EXPECT_THROW(ds->SetData(QByteArray("garbage")), FormatError);
    EXPECT_THROW(ds->SetXMLData("<DATAPACKET"), FormatError);
    QTemporaryDir dir;
    EXPECT_THROW(ds->LoadFromFile(dir.filePath("missing.bin")), IoError);
    EXPECT_TRUE(ds->Data() == kept);
    EXPECT_EQ(ds->ChangeCount(), 1);
}

TEST(RemoteDataSet, OpensFetchesAndPassesParams)
{
    FakeServer server;
    ClientDataSet ds;
    ds.SetProviderName("QX_Items");
    ds.SetRemoteServer(&server);
    ds.SetCommandText("WHERE 1=1");
    ds.GetParams().CreateParam(FieldType::String, "Out", ParamDirection::Output);
    Variant seenOwner;
    ds.AfterGetRecords = [&](ClientDataSet&, Variant& owner) { seenOwner = owner; };
    ds.SetPacketRecords(3);
    ds.Open();
    EXPECT_EQ(server.lastCommand, "WHERE 1=1");
    EXPECT_EQ(ds.GetParams().ParamByName("Out").AsString(), "from server");
    EXPECT_EQ(seenOwner.ToString(), "owner:QX_Items");
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.PacketAttributes().Value("TABLE_NAME").ToString(), "T_ITEMS");
    ds.Last();   // fetches the rest
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(server.getRecordsCalls, 2);
    EXPECT_EQ(ds.GetNextPacket(), 0);

    EditCode(ds, 1, "X");
    EXPECT_THROW(ds.Refresh(), DataError);
    ds.CancelUpdates();
    server.table.First();
    server.table.Edit();
    server.table.FieldByName("Code").SetAsString("SRV");
    server.table.Post();
    ds.Refresh();
    ds.First();
    EXPECT_EQ(ds.FieldByName("Code").AsString(), "SRV");

    ds.FetchParams();
    EXPECT_NE(ds.GetParams().FindParam("DocEntry"), nullptr);
    ds.GetParams().Clear();
    ds.GetParams().CreateParam(FieldType::Integer, "In", ParamDirection::Input).SetValue(21);
    ds.GetParams().CreateParam(FieldType::Integer, "Result", ParamDirection::Output);
    ds.SetCommandText("exec");
    ds.Execute();
    EXPECT_EQ(ds.GetParams().ParamByName("Result").AsInteger(), 42);
    EXPECT_EQ(ds.DataRequest("ping").ToString(), "ping");

    ClientDataSet orphan;
    orphan.SetProviderName("QX_Items");
    EXPECT_THROW(orphan.Open(), DataError);
}

// ReopenEmpty: the rows and the change log go, the fields, packet
// attributes and parameters stay, and the provider is not asked; the
// events are those of a Close and an open from a packet. A closed dataset
// opens from its provider.
TEST(RemoteDataSet, ReopenEmptyWithoutAskingTheProvider)
{
    FakeServer server;
    auto ds = OpenRemote(server);
    ds->GetParams().CreateParam(FieldType::String, "Kept", ParamDirection::Input).SetValue(QStringLiteral("k"));
    const Field* code = &ds->FieldByName("Code");
    const std::uint64_t generation = ds->FieldsGeneration();
    EditCode(*ds, 2, "X");
    ds->Edit();
    ds->FieldByName("Code").SetAsString("pending");
    QStringList events;
    const auto note = [&events](const char* name) { return [&events, name](ClientDataSet&) { events << name; }; };
    ds->BeforeClose = note("BeforeClose");
    ds->AfterClose = note("AfterClose");
    ds->BeforeOpen = note("BeforeOpen");
    ds->AfterOpen = note("AfterOpen");
    ds->AfterScroll = note("AfterScroll");
    ds->AfterGetRecords = [&events](ClientDataSet&, Variant&) { events << "AfterGetRecords"; };

    ds->ReopenEmpty();
    EXPECT_EQ(server.getRecordsCalls, 1);
    EXPECT_EQ(events, QStringList({"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen", "AfterScroll"}));
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->RecordCount(), 0);
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(&ds->FieldByName("Code"), code);
    EXPECT_EQ(ds->FieldsGeneration(), generation);
    EXPECT_EQ(ds->PacketAttributes().Value("TABLE_NAME").ToString(), "T_ITEMS");
    EXPECT_EQ(ds->GetParams().ParamByName("Kept").AsString(), "k");
    InsertId(*ds, 7);
    EXPECT_EQ(Shape(ds->Delta()), "I:7");
    EXPECT_EQ(ds->Delta().attributes.Value("TABLE_NAME").ToString(), "T_ITEMS");

    events.clear();
    ds->Close();
    ds->ReopenEmpty();
    EXPECT_EQ(server.getRecordsCalls, 2);
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_EQ(events, QStringList({"BeforeClose", "AfterClose", "BeforeOpen", "AfterGetRecords", "AfterOpen",
                                   "AfterScroll"}));

    // A Close that is refused changes nothing.
    ds->BeforeClose = [](ClientDataSet&) { Abort(); };
    EXPECT_THROW(ds->ReopenEmpty(), AbortError);
    EXPECT_EQ(ds->RecordCount(), 4);
}

TEST(RemoteDataSet, ApplyUpdatesMergesWrittenRows)
{
    FakeServer server;
    auto ds = OpenRemote(server);
    EditCode(*ds, 1, "X");
    InsertId(*ds, 9);
    DeleteId(*ds, 2);
    QStringList order;
    ds->BeforeApplyUpdates = [&](ClientDataSet& d, Variant&) { order.append(QString::number(d.ChangeCount())); };
    ds->AfterApplyUpdates = [&](ClientDataSet&, Variant& owner) { order.append(owner.ToString()); };
    EXPECT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(order, QStringList({"3", "applied"}));
    EXPECT_EQ(Shape(server.lastDelta), "O:1,M:-,I:9,D:2");
    EXPECT_EQ(server.lastDelta.attributes.Value("TABLE_NAME").ToString(), "T_ITEMS");
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1", "3", "4", "9"}));
    // Pending edits are posted first; nothing to send sends nothing.
    ds->First();
    ds->Edit();
    ds->FieldByName("Code").SetAsString("Y");
    EXPECT_EQ(ds->ApplyUpdates(-1), 0);
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->ChangeCount(), 0);
    server.lastDelta = DataPacket();
    EXPECT_EQ(ds->ApplyUpdates(-1), 0);
    EXPECT_TRUE(server.lastDelta.rows.empty());
}

TEST(RemoteDataSet, FailuresWithoutRowsKeepEveryChange)
{
    // A server that counts a failure but names no row: nothing may be taken as written.
    struct Vague : FakeServer {
        DataPacket AS_ApplyUpdates(const QString&, const DataPacket&, int, int& errorCount, Variant&) override
        {
            errorCount = 1;
            return DataPacket();
        }
    } server;
    auto ds = OpenRemote(server);
    EditCode(*ds, 1, "X");
    InsertId(*ds, 9);
    EXPECT_EQ(ds->ApplyUpdates(-1), 1);
    EXPECT_EQ(ds->ChangeCount(), 2);
    EXPECT_EQ(Shape(ds->Delta()), "O:1,M:-,I:9");
}

TEST(RemoteDataSet, ReconcileActions)
{
    struct Case {
        ReconcileAction action;
        int maxErrors;
        int changesLeft;
        const char* codeOfRow2;   // Code of row 2 afterwards
    } cases[] = {
        {raSkip, -1, 1, "X"},          // the failed row stays pending, the others are merged
        {raCancel, -1, 0, "B2"},       // its change is undone
        {raRefresh, -1, 0, "SRV"},     // the server's values are taken
        {raCorrect, -1, 1, "FIXED"},   // the corrected values stay pending
        {raMerge, -1, 1, "X"},         // the change stays, on the server's base
        {raSkip, 0, 3, "X"},           // more errors than allowed: nothing was written
    };
    for (const Case& c : cases) {
        FakeServer server;
        server.table.Locate("ID", 2, 0);
        server.table.Edit();
        server.table.FieldByName("Code").SetAsString("SRV");
        server.table.FieldByName("Name").SetAsString("srv name");
        server.table.Post();
        auto ds = OpenRemote(server);
        ASSERT_TRUE(ds->Locate("ID", 2, 0));
        ds->Edit();
        ds->FieldByName("Code").SetAsString("B2");   // the client's base is stale
        ds->Post();
        ds->MergeChangeLog();
        EditCode(*ds, 1, "Y");
        EditCode(*ds, 2, "X");
        InsertId(*ds, 9);
        server.failIds[2] = QStringLiteral("Record not found or changed by another user");

        int calls = 0;
        ds->OnReconcileError = [&](ClientDataSet& d, const ReconcileError& e, UpdateKind kind, ReconcileAction& action) {
            ++calls;
            EXPECT_EQ(e.message, "Record not found or changed by another user");
            EXPECT_EQ(e.errorCode, 547);
            EXPECT_EQ(kind, ukModify);
            EXPECT_EQ(d.FieldByName("ID").AsInteger(), 2);
            EXPECT_EQ(d.FieldByName("Code").AsString(), "X");
            EXPECT_EQ(d.FieldByName("Code").OldValue().ToString(), "B2");
            EXPECT_EQ(d.FieldByName("Code").CurValue().ToString(), "SRV");
            if (c.action == raCorrect)
                d.FieldByName("Code").SetNewValue("FIXED");
            action = c.action;
        };
        EXPECT_EQ(ds->ApplyUpdates(c.maxErrors), 1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ds->ChangeCount(), c.changesLeft) << int(c.action);
        ASSERT_TRUE(ds->Locate("ID", 2, 0));
        EXPECT_EQ(ds->FieldByName("Code").AsString(), c.codeOfRow2) << int(c.action);
        if (c.action == raMerge) {
            EXPECT_EQ(ds->FieldByName("Code").OldValue().ToString(), "SRV");
            EXPECT_EQ(ds->FieldByName("Name").AsString(), "srv name") << "unchanged fields take the server's value";
        }
        if (c.action == raRefresh) {
            EXPECT_EQ(ds->GetUpdateStatus(), usUnmodified);
        }
        EXPECT_THROW(ds->FieldByName("Code").SetNewValue("late"), DataError);
    }
}

TEST(ChangeLog, NestedDetailsTravelWithTheirRows)
{
    auto lines = std::make_shared<QList<FieldDesc>>();
    FieldDesc lineNo;
    lineNo.name = "LineNum";
    lineNo.type = FieldType::Integer;
    lines->append(lineNo);
    DataPacket packet;
    FieldDesc id;
    id.name = "DocEntry";
    id.type = FieldType::Integer;
    FieldDesc nested;
    nested.name = "Lines";
    nested.type = FieldType::DataSet;
    nested.detailFields = lines;
    packet.fields = {id, nested};
    for (int doc = 1; doc <= 2; ++doc) {
        PacketRow row;
        row.SetValues({doc, Variant()});
        DataPacket detail;
        detail.fields = *lines;
        for (int l = 1; l <= doc; ++l) {
            PacketRow line;
            line.SetValues({l});
            detail.rows.push_back(line);
        }
        row.details.push_back(detail);
        packet.rows.push_back(row);
    }
    ClientDataSet ds;
    ds.SetData(packet);
    EXPECT_TRUE(ds.Data() == packet);
    ds.Last();
    ds.Edit();
    ds.FieldByName("DocEntry").SetAsInteger(20);
    ds.Post();
    const DataPacket delta = ds.Delta();
    ASSERT_EQ(delta.rows.size(), 2u);
    for (const PacketRow& row : delta.rows) {
        ASSERT_EQ(row.details.size(), 1u);
        EXPECT_EQ(row.details[0].fields, *lines);
        EXPECT_TRUE(row.details[0].rows.empty());
    }
    ClientDataSet restored;
    restored.SetData(EncodeBinaryPacket(ds.Data()));
    restored.MergeChangeLog();
    ASSERT_EQ(restored.Data().rows.size(), 2u);
    EXPECT_EQ(restored.Data().rows[1].details[0].rows.size(), 2u) << "the detail rows survive the edit";
}

// A null field travels as its row's kind says: Null in an original and a
// deleted row (the WHERE compares it as null), unassigned in a new row (the
// database's default) and in a change that left it; a DataSet field is
// unassigned in every row, its rows travelling as the row's details.
TEST(ChangeLog, DeltaRowsGiveNullsAndNestedFieldsByTheirKind)
{
    auto lines = std::make_shared<QList<FieldDesc>>();
    FieldDesc lineNo;
    lineNo.name = "LineNum";
    lineNo.type = FieldType::Integer;
    lines->append(lineNo);
    FieldDesc id, memo, amount, nested;
    id.name = "DocEntry";
    id.type = FieldType::Integer;
    memo.name = "Memo";
    memo.type = FieldType::WideString;
    memo.size = 20;
    amount.name = "Amount";
    amount.type = FieldType::BCD;
    amount.size = 2;
    nested.name = "Lines";
    nested.type = FieldType::DataSet;
    nested.detailFields = lines;
    DataPacket packet;
    packet.fields = {id, memo, nested, amount};
    for (int doc = 1; doc <= 2; ++doc) {
        PacketRow row;
        row.SetValues({doc, Variant::Null(), Variant(), Variant::Null()});
        DataPacket detail;
        detail.fields = *lines;
        row.details.push_back(detail);
        packet.rows.push_back(row);
    }
    ClientDataSet ds;
    ds.SetData(packet);
    ds.First();
    ds.Edit();
    ds.FieldByName("DocEntry").SetAsInteger(10);
    ds.Post();
    ds.Last();
    ds.Delete();
    ds.Append();
    ds.FieldByName("DocEntry").SetAsInteger(3);
    ds.Post();
    const DataPacket delta = ds.Delta();
    struct Want {
        std::uint8_t state;
        VariantType docEntry, memo, amount;
    } const wants[] = {
        {rsOriginal, VariantType::Integer, VariantType::Null, VariantType::Null},
        {rsModified, VariantType::Integer, VariantType::Unassigned, VariantType::Unassigned},
        {rsDeleted, VariantType::Integer, VariantType::Null, VariantType::Null},
        {rsInserted, VariantType::Integer, VariantType::Unassigned, VariantType::Unassigned},
    };
    ASSERT_EQ(delta.rows.size(), std::size(wants));
    for (std::size_t i = 0; i < delta.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const PacketRow& row = delta.rows[i];
        EXPECT_EQ(row.state, wants[i].state);
        ASSERT_EQ(row.Size(), 4);
        EXPECT_EQ(row.Value(0).Type(), wants[i].docEntry);
        EXPECT_EQ(row.Value(1).Type(), wants[i].memo);
        EXPECT_EQ(row.Value(2).Type(), VariantType::Unassigned);
        EXPECT_EQ(row.Value(3).Type(), wants[i].amount);
        EXPECT_EQ(row.details.size(), 1u);
    }
}

// A delta's rows byte for byte (the server and the wire read them): the
// originals and the changes of edited rows, a deleted row and a new one,
// of a row of every stored kind (texts not ASCII, an empty text, decimals
// at their scale, a date, binary) with columns past the first 64, against
// the rows written out by hand. A change gives only the columns it made
// different (a text of the same length, a value cleared, one past 64); a
// new row leaves its null fields unassigned; a text a row repeats from the
// row before is that text.
TEST(ChangeLog, DeltaPacketOfEachRowKindByteForByte)
{
    QList<FieldDesc> fields = {Desc("ID", FieldType::Integer),          Desc("Code", FieldType::WideString, 20),
                               Desc("Name", FieldType::String, 40),     Desc("Memo", FieldType::WideMemo),
                               Desc("Amount", FieldType::BCD, 2, 18),   Desc("Rate", FieldType::FMTBcd, 4, 18),
                               Desc("Qty", FieldType::Float),           Desc("Small", FieldType::SmallInt),
                               Desc("Count", FieldType::Word),          Desc("Big", FieldType::LargeInt),
                               Desc("Flag", FieldType::Boolean),        Desc("When", FieldType::DateTime),
                               Desc("Blob", FieldType::VarBytes, 16)};
    for (int c = int(fields.size()); c < 70; ++c)
        fields.append(Desc(QStringLiteral("F%1").arg(c).toLatin1().constData(), FieldType::Integer));
    fields.append(Desc("FarText", FieldType::WideString, 10));
    fields.append(Desc("FarAmount", FieldType::BCD, 2, 18));
    const int n = int(fields.size());
    const int farText = 70, farAmount = 71;
    // A row of n values, those given set, every other one `rest`.
    const auto row = [n](std::initializer_list<std::pair<int, Variant>> given, const Variant& rest) {
        QList<Variant> values(n, rest);
        for (const auto& [c, v] : given)
            values[c] = v;
        return values;
    };
    const Variant null = Variant::Null();
    const DateTime when = DateTime::FromParts(QDate(2026, 3, 5), QTime(10, 30));
    const QList<Variant> a = row({{0, 1}, {1, QStringLiteral("A1")}, {2, QStringLiteral("苹果")},
                                  {3, QStringLiteral("备注 ✓")}, {4, Currency::FromUnits(123400)}, {5, 0.1235},
                                  {6, 2.5}, {7, -7}, {8, 65535}, {9, (long long)(1) << 40}, {10, true}, {11, when},
                                  {12, QByteArray("\x00\xff\x10", 3)}, {20, 20}, {farText, QStringLiteral("远")},
                                  {farAmount, Currency::FromUnits(999900)}},
                                 null);
    const QList<Variant> b = row({{0, 2}, {1, QStringLiteral("A1")}, {farText, QStringLiteral("远")}}, null);
    const QList<Variant> c = row({{0, 3}, {1, QString("")}, {2, QStringLiteral("梨")}, {4, Currency()},
                                  {12, QByteArray()}},
                                 null);
    DataPacket read;
    read.fields = fields;
    for (const QList<Variant>& values : {a, b, c})
        read.rows.emplace_back(rsUnmodified, values);
    ClientDataSet ds;
    ds.SetData(read);

    ASSERT_TRUE(ds.Locate("ID", 1, 0));
    ds.Edit();
    ds.FieldByName("Name").SetAsString(QStringLiteral("香蕉"));
    ds.FieldByName("Amount").Clear();
    ds.FieldByName("F66").SetAsInteger(66);
    ds.FieldByName("FarAmount").SetValue(Currency::FromInteger(100));
    ds.Post();
    ASSERT_TRUE(ds.Locate("ID", 2, 0));
    ds.Delete();
    ASSERT_TRUE(ds.Locate("ID", 3, 0));
    ds.Edit();
    ds.FieldByName("Qty").SetAsFloat(3.0);
    ds.Post();
    ds.Append();
    ds.FieldByName("ID").SetAsInteger(4);
    ds.FieldByName("Code").SetAsString(QStringLiteral("A1"));
    ds.FieldByName("Name").SetAsString(QStringLiteral("苹果"));
    ds.FieldByName("Amount").SetValue(Currency::FromInteger(5));
    ds.FieldByName("When").SetValue(when);
    ds.FieldByName("Blob").SetValue(QByteArray("\x01\x02", 2));
    ds.FieldByName("FarText").SetAsString(QStringLiteral("新"));
    ds.Post();

    DataPacket want;
    want.fields = fields;
    want.attributes.Set("DATASET_DELTA", 1);
    const Variant unset;
    want.rows.emplace_back(rsOriginal, a);
    want.rows.emplace_back(rsModified, row({{2, QStringLiteral("香蕉")}, {4, null}, {66, 66},
                                            {farAmount, Currency::FromInteger(100)}},
                                           unset));
    want.rows.emplace_back(rsDeleted, b);
    want.rows.emplace_back(rsOriginal, c);
    want.rows.emplace_back(rsModified, row({{6, 3.0}}, unset));
    want.rows.emplace_back(rsInserted, row({{0, 4}, {1, QStringLiteral("A1")}, {2, QStringLiteral("苹果")},
                                            {4, Currency::FromInteger(5)}, {11, when},
                                            {12, QByteArray("\x01\x02", 2)}, {farText, QStringLiteral("新")}},
                                           unset));
    const DataPacket delta = ds.Delta();
    ASSERT_EQ(delta.rows.size(), want.rows.size());
    for (size_t i = 0; i < want.rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(delta.rows[i].state, want.rows[i].state);
        for (int f = 0; f < n; ++f)
            EXPECT_TRUE(packet::SameValue(delta.rows[i].Value(f), want.rows[i].Value(f)))
                << fields[f].name.toStdString() << ": " << delta.rows[i].Value(f).ToString().toStdString();
    }
    EXPECT_TRUE(delta == want);
    EXPECT_EQ(EncodeBinaryPacket(delta), EncodeBinaryPacket(want));
    // A deletion delta of the edited row gives it as it was read.
    const DataPacket deletion = ds.DeletionDelta({0});
    ASSERT_EQ(deletion.rows.size(), 1u);
    EXPECT_EQ(deletion.rows[0].state, rsDeleted);
    EXPECT_TRUE(deletion.rows[0] == PacketRow(rsDeleted, a));
}
