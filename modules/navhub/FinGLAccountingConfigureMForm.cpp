#include "modules/navhub/FinGLAccountingConfigureMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/common/masterdata/GLAccountingSettings.h"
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
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::ClientDataSet;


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
    m_settings = std::make_unique<TGLAccountingSettings>(*this, Connection());
    m_settings->RunPicker = [this](TSelAccountingForm& picker) { return RunPicker ? RunPicker(picker) : picker.exec(); };
    m_config = m_settings->config;
    m_objTypes = m_settings->objTypes;
    m_numCa = m_settings->numCa;
    m_in = m_settings->in;
    m_out = m_settings->out;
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
        m_settings->AddSettingEditor(form, box, QString::fromLatin1(stem), QString::fromUtf16(label));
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
    m_settings->AddWordPage(m_pages);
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

    try {
        Load();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

TFinGLAccountingConfigureMForm::~TFinGLAccountingConfigureMForm() = default;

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
    m_settings->Open(QStringLiteral("WHERE InTag = 0 AND AutoAcctTag = 1 ORDER BY ObjType"));
    for (ClientDataSet* rows : {m_in, m_out}) {
        if (rows->FieldByName(QStringLiteral("DocTypeFor")).OnChange == nullptr)
            rows->FieldByName(QStringLiteral("DocTypeFor")).OnChange = [rows](platform::Field& f) {
                if (!f.IsNull() && f.AsInteger() != 0)
                    for (const char* name : {"DocTypeAcctID", "AcctCode", "AcctName"})
                        rows->FieldByName(QLatin1String(name)).Clear();
            };
    }
    m_settings->ShowSettings();
    UpdateCategoryButtons();
}

// ------------------------------------------------------------------ accounts

void TFinGLAccountingConfigureMForm::SetSlotCode(const QString& stem, const QString& code)
{
    m_settings->SetSettingCode(stem, code);
}

void TFinGLAccountingConfigureMForm::PickSlot(const QString& stem)
{
    m_settings->PickSetting(stem);
}

void TFinGLAccountingConfigureMForm::SetCategoryCode(bool receipts, const QString& code)
{
    m_settings->SetDocTypeCode(receipts, code);
}

void TFinGLAccountingConfigureMForm::PickCategory(bool receipts)
{
    m_settings->PickDocType(receipts);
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
    const QString field = TGLAccountingSettings::MissingField(rows, true);
    if (field.isEmpty())
        return;
    platform::ui::GridView* view = &rows == m_in ? m_inView : m_outView;
    m_pages->setCurrentIndex(1);
    view->SetFocusedColumn(view->ColumnByFieldName(field));
    throw platform::Error(field == QLatin1String("DocDesc") ? QStringLiteral("必须输入 '凭证类型 '")
                                                            : QStringLiteral("必须输入 '对方科目 '"));
}

bool TFinGLAccountingConfigureMForm::CanAdd(bool receipts) const
{
    return m_settings->CanAdd(receipts);
}

bool TFinGLAccountingConfigureMForm::CanDelete(bool receipts) const
{
    return m_settings->CanDelete(receipts);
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
    m_settings->AddDocType(receipts);
    UpdateCategoryButtons();
}

void TFinGLAccountingConfigureMForm::DeleteCategory(bool receipts)
{
    m_settings->DeleteDocType(receipts);
    UpdateCategoryButtons();
}

// ------------------------------------------------------------------ saving

bool TFinGLAccountingConfigureMForm::Save()
{
    try {
        m_settings->PostAll();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
        return false;
    }
    m_settings->NumberNewDocTypes();
    if (!m_settings->Apply())
        return false;
    accept();
    return true;
}
