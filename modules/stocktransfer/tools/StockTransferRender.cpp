// Pictures of the stock transfer forms for scripts/render-ui: the entry
// form with two lines taken from transfer demand (one bound for another
// plant), its find dialog and the demand picker. A temporary server holds
// the sample data; the settings go to a private folder.

#include "documents/stock/InvFindForm.h"
#include "modules/stockissue/tests/StockRenderSession.h"
#include "modules/stocktransfer/InvMovementCForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/tools/RenderMain.h"

namespace {

struct Session : stockissuetest::RenderSession {
    Session()
        : RenderSession({TInvMovementDM::ObjType},
                        {"INSERT INTO T0712020 (DemID, PartID, PartCode, ItDesc, UMCode, UMName, FTCode, SFTCode, ToCase, "
                         "ItStatus, DemQty, OpenQty, DemDate) VALUES "
                         "(7, 1, 'A001', '螺丝', 'PC', '个', '02', '01', 'M', 'N', 24, 24, '2026-02-10'), "
                         "(8, 3, 'A003', '垫片', 'PC', '个', '01', '01', 'M', 'N', 10, 10, '2026-02-12')"})
    {
        UseBillDefaults();
    }
};

QWidget* EntryForm()
{
    stockissuetest::TheSession<Session>();
    auto* form = stockissuetest::NewBill<TInvMovementCForm>();
    TInvMovementDM& dm = form->DM();
    dm.cdsEntry.FieldByName(QStringLiteral("DocType")).SetAsString(QStringLiteral("03"));
    TSelMRPForm* picker = dm.DemandPicker();
    picker->SetFixedWhere(TInvMovementDM::DemandCondition(QStringLiteral("01")));
    picker->LoadData(false);
    dm.TakeDemand(*picker->cdsData, {7, 8});
    dm.cdsItem.SetRecNo(2);
    dm.TakeTargetWarehouse(QStringLiteral("W2"), QStringLiteral("成品库"));
    dm.cdsItem.First();
    form->UpdateState();
    return form;
}

QWidget* FindForm()
{
    stockissuetest::TheSession<Session>();
    return TQXCustomForm::Create<TInvMovementFindFrom>();
}

QWidget* DemandPicker()
{
    stockissuetest::TheSession<Session>();
    auto* picker = TQXCustomForm::Create<TSelMRPForm>();
    picker->SetPlant(QStringLiteral("01"));
    picker->SetFixedWhere(TInvMovementDM::DemandCondition(QStringLiteral("01")));
    picker->LoadData(false);
    return picker;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("InvMovementCForm"), EntryForm},
                                                  {QStringLiteral("InvMovementFindFrom"), FindForm},
                                                  {QStringLiteral("SelMRPForm"), DemandPicker}});
}
