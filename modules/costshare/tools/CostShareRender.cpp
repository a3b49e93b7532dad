// Pictures of the cost allocation forms for scripts/render-ui: the entry
// form with a bill of two lines (an allocation typed as an amount, one per
// unit, the account of the first), its find dialog and the plant item
// picker. A temporary server holds the sample data; the settings go to a
// private folder.

#include "documents/dialogs/SelFTPartForm.h"
#include "modules/costshare/InvCostShareCForm.h"
#include "modules/costshare/InvCostShareFindFrom.h"
#include "modules/stockissue/tests/StockRenderSession.h"
#include "platform/ui/tools/RenderMain.h"

namespace {

struct Session : stockissuetest::RenderSession {
    Session()
        : RenderSession({TInvCostShareDM::ObjType},
                        {"UPDATE T0101015 SET FTWHCode = 'W1'",
                         "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, IsNode) VALUES "
                         "(901, '5101', '制造费用', 5, 1, 1)"})
    {
        UseBillDefaults();
    }
};

void Cell(TInvCostShareDM& dm, const char* field, const char* text)
{
    if (dm.cdsItem.State() == platform::dsBrowse)
        dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QLatin1String(field)).SetText(QString::fromUtf8(text));
    if (dm.cdsItem.State() != platform::dsBrowse)
        dm.cdsItem.Post();
}

void NextLine(TInvCostShareDM& dm)
{
    if (dm.cdsItem.RecordCount() < dm.LineCount() + 1) {
        dm.cdsItem.Append();
        dm.cdsItem.Post();
    }
    dm.cdsItem.SetRecNo(dm.LineCount() + 1);
}

QWidget* EntryForm()
{
    stockissuetest::TheSession<Session>();
    auto* form = stockissuetest::NewBill<TInvCostShareCForm>();
    TInvCostShareDM& dm = form->DM();
    NextLine(dm);
    Cell(dm, "PartCode", "A001");
    Cell(dm, "ItTotal", "100");
    Cell(dm, "AcctName", "5101");
    NextLine(dm);
    Cell(dm, "PartCode", "A003");
    Cell(dm, "Price", "0.5");
    dm.cdsItem.First();
    return form;
}

QWidget* FindForm()
{
    stockissuetest::TheSession<Session>();
    return TQXCustomForm::Create<TInvCostShareFindFrom>();
}

QWidget* PlantPicker()
{
    stockissuetest::TheSession<Session>();
    auto* picker = TQXCustomForm::Create<TSelFTPartForm>();
    picker->SetPlant(QStringLiteral("01"));
    picker->SetMultiSelect(true);
    picker->LoadData(false);
    return picker;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("InvCostShareCForm"), EntryForm},
                                                  {QStringLiteral("InvCostShareFindFrom"), FindForm},
                                                  {QStringLiteral("SelFTPartForm"), PlantPicker}});
}
