#pragma once
// A read-only tree over the rows of a client dataset: every row is a node
// (text from the list field), placed under the row whose key field equals
// its parent field. A row whose parent is the root value (Null by default),
// or names no row of the dataset, or would close a cycle, is a top-level
// node. Nodes keep the dataset's row order.
//
// Images by state: a node with children shows image 1 while expanded and
// image 0 while collapsed; a node without children shows image 2.
//
// Navigation: the current node follows the dataset's current row, and
// choosing a node moves the dataset to its row. Changes to the rows rebuild
// the tree, keeping the expanded nodes and the current one.

#include "platform/core/Variant.h"
#include "platform/ui/FieldDataLink.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QTreeWidget>

namespace platform {
class ClientDataSet;
} // namespace platform

namespace platform::ui {

class DataTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit DataTreeView(QWidget* parent = nullptr);
    ~DataTreeView() override;

    ClientDataSet* DataSet() const { return m_link.DataSet(); }
    void SetDataSet(ClientDataSet* dataSet);
    const QString& KeyField() const { return m_keyField; }
    void SetKeyField(const QString& name);
    const QString& ParentField() const { return m_parentField; }
    void SetParentField(const QString& name);
    const QString& ListField() const { return m_listField; }
    void SetListField(const QString& name);
    // Parent value of the top-level rows.
    const Variant& RootValue() const { return m_rootValue; }
    void SetRootValue(const Variant& value);

    // Images 0 (collapsed branch), 1 (expanded branch), 2 (leaf); the
    // platform style's folder and file icons until set.
    void SetImages(const QList<QIcon>& images);
    // The image a node shows now (0, 1 or 2).
    static int ImageIndex(const QTreeWidgetItem* node);

    // The node of a key; nullptr when no row has it.
    QTreeWidgetItem* NodeOf(const Variant& key) const;
    // The key of a node.
    Variant KeyOf(const QTreeWidgetItem* node) const;
    // The key of the current node; Null when there is none.
    Variant CurrentKey() const;
    // Makes the node of the key current (moving the dataset there); false
    // when no node has it.
    bool SelectKey(const Variant& key);

    // Reads the rows again (after the fields were changed, or to refresh).
    void Rebuild();

signals:
    // A node was double-clicked; the dataset is on its row.
    void NodeDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DataSetEvent(DataEvent event);
    void SyncToDataSet();
    void CurrentNodeChanged(QTreeWidgetItem* current);
    void UpdateImage(QTreeWidgetItem* node);
    void UpdateImages(QTreeWidgetItem* node);
    static QString KeyText(const Variant& key);

    DataSetLink m_link;
    QString m_keyField;
    QString m_parentField;
    QString m_listField;
    Variant m_rootValue = Variant::Null();
    QList<QIcon> m_images;
    QHash<QString, QTreeWidgetItem*> m_nodes;   // key text → node
    QHash<const QTreeWidgetItem*, Variant> m_keys;   // node → key
    bool m_syncing = false;    // moving the current node after the dataset
    bool m_moving = false;     // moving the dataset after the current node
};

} // namespace platform::ui
