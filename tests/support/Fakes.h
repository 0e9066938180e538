// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test stand-ins for the platform services: a clock that moves on by itself (FakeClock.h), dialogs
// and a printer that answer from a script and record what they were asked, and files in memory.

#include "services/Dialogs.h"
#include "services/FileAccess.h"
#include "services/PicturePrinter.h"
#include "support/FakeClock.h"

#include <QImage>
#include <QMap>

#include <deque>
#include <functional>
#include <vector>

namespace vyuneta::test {

class FakeDialogs final : public Dialogs {
public:
    std::optional<Colour> chooseColour(Colour current) override {
        coloursOffered.push_back(current);
        return next(colours, std::optional<Colour>{});
    }
    QString textPrompt(const QString& prompt, const QString& title) override {
        prompts.push_back({prompt, title});
        return next(texts, QString());
    }
    bool askYesNo(const QString& message, const QString& title) override {
        questions.push_back({message, title});
        return next(yesNo, false);
    }
    bool askYesNoDefaultNo(const QString& message, const QString& title) override {
        return askYesNo(message, title);
    }
    SaveChoice chooseSaveFile(const SaveChooserSettings& settings) override {
        saveChoosers.push_back(settings);
        return {next(saveFiles, QString()), next(saveFilters, settings.selectedFilter)};
    }
    void showError(const QString& message, const QString& title) override {
        errors.push_back({message, title});
    }
    bool askRetry(const QString& message, const QString& title) override {
        retries.push_back({message, title});
        return next(retryAnswers, false);
    }

    struct Asked {
        QString text;
        QString title;
    };
    // Scripted answers, taken from the front; an empty script answers "cancel".
    std::deque<std::optional<Colour>> colours;
    std::deque<QString> texts;
    std::deque<bool> yesNo;
    std::deque<QString> saveFiles;
    std::deque<int> saveFilters; // the file type picked in the chooser; by default the first
    std::deque<bool> retryAnswers;
    // What was asked.
    std::vector<Colour> coloursOffered;
    std::vector<Asked> prompts, questions, errors, retries;
    std::vector<SaveChooserSettings> saveChoosers;

private:
    template <class T> static T next(std::deque<T>& script, T otherwise) {
        if (script.empty())
            return otherwise;
        T answer = script.front();
        script.pop_front();
        return answer;
    }
};

class FakePrinter final : public PicturePrinter {
public:
    Outcome<> print(const QImage& picture) override {
        printed.push_back(picture);
        if (failure)
            return Failure{FailureKind::Failed, {}, *failure};
        return Done{};
    }
    std::vector<QImage> printed;
    std::optional<QString> failure;
};

// Files in memory. A write replaces a file whole or, when the script says it fails, changes
// nothing, as the real atomic write does.
class FakeFiles final : public FileAccess {
public:
    static FakeFiles holding(const QString& path, const QByteArray& bytes) {
        FakeFiles files;
        files.files.insert(path, bytes);
        return files;
    }

    FileContents read(const QString& path) override {
        reads.push_back(path);
        if (readFailure)
            return {ReadStatus::Failed, {}, failed(*readFailure), {}};
        if (specials.contains(path))
            return {ReadStatus::Special, {}, failed(specials.value(path)), {}};
        if (!files.contains(path))
            return {ReadStatus::Missing, {}, {}, {}};
        const FileContents contents{ReadStatus::Read, files.value(path), {}, stamp(path)};
        if (afterRead)
            std::exchange(afterRead, {})(path);
        return contents;
    }
    Outcome<Replacement> writeUnchanged(const QString& path, const QByteArray& bytes,
                                        const FileStamp& expected) override {
        if (stamp(path) != expected)
            return Replacement::Changed;
        if (const Outcome<> written = write(path, bytes); !written)
            return written.failure();
        return Replacement::Written;
    }
    FileLock lockForUpdate(const QString&) override {
        ++locks;
        if (lockFailure)
            return failed(*lockFailure);
        return std::shared_ptr<void>();
    }
    Outcome<> write(const QString& path, const QByteArray& bytes) override {
        writes.push_back(path);
        if (const auto failure = scriptedFailure())
            return failed(*failure);
        files.insert(path, bytes);
        return Done{};
    }
    // Rescue files, with a failure of their own for each folder that the script names.
    Outcome<> create(const QString& path, const QByteArray& bytes) override {
        creates.push_back(path);
        if (files.contains(path))
            return failed(QStringLiteral("файл с таким именем уже есть"));
        for (auto i = createFailures.constBegin(); i != createFailures.constEnd(); ++i) {
            if (path.startsWith(i.key() + u'/'))
                return failed(i.value());
        }
        files.insert(path, bytes);
        return Done{};
    }
    // A copy and a move count as writes of their new name, with the same script of failures.
    Outcome<> copy(const QString& from, const QString& to) override {
        const FileContents source = read(from);
        if (source.status != ReadStatus::Read)
            return source.failure.text.isEmpty() ? failed(QStringLiteral("нет такого файла"))
                                                 : source.failure;
        return write(to, source.bytes);
    }
    Outcome<> move(const QString& from, const QString& to) override {
        writes.push_back(to);
        if (const auto failure = scriptedFailure())
            return failed(*failure);
        if (!files.contains(from))
            return failed(QStringLiteral("нет такого файла"));
        files.insert(to, files.take(from));
        return Done{};
    }
    bool remove(const QString& path) override { return files.remove(path) > 0; }
    bool exists(const QString& path) const override {
        return files.contains(path) || specials.contains(path);
    }
    bool sameContents(const QString& a, const QString& b) override {
        return !readFailure && files.contains(a) && files.contains(b) &&
               files.value(a) == files.value(b);
    }
    QString rescueFolder() override { return rescueFolderName; }
    void removeLeftovers(const QString&) override {}
    QString absolutePath(const QString& path) const override {
        return QStringLiteral("/somewhere/") + path;
    }

    // What a file is now: its bytes stand for its inode, so that any change shows.
    FileStamp stamp(const QString& path) const {
        if (!files.contains(path))
            return {};
        const QByteArray bytes = files.value(path);
        return {true, 1, qHash(bytes), bytes.size(), 0, 0};
    }

    QMap<QString, QByteArray> files;
    // Runs once, right after the next read of a file: another program writing it meanwhile.
    std::function<void(const QString&)> afterRead;
    std::optional<QString> lockFailure; // the lock cannot be had, for this reason
    int locks = 0;
    // Scripted outcomes of the writes, taken from the front; an empty script lets them succeed.
    std::deque<std::optional<QString>> writeFailures;
    std::optional<QString> readFailure;    // every read fails with this reason
    QMap<QString, QString> specials;       // names of pipes and devices, with what they are
    QMap<QString, QString> createFailures; // folder: the reason a new file there fails
    std::vector<QString> reads, writes, creates;
    QString rescueFolderName = QStringLiteral("/data/vyuneta");

private:
    static Failure failed(const QString& reason) { return {FailureKind::Failed, {}, reason}; }
    std::optional<QString> scriptedFailure() {
        if (writeFailures.empty())
            return std::nullopt;
        const std::optional<QString> failure = writeFailures.front();
        writeFailures.pop_front();
        return failure;
    }
};

} // namespace vyuneta::test
