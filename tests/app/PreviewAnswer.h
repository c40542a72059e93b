// The report preview that a window's print opens (modal), played through the responder: its
// pages are built (the preview's deferred build runs at once), the test may look at the window,
// then the preview is closed as the user closes it. The pages stay with the report afterwards.
#pragma once

#include "rtl/Types.h"

#include <functional>

class TCustomForm;
class TvrPreviewForm;
class TvrReport;

// The texts of every text object on the report's prepared pages, page by page, one per line.
String PreparedText(TvrReport* report);
// The number of prepared pages of the report.
int PreparedPageCount(TvrReport* report);
// A modal-form answer for the next report preview: builds its pages, runs look on it, closes it.
std::function<int(TCustomForm*)> BuildAndClosePreview(std::function<void(TvrPreviewForm*)> look = nullptr);
