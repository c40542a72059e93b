// The about box: the library's name, version and notice, and its web and mail links.
#pragma once

#include "gui/Forms.h"

#include <functional>

class TButton;
class TImage;
class TLabel;
class TPanel;

class TvrAboutForm : public TForm {
    ORV_META(TvrAboutForm, TForm)
    explicit TvrAboutForm(TComponent* AOwner);

    // The link kinds a label's Tag holds.
    enum : int { WebLink = 1, MailLink = 2 };

    TPanel* FramePanel;
    TImage* Image1;
    TLabel* NameL;
    TLabel* VersionL;
    TLabel* NoticeL;
    TLabel* VisitL;
    TLabel* WebL;
    TLabel* SalesL;
    TLabel* SalesMailL;
    TLabel* SupportL;
    TLabel* SupportMailL;
    TButton* OkB;

    // The notice line for a year.
    static String NoticeText(int Year);
    // What a link label opens: its text, or "mailto:" and its text for a mail link.
    static String LinkTarget(const TLabel* Label);
    // Opens a link; the desktop's ShellOpen unless a test sets another.
    std::function<bool(const String& Target)> OpenLink;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
};
