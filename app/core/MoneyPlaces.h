// Amounts at the office's money places (DecTotal of 系统当前配置): an amount due, a share, a
// discount or a line's amount is money a cashier hands out, so wherever the program works one out
// it keeps it to those places, a half rounded away from zero (138.725 owes 138.73 at 2 places).
// Sums and comparisons of stored amounts take each amount at those places too, so a row an older
// database holds with four decimals is settled by the amount it shows. The columns keep their
// types; only the values written are whole units of the places.
#pragma once

#include "rtl/Currency.h"

// The amount at DecTotal places (more than money's four keep it as it is).
Currency RoundMoney(Currency amount);
// A price times a quantity at DecTotal places, rounded once from the exact product.
Currency MoneyProduct(Currency price, double quantity);
