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
    QString chooseSaveFile(const SaveChooserSettings& settings) override {
        saveChoosers.push_back(settings);
        return next(saveFiles, QString());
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
    std::optional<QString> print(const QImage& picture) override {
        printed.push_back(picture);
        return failure;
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
            return {ReadStatus::Failed, {}, *readFailure};
        if (specials.contains(path))
            return {ReadStatus::Special, {}, specials.value(path)};
        if (!files.contains(path))
            return {ReadStatus::Missing, {}, {}};
        return {ReadStatus::Read, files.value(path), {}};
    }
    std::optional<QString> write(const QString& path, const QByteArray& bytes) override {
        writes.push_back(path);
        if (!writeFailures.empty()) {
            const std::optional<QString> failure = writeFailures.front();
            writeFailures.pop_front();
            if (failure)
                return failure;
        }
        files.insert(path, bytes);
        return std::nullopt;
    }
    QString absolutePath(const QString& path) const override {
        return QStringLiteral("/somewhere/") + path;
    }

    QMap<QString, QByteArray> files;
    // Scripted outcomes of the writes, taken from the front; an empty script lets them succeed.
    std::deque<std::optional<QString>> writeFailures;
    std::optional<QString> readFailure; // every read fails with this reason
    QMap<QString, QString> specials;    // names of pipes and devices, with what they are
    std::vector<QString> reads, writes;
};

} // namespace vyuneta::test
