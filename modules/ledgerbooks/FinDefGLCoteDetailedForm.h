#pragma once
// TFinDefGLCoteDetailedForm ("定义"): the list of every multi-column layout
// (QX_FINDefCoteDetailed, names only, no header line) with "添加(&A)",
// "修改(&M)", "删除(&D)" and "关闭(&C)". The ledger's query frame opens it
// from "设计多栏账" and reads its own layout list again afterwards.
//
// Add and modify show the one edit dialog the list owns (made on first
// use); after its OK the list is read again and stands on the saved
// layout. Delete asks nothing: the layout's column rows and its header go
// in one server transaction; a failure rolls back, keeps both and shows
// the server's text.

#include "framework/QXDialogForms.h"

class QLabel;
class QPushButton;
class TFinDefGLCoteDetailedItemForm;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridView;
} // namespace ui
} // namespace platform

class TFinDefGLCoteDetailedForm : public TDefDialogForm {
    Q_OBJECT
public:
    explicit TFinDefGLCoteDetailedForm(QWidget* parent = nullptr);
    ~TFinDefGLCoteDetailedForm() override;

    QLabel* lbTitle = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QPushButton* btnAppend = nullptr;   // "添加(&A)"
    QPushButton* btnModify = nullptr;   // "修改(&M)"
    QPushButton* btnDelete = nullptr;   // "删除(&D)"
    QPushButton* btnClose = nullptr;    // "关闭(&C)"

    platform::ClientDataSet* cdsCote = nullptr;   // every layout header
    platform::ClientDataSet* cdsItem = nullptr;   // the columns of the layout deleted

    void FormShow();
    void btnAppendClick() { EditLayout(true); }
    void btnModifyClick() { EditLayout(false); }
    void btnDeleteClick();
    void btnCloseClick() { reject(); }
    void grdDataDblClick();
    // Add (isNew) or modify the focused layout.
    void EditLayout(bool isNew);

    // The edit dialog, made on first use.
    TFinDefGLCoteDetailedItemForm* ItemForm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButtons();

    TFinDefGLCoteDetailedItemForm* m_itemForm = nullptr;
};
