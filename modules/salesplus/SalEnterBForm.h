#pragma once
// TSalEnterBForm (S001, 8198, "销售凭证清单"): the headers of every kind of
// sales document (QX_SALEnter), newest first and by kind within a date,
// filtered by the three state boxes and the value box; "查阅单据" (or a
// double click) opens the focused document in its entry module.

#include "modules/querykit/QueryBrowseForm.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

class TSalEnterBForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    TSalEnterBForm();
    ~TSalEnterBForm() override;

    static constexpr int FormObjType = 8198;

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    void LoadData(bool reload) override;

    // The state condition of the boxes (empty with all three or none).
    QString StateCondition() const;
    // The value box's OR-list for v.
    static QString ValueText(const QString& value);

    // Handlers.
    void ShowDocument();
    void TopValidated();
    void ValueValidated();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QToolButton* btnShow = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QCheckBox* ckDocState1 = nullptr;
    QCheckBox* ckDocState2 = nullptr;
    QCheckBox* ckDocState3 = nullptr;
};
