#pragma once
// The check-item category editor: adds one category of a type or changes
// one — code, name, level, parent, place among the parent's children,
// whether its name enters its children's full names, and its row kind —
// and saves at once in one server transaction, renumbering the type's
// category tree through the level-code functions of the chart
// (AccountLevelCodes.h); the lists and the loaded state are the node
// editor's (framework/common/levels/LevelNodeEdit.h, placed nodes). The
// categories 14 and 15 are the system's: their
// level and parent stay, and nothing is placed under 14.
//
// The caller sets TypeID, CategoryID (0 for a new category), ParentCode
// (the parent of a new one), the title and the continuous-adding box, and
// reads Saved and LastSavedID afterwards.

#include "framework/QXDialogForms.h"
#include "framework/common/levels/LevelNodeEdit.h"

#include <array>

class QLabel;
class QRadioButton;
class TQXBitBtn;

namespace platform::ui {
class CheckBox;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TFinAccountingCheckItemClassMForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinAccountingCheckItemClassMForm(QWidget* parent = nullptr);
    ~TFinAccountingCheckItemClassMForm() override;

    int TypeID = 0;
    int CategoryID = 0;
    QString ParentCode;
    bool Saved = false;
    int LastSavedID = 0;

    void SetTitle(const QString& text);
    void SetContinuous(bool on);

    // What showing the editor does.
    void LoadCategory();
    // "保存(&S)": false when a check or the save failed (the message shown).
    bool SaveCategory();
    void SetParentFilter();
    void SetPositionChoices();
    // Whether no item of the type is in the category (0: always).
    bool IsCategoryFree(int dacvLevel);

    platform::ClientDataSet *cdsData, *MData, *cdsPItem, *cdsPosition, *cdsLevels;
    QLabel* lbTitle;
    platform::ui::TextEdit *edDacvClassCode, *edDacvClassName;
    platform::ui::LookupComboBox *edDacvLevels, *edPDacvLevels, *edPosition;
    platform::ui::CheckBox *ckDacvInFull, *ckEnter;
    // "产生分类汇总行", "产生分类小计行", "分类标题", "分类汇总标题 (不显示明细)",
    // "分类小计标题 (不显示明细)": DacvCalTag, DacvSumTag, DacvTitleTag,
    // DacvGroupTag, DacvSumGroupTag.
    std::array<QRadioButton*, 5> rbKinds{};
    TQXBitBtn *btnSave, *btnClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NewCategoryDefaults();
    void Warn(QWidget* editor, const QString& text);
    int ChosenPosition() const;

    bool m_filling = false;
    LevelNodeLoaded m_loaded;   // the category as loaded (empty for a new one)
};
