#pragma once
// TInvAutoPostMForm (W012, 3496, "期末成本结转"): the cost carry-forward.
// It turns the costed stock movements of the due period (the costing
// run's, TInvPeriodRunForm::CostingDuePeriodText) into draft GL vouchers
// (2101, "系统产生") and marks their movement headers as carried forward.
//
// The run (btnRunClick):
// - asks, reads the due period again (moved on: the information message,
//   the new period shown, nothing sent), checks the voucher date lies in
//   the period (bounds inclusive);
// - assigns the accounts of the ticked document kinds (P0105920, outside
//   the transaction: it only rewrites accounts of uncarried lines);
// - in one server transaction: P0105923 takes the period-end lock and the
//   voucher lock and checks the period again; the post id is the largest
//   of the movement headers + 1; for each ticked kind in the order ck1 …
//   ck9 the kind's uncarried lines of the period are read (QX_INVDetailInOut)
//   and turned into vouchers (MakeVouchers); each voucher is saved through
//   QX_FINDocVoucherPost / ItPost (the 2101 hooks check its number and give
//   its DocIndex under the voucher lock) and the headers whose lines it
//   took are marked by P0105924 (many vouchers a call), which fails when
//   another run marked one;
//   P0105921 writes the back-links; commit.
// - The vouchers are saved in batches (VouchersPerSave) through the same
//   providers and 2101 hooks as a voucher saved alone: the batch's ids and
//   numbers taken in one call each (numbers one call per run of one date,
//   in voucher order, passing over numbers a voucher of the period and
//   word holds), the running DocIndex counted on from the period's (or the
//   table's) largest under the run's voucher lock, the period checked as
//   the one-call save checks it, the before-hooks, one apply of the
//   headers and one of their lines, the after-hooks, then the marks.
// - Any failure rolls the whole transaction back (no voucher, no mark) and
//   goes to the error dialog; the accounts assigned stay.
//
// Vouchers by summing mode: rb1 one per document kind (dated edDate), rb2
// one per document, rb3 one per date and document kind (both dated by
// their first movement line). A movement line gives one debit and one
// credit line of its amount (InTotal, else OutTotal), so every voucher
// balances; equal lines are folded by the shared keyed merge, fed line by
// line (VoucherLineMerge::Folder: a line that folds into one made before
// never becomes a row). A group whose amounts add up to 0 or that gives
// fewer than two lines saves no voucher; its headers are marked with
// JrnlID -1.

#include "modules/stockplus/InvPeriodRunForm.h"

#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace VoucherLineMerge {
class Folder;
}

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

class TInvAutoPostMForm : public stockplus::TInvPeriodRunForm {
    Q_OBJECT
public:
    explicit TInvAutoPostMForm(QWidget* parent = nullptr);
    ~TInvAutoPostMForm() override;

    static constexpr int FormObjType = 3496;
    static constexpr int KindCount = 9;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void btnRunClick();
    // The run after its checks (the due period confirmed, the voucher date
    // inside it): the assignment, then the vouchers in one server
    // transaction; raises on the first failure, everything rolled back.
    // SavedCount holds the vouchers saved.
    void RunVouchers(const Period& due);

    // ---- voucher making (the current cdsData rows, cdsV / cdsVIt)
    void MakeVouchers();
    void NewVoucher();
    void InitVoucherLine();
    void FillLineCheckItems();
    // The description of the current line (coded or names only by
    // IncludeAcctCode).
    QString LineDescription();
    void MergeVoucherLines();
    // Completes the voucher when it has a debit total and two lines or
    // more (explanations, foreign amounts, the offset pair) and queues it
    // for the batch's save; true when it was queued. SaveQueuedVouchers
    // saves the queue (MakeVouchers calls it when the queue is full and at
    // its end).
    bool SaveVoucher();
    void SaveQueuedVouchers();
    // Vouchers saved together.
    static constexpr int VouchersPerSave = 200;
    // The voucher explanation of a document kind's name from edExplanation.
    QString Explanation(const QString& objName) const;
    // The movement kind condition of box i (0 … 8).
    static QString KindCondition(int i);

    // ---- controls
    std::array<QCheckBox*, KindCount> ck{};
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QRadioButton* rb3 = nullptr;
    QDateEdit* edDate = nullptr;
    QComboBox* edNumCa = nullptr;
    QLineEdit* edExplanation = nullptr;

    // ---- datasets
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsV = nullptr;
    platform::ClientDataSet* cdsVIt = nullptr;
    platform::ClientDataSet* cdsVNull = nullptr;
    platform::ClientDataSet* cdsVItNull = nullptr;
    platform::ClientDataSet* cdsAcct = nullptr;
    platform::ClientDataSet* cdsPO = nullptr;
    platform::ClientDataSet* cdsSO = nullptr;
    platform::ClientDataSet* cdsNumCa = nullptr;
    platform::ClientDataSet* cdsPartCustom = nullptr;
    std::array<platform::ClientDataSet*, 10> CheckItemSets{};

    // ---- run state
    int PostID = 0;
    int SavedCount = 0;
    bool IncludeAcctCode = false;
    QDate FirstDay, LastDay;

private:
    struct Account {
        int id = 0;
        QString code, name, format;
        bool qtyEnter = false;
        // The check items its format names, read once (ACItemFormat's
        // entries "PO:", "SO:", "S:", "C:", "D:", "E:", "W:", "P:").
        bool po = false, so = false, supplier = false, customer = false, dept = false, emp = false, wh = false,
             part = false;
        // The user-defined check items "DRn:Y=<class>": n (1–8) and the
        // property class.
        std::vector<std::pair<int, int>> userItems;
    };
    void BindDataSets();
    void ReadRunOptions();
    void OpenAccounts();
    const Account* AccountOf(const char* field, const char* side);
    // The line of the current movement line on one side: its merge values
    // go to the voucher's Folder first; only a line that may stay in the
    // voucher becomes a row of cdsVIt.
    void AppendLine(const Account& account, bool debit, int itNum);
    void PutAmount(const char* field, const platform::Decimal& amount);
    void FinishVoucher(int objType, const QList<int>& entries);
    void OpenData(const QString& commandText);
    // One voucher's arguments of P0105924 (its id, type and headers).
    QString MarkStatement(int jrnlID, int objType, const QList<int>& entries) const;
    void AddMark(int jrnlID, int objType, const QList<int>& entries);
    // The marks added so far in one call of P0105924.
    void SendMarks();
    // The refusal of the due period for new vouchers (the one-call save's
    // period check); empty when they may be stored in it.
    QString PeriodRefusal();
    // Fields by name (a literal: its address keys the cache), kept per
    // opening of cdsData and per voucher of cdsVIt.
    const platform::Field* DataField(const char* field) const;
    platform::Field* LineField(const char* field);
    void SetLine(const char* field, const platform::Variant& value);
    platform::Variant DataValue(const char* field) const;
    mutable QHash<const char*, const platform::Field*> m_dataFields;
    QHash<const char*, platform::Field*> m_lineFields;
    // A direct-mapped front of the two caches by the literal's address:
    // each line asks for the same few dozen fields, so nearly every ask is
    // answered by one compare.
    template <typename F>
    struct FieldFront {
        struct Entry {
            const char* name = nullptr;
            F* field = nullptr;
        };
        std::array<Entry, 256> table{};
        static std::size_t Of(const char* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 2) & 255; }
        void Clear() { table.fill(Entry{}); }
    };
    mutable FieldFront<const platform::Field> m_dataSlots;
    FieldFront<platform::Field> m_lineSlots;
    // The merge of the voucher being made, fed line by line; while
    // m_collecting, SetLine hands the values it takes to it instead of
    // writing them into a row.
    std::unique_ptr<VoucherLineMerge::Folder> m_folder;
    bool m_collecting = false;
    // The voucher's header fields of the current group.
    platform::Variant m_voucherDate, m_voucherMemo;   // of the voucher being made
    QHash<int, Account> m_accounts;
    const Account* m_account = nullptr;   // the account of the line being filled
    bool m_debitLine = false;
    QString m_codedSuffix, m_plainSuffix;
    QStringList m_marks;                  // marks not yet sent (MarkStatement's)
    QString m_itemCaption;
    bool m_indexByPeriod = false;   // finance option 21: DocIndex restarts in each period
    // The vouchers queued for the next batch save: their header and line
    // delta rows (one packet each, the fields of the first voucher's) and
    // what each marks.
    struct Queued {
        int objType = 0;
        QList<int> entries;
        platform::DateTime date;
        // Its rows in m_queuedHeaders and m_queuedLines, after the earlier
        // vouchers'.
        std::size_t headers = 0;
        std::size_t lines = 0;
    };
    std::vector<Queued> m_queued;
    platform::DataPacket m_queuedHeaders, m_queuedLines;
    int m_runPeriodID = 0;   // the due period of the run
    // The empty reads of the voucher providers, taken once a run.
    platform::DataSetSnapshot m_emptyHeader, m_emptyLines;
    platform::ClientDataSet* cdsHeldNumbers = nullptr;
    platform::ClientDataSet* cdsRunPeriod = nullptr;
};
