// Statements the SQL resolver generates, and applies on SQLite and PostgreSQL.

#include "controls/tests/QXProviderFixture.h"
#include "controls/QXResolver.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/Connection.h"

#include <cmath>
#include <optional>
#include <thread>

namespace {

using platform::DataPacket;
using platform::PacketRow;
using platform::Variant;
using platform::VariantArray;

const QString kHeads = QStringLiteral("SELECT DocEntry, DocNum, Total FROM T0810110");
const QString kLines = QStringLiteral("SELECT DocEntry, LineNum, ItemCode, Qty, Memo FROM T0810120");
const QString kJoin = QStringLiteral("SELECT l.DocEntry, l.LineNum, l.ItemCode, l.Qty, h.DocNum FROM T0810120 l "
                                     "JOIN T0810110 h ON h.DocEntry = l.DocEntry");

// A delta over the provider's result fields.
DataPacket DeltaOf(TQXDataSetProvider& provider)
{
    DataPacket d;
    d.fields = provider.ResultFields();
    d.attributes.Set(QStringLiteral("DATASET_DELTA"), 1);
    return d;
}

void AddModify(DataPacket& d, const VariantArray& old, const QHash<QString, Variant>& changes)
{
    PacketRow o{platform::rsOriginal, old, {}};
    PacketRow m{platform::rsModified, QList<Variant>(old.size()), {}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        m.Set(d.FieldIndex(it.key()), it.value());
    d.rows.push_back(o);
    d.rows.push_back(m);
}

void AddRow(DataPacket& d, std::uint8_t state, const VariantArray& values)
{
    d.rows.push_back(PacketRow{state, values, {}});
}

QStringList ParamTexts(const QList<Variant>& params)
{
    QStringList out;
    for (const Variant& v : params)
        out << (v.IsNull() ? QStringLiteral("null") : v.ToString());
    return out;
}

// ---------------------------------------------------------------- statement shapes

struct Shape {
    const char* name;
    QString sql;                   // provider SQL
    TUpdateMode mode;
    // update tables: table name, mode, field list, key list
    QList<std::tuple<QString, TUpdateMode, QString, QString>> tables;
    std::uint8_t state;            // rsModified, rsInserted or rsDeleted
    VariantArray values;           // old values (new for inserts)
    QHash<QString, Variant> changes;
    QStringList statements;        // expected texts, lines joined by "|"
    QStringList params;            // expected parameters, per statement joined by ","
    const char* failure = nullptr;
};

// The resolver sends every value it writes or compares through
// CheckedColumnValue: it must give the very value, of the same type, or the
// same refusal as TypedColumnValue, for each kind of column and value.
TEST(ResolverValues, CheckedColumnValueGivesWhatTypedColumnValueGives)
{
    using platform::FieldType;
    const auto column = [](FieldType type, int size = 0, int precision = 0, int scale = 0) {
        platform::sql::ColumnInfo c;
        c.name = QStringLiteral("C");
        c.type = type;
        c.size = size;
        c.precision = precision;
        c.scale = scale;
        return c;
    };
    const platform::sql::ColumnInfo columns[] = {
        column(FieldType::String, 4),   column(FieldType::WideString, 0), column(FieldType::FixedChar, 3),
        column(FieldType::Guid, 38),    column(FieldType::Memo),          column(FieldType::Integer),
        column(FieldType::SmallInt),    column(FieldType::LargeInt),      column(FieldType::Boolean),
        column(FieldType::Float),       column(FieldType::Currency, 0, 19, 4), column(FieldType::FMTBcd, 0, 5, 2),
        column(FieldType::DateTime),    column(FieldType::Date),          column(FieldType::Blob),
    };
    const Variant values[] = {
        Variant::Null(), Variant(QStringLiteral("abcd")), Variant(QStringLiteral("abcde")), Variant(QStringLiteral("ab  ")),
        Variant(QStringLiteral("abcd ")), Variant(QStringLiteral("12")), Variant(QStringLiteral("1.5")), Variant(QString()),
        Variant(7), Variant(-40000), Variant(static_cast<long long>(5000000000LL)), Variant(true), Variant(false),
        Variant(999.99), Variant(1000.0), Variant(-1000.5), Variant(std::nan("")), Variant(2.5),
        Variant(platform::Currency::FromDouble(12.3456)), Variant(platform::DateTime::FromOADate(45000.5)),
        Variant(QByteArray("xy")),
    };
    for (const platform::sql::ColumnInfo& c : columns) {
        const ColumnCheck check = ColumnCheckOf(c);
        for (const Variant& v : values) {
            const QString what =
                QStringLiteral("%1 column, value %2 of type %3")
                    .arg(platform::FieldTypeName(c.type),
                         v.Type() == platform::VariantType::Bytes ? QStringLiteral("(bytes)") : v.ToString())
                    .arg(int(v.Type()));
            std::optional<Variant> typed;
            QString typedError;
            try {
                typed = TypedColumnValue(c.name, v, c);
            } catch (const std::exception& e) {
                typedError = QString::fromUtf8(e.what());
            }
            try {
                const Variant checked = CheckedColumnValue(check, c.name, c, v);
                ASSERT_TRUE(typed.has_value()) << what.toStdString() << ": refused only by TypedColumnValue";
                EXPECT_EQ(checked.Type(), typed->Type()) << what.toStdString();
                EXPECT_TRUE(checked == *typed || (checked.Type() == platform::VariantType::Double &&
                                                  std::isnan(checked.ToDouble()) && std::isnan(typed->ToDouble())))
                    << what.toStdString();
            } catch (const std::exception& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), typedError) << what.toStdString();
            }
        }
    }
}

TEST(ResolverShapes, Statements)
{
    const Variant null = Variant::Null();
    const Shape shapes[] = {
        {"update, where all, null old value", kHeads, upWhereAll, {}, platform::rsModified,
         {1, "D1", null}, {{"DocNum", "D2"}},
         // The whole primary key is compared: the other text columns are
         // compared through no index (SQLite).
         {"update T0810110  set| DocNum = ?|where| DocEntry = ? and| +DocNum = ? and| Total is null"},
         {"D2,1,D1"}},
        {"update, where all, table without a primary key", kLines, upWhereAll, {}, platform::rsModified,
         {1, 2, "A", 1.5, null}, {{"Qty", 4.0}},
         {"update T0810120  set| Qty = ?|where| DocEntry = ? and| LineNum = ? and| ItemCode = ? and| Qty = ? and| "
          "Memo is null"},
         {"4,1,2,A,1.5"}},
        // Values given in another type are written and compared as their
        // own columns take them; one that does not fit names its field.
        {"update, where all, values converted to their columns", kHeads, upWhereAll, {}, platform::rsModified,
         {QStringLiteral("1"), "D1", QStringLiteral("5.5")}, {{"DocNum", 7}},
         {"update T0810110  set| DocNum = ?|where| DocEntry = ? and| +DocNum = ? and| Total = ?"}, {"7,1,D1,5.5"}},
        {"update, where all, a new value too long for its column", kHeads, upWhereAll, {}, platform::rsModified,
         {1, "D1", 5.5}, {{"DocNum", QString(21, u'x')}}, {}, {},
         "字段 DocNum 的值长 21 个字符，超过了允许的 20 个字符，不能保存"},
        {"update, where all, an old value not of its column's type", kHeads, upWhereAll, {}, platform::rsModified,
         {QStringLiteral("one"), "D1", 5.5}, {{"DocNum", "D2"}}, {}, {},
         "字段 DocEntry 的值“one”不是有效的整数，不能保存"},
        {"update, where changed", kHeads, upWhereChanged, {}, platform::rsModified,
         {1, "D1", 5.5}, {{"Total", 7.25}},
         {"update T0810110  set| Total = ?|where| DocEntry = ? and| Total = ?"}, {"7.25,1,5.5"}},
        {"update, where key only", kHeads, upWhereKeyOnly, {}, platform::rsModified,
         {1, "D1", 5.5}, {{"DocNum", "D2"}, {"Total", 6}},
         {"update T0810110  set| DocNum = ?,| Total = ?|where| DocEntry = ?"}, {"D2,6,1"}},
        {"insert", kHeads, upWhereAll, {}, platform::rsInserted, {3, "D3", null}, {},
         {"insert into T0810110|  (DocEntry, DocNum, Total)|values|  (?, ?, ?)"}, {"3,D3,null"}},
        {"delete, key only", kHeads, upWhereKeyOnly, {}, platform::rsDeleted, {1, "D1", 5.5}, {},
         {"delete from T0810110 |where| DocEntry = ?"}, {"1"}},
        {"update table with keys and no field list", kLines, upWhereAll,
         {{"T0810120", upWhereKeyOnly, "", "DocEntry;LineNum"}}, platform::rsModified,
         {1, 2, "A", 1.5, null}, {{"Qty", 4.0}},
         {"update T0810120  set| Qty = ?|where| DocEntry = ? and| LineNum = ?"}, {"4,1,2"}},
        {"update table compares its whole field list", kLines, upWhereKeyOnly,
         {{"T0810120", upWhereAll, "ItemCode;Qty", ""}}, platform::rsModified,
         {1, 2, "A", 1.5, null}, {{"Qty", 4.0}},
         {"update T0810120  set| Qty = ?|where| ItemCode = ? and| Qty = ?"}, {"4,A,1.5"}},
        {"update table without a changed field writes nothing", kLines, upWhereAll,
         {{"T0810120", upWhereAll, "ItemCode", ""}}, platform::rsModified,
         {1, 2, "A", 1.5, null}, {{"Qty", 4.0}}, {}, {}},
        {"insert without a qualifying field is skipped", kLines, upWhereAll,
         {{"T0810120", upWhereAll, "Nothing", ""}}, platform::rsInserted,
         {1, 2, "A", 1.5, null}, {}, {}, {}},
        {"key only with an empty key list", kLines, upWhereAll,
         {{"T0810120", upWhereKeyOnly, "Qty", ""}}, platform::rsDeleted,
         {1, 2, "A", 1.5, null}, {}, {}, {}, "Unable to find record.  No key specified"},
        {"two update tables of a join, each with its lists", kJoin, upWhereAll,
         {{"T0810120", upWhereKeyOnly, "ItemCode;Qty", "DocEntry;LineNum"},
          {"T0810110", upWhereKeyOnly, "DocNum", "DocEntry"}},
         platform::rsModified, {1, 2, "A", 1.5, "D1"}, {{"Qty", 3.0}, {"DocNum", "D9"}},
         {"update T0810120  set| Qty = ?|where| DocEntry = ? and| LineNum = ?",
          "update T0810110  set| DocNum = ?|where| DocEntry = ?"},
         {"3,1,2", "D9,1"}},
        {"same table twice, own lists", kLines, upWhereAll,
         {{"T0810120", upWhereKeyOnly, "Qty", "DocEntry;LineNum"},
          {"t0810120", upWhereKeyOnly, "Memo", "DocEntry"}},
         platform::rsModified, {1, 2, "A", 1.5, null}, {{"Qty", 3.0}, {"Memo", "m"}},
         {"update T0810120  set| Qty = ?|where| DocEntry = ? and| LineNum = ?",
          "update t0810120  set| Memo = ?|where| DocEntry = ?"},
         {"3,1,2", "m,1"}},
    };
    for (const Shape& c : shapes) {
        SCOPED_TRACE(c.name);
        qxtest::Session s(qxtest::Backend::SQLite);
        TQXDataSetProvider provider(QStringLiteral("prvShape"));
        provider.SetDataSet(s.query.get());
        provider.SQLText = c.sql;
        provider.UpdateMode = c.mode;
        for (const auto& [table, mode, fields, keys] : c.tables) {
            TQXUpdateTable& t = provider.UpdateTables().AddUpdateTable();
            t.SetTableName(table);
            t.UpdateMode = mode;
            if (!fields.isEmpty())
                t.SetUpdateFields(fields);
            t.SetKeyFields(keys);
        }
        DataPacket d = DeltaOf(provider);
        if (c.state == platform::rsModified)
            AddModify(d, c.values, c.changes);
        else
            AddRow(d, c.state, c.values);
        TQXUpdateTree tree(d, provider.ResultFields());
        tree.TableName = provider.TableName();
        tree.Delta().First();
        auto* resolver = dynamic_cast<TQXSQLResolver*>(provider.Resolver());
        ASSERT_NE(resolver, nullptr);
        const TUpdateKind kind = c.state == platform::rsInserted ? ukInsert
                                 : c.state == platform::rsDeleted ? ukDelete
                                                                  : ukModify;
        if (c.failure) {
            try {
                resolver->GenerateStatements(tree, kind);
                ADD_FAILURE() << "no failure";
            } catch (const platform::Error& e) {
                EXPECT_EQ(e.Message().toStdString(), c.failure);
            }
            continue;
        }
        const auto generated = resolver->GenerateStatements(tree, kind);
        QStringList texts, params;
        for (const auto& g : generated) {
            texts << g.lines.join(u'|');
            params << ParamTexts(g.params).join(u',');
        }
        EXPECT_EQ(texts.join(u'\n').toStdString(), c.statements.join(u'\n').toStdString());
        EXPECT_EQ(params, c.params);
    }
}

// ---------------------------------------------------------------- applies

class Apply : public qxtest::BackendTest {
protected:
    void SetUp() override
    {
        qxtest::BackendTest::SetUp();
        if (!s)
            return;
        s->Run("INSERT INTO T0810110 (DocEntry, DocNum, Total) VALUES (1, 'D1', 1234.567891);"
               "INSERT INTO T0810110 (DocEntry, DocNum, Total) VALUES (2, 'D2', NULL);"
               "INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) VALUES (1, 1, 'A', 1234.567891, NULL);"
               "INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) VALUES (1, 2, 'B', 2, 'x');"
               "INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) VALUES (2, 1, 'C', 3, NULL);");
        provider.SetDataSet(s->query.get());
    }
    DataPacket Run(const DataPacket& delta, int maxErrors, int& errorCount)
    {
        Variant owner;
        return provider.ApplyUpdates(delta, maxErrors, errorCount, owner);
    }
    // Applies a delta that may fail rows only because they were changed by
    // another user: the failed rows' numbers in the delta, sorted, each
    // checked to carry that text.
    QList<int> ChangedByAnotherUser(const DataPacket& delta)
    {
        int errors = 0;
        QList<int> rows;
        for (const auto& f : platform::DecodeUpdateErrors(Run(delta, -1, errors))) {
            rows << f.recordNo;
            EXPECT_EQ(f.message, QStringLiteral("Record not found or changed by another user"));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    int Count(const char* where)
    {
        return s->Value(QStringLiteral("SELECT COUNT(*) FROM T0810120 WHERE ") + QString::fromUtf8(where)).ToInt();
    }
    // Applies one inserted row: the text of its one error, empty when none.
    QString ApplyInsert(const VariantArray& values, int& errors)
    {
        DataPacket d = DeltaOf(provider);
        AddRow(d, platform::rsInserted, values);
        errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
        return failed.size() == 1 ? failed[0].message : QString();
    }

    TQXDataSetProvider provider{QStringLiteral("prvApply")};
};

TEST_P(Apply, ClientDataSetRoundTrip)
{
    provider.SQLText = kLines;
    TQXLocalAppServer server(provider);
    platform::ClientDataSet cds;
    cds.SetProviderName(QStringLiteral("prvApply"));
    cds.SetRemoteServer(&server);
    cds.Open();
    ASSERT_EQ(cds.RecordCount(), 3);

    const platform::Field& qty = cds.FieldByName(QStringLiteral("Qty"));
    EXPECT_EQ(qty.DataType(), platform::FieldType::FMTBcd);
    EXPECT_EQ(qty.Size(), 6);
    EXPECT_EQ(qty.Precision(), 19);
    EXPECT_EQ(qty.Origin().toLower(), QStringLiteral("t0810120.qty"));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ItemCode")).Size(), 20);

    // Edit the row with a decimal amount and a null memo (found in upWhereAll).
    ASSERT_TRUE(cds.Locate(QStringLiteral("DocEntry;LineNum"), VariantArray{1, 1}));
    EXPECT_DOUBLE_EQ(cds.FieldByName(QStringLiteral("Qty")).AsFloat(), 1234.567891);
    cds.Edit();
    cds.FieldByName(QStringLiteral("ItemCode")).SetAsString(QStringLiteral("A2"));
    cds.Post();
    ASSERT_TRUE(cds.Locate(QStringLiteral("DocEntry;LineNum"), VariantArray{1, 2}));
    cds.Delete();
    cds.AppendRecord({3, 1, "新", 9.125, "备注"});

    bool reconciled = false;
    cds.OnReconcileError = [&](platform::ClientDataSet&, const platform::ReconcileError&, platform::UpdateKind,
                               platform::ReconcileAction&) { reconciled = true; };
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_FALSE(reconciled);
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(Count("ItemCode = 'A2' AND Qty = 1234.567891"), 1);
    EXPECT_EQ(Count("DocEntry = 1 AND LineNum = 2"), 0);
    EXPECT_EQ(Count("DocEntry = 3 AND ItemCode = N'新' AND Memo = N'备注'"), 1);
    EXPECT_EQ(s->conn->TransDepth(), 0);

    // A row changed on the server meanwhile: the client's reconcile sees the error.
    s->Run("UPDATE T0810120 SET Qty = 50 WHERE DocEntry = 2");
    ASSERT_TRUE(cds.Locate(QStringLiteral("DocEntry"), 2));
    cds.Edit();
    cds.FieldByName(QStringLiteral("Memo")).SetAsString(QStringLiteral("late"));
    cds.Post();
    QString message;
    cds.OnReconcileError = [&](platform::ClientDataSet&, const platform::ReconcileError& e, platform::UpdateKind,
                               platform::ReconcileAction& action) {
        message = e.message;
        action = platform::raSkip;
    };
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(message, QStringLiteral("Record not found or changed by another user"));
    EXPECT_EQ(cds.ChangeCount(), 1);
}

TEST_P(Apply, SecondUpdateTableFailingUndoesTheFirst)
{
    provider.SQLText = kJoin;
    TQXUpdateTable& lines = provider.UpdateTables().AddUpdateTable();
    lines.SetTableName(QStringLiteral("T0810120"));
    lines.UpdateMode = upWhereKeyOnly;
    lines.SetUpdateFields(QStringLiteral("Qty"));
    lines.SetKeyFields(QStringLiteral("DocEntry;LineNum"));
    TQXUpdateTable& heads = provider.UpdateTables().AddUpdateTable();
    heads.SetTableName(QStringLiteral("T0810110"));
    heads.UpdateMode = upWhereKeyOnly;
    heads.SetUpdateFields(QStringLiteral("DocNum"));
    heads.SetKeyFields(QStringLiteral("DocEntry"));

    for (int maxErrors : {0, -1}) {
        SCOPED_TRACE(maxErrors);
        DataPacket d = DeltaOf(provider);
        AddModify(d, {1, 1, "A", 1234.567891, "D1"}, {{"Qty", 7}, {"DocNum", Variant::Null()}});   // DocNum NOT NULL
        AddModify(d, {2, 1, "C", 3, "D2"}, {{"Qty", 8}, {"DocNum", "E2"}});
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, maxErrors, errors));
        EXPECT_EQ(errors, 1);
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0].recordNo, 1);
        // Neither table of the failed row was written.
        EXPECT_EQ(Count("DocEntry = 1 AND LineNum = 1 AND Qty = 7"), 0);
        // The good row is committed only while the errors stay within the maximum.
        EXPECT_EQ(Count("DocEntry = 2 AND Qty = 8"), maxErrors == -1 ? 1 : 0);
        EXPECT_EQ(s->Value("SELECT DocNum FROM T0810110 WHERE DocEntry = 2").ToString(),
                  maxErrors == -1 ? QStringLiteral("E2") : QStringLiteral("D2"));
        EXPECT_EQ(s->conn->TransDepth(), 0);
    }
}

// An UPDATE comparing every old value finds the same rows however the
// backend looks them up (on SQLite the text columns beside the primary key
// are written "+column = ?"): a stored text the column's collation holds
// equal to the old one is found as a plain comparison finds it, a text
// changed by another session fails the row with its text.
TEST_P(Apply, UpdateComparingEveryValueFindsTheRowsAPlainComparisonFinds)
{
    provider.SQLText = kHeads;
    provider.UpdateMode = upWhereAll;
    s->Run("INSERT INTO T0810110 (DocEntry, DocNum, Total) VALUES (3, 'Ab', 5)");
    struct {
        const char* old;      // DocNum the client read
        const char* stored;   // DocNum in the table when it applies
    } cases[] = {{"Ab", "Ab"}, {"Ab", "ab"}, {"Ab", "Ab  "}, {"Ab", "Ac"}, {"Ab", "新"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.old) + " / " + c.stored);
        s->Run(QStringLiteral("UPDATE T0810110 SET DocNum = N'%1', Total = 5 WHERE DocEntry = 3").arg(QString::fromUtf8(c.stored)));
        const bool found = s->Value(QStringLiteral("SELECT COUNT(*) FROM T0810110 WHERE DocEntry = 3 AND DocNum = N'%1'")
                                        .arg(QString::fromUtf8(c.old)))
                               .ToInt() == 1;
        DataPacket d = DeltaOf(provider);
        AddModify(d, {3, QString::fromUtf8(c.old), 5}, {{"Total", 6}});
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
        EXPECT_EQ(errors, found ? 0 : 1);
        if (!found) {
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed[0].message, QStringLiteral("Record not found or changed by another user"));
        }
        EXPECT_EQ(s->Value("SELECT Total FROM T0810110 WHERE DocEntry = 3").ToInt(), found ? 6 : 5);
    }
}

TEST_P(Apply, MaximumErrors)
{
    provider.SQLText = kHeads;
    provider.UpdateMode = upWhereKeyOnly;
    struct {
        int maxErrors;
        int errorCount;
        int reported;
        bool written;
    } cases[] = {{0, 1, 1, false}, {1, 2, 2, false}, {2, 2, 2, true}, {-1, 2, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxErrors);
        DataPacket d = DeltaOf(provider);
        AddModify(d, {8, "X8", Variant::Null()}, {{"DocNum", "Y8"}});   // no such rows
        AddModify(d, {9, "X9", Variant::Null()}, {{"DocNum", "Y9"}});
        AddModify(d, {1, "D1", 1234.567891}, {{"DocNum", "N1"}});
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, c.maxErrors, errors));
        EXPECT_EQ(errors, c.errorCount);
        ASSERT_EQ(failed.size(), c.reported);
        EXPECT_EQ(failed[0].message, QStringLiteral("Record not found or changed by another user"));
        EXPECT_EQ(s->Value("SELECT DocNum FROM T0810110 WHERE DocEntry = 1").ToString(),
                  c.written ? QStringLiteral("N1") : QStringLiteral("D1"));
        s->Run("UPDATE T0810110 SET DocNum = 'D1' WHERE DocEntry = 1");
    }
}

TEST_P(Apply, MultiRowUpdateAbortsTheWholeApply)
{
    s->Run("INSERT INTO TDup (Code, Amount) VALUES ('A', 1); INSERT INTO TDup (Code, Amount) VALUES ('A', 1);"
           "INSERT INTO TDup (Code, Amount) VALUES ('B', 2)");
    provider.SQLText = QStringLiteral("SELECT Code, Amount FROM TDup");
    DataPacket d = DeltaOf(provider);
    AddModify(d, {"B", 2}, {{"Amount", 3}});
    AddModify(d, {"A", 1}, {{"Amount", 5}});
    AddRow(d, platform::rsInserted, {"C", 4});
    int errors = 0;
    const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
    EXPECT_EQ(errors, 3);
    ASSERT_EQ(failed.size(), 3);
    EXPECT_EQ(failed[1].message, QStringLiteral("Update affected more than 1 record."));
    EXPECT_EQ(s->Value("SELECT SUM(Amount) FROM TDup").ToDouble(), 4.0);
    EXPECT_EQ(s->conn->TransDepth(), 0);

    errors = 0;
    Run(d, 1, errors);
    EXPECT_EQ(errors, 3);

    provider.Options = poAllowMultiRecordUpdates;
    EXPECT_TRUE(Run(d, 0, errors).rows.empty());
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(s->Value("SELECT SUM(Amount) FROM TDup").ToDouble(), 3.0 + 10.0 + 4.0);
}

// Within one apply a statement is prepared once per text and value types and
// run again for each row of that shape. Rows whose NULLs flip between shapes,
// an amount sent once as decimal text, a float and a date are each found by
// their own old values; a stale row and a row the database refuses fail
// alone, and the rows of their statements after them are still written; an
// apply that stops at its first failure writes nothing.
TEST_P(Apply, RepeatedStatementsFindEachRowByItsOwnOldValues)
{
    const Variant day(platform::DateTime::FromDate(QDate(2024, 1, 1)));
    const Variant none = Variant::Null();
    const QList<VariantArray> rows = {
        {1, 10.5, 0.1, day, "a"},    {2, none, 0.1, day, "b"},    {3, 10.5, none, none, none},
        {4, 10.5, 0.1, day, "d"},    {5, none, 0.1, day, "e"},    {6, 10.5, none, none, none},
        {7, 10.5, 0.1, day, "g"},    {8, 10.5, 0.1, day, "h"},    {9, 10.5, 0.1, day, "i"},
    };
    provider.SQLText = QStringLiteral("SELECT ID, Amount, Rate, Day, Note FROM TMixed");
    provider.UpdateMode = upWhereAll;
    for (const int maxErrors : {0, -1}) {
        SCOPED_TRACE(maxErrors);
        s->Run("DELETE FROM TMixed");
        for (const VariantArray& r : rows)
            s->query->ExecuteStatement(QStringLiteral("INSERT INTO TMixed (ID, Amount, Rate, Day, Note) VALUES (?, ?, ?, ?, ?)"), r);
        s->Run("UPDATE TMixed SET Rate = 0.25 WHERE ID = 4");   // changed by another user
        DataPacket d = DeltaOf(provider);
        for (const VariantArray& r : rows) {
            VariantArray old = r;
            if (r[0].ToInt() == 7)
                old[1] = Variant(QStringLiteral("10.5000"));   // the amount as decimal text
            QHash<QString, Variant> changes{{"Note", QStringLiteral("N%1").arg(r[0].ToInt())}};
            if (r[0].ToInt() == 8)
                changes.insert(QStringLiteral("ID"), 1);     // the unique index refuses it
            if (r[0].ToInt() == 9)
                changes.insert(QStringLiteral("ID"), 90);    // the same statement as row 8
            AddModify(d, old, changes);
        }
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, maxErrors, errors));
        EXPECT_EQ(s->conn->TransDepth(), 0);
        if (maxErrors == 0) {
            EXPECT_EQ(errors, 1);
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed[0].recordNo, 4);
            EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TMixed WHERE Note LIKE 'N%'").ToInt(), 0);
            continue;
        }
        EXPECT_EQ(errors, 2);
        ASSERT_EQ(failed.size(), 2);
        EXPECT_EQ(failed[0].recordNo, 4);
        EXPECT_EQ(failed[0].message, QStringLiteral("Record not found or changed by another user"));
        EXPECT_EQ(failed[1].recordNo, 8);
        EXPECT_NE(failed[1].message, QStringLiteral("Record not found or changed by another user"));
        EXPECT_EQ(s->Value("SELECT Note FROM TMixed WHERE ID = 4").ToString(), QStringLiteral("d"));
        EXPECT_EQ(s->Value("SELECT Note FROM TMixed WHERE ID = 8").ToString(), QStringLiteral("h"));
        for (const int id : {1, 2, 3, 5, 6, 7})
            EXPECT_EQ(s->Value(QStringLiteral("SELECT Note FROM TMixed WHERE ID = %1").arg(id)).ToString(),
                      QStringLiteral("N%1").arg(id))
                << id;
        EXPECT_EQ(s->Value("SELECT Note FROM TMixed WHERE ID = 90").ToString(), QStringLiteral("N9"));
    }
}

// Modified rows whose values the columns take as they are and rows whose
// values are converted for their columns (an id and a date as numbers or
// text, an amount as decimal text), in the SET and in the WHERE, through
// the same statements: each row finds its record by its own old values
// (quotes in a text, a null, a decimal at its scale, a date), a row changed
// meanwhile and a value too long fail alone with their own texts, in order.
TEST_P(Apply, ModifiedRowsCompareTheirOwnOldValuesAsGivenOrConverted)
{
    provider.SQLText = QStringLiteral("SELECT ID, Amount, Rate, Day, Note FROM TMixed");
    provider.UpdateMode = upWhereAll;
    const Variant day(platform::DateTime::FromDate(QDate(2024, 1, 1)));
    const Variant later(platform::DateTime::FromDate(QDate(2024, 3, 5)));
    const Variant amount(*platform::Currency::FromString(QStringLiteral("12.3456")));
    const Variant none = Variant::Null();
    const QString quoted = QStringLiteral("O'Neil \"q\"");
    const struct {
        VariantArray stored;
        VariantArray old;   // as the delta gives it
        QHash<QString, Variant> changes;
        const char* error;   // nullptr: written
    } cases[] = {
        {{1, amount, 0.1, day, quoted}, {1, amount, 0.1, day, quoted}, {{"Note", QStringLiteral("it's \"new\"")}}, nullptr},
        {{2, amount, none, day, none}, {2, amount, none, day, none}, {{"Rate", 0.5}}, nullptr},
        {{3, amount, 0.1, day, "c2"}, {3, amount, 0.1, day, "c"}, {{"Note", "n3"}},
         "Record not found or changed by another user"},
        {{4, amount, 0.1, day, "d"}, {QStringLiteral("4"), QStringLiteral("12.3456"), 0.1, 45292.0, "d"},
         {{"Amount", QStringLiteral("7.25")}}, nullptr},
        {{5, amount, 0.1, day, "e"}, {5, amount, 0.1, day, "e"}, {{"Note", QString(25, u'x')}},
         "字段 Note 的值长 25 个字符，超过了允许的 20 个字符，不能保存"},
        {{6, amount, 0.1, day, "f"}, {6, 12.3456, 0.1, day, "f"}, {{"Day", later}}, nullptr},
    };
    DataPacket d = DeltaOf(provider);
    for (const auto& c : cases) {
        s->query->ExecuteStatement(QStringLiteral("INSERT INTO TMixed (ID, Amount, Rate, Day, Note) VALUES (?, ?, ?, ?, ?)"),
                                   c.stored);
        AddModify(d, c.old, c.changes);
    }
    int errors = 0;
    const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
    EXPECT_EQ(errors, 2);
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[0].recordNo, 3);
    EXPECT_EQ(failed[0].message, QString::fromUtf8(cases[2].error));
    EXPECT_EQ(failed[1].recordNo, 5);
    EXPECT_EQ(failed[1].message, QString::fromUtf8(cases[4].error));
    const auto text = [&](const char* sql) { return s->Value(QString::fromUtf8(sql)).ToString(); };
    EXPECT_EQ(text("SELECT Note FROM TMixed WHERE ID = 1"), QStringLiteral("it's \"new\""));
    EXPECT_DOUBLE_EQ(s->Value("SELECT Rate FROM TMixed WHERE ID = 2").ToDouble(), 0.5);
    EXPECT_EQ(text("SELECT Note FROM TMixed WHERE ID = 3"), QStringLiteral("c2"));
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TMixed WHERE ID = 4 AND Amount = 7.25").ToInt(), 1);
    EXPECT_EQ(text("SELECT Note FROM TMixed WHERE ID = 5"), QStringLiteral("e"));
    EXPECT_EQ(s->Value("SELECT Day FROM TMixed WHERE ID = 6").ToDateTime(), later.ToDateTime());
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TMixed WHERE Amount = 12.3456").ToInt(), 5);
}

// The apply reads the caller's delta where it lies: a record hook's
// correction of one row is written with that row, the rows after it are
// read as given, and the caller's packet is left as it was.
TEST_P(Apply, AHooksCorrectionIsWrittenAndTheCallersDeltaStaysAsGiven)
{
    provider.SQLText = kHeads;
    s->Run("INSERT INTO T0810110 (DocEntry, DocNum, Total) VALUES (3, 'D3', 3)");
    DataPacket d = DeltaOf(provider);
    AddModify(d, {1, "D1", 1234.567891}, {{"DocNum", "N1"}});
    AddModify(d, {2, "D2", Variant::Null()}, {{"DocNum", "N2"}});
    AddModify(d, {3, "D3", 3}, {{"DocNum", "N3"}});
    const DataPacket given = d;
    provider.BeforeUpdateRecord = [](TQXBaseProvider&, TQXPacketDataSet& ds, TUpdateKind, bool&) {
        if (ds.RecNo() == 2)
            ds.SetNewValue(ds.FieldIndex(QStringLiteral("DocNum")), Variant(QStringLiteral("改2")));
    };
    int errors = 0;
    EXPECT_TRUE(platform::DecodeUpdateErrors(Run(d, -1, errors)).isEmpty());
    EXPECT_EQ(errors, 0);
    const auto num = [&](int entry) {
        return s->Value(QStringLiteral("SELECT DocNum FROM T0810110 WHERE DocEntry = %1").arg(entry)).ToString();
    };
    EXPECT_EQ(num(1), QStringLiteral("N1"));
    EXPECT_EQ(num(2), QStringLiteral("改2"));
    EXPECT_EQ(num(3), QStringLiteral("N3"));
    ASSERT_EQ(d.rows.size(), given.rows.size());
    for (size_t r = 0; r < d.rows.size(); ++r)
        for (int f = 0; f < int(d.fields.size()); ++f)
            EXPECT_TRUE(d.rows[r].Value(f) == given.rows[r].Value(f)) << r << ", " << f;
}

// A run of modifications of one shape (sent together on PostgreSQL): each
// row still finds its record as its own UPDATE does (texts that differ in
// case or trailing blanks, an amount of another scale), a row changed
// meanwhile fails alone with its text, the others are written.
TEST_P(Apply, RunsOfModificationsFindTheirRowsAsAlone)
{
    provider.SQLText = QStringLiteral("SELECT ID, Amount, Rate, Day, Note FROM TMixed");
    provider.UpdateMode = upWhereAll;
    const Variant day(platform::DateTime::FromDate(QDate(2024, 1, 1)));
    const struct {
        int maxErrors;
        int changed;   // the row another user changed, 0: none
    } cases[] = {{-1, 0}, {0, 25}, {-1, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxErrors << ", changed " << c.changed);
        s->Run("DELETE FROM TMixed");
        DataPacket d = DeltaOf(provider);
        for (int id = 1; id <= 40; ++id) {
            s->query->ExecuteStatement(QStringLiteral("INSERT INTO TMixed (ID, Amount, Rate, Day, Note) VALUES (?, ?, ?, ?, ?)"),
                                       {id, 10.25, 0.5, day, QStringLiteral("Note%1  ").arg(id)});
            AddModify(d, {id, 10.2500, 0.5, day, QStringLiteral("NOTE%1").arg(id)}, {{"Note", QStringLiteral("N%1").arg(id)}});
        }
        if (c.changed)
            s->Run(QStringLiteral("UPDATE TMixed SET Rate = 0.75 WHERE ID = %1").arg(c.changed));
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, c.maxErrors, errors));
        const int written = s->Value("SELECT COUNT(*) FROM TMixed WHERE Note LIKE 'N_' OR Note LIKE 'N__'").ToInt();
        if (!c.changed) {
            EXPECT_TRUE(failed.isEmpty());
            EXPECT_EQ(written, 40);
            continue;
        }
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0].recordNo, c.changed);
        EXPECT_EQ(failed[0].message, QStringLiteral("Record not found or changed by another user"));
        EXPECT_EQ(written, c.maxErrors == 0 ? 0 : 39);
        EXPECT_EQ(s->Value("SELECT Note FROM TMixed WHERE ID = 40").ToString(),
                  c.maxErrors == 0 ? QStringLiteral("Note40  ") : QStringLiteral("N40"));
    }
}

// A run of modifications of rows with more null columns than one
// PostgreSQL function call takes (100 arguments) is still written as one
// joined statement, not row by row after a refused one: every row gets its
// value, and the table is scanned a few times, not once a row.
TEST_P(Apply, RunsOfModificationsOfRowsWithManyNullColumnsStayJoined)
{
    constexpr int Columns = 130;
    constexpr int Rows = 40;
    QStringList columns, declared;
    for (int c = 1; c <= Columns; ++c) {
        columns << QStringLiteral("C%1").arg(c);
        declared << QStringLiteral("C%1 int NULL").arg(c);
    }
    s->Run(QStringLiteral("CREATE TABLE TWide (ID int NOT NULL, %1, Note nvarchar(20) NULL);\n"
                          "CREATE UNIQUE INDEX IX_TWide ON TWide (ID);\n")
               .arg(declared.join(QStringLiteral(", "))));
    provider.SQLText = QStringLiteral("SELECT ID, %1, Note FROM TWide").arg(columns.join(QStringLiteral(", ")));
    provider.UpdateMode = upWhereAll;
    DataPacket d = DeltaOf(provider);
    for (int id = 1; id <= Rows; ++id) {
        s->query->ExecuteStatement(QStringLiteral("INSERT INTO TWide (ID, Note) VALUES (?, ?)"),
                                   {id, QStringLiteral("Old%1").arg(id)});
        VariantArray old{id};
        for (int c = 0; c < Columns; ++c)
            old.push_back(Variant::Null());
        old.push_back(QStringLiteral("Old%1").arg(id));
        AddModify(d, old, {{"Note", QStringLiteral("New%1").arg(id)}});
    }
    s->conn->BeginTrans();
    int errors = 0;
    EXPECT_TRUE(platform::DecodeUpdateErrors(Run(d, -1, errors)).isEmpty());
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TWide WHERE Note = 'New' + CAST(ID AS nvarchar(10))").ToInt(), Rows);
    if (IsPg()) {
        // The transaction's own scans of the table (pg_stat_xact_user_tables
        // counts them before any flush): one joined write reads it through
        // its key once, a write of each row alone once a row.
        const int scans = s->conn->QueryValue(QStringLiteral(
                                  "SELECT COALESCE(seq_scan, 0) + COALESCE(idx_scan, 0) FROM pg_stat_xact_user_tables "
                                  "WHERE relname = 'twide'")).ToInt();
        EXPECT_LT(scans, Rows / 2);
    }
    s->conn->CommitTrans();
}

// A run of modifications applied again and again (a document's lines,
// save after save) runs on a plan the server keeps: its generic plan
// probes the key's index, so after its first runs the statement is no
// longer planned again at every run. (Its rows' count guessed at 1 000 made
// the generic plan a hash join over the whole table, never taken: every
// run was planned anew.)
TEST_P(Apply, RepeatedRunsOfModificationsKeepTheServersPlan)
{
    if (!IsPg())
        GTEST_SKIP() << "held runs of modifications are PostgreSQL's";
    s->conn->Execute(QStringLiteral("INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) "
                                    "SELECT 100 + n / 10, n % 10, 'I', 1, NULL FROM generate_series(0, 29999) AS n"));
    s->conn->Execute(QStringLiteral("ANALYZE T0810120"));
    provider.SQLText = kLines;
    provider.UpdateMode = upWhereAll;
    for (int doc = 100; doc < 110; ++doc) {
        DataPacket d = DeltaOf(provider);
        for (int line = 0; line < 10; ++line)
            AddModify(d, {doc, line, QStringLiteral("I"), 1, Variant::Null()}, {{"Memo", QStringLiteral("M%1").arg(doc)}});
        s->conn->BeginTrans();
        int errors = 0;
        EXPECT_TRUE(platform::DecodeUpdateErrors(Run(d, -1, errors)).isEmpty()) << doc;
        EXPECT_EQ(errors, 0);
        s->conn->CommitTrans();
    }
    EXPECT_EQ(Count("Memo = 'M' + CAST(DocEntry AS nvarchar(10))"), 100);
    const Variant generic = s->conn->QueryValue(QStringLiteral(
        "SELECT MAX(generic_plans) FROM pg_prepared_statements WHERE statement LIKE '%update T0810120%qx_v%'"));
    EXPECT_GE(generic.IsEmpty() ? 0 : generic.ToInt(), 1);
}

// Runs of inserts are written as multi-row statements. In 1,000 inserts
// with a modify of an existing row and one of a row the apply itself
// inserts among them, the 600th insert repeats a stored key and the 900th
// has a code too long for its column: each fails alone, with the text it
// has when applied by itself; within the maximum the other rows are all
// written, past it none is.
TEST_P(Apply, RunsOfInsertsFailRowByRowWithTheirOwnTexts)
{
    provider.SQLText = kLines;
    provider.UpdateMode = upWhereAll;
    const auto insert = [](int line) -> VariantArray {
        if (line == 600)
            return {1, 1, "dup", 1, Variant::Null()};   // the unique index refuses it
        if (line == 900)
            return {10, line, QString(30, u'x'), line, Variant::Null()};
        return {10, line, QStringLiteral("I%1").arg(line), Variant(QStringLiteral("%1.25").arg(line)),
                line % 3 == 0 ? Variant::Null() : Variant(QStringLiteral("m%1").arg(line))};
    };
    const auto alone = [&](int line) {
        DataPacket d = DeltaOf(provider);
        AddRow(d, platform::rsInserted, insert(line));
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
        return failed.size() == 1 ? failed[0].message : QString();
    };
    const QString duplicate = alone(600), tooLong = alone(900);
    ASSERT_FALSE(duplicate.isEmpty());
    ASSERT_FALSE(tooLong.isEmpty());

    for (const int maxErrors : {0, 1, -1}) {
        SCOPED_TRACE(maxErrors);
        s->Run("DELETE FROM T0810120 WHERE DocEntry = 10; UPDATE T0810120 SET Memo = 'x' WHERE DocEntry = 1 AND LineNum = 2");
        DataPacket d = DeltaOf(provider);
        int records = 0, duplicateAt = 0, tooLongAt = 0;
        for (int line = 1; line <= 1000; ++line) {
            AddRow(d, platform::rsInserted, insert(line));
            ++records;
            if (line == 600)
                duplicateAt = records;
            if (line == 900)
                tooLongAt = records;
            if (line == 300) {
                AddModify(d, {1, 2, "B", 2, "x"}, {{"Memo", "changed"}});
                ++records;
            }
            if (line == 700) {
                AddModify(d, insert(5), {{"Memo", "later"}});
                ++records;
            }
        }
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, maxErrors, errors));
        EXPECT_EQ(s->conn->TransDepth(), 0);
        const int written = Count("DocEntry = 10");
        if (maxErrors == 0) {
            EXPECT_EQ(errors, 1);
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed[0].recordNo, duplicateAt);
            EXPECT_EQ(failed[0].message.toStdString(), duplicate.toStdString());
            EXPECT_EQ(written, 0);
            EXPECT_EQ(Count("Memo = 'changed'"), 0);
            continue;
        }
        EXPECT_EQ(errors, 2);
        ASSERT_EQ(failed.size(), 2);
        EXPECT_EQ(failed[0].recordNo, duplicateAt);
        EXPECT_EQ(failed[0].message.toStdString(), duplicate.toStdString());
        EXPECT_EQ(failed[1].recordNo, tooLongAt);
        EXPECT_EQ(failed[1].message.toStdString(), tooLong.toStdString());
        if (maxErrors == 1) {
            EXPECT_EQ(written, 0);
            continue;
        }
        EXPECT_EQ(written, 998);
        EXPECT_EQ(Count("DocEntry = 1 AND LineNum = 2 AND Memo = 'changed'"), 1);
        EXPECT_EQ(Count("DocEntry = 10 AND LineNum = 5 AND Memo = 'later'"), 1);
        EXPECT_EQ(Count("DocEntry = 10 AND LineNum = 999 AND ItemCode = 'I999' AND Qty = 999.25 AND Memo IS NULL"), 1);
        EXPECT_EQ(Count("DocEntry = 10 AND LineNum = 1000 AND Memo = 'm1000'"), 1);
        EXPECT_EQ(Count("DocEntry = 1 AND LineNum = 1 AND ItemCode = 'A'"), 1);
    }
}

// A BeforeUpdateRecord that only checks inserts (HooksAllowBatchedInserts)
// keeps them in runs: it runs once for each row at its turn while the rows
// before it are still held (none after the 900th, which is resolved alone,
// is stored when the last is checked), and a row it refuses fails alone
// with its text at its place — after a stored key repeated earlier, before
// a code too long later — under MaxErrors 0, 1 and none, as the same hook
// without the flag decides row by row.
TEST_P(Apply, InsertsCheckedByARecordHookStayInRuns)
{
    provider.SQLText = kLines;
    const auto insert = [](int line) -> VariantArray {
        if (line == 300)
            return {1, 1, "dup", 1, Variant::Null()};   // the unique index refuses it
        if (line == 900)
            return {10, line, QString(30, u'x'), line, Variant::Null()};
        return {10, line, QStringLiteral("I%1").arg(line), line, Variant::Null()};
    };
    const QString refused = QStringLiteral("line 600 refused");
    QList<int> checked;
    int storedAtLastCheck = -1;
    provider.BeforeUpdateRecord = [&](TQXBaseProvider&, TQXPacketDataSet& ds, TUpdateKind kind, bool&) {
        EXPECT_EQ(kind, ukInsert);
        const int line = ds.RecNo();   // the delta holds the inserts alone
        checked.append(line);
        if (line == 1000)
            storedAtLastCheck = Count("DocEntry = 10");
        if (line == 600)
            throw platform::Error(refused);
    };
    const auto apply = [&](int maxErrors, int& errors) {
        s->Run("DELETE FROM T0810120 WHERE DocEntry = 10");
        checked.clear();
        storedAtLastCheck = -1;
        DataPacket d = DeltaOf(provider);
        for (int line = 1; line <= 1000; ++line)
            AddRow(d, platform::rsInserted, insert(line));
        errors = 0;
        QList<std::pair<int, QString>> failed;
        for (const auto& f : platform::DecodeUpdateErrors(Run(d, maxErrors, errors)))
            failed.append({f.recordNo, f.message});
        EXPECT_EQ(s->conn->TransDepth(), 0);
        return failed;
    };
    for (const int maxErrors : {0, 1, -1}) {
        SCOPED_TRACE(maxErrors);
        provider.HooksAllowBatchedInserts = false;
        int aloneErrors = 0;
        const auto alone = apply(maxErrors, aloneErrors);
        const int aloneWritten = Count("DocEntry = 10");
        EXPECT_EQ(storedAtLastCheck, maxErrors == -1 ? 996 : -1);   // each row written before the next is checked

        provider.HooksAllowBatchedInserts = true;
        int errors = 0;
        const auto failed = apply(maxErrors, errors);
        EXPECT_EQ(failed, alone);
        EXPECT_EQ(errors, aloneErrors);
        EXPECT_EQ(Count("DocEntry = 10"), aloneWritten);
        ASSERT_GE(failed.size(), 1);
        EXPECT_EQ(failed[0].first, 300);
        if (maxErrors == 0) {
            EXPECT_EQ(failed.size(), 1);
            EXPECT_EQ(aloneWritten, 0);
            continue;
        }
        ASSERT_GE(failed.size(), 2);
        EXPECT_EQ(failed[1], std::make_pair(600, refused));
        if (maxErrors == 1) {
            EXPECT_EQ(failed.size(), 2);
            EXPECT_EQ(aloneWritten, 0);
            continue;
        }
        ASSERT_EQ(failed.size(), 3);
        EXPECT_EQ(failed[2].first, 900);
        EXPECT_EQ(aloneWritten, 997);
        EXPECT_EQ(Count("DocEntry = 10 AND LineNum = 999 AND ItemCode = 'I999'"), 1);
        EXPECT_EQ(storedAtLastCheck, 897);   // lines 1 to 899 but the three failing
        // Once at its turn, and the refused row's again when it is resolved
        // alone; a retry of the whole apply (PostgreSQL) checks from the start.
        QList<int> order;
        for (int line = 1; line <= 1000; ++line)
            order << line << (line == 600 ? QList<int>{600} : QList<int>{});
        ASSERT_GE(checked.size(), order.size());
        EXPECT_EQ(checked.mid(checked.size() - order.size()), order);
    }
    provider.BeforeUpdateRecord = nullptr;
    provider.HooksAllowBatchedInserts = false;
}

// Heads 100 to end - 1 numbered "N<key>", Total null on every seventh key,
// the head 399 renumbered "changed" meanwhile.
template <typename Session>
void FillHeads(Session& s, int end)
{
    s.Run("DELETE FROM T0810110 WHERE DocEntry >= 100");
    QString values;
    for (int key = 100; key < end; ++key)
        values += QStringLiteral("%1(%2, 'N%2', %3)")
                      .arg(values.isEmpty() ? "" : ",")
                      .arg(key)
                      .arg(key % 7 == 0 ? "NULL" : "1");
    s.Run("INSERT INTO T0810110 (DocEntry, DocNum, Total) VALUES " + values);
    s.Run("UPDATE T0810110 SET DocNum = 'changed' WHERE DocEntry = 399");
}

// Deletes are written together: by key (WHERE key IN) and compared on every
// field (each row's comparisons joined by OR; rows whose Total is null
// compare it as IS NULL and take turns with the others). A 1,000-row
// delete whose 600th row is gone, whose 800th names the 10th again and,
// compared on every field, whose 300th was changed meanwhile fails those
// rows with the text each has alone (nothing deleted under MaxErrors 0, the
// others without a maximum), inside a client transaction and outside one.
// With record hooks that allow it, BeforeUpdateRecord runs once a row (the
// rows of a run are still there when the hooks of its later rows run) and
// AfterUpdateRecord once a deleted row, after its row is gone. 1,100 rows
// that are all there go in few statements.
TEST_P(Apply, DeletesRunTogetherAndFailRowByRow)
{
    provider.SQLText = kHeads;
    const auto total = [](int key) { return key % 7 == 0 ? Variant::Null() : Variant(1); };
    const auto fill = [&] { FillHeads(*s, 1200); };
    const auto delta = [&](bool clean) {
        DataPacket d = DeltaOf(provider);
        for (int line = 1; line <= (clean ? 1100 : 1000); ++line) {
            const int key = clean ? 99 + line : line == 600 ? 99999 : line == 800 ? 109 : 99 + line;
            const bool stale = clean && key == 399;   // sent as it is now
            AddRow(d, platform::rsDeleted, {key, stale ? QStringLiteral("changed") : QStringLiteral("N%1").arg(key),
                                            total(key)});
        }
        return d;
    };
    const QString gone = QStringLiteral("Record not found or changed by another user");
    const auto left = [&] { return s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry >= 100").ToInt(); };
    struct {
        int maxErrors;
        bool transaction;
        bool hooks;
        bool clean = false;   // 1,100 rows that are all there
    } cases[] = {{0, false, false},       {-1, false, false},      {0, true, false},
                 {-1, true, false},       {-1, false, true},       {-1, true, true},
                 {1, true, true},         {-1, false, false, true}, {-1, true, true, true}};
    for (const TUpdateMode mode : {upWhereKeyOnly, upWhereAll}) {
        provider.UpdateMode = mode;
        const bool byKey = mode == upWhereKeyOnly;
        const QList<int> failing = byKey ? QList<int>{600, 800} : QList<int>{300, 600, 800};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (byKey ? "by key, " : "where all, ") << c.maxErrors
                                            << (c.transaction ? " in a transaction" : "")
                                            << (c.hooks ? " with hooks" : "") << (c.clean ? " all there" : ""));
            fill();
            QList<int> before, after;
            int presentAtLastBefore = 0;
            provider.BeforeUpdateRecord = nullptr;
            provider.AfterUpdateRecord = nullptr;
            provider.HooksAllowBatchedDeletes = c.hooks;
            if (c.hooks) {
                provider.BeforeUpdateRecord = [&](TQXBaseProvider&, TQXPacketDataSet& ds, TUpdateKind kind, bool&) {
                    EXPECT_EQ(kind, ukDelete);
                    before.append(ds.RecNo());
                    if (ds.RecNo() == 1000)
                        presentAtLastBefore = left();
                };
                provider.AfterUpdateRecord = [&](TQXBaseProvider&, TQXPacketDataSet& ds, TUpdateKind) {
                    after.append(ds.RecNo());
                    EXPECT_EQ(s->Value(QStringLiteral("SELECT COUNT(*) FROM T0810110 WHERE DocEntry = %1")
                                           .arg(ds.OldValue(0).ToInt()))
                                  .ToInt(),
                              0);
                };
            }
            if (c.transaction)
                s->conn->BeginTrans();
            int errors = 0;
            const auto failed = platform::DecodeUpdateErrors(Run(delta(c.clean), c.maxErrors, errors));
            if (c.transaction) {
                if (c.maxErrors == -1)
                    s->conn->CommitTrans();
                else
                    s->conn->RollbackTrans();
            }
            EXPECT_EQ(s->conn->TransDepth(), 0);
            if (c.clean) {
                EXPECT_EQ(errors, 0);
                EXPECT_TRUE(failed.isEmpty());
                EXPECT_EQ(left(), 0);
                if (byKey) {   // one run; compared on every field runs end where Total turns null
                    EXPECT_EQ(presentAtLastBefore, c.hooks ? 1100 : 0);
                }
                EXPECT_EQ(after.size(), c.hooks ? 1100 : 0);
                continue;
            }
            QList<int> records;
            for (const auto& f : failed) {
                records.append(f.recordNo);
                EXPECT_EQ(f.message, gone);
            }
            if (c.maxErrors == 0) {
                EXPECT_EQ(errors, 1);
                EXPECT_EQ(records, failing.mid(0, 1));
                EXPECT_EQ(left(), 1100);
                continue;
            }
            EXPECT_EQ(records, c.maxErrors == -1 ? failing : failing.mid(0, 2));
            EXPECT_EQ(errors, c.maxErrors == -1 ? failing.size() : 2);
            // 109 deleted once; 699, 899 (399 when compared on every field)
            // and 1100-1199 were never deleted.
            EXPECT_EQ(left(), c.maxErrors == -1 ? 100 + failing.size() : 1100);
            if (c.hooks && c.maxErrors == -1) {
                if (byKey) {
                    EXPECT_EQ(presentAtLastBefore, 1100);
                }
                QList<int> all, deleted;
                for (int line = 1; line <= 1000; ++line) {
                    all.append(line);
                    if (!failing.contains(line))
                        deleted.append(line);
                }
                // A retry of the whole apply (PostgreSQL in a transaction)
                // runs the hooks of each row again from the start.
                EXPECT_EQ(before.mid(before.size() - 1000), all);
                EXPECT_EQ(after.mid(after.size() - deleted.size()), deleted);
            }
        }
    }
}

// A run of deletes compared on every field (lines 1-40 of document 20,
// Memo null in all but line 3, Qty n + 0.25 up to line 20 and null after)
// decides each row as that row's own delete would, whatever form the run's
// statement takes: a text changed only in letter case or by trailing
// blanks compares equal and the line is deleted; a text changed, a null
// given a value (one of two nulls too), a value given a null and an amount
// changed by a millionth are rows changed meanwhile, which fail with their
// own text while every other row is deleted.
TEST_P(Apply, RunsOfComparedDeletesDecideEachRowAsAlone)
{
    provider.SQLText = kLines;
    provider.UpdateMode = upWhereAll;
    QString values;
    for (int line = 1; line <= 40; ++line)
        values += QStringLiteral("%1(20, %2, 'I%2', %3, %4)")
                      .arg(values.isEmpty() ? "" : ",")
                      .arg(line)
                      .arg(line <= 20 ? QStringLiteral("%1.25").arg(line) : QStringLiteral("NULL"))
                      .arg(line == 3 ? "'m3'" : "NULL");
    s->Run("INSERT INTO T0810120 (DocEntry, LineNum, ItemCode, Qty, Memo) VALUES " + values);
    const struct {
        int line;
        const char* change;
        bool deleted;
    } cases[] = {
        {5, "ItemCode = 'i5'", true},   {7, "ItemCode = 'I7x'", false}, {9, "Memo = 'now'", false},
        {3, "Memo = NULL", false},      {12, "Qty = 12.250001", false}, {14, "Qty = 14.25", true},
        {30, "ItemCode = 'I30 '", true}, {25, "Memo = 'now'", false},  {27, "Qty = 1", false},
        {29, "ItemCode = 'I29'", true},
    };
    for (const auto& c : cases)
        s->Run(QStringLiteral("UPDATE T0810120 SET %1 WHERE DocEntry = 20 AND LineNum = %2").arg(c.change).arg(c.line));
    DataPacket d = DeltaOf(provider);
    for (int line = 1; line <= 40; ++line)
        AddRow(d, platform::rsDeleted,
               {20, line, QStringLiteral("I%1").arg(line), line <= 20 ? Variant(line + 0.25) : Variant::Null(),
                line == 3 ? Variant(QStringLiteral("m3")) : Variant::Null()});
    int errors = 0;
    const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
    QList<int> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(Count(QStringLiteral("DocEntry = 20 AND LineNum = %1").arg(c.line).toUtf8().constData()),
                  c.deleted ? 0 : 1);
        if (!c.deleted)
            expected << c.line;
    }
    std::sort(expected.begin(), expected.end());
    QList<int> records;
    for (const auto& f : failed) {
        records << f.recordNo;
        EXPECT_EQ(f.message, QStringLiteral("Record not found or changed by another user"));
    }
    EXPECT_EQ(records, expected);
    EXPECT_EQ(Count("DocEntry = 20"), expected.size());
}

// Deletes compared on every field whose old values change type within a
// run (Total sent as a whole number, as a double for ten rows, as an exact
// decimal for one): each stretch of one set of types is written by its own
// statement, a stretch of one row alone included; the head changed
// meanwhile (399) fails with its own text and every other row is deleted.
TEST_P(Apply, ComparedDeletesWhoseValueTypesChangeWithinARun)
{
    provider.SQLText = kHeads;
    provider.UpdateMode = upWhereAll;
    FillHeads(*s, 1200);
    DataPacket d = DeltaOf(provider);
    for (int key = 100; key < 420; ++key) {
        Variant total = key % 7 == 0                 ? Variant::Null()
                        : key >= 150 && key < 160 ? Variant(1.0)
                        : key == 170              ? Variant(platform::Currency::FromInteger(1))
                                                  : Variant(1);
        AddRow(d, platform::rsDeleted, {key, QStringLiteral("N%1").arg(key), total});
    }
    int errors = 0;
    const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].recordNo, 399 - 100 + 1);
    EXPECT_EQ(failed[0].message, QStringLiteral("Record not found or changed by another user"));
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry >= 100 AND DocEntry < 420").ToInt(), 1);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry = 399").ToInt(), 1);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry >= 420").ToInt(), 1200 - 420);
}

// Deletes compared on every field of a table keyed by one integer column
// (there a joined delete checks only how many rows it removed): a head
// named twice in the run, one changed meanwhile and one already gone each
// fail with the text they have alone, and every other row is deleted.
TEST_P(Apply, KeyedComparedDeletesOfARowTwiceOrOfChangedRows)
{
    provider.SQLText = kHeads;
    provider.UpdateMode = upWhereAll;
    FillHeads(*s, 300);
    s->Run("UPDATE T0810110 SET Total = 2 WHERE DocEntry = 120");
    s->Run("DELETE FROM T0810110 WHERE DocEntry = 130");
    QList<int> keys;
    for (int key = 100; key < 200; ++key) {
        keys << key;
        if (key == 160)
            keys << 150;
    }
    DataPacket d = DeltaOf(provider);
    for (const int key : keys)
        AddRow(d, platform::rsDeleted,
               {key, QStringLiteral("N%1").arg(key), key % 7 == 0 ? Variant::Null() : Variant(1)});
    int errors = 0;
    const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
    QList<int> records;
    for (const auto& f : failed) {
        records << f.recordNo;
        EXPECT_EQ(f.message, QStringLiteral("Record not found or changed by another user"));
    }
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records, (QList<int>{int(keys.indexOf(120)) + 1, int(keys.indexOf(130)) + 1, int(keys.lastIndexOf(150)) + 1}));
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry >= 100 AND DocEntry < 200").ToInt(), 1);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry = 120 AND Total = 2").ToInt(), 1);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry >= 200").ToInt(), 100);
}

// Deletes compared on every field of a table keyed by one integer column
// whose other columns are an integer, an exact decimal, a float, two texts
// and a date (on PostgreSQL a run is deleted by its keys and each row's
// values checked against what was deleted). Each case sits in a run of
// its own (a null Memo every ninth row parts the runs): a row changed
// meanwhile in any one column by the least step, a null given a value (a
// text, and an integer in a run that compares it as IS NULL), a value or
// an empty text made null, a row gone and a key named twice each
// fail with the text they have alone; a text changed only in case, texts
// equal in many rows, empty texts and every other row are deleted. Under
// MaxErrors 0 the first of them fails the apply and nothing is deleted.
TEST_P(Apply, KeyedDeletesHoldEveryComparedValueOfTheirRow)
{
    s->Run("CREATE TABLE TKeyed (ID int NOT NULL PRIMARY KEY, N int NULL, Amount numeric(19,6) NULL, Rate float NULL, "
           "Code nvarchar(10) NULL, Memo nvarchar(60) NULL, Made datetime NULL)");
    provider.SQLText = QStringLiteral("SELECT ID, N, Amount, Rate, Code, Memo, Made FROM TKeyed");
    provider.UpdateMode = upWhereAll;
    const auto rate = [](int id) { return id / 10.0; };
    const auto memo = [](int id) {
        return id % 9 == 0 ? Variant::Null() : id % 4 == 0 ? Variant(QStringLiteral("")) : Variant(QStringLiteral("收款%1").arg(id % 3));
    };
    // N is null in the run of 82 to 89 (there compared as IS NULL).
    const auto n = [](int id) { return id >= 82 && id <= 89 ? Variant::Null() : Variant(id % 5); };
    const platform::DateTime made =
        platform::DateTime::FromParts(QDate(2026, 6, 1), QTime(8, 30, 0, 125));
    constexpr int rows = 107;
    for (int id = 1; id <= rows; ++id) {
        const Variant m = memo(id);
        s->Run(QStringLiteral("INSERT INTO TKeyed (ID, N, Amount, Rate, Code, Memo, Made) VALUES (%1, %2, 10.25, %3, "
                              "'RMB', %4, '2026-06-01 08:30:00.125')")
                   .arg(id)
                   .arg(n(id).IsNull() ? QStringLiteral("NULL") : n(id).ToString())
                   .arg(QString::number(rate(id), 'g', 17))
                   .arg(m.IsNull() ? QStringLiteral("NULL") : u'\'' + m.ToString() + u'\''));
    }
    struct Case {
        int id;
        const char* change;   // empty: the row is gone
        bool deleted;
    };
    const QByteArray nextRate = QByteArray::number(std::nextafter(rate(20), 3.0), 'g', 17);
    const QByteArray rateChange = "Rate = " + nextRate;
    const Case cases[] = {
        {2, "N = N + 1", false},
        {11, "Amount = 10.250001", false},
        {20, rateChange.constData(), false},
        {27, "Memo = N'x'", false},
        {29, "Code = 'rmb'", true},
        {38, "Code = 'RMB2'", false},
        {47, "Memo = N'收款3'", false},
        {56, "Memo = NULL", false},
        {65, "Made = '2026-06-01 08:30:00.126'", false},
        {74, "", false},
        {83, "N = 1", false},
        {101, "N = NULL", false},
    };
    for (const Case& c : cases)
        s->Run(*c.change ? QStringLiteral("UPDATE TKeyed SET %1 WHERE ID = %2").arg(QString::fromUtf8(c.change)).arg(c.id)
                         : QStringLiteral("DELETE FROM TKeyed WHERE ID = %1").arg(c.id));
    QList<int> keys;
    for (int id = 1; id <= rows; ++id) {
        keys << id;
        if (id == 95)
            keys << 91;
    }
    DataPacket d = DeltaOf(provider);
    for (const int id : keys)
        AddRow(d, platform::rsDeleted,
               {id, n(id), 10.25, rate(id), QStringLiteral("RMB"), memo(id), made});
    int errors = 0;
    // Under MaxErrors 0 the first row that fails fails the apply whole.
    const auto first = platform::DecodeUpdateErrors(Run(d, 0, errors));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(keys[first[0].recordNo - 1], 2);
    EXPECT_EQ(first[0].message, QStringLiteral("Record not found or changed by another user"));
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TKeyed").ToInt(), rows - 1);
    errors = 0;
    const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
    QList<int> failedKeys;
    for (const auto& f : failed) {
        failedKeys << keys[f.recordNo - 1];
        EXPECT_EQ(f.message, QStringLiteral("Record not found or changed by another user"));
    }
    std::sort(failedKeys.begin(), failedKeys.end());
    QList<int> expected{91};
    QList<int> kept;
    for (const Case& c : cases) {
        if (!c.deleted)
            expected << c.id;
        if (!c.deleted && *c.change)
            kept << c.id;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(failedKeys, expected);
    QStringList left;
    for (const int id : kept)
        left << QString::number(id);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TKeyed").ToInt(), kept.size());
    EXPECT_EQ(s->Value(QStringLiteral("SELECT COUNT(*) FROM TKeyed WHERE ID IN (%1)").arg(left.join(u','))).ToInt(),
              kept.size());
}

// A run of deletes whose compared values are the same in every row (the
// server compares them all, nothing is returned: the count alone tells): a
// stored row changed in one of them and one already gone fail with their
// own text, the others are deleted.
TEST_P(Apply, KeyedDeletesOfAlikeRowsCountEveryRow)
{
    s->Run("CREATE TABLE TAlike (ID int NOT NULL PRIMARY KEY, Code nvarchar(10) NULL, Amount numeric(19,6) NULL)");
    provider.SQLText = QStringLiteral("SELECT ID, Code, Amount FROM TAlike");
    provider.UpdateMode = upWhereAll;
    constexpr int rows = 20;
    for (int id = 1; id <= rows; ++id)
        s->Run(QStringLiteral("INSERT INTO TAlike (ID, Code, Amount) VALUES (%1, 'RMB', 5)").arg(id));
    s->Run("UPDATE TAlike SET Amount = 6 WHERE ID = 7");
    s->Run("DELETE FROM TAlike WHERE ID = 12");
    DataPacket d = DeltaOf(provider);
    for (int id = 1; id <= rows; ++id)
        AddRow(d, platform::rsDeleted, {id, QStringLiteral("RMB"), 5.0});
    EXPECT_EQ(ChangedByAnotherUser(d), (QList<int>{7, 12}));
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TAlike").ToInt(), 1);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TAlike WHERE ID = 7").ToInt(), 1);
}

// A run of deletes that compares a numeric column with the rows' double
// (the same in every row): a stored value that casts to that double by
// more digits than the double's shortest decimal (0.1 to 20 places) is
// deleted, as its row's own WHERE deletes it; one that casts to the next
// double fails with its own text.
TEST_P(Apply, KeyedDeletesOfANumericColumnMeetTheirDouble)
{
    s->Run("CREATE TABLE TNumeric (ID int NOT NULL PRIMARY KEY, Amount numeric(30,20) NULL)");
    provider.SQLText = QStringLiteral("SELECT ID, Amount FROM TNumeric");
    provider.UpdateMode = upWhereAll;
    constexpr int rows = 12;
    for (int id = 1; id <= rows; ++id)
        s->Run(QStringLiteral("INSERT INTO TNumeric (ID, Amount) VALUES (%1, 0.10000000000000000555)").arg(id));
    s->Run("UPDATE TNumeric SET Amount = 0.10000000000000002 WHERE ID = 5");
    DataPacket d = DeltaOf(provider);
    for (int id = 1; id <= rows; ++id)
        AddRow(d, platform::rsDeleted, {id, 0.1});
    EXPECT_EQ(ChangedByAnotherUser(d), (QList<int>{5}));
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TNumeric").ToInt(), 1);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TNumeric WHERE ID = 5").ToInt(), 1);
}

// A run of deletes whose rows hold the same values but for one row in one
// column (Code of row 4, Amount of row 5): the stored row was changed to
// the value the other rows hold, so it matches their values, not its own:
// it fails with its own text, the others are deleted.
TEST_P(Apply, KeyedDeletesHoldTheOneValueUnlikeTheOthers)
{
    s->Run("CREATE TABLE TUnlike (ID int NOT NULL PRIMARY KEY, Code nvarchar(10) NULL, Amount numeric(19,6) NULL)");
    provider.SQLText = QStringLiteral("SELECT ID, Code, Amount FROM TUnlike");
    provider.UpdateMode = upWhereAll;
    constexpr int rows = 6;
    const auto code = [](int id) { return id == 4 ? QStringLiteral("USD") : QStringLiteral("RMB"); };
    const auto amount = [](int id) { return id == 5 ? 6.0 : 5.0; };
    for (int id = 1; id <= rows; ++id)
        s->Run(QStringLiteral("INSERT INTO TUnlike (ID, Code, Amount) VALUES (%1, '%2', %3)").arg(id).arg(code(id)).arg(amount(id)));
    s->Run("UPDATE TUnlike SET Code = 'RMB' WHERE ID = 4");
    s->Run("UPDATE TUnlike SET Amount = 5 WHERE ID = 5");
    DataPacket d = DeltaOf(provider);
    for (int id = 1; id <= rows; ++id)
        AddRow(d, platform::rsDeleted, {id, code(id), amount(id)});
    EXPECT_EQ(ChangedByAnotherUser(d), (QList<int>{4, 5}));
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TUnlike WHERE ID IN (4, 5)").ToInt(), 2);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TUnlike").ToInt(), 2);
}

// A run of deletes whose times differ from row to row (each row's time is
// held against its own, to the millisecond: before 1970, late in a century
// and on an ordinary day): a stored row whose time moved by a millisecond
// or a day fails with its own text, the others are deleted.
TEST_P(Apply, KeyedDeletesHoldEachRowsOwnTime)
{
    s->Run("CREATE TABLE TTimes (ID int NOT NULL PRIMARY KEY, Made datetime NULL)");
    provider.SQLText = QStringLiteral("SELECT ID, Made FROM TTimes");
    provider.UpdateMode = upWhereAll;
    // Wall times (UTC: no daylight saving shifts them).
    const auto made = [](int id) -> QDateTime {
        if (id == 3)
            return {QDate(1965, 3, 1), QTime(10, 0, 0, 250), Qt::UTC};
        if (id == 4)
            return {QDate(2099, 12, 31), QTime(23, 59, 59, 999), Qt::UTC};
        return QDateTime(QDate(2026, 6, 1), QTime(8, 30, 0, 125), Qt::UTC).addMSecs(qint64(id) * 86400001);
    };
    const auto text = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); };
    constexpr int rows = 24;
    for (int id = 1; id <= rows; ++id)
        s->Run(QStringLiteral("INSERT INTO TTimes (ID, Made) VALUES (%1, '%2')").arg(id).arg(text(made(id))));
    s->Run(QStringLiteral("UPDATE TTimes SET Made = '%1' WHERE ID = 3").arg(text(made(3).addMSecs(1))));
    s->Run(QStringLiteral("UPDATE TTimes SET Made = '%1' WHERE ID = 5").arg(text(made(5).addMSecs(-1))));
    s->Run(QStringLiteral("UPDATE TTimes SET Made = '%1' WHERE ID = 9").arg(text(made(9).addDays(1))));
    DataPacket d = DeltaOf(provider);
    for (int id = 1; id <= rows; ++id)
        AddRow(d, platform::rsDeleted, {id, platform::DateTime::FromParts(made(id).date(), made(id).time())});
    EXPECT_EQ(ChangedByAnotherUser(d), (QList<int>{3, 5, 9}));
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TTimes").ToInt(), 3);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TTimes WHERE ID IN (3, 5, 9)").ToInt(), 3);
}

// A run of deletes given in no order of its keys, whose integers and times
// differ from row to row (on PostgreSQL held by the server against each
// row's own value at its key's place): every row is deleted, on
// PostgreSQL by one statement (a statement trigger counts those that
// stay: a chunk undone takes its count with it); two stored rows whose
// values were swapped, and a time moved to another row's, fail with their
// own text.
TEST_P(Apply, KeyedDeletesInAnyOrderHoldEachRowsOwnValues)
{
    const bool pg = GetParam() == platform::sql::Backend::PostgreSQL;
    s->Run("CREATE TABLE TPlaced (ID int NOT NULL PRIMARY KEY, N int NULL, Made datetime NULL, Code nvarchar(10) NULL)");
    provider.SQLText = QStringLiteral("SELECT ID, N, Made, Code FROM TPlaced");
    provider.UpdateMode = upWhereAll;
    if (pg) {
        s->Run("CREATE TABLE TPlacedRuns (Runs int NOT NULL)");
        s->Run("INSERT INTO TPlacedRuns VALUES (0)");
        platform::sql::Connection& c = s->query->GetConnection();
        c.Execute(QStringLiteral("CREATE FUNCTION tplaced_run() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$BEGIN UPDATE TPlacedRuns SET Runs = Runs + 1; RETURN NULL; END$$"));
        c.Execute(QStringLiteral("CREATE TRIGGER tplaced_runs AFTER DELETE ON TPlaced FOR EACH STATEMENT "
                                 "EXECUTE FUNCTION tplaced_run()"));
    }
    constexpr int rows = 30;
    const auto n = [](int id) { return id * 7 % 31; };
    const auto made = [](int id) {
        return QDateTime(QDate(2026, 6, 1), QTime(8, 30, 0, 125), Qt::UTC).addMSecs(qint64(id) * 3600007);
    };
    const auto text = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); };
    const auto fill = [&] {
        s->Run("DELETE FROM TPlaced");
        for (int id = 1; id <= rows; ++id)
            s->Run(QStringLiteral("INSERT INTO TPlaced (ID, N, Made, Code) VALUES (%1, %2, '%3', 'RMB')")
                       .arg(id)
                       .arg(n(id))
                       .arg(text(made(id))));
        if (pg)
            s->Run("UPDATE TPlacedRuns SET Runs = 0");
    };
    // The keys 1 … 30 in a shuffled order (11 is prime to 30).
    QList<int> keys;
    for (int i = 0; i < rows; ++i)
        keys << i * 11 % rows + 1;
    const auto delta = [&] {
        DataPacket d = DeltaOf(provider);
        for (const int id : keys)
            AddRow(d, platform::rsDeleted,
                   {id, n(id), platform::DateTime::FromParts(made(id).date(), made(id).time()), QStringLiteral("RMB")});
        return d;
    };
    const auto recordOf = [&](int id) { return int(keys.indexOf(id)) + 1; };
    fill();
    EXPECT_EQ(ChangedByAnotherUser(delta()), QList<int>{});
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TPlaced").ToInt(), 0);
    if (pg) {
        EXPECT_EQ(s->Value("SELECT Runs FROM TPlacedRuns").ToInt(), 1);
    }
    fill();
    s->Run(QStringLiteral("UPDATE TPlaced SET N = %1 WHERE ID = 4").arg(n(9)));
    s->Run(QStringLiteral("UPDATE TPlaced SET N = %1 WHERE ID = 9").arg(n(4)));
    s->Run(QStringLiteral("UPDATE TPlaced SET Made = '%1' WHERE ID = 17").arg(text(made(23))));
    QList<int> failed{recordOf(4), recordOf(9), recordOf(17)};
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(ChangedByAnotherUser(delta()), failed);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TPlaced WHERE ID IN (4, 9, 17)").ToInt(), 3);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TPlaced").ToInt(), 3);
}

// A run of modifications of one shape (compared on every field, DocNum and
// Total set, Total to NULL in one row) writes each row's values as the row
// alone would, inside a client transaction and outside one; a row that
// names a head an earlier row of the run already changed (101 twice) fails
// with its own text and the others are written.
TEST_P(Apply, ModificationRunsWriteEachRowsValues)
{
    provider.SQLText = kHeads;
    provider.UpdateMode = upWhereAll;
    const int keys[] = {101, 102, 103, 101, 104, 109, 106, 108};
    for (const bool transaction : {false, true}) {
        SCOPED_TRACE(transaction ? "in a transaction" : "alone");
        FillHeads(*s, 200);
        DataPacket d = DeltaOf(provider);
        for (const int key : keys)
            AddModify(d, {key, QStringLiteral("N%1").arg(key), 1},
                      {{"DocNum", Variant(QStringLiteral("U%1").arg(key))},
                       {"Total", key == 104 ? Variant::Null() : Variant(2.5)}});
        if (transaction)
            s->conn->BeginTrans();
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
        if (transaction)
            s->conn->CommitTrans();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0].recordNo, 4);
        EXPECT_EQ(failed[0].message, QStringLiteral("Record not found or changed by another user"));
        EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocNum LIKE 'U%'").ToInt(), 7);
        EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocNum LIKE 'U%' AND Total = 2.5").ToInt(), 6);
        EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry = 104 AND DocNum = 'U104' AND Total IS NULL")
                      .ToInt(),
                  1);
        EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry = 105 AND DocNum = 'N105' AND Total IS NULL")
                      .ToInt(),
                  1);
    }
}

// In 1,000 updates the 300th was changed meanwhile (compared on every
// field), the 600th names a row that is gone and the 800th gives a number
// too long for its column; each fails with the text it has alone. Under MaxErrors 0
// nothing is written, without a maximum every other row is; inside a client
// transaction and outside one, by key and compared on every field (rows
// whose Total is null compare it as IS NULL and take turns with the others).
TEST_P(Apply, ThousandUpdatesFailRowByRowWithTheirOwnTexts)
{
    provider.SQLText = kHeads;
    const auto total = [](int key) { return key % 7 == 0 ? Variant::Null() : Variant(1); };
    const auto fill = [&] { FillHeads(*s, 1100); };
    const auto modify = [&](DataPacket& d, int line) {
        const int key = line == 600 ? 99999 : 99 + line;
        AddModify(d, {key, QStringLiteral("N%1").arg(key), total(key)},
                  {{"DocNum", line == 800 ? Variant(QString(300, u'x')) : Variant(QStringLiteral("U%1").arg(key))}});
    };
    const auto alone = [&](int line) {
        fill();
        DataPacket d = DeltaOf(provider);
        modify(d, line);
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
        return failed.size() == 1 ? failed[0].message : QString();
    };
    const QString gone = QStringLiteral("Record not found or changed by another user");
    const auto updated = [&] { return s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocNum LIKE 'U%'").ToInt(); };
    for (const TUpdateMode mode : {upWhereKeyOnly, upWhereAll}) {
        provider.UpdateMode = mode;
        const bool byKey = mode == upWhereKeyOnly;
        const QString tooLong = alone(800);
        ASSERT_FALSE(tooLong.isEmpty());
        ASSERT_NE(tooLong, gone);
        const QList<int> failing = byKey ? QList<int>{600, 800} : QList<int>{300, 600, 800};
        for (const int maxErrors : {0, -1}) {
            for (const bool transaction : {false, true}) {
                SCOPED_TRACE(testing::Message() << (byKey ? "by key, " : "where all, ") << maxErrors
                                                << (transaction ? " in a transaction" : ""));
                fill();
                DataPacket d = DeltaOf(provider);
                for (int line = 1; line <= 1000; ++line)
                    modify(d, line);
                if (transaction)
                    s->conn->BeginTrans();
                int errors = 0;
                const auto failed = platform::DecodeUpdateErrors(Run(d, maxErrors, errors));
                if (transaction) {
                    if (maxErrors == -1)
                        s->conn->CommitTrans();
                    else
                        s->conn->RollbackTrans();
                }
                EXPECT_EQ(s->conn->TransDepth(), 0);
                QList<int> records;
                for (const auto& f : failed) {
                    records.append(f.recordNo);
                    EXPECT_EQ(f.message.toStdString(), (f.recordNo == 800 ? tooLong : gone).toStdString());
                }
                if (maxErrors == 0) {
                    EXPECT_EQ(errors, 1);
                    EXPECT_EQ(records, failing.mid(0, 1));
                    EXPECT_EQ(updated(), 0);
                    continue;
                }
                EXPECT_EQ(records, failing);
                EXPECT_EQ(errors, failing.size());
                EXPECT_EQ(updated(), 1000 - failing.size());
                EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry = 1099 AND DocNum = 'U1099'").ToInt(), 1);
            }
        }
    }
}

// What the resolver keeps from one apply to the next (the table's columns,
// the rewritten statements) is dropped when the schema changes between
// them, also by DDL that a roll-back undoes.
TEST_P(Apply, ASchemaChangeBetweenAppliesIsSeenByTheNext)
{
    provider.SQLText = QStringLiteral("SELECT Code, Amount FROM TDup");
    const auto insert = [&](const char* code) {
        DataPacket d = DeltaOf(provider);
        AddRow(d, platform::rsInserted, {code, 1});
        AddRow(d, platform::rsInserted, {"b", 2});
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
        return failed.empty() ? std::string() : failed[0].message.toStdString();
    };
    const std::string tooLong = "字段 Code 的值长 6 个字符，超过了允许的 4 个字符，不能保存";
    EXPECT_EQ(insert("abcdef"), "");
    EXPECT_EQ(insert("abcdef"), "");
    s->Run("DROP TABLE TDup\nCREATE TABLE TDup (Code nvarchar(4) NULL, Amount numeric(19,6) NULL)");
    EXPECT_EQ(insert("abcdef"), tooLong);
    EXPECT_EQ(insert("abc"), "");
    s->conn->BeginTrans();
    s->Run("DROP TABLE TDup\nCREATE TABLE TDup (Code nvarchar(10) NULL, Amount numeric(19,6) NULL)");
    EXPECT_EQ(insert("abcdef"), "");
    s->conn->RollbackTrans();
    EXPECT_EQ(insert("abcdef"), tooLong);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TDup").ToInt(), 2);
}

// In a transaction a delta of one record runs with its statement's own
// savepoint (no savepoint of the apply around it): a failing row gives its
// own text, and the transaction goes on with the other applies.
TEST_P(Apply, OneRecordDeltasInATransactionFailAloneWithTheirText)
{
    provider.SQLText = kLines;
    provider.UpdateMode = upWhereAll;
    const auto apply = [&](const VariantArray& values) {
        DataPacket d = DeltaOf(provider);
        AddRow(d, platform::rsInserted, values);
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
        return failed.size() == 1 ? failed[0].message : QString();
    };
    const VariantArray duplicate{1, 1, "dup", 1, Variant::Null()};   // the unique index refuses it
    const QString alone = apply(duplicate);
    ASSERT_FALSE(alone.isEmpty());
    s->conn->BeginTrans();
    EXPECT_EQ(apply({10, 1, "I1", 1, Variant::Null()}), QString());
    EXPECT_EQ(apply(duplicate), alone);
    EXPECT_EQ(apply({10, 2, "I2", 2, Variant::Null()}), QString());
    s->conn->CommitTrans();
    EXPECT_EQ(Count("DocEntry = 10"), 2);
    EXPECT_EQ(Count("DocEntry = 1"), 2);
}

// Applies under an ApplyGroup in a transaction: on PostgreSQL the first
// failing row fails the group (one error, its row not reported) and Undo
// takes back what the group's applies wrote; from there, and after Release,
// every apply fails alone with its own text and the transaction goes on.
// SQLite applies as without the group.
TEST_P(Apply, AGroupOfAppliesFailsAtItsFirstFailingRowAndIsUndone)
{
    provider.SQLText = kLines;
    provider.UpdateMode = upWhereAll;
    const auto apply = [&](const VariantArray& values, int& errors) { return ApplyInsert(values, errors); };
    int errors = 0;
    const VariantArray duplicate{1, 1, "dup", 1, Variant::Null()};   // the unique index refuses it
    const QString alone = apply(duplicate, errors);
    ASSERT_FALSE(alone.isEmpty());
    const bool pg = GetParam() == platform::sql::Backend::PostgreSQL;
    s->conn->BeginTrans();
    {
        ApplyGroup group(*s->conn);
        EXPECT_EQ(apply({10, 1, "I1", 1, Variant::Null()}, errors), QString());
        const QString first = apply(duplicate, errors);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(group.Failed(), pg);
        EXPECT_EQ(first, pg ? QString() : alone);
        if (group.Failed()) {
            group.Undo();
            EXPECT_EQ(Count("DocEntry = 10"), 0);
            EXPECT_EQ(apply({10, 1, "I1", 1, Variant::Null()}, errors), QString());
        }
        EXPECT_EQ(apply(duplicate, errors), alone);
    }
    {
        ApplyGroup group(*s->conn);
        EXPECT_EQ(apply({10, 2, "I2", 2, Variant::Null()}, errors), QString());
        group.Release();
        EXPECT_EQ(apply(duplicate, errors), alone);
        EXPECT_FALSE(group.Failed());
        EXPECT_EQ(apply({10, 3, "I3", 3, Variant::Null()}, errors), QString());
    }
    s->conn->CommitTrans();
    EXPECT_EQ(Count("DocEntry = 10"), 3);
    EXPECT_EQ(Count("DocEntry = 1"), 2);
}

// On PostgreSQL the last write of an apply under a group is held back and
// goes with the next statement sent on the connection, before it: whatever
// carries it (a read, another caller's pipeline, a savepoint command, the
// group's release, the commit) finds it written, and when it fails the
// carrier throws, the group is failed, and after Undo the row fails alone
// with its own text. A roll-back drops it unsent. On SQLite nothing is held.
TEST_P(Apply, AWriteHeldBackGoesFirstWithWhateverIsSentAfterIt)
{
    provider.SQLText = kLines;
    provider.UpdateMode = upWhereAll;
    const auto apply = [&](const VariantArray& values, int& errors) { return ApplyInsert(values, errors); };
    int errors = 0;
    const VariantArray duplicate{1, 1, "dup", 1, Variant::Null()};   // the unique index refuses it
    const QString alone = apply(duplicate, errors);
    ASSERT_FALSE(alone.isEmpty());
    const bool pg = GetParam() == platform::sql::Backend::PostgreSQL;
    platform::sql::Connection& c = *s->conn;
    const QString countSql = s->rewriter->Rewrite(QStringLiteral("SELECT COUNT(*) FROM T0810120 WHERE DocEntry = 20"));
    const struct Carrier {
        const char* what;
        std::function<void(ApplyGroup&, int expected)> send;
    } carriers[] = {
        {"a read", [&](ApplyGroup&, int expected) { EXPECT_EQ(Count("DocEntry = 20"), expected); }},
        {"a pipeline of others",
         [&](ApplyGroup&, int expected) {
             platform::sql::Statement count = c.Prepare(countSql);
             platform::sql::Statement again = c.Prepare(countSql);
             c.RunTogether(QList<platform::sql::Statement*>{&count, &again});
             ASSERT_TRUE(count.Next());
             EXPECT_EQ(count.Value(0).ToInt(), expected);
         }},
        {"a savepoint command",
         [&](ApplyGroup&, int) {
             c.Savepoint(QStringLiteral("later"));
             c.RollbackToSavepoint(QStringLiteral("later"));   // a later savepoint: the write stands
             c.ReleaseSavepoint(QStringLiteral("later"));
         }},
        {"the group's release", [&](ApplyGroup& g, int) { g.Release(); }},
        {"the commit", [&](ApplyGroup&, int) { c.CommitTrans(); }},
    };
    int line = 0;
    for (const Carrier& carrier : carriers) {
        SCOPED_TRACE(carrier.what);
        const bool commits = QByteArray(carrier.what) == "the commit";
        // A write that stands.
        ++line;
        c.BeginTrans();
        {
            ApplyGroup group(c);
            EXPECT_EQ(apply({20, line, "H", 1, Variant::Null()}, errors), QString());
            carrier.send(group, line);
            EXPECT_FALSE(group.Failed());
            if (!commits)
                group.Release();
        }
        if (!commits)
            c.CommitTrans();
        EXPECT_EQ(Count("DocEntry = 20"), line);
        // A write that fails when it is sent.
        c.BeginTrans();
        {
            ApplyGroup group(c);
            const QString first = apply(duplicate, errors);
            EXPECT_EQ(first, pg ? QString() : alone);   // held: it has not run yet
            bool thrown = false;
            try {
                carrier.send(group, line);
            } catch (const platform::Error&) {
                thrown = true;
            }
            EXPECT_EQ(thrown, pg);
            EXPECT_EQ(group.Failed(), pg);
            if (pg) {
                group.Undo();
                EXPECT_EQ(apply(duplicate, errors), alone);
            }
        }
        c.RollbackTrans();
        EXPECT_EQ(Count("DocEntry = 20"), line);
        EXPECT_EQ(Count("DocEntry = 1"), 2);
    }
    // A roll-back drops a held write unsent; the next transaction is clean.
    c.BeginTrans();
    {
        ApplyGroup group(c);
        EXPECT_EQ(apply({21, 1, "R", 1, Variant::Null()}, errors), QString());
    }
    c.RollbackTrans();
    EXPECT_EQ(Count("DocEntry = 21"), 0);
    c.BeginTrans();
    EXPECT_EQ(apply({21, 2, "R", 1, Variant::Null()}, errors), QString());
    c.CommitTrans();
    EXPECT_EQ(Count("DocEntry = 21"), 1);
}

// A modified row's UPDATE under a group is held back on PostgreSQL as an
// insert run's last statement is (a document header's UPDATE then goes with
// the next apply's statements, also in the pipeline of its lines' joined
// UPDATE): whatever carries it finds it written; a row changed meanwhile by
// another session affects no row, which fails the group when the write
// goes, and after Undo the row fails alone with its own text. SQLite writes
// it at once.
TEST_P(Apply, AModifiedRowHeldBackIsCheckedWhenItGoes)
{
    provider.SQLText = kLines;
    provider.UpdateMode = upWhereAll;
    platform::sql::Connection& c = *s->conn;
    const bool pg = GetParam() == platform::sql::Backend::PostgreSQL;
    // The error of the apply of a delta (an empty text: none, or the group
    // failed with no row's own text).
    const auto apply = [&](const DataPacket& d) {
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
        return failed.empty() ? QString() : failed[0].message;
    };
    const auto memo = [&](const char* text) {
        DataPacket d = DeltaOf(provider);
        AddModify(d, {1, 2, "B", 2, "x"}, {{"Memo", text}});
        return d;
    };
    DataPacket others = DeltaOf(provider);   // two rows: one joined UPDATE on PostgreSQL
    AddModify(others, {1, 1, "A", 1234.567891, Variant::Null()}, {{"Memo", "o"}});
    AddModify(others, {2, 1, "C", 3, Variant::Null()}, {{"Memo", "o"}});
    const QString changed = QStringLiteral("Record not found or changed by another user");
    const struct Carrier {
        const char* what;
        std::function<void(ApplyGroup&)> send;
    } carriers[] = {
        {"the group's release", [](ApplyGroup& g) { g.Release(); }},
        {"a joined UPDATE", [&](ApplyGroup&) { EXPECT_EQ(apply(others), QString()); }},
    };
    for (const Carrier& carrier : carriers) {
        SCOPED_TRACE(carrier.what);
        const bool joined = QByteArray(carrier.what) == "a joined UPDATE";
        // Written: the read after it sees it.
        c.BeginTrans();
        {
            ApplyGroup group(c);
            EXPECT_EQ(apply(memo("y")), QString());
            carrier.send(group);
            EXPECT_EQ(Count("Memo = 'y'"), 1);
            EXPECT_EQ(Count("Memo = 'o'"), joined ? 2 : 0);
            EXPECT_FALSE(group.Failed());
        }
        c.RollbackTrans();
        EXPECT_EQ(Count("Memo = 'y' OR Memo = 'o'"), 0);
        // The stored row changed by another session: no row matches.
        s->Run("UPDATE T0810120 SET Qty = 5 WHERE DocEntry = 1 AND LineNum = 2");
        c.BeginTrans();
        {
            ApplyGroup group(c);
            EXPECT_EQ(apply(memo("z")), pg ? QString() : changed);   // held: not run yet
            bool thrown = false;
            try {
                carrier.send(group);
            } catch (const platform::Error&) {
                thrown = true;
            }
            EXPECT_EQ(thrown, pg && !joined);   // the joined apply fails the group instead
            EXPECT_EQ(group.Failed(), pg);
            if (pg) {
                group.Undo();
                EXPECT_EQ(apply(memo("z")), changed);
            }
        }
        c.RollbackTrans();
        EXPECT_EQ(Count("Memo = 'z' OR Memo = 'o'"), 0);
        EXPECT_EQ(Count("Qty = 5 AND Memo = 'x'"), 1);
        s->Run("UPDATE T0810120 SET Qty = 2 WHERE DocEntry = 1 AND LineNum = 2");
    }
}

// Deltas of other fields through one provider, in turn and again: each is
// resolved with its own fields (what an apply worked out from a delta's
// fields serves only deltas of the same fields), and a delta naming a field
// the provider does not answer fails each time with its text.
TEST_P(Apply, DeltasOfOtherFieldsInTurnKeepTheirOwnFields)
{
    provider.SQLText = QStringLiteral("SELECT Code, Amount FROM TDup");
    DataPacket both = DeltaOf(provider);
    DataPacket codeOnly = both;
    codeOnly.fields.removeLast();
    DataPacket stranger = both;
    stranger.fields.append(stranger.fields.last());
    stranger.fields.last().name = QStringLiteral("Other");
    AddRow(both, platform::rsInserted, {"a", 1});
    AddRow(codeOnly, platform::rsInserted, {"c"});
    AddRow(stranger, platform::rsInserted, {"x", 3, 9});
    const auto failure = [&](const DataPacket& d) {
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
        return failed.empty() ? std::string() : failed[0].message.toStdString();
    };
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(failure(both), "");
        EXPECT_EQ(failure(stranger), "Field 'Other' is not a field of the provider's result");
        EXPECT_EQ(failure(codeOnly), "");
    }
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TDup WHERE Code = 'a' AND Amount = 1").ToInt(), 2);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TDup WHERE Code = 'c' AND Amount IS NULL").ToInt(), 2);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TDup WHERE Code = 'x'").ToInt(), 0);
}

// Two sessions apply the same provider at once, each on its own
// connection with what it keeps from apply to apply: runs of inserts, an
// update of rows of an earlier apply, and a row the unique index refuses,
// which fails with its own text while the other rows of that apply are
// written.
TEST_P(Apply, TwoSessionsApplyTheSameProviderAtOnce)
{
    constexpr int Applies = 12, Rows = 40;
    const auto session = [&](int doc, std::vector<std::string>& failures) {
        auto conn = platform::sql::Connection::Open(s->db.Descriptor());
        platform::sql::SqlRewriter rewriter(GetParam(), &conn->Types());
        platform::sql::GatewayQuery query(*conn, rewriter);
        TQXDataSetProvider own(QStringLiteral("prvApply"));
        own.SetDataSet(&query);
        own.SQLText = kLines;
        own.UpdateMode = upWhereAll;
        for (int a = 0; a < Applies; ++a) {
            DataPacket d = DeltaOf(own);
            for (int i = 1; i <= Rows; ++i)
                AddRow(d, platform::rsInserted, {doc, a * Rows + i, QStringLiteral("I%1").arg(i), i, Variant::Null()});
            if (a > 0)
                AddModify(d, {doc, a * Rows - 1, QStringLiteral("I%1").arg(Rows - 1), Rows - 1, Variant::Null()},
                          {{"Memo", QStringLiteral("m%1").arg(a)}});
            if (a == 5)
                AddRow(d, platform::rsInserted, {1, 1, "dup", 1, Variant::Null()});
            int errors = 0;
            Variant owner;
            for (const platform::UpdateError& e : platform::DecodeUpdateErrors(own.ApplyUpdates(d, -1, errors, owner)))
                failures.push_back(std::to_string(a) + ": " + e.message.toStdString());
        }
    };
    std::vector<std::string> first, second;
    std::thread other([&] { session(21, second); });
    session(20, first);
    other.join();
    for (const std::vector<std::string>* failures : {&first, &second}) {
        ASSERT_EQ(failures->size(), 1u);
        EXPECT_EQ(failures->front().substr(0, 3), "5: ");
    }
    for (const int doc : {20, 21}) {
        EXPECT_EQ(Count(QStringLiteral("DocEntry = %1").arg(doc).toUtf8().constData()), Applies * Rows);
        EXPECT_EQ(Count(QStringLiteral("DocEntry = %1 AND Memo LIKE 'm%'").arg(doc).toUtf8().constData()),
                  Applies - 1);
    }
    EXPECT_EQ(Count("DocEntry = 1 AND ItemCode = 'dup'"), 0);
}

// A statement without parameters (every compared value NULL) run a second
// time in one apply runs again, rather than reporting its first run.
TEST_P(Apply, AStatementWithoutValuesRunsAgain)
{
    s->Run("INSERT INTO TDup (Code, Amount) VALUES (NULL, NULL)");
    provider.SQLText = QStringLiteral("SELECT Code, Amount FROM TDup");
    DataPacket d = DeltaOf(provider);
    AddRow(d, platform::rsDeleted, {Variant::Null(), Variant::Null()});
    AddRow(d, platform::rsInserted, {Variant::Null(), Variant::Null()});
    AddRow(d, platform::rsDeleted, {Variant::Null(), Variant::Null()});
    int errors = 0;
    EXPECT_TRUE(Run(d, 0, errors).rows.empty());
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM TDup").ToInt(), 0);
}

// A run of deletes turns statement savepoints off while it writes and puts
// back what it found: a caller that had turned them off keeps them off.
TEST_P(Apply, ARunOfDeletesLeavesStatementSavepointsAsItFoundThem)
{
    for (const bool was : {false, true}) {
        SCOPED_TRACE(was ? "on" : "off");
        FillHeads(*s, 110);
        provider.SQLText = kHeads;
        DataPacket d = DeltaOf(provider);
        for (int key = 100; key < 110; ++key)
            AddRow(d, platform::rsDeleted,
                   {key, QStringLiteral("N%1").arg(key), key % 7 == 0 ? Variant::Null() : Variant(1)});
        s->conn->SetStatementSavepoints(was);
        int errors = 0;
        EXPECT_TRUE(Run(d, 0, errors).rows.empty());
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(s->conn->StatementSavepoints(), was);
        EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110 WHERE DocEntry BETWEEN 100 AND 109").ToInt(), 0);
    }
}

TEST_P(Apply, CraftedDeltasAreRefused)
{
    s->Run("INSERT INTO TSecret (ID, Secret) VALUES (1, 's')");
    provider.SQLText = kLines;
    int errors = 0;
    {
        // A claimed table name and origin are not write targets.
        DataPacket d = DeltaOf(provider);
        d.attributes.Set(QStringLiteral("TABLE_NAME"), QStringLiteral("TSecret"));
        AddModify(d, {1, 1, "A", 1234.567891, Variant::Null()}, {{"ItemCode", "Z"}});
        const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
        ASSERT_EQ(failed.size(), 1);
        EXPECT_TRUE(failed[0].message.contains(QLatin1String("TSecret")));
    }
    {
        DataPacket d = DeltaOf(provider);
        d.fields[d.FieldIndex(QStringLiteral("ItemCode"))].origin = QStringLiteral("TSecret.Secret");
        d.fields[d.FieldIndex(QStringLiteral("ItemCode"))].provFlags = platform::pfInUpdate;
        AddModify(d, {1, 1, "A", 1234.567891, Variant::Null()}, {{"ItemCode", "Z"}});
        EXPECT_TRUE(Run(d, -1, errors).rows.empty());
        EXPECT_EQ(Count("DocEntry = 1 AND LineNum = 1 AND ItemCode = 'Z'"), 1);
    }
    {
        // A field the provider does not return.
        DataPacket d = DeltaOf(provider);
        platform::FieldDesc extra;
        extra.name = QStringLiteral("Secret");
        extra.type = platform::FieldType::WideString;
        extra.size = 20;
        d.fields.append(extra);
        AddModify(d, {1, 1, "Z", 1234.567891, Variant::Null(), "s"}, {{"Secret", "stolen"}});
        const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0].message, QStringLiteral("Field 'Secret' is not a field of the provider's result"));
    }
    EXPECT_EQ(s->Value("SELECT Secret FROM TSecret WHERE ID = 1").ToString(), QStringLiteral("s"));
}

// Values that do not fit their column fail their own row with a message
// naming the field; nothing is stored that a later read fails on, and the
// rows that fit are applied as the maximum-errors rule says.
TEST_P(Apply, ValuesThatDoNotFitTheirColumnFailTheirRow)
{
    provider.SQLText = kLines;
    const QString longText(10000, u'长');
    const struct {
        VariantArray values;
        const char* message;   // nullptr: the row fits
    } rows[] = {
        {{3, "seven", "A", 1, Variant::Null()}, "字段 LineNum 的值“seven”不是有效的整数，不能保存"},
        {{3, 2, "A", "lots", Variant::Null()}, "字段 Qty 的值“lots”不是有效的数值，不能保存"},
        {{3, 3, "A", 1, longText}, "字段 Memo 的值长 10000 个字符，超过了允许的 60 个字符，不能保存"},
        {{3, 4, "A", 1e15, Variant::Null()}, "字段 Qty 的值“1E15”超出了允许的范围，不能保存"},
        {{3, 2.5, "A", 1, Variant::Null()}, "字段 LineNum 的值“2.5”不是有效的整数，不能保存"},
        {{3, 1, "A", " 2.5 ", "ok"}, nullptr},    // decimal text is a number
        {{3, "5", "A", 7, QString(60, u'满')}, nullptr},
    };
    for (int maxErrors : {-1, 0}) {
        SCOPED_TRACE(maxErrors);
        DataPacket d = DeltaOf(provider);
        for (const auto& r : rows)
            AddRow(d, platform::rsInserted, r.values);
        AddModify(d, {1, 1, "A", 1234.567891, Variant::Null()}, {{"ItemCode", QString(21, u'x')}});
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, maxErrors, errors));
        if (maxErrors == -1) {
            EXPECT_EQ(errors, 6);
            ASSERT_EQ(failed.size(), 6);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(failed[i].message.toStdString(), rows[i].message);
            EXPECT_EQ(failed[5].message.toStdString(), "字段 ItemCode 的值长 21 个字符，超过了允许的 20 个字符，不能保存");
            EXPECT_EQ(Count("DocEntry = 3"), 2);
            EXPECT_EQ(s->Value("SELECT Qty FROM T0810120 WHERE DocEntry = 3 AND LineNum = 1").ToDouble(), 2.5);
            EXPECT_EQ(Count("DocEntry = 3 AND LineNum = 5 AND Qty = 7"), 1);
            s->Run("DELETE FROM T0810120 WHERE DocEntry = 3");
        } else {
            EXPECT_EQ(failed.size(), 1);
            EXPECT_EQ(Count("DocEntry = 3"), 0);
        }
        EXPECT_EQ(s->conn->TransDepth(), 0);
    }
    // The table reads back whole, every value of its column's type.
    TQXLocalAppServer server(provider);
    platform::ClientDataSet cds;
    cds.SetProviderName(QStringLiteral("prvApply"));
    cds.SetRemoteServer(&server);
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 3);
    EXPECT_EQ(Count("ItemCode = 'A'"), 1);
}

// Update tables named with the owner or in quotes resolve to their table,
// as SQL texts written that way do.
TEST_P(Apply, UpdateTablesNamedWithOwnerOrQuotes)
{
    provider.SQLText = kJoin;
    for (const QString& name : {QStringLiteral("dbo.T0810120"), QStringLiteral("[T0810120]"),
                                QStringLiteral("[dbo].[T0810120]"), QStringLiteral("\"T0810120\"")}) {
        SCOPED_TRACE(name.toStdString());
        provider.UpdateTables().Clear();
        TQXUpdateTable& lines = provider.UpdateTables().AddUpdateTable();
        lines.SetTableName(name);
        lines.UpdateMode = upWhereKeyOnly;
        lines.SetKeyFields(QStringLiteral("DocEntry;LineNum"));
        EXPECT_TRUE(lines.UpdateFieldList().contains(QStringLiteral("Qty"), Qt::CaseInsensitive));
        lines.SetUpdateFields(QStringLiteral("Qty"));
        DataPacket d = DeltaOf(provider);
        AddModify(d, {2, 1, "C", 3, "D2"}, {{"Qty", "8"}});
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
        EXPECT_EQ(errors, 0) << (failed.isEmpty() ? std::string() : failed[0].message.toStdString());
        EXPECT_EQ(Count("DocEntry = 2 AND Qty = 8"), 1);
        s->Run("UPDATE T0810120 SET Qty = 3 WHERE DocEntry = 2");
    }
}

TEST_P(Apply, ErrorPacketCarriesCurrentValues)
{
    provider.SQLText = kHeads;
    s->Run("UPDATE T0810110 SET Total = 99.5 WHERE DocEntry = 1");
    DataPacket d = DeltaOf(provider);
    AddModify(d, {1, "D1", 1234.567891}, {{"DocNum", "N1"}});
    int errors = 0;
    TResolverResponse seen = rrIgnore;
    provider.OnUpdateError = [&](TQXBaseProvider&, TQXPacketDataSet& delta, const platform::Error& e, TUpdateKind kind,
                                 TResolverResponse& response) {
        seen = response;
        EXPECT_EQ(kind, ukModify);
        EXPECT_DOUBLE_EQ(delta.CurValue(2).ToDouble(), 99.5);
    };
    const auto failed = platform::DecodeUpdateErrors(Run(d, 0, errors));
    EXPECT_EQ(seen, rrAbort);
    ASSERT_EQ(failed.size(), 1);
    ASSERT_EQ(failed[0].currentValues.size(), 3);
    EXPECT_EQ(failed[0].currentValues[1].ToString(), QStringLiteral("D1"));
    EXPECT_DOUBLE_EQ(failed[0].currentValues[2].ToDouble(), 99.5);

    // rrApply retries against the values now stored.
    provider.OnUpdateError = [&](TQXBaseProvider&, TQXPacketDataSet&, const platform::Error&, TUpdateKind,
                                 TResolverResponse& response) { response = rrApply; };
    EXPECT_TRUE(Run(d, 0, errors).rows.empty());
    EXPECT_EQ(s->Value("SELECT DocNum FROM T0810110 WHERE DocEntry = 1").ToString(), QStringLiteral("N1"));
}

TEST_P(Apply, OptionsRefuseRows)
{
    provider.SQLText = kHeads;
    struct {
        TProviderOptions options;
        std::uint8_t state;
        const char* message;
    } cases[] = {{poDisableEdits, platform::rsModified, "Modifications are not allowed"},
                 {poDisableInserts, platform::rsInserted, "Inserts are not allowed"},
                 {poDisableDeletes, platform::rsDeleted, "Deletes are not allowed"}};
    for (const auto& c : cases) {
        provider.Options = c.options;
        DataPacket d = DeltaOf(provider);
        if (c.state == platform::rsModified)
            AddModify(d, {1, "D1", 1234.567891}, {{"DocNum", "N1"}});
        else
            AddRow(d, c.state, {c.state == platform::rsInserted ? 5 : 2, "D5", Variant::Null()});
        int errors = 0;
        const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0].message.toStdString(), c.message);
    }
    provider.Options = poReadOnly;
    DataPacket d = DeltaOf(provider);
    int errors = 0;
    try {
        Run(d, -1, errors);
        ADD_FAILURE() << "no failure";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot apply updates to a ReadOnly provider"));
    }
    EXPECT_EQ(s->Value("SELECT COUNT(*) FROM T0810110").ToInt(), 2);
}

TEST_P(Apply, PropagatedChangesBringBackGeneratedKeysAndServerValues)
{
    s->Run("CREATE TABLE TAuto (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Name nvarchar(20) NOT NULL, "
           "Stamp nvarchar(10) DEFAULT 'srv')");
    s->Run("INSERT INTO TAuto (Name) VALUES ('seed')");
    provider.SQLText = QStringLiteral("SELECT ID, Name, Stamp FROM TAuto");
    provider.Options |= poPropogateChanges;
    provider.UpdateMode = upWhereKeyOnly;
    TQXLocalAppServer server(provider);
    platform::ClientDataSet cds;
    cds.SetProviderName(QStringLiteral("prvApply"));
    cds.SetRemoteServer(&server);
    cds.Open();
    ASSERT_EQ(cds.FieldByName(QStringLiteral("ID")).DataType(), platform::FieldType::AutoInc);

    for (const char* name : {"甲", "乙"}) {
        cds.Append();
        cds.FieldByName(QStringLiteral("Name")).SetAsString(QString::fromUtf8(name));
        cds.Post();
    }
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 1));
    cds.Edit();
    cds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("seed2"));
    cds.Post();
    // Meanwhile another user changes a column of the edited row.
    s->Run("UPDATE TAuto SET Stamp = 'other' WHERE ID = 1");
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);

    // Each new row carries the key the database gave it.
    for (const auto& [name, id] : {std::pair{"甲", 2}, std::pair{"乙", 3}}) {
        ASSERT_TRUE(cds.Locate(QStringLiteral("Name"), QString::fromUtf8(name))) << name;
        EXPECT_EQ(cds.FieldByName(QStringLiteral("ID")).AsInteger(), id) << name;
    }
    // The edited row is read back as the database now holds it.
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 1));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("seed2"));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Stamp")).AsString(), QStringLiteral("other"));

    // The keys are real: a later edit of a new row finds it.
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 3));
    cds.Edit();
    cds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("乙2"));
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(s->Value(QStringLiteral("SELECT Name FROM TAuto WHERE ID = 3")).ToString(), QStringLiteral("乙2"));

    // A rolled-back apply propagates nothing.
    cds.AppendRecord({Variant::Null(), QStringLiteral("丙"), Variant::Null()});
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 2));
    cds.Delete();
    s->Run("DELETE FROM TAuto WHERE ID = 2");
    cds.OnReconcileError = [](platform::ClientDataSet&, const platform::ReconcileError&, platform::UpdateKind,
                              platform::ReconcileAction& action) { action = platform::raSkip; };
    EXPECT_EQ(cds.ApplyUpdates(0), 1);
    ASSERT_TRUE(cds.Locate(QStringLiteral("Name"), QStringLiteral("丙")));
    EXPECT_TRUE(cds.FieldByName(QStringLiteral("ID")).IsNull());
    EXPECT_EQ(s->Value(QStringLiteral("SELECT COUNT(*) FROM TAuto")).ToInt(), 2);
}

TEST_P(Apply, FieldsLeftEmptyInANewRowTakeTheColumnDefaults)
{
    s->Run("CREATE TABLE TDefaults (ID int NOT NULL PRIMARY KEY, Kind int NOT NULL DEFAULT 7, "
           "Memo nvarchar(10) DEFAULT 'srv', Note nvarchar(10) NULL)");
    provider.SQLText = QStringLiteral("SELECT ID, Kind, Memo, Note FROM TDefaults");
    TQXLocalAppServer server(provider);
    platform::ClientDataSet cds;
    cds.SetProviderName(QStringLiteral("prvApply"));
    cds.SetRemoteServer(&server);
    cds.Open();
    cds.Append();
    cds.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    cds.Post();
    cds.AppendRecord({2, 3, "mine", "n"});
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(s->Value(QStringLiteral("SELECT Kind FROM TDefaults WHERE ID = 1")).ToInt(), 7);
    EXPECT_EQ(s->Value(QStringLiteral("SELECT Memo FROM TDefaults WHERE ID = 1")).ToString(), QStringLiteral("srv"));
    EXPECT_TRUE(s->Value(QStringLiteral("SELECT Note FROM TDefaults WHERE ID = 1")).IsNull());
    EXPECT_EQ(s->Value(QStringLiteral("SELECT Kind FROM TDefaults WHERE ID = 2")).ToInt(), 3);
    EXPECT_EQ(s->Value(QStringLiteral("SELECT Memo FROM TDefaults WHERE ID = 2")).ToString(), QStringLiteral("mine"));

    // Rows that set different columns, in turn, in one apply (on
    // PostgreSQL one statement with DEFAULT where a row sets nothing); a
    // row that fails among them fails alone with the text it has alone.
    const auto row = [](int id) -> VariantArray {
        return {id == 13 ? 1 : id, id % 3 == 0 ? Variant(id) : Variant(), Variant(),
                id % 2 == 0 ? Variant(QStringLiteral("n%1").arg(id)) : Variant()};
    };
    DataPacket one = DeltaOf(provider);
    AddRow(one, platform::rsInserted, row(13));
    int errors = 0;
    const auto failedAlone = platform::DecodeUpdateErrors(Run(one, 0, errors));
    ASSERT_EQ(failedAlone.size(), 1);
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        s->Run("DELETE FROM TDefaults WHERE ID >= 10");
        DataPacket d = DeltaOf(provider);
        for (int id = 10; id <= 15; ++id)
            AddRow(d, platform::rsInserted, row(id));
        if (inTransaction)
            s->conn->BeginTrans();
        const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
        if (inTransaction)
            s->conn->CommitTrans();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0].recordNo, 4);
        EXPECT_EQ(failed[0].message.toStdString(), failedAlone[0].message.toStdString());
        EXPECT_EQ(s->Value(QStringLiteral("SELECT COUNT(*) FROM TDefaults WHERE ID >= 10")).ToInt(), 5);
        EXPECT_EQ(s->Value(QStringLiteral("SELECT Kind * 100 + ID FROM TDefaults WHERE ID = 12")).ToInt(), 1212);
        EXPECT_EQ(s->Value(QStringLiteral("SELECT Kind * 100 + ID FROM TDefaults WHERE ID = 11")).ToInt(), 711);
        EXPECT_EQ(s->Value(QStringLiteral("SELECT Memo FROM TDefaults WHERE ID = 15")).ToString(),
                  QStringLiteral("srv"));
        EXPECT_EQ(s->Value(QStringLiteral("SELECT Note FROM TDefaults WHERE ID = 14")).ToString(),
                  QStringLiteral("n14"));
        EXPECT_EQ(s->Value(QStringLiteral("SELECT COUNT(*) FROM TDefaults WHERE ID >= 10 AND Note IS NULL")).ToInt(),
                  2);
    }

    // Rows that set as many columns as each other, but other ones, in turn:
    // each row's values go to its own columns (a row joins the rows held
    // before it only when it sets the same columns).
    s->Run("DELETE FROM TDefaults WHERE ID >= 10");
    DataPacket turns = DeltaOf(provider);
    for (int id = 20; id < 26; ++id)
        AddRow(turns, platform::rsInserted,
               {id, id % 2 == 0 ? Variant(id) : Variant(), Variant(),
                id % 2 == 0 ? Variant() : Variant(QStringLiteral("n%1").arg(id))});
    EXPECT_TRUE(platform::DecodeUpdateErrors(Run(turns, 0, errors)).isEmpty());
    for (int id = 20; id < 26; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(s->Value(QStringLiteral("SELECT Kind FROM TDefaults WHERE ID = %1").arg(id)).ToString(),
                  id % 2 == 0 ? QString::number(id) : QStringLiteral("7"));
        EXPECT_EQ(s->Value(QStringLiteral("SELECT COALESCE(Note, '-') FROM TDefaults WHERE ID = %1").arg(id)).ToString(),
                  id % 2 == 0 ? QStringLiteral("-") : QStringLiteral("n%1").arg(id));
    }

}

// Runs of inserts of one shape after another, each shape met again after
// another: a row joins only a run that sets the columns it sets, whichever
// shape the resolver met before (here one that sets as many).
TEST_P(Apply, ARowJoinsOnlyARunOfItsOwnShape)
{
    s->Run("CREATE TABLE TDefaults (ID int NOT NULL PRIMARY KEY, Kind int NOT NULL DEFAULT 7, "
           "Memo nvarchar(10) DEFAULT 'srv', Note nvarchar(10) NULL)");
    provider.SQLText = QStringLiteral("SELECT ID, Kind, Memo, Note FROM TDefaults");
    DataPacket d = DeltaOf(provider);
    const auto kind = [](int id) -> VariantArray { return {id, id, Variant(), Variant()}; };
    const auto note = [](int id) -> VariantArray { return {id, Variant(), Variant(), QString::number(id)}; };
    for (const VariantArray& row : {kind(1), kind(2), note(3), note(4), kind(5), kind(6), note(7), kind(8)})
        AddRow(d, platform::rsInserted, row);
    int errors = 0;
    EXPECT_TRUE(platform::DecodeUpdateErrors(Run(d, 0, errors)).isEmpty());
    EXPECT_EQ(s->Value(QStringLiteral("SELECT COUNT(*) FROM TDefaults")).ToInt(), 8);
    EXPECT_EQ(s->Value(QStringLiteral("SELECT COUNT(*) FROM TDefaults WHERE ID IN (1, 2, 5, 6, 8) AND Kind = ID AND "
                                      "Note IS NULL")).ToInt(),
              5);
    EXPECT_EQ(s->Value(QStringLiteral("SELECT COUNT(*) FROM TDefaults WHERE ID IN (3, 4, 7) AND Kind = 7 AND "
                                      "Note = CAST(ID AS varchar(10))")).ToInt(),
              3);
}

// Rows that leave out different columns without a default (a voucher's
// debit and credit lines) are stored as each alone would be, whatever run
// and chunk of it they share (their NULLs in other places in every chunk,
// amounts whole, fractional and exact): the columns they leave out hold
// NULL, those with a default take it, and a row that fails fails alone.
// A row that joins a held run of inserts has its values converted and
// checked as the same row resolved alone: each edge value below, on a row
// between rows of the run's shape, stores the same value (type and text as
// read back) or fails with the same text as that row in a delta of its own.
TEST_P(Apply, ARowInARunOfInsertsStoresAndFailsAsAlone)
{
    s->Run("CREATE TABLE TEdges (ID int NOT NULL PRIMARY KEY, S smallint NULL, F bit NULL, C char(4) NULL, "
           "T nvarchar(5) NULL, A numeric(6,2) NULL, R float NULL, D datetime NULL)");
    provider.SQLText = QStringLiteral("SELECT ID, S, F, C, T, A, R, D FROM TEdges");
    const platform::DateTime day = platform::DateTime::FromParts(QDate(2026, 6, 1), QTime(8, 30, 0, 125));
    const auto row = [&](int id) -> VariantArray { return {id, 7, true, "ab", "五个", 12.5, 0.25, day}; };
    const auto cur = [](const char* t) { return Variant(*platform::Currency::FromString(QString::fromUtf8(t))); };
    const struct {
        int column;
        Variant value;
    } edges[] = {
        {1, 32767}, {1, 32768}, {1, -32769}, {1, Variant(static_cast<long long>(5))}, {1, " 12 "}, {1, 2.0},
        {1, 2.5}, {1, true}, {1, Variant::Null()},
        {2, false}, {2, 1}, {2, 2}, {2, "true"}, {2, "x"},
        {3, "abcd"}, {3, "abcd  "}, {3, "abcde"}, {3, ""}, {3, 42},
        {4, "五个字符啊"}, {4, "五个字符啊!"}, {4, ""}, {4, 42}, {4, Variant::Null()},
        {5, 9999.99}, {5, 10000}, {5, -9999.995}, {5, 0.125}, {5, 0.135}, {5, cur("12.3456")}, {5, cur("10000")},
        {5, " 0.125 "}, {5, "1e3"}, {5, "lots"}, {5, std::nan("")}, {5, HUGE_VAL}, {5, true},
        {5, Variant(static_cast<long long>(99))}, {5, Variant(static_cast<long long>(10000))},
        {6, 1e300}, {6, -0.1}, {6, "2.5"}, {6, Variant(static_cast<long long>(1) << 60)},
        {7, platform::DateTime::FromParts(QDate(1900, 1, 1), QTime(0, 0))}, {7, "2026-06-01 08:30:00"}, {7, 45000.5},
        {7, "someday"}, {7, true},
    };
    const QStringList columns{"ID", "S", "F", "C", "T", "A", "R", "D"};
    const auto stored = [&](int id) {
        QStringList out;
        for (const QString& c : columns) {
            const Variant v = s->Value(QStringLiteral("SELECT %1 FROM TEdges WHERE ID = %2").arg(c).arg(id));
            out << QStringLiteral("%1:%2").arg(int(v.Type())).arg(v.IsNull() ? QStringLiteral("null") : v.ToString());
        }
        return out.join(u' ').toStdString();
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(columns[e.column], e.value.ToString()).toStdString());
        VariantArray edge = row(100);
        edge[e.column] = e.value;
        s->Run("DELETE FROM TEdges");
        int errors = 0;
        const QString alone = ApplyInsert(edge, errors);
        const std::string aloneRow = alone.isEmpty() ? stored(100) : std::string();
        s->Run("DELETE FROM TEdges");
        DataPacket d = DeltaOf(provider);
        for (int id = 1; id <= 3; ++id)
            AddRow(d, platform::rsInserted, row(id));
        AddRow(d, platform::rsInserted, edge);
        for (int id = 4; id <= 5; ++id)
            AddRow(d, platform::rsInserted, row(id));
        const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
        if (alone.isEmpty()) {
            EXPECT_TRUE(failed.isEmpty());
            EXPECT_EQ(stored(100), aloneRow);
        } else {
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed[0].recordNo, 4);
            EXPECT_EQ(failed[0].message.toStdString(), alone.toStdString());
        }
        EXPECT_EQ(s->Value(QStringLiteral("SELECT COUNT(*) FROM TEdges")).ToInt(), alone.isEmpty() ? 6 : 5);
    }
}

TEST_P(Apply, RowsLeavingOutOtherNullableColumnsStoreWhatTheyGive)
{
    for (const char* table : {"TSides", "TAlone"})
        s->Run(QStringLiteral("CREATE TABLE %1 (ID int NOT NULL PRIMARY KEY, Debit numeric(19,6) NULL, Credit "
                              "numeric(19,6) NULL, Memo nvarchar(10) DEFAULT 'srv', Kind int NOT NULL DEFAULT 7, Note nvarchar(10) NULL)")
                   .arg(QLatin1StringView(table)));
    provider.SQLText = QStringLiteral("SELECT ID, Debit, Credit, Memo, Kind, Note FROM TSides");
    // Rows 6 and 150 repeat ids 1 and 2 (refused); a note first comes late
    // in the run (row 200), past the rows a run is widened for.
    constexpr int rows = 250;
    const auto row = [](int id) -> VariantArray {
        const int key = id == 6 ? 1 : id == 150 ? 2 : id;
        const bool debit = id % 3 == 0 || id % 7 == 0;
        const bool credit = id % 3 == 1 || id % 5 == 0;
        return {key, debit ? (id % 2 == 0 ? Variant(id * 10) : Variant(id + 0.125)) : Variant(),
                credit ? Variant(platform::Currency::FromUnits(id * 12345)) : Variant(),
                id % 4 == 0 ? Variant(QStringLiteral("m%1").arg(id)) : Variant(), Variant(),
                id >= 200 && id % 10 == 0 ? Variant(QStringLiteral("n%1").arg(id)) : Variant()};
    };
    DataPacket d = DeltaOf(provider);
    s->conn->BeginTrans();
    for (int id = 1; id <= rows; ++id) {
        const VariantArray values = row(id);
        AddRow(d, platform::rsInserted, values);
        if (id == 6 || id == 150)
            continue;
        // The row's own statement: the columns it gives.
        QStringList columns;
        QList<Variant> given;
        const QStringList names = {"ID", "Debit", "Credit", "Memo", "Kind", "Note"};
        for (int i = 0; i < names.size(); ++i) {
            if (!values[i].IsUnassigned()) {
                columns << names[i];
                given << values[i];
            }
        }
        s->query->ExecuteStatement(QStringLiteral("INSERT INTO TAlone (%1) VALUES (%2)")
                                       .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                                   given);
    }
    s->conn->CommitTrans();
    int errors = 0;
    const auto failed = platform::DecodeUpdateErrors(Run(d, -1, errors));
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[0].recordNo, 6);
    EXPECT_EQ(failed[1].recordNo, 150);
    const auto stored = [&](const char* table) {
        platform::sql::Statement read = s->conn->Query(
            QStringLiteral("SELECT ID, Debit, Credit, Memo, Kind, Note FROM %1 ORDER BY ID").arg(QLatin1StringView(table)));
        QStringList out;
        while (read.Next()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i)
                cells << (read.Value(i).IsEmpty() ? QStringLiteral("-") : read.Value(i).ToString());
            out << cells.join(u'|');
        }
        return out;
    };
    const QStringList written = stored("TSides");
    EXPECT_EQ(written.size(), rows - 2);
    EXPECT_EQ(written, stored("TAlone"));
}

TEST_P(Apply, RowRequestsRefreshAndFetchDetails)
{
    provider.SQLText = kHeads;
    DataPacket row = DeltaOf(provider);
    row.attributes = {};
    AddRow(row, platform::rsUnmodified, {1, "old", Variant::Null()});
    Variant owner;
    const DataPacket refreshed = provider.RowRequest(row, platform::xrpRefresh, owner);
    ASSERT_EQ(refreshed.rows.size(), 1u);
    EXPECT_EQ(refreshed.rows[0].Value(1).ToString(), QStringLiteral("D1"));

    const DataPacket details = provider.RowRequest(row, platform::xrpFetchDetails, owner);
    ASSERT_EQ(details.rows.size(), 1u);
    EXPECT_EQ(details.rows[0].Value(1).ToString(), QStringLiteral("old"));
    EXPECT_NO_THROW(platform::ValidatePacketShape(details));

    const DataPacket both = provider.RowRequest(row, platform::xrpRefresh | platform::xrpFetchDetails, owner);
    ASSERT_EQ(both.rows.size(), 1u);
    EXPECT_EQ(both.rows[0].Value(1).ToString(), QStringLiteral("D1"));
}

QX_BACKEND_SUITE(Apply);

} // namespace
