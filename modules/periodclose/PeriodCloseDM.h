#pragma once
// TPeriodCloseDM: the data module of the period-end runs that write GL
// vouchers — the exchange-rate adjustment (期末调汇), the profit-and-loss
// carry-forward (结转损益) and the automatic transfers (自动转账). Each run's
// form creates one instance on first use (owner: the form), copies its
// parameter record into cdsIF (and its list into cdsCur, cdsCarryForward or
// cdsAutoPost), calls one Run method and frees the module with the form.
//
// The module keeps two voucher buffers (header, lines, detail rows), built
// in memory as draft vouchers of object type 2101 and saved through the
// voucher save path: the 2101 hooks around the header, line and detail
// deltas, which give DocIndex under the voucher lock (per period with
// finance option 21); DocNum comes from GetNextDocNum in the same
// transaction. SaveVouchers runs no transaction: the runs hold it.
//
// Amounts are exact decimals throughout (platform::Decimal through
// PartLineRules::Exact / Store); the offset accumulator keeps exact sums.

#include "platform/core/Decimal.h"
#include "platform/data/DataPacket.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

class TPeriodCloseDM : public QObject {
public:
    explicit TPeriodCloseDM(QObject* owner = nullptr);
    ~TPeriodCloseDM() override;

    // Sets the remote server of every client dataset to the shell's
    // connection (done by the constructor; again after the shell
    // reconnected).
    void DataModuleCreate();

    // ---- voucher buffers (QX_FINDocVoucherPost, QX_FINDocVoucherItPost,
    // QX_FINDocVoucherDetailPost)
    platform::ClientDataSet* cdsV = nullptr;       // buffer 1: header
    platform::ClientDataSet* cdsVIt = nullptr;     //           lines
    platform::ClientDataSet* cdsVDetail = nullptr; //           detail rows
    platform::ClientDataSet* cdsV2 = nullptr;      // buffer 2
    platform::ClientDataSet* cdsVIt2 = nullptr;
    platform::ClientDataSet* cdsVDetail2 = nullptr;
    // Empty templates ("WHERE 1=-1"), opened once: the buffers' layout.
    platform::ClientDataSet* cdsVNull = nullptr;
    platform::ClientDataSet* cdsVItNull = nullptr;
    platform::ClientDataSet* cdsVDetailNull = nullptr;

    // ---- run inputs and scratch
    platform::ClientDataSet* cdsIF = nullptr;            // parameter record (the form's copy)
    platform::ClientDataSet* cdsCur = nullptr;           // QX_DMCurrency
    platform::ClientDataSet* cdsSource = nullptr;        // QX_PeriodCloseBalance
    platform::ClientDataSet* cdsSourceItem = nullptr;    // QX_PeriodCloseItemBalanceALL
    platform::ClientDataSet* cdsCarryForward = nullptr;  // QX_FINGLCarryForward
    platform::ClientDataSet* cdsPublic = nullptr;        // scratch (the shell's pay methods)

    // ---- automatic transfers (PeriodCloseAutoPost.cpp)
    platform::ClientDataSet* cdsAutoPost = nullptr;      // QX_FINGLAutoPost (the list's copy)
    platform::ClientDataSet* cdsItem = nullptr;          // QX_FINGLAutoPostItem
    platform::ClientDataSet* cdsForAcct = nullptr;       // QX_FINGLAutoPostItemForAcct
    platform::ClientDataSet* cdsValue = nullptr;         // QX_FINAutoPostForValue (#TGLAutoPost)
    platform::ClientDataSet* cdsItemValue = nullptr;     // QX_FINAutoPostForItValue (#TGLItemAutoPost)
    platform::ClientDataSet* cdsHistoryAdjust = nullptr; // QX_FinGLHistoryAdjust
    platform::ClientDataSet* cdsSQL = nullptr;           // ID, Tag, SQLText (in memory)

    // Batch texts: cmExecSQL is the one being completed and sent; the others
    // are the automatic transfer's texts (set by AutoPostCommands()).
    QString cmExecSQL;
    QString cmValueAccounts, cmDue, cmItemDue, cmValue, cmItemValue, cmClearItemTable, cmDue_Back, cmItemDue_Back;

    // ---- offset-account accumulator of a run: one row per offset account.
    struct OffsetRow {
        int DugAcctID = 0;   // the offset account
        int CIndex = 0;      // record number (1-based) in the lines of the credit-natured sources' offset line; 0 none
        int DIndex = 0;      // the same for debit-natured sources
        int CRecNo = 0;      // next ItNum of a credit-natured source line
        int DRecNo = 0;      // next ItNum of a debit-natured source line
        platform::Decimal CDebitQty, CDebit, CDebitFC, CCreditQty, CCredit, CCreditFC;
        platform::Decimal DDebitQty, DDebit, DDebitFC, DCreditQty, DCredit, DCreditFC;
    };
    std::vector<OffsetRow> cdsCFT;

    // ---- the builder. Buffer selector: 0 and 1 choose buffer 1, any other
    // value buffer 2.
    platform::ClientDataSet& Header(int buffer) const;
    platform::ClientDataSet& Lines(int buffer) const;
    platform::ClientDataSet& Details(int buffer) const;

    // Opens the templates once, gives the buffer's three datasets the empty
    // layout, appends and posts the draft header (from cdsIF and the
    // session) and leaves it in edit state.
    void NewVoucherHeader(int buffer);
    // The line defaults on the line row just appended to the buffer's lines.
    void NewVoucherLine(int buffer);
    // The description of a balance row or a line from its account and check
    // items ("code - name/item code - item name…" with IncludeAcctCode,
    // "name/item name…" without); empty when the account code is.
    static QString BuildCheckItemText(const platform::ClientDataSet& row);
    static QString BuildCheckItemText(const platform::ClientDataSet& row, bool withCodes);
    // Joins like lines of the buffer (same key, same side), sums stored
    // exact, 0 as null; renumbers DocIt/ItNum 1, 2, 3 … in ItNum order.
    void MergeVoucherLines(int buffer);
    // Moves lines to the first line of the account on side "D" (ItDebit not
    // 0) or any other side (ItDebit 0); whether one was found.
    static bool FindOffsetLine(platform::ClientDataSet& lines, int acctID, const QString& side);
    // Numbers and saves buffer 1, then buffer 2 (when its header is open); a
    // buffer of fewer than 2 lines is skipped. Inside the caller's server
    // transaction; raises the server's text on failure.
    void SaveVouchers();

    // Replaces the whole placeholder (not followed by a letter, digit or _)
    // in text by value in one pass; the inserted values are never scanned
    // again (the forms' own batch texts).
    static QString ReplaceParam(const QString& text, const QString& placeholder, const QString& value);

    // ---- the runs. Each shows its report or its error itself (information
    // and error boxes, as the forms' runs do) and answers whether vouchers
    // were saved.
    bool RunRateAdjustment();
    bool RunCarryForward();
    // The automatic transfer run over the selected rows of cdsAutoPost
    // (PeriodCloseAutoPost.cpp).
    bool RunAutoTransfers();

    // The report text of the last rate-adjustment or carry-forward run (the
    // information shown), empty before one.
    QString LastReport;

    // ---- the automatic transfer run's steps (PeriodCloseAutoPost.cpp)
    // The texts of cmValueAccounts … cmItemDue_Back.
    void AutoPostCommands();
    // The formula value of the current line of cdsItem.
    platform::Decimal EvaluateFormula();
    // Fills #TGLItemAutoPost for the current term.
    void RunItemValueBatch(const QString& itemFields, const QString& itemWhere, const QString& itemMatch);
    // AcctValue of every line of the definition.
    void ComputeLineValues();
    // One voucher line of buffer 1 from the current definition line.
    void AppendTransferLine();

    // Sends cmExecSQL (ExecuteBatch) and raises the server's last error text
    // when there is one.
    void ExecuteSQL();

private:
    struct RunKind;
    bool Run(const RunKind& kind);
    void AddRunLine(const RunKind& kind, platform::ClientDataSet& row, bool rowDebitNatured, bool accountDebitNatured,
                    const platform::Decimal& itemLocal, const platform::Decimal& itemForeign,
                    const platform::Decimal& itemQty, bool itemRow);
    // The pay method "其他" (or "OTHER") of the shell's list, read once per
    // run; empty when none.
    QString OtherPayMethod();
    bool m_payMethodRead = false;
    int m_payMethod = 0;
    void SaveBuffer(int buffer);
    // DocIt and ItNum 1, 2, 3 … in ItNum order; the lines stay ordered by
    // DocIt.
    static void Renumber(platform::ClientDataSet& lines);

    std::vector<std::unique_ptr<platform::ClientDataSet>> m_owned;
    platform::DataPacket m_emptyV, m_emptyVIt, m_emptyVDetail;
    bool m_templatesOpen = false;
};
