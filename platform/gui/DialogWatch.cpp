#include "gui/DialogWatch.h"

#include "gui/qt/MessageBoxParts.h"
#include "gui/qt/QtSupport.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

String ButtonCaption(const QAbstractButton* button) {
    QString text = button->text();
    text.remove('&');
    return FromQString(text);
}

// The visible buttons of the dialog, left to right and top to bottom.
QList<QAbstractButton*> VisibleButtons(QDialog* dialog) {
    QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
    buttons.erase(std::remove_if(
                      buttons.begin(), buttons.end(),
                      [](QAbstractButton* b) { return !b->isVisibleTo(b->window()) || b->text().isEmpty(); }),
                  buttons.end());
    std::sort(buttons.begin(), buttons.end(), [dialog](QAbstractButton* a, QAbstractButton* b) {
        const QPoint pa = a->mapTo(dialog, QPoint()), pb = b->mapTo(dialog, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return buttons;
}

// The dialog's visible lists, left to right.
QList<QAbstractItemView*> VisibleLists(QDialog* dialog) {
    QList<QAbstractItemView*> views = dialog->findChildren<QAbstractItemView*>();
    views.erase(
        std::remove_if(views.begin(), views.end(),
                       [dialog](QAbstractItemView* v) { return !v->isVisibleTo(dialog) || !v->model(); }),
        views.end());
    std::sort(views.begin(), views.end(), [dialog](QAbstractItemView* a, QAbstractItemView* b) {
        return a->mapTo(dialog, QPoint()).x() < b->mapTo(dialog, QPoint()).x();
    });
    return views;
}

// The rows of the dialog's lists as a screen reader is told them, as TToolkitDialog::ToldRows
// has them.
std::vector<String> ToldRows(QDialog* dialog) {
    std::vector<String> rows;
    for (QAbstractItemView* view : VisibleLists(dialog)) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
        QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
        if (!table) continue;
        for (int row = 0; row < table->rowCount(); ++row) {
            String line;
            for (int column = 0; column < table->columnCount(); ++column) {
                QAccessibleInterface* cell = table->cellAt(row, column);
                line += (column == 0 ? "" : "\t") +
                        (cell ? FromQString(cell->text(QAccessible::Name)) : String());
            }
            rows.push_back(line);
        }
    }
    return rows;
}

// The rows of the dialog's visible lists, left to right, as TToolkitDialog::Rows has them.
std::vector<String> ListRows(QDialog* dialog) {
    std::vector<String> rows;
    for (QAbstractItemView* view : VisibleLists(dialog)) {
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            String line;
            for (int column = 0; column < model->columnCount(root); ++column) {
                const QModelIndex index = model->index(row, column, root);
                const QRect cell = view->visualRect(index);
                if (cell.isEmpty() || !cell.intersects(view->viewport()->rect())) continue;
                String text = FromQString(index.data().toString());
                if (view->sizeHintForIndex(index).width() > cell.width()) text += "…";
                line += (line.empty() ? "" : "\t") + text;
            }
            if (!line.empty()) rows.push_back(line);
        }
    }
    return rows;
}

// The texts the dialog's visible drop-down boxes show, top to bottom.
std::vector<String> BoxTexts(QDialog* dialog) {
    QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [dialog](QComboBox* b) { return !b->isVisibleTo(dialog); }),
                boxes.end());
    std::sort(boxes.begin(), boxes.end(), [dialog](QComboBox* a, QComboBox* b) {
        return a->mapTo(dialog, QPoint()).y() < b->mapTo(dialog, QPoint()).y();
    });
    std::vector<String> out;
    for (QComboBox* b : boxes)
        out.push_back(FromQString(b->currentText()));
    return out;
}

// The dialog's visible text fields that take typing (not those inside spin and drop-down boxes),
// top to bottom.
std::vector<TToolkitDialog::TField> TextFields(QDialog* dialog) {
    QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    edits.erase(std::remove_if(edits.begin(), edits.end(),
                               [dialog](QLineEdit* e) {
                                   return !e->isVisibleTo(dialog) || e->isReadOnly() ||
                                          qobject_cast<QAbstractSpinBox*>(e->parentWidget()) ||
                                          qobject_cast<QComboBox*>(e->parentWidget());
                               }),
                edits.end());
    std::sort(edits.begin(), edits.end(), [dialog](QLineEdit* a, QLineEdit* b) {
        return a->mapTo(dialog, QPoint()).y() < b->mapTo(dialog, QPoint()).y();
    });
    std::vector<TToolkitDialog::TField> out;
    for (QLineEdit* e : edits) {
        const QPoint at = e->mapToGlobal(QPoint());
        out.push_back({FromQString(e->text()), TRect(at.x(), at.y(), at.x() + e->width(), at.y() + e->height())});
    }
    return out;
}

// A file dialog whose file list is still empty may be reading its folder.
bool ReadingFolder(QDialog* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) return false;
    auto* list = files->findChild<QTreeView*>(QStringLiteral("treeView"));
    return list && list->isVisibleTo(dialog) && list->model() &&
           list->model()->rowCount(list->rootIndex()) == 0;
}

// Names the file dialog in read once its model has read the dialog's folder (an empty folder
// too, whose list stays empty).
void HookFolderRead(QDialog* dialog, QObject* context, const std::shared_ptr<QPointer<QDialog>>& read) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    auto* model = files ? files->findChild<QFileSystemModel*>() : nullptr;
    if (!model) return;
    const QPointer<QFileDialog> watched(files);
    QObject::connect(model, &QFileSystemModel::directoryLoaded, context,
                     [watched, read](const QString& folder) {
                         if (watched && QDir(folder) == watched->directory()) *read = watched.data();
                     });
}

// What a screen reader calls the widget.
String ToldName(QWidget* widget) {
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(widget);
    return told ? FromQString(told->text(QAccessible::Name)) : String();
}

// The parts of a message box besides its text (gui/qt/MessageBoxParts.h), and whether its text
// may be selected.
void ReadBoxParts(QDialog* dialog, TToolkitDialog& shown) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        const Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
        shown.TextSelectable = (box->textInteractionFlags() & selectable) == selectable;
    }
    if (auto* commands = dialog->findChild<QPlainTextEdit*>(QLatin1String(kCommandsFieldName))) {
        shown.CommandsName = ToldName(commands);
        shown.Commands = FromQString(commands->toPlainText());
        shown.CommandsWhole = commands->isVisibleTo(dialog);
        for (QTextBlock line = commands->document()->begin(); line.isValid(); line = line.next())
            if (!line.layout() || line.layout()->lineCount() != 1) shown.CommandsWhole = false;
    }
    if (auto* details = dialog->findChild<QTextEdit*>(QLatin1String(kDetailsFieldName))) {
        shown.DetailsName = ToldName(details);
        shown.Details = FromQString(details->toPlainText());
        shown.DetailsShown = details->isVisibleTo(dialog);
    }
}

} // namespace

void WatchToolkitDialog(std::function<bool(const TToolkitDialog&)> Seen, const String& Press, int TimeoutMs) {
    EnsureQtApp();
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    auto exposedFor = std::make_shared<int>(0);
    // The dialog last seen and when it was first seen; the file dialog whose folder was read.
    auto seen = std::make_shared<QPointer<QDialog>>();
    auto seenAt = std::make_shared<qint64>(0);
    auto folderRead = std::make_shared<QPointer<QDialog>>();
    clock->start();
    timer->setInterval(25);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog != *seen) {
            *seen = dialog;
            *seenAt = clock->elapsed();
            HookFolderRead(dialog, timer, folderRead);
        }
        QWindow* window = dialog ? dialog->windowHandle() : nullptr;
        if (!window || !window->isExposed()) {
            if (clock->elapsed() > TimeoutMs) timer->deleteLater();
            return;
        }
        // A file dialog once its folder is read, which on a busy machine may take seconds: waited
        // for as long as the watch waits for the dialog itself.
        if (ReadingFolder(dialog) && *folderRead != dialog && clock->elapsed() - *seenAt < TimeoutMs) return;
        // A few turns more, so the window manager's frame and the dialog's own painting are on
        // the screen when it is looked at (and a file dialog's columns have taken their widths).
        if (++*exposedFor < 8) return;
        timer->stop();
        timer->deleteLater();
        TToolkitDialog shown;
        shown.Title = FromQString(dialog->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) shown.Text = FromQString(box->text());
        for (QAbstractButton* b : VisibleButtons(dialog)) {
            const QPoint at = b->mapToGlobal(QPoint());
            shown.Buttons.push_back(ButtonCaption(b));
            shown.ButtonPlaces.push_back(TRect(at.x(), at.y(), at.x() + b->width(), at.y() + b->height()));
        }
        shown.Rows = ListRows(dialog);
        shown.ToldRows = ToldRows(dialog);
        shown.Boxes = BoxTexts(dialog);
        shown.Fields = TextFields(dialog);
        ReadBoxParts(dialog, shown);
        shown.WindowId = std::to_string(static_cast<unsigned long long>(dialog->winId()));
        const QPointer<QDialog> watched(dialog);
        const bool answer = Seen ? Seen(shown) : true;
        if (!watched || !watched->isVisible()) return; // answered in Seen
        if (answer)
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (b->isVisibleTo(dialog) && ButtonCaption(b) == Press) {
                    b->click();
                    return;
                }
        dialog->reject();
    });
    timer->start();
}
