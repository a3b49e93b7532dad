/*
 * Builds a three-tab dialog for posting accounts and leaves nearly all the data work to one
 * TGLAccountingSettings object. The constructor creates that object first, lets it add editors and
 * pages to the tabs, and loads the data last. The slot and category methods mostly pass their
 * arguments on to it, choosing a slot by its stem and a category list by the receipts flag. Save
 * posts, numbers and applies the changes in that order and closes the dialog only if this
 * succeeds.
 */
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


// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. The constructor's slotDefs repeats the same eight stems with section and label; a new
// slot has to be entered in both.
const QStringList& TFinGLAccountingConfigureMForm::Stems()
{
    static const QStringList stems{QStringLiteral("SalAdvance"),   QStringLiteral("SalCashDiscount"),
                                   QStringLiteral("PurAdvance"),   QStringLiteral("PurCashDiscount"),
                                   QStringLiteral("RoundingAccount"), QStringLiteral("REDiffGain"),
                                   QStringLiteral("REDiffLoss"),   QStringLiteral("MBaseCost")};
    return stems;
}

// Pairs of source code and caption offered on the "存货" page. Code 0 means a counter account named
// by the user, the others an account taken from the stock item of the document line. The codes
// have gaps, so look one up by its value and not by position: code 18 stands at index 7.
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
    // The form's own RunPicker is read at the moment a picker is needed, so a hook set after
    // construction still takes effect. Without one, the picker runs modally.
    m_settings->RunPicker = [this](TSelAccountingForm& picker) { return RunPicker ? RunPicker(picker) : picker.exec(); };
    // These members are copied once, before anything is loaded, so the settings object must have
    // set them by the end of its constructor.
    m_config = m_settings->config;
    m_objTypes = m_settings->objTypes;
    m_numCa = m_settings->numCa;
    m_in = m_settings->in;
    m_out = m_settings->out;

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
    // Section, stem and label of each slot. Rows of one section must stay together, because a
    // change of section starts a new group box; these eight rows give four boxes with 2, 2, 3 and
    // 1 editors.
    const std::tuple<const char16_t*, const char*, const char16_t*> slotDefs[] = {
        {u"销售", "SalAdvance", u"客户订金负债帐户"},   {u"销售", "SalCashDiscount", u"折扣支出或销售成本帐"},
        {u"采购", "PurAdvance", u"供应商订金资产帐户"}, {u"采购", "PurCashDiscount", u"折扣收入科目"},
        {u"总账", "RoundingAccount", u"舍入科目"},      {u"总账", "REDiffGain", u"已实现的汇兑收益"},
        {u"总账", "REDiffLoss", u"已实现的汇兑损失"},   {u"生产", "MBaseCost", u"生产成本科目"}};
    QGroupBox* box = nullptr;
    QFormLayout* form = nullptr;
    QString section;
    for (const auto& [sec, stem, label] : slotDefs) {
        // The section starts out empty, so the first row opens a box and neither box nor form is
        // null when the editor is added.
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
    m_settings->AddDocTypePage(m_pages, {"存货", "设置其他入库单据类别及存货的对方记账科目:",
                                         "设置其他出库单据类别及存货的对方记账科目:", false, "对方科目", 120, 100, 0,
                                         Sources()});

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
    // The result of Save is not needed here: on failure the dialog simply stays open.
    connect(ok, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(640, 520);

    // Loading waits until the pages exist, since ShowSettings needs the editors to fill. A
    // platform error is shown here and does not leave the constructor, so the dialog is still
    // created.
    try {
        Load();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

// Defined here and not inline because unique_ptr needs the complete TGLAccountingSettings to
// delete it.
TFinGLAccountingConfigureMForm::~TFinGLAccountingConfigureMForm() = default;

// ------------------------------------------------------------------ loading

void TFinGLAccountingConfigureMForm::Load()
{
    // The condition goes in as ready SQL text and limits the types to those with InTag 0 and
    // AutoAcctTag 1. The rows must be open before the settings are shown.
    m_settings->Open(QStringLiteral("WHERE InTag = 0 AND AutoAcctTag = 1 ORDER BY ObjType"));
    m_settings->ShowSettings();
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

// Writes the source code into the current row of the chosen list, for example 11 for the stock
// asset account of the line. The value is not checked against Sources, and the row is left in
// edit, unposted.
void TFinGLAccountingConfigureMForm::SetCategorySource(bool receipts, int docTypeFor)
{
    ClientDataSet& rows = *Categories(receipts);
    // An empty list has no current row to change, so the call does nothing.
    if (rows.IsEmpty())
        return;
    // A row already being edited or inserted keeps its state and what has been typed so far.
    if (rows.State() != platform::dsEdit && rows.State() != platform::dsInsert)
        rows.Edit();
    rows.FieldByName(QStringLiteral("DocTypeFor")).SetAsInteger(docTypeFor);
}

// ------------------------------------------------------------------ categories

bool TFinGLAccountingConfigureMForm::CanAdd(bool receipts) const
{
    return m_settings->CanAdd(receipts);
}

bool TFinGLAccountingConfigureMForm::CanDelete(bool receipts) const
{
    return m_settings->CanDelete(receipts);
}

void TFinGLAccountingConfigureMForm::AddCategory(bool receipts)
{
    m_settings->AddDocType(receipts);
}

void TFinGLAccountingConfigureMForm::DeleteCategory(bool receipts)
{
    m_settings->DeleteDocType(receipts);
}

// ------------------------------------------------------------------ saving

bool TFinGLAccountingConfigureMForm::Save()
{
    // Rows still in edit must be posted first, or their last input would be missing from the steps
    // below. A platform error here is shown and leaves the dialog open for correction.
    try {
        m_settings->PostAll();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
        return false;
    }
    // Numbering comes between posting and applying, so that new types already carry their numbers
    // when Apply runs.
    m_settings->NumberNewDocTypes();
    // Apply reports failure through its result; the dialog then stays open with the entries in
    // place, and the user can try again.
    if (!m_settings->Apply())
        return false;
    accept();
    return true;
}
