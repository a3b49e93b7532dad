#pragma once
// The check-item picker: the items of one check class (QX_FINBaseACheckItem)
// laid out, at every showing, by the class's column definition
// (QX_FINBaseACheckClassDef): which generic fields show, with captions,
// order and widths. KeyValue is the picked DacvID. The category column
// DacvLevel is shown through its description DacvClassDesc; the empty
// filler column NullStr takes the room that narrow layouts leave.

#include "framework/common/pickers/SelListForm.h"

#include <QList>

class TSelAccountingCheckItemForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelAccountingCheckItemForm(QWidget* parent = nullptr);

    platform::ClientDataSet* cdsClass = nullptr;      // every class, read at creation
    platform::ClientDataSet* cdsClassDef = nullptr;   // the current class's columns

    // Makes a class the current one: its title, its column definition and
    // the fixed condition; nothing when it already is and its definition
    // is loaded.
    void SetCheckClass(int classId);
    int CheckClass() const { return m_classId; }

    // One column of the definition as the picker keeps it: the widths the
    // user gave the columns are kept here between showings.
    struct ColumnDef {
        QString fieldName;
        QString caption;
        int width = 0;   // 0: the column's default
        bool show = false;
    };
    const QList<ColumnDef>& Definition() const { return m_definition; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void KeepUserWidths();
    void LayOutColumns();

    int m_classId = -1;
    bool m_definitionLoaded = false;
    // The grid shows the current definition's layout (its widths are the
    // definition's to keep).
    bool m_laidOut = false;
    QList<ColumnDef> m_definition;
};
