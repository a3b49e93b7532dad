/*
 * Describes the schedule finder as data: a single constant record names the provider, filter,
 * order, columns and search fields, and the constructor hands it to the base dialog, adding no
 * behaviour of its own.
 */
#include "modules/scheduleboard/ApsMpsFindForm.h"

const KeyFinderKind& TApsMpsFindForm::Kind()
{
    // Built on the first call and kept until the program ends, so the reference given to the base
    // stays valid.
    static const KeyFinderKind kind = [] {
        KeyFinderKind k;
        k.objectName = QStringLiteral("ApsMpsFindForm");
        k.caption = QStringLiteral("从清单选择");
        k.title = QStringLiteral(" 主生产计划");
        k.provider = QStringLiteral("QX_APSDocMps");
        k.where = QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'");
        // DocEntry settles the order of schedules that share a DocDate.
        k.order = QStringLiteral("DocDate DESC, DocEntry DESC");
        k.columns = {{"Printed", QStringLiteral("打印"), 40, true},     {"DocDate", QStringLiteral("计划日期"), 90, true},
                     {"DocNum", QStringLiteral("计划编码"), 110, true},  {"DocType", QStringLiteral("计划类别"), 80, true},
                     {"Remark", QStringLiteral("备注"), 200, true},      {"StatusDesc", QStringLiteral("状态"), 80, true}};
        k.search = {{QStringLiteral("DocNum"), TSelListForm::Match::Equals},
                    {QStringLiteral("StatusDesc"), TSelListForm::Match::Contains},
                    {QStringLiteral("Remark"), TSelListForm::Match::Contains}};
        return k;
    }();
    return kind;
}

TApsMpsFindForm::TApsMpsFindForm(QWidget* parent) : TKeyFindForm(Kind(), parent) {}
