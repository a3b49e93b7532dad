// Pictures of the stock receipt forms for scripts/render-ui: the other
// stock receipt's entry form with a new bill of two lines (the zero-cost
// box shown), the receipt from a supplier with lines picked from purchase
// receipts and its document picker, and the receipt from a customer. A
// temporary server holds the sample data; the settings go to a private
// folder.

#include "modules/stockissue/tests/StockRenderSession.h"
#include "modules/stockreceive/InvIntoMForm.h"
#include "modules/stockreceive/InvPartnerIntoDM.h"
#include "modules/stockreceive/InvPartnerIntoMForm.h"
#include "modules/stockreceive/SelRefForms.h"
#include "platform/ui/tools/RenderMain.h"

using stockissuetest::PartnerForm;

namespace {

struct Session : stockissuetest::RenderSession {
    Session()
        : RenderSession(
              {3511, 3512, 3513, 3302},
              {"INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, "
               "DocSuppName, FTCode, Remark, WHOpening, UpdOpening, DocCur) VALUES "
               "(1, 3302, 'SH2603001', '2026-03-01', 'AC', '正文', 4, 'S04', '远达五金', '01', '首批', 'N', 'N', 'RMB'), "
               "(2, 3302, 'SH2603002', '2026-03-02', 'AC', '正文', 4, 'S04', '远达五金', '01', NULL, 'Y', 'N', 'RMB')",
               "INSERT INTO T0330220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
               "Qty, OpenQty, OpenWH, FreeTxt, ItCur, ExchRate) VALUES "
               "(1, 1, 1, 1, 'A001', '螺丝', '01', 'W1', 'PC', '个', 36, 36, 24, '加急', 'RMB', 1), "
               "(2, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 5, 5, 5, NULL, 'RMB', 1)"})
    {
        UseBillDefaults();
    }
};

void TheSession()
{
    stockissuetest::TheSession<Session>();
}

QWidget* OtherForm()
{
    TheSession();
    return stockissuetest::TwoLineBill<TInvIntoMForm>();
}

// The supplier's receipt with the lines of both purchase receipts taken.
QWidget* SupplierForm()
{
    TheSession();
    auto* form = PartnerForm<TInvSuppIntoMForm>(4, "S04", "远达五金");
    stockissuetest::TakeAllSourceLines(form->DM(), QStringLiteral("SupplierID = 4 AND FTCode = '01'"),
                                       QStringLiteral("QX_PURDocReceiptList"));
    return form;
}

QWidget* SupplierDocPicker()
{
    TheSession();
    auto* form = PartnerForm<TInvSuppIntoMForm>(4, "S04", "远达五金");
    return stockissuetest::LoadedDocPicker(form->DM(), QStringLiteral("SupplierID = 4 AND FTCode = '01'"));
}

QWidget* CustomerForm()
{
    TheSession();
    return PartnerForm<TInvCustIntoMForm>(7, "C07", "大华商贸");
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("InvIntoMForm"), OtherForm},
                                                  {QStringLiteral("InvSuppIntoMForm"), SupplierForm},
                                                  {QStringLiteral("SelSRefdocForm"), SupplierDocPicker},
                                                  {QStringLiteral("InvCustIntoMForm"), CustomerForm}});
}
