#pragma once
// The workbook import dialog every master-data import is built on (items,
// item classes, customers, suppliers): a file line, a grid of import rows
// on the rows' provider (opened empty), "删除行", "删除无效行", "数据检查" and
// the import button.
//
// Reading (ReadSheet) takes the first sheet of an .xls or .xlsx file
// (platform/workbook), matches its columns through the header map of
// cdsCaption (SheetImport::HeaderMap: one row per field of cdsData, its
// caption the list grid column's, else the field name; without a list
// grid the import grid column's) and replaces the rows: each sheet row is a
// new row with the member's defaults, its cells stored by field (a flag
// field by its yes/no word), then the member's row rules. A cell its
// field cannot hold is skipped and counted; the completion message says
// how many. A file that cannot be read shows the open failure and keeps
// the rows.
//
// The check (CheckRows, a member's) stops at the first refused row with
// that row current and its message shown. The import runs the check,
// then the member's Import inside one server transaction: all rows are
// stored or none (the failure's text after the member's prefix).

#include "framework/common/doctools/SheetImport.h"
#include "framework/common/doctools/ImportFileForm.h"

#include <functional>

namespace platform {
struct WorkbookSheet;
}

class TSheetImportForm : public TImportFileForm {
    Q_OBJECT
public:
    struct Texts {
        QString title;          // " 存货档案批量导入"
        QString fileLabel;      // "选择需要导入的存货档案文件 - "
        QString okCaption;      // "导入存货"
        QString openFailed;     // the file cannot be read
        QString readDone;       // after a read
        QString checkPassed;    // "数据检查" found no fault (empty: no message)
        QString checkFailed;
        QString importDone;
        QString importFailed;   // followed by the failure's text
    };

    TSheetImportForm(const Texts& texts, const QString& provider, const QString& keyField, QWidget* parent = nullptr);
    ~TSheetImportForm() override;

    platform::ClientDataSet* cdsCaption = nullptr;
    TQXBitBtn* btnCheck = nullptr;

    // The list's grid view whose captions name the fields (optional).
    void SetReferenceGridView(platform::ui::GridView* view) { TemplateView = view; }

    void LoadData(bool reload) override;
    void BrowseFile() override;
    // False when the file could not be read (the rows stay as they were).
    bool ReadSheet(const QString& path);
    // Cells of the last read that their fields could not hold.
    int SkippedCells() const { return m_skipped; }
    // "数据检查": the check and its outcome message.
    bool Check();
    // The import button: nothing without rows; the check, then the import.
    void Choose() override;

    // The current row's fault, empty when it passes (the member's rules,
    // without the rows around it); CheckRows adds the rows it compares.
    virtual QString RowFault() = 0;
    // Every row from the first; the first fault is shown with its row
    // current and false returned.
    virtual bool CheckRows();

protected:
    // Fields whose cells are yes/no words.
    virtual bool IsFlag(const QString& field) const;
    // Only captions name fields (no field names, save by exact header).
    bool CaptionsOnly = false;
    // The rows' code (set by a member): CheckRows refuses a code repeated
    // in the rows or already stored (CodeProvider's rows, read in bulk).
    QString CodeField;
    QString CodeCaption;
    QString CodeProvider;
    // The stored rows the sheet names, read before its rows (optional).
    virtual void BeforeRows(const platform::WorkbookSheet& sheet, const QStringList& fields);
    virtual void AfterRows() {}
    virtual void NewRowDefaults(int rowsBefore) = 0;
    // False when the field does not take the cell (counted as skipped).
    virtual bool StoreField(const QString& field, const platform::Variant& cell);
    virtual void RowRules(int rowsBefore) { (void)rowsBefore; }
    // Stores every row; runs inside the server transaction, a failure
    // throws (the transaction is rolled back).
    virtual void Import() = 0;
    // "删除无效行" removes the rows RowFault refuses.
    bool RowRefused() override { return !RowFault().isEmpty(); }
    // A fault CheckRows found across rows ("第n行…").
    static QString RowText(int row, const QString& text);
    // Shows a refusal of the check with the grid on the current row.
    void ShowFault(const QString& text);


private:
    void RebuildCaptions();
    Texts m_texts;
    platform::ClientDataSet* m_lookup = nullptr;   // the stored codes
    int m_skipped = 0;
};
