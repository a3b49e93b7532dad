/*
 * Edits one cash count sheet: its header lives in the list form's data set, handed over by
 * SetHeader, while the lines sit in a data set of the dialog's own. SetHeader must come before
 * ShowSheet, which fills the editors and loads the lines. For a new sheet, a change of account or
 * currency rewrites the header and rebuilds the denomination rows; typed quantities run through
 * ApplyPackQty to the totals. Save checks the input and stores header and lines in one
 * transaction. m_loading and m_accountGuard separate changes made by code from those made by the
 * user.
 */
#include "modules/till/TillCheckEForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/LineFields.h"
#include "modules/till/TillCountSheet.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using cashbank::FieldAmount;
using cashbank::FieldInt;
using cashbank::FieldText;
using cashbank::QuotedText;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
namespace cs = till::countsheet;

namespace {

// Gives the data set its provider only. The connection must be set before the first open, by
// Reopen or in the constructor.
std::unique_ptr<ClientDataSet> Remote(const char* provider)
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->SetProviderName(QLatin1String(provider));
    return ds;
}

// Closes first, so that the new command text is fetched from the server and does not leave the old
// rows in place.
void Reopen(ClientDataSet& ds, const QString& text)
{
    ds.Close();
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetCommandText(text);
    ds.Open();
}

// Writes a field whatever its state: a read-only flag is lifted and the record is put into edit
// mode if it is not there yet. A field the data set lacks is skipped silently. Nothing is posted,
// so the caller has to post or cancel.
void Put(ClientDataSet& ds, const char* name, const Variant& v)
{
    if (Field* f = ds.FindField(QLatin1String(name))) {
        if (f->ReadOnly())
            f->SetReadOnly(false);
        if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
            ds.Edit();
        f->SetValue(v);
    }
}

// The account's caption: its name when that holds the code, else code " - " name.
QString AccountName(const ClientDataSet& cur)
{
    const QString code = FieldText(cur, "AcctCode"), name = FieldText(cur, "AcctName");
    // Code 1001 with the name "现金" gives "1001 - 现金"; the name "1001 现金" stays as it is.
    return name.contains(code) ? name : code + QStringLiteral(" - ") + name;
}

} // namespace

// Besides building the widgets, this loads the account list and the bundle sizes, once for the
// life of the dialog. The grid gets no columns here: the list form adds them after construction.
TTillCheckEForm::TTillCheckEForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("TillCheckEForm"));
    setWindowTitle(QStringLiteral("新建"));
    cdsCheckItem = Remote("QX_FINDocCashCheckIt");
    cdsSave = Remote("QX_FINDocCashCheckIt");
    cdsPublic = Remote("QX_FINDocCashCheck");
    cdsCashPack = Remote("QX_TillPack");
    cdsCashPar = Remote("QX_TillPar");
    cdsAccount = Remote("QX_TillAccount");
    cdsCur = Remote("QX_TillAccount");
    cdsPeriods = Remote("QX_FINPostingPeriods");

    auto* outer = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral("现金盘点单：新建"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont titleFont = lbTitle->font();
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);
    outer->addWidget(lbTitle);
    auto* head = new QGridLayout;
    edCheckAcct = new platform::ui::LookupComboBox(this);
    edCheckAcct->setObjectName(QStringLiteral("edCheckAcct"));
    edCheckAcct->SetListDataSet(cdsAccount.get());
    edCheckAcct->SetKeyFieldNames(QStringLiteral("AcctID"));
    edCheckAcct->SetListFieldNames(QStringLiteral("FullName"));
    edDocCur = new platform::ui::LookupComboBox(this);
    edDocCur->setObjectName(QStringLiteral("edDocCur"));
    edDocCur->SetListDataSet(cdsCur.get());
    edDocCur->SetKeyFieldNames(QStringLiteral("CurrCode"));
    edDocCur->SetListFieldNames(QStringLiteral("CurrName"));
    edDocCur->SetShowListHeader(false);
    edCheckDate = new platform::ui::DateEdit(this);
    edCheckDate->setObjectName(QStringLiteral("edCheckDate"));
    edCheckDate->SetShowTime(false);
    edRemark = new QLineEdit(this);
    edRemark->setObjectName(QStringLiteral("edRemark"));
    head->addWidget(new QLabel(QStringLiteral("现金科目"), this), 0, 0);
    head->addWidget(edCheckAcct, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("币种"), this), 0, 2);
    head->addWidget(edDocCur, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("盘点日期"), this), 1, 0);
    head->addWidget(edCheckDate, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("备注"), this), 1, 2);
    head->addWidget(edRemark, 1, 3);
    outer->addLayout(head);

    auto* grid = new platform::ui::Grid(this);
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsCheckItem.get());
    grdData->SetKeyFieldNames(QStringLiteral("CashParCode"));
    grdData->SetEditing(true);
    grdData->SetGoToNextCellOnEnter(true);
    grdData->SetGridLines(platform::ui::GridLines::None);
    outer->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    btnGetPrior = new QPushButton(QStringLiteral("取上次盘点数(&P)"), this);
    btnGetPrior->setObjectName(QStringLiteral("btnGetPrior"));
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnGetPrior);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    connect(btnGetPrior, &QPushButton::clicked, this, [this] { GetPrior(); });
    // The dialog closes only if Save succeeds. After a refused check or a failed write it stays
    // open with the input intact.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(edCheckAcct, &platform::ui::CustomEdit::EditValueChanged, this, [this] { AccountChanged(); });
    connect(edDocCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { CurrencyChanged(); });

    // The account list, one row per ledger account, beside every account
    // and currency row (shown per chosen account).
    Reopen(*cdsAccount, QStringLiteral("WHERE IsCash = 1 AND IsStop = 0 ORDER BY AcctCode"));
    // cdsCur takes over the full account and currency rows here, before the loop below reduces
    // cdsAccount to one row per account. In the reverse order the further currencies of an account
    // would be lost.
    cdsCur->SetRemoteServer(QXDllExport::ShellConnection);
    cdsCur->SetData(cdsAccount->Data());
    // No account is chosen yet, so the currency list starts out empty. ShowSheet and
    // AccountChanged replace this filter.
    cdsCur->SetFilter(QStringLiteral("AcctID = -1"));
    cdsCur->SetFiltered(true);
    QList<int> seen;
    // Delete makes the following row current, so the loop advances only when a row is kept. Rows
    // with the ids 5, 5, 7 become 5, 7; calling Next after Delete would skip a row unseen.
    for (cdsAccount->First(); !cdsAccount->Eof();) {
        const int id = FieldInt(*cdsAccount, "AcctID");
        if (seen.contains(id)) {
            cdsAccount->Delete();
            continue;
        }
        seen << id;
        cdsAccount->Next();
    }
    // Makes the removals part of the base data, so that they are not pending deletions of
    // accounts.
    cdsAccount->MergeChangeLog();
    Reopen(*cdsCashPack, QStringLiteral("WHERE 1=1 ORDER BY PackOrder"));
    if (Field* f = cdsCashPack->FindField(QStringLiteral("CashPackSUM")))
        f->SetReadOnly(false);
    // These four are opened or filled later, on demand, and only get their connection here.
    cdsPeriods->SetRemoteServer(QXDllExport::ShellConnection);
    cdsCashPar->SetRemoteServer(QXDllExport::ShellConnection);
    cdsPublic->SetRemoteServer(QXDllExport::ShellConnection);
    cdsSave->SetRemoteServer(QXDllExport::ShellConnection);
    // The total row never takes the focus while the grid edits: the
    // focus returns to the row that had it.
    connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // Acts only when the user reaches the last row and that row is the total. While
                // lines are being loaded, or when the total is the only row, there is nowhere
                // sensible to go and the focus stays.
                if (m_loading || !now.isValid() || now.row() != cdsCheckItem->RecordCount() - 1 ||
                    !cs::IsTotalRow(*cdsCheckItem) || cdsCheckItem->RecordCount() < 2)
                    return;
                // Model rows count from 0 and record numbers from 1, hence back + 1 below. Moving
                // from row 6 onto the total in row 7 returns to record 7, which is row 6. Without
                // a valid previous row the first record is taken.
                const int back = before.isValid() && before.row() != now.row() ? before.row() : 0;
                // Queued, because the selection model is still reporting the move to the total
                // row; changing the record inside the signal would start a second move within the
                // first.
                QMetaObject::invokeMethod(this, [this, back] { cdsCheckItem->SetRecNo(back + 1); }, Qt::QueuedConnection);
            });
}

TTillCheckEForm::~TTillCheckEForm() = default;

// Keeps a plain pointer without taking ownership. The list form's data set must stay alive as long
// as the dialog uses it, and the dialog works on whichever record is current there.
void TTillCheckEForm::SetHeader(ClientDataSet* header)
{
    cdsData = header;
}

// A new sheet carries the id -1 until Save assigns a real one. The answer therefore changes in the
// middle of Save, which is why Save notes it beforehand.
bool TTillCheckEForm::IsNew() const
{
    return cdsData && FieldInt(*cdsData, "CheckID") < 1;
}

// Derives the display names of currency and account from the cdsCur row of the header's currency.
// cdsCur must already be filtered to the sheet's account; if the currency is not among its rows,
// the header stays untouched.
void TTillCheckEForm::FillNames()
{
    if (!cdsCur->Locate(QStringLiteral("CurrCode"), Variant(FieldText(*cdsData, "DocCur"))))
        return;
    Put(*cdsData, "CurrName", cdsCur->FieldByName(QStringLiteral("CurrName")).Value());
    Put(*cdsData, "CheckAcctName", Variant(AccountName(*cdsCur)));
    Put(*cdsData, "CheckAcctCode", cdsCur->FieldByName(QStringLiteral("AcctCode")).Value());
    Put(*cdsData, "AcctCodeName", Variant(FieldText(*cdsCur, "AcctCode") + QStringLiteral(" - ") + FieldText(*cdsCur, "AcctName")));
}

// Prepares the dialog for the header's current record, and has to be called before each run
// because the dialog is reused. m_loading is held while the editors are filled, so that their
// change signals do not rewrite the header or rebuild the lines.
void TTillCheckEForm::ShowSheet(bool isNew)
{
    m_loading = true;
    setWindowTitle(isNew ? QStringLiteral("新建") : QStringLiteral("编辑"));
    lbTitle->setText(isNew ? QStringLiteral("现金盘点单：新建") : QStringLiteral("现金盘点单：编辑"));
    // The denomination rows belong to the currency, so account and currency can be chosen only
    // while the sheet is new; later only date, remark and quantities can change.
    edCheckAcct->SetReadOnly(!isNew);
    edDocCur->SetReadOnly(!isNew);
    edCheckAcct->SetEditValue(cdsData->FieldByName(QStringLiteral("CheckAcctID")).Value());
    // AccountChanged returns early during loading, so the currency list is filtered here by hand.
    // It comes before the currency editor is set, which looks up its value in that list.
    cdsCur->SetFilter(QStringLiteral("AcctID = %1").arg(FieldInt(*cdsData, "CheckAcctID")));
    edDocCur->SetEditValue(cdsData->FieldByName(QStringLiteral("DocCur")).Value());
    edCheckDate->SetEditValue(cdsData->FieldByName(QStringLiteral("CheckDate")).Value());
    edRemark->setText(FieldText(*cdsData, "Remark"));
    if (FieldText(*cdsData, "CurrName").isEmpty() || FieldText(*cdsData, "CheckAcctName").isEmpty())
        FillNames();
    LoadLines();
    m_loading = false;
    BuildSheetLines(false);
}

// Fetches the stored lines of the header's id and attaches the handlers that show and react to
// quantities. It adds neither denominations nor totals, so BuildSheetLines has to follow, as it
// does in ShowSheet and Save.
void TTillCheckEForm::LoadLines()
{
    Reopen(*cdsCheckItem, QStringLiteral("WHERE CheckID = %1 ORDER BY ParOrder").arg(FieldInt(*cdsData, "CheckID")));
    for (int n = 1; n <= 9; ++n)
        if (Field* f = cdsCheckItem->FindField(QStringLiteral("PackQty%1").arg(n))) {
            f->SetReadOnly(false);
            // In the total row the cell shows the total of bundle size n in the header's number
            // format; elsewhere it shows the quantity itself, blank for null.
            f->OnGetText = [this, n](Field& field, QString& text, bool) {
                if (cs::IsTotalRow(*cdsCheckItem)) {
                    text = cs::TotalText(*cdsCashPack, n);
                    FormatNumberText(text, FieldText(*cdsData, "FormatStr"));
                } else {
                    text = field.IsNull() ? QString() : field.AsString();
                }
            };
            // Reacts to typed quantities only. The recomputation writes to the same data set, so
            // m_loading is set around it to keep those writes from starting the handler again, and
            // it is reset on an exception too, or later input would be ignored.
            f->OnChange = [this, n](Field& field) {
                if (m_loading)
                    return;
                // A quantity typed in the grid: the line, the bundles and the total follow.
                const Variant v = field.Value();
                m_loading = true;
                try {
                    ApplyPackQty(v, n);
                } catch (...) {
                    m_loading = false;
                    throw;
                }
                m_loading = false;
            };
        }
    for (const char* name : {"CheckValue", "CheckID", "CurrCode"})
        if (Field* f = cdsCheckItem->FindField(QLatin1String(name)))
            f->SetReadOnly(false);
}

// Brings the rows into step with the header: optionally empties them, adds the currency's
// denominations if none are left, and recomputes the totals. Passing true discards typed
// quantities and is meant for a changed account or currency; false keeps the rows and only
// refreshes what is computed.
void TTillCheckEForm::BuildSheetLines(bool clear)
{
    QXDllExport::WaitScope wait;
    // The previous value is remembered and put back, rather than false, so that a caller that
    // already holds the flag keeps it after this returns.
    const bool was = std::exchange(m_loading, true);
    cdsCheckItem->DisableControls();
    try {
        if (clear)
            while (!cdsCheckItem->IsEmpty()) {
                cdsCheckItem->First();
                cdsCheckItem->Delete();
            }
        const cs::Sheet sheet{FieldInt(*cdsData, "CheckID"), FieldText(*cdsData, "DocCur"), FieldText(*cdsData, "FormatStr"),
                              FieldInt(*cdsData, "DeciDigit")};
        // Reached with no rows for a new sheet, after clearing, or for a stored sheet without
        // lines. A currency without denominations adds no rows here.
        if (cdsCheckItem->IsEmpty()) {
            Reopen(*cdsCashPar, QStringLiteral("WHERE CurrCode = %1 ORDER BY ParOrder").arg(QuotedText(edDocCur->EditValue().ToString())));
            cs::AppendDenominations(*cdsCheckItem, *cdsCashPar, sheet);
        }
        cs::RefreshTotals(*cdsCheckItem, *cdsCashPack, sheet, true);
    } catch (...) {
        // An exception must not leave the grid detached or the change handlers switched off, so
        // both are restored before it goes on.
        cdsCheckItem->EnableControls();
        m_loading = was;
        throw;
    }
    cdsCheckItem->First();
    cdsCheckItem->EnableControls();
    m_loading = was;
    // Room for every row up to 520 pixels, else 350.
    const int rows = cdsCheckItem->RecordCount();
    // Counts 24 pixels for the header and 22 per row, plus 170 for the rest of the dialog.
    // Fourteen rows need 332 + 170 = 502 and fit; fifteen would need 524, so the dialog takes the
    // fixed 520.
    const int gridHeight = 24 + rows * 22;
    resize(width(), gridHeight + 170 <= 520 ? gridHeight + 170 : 350 + 170);
}

// Enters one quantity for bundle size n in the current line, with currency, format and decimals
// taken from the header. It guards itself with m_loading, so it can also be called outside the
// grid's change handler.
void TTillCheckEForm::ApplyPackQty(const Variant& value, int n)
{
    const bool was = std::exchange(m_loading, true);
    try {
        cs::SetPackQty(*cdsCheckItem, *cdsCashPack,
                       {FieldInt(*cdsData, "CheckID"), FieldText(*cdsData, "DocCur"), FieldText(*cdsData, "FormatStr"),
                        FieldInt(*cdsData, "DeciDigit")},
                       n, value);
    } catch (...) {
        m_loading = was;
        throw;
    }
    m_loading = was;
}

void TTillCheckEForm::AccountChanged()
{
    if (!cdsData || m_loading)
        return;
    const Variant acct = edCheckAcct->EditValue();
    const bool found = !acct.IsEmpty() && cdsAccount->Locate(QStringLiteral("AcctID"), acct);
    // The currency list follows the account even if the tests below end the method, so it always
    // belongs to the account shown.
    cdsCur->SetFilter(QStringLiteral("AcctCode = %1").arg(QuotedText(found ? FieldText(*cdsAccount, "AcctCode") : QString())));
    // The header is rewritten only for a user's change: the sheet is new, the dialog visible, the
    // editor unlocked and no such change already under way.
    if (!IsNew() || !isVisible() || edCheckAcct->ReadOnly() || m_accountGuard)
        return;
    // Setting the currency editor further down raises CurrencyChanged. The guard stops that
    // handler, which would otherwise rebuild the lines a second time.
    m_accountGuard = true;
    try {
        if (!cdsCur->IsEmpty()) {
            // The account's first currency row becomes the proposal, and the user can still pick
            // another of its currencies afterwards.
            cdsCur->First();
            Put(*cdsData, "CheckAcctID", acct);
            Put(*cdsData, "CheckAcctCode", cdsCur->FieldByName(QStringLiteral("AcctCode")).Value());
            Put(*cdsData, "CheckAcctName", Variant(AccountName(*cdsCur)));
            Put(*cdsData, "AcctCodeName",
                Variant(FieldText(*cdsCur, "AcctCode") + QStringLiteral(" - ") + FieldText(*cdsCur, "AcctName")));
            // Currency, rate, decimals, format and currency name belong together and are replaced
            // as a set. If the new account has the same currency first, they are left as they are.
            if (FieldText(*cdsData, "DocCur") != FieldText(*cdsCur, "CurrCode")) {
                Put(*cdsData, "DocCur", cdsCur->FieldByName(QStringLiteral("CurrCode")).Value());
                Put(*cdsData, "DocRate", cdsCur->FieldByName(QStringLiteral("FixPrcnt")).Value());
                Put(*cdsData, "DeciDigit", cdsCur->FieldByName(QStringLiteral("DeciDigit")).Value());
                Put(*cdsData, "FormatStr", cdsCur->FieldByName(QStringLiteral("FormatStr")).Value());
                Put(*cdsData, "CurrName", cdsCur->FieldByName(QStringLiteral("CurrName")).Value());
                edDocCur->SetEditValue(cdsCur->FieldByName(QStringLiteral("CurrCode")).Value());
            }
        }
        // Starts again from empty denomination rows, so quantities typed for the previous account
        // are dropped even when the currency stays the same.
        BuildSheetLines(true);
    } catch (...) {
        m_accountGuard = false;
        throw;
    }
    m_accountGuard = false;
}

// Carries a currency picked by the user into the header. Calls caused by ShowSheet or by
// AccountChanged are filtered out by m_loading and m_accountGuard.
void TTillCheckEForm::CurrencyChanged()
{
    if (!cdsData || m_loading || m_accountGuard || !IsNew() || !isVisible() || edDocCur->ReadOnly())
        return;
    // cdsCur is filtered to the chosen account, so only a currency kept under that account is
    // accepted; otherwise header and lines stay unchanged.
    if (!cdsCur->Locate(QStringLiteral("CurrCode"), edDocCur->EditValue()))
        return;
    Put(*cdsData, "DocCur", edDocCur->EditValue());
    Put(*cdsData, "DocRate", cdsCur->FieldByName(QStringLiteral("FixPrcnt")).Value());
    Put(*cdsData, "DeciDigit", cdsCur->FieldByName(QStringLiteral("DeciDigit")).Value());
    Put(*cdsData, "FormatStr", cdsCur->FieldByName(QStringLiteral("FormatStr")).Value());
    Put(*cdsData, "CurrName", cdsCur->FieldByName(QStringLiteral("CurrName")).Value());
    // The denominations depend on the currency, so the old rows and their quantities are replaced.
    // It comes last because the rows take currency, format and decimals from the header just
    // written.
    BuildSheetLines(true);
}

// Copies the quantities of the latest sheet of the same account and currency dated before today's
// system date. Only the lines in the dialog change; nothing is stored until Save. Without such a
// sheet the lines remain as they are.
void TTillCheckEForm::GetPrior()
{
    if (!cdsCur->Locate(QStringLiteral("CurrCode"), edDocCur->EditValue()))
        return;
    const QString today = cashbank::IsoDateText(QXDllExport::GetSysDate().Date());
    Reopen(*cdsPublic, QStringLiteral("TOP 1 WHERE CheckAcctCode = %1 AND DocCur = %2 AND CheckDate < %3 ORDER BY CheckDate DESC")
                           .arg(QuotedText(FieldText(*cdsCur, "AcctCode")), QuotedText(FieldText(*cdsCur, "CurrCode")), today));
    if (cdsPublic->IsEmpty())
        return;
    ClientDataSet earlier;
    earlier.SetRemoteServer(QXDllExport::ShellConnection);
    earlier.SetProviderName(QStringLiteral("QX_FINDocCashCheckIt"));
    earlier.SetCommandText(QStringLiteral("WHERE CheckID = %1 ORDER BY ParOrder").arg(FieldInt(*cdsPublic, "CheckID")));
    earlier.Open();
    // The change handler is held off while up to nine quantities per line are copied; each line is
    // then computed once instead of after every field.
    const bool was = std::exchange(m_loading, true);
    cdsCheckItem->DisableControls();
    for (earlier.First(); !earlier.Eof(); earlier.Next()) {
        // Lines are matched by denomination code, not by position. Denominations missing from the
        // present sheet are skipped, and so is the total row, which is computed afterwards.
        if (!cdsCheckItem->Locate(QStringLiteral("CashParCode"), earlier.FieldByName(QStringLiteral("CashParCode")).Value()) ||
            cs::IsTotalRow(*cdsCheckItem))
            continue;
        cdsCheckItem->Edit();
        for (int n = 1; n <= 9; ++n) {
            const QString name = QStringLiteral("PackQty%1").arg(n);
            // All nine quantities are taken over, including nulls, so a matched line loses what
            // was typed in it. Lines without a counterpart in the earlier sheet keep their
            // quantities.
            cdsCheckItem->FieldByName(name).SetValue(earlier.FieldByName(name).Value());
        }
        cs::RecomputeLine(*cdsCheckItem, *cdsCashPack, FieldInt(*cdsData, "DeciDigit"));
        cdsCheckItem->Post();
    }
    cdsCheckItem->EnableControls();
    m_loading = was;
    // The rows exist already, so this only brings the total row and bundle totals up to date with
    // the copied lines.
    BuildSheetLines(false);
}

// The focus moves before the message is shown, so that the user is at the field in question once
// the message is closed. A null or hidden widget is left alone.
void TTillCheckEForm::Warn(QWidget* focus, const QString& text)
{
    if (focus && focus->isVisible())
        focus->setFocus();
    QXUtils::ShowWarningInfo(text);
}

// Checks the input, then writes header and lines in one server transaction. True means committed
// and reloaded; false means the user has been told why and the dialog can go on. The checks come
// before anything is changed, so a refused one leaves the header as it was.
bool TTillCheckEForm::Save()
{
    if (edCheckAcct->DisplayText().trimmed().isEmpty()) {
        Warn(edCheckAcct, QStringLiteral("必须输入现金科目。"));
        return false;
    }
    if (edDocCur->DisplayText().trimmed().isEmpty()) {
        Warn(edDocCur, QStringLiteral("必须选择币种。"));
        return false;
    }
    const Variant dateValue = edCheckDate->EditValue();
    if (dateValue.IsEmpty() || dateValue.IsNull()) {
        Warn(edCheckDate, QStringLiteral("必须输入盘点日期。"));
        return false;
    }
    const QDate day = dateValue.ToDateTime().Date();
    // Positions cdsCur on the sheet's currency, because LastPeriod in the comparison below is read
    // from its current row.
    cdsCur->Locate(QStringLiteral("CurrCode"), edDocCur->EditValue());
    Reopen(*cdsPeriods, QStringLiteral("WHERE PostingFrom <= %1 AND PostingTo >= %1").arg(cashbank::IsoDateText(day)));
    // Compares the id of the period holding the date with the account's LastPeriod. With
    // LastPeriod 5, a date in period 4 is refused and one in period 5 is accepted.
    if (!cdsPeriods->IsEmpty() && FieldInt(*cdsPeriods, "PeriodID") < FieldInt(*cdsCur, "LastPeriod")) {
        Warn(edCheckDate, QStringLiteral("输入日期无效，日期所在期间已经结账。"));
        return false;
    }
    // The total row by its marker; a sheet without one has no lines.
    bool total = false;
    for (cdsCheckItem->First(); !cdsCheckItem->Eof() && !total; cdsCheckItem->Next())
        total = cs::IsTotalRow(*cdsCheckItem);
    if (!total) {
        QXUtils::ShowWarningInfo(QStringLiteral("保存失败：盘点单没有明细（该币种没有券别）。"));
        return false;
    }
    // Noted before the new id is written, because IsNew would answer false from then on and the
    // error handling still needs to know.
    const bool wasNew = IsNew();
    try {
        // Declared inside the try block, so on an exception it is destroyed, uncommitted, before
        // the handler runs.
        QXDllExport::ServerTransaction transaction;
        if (wasNew)
            Put(*cdsData, "CheckID", Variant(QXDllExport::GetNewEntityID(QStringLiteral("2111"), true)));
        Put(*cdsData, "CheckDate", Variant(platform::DateTime::FromDate(day)));
        Put(*cdsData, "Remark", edRemark->text().isEmpty() ? Variant::Null() : Variant(edRemark->text()));
        if (FieldText(*cdsData, "CurrName").isEmpty() || FieldText(*cdsData, "CheckAcctName").isEmpty())
            FillNames();
        // Completes the header record so far; the amount follows in a second step once the lines
        // have been gone through.
        cdsData->Post();
        const int id = FieldInt(*cdsData, "CheckID");
        // Works on a copy, so the total row can be removed for storing while the grid still shows
        // it.
        cdsSave->SetData(cdsCheckItem->Data());
        Decimal value;
        for (cdsSave->First(); !cdsSave->Eof();) {
            // The total row supplies the sheet's DocValue and is then deleted, as it is not a
            // stored line. Delete already makes the next row current, hence the continue without
            // Next.
            if (cs::IsTotalRow(*cdsSave)) {
                value = FieldAmount(*cdsSave, "CheckValue");
                cdsSave->Delete();
                continue;
            }
            // Lines of a new sheet still carry no real id and get the header's here. Lines that
            // were loaded from a stored sheet keep theirs.
            if (FieldInt(*cdsSave, "CheckID") < 1)
                Put(*cdsSave, "CheckID", Variant(id));
            Put(*cdsSave, "CurrCode", cdsData->FieldByName(QStringLiteral("DocCur")).Value());
            cdsSave->Post();
            cdsSave->Next();
        }
        Put(*cdsData, "DocValue", value.ToVariant());
        cdsData->Post();
        // The header goes to the server before its lines, and both before Commit, so a failure in
        // either leaves neither stored.
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        QXDllExport::ApplyUpdatesChecked(*cdsSave);
        transaction.Commit();
    } catch (const std::exception& e) {
        // An edit still open is abandoned first, so that the id can be reset on a settled record.
        if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
            cdsData->Cancel();
        // The rolled-back id is the server's again.
        if (wasNew)
            Put(*cdsData, "CheckID", Variant(-1)), cdsData->Post();
        QXUtils::ShowWarningInfo(QString::fromUtf8(e.what()));
        return false;
    }
    // Comes only after Commit. From here on the header values are the base data, and a later
    // CancelUpdates in the list form no longer takes them back.
    cdsData->MergeChangeLog();
    // The saved lines are the stored ones now.
    const int at = cdsCheckItem->RecNo();
    m_loading = true;
    LoadLines();
    m_loading = false;
    BuildSheetLines(false);
    // Reloading starts at the first row. The old position is restored if it still exists, since
    // the number of rows may differ from before.
    if (at > 0 && at <= cdsCheckItem->RecordCount())
        cdsCheckItem->SetRecNo(at);
    return true;
}
