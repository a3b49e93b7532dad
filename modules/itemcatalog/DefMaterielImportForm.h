#pragma once
// "导入存货": new items from the first sheet of a workbook
// (TSheetImportForm). A row takes its cells by the captions below or by
// field names; look-ups are read once per sheet: item groups by
// description, the main class by exact code (else numerically against
// numeric codes), units by name, code or upper-cased code, taxes by rate,
// the site by name or code, the warehouse by name or code (which also
// sets the site), the posting basis and valuation method by description.
//
// The check refuses the first incomplete row and fills the purchase and
// sales units; codes repeated in the sheet or already stored are refused.
// The import gives every row its ids (blocks of the counters) and stores
// in one transaction the item with its companions, one or two conversion
// rows, one site row and one warehouse row; the base price-list row is the
// item save's (the item master's after-hook, run for every new item).

#include "framework/common/doctools/SheetImportForm.h"

#include <memory>

class TDefMaterielImportForm : public TSheetImportForm {
    Q_OBJECT
public:
    explicit TDefMaterielImportForm(QWidget* parent = nullptr);
    ~TDefMaterielImportForm() override;

    platform::ClientDataSet* cdsALT = nullptr;
    platform::ClientDataSet* cdsPlant = nullptr;
    platform::ClientDataSet* cdsStock = nullptr;

    QString RowFault() override;

    // m for CuxUMQty q: the smallest power of ten (at most 10^6) making
    // q x m whole; 0 when there is none or q is not above 0.
    static qint64 UnitScale(const QString& quantity);

protected:
    bool IsFlag(const QString& field) const override;
    void BeforeRows(const platform::WorkbookSheet& sheet, const QStringList& fields) override;
    void NewRowDefaults(int rowsBefore) override;
    bool StoreField(const QString& field, const platform::Variant& cell) override;
    void RowRules(int rowsBefore) override;
    void Import() override;

private:
    struct Lists;
    std::unique_ptr<Lists> m_lists;
    void ResolveUnits(bool upperBaseCode);
};
