// Pictures of the batch ledger for scripts/render-ui: the record list, the
// batch file with the movements of its first batch, the entry dialog of a
// receipt of 10 divided into two batches, and the picker of an issue of 10
// after the automatic split. A temporary server holds the sample data; the
// settings go to a private folder.

#include "modules/lotledger/BatchForms.h"
#include "modules/stockissue/tests/StockRenderSession.h"
#include "platform/ui/tools/RenderMain.h"

namespace {

// Record 1 is the receipt for the entry dialog and record 2 the issue for the picker; both are
// fully open. Record 4 is there for its batches 41 and 42, whose 6 and 8 are the stock the issue
// draws from.
struct Session : stockissuetest::LedgerRenderSession<TBatchDocBForm> {
    Session()
        : LedgerRenderSession({3541, 3543},
                              {"INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocNum, DocDate, TargetName, ItID, PartID, FTCode, "
                               "WHCode, UMCode, Qty, OpenQty, Bearing, State, BatchNo, BatchBegin, BatchEnd, BatchDays) VALUES "
                               "(1, 3511, 11, 'RI2603001', '2026-03-01', '远达五金', 1, 3, '01', 'W1', 'PC', 10, 10, 'A', 'AC', "
                               "'B2603', '2026-03-01', '2026-09-01', 184), "
                               "(2, 3521, 12, 'OI2603001', '2026-03-03', '生产部', 1, 3, '01', 'W1', 'PC', 10, 10, 'D', 'AC', NULL, "
                               "NULL, NULL, NULL), "
                               "(4, 3511, 14, 'RI2602001', '2026-02-01', '远达五金', 1, 3, '01', 'W1', 'PC', 16, 0, 'A', 'AC', NULL, "
                               "NULL, NULL, NULL)",
                               "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, RecState, "
                               "BatchNo, MakeDate, LapseDate, InnerNo, Location) VALUES "
                               "(41, 4, 'A003', 6, 6, 'PC', '01', 'W1', 'A', 'B2601', '2026-01-01', '2026-06-01', 'N-01', 'A-3'), "
                               "(42, 4, 'A003', 8, 8, 'PC', '01', 'W1', 'A', 'B2602', '2026-01-05', '2026-07-01', 'N-02', 'A-4')"})
    {
    }
};

// RecordList and FileBrowse drop the result: they call this only so that the session stands before
// a form is prepared.
Session& TheSession()
{
    return stockissuetest::TheSession<Session>();
}

QWidget* RecordList()
{
    TheSession();
    auto* form = stockissuetest::PreparedForm<TBatchDocBForm>();
    form->resize(1000, 420);
    return form;
}

QWidget* FileBrowse()
{
    TheSession();
    auto* form = stockissuetest::PreparedForm<TBatchReportBForm>();
    // Loads the movements of the focused batch at once, without waiting for the reload timer, so
    // that the picture shows them.
    form->ReloadTimerFired();
    form->resize(1000, 520);
    return form;
}

// The first new row takes the batch of record 1 with the whole 10. Lowering it to 7 opens 3 for
// the second row; without that the record would be complete and take no further row. Nothing is
// saved, so the record stays open for the other pictures.
QWidget* InputDialog()
{
    TBatchInputForm* dialog = TheSession().EditRecord(QStringLiteral("BatchDocID"), 1).InputDialog();
    dialog->show();
    platform::ClientDataSet& rows = *dialog->cdsRows;
    rows.Append();
    rows.Edit();
    rows.FieldByName(QStringLiteral("Qty")).SetAsFloat(7);
    rows.FieldByName(QStringLiteral("InnerNo")).SetAsString(QStringLiteral("N-11"));
    rows.Post();
    rows.Append();
    rows.Edit();
    rows.FieldByName(QStringLiteral("BatchNo")).SetAsString(QStringLiteral("B2603-2"));
    // The expiry date is not entered: it follows from the production date and the item's shelf
    // life.
    rows.FieldByName(QStringLiteral("MakeDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 2)));
    rows.Post();
    return dialog;
}

// The split takes 6 from batch 41, which expires first, and 4 from batch 42. It stays in the
// dialog, as no save follows, and the stock shown by the batch file is not touched.
QWidget* OutputDialog()
{
    TBatchOutputForm* dialog = TheSession().EditRecord(QStringLiteral("BatchDocID"), 2).OutputDialog();
    dialog->show();
    dialog->AutoSplit();
    return dialog;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("BatchDocBForm"), RecordList},
                                                  {QStringLiteral("BatchReportBForm"), FileBrowse},
                                                  {QStringLiteral("BatchInputForm"), InputDialog},
                                                  {QStringLiteral("BatchOutputForm"), OutputDialog}});
}
