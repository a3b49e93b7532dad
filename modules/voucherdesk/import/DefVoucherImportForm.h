#pragma once
// TDefVoucherImportForm ("批量导入", " 记账凭证批量导入"): GL vouchers from the
// first worksheet of an .xls or .xlsx file (platform/workbook), one sheet
// row per voucher line, the columns matched to the line fields by their
// headers (VoucherExchangeColumns.h: the captions, else the field names;
// case and surrounding blanks ignored).
//
// Reading fills cdsData (QX_FINDocVoucherItList, opened empty), completes
// every line (voucher word, currency and amounts) and checks it quietly;
// "数据检查" checks every line and stops at the first bad one. "导入凭证"
// checks every line again, then refuses before anything is saved, naming
// the line: a date in a closed period (before GLNowPostingFrom while
// StopAutoPost is off), a voucher whose debit and credit differ at 6
// decimals, a word and number already held in its period or given twice
// in the sheet within one period. It then takes the entity ids and
// advances the numbering counter once per voucher (each call on its own),
// and saves in one server transaction: the voucher lock row
// (LockRows::Voucher), the numbers checked again under it, each voucher's
// DocIndex after the largest of its scope (the period with finance option
// 21, else all), the headers (drafts, "导入", QX_FINDocVoucher) and the
// lines. A failure rolls the headers and lines back and leaves the
// dialog's lines as they were.
//
// Consecutive lines (in the order DocDate, NumCa, DocNum) of one voucher
// word, number and period make one voucher.
//
// Master lists are read once per sheet: the small ones whole, the partner,
// staff and item lists only for the codes the sheet names (500 codes a
// look-up); a code typed later is looked up alone.

#include "framework/common/SelListForm.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class TQXBitBtn;

class TDefVoucherImportForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TDefVoucherImportForm(QWidget* owner = nullptr);
    ~TDefVoucherImportForm() override;

    platform::ClientDataSet* cdsEntry = nullptr;     // QX_FINDocVoucher, the new headers
    platform::ClientDataSet* cdsCaption = nullptr;   // FieldName, FieldDesc, Index
    QLineEdit* edFileName = nullptr;
    TQXBitBtn* btnBrowse = nullptr;
    TQXBitBtn* btnCheck = nullptr;                   // "数据检查"
    TQXBitBtn* btnFrist = nullptr;
    TQXBitBtn* btnPrior = nullptr;
    TQXBitBtn* btnNext = nullptr;
    TQXBitBtn* btnLast = nullptr;
    QLabel* lbCount = nullptr;

    // The open dialog: the chosen file, empty when cancelled (tests set it).
    static std::function<QString(QWidget* parent)> RunOpenDialog;

    // Off while the dialog itself fills or imports lines: an edited line
    // is checked when it is posted only while on.
    bool Checking = true;
    bool PeriodIndexes = false;     // finance option 21
    bool IncludeAcctCode = false;   // CDS_SysInitInfo

    // Reads the options, clears the file box and the lines, rebuilds the
    // caption map (also run when the dialog is shown).
    void FormShow();
    void LoadData(bool reload) override;
    // The base's column set-up (item captions), then ItDesc is the
    // line's description "分录描述".
    void SetupPartColumns() override;
    // The open dialog, then ReadSheet of the chosen file.
    void edFileNamePropertiesButtonClick();
    // Reads the first sheet into fresh lines; a file that cannot be read
    // shows its message and keeps the lines.
    void ReadSheet(const QString& path);
    // Checks and completes the current line; throws the first failure.
    void CheckRow();
    void BuildLineDescription();
    // "数据检查": every line; the first failure is shown and stays focused.
    void btnCheckClick();
    // "导入凭证".
    void btnOkClick();
    void Choose() override { btnOkClick(); }

    // The first line of each voucher of the list (1-based record numbers),
    // as the import groups them.
    QList<int> VoucherStarts();

protected:
    // FormShow before the first paint of each showing.
    void showEvent(QShowEvent* event) override;

private:
    struct Lists;
    struct Group;
    void BuildColumns();
    // The read lines in the order DocDate, NumCa, DocNum.
    void SortLines();
    void RebuildCaptions();
    QString FieldOfColumn(int column, const QString& header) const;
    void StoreCell(const QString& field, const platform::Variant& cell);
    void CompleteAmounts();
    // CheckRow on every line; the first failure is thrown, its line focused.
    void CheckAllLines();
    QList<Group> Groups();
    // The refusal text of the groups (empty: none); row the line it names.
    QString Refusal(const QList<Group>& groups, int& row);
    // The first group whose number is held in its period; -1 for none.
    int HeldNumber(const QList<Group>& groups);
    void Save(QList<Group>& groups);
    void FillHeader(const Group& group);
    void Focus(int row);

    std::unique_ptr<Lists> m_lists;
    platform::ClientDataSet* m_public = nullptr;   // the master lists' reads
};
