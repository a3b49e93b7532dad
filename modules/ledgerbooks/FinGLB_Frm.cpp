/*
 * Gives the general ledger window its object name, object type and title.
 */
#include "modules/ledgerbooks/FinGLB_Frm.h"

TFinGLBForm::TFinGLBForm(QWidget* parent) : TGLBookForm(parent)
{
    setObjectName(QStringLiteral("FinGLBForm"));
    SetObjType(2061);
    SetTitle(QStringLiteral("总分类账"));
}

TFinGLBForm::~TFinGLBForm() = default;
