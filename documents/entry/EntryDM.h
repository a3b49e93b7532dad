#pragma once
// TEntryDM: the data module base of both entry families, bills
// (TBillEntryDM) and trade documents (TDocEntryDM). It holds what both
// mean alike: the object type and the user's right on it, the header and
// line datasets with the lists beside them (types, numbering categories,
// payment row, stock record, named line layouts, line summary), the
// registered datasets a save applies, the document's id, state number and
// line count, the quantity rules of the type, and the save frame that
// hands the module's state to the one save (documents/entry/EntrySave.h)
// with the family's traits.
//
// What differs stays with the family: its traits (EntrySave::EntryTraits),
// its flags of a save (SaveFlags, from the family's own flag names), its
// header defaults (EntryAfterInsert) and the frame around a save.

#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <span>

namespace platform::remote::DocumentSave {
class KeptEmptyReads;
}
namespace EntrySave {
struct EntryTraits;
struct EntryState;
struct EntryFlags;
struct EntrySteps;
struct OneCallReads;
}

class TEntryDM : public QObject {
public:
    // Writes the named line layouts (cdsItShow) to the type's .itd file.
    ~TEntryDM() override;
    TEntryDM(const TEntryDM&) = delete;
    TEntryDM& operator=(const TEntryDM&) = delete;

    // The .itd file of an object type under a data folder:
    // <folder>/env/format/<language>/<objType>.itd; empty when the language
    // is no plain folder name (letters, digits, "_", at most 16).
    static QString LayoutListPath(const QString& folder, const QString& language, int objType);

    // The apply of a save: EntrySave::Apply with the family's traits.
    virtual void ApplyDocumentUpdates();

    // Replaces the registered datasets, then appends cdsEntry and cdsItem
    // when the list lacks them.
    void RegisterDataSets(const QList<platform::ClientDataSet*>& dataSets);
    const QList<platform::ClientDataSet*>& RegisteredDataSets() const { return m_registered; }
    // Accepts the applied changes of every registered dataset (nothing is
    // sent).
    void MergeChangeLogs();

    int GetObjType() const { return m_objType; }
    // 1 full, 2 draft, 3 read only, 0 none.
    int AccessLevel() const { return m_accessLevel; }
    int LineCount() const { return m_lineCount; }
    const QString& Title() const { return m_title; }
    const QString& SubTitle() const { return m_subTitle; }
    const QString& PackCalCase() const { return m_packCalCase; }
    const QString& QtyCalCase() const { return m_qtyCalCase; }
    const QString& UMRateCase() const { return m_umRateCase; }
    const QString& PartFactorCalCase() const { return m_partFactorCalCase; }
    const QString& PartFactorCalValus() const { return m_partFactorCalValus; }
    // The .itd file the named layouts are saved to; empty when none.
    const QString& LayoutListFile() const { return m_layoutListFile; }

    // The apply deletes the document.
    bool Deleting = false;
    // Parts of the navigation list's command.
    QString NavigationWhere;
    QString NavigationOrder;

    platform::ClientDataSet cdsEntry{QStringLiteral("cdsEntry")};
    platform::ClientDataSet cdsItem{QStringLiteral("cdsItem")};
    // The documents of the current list (record navigation and find
    // results); the derived module names its provider.
    platform::ClientDataSet cdsNavigation{QStringLiteral("cdsNavigation")};
    platform::ClientDataSet cdsPublic{QStringLiteral("cdsPublic")};
    platform::ClientDataSet cdsDocType{QStringLiteral("cdsDocType")};
    platform::ClientDataSet cdsNumCa{QStringLiteral("cdsNumCa")};
    // The user's named line layouts (QX_SMListItShow, kept in the .itd file).
    platform::ClientDataSet cdsItShow{QStringLiteral("cdsItShow")};
    platform::ClientDataSet cdsPayInfo{QStringLiteral("cdsPayInfo")};
    platform::ClientDataSet cdsStockArchive{QStringLiteral("cdsStockArchive")};
    platform::ClientDataSet cdsStockArchives{QStringLiteral("cdsStockArchives")};
    platform::ClientDataSet cdsSum{QStringLiteral("cdsSum")};
    platform::ClientDataSet cdsSumFormat{QStringLiteral("cdsSumFormat")};

protected:
    // The datasets reach the server through the shell, the type lists get
    // their providers, the quantity rules of the type and the user's right
    // on it are read; cdsEntry and cdsItem are registered.
    TEntryDM(QObject* owner, int objType, const EntrySave::EntryTraits& traits);

    // The header's defaults when cdsEntry appends a row.
    virtual void EntryAfterInsert() = 0;
    // The defaults every family's new header shares: a provisional id and a
    // preview number that take no counter (with the server's time, one
    // call), the type, not hand-written nor printed, the shell's document
    // date, the first document type and the default numbering category,
    // the draft state, the maker and the user's document id.
    void FillNewHeader();
    // The family's flags of one save as they stand.
    virtual EntrySave::EntryFlags SaveFlags() const = 0;
    // The module's state and flags as the save takes them.
    EntrySave::EntryState SaveState();
    // The save (EntrySave::Run) with the family's traits; true when
    // committed, else false with the failure's text.
    bool RunSave(const EntrySave::EntrySteps& steps, QString& failureText);
    const EntrySave::EntryTraits& Traits() const { return m_traits; }

    // ---- row commands (documents/entry/EntryLineCommands.cpp)
    // The frame of one row command, opened by the family (OpenLineFrame)
    // around the command's body: the line's pending edit posted, the wait
    // state, the controls held, the blank rows trimmed; Close pads the rows
    // again and releases the controls. row: the current line when the
    // command began. Failed: the body's failure shown, after the family's
    // recovery (a bill cancels the row's edit, a trade document puts the
    // lines, the header's totals and the line count back). afterPad, when
    // set, runs once the rows are padded, before the controls are released.
    struct LineFrame {
        virtual ~LineFrame() = default;
        virtual void Failed(const std::exception& failure) = 0;
        virtual void Close() = 0;
        int row = 0;
        std::function<void()> afterPad;
    };
    // wholeDocument: every registered dataset's controls are held, else
    // the lines' only (a trade document always holds all of them).
    virtual std::unique_ptr<LineFrame> OpenLineFrame(bool wholeDocument) = 0;
    // One row command: the family's frame, body on the row it began on, a
    // failure of body handed to the frame, then settle (after body or its
    // failure, before the rows are padded again) and afterPad, the frame
    // closed. A failure of settle or of the padding passes on.
    void RunLineCommand(bool wholeDocument, const std::function<void(int row)>& body,
                        const std::function<void(int row)>& settle = {},
                        const std::function<void(int row)>& afterPad = {});

    // ---- the save in one server call (EntrySave::EntrySteps::oneCall)
    // No registered dataset has a before-apply handler.
    bool NoBeforeApplyHandlers() const;
    // The module's before-apply handlers only set the save's flags and
    // values of the document from what it holds: they run ahead of the
    // save's choice of one call (EntrySave::EntrySteps::handlersAhead).
    virtual bool BeforeApplyRunsAhead() const { return false; }
    // No handler, or handlers that run ahead.
    bool HandlersAllowOneCall() const { return BeforeApplyRunsAhead() || NoBeforeApplyHandlers(); }
    // The reads of the document's load for the call's answer: every
    // registered dataset by keyField ("WHERE keyField = @keyField"; the
    // header's must find its row), the payment row by the header's PayID.
    void AddLoadReads(EntrySave::OneCallReads& reads, const QString& keyField);
    // The payment row's command text of a load: by the header's PayID, or
    // none without one.
    QString PayInfoCommand() const;
    // The load of a stored document's rows: every registered dataset by
    // keyField = docEntry (a kept read of the text, else the server's), then
    // with a header that has PayID the payment row by PayInfoCommand; a type
    // of payTypes (those that always carry a payment record) without one
    // gets a new row with a fresh PayID. Then the line count, and the
    // document's id when the header has a row.
    void ReadDocumentRows(const QString& keyField, int docEntry, std::span<const int> payTypes);
    // load (the family's load of key -1: a new document's empty datasets)
    // with the EmptyReaders reading through DocumentSave::KeptEmptyReads:
    // each empty read goes to the server once, then opens from the kept
    // fields.
    // Starts the new header's preview call first (PreviewNewEntry with the
    // default category and the shell's date, as FillNewHeader asks for it),
    // so that the server works it out while the datasets open; the append
    // after it takes the answer (TakePreview).
    void ReadEmpty(const std::function<void()>& load);
    // The new header's preview: the one ReadEmpty started when it was
    // started with these arguments, else one call now. Either way the
    // server works it out during the new document's own opening, so the
    // number is as current as a call here would give.
    QXDllExport::NewEntryPreview TakePreview(int numCa, const platform::DateTime& docDate);
    // Drops the preview ReadEmpty started when nothing took it: an answer
    // kept past the new document's opening could be out of date.
    void DropStartedPreview() { m_startedPreview.Reset(); }
    // Starts the new header's preview now (a save followed by a new
    // document: the server works it out right behind the save); the next
    // ReadEmpty keeps it when its arguments still hold.
    void StartPreview();
    // The registered datasets and the payment row.
    virtual QList<platform::ClientDataSet*> EmptyReaders();

    // Opens the type's numbering categories (default first) and document
    // types, and loads the named line layouts.
    void OpenTypeLists();
    // The state steps of a stored bill or trade document: cancel (from
    // state 2 or 3), restore (from 4) and close (from 3).
    enum class StateStep { Cancel, Restore, Close };
    // Whether the step may run, what both families' commands check before
    // they store the new status: the right to change the document
    // (RequireEntryRight; a restore approves again, so only the approval
    // level's, else "操作权限限制！" is raised), a new header's pending
    // insert posted, a header in the step's state (else the information
    // "不能撤销此凭证！", "不能恢复此凭证！" or "不能关闭此凭证。" and false),
    // then for cancel and close the user's yes to "单据撤销后不能被其他凭证
    // 引用，是否继续？" or "单据关闭后不能被其他凭证引用，是否继续？".
    bool StateStepAllowed(StateStep step);
    // The delete of the document in one server transaction, what every
    // family's delete command runs once it has asked: first (the family's
    // own first step, may be empty), every registered dataset's rows but the
    // header's, the header's row, the apply with Deleting on, then (with
    // dropDraft) the draft's row of the drafts list (T0000080, by the type
    // and docEntry); the change logs merged and the transaction committed.
    // A failure anywhere rolls the transaction back (a failure of the
    // rollback is not the one to show), turns Deleting off, cancels the
    // updates of every active registered dataset and passes on: the
    // document stays on the form as it was.
    void DeleteInTransaction(int docEntry, bool dropDraft, const std::function<void()>& first = {});
    // Raises "操作权限限制！" without a right to change the document.
    void RequireEntryRight() const;
    static bool HasRow(const platform::ClientDataSet& dataSet);
    // Posts a pending edit that changed something; drops one that did not.
    static void PostChanges(platform::ClientDataSet& dataSet);

    const EntrySave::EntryTraits& m_traits;
    int m_objType = 0;
    int m_accessLevel = 0;
    // The state number of the header's status (1 draft … 5 closed or a
    // restricted view, 0 none).
    int m_stateCode = 0;
    // The id of the document shown (the hooks' key, the reload's).
    int m_currentEntry = 0;
    int m_lineCount = 0;
    bool m_hookFailed = false;
    bool m_rightsLost = false;
    // A save in one server call is running (EntrySave::EntryState::oneCall).
    bool m_oneCall = false;
    QString m_title;
    QString m_subTitle;
    QString m_packCalCase = QStringLiteral("Q");
    QString m_qtyCalCase = QStringLiteral("U");
    QString m_umRateCase = QStringLiteral("Q");
    QString m_partFactorCalCase;
    QString m_partFactorCalValus;
    QString m_layoutListFile;
    QList<platform::ClientDataSet*> m_registered;
    // The empty reads of new documents, kept for the module's life.
    std::unique_ptr<platform::remote::DocumentSave::KeptEmptyReads> m_emptyReads;

private:
    // The default category's number and the shell's document date.
    std::pair<int, platform::Variant> PreviewArguments();
    QXDllExport::StartedPreview m_startedPreview;
};
