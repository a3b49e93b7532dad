#pragma once
// TDocPosting: the document posting engine. It turns one approved business
// document into a GL voucher (object type 2101): period check and voucher
// header, the line helpers the rule objects fill their lines with, the
// merge of like lines, and the save with its back-links to the document.
//
// The shell makes one engine per log-in on the first posting (through the
// factory installed by Install) and frees it at the next log-in and at
// shut-down. Lookup lists are opened at the first posting and kept for the
// engine's life; settings are read once at creation.
//
// Everything runs on the client's user-interface thread; the engine is not
// re-entrant (a posting started while another runs is refused). Failures
// are thrown as platform::Error with Chinese texts; the engine catches none
// of its own steps' failures, except to roll the server transaction back.
//
// The rules' updates and the save run in one server transaction (nested in
// the caller's when it holds one), so a failure leaves nothing on the
// server: no voucher, no JrnlID, no back-link, and the numbers taken are
// given again.

#include "client/DocPosting.h"
#include "client/docvouchers/PostingRules.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class IQXShell;
class TQXListData;

namespace VoucherLineMerge {
class Folder;
struct FolderLayout;
}

namespace platform::remote {
class ServerConnection;
}

class TDocPosting : public IDocPostingEngine {
public:
    // Binds every dataset to the shell's connection and reads the settings.
    TDocPosting(IQXShell& shell, TQXListData& listData);
    ~TDocPosting() override;
    TDocPosting(const TDocPosting&) = delete;
    TDocPosting& operator=(const TDocPosting&) = delete;

    // Installs the engine's factory into the shell's posting registry.
    static void Install();

    // IDocPostingEngine: posts the document in head's current row. lines
    // and expns may be null.
    void PostDocument(platform::ClientDataSet& head, platform::ClientDataSet* lines,
                      platform::ClientDataSet* expns) override;

    // ---- datasets shared with the rule objects
    platform::ClientDataSet cdsVNull, cdsVItNull, cdsVDetailNull;   // empty layouts of the three providers
    platform::ClientDataSet cdsV;          // voucher header being built (one row)
    platform::ClientDataSet cdsVIt;        // voucher lines being built
    platform::ClientDataSet cdsVDetail;    // detail rows of the voucher being built
    platform::ClientDataSet cdsObjType;    // object types: ObjType, AcctNumCa
    platform::ClientDataSet cdsPublic;     // work dataset (settings, periods, the rules' own queries)
    platform::ClientDataSet cdsAcct;       // chart of accounts
    platform::ClientDataSet cdsTax;        // tax codes
    platform::ClientDataSet cdsExpns;      // expense types
    platform::ClientDataSet cdsPartAcctConfig;   // posting-account sets (PartAcctID)
    platform::ClientDataSet cdsWH;         // warehouses
    platform::ClientDataSet cdsMCa;        // item groups: MCa, MCaDesc, PartAcctID
    platform::ClientDataSet cdsMCCode;     // item classes: MCCode, MCName, PartAcctID
    platform::ClientDataSet cdsGLAcct;     // general posting-account configuration
    platform::ClientDataSet cdsWHPart;     // item-per-warehouse records
    platform::ClientDataSet cdsFTPart;     // item-per-site records
    platform::ClientDataSet cdsCurrency;   // currencies: CurrCode, DeciDigit
    platform::ClientDataSet cdsEmp;        // employees: EmpID, EmpCode, EmpName
    platform::ClientDataSet cdsDept;       // departments: DeptID, DeptCode, DeptName
    platform::ClientDataSet cdsProject;    // projects: Project, ProjCode, ProjTitle
    platform::ClientDataSet cdsPayInfo;    // payment information: PayID, KeepAccounts
    platform::ClientDataSet cdsStockArchives;   // stock records of the document being posted (StockArchives)
    platform::ClientDataSet cdsPartCustomInfo;  // item-property set-up: CheckID0..CheckID9
    QString cmExecSQL;                     // the settled documents' back-link batch last sent
    // One per item property slot 0..9 (QX_FINBaseACheckItemSelect), filtered on first use.
    std::array<std::unique_ptr<platform::ClientDataSet>, 10> CheckItemSets;

    // ---- state of the current posting
    platform::ClientDataSet* HeadData = nullptr;
    platform::ClientDataSet* LinesData = nullptr;
    platform::ClientDataSet* ExpnsData = nullptr;
    TQXListData* ListData = nullptr;
    int LineDigits = 2;     // decimals of the currency of the line being filled
    QString CostCase;       // cost case of the current document line

    // ---- settings, read once at creation
    bool IncludeAcctCode = false;
    bool StopAutoPost = false;
    bool ReReceipt = false;
    bool CYFFL = false;
    bool CYSFL = false;
    QString CostCalCase;

    // ---- header and period (voucher header row of cdsV)
    void NewVoucherHeader();
    void CheckPostingPeriod();

    // ---- line helpers (current cdsVIt row, current cdsAcct row)
    void InitVoucherLine();
    // The AcctID of the row cdsAcct stands on, as InitVoucherLine reads it
    // (in a posting kept per row, as the line helpers keep it).
    int CurrentAccountID();
    bool CheckAcctCurrency(const QString& cur);
    void FillVoucherLine(platform::ClientDataSet* src, bool useDocCur, const platform::Decimal& qty,
                         const platform::Decimal& price);
    void BuildLineDesc(platform::ClientDataSet* src, QString& desc);
    void LocatePartAcctConfig(const QString& acctCase, const QString& place);
    // Locate of a look-up list by a key of one field. In a posting the row
    // a key was found on is kept per list and field, also for the postings
    // after it, so the same key again puts the cursor on that row without
    // a search. What is kept is dropped as soon as the list's rows change
    // (ClientDataSet::ContentsGeneration: a reload, even of as many rows,
    // an edit, a filter or index change, on the list or a clone of it).
    // The row is the one Locate finds (the first of the key in the list's
    // order). A key that is neither an integer nor a text, a key field
    // that is not a data field, and every call outside a posting, is a
    // plain Locate.
    bool LocateKey(platform::ClientDataSet& list, const QString& field, const platform::Variant& key);
    // A list of the shell (CDS_...) that holds the fields; raises a Chinese
    // text naming the list when it is not loaded or lacks one of them.
    platform::ClientDataSet& ShellList(const char* name, std::initializer_list<const char*> fields);
    void RoundLineCost();
    void RoundLinePost();

    // ---- lines folded as they are made
    // The values of a line PostLine ended, read before its row was posted
    // or cancelled.
    struct MadeLine {
        platform::Variant acctID = platform::Variant::Null();
        platform::Decimal debit, credit;
    };
    // From here to MergeVoucherLines every voucher line is ended with
    // PostLine (never with cdsVIt.Post): a line the merge would fold into
    // one made before it gets no row, and MergeVoucherLines folds and
    // numbers the rows made (VoucherLineMerge::Folder), giving the lines
    // the merge of every line would give.
    void FoldLines();
    // Ends the line being inserted into cdsVIt: posts it, or cancels it when
    // it folds into an earlier line (its amounts and quantity are kept for
    // the merge). Without FoldLines, a plain Post.
    MadeLine PostLine();
    // Drafts the next line (BeginLine to PostLine) for its fold only, while
    // the lines fold and are drafted: only the values the fold reads (its
    // key fields, amounts, quantity, unit, item, currency, group, number)
    // and the rate the amounts are computed with go into the draft; every
    // other value written is dropped. PostLine then adds the line to the
    // fold: a line that folds into an earlier one ends there; a line that
    // keeps a row is drafted again in full by its maker, and that second
    // PostLine makes its row without adding it to the fold again. False
    // (nothing changes) while the lines do not fold.
    bool BeginKeyDraft();
    // After the PostLine of a key draft: true when the line is ended (it
    // folded, or its row was made without a draft), false when its maker
    // must draft it again in full.
    bool KeyDraftDone() const { return m_keyDraft != KeyDraft::Full; }
    // Starts a voucher line: a draft of the line's values, which PostLine
    // makes a row of in one append (ClientDataSet::AppendConvertedValues:
    // SetLineValue converted them), and, while the lines fold, only when
    // the line keeps one. Its values are written and read with
    // SetLineValue / LineValue (a row's fields otherwise).
    void BeginLine();
    // A value of the line being made (a field of cdsVIt), converted as the
    // field stores it; LineValue of a missing field is null.
    void SetLineValue(platform::Field& field, const platform::Variant& value);
    platform::Variant LineValue(const platform::Field* field) const;
    // LineValue without a copy where the draft holds the value; a row's
    // value (or null) is read into keep and keep returned.
    const platform::Variant& LineValueIn(const platform::Field* field, platform::Variant& keep) const;
    // An amount written as platform::StoreDecimal writes it; read as
    // PostingValues::Exact reads it.
    void StoreLineAmount(platform::Field& field, const platform::Decimal& value);
    platform::Decimal LineAmount(const platform::Field* field) const;
    // A field of cdsVIt by its PostingHandles::Line number, looked up once
    // per layout (a missing one fails as FieldByName does).
    platform::Field& LineField(std::size_t line);
    // The last line PostLine ended in this voucher; null account before
    // the first.
    const MadeLine& LastLine() const { return m_lastLine; }
    // The debit and credit sums of every line PostLine ended in this
    // voucher, the folded lines' too.
    const platform::Decimal& MadeDebit() const { return m_madeDebit; }
    const platform::Decimal& MadeCredit() const { return m_madeCredit; }

    // ---- lines that join a folded line without being made again
    using JoinInputs = PostingRules::JoinInputs;
    // True, with the inputs, while the lines fold and a line filled now
    // from source would take nothing else of the source row than its
    // Project: the account's row (read in full for a line before) names no
    // check item, is no bank account, and the line's currency is the
    // document's or the account's (the header's type takes none of the
    // source row's base currency).
    bool JoinInputsOf(platform::ClientDataSet& source, JoinInputs& inputs);
    // The fold's place of the line PostLine added to it last (-1: none).
    int LastFoldedLine() const;
    // Ends a line of number `number` whose every input is that of the line
    // the fold took at `like` but its amount (and base) without making it:
    // the amount on its side and ItTotalFC = amount / rate to `digits`,
    // stored and read back as StoreSideAmount stores and reads them, go to
    // the fold as the line's only values (VoucherLineMerge::Folder::AddLike),
    // and the line counts in MadeDebit/MadeCredit and LastLine with the
    // account id given. False when the fold would give the line a row (then
    // nothing changed and the maker makes the line in full).
    bool JoinFolded(int like, int number, bool debit, const platform::Decimal& amount, const platform::Decimal* base,
                    const platform::Decimal& rate, int digits, const platform::Variant& acctID);
    // False: every line is made in full, none joined by JoinFolded (the
    // tests compare the two).
    bool JoinLikeLines = true;

    // ---- merge and save
    void MergeVoucherLines();
    // Stores the voucher and its document's changes in one server call, in
    // the posting's transaction level (RunPosting's; called alone, one of
    // its own). True when that call committed the transaction: the level
    // was its only one and nothing is written after the save.
    bool SaveVoucher();
    // Walks cdsVIt from its first row to the first line of the account on
    // the side ("D" debit, anything else credit); false at the end.
    bool FindOffsetLine(int acctID, const QString& side);
    // The server's GetFieldMaxValue; 0 when there is no row or it is null.
    platform::Variant GetMaxFieldValue(const QString& table, const QString& field, const QString& condition);

    // ---- session and server
    // A session variable (the shell's GetVar unless VarSource is set: tests
    // give the server date this way). The home currency, its rate and
    // decimals, the user and the server's time are read once a posting
    // (the first use in PostDocument): a line reads them without a
    // look-up by name in the shell, and the server's date ("DATE") is the
    // day of its time ("DATETIME"), so the two cost one request.
    platform::Variant Var(const QString& name);
    // Var("CURDIGIT").ToInt() without finding the name among the posting's
    // values (a line's rounding reads it per document line).
    int HomeDigits();
    std::function<platform::Variant(const QString&)> VarSource;
    platform::remote::ServerConnection& Connection();
    // Calls a method by name; raises the session's last error text when
    // the method answered its failure value.
    platform::Variant CallServer(const QString& method, const platform::VariantArray& args = {});
    // The session's last error text (empty when none).
    QString LastServerError();
    // ExecuteBatch; a non-empty last error afterwards is raised.
    void ExecuteBatch(const QString& sql);
    // The stock records of the document being posted (cdsStockArchives),
    // read at the first use in a posting: a rule that needs none costs no
    // query. Read inside the posting's server transaction.
    platform::ClientDataSet& StockArchives();
    // The item caption of the account set (CDS_SysInitInfo.CaptionPartName).
    QString ItemCaption();
    // Character n (1-based) of CDS_FinOption.BooleanStr is "1".
    bool FinanceOption(int n);

    // ---- rule objects
    // Replaces the factory of a kind for this engine only (tests).
    void SetRulesFactory(PostingRules::Kind kind, PostingRules::Factory factory);
    // The engine's rule object of the kind, made on first use; raises a
    // text naming the document when no rule class of the kind is installed.
    IDocPostingRules& Rules(PostingRules::Kind kind);
    // The kind that builds the lines of an object type; false for types
    // that build none.
    static bool RulesKindOf(int objType, PostingRules::Kind& kind);
    // Whether a posting of the object type is skipped for the cost case.
    static bool SkippedForCostCase(const QString& costCalCase, const QString& objType);

    // Counts the server calls made by the engine (tests: skipped documents
    // make none).
    int ServerCalls() const { return m_serverCalls; }

    // Field handles of the line helpers (PostingHandles.h), for the rule
    // objects too: a set is bound again when its dataset's layout changes
    // (a document's dataset freed and made again is a new layout).
    struct Handles;
    Handles& FieldHandles() { return *m_handles; }

private:
    void ReadSettings();
    void OpenLookupData();
    void BindDataSet(platform::ClientDataSet& dataSet, const QString& provider);
    void ApplyOrRaise(platform::ClientDataSet& dataSet);
    void WriteBackLinks();
    QString BatchHead(const QString& writes);
    // The text of GL voucher word numCa (T0000030 NumDesc), read once per
    // engine; raises a Chinese text when the word is not defined.
    QString VoucherWord(int numCa);
    void RunPosting(platform::ClientDataSet& head, platform::ClientDataSet* lines, platform::ClientDataSet* expns);
    // Var of the name, the posting's value number `at` (its place in the
    // list of DocPostingDM.cpp; past the list: read by name every time).
    platform::Variant VarAt(std::size_t at, const QString& name);

    IQXShell& m_shell;
    bool m_posting = false;
    // RunPosting's transaction level is open (SaveVoucher writes into it).
    bool m_bracketOpen = false;
    int m_serverCalls = 0;
    QHash<int, QString> m_voucherWords;
    std::array<std::unique_ptr<IDocPostingRules>, 4> m_rules;
    std::array<PostingRules::Factory, 4> m_factories;
    std::unique_ptr<Handles> m_handles;
    // The fold of the lines being made (FoldLines to MergeVoucherLines),
    // and the fields of cdsVIt it wants put.
    std::unique_ptr<VoucherLineMerge::Folder> m_folder;
    // The folder of the fold ended last, made again for the next fold of
    // the same layout (Folder::Restart) with the room its tables took.
    std::unique_ptr<VoucherLineMerge::Folder> m_spareFolder;
    std::vector<platform::Field*> m_foldFields;
    // The fields the fold wants, and m_keyFields, as found for the layout
    // of cdsVIt of FieldsGeneration m_foldFieldsLayout.
    std::vector<platform::Field*> m_keptFoldFields;
    std::uint64_t m_foldFieldsLayout = 0;
    // The key draft (BeginKeyDraft): off; Key: the line is drafted for the
    // fold only; Full: the fold took the line and its maker drafts it again
    // in full for its row. By cdsVIt's field index, the fields a key draft
    // keeps.
    enum class KeyDraft : std::uint8_t { Off, Key, Full };
    KeyDraft m_keyDraft = KeyDraft::Off;
    std::vector<unsigned char> m_keyFields;
    bool KeyDraftDrops(const platform::Field& field) const
    {
        return m_keyDraft == KeyDraft::Key && m_keyFields[std::size_t(field.Index())] == 0;
    }
    // The fold's view of cdsVIt's fields, kept while cdsVIt's layout holds.
    std::shared_ptr<const VoucherLineMerge::FolderLayout> m_foldLayout;
    // Counts the folds begun (FoldLines): JoinInputs of one fold never
    // equal another's.
    std::uint64_t m_folds = 0;
    MadeLine m_lastLine;
    // Snapshots of cdsVNull, cdsVItNull and cdsVDetailNull once open.
    std::vector<platform::DataSetSnapshot> m_emptyLayouts;
    // The description FillVoucherLine left to PostLine: its source and the
    // check items' addition.
    struct PendingDesc {
        platform::ClientDataSet* source = nullptr;
        QString addition;
        bool pending = false;
    };
    PendingDesc m_pendingDesc;
    // The rows LocateKey found, per list and key field, while the list's
    // contents generation is the one they were found under.
    struct KeptRows {
        const platform::ClientDataSet* list = nullptr;
        QString field;
        std::uint64_t contents = 0;
        bool dataField = false;
        QHash<int, int> recNoOf;            // integer key -> RecNo
        QHash<QString, int> recNoOfText;    // text key -> RecNo
    };
    std::array<KeptRows, 8> m_keptRows;
    std::size_t m_nextKeptRows = 0;
    // What the line helpers read of the account row cdsAcct stands on
    // (PostingLines.cpp), each value read at its first use, so a field a
    // path does not read is not asked for (a missing one fails where it
    // failed before). In postings the values of each row are kept by its
    // RecNo: the lines book on a few accounts. They are dropped when the
    // chart's contents generation is another than the one they were read at
    // (any change of the rows it shows, its fields, filter or index);
    // outside a posting every use reads the row again.
    struct AccountRow {
        std::uint32_t read = 0;   // bits: the values read (PostingLines.cpp)
        platform::Variant id, code, name, fixPrcnt;
        QString curr, format, codeText, nameText;
        int digits = 0;
        bool bank = false, qtyEnter = false;
        std::uint32_t items = 0;   // bit k: the format names check item k
    };
    struct KeptAccounts {
        std::uint64_t contents = 0;   // cdsAcct's ContentsGeneration they were read at
        QHash<int, AccountRow> byRecNo;
        // The row asked for last, while no other was added to byRecNo
        // (an addition may move the rows): a line asks for its account's
        // row several times.
        int lastRecNo = 0;
        AccountRow* last = nullptr;
        AccountRow once;   // outside a posting
    };
    KeptAccounts m_keptAccounts;
    AccountRow& CurrentAccount();
    // The draft of the line being made (BeginLine): the values written, in
    // the order their fields were first written, with those fields' indexes
    // in cdsVIt beside them, so that PostLine hands both to the append as
    // they are; and by field index, the value's place (-1: none written,
    // the field reads as null).
    struct LineDraft {
        bool open = false;
        std::vector<platform::Variant> values;
        std::vector<int> written;
        std::vector<int> slotOf;
    };
    LineDraft m_draft;
    // A draft is in use while no row of cdsVIt is being edited (a line
    // begun with Append writes its row).
    bool Drafting() const { return m_draft.open && cdsVIt.State() == platform::dsBrowse; }
    void ClearDraft();
    // Whether a value for the field goes into the draft's slot (a writable
    // data field of cdsVIt while a line is drafted), not into a row.
    bool DraftTakes(const platform::Field& field) const;
    // A converted value into the field's slot of the draft (DraftTakes).
    void PutInDraft(const platform::Field& field, const platform::Variant& converted);
    void PutInDraft(const platform::Field& field, platform::Variant&& converted);
    // Writes a value Field::Convert gave for the field into the line being
    // made: the draft's slot, else the row's field.
    void PutConverted(platform::Field& field, const platform::Variant& converted);
    // True when writing the empty value into the field would change
    // nothing: the field is the draft's (DraftTakes) and the line being
    // drafted reads it as empty already. The draft, the fold and the row
    // PostLine makes read an unwritten field as null, so such a write is
    // left out (the voucher's empty DueDate, an empty Project); a row's
    // field is always written.
    bool NullChangesNothing(const platform::Field& field, const platform::Variant& value) const;
    void DescribePendingLine();
    // Writes the voucher's start values (LineStart) into the draft being
    // made in one copy, as InitVoucherLine's writes one by one would: false,
    // with nothing written, when a field of them is not the draft's or the
    // draft holds one of them already.
    bool TakeStartBlock();
    // The values every line of a voucher starts with that are not its
    // account's (InitVoucherLine), each converted as its field of cdsVIt
    // stores it: once per voucher, at its first line. They come from the
    // header NewVoucherHeader made and from the document; no rule changes
    // those values while the lines are made (the header's totals are
    // written after the merge). NewVoucherHeader drops them; so does a new
    // layout of cdsV or cdsVIt, or another document.
    struct LineStart {
        bool valid = false;
        std::uint64_t linesLayout = 0, headerLayout = 0;
        const platform::ClientDataSet* head = nullptr;
        bool hasDue = false;
        platform::Variant docEntry, memo, postDate, dueDate, taxDate, status, adjustRate, carryForward, refEntry,
            refObjType, group;
        // The fields of the values after the line's account (PostDate to
        // ItGroupIndex) with the values, in the order they are written.
        std::array<std::pair<platform::Field*, platform::Variant LineStart::*>, 9> tail{};
        std::size_t tailCount = 0;
        // The values before the account's (DocEntry, ItExplanation) and the
        // tail as a drafted line takes them (TakeStartBlock): a line drafted
        // in full, and one drafted for the fold only. `all` the fields of
        // those values, empty ones too; made at their first use.
        struct Block {
            bool made = false, usable = false;
            std::vector<int> all, fields;
            std::vector<platform::Variant> values;
        };
        std::array<Block, 2> blocks;
        // The document header's values FillVoucherLine gives every line
        // (its type, currency, rate, decimals and number), within a
        // posting each read at its first use in the voucher, and those
        // converted as the line's fields store them (PostingLines.cpp). The
        // rules never write them; another header or header layout reads
        // them again.
        const platform::ClientDataSet* valuesHead = nullptr;
        std::uint64_t valuesHeadLayout = 0, valuesLinesLayout = 0;
        std::uint32_t read = 0;   // bits: the values read
        bool hasType = false;
        int headType = 0, docDigits = 0;
        QString docCur;
        platform::Variant docRate, docNum, lineCur, lineRate, lineRef;
    };
    LineStart m_lineStart;
    platform::Decimal m_madeDebit, m_madeCredit;
};
