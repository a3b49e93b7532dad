#pragma once
// TDocEnterForm: the document lists of the sales and purchase sides (one
// engine; TSalEnterBForm "销售凭证清单", TPurEnterBForm "采购凭证清单"): the
// headers of every kind of document of one provider, newest first, filtered
// by the three state boxes ("DocStatus = 'CG'", "DocStatus = 'AC'",
// "DocStatus = 'CL' OR DocStatus = 'CA'", none with all or none checked)
// and the value box (the side's terms); "查阅单据" (or a double click) opens
// the focused document in its entry module. A side names its differences in
// an EnterKind.

#include "modules/querykit/QueryBrowseForm.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/ui/GridColumns.h"

#include <vector>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

struct EnterKind {
    const char* objectName;
    const char* caption;
    int objType;
    const char* provider;
    const char* showHint;   // the document button's hint
    const char* title;      // the shell's title
    const char* defaultOrder;
    std::vector<platform::ui::ColumnSpec> columns;
    std::vector<querykit::ValueTerm> valueTerms;
    // Enter in edTop moves on to edValue.
    bool topEnterJumps;
    // The moving buttons are set by the load itself (else by the button
    // update after the open).
    bool moveButtonsOnLoad;
};

class TDocEnterForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    explicit TDocEnterForm(const EnterKind& kind);
    ~TDocEnterForm() override;

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    void LoadData(bool reload) override;

    // The state condition of the boxes (empty with all three or none).
    QString StateCondition() const;
    // The value box's OR-list for v.
    QString ValueText(const QString& value) const;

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

private:
    const EnterKind& m_kind;
};
