#pragma once

// Test stand-ins for the platform services: a clock that moves on by itself, and dialogs and a
// printer that answer from a script and record what they were asked.

#include "curve/Clock.h"
#include "platform/Dialogs.h"
#include "platform/PicturePrinter.h"

#include <QImage>

#include <deque>
#include <vector>

namespace vyuneta::test {

class FakeClock final : public Clock {
public:
    double seconds() const override { return now += step; }
    mutable double now = 1000;
    double step = 0.25;
};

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

} // namespace vyuneta::test
