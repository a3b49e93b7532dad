#pragma once
// The level tree editor and picker: one level group of T0110100 as a tree
// (QX_DMLevel, in code order), with buttons to add a sibling or a child,
// edit, delete, move down, up, under another node and to the top level, and
// "选择", which hands back a leaf (its FullName in ResultValue; cdsData
// stands on its row). Every change runs on the server first, in one server
// transaction (LevelTree.h); then the copy in cdsData is patched (edits,
// move up and down over fewer than 500 rows) or reloaded.
//
// The caller sets GroupID, Title (the word for one node) and InitialID (the
// node to select; empty selects the first) before each ShowModal. Group 21
// (voucher template classes) refuses to delete a class that a voucher
// template uses (QX_FINDocVTemplet).

#include "framework/QXDialogForms.h"
#include "framework/common/levels/LevelTree.h"

class QCheckBox;
class QLabel;
class TQXBitBtn;
class TQXSpeedButton;
class TDefLevelMForm;
class TDefLevelMoveToForm;

namespace platform::ui {
class DataTreeView;
} // namespace platform::ui

class TDefLevelForm : public TDefDialogForm {
    Q_OBJECT
public:
    explicit TDefLevelForm(QWidget* parent = nullptr);
    ~TDefLevelForm() override;

    int GroupID = 21;
    QString Title;
    QString InitialID;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ui::DataTreeView* tvTree = nullptr;
    QLabel* lbTitle = nullptr;
    TQXSpeedButton* sbNewNode = nullptr;
    TQXSpeedButton* sbCreateNode = nullptr;
    TQXSpeedButton* sbDeleteNode = nullptr;
    TQXSpeedButton* sbModifyNode = nullptr;
    TQXSpeedButton* sbMoveDown = nullptr;
    TQXSpeedButton* sbMoveUp = nullptr;
    TQXSpeedButton* sbMoveNode = nullptr;
    TQXSpeedButton* sbMoveTop = nullptr;
    TQXSpeedButton* sbExpanded = nullptr;
    TQXSpeedButton* sbCollapsed = nullptr;
    QWidget* plModuleToolbar = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    QCheckBox* ckAutoExpand = nullptr;

    // Exchanges over more rows than this reload the tree instead of patching it.
    static constexpr int PatchLimit = 499;

    void Prepare();  // the opening steps of every show
    void UpdateToolbar();
    void NewNode();
    void CreateNode();
    void ModifyNode();
    void DeleteNode();
    void MoveDown() { MoveSibling(true); }
    void MoveUp() { MoveSibling(false); }
    void MoveNode();
    void MoveTop();
    // "选择": refuses without a node or on a branch (raised).
    void Choose();

    TDefLevelMForm* EditDialog();
    TDefLevelMoveToForm* MoveToDialog();
    virtual LevelTreeScheme Scheme() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Group 21: the delete refusal when a template uses the class.
    virtual bool RefuseDelete();
    // Refuses a new child of the current node (warned here).
    virtual bool RefuseChild() { return false; }
    // After every committed save, delete or move.
    virtual void Changed() {}
    bool ExpandTopLevel = true;
    // Without an initial node: the first node is selected, else none.
    bool SelectFirst = true;
    // The name in the move-to-top question.
    virtual QString MoveTopName(const LevelNode& node) const { return node.name; }
    // The dialogs, made on first use.
    virtual TDefLevelMForm* MakeEditDialog();
    virtual TDefLevelMoveToForm* MakeMoveToDialog();
    // Moves cdsData to the node to select on opening; false for the first row.
    virtual bool LocateInitial();
    // Whether the current node may be chosen (a leaf by default).
    virtual bool MayChoose(bool hasChildren) const { return !hasChildren; }
    // The hints and title line of every show.
    virtual void SetTexts();
    virtual void ShowNodeDialog(const QString& mode);
    void MoveSibling(bool down);
    void Reload(const platform::Variant& key);
    bool HasNextSibling() const;
    bool IsFirstChild() const;

private:
    TDefLevelMForm* m_edit = nullptr;
    TDefLevelMoveToForm* m_moveTo = nullptr;
};
