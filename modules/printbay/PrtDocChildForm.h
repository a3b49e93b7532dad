#pragma once
// TPrtDocChildForm ("PRTD", "打印预览"): the document print form. A
// document entry form hands it the header packet ("D" "Entry", one row per
// document), the lines of all documents ("D" "Item", keyed by DocEntry),
// the expense rows ("D" with any other name, callers send "Expns"), the
// summary rows ("D" "Sum") and a template id ("Value" "TemplateID"), after
// "O" (title, object type), then "R". The form shows one document at a
// time: its header row (frxDBEntry), its lines padded with filler lines to
// whole pages (frxDBItem), its expenses (frxDBExpns) and the summary rows
// (frxDBSum), with the document total in capital figures ("CapitalTotal",
// "CapitalTotalFC"). Several documents page with sbFrist … sbLast and
// print as a batch: the print dialog once, then one document every three
// seconds (timPrint) under the progress dialog TRunInfoForm. The template
// catalogue and its commands are the shared TPrtChildForm's.

#include "modules/printbay/PrtChildForm.h"

#include <QHash>
#include <QList>

class QTimer;
class TRunInfoForm;

class TPrtDocChildForm : public TPrtChildForm {
    Q_OBJECT
public:
    explicit TPrtDocChildForm(QWidget* parent = nullptr);
    ~TPrtDocChildForm() override;

    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void PrepareModule(bool& canShow) override;
    void Print() override;

    platform::ClientDataSet& Entries() const { return *cdsEntrys; }
    platform::ClientDataSet& Items() const { return *cdsItems; }
    platform::ClientDataSet& Entry() const { return *cdsEntry; }
    platform::ClientDataSet& Item() const { return *cdsItem; }
    platform::ClientDataSet& Expns() const { return *cdsExpns; }
    platform::ClientDataSet& Sum() const { return *cdsSum; }

    void Render(bool reload) override { Render(reload, false); }
    // quiet: no wait level (the batch's documents).
    void Render(bool reload, bool quiet);
    void First() override;
    void Prior() override;
    void Next() override;
    void Last() override;
    // sbPrint: one document, or the batch of all.
    void PrintAll() override;
    // A tick of timPrint (3 seconds): the next document of a batch.
    void timPrintTimer();
    // The batch's preview: detached (disabled, renderings only prepared)
    // or attached again (the current preparation shown).
    void DetachPreview(bool detached);

    QTimer* timPrint = nullptr;

private:
    void SetWording(bool voucher, bool beforeOpen = false);
    void BuildCurrentDocument();
    void FillRows();
    void SetCapitalTotals();
    void UpdateNavigation();
    void AfterMove();
    QString JobName(bool periodWord) const;
    void EndBatch();

    platform::ClientDataSet* cdsEntrys = nullptr;
    platform::ClientDataSet* cdsItems = nullptr;
    platform::ClientDataSet* cdsExpnses = nullptr;
    platform::ClientDataSet* cdsSum = nullptr;
    platform::ClientDataSet* cdsEntry = nullptr;
    platform::ClientDataSet* cdsItem = nullptr;
    platform::ClientDataSet* cdsExpns = nullptr;

    bool m_multiDocument = false;
    // Rows of the line and expense packets by DocEntry (as text), taken at "R".
    QHash<QString, QList<int>> m_itemRows, m_expnsRows;
    int m_lineCount = 0;
    int m_sumCount = 0;      // summary rows as received (before filler rows)
    int m_keptRecNo = 0;
    bool m_attached = true;  // the report shown in the preview
    bool m_batch = false;
    TRunInfoForm* m_runInfo = nullptr;
};
