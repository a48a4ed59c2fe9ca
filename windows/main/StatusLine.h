#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status line. Each kind of note has an area of its own on the right, so
// that notes of different sources never overwrite each other; an empty note hides its area.
// Notes are plain text: a port's or a file's name is never taken for markup.
class StatusLine : public QStatusBar {
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The open port and the module's firmware, "ttyUSB0 · versão 2.7".
    void setConnection(const QString& note);
    // Desconectado, Conectado, Ajustes lidos or Sem comunicação.
    void setState(const QString& note);
    // The time of the last Ler, "Lido às 10:22:01".
    void setLastRead(const QString& note);
    // The backup the last Ler left, or why it could not.
    void setBackupNote(const QString& note);
    // The value log's note, "file · N linhas" while it records.
    void setLogNote(const QString& note);
    // What the window waits for the module to do, "Lendo ajustes…"; empty when nothing.
    void setActivity(const QString& note);

    QString connection() const;
    QString state() const;
    QString lastRead() const;
    QString backupNote() const;
    QString logNote() const;
    QString activity() const;

private:
    QLabel* connection_;
    QLabel* state_;
    QLabel* lastRead_;
    QLabel* backupNote_;
    QLabel* logNote_;
    QLabel* activity_;
};
