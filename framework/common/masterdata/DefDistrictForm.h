#pragma once
// The district tree (level group 10 of T0110100): the level tree editor
// with the word "城市/地区", full names joined without separator (also
// after moves), the district node dialog and a delete refused while any
// address (QX_DMAddress) names a district of the subtree. LeafOnly (true
// by default) allows choosing a leaf only; the GL query frames clear it
// and hide plModuleToolbar. InitialLevelCode selects a node on opening.

#include "framework/common/levels/DefLevelForm.h"
#include "framework/common/levels/DefLevelMForm.h"
#include "framework/common/levels/DefLevelMoveToForm.h"

class QRadioButton;
class QLineEdit;

class TDefDistrictForm : public TDefLevelForm {
    Q_OBJECT
public:
    explicit TDefDistrictForm(QWidget* parent = nullptr);

    bool LeafOnly = true;
    QString InitialLevelCode;

    LevelTreeScheme Scheme() const override { return LevelTreeScheme::Districts(); }

protected:
    bool RefuseDelete() override;
    TDefLevelMForm* MakeEditDialog() override;
    TDefLevelMoveToForm* MakeMoveToDialog() override;
    bool LocateInitial() override;
    bool MayChoose(bool hasChildren) const override { return !LeafOnly || !hasChildren; }
    void SetTexts() override;
};

// The district node dialog: name, postcode (InfoA), telephone area code
// (InfoB), the district type (TypeID 11 country … 16 area) and InFull;
// empty texts are stored as NULL.
class TDefDistrictMForm : public TDefLevelMForm {
    Q_OBJECT
public:
    explicit TDefDistrictMForm(QWidget* parent = nullptr);

    QLineEdit* edInfoA = nullptr;
    QLineEdit* edInfoB = nullptr;
    QRadioButton* rbCtry = nullptr;
    QRadioButton* rbState = nullptr;
    QRadioButton* rbCnty = nullptr;
    QRadioButton* rbCity = nullptr;
    QRadioButton* rbBlock = nullptr;
    QRadioButton* rbArea = nullptr;

    void Prepare() override;
    // Checks the button of a type (all cleared for any other value); InFull
    // for states, administrative regions and urban districts.
    void SetDistrictType(int type);
    int CheckedType() const;
    // The type a new child of a node of this type gets; 0 when none follows.
    static int ChildType(int type);

protected:
    void FillRow(platform::ClientDataSet& row) override;
    QString FailureText(bool rowGone) const override;

private:
    QList<QRadioButton*> Radios() const;
};

class TDefDistrictMoveToForm : public TDefLevelMoveToForm {
    Q_OBJECT
public:
    explicit TDefDistrictMoveToForm(QWidget* parent = nullptr);

protected:
    QString Instruction(const LevelNode& node) const override;
};
