// Pictures of the form conversion forms for scripts/render-ui: the entry
// form with an assembly of a product ("转换前") from two materials
// ("转换后") and its find dialog. A temporary server holds the sample data;
// the settings go to a private folder.

#include "modules/stockassembly/InvBuiltupCForm.h"
#include "modules/stockassembly/InvBuiltupFindFrom.h"
#include "modules/stockissue/tests/StockRenderSession.h"
#include "platform/ui/tools/RenderMain.h"

namespace {

struct Session : stockissuetest::RenderSession {
    Session() : RenderSession({TInvBuiltupDM::ObjType}, {}) { UseBillDefaults(); }
};

void Cell(TInvBuiltupDM& dm, const char* field, const char* text)
{
    if (dm.cdsItem.State() == platform::dsBrowse)
        dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QLatin1String(field)).SetText(QString::fromUtf8(text));
    if (dm.cdsItem.State() != platform::dsBrowse)
        dm.cdsItem.Post();
}

void AddLine(TInvBuiltupDM& dm, const char* code, const char* qty)
{
    if (dm.cdsItem.RecordCount() < dm.LineCount() + 1) {
        dm.cdsItem.Append();
        dm.cdsItem.Post();
    }
    dm.cdsItem.SetRecNo(dm.LineCount() + 1);
    Cell(dm, "PartCode", code);
    Cell(dm, "WHCode", "W1");
    Cell(dm, "Qty", qty);
}

QWidget* EntryForm()
{
    stockissuetest::TheSession<Session>();
    auto* form = stockissuetest::NewBill<TInvBuiltupCForm>();
    TInvBuiltupDM& dm = form->DM();
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("DocType")).SetAsString(QStringLiteral("01"));
    AddLine(dm, "A003", "2");
    AddLine(dm, "A001", "1");
    dm.cdsItem.First();
    return form;
}

QWidget* FindForm()
{
    stockissuetest::TheSession<Session>();
    return TQXCustomForm::Create<TInvBuiltupFindFrom>();
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("InvBuiltupCForm"), EntryForm},
                                                  {QStringLiteral("InvBuiltupFindFrom"), FindForm}});
}
