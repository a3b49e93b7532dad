/*
 * Builds the tabs of the posting-account settings from a table and hands the data work to one
 * TGLAccountingSettings object. The constructor creates that object and the widgets; rows arrive
 * later, when ShowModule calls Load. Typed codes, picks, and adding or deleting document types are
 * passed straight to the settings object. SaveAll is the one path here that writes back: it checks
 * the level, posts pending edits, numbers new document types and applies, stopping at the first
 * step that fails.
 */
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
// The order of this table is the order on screen: a tab or box is created when its first row is
// met. A row with a known tab and heading joins that box, while a new heading opens another box at
// the bottom of its tab.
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

// Built once on the first call from SettingDefs, so the names keep the table's order and a row
// added there appears here as well.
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
    // RunPicker is looked up when a picker opens, not now, so it can be set or replaced after
    // construction. While it is empty the picker runs modally through exec.
    m_settings->RunPicker = [this](TSelAccountingForm& picker) { return RunPicker ? RunPicker(picker) : picker.exec(); };
    // The five dataset pointers are copied only here and Load does not renew them, so the settings
    // object must keep the same datasets across reloads.
    cdsConfig = m_settings->config;
    cdsObjType = m_settings->objTypes;
    cdsNumCa = m_settings->numCa;
    cdsIn = m_settings->in;
    cdsOut = m_settings->out;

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
    // Each row finds or creates its tab, then its box under the key tab/heading. The first four
    // rows show it: "销售/" is created by SalAdvance and reused by the next two, then
    // SalDomesticReceivales opens "销售/客户主文件默认科目" on the same tab.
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
    // The stretch has to follow the last box of a tab to keep the boxes at the top. The hash's
    // arbitrary order does not matter, as each tab gets exactly one.
    for (QVBoxLayout* tab : tabs)
        tab->addStretch(1);

    // "存货": the two document-type grids.
    m_settings->AddDocTypePage(m_pages, {"存货", "设置内部存货入库凭证类型及记账科目:", "设置内部存货出库凭证类型及记账科目:",
                                         true, "登帐科目", 140, 110, 150, {}});

    // "记账字": the voucher word of each object type that has one.
    m_wordView = m_settings->AddWordPage(m_pages);
    m_pages->setCurrentIndex(0);
}

// Defined here because the header only forward-declares TGLAccountingSettings, and unique_ptr
// needs the complete type to delete it.
TFinGLAccountingConfigureMForm::~TFinGLAccountingConfigureMForm() = default;

void TFinGLAccountingConfigureMForm::PrepareModule(bool& canShow)
{
    SetObjType(ConfigType);
    SetTitle(QStringLiteral("凭证记账科目"));
    SetSubTitle(QStringLiteral("设定"));
    // Only levels 1 and 2 enable saving. SaveAll repeats the test because it is public and can be
    // called without the button.
    m_modify->setEnabled(AccessLevel() == 1 || AccessLevel() == 2);
    TQXCustomChildForm::PrepareModule(canShow);
}

void TFinGLAccountingConfigureMForm::ShowModule(bool& canShow)
{
    // Every show loads again, which also brings the first tab back to the front.
    Load();
    TQXCustomChildForm::ShowModule(canShow);
}

// ------------------------------------------------------------------ loading

void TFinGLAccountingConfigureMForm::Load()
{
    m_pages->setCurrentIndex(0);
    // ISNULL turns a missing word into 0, so object types with NULL or 0 are left out of the word
    // list and one with 3 is kept.
    m_settings->Open(QStringLiteral("WHERE InTag = 0 AND ISNULL(AcctNumCa,0) > 0 ORDER BY ObjType"));
    for (ClientDataSet* rows : {cdsIn, cdsOut}) {
        platform::Field& code = rows->FieldByName(QStringLiteral("AcctCode"));
        code.SetReadOnly(false);
        // Text typed into the code column goes through SetDocTypeCode instead of being stored as
        // it stands. The lambda captures the dataset pointer by value, and comparing it with cdsIn
        // tells receipts from issues.
        code.OnSetText = [this, rows](platform::Field&, const QString& text) {
            SetDocTypeCode(rows == cdsIn, text);
        };
    }
    m_wordView->SetFocusedColumn(m_wordView->ColumnByFieldName(QStringLiteral("AcctNumCa")));
    m_settings->ShowSettings();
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

// Reached both from callers and from the OnSetText handler that Load installs, so grid typing and
// direct calls follow the same path.
void TFinGLAccountingConfigureMForm::SetDocTypeCode(bool receipts, const QString& code)
{
    m_settings->SetDocTypeCode(receipts, code);
}

void TFinGLAccountingConfigureMForm::PickDocType(bool receipts)
{
    m_settings->PickDocType(receipts);
}

// ------------------------------------------------------------------ document types

bool TFinGLAccountingConfigureMForm::CanAdd(bool receipts) const
{
    return m_settings->CanAdd(receipts);
}

bool TFinGLAccountingConfigureMForm::CanDelete(bool receipts) const
{
    return m_settings->CanDelete(receipts);
}

void TFinGLAccountingConfigureMForm::AddDocType(bool receipts)
{
    m_settings->AddDocType(receipts);
}

void TFinGLAccountingConfigureMForm::DeleteDocType(bool receipts)
{
    m_settings->DeleteDocType(receipts);
}

// ------------------------------------------------------------------ saving

bool TFinGLAccountingConfigureMForm::SaveAll()
{
    if (AccessLevel() != 1 && AccessLevel() != 2)
        return false;
    try {
        // A code still being typed may not have left its editor yet, so modified editors are
        // posted first. The first refusal ends the save with nothing applied, though editors
        // posted before it keep their new values.
        for (platform::ui::ButtonEdit* edit : m_settings->CodeEdits())
            if (edit->IsModified() && !edit->PostEditValue())
                return false;
        m_settings->PostAll();
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    // Numbering comes after PostAll, when pending edits are in the rows, and before Apply, so that
    // new document types are sent with their codes.
    m_settings->NumberNewDocTypes();
    if (!m_settings->Apply())
        return false;
    // Reached only after a successful Apply; a failed one returns false and leaves the buttons as
    // they were.
    m_settings->UpdateDocTypeButtons();
    return true;
}
