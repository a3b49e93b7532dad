#pragma once
// The query-condition frame of the multi-column detailed ledger: the
// choice of a multi-column layout ("多栏账名称", the headers of
// QX_FINDefCoteDetailed) and the period range of the GL query frames
// (periods up to 60). The book places the check-item frame underneath; this
// frame's own item fragment is always empty. The book takes the frame's
// conditions as one value (Conditions, GLFrameConditions.h).
//
// The layout dialog comes with the books: the book plug-in sets
// SetDesignDialogFactory, and "设计多栏账" is shown only while a factory is
// set. The button shows the dialog modally with the frame as owner, frees it
// and reads the layout list again, staying on the chosen layout.

#include "modules/glqueryframes/GLFrameConditions.h"
#include "modules/glqueryframes/GLFramePeriods.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QDialog;
class QLineEdit;
class QSpinBox;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class EditStyle;
class LookupComboBox;
} // namespace platform::ui

class TFinGLCoteDetailedIfDBFrame : public QWidget {
    Q_OBJECT
public:
    // Makes the layout dialog for an owner; the frame shows it modally and
    // deletes it.
    using DesignDialogFactory = std::function<QDialog*(QWidget* owner)>;
    static void SetDesignDialogFactory(DesignDialogFactory factory);

    explicit TFinGLCoteDetailedIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLCoteDetailedIfDBFrame() override;

    platform::ClientDataSet* cdsWhere = nullptr;     // the condition record (one row)
    platform::ClientDataSet* cdsCote = nullptr;      // QX_FINDefCoteDetailed, on the chosen layout
    platform::ClientDataSet* cdsPeriods = nullptr;   // QX_FINPostingPeriods look-ups

    platform::ui::LookupComboBox* edType = nullptr;   // the layout; its text is the book's title
    TQXSpeedButton* sbType = nullptr;                 // "设计多栏账"
    std::unique_ptr<glqueryframes::PeriodInputs> periods;   // edBeginYear, sbBeginYear, ... (the book reads them here)
    TQXSpeedButton* btnRefresh = nullptr;
    QCheckBox* ckShowQty = nullptr;     // hidden: "显示数量"
    QCheckBox* ckShowFC = nullptr;      // hidden: "显示原币"
    QCheckBox* ckHideSum = nullptr;     // hidden: "隐藏结转科目明细行"
    QCheckBox* ckShowLJ = nullptr;      // hidden: "显示本期发生与结转累计行"
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;

    // The book's data load, raised with 1.
    std::function<void(int)> OnRefresh;
    bool Initializing = false;

    void InitConditions();
    void InitStyles();
    // Posts a pending edit, then resolves; throws platform::Error.
    void ResolvePeriods();
    // The conditions as they stand: the layout's name and header (the list
    // positioned on the record's CoteDetailedID), the periods as typed; the
    // item fragment (itemWhere) is always empty.
    glqueryframes::FrameConditions Conditions() const;
    // "设计多栏账".
    void sbTypeClick();
    void btnRefreshClick();
    // The chosen layout's name (the lookup's text).
    QString LayoutName() const;

private:
    void BuildControls();
    void LayoutChosen();
};
