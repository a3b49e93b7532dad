#pragma once
// The records of the stock receipts from a supplier (3512, "采购入仓单") and
// from a customer (3513, "销售入仓单") on the partner stock bill engine
// (documents/stock/PartnerStockKind.h).

#include "documents/stock/PartnerStockKind.h"

namespace PartnerIntoKinds {
const PartnerStockKind& Supplier();
const PartnerStockKind& Customer();
} // namespace PartnerIntoKinds
