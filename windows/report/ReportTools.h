#pragma once

#include "ReportContent.h"

#include <QObject>
#include <QString>

#include <optional>

class ChartTools;
class LiveValueFeed;
class MainWindow;
class QPrinter;

// The customer's report that the main window's menu offers: Arquivo > Relatório… saves it as a
// one-page PDF, Imprimir… prints the same page. It tells what the main window shows and, when
// there were live reads, the live chart's picture of the last minutes; it talks to no module.
// Its date is the live values' clock's.
class ReportTools : public QObject {
public:
    ReportTools(MainWindow& main, ChartTools& charts, const LiveValueFeed& feed);

    // What the report tells now; nullopt when the field being edited holds a text its check
    // refuses, after its message.
    std::optional<ReportContent> content();
    // Writes the report to path, which holds either its old content or the whole report; false
    // after a message naming the file and why not, or the refused field's.
    bool saveReport(const QString& path);
    // Draws the report onto printer, whatever it prints to; false as above for a refused field.
    bool printReport(QPrinter& printer);

private:
    void reportTriggered();
    void printTriggered();

    MainWindow& main_;
    ChartTools& charts_;
    const LiveValueFeed& feed_;
    // Where the next save dialog begins: the folder of the last report.
    QString folder_;
};
