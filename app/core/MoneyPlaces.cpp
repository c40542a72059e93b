/*
 * Reads DecTotal at each call, so a changed setting applies from the next amount on.
 */
#include "app/core/MoneyPlaces.h"

#include "app/core/PubUnit.h"

Currency RoundMoney(Currency amount) {
    return RoundCurrency(amount, DecTotal);
}

Currency MoneyProduct(Currency price, double quantity) {
    return MulQuantity(price, quantity, DecTotal);
}
