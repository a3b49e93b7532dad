// The opening stock's entry form: the other stock bill form with the
// command "期初变更".

#include "modules/stockopening/InitIntoCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"

#include <QHBoxLayout>

TInitIntoCForm::TInitIntoCForm(QWidget* parent) : TInvOtherMForm(StockOpeningKinds::OpeningStock(), parent)
{
    auto* row = qobject_cast<QHBoxLayout*>(plToolbar->layout());
    btnChange = new TQXSpeedButton(plToolbar);
    btnChange->setObjectName(QStringLiteral("btnChange"));
    btnChange->SetCaption(QStringLiteral("期初变更"));
    // With five items in the row the index is 4, so the button takes the last item's place and
    // pushes that item behind it.
    btnChange->setFixedSize(84, 26);
    // Before the toolbar's closing stretch.
    row->insertWidget(row->count() - 1, btnChange);
    connect(btnChange, &TQXSpeedButton::OnClick, this,
            [this] { ListFormBars::Run(this, [this] { DM().BeginOpeningChange(); }); });
}

void TInitIntoCForm::PrepareModule(bool& canShow)
{
    // Off before the base prepares the form, so the command cannot be used until UpdateState finds
    // a module whose document allows it.
    btnChange->setEnabled(false);
    TInvOtherMForm::PrepareModule(canShow);
}

void TInitIntoCForm::UpdateState()
{
    TInvOtherMForm::UpdateState();
    // DM() returns a reference, so it is reached only once HasModule() confirms there is a module
    // behind it.
    if (HasModule())
        btnChange->setEnabled(DM().CanBeginOpeningChange());
}

void TInitIntoCForm::UpdateShellActions()
{
    // The base sets the usual command states first; the two calls at the end then replace them
    // while a change is open.
    TInvOtherMForm::UpdateShellActions();
    if (!HasModule() || !DM().OpeningChange() || !QXDllExport::ShellIntf)
        return;
    QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbEnter"), true, true);
    QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbSave"), false, true);
}
