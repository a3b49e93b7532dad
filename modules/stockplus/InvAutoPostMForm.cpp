/*
 * Sets up the cost carry-forward form and drives its run. PrepareModule must come before the data
 * sets are used, because it attaches them to the server; ShowModule then finds the due period and
 * enables or blocks the run. btnRunClick checks the period, voucher date and voucher word and
 * hands over to RunVouchers, which assigns accounts, loads options and the account table, and
 * makes the vouchers kind by kind inside one server transaction. OpenData loads the movement lines
 * that MakeVouchers works on, while SavedCount carries the result back for the closing message.
 */
#include "modules/stockplus/InvAutoPostMForm.h"

#include "client/docvouchers/VoucherLineMerge.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/rules/FinanceOptions.h"
#include "ledger/rules/VoucherIndex.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

const stockplus::TInvPeriodRunForm::Texts FormTexts{
    "InvAutoPostMForm", "期末成本结转", TInvAutoPostMForm::FormObjType, nullptr, nullptr, nullptr, nullptr,
    "制作凭证", "提示：未设置总账启用会计期间不能进行期末成本结转处理。"};

// Used twice: as the hint when ShowModule finds no due period, and as the message passed to
// CostingPeriodStill at the start of a run.
const QString MovedOn = QStringLiteral("显示会计期间不可进行存货核算。");

// Shares its index with KindConditions and the ck boxes; the index plus 1 is the number sent to
// P0105920. Reordering one table alone would make a box select other documents than its caption
// says.
constexpr const char* KindTexts[TInvAutoPostMForm::KindCount] = {
    "销售单据", "生产入库单", "领料单", "其他入库单", "其他出库单", "费用分摊", "调拨单", "盘点单", "形态转换单"};

// The leading and trailing blanks matter: RunVouchers joins a condition directly between the
// closing quote of the date range and ORDER BY. The test PostTag = 0 is part of each entry, so
// lines with another tag are not read.
constexpr const char* KindConditions[TInvAutoPostMForm::KindCount] = {
    " AND PostTag = 0 AND ObjType >= 8100 AND ObjType <= 8199 ",
    " AND PostTag = 0 AND ObjType = 3517 ",
    " AND PostTag = 0 AND (ObjType = 3526 or ObjType = 3516) ",
    " AND PostTag = 0 AND ObjType = 3511 ",
    " AND PostTag = 0 AND ObjType = 3521 ",
    " AND PostTag = 0 AND ObjType = 3506 ",
    " AND PostTag = 0 AND ObjType = 3503 ",
    " AND PostTag = 0 AND ObjType = 3504 ",
    " AND PostTag = 0 AND ObjType = 3505 "};

// Explanation compares these literally, blanks and brackets included. The default text of
// edExplanation begins with the first marker, so a change to one has to be made in both places.
const QString KindMarkerFirst = QStringLiteral("[单据类型] + ");
const QString KindMarkerLast = QStringLiteral(" + [单据类型]");

// The line break ends the SQL comment. Without it the exec statement appended by the callers would
// become part of the comment and not run.
QString RightsHead()
{
    return QStringLiteral("-- rights: %1\n").arg(TInvAutoPostMForm::FormObjType);
}

} // namespace

TInvAutoPostMForm::TInvAutoPostMForm(QWidget* parent) : TInvPeriodRunForm(FormTexts, parent)
{
    auto* kinds = new QGroupBox(QStringLiteral("单据类别    "), this);
    kinds->setObjectName(QStringLiteral("gbKinds"));
    auto* grid = new QGridLayout(kinds);
    for (int i = 0; i < KindCount; ++i) {
        ck[std::size_t(i)] = new QCheckBox(QString::fromUtf8(KindTexts[i]), kinds);
        ck[std::size_t(i)]->setObjectName(QStringLiteral("ck%1").arg(i + 1));
        // Three boxes to a row: i = 7 lands in row 2, column 1.
        grid->addWidget(ck[std::size_t(i)], i / 3, i % 3);
    }
    AddSection(kinds);

    auto* modes = new QGroupBox(QStringLiteral("汇总方式    "), this);
    modes->setObjectName(QStringLiteral("gbModes"));
    auto* rows = new QVBoxLayout(modes);
    // The group is exclusive, so with rb1 checked at the start one mode stays selected. No
    // "nothing chosen" case has to be handled in the run.
    auto* group = new QButtonGroup(this);
    const auto mode = [&](const char* name, const char* text) {
        auto* b = new QRadioButton(QString::fromUtf8(text), modes);
        b->setObjectName(QLatin1String(name));
        group->addButton(b);
        rows->addWidget(b);
        return b;
    };
    rb1 = mode("rb1", "按单据类别汇总");
    rb2 = mode("rb2", "按单据汇总");
    rb3 = mode("rb3", "按日期与单据类别汇总");
    rb1->setChecked(true);
    AddSection(modes);

    auto* voucher = new QWidget(this);
    voucher->setObjectName(QStringLiteral("plVoucher"));
    auto* form = new QFormLayout(voucher);
    form->setContentsMargins(0, 0, 0, 0);
    edDate = new QDateEdit(voucher);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->setCalendarPopup(true);
    edDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edNumCa = new QComboBox(voucher);
    edNumCa->setObjectName(QStringLiteral("edNumCa"));
    edNumCa->setMaxVisibleItems(16);
    edExplanation = new QLineEdit(QStringLiteral("[单据类型] + 成本结转"), voucher);
    edExplanation->setObjectName(QStringLiteral("edExplanation"));
    form->addRow(QStringLiteral("凭证日期"), edDate);
    form->addRow(QStringLiteral("凭证字"), edNumCa);
    form->addRow(QStringLiteral("凭证摘要"), edExplanation);
    AddSection(voucher);

    // Creates the data sets by name only; server, provider and command are attached later in
    // BindDataSets.
    const auto make = [this](const char* name) { return CreateClientDataSet(QLatin1String(name)); };
    cdsData = make("cdsData");
    cdsV = make("cdsV");
    cdsVIt = make("cdsVIt");
    cdsVNull = make("cdsVNull");
    cdsVItNull = make("cdsVItNull");
    cdsAcct = make("cdsAcct");
    cdsPO = make("cdsPO");
    cdsSO = make("cdsSO");
    cdsNumCa = make("cdsNumCa");
    cdsPartCustom = make("cdsPartCustom");
    cdsHeldNumbers = make("cdsHeldNumbers");
    cdsRunPeriod = make("cdsRunPeriod");
    for (std::size_t i = 0; i < CheckItemSets.size(); ++i)
        CheckItemSets[i] = CreateClientDataSet(QStringLiteral("cdsCheckItem%1").arg(i));
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
}

// Defined here and not in the header because the header just forward-declares
// VoucherLineMerge::Folder, and the unique_ptr member needs the complete type to destroy it.
TInvAutoPostMForm::~TInvAutoPostMForm() = default;

void TInvAutoPostMForm::BindDataSets()
{
    // Without a command argument the command text is left alone; cdsData, for one, gets its text
    // from OpenData at each read.
    const auto bind = [](ClientDataSet* d, const char* provider, const char* command = nullptr) {
        d->SetRemoteServer(QXDllExport::AppServer);
        d->SetProviderName(QLatin1String(provider));
        if (command)
            d->SetCommandText(QLatin1String(command));
    };
    bind(cdsData, "QX_INVDetailInOut");
    bind(cdsV, "QX_FINDocVoucherPost");
    bind(cdsVIt, "QX_FINDocVoucherItPost");
    // The condition 1=-1 is false for every row, so this read and the next bring back the field
    // layout of a voucher header and line without records.
    bind(cdsVNull, "QX_FINDocVoucherPost", "WHERE 1=-1");
    bind(cdsVItNull, "QX_FINDocVoucherItPost", "WHERE 1=-1");
    bind(cdsAcct, "QX_BMListAccounting");
    bind(cdsPO, "QX_BMListPO");
    bind(cdsSO, "QX_DefSalSO");
    bind(cdsNumCa, "QX_BMListNumCa", "WHERE ObjType = 2101 ORDER BY SortNo");
    bind(cdsHeldNumbers, "QX_FINDocVoucherPost");
    bind(cdsRunPeriod, "QX_FINPostingPeriods");
    for (ClientDataSet* items : CheckItemSets)
        bind(items, "QX_FINBaseACheckItemSelect");
}

void TInvAutoPostMForm::PrepareModule(bool& canShow)
{
    TInvPeriodRunForm::PrepareModule(canShow);
    BindDataSets();
    cdsNumCa->Close();
    cdsNumCa->Open();
    edNumCa->clear();
    // The first entry whose trimmed description is 记 becomes the preset. If there is none, -1
    // leaves the box without a selection, and btnRunClick refuses to start until a word is chosen.
    int preset = -1;
    const Field& numCa = cdsNumCa->FieldByName(QStringLiteral("NumCa"));
    const Field& numDesc = cdsNumCa->FieldByName(QStringLiteral("NumDesc"));
    for (cdsNumCa->First(); !cdsNumCa->Eof(); cdsNumCa->Next()) {
        edNumCa->addItem(numDesc.AsString(), numCa.AsInteger());
        if (preset < 0 && numDesc.AsString().trimmed() == u"记")
            preset = edNumCa->count() - 1;
    }
    edNumCa->setCurrentIndex(preset);
}

void TInvAutoPostMForm::ShowModule(bool& canShow)
{
    ReadOptions(canShow);
    if (GLStartPeriodID != 0) {
        const Period due = ReadPeriod(CostingDuePeriodText());
        KeepPeriod(due);
        if (due.id != 0) {
            // The last day of the due period is proposed, a date that passes the bounds check in
            // btnRunClick unless the user changes it.
            edDate->setDate(due.to);
            SetRunnable(true);
        } else {
            SetRunnable(false, MovedOn);
        }
    } else {
        ShowServerYear();
        SetRunnable(false, StartHint());
    }
    TInvPeriodRunForm::ShowModule(canShow);
}

// The index is not checked; it must lie between 0 and KindCount - 1, as it does in the loop of
// RunVouchers.
QString TInvAutoPostMForm::KindCondition(int i)
{
    return QLatin1String(KindConditions[i]);
}

void TInvAutoPostMForm::ReadRunOptions()
{
    // The options the form's show put into the shell's CDS_SysInitInfo.
    ClientDataSet* info =
        QXDllExport::ListData ? QXDllExport::ListData->FindDataSet(QStringLiteral("CDS_SysInitInfo")) : nullptr;
    // A missing data set, a closed or empty one, an unknown field and a null value all give an
    // empty string. The options below then take their defaults: no account code, the caption 存货
    // and no custom packet.
    const auto text = [info](const char* name) {
        const Field* f = info && info->Active() && !info->IsEmpty() ? info->FindField(QLatin1String(name)) : nullptr;
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    const QString include = text("IncludeAcctCode").trimmed();
    IncludeAcctCode = include == u"1" || include.compare(u"true", Qt::CaseInsensitive) == 0 ||
                      include.compare(u"Y", Qt::CaseInsensitive) == 0;
    m_itemCaption = text("CaptionPartName");
    if (m_itemCaption.isEmpty())
        m_itemCaption = QStringLiteral("存货");
    // Reset first, so the option counts as off when CDS_FinOption is missing, closed or empty,
    // instead of keeping the value of an earlier run.
    m_indexByPeriod = false;
    if (QXDllExport::ListData)
        if (ClientDataSet* options = QXDllExport::ListData->FindDataSet(QStringLiteral("CDS_FinOption")))
            if (options->Active() && !options->IsEmpty())
                m_indexByPeriod = FinanceOptions::IsOn(options->FieldByName(QStringLiteral("BooleanStr")).AsString(),
                                                       VoucherIndex::PeriodOption);
    // Closed even when no new packet follows, so definitions from an earlier run do not stay open
    // behind an empty PartCustom.
    cdsPartCustom->Close();
    const QString partCustom = text("PartCustom");
    if (!partCustom.trimmed().isEmpty())
        cdsPartCustom->SetXMLData(partCustom);
}

// The data set is opened only if it is not active yet, but the lookup table is rebuilt on each
// call. Parsing the format here once per account spares doing it for each movement line.
void TInvAutoPostMForm::OpenAccounts()
{
    if (!cdsAcct->Active())
        cdsAcct->Open();
    m_accounts.clear();
    const Field& id = cdsAcct->FieldByName(QStringLiteral("AcctID"));
    const Field& code = cdsAcct->FieldByName(QStringLiteral("AcctCode"));
    const Field& name = cdsAcct->FieldByName(QStringLiteral("FullName"));
    const Field& qty = cdsAcct->FieldByName(QStringLiteral("QtyEnter"));
    const Field& format = cdsAcct->FieldByName(QStringLiteral("ACItemFormat"));
    for (cdsAcct->First(); !cdsAcct->Eof(); cdsAcct->Next()) {
        Account a;
        a.id = id.AsInteger();
        a.code = code.AsString();
        a.name = name.AsString();
        a.format = format.AsString();
        // The colon is part of the search text and keeps the entries apart: "SO:" does not contain
        // "S:", and "PO:" does not contain "P:".
        const auto has = [&](const char* entry) { return a.format.contains(QLatin1String(entry)); };
        a.po = has("PO:");
        a.so = has("SO:");
        a.supplier = has("S:");
        a.customer = has("C:");
        a.dept = has("D:");
        a.emp = has("E:");
        a.wh = has("W:");
        a.part = has("P:");
        // Reads the number between the marker and the next semicolon, or the end of the text.
        // "DR3:Y=12;" gives the pair (3, 12); a class that is not a number or not above 0 is left
        // out.
        for (int n = 1; n <= 8; ++n) {
            const QString marker = QStringLiteral("DR%1:Y=").arg(n);
            const qsizetype at = a.format.indexOf(marker);
            if (at < 0)
                continue;
            const qsizetype start = at + marker.size();
            qsizetype end = a.format.indexOf(u';', start);
            if (end < 0)
                end = a.format.size();
            bool ok = false;
            const int classID = a.format.mid(start, end - start).trimmed().toInt(&ok);
            if (ok && classID > 0)
                a.userItems.emplace_back(n, classID);
        }
        const QString q = qty.AsString().trimmed();
        a.qtyEnter = q == u"1" || q.compare(u"true", Qt::CaseInsensitive) == 0 || q.compare(u"Y", Qt::CaseInsensitive) == 0;
        if (a.id > 0)
            m_accounts.insert(a.id, a);
    }
}

// Both field caches hold pointers looked up in the previous opening, so they are emptied before
// the data set is opened with a new command. A stale entry would otherwise answer the next
// DataField call.
void TInvAutoPostMForm::OpenData(const QString& commandText)
{
    cdsData->Close();
    m_dataFields.clear();
    m_dataSlots.Clear();
    cdsData->SetCommandText(commandText);
    cdsData->Open();
}

void TInvAutoPostMForm::btnRunClick()
{
    // The method is public, so it tests the button itself: a direct call must not get past a run
    // that ShowModule has blocked.
    if (!btnRun->isEnabled() || !Ask(QStringLiteral("是否开始期末成本结转？")))
        return;
    SavedCount = 0;
    Period due;
    if (!CostingPeriodStill(MovedOn, due))
        return;
    if (edDate->date() > due.to || edDate->date() < due.from) {
        edDate->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("凭证日期必须在指定会计期间之内。"));
        return;
    }
    if (edNumCa->currentIndex() < 0) {
        edNumCa->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("请选择凭证字。"));
        return;
    }
    // The WaitScope lives inside the try block and has ended before any of the dialogs below is
    // shown, on success as well as after an exception.
    try {
        QXDllExport::WaitScope wait;
        RunVouchers(due);
    } catch (const std::exception& e) {
        // Vouchers counted before the failure were rolled back with the transaction, so the count
        // must not survive them.
        SavedCount = 0;
        QApplication::beep();
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
        return;
    }
    if (SavedCount > 0)
        QXUtils::ShowInformation(
            QStringLiteral("完成期末成本结转凭证制作，共产生 %1 张期末成本结转凭证。").arg(SavedCount));
    else
        QXUtils::ShowInformation(QStringLiteral("没有需要进行期末成本结转的收发存单据。"));
}

void TInvAutoPostMForm::RunVouchers(const Period& due)
{
    FirstDay = due.from;
    LastDay = due.to;
    m_runPeriodID = due.id;
    // Vouchers queued by a run that failed would still be here and would be saved with this one.
    // The empty layouts are dropped too, so that they are read afresh.
    m_queued.clear();
    m_queuedHeaders = {};
    m_queuedLines = {};
    m_emptyHeader = {};
    m_emptyLines = {};
    const QString first = FirstDay.toString(Qt::ISODate);
    const QString last = LastDay.toString(Qt::ISODate);
    // Collects the numbers from 1 on: boxes 0 and 2 ticked give "1,3". With no box ticked the
    // assignment is skipped, the loop below makes nothing, and btnRunClick reports that there was
    // nothing to carry forward.
    QStringList ticked;
    for (int i = 0; i < KindCount; ++i)
        if (ck[std::size_t(i)]->isChecked())
            ticked << QString::number(i + 1);
    // The accounts of the ticked kinds; the vouchers' run follows.
    if (!ticked.isEmpty())
        QXDllExport::ExecuteBatch(RightsHead() +
                                  QStringLiteral("exec P0105920 '%1','%2','%3'").arg(first, last, ticked.join(u',')));
    ReadRunOptions();
    // Comes after the options and before the transaction, because the voucher lines made below
    // look up their accounts in m_accounts.
    OpenAccounts();
    // Commit is the last statement of the method, so an exception from any step in between leaves
    // before it is reached.
    QXDllExport::ServerTransaction transaction;
    QXDllExport::ExecuteBatch(RightsHead() +
                              QStringLiteral("exec P0105923 %1,'%2','%3'").arg(due.id).arg(first, last));
    // Headers never carried have no post id; they sort last.
    OpenData(QStringLiteral("TOP 1 WHERE PostID IS NOT NULL ORDER BY PostID Desc"));
    // One above the largest id in use: 41 gives 42, and with no carried header yet the numbering
    // starts at 1.
    PostID = cdsData->IsEmpty() ? 1 : cdsData->FieldByName(QStringLiteral("PostID")).AsInteger() + 1;
    // The sort keeps the lines that belong in one voucher next to each other: by kind first when a
    // voucher covers a kind, by date, kind and document when it covers a document or a day.
    const QString order = rb1->isChecked() ? QStringLiteral("ORDER BY ObjType, DocDate, DocEntry, DocIt")
                                           : QStringLiteral("ORDER BY DocDate, ObjType, DocEntry, DocIt");
    const QString period = QStringLiteral("WHERE DocDate >= '%1' AND DocDate <= '%2'").arg(first, last);
    for (int i = 0; i < KindCount; ++i) {
        if (!ck[std::size_t(i)]->isChecked())
            continue;
        OpenData(period + KindCondition(i) + order);
        MakeVouchers();
    }
    cdsData->Close();
    // Sent once after the last kind, when the vouchers are saved, and still before Commit, so the
    // links it writes stand or fall with them.
    QXDllExport::ExecuteBatch(RightsHead() + QStringLiteral("exec P0105921 %1").arg(PostID));
    transaction.Commit();
}

QString TInvAutoPostMForm::Explanation(const QString& objName) const
{
    const QString text = edExplanation->text();
    // With the default text and the name 领料单 the result is 领料单成本结转: the marker, including its plus
    // sign and blanks, gives way to the name. Text without either marker is used unchanged.
    if (text.contains(KindMarkerFirst))
        return objName + text.mid(KindMarkerFirst.size());
    if (text.contains(KindMarkerLast))
        return text.left(text.size() - KindMarkerLast.size()) + objName;
    return text;
}
