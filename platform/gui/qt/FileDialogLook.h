// Internal to platform/gui: the toolkit's own file dialog as the program shows it.
#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

// Sizes the side panel to its longest entry and the file list's columns to their texts (the
// name column takes the rest), and has the files' dates in the program's date format
// (ShortDateFormat and ShortTimeFormat), as the list shows them and as a screen reader is told
// them. Call before the dialog is shown.
void FitFileDialog(QFileDialog& dialog);

// The file dialog's files with the date of each in the program's format; the toolkit's own is in
// the system's locale (English where LANG is unset), whatever the default locale.
class TFileDatesModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
