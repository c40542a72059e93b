// Internal to platform/gui: the widget of the group box and the radio group.
#pragma once

#include <QGroupBox>

// A group box drawn as the platform draws one: the frame's top line runs through the middle of
// the title, which stands on it a little in from the left, so controls placed a title's height
// below the top stand inside the frame. (The toolkit's style puts the title above the frame and
// the frame a whole title lower, across the first row of the windows' controls.)
class TGroupFrame : public QGroupBox {
public:
    TGroupFrame() = default;

protected:
    void paintEvent(QPaintEvent* event) override;
};
