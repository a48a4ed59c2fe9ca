#pragma once

#include <QByteArray>

struct ReportContent;

// The report as a one-page A4 PDF, its fonts embedded.
QByteArray reportPdf(const ReportContent& content);
