#include "modules/bookssetup/FinGLAccountingConfigureMForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

constexpr int ConfigType = 2002;
constexpr int ReceiptType = 3511;
constexpr int IssueType = 3521;
constexpr int MaxDocTypes = 100;
const QString InvalidCode = QStringLiteral("输入科目代码无效。");

QString Text(const ClientDataSet& rows, const QString& name)
{
    const platform::Field* f = rows.FindField(name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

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

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The highest numeric code among the stored rows (ObjType above 0).
int HighestStoredCode(ClientDataSet& rows)
{
    int highest = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (Int(rows, QStringLiteral("ObjType")) < 1)
            continue;
        bool ok = false;
        const int n = Text(rows, QStringLiteral("DocType")).trimmed().toInt(&ok);
        if (ok)
            highest = std::max(highest, n);
    }
    return highest;
}

void PostIfEditing(ClientDataSet& rows)
{
    if (rows.Active() && (rows.State() == platform::dsEdit || rows.State() == platform::dsInsert))
        rows.Post();
}

// Tab, heading (empty: none), setting, label.
struct SettingDef {
    const char* tab;
    const char* heading;
    const char* setting;
    const char* label;
};
const SettingDef SettingDefs[] = {
    {"销售", "", "SalAdvance", "客户订金负债帐户"},
    {"销售", "", "SalCashDiscount", "折扣支出或销售成本帐"},
    {"销售", "", "SalPostingDifference", "登帐计算误差科目"},
    {"销售", "客户主文件默认科目", "SalDomesticReceivales", "应收款关联科目"},
    {"销售", "客户主文件默认科目", "SalBank", "客户收款银行帐户"},
    {"采购", "", "PurAdvance", "供应商订金资产帐户"},
    {"采购", "", "PurCashDiscount", "折扣支出科目"},
    {"采购", "", "PurPostingDifference", "登帐计算误差科目"},
    {"采购", "供应商主文件默认科目", "PurDomesticPayables", "应付款关联科目"},
    {"采购", "供应商主文件默认科目", "PurBankTransfer", "银行转账科目"},
    {"总账", "", "RoundingAccount", "舍入科目"},
    {"总账", "", "TempRevenue", "暂存资金银行帐户"},
    {"总账", "", "REDiffGain", "已实现的汇兑收益"},
    {"总账", "", "REDiffLoss", "已实现的汇兑损失"}};

} // namespace

const QStringList& TFinGLAccountingConfigureMForm::Settings()
{
    static const QStringList settings = [] {
        QStringList list;
        for (const SettingDef& d : SettingDefs)
            list << QLatin1String(d.setting);
        return list;
    }();
    return settings;
}

TFinGLAccountingConfigureMForm::TFinGLAccountingConfigureMForm()
{
    setObjectName(QStringLiteral("FinGLAccountingConfigureMForm"));
    setWindowTitle(QStringLiteral("记账科目设定"));
    cdsConfig = CreateClientDataSet(QStringLiteral("cdsConfig"));
    cdsConfig->SetProviderName(QStringLiteral("QX_DMGLAccountingConfigure"));
    cdsObjType = CreateClientDataSet(QStringLiteral("cdsObjType"));
    cdsObjType->SetProviderName(QStringLiteral("QX_DMObjType"));
    cdsNumCa = CreateClientDataSet(QStringLiteral("cdsNumCa"));
    cdsNumCa->SetProviderName(QStringLiteral("QX_BMListNumCa"));
    cdsIn = CreateClientDataSet(QStringLiteral("cdsIn"));
    cdsIn->SetProviderName(QStringLiteral("QX_DMDocType"));
    cdsOut = CreateClientDataSet(QStringLiteral("cdsOut"));
    cdsOut->SetProviderName(QStringLiteral("QX_DMDocType"));
    m_account = CreateClientDataSet(QStringLiteral("cdsAccount"));
    m_account->SetProviderName(QStringLiteral("QX_BMListAccounting"));
    for (ClientDataSet* rows : {cdsConfig, cdsObjType, cdsNumCa, cdsIn, cdsOut, m_account})
        rows->SetRemoteServer(QXDllExport::ShellConnection);
    for (ClientDataSet* rows : {cdsIn, cdsOut})
        rows->BeforePost = [this](ClientDataSet& r) { CheckDocType(r); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    m_modify = ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("更新配置"), QStringLiteral("btnModify"),
                                              QStringLiteral("保存总账科目确认的修改结果"), [this] { SaveAll(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(m_pages, 1);

    // The three setting tabs.
    QHash<QString, QVBoxLayout*> tabs;
    QHash<QString, QFormLayout*> boxes;
    for (const SettingDef& d : SettingDefs) {
        const QString tab = QString::fromUtf8(d.tab);
        if (!tabs.contains(tab)) {
            auto* page = new QWidget(m_pages);
            tabs.insert(tab, new QVBoxLayout(page));
            m_pages->addTab(page, tab);
        }
        const QString key = tab + u'/' + QString::fromUtf8(d.heading);
        if (!boxes.contains(key)) {
            auto* box = new QGroupBox(QString::fromUtf8(d.heading), m_pages->widget(m_pages->count() - 1));
            boxes.insert(key, new QFormLayout(box));
            tabs.value(tab)->addWidget(box);
        }
        QFormLayout* form = boxes.value(key);
        QWidget* box = form->parentWidget();
        const QString s = QLatin1String(d.setting);
        auto* row = new QHBoxLayout;
        auto* code = new platform::ui::ButtonEdit(box);
        code->setObjectName(QStringLiteral("ed") + s);
        code->setFixedWidth(160);
        auto* name = new QLineEdit(box);
        name->setObjectName(QStringLiteral("ed") + s + QStringLiteral("Name"));
        name->setReadOnly(true);
        row->addWidget(code);
        row->addWidget(name, 1);
        auto* caption = new QLabel(QString::fromUtf8(d.label), box);
        caption->setFixedWidth(150);
        form->addRow(caption, row);
        m_codeEdits.insert(s, code);
        m_nameEdits.insert(s, name);
        connect(code, &platform::ui::CustomEdit::ButtonClick, this,
                [this, s] { ListFormBars::Run(this, [this, s] { PickSetting(s); }); });
        connect(code, &platform::ui::CustomEdit::EditValueChanged, this, [this, s, code] {
            try {
                SetSettingCode(s, code->EditText().trimmed());
            } catch (const platform::Error& e) {
                ShowSettings();
                code->setFocus();
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
    }
    for (QVBoxLayout* tab : tabs)
        tab->addStretch(1);

    // "存货": the two document-type grids.
    auto* stock = new QWidget(m_pages);
    auto* sv = new QVBoxLayout(stock);
    for (bool receipts : {true, false}) {
        sv->addWidget(new QLabel(receipts ? QStringLiteral("设置内部存货入库凭证类型及记账科目:")
                                          : QStringLiteral("设置内部存货出库凭证类型及记账科目:"),
                                 stock));
        (receipts ? m_inView : m_outView) = MakeDocTypeGrid(stock, receipts ? cdsIn : cdsOut, receipts);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* add = new QPushButton(QStringLiteral("添加"), stock);
        add->setToolTip(receipts ? QStringLiteral("添加入库凭证类型") : QStringLiteral("添加出库凭证类型"));
        auto* del = new QPushButton(QStringLiteral("删除"), stock);
        del->setToolTip(receipts ? QStringLiteral("删除入库凭证类型") : QStringLiteral("删除出库凭证类型"));
        add->setObjectName(receipts ? QStringLiteral("btnAddIn") : QStringLiteral("btnAddOut"));
        del->setObjectName(receipts ? QStringLiteral("btnDelIn") : QStringLiteral("btnDelOut"));
        buttons->addWidget(add);
        buttons->addWidget(del);
        sv->addLayout(buttons);
        (receipts ? m_addIn : m_addOut) = add;
        (receipts ? m_delIn : m_delOut) = del;
        connect(add, &QPushButton::clicked, this,
                [this, receipts] { ListFormBars::Run(this, [this, receipts] { AddDocType(receipts); }); });
        connect(del, &QPushButton::clicked, this,
                [this, receipts] { ListFormBars::Run(this, [this, receipts] { DeleteDocType(receipts); }); });
    }
    m_pages->addTab(stock, QStringLiteral("存货"));

    // "记账字": the voucher word of each object type that has one.
    auto* words = new QWidget(m_pages);
    auto* wv = new QVBoxLayout(words);
    wv->addWidget(new QLabel(QStringLiteral("确定下列凭证登帐时产生的记账凭证字:"), words));
    auto* grid = new platform::ui::Grid(words);
    grid->setObjectName(QStringLiteral("grdObjType"));
    m_wordView = grid->CreateView();
    m_wordView->SetDataSet(cdsObjType);
    m_wordView->SetKeyFieldNames(QStringLiteral("ObjType"));
    m_wordView->SetEditing(true);
    platform::ui::GridColumn* c = m_wordView->CreateColumn(QStringLiteral("ObjName"));
    c->SetCaption(QStringLiteral("凭证类型"));
    c->SetWidth(160);
    c->SetReadOnly(true);
    c = m_wordView->CreateColumn(QStringLiteral("AcctNumCa"));
    c->SetCaption(QStringLiteral("凭证字"));
    c->SetWidth(100);
    c->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties wordList;
    wordList.listDataSet = cdsNumCa;
    wordList.keyFieldNames = QStringLiteral("NumCa");
    wordList.listFieldNames = QStringLiteral("NumDesc");
    c->SetProperties(wordList);
    c = m_wordView->CreateColumn(QStringLiteral("ObjDesc"));
    c->SetCaption(QStringLiteral("凭证描述"));
    c->SetWidth(240);
    c->SetReadOnly(true);
    wv->addWidget(grid, 1);
    m_pages->addTab(words, QStringLiteral("记账字"));
    m_pages->setCurrentIndex(0);

    cdsNumCa->SetCommandText(QStringLiteral("WHERE ObjType=2101 ORDER BY ObjType,SortNo,NumCa"));
}

TFinGLAccountingConfigureMForm::~TFinGLAccountingConfigureMForm()
{
    delete m_picker;
}

platform::ui::GridView* TFinGLAccountingConfigureMForm::MakeDocTypeGrid(QWidget* page, ClientDataSet* rows,
                                                                          bool receipts)
{
    auto* grid = new platform::ui::Grid(page);
    grid->setObjectName(receipts ? QStringLiteral("grdIn") : QStringLiteral("grdOut"));
    grid->setMinimumHeight(150);
    platform::ui::GridView* view = grid->CreateView();
    view->SetDataSet(rows);
    view->SetKeyFieldNames(QStringLiteral("DocType"));
    view->SetEditing(true);
    platform::ui::GridColumn* c = view->CreateColumn(QStringLiteral("DocDesc"));
    c->SetCaption(QStringLiteral("凭证类型"));
    c->SetWidth(140);
    c = view->CreateColumn(QStringLiteral("AcctCode"));
    c->SetCaption(QStringLiteral("登帐科目"));
    c->SetWidth(110);
    c->SetEditorKind(platform::ui::EditorKind::Button);
    connect(c, &platform::ui::GridColumn::ButtonClick, this,
            [this, receipts] { ListFormBars::Run(this, [this, receipts] { PickDocType(receipts); }); });
    c = view->CreateColumn(QStringLiteral("AcctName"));
    c->SetCaption(QStringLiteral("科目描述"));
    c->SetWidth(140);
    c->SetReadOnly(true);
    c = view->CreateColumn(QStringLiteral("Remark"));
    c->SetCaption(QStringLiteral("备注"));
    c->SetWidth(140);
    page->layout()->addWidget(grid);
    return view;
}

void TFinGLAccountingConfigureMForm::PrepareModule(bool& canShow)
{
    SetObjType(ConfigType);
    SetTitle(QStringLiteral("凭证记账科目"));
    SetSubTitle(QStringLiteral("设定"));
    m_modify->setEnabled(AccessLevel() == 1 || AccessLevel() == 2);
    TQXCustomChildForm::PrepareModule(canShow);
}

void TFinGLAccountingConfigureMForm::ShowModule(bool& canShow)
{
    Load();
    TQXCustomChildForm::ShowModule(canShow);
}

// ------------------------------------------------------------------ loading

void TFinGLAccountingConfigureMForm::Load()
{
    m_pages->setCurrentIndex(0);
    if (!cdsNumCa->Active())
        cdsNumCa->Open();
    if (cdsConfig->Active())
        cdsConfig->Refresh();
    else
        cdsConfig->Open();
    cdsObjType->Close();
    cdsObjType->SetCommandText(QStringLiteral("WHERE InTag = 0 AND ISNULL(AcctNumCa,0) > 0 ORDER BY ObjType"));
    cdsObjType->Open();
    for (auto [rows, type] : {std::pair{cdsIn, ReceiptType}, std::pair{cdsOut, IssueType}}) {
        rows->Close();
        rows->SetCommandText(QStringLiteral("WHERE ObjType = %1 ORDER BY DocType").arg(type));
        rows->Open();
        (type == ReceiptType ? m_inCounter : m_outCounter) = std::max(rows->RecordCount(), HighestStoredCode(*rows));
        rows->First();
        rows->AfterScroll = [this](ClientDataSet&) { UpdateButtons(); };
        platform::Field& code = rows->FieldByName(QStringLiteral("AcctCode"));
        code.SetReadOnly(false);
        code.OnSetText = [this, rows](platform::Field&, const QString& text) {
            SetDocTypeCode(rows == cdsIn, text);
        };
    }
    m_wordView->SetFocusedColumn(m_wordView->ColumnByFieldName(QStringLiteral("AcctNumCa")));
    ShowSettings();
    UpdateButtons();
}

void TFinGLAccountingConfigureMForm::ShowSettings()
{
    const bool has = cdsConfig->Active() && !cdsConfig->IsEmpty();
    for (const QString& s : Settings()) {
        const QSignalBlocker block(m_codeEdits.value(s));
        m_codeEdits.value(s)->SetEditValue(has ? Variant(Text(*cdsConfig, s + QStringLiteral("Code"))) : Variant::Null());
        m_nameEdits.value(s)->setText(has ? Text(*cdsConfig, s + QStringLiteral("Name")) : QString());
    }
}

// ------------------------------------------------------------------ accounts

void TFinGLAccountingConfigureMForm::EditSettings()
{
    if (cdsConfig->State() == platform::dsEdit || cdsConfig->State() == platform::dsInsert)
        return;
    if (cdsConfig->IsEmpty()) {
        // An edit of the empty table makes the one row.
        const int rows = cdsConfig->RecordCount();
        cdsConfig->Append();
        cdsConfig->FieldByName(QStringLiteral("RowID")).SetAsInteger(rows + 1);
        for (const char* flag : {"AutoPost", "PurAllowChangingCA", "SalAllowChangingCA"})
            cdsConfig->FieldByName(QLatin1String(flag)).SetAsBoolean(true);
    } else {
        cdsConfig->Edit();
    }
}

void TFinGLAccountingConfigureMForm::SetSetting(const QString& setting, const ClientDataSet* account)
{
    EditSettings();
    SetOrClear(*cdsConfig, setting, account ? account->FieldByName(QStringLiteral("AcctID")).Value() : Variant::Null());
    SetOrClear(*cdsConfig, setting + QStringLiteral("Code"),
               account ? account->FieldByName(QStringLiteral("AcctCode")).Value() : Variant::Null());
    SetOrClear(*cdsConfig, setting + QStringLiteral("Name"),
               account ? account->FieldByName(QStringLiteral("FullName")).Value() : Variant::Null());
    ShowSettings();
}

ClientDataSet* TFinGLAccountingConfigureMForm::FindAccount(const QString& code)
{
    m_account->Close();
    m_account->SetCommandText(QStringLiteral("TOP 1 WHERE IsNode = 1 AND Frozen = 0 AND AcctCode = ") +
                              platform::sql::QuotedLiteral(code));
    m_account->Open();
    if (m_account->IsEmpty())
        throw platform::Error(InvalidCode);
    return m_account;
}

void TFinGLAccountingConfigureMForm::SetSettingCode(const QString& setting, const QString& code)
{
    if (!m_codeEdits.contains(setting))
        return;
    if (code.isEmpty()) {
        SetSetting(setting, nullptr);
        return;
    }
    SetSetting(setting, FindAccount(code));
}

bool TFinGLAccountingConfigureMForm::RunAccountPicker()
{
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>();
    m_picker->LeafOnly = true;
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    return result == QDialog::Accepted && m_picker->cdsData->Active() && !m_picker->cdsData->IsEmpty();
}

void TFinGLAccountingConfigureMForm::PickSetting(const QString& setting)
{
    if (RunAccountPicker())
        SetSetting(setting, m_picker->cdsData);
}

void TFinGLAccountingConfigureMForm::SetDocType(ClientDataSet& rows, const ClientDataSet* account)
{
    if (rows.IsEmpty())
        return;
    if (rows.State() != platform::dsEdit && rows.State() != platform::dsInsert)
        rows.Edit();
    SetOrClear(rows, QStringLiteral("DocTypeAcctID"),
               account ? account->FieldByName(QStringLiteral("AcctID")).Value() : Variant::Null());
    rows.FieldByName(QStringLiteral("AcctCode"))
        .SetValue(account ? account->FieldByName(QStringLiteral("AcctCode")).Value() : Variant::Null());
    SetOrClear(rows, QStringLiteral("AcctName"),
               account ? account->FieldByName(QStringLiteral("AcctName")).Value() : Variant::Null());
}

void TFinGLAccountingConfigureMForm::SetDocTypeCode(bool receipts, const QString& code)
{
    ClientDataSet& rows = *DocTypes(receipts);
    if (code.trimmed().isEmpty()) {
        SetDocType(rows, nullptr);
        return;
    }
    SetDocType(rows, FindAccount(code.trimmed()));
}

void TFinGLAccountingConfigureMForm::PickDocType(bool receipts)
{
    if (RunAccountPicker())
        SetDocType(*DocTypes(receipts), m_picker->cdsData);
}

// ------------------------------------------------------------------ document types

void TFinGLAccountingConfigureMForm::CheckDocType(ClientDataSet& rows)
{
    platform::ui::GridView* view = &rows == cdsIn ? m_inView : m_outView;
    const auto fail = [&](const char* field, const char* caption) {
        m_pages->setCurrentIndex(3);
        view->SetFocusedColumn(view->ColumnByFieldName(QLatin1String(field)));
        throw platform::Error(QStringLiteral("必须输入 '") + QString::fromUtf8(caption) + QStringLiteral(" '"));
    };
    if (Text(rows, QStringLiteral("DocDesc")).trimmed().isEmpty())
        fail("DocDesc", "凭证类型");
    if (Text(rows, QStringLiteral("AcctCode")).trimmed().isEmpty())
        fail("AcctCode", "登帐科目");
}

bool TFinGLAccountingConfigureMForm::CanAdd(bool receipts) const
{
    return (receipts ? m_inCounter : m_outCounter) < MaxDocTypes;
}

bool TFinGLAccountingConfigureMForm::CanDelete(bool receipts) const
{
    const ClientDataSet& rows = *DocTypes(receipts);
    return rows.Active() && !rows.IsEmpty() && Int(rows, QStringLiteral("ObjType")) <= 0;
}

void TFinGLAccountingConfigureMForm::UpdateButtons()
{
    if (!m_addIn)
        return;
    m_addIn->setEnabled(CanAdd(true));
    m_addOut->setEnabled(CanAdd(false));
    m_delIn->setEnabled(CanDelete(true));
    m_delOut->setEnabled(CanDelete(false));
}

void TFinGLAccountingConfigureMForm::AddDocType(bool receipts)
{
    if (!CanAdd(receipts))
        return;
    ClientDataSet& rows = *DocTypes(receipts);
    int& counter = receipts ? m_inCounter : m_outCounter;
    PostIfEditing(rows);
    rows.Append();
    rows.FieldByName(QStringLiteral("ObjType")).SetAsInteger(-1);
    rows.FieldByName(QStringLiteral("DocTypeFor")).SetAsInteger(0);
    rows.FieldByName(QStringLiteral("DocType")).SetAsString(TwoDigits(++counter));
    UpdateButtons();
}

void TFinGLAccountingConfigureMForm::DeleteDocType(bool receipts)
{
    if (!CanDelete(receipts))
        return;
    ClientDataSet& rows = *DocTypes(receipts);
    if (rows.State() == platform::dsInsert) {
        rows.Cancel();
    } else {
        if (rows.State() == platform::dsEdit)
            rows.Cancel();
        if (CanDelete(receipts))
            rows.Delete();
    }
    UpdateButtons();
}

// ------------------------------------------------------------------ saving

bool TFinGLAccountingConfigureMForm::SaveAll()
{
    if (AccessLevel() != 1 && AccessLevel() != 2)
        return false;
    try {
        for (platform::ui::ButtonEdit* edit : m_codeEdits)
            if (edit->IsModified() && !edit->PostEditValue())
                return false;
        PostIfEditing(*cdsConfig);
        PostIfEditing(*cdsObjType);
        PostIfEditing(*cdsIn);
        PostIfEditing(*cdsOut);
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    // New document types take the codes after the highest stored one, in
    // grid order.
    for (auto [rows, type] : {std::pair{cdsIn, ReceiptType}, std::pair{cdsOut, IssueType}}) {
        int next = HighestStoredCode(*rows);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            if (Int(*rows, QStringLiteral("ObjType")) >= 1)
                continue;
            rows->Edit();
            rows->FieldByName(QStringLiteral("ObjType")).SetAsInteger(type);
            rows->FieldByName(QStringLiteral("DocType")).SetAsString(TwoDigits(++next));
            rows->Post();
        }
    }
    QXDllExport::BeginWait();
    bool begun = false;
    try {
        QXDllExport::ServerBeginTrans();
        begun = true;
        for (ClientDataSet* rows : {cdsConfig, cdsObjType, cdsIn, cdsOut})
            QXDllExport::ApplyUpdatesChecked(*rows, false);
        QXDllExport::ServerCommitTrans();
        begun = false;
        for (ClientDataSet* rows : {cdsConfig, cdsObjType, cdsIn, cdsOut})
            rows->MergeChangeLog();
        if (QXDllExport::ListData) {
            ClientDataSet& cached = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_GLAcct"));
            cached.Close();
            cached.Open();
        }
    } catch (const platform::Error& e) {
        if (begun) {
            try {
                QXDllExport::ServerRollbackTrans();
            } catch (const platform::Error&) {
            }
        }
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    QXDllExport::EndWait();
    UpdateButtons();
    return true;
}
