// Prints a report's prepared pages to the PDF printer, into a file, without the print dialog: the
// way the application tests read what a window prints (pdftotext, pdftoppm).
#pragma once

#include "gui/Printers.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"

inline bool PrintReportToPdf(TvrReport* report, const String& file) {
    report->PrintOptions()->Printer = TPrinter::PdfPrinterName;
    report->PrintOptions()->ShowDialog = false;
    report->PrintOptions()->OutputFileName = file;
    return report->PreparedPages()->SendToPrinter();
}
