#include "modules/bookssetup/FinGLAccountingConfigureMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/common/masterdata/GLAccountingSettings.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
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
#include <QToolButton>
#include <QVBoxLayout>

using platform::ClientDataSet;

namespace {

constexpr int ConfigType = 2002;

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
    m_settings = std::make_unique<TGLAccountingSettings>(*this, QXDllExport::ShellConnection);
    m_settings->CountRows = true;
    m_settings->RunPicker = [this](TSelAccountingForm& picker) { return RunPicker ? RunPicker(picker) : picker.exec(); };
    cdsConfig = m_settings->config;
    cdsObjType = m_settings->objTypes;
    cdsNumCa = m_settings->numCa;
    cdsIn = m_settings->in;
    cdsOut = m_settings->out;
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
        m_settings->AddSettingEditor(form, box, QLatin1String(d.setting), QString::fromUtf8(d.label));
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
    m_wordView = m_settings->AddWordPage(m_pages);
    m_pages->setCurrentIndex(0);
}

TFinGLAccountingConfigureMForm::~TFinGLAccountingConfigureMForm() = default;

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
    m_settings->Open(QStringLiteral("WHERE InTag = 0 AND ISNULL(AcctNumCa,0) > 0 ORDER BY ObjType"));
    for (ClientDataSet* rows : {cdsIn, cdsOut}) {
        rows->AfterScroll = [this](ClientDataSet&) { UpdateButtons(); };
        platform::Field& code = rows->FieldByName(QStringLiteral("AcctCode"));
        code.SetReadOnly(false);
        code.OnSetText = [this, rows](platform::Field&, const QString& text) {
            SetDocTypeCode(rows == cdsIn, text);
        };
    }
    m_wordView->SetFocusedColumn(m_wordView->ColumnByFieldName(QStringLiteral("AcctNumCa")));
    m_settings->ShowSettings();
    UpdateButtons();
}

// ------------------------------------------------------------------ accounts

void TFinGLAccountingConfigureMForm::SetSettingCode(const QString& setting, const QString& code)
{
    m_settings->SetSettingCode(setting, code);
}

void TFinGLAccountingConfigureMForm::PickSetting(const QString& setting)
{
    m_settings->PickSetting(setting);
}

void TFinGLAccountingConfigureMForm::SetDocTypeCode(bool receipts, const QString& code)
{
    m_settings->SetDocTypeCode(receipts, code);
}

void TFinGLAccountingConfigureMForm::PickDocType(bool receipts)
{
    m_settings->PickDocType(receipts);
}

// ------------------------------------------------------------------ document types

void TFinGLAccountingConfigureMForm::CheckDocType(ClientDataSet& rows)
{
    const QString field = TGLAccountingSettings::MissingField(rows, false);
    if (field.isEmpty())
        return;
    platform::ui::GridView* view = &rows == cdsIn ? m_inView : m_outView;
    m_pages->setCurrentIndex(3);
    view->SetFocusedColumn(view->ColumnByFieldName(field));
    throw platform::Error(field == QLatin1String("DocDesc") ? QStringLiteral("必须输入 '凭证类型 '")
                                                            : QStringLiteral("必须输入 '登帐科目 '"));
}

bool TFinGLAccountingConfigureMForm::CanAdd(bool receipts) const
{
    return m_settings->CanAdd(receipts);
}

bool TFinGLAccountingConfigureMForm::CanDelete(bool receipts) const
{
    return m_settings->CanDelete(receipts);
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
    m_settings->AddDocType(receipts);
    UpdateButtons();
}

void TFinGLAccountingConfigureMForm::DeleteDocType(bool receipts)
{
    m_settings->DeleteDocType(receipts);
    UpdateButtons();
}

// ------------------------------------------------------------------ saving

bool TFinGLAccountingConfigureMForm::SaveAll()
{
    if (AccessLevel() != 1 && AccessLevel() != 2)
        return false;
    try {
        for (platform::ui::ButtonEdit* edit : m_settings->CodeEdits())
            if (edit->IsModified() && !edit->PostEditValue())
                return false;
        m_settings->PostAll();
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    m_settings->NumberNewDocTypes();
    if (!m_settings->Apply())
        return false;
    UpdateButtons();
    return true;
}
