/*
 * Opens a saved value log and reads its rows in the background. openValueLog() checks the path and
 * the header on the caller's thread, so a wrong file is refused with a message before any task
 * starts. loadValueLog() then takes over the open file, feeds its rows piece by piece into a
 * LoadedLog and hands that over as a read-only shared result.
 */
#include "ReplayFile.h"

#include "ValueLogReader.h"

#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent>

std::variant<OpenedLog, QString> openValueLog(const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("\"%1\" não foi encontrado.").arg(name);
    // Checked before opening: reading a FIFO or a device could block or never end.
    if (!info.isFile())
        return QStringLiteral("\"%1\" não é um arquivo comum.").arg(name);
    // A file of exactly LargestLog bytes still passes.
    if (info.size() > LargestLog)
        return QStringLiteral("\"%1\" tem mais de 100 MiB: não é um registro de valores.")
            .arg(name);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return QStringLiteral("Erro ao abrir \"%1\": %2").arg(name, file->errorString());
    const std::optional<ValueLogForm> form = readValueLogHeader(*file);
    if (!form)
        return QStringLiteral("\"%1\" não é um registro de valores do Zelvo.").arg(name);
    return OpenedLog{std::move(file), *form};
}

QFuture<std::shared_ptr<const LoadedLog>> loadValueLog(OpenedLog opened)
{
    // Shared, since the task is copied; only the worker touches the file from now on.
    std::shared_ptr<QFile> log = std::move(opened.file);
    const ValueLogForm form = opened.form;
    return QtConcurrent::run([log, form](QPromise<std::shared_ptr<const LoadedLog>>& promise) {
        // Never more than a log's largest size, so the progress fits an int.
        promise.setProgressRange(0, int(std::min(log->size(), LargestLog)));
        auto loaded = std::make_shared<LoadedLog>();
        ValueLogReader reader(*log, form);
        const auto keep = [&loaded](const LoggedSample& sample) {
            loaded->rows.add(sample.time.toMSecsSinceEpoch(), sample.values);
        };
        while (reader.readPiece(keep)) {
            if (promise.isCanceled())
                return;
            // Capped because the file may have grown past the limit since it was opened, and the
            // value must stay within the range set above.
            promise.setProgressValue(int(std::min(log->pos(), LargestLog)));
        }
        // A read error does not discard the rows gathered so far: they are delivered together with
        // the message.
        if (log->error() != QFileDevice::NoError)
            loaded->problem =
                QStringLiteral("Erro ao ler \"%1\": %2")
                    .arg(QDir::toNativeSeparators(log->fileName()), log->errorString());
        loaded->skippedRows = reader.skippedRows();
        // The rows answer queries only after finish(), and it must run before the result becomes
        // const and is shared with other threads.
        loaded->rows.finish();
        promise.addResult(std::shared_ptr<const LoadedLog>(std::move(loaded)));
    });
}
