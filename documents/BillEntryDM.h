#pragma once
// TBillEntryDM: the non-visual data module behind a bill entry form. It
// holds one bill (a header dataset, a line dataset and the datasets a
// derived module registers), loads it from the server's providers, gives a
// new header its defaults, and saves it in one server transaction with its
// final entity id and number, between the server's document hooks, with the
// stock movement record that an approving save of a stock bill leaves.
//
// A derived module passes its object type to the constructor and gives
// cdsEntry and cdsItem their providers; it overrides only the virtual
// operations that differ.
//
// Numbering: a new header shows a provisional id and a preview number that
// take nothing from the server's counters; the first save takes the final
// id and number inside the save's transaction (the server locks the
// counter until the commit, so concurrent sessions get distinct values); a
// saved bill keeps its number while its category and date stay, and a
// hand-written number (HandWrtten) is never replaced.

#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QObject>
#include <QString>

class TBillEntryDM : public QObject {
public:
    TBillEntryDM(QObject* owner, int objType);
    ~TBillEntryDM() override;
    TBillEntryDM(const TBillEntryDM&) = delete;
    TBillEntryDM& operator=(const TBillEntryDM&) = delete;

    // The title of bills of an object type; empty for a type without one
    // (the form keeps its own caption). 6102 takes the item word.
    static QString TitleOf(int objType, const QString& itemWord);

    // ---- virtual operations (bill lifecycle)
    virtual bool Validate() { return true; }
    // Checks before a save; shows its own warning and leaves its text in
    // CheckErrorText. The shell's wait state opened for the checks is
    // closed by the caller's EndWait with reset.
    virtual bool CanSave();
    // Posts every registered dataset in edit or insert state and puts it
    // back into edit state.
    virtual void PostPendingEdits();
    virtual void ApplyDocumentUpdates();
    virtual void LoadBill(int docEntry);
    virtual void UpdateStateCode();
    virtual void PostToLedger() {}
    virtual void AfterSave() {}
    virtual void NewBill();
    virtual bool SaveBill();
    virtual void OpenBill(int docEntry);

    // ---- state operations. Delete, cancel, restore and close show their own
    // messages and raise "操作权限限制！" without the right; AuditBill shows
    // nothing but its question and leaves its outcome in MessageText.
    virtual void DeleteBill();
    virtual void CancelBill();
    virtual void RestoreBill();
    virtual void CloseBill();
    virtual void AuditBill();
    virtual void BeforeDelete() {}
    virtual void ApprovalHook() {}
    // Object types whose approved bills are handed to posting.
    static bool IsAutoPostType(int objType);

    // Replaces the registered datasets, then appends cdsEntry and cdsItem
    // when the list lacks them.
    void RegisterDataSets(const QList<platform::ClientDataSet*>& dataSets);
    const QList<platform::ClientDataSet*>& RegisteredDataSets() const { return m_registered; }
    // Accepts the applied changes of every registered dataset.
    void MergeChangeLogs();

    int GetObjType() const { return m_objType; }
    int AccessLevel() const { return m_accessLevel; }
    int StateCode() const { return m_stateCode; }
    int LoadedEntry() const { return m_loadedEntry; }
    int LineCount() const { return m_lineCount; }
    const QString& Title() const { return m_title; }
    const QString& SubTitle() const { return m_subTitle; }
    const QString& MessageText() const { return m_messageText; }
    const QString& CheckErrorText() const { return m_checkErrorText; }
    const QString& PackCalCase() const { return m_packCalCase; }
    const QString& QtyCalCase() const { return m_qtyCalCase; }
    const QString& UMRateCase() const { return m_umRateCase; }
    const QString& PartFactorCalCase() const { return m_partFactorCalCase; }
    const QString& PartFactorCalValus() const { return m_partFactorCalValus; }

    platform::ClientDataSet cdsEntry{QStringLiteral("cdsEntry")};
    platform::ClientDataSet cdsItem{QStringLiteral("cdsItem")};
    platform::ClientDataSet cdsDocType{QStringLiteral("cdsDocType")};
    platform::ClientDataSet cdsNumCa{QStringLiteral("cdsNumCa")};
    platform::ClientDataSet cdsPayInfo{QStringLiteral("cdsPayInfo")};
    platform::ClientDataSet cdsStockArchive{QStringLiteral("cdsStockArchive")};
    platform::ClientDataSet cdsStockArchives{QStringLiteral("cdsStockArchives")};

    // Flags a derived module or a state operation sets before saving.
    bool AutoNumber = true;        // the first save takes the final id and number
    bool UseDocHooks = false;      // the save runs the server's document hooks
    bool AuditSave = false;        // the save approves: stock movement record, after-hook
    bool AutoPostPending = false;  // the save ends with PostToLedger
    bool Deleting = false;         // the apply deletes the bill

protected:
    // The header's defaults when cdsEntry appends a row.
    virtual void EntryAfterInsert();
    // Writes the stock movement record of the bill once (an approving save
    // of a stock bill).
    void WriteStockArchive();
    static bool HasRow(const platform::ClientDataSet& dataSet);
    // Cancel, restore and close: the new state, saved; a failed save warns
    // with its text and shows the stored bill again.
    void SaveStateChange(const QString& status, const QString& statusDesc);
    void RequireEntryRight() const;

    int m_objType = 0;
    int m_accessLevel = 0;
    int m_stateCode = 0;
    int m_loadedEntry = 0;
    int m_lineCount = 0;
    bool m_hookFailed = false;
    bool m_rightsLost = false;
    QString m_title;
    QString m_subTitle;
    QString m_messageText;
    QString m_checkErrorText;
    QString m_packCalCase = QStringLiteral("Q");
    QString m_qtyCalCase = QStringLiteral("U");
    QString m_umRateCase = QStringLiteral("Q");
    QString m_partFactorCalCase;
    QString m_partFactorCalValus;
    QList<platform::ClientDataSet*> m_registered;
};
