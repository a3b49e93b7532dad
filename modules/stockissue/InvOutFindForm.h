#pragma once
// TInvOutFindForm: the finder of other stock issues (title " 仓库出库单"),
// used by the bill module's find and by the toolbar's "仓库出库" and
// "部门出库" (which hand it a search condition first). It lists the bills of
// QX_INVDocOut, newest first, keyed by DocEntry; OK hands back the chosen
// bill's DocEntry (KeyValue).
//
// The search box: a text gives the condition that SourceName, WHName,
// DocNum, StatusDesc or Remark contains it (each text a quoted literal with
// its quotes doubled); an empty text clears the search condition.

#include "framework/QXDialogForms.h"

class QLabel;
class QLineEdit;
class TQXBitBtn;

class TInvOutFindForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TInvOutFindForm(QWidget* parent = nullptr);

    // The search condition of a typed text; empty for an empty text.
    static QString SearchCondition(const QString& text);

    // The search box's text: the condition into WhereText and the list
    // loaded again; nothing when text and condition are both empty.
    void Search();
    // OK: an empty list closes with Cancel, else KeyValue := DocEntry and OK.
    void Choose();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLabel* lbTitle = nullptr;
    QLineEdit* edValue = nullptr;
    TQXBitBtn* btnFind = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    // Clears the chosen value, loads the list and focuses the grid.
    void showEvent(QShowEvent* event) override;
};
