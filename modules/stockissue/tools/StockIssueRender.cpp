// Pictures of the stock issue forms for scripts/render-ui: the other stock
// issue's entry form with a new bill of a few lines (the zero-cost and
// accounted-cost boxes shown) and its find dialog over saved bills; the
// stock issue to customer with lines picked from deliveries, its two
// source pickers and its finder; the stock issue to supplier. A temporary
// server holds the sample data; the settings go to a private folder.

#include "documents/stock/InvFindForm.h"
#include "modules/stockissue/InvOutDM.h"
#include "modules/stockissue/InvOutMForm.h"
#include "modules/stockissue/InvPartnerOutDM.h"
#include "modules/stockissue/InvPartnerOutMForm.h"
#include "modules/stockissue/SelRefForms.h"
#include "modules/stockissue/tests/StockRenderSession.h"
#include "platform/ui/tools/RenderMain.h"

#include <QCheckBox>
#include <QTabWidget>

using stockissuetest::PartnerForm;
using stockissuetest::TypeLine;

namespace {

// Both deliveries belong to customer 7, so the condition CustomerID = 7 used below finds the pair,
// and each has one line. The first has 36 pieces of A001 open but OpenWH 24, the second 5 of A003
// with both quantities equal. LinePicker names the DocEntry values 1 and 2 literally, so they must
// change together with these rows.
struct Session : stockissuetest::RenderSession {
    Session()
        : RenderSession(
              {TInvOutDM::ObjType, TInvCustOutDM::ObjType, TInvSuppOutDM::ObjType},
              {"INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
               "DocCustName, FTCode, WHCode, PONum, Remark, WHOpening) VALUES "
               "(1, 8102, 'FH2603001', '2026-03-01', 'AC', '正文', 7, 'C07', '大华商贸', '01', 'W1', 'PO-11', '首批', 'N'), "
               "(2, 8102, 'FH2603002', '2026-03-02', 'AC', '正文', 7, 'C07', '大华商贸', '01', 'W1', 'PO-12', NULL, 'Y')",
               "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
               "Qty, OpenQty, OpenWH, FreeTxt) VALUES "
               "(1, 1, 1, 1, 'A001', '螺丝', '01', 'W1', 'PC', '个', 36, 36, 24, '加急'), "
               "(2, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 5, 5, 5, NULL)"})
    {
        // The base constructor has already logged the shell in and created the plug-in, and the
        // call needs that shell and its settings record, so it stands in the body.
        UseBillDefaults();
    }
};

// Each picture function calls this before it creates a form, whichever picture is asked for first.
// The session is built on the first call and reused afterwards, so bills saved for one picture
// stay on the server for the next.
void TheSession()
{
    stockissuetest::TheSession<Session>();
}

// Returns the form's own type, not QWidget, because SummaryTab needs its pcItems.
TInvOutMForm* EntryForm()
{
    TheSession();
    return stockissuetest::TwoLineBill<TInvOutMForm>();
}

// The summary tab of the same bill.
QWidget* SummaryTab()
{
    TInvOutMForm* form = EntryForm();
    form->pcItems->setCurrentIndex(1);
    return form;
}

// The finder lists stored bills, so one is entered and saved first: 12 pieces of A001 at price 10.
// Every call saves another one.
QWidget* FindForm()
{
    TheSession();
    {
        // The entry form serves only to save the bill and is never shown. The block destroys it
        // before the find dialog is created.
        auto form = std::unique_ptr<TInvOutMForm>(TQXCustomForm::Create<TInvOutMForm>());
        form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
        TypeLine(form->DM(), "A001", "12");
        platform::ClientDataSet& lines = form->DM().cdsItem;
        // TypeLine has posted the line and left it current, so it must be put into edit state
        // again before the price can be set.
        lines.Edit();
        lines.FieldByName(QStringLiteral("Price")).SetText(QStringLiteral("10"));
        lines.Post();
        form->DM().cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("车间领料"));
        form->DM().SaveBill();
    }
    auto* find = TQXCustomForm::Create<TInvOutFindForm>();
    return find;
}

// The customer's issue with the lines of both deliveries taken.
QWidget* CustomerForm()
{
    TheSession();
    auto* form = PartnerForm<TInvCustOutMForm>(7, "C07", "大华商贸");
    // Takes one line from each of the two sample deliveries. The partner filled in above is the
    // customer they were made for.
    stockissuetest::TakeAllSourceLines(form->DM(), QStringLiteral("CustomerID = 7"),
                                       QStringLiteral("QX_SALDocDeliveryList"));
    return form;
}

QWidget* DocPicker()
{
    // The picker comes from the bill's data module, so the bill form is left alive behind it and
    // not freed here.
    TheSession();
    auto* form = PartnerForm<TInvCustOutMForm>(7, "C07", "大华商贸");
    return stockissuetest::LoadedDocPicker(form->DM(), QStringLiteral("CustomerID = 7"));
}

// No document picker runs first here, so what it would have handed over is set by hand: the title,
// the partner's name, the chosen documents and their kind.
QWidget* LinePicker()
{
    TheSession();
    auto* form = PartnerForm<TInvCustOutMForm>(7, "C07", "大华商贸");
    TInvPartnerDM& dm = form->DM();
    TSelRefItForm* lines = dm.LinePicker();
    lines->lbTitle->setText(QStringLiteral("销售发货存货行"));
    lines->lbPartner->setText(QStringLiteral("大华商贸"));
    lines->ckWH->setVisible(false);
    lines->cdsData->SetProviderName(QStringLiteral("QX_SALDocDeliveryList"));
    // Stands in for ChosenValue and CheckedKind() of the document picker, which TakeAllSourceLines
    // passes at this place. Provider and condition must both be set before Load.
    lines->SetFixedWhere(dm.LineCondition(QStringLiteral(" DocEntry IN (1,2) "), PartnerOutKinds::Customer().kinds[1], false));
    lines->Load();
    return lines;
}

QWidget* SupplierForm()
{
    TheSession();
    // The session holds no documents for supplier 4. Only the partner fields are filled and the
    // bill has no lines.
    return PartnerForm<TInvSuppOutMForm>(4, "S04", "远达五金");
}

QWidget* CustomerFindForm()
{
    TheSession();
    return TQXCustomForm::Create<TInvCustOutFindForm>();
}

} // namespace

int main(int argc, char** argv)
{
    // EntryForm returns a TInvOutMForm pointer, so a lambda converts it to the QWidget pointer
    // that the other functions return themselves.
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("InvOutMForm"), [] { return static_cast<QWidget*>(EntryForm()); }},
                                                  {QStringLiteral("InvOutMFormSum"), SummaryTab},
                                                  {QStringLiteral("InvOutFindForm"), FindForm},
                                                  {QStringLiteral("InvCustOutMForm"), CustomerForm},
                                                  {QStringLiteral("SelCRefdocForm"), DocPicker},
                                                  {QStringLiteral("SelCRefitForm"), LinePicker},
                                                  {QStringLiteral("InvSuppOutMForm"), SupplierForm},
                                                  {QStringLiteral("InvCustOutFindForm"), CustomerFindForm}});
}
