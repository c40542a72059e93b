// The interaction service: the installed responder, the scripted responder of tests, and the
// real Qt dialogs shown when no responder is installed.
#include "gui/Interaction.h"

#include "gui/Controls.h"
#include "gui/Dialogs.h"
#include "gui/Forms.h"
#include "gui/Printers.h"
#include "gui/UserActions.h"
#include "gui/qt/DialogParent.h"
#include "gui/qt/FileDialogLook.h"
#include "gui/qt/FormAccess.h"
#include "gui/qt/FrameButtons.h"
#include "gui/qt/MessageBoxParts.h"
#include "gui/qt/QtSupport.h"
#include "rtl/FileUtils.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <vector>

String InteractionKindName(TInteractionKind kind) {
    switch (kind) {
    case TInteractionKind::MessageBox:
        return "MessageBox";
    case TInteractionKind::InputQuery:
        return "InputQuery";
    case TInteractionKind::OpenFile:
        return "OpenFile";
    case TInteractionKind::SaveFile:
        return "SaveFile";
    case TInteractionKind::SelectDirectory:
        return "SelectDirectory";
    case TInteractionKind::Color:
        return "Color";
    case TInteractionKind::Font:
        return "Font";
    case TInteractionKind::Print:
        return "Print";
    case TInteractionKind::PrinterSetup:
        return "PrinterSetup";
    case TInteractionKind::PopupMenu:
        return "PopupMenu";
    case TInteractionKind::ModalForm:
        return "ModalForm";
    case TInteractionKind::WaitBox:
        return "WaitBox";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------
// Scripted responder

TScriptedResponder& TScriptedResponder::Add(TInteractionAnswer Answer) {
    FAnswers.push_back(std::move(Answer));
    return *this;
}

TScriptedResponder& TScriptedResponder::Answer(int Result) {
    TInteractionAnswer a;
    a.Result = Result;
    return Add(std::move(a));
}

TScriptedResponder& TScriptedResponder::Input(const String& Text, bool Ok) {
    TInteractionAnswer a;
    a.Result = Ok ? mrOk : 0;
    a.Text = Text;
    return Add(std::move(a));
}

TScriptedResponder& TScriptedResponder::File(const String& FileName, int FilterIndex) {
    TInteractionAnswer a;
    a.Result = mrOk;
    a.Text = FileName;
    a.Files = {FileName};
    a.FilterIndex = FilterIndex;
    return Add(std::move(a));
}

TScriptedResponder& TScriptedResponder::Files(const std::vector<String>& FileNames) {
    TInteractionAnswer a;
    a.Result = mrOk;
    a.Files = FileNames;
    if (!FileNames.empty()) a.Text = FileNames.front();
    return Add(std::move(a));
}

TScriptedResponder& TScriptedResponder::Cancel() {
    TInteractionAnswer a;
    a.Result = 0;
    return Add(std::move(a));
}

TScriptedResponder& TScriptedResponder::PickColor(TColor Color) {
    TInteractionAnswer a;
    a.Result = mrOk;
    a.Color = Color;
    return Add(std::move(a));
}

TScriptedResponder& TScriptedResponder::MenuItem(const String& CaptionPath) {
    TInteractionAnswer a;
    a.Result = CaptionPath.empty() ? 0 : mrOk;
    a.Text = CaptionPath;
    return Add(std::move(a));
}

TScriptedResponder& TScriptedResponder::Form(std::function<int(TCustomForm*)> Handler) {
    TInteractionAnswer a;
    a.FormHandler = std::move(Handler);
    return Add(std::move(a));
}

TScriptedResponder& TScriptedResponder::Waiting(std::function<int(const String&)> Handler) {
    TInteractionAnswer a;
    a.WaitHandler = std::move(Handler);
    return Add(std::move(a));
}

TInteractionAnswer TScriptedResponder::RespondWaiting(const TInteractionRequest& Request) {
    if (FAnswers.empty() || !FAnswers.front().WaitHandler) return TInteractionAnswer();
    return Respond(Request);
}

namespace {
std::function<void(TCustomForm*)>& FormArrival() {
    static std::function<void(TCustomForm*)> arrival;
    return arrival;
}
} // namespace

void TScriptedResponder::SetFormArrival(std::function<void(TCustomForm*)> Arrival) {
    FormArrival() = std::move(Arrival);
}

void TScriptedResponder::Clear() {
    FAnswers.clear();
    FRequests.clear();
}

TInteractionAnswer TScriptedResponder::Respond(const TInteractionRequest& Request) {
    FRequests.push_back(Request);
    if (FAnswers.empty())
        throw EInteractionError("No answer for " + InteractionKindName(Request.Kind) + " \"" +
                                (Request.Text.empty() ? Request.Caption : Request.Text) + "\"");
    TInteractionAnswer a = std::move(FAnswers.front());
    FAnswers.pop_front();
    if (a.FormHandler && Request.Kind == TInteractionKind::ModalForm && FormArrival())
        a.FormHandler = [handler = std::move(a.FormHandler), arrival = FormArrival()](TCustomForm* form) {
            arrival(form);
            return handler(form);
        };
    return a;
}

// ---------------------------------------------------------------------------------------------
// The service

namespace {

TInteractionResponder*& Installed() {
    static TInteractionResponder* responder = nullptr;
    return responder;
}

// True when the window rests on the modal window: its owner widgets or the windows it is
// transient for lead to it, so the modal window does not block it (a preview opened from it).
bool RestsOn(QWidget* window, QWidget* modal) {
    for (QWidget* w = window->parentWidget(); w; w = w->parentWidget())
        if (w->window() == modal) return true;
    QWindow* modalHandle = modal->windowHandle();
    QWindow* handle = window->windowHandle();
    if (!modalHandle || !handle) return false;
    for (QWindow* w = handle->transientParent(); w; w = w->transientParent())
        if (w == modalHandle) return true;
    return false;
}

// The windows activated last, the newest at the back. A box asked for right after a dialog closed
// (the file dialog that follows the print dialog) comes before the window system has given the
// window under that dialog its activation back; it belongs to that window, the last one activated
// that still shows.
std::vector<QPointer<QWidget>>& Activations() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

void RememberActivation(QWidget* window) {
    if (!window) return;
    std::vector<QPointer<QWidget>>& windows = Activations();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; }),
                  windows.end());
    windows.emplace_back(window);
    if (windows.size() > 16) windows.erase(windows.begin());
}

// The active window; while none is active, the last one activated that still shows.
QWidget* ActiveOrLastActive() {
    static const bool watching = [] {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                         [](QWindow*) { RememberActivation(QApplication::activeWindow()); });
        return true;
    }();
    (void)watching;
    if (QWidget* active = QApplication::activeWindow()) {
        RememberActivation(active);
        return active;
    }
    const std::vector<QPointer<QWidget>>& windows = Activations();
    for (auto w = windows.rbegin(); w != windows.rend(); ++w)
        if (*w && (*w)->isVisible()) return *w;
    return nullptr;
}

} // namespace

QWidget* DialogParent() {
    QWidget* active = ActiveOrLastActive();
    if (QWidget* modal = QApplication::activeModalWidget())
        return active && active != modal && RestsOn(active, modal) ? active : modal;
    if (active) return active;
    TCustomForm* main = Application()->MainForm();
    QWidget* frame = main && main->Visible() ? TFormAccess::FrameWindow(main) : nullptr;
    return frame ? frame->window() : nullptr;
}

namespace {

struct TBoxButton {
    QMessageBox::StandardButton Std;
    const char* Custom;
    int Result;
};

std::vector<TBoxButton> BoxButtons(const TInteractionRequest& r) {
    std::vector<TBoxButton> out;
    if (r.DlgType >= 0) {
        const TBoxButton all[] = {
            {QMessageBox::Yes, nullptr, mrYes},
            {QMessageBox::No, nullptr, mrNo},
            {QMessageBox::Ok, nullptr, mrOk},
            {QMessageBox::Cancel, nullptr, mrCancel},
            {QMessageBox::Abort, nullptr, mrAbort},
            {QMessageBox::Retry, nullptr, mrRetry},
            {QMessageBox::Ignore, nullptr, mrIgnore},
            {QMessageBox::NoButton, "&All", mrAll},
            {QMessageBox::NoToAll, nullptr, mrNoToAll},
            {QMessageBox::YesToAll, nullptr, mrYesToAll},
            {QMessageBox::Help, nullptr, 0},
        };
        for (int i = 0; i < 11; ++i)
            if (r.Buttons & (UInt64(1) << i)) out.push_back(all[i]);
        return out;
    }
    switch (r.Flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, nullptr, IDOK}, {QMessageBox::Cancel, nullptr, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, nullptr, IDABORT},
                {QMessageBox::Retry, nullptr, IDRETRY},
                {QMessageBox::Ignore, nullptr, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, nullptr, IDYES},
                {QMessageBox::No, nullptr, IDNO},
                {QMessageBox::Cancel, nullptr, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, nullptr, IDYES}, {QMessageBox::No, nullptr, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, nullptr, IDRETRY}, {QMessageBox::Cancel, nullptr, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, nullptr, IDOK}};
    }
}

TInteractionAnswer RealMessageBox(const TInteractionRequest& r) {
    TMessageBoxWithParts box(DialogParent());
    box.setWindowTitle(ToQString(r.Caption));
    box.setText(ToQString(r.Text));
    // The text may be selected and copied, as the commands' field (a file name the box tells).
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (r.DlgType >= 0) {
        switch (r.DlgType) {
        case mtWarning:
            icon = QMessageBox::Warning;
            break;
        case mtError:
            icon = QMessageBox::Critical;
            break;
        case mtInformation:
            icon = QMessageBox::Information;
            break;
        case mtConfirmation:
            icon = QMessageBox::Question;
            break;
        default:
            break;
        }
    } else {
        switch (r.Flags & MB_ICONMASK) {
        case MB_ICONERROR:
            icon = QMessageBox::Critical;
            break;
        case MB_ICONQUESTION:
            icon = QMessageBox::Question;
            break;
        case MB_ICONWARNING:
            icon = QMessageBox::Warning;
            break;
        case MB_ICONINFORMATION:
            icon = QMessageBox::Information;
            break;
        default:
            break;
        }
    }
    box.setIcon(icon);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (const TBoxButton& b : BoxButtons(r)) {
        QAbstractButton* qb = b.Custom ? box.addButton(QString::fromUtf8(b.Custom), QMessageBox::AcceptRole)
                                       : box.addButton(b.Std);
        buttons.emplace_back(qb, b.Result);
    }
    const size_t def = (r.Flags & MB_DEFMASK) >> 8;
    if (def < buttons.size())
        if (auto* pb = qobject_cast<QPushButton*>(buttons[def].first)) box.setDefaultButton(pb);
    box.AddParts(ToQString(r.Commands), ToQString(r.Details));
    box.winId();
    KeepMinimiseAndMaximiseOff(&box); // a box is neither minimised nor maximised
    box.exec();
    TInteractionAnswer a;
    a.Result = mrCancel; // IDCANCEL: the same number
    for (auto& [qb, result] : buttons)
        if (box.clickedButton() == qb) a.Result = result;
    return a;
}

// "Text files (*.txt)|*.txt|All|*.*" -> Qt's name filters "Text files (*.txt) (*.txt)" and "All (*.*)":
// the description, then the masks in the last brackets, where the toolkit reads them from.
QStringList QtFilters(const String& filter) {
    QStringList parts = ToQString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(';', ' ');
        out << parts[i] + " (" + masks + ")";
    }
    return out;
}

TInteractionAnswer RealFileDialog(const TInteractionRequest& r, bool save) {
    QFileDialog dlg(DialogParent(), ToQString(r.Caption), ToQString(r.InitialDir));
    // The toolkit's own dialog reads as the rest of the program (its Chinese texts, the caption
    // and filter given) on every desktop; a desktop's native dialog would not.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // The side panel: the computer and the user's home folder as they are now, not the places the
    // toolkit kept from an earlier dialog.
    dlg.setSidebarUrls({QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())});
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const auto has = [&](TOpenOption o) { return (r.Options & (UInt64(1) << o)) != 0; };
    if (save)
        dlg.setFileMode(QFileDialog::AnyFile);
    else if (has(ofAllowMultiSelect))
        dlg.setFileMode(QFileDialog::ExistingFiles);
    else if (has(ofFileMustExist))
        dlg.setFileMode(QFileDialog::ExistingFile);
    else
        dlg.setFileMode(QFileDialog::AnyFile);
    if (save && !has(ofOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters = QtFilters(r.Filter);
    // The type box shows each filter's description as the program wrote it ("Excel文件(*.xls)"),
    // not the description with the masks added once more; the masks still decide what is listed.
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        if (r.FilterIndex >= 1 && r.FilterIndex <= filters.size())
            dlg.selectNameFilter(filters[r.FilterIndex - 1]);
    }
    if (!r.DefaultExt.empty()) dlg.setDefaultSuffix(ToQString(r.DefaultExt));
    if (!r.Value.empty()) dlg.selectFile(ToQString(r.Value));
    FitFileDialog(dlg);
    TInteractionAnswer a;
    if (dlg.exec() != QDialog::Accepted) return a;
    a.Result = mrOk;
    for (const QString& f : dlg.selectedFiles())
        a.Files.push_back(FromQString(QDir::toNativeSeparators(f)));
    if (!a.Files.empty()) a.Text = a.Files.front();
    a.FilterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return a;
}

// Qt's print dialog on a printer set up as the request says; the answer carries what the user chose.
TInteractionAnswer RealPrintDialog(const TInteractionRequest& r) {
    const bool setup = r.Kind == TInteractionKind::PrinterSetup;
    QPrinter printer;
    const bool pdf = r.Value == TPrinter::PdfPrinterName;
    if (pdf)
        printer.setOutputFormat(QPrinter::PdfFormat);
    else if (!r.Value.empty())
        printer.setPrinterName(ToQString(r.Value));
    printer.setCopyCount(std::max(1, r.Copies));
    printer.setCollateCopies(r.Collate);
    printer.setPageOrientation(r.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (r.Paper > 0 && QPageSize::id(r.Paper) != QPageSize::Custom)
        printer.setPageSize(QPageSize(QPageSize::id(r.Paper)));
    // The PDF printer's file shows in the dialog's 输出文件 field, where the user may change it; the
    // file the field names when 打印 is pressed is the one written (the toolkit's own proposal,
    // after a switch from a queue to its PDF entry, names the document in the current folder).
    if (!r.OutputFile.empty()) {
        if (pdf) printer.setOutputFileName(ToQString(r.OutputFile));
        printer.setDocName(ToQString(ExtractFileName(r.OutputFile)));
    }
    QPrintDialog dlg(&printer, DialogParent());
    if (!r.Caption.empty()) dlg.setWindowTitle(ToQString(r.Caption));
    const auto has = [&](TPrintDialogOption o) { return (r.Options & (UInt64(1) << o)) != 0; };
    // The toolkit lists its PDF entry (the program's printer "PDF", always offered) only with its
    // print-to-file option; without it a machine with no printer queue offers nothing to print to.
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile;
    if (!setup) {
        options |= QAbstractPrintDialog::PrintCollateCopies;
        if (has(poPageNums)) options |= QAbstractPrintDialog::PrintPageRange;
        if (has(poSelection)) options |= QAbstractPrintDialog::PrintSelection;
        if (r.MaxPage > 0) dlg.setMinMax(std::max(1, r.MinPage), r.MaxPage);
        if (r.FromPage > 0 && r.ToPage >= r.FromPage) printer.setFromTo(r.FromPage, r.ToPage);
        printer.setPrintRange(r.PrintRange == prSelection  ? QPrinter::Selection
                              : r.PrintRange == prPageNums ? QPrinter::PageRange
                                                           : QPrinter::AllPages);
    }
    dlg.setOptions(options);
    TInteractionAnswer a;
    if (dlg.exec() != QDialog::Accepted) return a;
    a.Result = mrOk;
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) {
        a.Text = TPrinter::PdfPrinterName;
        const QString file = printer.outputFileName();
        if (!file.isEmpty()) a.Files = {FromQString(file)};
    } else {
        a.Text = FromQString(printer.printerName());
    }
    a.Copies = printer.copyCount();
    a.Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    a.Paper = printer.pageLayout().pageSize().windowsId();
    if (!setup) {
        a.Collate = printer.collateCopies() ? 1 : 0;
        switch (printer.printRange()) {
        case QPrinter::Selection:
            a.PrintRange = prSelection;
            break;
        case QPrinter::PageRange:
            a.PrintRange = prPageNums;
            a.FromPage = printer.fromPage();
            a.ToPage = printer.toPage();
            break;
        default:
            a.PrintRange = prAllPages;
            break;
        }
    }
    return a;
}

// The custom colours of the colour dialog, "ColorA=" to "ColorP=" with the colour value in six
// hexadecimal digits; other lines are left out.
void SetCustomColors(const std::vector<String>& lines) {
    for (const String& line : lines) {
        if (line.size() < 8 || line.compare(0, 5, "Color") != 0 || line[6] != '=') continue;
        const int index = line[5] - 'A';
        if (index < 0 || index >= QColorDialog::customCount()) continue;
        bool ok = false;
        const uint value = QString::fromStdString(line.substr(7)).toUInt(&ok, 16);
        if (ok) QColorDialog::setCustomColor(index, ToQColor(static_cast<TColor>(value & 0xFFFFFF)));
    }
}

TInteractionAnswer RealDialog(const TInteractionRequest& r) {
    TInteractionAnswer a;
    switch (r.Kind) {
    case TInteractionKind::MessageBox:
        return RealMessageBox(r);
    case TInteractionKind::InputQuery: {
        bool ok = false;
        QString s = QInputDialog::getText(DialogParent(), ToQString(r.Caption), ToQString(r.Text),
                                          QLineEdit::Normal, ToQString(r.Value), &ok);
        a.Result = ok ? mrOk : 0;
        a.Text = ok ? FromQString(s) : r.Value;
        return a;
    }
    case TInteractionKind::OpenFile:
        return RealFileDialog(r, false);
    case TInteractionKind::SaveFile:
        return RealFileDialog(r, true);
    case TInteractionKind::SelectDirectory: {
        QString d =
            QFileDialog::getExistingDirectory(DialogParent(), ToQString(r.Caption), ToQString(r.Value),
                                              QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        a.Result = d.isEmpty() ? 0 : mrOk;
        a.Text = FromQString(d);
        return a;
    }
    case TInteractionKind::Color: {
        SetCustomColors(r.Items);
        QColor c = QColorDialog::getColor(ToQColor(r.Color == clNone ? clBlack : r.Color), DialogParent(),
                                          ToQString(r.Caption));
        a.Result = c.isValid() ? mrOk : 0;
        if (c.isValid()) a.Color = FromQColor(c);
        return a;
    }
    case TInteractionKind::Font: {
        bool ok = false;
        QFont initial(ToQString(r.Value), r.FontSize > 0 ? r.FontSize : 9);
        QFont f = QFontDialog::getFont(&ok, initial, DialogParent(), ToQString(r.Caption));
        a.Result = ok ? mrOk : 0;
        if (ok) {
            a.FontName = FromQString(f.family());
            a.FontSize = f.pointSize();
        }
        return a;
    }
    case TInteractionKind::Print:
    case TInteractionKind::PrinterSetup:
        return RealPrintDialog(r);
    default:
        return a;
    }
}

} // namespace

TInteractionResponder* Interaction::Responder() {
    return Installed();
}

TInteractionResponder* Interaction::SetResponder(TInteractionResponder* Responder) {
    TInteractionResponder* old = Installed();
    Installed() = Responder;
    return old;
}

TInteractionAnswer Interaction::Ask(const TInteractionRequest& Request) {
    if (TInteractionResponder* r = Installed()) return r->Respond(Request);
    EnsureQtApp();
    // The presses that answer the dialog are part of the action that asked.
    const TUserActionAnswer answering;
    return RealDialog(Request);
}

// ---------------------------------------------------------------------------------------------
// Wait boxes

namespace {

// A wait box the responder answers.
class TAnsweredWaitingBox : public TWaitingBox {
public:
    TAnsweredWaitingBox(TInteractionAnswer answer, const String& text) : FAnswer(std::move(answer)), FText(text) {
        if (FAnswer.WaitHandler) FPressed = FAnswer.WaitHandler(text);
    }
    void SetText(const String& Text) override {
        if (Text == FText) return;
        FText = Text;
        if (FPressed == 0 && FAnswer.WaitHandler) FPressed = FAnswer.WaitHandler(Text);
    }
    int Pressed() override { return FPressed; }

private:
    TInteractionAnswer FAnswer;
    String FText;
    int FPressed = 0;
};

// The real wait boxes showing (one at a time in practice).
int& RealWaitBoxes() {
    static int showing = 0;
    return showing;
}

// A real wait box: shown without a loop of its own, modal for the program's other windows.
class TRealWaitingBox : public TWaitingBox {
public:
    explicit TRealWaitingBox(const TInteractionRequest& r) : FBox(new TMessageBoxWithParts(DialogParent())) {
        FBox->setWindowTitle(ToQString(r.Caption));
        FBox->setText(ToQString(r.Text));
        FBox->setIcon(QMessageBox::Information);
        for (size_t i = 0; i < r.Items.size(); ++i) {
            QAbstractButton* button = FBox->addButton(
                ToQString(r.Items[i]), i + 1 == r.Items.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
            QObject::connect(button, &QAbstractButton::clicked, FBox, [this, i] { FPressed = static_cast<int>(i) + 1; });
        }
        // Closed by its frame's button or Escape: as its last button (the way out).
        QObject::connect(FBox, &QDialog::rejected, FBox, [this, n = r.Items.size()] {
            if (FPressed == 0) FPressed = static_cast<int>(n);
        });
        FBox->setWindowModality(Qt::ApplicationModal);
        FBox->winId();
        KeepMinimiseAndMaximiseOff(FBox);
        FBox->show();
        ++RealWaitBoxes();
    }
    ~TRealWaitingBox() override {
        --RealWaitBoxes();
        if (FBox) {
            FBox->hide();
            delete FBox.data();
        }
    }
    void SetText(const String& Text) override {
        if (FBox) FBox->setText(ToQString(Text));
    }
    int Pressed() override { return FPressed; }

private:
    // The presses that answer the box are part of the action that waits.
    const TUserActionAnswer FAnswering;
    QPointer<TMessageBoxWithParts> FBox;
    int FPressed = 0;
};

} // namespace

std::unique_ptr<TWaitingBox> Interaction::ShowWaiting(const TInteractionRequest& Request) {
    if (TInteractionResponder* r = Installed())
        return std::make_unique<TAnsweredWaitingBox>(r->RespondWaiting(Request), Request.Text);
    EnsureQtApp();
    return std::make_unique<TRealWaitingBox>(Request);
}

void ProcessEventsWhileWaiting() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents(RealWaitBoxes() > 0 ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}
