/*
 * Sets up the detailed ledger's form on the base book with its object name, type and title.
 */
#include "modules/ledgerbooks/FinGLDetailedB_Frm.h"

TFinGLDetailedBForm::TFinGLDetailedBForm(QWidget* parent) : TGLBookForm(parent)
{
    setObjectName(QStringLiteral("FinGLDetailedBForm"));
    SetObjType(2062);
    SetTitle(QStringLiteral("明细分类账"));
}

TFinGLDetailedBForm::~TFinGLDetailedBForm() = default;
