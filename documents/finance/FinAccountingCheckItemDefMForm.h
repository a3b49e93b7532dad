#pragma once
// The check-item type definition editor: the type's code and name (read
// only for the cash-flow type 0) and its columns (cdsDefFields, filtered on
// the type, in RowID order). Columns are appended, inserted and deleted
// through finance::CheckItemColumns; a saved column cannot be deleted and
// keeps its type. The save numbers the columns, gives new ones their pool
// columns and sends type and columns in one server transaction, then
// copies both lists into the owner's datasets.

#include "framework/QXDialogForms.h"

#include <QList>

class QLabel;
class TQXBitBtn;

namespace finance {
struct CheckItemColumn;
}

namespace platform::ui {
class Grid;
class GridView;
class TextEdit;
} // namespace platform::ui

class TFinAccountingCheckItemDefMForm : public TFindDialogForm {
    Q_OBJECT
public:
    explicit TFinAccountingCheckItemDefMForm(QWidget* parent = nullptr);
    ~TFinAccountingCheckItemDefMForm() override;

    // The owner's type list and column list, refreshed after a save.
    void SetOwnerLists(platform::ClientDataSet* types, platform::ClientDataSet* columns);
    // Copies the owner's lists and appends a new type (with the three
    // fixed columns at the show).
    void PrepareNew();
    // Copies the owner's lists and stands on the type.
    void PrepareEdit(int aCheckID);

    void AppendColumn();
    void InsertColumn();
    // After the question; false when nothing was deleted.
    bool DeleteColumn();
    // "保存(&S)": false when a check or the save failed (the message shown).
    bool Save();
    // The type being edited (its ACheckID after a save).
    int TypeID() const;

    platform::ClientDataSet *cdsClass, *cdsDefFields, *cdsFieldType;
    platform::ui::TextEdit *edACheckCode, *edACheckName;
    platform::ui::GridView* tvData;
    TQXBitBtn *btnAppend, *btnInsert, *btnDelete, *btnSave, *btnClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetColumnFilter(int aCheckID);
    QList<finance::CheckItemColumn> ReadColumns();
    void WriteColumns(const QList<finance::CheckItemColumn>& columns);
    void UpdateButtons();
    void AttachFieldHandlers();

    platform::ClientDataSet* m_ownerTypes = nullptr;
    platform::ClientDataSet* m_ownerColumns = nullptr;
    int m_filterID = -1;
    bool m_pinning = false;
};
