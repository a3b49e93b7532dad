#pragma once
// The item class editor: main classes (group 10, "存货主分类") or secondary
// classes (group 20, "存货次分类") of T0101001 (QX_BMListMaterielClass), on
// the level tree editor with the bare MCID as key, MCName as name and no
// Code column. A class that an item uses (QX_BMListMateriel: MCLevelCode
// for main, MCSLevelCode for secondary classes) takes no child, is no
// move-to target and is not deleted, nor is a parent of one. The edit
// dialog keeps the user's class code (MCCode, unique per group), the item
// numbering of main classes and their posting accounts (T0102029); after a
// save it reloads the tree. Modified is set after every save, delete or
// move; InitialID (an MCID, 0 for none) selects a class on opening, and
// without one no class is selected.

#include "framework/common/levels/DefLevelForm.h"
#include "framework/common/levels/DefLevelMoveToForm.h"
#include "framework/common/levels/LevelNodeEdit.h"

class QLineEdit;
class QSpinBox;
class QPlainTextEdit;
class TSelAccountingForm;

class TDefMCaseForm : public TDefLevelForm {
    Q_OBJECT
public:
    explicit TDefMCaseForm(QWidget* parent = nullptr);

    bool LeafOnly = true;
    bool Modified = false;
    // The class to select on opening (an MCID; 0 selects none).
    int InitialID = 0;

    LevelTreeScheme Scheme() const override { return LevelTreeScheme::MaterialClasses(GroupID); }
    // An item uses the class of code (with subtree: or a class below it).
    static bool IsClassInUse(int group, const QString& code, bool subtree);

protected:
    void SetTexts() override;
    bool LocateInitial() override;
    bool MayChoose(bool hasChildren) const override { return !LeafOnly || !hasChildren; }
    bool RefuseChild() override;
    bool RefuseDelete() override;
    void Changed() override { Modified = true; }
    void ShowNodeDialog(const QString& mode) override;
    TDefLevelMoveToForm* MakeMoveToDialog() override;
    QString MoveTopName(const LevelNode& node) const override { return node.fullName; }
    void showEvent(QShowEvent* event) override;

private:
    class TDefMCaseEnterForm* m_enter = nullptr;
};

class TDefMCaseEnterForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TDefMCaseEnterForm(QWidget* parent = nullptr);

    int GroupID = 10;
    QString Title;
    platform::ClientDataSet* TreeDataSet = nullptr;
    QString EditMode;
    bool Saved = false;
    LevelNodeOpening Opening;   // where the tree stood at the opening

    platform::ClientDataSet* cdsData = nullptr;   // the class row
    platform::ClientDataSet* cdsAcct = nullptr;   // its posting accounts
    QLineEdit* edMCCode = nullptr;
    QLineEdit* edMCName = nullptr;
    QPlainTextEdit* edRemark = nullptr;
    QCheckBox* ckInFull = nullptr;
    QLineEdit* edPartPrefix = nullptr;
    QSpinBox* edLastPartNum = nullptr;
    QSpinBox* edNumLength = nullptr;
    QWidget* plNumbering = nullptr;
    QWidget* plAccounts = nullptr;
    QLabel* lbTitle = nullptr;
    QLabel* lbLevelCaption = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    // The code editors of the account roles, by role.
    QMap<QString, QLineEdit*> AccountCodes;
    QMap<QString, QLineEdit*> AccountNames;

    static const QStringList& Roles();

    void Prepare();
    // A typed account code of a role: the leaf account of that code, NULL
    // for an empty text; false (with the warning) when there is none.
    bool SetAccount(const QString& role, const QString& code);
    // Takes the picked account of the picker's current row.
    void PickAccount(const QString& role);
    bool Save();

    // The account picker, made on first use (tests answer it).
    TSelAccountingForm* AccountPicker();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowError(QWidget* focus, const QString& text);
    TSelAccountingForm* m_picker = nullptr;
};

class TDefMCaseMoveToForm : public TDefLevelMoveToForm {
    Q_OBJECT
public:
    explicit TDefMCaseMoveToForm(QWidget* parent = nullptr);

protected:
    bool AcceptTarget(const LevelNode& target) override;
};
