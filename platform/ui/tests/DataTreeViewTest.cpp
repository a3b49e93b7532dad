// The data-aware tree and its pop-up editor: shape from key and parent
// fields, images by state, navigation both ways, rebuilds that keep the
// expanded and current nodes, and the pop-up's choosing.

#include "UiTestUtil.h"

#include "platform/ui/DataTreeView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace uitest;

namespace {

// LevelCode (key), PLevelCode (parent), Name.
std::unique_ptr<ClientDataSet> MakeLevels(const QList<QList<Variant>>& rows)
{
    auto ds = std::make_unique<ClientDataSet>(QStringLiteral("cdsLevels"));
    FieldDefs& defs = ds->GetFieldDefs();
    defs.Add(QStringLiteral("LevelCode"), FieldType::String, 20);
    defs.Add(QStringLiteral("PLevelCode"), FieldType::String, 20);
    defs.Add(QStringLiteral("Name"), FieldType::WideString, 40);
    ds->CreateDataSet();
    for (const QList<Variant>& row : rows)
        ds->AppendRecord(row);
    ds->MergeChangeLog();
    ds->First();
    return ds;
}

// 01 华东 { 0101 上海, 0102 江苏 { 010201 南京 } }, 02 华北.
std::unique_ptr<ClientDataSet> MakeDistricts()
{
    return MakeLevels({{"01", Variant::Null(), "华东"},
                       {"0101", "01", "上海"},
                       {"0102", "01", "江苏"},
                       {"010201", "0102", "南京"},
                       {"02", Variant::Null(), "华北"}});
}

// The tree as text: a node per line, indented by depth.
QStringList Shape(const QTreeWidget& tree)
{
    QStringList out;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
        out.append(QString(depth * 2, u' ') + node->text(0));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return out;
}

std::unique_ptr<DataTreeView> MakeTree(ClientDataSet& ds)
{
    auto tree = std::make_unique<DataTreeView>();
    tree->SetKeyField(QStringLiteral("LevelCode"));
    tree->SetParentField(QStringLiteral("PLevelCode"));
    tree->SetListField(QStringLiteral("Name"));
    tree->SetDataSet(&ds);
    tree->resize(300, 300);
    tree->show();
    QApplication::processEvents();
    return tree;
}

QString CurrentCode(ClientDataSet& ds)
{
    return ds.FieldByName(QStringLiteral("LevelCode")).AsString();
}

TEST(DataTreeView, BuildsTheTreeFromKeyAndParentInRowOrder)
{
    auto ds = MakeDistricts();
    auto tree = MakeTree(*ds);
    EXPECT_EQ(Shape(*tree), QStringList({"华东", "  上海", "  江苏", "    南京", "华北"}));
}

TEST(DataTreeView, OrphansCyclesAndARootValueStayVisible)
{
    // A parent no row has, a two-row cycle and a self-parent: every row is
    // still shown, none is lost under an unreachable node.
    auto ds = MakeLevels({{"A", Variant::Null(), "a"},
                          {"B", "X", "b (orphan)"},
                          {"C", "D", "c"},
                          {"D", "C", "d"},
                          {"E", "E", "e"}});
    auto tree = MakeTree(*ds);
    EXPECT_EQ(Shape(*tree), QStringList({"a", "b (orphan)", "c", "  d", "e"}));

    // A root value other than Null: rows with that parent are top-level,
    // and a Null parent is no longer the root but names no row either.
    auto rooted = MakeLevels({{"1", "0", "one"}, {"11", "1", "one-one"}, {"2", "0", "two"}});
    auto tree2 = MakeTree(*rooted);
    tree2->SetRootValue(Variant(QStringLiteral("0")));
    EXPECT_EQ(Shape(*tree2), QStringList({"one", "  one-one", "two"}));
}

TEST(DataTreeView, ImagesFollowChildrenAndExpansion)
{
    auto ds = MakeDistricts();
    auto tree = MakeTree(*ds);
    QTreeWidgetItem* east = tree->NodeOf(Variant(QStringLiteral("01")));
    QTreeWidgetItem* shanghai = tree->NodeOf(Variant(QStringLiteral("0101")));
    ASSERT_TRUE(east && shanghai);
    EXPECT_EQ(DataTreeView::ImageIndex(east), 0);
    EXPECT_EQ(DataTreeView::ImageIndex(shanghai), 2);
    EXPECT_EQ(DataTreeView::ImageIndex(tree->NodeOf(Variant(QStringLiteral("02")))), 2);

    QList<QIcon> images;
    for (const QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QPixmap pm(8, 8);
        pm.fill(c);
        images.append(QIcon(pm));
    }
    tree->SetImages(images);
    auto colour = [](const QTreeWidgetItem* node) { return node->icon(0).pixmap(8, 8).toImage().pixelColor(4, 4); };
    EXPECT_EQ(colour(east), QColor(Qt::red));
    tree->expandItem(east);
    EXPECT_EQ(DataTreeView::ImageIndex(east), 1);
    EXPECT_EQ(colour(east), QColor(Qt::green));
    tree->collapseItem(east);
    EXPECT_EQ(colour(east), QColor(Qt::red));
    EXPECT_EQ(colour(shanghai), QColor(Qt::blue));
}

TEST(DataTreeView, CurrentNodeAndDataSetFollowEachOther)
{
    auto ds = MakeDistricts();
    auto tree = MakeTree(*ds);
    EXPECT_EQ(tree->CurrentKey().ToString(), "01");

    // Dataset → tree, also to a node inside a collapsed branch.
    ds->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("010201")));
    EXPECT_EQ(tree->CurrentKey().ToString(), "010201");
    EXPECT_TRUE(tree->NodeOf(Variant(QStringLiteral("0102")))->isExpanded());

    // Tree → dataset.
    tree->setCurrentItem(tree->NodeOf(Variant(QStringLiteral("02"))));
    EXPECT_EQ(CurrentCode(*ds), "02");
    EXPECT_TRUE(tree->SelectKey(Variant(QStringLiteral("0101"))));
    EXPECT_EQ(CurrentCode(*ds), "0101");
    EXPECT_FALSE(tree->SelectKey(Variant(QStringLiteral("99"))));
    EXPECT_EQ(CurrentCode(*ds), "0101");
}

TEST(DataTreeView, RebuildKeepsExpandedAndCurrentNodes)
{
    auto ds = MakeDistricts();
    auto tree = MakeTree(*ds);
    tree->expandItem(tree->NodeOf(Variant(QStringLiteral("01"))));
    tree->SelectKey(Variant(QStringLiteral("0102")));

    // A new row under 上海, added with the controls off: one rebuild.
    ds->DisableControls();
    ds->AppendRecord({"010101", "0101", "浦东"});
    ds->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("0102")));
    ds->EnableControls();
    EXPECT_EQ(Shape(*tree), QStringList({"华东", "  上海", "    浦东", "  江苏", "    南京", "华北"}));
    EXPECT_TRUE(tree->NodeOf(Variant(QStringLiteral("01")))->isExpanded());
    EXPECT_EQ(tree->CurrentKey().ToString(), "0102");
    // 上海 became a branch: its image changed with it.
    EXPECT_EQ(DataTreeView::ImageIndex(tree->NodeOf(Variant(QStringLiteral("0101")))), 0);

    // A renamed node and a deleted one.
    ds->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("02")));
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("华北区"));
    ds->Post();
    ds->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("010101")));
    ds->Delete();
    EXPECT_EQ(Shape(*tree), QStringList({"华东", "  上海", "  江苏", "    南京", "华北区"}));

    // A row being inserted is no node until posted; closing empties the tree.
    ds->Append();
    EXPECT_EQ(tree->NodeOf(Variant::Null()), nullptr);
    ds->Cancel();
    ds->Close();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST(DataTreeView, DoubleClickReportsTheNodeWithTheDataSetOnIt)
{
    auto ds = MakeDistricts();
    auto tree = MakeTree(*ds);
    QSignalSpy spy(tree.get(), &DataTreeView::NodeDoubleClicked);
    QTreeWidgetItem* north = tree->NodeOf(Variant(QStringLiteral("02")));
    const QPoint at = tree->visualItemRect(north).center();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(CurrentCode(*ds), "02");
    // Double-clicking the empty space below the nodes reports nothing.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(5, tree->viewport()->height() - 3));
    EXPECT_EQ(spy.count(), 1);
}

TEST(DataTreeView, DestroyedDataSetLeavesAnEmptyTree)
{
    auto ds = MakeDistricts();
    auto tree = MakeTree(*ds);
    ds.reset();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(tree->DataSet(), nullptr);
}

TEST(TreePopupEdit, DropsDownTheTreeInTheFormsFontAndChoosesANode)
{
    auto ds = MakeDistricts();
    QWidget form;
    QFont font = form.font();
    font.setPointSize(15);
    form.setFont(font);
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new TreePopupEdit;
    layout->addWidget(edit);
    // The edit's own font differs from the form's: the tree takes the form's.
    QFont small = font;
    small.setPointSize(7);
    edit->setFont(small);
    DataTreeView* tree = edit->Tree();
    tree->SetKeyField(QStringLiteral("LevelCode"));
    tree->SetParentField(QStringLiteral("PLevelCode"));
    tree->SetListField(QStringLiteral("Name"));
    form.resize(300, 80);
    form.show();
    QApplication::processEvents();

    // The caller opens the dataset when the popup first drops down.
    int inits = 0;
    QObject::connect(edit, &TreePopupEdit::InitPopup, [&] {
        ++inits;
        if (!tree->DataSet())
            tree->SetDataSet(ds.get());
    });
    QSignalSpy chosen(edit, &TreePopupEdit::NodeChosen);
    QSignalSpy closed(edit, &TreePopupEdit::PopupClosed);

    edit->SetPopupHeight(180);
    edit->DropDown();
    ASSERT_TRUE(edit->IsDroppedDown());
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(tree->window()->height(), 180);
    EXPECT_GE(tree->window()->width(), edit->width());
    EXPECT_EQ(tree->font().pointSize(), 15);
    EXPECT_EQ(Shape(*tree).size(), 5);

    // Escape-like close: not accepted, nothing chosen.
    edit->CloseUp(false);
    EXPECT_FALSE(edit->IsDroppedDown());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(closed.at(0).at(0).toBool());

    // The button drops it down again; Enter on a node chooses it.
    QWidget* button = edit->childAt(edit->ButtonRect(0).center());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(edit->IsDroppedDown());
    EXPECT_EQ(inits, 2);
    tree->SelectKey(Variant(QStringLiteral("0101")));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_FALSE(edit->IsDroppedDown());
    EXPECT_EQ(chosen.count(), 1);
    ASSERT_EQ(closed.count(), 2);
    EXPECT_TRUE(closed.at(1).at(0).toBool());
    EXPECT_EQ(CurrentCode(*ds), "0101");

    // A double-click chooses too.
    edit->DropDown();
    QTreeWidgetItem* north = tree->NodeOf(Variant(QStringLiteral("02")));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(north).center());
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_EQ(CurrentCode(*ds), "02");
    EXPECT_FALSE(edit->IsDroppedDown());
}

} // namespace
