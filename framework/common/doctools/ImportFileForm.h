#pragma once
// TImportFileForm: what the workbook import dialogs (TSheetImportForm for
// the master-data imports, TDataRowImportForm for a document's lines)
// share: the file line in place of the search bar (its caption, the file
// box edFileName, "..." btnBrowse, "删除行" sbDelete and "删除无效行"
// btnDelAll), the open dialog, the removal of the current row (after a
// question) and of every row the member refuses, and the grid's hint
// while there are no rows.

#include "framework/common/pickers/SelListForm.h"

#include <functional>

class QHBoxLayout;
class QLineEdit;

class TImportFileForm : public TSelListForm {
    Q_OBJECT
public:
    ~TImportFileForm() override;

    QLineEdit* edFileName = nullptr;
    TQXBitBtn* btnBrowse = nullptr;
    TQXBitBtn* sbDelete = nullptr;
    TQXBitBtn* btnDelAll = nullptr;

    // The open dialog: the chosen file, empty when cancelled (tests set it).
    static std::function<QString(QWidget* parent)> RunOpenDialog;

    // "...": the open dialog, then the member's read.
    virtual void BrowseFile() = 0;
    // "删除行": the current row, after the question.
    void DeleteRow();
    // "删除无效行": after the question, every row the member refuses.
    void DeleteInvalidRows();

protected:
    // fileLabel: the file line's caption; deleteAllHint: btnDelAll's hint.
    TImportFileForm(const QString& title, const QString& provider, const QString& keyField, const QString& fileLabel,
                    const QString& deleteAllHint, QWidget* parent);

    // The current row would be refused (DeleteInvalidRows removes it).
    virtual bool RowRefused() = 0;
    // The file line's row, for the member's own buttons after btnDelAll.
    QHBoxLayout* FileRow() const { return m_fileRow; }

    void showEvent(QShowEvent* event) override;
    void UpdateNoDataText();
    // Posts a row being edited or inserted.
    void PostPending();

private:
    QHBoxLayout* m_fileRow = nullptr;
};
