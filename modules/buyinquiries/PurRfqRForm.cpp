// TPurRfqRForm: the layout of the demand conditions.

#include "modules/buyinquiries/PurRfqRForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lays out the condition page once, in the constructor, from top to bottom: a button, a grid of
// captioned editors, then rows of check boxes and radio buttons. Named sets a widget's object name
// and hands the widget back, so creating, naming and placing it fit in one expression. The form
// keeps no pointers to its controls, so the object names are the handle for finding them later
// with findChild. Each control has a Qt parent, which deletes it. PrepareModule sets the titles
// and then runs the base set-up.
QWidget* Named(QWidget* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

TPurRfqRForm::TPurRfqRForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    setObjectName(QStringLiteral("PurRfqRForm"));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QToolButton(this);
    toolbar->setObjectName(QStringLiteral("tbCreate"));
    toolbar->setText(QStringLiteral("创建询价单"));
    layout->addWidget(toolbar, 0, Qt::AlignLeft);

    auto* conditions = new QGroupBox(QStringLiteral("条件"), this);
    auto* grid = new QGridLayout(conditions);
    int row = 0;
    // Columns 2 and 3 are filled only for a range with a second editor. The row counter is
    // captured by reference, so the order of the calls is the order on screen: the ABC class lands
    // in row 0, the purchase group range in row 4.
    const auto add = [&](const QString& caption, QWidget* editor, QWidget* second = nullptr, const QString& between = {}) {
        grid->addWidget(new QLabel(caption, conditions), row, 0);
        grid->addWidget(editor, row, 1);
        if (second) {
            grid->addWidget(new QLabel(between, conditions), row, 2);
            grid->addWidget(second, row, 3);
        }
        ++row;
    };
    add(QStringLiteral("供应商 ABC"), Named(new QComboBox(conditions), "cbSuppABC"));
    add(QStringLiteral("选择供应商"), Named(new QLineEdit(conditions), "edSupplier"));
    add(QStringLiteral("场所"), Named(new QComboBox(conditions), "cbFTCode"));
    add(QStringLiteral("序列"), Named(new QComboBox(conditions), "cbNumCa"));
    add(QStringLiteral("采购组"), Named(new QLineEdit(conditions), "edGroupFrom"), Named(new QLineEdit(conditions), "edGroupTo"),
        QStringLiteral("至"));
    add(QStringLiteral("币种"), Named(new QComboBox(conditions), "cbDocCur"));
    add(QStringLiteral("采购部门"), Named(new QComboBox(conditions), "cbPOCode"));
    // Both ends start at the machine's current date, a range of one day. They are held as
    // QDateEdit because Named returns a plain QWidget, which has no display format to set.
    auto* from = new QDateEdit(QDate::currentDate(), conditions);
    auto* to = new QDateEdit(QDate::currentDate(), conditions);
    for (QDateEdit* date : {from, to})
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    add(QStringLiteral("需求日期"), Named(from, "edDemDateFrom"), Named(to, "edDemDateTo"), QStringLiteral("至"));
    layout->addWidget(conditions);

    auto* sources = new QGroupBox(QStringLiteral("需求来源"), this);
    auto* sourceRow = new QHBoxLayout(sources);
    for (const auto& [name, caption] : {std::pair{"ckMRP", u"MRP 建议"}, std::pair{"ckPlan", u"采购计划"},
                                        std::pair{"ckRequest", u"请购单"}})
        sourceRow->addWidget(Named(new QCheckBox(QString::fromUtf16(caption), sources), name));
    layout->addWidget(sources);

    auto* options = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"ckMergeDlv", u"交货期合并"}, std::pair{"ckAutoRelease", u"自动发放询价单"}})
        options->addWidget(Named(new QCheckBox(QString::fromUtf16(caption), this), name));
    layout->addLayout(options);

    auto* suppliers = new QGroupBox(this);
    auto* supplierRow = new QHBoxLayout(suppliers);
    // The common parent makes these radio buttons exclusive in Qt, and none starts checked.
    for (const auto& [name, caption] : {std::pair{"rbOneSupplier", u"指定供应商"}, std::pair{"rbQualified", u"合格供应商"},
                                        std::pair{"rbAllAsked", u"所有询价供应商"}})
        supplierRow->addWidget(Named(new QRadioButton(QString::fromUtf16(caption), suppliers), name));
    layout->addWidget(suppliers);
    layout->addStretch(1);
}

void TPurRfqRForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("依据需求量创建询价单"));
    SetSubTitle(QStringLiteral("条件"));
    TQXCustomChildForm::PrepareModule(canShow);
}
