#include "modules/stockplus/LapseDaysBForm.h"

#include "framework/ListFormBars.h"
#include "modules/querykit/QueryBrowseForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>

TLapseDaysBForm::TLapseDaysBForm()
    : TStockDefBrowseForm(QStringLiteral("LapseDaysBForm"), QStringLiteral("保质期查询表"), FormObjType)
{
    auto* plRight = new QWidget(plNote);
    plRight->setObjectName(QStringLiteral("plRight"));
    auto* line = new QHBoxLayout(plRight);
    line->setContentsMargins(0, 0, 0, 0);
    Label3 = new QLabel(QStringLiteral("距离失效期 - "), plRight);
    Label3->setObjectName(QStringLiteral("Label3"));
    edDays = new QLineEdit(plRight);
    edDays->setObjectName(QStringLiteral("edDays"));
    edDays->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,5}")), edDays));
    edDays->setAlignment(Qt::AlignRight);
    edDays->setFixedWidth(60);
    edDays->setText(QStringLiteral("30"));
    auto* unit = new QLabel(QStringLiteral("天内"), plRight);
    btnRefresh = new QToolButton(plRight);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setText(QStringLiteral("刷新"));
    btnRefresh->setToolTip(QStringLiteral("刷新数据"));
    line->addWidget(Label3);
    line->addWidget(edDays);
    line->addWidget(unit);
    line->addWidget(btnRefresh);
    if (plNoteLine) {
        plNoteLine->addStretch(1);
        plNoteLine->addWidget(plRight);
    }
    connect(edDays, &QLineEdit::editingFinished, this, [this] { DaysValidated(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
}

TLapseDaysBForm::~TLapseDaysBForm() = default;

QString TLapseDaysBForm::DaysCondition(std::optional<int> days)
{
    return days ? QStringLiteral("OpenQty > 0 AND LapseDays <= ") + QString::number(*days)
                : QStringLiteral("OpenQty > 0 ");
}

void TLapseDaysBForm::PrepareModule(bool& canShow)
{
    TStockDefBrowseForm::PrepareModule(canShow);
    FixedWhereText = StartCondition;
    TopCount = 200;
    TQueryBrowseForm::ShowTop(edTop, TopCount);
}

std::optional<int> TLapseDaysBForm::Days() const
{
    bool ok = false;
    const int days = edDays->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(days) : std::nullopt;
}

void TLapseDaysBForm::DaysValidated()
{
    FixedWhereText = DaysCondition(Days());
}
