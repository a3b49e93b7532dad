// The node editor's rules on plain datasets: the children prefix an
// appended node takes from its ancestors, and the parent and place choices
// of a placed node (the account and category editors).

#include "framework/common/levels/LevelNodeEdit.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

TEST(LevelNodeEdit, AncestorsPrefixJoinsTheNamesPassedOn)
{
    ClientDataSet tree;
    tree.AddField(QStringLiteral("LevelCode"), FieldType::WideString, 40);
    tree.AddField(QStringLiteral("PLevelCode"), FieldType::WideString, 40);
    tree.AddField(QStringLiteral("Name"), FieldType::WideString, 40);
    tree.AddField(QStringLiteral("InFull"), FieldType::Boolean);
    tree.CreateDataSet();
    tree.AppendRecord({Variant(QStringLiteral("01.")), Variant::Null(), Variant(QStringLiteral("华东")), Variant(true)});
    tree.AppendRecord({Variant(QStringLiteral("01.01.")), Variant(QStringLiteral("01.")), Variant(QStringLiteral("江苏")),
                       Variant(false)});
    tree.AppendRecord({Variant(QStringLiteral("01.01.01.")), Variant(QStringLiteral("01.01.")),
                       Variant(QStringLiteral("南京")), Variant(true)});
    LevelTreeScheme scheme = LevelTreeScheme::Levels(21);
    struct Case {
        const char* code;
        const char* separator;
        const char* prefix;
    };
    // A node that does not pass its name on is skipped, the rest top-down;
    // the districts join without separator; the top gives no prefix.
    for (const Case& c : {Case{"01.01.01.", " - ", "华东 - 南京"}, Case{"01.01.", " - ", "华东"},
                          Case{"01.01.01.", "", "华东南京"}, Case{"", " - ", ""}, Case{"09.", " - ", ""}}) {
        scheme.separator = QString::fromUtf8(c.separator);
        EXPECT_EQ(LevelNodeSave::AncestorsPrefix(tree, QString::fromUtf8(c.code), scheme), QString::fromUtf8(c.prefix))
            << c.code << " [" << c.separator << "]";
    }
}

// The chart of type 1: two top accounts, the first with two children, and
// the "第一个" entry of the place list.
struct Chart {
    ClientDataSet rows;
    ClientDataSet node;
    LevelNodeColumns columns = LevelNodeColumns::Accounts();

    Chart()
    {
        for (ClientDataSet* ds : {&rows, &node}) {
            ds->AddField(columns.key, FieldType::Integer);
            ds->AddField(columns.code, FieldType::WideString, 20);
            ds->AddField(columns.name, FieldType::WideString, 40);
            ds->AddField(columns.fullName, FieldType::WideString, 80);
            ds->AddField(columns.levelCode, FieldType::WideString, 40);
            ds->AddField(columns.parentCode, FieldType::WideString, 40);
            ds->AddField(columns.type, FieldType::Integer);
            ds->AddField(columns.levels, FieldType::Integer);
            ds->AddField(columns.inFull, FieldType::Boolean);
            ds->AddField(columns.isNode, FieldType::Boolean);
            ds->CreateDataSet();
        }
        Add(rows, 0, "", "第一个", LevelNodeEdit::FirstPlaceCode, "", 0, 0);
        Add(rows, 1, "1001", "现金", "1.01.", "1.", 1, 1);
        Add(rows, 2, "100101", "人民币", "1.01.01.", "1.01.", 1, 2);
        Add(rows, 3, "100102", "美元", "1.01.02.", "1.01.", 1, 2);
        Add(rows, 4, "1002", "银行", "1.02.", "1.", 1, 1);
        Add(rows, 5, "2001", "借款", "2.01.", "2.", 2, 1);
        rows.SetIndexFieldNames(QStringLiteral("AcctType;LevelCode"));
    }

    static void Add(ClientDataSet& ds, int id, const char* code, const char* name, const QString& levelCode,
                    const char* parent, int type, int levels)
    {
        ds.AppendRecord({Variant(id), Variant(QString::fromUtf8(code)), Variant(QString::fromUtf8(name)),
                         Variant(QString::fromUtf8(name)), Variant(levelCode), Variant(QString::fromUtf8(parent)),
                         Variant(type), Variant(levels), Variant(true), Variant(true)});
    }

    // The node being edited: id, level code, parent and level.
    void Edit(int id, const char* levelCode, const char* parent, int levels)
    {
        node.EmptyDataSet();
        Add(node, id, "x", "x", QString::fromUtf8(levelCode), parent, 1, levels);
    }

    QStringList Accepted(const std::function<bool(const ClientDataSet&)>& test)
    {
        QStringList codes;
        for (rows.First(); !rows.Eof(); rows.Next())
            if (test(rows))
                codes << rows.FieldByName(columns.levelCode).AsString();
        return codes;
    }
};

TEST(LevelNodeEdit, PlacedNodeParentsAndPlaces)
{
    Chart chart;
    const auto parents = [&] {
        return chart.Accepted(
            [&](const ClientDataSet& r) { return LevelNodeEdit::MayBeParent(r, chart.node, chart.columns, "1."); });
    };
    const auto places = [&](bool parentChosen) {
        return chart.Accepted(
            [&](const ClientDataSet& r) { return LevelNodeEdit::IsPlace(r, chart.node, chart.columns, parentChosen); });
    };
    // The second level of type 1 offers its top accounts; a moved account
    // never its own subtree, a new one every other.
    chart.Edit(-1, "", "1.01.", 2);
    EXPECT_EQ(parents(), (QStringList{"1.01.", "1.02."}));
    chart.Edit(1, "1.01.", "1.", 2);
    EXPECT_EQ(parents(), (QStringList{"1.02."}));
    // The places: the first place and the parent's other children of the
    // type, none while no parent is chosen.
    chart.Edit(3, "1.01.02.", "1.01.", 2);
    EXPECT_EQ(places(true), (QStringList{"0.", "1.01.01."}));
    EXPECT_EQ(places(false), QStringList());
    chart.Edit(-1, "", "", 2);
    EXPECT_EQ(places(true), QStringList());
}

TEST(LevelNodeEdit, PlacedNodeDefaultPlaceAndItsNumber)
{
    Chart chart;
    chart.Edit(4, "1.02.", "1.", 1);
    chart.rows.OnFilterRecord = [&](ClientDataSet& r, bool& accept) {
        accept = LevelNodeEdit::IsPlace(r, chart.node, chart.columns, true);
    };
    chart.rows.SetFiltered(true);
    // Staying under its loaded parent: the entry before its own code; a new
    // or re-parented node goes last.
    EXPECT_EQ(LevelNodeEdit::DefaultPlace(chart.rows, chart.columns, "1.02.", true), QStringLiteral("1.01."));
    EXPECT_EQ(LevelNodeEdit::DefaultPlace(chart.rows, chart.columns, "1.01.", true), QStringLiteral("0."));
    EXPECT_EQ(LevelNodeEdit::DefaultPlace(chart.rows, chart.columns, "", true), QStringLiteral("1.01."));
    EXPECT_EQ(LevelNodeEdit::DefaultPlace(chart.rows, chart.columns, "1.02.", false), QStringLiteral("1.01."));
    EXPECT_EQ(LevelNodeEdit::PlaceNumber(chart.rows, chart.columns, "0."), 1);
    EXPECT_EQ(LevelNodeEdit::PlaceNumber(chart.rows, chart.columns, "1.01."), 2);
    EXPECT_EQ(LevelNodeEdit::PlaceNumber(chart.rows, chart.columns, "9.99."), 0);
    EXPECT_EQ(LevelNodeEdit::PlaceNumber(chart.rows, chart.columns, ""), 0);
}

TEST(LevelNodeEdit, LoadedNodeAndItsParent)
{
    Chart chart;
    chart.Edit(3, "1.01.02.", "1.01.", 2);
    LevelNodeLoaded loaded = LevelNodeLoaded::Read(chart.node, chart.columns, LevelCodeRule::Chart(0));
    EXPECT_EQ(loaded.levelCode, QStringLiteral("1.01.02."));
    EXPECT_EQ(loaded.parentCode, QStringLiteral("1.01."));
    EXPECT_EQ(loaded.code, QStringLiteral("x"));
    EXPECT_EQ(loaded.levels, 2);
    EXPECT_EQ(loaded.childrenPrefix, QStringLiteral("x"));
    loaded.FindParent(chart.rows, chart.columns);
    EXPECT_EQ(loaded.parentID, 1);
    // A top node's parent is a class root (a negative or no id): 0.
    loaded.parentCode = QStringLiteral("0.");
    loaded.FindParent(chart.rows, chart.columns);
    EXPECT_EQ(loaded.parentID, 0);
    chart.node.EmptyDataSet();
    const LevelNodeLoaded fresh = LevelNodeLoaded::Read(chart.node, chart.columns, LevelCodeRule::Chart(0));
    EXPECT_TRUE(fresh.levelCode.isEmpty() && fresh.childrenPrefix.isEmpty() && fresh.levels == 0);
}

} // namespace
