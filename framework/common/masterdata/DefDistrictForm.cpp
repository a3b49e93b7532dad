#include "framework/common/masterdata/DefDistrictForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using platform::Variant;

namespace {
const QString Word = QStringLiteral("城市/地区");
}

TDefDistrictForm::TDefDistrictForm(QWidget* parent) : TDefLevelForm(parent)
{
    setObjectName(QStringLiteral("DefDistrictForm"));
    GroupID = 10;
    Title = Word;
}

void TDefDistrictForm::SetTexts()
{
    Title = Word;
    TDefLevelForm::SetTexts();
    lbTitle->setText(u' ' + Word);
}

bool TDefDistrictForm::LocateInitial()
{
    return !InitialLevelCode.isEmpty() && cdsData->Locate(QStringLiteral("LevelCode"), Variant(InitialLevelCode));
}

bool TDefDistrictForm::RefuseDelete()
{
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_DMAddress"));
    cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE LevelCode Like ") +
                              LevelTreeSql::Quoted(cdsData->FieldByName(QStringLiteral("LevelCode")).AsString() + u'%'));
    cdsPublic->Open();
    const bool used = !cdsPublic->IsEmpty();
    cdsPublic->Close();
    if (used)
        QXUtils::ShowWarningInfo(QStringLiteral("城市/地区已经被使用，不可以删除。"));
    return used;
}

TDefLevelMForm* TDefDistrictForm::MakeEditDialog()
{
    return TQXCustomForm::Create<TDefDistrictMForm>(this);
}

TDefLevelMoveToForm* TDefDistrictForm::MakeMoveToDialog()
{
    return TQXCustomForm::Create<TDefDistrictMoveToForm>(this);
}

// ---- node dialog

TDefDistrictMForm::TDefDistrictMForm(QWidget* parent) : TDefLevelMForm(parent)
{
    setObjectName(QStringLiteral("DefDistrictMForm"));
    edInfoA = new QLineEdit(this);
    edInfoA->setObjectName(QStringLiteral("edInfoA"));
    edInfoA->setMaxLength(50);
    edInfoB = new QLineEdit(this);
    edInfoB->setObjectName(QStringLiteral("edInfoB"));
    edInfoB->setMaxLength(50);
    grdFields->addWidget(new QLabel(QStringLiteral("邮政编码"), this), 2, 0);
    grdFields->addWidget(edInfoA, 2, 1);
    grdFields->addWidget(new QLabel(QStringLiteral("电话区号"), this), 3, 0);
    grdFields->addWidget(edInfoB, 3, 1);
    auto* types = new QGroupBox(QStringLiteral("城市/地区类别："), this);
    auto* typeGrid = new QGridLayout(types);
    int at = 0;
    for (auto [button, name, caption] :
         {std::tuple{&rbCtry, "rbCtry", u"国家"}, std::tuple{&rbState, "rbState", u"省/州"},
          std::tuple{&rbCnty, "rbCnty", u"行政区"}, std::tuple{&rbCity, "rbCity", u"城市"},
          std::tuple{&rbBlock, "rbBlock", u"城区"}, std::tuple{&rbArea, "rbArea", u"区域"}}) {
        *button = new QRadioButton(QString::fromUtf16(caption), types);
        (*button)->setObjectName(QString::fromLatin1(name));
        typeGrid->addWidget(*button, at / 3, at % 3);
        ++at;
        connect(*button, &QRadioButton::clicked, this, [this] {
            const int type = CheckedType();
            ckInFull->setChecked(type == 12 || type == 14 || type == 15);
        });
    }
    grdFields->addWidget(types, 4, 0, 1, 2);
    grdFields->removeWidget(ckInFull);
    grdFields->addWidget(ckInFull, 5, 0, 1, 2);
    resize(393, 374);
}

QList<QRadioButton*> TDefDistrictMForm::Radios() const
{
    return {rbCtry, rbState, rbCnty, rbCity, rbBlock, rbArea};
}

void TDefDistrictMForm::SetDistrictType(int type)
{
    const QList<QRadioButton*> radios = Radios();
    for (QRadioButton* r : radios)
        r->setAutoExclusive(false);
    for (int i = 0; i < radios.size(); ++i)
        radios[i]->setChecked(type == 11 + i);
    for (QRadioButton* r : radios)
        r->setAutoExclusive(true);
    ckInFull->setChecked(type == 12 || type == 13 || type == 15);
}

int TDefDistrictMForm::CheckedType() const
{
    const QList<QRadioButton*> radios = Radios();
    for (int i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked())
            return 11 + i;
    return 16;
}

int TDefDistrictMForm::ChildType(int type)
{
    switch (type) {
    case 11:
        return 12;
    case 12:
        return 14;
    case 14:
        return 15;
    case 15:
        return 16;
    default:
        return 0;
    }
}

void TDefDistrictMForm::Prepare()
{
    Title = Word;
    TDefLevelMForm::Prepare();
    lbTitle->setText(u' ' + Word);
    lbName->setText(QStringLiteral("城市/区域名称"));
    platform::ClientDataSet& tree = *TreeDataSet;
    const bool empty = !tree.Active() || tree.IsEmpty();
    const int currentType = empty ? 0 : tree.FieldByName(QStringLiteral("TypeID")).AsInteger();
    if (!Opening.IsNew()) {
        SetDistrictType(cdsData->FieldByName(QStringLiteral("TypeID")).AsInteger());
        edInfoA->setText(cdsData->FieldByName(QStringLiteral("InfoA")).AsString());
        edInfoB->setText(cdsData->FieldByName(QStringLiteral("InfoB")).AsString());
        ckInFull->setChecked(cdsData->FieldByName(QStringLiteral("InFull")).AsBoolean());
        return;
    }
    edName->clear();
    edInfoA->clear();
    edInfoB->clear();
    if (!Opening.AddsChild()) {
        SetDistrictType(currentType);
        return;
    }
    if (empty)
        return;
    if (currentType == 13 || currentType == 16) {
        // Past the regions and areas above, the first other ancestor's type.
        int type = 0;
        QString up = tree.FieldByName(QStringLiteral("PLevelCode")).AsString();
        while (!up.isEmpty() && tree.Locate(QStringLiteral("LevelCode"), Variant(up))) {
            const int t = tree.FieldByName(QStringLiteral("TypeID")).AsInteger();
            if (t != 13 && t != 16) {
                type = t;
                break;
            }
            up = tree.FieldByName(QStringLiteral("PLevelCode")).AsString();
        }
        tree.Locate(QStringLiteral("ID"), Opening.currentKey);
        SetDistrictType(ChildType(type));
    } else if (ChildType(currentType) != 0) {
        SetDistrictType(ChildType(currentType));
    }
}

void TDefDistrictMForm::FillRow(platform::ClientDataSet& row)
{
    row.FieldByName(QStringLiteral("TypeID")).SetAsInteger(CheckedType());
    for (auto [field, edit] : {std::pair{"InfoA", edInfoA}, std::pair{"InfoB", edInfoB}}) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty())
            row.FieldByName(QString::fromLatin1(field)).Clear();
        else
            row.FieldByName(QString::fromLatin1(field)).SetAsString(text);
    }
}

QString TDefDistrictMForm::FailureText(bool rowGone) const
{
    return rowGone ? QStringLiteral("保存失败，城市/地区已经被其他用户删除。") : QStringLiteral("保存失败！");
}

// ---- move-to dialog

TDefDistrictMoveToForm::TDefDistrictMoveToForm(QWidget* parent) : TDefLevelMoveToForm(parent)
{
    setObjectName(QStringLiteral("DefDistrictMoveToForm"));
}

QString TDefDistrictMoveToForm::Instruction(const LevelNode& node) const
{
    return QStringLiteral("将“") + node.fullName + QStringLiteral("”移动到指定城市或区域下：");
}
