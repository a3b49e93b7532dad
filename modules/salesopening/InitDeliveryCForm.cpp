// TInitDeliveryCForm: the opening open delivery's kind of the shipping
// documents' form.

#include "modules/salesopening/InitDeliveryCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/salesopening/InitDeliveryDM.h"
#include "platform/ui/CheckBox.h"

#include <QGridLayout>

namespace {

const SalShipFormKind& InitDeliveryForm()
{
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // class stays valid.
    static const SalShipFormKind kind = [] {
        SalShipFormKind k{};
        k.objectName = "InitDeliveryCForm";
        k.title = QStringLiteral("以往未清发货");
        k.partlyInvoiced = QStringLiteral("部分开票");
        k.opening = true;
        return k;
    }();
    return kind;
}

// The editor and the caption of its row hidden.
void HideRow(QWidget* editor)
{
    if (!editor)
        return;
    editor->hide();
    QWidget* panel = editor->parentWidget();
    // The caption is found by grid position, so an editor that does not sit directly in its
    // parent's grid is hidden alone.
    auto* grid = panel ? qobject_cast<QGridLayout*>(panel->layout()) : nullptr;
    const int at = grid ? grid->indexOf(editor) : -1;
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    // An editor at row 4, column 1 takes the caption at (4, 0) with it; one in column 0 has no
    // caption before it. Other editors in the row stay visible.
    if (column > 0)
        if (QLayoutItem* caption = grid->itemAtPosition(row, 0); caption && caption->widget())
            caption->widget()->hide();
}

} // namespace

TInitDeliveryCForm::TInitDeliveryCForm(QWidget* parent) : TSalShipForm(InitDeliveryForm(), parent)
{
    // The module has to exist before the frame is built, because DM() casts to it without a check.
    // BuildFrame() is called here since virtual calls made in the base constructor would not reach
    // this class's overrides.
    CreateDataModule<TInitDeliveryDM>();
    BuildFrame();
}

TInitDeliveryDM& TInitDeliveryCForm::DM() const
{
    return static_cast<TInitDeliveryDM&>(TSalShipForm::DM());
}

void TInitDeliveryCForm::BuildMemberControls()
{
    // The base call comes first: the controls hidden below have to exist by then. One that is
    // still null is skipped.
    TSalShipForm::BuildMemberControls();
    for (QWidget* w : std::initializer_list<QWidget*>{edCDocBalance, edRounding})
        HideRow(w);
    for (QWidget* w : std::initializer_list<QWidget*>{ckIncludeTax, btnPayMethod})
        if (w)
            w->hide();
}
