#include "modules/voucherdesk/templates/FinVTempletFindForm.h"

#include "client/ShellText.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using ShellText::Quoted;

const char* const kCaseFields[][2] = {
    {"Code", "VTempletCode"}, {"FullName", "VTempletFullName"}, {"LevelCode", "LevelCode"}};

} // namespace

TFinVTempletFindForm::TFinVTempletFindForm(QWidget* parent)
    : TFinFindForm(QStringLiteral("FinVTempletFindForm"), QStringLiteral(" 记账凭证模板"),
                   QStringLiteral("QX_FINDocVTemplet"),
                   {{"DocNum", QStringLiteral("模板号"), 80, true},
                    {"NumDesc", QStringLiteral("字"), 40, true},
                    {"TempletDesc", QStringLiteral("模板描述"), 200, true},
                    {"DocCredit", QStringLiteral("金额"), 100, true},
                    {"VTempletFullName", QStringLiteral("模板分类"), 140, true},
                    {"Maker", QStringLiteral("制单人"), 60, true},
                    {"MakeDate", QStringLiteral("制单日期"), 80, true},
                    {"DocStatus", QStringLiteral("状态"), 50, true},
                    {"DocEntry", QStringLiteral("DocEntry"), 60, false},
                    {"Printed", QStringLiteral("打印"), 40, false},
                    {"ApproveTag", QStringLiteral("√"), 24, false},
                    {"CheckTag", QStringLiteral("√"), 24, false},
                    {"DueTag", QStringLiteral("√"), 24, false},
                    {"DocDate", QStringLiteral("日期"), 80, false},
                    {"DocDebit", QStringLiteral("借方"), 100, false},
                    {"BaseRef", QStringLiteral("引用"), 80, false},
                    {"Handler", QStringLiteral("经办人"), 60, false},
                    {"DocType", QStringLiteral("凭证类型"), 60, false},
                    {"FormatStr", QStringLiteral("FormatStr"), 60, false}},
                   parent)
{
    ExtraWhereText = InitialCondition();
    OrderText = QStringLiteral("DocDate Desc, DocEntry Desc");
    for (const char* flag : {"Printed", "ApproveTag", "CheckTag", "DueTag"})
        tvData->ColumnByFieldName(QLatin1String(flag))->SetEditorKind(platform::ui::EditorKind::CheckBox);
    for (const char* amount : {"DocCredit", "DocDebit"})
        tvData->ColumnByFieldName(QLatin1String(amount))->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tvData->ColumnByFieldName(QStringLiteral("DocDebit"))->SetDisplayFormat(AmountFormat(QStringLiteral("02")));

    cdsCase = CreateClientDataSet(QStringLiteral("cdsCase"));
    for (const auto& f : kCaseFields)
        cdsCase->AddField(QLatin1String(f[1]), platform::FieldType::WideString, 256);
    cdsCase->CreateDataSet();
    cdsCase->Append();
    cdsCase->Post();

    cdsTree = CreateClientDataSet(QStringLiteral("cdsTree"));
    cdsTree->SetProviderName(QStringLiteral("QX_DMLevel"));
    cdsTree->SetCommandText(QStringLiteral("WHERE GroupID = 21 ORDER BY LevelCode"));
    // Opened with the form, once its connection is set.
    cdsTree->SetTag(1);
    auto* caseLabel = new QLabel(QStringLiteral("模板分类"), this);
    edCase = new platform::ui::TreePopupEdit(this);
    edCase->setObjectName(QStringLiteral("edCase"));
    edCase->SetReadOnly(true);
    edCase->SetDataBinding(cdsCase, QStringLiteral("VTempletCode"));
    edCase->setFixedWidth(160);
    edCase->SetPopupWidth(360);
    edCase->SetPopupHeight(460);
    platform::ui::DataTreeView* tree = edCase->Tree();
    tree->setObjectName(QStringLiteral("tvTree"));
    tree->SetKeyField(QStringLiteral("LevelCode"));
    tree->SetParentField(QStringLiteral("PLevelCode"));
    tree->SetListField(QStringLiteral("Name"));
    tree->SetDataSet(cdsTree);
    connect(edCase, &platform::ui::TreePopupEdit::NodeChosen, this, [this] { Run([this] { ChooseCategory(); }); });
    caseLabel->setBuddy(edCase);
    top->insertWidget(1, caseLabel);
    top->insertWidget(2, edCase);
}

QString TFinVTempletFindForm::InitialCondition()
{
    return QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'");
}

QString TFinVTempletFindForm::SearchCondition(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const QString equals = Quoted(text);
    const QString contains = Quoted(u'%' + text + u'%');
    QStringList parts;
    for (const char* field : {"NumDesc", "Handler", "Maker"})
        parts << QLatin1String(field) + QStringLiteral(" = ") + equals;
    for (const char* field : {"VTempletFullName", "TempletDesc", "DocSNum", "StatusDesc"})
        parts << QLatin1String(field) + QStringLiteral(" LIKE ") + contains;
    return parts.join(QStringLiteral(" OR "));
}

QString TFinVTempletFindForm::CategoryCondition(const QString& levelCode)
{
    if (levelCode.isEmpty())
        return QString();
    return QStringLiteral("VLevelCode LIKE ") + Quoted(levelCode + u'%');
}

QString TFinVTempletFindForm::AmountFormat(const QString& docType)
{
    if (docType == QLatin1String("02")) {
        const QString format = QXDllExport::SysValues.CurFormat;
        return format.isEmpty() ? QStringLiteral("#,##0.00") : format;
    }
    return QStringLiteral(",#.######%;-,#.######%");
}

void TFinVTempletFindForm::Search()
{
    const QString text = edValue->text();
    if (text.isEmpty() && ExtraWhereText.isEmpty())
        return;
    ExtraWhereText = SearchCondition(text);
    LoadData(true);
}

void TFinVTempletFindForm::ChooseCategory()
{
    if (!cdsTree->Active() || cdsTree->IsEmpty())
        return;
    cdsCase->Edit();
    for (const auto& f : kCaseFields)
        cdsCase->FieldByName(QLatin1String(f[1])).SetAsString(cdsTree->FieldByName(QLatin1String(f[0])).AsString());
    cdsCase->Post();
    const QString levelCode = cdsCase->FieldByName(QStringLiteral("LevelCode")).AsString();
    ExtraWhereText = CategoryCondition(levelCode);
    if (!levelCode.isEmpty())
        edValue->setText(cdsCase->FieldByName(QStringLiteral("VTempletFullName")).AsString());
    LoadData(true);
    tvData->setFocus();
}

void TFinVTempletFindForm::LoadData(bool reload)
{
    TFinFindForm::LoadData(reload);
    HookAmountText();
}

void TFinVTempletFindForm::HookAmountText()
{
    platform::Field* amount = cdsData->Active() ? cdsData->FindField(QStringLiteral("DocCredit")) : nullptr;
    if (!amount || !cdsData->FindField(QStringLiteral("DocType")))
        return;
    amount->OnGetText = [](platform::Field& field, QString& text, bool displayText) {
        if (field.IsNull()) {
            text.clear();
            return;
        }
        if (!displayText) {
            text = field.AsString();
            return;
        }
        const QString type = field.DataSet()->FieldByName(QStringLiteral("DocType")).AsString();
        text = platform::FieldFormat::FormatFloat(AmountFormat(type), field.AsFloat());
    };
}
