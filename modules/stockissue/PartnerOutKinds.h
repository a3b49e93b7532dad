#pragma once
// The records of the stock issues to a customer (3522, "销售出仓单") and to
// a supplier (3523, "采购出仓") on the partner stock bill engine
// (documents/stock/PartnerStockKind.h).

#include "documents/stock/PartnerStockKind.h"

namespace PartnerOutKinds {
const PartnerStockKind& Customer();
const PartnerStockKind& Supplier();
} // namespace PartnerOutKinds
