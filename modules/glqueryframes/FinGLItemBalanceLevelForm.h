#pragma once
// The detail level chooser ("明细级次") of the auxiliary-item detailed
// ledger and balance table: one level number, empty for the lowest level
// ("最低级"), in the one-row record cdsLevels (ID 1, ItemLevels). The books
// call ChooseDetailLevels, which copies the condition record's
// DetailLevels in, shows the dialog and copies the level back on "确认".

#include "controls/forms/QXFrame.h"

#include <functional>

class QBoxLayout;
class QLabel;
class QSpinBox;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
class Variant;
} // namespace platform
namespace platform::ui {
class MaskEdit;
}

class TFinGLItemBalanceLevelForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TFinGLItemBalanceLevelForm(QWidget* parent = nullptr);

    platform::ClientDataSet* cdsLevels = nullptr;
    QLabel* lbTitle = nullptr;                       // "输入明细级次号："
    QLabel* lbLevels = nullptr;                      // "明细级次"
    platform::ui::MaskEdit* edItemLevels = nullptr;  // ItemLevels, "最低级" when empty
    QSpinBox* sbItemLevels = nullptr;
    TQXBitBtn* btnOk = nullptr;       // "确认"
    TQXBitBtn* btnCancel = nullptr;   // "取消", also Escape

    // mrOk on "确认", mrCancel otherwise; centred over the main window.
    int ShowModal();

    void btnOkClick();
    void btnCancelClick();
    void edItemLevelsPropertiesValidate(platform::Variant& value);
    void sbItemLevelsPropertiesEditValueChanged();
    void sbItemLevelsMouseMove();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace glqueryframes {

// What the books' small dialogs (this one, the balance table's sort) share:
// "确认" and "取消" at the right of a last row of layout, their clicks to
// onOk and onCancel; and the dialog shown modal, centred over the main
// window, mrOk when accepted, else mrCancel.
void AddDialogButtons(TQXCustomForm* dialog, QBoxLayout* layout, TQXBitBtn*& ok, TQXBitBtn*& cancel,
                      const std::function<void()>& onOk, const std::function<void()>& onCancel);
int ShowCentredModal(TQXCustomForm& dialog);

// The books' calling protocol: *dialog is made on first use with owner as
// its parent and kept by the caller; the record's DetailLevels goes in,
// the dialog is shown, and on "确认" its level goes back into DetailLevels
// (left in edit). True on "确认": the caller then reruns its query.
bool ChooseDetailLevels(QWidget* owner, TFinGLItemBalanceLevelForm*& dialog, platform::ClientDataSet& where);

} // namespace glqueryframes
