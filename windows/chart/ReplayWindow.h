#pragma once

#include "ChartWindow.h"
#include "ReplayFile.h"

#include <QFutureWatcher>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

// A saved value log over its whole length, to zoom into with the wheel and pan by dragging. Its
// rows are read on a worker thread while the window shows how far it got and offers Cancelar,
// which closes it; each view draws at most a few points a pixel, whatever the rows.
class ReplayWindow : public ChartWindow {
public:
    ReplayWindow(const QString& path, OpenedLog log, QWidget* parent = nullptr);
    ~ReplayWindow() override;

    // Its rows read and drawn, or read in part and the window closed with a message.
    bool loaded() const { return loaded_; }
    const ReplayRows& rows() const { return log_->rows; }
    std::optional<LiveNumbers> valuesAt(qint64 msecs) const override;
    void showWhole();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadFinished();
    void drawShown();

    QFutureWatcher<std::shared_ptr<const LoadedLog>> watcher_;
    std::shared_ptr<const LoadedLog> log_;
    bool loaded_ = false;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QLabel* rowCount_;
    QPushButton* whole_;
};
