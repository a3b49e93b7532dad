// TDocPosting: creation and settings, the skip rules, the dispatch to the
// rule objects, the voucher header and the period check.

#include "client/docvouchers/DocPostingDM.h"

#include "client/docvouchers/PostingHandles.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "client/docvouchers/PostingValues.h"
#include "client/docvouchers/VoucherLineMerge.h"
#include "controls/QXUtils.h"
#include "ledger/rules/FinanceOptions.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"

#include <array>
#include <span>
#include <utility>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::VariantArray;
using namespace PostingValues;

namespace {

const QString kNoRows = QStringLiteral("WHERE 1=-1");

// Ends the shell's wait state however the posting ends.
struct WaitGuard {
    explicit WaitGuard(IQXShell& shell) : m_shell(shell) { m_shell.BeginWait(); }
    ~WaitGuard() { m_shell.EndWait(false); }
    IQXShell& m_shell;
};

// Marks the engine busy for the length of a posting.
struct BusyGuard {
    explicit BusyGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }
    bool& m_flag;
};

int ObjTypeValue(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// ------------------------------------------------------------------ creation

TDocPosting::TDocPosting(IQXShell& shell, TQXListData& listData)
    : ListData(&listData), m_shell(shell), m_handles(std::make_unique<Handles>())
{
    BindDataSet(cdsVNull, QStringLiteral("QX_FINDocVoucherPost"));
    BindDataSet(cdsVItNull, QStringLiteral("QX_FINDocVoucherItPost"));
    BindDataSet(cdsVDetailNull, QStringLiteral("QX_FINDocVoucherDetailPost"));
    for (ClientDataSet* empty : {&cdsVNull, &cdsVItNull, &cdsVDetailNull})
        empty->SetCommandText(kNoRows);
    BindDataSet(cdsV, QStringLiteral("QX_FINDocVoucherPost"));
    BindDataSet(cdsVIt, QStringLiteral("QX_FINDocVoucherItPost"));
    BindDataSet(cdsVDetail, QStringLiteral("QX_FINDocVoucherDetailPost"));
    BindDataSet(cdsObjType, QStringLiteral("QX_BMListObjType"));
    BindDataSet(cdsPublic, QString());
    BindDataSet(cdsAcct, QStringLiteral("QX_BMListAccounting"));
    BindDataSet(cdsTax, QStringLiteral("QX_DMTax"));
    BindDataSet(cdsExpns, QStringLiteral("QX_BMListExpns"));
    BindDataSet(cdsPartAcctConfig, QStringLiteral("QX_BMListPartAcctConfig"));
    BindDataSet(cdsWH, QStringLiteral("QX_DMWH"));
    BindDataSet(cdsMCa, QStringLiteral("QX_BMListMCa"));
    BindDataSet(cdsMCCode, QStringLiteral("QX_BMListMaterielClass"));
    BindDataSet(cdsGLAcct, QStringLiteral("QX_BMListGLAccountingConfigure"));
    BindDataSet(cdsWHPart, QStringLiteral("QX_BMListWHMateriels"));
    BindDataSet(cdsFTPart, QStringLiteral("QX_BMListFTMateriels"));
    BindDataSet(cdsCurrency, QStringLiteral("QX_DMCurrency"));
    BindDataSet(cdsEmp, QStringLiteral("QX_BMListEmp"));
    BindDataSet(cdsDept, QStringLiteral("QX_BMListDept"));
    BindDataSet(cdsProject, QStringLiteral("QX_BMListProject"));
    BindDataSet(cdsPayInfo, QStringLiteral("QX_DOCPayInfo"));
    BindDataSet(cdsStockArchives, QStringLiteral("QX_StockArchives"));
    ReadSettings();
    for (auto& slot : CheckItemSets) {
        slot = std::make_unique<ClientDataSet>();
        BindDataSet(*slot, QStringLiteral("QX_FINBaseACheckItemSelect"));
    }
    for (int i = 0; i < 4; ++i)
        m_factories[std::size_t(i)] = PostingRules::Registered(PostingRules::Kind(i));
}

TDocPosting::~TDocPosting()
{
    // Purchase, sales, inventory, finance.
    using K = PostingRules::Kind;
    for (K kind : {K::Purchase, K::Sales, K::Inventory, K::Finance})
        m_rules[std::size_t(kind)].reset();
}

void TDocPosting::Install()
{
    DocPosting::RegisterFactory([](IQXShell& shell, TQXListData& listData) -> std::unique_ptr<IDocPostingEngine> {
        return std::make_unique<TDocPosting>(shell, listData);
    });
}

void TDocPosting::BindDataSet(ClientDataSet& dataSet, const QString& provider)
{
    dataSet.SetRemoteServer(&Connection());
    dataSet.SetProviderName(provider);
}

void TDocPosting::ReadSettings()
{
    const auto open = [this](const QString& provider) {
        cdsPublic.Close();
        cdsPublic.SetProviderName(provider);
        cdsPublic.SetCommandText(QString());
        ++m_serverCalls;
        cdsPublic.Open();
    };
    open(QStringLiteral("QX_SysInitInfo"));
    const QString partCustom = cdsPublic.FieldByName(QStringLiteral("PartCustom")).AsString();
    if (!partCustom.trimmed().isEmpty())
        cdsPartCustomInfo.SetXMLData(partCustom);
    IncludeAcctCode = Flag(cdsPublic.FieldByName(QStringLiteral("IncludeAcctCode")).Value());
    CostCalCase = cdsPublic.FieldByName(QStringLiteral("CostCalCase")).AsString();
    StopAutoPost = Flag(cdsPublic.FieldByName(QStringLiteral("StopAutoPost")).Value());
    open(QStringLiteral("QX_InitPurValue"));
    ReReceipt = Flag(cdsPublic.FieldByName(QStringLiteral("ReReceipt")).Value());
    CYFFL = Flag(cdsPublic.FieldByName(QStringLiteral("CYFFL")).Value());
    open(QStringLiteral("QX_InitSalValue"));
    CYSFL = Flag(cdsPublic.FieldByName(QStringLiteral("CYSFL")).Value());
    cdsPublic.Close();
}

bool TDocPosting::LocateKey(ClientDataSet& list, const QString& field, const Variant& key)
{
    const bool text = key.Type() == platform::VariantType::String;
    if (!m_posting || (key.Type() != platform::VariantType::Integer && !text) || !list.Active())
        return list.Locate(field, key);
    // A pending edit is posted (or cancelled) first, as Locate does, so
    // that the rows compared are the ones searched.
    list.CheckBrowseMode();
    KeptRows* kept = nullptr;
    for (KeptRows& k : m_keptRows) {
        if (k.list == &list && k.field == field) {
            kept = &k;
            break;
        }
    }
    if (!kept) {
        kept = &m_keptRows[m_nextKeptRows++ % m_keptRows.size()];
        *kept = KeptRows{};
        kept->list = &list;
        kept->field = field;
    }
    if (kept->contents != list.ContentsGeneration()) {
        kept->recNoOf.clear();
        kept->recNoOfText.clear();
        kept->contents = list.ContentsGeneration();
        // A calculated or looked-up field's values follow other rows than
        // the list's: its keys are searched every time.
        const Field* keyField = list.FindField(field);
        kept->dataField = keyField && keyField->Kind() == platform::fkData;
    }
    if (!kept->dataField)
        return list.Locate(field, key);
    const int id = text ? 0 : key.ToInt();
    int recNo = -1;
    if (text) {
        if (const auto found = kept->recNoOfText.constFind(key.StringRef()); found != kept->recNoOfText.constEnd())
            recNo = *found;
    } else if (const auto found = kept->recNoOf.constFind(id); found != kept->recNoOf.constEnd()) {
        recNo = *found;
    }
    if (recNo > 0) {
        // The cursor goes to the row as Locate puts it there; a list that
        // stands on it at its first or last row (Bof, Eof set) is searched
        // so that both marks are cleared as Locate clears them.
        if (list.RecNo() != recNo) {
            list.SetRecNo(recNo);
            return true;
        }
        if (!list.Bof() && !list.Eof())
            return true;
    }
    if (!list.Locate(field, key))
        return false;
    // Kept only while the rows are the ones searched (a handler of the
    // scroll that changed them leaves nothing to keep).
    if (kept->contents != list.ContentsGeneration())
        return true;
    if (text)
        kept->recNoOfText.insert(key.StringRef(), list.RecNo());
    else
        kept->recNoOf.insert(id, list.RecNo());
    return true;
}

void TDocPosting::OpenLookupData()
{
    // The lists a line finds its rows in by an integer key (its account,
    // posting-account set, item group, tax, fee, the header's person and
    // type) are kept in the key's order, so Locate finds a row by binary
    // search instead of reading every row before it: a line costs the same
    // on a chart of 2 000 accounts as on one of five. The row found is the
    // same: the order is a stable sort, so of rows of one key the first in
    // the list's own order comes first in the key's order too.
    for (const auto& [lookup, key] : {std::pair{&cdsObjType, "ObjType"}, std::pair{&cdsAcct, "AcctID"},
                                      std::pair{&cdsTax, "TaxID"}, std::pair{&cdsExpns, "ExpnsID"},
                                      std::pair{&cdsPartAcctConfig, "PartAcctID"}, std::pair{&cdsWH, ""},
                                      std::pair{&cdsMCa, "MCa"}, std::pair{&cdsMCCode, ""}, std::pair{&cdsGLAcct, ""},
                                      std::pair{&cdsEmp, "EmpID"}}) {
        if (!lookup->Active()) {
            ++m_serverCalls;
            lookup->Open();
            if (*key && lookup->FindField(S(key)))
                lookup->SetIndexFieldNames(S(key));
        }
    }
}

// ------------------------------------------------------------------ session and server

namespace {

// The session values a posting reads, each once a posting
// (TDocPosting::Var); "DATE" is the day of "DATETIME".
constexpr std::array<const char*, TDocPosting::Handles::Vars::Count> kPostingVars{
    "SYSCUR", "CURRATES", "CURDIGIT", "USERNAME", "USERID", "DATETIME", "DATE"};
constexpr std::size_t kDateTimeVar = 5, kDateVar = 6, kCurDigitVar = 2;

std::size_t PostingVarOf(const QString& name)
{
    for (std::size_t i = 0; i < kPostingVars.size(); ++i)
        if (name.compare(QLatin1String(kPostingVars[i]), Qt::CaseInsensitive) == 0)
            return i;
    return kPostingVars.size();
}

} // namespace

Variant TDocPosting::Var(const QString& name)
{
    // Outside a posting (a rule's helper called alone) every read asks.
    return VarAt(m_posting ? PostingVarOf(name) : kPostingVars.size(), name);
}

int TDocPosting::HomeDigits()
{
    static const QString name = QLatin1String(kPostingVars[kCurDigitVar]);
    return VarAt(m_posting ? kCurDigitVar : kPostingVars.size(), name).ToInt();
}

Variant TDocPosting::VarAt(std::size_t at, const QString& name)
{
    // The value VarSource gives, else the shell's.
    const auto read = [this](const QString& n, bool derivesDate) {
        if (VarSource) {
            Variant given = VarSource(n);
            if (!given.IsUnassigned())
                return given;
        }
        if (derivesDate) {
            // The server's date is the day of its time: one request gives
            // both the voucher's time made and the day it falls back to.
            const Variant now = Var(QLatin1String(kPostingVars[kDateTimeVar]));
            return now.IsEmpty() ? now : Variant(platform::DateTime::FromDate(now.ToDateTime().Date()));
        }
        Variant value;
        m_shell.GetVar(n, value);
        return value;
    };
    if (at >= kPostingVars.size())
        return read(name, false);
    Handles::Vars& vars = m_handles->vars;
    if (!vars.read[at]) {
        vars.values[at] = read(name, at == kDateVar);
        vars.read[at] = true;
    }
    return vars.values[at];
}

platform::remote::ServerConnection& TDocPosting::Connection()
{
    return m_shell.GetConnection();
}

Variant TDocPosting::CallServer(const QString& method, const VariantArray& args)
{
    ++m_serverCalls;
    return Connection().Call(method, args);
}

QString TDocPosting::LastServerError()
{
    const Variant text = CallServer(QStringLiteral("GetLastErrorInfo"));
    return text.IsEmpty() ? QString() : text.ToString();
}

void TDocPosting::ExecuteBatch(const QString& sql)
{
    if (sql.trimmed().isEmpty())
        return;
    CallServer(QStringLiteral("ExecuteBatch"), {Variant(sql)});
    const QString error = LastServerError();
    if (!error.isEmpty())
        throw platform::Error(error);
}

ClientDataSet& TDocPosting::StockArchives()
{
    if (!cdsStockArchives.Active()) {
        ++m_serverCalls;
        cdsStockArchives.Open();
    }
    return cdsStockArchives;
}

QString TDocPosting::ItemCaption()
{
    ClientDataSet& info = ListData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
    const Field* caption = info.Active() ? info.FindField(QStringLiteral("CaptionPartName")) : nullptr;
    return caption ? caption->AsString() : QString();
}

bool TDocPosting::FinanceOption(int n)
{
    // A set without finance options (no such list) has every option off.
    // (Looked up without the throwing DataSetByName: a set without the
    // list asks at every posting.)
    const ClientDataSet* options = ListData ? ListData->FindDataSet(QStringLiteral("CDS_FinOption")) : nullptr;
    if (!options || !options->Active() || options->IsEmpty())
        return false;
    return FinanceOptions::IsOn(options->FieldByName(QStringLiteral("BooleanStr")).AsString(), n);
}

// ------------------------------------------------------------------ rule objects

void TDocPosting::SetRulesFactory(PostingRules::Kind kind, PostingRules::Factory factory)
{
    m_rules[std::size_t(kind)].reset();
    m_factories[std::size_t(kind)] = std::move(factory);
}

IDocPostingRules& TDocPosting::Rules(PostingRules::Kind kind)
{
    std::unique_ptr<IDocPostingRules>& rules = m_rules[std::size_t(kind)];
    if (!rules) {
        const PostingRules::Factory& factory = m_factories[std::size_t(kind)];
        if (!factory) {
            const QString docNum = HeadData ? ValueOf(*HeadData, QStringLiteral("DocNum")).ToString() : QString();
            throw platform::Error(QStringLiteral("尚未提供%1的记账规则，单据 '%2' 不能生成记账凭证。")
                                      .arg(PostingRules::KindName(kind), docNum));
        }
        rules = factory(*this);
    }
    return *rules;
}

bool TDocPosting::RulesKindOf(int objType, PostingRules::Kind& kind)
{
    using K = PostingRules::Kind;
    const auto in = [objType](int from, int to) { return objType >= from && objType <= to; };
    if (in(2202, 2209) || in(2302, 2305) || objType == 2309)
        kind = K::Finance;
    else if (in(3302, 3304) || objType == 3307)
        kind = K::Purchase;
    else if (in(3503, 3506) || objType == 3511 || objType == 3516 || objType == 3517 || objType == 3521 ||
             objType == 3526)
        kind = K::Inventory;
    else if (in(8102, 8104) || objType == 8106 || objType == 8107 || objType == 8109)
        kind = K::Sales;
    else
        return false;
    return true;
}

bool TDocPosting::SkippedForCostCase(const QString& costCalCase, const QString& objType)
{
    const bool salesCost = objType == u"8102" || objType == u"8104" || objType == u"8106";
    bool stockBill = false;
    if (objType.size() == 4 && objType.startsWith(u"35")) {
        bool ok = false;
        const int value = objType.toInt(&ok);
        stockBill = ok && value >= 3500 && value <= 3599;
    }
    if (costCalCase == u"C")
        return salesCost || stockBill || objType == u"3302" || objType == u"3303" || objType == u"3304" ||
               objType == u"3307";
    if (costCalCase == u"B")
        return salesCost || stockBill;
    return false;
}

// ------------------------------------------------------------------ posting

void TDocPosting::PostDocument(ClientDataSet& head, ClientDataSet* lines, ClientDataSet* expns)
{
    if (m_posting)
        throw platform::Error(QStringLiteral("另一张单据正在生成记账凭证，请稍后再试。"));
    BusyGuard busy(m_posting);
    if (StopAutoPost)
        return;
    const QString objType = head.FieldByName(QStringLiteral("ObjType")).AsString().trimmed();
    if (SkippedForCostCase(CostCalCase, objType))
        return;
    WaitGuard wait(m_shell);
    RunPosting(head, lines, expns);
}

void TDocPosting::RunPosting(ClientDataSet& head, ClientDataSet* lines, ClientDataSet* expns)
{
    HeadData = &head;
    LinesData = lines;
    ExpnsData = expns;
    m_handles->NewPosting();
    const int objType = ObjTypeValue(head.FieldByName(QStringLiteral("ObjType")).AsString());
    cdsStockArchives.Close();
    cdsStockArchives.SetCommandText(QStringLiteral("WHERE ObjType = %1 and DocEntry = %2")
                                        .arg(objType)
                                        .arg(head.FieldByName(QStringLiteral("DocEntry")).AsLargeInt()));
    if (const Field* createPost = head.FindField(QStringLiteral("CreatePost")); createPost && !Flag(createPost->Value()))
        return;
    if ((objType == 3511 || objType == 3521) && Flag(ValueOf(head, QStringLiteral("FreeTag"))))
        return;
    // The look-up lists open at the first posting that is not skipped.
    if (!cdsObjType.Active())
        OpenLookupData();
    NewVoucherHeader();
    PostingRules::Kind kind;
    if (!RulesKindOf(objType, kind)) {
        SaveVoucher();
        return;
    }
    IDocPostingRules& rules = Rules(kind);
    // The rules' own updates and the save form one server transaction,
    // nested in the caller's when it holds one. The save writes into this
    // level; when it is the transaction's only one, the save's call commits
    // it with its last writes and no CommitTrans follows.
    CallServer(QStringLiteral("BeginTrans"));
    struct Bracket {
        bool& open;
        explicit Bracket(bool& flag) : open(flag) { open = true; }
        ~Bracket() { open = false; }
    } bracket{m_bracketOpen};
    try {
        if (kind == PostingRules::Kind::Inventory)
            rules.BuildVoucher(head, lines, nullptr);
        else
            rules.BuildVoucher(head, lines, expns);
        if (!SaveVoucher())
            CallServer(QStringLiteral("CommitTrans"));
    } catch (...) {
        try {
            CallServer(QStringLiteral("RollbackTrans"));
        } catch (const std::exception&) {
            // The failure that stopped the posting is the one to report.
        }
        throw;
    }
}

// ------------------------------------------------------------------ voucher header

void TDocPosting::NewVoucherHeader()
{
    if (!cdsVNull.Active()) {
        for (ClientDataSet* empty : {&cdsVNull, &cdsVItNull, &cdsVDetailNull}) {
            ++m_serverCalls;
            empty->Open();
        }
        m_emptyLayouts.clear();
    }
    // The empty layouts, taken once while the empty datasets stay open.
    if (m_emptyLayouts.empty())
        for (ClientDataSet* empty : {&cdsVNull, &cdsVItNull, &cdsVDetailNull})
            m_emptyLayouts.push_back(empty->TakeSnapshot());
    if (m_folder)
        m_spareFolder = std::move(m_folder);
    m_foldFields.clear();
    m_pendingDesc = PendingDesc{};
    // The start values go; their blocks' room stays for the next voucher.
    auto blocks = std::move(m_lineStart.blocks);
    m_lineStart = LineStart{};
    m_lineStart.blocks = std::move(blocks);
    for (LineStart::Block& block : m_lineStart.blocks)
        block.made = false;
    m_lastLine = MadeLine{};
    m_madeDebit = Decimal();
    m_madeCredit = Decimal();
    cdsV.Close();
    cdsVIt.Close();
    cdsVDetail.Close();
    cdsV.RestoreSnapshot(m_emptyLayouts[0]);
    cdsVIt.RestoreSnapshot(m_emptyLayouts[1]);
    cdsVDetail.RestoreSnapshot(m_emptyLayouts[2]);

    using namespace PostingHandles;
    // The header's and the document's fields, looked up once per layout
    // (a missing one fails as FieldByName fails).
    auto& v = m_handles->header.Of(cdsV);
    auto& head = m_handles->Source(*HeadData);
    // The header's values, gathered and made the voucher's row in one
    // append (converted as each field's assignment converts it; cdsV is the
    // engine's own dataset, without events or defaults an Append and Post
    // would run).
    std::array<int, HeaderCount> fields{};
    std::array<Variant, HeaderCount> values;
    std::size_t given = 0;
    const auto set = [&](Header field, Variant value) {
        fields[given] = v[field].Index();
        values[given++] = std::move(value);
    };
    set(HDocEntry, Variant(-1));
    set(HHandWrtten, Variant(false));
    set(HPrinted, Variant(false));
    set(HAutoTag, Variant(QStringLiteral("Y")));
    set(HAccesCount, Variant(0));
    for (Header flag : {HApproveTag, HCheckTag, HDueTag, HReverse, HAdjustmentTran, HFixedExRate})
        set(flag, Variant(false));
    set(HObjType, Variant(2101));
    // The document's date: the server's save (PostVoucher) gives the
    // voucher its period, or today's date and period when the date's period
    // is closed or missing (SaveVoucher).
    set(HDocDate, head[SDocDate].Value());
    if (v.Has(HDocType))   // the voucher table keeps no document type
        set(HDocType, Variant(QStringLiteral("01")));
    const Variant docObjType = head[SObjType].Value();
    int numCa = 1;
    static const QString objTypeKey = QStringLiteral("ObjType"), empKey = QStringLiteral("EmpID");
    if (cdsObjType.Active() && LocateKey(cdsObjType, objTypeKey, docObjType)) {
        const int listed = cdsObjType.FieldByName(QStringLiteral("AcctNumCa")).AsInteger();
        if (listed >= 1)
            numCa = listed;
    }
    set(HNumCa, Variant(numCa));
    set(HTaxDate, head[SDocDate].Value());
    set(HBaseType, docObjType);
    set(HBaseEntry, head[SDocEntry].Value());
    set(HBaseRef, head[SDocNum].Value());
    if (const Field* docCur = head.Find(SDocCur)) {
        set(HDocCur, docCur->Value());
        set(HDocRate, head[SDocRate].Value());
    } else {
        set(HDocCur, Var(QStringLiteral("SYSCUR")));
        set(HDocRate, Var(QStringLiteral("CURRATES")));
    }
    set(HJrnlMemo, head[SJrnlMemo].Value());
    set(HDocDebit, Variant(0));
    set(HDocCredit, Variant(0));
    set(HUserDocID, Variant::Null());
    set(HDocStatus, Variant(QStringLiteral("CG")));
    set(HStatusDesc, Variant(QStringLiteral("系统产生")));
    set(HMaker, Var(QStringLiteral("UserName")));
    set(HMakerID, Var(QStringLiteral("UserID")));
    set(HMakeDate, Var(QStringLiteral("DATETIME")));

    // The person who handled the document.
    Variant personID;
    if (const Field* buyer = head.Find(SBuyerID))
        personID = buyer->Value();
    else if (const Field* sp = head.Find(SSpID))
        personID = sp->Value();
    else if (const Field* emp = head.Find(SEmpID)) {
        const int type = docObjType.ToInt();
        if (type != 2204 && type != 2304)
            personID = emp->Value();
    }
    if (!personID.IsEmpty() && personID.ToInt() > 0 && cdsEmp.Active() &&
        LocateKey(cdsEmp, empKey, Variant(personID.ToInt())))
        set(HHandler, cdsEmp.FieldByName(QStringLiteral("EmpName")).Value());
    cdsV.AppendFromValues(std::span<const int>(fields.data(), given), std::span<const Variant>(values.data(), given));
}

// A posting that stores no voucher is refused as one that stores one: the
// period of the document's date, else today's, must take a voucher.
void TDocPosting::CheckPostingPeriod()
{
    // The day goes as a parameter: the two texts are the same at every
    // posting, so the server renders and prepares each once a session
    // (with the day written in, every posting read a new text). The
    // parameter is dropped after the read, so the next read of cdsPublic
    // sends none.
    const auto select = [this](const QString& condition, QDate day) {
        cdsPublic.Close();
        cdsPublic.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        cdsPublic.SetCommandText(condition);
        platform::Params& params = cdsPublic.GetParams();
        params.Clear();
        params.CreateParam(platform::FieldType::DateTime, QStringLiteral("PeriodDay"), platform::ParamDirection::Input)
            .SetValue(Variant(platform::DateTime::FromDate(day)));
        ++m_serverCalls;
        try {
            cdsPublic.Open();
        } catch (...) {
            params.Clear();
            throw;
        }
        params.Clear();
        return !cdsPublic.IsEmpty();
    };
    const auto text = [this](const char* name) { return cdsPublic.FieldByName(QLatin1String(name)).AsString().trimmed(); };
    const Variant docDate = HeadData->FieldByName(QStringLiteral("DocDate")).Value();
    if (select(QStringLiteral("WHERE PostingFrom <= @PeriodDay AND PostingTo >= @PeriodDay AND GLPost = 0"),
               docDate.ToDateTime().Date())) {
        if (text("Active") != u"Y")
            throw platform::Error(QStringLiteral("单据日期所在会计期间没有激活，不可以添加记账凭证。"));
        if (text("Locked") == u"Y")
            throw platform::Error(QStringLiteral("单据日期所在会计期间被冻结，不可以添加记账凭证。"));
        cdsV.FieldByName(QStringLiteral("PeriodID")).SetValue(cdsPublic.FieldByName(QStringLiteral("PeriodID")).Value());
        cdsV.FieldByName(QStringLiteral("DocDate")).SetValue(docDate);
        return;
    }
    const Variant today = Var(QStringLiteral("DATE"));
    if (!select(QStringLiteral("WHERE PostingFrom <= @PeriodDay AND PostingTo >= @PeriodDay"), today.ToDateTime().Date()))
        throw platform::Error(QStringLiteral("当前日期所在期间不存在，不能保存凭证。"));
    if (Flag(cdsPublic.FieldByName(QStringLiteral("GLPost")).Value()))
        throw platform::Error(QStringLiteral("当前日期所在会计期间已经结账，不可以添加记账凭证。"));
    if (text("Active") != u"Y")
        throw platform::Error(QStringLiteral("当前日期所在会计期间没有激活，不可以添加记账凭证。"));
    if (text("Locked") == u"Y")
        throw platform::Error(QStringLiteral("当前日期所在会计期间被冻结，不可以添加记账凭证。"));
    cdsV.FieldByName(QStringLiteral("PeriodID")).SetValue(cdsPublic.FieldByName(QStringLiteral("PeriodID")).Value());
    cdsV.FieldByName(QStringLiteral("DocDate")).SetValue(Variant(QXUtils::DateOnly(today.ToDateTime())));
}
