#pragma once
// The node dialog of the level tree editor: a new sibling ("0") or child
// ("-1") of the tree's current node, or an edit of the node whose ID
// EditMode names. The save is one server transaction: the parent's leaf
// flag, the new code (highest child + 1, widening the siblings when it
// grows a digit), the full names of the descendants when the node's
// children prefix changed, and the row as a delta of QX_DMLevel. Then the
// tree's dataset is patched the same way. An edit whose row another user
// deleted is refused and writes nothing.

#include "framework/QXDialogForms.h"
#include "framework/common/levels/LevelTree.h"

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
    QString CurrentIDAtOpen;
    QString ParentCodeAtOpen;
    QString OldChildrenPrefix;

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

    // The children prefix of a code from the rows of the tree's dataset.
    static QString ChildrenPrefix(platform::ClientDataSet& tree, const QString& code, const QString& separator,
                                  const QString& nameField = QStringLiteral("Name"));

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // Columns of the row of its own kind, set before the row is posted.
    virtual void FillRow(platform::ClientDataSet&) {}
    // The warning of a failed save; rowGone: an edited row another user deleted.
    virtual QString FailureText(bool rowGone) const;
};
