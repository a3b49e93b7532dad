// Pictures of the serial ledger for scripts/render-ui: the record list, the
// serial file with the movements of its first number, the entry dialog of a
// receipt of 3 numbered from the item's first numbering, and the picker of
// an issue of 2 after the automatic selection. A temporary server holds the
// sample data; the settings go to a private folder.

#include "modules/tagledger/SerialForms.h"
#include "modules/stockissue/tests/StockRenderSession.h"
#include "platform/ui/tools/RenderMain.h"

namespace {

struct Session : stockissuetest::LedgerRenderSession<TSerialDocBForm> {
    Session()
        : LedgerRenderSession({3531, 3533},
                              {"INSERT INTO T0101075 (SeriDocID, ObjType, EntryID, DocNum, DocDate, TargetName, ItID, PartID, FTCode, "
                               "WHCode, UMCode, Qty, OpenQty, Bearing, State) VALUES "
                               "(1, 3511, 11, 'RI2603001', '2026-03-01', '远达五金', 1, 3, '01', 'W1', 'PC', 3, 3, 'A', 'AC'), "
                               "(2, 3521, 12, 'OI2603001', '2026-03-03', '维修部', 1, 3, '01', 'W1', 'PC', 2, 2, 'D', 'AC'), "
                               "(3, 3511, 13, 'RI2602001', '2026-02-01', '远达五金', 1, 3, '01', 'W1', 'PC', 3, 0, 'A', 'AC')",
                               "INSERT INTO T0101076 (SeriRecID, SeriDocID, PartCode, PartID, InnerNo, SeriNo, FTCode, WHCode, RecState, "
                               "OutTag, GuarBegin, GuarEnd, Location) VALUES "
                               "(31, 3, 'A003', 3, 'Z00000001', 'SN-7701', '01', 'W1', 'A', 0, '2026-02-01', '2027-01-31', 'A-3'), "
                               "(32, 3, 'A003', 3, 'Z00000002', 'SN-7702', '01', 'W1', 'A', 0, '2026-02-01', '2027-01-31', 'A-3'), "
                               "(33, 3, 'A003', 3, 'Z00000003', 'SN-7703', '01', 'W1', 'A', 0, '2026-02-01', '2027-01-31', 'A-4')"})
    {
    }
};

Session& TheSession()
{
    return stockissuetest::TheSession<Session>();
}

QWidget* RecordList()
{
    TheSession();
    auto* form = stockissuetest::PreparedForm<TSerialDocBForm>();
    form->resize(1000, 420);
    return form;
}

QWidget* FileBrowse()
{
    TheSession();
    auto* form = stockissuetest::PreparedForm<TSerialReportBForm>();
    form->ReloadTimerFired();
    form->resize(1000, 520);
    return form;
}

QWidget* InputDialog()
{
    TSerialInputForm* dialog = TheSession().EditRecord(QStringLiteral("SeriDocID"), 1).InputDialog();
    dialog->show();
    dialog->UpdateNumbers();
    platform::ClientDataSet& rows = *dialog->cdsRows;
    rows.First();
    rows.Edit();
    rows.FieldByName(QStringLiteral("SeriNo")).SetAsString(QStringLiteral("SN-8801"));
    rows.Post();
    return dialog;
}

QWidget* OutputDialog()
{
    TSerialOutputForm* dialog = TheSession().EditRecord(QStringLiteral("SeriDocID"), 2).OutputDialog();
    dialog->show();
    dialog->AutoSelect();
    return dialog;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("SerialDocBForm"), RecordList},
                                                  {QStringLiteral("SerialReportBForm"), FileBrowse},
                                                  {QStringLiteral("SerialInputForm"), InputDialog},
                                                  {QStringLiteral("SerialOutputForm"), OutputDialog}});
}
