/*
 * Binds the finder dialog to the purchase family's opening receipt definition.
 */
#include "modules/buyopening/InitReceiptFindFrom.h"

#include "documents/purchase/PurFinders.h"

TInitReceiptFindFrom::TInitReceiptFindFrom(QWidget* parent) : TKeyFindForm(PurFinders::InitReceipt(), parent) {}
