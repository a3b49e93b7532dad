#pragma once
// TStatementBookTempletMForm ("编辑"): adds or edits one item of a
// template: names, column group, line number, indent, level, parent and
// place among the parent's children, the output kinds and the constant
// kind. Saving checks six inputs in order (group, indent, level, parent,
// place, a kind), then in one server transaction takes the template lock
// row and a new item's id, stamps or drops the item's account, subtotal
// and constant rows by its kinds, builds ItemDesc and the formula text,
// places the item in the tree (TemplateItemTree) and sends the tree and
// the rows. A failed save rolls back, gives a new item its −1 back and
// keeps every input for a retry. With "保存后连续添加新项目" the dialog
// starts a new sibling at the end after each save.

#include "framework/QXDialogForms.h"

#include "modules/statementbook/TemplateItemTree.h"

#include <QList>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TStatementFormulaForm;
class TFinGLRTempForAcctForm;
class TFinGLRTempForSumForm;
class TFinGLRTempForConstForm;

class TStatementBookTempletMForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TStatementBookTempletMForm(QWidget* parent = nullptr);

    // The inputs of a showing (Part of the list): template, type, the
    // parent code (an edit: the item's parent code), the item (0 new), the
    // value-column packet, the title line and continuous adding.
    int TempID = 0;
    int TempType = 1;
    QString ParentCode;
    int ItemID = 0;
    QString ValueCaption;
    bool ContinueAdding = false;
    // Outputs.
    bool Saved = false;
    int SavedItemID = 0;

    // Reads the tree, the item and its rows and fills the controls.
    void Open(const QString& titleLine);
    // The six checks, then the save; false when a check refused (after its
    // warning) or the save failed (after the server's text).
    bool Save();

    // Controls.
    QLineEdit* lbTitle = nullptr;
    QLineEdit* edItemName = nullptr;
    QLineEdit* edItemNameFC = nullptr;
    QLineEdit* edCoteNum = nullptr;
    QLineEdit* edLineNum = nullptr;
    QLineEdit* edIndent = nullptr;
    QComboBox* edLevels = nullptr;
    QComboBox* edParent = nullptr;
    QComboBox* edPosition = nullptr;
    QCheckBox* ckTextTitle = nullptr;
    QCheckBox* ckSubtotal = nullptr;
    QCheckBox* ckConst = nullptr;
    QCheckBox* ckDummyTitle = nullptr;
    QComboBox* edConstType = nullptr;
    QToolButton* btnSum = nullptr;     // "小计值", menu pmSum
    QToolButton* btnAcct = nullptr;    // "汇总值", menu pmAcct
    QPushButton* btnConst = nullptr;   // "输入常量"
    QMenu* pmSum = nullptr;
    QMenu* pmAcct = nullptr;
    QCheckBox* ckContinue = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* MData = nullptr;
    platform::ClientDataSet* cdsForAcct = nullptr;
    platform::ClientDataSet* cdsForSUM = nullptr;
    platform::ClientDataSet* cdsForConst = nullptr;

    // "小计值" / "汇总值" for a value column (0: the button's column) and
    // "输入常量": the formula and constant editors over the item's rows in
    // memory; the save sends them.
    void EditSubtotals(int colNum = 0);
    void EditAccounts(int colNum = 0);
    void EditConstants();
    // Run the editors (inputs set, opened); tests replace them.
    std::function<bool(TStatementFormulaForm&)> RunFormulaEditor;
    std::function<bool(TFinGLRTempForConstForm&)> RunConstEditor;
    TFinGLRTempForAcctForm* AcctEditor();
    TFinGLRTempForSumForm* SumEditor();
    TFinGLRTempForConstForm* ConstEditor();

    void FilterParents();
    void FillPositions();
    void UpdateVisibility();

private:
    void NewItemDefaults();
    void ShowItem();
    QList<statementbook::FormulaColumn> Columns() const;

    QList<statementbook::ItemRow> m_tree;
    QString m_oldCode, m_oldParent;
    int m_oldLevels = 0;
    int m_oldParentID = 0;
    bool m_loading = false;
    void BuildMenus();
    QString EditorTitle(const QString& tail) const;
    int m_sumCol = 0, m_acctCol = 0;
    TFinGLRTempForAcctForm* m_acctEditor = nullptr;
    TFinGLRTempForSumForm* m_sumEditor = nullptr;
    TFinGLRTempForConstForm* m_constEditor = nullptr;
};
