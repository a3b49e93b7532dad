// Pictures of the stock count forms for scripts/render-ui: the entry form
// with a count of two lines (one counted short, one counted in packs), its
// find dialog and the due items' picker. A temporary server holds the
// sample data; the settings go to a private folder.

#include "documents/stock/InvFindForm.h"
#include "modules/stockcount/InvStockCheckCForm.h"
#include "modules/stockcount/SelRefitForm.h"
#include "modules/stockissue/tests/StockRenderSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/tools/RenderMain.h"

#include <QDate>

namespace {

struct Session : stockissuetest::RenderSession {
    Session()
        : RenderSession({TInvStockCheckDM::ObjType},
                        {"UPDATE T0101013 SET InvNextCntDate = '2026-01-31', InvCntDate = '2025-12-31', InvPeriod = 1, "
                         "InvPeriodUM = 'M', InvPeriodDay = 31, InvCntint = 30"})
    {
        UseBillDefaults();
    }
};

void Cell(TInvStockCheckDM& dm, const char* field, const char* text)
{
    if (dm.cdsItem.State() == platform::dsBrowse)
        dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QLatin1String(field)).SetText(QString::fromUtf8(text));
    if (dm.cdsItem.State() != platform::dsBrowse)
        dm.cdsItem.Post();
}

QWidget* EntryForm()
{
    stockissuetest::TheSession<Session>();
    auto* form = stockissuetest::NewBill<TInvStockCheckCForm>();
    TInvStockCheckDM& dm = form->DM();
    TSelRefitForm* picker = dm.CountPicker();
    picker->SetFixedWhere(TInvStockCheckDM::DueCondition(QDate(2026, 2, 1), QStringLiteral("01"), QStringLiteral("W1")));
    picker->LoadData(false);
    dm.TakeCountItems(*picker->cdsData, {1, 3});
    dm.cdsItem.First();
    Cell(dm, "ActualQty", "55");
    dm.cdsItem.SetRecNo(2);
    Cell(dm, "ActualQty", "31");
    dm.cdsItem.First();
    form->UpdateState();
    return form;
}

QWidget* FindForm()
{
    stockissuetest::TheSession<Session>();
    return TQXCustomForm::Create<TInvStockCheckFindFrom>();
}

QWidget* DuePicker()
{
    stockissuetest::TheSession<Session>();
    auto* picker = TQXCustomForm::Create<TSelRefitForm>();
    picker->SetFixedWhere(TInvStockCheckDM::DueCondition(QDate(2026, 2, 1), QStringLiteral("01"), QStringLiteral("W1")));
    picker->LoadData(false);
    return picker;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("InvStockCheckCForm"), EntryForm},
                                                  {QStringLiteral("InvStockCheckFindFrom"), FindForm},
                                                  {QStringLiteral("SelRefitForm"), DuePicker}});
}
