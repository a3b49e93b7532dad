#pragma once
// The node dialog of the level tree editor: a new sibling ("0") or child
// ("-1") of the tree's current node, or an edit of the node whose ID
// EditMode names. The save is one server transaction through the node
// engine (LevelNodeEdit.h: the place, the code and the full names), the
// row going as a delta of QX_DMLevel; then the tree's dataset is patched
// the same way. An edit whose row another user deleted is refused and
// writes nothing.

#include "framework/QXDialogForms.h"
#include "framework/common/levels/LevelNodeEdit.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TQXBitBtn;

class TDefLevelMForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TDefLevelMForm(QWidget* parent = nullptr);

    platform::ClientDataSet* TreeDataSet = nullptr;
    int GroupID = 21;
    QString Title;
    LevelTreeScheme Scheme;
    QString EditMode;
    bool Saved = false;
    LevelNodeOpening Opening;   // where the tree stood at the opening

    platform::ClientDataSet* cdsData = nullptr;
    QLabel* lbTitle = nullptr;
    QLabel* lbLevelCaption = nullptr;
    QLabel* lbName = nullptr;
    QLineEdit* edName = nullptr;
    QCheckBox* ckInFull = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    QGridLayout* grdFields = nullptr;  // name row 0, InFull row 1

    virtual void Prepare();  // the opening steps
    // "确认": true when saved (the dialog then closes with OK).
    bool Save();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // Columns of the row of its own kind, set before the row is posted.
    virtual void FillRow(platform::ClientDataSet&) {}
    // The warning of a failed save; rowGone: an edited row another user deleted.
    virtual QString FailureText(bool rowGone) const;
};
