/*
 * Edits one multi-column ledger layout: a header row and its column rows are loaded at each show,
 * changed only in local datasets, and written back together on OK. Typed or picked accounts pass
 * through a shared look-up dataset into the current header or column row. Each posted or deleted
 * column row fires dataset events that keep the blank last row and the duplicate-check copy up to
 * date. Loops that rebuild or walk the rows switch those events off through m_suspended. Saving
 * derives the SQL conditions from the code lists and replaces the stored rows as a whole inside
 * one transaction.
 */
#include "modules/ledgerbooks/FinDefGLCoteDetailedItemForm.h"

#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

#include <vector>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// The fields a main account brings into the header. Each name has to exist both in cdsCote and in
// the account source, because TakeMainAccount copies them by name and clearing the code sets the
// same list to NULL. AcctType, Levels and LevelCode are what auto-arrange later searches by.
const char* const kAccountFields[] = {"AcctID", "AcctCode", "AcctName", "FullName", "AcctType", "Levels", "LevelCode"};

QString Text(const ClientDataSet& ds, const char* field)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    return f.IsNull() ? QString() : f.AsString();
}

// NULL reads as 0, so the tests "AcctID > 0" in this dialog treat an unset account and a zero one
// alike, as no account.
int Int(const ClientDataSet& ds, const char* field)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    return f.IsNull() ? 0 : f.AsInteger();
}

void Put(ClientDataSet& ds, const char* field, const Variant& value)
{
    ds.FieldByName(QLatin1String(field)).SetValue(value);
}

// A row being inserted stays in insert state; only a browsing dataset is switched to edit, so
// callers may use this before any write without knowing the state.
void EnsureEdit(ClientDataSet& ds)
{
    if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
        ds.Edit();
}

void PostIfEditing(ClientDataSet& ds)
{
    if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Post();
}

// An empty text as NULL.
Variant TextOrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

// Exceptions are reported here because Qt does not support them leaving a slot. Passing owner as
// the context object drops the connection when the dialog is destroyed.
void OnClick(QPushButton* button, QWidget* owner, const std::function<void()>& action)
{
    QObject::connect(button, &QPushButton::clicked, owner, [owner, action] {
        try {
            action();
        } catch (...) {
            platform::ui::ReportCurrentException(owner);
        }
    });
}

} // namespace

TFinDefGLCoteDetailedItemForm::TFinDefGLCoteDetailedItemForm(QWidget* parent) : TDefDialogForm(parent)
{
    setObjectName(QStringLiteral("FinDefGLCoteDetailedItemForm"));
    setWindowTitle(QStringLiteral("编辑"));
    const auto remote = [this](const char* name, const char* provider) {
        ClientDataSet* ds = CreateClientDataSet(QLatin1String(name));
        ds->SetRemoteServer(QXDllExport::AppServer);
        ds->SetProviderName(QLatin1String(provider));
        return ds;
    };
    cdsCote = remote("cdsCote", "QX_FINDefCoteDetailed");
    cdsItem = remote("cdsItem", "QX_FINDefCoteDetailedItem");
    cdsPublic = remote("cdsPublic", "QX_BMListAccounting");
    // No server or provider: this dataset is filled only by RefreshCheck.
    cdsCheck = CreateClientDataSet(QStringLiteral("cdsCheck"));

    // FormCreate: the two choice lists.
    cdsDC = CreateClientDataSet(QStringLiteral("cdsDC"));
    cdsDC->AddField(QStringLiteral("DCCode"), platform::FieldType::WideString, 1);
    cdsDC->AddField(QStringLiteral("DCDesc"), platform::FieldType::WideString, 32);
    cdsDC->CreateDataSet();
    cdsDC->AppendRecord({Variant(QStringLiteral("D")), Variant(QStringLiteral("借"))});
    cdsDC->AppendRecord({Variant(QStringLiteral("C")), Variant(QStringLiteral("贷"))});
    cdsDC->MergeChangeLog();
    cdsType = CreateClientDataSet(QStringLiteral("cdsType"));
    cdsType->AddField(QStringLiteral("TypeValue"), platform::FieldType::WideString, 8);
    cdsType->AddField(QStringLiteral("TypeDesc"), platform::FieldType::WideString, 64);
    cdsType->CreateDataSet();
    for (const auto& [value, desc] : {std::pair{u"1", u"损益结转"}, std::pair{u"2", u"成本结转"},
                                      std::pair{u"3", u"制造费用结转"}, std::pair{u"4", u"其他结转"}})
        cdsType->AppendRecord({Variant(QString::fromUtf16(value)), Variant(QString::fromUtf16(desc))});
    cdsType->MergeChangeLog();

    // A new header carries -1 until Save draws its real id. SumDesc starts at "1", the same
    // default FormShow gives a stored header that has none.
    cdsCote->AfterInsert = [](ClientDataSet& ds) {
        Put(ds, "CoteDetailedID", Variant(-1));
        Put(ds, "SumDesc", Variant(QStringLiteral("1")));
    };
    // For a new layout this is -1 as well; Save writes the final id into the rows it sends, so
    // these local values need no correction afterwards.
    cdsItem->AfterInsert = [this](ClientDataSet& ds) {
        Put(ds, "CoteDetailedID", cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).Value());
    };
    // Filling the last row makes the next blank one. With two rows, posting an account in row 2
    // meets RecNo 2 = RecordCount 2, so row 3 is appended. The post of row 3 comes back here with
    // AcctID 0, goes straight to RefreshCheck and so ends the recursion, and the cursor then
    // returns to row 2.
    cdsItem->AfterPost = [this](ClientDataSet& ds) {
        if (m_suspended)
            return;
        if (ds.RecNo() == ds.RecordCount() && Int(ds, "AcctID") > 0) {
            const platform::Bookmark posted = ds.GetBookmark();
            AppendBlankRow();   // its own post refreshes the copy
            ds.GotoBookmark(posted);
            return;
        }
        RefreshCheck();
    };
    // Covers deletion of the blank row itself: the cursor then stands on a last row with an
    // account, or on nothing, and a new blank row is added in both cases.
    cdsItem->AfterDelete = [this](ClientDataSet& ds) {
        if (m_suspended)
            return;
        if (ds.IsEmpty() || (ds.RecNo() == ds.RecordCount() && Int(ds, "AcctID") > 0))
            AppendBlankRow();
        // The copy follows the rows also when no row was added: a deleted
        // account may be chosen again, and the rows after it moved up.
        RefreshCheck();
    };

    BuildControls();
    resize(560, 420);
}

TFinDefGLCoteDetailedItemForm::~TFinDefGLCoteDetailedItemForm()
{
    // FormDestroy: the pickers go with the dialog (children); the dataset
    // events must not outlive the controls they reach.
    cdsItem->AfterPost = nullptr;
    cdsItem->AfterDelete = nullptr;
    cdsItem->AfterInsert = nullptr;
}

void TFinDefGLCoteDetailedItemForm::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 多栏明细账：新建"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    outer->addWidget(lbTitle);

    auto* head = new QGridLayout;
    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    edCoteDetailed = new platform::ui::TextEdit(this);
    edCoteDetailed->setObjectName(QStringLiteral("edCoteDetailed"));
    edAcctCode = new platform::ui::ButtonEdit(this);
    edAcctCode->setObjectName(QStringLiteral("edAcctCode"));
    edAcctName = new platform::ui::TextEdit(this);
    edAcctName->setObjectName(QStringLiteral("edAcctName"));
    edAcctName->SetReadOnly(true);
    edSumAccountCaption = new platform::ui::ButtonEdit(this);
    edSumAccountCaption->setObjectName(QStringLiteral("edSumAccountCaption"));
    edAccountingCaption = new platform::ui::ButtonEdit(this);
    edAccountingCaption->setObjectName(QStringLiteral("edAccountingCaption"));
    // The two hidden editors are still created and bound like the others, so their fields keep
    // their place in the load and save logic without being shown.
    edAccountingCaption->hide();
    edSumDesc = new platform::ui::LookupComboBox(this);
    edSumDesc->setObjectName(QStringLiteral("edSumDesc"));
    edSumDesc->SetListDataSet(cdsType);
    edSumDesc->SetKeyFieldNames(QStringLiteral("TypeValue"));
    edSumDesc->SetListFieldNames(QStringLiteral("TypeDesc"));
    edSumDesc->SetShowListHeader(false);
    edSumDesc->hide();
    head->addWidget(label(QStringLiteral("多栏账名称")), 0, 0);
    head->addWidget(edCoteDetailed, 0, 1, 1, 3);
    head->addWidget(label(QStringLiteral("主科目")), 1, 0);
    head->addWidget(edAcctCode, 1, 1);
    head->addWidget(edAcctName, 1, 2, 1, 2);
    head->addWidget(label(QStringLiteral("结转到科目")), 2, 0);
    head->addWidget(edSumAccountCaption, 2, 1, 1, 3);
    head->setColumnStretch(2, 1);
    outer->addLayout(head);

    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsItem);
    tvData->SetKeyFieldNames(QStringLiteral("AcctID"));
    tvData->SetEditing(true);
    const auto column = [this](const char* field, const QString& caption, int width) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QLatin1String(field));
        c->setObjectName(QStringLiteral("tvData") + QLatin1String(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        return c;
    };
    platform::ui::GridColumn* code = column("AcctCode", QStringLiteral("科目代码"), 120);
    code->SetEditorKind(platform::ui::EditorKind::Button);
    connect(code, &platform::ui::GridColumn::ButtonClick, this, [this](int) {
        try {
            grdDataAcctCodePropertiesButtonClick();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    column("ColName", QStringLiteral("栏目名称"), 220);
    platform::ui::GridColumn* dc = column("ColDC", QStringLiteral("方向"), 60);
    dc->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    // The properties are changed in a local copy and take effect only through SetProperties. The
    // cell stores the key "D" or "C" and shows the text from cdsDC.
    platform::ui::EditorProperties props = dc->Properties();
    props.listDataSet = cdsDC;
    props.keyFieldNames = QStringLiteral("DCCode");
    props.listFieldNames = QStringLiteral("DCDesc");
    props.resultFieldName = QStringLiteral("DCDesc");
    props.showListHeader = false;
    dc->SetProperties(props);
    // Lets eventFilter see the grid's key presses first, which is how Ctrl+Delete reaches
    // DeleteColumnRow.
    tvData->installEventFilter(this);
    outer->addWidget(grdData, 1);
    AttachGrid(grdData);
    SetGridView(tvData);

    auto* foot = new QHBoxLayout;
    btnAuto = new QPushButton(QStringLiteral("自动编排"), this);
    btnAuto->setObjectName(QStringLiteral("btnAuto"));
    ckAuto = new QCheckBox(QStringLiteral("自动编排明细科目"), this);
    ckAuto->setObjectName(QStringLiteral("ckAuto"));
    btnOk = new QPushButton(QStringLiteral("确认"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // In a QDialog an auto-default button can be pressed by Enter; switching that off keeps Enter
    // in an editor from saving, cancelling or rearranging.
    for (QPushButton* b : {btnAuto, btnOk, btnCancel})
        b->setAutoDefault(false);
    foot->addWidget(btnAuto);
    foot->addWidget(ckAuto);
    foot->addStretch(1);
    foot->addWidget(btnOk);
    foot->addWidget(btnCancel);
    outer->addLayout(foot);

    OnClick(btnAuto, this, [this] { btnAutoClick(); });
    OnClick(btnOk, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        try {
            edOffsettingAcctCodePropertiesButtonClick();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(edSumAccountCaption, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        try {
            edSumAccountCaptionPropertiesButtonClick();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(edAccountingCaption, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        try {
            edAccountingCaptionPropertiesButtonClick();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
}

// Called by FormShow once the header is open. The name box beside the code shows FullName, while
// the suggested layout name is built from AcctName.
void TFinDefGLCoteDetailedItemForm::BindFields()
{
    edCoteDetailed->SetDataBinding(cdsCote, QStringLiteral("CoteDetailed"));
    edAcctCode->SetDataBinding(cdsCote, QStringLiteral("AcctCode"));
    edAcctName->SetDataBinding(cdsCote, QStringLiteral("FullName"));
    edSumAccountCaption->SetDataBinding(cdsCote, QStringLiteral("SumAccountCaption"));
    edAccountingCaption->SetDataBinding(cdsCote, QStringLiteral("AccountingCaption"));
    edSumDesc->SetDataBinding(cdsCote, QStringLiteral("SumDesc"));
}

void TFinDefGLCoteDetailedItemForm::showEvent(QShowEvent* event)
{
    TDefDialogForm::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Loading again then would throw away the edits in progress.
    if (event->spontaneous())
        return;
    try {
        FormShow();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

// Loads the layout anew at every show, since the dialog object is reused. The order matters: the
// header is opened first because inserted column rows take their id from it, and the snapshot of
// the stored rows is taken before the blank row is added.
void TFinDefGLCoteDetailedItemForm::FormShow()
{
    m_suspended = false;
    // LayoutID -1 matches no stored header, so the query comes back empty and a new header is
    // appended below. An id whose header no longer exists ends up on the same path.
    const QString where = QStringLiteral("WHERE CoteDetailedID = %1").arg(LayoutID);
    cdsCote->Close();
    cdsCote->SetCommandText(where);
    cdsCote->Open();
    // The dialog checks the fields itself, in its own words.
    for (int i = 0; i < cdsCote->FieldCount(); ++i) {
        cdsCote->Fields(i).SetReadOnly(false);
        cdsCote->Fields(i).SetRequired(false);
    }
    // Typed text goes through the validator instead of being stored as it stands: a partial code
    // such as "10" ends up as the full code of the account found. The handler is set after Open,
    // when the field can be looked up.
    cdsCote->FieldByName(QStringLiteral("AcctCode")).OnSetText = [this](platform::Field&, const QString& text) {
        edOffsettingAcctCodePropertiesValidate(text);
    };
    // These corrections are local posts. They reach the server only with a save, so cancelling
    // leaves the stored header as it was.
    if (!cdsCote->IsEmpty()) {
        if (!Text(*cdsCote, "AccountingCaption").isEmpty()) {
            // The older exclusion pair becomes the transfer accounts.
            cdsCote->Edit();
            // The old code list replaces whatever SumAccountCaption held. Save later builds
            // SumAccount from it, and with AccountingCaption emptied the AccountingLimit condition
            // comes out NULL.
            Put(*cdsCote, "SumAccountCaption", cdsCote->FieldByName(QStringLiteral("AccountingCaption")).Value());
            Put(*cdsCote, "SumDesc", Variant(QStringLiteral("1")));
            Put(*cdsCote, "AccountingCaption", Variant::Null());
            Put(*cdsCote, "AccountingLimit", Variant::Null());
            cdsCote->Post();
        } else if (Text(*cdsCote, "SumDesc").isEmpty()) {
            cdsCote->Edit();
            Put(*cdsCote, "SumDesc", Variant(QStringLiteral("1")));
            cdsCote->Post();
        }
    } else {
        cdsCote->Append();
    }
    BindFields();

    cdsItem->Close();
    // Save numbers the rows in grid order, so sorting by ColNo brings back the order the user last
    // saw.
    cdsItem->SetCommandText(where + QStringLiteral(" ORDER BY ColNo"));
    cdsItem->Open();
    for (int i = 0; i < cdsItem->FieldCount(); ++i) {
        // Blank rows must be postable while their account and name are still empty; Save does the
        // checking of both.
        cdsItem->Fields(i).SetReadOnly(false);
        cdsItem->Fields(i).SetRequired(false);
    }
    cdsItem->FieldByName(QStringLiteral("AcctCode")).OnSetText = [this](platform::Field&, const QString& text) {
        grdDataAcctCodePropertiesValidate(text);
    };
    // The snapshot holds just the rows the server returned. Save deletes exactly these, so the
    // local blank row must not be among them.
    m_itemsRead = std::make_unique<platform::DataPacket>(cdsItem->Data());
    // The post also fills cdsCheck through AfterPost, so the duplicate check works from the first
    // edit on.
    AppendBlankRow();
    cdsItem->First();
    edAcctCode->setFocus();
}

// Leaves the cursor on the new row; a caller that needs its old position has to restore it. The
// post runs AfterPost, which refreshes cdsCheck unless the upkeep is suspended.
void TFinDefGLCoteDetailedItemForm::AppendBlankRow()
{
    cdsItem->Append();
    cdsItem->Post();
}

void TFinDefGLCoteDetailedItemForm::RefreshCheck()
{
    cdsCheck->SetData(cdsItem->Data());
}

// Searches the copy and not cdsItem, so the row under edit is neither moved nor posted by the
// search.
bool TFinDefGLCoteDetailedItemForm::IsAccountUsed(int acctID) const
{
    if (!cdsCheck->Active())
        return false;
    // The row's own number is skipped, which works only while cdsCheck has the same rows in the
    // same order as cdsItem. A row still being inserted is not in the copy, so -1 is used and
    // every copied row counts.
    const int self = cdsItem->Active() && cdsItem->State() != platform::dsInsert ? cdsItem->RecNo() : -1;
    ClientDataSet others;
    // A clone has its own cursor, which keeps this const method from moving cdsCheck.
    others.CloneCursor(*cdsCheck, true);
    for (others.First(); !others.Eof(); others.Next())
        if (others.RecNo() != self && Int(others, "AcctID") == acctID)
            return true;
    return false;
}

QString TFinDefGLCoteDetailedItemForm::TypedCodeCommand(const QString& code)
{
    // The exact code first, else the first by code that begins with the
    // text; SUBSTRING keeps "%" and "_" plain characters.
    const QString quoted = ShellText::Quoted(code);
    // For the typed text "100" the filter is SUBSTRING(AcctCode, 1, 3) = '100'. An account 100
    // sorts first with 0; without it, 1001 comes before 1002 and TOP 1 takes 1001. Both callers of
    // FindTypedAccount deal with empty text beforehand.
    return QStringLiteral("TOP 1 WHERE SUBSTRING(AcctCode, 1, %1) = %2 ORDER BY CASE WHEN AcctCode = %2 THEN 0 ELSE 1 END, "
                          "AcctCode")
        .arg(code.size())
        .arg(quoted);
}

// cdsPublic is shared with auto-arrange and BuildCondition, so the found row has to be read before
// the next look-up replaces it.
bool TFinDefGLCoteDetailedItemForm::FindTypedAccount(const QString& text)
{
    cdsPublic->Close();
    cdsPublic->SetCommandText(TypedCodeCommand(text));
    cdsPublic->Open();
    return !cdsPublic->IsEmpty();
}

void TFinDefGLCoteDetailedItemForm::TakeMainAccount(const ClientDataSet& source)
{
    EnsureEdit(*cdsCote);
    for (const char* f : kAccountFields)
        Put(*cdsCote, f, source.FieldByName(QLatin1String(f)).Value());
    // The layout name is overwritten with the account's name plus the fixed suffix, even when the
    // user had typed one. The typed-code path therefore calls this only when the account really
    // changes.
    Put(*cdsCote, "CoteDetailed", Variant(Text(source, "AcctName") + QStringLiteral("多栏明细账")));
}

TSelAccountingForm* TFinDefGLCoteDetailedItemForm::MainPickerMade()
{
    if (!m_mainPicker) {
        m_mainPicker = TQXCustomForm::Create<TSelAccountingForm>(this);
        // Any level may be a main account or a transfer account; the column picker is a separate
        // dialog so that this setting does not reach it.
        m_mainPicker->LeafOnly = false;
    }
    return m_mainPicker;
}

void TFinDefGLCoteDetailedItemForm::edOffsettingAcctCodePropertiesButtonClick()
{
    if (edAcctCode->EffectiveReadOnly())
        return;
    TSelAccountingForm* picker = MainPickerMade();
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    TakeMainAccount(*picker->cdsData);
}

void TFinDefGLCoteDetailedItemForm::edOffsettingAcctCodePropertiesValidate(const QString& typed)
{
    const QString text = typed.trimmed();
    EnsureEdit(*cdsCote);
    // Emptying the code is allowed here and clears the whole account, unlike in a column row. The
    // layout name stays.
    if (text.isEmpty()) {
        for (const char* f : kAccountFields)
            Put(*cdsCote, f, Variant::Null());
        return;
    }
    if (!FindTypedAccount(text))
        throw platform::Error(QStringLiteral("未找到指定科目编号记录！"));
    // Retyping the code of the account already set writes nothing, so a name the user changed
    // survives.
    if (Int(*cdsPublic, "AcctID") != Int(*cdsCote, "AcctID"))
        TakeMainAccount(*cdsPublic);
}

// Appends and never replaces: "1001" followed by a pick of 1002 becomes "1001;1002". Picking a
// code twice leaves it twice in the text; SplitCodes drops the repeat when the condition is built.
void TFinDefGLCoteDetailedItemForm::PickIntoCodeList(const char* field)
{
    TSelAccountingForm* picker = MainPickerMade();
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    const QString code = Text(*picker->cdsData, "AcctCode");
    EnsureEdit(*cdsCote);
    const QString old = Text(*cdsCote, field);
    Put(*cdsCote, field, Variant(old.isEmpty() ? code : old + u';' + code));
}

void TFinDefGLCoteDetailedItemForm::edSumAccountCaptionPropertiesButtonClick()
{
    PickIntoCodeList("SumAccountCaption");
}

void TFinDefGLCoteDetailedItemForm::edAccountingCaptionPropertiesButtonClick()
{
    PickIntoCodeList("AccountingCaption");
}

// Fills the current row and posts it at once. The post runs AfterPost, which adds the next blank
// row if this was the last one. The column name is replaced by the account's name; the caller has
// already ruled out a duplicate.
void TFinDefGLCoteDetailedItemForm::TakeColumnAccount(const ClientDataSet& source)
{
    EnsureEdit(*cdsItem);
    Put(*cdsItem, "AcctID", source.FieldByName(QStringLiteral("AcctID")).Value());
    Put(*cdsItem, "AcctCode", source.FieldByName(QStringLiteral("AcctCode")).Value());
    Put(*cdsItem, "ColName", source.FieldByName(QStringLiteral("AcctName")).Value());
    Put(*cdsItem, "ColDC", source.FieldByName(QStringLiteral("DC")).Value());
    cdsItem->Post();
}

void TFinDefGLCoteDetailedItemForm::grdDataAcctCodePropertiesButtonClick()
{
    if (!cdsItem->Active())
        return;
    if (!m_columnPicker)
        m_columnPicker = TQXCustomForm::Create<TSelAccountingForm>(this);
    if (m_columnPicker->exec() != QDialog::Accepted || !m_columnPicker->cdsData->Active() ||
        m_columnPicker->cdsData->IsEmpty())
        return;
    // A pick has no typed text to refuse, so a duplicate gets a message and the row stays as it
    // was, where the typed path throws.
    if (IsAccountUsed(Int(*m_columnPicker->cdsData, "AcctID"))) {
        QXUtils::ShowWarningInfo(QStringLiteral("选择科目已经存在。"));
        return;
    }
    TakeColumnAccount(*m_columnPicker->cdsData);
}

void TFinDefGLCoteDetailedItemForm::grdDataAcctCodePropertiesValidate(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        throw platform::Error(QStringLiteral("添加栏的科目代码不能为空！"));
    if (!FindTypedAccount(text))
        throw platform::Error(QStringLiteral("未找到指定科目编号记录！"));
    const int found = Int(*cdsPublic, "AcctID");
    // Tested before the duplicate check: the row's own account is accepted without a write, which
    // keeps a column name the user has edited.
    if (found == Int(*cdsItem, "AcctID"))
        return;
    if (IsAccountUsed(found))
        throw platform::Error(QStringLiteral("选择科目已经存在。"));
    TakeColumnAccount(*cdsPublic);
}

// Two ways, because cancelling an insert does not fire AfterDelete. A posted row is deleted and
// the event does the upkeep; an unposted one is cancelled and the upkeep is repeated here.
void TFinDefGLCoteDetailedItemForm::DeleteColumnRow()
{
    if (!cdsItem->Active() || cdsItem->IsEmpty())
        return;
    if (cdsItem->State() != platform::dsInsert) {
        cdsItem->Delete();
        return;
    }
    // The row being added goes; the grid keeps its blank last row.
    cdsItem->Cancel();
    if (!cdsItem->IsEmpty())
        cdsItem->Last();
    // After auto-arrange the blank row is still in insert state. Ctrl+Delete cancels it, the last
    // remaining row then has an account, and a fresh blank row is appended.
    if (cdsItem->IsEmpty() || Int(*cdsItem, "AcctID") > 0)
        AppendBlankRow();
    RefreshCheck();
}

bool TFinDefGLCoteDetailedItemForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvData && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            try {
                DeleteColumnRow();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
            // The key counts as handled even when the deletion failed, so the grid does not act on
            // it as well.
            return true;
        }
    }
    return TDefDialogForm::eventFilter(watched, event);
}

// Replaces all column rows by accounts under the main account, without asking. With the box ticked
// these are the rows with IsNode = 1 at any depth, otherwise only those one level down. For Levels
// 2 and LevelCode "0102" the second form asks for Levels = 3 and SUBSTRING(LevelCode, 1, 4) =
// '0102'.
void TFinDefGLCoteDetailedItemForm::btnAutoClick()
{
    // Posts a pending header edit first, so the search uses the account now shown.
    PostIfEditing(*cdsCote);
    if (Int(*cdsCote, "AcctID") <= 0)
        return;
    const int type = Int(*cdsCote, "AcctType");
    const QString levelCode = Text(*cdsCote, "LevelCode");
    // Under the main account: its level code as a prefix, compared by
    // SUBSTRING so that the code's characters are never wildcards.
    const QString under = QStringLiteral(" AND AcctType = %1 AND SUBSTRING(LevelCode, 1, %2) = %3")
                              .arg(type)
                              .arg(levelCode.size())
                              .arg(ShellText::Quoted(levelCode));
    cdsPublic->Close();
    cdsPublic->SetCommandText(ckAuto->isChecked()
                                  ? QStringLiteral("WHERE IsNode = 1") + under + QStringLiteral(" ORDER BY AcctCode")
                                  : QStringLiteral("WHERE Levels = %1").arg(Int(*cdsCote, "Levels") + 1) + under +
                                        QStringLiteral(" ORDER BY AcctCode"));
    // Opened before any row is removed: if the query fails, the exception leaves the present
    // columns untouched.
    cdsPublic->Open();
    // Without this the delete loop below would never end, since AfterDelete appends a blank row as
    // soon as the dataset is empty.
    m_suspended = true;
    cdsItem->DisableControls();
    try {
        // The row under edit is about to be discarded, so its changes are dropped and not posted.
        if (cdsItem->State() == platform::dsInsert || cdsItem->State() == platform::dsEdit)
            cdsItem->Cancel();
        while (!cdsItem->IsEmpty()) {
            cdsItem->First();
            cdsItem->Delete();
        }
        for (cdsPublic->First(); !cdsPublic->Eof(); cdsPublic->Next()) {
            cdsItem->Append();
            Put(*cdsItem, "AcctID", cdsPublic->FieldByName(QStringLiteral("AcctID")).Value());
            Put(*cdsItem, "AcctCode", cdsPublic->FieldByName(QStringLiteral("AcctCode")).Value());
            Put(*cdsItem, "ColName", cdsPublic->FieldByName(QStringLiteral("AcctName")).Value());
            Put(*cdsItem, "ColDC", cdsPublic->FieldByName(QStringLiteral("DC")).Value());
            cdsItem->Post();
        }
        // The blank row for the next account, left in insert state.
        cdsItem->Append();
    } catch (...) {
        // Both switches are put back on the error path too; otherwise the grid would stay frozen
        // and no blank row would be added any more.
        m_suspended = false;
        cdsItem->EnableControls();
        throw;
    }
    m_suspended = false;
    cdsItem->EnableControls();
    // The events were off during the rebuild, so the copy is brought up to date once here. The
    // blank row in insert state has no account yet and does not matter to the check.
    RefreshCheck();
}

void TFinDefGLCoteDetailedItemForm::btnCancelClick()
{
    reject();
}

// For example " 1001;1002,1001 ;" gives 1001 and 1002: the first occurrence sets the place, and
// the empty piece after the last separator is dropped.
QStringList TFinDefGLCoteDetailedItemForm::SplitCodes(const QString& codes)
{
    QStringList out;
    for (QString code : codes.split(QRegularExpression(QStringLiteral("[;,]")))) {
        code = code.trimmed();
        if (!code.isEmpty() && !out.contains(code))
            out << code;
    }
    return out;
}

// Codes that match no account are passed over silently. For "1002;1001" with level codes 0102 and
// 0101 the result is LevelCode like '0102%' OR LevelCode like '0101%'. The query sorts by code, so
// the outer loop over the list is what keeps the user's order.
Variant TFinDefGLCoteDetailedItemForm::BuildCondition(const QString& codes)
{
    const QStringList list = SplitCodes(codes);
    if (list.isEmpty())
        return Variant::Null();
    QStringList quoted;
    for (const QString& code : list)
        quoted << ShellText::Quoted(code);
    cdsPublic->Close();
    cdsPublic->SetCommandText(QStringLiteral("WHERE AcctCode IN (") + quoted.join(QStringLiteral(", ")) +
                              QStringLiteral(") ORDER BY AcctCode"));
    cdsPublic->Open();
    QStringList terms;
    for (const QString& code : list) {
        for (cdsPublic->First(); !cdsPublic->Eof(); cdsPublic->Next()) {
            // Ignores case so that a row the server matched under a case-insensitive collation is
            // not lost here. The loop goes on after a hit, because one code may belong to several
            // accounts.
            if (Text(*cdsPublic, "AcctCode").compare(code, Qt::CaseInsensitive) != 0)
                continue;
            const QString term =
                QStringLiteral("LevelCode like ") + ShellText::Quoted(Text(*cdsPublic, "LevelCode") + u'%');
            if (!terms.contains(term))
                terms << term;
        }
    }
    return terms.isEmpty() ? Variant::Null() : Variant(terms.join(QStringLiteral(" OR ")));
}

void TFinDefGLCoteDetailedItemForm::btnOkClick()
{
    // A name of blanks only counts as missing. This is tested before the post and before any
    // server work.
    if (Text(*cdsCote, "CoteDetailed").trimmed().isEmpty()) {
        edCoteDetailed->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("必须输入多栏账名称。"));
        return;
    }
    try {
        PostIfEditing(*cdsCote);
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        return;
    }
    Save();
}

// Validates and writes everything, and closes the dialog only on success. A failure while checking
// the columns also comes out through the catch below, so the user stays in the dialog with the
// edits intact.
void TFinDefGLCoteDetailedItemForm::Save()
{
    const QXDllExport::WaitScope wait;
    try {
        PostIfEditing(*cdsItem);
        cdsItem->DisableControls();
        // Declared inside the try block, so on an exception it is destroyed, and the rollback
        // done, before the message box waits for the user.
        QXDllExport::ServerTransaction transaction;
        // The status stays "inserted" until the change log is merged after the commit, so a retry
        // after a failed save draws an id again.
        if (cdsCote->GetUpdateStatus() == platform::usInserted) {
            const int id = QXDllExport::GetNewEntityID(QStringLiteral("GLCoteDetailedID"), true);
            cdsCote->Edit();
            Put(*cdsCote, "CoteDetailedID", Variant(id));
            cdsCote->Post();
        }
        cdsCote->Edit();
        // Both conditions are rebuilt at every save, even with unchanged captions, so they follow
        // the accounts' present level codes.
        Put(*cdsCote, "SumAccount", BuildCondition(Text(*cdsCote, "SumAccountCaption")));
        Put(*cdsCote, "AccountingLimit", BuildCondition(Text(*cdsCote, "AccountingCaption")));
        cdsCote->Post();
        const Variant layoutID = cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).Value();

        // The rows to store, in grid order; blank rows are left out.
        m_suspended = true;
        struct Column {
            Variant acctID, acctCode, colName, colDC;
        };
        // The rows are collected and checked first and sent later, so a bad row stops the save
        // before any update is applied.
        std::vector<Column> columns;
        const platform::Bookmark here = cdsItem->GetBookmark();
        for (cdsItem->First(); !cdsItem->Eof(); cdsItem->Next()) {
            const bool hasAccount = Int(*cdsItem, "AcctID") > 0;
            const QString name = Text(*cdsItem, "ColName").trimmed();
            // Only a row with neither account nor name is skipped. A name without an account, or
            // an account without a name, is refused; the exception leaves the cursor on that row,
            // since the jump back to the bookmark is passed over.
            if (!hasAccount && name.isEmpty())
                continue;
            if (!hasAccount)
                throw platform::Error(QStringLiteral("必须指定栏的科目代码。"));
            if (name.isEmpty())
                throw platform::Error(QStringLiteral("必须指定栏名称。"));
            columns.push_back({cdsItem->FieldByName(QStringLiteral("AcctID")).Value(),
                               cdsItem->FieldByName(QStringLiteral("AcctCode")).Value(),
                               cdsItem->FieldByName(QStringLiteral("ColName")).Value(),
                               TextOrNull(Text(*cdsItem, "ColDC"))});
        }
        if (cdsItem->BookmarkValid(here))
            cdsItem->GotoBookmark(here);
        if (columns.empty())
            throw platform::Error(QStringLiteral("必须输入栏。"));

        // The rows read at show go, the grid's rows come: accounts moved
        // between rows never meet the unique index half-way.
        ClientDataSet apply(QStringLiteral("cdsApply"));
        apply.SetRemoteServer(QXDllExport::AppServer);
        apply.SetProviderName(cdsItem->ProviderName());
        // Starts from the snapshot and not from cdsItem, so the change log of this dataset
        // consists of deletions of the stored rows followed by insertions of the current ones.
        apply.SetData(*m_itemsRead);
        for (int i = 0; i < apply.FieldCount(); ++i)
            apply.Fields(i).SetReadOnly(false);
        // This dataset has no AfterDelete handler, so the loop ends when the last row is gone.
        while (!apply.IsEmpty()) {
            apply.First();
            apply.Delete();
        }
        int colNo = 0;
        for (const Column& c : columns) {
            apply.Append();
            // Takes the id from the saved header; the rows in cdsItem may still carry -1.
            Put(apply, "CoteDetailedID", layoutID);
            // Numbers run from 1 without gaps, whatever blank rows lay between: rows A, blank, B
            // are stored as 1 and 2.
            Put(apply, "ColNo", Variant(++colNo));
            Put(apply, "AcctID", c.acctID);
            Put(apply, "AcctCode", c.acctCode);
            Put(apply, "ColName", c.colName);
            Put(apply, "ColDC", c.colDC.IsEmpty() ? Variant(QStringLiteral("D")) : c.colDC);
            apply.Post();
        }
        // The header goes first, so a new layout's rows follow a header that is already written.
        QXDllExport::ApplyUpdatesChecked(*cdsCote, false);
        QXDllExport::ApplyUpdatesChecked(apply, false);
        transaction.Commit();
        // Merged only after the commit. Until then the change logs must survive, because a
        // repeated save has to send the same changes again.
        cdsCote->MergeChangeLog();
        apply.MergeChangeLog();
        // The snapshot now matches the stored rows, keeping the rule that it is what the next save
        // deletes.
        m_itemsRead = std::make_unique<platform::DataPacket>(apply.Data());
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        m_suspended = false;
        cdsItem->EnableControls();
        QXUtils::ShowWarningInfo(text);
        return;
    }
    // Upkeep and display are switched on again before closing, as the same dialog object is shown
    // again for the next layout.
    m_suspended = false;
    cdsItem->EnableControls();
    accept();
}
