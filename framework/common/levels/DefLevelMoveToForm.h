#pragma once
// The move-to dialog of the level tree editor: the group without the
// moving node and its subtree as a tree; "确认" moves the node with its
// subtree under the chosen node (LevelTreeOps::MoveSubtree, one server
// transaction) and sets Moved. The present parent is refused.

#include "framework/QXDialogForms.h"
#include "framework/common/levels/LevelTree.h"

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class DataTreeView;
} // namespace platform::ui

class TDefLevelMoveToForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TDefLevelMoveToForm(QWidget* parent = nullptr);

    platform::ClientDataSet* TreeDataSet = nullptr;
    int GroupID = 21;
    QString Title;
    LevelTreeScheme Scheme;
    bool Moved = false;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::DataTreeView* tvTree = nullptr;
    QLabel* lbTitle = nullptr;
    QLabel* lbLevelCaption = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    void Prepare();
    void Confirm();

protected:
    void showEvent(QShowEvent* event) override;
    // A refusal of the chosen target of its own (warned here); true by default.
    virtual bool AcceptTarget(const LevelNode&) { return true; }
    // The instruction line above the tree.
    virtual QString Instruction(const LevelNode& node) const;
};
