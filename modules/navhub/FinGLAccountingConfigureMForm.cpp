#include "modules/navhub/FinGLAccountingConfigureMForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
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
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

const QString InvalidCode = QStringLiteral("输入科目代码无效。");
constexpr int ReceiptType = 3511;
constexpr int IssueType = 3521;
constexpr int MaxCategories = 100;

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

// The highest stored category code (numeric codes only).
int HighestCode(ClientDataSet& rows)
{
    int highest = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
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

} // namespace

const QStringList& TFinGLAccountingConfigureMForm::Stems()
{
    static const QStringList stems{QStringLiteral("SalAdvance"),   QStringLiteral("SalCashDiscount"),
                                   QStringLiteral("PurAdvance"),   QStringLiteral("PurCashDiscount"),
                                   QStringLiteral("RoundingAccount"), QStringLiteral("REDiffGain"),
                                   QStringLiteral("REDiffLoss"),   QStringLiteral("MBaseCost")};
    return stems;
}

const QList<std::pair<int, QString>>& TFinGLAccountingConfigureMForm::Sources()
{
    static const QList<std::pair<int, QString>> sources{
        {0, QStringLiteral("指定对方科目")},         {11, QStringLiteral("行存货资产科目")},
        {12, QStringLiteral("行存货暂估收货科目")},   {13, QStringLiteral("行存货采购在途科目")},
        {14, QStringLiteral("行存货委托代销科目")},   {15, QStringLiteral("行存货分期收款发货科目")},
        {16, QStringLiteral("行存货生产成本科目")},   {18, QStringLiteral("行存货销售成本科目")},
        {19, QStringLiteral("行存货销售收入科目")},   {20, QStringLiteral("行存货盘点损失科目")},
        {21, QStringLiteral("行存货盘点收益科目")}};
    return sources;
}

TFinGLAccountingConfigureMForm::TFinGLAccountingConfigureMForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinGLAccountingConfigureMForm"));
    setWindowTitle(QStringLiteral("记账科目设置"));
    m_config = CreateClientDataSet(QStringLiteral("cdsConfig"));
    m_config->SetProviderName(QStringLiteral("QX_DMGLAccountingConfigure"));
    m_objTypes = CreateClientDataSet(QStringLiteral("cdsObjType"));
    m_objTypes->SetProviderName(QStringLiteral("QX_DMObjType"));
    m_numCa = CreateClientDataSet(QStringLiteral("cdsNumCa"));
    m_numCa->SetProviderName(QStringLiteral("QX_BMListNumCa"));
    m_in = CreateClientDataSet(QStringLiteral("cdsIn"));
    m_in->SetProviderName(QStringLiteral("QX_DMDocType"));
    m_out = CreateClientDataSet(QStringLiteral("cdsOut"));
    m_out->SetProviderName(QStringLiteral("QX_DMDocType"));
    m_sources = CreateClientDataSet(QStringLiteral("cdsDocTypeFor"));
    m_sources->GetFieldDefs().Add(QStringLiteral("Value"), platform::FieldType::Integer);
    m_sources->GetFieldDefs().Add(QStringLiteral("Text"), platform::FieldType::WideString, 40);
    m_sources->CreateDataSet();
    for (const auto& [value, text] : Sources()) {
        m_sources->Append();
        m_sources->FieldByName(QStringLiteral("Value")).SetAsInteger(value);
        m_sources->FieldByName(QStringLiteral("Text")).SetAsString(text);
        m_sources->Post();
    }
    for (ClientDataSet* rows : {m_config, m_objTypes, m_numCa, m_in, m_out})
        rows->SetRemoteServer(Connection());
    for (ClientDataSet* rows : {m_in, m_out})
        rows->BeforePost = [this](ClientDataSet& r) { CheckCategory(r); };

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 总账科目：确认"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(m_pages, 1);

    // "常规": the account slots by section.
    auto* general = new QWidget(m_pages);
    auto* gv = new QVBoxLayout(general);
    const std::tuple<const char16_t*, const char*, const char16_t*> slotDefs[] = {
        {u"销售", "SalAdvance", u"客户订金负债帐户"},   {u"销售", "SalCashDiscount", u"折扣支出或销售成本帐"},
        {u"采购", "PurAdvance", u"供应商订金资产帐户"}, {u"采购", "PurCashDiscount", u"折扣收入科目"},
        {u"总账", "RoundingAccount", u"舍入科目"},      {u"总账", "REDiffGain", u"已实现的汇兑收益"},
        {u"总账", "REDiffLoss", u"已实现的汇兑损失"},   {u"生产", "MBaseCost", u"生产成本科目"}};
    QGroupBox* box = nullptr;
    QFormLayout* form = nullptr;
    QString section;
    for (const auto& [sec, stem, label] : slotDefs) {
        if (section != QString::fromUtf16(sec)) {
            section = QString::fromUtf16(sec);
            box = new QGroupBox(section, general);
            form = new QFormLayout(box);
            gv->addWidget(box);
        }
        const QString s = QString::fromLatin1(stem);
        auto* row = new QHBoxLayout;
        auto* code = new platform::ui::ButtonEdit(box);
        code->setObjectName(QStringLiteral("ed") + s);
        code->setFixedWidth(160);
        auto* name = new QLineEdit(box);
        name->setObjectName(QStringLiteral("ed") + s + QStringLiteral("Name"));
        name->setReadOnly(true);
        row->addWidget(code);
        row->addWidget(name, 1);
        auto* caption = new QLabel(QString::fromUtf16(label), box);
        caption->setFixedWidth(150);
        form->addRow(caption, row);
        m_codeEdits.insert(s, code);
        m_nameEdits.insert(s, name);
        connect(code, &platform::ui::CustomEdit::ButtonClick, this, [this, s] {
            try {
                PickSlot(s);
            } catch (const platform::Error& e) {
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
        connect(code, &platform::ui::CustomEdit::EditValueChanged, this, [this, s, code] {
            try {
                SetSlotCode(s, code->EditText().trimmed());
            } catch (const platform::Error& e) {
                ShowSlots();
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
    }
    gv->addStretch(1);
    m_pages->addTab(general, QStringLiteral("常规"));

    // "存货": the two category lists.
    auto* stock = new QWidget(m_pages);
    auto* sv = new QVBoxLayout(stock);
    const auto list = [&](bool receipts) {
        sv->addWidget(new QLabel(receipts ? QStringLiteral("设置其他入库单据类别及存货的对方记账科目:")
                                          : QStringLiteral("设置其他出库单据类别及存货的对方记账科目:"),
                                 stock));
        platform::ui::GridView* view =
            MakeCategoryGrid(stock, receipts ? m_in : m_out, receipts ? QStringLiteral("In") : QStringLiteral("Out"), receipts);
        (receipts ? m_inView : m_outView) = view;
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* add = new QPushButton(receipts ? QStringLiteral("添加入库凭证类型") : QStringLiteral("添加出库凭证类型"), stock);
        auto* del = new QPushButton(receipts ? QStringLiteral("删除入库凭证类型") : QStringLiteral("删除出库凭证类型"), stock);
        add->setObjectName(receipts ? QStringLiteral("btnAddIn") : QStringLiteral("btnAddOut"));
        del->setObjectName(receipts ? QStringLiteral("btnDelIn") : QStringLiteral("btnDelOut"));
        buttons->addWidget(add);
        buttons->addWidget(del);
        sv->addLayout(buttons);
        (receipts ? m_addIn : m_addOut) = add;
        (receipts ? m_delIn : m_delOut) = del;
        connect(add, &QPushButton::clicked, this, [this, receipts] {
            try {
                AddCategory(receipts);
            } catch (const platform::Error& e) {
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
        connect(del, &QPushButton::clicked, this, [this, receipts] { DeleteCategory(receipts); });
    };
    list(true);
    list(false);
    m_pages->addTab(stock, QStringLiteral("存货"));

    // "记账字": the voucher word of each automatically posting type.
    auto* words = new QWidget(m_pages);
    auto* wv = new QVBoxLayout(words);
    wv->addWidget(new QLabel(QStringLiteral("确定下列凭证登帐时产生的记账凭证字:"), words));
    auto* grid = new platform::ui::Grid(words);
    grid->setObjectName(QStringLiteral("grdObjType"));
    platform::ui::GridView* view = grid->CreateView();
    view->SetDataSet(m_objTypes);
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
    platform::ui::EditorProperties words_p;
    words_p.listDataSet = m_numCa;
    words_p.keyFieldNames = QStringLiteral("NumCa");
    words_p.listFieldNames = QStringLiteral("NumDesc");
    c->SetProperties(words_p);
    c = view->CreateColumn(QStringLiteral("ObjDesc"));
    c->SetCaption(QStringLiteral("凭证描述"));
    c->SetWidth(240);
    c->SetReadOnly(true);
    wv->addWidget(grid, 1);
    m_pages->addTab(words, QStringLiteral("记账字"));
    m_pages->setCurrentIndex(0);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(640, 520);

    m_numCa->SetCommandText(QStringLiteral("WHERE ObjType=2101 ORDER BY ObjType,SortNo,NumCa"));
    try {
        m_numCa->Open();
        Load();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

TFinGLAccountingConfigureMForm::~TFinGLAccountingConfigureMForm()
{
    delete m_picker;
}

platform::ui::GridView* TFinGLAccountingConfigureMForm::MakeCategoryGrid(QWidget* page, ClientDataSet* rows,
                                                                           const QString& name, bool receipts)
{
    auto* grid = new platform::ui::Grid(page);
    grid->setObjectName(QStringLiteral("grd") + name);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tv") + name);
    view->SetDataSet(rows);
    view->SetKeyFieldNames(QStringLiteral("DocType"));
    view->SetEditing(true);
    platform::ui::GridColumn* c = view->CreateColumn(QStringLiteral("DocType"));
    c->SetCaption(QStringLiteral("类型代码"));
    c->SetVisible(false);
    c = view->CreateColumn(QStringLiteral("DocDesc"));
    c->SetCaption(QStringLiteral("凭证类型"));
    c->SetWidth(120);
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
    c = view->CreateColumn(QStringLiteral("AcctCode"));
    c->SetCaption(QStringLiteral("对方科目"));
    c->SetWidth(100);
    c->SetEditorKind(platform::ui::EditorKind::Button);
    connect(c, &platform::ui::GridColumn::ButtonClick, this, [this, receipts] {
        try {
            PickCategory(receipts);
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    c = view->CreateColumn(QStringLiteral("AcctName"));
    c->SetCaption(QStringLiteral("科目描述"));
    c->SetWidth(120);
    c->SetReadOnly(true);
    c = view->CreateColumn(QStringLiteral("Remark"));
    c->SetCaption(QStringLiteral("备注"));
    c->SetWidth(120);
    page->layout()->addWidget(grid);
    return view;
}

// ------------------------------------------------------------------ loading

void TFinGLAccountingConfigureMForm::Load()
{
    if (m_config->Active())
        m_config->Refresh();
    else
        m_config->Open();
    m_objTypes->Close();
    m_objTypes->SetCommandText(QStringLiteral("WHERE InTag = 0 AND AutoAcctTag = 1 ORDER BY ObjType"));
    m_objTypes->Open();
    for (auto [rows, type] : {std::pair{m_in, ReceiptType}, std::pair{m_out, IssueType}}) {
        rows->Close();
        rows->SetCommandText(QStringLiteral("WHERE ObjType = %1 ORDER BY DocType").arg(type));
        rows->Open();
        (type == ReceiptType ? m_inCounter : m_outCounter) = HighestCode(*rows);
        rows->First();
        if (rows->FieldByName(QStringLiteral("DocTypeFor")).OnChange == nullptr)
            rows->FieldByName(QStringLiteral("DocTypeFor")).OnChange = [rows](platform::Field& f) {
                if (!f.IsNull() && f.AsInteger() != 0)
                    for (const char* name : {"DocTypeAcctID", "AcctCode", "AcctName"})
                        rows->FieldByName(QLatin1String(name)).Clear();
            };
    }
    ShowSlots();
    UpdateCategoryButtons();
}

void TFinGLAccountingConfigureMForm::ShowSlots()
{
    const bool has = m_config->Active() && !m_config->IsEmpty();
    for (const QString& s : Stems()) {
        const QSignalBlocker block(m_codeEdits.value(s));
        m_codeEdits.value(s)->SetEditValue(has ? Variant(Text(*m_config, s + QStringLiteral("Code"))) : Variant::Null());
        m_nameEdits.value(s)->setText(has ? Text(*m_config, s + QStringLiteral("Name")) : QString());
    }
}

// ------------------------------------------------------------------ accounts

void TFinGLAccountingConfigureMForm::EditSettings()
{
    if (m_config->State() == platform::dsEdit || m_config->State() == platform::dsInsert)
        return;
    if (m_config->IsEmpty()) {
        const int rows = m_config->RecordCount();
        m_config->Append();
        m_config->FieldByName(QStringLiteral("RowID")).SetAsInteger(rows + 1);
        for (const char* flag : {"AutoPost", "PurAllowChangingCA", "SalAllowChangingCA"})
            m_config->FieldByName(QLatin1String(flag)).SetAsBoolean(true);
    } else {
        m_config->Edit();
    }
}

void TFinGLAccountingConfigureMForm::SetSlot(const QString& stem, const ClientDataSet* account)
{
    EditSettings();
    SetOrClear(*m_config, stem, account ? account->FieldByName(QStringLiteral("AcctID")).Value() : Variant::Null());
    SetOrClear(*m_config, stem + QStringLiteral("Code"),
               account ? account->FieldByName(QStringLiteral("AcctCode")).Value() : Variant::Null());
    SetOrClear(*m_config, stem + QStringLiteral("Name"),
               account ? account->FieldByName(QStringLiteral("FullName")).Value() : Variant::Null());
    ShowSlots();
}

void TFinGLAccountingConfigureMForm::SetSlotCode(const QString& stem, const QString& code)
{
    if (!m_codeEdits.contains(stem))
        return;
    if (code.isEmpty()) {
        SetSlot(stem, nullptr);
        return;
    }
    ClientDataSet& account = LookupAccount(code, QStringLiteral("Frozen = 0"));
    if (account.IsEmpty())
        throw platform::Error(InvalidCode);
    SetSlot(stem, &account);
}

bool TFinGLAccountingConfigureMForm::RunAccountPicker()
{
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>();
    m_picker->LeafOnly = true;
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    return result == QDialog::Accepted && m_picker->cdsData->Active() && !m_picker->cdsData->IsEmpty();
}

void TFinGLAccountingConfigureMForm::PickSlot(const QString& stem)
{
    if (RunAccountPicker())
        SetSlot(stem, m_picker->cdsData);
}

void TFinGLAccountingConfigureMForm::SetCategory(ClientDataSet& rows, const ClientDataSet* account)
{
    if (rows.IsEmpty())
        return;
    if (rows.State() != platform::dsEdit && rows.State() != platform::dsInsert)
        rows.Edit();
    SetOrClear(rows, QStringLiteral("DocTypeAcctID"),
               account ? account->FieldByName(QStringLiteral("AcctID")).Value() : Variant::Null());
    SetOrClear(rows, QStringLiteral("AcctCode"), account ? account->FieldByName(QStringLiteral("AcctCode")).Value() : Variant::Null());
    SetOrClear(rows, QStringLiteral("AcctName"), account ? account->FieldByName(QStringLiteral("AcctName")).Value() : Variant::Null());
}

void TFinGLAccountingConfigureMForm::SetCategoryCode(bool receipts, const QString& code)
{
    ClientDataSet& rows = *Categories(receipts);
    if (code.trimmed().isEmpty()) {
        SetCategory(rows, nullptr);
        return;
    }
    ClientDataSet& account = LookupAccount(code.trimmed(), QStringLiteral("Frozen = 0"));
    if (account.IsEmpty())
        throw platform::Error(InvalidCode);
    SetCategory(rows, &account);
}

void TFinGLAccountingConfigureMForm::PickCategory(bool receipts)
{
    if (RunAccountPicker())
        SetCategory(*Categories(receipts), m_picker->cdsData);
}

void TFinGLAccountingConfigureMForm::SetCategorySource(bool receipts, int docTypeFor)
{
    ClientDataSet& rows = *Categories(receipts);
    if (rows.IsEmpty())
        return;
    if (rows.State() != platform::dsEdit && rows.State() != platform::dsInsert)
        rows.Edit();
    rows.FieldByName(QStringLiteral("DocTypeFor")).SetAsInteger(docTypeFor);
}

// ------------------------------------------------------------------ categories

void TFinGLAccountingConfigureMForm::CheckCategory(ClientDataSet& rows)
{
    const bool receipts = &rows == m_in;
    platform::ui::GridView* view = receipts ? m_inView : m_outView;
    if (Text(rows, QStringLiteral("DocDesc")).trimmed().isEmpty()) {
        m_pages->setCurrentIndex(1);
        view->SetFocusedColumn(view->ColumnByFieldName(QStringLiteral("DocDesc")));
        throw platform::Error(QStringLiteral("必须输入 '凭证类型 '"));
    }
    if (Int(rows, QStringLiteral("DocTypeFor")) == 0 && Text(rows, QStringLiteral("AcctCode")).trimmed().isEmpty()) {
        m_pages->setCurrentIndex(1);
        view->SetFocusedColumn(view->ColumnByFieldName(QStringLiteral("AcctCode")));
        throw platform::Error(QStringLiteral("必须输入 '对方科目 '"));
    }
}

bool TFinGLAccountingConfigureMForm::CanAdd(bool receipts) const
{
    return (receipts ? m_inCounter : m_outCounter) < MaxCategories;
}

bool TFinGLAccountingConfigureMForm::CanDelete(bool receipts) const
{
    const ClientDataSet& rows = *Categories(receipts);
    return rows.Active() && !rows.IsEmpty() && Int(rows, QStringLiteral("ObjType")) <= 0;
}

void TFinGLAccountingConfigureMForm::UpdateCategoryButtons()
{
    if (!m_addIn)
        return;
    m_addIn->setEnabled(CanAdd(true));
    m_addOut->setEnabled(CanAdd(false));
    m_delIn->setEnabled(CanDelete(true));
    m_delOut->setEnabled(CanDelete(false));
}

void TFinGLAccountingConfigureMForm::AddCategory(bool receipts)
{
    if (!CanAdd(receipts))
        return;
    ClientDataSet& rows = *Categories(receipts);
    int& counter = receipts ? m_inCounter : m_outCounter;
    PostIfEditing(rows);
    rows.Append();
    rows.FieldByName(QStringLiteral("ObjType")).SetAsInteger(-1);
    rows.FieldByName(QStringLiteral("DocTypeFor")).SetAsInteger(0);
    rows.FieldByName(QStringLiteral("DocType")).SetAsString(TwoDigits(counter + 1));
    ++counter;
    UpdateCategoryButtons();
}

void TFinGLAccountingConfigureMForm::DeleteCategory(bool receipts)
{
    if (!CanDelete(receipts))
        return;
    ClientDataSet& rows = *Categories(receipts);
    if (rows.State() == platform::dsInsert || rows.State() == platform::dsEdit)
        rows.Cancel();
    if (CanDelete(receipts))
        rows.Delete();
    UpdateCategoryButtons();
}

// ------------------------------------------------------------------ saving

bool TFinGLAccountingConfigureMForm::Save()
{
    try {
        PostIfEditing(*m_config);
        PostIfEditing(*m_objTypes);
        PostIfEditing(*m_in);
        PostIfEditing(*m_out);
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
        return false;
    }
    // New categories take the codes after the highest stored one, in list order.
    for (auto [rows, type] : {std::pair{m_in, ReceiptType}, std::pair{m_out, IssueType}}) {
        int stored = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            if (Int(*rows, QStringLiteral("ObjType")) < 1)
                continue;
            bool ok = false;
            const int n = Text(*rows, QStringLiteral("DocType")).trimmed().toInt(&ok);
            if (ok)
                stored = std::max(stored, n);
        }
        int next = stored;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            if (Int(*rows, QStringLiteral("ObjType")) >= 1)
                continue;
            rows->Edit();
            rows->FieldByName(QStringLiteral("ObjType")).SetAsInteger(type);
            rows->FieldByName(QStringLiteral("DocType")).SetAsString(TwoDigits(++next));
            if (Int(*rows, QStringLiteral("DocTypeFor")) != 0)
                for (const char* name : {"DocTypeAcctID", "AcctCode", "AcctName"})
                    rows->FieldByName(QLatin1String(name)).Clear();
            rows->Post();
        }
    }
    QXDllExport::BeginWait();
    bool begun = false;
    try {
        QXDllExport::ServerBeginTrans();
        begun = true;
        for (ClientDataSet* rows : {m_config, m_objTypes, m_in, m_out})
            QXDllExport::ApplyUpdatesChecked(*rows, false);
        QXDllExport::ServerCommitTrans();
        begun = false;
        for (ClientDataSet* rows : {m_config, m_objTypes, m_in, m_out})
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
    accept();
    return true;
}
