#pragma once
// TDefUDocWhereForm ("访问控制", shown maximised): the condition rows of one
// object of an access definition: control item (a column of the data
// object, by its catalogue caption), relation (one of the nine) and value
// (typed, or a parameter offered for the field's type from the value
// button's list). As many rows as the grid shows whole; rows saved on a
// taller screen are cut from the end.
//
// SetDataObject reads the object's catalogue rows (ENV_EnvDataObject,
// flagged FindTag or RowCtrl, view "0") and its structure (the provider's
// fields without rows); an object without catalogue rows gets one per
// field it lacks, sent through UpdatesDataObject (inserts only; a failure
// is logged and the builder goes on with the rows it made).
//
// "确认" composes the condition with AccessCondition (the rules the server
// applies again at save): WhereSQL and WhereDesc, empty when no row is
// complete. The rows are kept as a data packet (GetConditionXML) up to the
// last row that names a field, at most 1024 characters.

#include "framework/QXDialogForms.h"

#include <QHash>
#include <QString>

class QLabel;
class QToolButton;

namespace platform::ui {
class GridView;
}

class TDefUDocWhereForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TDefUDocWhereForm(QWidget* parent = nullptr);
    ~TDefUDocWhereForm() override;

    void SetObjectName(const QString& name);
    void SetDataObject(const QString& providerName);
    QString DataObject() const { return m_dataObject; }
    void LoadConditions(const QString& xml);
    QString GetConditionXML() const;
    // "确认": composes the condition; throws the row's error (the builder
    // stays open) or accepts.
    void Confirm();
    // "清除控制项".
    void ClearRows();
    // The parameters the value list offers for the field of the current
    // row, as their bracketed Chinese names.
    QStringList OfferedValues() const;

    QString WhereSQL() const { return m_whereSQL; }
    QString WhereDesc() const { return m_whereDesc; }
    // The rows that fit the grid's height (one more for a part row).
    int RowCapacity() const;

    platform::ClientDataSet* cdsRows() const { return m_rows; }
    platform::ClientDataSet* cdsCatalogue() const { return m_catalogue; }
    platform::ClientDataSet* cdsStructure() const { return m_structure; }
    platform::ui::GridView* RowView() const { return m_view; }
    QLabel* lbObject() const { return m_object; }
    QToolButton* Button(const char* name) const;

    // The field type numbers of the structure, by lower-case field name.
    int TypeOf(const QString& fieldName) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SeedCatalogue();
    void CreateRows();
    void PadRows(int count);
    QString RowsPacket() const;

    platform::ClientDataSet* m_rows = nullptr;
    platform::ClientDataSet* m_catalogue = nullptr;
    platform::ClientDataSet* m_structure = nullptr;
    platform::ClientDataSet* m_relations = nullptr;
    QWidget* m_grid = nullptr;
    platform::ui::GridView* m_view = nullptr;
    QLabel* m_object = nullptr;
    QString m_dataObject;
    QHash<QString, int> m_types;
    QString m_xml;
    QString m_whereSQL;
    QString m_whereDesc;
    bool m_clearing = false;
};
