/*
 * Holds the data and editors for accounting settings: a settings row, the voucher words of object
 * types, and two lists of document types, one for receipts and one for issues. The page builders
 * tie widgets to client datasets that Open fills; typed codes are resolved by FindAccount and
 * picked ones by PickAccount, and both end in the same setters. Edits stay in the datasets until
 * Apply sends four of them in one transaction. Before that, PostAll has to finish pending edits
 * and NumberNewDocTypes has to give added rows their type and code.
 */
#include "framework/common/masterdata/GLAccountingSettings.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::ClientDataSet;
using platform::Variant;

namespace {

const QString InvalidCode = QStringLiteral("输入科目代码无效。");

// A missing field and a null one both read as an empty string, so callers can use it on a dataset
// that lacks the column.
QString Text(const ClientDataSet& rows, const QString& name)
{
    const platform::Field* f = rows.FindField(name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Missing and null read as 0. For ObjType this means that a row without a value falls on the side
// of the new rows in the tests below 1.
int Int(const ClientDataSet& rows, const QString& name)
{
    const platform::Field* f = rows.FindField(name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

void SetOrClear(ClientDataSet& rows, const QString& name, const Variant& value)
{
    platform::Field& f = rows.FieldByName(name);
    if (value.IsEmpty())
        f.Clear();
    else
        f.SetValue(value);
}

// No account gives null values, which is how the setters empty the account fields when a code is
// cleared.
Variant ValueOf(const ClientDataSet* account, const char* name)
{
    return account ? account->FieldByName(QLatin1String(name)).Value() : Variant::Null();
}

// Pads to at least two digits and never cuts: 7 gives "07", 123 gives "123". The padding keeps
// codes up to 99 in numeric order when they are sorted as text.
QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool Editing(const ClientDataSet& rows)
{
    return rows.State() == platform::dsEdit || rows.State() == platform::dsInsert;
}

void PostIfEditing(ClientDataSet& rows)
{
    if (rows.Active() && Editing(rows))
        rows.Post();
}

// The highest numeric code among the rows; storedOnly: among the stored
// rows (ObjType above 0) alone.
int HighestCode(ClientDataSet& rows, bool storedOnly)
{
    // The scan moves the cursor and leaves it past the last row, so callers go back to First
    // themselves. Codes that are not plain numbers are passed over: "01", "07" and "A1" give 7,
    // and no usable code gives 0.
    int highest = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (storedOnly && Int(rows, QStringLiteral("ObjType")) < 1)
            continue;
        bool ok = false;
        const int n = Text(rows, QStringLiteral("DocType")).trimmed().toInt(&ok);
        if (ok)
            highest = std::max(highest, n);
    }
    return highest;
}

} // namespace

TGLAccountingSettings::TGLAccountingSettings(TQXCustomForm& form, platform::AppServer* connection) : m_form(form)
{
    config = form.CreateClientDataSet(QStringLiteral("cdsConfig"));
    config->SetProviderName(QStringLiteral("QX_DMGLAccountingConfigure"));
    objTypes = form.CreateClientDataSet(QStringLiteral("cdsObjType"));
    objTypes->SetProviderName(QStringLiteral("QX_DMObjType"));
    numCa = form.CreateClientDataSet(QStringLiteral("cdsNumCa"));
    numCa->SetProviderName(QStringLiteral("QX_BMListNumCa"));
    // This list does not depend on the caller, so its condition is fixed here; those of the object
    // types, document types and account lookup are set just before they are opened.
    numCa->SetCommandText(QStringLiteral("WHERE ObjType=2101 ORDER BY ObjType,SortNo,NumCa"));
    in = form.CreateClientDataSet(QStringLiteral("cdsIn"));
    in->SetProviderName(QStringLiteral("QX_DMDocType"));
    out = form.CreateClientDataSet(QStringLiteral("cdsOut"));
    out->SetProviderName(QStringLiteral("QX_DMDocType"));
    m_account = form.CreateClientDataSet(QStringLiteral("cdsAccount"));
    m_account->SetProviderName(QStringLiteral("QX_BMListAccounting"));
    for (ClientDataSet* rows : {config, objTypes, numCa, in, out, m_account})
        rows->SetRemoteServer(connection);
}

TGLAccountingSettings::~TGLAccountingSettings()
{
    // The picker is created without an owner in PickAccount, so it is deleted here. If it was
    // never needed the pointer is null, and deleting null does nothing.
    delete m_picker;
}

void TGLAccountingSettings::Open(const QString& objTypeWhere)
{
    // The voucher words are loaded once and kept through later calls, whereas the other datasets
    // are read again each time.
    if (!numCa->Active())
        numCa->Open();
    if (config->Active())
        config->Refresh();
    else
        config->Open();
    objTypes->Close();
    objTypes->SetCommandText(objTypeWhere);
    objTypes->Open();
    for (auto [rows, type] : {std::pair{in, ReceiptType}, std::pair{out, IssueType}}) {
        // HighestCode walks through the rows, and each step would otherwise refresh the buttons.
        // The handler goes back on after First, and one refresh at the end covers both lists.
        rows->AfterScroll = nullptr;
        rows->Close();
        rows->SetCommandText(QStringLiteral("WHERE ObjType = %1 ORDER BY DocType").arg(type));
        rows->Open();
        // The counter holds the last code number given out. Codes 01, 02 and 05 make it 5, so the
        // next added row gets 06. With CountRows it is at least the number of rows, which matters
        // when some codes are not numeric.
        const int highest = HighestCode(*rows, false);
        (type == ReceiptType ? m_inCounter : m_outCounter) =
            CountRows ? std::max(rows->RecordCount(), highest) : highest;
        rows->First();
        rows->AfterScroll = [this](ClientDataSet&) { UpdateDocTypeButtons(); };
        // A row whose account comes from a source keeps none of its own.
        platform::Field& source = rows->FieldByName(QStringLiteral("DocTypeFor"));
        // m_sourced is set by AddDocTypePage, so the handler is attached only if that page was
        // built before this call. The null test keeps a handler already on the field when Open
        // runs again.
        if (m_sourced && source.OnChange == nullptr)
            source.OnChange = [rows](platform::Field& f) {
                if (!f.IsNull() && f.AsInteger() != 0)
                    for (const char* name : {"DocTypeAcctID", "AcctCode", "AcctName"})
                        rows->FieldByName(QLatin1String(name)).Clear();
            };
    }
    UpdateDocTypeButtons();
}

// ------------------------------------------------------------------ the settings row

void TGLAccountingSettings::AddSettingEditor(QFormLayout* form, QWidget* box, const QString& setting,
                                             const QString& label)
{
    auto* row = new QHBoxLayout;
    auto* code = new platform::ui::ButtonEdit(box);
    code->setObjectName(QStringLiteral("ed") + setting);
    code->setFixedWidth(160);
    auto* name = new QLineEdit(box);
    name->setObjectName(QStringLiteral("ed") + setting + QStringLiteral("Name"));
    name->setReadOnly(true);
    row->addWidget(code);
    row->addWidget(name, 1);
    auto* caption = new QLabel(label, box);
    caption->setFixedWidth(150);
    form->addRow(caption, row);
    m_codeEdits.insert(setting, code);
    m_nameEdits.insert(setting, name);
    // The form is the context object of both connections, so Qt drops them when the form is
    // destroyed.
    QWidget* owner = &m_form;
    QObject::connect(code, &platform::ui::CustomEdit::ButtonClick, owner,
                     [this, owner, setting] { ListFormBars::Run(owner, [this, setting] { PickSetting(setting); }); });
    // An unknown code throws in FindAccount before the settings row is touched. ShowSettings can
    // therefore put the stored code back over the text the user typed.
    QObject::connect(code, &platform::ui::CustomEdit::EditValueChanged, owner, [this, setting, code] {
        try {
            SetSettingCode(setting, code->EditText().trimmed());
        } catch (const platform::Error& e) {
            ShowSettings();
            code->setFocus();
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
}

void TGLAccountingSettings::ShowSettings()
{
    const bool has = config->Active() && !config->IsEmpty();
    for (auto it = m_codeEdits.cbegin(); it != m_codeEdits.cend(); ++it) {
        const QString& s = it.key();
        // Setting the value would otherwise raise EditValueChanged, and with it another account
        // lookup and another write to the settings row.
        const QSignalBlocker block(it.value());
        it.value()->SetEditValue(has ? Variant(Text(*config, s + QStringLiteral("Code"))) : Variant::Null());
        m_nameEdits.value(s)->setText(has ? Text(*config, s + QStringLiteral("Name")) : QString());
    }
}

// Makes sure the settings row can be written. If it is already in edit the call changes nothing,
// so several settings can be altered in one edit, which stays open until PostAll.
void TGLAccountingSettings::EditRow()
{
    if (Editing(*config))
        return;
    if (config->IsEmpty()) {
        // An edit of the empty table makes the one row.
        const int rows = config->RecordCount();
        // The count is taken before Append, so the first row gets RowID 1. The three flags start
        // as true in a new row.
        config->Append();
        config->FieldByName(QStringLiteral("RowID")).SetAsInteger(rows + 1);
        for (const char* flag : {"AutoPost", "PurAllowChangingCA", "SalAllowChangingCA"})
            config->FieldByName(QLatin1String(flag)).SetAsBoolean(true);
    } else {
        config->Edit();
    }
}

// A setting is stored as three fields: the bare name for the account's id, and the same name with
// Code and Name added. The name shown comes from FullName here, while document types take
// AcctName. Passing null empties the three.
void TGLAccountingSettings::SetSetting(const QString& setting, const ClientDataSet* account)
{
    EditRow();
    SetOrClear(*config, setting, ValueOf(account, "AcctID"));
    SetOrClear(*config, setting + QStringLiteral("Code"), ValueOf(account, "AcctCode"));
    SetOrClear(*config, setting + QStringLiteral("Name"), ValueOf(account, "FullName"));
    ShowSettings();
}

void TGLAccountingSettings::SetSettingCode(const QString& setting, const QString& code)
{
    // Only settings that have an editor are accepted; other names are ignored without an error.
    if (!m_codeEdits.contains(setting))
        return;
    if (code.isEmpty()) {
        SetSetting(setting, nullptr);
        return;
    }
    SetSetting(setting, &FindAccount(code));
}

void TGLAccountingSettings::PickSetting(const QString& setting)
{
    if (const ClientDataSet* account = PickAccount())
        SetSetting(setting, account);
}

// ------------------------------------------------------------------ accounts

ClientDataSet& TGLAccountingSettings::FindAccount(const QString& code)
{
    // The dataset is shared between lookups: the returned reference shows the account found only
    // until the next call closes it, so callers copy the values out at once. A frozen account is
    // refused in the same way as an unknown code.
    m_account->Close();
    m_account->SetCommandText(QStringLiteral("TOP 1 WHERE IsNode = 1 AND Frozen = 0 AND AcctCode = ") +
                              platform::sql::QuotedLiteral(code));
    // The code is typed by the user, which is why it goes into the condition through
    // QuotedLiteral.
    m_account->Open();
    if (m_account->IsEmpty())
        throw platform::Error(InvalidCode);
    return *m_account;
}

const ClientDataSet* TGLAccountingSettings::PickAccount()
{
    // The picker is created on first use and kept for later ones. The dataset returned belongs to
    // it, so the caller must read the row before the picker is used again.
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>();
    m_picker->LeafOnly = true;
    // RunPicker, when set, takes the place of the modal exec and must return a dialog result in
    // the same sense.
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    if (result == QDialog::Accepted && m_picker->cdsData->Active() && !m_picker->cdsData->IsEmpty())
        return m_picker->cdsData;
    return nullptr;
}

// ------------------------------------------------------------------ document types

void TGLAccountingSettings::SetDocTypeAccount(ClientDataSet& rows, const ClientDataSet* account)
{
    // Unlike the settings, an empty list gets no row made for it; rows come from AddDocType alone.
    // The row is left in edit, so CheckDocType judges it when it is posted.
    if (rows.IsEmpty())
        return;
    if (!Editing(rows))
        rows.Edit();
    SetOrClear(rows, QStringLiteral("DocTypeAcctID"), ValueOf(account, "AcctID"));
    SetOrClear(rows, QStringLiteral("AcctCode"), ValueOf(account, "AcctCode"));
    SetOrClear(rows, QStringLiteral("AcctName"), ValueOf(account, "AcctName"));
}

void TGLAccountingSettings::SetDocTypeCode(bool receipts, const QString& code)
{
    ClientDataSet& rows = *DocTypes(receipts);
    if (code.trimmed().isEmpty()) {
        SetDocTypeAccount(rows, nullptr);
        return;
    }
    // The lookup runs before the row is put into edit, so a wrong code throws and leaves the row
    // as it was.
    SetDocTypeAccount(rows, &FindAccount(code.trimmed()));
}

void TGLAccountingSettings::PickDocType(bool receipts)
{
    if (const ClientDataSet* account = PickAccount())
        SetDocTypeAccount(*DocTypes(receipts), account);
}

bool TGLAccountingSettings::CanAdd(bool receipts) const
{
    // The limit is on the code numbers given out, not on the rows present. Deleting a row does not
    // lower the counter: after adding 06 and deleting it, the next row is 07 until Open counts
    // again.
    return (receipts ? m_inCounter : m_outCounter) < MaxDocTypes;
}

bool TGLAccountingSettings::CanDelete(bool receipts) const
{
    const ClientDataSet& rows = *DocTypes(receipts);
    // Rows read from the server have an ObjType of 1 or more and cannot be deleted; an added row
    // carries -1 until it is numbered.
    return rows.Active() && !rows.IsEmpty() && Int(rows, QStringLiteral("ObjType")) <= 0;
}

void TGLAccountingSettings::AddDocType(bool receipts)
{
    if (!CanAdd(receipts))
        return;
    ClientDataSet& rows = *DocTypes(receipts);
    int& counter = receipts ? m_inCounter : m_outCounter;
    // Posting the previous row first lets CheckDocType reject it if it is incomplete. The
    // exception then leaves before a row is appended or the counter moves.
    PostIfEditing(rows);
    rows.Append();
    // The -1 marks the row as new for CanDelete and NumberNewDocTypes. A DocTypeFor of 0 means the
    // row needs an account of its own, and the code is provisional.
    rows.FieldByName(QStringLiteral("ObjType")).SetAsInteger(-1);
    rows.FieldByName(QStringLiteral("DocTypeFor")).SetAsInteger(0);
    rows.FieldByName(QStringLiteral("DocType")).SetAsString(TwoDigits(++counter));
    UpdateDocTypeButtons();
}

void TGLAccountingSettings::DeleteDocType(bool receipts)
{
    if (!CanDelete(receipts))
        return;
    ClientDataSet& rows = *DocTypes(receipts);
    // A row being inserted is dropped alone: the row the cursor then lands
    // on is not deleted with it.
    if (rows.State() == platform::dsInsert) {
        rows.Cancel();
    } else {
        if (rows.State() == platform::dsEdit)
            rows.Cancel();
        // Asked again because the cancelled edit may have changed what the current row holds.
        if (CanDelete(receipts))
            rows.Delete();
    }
    UpdateDocTypeButtons();
}

// Runs before each post of a receipt or issue row and stops it by throwing. The description is
// tested first, then the account, so one missing field is reported at a time. In a sourced list, a
// row with a DocTypeFor other than 0 passes without an account code.
void TGLAccountingSettings::CheckDocType(ClientDataSet& rows)
{
    QString field;
    if (Text(rows, QStringLiteral("DocDesc")).trimmed().isEmpty())
        field = QStringLiteral("DocDesc");
    else if ((!m_sourced || Int(rows, QStringLiteral("DocTypeFor")) == 0) &&
             Text(rows, QStringLiteral("AcctCode")).trimmed().isEmpty())
        field = QStringLiteral("AcctCode");
    if (field.isEmpty())
        return;
    platform::ui::GridView* view = DocTypeView(&rows == in);
    // The user may be on another tab when a save posts the row, so the page is brought forward and
    // the column focused before the message appears.
    if (m_pages && m_docTypePage)
        m_pages->setCurrentWidget(m_docTypePage);
    if (view)
        view->SetFocusedColumn(view->ColumnByFieldName(field));
    const QString caption = field == QLatin1String("DocDesc") ? QStringLiteral("凭证类型") : m_accountCaption;
    throw platform::Error(QStringLiteral("必须输入 '") + caption + QStringLiteral(" '"));
}

void TGLAccountingSettings::UpdateDocTypeButtons()
{
    // Open calls this even if the document type page was not built. The four buttons are created
    // together, so testing one is enough.
    if (!m_addIn)
        return;
    m_addIn->setEnabled(CanAdd(true));
    m_addOut->setEnabled(CanAdd(false));
    m_delIn->setEnabled(CanDelete(true));
    m_delOut->setEnabled(CanDelete(false));
}

void TGLAccountingSettings::AddDocTypePage(QTabWidget* pages, const DocTypePage& spec)
{
    m_pages = pages;
    m_accountCaption = QString::fromUtf8(spec.accountCaption);
    // Having sources switches on the extra column, the relaxed account check in CheckDocType and
    // the clearing handler in Open.
    m_sourced = !spec.sources.isEmpty();
    if (m_sourced) {
        // A lookup table that lives only in memory: it has no provider, and its fields are defined
        // here before CreateDataSet.
        m_sources = m_form.CreateClientDataSet(QStringLiteral("cdsDocTypeFor"));
        m_sources->GetFieldDefs().Add(QStringLiteral("Value"), platform::FieldType::Integer);
        m_sources->GetFieldDefs().Add(QStringLiteral("Text"), platform::FieldType::WideString, 40);
        m_sources->CreateDataSet();
        for (const auto& [value, text] : spec.sources) {
            m_sources->Append();
            m_sources->FieldByName(QStringLiteral("Value")).SetAsInteger(value);
            m_sources->FieldByName(QStringLiteral("Text")).SetAsString(text);
            m_sources->Post();
        }
    }
    for (ClientDataSet* rows : {in, out})
        rows->BeforePost = [this](ClientDataSet& r) { CheckDocType(r); };

    QWidget* owner = &m_form;
    auto* stock = new QWidget(pages);
    m_docTypePage = stock;
    auto* sv = new QVBoxLayout(stock);
    // Both lists are built by the same pass, receipts above issues. Names are formed from In or
    // Out, giving grdIn, tvIn, btnAddIn and btnDelIn for the first.
    for (bool receipts : {true, false}) {
        const QString name = receipts ? QStringLiteral("In") : QStringLiteral("Out");
        sv->addWidget(new QLabel(QString::fromUtf8(receipts ? spec.receiptsLabel : spec.issuesLabel), stock));
        auto* grid = new platform::ui::Grid(stock);
        grid->setObjectName(QStringLiteral("grd") + name);
        if (spec.minHeight > 0)
            grid->setMinimumHeight(spec.minHeight);
        platform::ui::GridView* view = grid->CreateView();
        view->setObjectName(QStringLiteral("tv") + name);
        view->SetDataSet(DocTypes(receipts));
        view->SetKeyFieldNames(QStringLiteral("DocType"));
        view->SetEditing(true);
        platform::ui::GridColumn* c = view->CreateColumn(QStringLiteral("DocType"));
        c->SetCaption(QStringLiteral("类型代码"));
        // The code is the key of the view, so the column is needed, but it stays hidden because
        // NumberNewDocTypes may still change it.
        c->SetVisible(false);
        c = view->CreateColumn(QStringLiteral("DocDesc"));
        c->SetCaption(QStringLiteral("凭证类型"));
        c->SetWidth(spec.textWidth);
        if (m_sourced) {
            c = view->CreateColumn(QStringLiteral("DocTypeFor"));
            c->SetCaption(QStringLiteral("对方科目来源"));
            c->SetWidth(150);
            c->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            platform::ui::EditorProperties sources;
            sources.listDataSet = m_sources;
            sources.keyFieldNames = QStringLiteral("Value");
            sources.listFieldNames = QStringLiteral("Text");
            sources.immediatePost = false;
            c->SetProperties(sources);
        }
        c = view->CreateColumn(QStringLiteral("AcctCode"));
        c->SetCaption(m_accountCaption);
        c->SetWidth(spec.accountWidth);
        c->SetEditorKind(platform::ui::EditorKind::Button);
        QObject::connect(c, &platform::ui::GridColumn::ButtonClick, owner, [this, owner, receipts] {
            ListFormBars::Run(owner, [this, receipts] { PickDocType(receipts); });
        });
        c = view->CreateColumn(QStringLiteral("AcctName"));
        c->SetCaption(QStringLiteral("科目描述"));
        c->SetWidth(spec.textWidth);
        // The name is filled in together with the code by SetDocTypeAccount; typing over it would
        // let the two disagree.
        c->SetReadOnly(true);
        c = view->CreateColumn(QStringLiteral("Remark"));
        c->SetCaption(QStringLiteral("备注"));
        c->SetWidth(spec.textWidth);
        sv->addWidget(grid);
        (receipts ? m_inView : m_outView) = view;

        const QString addText = receipts ? QStringLiteral("添加入库凭证类型") : QStringLiteral("添加出库凭证类型");
        const QString delText = receipts ? QStringLiteral("删除入库凭证类型") : QStringLiteral("删除出库凭证类型");
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* add = new QPushButton(spec.shortButtons ? QStringLiteral("添加") : addText, stock);
        auto* del = new QPushButton(spec.shortButtons ? QStringLiteral("删除") : delText, stock);
        // With the short captions the two lists have identical buttons, so the tooltip carries the
        // full wording.
        if (spec.shortButtons) {
            add->setToolTip(addText);
            del->setToolTip(delText);
        }
        add->setObjectName(QStringLiteral("btnAdd") + name);
        del->setObjectName(QStringLiteral("btnDel") + name);
        buttons->addWidget(add);
        buttons->addWidget(del);
        sv->addLayout(buttons);
        (receipts ? m_addIn : m_addOut) = add;
        (receipts ? m_delIn : m_delOut) = del;
        QObject::connect(add, &QPushButton::clicked, owner, [this, owner, receipts] {
            ListFormBars::Run(owner, [this, receipts] { AddDocType(receipts); });
        });
        QObject::connect(del, &QPushButton::clicked, owner, [this, owner, receipts] {
            ListFormBars::Run(owner, [this, receipts] { DeleteDocType(receipts); });
        });
    }
    pages->addTab(stock, QString::fromUtf8(spec.caption));
}

// ------------------------------------------------------------------ voucher words

platform::ui::GridView* TGLAccountingSettings::AddWordPage(QTabWidget* pages)
{
    auto* words = new QWidget(pages);
    auto* wv = new QVBoxLayout(words);
    wv->addWidget(new QLabel(QStringLiteral("确定下列凭证登帐时产生的记账凭证字:"), words));
    auto* grid = new platform::ui::Grid(words);
    grid->setObjectName(QStringLiteral("grdObjType"));
    platform::ui::GridView* view = grid->CreateView();
    view->SetDataSet(objTypes);
    view->SetKeyFieldNames(QStringLiteral("ObjType"));
    view->SetEditing(true);
    platform::ui::GridColumn* c = view->CreateColumn(QStringLiteral("ObjName"));
    c->SetCaption(QStringLiteral("凭证类型"));
    c->SetWidth(160);
    c->SetReadOnly(true);
    c = view->CreateColumn(QStringLiteral("AcctNumCa"));
    c->SetCaption(QStringLiteral("凭证字"));
    c->SetWidth(100);
    c->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties wordList;
    // The combo box shows NumDesc but stores NumCa in the row. Its list is empty until Open has
    // loaded the voucher words.
    wordList.listDataSet = numCa;
    wordList.keyFieldNames = QStringLiteral("NumCa");
    wordList.listFieldNames = QStringLiteral("NumDesc");
    c->SetProperties(wordList);
    c = view->CreateColumn(QStringLiteral("ObjDesc"));
    c->SetCaption(QStringLiteral("凭证描述"));
    c->SetWidth(240);
    c->SetReadOnly(true);
    wv->addWidget(grid, 1);
    pages->addTab(words, QStringLiteral("记账字"));
    return view;
}

// ------------------------------------------------------------------ saving

void TGLAccountingSettings::PostAll()
{
    // An incomplete document type row makes this throw from CheckDocType, so a save stops here
    // before anything is numbered or sent.
    for (ClientDataSet* rows : {config, objTypes, in, out})
        PostIfEditing(*rows);
}

void TGLAccountingSettings::NumberNewDocTypes()
{
    for (auto [rows, type] : {std::pair{in, ReceiptType}, std::pair{out, IssueType}}) {
        // Counting starts from the stored rows alone, which closes gaps left by deleted additions.
        // With 01 to 03 stored, 04 and 05 added and 04 deleted again, the remaining row goes from
        // 05 to 04.
        int next = HighestCode(*rows, true);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            if (Int(*rows, QStringLiteral("ObjType")) >= 1)
                continue;
            rows->Edit();
            rows->FieldByName(QStringLiteral("ObjType")).SetAsInteger(type);
            rows->FieldByName(QStringLiteral("DocType")).SetAsString(TwoDigits(++next));
            // An account can still be picked after a source was chosen, as SetDocTypeAccount does
            // not look at DocTypeFor. Clearing the fields again keeps the rule that a sourced row
            // has no account of its own.
            if (Int(*rows, QStringLiteral("DocTypeFor")) != 0)
                for (const char* name : {"DocTypeAcctID", "AcctCode", "AcctName"})
                    rows->FieldByName(QLatin1String(name)).Clear();
            rows->Post();
        }
    }
}

bool TGLAccountingSettings::Apply()
{
    QXDllExport::BeginWait();
    try {
        // One transaction spans the four datasets, and Commit is reached only when each of them
        // was applied without an error.
        QXDllExport::ServerTransaction transaction;
        for (ClientDataSet* rows : {config, objTypes, in, out})
            QXDllExport::ApplyUpdatesChecked(*rows, false);
        transaction.Commit();
        // The change logs are merged only after the commit; before it, a failure in a later
        // dataset would leave an earlier one with its changes no longer pending.
        for (ClientDataSet* rows : {config, objTypes, in, out})
            rows->MergeChangeLog();
        // The session keeps its own copy of this list, which is reopened so that other users of
        // ListData see the saved values. Without ListData there is no copy to renew.
        if (QXDllExport::ListData) {
            ClientDataSet& cached = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_GLAcct"));
            cached.Close();
            cached.Open();
        }
    } catch (const platform::Error& e) {
        // The wait state ends before the message is shown, so the dialog does not open under it.
        // The success path has its own call.
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    QXDllExport::EndWait();
    return true;
}
