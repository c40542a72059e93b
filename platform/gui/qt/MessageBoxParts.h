// The message box with the parts a box may show besides its text (TInteractionRequest::Commands
// and Details): lines to be copied, in a field of their own below the text, and details behind a
// button.
#pragma once

#include <QMessageBox>
#include <QString>

class QEvent;
class QPlainTextEdit;
class QShowEvent;

// The caption of the details button while the details are hidden, and while they show.
inline constexpr const char* kShowDetailsCaption = "详细信息";
inline constexpr const char* kHideDetailsCaption = "隐藏详细信息";
// The name a screen reader says for the commands' field (the details' is kShowDetailsCaption).
inline constexpr const char* kCommandsName = "命令";
// The object names of the two parts, by which a test reads them (gui/DialogWatch.h).
inline constexpr const char* kCommandsFieldName = "orv_box_commands";
inline constexpr const char* kDetailsFieldName = "orv_box_details";

class TMessageBoxWithParts : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Adds the parts once the box's text, icon and buttons are set (the box lays itself out anew
    // when those change): commands, one a line, each shown whole on its line and selectable, the
    // box widened for them as far as the screen allows (beyond, the field scrolls sideways); details
    // kept behind a button captioned kShowDetailsCaption (the toolkit's own box toggles them; the
    // caption follows in the program's words). An empty text adds no part.
    void AddParts(const QString& commands, const QString& details);

protected:
    // The toolkit's box sets its size again when it shows, lays out or toggles its details, never
    // wider than its own limit: each time the box is widened for the commands afterwards.
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void AddCommands(const QString& commands);
    void AddDetails(const QString& details);
    void FitCommands();

    QPlainTextEdit* FCommands = nullptr;
    int FCommandsLines = 0;
    int FMiddle = -1; // the screen column the box was placed about, once widened
};
