#pragma once

// Shows a filled report in a preview window. The engine knows no widgets:
// the program installs the window's presenter at start; tests may install
// one that records what would have been shown.

#include "RenderedReport.h"

#include <memory>
#include <optional>

namespace dalvoria::reports {

// Pixels; what is not set takes the preview window's default.
struct PreviewPlacement {
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
};

class ReportPresenter {
public:
    virtual ~ReportPresenter() = default;
    // Opens the preview and returns at once: 0, or an error number.
    virtual int preview(std::shared_ptr<const RenderedReport> report,
                        const PreviewPlacement& placement) = 0;

    // The presenter runs use; nullptr when none is installed. The caller
    // keeps ownership.
    static void install(ReportPresenter* presenter);
    static ReportPresenter* installed();
};

} // namespace dalvoria::reports
