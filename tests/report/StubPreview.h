// A preview that shows nothing: with it set, the report's prepared pages work as for a preview
// window (the pages it shows kept in their cache), for tests and benchmarks without a window.
#pragma once

#include "report/vrClassCollaborators.h"

class TStubPreview : public TvrCustomPreview {
public:
    using TvrCustomPreview::TvrCustomPreview;
    void InitPreview() override {}
    void BuildStarted() override {}
    void BuildStep(Integer) override {}
    void BuildFinished() override {}
};
