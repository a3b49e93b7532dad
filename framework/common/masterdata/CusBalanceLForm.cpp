#include "framework/common/masterdata/CusBalanceLForm.h"

TCusBalanceLForm::TCusBalanceLForm(QWidget* parent) : TPartnerBalanceLForm(CustomerSide(), parent)
{
    lbCustName = lbName;
}
