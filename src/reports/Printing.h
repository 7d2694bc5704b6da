#pragma once

#include "Document.h"

class QPrinter;
class QWidget;

// The printer as a report starts: A4 portrait, full page, one copy of all pages, the printer's
// default paper source.
void SetUpReportPrinter(QPrinter &printer);

// Prints the pages in the printer's page range and copies, showing a "Printing progress" window
// over `parent` whose "Cancel" aborts the job. False when cancelled or the printer failed.
bool PrintDocument(const TDocument &document, QPrinter &printer, QWidget *parent);
