/*
 * Holds one presenter pointer for the whole program, set by install() and read by installed().
 */
#include "ReportPresenter.h"

namespace dalvoria::reports {

namespace {
ReportPresenter* current = nullptr;
}

void ReportPresenter::install(ReportPresenter* presenter) {
    current = presenter;
}
ReportPresenter* ReportPresenter::installed() {
    return current;
}

} // namespace dalvoria::reports
