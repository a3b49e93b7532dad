/*
 * Shows a dataset's rows as a tree, linking them by a key and a parent field, and keeps the
 * current node and the dataset's cursor in step both ways. Rebuild makes the nodes anew when a
 * field setting or the rows change, filling m_nodes (key text to node) and m_keys (node to key). A
 * node chosen in the tree goes through CurrentNodeChanged to the dataset; a scroll of the dataset
 * comes back through SyncToDataSet. m_syncing and m_moving each silence one direction while the
 * other is at work.
 */
#include "platform/ui/DataTreeView.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>

namespace platform::ui {

DataTreeView::DataTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    // ImageIndex picks by position: 0 closed, 1 open, 2 a node without children.
    m_images = {style()->standardIcon(QStyle::SP_DirClosedIcon), style()->standardIcon(QStyle::SP_DirOpenIcon),
                style()->standardIcon(QStyle::SP_FileIcon)};
    m_link.OnEvent = [this](DataEvent event) { DataSetEvent(event); };
    // Fires for moves made by code as well as by the user, which is why syncing and rebuilding set
    // m_syncing.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { CurrentNodeChanged(current); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { UpdateImage(node); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { UpdateImage(node); });
}

DataTreeView::~DataTreeView() = default;

void DataTreeView::SetDataSet(ClientDataSet* dataSet)
{
    if (m_link.DataSet() == dataSet)
        return;
    m_link.SetDataSet(dataSet);
    Rebuild();
}

void DataTreeView::SetKeyField(const QString& name)
{
    m_keyField = name;
    Rebuild();
}

void DataTreeView::SetParentField(const QString& name)
{
    m_parentField = name;
    Rebuild();
}

void DataTreeView::SetListField(const QString& name)
{
    m_listField = name;
    Rebuild();
}

void DataTreeView::SetRootValue(const Variant& value)
{
    m_rootValue = value;
    Rebuild();
}

void DataTreeView::SetImages(const QList<QIcon>& images)
{
    m_images = images;
    for (int i = 0; i < topLevelItemCount(); ++i)
        UpdateImages(topLevelItem(i));
}

int DataTreeView::ImageIndex(const QTreeWidgetItem* node)
{
    if (node->childCount() == 0)
        return 2;
    return node->isExpanded() ? 1 : 0;
}

// Keys are matched as text, so key and parent fields of different types still meet when their
// texts agree.
QString DataTreeView::KeyText(const Variant& key)
{
    // Null keys never match a parent.
    return key.IsNull() ? QString() : key.ToString();
}

QTreeWidgetItem* DataTreeView::NodeOf(const Variant& key) const
{
    if (key.IsNull())
        return nullptr;
    return m_nodes.value(KeyText(key), nullptr);
}

Variant DataTreeView::KeyOf(const QTreeWidgetItem* node) const
{
    return m_keys.value(node, Variant::Null());
}

Variant DataTreeView::CurrentKey() const
{
    return KeyOf(currentItem());
}

// Making the node current sends the dataset there. If the dataset refuses, the former node is made
// current again and the comparison gives false.
bool DataTreeView::SelectKey(const Variant& key)
{
    QTreeWidgetItem* node = NodeOf(key);
    if (!node)
        return false;
    setCurrentItem(node);
    return currentItem() == node;
}

// The nodes are about to be deleted, so the current and expanded ones are remembered by key.
void DataTreeView::Rebuild()
{
    const Variant current = CurrentKey();
    QSet<QString> expanded;
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
        if (it.value()->isExpanded())
            expanded.insert(it.key());

    m_syncing = true;
    clear();
    m_nodes.clear();
    m_keys.clear();
    ClientDataSet* ds = m_link.DataSet();
    Field* key = ds && ds->Active() ? ds->FindField(m_keyField) : nullptr;
    Field* parent = ds && ds->Active() ? ds->FindField(m_parentField) : nullptr;
    Field* text = ds && ds->Active() ? ds->FindField(m_listField) : nullptr;
    if (key && parent) {
        const int rows = ds->RecordCount();
        QList<QTreeWidgetItem*> nodes;
        QList<QString> parents;
        nodes.reserve(rows);
        parents.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            const Variant k = ds->ValueAt(row, key->Index());
            const Variant p = ds->ValueAt(row, parent->Index());
            auto* node = new QTreeWidgetItem;
            node->setText(0, text ? ds->DisplayTextAt(row, text->Index()) : k.ToString());
            m_keys.insert(node, k);
            const QString keyText = KeyText(k);
            // With a repeated key the first row's node is the one found; later rows still get
            // nodes, but children go under the first.
            if (!keyText.isNull() && !m_nodes.contains(keyText))
                m_nodes.insert(keyText, node);
            nodes.append(node);
            // A parent value equal to the root value puts the row on top even when some row has
            // that key: with root 1, rows with parent 1 do not go under key 1.
            const bool root = p.IsNull() ? m_rootValue.IsNull() : (!m_rootValue.IsNull() && p == m_rootValue);
            parents.append(root ? QString() : KeyText(p));
        }
        // Parent of each node, by row; -1 for a top-level node.
        QHash<QTreeWidgetItem*, int> rowOf;
        for (int row = 0; row < rows; ++row)
            rowOf.insert(nodes[row], row);
        QList<int> up(rows, -1);
        // Parents are resolved in a second pass because a parent's row may come after its child's.
        // A parent key found in no row leaves the node on top.
        for (int row = 0; row < rows; ++row) {
            QTreeWidgetItem* p = parents[row].isNull() ? nullptr : m_nodes.value(parents[row], nullptr);
            up[row] = p ? rowOf.value(p) : -1;
        }
        // A chain that comes back to its start is a cycle: its first row goes to the top.
        for (int row = 0; row < rows; ++row) {
            int at = up[row];
            // If rows 0 and 1 name each other as parent, row 0 goes to the top and row 1 stays
            // under it. The step limit ends the walk for a row that leads into a cycle without
            // being part of it; that cycle is cut when its own rows are reached.
            for (int steps = 0; at >= 0 && steps <= rows; ++steps) {
                if (at == row) {
                    up[row] = -1;
                    break;
                }
                at = up[at];
            }
        }
        QList<QTreeWidgetItem*> top;
        for (int row = 0; row < rows; ++row) {
            if (up[row] < 0)
                top.append(nodes[row]);
            else
                nodes[up[row]]->addChild(nodes[row]);
        }
        // Expanding works only on nodes already in the tree, so this comes before setExpanded. The
        // icons follow, as they depend on children and expansion.
        addTopLevelItems(top);
        for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
            if (expanded.contains(it.key()))
                it.value()->setExpanded(true);
        for (QTreeWidgetItem* node : top)
            UpdateImages(node);
    }
    m_syncing = false;
    SyncToDataSet();
    if (!currentItem() && !current.IsNull()) {
        // The dataset is on no row (closed, empty): keep the node shown before.
        m_syncing = true;
        if (QTreeWidgetItem* node = NodeOf(current))
            setCurrentItem(node);
        m_syncing = false;
    }
}

void DataTreeView::UpdateImage(QTreeWidgetItem* node)
{
    const int index = ImageIndex(node);
    node->setIcon(0, index < m_images.size() ? m_images[index] : QIcon());
}

void DataTreeView::UpdateImages(QTreeWidgetItem* node)
{
    UpdateImage(node);
    for (int i = 0; i < node->childCount(); ++i)
        UpdateImages(node->child(i));
}

void DataTreeView::DataSetEvent(DataEvent event)
{
    ClientDataSet* ds = m_link.DataSet();
    switch (event) {
    case DataEvent::Destroyed:
        Rebuild();
        break;
    case DataEvent::Scrolled:
        // A scroll caused by the tree's own Locate is left to CurrentNodeChanged, which syncs once
        // at the end.
        if (!m_moving)
            SyncToDataSet();
        break;
    case DataEvent::StateChanged:
    case DataEvent::FieldChanged:
    case DataEvent::UpdateRecord:
        break;
    default:
        // A row being inserted is no node until it is posted.
        if (ds && ds->State() == dsInsert)
            break;
        Rebuild();
        break;
    }
}

void DataTreeView::SyncToDataSet()
{
    ClientDataSet* ds = m_link.DataSet();
    Field* key = ds && ds->Active() ? ds->FindField(m_keyField) : nullptr;
    if (!key || ds->IsEmpty())
        return;
    // A key without a node, such as that of a record not yet posted, leaves the current node as it
    // was.
    QTreeWidgetItem* node = NodeOf(key->Value());
    if (!node || node == currentItem())
        return;
    m_syncing = true;
    setCurrentItem(node);
    scrollToItem(node);
    m_syncing = false;
}

void DataTreeView::CurrentNodeChanged(QTreeWidgetItem* current)
{
    if (m_syncing || !current)
        return;
    ClientDataSet* ds = m_link.DataSet();
    if (!ds || !ds->Active() || m_keyField.isEmpty())
        return;
    m_moving = true;
    try {
        ds->Locate(m_keyField, KeyOf(current));
    } catch (...) {
        // Catching everything lets m_moving be cleared below; left set, it would keep later
        // scrolls from reaching the tree.
        ReportCurrentException(this);
    }
    m_moving = false;
    // The dataset refused to move (a pending edit failed): show where it is.
    SyncToDataSet();
}

void DataTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    if (node && event->button() == Qt::LeftButton) {
        if (node != currentItem())
            setCurrentItem(node);
        // Sent after the move to the clicked node, so CurrentKey tells the receiver where the tree
        // ended up.
        emit NodeDoubleClicked();
    }
}

} // namespace platform::ui
