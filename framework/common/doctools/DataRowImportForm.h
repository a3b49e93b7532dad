#pragma once
// Row import into a document: the lines of a workbook's first sheet
// (.xls or .xlsx, platform/workbook) matched to items, units and tax codes.
//
// The rows live in cdsData on QX_BMImportRowFormat, which defines every
// field of an import row. A sheet column is matched to a field by its
// header (SheetImport::HeaderMap: the caption of the caller's line grid
// column of that field, else the field name, trimmed and in any letter
// case); a column matching neither is ignored, and
// the tax column's text goes into Tax. Cells are taken as the sheet holds
// them, a whole number stored into a text field without a decimal part; a
// cell its field cannot hold is skipped. Each row then takes its item by
// exact code (QX_BMListMateriel), units given by name only (the item's own
// unit of that name, else a general one not of case "Q", QX_BMListUMAll)
// and TaxID from the tax list (QX_DMTax).
//
// A row is valid when it has an item (PartID above 0) and a unit; invalid
// rows are drawn red, and OK ("导入存货") refuses while one is left.
// A picked or typed item code fills the row as the sheet's item step does.
// The quantity, unit and property rules are TPartLineRules'. The dialog
// writes nothing to the server: on OK the caller walks cdsData and reads
// ckClearAll and ckPrice.

#include "framework/common/doctools/ImportFileForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class TPartLineRules;
class TSelPartUnitForm;
class TSelSalPartForm;

namespace SheetImport {
class HeaderMap;
}

namespace platform {
struct WorkbookSheet;
}

class TDataRowImportForm : public TImportFileForm {
    Q_OBJECT
public:
    explicit TDataRowImportForm(QWidget* parent = nullptr);
    ~TDataRowImportForm() override;

    platform::ClientDataSet* cdsCaption = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ClientDataSet* cdsTax = nullptr;
    QCheckBox* ckClearAll = nullptr;
    QCheckBox* ckPrice = nullptr;

    void SetReferenceGridView(platform::ui::GridView* view) { TemplateView = view; }

    // Virtual operations, in slot order.
    virtual void PickUnit();
    virtual void PickPackUnit();
    virtual void QtyEntered(const platform::Variant& value);
    virtual void PackQtyEntered(const platform::Variant& value);
    // Stores an accepted rate; a refused one sets the error text and flag.
    virtual void PackRateEntered(const platform::Variant& value, QString& errorText, bool& error);
    void LoadData(bool reload) override;

    // The open dialog, then the file named in the box (also when the
    // dialog was cancelled).
    void BrowseFile() override;
    // Reads the workbook into fresh rows; a workbook that cannot be read
    // shows the open error and leaves the rows as they were.
    void ReadExcelFile(const QString& path);
    // "导入存货": with no rows nothing happens; an invalid row refuses.
    void Choose() override;
    bool RowValid() const;
    // Item code of the current row: the picked item, or the first whose
    // code begins with the typed text.
    void PickItem();
    bool TakeItemCode(const QString& codeStart);
    void PickPropValue(int n);

protected:
    // "删除无效行" removes the rows RowValid refuses.
    bool RowRefused() override { return !RowValid(); }

private:
    void HookFields();
    void RebuildCaptions();
    // The header map of cdsCaption (SheetImport).
    SheetImport::HeaderMap Headers() const;
    void StoreCell(const QString& field, const platform::Variant& cell);
    // The item step of a row: by exact code, or by the beginning of it.
    bool MatchItem(const QString& condition);
    void FillItem(const std::function<platform::Variant(const QString&)>& item);
    struct ImportCache;
    void Prefetch(const platform::WorkbookSheet& sheet, const QStringList& fields);
    void MatchUnits();
    void MatchTax();

    std::unique_ptr<TPartLineRules> m_rules;
    std::unique_ptr<ImportCache> m_cache;   // while a workbook is matched
    std::unique_ptr<TSelSalPartForm> m_itemPicker;
    std::unique_ptr<TSelPartUnitForm> m_unitPicker;
};
