#include "modules/periodclose/FinGLAutoPostMForm.h"

#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/periodclose/AutoPostRows.h"
#include "modules/periodclose/FinGLAutoPostEditForm.h"
#include "ledger/GLPostRun.h"
#include "modules/periodclose/PeriodCloseDM.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using AutoPostRows::EnsureEdit;
using AutoPostRows::Int;
using AutoPostRows::PostIfEditing;
using AutoPostRows::Put;
using AutoPostRows::Text;
using platform::ClientDataSet;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

std::unique_ptr<ClientDataSet> Open(const QString& provider, const QString& commandText)
{
    auto ds = AutoPostRows::Remote(QString(), provider);
    ds->SetCommandText(commandText);
    ds->Open();
    return ds;
}

} // namespace

TFinGLAutoPostMForm::TFinGLAutoPostMForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    setObjectName(QStringLiteral("FinGLAutoPostMForm"));
    setWindowTitle(QStringLiteral("自动转账"));
    SetObjType(2054);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetRemoteServer(QXDllExport::AppServer);
    cdsData->SetProviderName(QStringLiteral("QX_FINGLAutoPost"));
    cdsData->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DocNum"));
    cdsIF = CreateClientDataSet(QStringLiteral("cdsIF"));
    for (const auto& [name, type, size] :
         {std::tuple{"PeriodID", platform::FieldType::Integer, 0}, std::tuple{"DocPeriodID", platform::FieldType::Integer, 0},
          std::tuple{"DocDate", platform::FieldType::DateTime, 0}, std::tuple{"TaxDateTo", platform::FieldType::DateTime, 0},
          std::tuple{"ValueDateTo", platform::FieldType::DateTime, 0}, std::tuple{"DueTag", platform::FieldType::Boolean, 0},
          std::tuple{"Explanation", platform::FieldType::WideString, 128}, std::tuple{"NumCa", platform::FieldType::Integer, 0}})
        cdsIF->AddField(QLatin1String(name), type, size);

    auto* outer = new QVBoxLayout(this);
    auto* period = new QGroupBox(QStringLiteral("会计期间"), this);
    auto* row = new QHBoxLayout(period);
    edYear = new QLineEdit(period);
    edPeriodNo = new QLineEdit(period);
    for (QLineEdit* e : {edYear, edPeriodNo}) {
        e->setReadOnly(true);
        e->setFixedWidth(70);
    }
    row->addWidget(new QLabel(QStringLiteral("会计年度"), period));
    row->addWidget(edYear);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("会计期间"), period));
    row->addWidget(edPeriodNo);
    row->addStretch(1);
    outer->addWidget(period);

    tvData = AutoPostRows::MakeGrid(this, QStringLiteral("Data"), cdsData,
                                {{"DocNum", "编号", 80, true}, {"DocDesc", "转账说明", 260, true},
                                 {"CaptionDesc", "凭证类别", 90, true}, {"LastDate", "最近转账日期", 110, true},
                                 {"SelectTag", "选择", 50, false}},
                                grdData);
    tvData->SetKeyFieldNames(QStringLiteral("DocNum"));
    {
        GridColumn* select = tvData->ColumnByFieldName(QStringLiteral("SelectTag"));
        select->SetEditorKind(platform::ui::EditorKind::CheckBox);
        select->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        platform::ui::EditorProperties p = select->Properties();
        p.immediatePost = true;
        select->SetProperties(p);
        tvData->ColumnByFieldName(QStringLiteral("LastDate"))->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    }
    outer->addWidget(grdData);

    auto* options = new QHBoxLayout;
    ckDueTag = new QCheckBox(QStringLiteral("包含未登帐凭证"), this);
    options->addWidget(ckDueTag);
    options->addStretch(1);
    outer->addLayout(options);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("添加"), this);
    btnEdit = new QPushButton(QStringLiteral("编辑"), this);
    btnDelete = new QPushButton(QStringLiteral("删除"), this);
    btnSelectAll = new QPushButton(QStringLiteral("选择全部"), this);
    btnUnSelectAll = new QPushButton(QStringLiteral("取消选择"), this);
    btnRun = new QPushButton(QStringLiteral("执行"), this);
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnSelectAll, btnUnSelectAll})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnRun);
    outer->addLayout(buttons);
    lbInfo = new QLabel(QStringLiteral("提示：未设置总账启用会计期间不能进行期末结转损益处理。"), this);
    lbInfo->setStyleSheet(QStringLiteral("color: red"));
    lbInfo->setVisible(false);
    outer->addWidget(lbInfo);
    outer->addStretch(1);

    AutoPostRows::OnClick(btnAdd, [this] { btnAddClick(); });
    AutoPostRows::OnClick(btnEdit, [this] { btnEditClick(); });
    AutoPostRows::OnClick(btnDelete, [this] { btnDeleteClick(); });
    AutoPostRows::OnClick(btnSelectAll, [this] { btnSelectAllClick(); });
    AutoPostRows::OnClick(btnUnSelectAll, [this] { btnUnSelectAllClick(); });
    AutoPostRows::OnClick(btnRun, [this] { btnRunClick(); });
    resize(640, 400);
}

TFinGLAutoPostMForm::~TFinGLAutoPostMForm() = default;

void TFinGLAutoPostMForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("自动转账"));
    SetSubTitle(QStringLiteral("处理"));
}

void TFinGLAutoPostMForm::ShowModule(bool& canShow)
{
    TQXCustomChildForm::ShowModule(canShow);
    LoadList();
    const GLPostRun::PeriodRow now = GLPostRun::ReadCurrentPeriod(*QXDllExport::AppServer);
    GLStartPeriodID = now.startPeriod;
    GLNowPeriodID = now.startPeriod != 0 ? now.period : 0;
    if (now.startPeriod != 0) {
        edYear->setText(QString::number(now.year));
        edPeriodNo->setText(QString::number(now.no));
    } else {
        edYear->clear();
        edPeriodNo->clear();
    }
    btnRun->setEnabled(now.startPeriod != 0);
    lbInfo->setVisible(now.startPeriod == 0);
}

void TFinGLAutoPostMForm::LoadList()
{
    cdsData->Close();
    cdsData->Open();
    UpdateButtons();
}

void TFinGLAutoPostMForm::UpdateButtons()
{
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    for (QPushButton* b : {btnDelete, btnEdit, btnSelectAll, btnUnSelectAll})
        b->setEnabled(rows);
    FitGrid();
}

int TFinGLAutoPostMForm::GridRows() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int work = screen ? screen->availableGeometry().height() : 768;
    return AutoPostRows::ListGridRows(work, cdsData->Active() ? cdsData->RecordCount() : 0);
}

void TFinGLAutoPostMForm::FitGrid()
{
    const int frame = 2 * grdData->frameWidth() + 4;
    grdData->setFixedHeight(tvData->HeaderHeight() + GridRows() * tvData->DataRowHeight() + frame);
}

int TFinGLAutoPostMForm::DefaultNumCa()
{
    const auto words = Open(QStringLiteral("QX_BMListNumCa"), QStringLiteral("WHERE ObjType = 2101 ORDER BY SortNo"));
    for (words->First(); !words->Eof(); words->Next())
        if (Text(*words, "NumDesc") == u"记")
            return words->FieldByName(QStringLiteral("NumCa")).AsInteger();
    return 0;
}

void TFinGLAutoPostMForm::btnAddClick()
{
    const int numCa = DefaultNumCa();
    cdsData->Append();
    if (numCa > 0)
        cdsData->FieldByName(QStringLiteral("NumCa")).SetValue(Variant(numCa));
    cdsData->FieldByName(QStringLiteral("SelectTag")).SetValue(Variant(false));
    EditDefinition();
}

void TFinGLAutoPostMForm::EditDefinition()
{
    if (!cdsData->Active() || (cdsData->IsEmpty() && cdsData->State() != platform::dsInsert))
        return;
    if (!Editor)
        Editor = TQXCustomForm::Create<TFinGLAutoPostEditForm>(this);
    Editor->Bind(*cdsData);
    const bool saved = Editor->exec() == QDialog::Accepted;
    if (saved) {
        if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
            cdsData->Post();
    } else if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert) {
        cdsData->Cancel();
    } else {
        // A save that failed left the row posted but not stored.
        cdsData->RevertRecord();
    }
    UpdateButtons();
}

void TFinGLAutoPostMForm::btnDeleteClick()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Cancel();
    if (QXUtils::AskQuestion(QStringLiteral("是否删除[") + Text(*cdsData, "DocDesc") + QStringLiteral("]自动结转项？")) != 1)
        return;
    const QString number = ShellText::Quoted(Text(*cdsData, "DocNum"));
    const QString batch = QStringLiteral("delete T0211012 where DocNum = ") + number + QStringLiteral(" \n") +
                          QStringLiteral("delete T0211011 where DocNum = ") + number + QStringLiteral(" \n") +
                          QStringLiteral("delete T0211010 where DocNum = ") + number + u' ';
    if (!AutoPostRows::InTransaction([&batch] { QXDllExport::ExecuteBatch(batch); }))
        return;
    RemoveRow();
    UpdateButtons();
}

void TFinGLAutoPostMForm::RemoveRow()
{
    // A row never stored only loses its insert; any other loses its
    // pending change and leaves without a deletion in the log.
    if (cdsData->GetUpdateStatus() == platform::usInserted) {
        cdsData->RevertRecord();
        return;
    }
    cdsData->RevertRecord();
    cdsData->SetLogChanges(false);
    try {
        cdsData->Delete();
    } catch (...) {
        cdsData->SetLogChanges(true);
        throw;
    }
    cdsData->SetLogChanges(true);
}

void TFinGLAutoPostMForm::SetAllSelected(bool on)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
    const platform::Bookmark here = cdsData->GetBookmark();
    cdsData->DisableControls();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        platform::Field& f = cdsData->FieldByName(QStringLiteral("SelectTag"));
        if (!f.IsNull() && f.AsBoolean() == on)
            continue;
        cdsData->Edit();
        f.SetValue(Variant(on));
        cdsData->Post();
    }
    cdsData->GotoBookmark(here);
    cdsData->EnableControls();
}

QString TFinGLAutoPostMForm::PeriodRefusal(const ClientDataSet& period)
{
    if (!period.Active() || period.IsEmpty())
        return QStringLiteral("凭证日期所在期间不存在，不能保存凭证。");
    const platform::Field& closed = period.FieldByName(QStringLiteral("GLPost"));
    if (!closed.IsNull() && closed.AsBoolean())
        return QStringLiteral("凭证日期所在会计期间已经结账，不可以添加记账凭证。");
    if (Text(period, "Active") != u"Y")
        return QStringLiteral("凭证日期所在会计期间没有激活，不可以添加记账凭证。");
    if (Text(period, "Locked") == u"Y")
        return QStringLiteral("凭证日期所在会计期间被冻结，不可以添加记账凭证。");
    return QString();
}

void TFinGLAutoPostMForm::btnRunClick()
{
    if (!btnRun->isEnabled())
        return;
    if (QXUtils::AskQuestion(QStringLiteral("是否进行期末自动转账处理？")) != 1)
        return;
    try {
        Run();
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
    }
}

void TFinGLAutoPostMForm::Run()
{
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
    bool any = false;
    {
        ClientDataSet rows;
        rows.CloneCursor(*cdsData, true);
        for (rows.First(); !rows.Eof() && !any; rows.Next()) {
            const platform::Field& f = rows.FieldByName(QStringLiteral("SelectTag"));
            any = !f.IsNull() && f.AsBoolean();
        }
    }
    if (!any)
        throw platform::Error(QStringLiteral("必须选择自动结转凭证项！"));
    const auto period = Open(QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("WHERE PeriodID = %1").arg(GLNowPeriodID));
    if (const QString refusal = PeriodRefusal(*period); !refusal.isEmpty())
        throw platform::Error(refusal);

    const Variant to = period->FieldByName(QStringLiteral("PostingTo")).Value();
    cdsIF->Close();
    cdsIF->CreateDataSet();
    cdsIF->Append();
    cdsIF->FieldByName(QStringLiteral("PeriodID")).SetValue(Variant(GLNowPeriodID));
    cdsIF->FieldByName(QStringLiteral("DueTag")).SetValue(Variant(ckDueTag->isChecked()));
    cdsIF->FieldByName(QStringLiteral("DocPeriodID")).SetValue(period->FieldByName(QStringLiteral("PeriodID")).Value());
    for (const char* date : {"DocDate", "TaxDateTo", "ValueDateTo"})
        cdsIF->FieldByName(QLatin1String(date)).SetValue(to);
    cdsIF->Post();

    if (!DM)
        DM = new TPeriodCloseDM(this);
    DM->cdsIF->Close();
    DM->cdsIF->SetData(cdsIF->Data());
    DM->cdsAutoPost->Close();
    DM->cdsAutoPost->SetData(cdsData->Data());
    DM->RunAutoTransfers();
    bool canShow = true;
    ShowModule(canShow);
}
