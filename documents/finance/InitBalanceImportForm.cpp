// TInitBalanceImportForm: the opening partner balances' workbook import.

#include "documents/finance/InitBalanceImportForm.h"

#include "documents/finance/InitBalanceDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DialogParts.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/workbook/Workbook.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::FieldType;
using platform::Variant;

namespace {

// Reads the first sheet of a workbook into an in-memory table, completes each row from server
// lists and closes with acceptance only when all rows pass. LoadWorkbook maps columns to fields by
// caption and runs CheckRow tolerantly, so faulty rows still appear in the grid for correction;
// CheckAll runs the same CheckRow strictly and stops at the first failure. CheckRow relies on
// Find, which both looks up a text and moves the list to its row. Index texts are compared trimmed
// and in upper case. A shared flag decides whether posting an edited row checks it, and the bulk
// passes switch it off because they call CheckRow themselves.
QString Key(const QString& text)
{
    return text.trimmed().toUpper();
}

// Trims like Key but keeps the case. In CheckRow, therefore, codes match in any case, while the
// partner and account names must match the list exactly apart from outer spaces.
QString Text(const ClientDataSet& ds, const char* name)
{
    return ds.FieldByName(QLatin1String(name)).AsString().trimmed();
}

} // namespace

// m_lookups gets one slot for each look-up of the side, so index i means the same look-up in both.
// The table's fields are the common ones plus those the side names, and they must all be defined
// before CreateDataSet.
TInitBalanceImportForm::TInitBalanceImportForm(const InitBalanceImportSide& side, QWidget* parent)
    : TChildDialogForm(parent), m_side(side), m_lookups(side.lookups.size())
{
    setObjectName(QLatin1String(side.objectName));
    setWindowTitle(QStringLiteral("导入"));
    resize(860, 460);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    platform::FieldDefs& defs = cdsData->GetFieldDefs();
    defs.Add(QStringLiteral("DocEntry"), FieldType::Integer);
    defs.Add(QStringLiteral("DocDate"), FieldType::DateTime);
    for (const char* text : {"AcctCode", "DocCur", "ProjTitle", "PONum", "Project", "PayMethod", "TrnspCode", "CouTaxNo",
                             "LinkPhone", "LinkMan"})
        defs.Add(QLatin1String(text), FieldType::WideString, 60);
    for (const char* text : side.textFields)
        defs.Add(QLatin1String(text), FieldType::WideString, 60);
    for (const char* text : {"AcctName", "Remark", "PayTermText"})
        defs.Add(QLatin1String(text), FieldType::WideString, 200);
    for (const char* text : side.longTextFields)
        defs.Add(QLatin1String(text), FieldType::WideString, 200);
    for (const char* amount : {"DocTotalFC", "DocTotal"}) {
        // Four decimals out of 19 digits leave 15 digits before the decimal point.
        defs.Add(QLatin1String(amount), FieldType::BCD, 4).Precision = 19;
    }
    for (const char* id : {"DocAcctID", "PayTerm", "LinkManID"})
        defs.Add(QLatin1String(id), FieldType::Integer);
    for (const char* id : side.idFields)
        defs.Add(QLatin1String(id), FieldType::Integer);
    cdsData->CreateDataSet();
    // CheckRow throws on a bad row, and an exception in BeforePost stops the post, so a row edited
    // in the grid cannot be stored until it passes. The flag is off during loading, when
    // incomplete rows must still get in.
    cdsData->BeforePost = [this](ClientDataSet&) {
        if (m_checkOnPost)
            CheckRow();
    };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    DialogParts::TitleLabel(this, top, QString::fromUtf16(side.title));
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("导入文件"), this));
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setMinimumWidth(320);
    top->addWidget(edFileName);
    auto* browse = DialogParts::BottomButton(this, top, QStringLiteral("..."), QStringLiteral("btnFile"), false);
    connect(browse, &QAbstractButton::clicked, this, [this] { ChooseFile(); });
    layout->addLayout(top);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    // The captions have two uses: they head the grid's columns here, and LoadWorkbook recognises
    // the worksheet's columns by them. Changing a caption therefore also changes which workbooks
    // can be read. A field without a caption gets no column.
    for (const InitBalanceImportSide::Caption& c : side.captions) {
        platform::ui::GridColumn* column = tvData->CreateColumn(QLatin1String(c.field));
        column->SetCaption(QString::fromUtf16(c.caption));
        // The names are compared by content, since equal literals need not share an address. The
        // partner's name gets the wider column.
        column->SetWidth(qstrcmp(c.field, side.partnerName) == 0 ? 160 : 90);
    }
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsData);

    auto* buttons = new QHBoxLayout;
    lbCount = new QLabel(this);
    lbCount->setObjectName(QStringLiteral("lbCount"));
    buttons->addWidget(lbCount);
    buttons->addStretch(1);
    btnCheck = DialogParts::BottomButton(this, buttons, QStringLiteral("数据检查"), QStringLiteral("btnCheck"), false);
    btnOk = DialogParts::BottomButton(this, buttons, QStringLiteral("导入期初"), QStringLiteral("btnOk"), false);
    btnCancel = DialogParts::BottomButton(this, buttons, QStringLiteral("取消"), QStringLiteral("btnCancel"), false);
    layout->addLayout(buttons);
    connect(btnCheck, &QAbstractButton::clicked, this, [this] { CheckAllClicked(); });
    connect(btnOk, &QAbstractButton::clicked, this, [this] { OkClicked(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

TInitBalanceImportForm::~TInitBalanceImportForm() = default;

// The number is filled in first and the message second, so a percent sign with a digit inside the
// message is not taken for a placeholder. Row 3 with an unknown currency gives "第3行：输入货币无效！".
QString TInitBalanceImportForm::RowText(int row, const QString& message)
{
    return QStringLiteral("第%1行：%2").arg(row).arg(message);
}

int TInitBalanceImportForm::RowCount() const
{
    return cdsData->Active() ? cdsData->RecordCount() : 0;
}

// Fetches a list afresh and indexes its rows by record number, so that checking many rows needs no
// server call for each. The dataset is made once and reused; without a `name` only the key index
// is filled, and a key field the list lacks leaves that index empty, so that every search by key
// fails.
void TInitBalanceImportForm::OpenList(List& list, const char* provider, const char* key, const char* name,
                                         const QString& condition)
{
    if (!list.data) {
        list.data = CreateClientDataSet(QLatin1String(provider));
        list.data->SetRemoteServer(QXDllExport::AppServer);
        list.data->SetProviderName(QLatin1String(provider));
    }
    // The dataset is closed before its condition changes, and both indexes are emptied below
    // because their record numbers belong to the previous rows.
    list.data->Close();
    list.data->SetCommandText(condition);
    list.data->Open();
    list.byKey.clear();
    list.byName.clear();
    ClientDataSet& ds = *list.data;
    const Field* k = ds.FindField(QLatin1String(key));
    const Field* n = name ? ds.FindField(QLatin1String(name)) : nullptr;
    // Record numbers count from 1, as SetRecNo in Find expects. The counter must advance together
    // with Next, or Find would land on a neighbouring row.
    int at = 1;
    for (ds.First(); !ds.Eof(); ds.Next(), ++at) {
        // The first row of a key wins.
        if (k)
            list.byKey.insert(Key(k->AsString()), at);
        if (n && !list.byName.contains(Key(n->AsString())))
            list.byName.insert(Key(n->AsString()), at);
    }
}

void TInitBalanceImportForm::OpenLists()
{
    // Currencies are indexed by name as well, since a worksheet may hold either the code or the
    // name. Partners, accounts and terms are searched by key alone.
    OpenList(m_currencies, "QX_BMListCurrency", "CurrCode", "CurrName");
    OpenList(m_partners, m_side.partnerProvider, m_side.partnerCode, nullptr);
    // The entry form's accounts: leaves with the side's check item.
    OpenList(m_accounts, "QX_BMListAccounting", "AcctCode", nullptr,
             QStringLiteral("WHERE IsNode = 1 AND ") + TInitBalanceDM::AccountCondition(m_side.checkItem));
    for (size_t i = 0; i < m_side.lookups.size(); ++i) {
        const InitBalanceImportSide::Lookup& l = m_side.lookups[i];
        OpenList(m_lookups[i], l.provider, l.key, l.name);
    }
    OpenList(m_terms, "QX_BMListPayTerm", "PayTerm", nullptr);
    // Set last: if one of the lists fails to open, the flag is not raised by this call, and a
    // CheckRow that finds it still false opens them again.
    m_listsOpen = true;
}

bool TInitBalanceImportForm::Find(List& list, const QString& text, bool byName)
{
    const QHash<QString, int>& index = byName ? list.byName : list.byKey;
    const auto it = index.find(Key(text));
    if (it == index.end())
        return false;
    list.data->SetRecNo(it.value());
    return true;
}

// Replaces the table's rows with those of the sheet and answers how many were loaded; an empty
// path keeps the present rows and answers their count. Reading the file and opening the lists both
// come before the table is emptied, so a failure in either keeps the earlier rows.
int TInitBalanceImportForm::LoadWorkbook(const QString& path)
{
    if (path.isEmpty())
        return RowCount();
    const platform::WorkbookSheet sheet = platform::Workbook::ReadFirstSheet(path);
    const QXDllExport::WaitScope wait;
    // Posting must not check during the load, otherwise the first incomplete row would end it. The
    // earlier setting returns on leaving, also after an exception.
    const QScopedValueRollback<bool> noCheck(m_checkOnPost, false);
    // Each worksheet column's field: the first caption that matches it.
    QList<const char*> fieldOf;
    for (const QString& header : sheet.headers) {
        const char* field = nullptr;
        for (const InitBalanceImportSide::Caption& c : m_side.captions) {
            if (Key(QString::fromUtf16(c.caption)) == Key(header)) {
                field = c.field;
                break;
            }
        }
        // A header that matches no caption is added as null, which keeps fieldOf in step with the
        // sheet's columns; its cells are skipped later.
        fieldOf.append(field);
    }
    OpenLists();
    cdsData->EmptyDataSet();
    cdsData->DisableControls();
    // The destructor switches the grid's updates on again on every way out, including an exception
    // in the middle of the rows.
    struct Enable {
        ClientDataSet* ds;
        ~Enable() { ds->EnableControls(); }
    } enable{cdsData};
    int count = 0;
    for (const platform::VariantArray& cells : sheet.rows) {
        cdsData->Append();
        // Rows get -1, -2, -3 in sheet order, which gives each a distinct provisional number.
        cdsData->FieldByName(QStringLiteral("DocEntry")).SetAsInteger(-(++count));
        // Both limits are needed, because a row may hold more cells than there are headers, or
        // fewer.
        for (qsizetype i = 0; i < cells.size() && i < fieldOf.size(); ++i) {
            const char* field = fieldOf[i];
            const Variant& cell = cells[i];
            if (!field || cell.IsEmpty())
                continue;
            Field& f = cdsData->FieldByName(QLatin1String(field));
            try {
                if (QLatin1String(field) == QLatin1String("DocCur")) {
                    // The code is tried before the name, and in both cases the code is stored, as
                    // CheckRow accepts codes only. A text that matches neither leaves the field
                    // empty, and CheckRow then refuses the currency.
                    const QString text = platform::Workbook::CellText(cell);
                    if (Find(m_currencies, text, false) || Find(m_currencies, text, true))
                        f.SetAsString(m_currencies.data->FieldByName(QStringLiteral("CurrCode")).AsString());
                } else if (f.DataType() == FieldType::DateTime || f.DataType() == FieldType::BCD) {
                    // Dates and amounts take the cell's own value and avoid a detour through text.
                    // Other fields take the cell's text, since a code may have been typed into the
                    // sheet as a number.
                    f.SetValue(cell);
                } else {
                    f.SetAsString(platform::Workbook::CellText(cell));
                }
            } catch (const std::exception&) {
                // A value the field refuses leaves it empty; the check names it.
                f.Clear();
            }
        }
        // Here the check serves to complete the row with ids, terms and names. A refusal is
        // dropped so that the remaining rows still load; CheckAll meets the same fault again and
        // reports it.
        try {
            CheckRow();
        } catch (const std::exception&) {
            // The row stays as far as it was completed.
        }
        cdsData->Post();
    }
    cdsData->First();
    lbCount->setText(QString());
    return count;
}

// Validates the current row and fills in what the lists know about it, throwing at the first
// fault. Values copied before the fault stay in the row's open edit, and the row is not posted
// here: the caller posts or cancels.
void TInitBalanceImportForm::CheckRow()
{
    // Covers a call before any workbook was loaded; LoadWorkbook opens the lists itself and so
    // refreshes them with each file.
    if (!m_listsOpen)
        OpenLists();
    ClientDataSet& r = *cdsData;
    EntryData::EnsureEdit(r);
    const auto refuse = [](const QString& text) { throw platform::Error(text); };
    if (r.FieldByName(QStringLiteral("DocDate")).IsNull())
        refuse(QString::fromUtf16(m_side.dateInvalid));
    // Zero is refused, while a negative total passes, as an advance needs.
    if (PartLineRules::Value(r, "DocTotalFC").IsZero())
        refuse(QString::fromUtf16(m_side.amountMissing));
    if (!Find(m_currencies, Text(r, "DocCur"), false))
        refuse(QStringLiteral("输入货币无效！"));
    const QString partnerCode = Text(r, m_side.partnerCode);
    if (partnerCode.isEmpty())
        refuse(QString::fromUtf16(m_side.partnerMissing));
    // Find must run first, because it moves the partner list to the row whose name is then
    // compared. Requiring code and name to agree catches a mistyped code that happens to belong to
    // another partner.
    if (!Find(m_partners, partnerCode, false) ||
        Text(r, m_side.partnerName) != m_partners.data->FieldByName(QLatin1String(m_side.listName)).AsString().trimmed())
        refuse(QString::fromUtf16(m_side.partnerInvalid));
    const ClientDataSet& c = *m_partners.data;
    EntryData::CopyIf(r, c, m_side.partnerID);
    EntryData::CopyIf(r, c, m_side.partnerCode);
    EntryData::CopyIf(r, m_side.partnerName, c, m_side.listName);
    for (const char* name : {"PayTerm", "PayMethod", "TrnspCode", "Project", "CouTaxNo", "LinkManID", "LinkMan"})
        EntryData::CopyIf(r, c, name);
    // The partner's payment term is an id, and its wording comes from the terms list. A partner
    // without a known term is not refused; the row's term text is simply left alone.
    if (const Field* term = c.FindField(QStringLiteral("PayTerm")); term && Find(m_terms, term->AsString(), false))
        EntryData::CopyIf(r, "PayTermText", *m_terms.data, "TermDesc");
    const QString acctName = Text(r, "AcctName");
    // Either the account's short name or its full name is accepted, the latter only when the list
    // has such a field. A right code beside a different name is refused, as with the partner.
    if (!Find(m_accounts, Text(r, "AcctCode"), false) ||
        (acctName != Text(*m_accounts.data, "AcctName") &&
         !(m_accounts.data->FindField(QStringLiteral("FullName")) && acctName == Text(*m_accounts.data, "FullName"))))
        refuse(QString::fromUtf16(m_side.accountInvalid));
    EntryData::CopyIf(r, "DocAcctID", *m_accounts.data, "AcctID");
    EntryData::CopyIf(r, *m_accounts.data, "AcctCode");
    EntryData::CopyIf(r, *m_accounts.data, "AcctName");
    // The side's look-ups by name, then the project, each only when given.
    for (size_t i = 0; i < m_side.lookups.size(); ++i) {
        const InitBalanceImportSide::Lookup& l = m_side.lookups[i];
        // These look-ups are optional: an empty cell passes and copies nothing, but a given name
        // must exist in the list. The match is by name, and the copies then bring over the fields
        // the side lists for it.
        const QString given = Text(r, l.field);
        if (given.isEmpty())
            continue;
        if (!Find(m_lookups[i], given, true))
            refuse(QString::fromUtf16(l.invalid));
        for (const auto& [to, from] : l.copies)
            EntryData::CopyIf(r, to, *m_lookups[i].data, from);
    }
}

// Checks and posts the rows from the first on and throws at the first that fails, with its row
// number in the message. An empty table passes without a word, so OkClicked tests for that itself.
void TInitBalanceImportForm::CheckAll()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const QXDllExport::WaitScope wait;
    // CheckRow is called directly below, so the check on posting would only run it a second time
    // for each row.
    const QScopedValueRollback<bool> noCheck(m_checkOnPost, false);
    cdsData->DisableControls();
    struct Enable {
        ClientDataSet* ds;
        ~Enable() { ds->EnableControls(); }
    } enable{cdsData};
    int row = 0;
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        ++row;
        try {
            CheckRow();
            cdsData->Post();
        } catch (const std::exception& failure) {
            // Cancelling drops what the failed check had copied into the row and ends the edit
            // before the cursor is placed. The cursor then stays on the faulty row, so the user
            // sees it in the grid when the message appears.
            if (cdsData->State() != platform::dsBrowse)
                cdsData->Cancel();
            cdsData->SetRecNo(row);
            throw platform::Error(RowText(row, EntryData::MessageOf(failure)));
        }
    }
    cdsData->First();
}

void TInitBalanceImportForm::ChooseFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("导入文件"), edFileName->text(),
                                                      QStringLiteral("Microsoft Excel文件(*.xls *.xlsx)"));
    if (path.isEmpty())
        return;
    edFileName->setText(path);
    try {
        LoadWorkbook(path);
        // Set after the load, because LoadWorkbook restores the earlier setting when it returns.
        // From here on a row edited by hand is checked when it is posted. A failed load skips this
        // line and leaves the setting as it was.
        m_checkOnPost = true;
        QXUtils::ShowInformation(QString::fromUtf16(m_side.loaded));
    } catch (const std::exception& failure) {
        QXUtils::ShowErrorInfo(QString::fromUtf16(m_side.openFailed) + u'\n' +
                               EntryData::MessageOf(failure));
    }
}

// Shows a message only for a failure; when all rows pass, the cursor returns to the first row and
// no box appears.
void TInitBalanceImportForm::CheckAllClicked()
{
    try {
        CheckAll();
    } catch (const std::exception& failure) {
        QXUtils::ShowErrorInfo(EntryData::MessageOf(failure));
    }
}

// The whole table is checked again even if the user has just run the check, since rows may have
// been edited in between. A failure keeps the dialog open for correction, and so does an empty
// table. Accepting stores no document itself; the checked rows remain in cdsData for the caller.
void TInitBalanceImportForm::OkClicked()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    try {
        CheckAll();
    } catch (const std::exception& failure) {
        QXUtils::ShowErrorInfo(EntryData::MessageOf(failure));
        return;
    }
    accept();
}
