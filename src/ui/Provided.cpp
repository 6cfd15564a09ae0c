/*
 * Keeps the withdraw function each interface registers on its first provide(); the list stays,
 * because later provides register nothing.
 */
#include "Provided.h"

#include <vector>

namespace dalvoria::ui {

namespace {
std::vector<void (*)()>& withdrawals() {
    static std::vector<void (*)()> w;
    return w;
}
} // namespace

void detail::rememberWithdrawal(void (*withdraw)()) {
    withdrawals().push_back(withdraw);
}

void withdrawAllProvided() {
    for (auto* withdraw : withdrawals())
        withdraw();
}

} // namespace dalvoria::ui
